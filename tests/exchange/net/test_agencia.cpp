// The agency stand-in: the three requests as the program sends them, fetched with the
// HTTP client, plus its HTTP parsing and its program form.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "Ayudas.h"
#include "support/TestSupport.h"
#include "exchange/net/UThttpRTC.h"
#include "exchange/xml/UUtilXMLDadesEmpreses.h"
#include "foundation/DIMime.h"
#include "foundation/UCodepage.h"
#include "foundation/UTCrypto.h"
#include "foundation/UUtilB64.h"
#include "tools/agency-stub/ServidorAgencia.h"

using vorda::ThttpRTC;
using vorda::stub::PeticionRecibida;
using vorda::stub::ServidorAgencia;

namespace {

QByteArray Win(const char* utf8) { return win1252::encode(QString::fromUtf8(utf8)); }

// A container as the submission builds it: documents, attachments, fixed sections.
QByteArray Contenedor(const QList<QByteArray>& documentos, const QList<QPair<QByteArray, QByteArray>>& anexos) {
  QByteArray t = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<geltos>\r\n";
  for (const QByteArray& d : documentos) t += "\r\n" + d + "\r\n";
  t += "<procedure></procedure>\r\n<workflow>\r\n</workflow>\r\n<instance>\r\n</instance>\r\n<attachments>\r\n";
  for (const auto& [nombre, datos] : anexos)
    t += "\t<attachment>\r\n\t\t<name>" + nombre + "</name>\r\n\t\t<format>ZLIB_B64</format>\r\n\t\t<data>" + datos +
         "</data>\r\n\t</attachment>\r\n";
  t += "</attachments>\r\n<security>\r\n <signatures>\r\n </signatures>\r\n</security>\r\n</geltos>\r\n";
  return t;
}

const QByteArray kDades = Win("<?xml version=\"1.0\" encoding=\"windows-1252\"?><dades><nom>Col·legi Àgora</nom></dades>");

QByteArray ContenedorBueno(const QByteArray& extra = QByteArray()) {
  return Contenedor({"<gelto><name>pag1</name><label>" + extra + "</label></gelto>", "<gelto><name>pag2</name></gelto>"},
                    {{"memoria.pdf", vorda::ComprimirCadenaB64("%PDF-1.4 memoria")},
                     {"xmlkesta.xml", vorda::ComprimirCadenaB64(kDades)}});
}

class Agencia : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(agencia.Escuchar());
    agencia.AgregarEmpresas(vorda::stub::EmpresasDemo());
  }
  // Posts and returns the reply text; empty when the client failed.
  QString Pedir(const QStringList& params) {
    if (!http.Post(QStringLiteral("127.0.0.1"), QString::number(agencia.Puerto()), QStringLiteral("/servlet/x"), params))
      return QStringLiteral("<fallo %1>").arg(http.CodigoResultado());
    return win1252::decode(*http.Respuesta());
  }
  static QStringList Base(const QString& ultimo, const QString& version = QStringLiteral("1.0"),
                          const QString& aplicacion = QStringLiteral("QMX18")) {
    return {QStringLiteral("proyecto=KESTA_2010"), QStringLiteral("aplicacion=") + aplicacion,
            QStringLiteral("version=") + version, ultimo};
  }
  QStringList Envio(const QByteArray& b, const QString& comprobacion, bool variante = true) {
    QStringList p = Base(QStringLiteral("codKESTA=QMX18-000007"));
    p << QStringLiteral("xml=") + QString::fromLatin1(variante ? vorda::CodificarB64Alt(b) : vorda::CodificarB64(b))
      << QStringLiteral("comprobacion=") + comprobacion;
    return p;
  }
  const PeticionRecibida& Ultima() const { return agencia.Recibidas().last(); }

  ServidorAgencia agencia;
  ThttpRTC http;
};

// The stand-in program, started on a free port with those arguments; its port once its
// output holds `hasta` (empty when it did not say so in time), and that output.
QString ArrancarAgencia(QProcess& p, const QStringList& argumentos, const QByteArray& hasta, QByteArray& salida) {
  p.start(qEnvironmentVariable("VORDA_BINARY_DIR") + QStringLiteral("/tools/agency-stub"),
          QStringList{QStringLiteral("--port"), QStringLiteral("0")} + argumentos);
  if (!p.waitForStarted(5000)) return {};
  const QDeadlineTimer limite(20000);
  while (!salida.contains(hasta) && !limite.hasExpired() && p.state() == QProcess::Running) {
    p.waitForReadyRead(100);
    salida += p.readAllStandardOutput();
  }
  const qsizetype dp = salida.indexOf("127.0.0.1:");
  return dp < 0 ? QString() : QString::fromLatin1(salida.mid(dp + 10).split('\n').first().trimmed());
}

}  // namespace

TEST_F(Agencia, PeticionDeCodigo) {
  EXPECT_EQ(Pedir(Base(QStringLiteral("origen=012345678"))), QStringLiteral("OK\r\nQMX18-000001"));
  EXPECT_EQ(Ultima().tipo, PeticionRecibida::Tipo::Codigo);
  EXPECT_EQ(Pedir(Base(QStringLiteral("origen=B65410011"))), QStringLiteral("OK\r\nQMX18-000002"));
  EXPECT_EQ(agencia.CodigosEmitidos(), (QStringList{QStringLiteral("QMX18-000001"), QStringLiteral("QMX18-000002")}));
  EXPECT_EQ(Pedir(Base(QStringLiteral("origen=012345678"), QStringLiteral("0.9"))), QStringLiteral("version"));
  EXPECT_EQ(Pedir(Base(QStringLiteral("origen=012345678"), QStringLiteral("1.0"), QStringLiteral("ALTRE"))),
            QStringLiteral("acceso"));
  EXPECT_TRUE(Pedir(Base(QStringLiteral("origen="))).startsWith(QStringLiteral("ERROR\r\n")));
}

TEST_F(Agencia, EnvioAceptadoGuardaLoRecibido) {
  const QByteArray texto = ContenedorBueno();
  const QByteArray b = vorda::ComprimirCadena(texto);
  EXPECT_EQ(Pedir(Envio(b, vorda::TCrypto::HashMD5(b))), QStringLiteral("DECATEGORIA"));
  const PeticionRecibida& p = Ultima();
  EXPECT_EQ(p.tipo, PeticionRecibida::Tipo::Envio);
  EXPECT_EQ(p.contenedor, b);
  EXPECT_EQ(p.contenedorInflado, texto);
  EXPECT_EQ(p.xmlEnvio, kDades);
  EXPECT_EQ(p.documentos, 2);
  EXPECT_EQ(p.anexos, (QStringList{QStringLiteral("memoria.pdf"), QStringLiteral("xmlkesta.xml")}));
}

TEST_F(Agencia, EnvioRechazado) {
  const QByteArray b = vorda::ComprimirCadena(ContenedorBueno());
  const QString md5 = vorda::TCrypto::HashMD5(b);
  const QByteArray sinAnexo = vorda::ComprimirCadena(Contenedor({"<gelto/>"}, {}));
  const QByteArray plano = ContenedorBueno();  // not compressed
  const QByteArray dadesRotas = vorda::ComprimirCadena(
      Contenedor({}, {{"xmlkesta.xml", vorda::ComprimirCadenaB64("<dades><nom></dades>")}}));
  ASSERT_NE(vorda::CodificarB64(b), vorda::CodificarB64Alt(b));
  struct Caso {
    QStringList params;
    QString respuesta;  // exact, or the start of an "ERROR: " reply
  };
  const Caso casos[] = {
      {Envio(b, QStringLiteral("0") + md5), QStringLiteral("HASHROIN")},
      {Envio(b, md5.toLower()), QStringLiteral("HASHROIN")},
      {Envio(b, vorda::TCrypto::HashMD5(plano)), QStringLiteral("HASHROIN")},
      {Envio(b, md5, false), QStringLiteral("ERROR: el contingut no és Base64")},
      {Envio(plano, vorda::TCrypto::HashMD5(plano)), QStringLiteral("ERROR: el contenidor no és un flux zlib")},
      {Envio(sinAnexo, vorda::TCrypto::HashMD5(sinAnexo)), QStringLiteral("ERROR: el contenidor no porta l'annex xmlkesta.xml")},
      {Envio(dadesRotas, vorda::TCrypto::HashMD5(dadesRotas)), QStringLiteral("ERROR: l'XML d'intercanvi no és ben format")},
  };
  for (const Caso& c : casos) {
    const QString r = Pedir(c.params);
    EXPECT_TRUE(r == c.respuesta || (c.respuesta.startsWith(QStringLiteral("ERROR")) && r.startsWith(c.respuesta)))
        << r.toStdString() << " / " << c.respuesta.toStdString();
  }
  QStringList sinCodigo = Envio(b, md5);
  sinCodigo[3] = QStringLiteral("codKESTA=");
  EXPECT_TRUE(Pedir(sinCodigo).startsWith(QStringLiteral("ERROR:")));
  QStringList viejo = Envio(b, md5);
  viejo[2] = QStringLiteral("version=0.1");
  EXPECT_EQ(Pedir(viejo), QStringLiteral("version"));
}

TEST_F(Agencia, ComprobacionSinCerosALaIzquierda) {
  // A container whose MD5 starts with a zero nibble: only the stripped form matches.
  QByteArray b;
  QString md5;
  for (int i = 0; i < 4096; ++i) {
    b = vorda::ComprimirCadena(ContenedorBueno(QByteArray::number(i)));
    const QByteArray crudo = QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex().toUpper();
    if (crudo.startsWith('0')) {
      md5 = vorda::TCrypto::HashMD5(b);
      ASSERT_LT(md5.size(), 32);
      EXPECT_EQ(Pedir(Envio(b, QString::fromLatin1(crudo))), QStringLiteral("HASHROIN"));
      EXPECT_EQ(Pedir(Envio(b, md5)), QStringLiteral("DECATEGORIA"));
      return;
    }
  }
  FAIL() << "no container with a leading zero digest";
}

TEST_F(Agencia, ConsultaDeEmpresa) {
  ASSERT_TRUE(http.Post(QStringLiteral("127.0.0.1"), QString::number(agencia.Puerto()), QStringLiteral("/servlet/datosempresa"),
                        Base(QStringLiteral("cif=a08001232"))));
  EXPECT_EQ(Ultima().tipo, PeticionRecibida::Tipo::Empresa);
  ASSERT_TRUE(http.Respuesta()->startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
  QString motivo;
  const auto raiz = vorda::empreses::LeerEmpreses(*http.Respuesta(), &motivo);
  ASSERT_TRUE(raiz.has_value()) << motivo.toStdString();
  const auto empresa = raiz->Get_empresa();
  EXPECT_EQ(empresa.Get_nif(), QStringLiteral("A08001232"));
  EXPECT_EQ(empresa.Get_nom(), QString::fromUtf8("Indústries Químiques del Llobregat, S.A."));
  EXPECT_EQ(empresa.Get_municipi(), QString::fromUtf8("Sant Boi de Llobregat"));
  EXPECT_EQ(empresa.Get_web(), QString());
  const auto exercici = empresa.Get_dadeseco().Get_exercici();
  EXPECT_EQ(exercici.Get_facturacio(), QStringLiteral("48700000.00"));
  const auto capital = exercici.Get_distribcap();
  ASSERT_EQ(capital.Count(), 3);
  EXPECT_EQ(capital.Get_accionista(0).Get_anom(), QString::fromUtf8("Grup Químic Mediterrani, S.L."));
  EXPECT_EQ(capital.Get_accionista(2).Get_apercent(), QStringLiteral("10.00"));

  EXPECT_EQ(Pedir(Base(QStringLiteral("cif=X1234567L"))),
            QStringLiteral("wserror: No consta cap empresa amb el NIF X1234567L."));
  EXPECT_TRUE(Pedir(Base(QStringLiteral("cif="))).startsWith(QStringLiteral("wserror:")));
  EXPECT_EQ(Pedir(Base(QStringLiteral("cif=B65410011"), QStringLiteral("1.0"), QStringLiteral("XX"))),
            QStringLiteral("acceso"));
  // A broken reply, fetched the same way, reads as nothing.
  agencia.Encolar({.cuerpo = QByteArray("<empreses><empresa>")});
  EXPECT_EQ(Pedir(Base(QStringLiteral("cif=B65410011"))), QStringLiteral("<empreses><empresa>"));
  EXPECT_FALSE(vorda::empreses::LeerEmpreses(*http.Respuesta()).has_value());
}

TEST_F(Agencia, RespuestasGuionadasSustituyenALaPropia) {
  agencia.Encolar({.cuerpo = QByteArray("wsacceso")});
  agencia.Encolar({.cuerpo = QByteArray("acceso")});
  agencia.Encolar({.estado = 503});
  EXPECT_EQ(Pedir(Base(QStringLiteral("cif=B65410011"))), QStringLiteral("wsacceso"));
  EXPECT_EQ(Pedir(Base(QStringLiteral("origen=1"))), QStringLiteral("acceso"));
  // A status alone keeps the stand-in's own body.
  EXPECT_EQ(Pedir(Base(QStringLiteral("origen=1"))), QStringLiteral("<fallo 503>"));
  EXPECT_EQ(*http.Respuesta(), "OK\r\nQMX18-000001") << "a scripted body must not use up a code";
  EXPECT_EQ(Pedir(Base(QStringLiteral("origen=1"))), QStringLiteral("OK\r\nQMX18-000002"));
  EXPECT_EQ(agencia.GuionesPendientes(), 0);
}

TEST_F(Agencia, PeticionesHTTPMalFormadas) {
  struct Caso {
    QByteArray peticion;
    QByteArray estado;
  };
  const Caso casos[] = {
      {"BASURA\r\n\r\n", "400"},
      {"POST / HTTP/1.1\r\nSinDosPuntos\r\n\r\n", "400"},
      {"POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", "400"},
      {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "400"},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "501"},
      {"POST / HTTP/1.1\r\nContent-Length: 999999999999\r\n\r\n", "413"},
      {"GET / HTTP/1.1\r\nX: " + QByteArray(70000, 'a') + "\r\n\r\n", "431"},
  };
  for (const Caso& c : casos) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, agencia.Puerto());
    s.write(c.peticion);
    QByteArray r;
    QTRY_VERIFY_WITH_TIMEOUT((r += s.readAll()).contains("\r\n\r\n") || s.state() == QAbstractSocket::UnconnectedState, 3000);
    r += s.readAll();
    EXPECT_TRUE(r.startsWith("HTTP/1.1 " + c.estado + ' ')) << c.estado.constData() << ": " << r.left(60).constData();
  }
  EXPECT_TRUE(agencia.Recibidas().isEmpty());
}

TEST(AgenciaPrograma, GuionYRegistroDesdeLaLineaDeOrdenes) {
  const QString programa = qEnvironmentVariable("VORDA_BINARY_DIR") + QStringLiteral("/tools/agency-stub");
  if (!QFileInfo(programa).isExecutable()) GTEST_SKIP() << "agency-stub is not built";
  QTemporaryDir dir;
  const QString guion = dir.filePath(QStringLiteral("guio.json"));
  const QString registro = dir.filePath(QStringLiteral("registre.jsonl"));
  vorda::test::WriteFile(guion, R"([{"estat": 503}, {"cos": "HASHROIN", "retard_ms": 100}])");
  QProcess p;
  QByteArray salida;
  const QString puerto = ArrancarAgencia(p, {QStringLiteral("--demo"), QStringLiteral("--retard-ms"), QStringLiteral("0"),
                                             QStringLiteral("--script"), guion, QStringLiteral("--registre"), registro},
                                         "\n", salida);
  ASSERT_FALSE(puerto.isEmpty()) << salida.constData();

  ThttpRTC http;
  const QStringList params = {QStringLiteral("proyecto=KESTA_2010"), QStringLiteral("aplicacion=QMX18"),
                              QStringLiteral("version=1.0"), QStringLiteral("cif=G08654329")};
  EXPECT_FALSE(http.Post(QStringLiteral("127.0.0.1"), puerto, QStringLiteral("/d"), params));
  EXPECT_EQ(http.CodigoResultado(), QStringLiteral("503"));
  EXPECT_TRUE(http.Post(QStringLiteral("127.0.0.1"), puerto, QStringLiteral("/d"), params));
  EXPECT_EQ(*http.Respuesta(), "HASHROIN");
  EXPECT_TRUE(http.Post(QStringLiteral("127.0.0.1"), puerto, QStringLiteral("/d"), params));
  EXPECT_TRUE(win1252::decode(*http.Respuesta()).contains(QString::fromUtf8("<nom>Fundació Recerca i Innovació Tarragona</nom>")));
  p.terminate();
  p.waitForFinished(3000);

  const QList<QByteArray> lineas = vorda::test::ReadFile(registro).trimmed().split('\n');
  ASSERT_EQ(lineas.size(), 3);
  const QJsonObject o = QJsonDocument::fromJson(lineas.at(0)).object();
  EXPECT_EQ(o.value(QStringLiteral("tipus")).toString(), QStringLiteral("empresa"));
  EXPECT_EQ(o.value(QStringLiteral("parametres")).toObject().value(QStringLiteral("cif")).toString(), QStringLiteral("G08654329"));
}

// --hostil answers the code requests and submissions named, and nothing else, as a
// misbehaving service; a mode that is none stops the program.
TEST(AgenciaPrograma, ModoHostilDesdeLaLineaDeOrdenes) {
  const QString programa = qEnvironmentVariable("VORDA_BINARY_DIR") + QStringLiteral("/tools/agency-stub");
  if (!QFileInfo(programa).isExecutable()) GTEST_SKIP() << "agency-stub is not built";
  for (const char* malo : {"tempesta", "html:res", "html:codi:enviament"}) {
    QProcess p;
    p.start(programa, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--hostil"), QString::fromLatin1(malo)});
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitCode(), 2) << malo;
  }
  QProcess p;
  QByteArray salida;
  const QString puerto = ArrancarAgencia(p, {QStringLiteral("--demo"), QStringLiteral("--retard-ms"), QStringLiteral("0"),
                                             QStringLiteral("--hostil"), QStringLiteral("html:enviament")},
                                         "\n", salida);
  ASSERT_FALSE(puerto.isEmpty()) << salida.constData();
  const QStringList base = {QStringLiteral("proyecto=KESTA_2010"), QStringLiteral("aplicacion=QMX18"),
                            QStringLiteral("version=1.0")};
  ThttpRTC http;
  ASSERT_TRUE(http.Post(QStringLiteral("127.0.0.1"), puerto, QStringLiteral("/o"), base + QStringList{QStringLiteral("origen=012345678")}));
  EXPECT_EQ(*http.Respuesta(), "OK\r\nQMX18-000001");
  ASSERT_TRUE(http.Post(QStringLiteral("127.0.0.1"), puerto, QStringLiteral("/p"),
                        base + QStringList{QStringLiteral("codKESTA=QMX18-000001"), QStringLiteral("xml=x"),
                                           QStringLiteral("comprobacion=1")}));
  EXPECT_EQ(*http.Respuesta(), *vorda::stub::GuionHostil(QStringLiteral("html"), PeticionRecibida::Tipo::Envio)->cuerpo);
  ASSERT_TRUE(http.Post(QStringLiteral("127.0.0.1"), puerto, QStringLiteral("/d"), base + QStringList{QStringLiteral("cif=G08654329")}));
  EXPECT_TRUE(http.Respuesta()->contains("<empreses>"));
  p.terminate();
  p.waitForFinished(3000);
}

TEST(AgenciaPrograma, TLSConCertificadoPropio) {
  const QString programa = qEnvironmentVariable("VORDA_BINARY_DIR") + QStringLiteral("/tools/agency-stub");
  if (!QFileInfo(programa).isExecutable()) GTEST_SKIP() << "agency-stub is not built";
  if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "Qt has no TLS backend here";
  QTemporaryDir dir;
  QProcess p;
  QByteArray salida;
  const QString puerto = ArrancarAgencia(p, {QStringLiteral("--demo"), QStringLiteral("--retard-ms"), QStringLiteral("0"),
                                             QStringLiteral("--tls-auto"), dir.path()},
                                         "Certificat", salida);
  ASSERT_FALSE(puerto.isEmpty()) << salida.constData();
  EXPECT_TRUE(salida.contains("https://")) << salida.constData();
  const QStringList params = {QStringLiteral("proyecto=KESTA_2010"), QStringLiteral("aplicacion=QMX18"),
                              QStringLiteral("version=1.0"), QStringLiteral("origen=012345678")};
  ThttpRTC http;
  http.UsarSSL(true);
  EXPECT_FALSE(http.Post(QStringLiteral("127.0.0.1"), puerto, QStringLiteral("/o"), params)) << "trusted without being asked to";
  http.AsignarCertificadosCA(dir.filePath(QStringLiteral("agency-stub-demo.crt")));
  EXPECT_TRUE(http.Post(QStringLiteral("localhost"), puerto, QStringLiteral("/o"), params)) << http.DetalleError().toStdString();
  EXPECT_TRUE(http.Respuesta() && http.Respuesta()->startsWith("OK\r\nQMX18-"));
  p.terminate();
  p.waitForFinished(3000);
}
