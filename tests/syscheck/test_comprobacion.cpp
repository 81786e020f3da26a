// The check window run in the test: applications, proxy comparison, probe and addresses,
// against the agency stand-in on loopback (as server and as proxy) and closed ports.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include "Ayudas.h"
#include "foundation/components/UDialogos.h"
#include "support/TestSupport.h"
#include "syscheck/UFSondix.h"
#include "syscheck/UPeticionHTTP.h"
#include "tools/agency-stub/ServidorAgencia.h"

using namespace vorda;
using vorda::stub::Guion;
using vorda::stub::ServidorAgencia;
using vorda::test::PeticionPrueba;
using vorda::test::UrlPrueba;

namespace {

quint16 PuertoCerrado() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

const QString kRechazo = TraducirError("10061", "cat");

class Comprobacion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(agencia.Escuchar());
    puerto = QString::number(agencia.Puerto());
    qputenv("SONDIX_SERVIDOR_PRUEBA", ("127.0.0.1:" + puerto).toLatin1());
  }
  void TearDown() override { test::SinProxyDelEntorno(); }

  std::unique_ptr<TFConfig> Ventana(const PeticionPrueba& p) {
    const QString ruta = dir.filePath(QStringLiteral("check%1.xml").arg(++n));
    test::WriteFile(ruta, p.Xml());
    auto w = std::make_unique<TFConfig>();
    w->Cargar(ruta);
    w->EstablecerEsperas(0, 0);
    w->EstablecerFuenteRegistro(registro);
    return w;
  }
  // The report without its empty paragraphs.
  static QStringList Lineas(const TFConfig& w) {
    QStringList r = w.TextoInforme().split(u'\n');
    r.removeAll(QString());
    return r;
  }
  UrlPrueba Agencia(const QString& ruta = "/o") const { return {"127.0.0.1", puerto, "N", ruta, "GET", "", {}}; }
  void ProxySistema(quint16 p) { qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(p)); }

  test::ProgramFolder carpeta;
  QTemporaryDir dir;
  ServidorAgencia agencia;
  QString puerto;
  std::shared_ptr<test::RegistroFalso> registro = std::make_shared<test::RegistroFalso>();
  GuionDialogos guion;
  int n = 0;
};

}  // namespace

TEST_F(Comprobacion, CaptionsByLanguage) {
  PeticionPrueba p;
  auto w = Ventana(p);
  EXPECT_EQ(w->windowTitle(), "Revisió del sistema 1.1");
  EXPECT_EQ(w->LComprobar->text(), "Progrés de la comprovació:");
  EXPECT_EQ(w->BAceptar->text(), "Cancel·la");
  EXPECT_EQ(w->Biniciar->text(), "Inicia");
  EXPECT_FALSE(w->BAceptar->isEnabled());
  EXPECT_FALSE(w->Biniciar->isEnabled());
  EXPECT_EQ(w->size(), QSize(592, 358));
  p.idioma = "es";
  w = Ventana(p);
  EXPECT_EQ(w->windowTitle(), "Revisión del sistema 1.1");
  EXPECT_EQ(w->LComprobar->text(), "Progreso de la comprobación:");
  EXPECT_EQ(w->BAceptar->text(), "Cancelar");
  EXPECT_EQ(w->Biniciar->text(), "Iniciar");
}

TEST_F(Comprobacion, ApplicationTests) {
  const QString jre = "SOFTWARE\\JavaSoft\\Java Runtime Environment";
  registro->Valor(jre, "CurrentVersion", "1.8.0_201");
  registro->Valor(jre + "\\1.8.0_201", "JavaHome", "/jvm/8");
  PeticionPrueba p;
  p.acrobat = "S";
  p.java = "S";
  auto w = Ventana(p);
  w->ComprobarSistema();
  EXPECT_EQ(Lineas(*w), QStringList({
                            "Aplicacions",
                            "[1] Test de configuració d'Acrobat. És necessari tenir instal·lat el visor acrobat per a "
                            "poder visualizar el PDF resultant. Versió 5.0 o superior",
                            "[0] Test de configuració de Java. És necessari tenir instal·lat el runtime de Java per al "
                            "correcte funcionament de l'aplicació. Versió 1.4 o superior.",
                        }));
  EXPECT_EQ(w->BAceptar->text(), "Tancar");
  EXPECT_EQ(agencia.ConexionesAceptadas(), 0);  // no url: no internet test

  // Java alone has no heading; a newer minimum fails; a lower-case "s" is no test.
  p.acrobat = "s";
  p.versionJava = "1.8.0_301";
  p.idioma = "es";
  w = Ventana(p);
  w->ComprobarSistema();
  EXPECT_EQ(Lineas(*w), QStringList({"[1] Test de configuración de Java. Es necesario tener instalado el runtime de "
                                     "Java para el correcto funcionamiento de la aplicación. Versión 1.8.0_301 o superior."}));
}

TEST_F(Comprobacion, ProgressMaximum) {
  PeticionPrueba p;
  p.acrobat = p.java = "S";
  p.urls = {Agencia(), Agencia(), Agencia()};
  EXPECT_EQ(Ventana(p)->CalcularMaximo(), 6);
  p.urls.clear();
  p.certificados = 3;
  EXPECT_EQ(Ventana(p)->CalcularMaximo(), 5);
}

TEST_F(Comprobacion, NoProxyProbeThenEveryAddressInOrder) {
  PeticionPrueba p;
  UrlPrueba codigo = Agencia("/servlet/Obtener");
  codigo.descripcion = "Obtenir codi MIRVA";
  codigo.parametros = {"a=1", "b=x y"};
  UrlPrueba post = Agencia("/servlet/Procesar");
  post.metodo = "post";
  UrlPrueba cerrado{"http://127.0.0.1", QString::number(PuertoCerrado()), "N", "/x", "", "", {}};
  UrlPrueba segura{"127.0.0.1", "", "s", "/s", "get", "", {}};  // no port: 443
  p.urls = {codigo, post, cerrado, segura};
  auto w = Ventana(p);
  w->ComprobarSistema();
  const QStringList l = Lineas(*w);
  ASSERT_EQ(l.size(), 6) << w->TextoInforme().toStdString();
  EXPECT_EQ(l[0], "Connexió a internet");
  EXPECT_EQ(l[1], "[0] Accés a internet");
  EXPECT_EQ(l[2], "[0] Accés a URL Obtenir codi MIRVA");
  // The stand-in knows no POST without the agency's fields: its 404 is the line's failure.
  EXPECT_EQ(l[3], "[1] Accés a URL http://127.0.0.1:" + puerto + "/servlet/Procesar: No s'ha trobat la direcció indicada (404)");
  EXPECT_EQ(l[4], "[1] Accés a URL http://127.0.0.1:" + cerrado.port + "/x: " + kRechazo + " (10061)");
  EXPECT_TRUE(l[5].startsWith("[1] Accés a URL https://127.0.0.1:443/s: ")) << l[5].toStdString();
  EXPECT_EQ(w->AdvProgressBar1->value(), w->AdvProgressBar1->maximum());

  const auto& r = agencia.Recibidas();
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0].metodo, "GET");  // the probe
  EXPECT_EQ(r[0].ruta, "/");
  EXPECT_EQ(r[1].ruta, "/servlet/Obtener");
  EXPECT_EQ(r[1].consulta, "a=1&b=x+y");
  EXPECT_EQ(r[2].metodo, "POST");
  EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST_F(Comprobacion, SameProxyOnBothSides) {
  ProxySistema(agencia.Puerto());
  PeticionPrueba p;
  p.proxy = "S";
  p.proxyServidor = "127.0.0.1";
  p.proxyPort = puerto;
  p.urls = {{"agencia.invalid", "", "N", "/o", "GET", "", {}}};
  auto w = Ventana(p);
  w->ComprobarSistema();
  EXPECT_EQ(Lineas(*w), QStringList({"Connexió a internet", "[0] Accés a internet",
                                     "[0] Accés a URL http://agencia.invalid:80/o"}));
  ASSERT_EQ(agencia.Recibidas().size(), 2);
  EXPECT_EQ(agencia.Recibidas()[1].destino, "http://agencia.invalid:80/o");
}

TEST_F(Comprobacion, ComputerProxyOnlyWarnsAndStillTestsTheAddresses) {
  ProxySistema(agencia.Puerto());
  PeticionPrueba p;
  p.urls = {{"agencia.invalid", "80", "N", "/o", "GET", "", {}}};
  auto w = Ventana(p);
  w->ComprobarSistema();
  EXPECT_EQ(Lineas(*w),
            QStringList({"Connexió a internet",
                         "[4] Configuració: L'aplicació no està configurada per a utilitzar servidor Proxy i no obstant "
                         "això el seu ordinador si que disposa d'una configuració a través de Proxy (Servidor: 127.0.0.1 Port: " +
                             puerto + ").",
                         "[0] Accés a internet", "[0] Accés a URL http://agencia.invalid:80/o"}));
  EXPECT_EQ(agencia.Recibidas().size(), 2);
}

TEST_F(Comprobacion, ApplicationProxyOnlyWarnsAndGoesThroughIt) {
  PeticionPrueba p;
  p.idioma = "es";
  p.proxy = "S";
  p.proxyServidor = "127.0.0.1";
  p.proxyPort = puerto;
  p.urls = {{"agencia.invalid", "80", "N", "/o", "GET", "", {}}};
  auto w = Ventana(p);
  w->ComprobarSistema();
  EXPECT_EQ(Lineas(*w), QStringList({"Conexión a internet",
                                     "[4] Configuración: La aplicación se ha configurado para utilizar un Proxy "
                                     "(Servidor: 127.0.0.1 Puerto: " + puerto +
                                         ") y sin embargo su ordenador no dispone de una configuración a traves de un Proxy.",
                                     "[0] Acceso a internet", "[0] Acceso a URL http://agencia.invalid:80/o"}));
  EXPECT_EQ(agencia.Recibidas().size(), 2);
}

TEST_F(Comprobacion, DifferentProxiesSendNothing) {
  ProxySistema(PuertoCerrado());
  PeticionPrueba p;
  p.proxy = "S";
  p.proxyServidor = "127.0.0.1";
  p.proxyPort = puerto;
  p.urls = {Agencia()};
  auto w = Ventana(p);
  w->ComprobarSistema();
  const QStringList l = Lineas(*w);
  ASSERT_EQ(l.size(), 3) << w->TextoInforme().toStdString();
  EXPECT_TRUE(l[1].startsWith("[4] Configuració: Les dades de Proxy configurades a l'aplicació (Servidor: 127.0.0.1 Port: " +
                              puerto + ") no coincideixen amb la configuració Proxy del seu ordinador (Servidor: 127.0.0.1 Port: "));
  EXPECT_EQ(l[2], "[1] Accés a internet: ()");
  EXPECT_EQ(agencia.ConexionesAceptadas(), 0);
  EXPECT_EQ(w->AdvProgressBar1->value(), w->AdvProgressBar1->maximum());
}

TEST_F(Comprobacion, FailedProbeKeepsTheWarningAndTestsNoAddress) {
  const quint16 cerrado = PuertoCerrado();
  ProxySistema(cerrado);
  PeticionPrueba p;
  p.urls = {Agencia()};
  auto w = Ventana(p);
  w->ComprobarSistema();
  const QStringList l = Lineas(*w);
  ASSERT_EQ(l.size(), 3) << w->TextoInforme().toStdString();
  EXPECT_TRUE(l[1].startsWith("[4] Configuració: L'aplicació no està configurada"));
  EXPECT_EQ(l[2], "[1] Accés a internet: " + kRechazo + "(10061)");
  EXPECT_EQ(agencia.ConexionesAceptadas(), 0);

  // Without any proxy the failed probe is the one line.
  test::SinProxyDelEntorno();
  qputenv("SONDIX_SERVIDOR_PRUEBA", "127.0.0.1:" + QByteArray::number(cerrado));
  w = Ventana(p);
  w->ComprobarSistema();
  EXPECT_EQ(Lineas(*w), QStringList({"Connexió a internet", "[1] Accés a internet: " + kRechazo + "(10061)"}));
}

TEST_F(Comprobacion, NonNumericProxyPortIsAReportLine) {
  PeticionPrueba p;
  p.proxy = "S";
  p.proxyServidor = "127.0.0.1";
  p.proxyPort = "31x8";
  p.urls = {Agencia()};
  auto w = Ventana(p);
  w->ComprobarSistema();
  EXPECT_EQ(Lineas(*w), QStringList({"Connexió a internet",
                                     "[4] Configuració: El port del servidor Proxy configurat a l'aplicació no és un "
                                     "número (Servidor: 127.0.0.1 Port: 31x8).",
                                     "[1] Accés a internet: ()"}));
  EXPECT_EQ(agencia.ConexionesAceptadas(), 0);
}

TEST_F(Comprobacion, AnAddressThatCannotBeRunIsAFailure) {
  PeticionPrueba p;
  UrlPrueba put = Agencia("/z");
  put.metodo = "put";
  p.urls = {put};
  guion.Responder(QMessageBox::Ok);
  auto w = Ventana(p);
  w->ComprobarSistema();
  const QString motivo = "El mètode de la petició no és GET ni POST: PUT";
  ASSERT_EQ(guion.Mensajes().size(), 1);
  EXPECT_EQ(guion.Mensajes()[0].texto, "Error:\n" + motivo);
  EXPECT_EQ(Lineas(*w).last(), "[1] Accés a URL http://127.0.0.1:" + puerto + "/z: " + motivo + " (0)");
}

TEST_F(Comprobacion, CertificatesAreVerified) {
  if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
  ServidorAgencia segura;
  const QString cert = dir.filePath("c.crt"), clave = dir.filePath("c.key");
  QString error;
  ASSERT_TRUE(stub::CrearCertificado(cert, clave, "localhost", {"IP:127.0.0.1"}, 2, &error)) << error.toStdString();
  ASSERT_TRUE(segura.ActivarTLS(cert, clave));
  ASSERT_TRUE(segura.Escuchar());
  PeticionPrueba p;
  p.urls = {{"127.0.0.1", QString::number(segura.Puerto()), "S", "/t", "GET", "", {}}};
  auto w = Ventana(p);
  w->ComprobarSistema();
  EXPECT_EQ(Lineas(*w).last(), "[1] Accés a URL https://127.0.0.1:" + QString::number(segura.Puerto()) +
                                   "/t: " + TraducirError("12157", "cat") + " (12157)");
  EXPECT_EQ(segura.Recibidas().size(), 0);

  qputenv("VORDA_CA_CERTS", QFile::encodeName(cert));
  w = Ventana(p);
  w->ComprobarSistema();
  EXPECT_TRUE(Lineas(*w).last().startsWith("[0] Accés a URL https://")) << Lineas(*w).last().toStdString();
  EXPECT_EQ(segura.Recibidas().size(), 1);
}

TEST_F(Comprobacion, CancelStopsTheTestsAndStartRunsThemAgain) {
  Guion mudo;
  mudo.corte = Guion::Corte::NoResponder;
  PeticionPrueba p;
  p.urls = {Agencia("/a"), Agencia("/b")};
  auto w = Ventana(p);
  w->show();
  // The probe answers; the first address never does, until cancelled.
  agencia.Encolar({});
  agencia.Encolar(mudo);
  QTimer::singleShot(400, w.get(), [&] {
    EXPECT_TRUE(w->Comprobando());
    QTest::mouseClick(w->BAceptar, Qt::LeftButton);
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->Ejecuciones() == 1 && !w->Comprobando(); }, 10000));
  EXPECT_EQ(Lineas(*w), QStringList({"Connexió a internet", "[0] Accés a internet"}));
  EXPECT_EQ(w->BAceptar->text(), "Tancar");
  EXPECT_TRUE(w->Biniciar->isEnabled());
  EXPECT_EQ(w->AdvProgressBar1->value(), 0);
  EXPECT_FALSE(w->gif->Animando());

  QTest::mouseClick(w->Biniciar, Qt::LeftButton);
  EXPECT_EQ(w->Ejecuciones(), 2);
  EXPECT_EQ(Lineas(*w).size(), 4) << w->TextoInforme().toStdString();
  EXPECT_FALSE(w->Biniciar->isEnabled());
  EXPECT_EQ(w->BAceptar->text(), "Tancar");
  QTest::mouseClick(w->BAceptar, Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(Comprobacion, RunsOncePerStartWhateverTheActivations) {
  PeticionPrueba p;
  p.urls = {Agencia()};
  auto w = Ventana(p);
  w->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->Ejecuciones() == 1 && !w->Comprobando(); }, 10000));
  w->hide();
  w->show();
  w->activateWindow();
  QTest::qWait(100);
  EXPECT_EQ(w->Ejecuciones(), 1);
  EXPECT_EQ(agencia.Recibidas().size(), 2);
}
