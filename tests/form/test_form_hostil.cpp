// A misbehaving agency during the code request and during the submission, met through the
// main window's "Obtenir codi MIRVA" road on a real, valid application form: each hostile
// answer reaches the user as its message in the error window, none is taken as success,
// the application stays editable and code-less in its file, and nothing is sent twice.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "AgenciaPrueba.h"
#include "Formulario.h"
#include "Relleno.h"
#include "exchange/net/UEnvioDatos.h"
#include "form/UPresentar.h"
#include "form/UZEKEnvio.h"
#include "foundation/components/kit/UBarraEspera.h"
#include "shell/UAccionesPendientes.h"
#include "shell/UFPrincipal.h"
#include "tools/agency-stub/ServidorAgencia.h"

namespace vorda {
namespace {

using stub::Guion;
using stub::PeticionRecibida;
using Tipo = PeticionRecibida::Tipo;

QString U(const char* s) { return QString::fromUtf8(s); }

void Procesar() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// What the wait window showed while the submission was made ready, and what stood when
// each connection window came up.
struct Observado {
  QStringList esperas;           // the wait window's text while the exchange XML is built
  int principalDeshabilitado = 0;
  int esperasAlConectar = 0;     // wait windows up when a connection window came
};

class Hostil : public test::Formulario {
 protected:
  void SetUp() override {
    test::Formulario::SetUp();
    // The real final print reads its templates from the program folder.
    test::CopyFolder(test::BuiltProgramFolder() + QStringLiteral("Plantillas"), programa_.file(QStringLiteral("Plantillas")));
    ASSERT_TRUE(agencia.Escuchar());
    zek::RestablecerPasos();
    zek::Entorno().ajustes = [this](QString*) -> std::optional<envio::AjustesServicio> {
      envio::AjustesServicio a = test::AjustesAgencia(agencia.Puerto());
      // Short: a silent server is given up after 1 s, a dripping one after 4 s.
      a.timeoutRecepcion = 1;
      a.plazoTotal = 4;
      return a;
    };
    AccionesPendientes().mostrarListaSolicitudes = [](QWidget*) {};
    InstalarFormularioSolicitud();
    principal = std::make_unique<TFPrincipal>();
    principal->show();
    Procesar();
    f = qobject_cast<TFZEK*>(AbrirSolicitud(QStringLiteral("Prova")));
    ASSERT_TRUE(f);
    test::RellenarValida(*f, Carpeta());
    f->GuardarSolicitud();
    // The form's own exchange XML, watched for the wait window around it.
    zek::Pasos().generarXMLEnvio = [this, real = zek::Pasos().generarXMLEnvio](TFSolicitud& w) {
      if (TFBarraEspera* e = f->VentanaEspera(); e && e->isVisible()) visto.esperas << e->LabelEspera->text();
      if (!principal->isEnabled()) ++visto.principalDeshabilitado;
      return real(w);
    };
    Procesar();
    guion_.LimpiarRegistro();
  }
  void TearDown() override {
    principal.reset();
    Procesar();
    zek::RestablecerPasos();
    zek::Entorno() = {};
    AccionesPendientes() = {};
  }

  // One run of "Obtenir codi MIRVA": consent given, every connection window let run,
  // the error window read and left through "Torna al formulari".
  QString Obtener(int conexiones) {
    QString mostrado;
    guion_.LimpiarRegistro();
    guion_.AlDialogo([](QDialog& d) { d.findChild<QAction*>(QStringLiteral("Aceptar"))->trigger(); });
    for (int i = 0; i < conexiones; ++i)
      guion_.AlDialogo([this](QDialog&) {
        if (f->VentanaEspera()) ++visto.esperasAlConectar;
      });
    guion_.AlDialogo([&](QDialog& d) {
      auto* p = qobject_cast<TFPresentar*>(&d);
      if (!p) return;
      mostrado = p->ayuda->toPlainText();
      QTest::mouseClick(p->BitBtn2, Qt::LeftButton);
    });
    principal->Action2->trigger();
    Procesar();
    return mostrado;
  }

  int Recibidas(Tipo t) const {
    int n = 0;
    for (const PeticionRecibida& p : agencia.Recibidas()) n += p.tipo == t;
    return n;
  }

  stub::ServidorAgencia agencia;
  std::unique_ptr<TFPrincipal> principal;
  TFZEK* f = nullptr;
  Observado visto;
};

TEST_F(Hostil, CadaRespuestaHostilLlegaComoSuMensajeYLaSolicitudQuedaEditableSinCodigo) {
  const QString transporte =
      U("Error transferint dades amb el servidor. Comprove que la seva connexió a internet està habilitada.  (0)");
  const QString otroCodigo = U("S'ha produït el següent error:.");
  const QString otroEnvio = U("Error al contactar amb el servidor, si us plau intenteu-ho més tard. Error: ");
  auto cuerpo = [](const char* modo, Tipo t) { return QString::fromLatin1(*stub::GuionHostil(QString::fromLatin1(modo), t)->cuerpo); };
  // A reply of megabytes is quoted by its start: the window would take minutes to show it.
  const QString pagina = cuerpo("llarg", Tipo::Codigo).left(1000) + U("…");
  const struct {
    const char* modo;
    Tipo cuando;
    QString mensaje;
  } casos[] = {
      {"paraula", Tipo::Codigo, otroCodigo + QStringLiteral("ok\r\nQMX18-999999")},
      {"buit", Tipo::Codigo, otroCodigo},
      {"enorme", Tipo::Codigo, transporte},
      {"llarg", Tipo::Codigo, otroCodigo + pagina},
      {"goteig", Tipo::Codigo, transporte},
      {"reinici", Tipo::Codigo, transporte},
      {"xml", Tipo::Codigo, otroCodigo + cuerpo("xml", Tipo::Codigo)},
      {"html", Tipo::Codigo, otroCodigo + cuerpo("html", Tipo::Codigo)},
      {"paraula", Tipo::Envio, otroEnvio + QStringLiteral("decategoria")},
      {"buit", Tipo::Envio, otroEnvio},
      {"enorme", Tipo::Envio, transporte},
      {"llarg", Tipo::Envio, otroEnvio + pagina},
      {"goteig", Tipo::Envio, transporte},
      {"reinici", Tipo::Envio, transporte},
      {"xml", Tipo::Envio, otroEnvio + cuerpo("xml", Tipo::Envio)},
      {"html", Tipo::Envio, otroEnvio + cuerpo("html", Tipo::Envio)},
  };
  for (const auto& c : casos) {
    const bool envio = c.cuando == Tipo::Envio;
    SCOPED_TRACE(std::string(c.modo) + (envio ? " during the submission" : " during the code request"));
    agencia.LimpiarRecibidas();
    const int conexionesAntes = agencia.ConexionesAceptadas();
    if (envio) agencia.Encolar(Guion{});  // the code is given
    agencia.Encolar(*stub::GuionHostil(QString::fromLatin1(c.modo), c.cuando));
    visto = {};
    test::ImportesValidos(*f);

    QElapsedTimer reloj;
    reloj.start();
    const QString mostrado = Obtener(envio ? 2 : 1);
    std::printf("%-8s %-10s %6lld ms  %s\n", c.modo, envio ? "enviament" : "codi", qint64(reloj.elapsed()),
                TFPresentar::Mensaje().left(90).toUtf8().constData());

    // The user gets the message, in the error window.
    EXPECT_EQ(TFPresentar::Mensaje(), c.mensaje);
    EXPECT_TRUE(mostrado.simplified().contains(c.mensaje.simplified())) << mostrado.toStdString();
    EXPECT_TRUE(guion_.Dialogos().contains(U("Avís: Error a l'obtenir el codi "))) << guion_.Dialogos().join(u'|').toStdString();
    // Nothing was taken as success.
    for (const MensajeMostrado& m : guion_.Mensajes()) EXPECT_FALSE(m.texto.contains(U("èxit"))) << m.texto.toStdString();
    EXPECT_TRUE(f->Estado().isEmpty());
    // Editable and code-less, on screen and in the file.
    const TXMLCabeceraType guardada = LeerFicheroSolicitud(QStringLiteral("Prova")).Solicitud().Cabecera();
    EXPECT_TRUE(guardada.CodigoKESTA().isEmpty()) << guardada.CodigoKESTA().toStdString();
    EXPECT_TRUE(guardada.Estado().isEmpty()) << guardada.Estado().toStdString();
    EXPECT_TRUE(f->Raiz().Cabecera().CodigoKESTA().isEmpty());
    ASSERT_TRUE(f->EtiquetaCodigo());
    EXPECT_TRUE(f->EtiquetaCodigo()->text().isEmpty());
    QLineEdit* nif = f->Edit(QStringLiteral("solnif"));
    EXPECT_TRUE(nif->isEnabled() && !nif->isReadOnly()) << "the form is not locked";
    EXPECT_FALSE(principal->Editar->isEnabled());
    // Each request once, on one connection each: nothing was sent again.
    EXPECT_EQ(Recibidas(Tipo::Codigo), 1);
    EXPECT_EQ(Recibidas(Tipo::Envio), envio ? 1 : 0);
    EXPECT_EQ(agencia.ConexionesAceptadas() - conexionesAntes, envio ? 2 : 1);
    EXPECT_EQ(agencia.GuionesPendientes(), 0);
    // The submission was made ready under the wait window, which was down before the
    // connection window came.
    EXPECT_EQ(visto.esperas, envio ? QStringList{U("Processant abans de l'enviament")} : QStringList{});
    EXPECT_EQ(visto.principalDeshabilitado, envio ? 1 : 0);
    EXPECT_EQ(visto.esperasAlConectar, 0);
    EXPECT_EQ(f->VentanaEspera(), nullptr);
    EXPECT_TRUE(principal->isEnabled());
  }

  // The same application then goes through against the well-behaved service.
  test::ImportesValidos(*f);
  agencia.LimpiarRecibidas();
  guion_.LimpiarRegistro();
  guion_.AlDialogo([](QDialog& d) { d.findChild<QAction*>(QStringLiteral("Aceptar"))->trigger(); });
  principal->Action2->trigger();
  Procesar();
  EXPECT_EQ(f->Estado(), QStringLiteral("Presentada")) << envio::ObtenerErrorEnvio().toStdString();
  EXPECT_EQ(LeerFicheroSolicitud(QStringLiteral("Prova")).Solicitud().Cabecera().Estado(), QStringLiteral("Presentada"));
  EXPECT_EQ(Recibidas(Tipo::Envio), 1);
  EXPECT_EQ(agencia.Recibidas().last().respuesta, "DECATEGORIA");
}

}  // namespace
}  // namespace vorda
