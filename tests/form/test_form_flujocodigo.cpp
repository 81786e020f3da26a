// The form's code-flow steps against the agency stand-in on loopback: the code stored in
// the file, the submission the stand-in decodes, every refusal leaving the application
// editable and code-less, the steps not built yet stopping before anything is asked, the
// provisional code and the two code-flow windows.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTextBrowser>

#include "AgenciaPrueba.h"
#include "Formulario.h"
#include "exchange/net/UEnvioDatos.h"
#include "exchange/print/UTXMLGELTOS.h"
#include "form/UConUsuario.h"
#include "form/UPresentar.h"
#include "form/UZEKEnvio.h"
#include "foundation/UUtilB64.h"
#include "foundation/components/kit/UBarraEspera.h"
#include "shell/UAccionesPendientes.h"
#include "tools/agency-stub/ServidorAgencia.h"

namespace vorda {
namespace {

using envio::ObtenerErrorEnvio;
using stub::Guion;
using stub::PeticionRecibida;

// Drives the form through obtaining a code, submitting and printing without a code, against a
// local agency server whose replies the tests choose. The usual order is ObtenerCodigo,
// GuardarSolicitud, ProcesarSolicitud; the file, the document in memory and the window each hold a
// state or a code, and the tests check at which moment they agree. The steps in zek::Pasos() and
// the settings in zek::Entorno() are global, so the fixture replaces them with recorders for each
// test and resets them afterwards. Answers to dialogs and server replies are queued before the
// call that uses them.
QString U(const char* s) { return QString::fromUtf8(s); }

// The form with a final print of its own (one page and a PDF), as the print will be.
class ZEKConImpreso : public TFZEK {
 public:
  // Stands in for the real print and notes its arguments and the wait window's text before it
  // decides whether to fail, so a failed print leaves a trace too. The two failures differ, null
  // against an exception, because the submission has to cope with both.
  TXMLGELTOS* GenerarImpreso(bool borrador, const QString& codigo) override {
    borradores << borrador;
    codigos << codigo;
    esperaAlImprimir << (VentanaEspera() && VentanaEspera()->isVisible() ? VentanaEspera()->LabelEspera->text() : QString());
    if (fallo == Fallo::SinImpreso) return nullptr;
    if (fallo == Fallo::Excepcion) throw ErrorSolicitud("plantilla il·legible");
    auto* g = new TXMLGELTOS;
    // The code is written into the page so that a test can find it again in the container the
    // server unpacked.
    g->agregarDocumento("<gelto><page>" + codigo.toLatin1() + "</page></gelto>");
    g->agregarAnexo(QStringLiteral("impres.pdf"), CadenaAB64("%PDF-1.4 final"), 1);
    return g;
  }
  QList<bool> borradores;
  QStringList codigos;
  QStringList esperaAlImprimir;  // the wait window's text while the print was built
  enum class Fallo { Ninguno, SinImpreso, Excepcion } fallo = Fallo::Ninguno;
};

class FlujoCodigo : public test::Formulario {
 protected:
  void SetUp() override {
    test::Formulario::SetUp();
    // Starts from the program's own steps, so that those SetUpPasos does not replace are the real
    // ones.
    zek::RestablecerPasos();
    // The server has to be listening before any request; its port is asked for inside the lambda,
    // at the time the settings are needed.
    ASSERT_TRUE(agencia.Escuchar());
    zek::Entorno().ajustes = [this](QString*) -> std::optional<envio::AjustesServicio> {
      return test::AjustesAgencia(agencia.Puerto());
    };
    SetUpPasos();
    w.reset(new ZEKConImpreso);
    // The unique_ptr owns the form. If closing the window deleted it as well, it would be
    // destroyed twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->CargarSolicitud(QStringLiteral("Prova"));
    qobject_cast<QLineEdit*>(w->BuscarComponente(QStringLiteral("solnif")))->setText(QStringLiteral("8001232A"));
  }
  // Kept apart from SetUp because a test that restores the real steps halfway calls it again to
  // get the recorders back.
  void SetUpPasos() {
    zek::PasosEnvio& p = zek::Pasos();
    p.generarXMLEnvio = [](TFSolicitud&) { return QByteArray("<dades><sol>Prova</sol></dades>"); };
    p.mostrarCodigoRegistro = [this](TFSolicitud&, const QString& c) { pasos << QStringLiteral("codi ") + c; };
    p.mostrarCodigoSinBarras = [this](TFSolicitud&, const QString& c) { pasos << QStringLiteral("sense barres ") + c; };
    // Notes the state in the file at the moment of locking, which makes the order of lock and save
    // visible in pasos.
    p.bloquearFormulario = [this](TFSolicitud& w) {
      // What the file holds when the form is locked.
      pasos << QStringLiteral("bloqueig ") + LeerFicheroSolicitud(w.NombreDocumento()).Solicitud().Cabecera().Estado();
    };
    p.generarPDFProvisional = [this](TFSolicitud&) { pasos << QStringLiteral("pdf"); };
  }
  void TearDown() override {
    // The recorders capture this fixture, so they must leave the global tables before it is
    // destroyed.
    zek::RestablecerPasos();
    zek::Entorno() = {};
  }
  TXMLCabeceraType Guardada() { return LeerFicheroSolicitud(QStringLiteral("Prova")).Solicitud().Cabecera(); }
  // What the main window does after a failed submission.
  void DeshacerComoLaVentanaPrincipal() {
    // Clearing the code is enough: the save writes the window's state, still empty after a
    // refusal, over the "Presentada" that ObtenerCodigo left in the file.
    w->Raiz().Cabecera().SetCodigoKESTA(QString());
    w->GuardarSolicitud();
  }
  stub::ServidorAgencia agencia;
  std::unique_ptr<ZEKConImpreso> w;
  QStringList pasos;
};

TEST_F(FlujoCodigo, CodigoObtenidoYEnvioAceptado) {
  // Fixes the next number the server gives out, so 7 must come back as QMX18-000007.
  agencia.AsignarSiguienteCodigo(7);
  ASSERT_EQ(zek::ObtenerCodigo(*w), 1) << ObtenerErrorEnvio().toStdString();
  // The request carries the identifier filled up to nine characters: 8001232A is sent as
  // 08001232A.
  EXPECT_EQ(agencia.Recibidas().at(0).Parametro(QStringLiteral("origen")), QStringLiteral("08001232A"));
  EXPECT_EQ(Guardada().CodigoKESTA(), QStringLiteral("QMX18-000007"));
  EXPECT_EQ(Guardada().Estado(), QStringLiteral("Presentada"));
  // The code is now both in the file and in memory, but the window stays without a state until the
  // submission is accepted.
  EXPECT_EQ(w->Raiz().Cabecera().CodigoKESTA(), QStringLiteral("QMX18-000007"));
  EXPECT_TRUE(w->Estado().isEmpty()) << "the window's state waits for the submission";

  // This save puts the window's empty state over the "Presentada" in the file, which is why the
  // lock below records "bloqueig " with nothing after it.
  w->GuardarSolicitud();
  zek::ProcesarSolicitud(*w);
  EXPECT_EQ(w->Estado(), QStringLiteral("Presentada")) << ObtenerErrorEnvio().toStdString();
  EXPECT_TRUE(ObtenerErrorEnvio().isEmpty());
  EXPECT_EQ(w->codigos.last(), QStringLiteral("QMX18-000007"));
  EXPECT_FALSE(w->borradores.last());
  // Locked before the save that makes the state last (the file held it empty meanwhile).
  EXPECT_EQ(pasos, (QStringList{QStringLiteral("codi QMX18-000007"), QStringLiteral("bloqueig ")}));
  EXPECT_EQ(Guardada().Estado(), QStringLiteral("Presentada"));
  EXPECT_EQ(Guardada().CodigoKESTA(), QStringLiteral("QMX18-000007"));
  ASSERT_FALSE(guion_.Mensajes().isEmpty());
  EXPECT_EQ(guion_.Mensajes().last().texto, U("Sol·licitud enviada amb èxit, ara pot imprimir la sol·licitud."));

  const PeticionRecibida& p = agencia.Recibidas().last();
  EXPECT_EQ(p.tipo, PeticionRecibida::Tipo::Envio);
  EXPECT_EQ(p.respuesta, "DECATEGORIA");
  EXPECT_EQ(p.Parametro(QStringLiteral("codKESTA")), QStringLiteral("QMX18-000007"));
  EXPECT_EQ(p.xmlEnvio, "<dades><sol>Prova</sol></dades>");
  // The first attachment comes from the print; the second is added by the submission itself.
  EXPECT_EQ(p.anexos, (QStringList{QStringLiteral("impres.pdf"), QStringLiteral("xmlkesta.xml")}));
  EXPECT_TRUE(p.contenedorInflado.contains("<page>QMX18-000007</page>"));
}

TEST_F(FlujoCodigo, CadaRechazoDejaLaSolicitudEditableYSinCodigo) {
  const struct {
    Guion guion;
    // Transport failures have a wording that is not fixed here, so the last row leaves the text
    // empty and just the ending is compared.
    QString error;  // empty: a transport failure, "text (code)"
  } casos[] = {
      {{.cuerpo = "HASHROIN"}, U("Error al comprovar les dades amb el servidor, hi ha hagut una fallada quan "
                                 "s'estaven enviant les dades, per favor, torni a internar-lo més tard.")},
      {{.cuerpo = "acceso"}, U("Vostè no està autoritzat per a usar aquest servei. Vostè ha de posar-se en "
                               "contacte amb l'administrador, perquè li doni permís d'accés")},
      {{.cuerpo = "version"}, U("Vostè té instal·lada la versió 1.0 és necessari que es descarregui la darrera "
                                "versió en https://vorda.example/d")},
      {{.cuerpo = "no"}, U("Error al contactar amb el servidor, si us plau intenteu-ho més tard. Error: no")},
      {{.estado = 404}, U("No s'ha tobat la direcció indicada (404)")},
      {{.corte = Guion::Corte::SinRespuesta}, QString()},
  };
  for (const auto& c : casos) {
    // Every pass needs a new code, because the undo at the end of the previous one removed it.
    ASSERT_EQ(zek::ObtenerCodigo(*w), 1);
    w->GuardarSolicitud();
    // Queued after the code has been obtained: any earlier, the code request would use up the
    // reply meant for the submission.
    agencia.Encolar(c.guion);
    zek::ProcesarSolicitud(*w);
    EXPECT_TRUE(w->Estado().isEmpty());
    if (c.error.isEmpty())
      EXPECT_TRUE(ObtenerErrorEnvio().endsWith(QStringLiteral(" (0)"))) << ObtenerErrorEnvio().toStdString();
    else
      EXPECT_EQ(ObtenerErrorEnvio(), c.error);
    DeshacerComoLaVentanaPrincipal();
    EXPECT_TRUE(Guardada().CodigoKESTA().isEmpty());
    EXPECT_TRUE(Guardada().Estado().isEmpty());
  }
  // pasos is not cleared between rows, so this covers all the refusals at once.
  EXPECT_TRUE(pasos.isEmpty()) << "nothing shown or locked";
}

TEST_F(FlujoCodigo, RechazosDelCodigoNoGuardanNada) {
  // The first row accepts the request but brings no second line with a code. The last row is the
  // reverse: its body would hold the code K, but status 500 must win over it.
  const struct {
    Guion guion;
    QString error;
  } casos[] = {
      {{.cuerpo = "OK"}, U("El servidor no ha retornat cap codi MIRVA.")},
      {{.cuerpo = "acceso"}, U("Vosté no està autoritzat per a usar aquest servei.")},
      {{.cuerpo = "version"}, U("Vostè té instal·lada la versió 1.0 és necessari que es descarregui la darrera "
                                "versió que trobarà a https://vorda.example/d")},
      {{.cuerpo = "ERROR\r\nmotiu"}, U("S'ha produït el següent error:.ERROR\r\nmotiu")},
      {{.estado = 500, .cuerpo = "OK\r\nK"}, U("Error intern del servidor (500)")},
  };
  for (const auto& c : casos) {
    // Here the queued reply answers the code request itself, unlike in the refusals of a
    // submission.
    agencia.Encolar(c.guion);
    EXPECT_EQ(zek::ObtenerCodigo(*w), 0);
    if (c.guion.estado == 500)
      EXPECT_TRUE(ObtenerErrorEnvio().endsWith(QStringLiteral("(500)"))) << ObtenerErrorEnvio().toStdString();
    else
      EXPECT_EQ(ObtenerErrorEnvio(), c.error);
    // Neither the file nor the document in memory may keep anything of a refused code, or the next
    // save would bring it back.
    EXPECT_TRUE(Guardada().CodigoKESTA().isEmpty());
    EXPECT_TRUE(w->Raiz().Cabecera().CodigoKESTA().isEmpty());
  }
  // A code the file cannot take is no code.
  ASSERT_TRUE(QFile::remove(RutaFicheroSolicitud(QStringLiteral("Prova"))));
  // With nothing queued the server hands out a code, and the failure comes from storing it. The
  // code must then be dropped in memory as well, since the file does not have it.
  EXPECT_EQ(zek::ObtenerCodigo(*w), 0);
  EXPECT_TRUE(ObtenerErrorEnvio().startsWith(U("No s'ha pogut desar el codi MIRVA obtingut: ")));
  EXPECT_TRUE(w->Raiz().Cabecera().CodigoKESTA().isEmpty());
}

TEST_F(FlujoCodigo, PasosPendientesParanAntesDePedirElCodigo) {
  {
    // As the program stands every step is there.
    zek::RestablecerPasos();
    // Uses a plain form and not the one with the test print, so that the program's own print
    // counts among the steps.
    std::unique_ptr<TFZEK> f = Abrir();
    EXPECT_TRUE(zek::MotivoEnvioNoDisponible(*f).isEmpty());
    EXPECT_TRUE(zek::MotivoSinCodigoNoDisponible().isEmpty());
    SetUpPasos();
  }
  // An empty function marks a step as unavailable, and this must be noticed before any request
  // goes out.
  zek::Pasos().generarXMLEnvio = {};
  EXPECT_EQ(zek::ObtenerCodigo(*w), 0);
  EXPECT_TRUE(ObtenerErrorEnvio().contains(U("encara no està disponible")));
  zek::ProcesarSolicitud(*w);
  EXPECT_TRUE(w->Estado().isEmpty());
  EXPECT_TRUE(agencia.Recibidas().isEmpty()) << "no code is spent on an application that cannot be sent";
  EXPECT_TRUE(Guardada().CodigoKESTA().isEmpty());
}

TEST(CodigoProvisional, DigitosDeBYDeALaHora) {
  // The code joins the digits of B and A and fills up to 15. With 46000.25, B is 2500000000 and A
  // is 5000, 14 digits together, so "1" is added. Two missing digits add "12" and three add "123".
  // In the fifth row 39062500 and 78 make 10 digits, and a gap of five is not filled.
  const struct {
    long double primera, segunda;
    const char* codigo;
  } casos[] = {
      {46000.5L, 46000.5L, "500000000010000"},      // B 10 digits, A 5: as it is
      {46000.25L, 46000.25L, "250000000050001"},    // B 10, A 4: "1"
      {46000.0625L, 46000.0625L, "625000000125012"},  // B 9, A 4: "12"
      {46000.03125L, 46000.03125L, "312500000625123"},  // B 9, A 3: "123"
      {46000.00390625L, 46000.00390625L, "3906250078"},  // 10 digits: unchanged
      // A from the first reading, B from the second.
      {46000.25L, 46000.5L, "500000000050001"},
  };
  for (const auto& c : casos) {
    // Counts the readings of the clock: the first call gets primera, later ones segunda. Exactly
    // two are expected, because A and B come from separate readings, as the last row shows with
    // .25 and .5.
    int lecturas = 0;
    const QString codigo = zek::CodigoProvisional([&] { return lecturas++ == 0 ? c.primera : c.segunda; });
    EXPECT_EQ(codigo, QString::fromLatin1(c.codigo)) << double(c.primera);
    EXPECT_EQ(lecturas, 2);
  }
  // The local clock: days since 30/12/1899 with the time as the fraction.
  const long double n = zek::AhoraNumero();
  // The whole days give the lower bound, and the time of day may add less than one to it.
  const long double esperado = QDate(1899, 12, 30).daysTo(QDate::currentDate());
  EXPECT_GE(n, esperado);
  EXPECT_LT(n, esperado + 1.0L);
}

TEST_F(FlujoCodigo, VentanaDeErrorMuestraElMotivoEImprimeSinCodigo) {
  // The message belongs to the class and is read when a window is built, so it is set before each
  // one. Left empty, the window shows its own connection error text.
  TFPresentar::AsignarMensaje(QString());
  {
    // The clock is passed in, so the provisional code is known beforehand: 46000.25 gives
    // 250000000050001.
    TFPresentar f(w.get(), nullptr, [] { return 46000.25L; });
    f.show();
    EXPECT_EQ(f.windowTitle(), U("Avís: Error a l'obtenir el codi "));
    EXPECT_TRUE(f.ayuda->toPlainText().contains(QStringLiteral("Error de connexió")));
    EXPECT_EQ(f.BitBtn1->text(), U("&Imprimir sol·licitud sense codi"));
    // Back to the form: nothing changes.
    QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
  }
  TFPresentar::AsignarMensaje(QStringLiteral("HASHROIN ve"));
  {
    // The notice cancelled: closed, nothing changed.
    TFPresentar f(w.get(), nullptr, [] { return 46000.25L; });
    f.show();
    EXPECT_TRUE(f.ayuda->toPlainText().contains(QStringLiteral("HASHROIN ve")));
    // Queued before the click, because the notice opens inside it and would wait for an answer.
    guion_.AlDialogo(QDialog::Rejected);
    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(Guardada().CodigoKESTA().isEmpty());
    EXPECT_TRUE(pasos.isEmpty());
  }
  {
    // Printed without code: stored before the lock, saved, the notices, the PDF.
    TFPresentar f(w.get(), nullptr, [] { return 46000.25L; });
    f.show();
    // The three answers are used up in this order; a dialog more or less would show in the count
    // of pending ones at the end.
    guion_.AlDialogo(QDialog::Accepted);  // TFsensecodi
    guion_.AlDialogo(QDialog::Accepted);  // privacy notice
    guion_.AlDialogo(QDialog::Accepted);  // printing notice
    guion_.LimpiarRegistro();
    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    // Unlike a submission, this road has "PresentadaM" in the file before the lock. The PDF comes
    // last, when code and state are already stored.
    EXPECT_EQ(pasos, (QStringList{QStringLiteral("sense barres 250000000050001"), QStringLiteral("bloqueig PresentadaM"),
                                  QStringLiteral("pdf")}));
    EXPECT_EQ(Guardada().CodigoKESTA(), QStringLiteral("250000000050001"));
    EXPECT_EQ(Guardada().Estado(), QStringLiteral("PresentadaM"));
    EXPECT_EQ(w->Estado(), QStringLiteral("PresentadaM"));
    ASSERT_FALSE(guion_.Mensajes().isEmpty());
    EXPECT_EQ(guion_.Mensajes().first().texto, U("Codi obtingut amb èxit, ara pot imprimir la sol·licitud."));
    // Zero left over proves that all three notices were really shown.
    EXPECT_EQ(guion_.DialogosPendientes(), 0);
  }
}

TEST_F(FlujoCodigo, SinCodigoPendienteNoCambiaNada) {
  // With the PDF step gone, accepting the first dialog must end in one message, before a code is
  // stored, shown or locked in.
  zek::Pasos().generarPDFProvisional = {};
  TFPresentar f(w.get(), nullptr, [] { return 46000.25L; });
  f.show();
  // A single answer is enough, as the other two notices must not be reached.
  guion_.AlDialogo(QDialog::Accepted);
  guion_.LimpiarRegistro();
  QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_TRUE(guion_.Mensajes().first().texto.contains(U("encara no està disponible")));
  EXPECT_TRUE(Guardada().CodigoKESTA().isEmpty());
  EXPECT_TRUE(w->Estado().isEmpty());
  EXPECT_TRUE(pasos.isEmpty());
}

TEST(Confirmacion, IntroAceptaEscapeCancela) {
  // This test has no fixture, so it brings its own script for the dialogs.
  GuionDialogos guion;
  {
    TFConfirmacion f;
    EXPECT_EQ(f.windowTitle(), U("Confirmació d'obtenció del codi MIRVA."));
    EXPECT_EQ(f.Aceptar->text(), QStringLiteral("Acceptar"));
    EXPECT_EQ(f.Cancelar->text(), U("Cancel·lar"));
    // Both actions show a picture of their own, on their tool bars too.
    ASSERT_FALSE(f.Aceptar->icon().isNull());
    ASSERT_FALSE(f.Cancelar->icon().isNull());
    // Two icon objects can differ and still look alike, so the drawn pictures are compared at 16
    // by 16.
    EXPECT_NE(f.Aceptar->icon().pixmap(16, 16).toImage(), f.Cancelar->icon().pixmap(16, 16).toImage());
    for (QAction* a : {f.Aceptar, f.Cancelar}) {
      auto* boton = qobject_cast<QToolButton*>(
          (a == f.Aceptar ? f.ActionToolBar1 : f.ActionToolBar2)->widgetForAction(a));
      ASSERT_TRUE(boton);
      EXPECT_FALSE(boton->icon().isNull());
    }
    EXPECT_TRUE(f.ayuda->toPlainText().contains(U("Cal que s'asseguri de que les informacions")));
    EXPECT_TRUE(f.ayuda->toPlainText().contains(U("premi el botó \"Obtenir codi MIRVA\"")));
    f.show();
    // The key goes to the help text inside the window, not to the window: Escape has to work while
    // that text has the focus.
    QTest::keyClick(f.ayuda, Qt::Key_Escape);
    EXPECT_FALSE(f.Aceptado());
    EXPECT_FALSE(f.isVisible());
  }
  {
    TFConfirmacion f;
    f.show();
    QTest::keyClick(f.ayuda, Qt::Key_Return);
    EXPECT_TRUE(f.Aceptado());
  }
  // Through the main window's hook, installed with the form.
  InstalarFormularioSolicitud();
  // The hook is checked before use; without it the calls below would not reach the form's
  // confirmation window.
  ASSERT_TRUE(AccionesPendientes().confirmarObtencionCodigo);
  // Accepts through the window's own action, found by object name, so its handler is tested too
  // and not just the dialog result.
  guion.AlDialogo([](QDialog& d) { d.findChild<QAction*>(QStringLiteral("Aceptar"))->trigger(); });
  EXPECT_TRUE(ConfirmarObtencionCodigo(nullptr));
  guion.AlDialogo(QDialog::Rejected);
  EXPECT_FALSE(ConfirmarObtencionCodigo(nullptr));
  EXPECT_TRUE(AccionesPendientes().obtenerCodigo && AccionesPendientes().procesarSolicitud &&
              AccionesPendientes().mostrarErrorCodigo);
  // The table of hooks is global; emptying it keeps the form's functions from leaking into later
  // tests.
  AccionesPendientes() = {};
}

}  // namespace
}  // namespace vorda

namespace vorda {
namespace {

// The road with the form's own steps (exchange XML, code display, lock); only the final
// print is the fixture's, as its templates live outside the test program folder.
TEST_F(FlujoCodigo, ConLosPasosDelFormulario) {
  // Drops the recorders that SetUp put in, so the exchange document, the code display and the lock
  // are the program's own. pasos stays empty in this test.
  zek::RestablecerPasos();
  ASSERT_EQ(zek::ObtenerCodigo(*w), 1) << ObtenerErrorEnvio().toStdString();
  w->GuardarSolicitud();
  zek::ProcesarSolicitud(*w);
  ASSERT_EQ(w->Estado(), QStringLiteral("Presentada")) << ObtenerErrorEnvio().toStdString();
  const PeticionRecibida& p = agencia.Recibidas().last();
  // The document is generated again from the form after the submission, so showing the code and
  // locking the fields must not have changed its content.
  EXPECT_EQ(p.xmlEnvio, dades::GenerarXMLEnvio(zek::TFuenteDatosZEK(*w)));
  ASSERT_TRUE(w->EtiquetaCodigo());
  // No number was assigned, so the server starts at 1. The label may hold more than the code,
  // hence contains.
  EXPECT_TRUE(w->EtiquetaCodigo()->text().contains(QStringLiteral("QMX18-000001"))) << w->EtiquetaCodigo()->text().toStdString();
  auto* nif = qobject_cast<QLineEdit*>(w->BuscarComponente(QStringLiteral("solnif")));
  // Either way of locking the field will do here.
  EXPECT_TRUE(nif->isReadOnly() || !nif->isEnabled()) << "locked";
  EXPECT_EQ(Guardada().Estado(), QStringLiteral("Presentada"));
}

}  // namespace
}  // namespace vorda

namespace vorda {
namespace {

// "Processant abans de l'enviament" is up while the submission is made ready, with the
// form's window disabled, and down again on every way out: before the connection
// window, after a failed print or exchange XML, after a refusal and after acceptance.
TEST_F(FlujoCodigo, LaEsperaDelEnvioSeCierraEnCadaCamino) {
  using Fallo = ZEKConImpreso::Fallo;
  const QString espera = U("Processant abans de l'enviament");
  // Three values tell the cases apart: "-" means no connection window came, an empty text that it
  // came with the wait window gone, "up" that both were there together.
  QString esperaAlConectar = QStringLiteral("-");
  // The fallo and xmlFalla columns make the preparation fail at the print or at the exchange
  // document; the other rows get as far as the server and differ in its reply.
  const struct {
    const char* caso;
    Fallo fallo;
    bool xmlFalla;
    std::optional<Guion> respuesta;  // nullopt: nothing is sent
    bool aceptada;
  } casos[] = {
      {"accepted", Fallo::Ninguno, false, Guion{}, true},
      {"refused", Fallo::Ninguno, false, Guion{.cuerpo = "HASHROIN"}, false},
      {"transport failure", Fallo::Ninguno, false, Guion{.corte = Guion::Corte::SinRespuesta}, false},
      {"no print", Fallo::SinImpreso, false, std::nullopt, false},
      {"print throws", Fallo::Excepcion, false, std::nullopt, false},
      {"exchange XML throws", Fallo::Ninguno, true, std::nullopt, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The accepted row leaves a code and a state behind, so both are cleared before each row
    // starts again as a fresh application.
    DeshacerComoLaVentanaPrincipal();
    w->setEstado(QString());
    ASSERT_EQ(zek::ObtenerCodigo(*w), 1) << ObtenerErrorEnvio().toStdString();
    w->GuardarSolicitud();
    // Forgets the code request, so that the count at the end holds the submission alone.
    agencia.LimpiarRecibidas();
    w->fallo = c.fallo;
    w->esperaAlImprimir.clear();
    QStringList esperaAlXML;
    // Set anew in each pass because it refers to the current row and to a list local to the pass.
    // It notes the wait text, checks that the window is disabled and fails on demand.
    zek::Pasos().generarXMLEnvio = [&](TFSolicitud&) -> QByteArray {
      esperaAlXML << (w->VentanaEspera() ? w->VentanaEspera()->LabelEspera->text() : QString());
      EXPECT_FALSE(w->isEnabled());
      if (c.xmlFalla) throw ErrorSolicitud("camp il·legible");
      return QByteArray("<dades/>");
    };
    // Nothing is queued for rows that must stop before sending.
    if (c.respuesta) agencia.Encolar(*c.respuesta);
    guion_.LimpiarRegistro();
    guion_.AlDialogo([&](QDialog&) { esperaAlConectar = w->VentanaEspera() ? QStringLiteral("up") : QString(); });
    esperaAlConectar = QStringLiteral("-");
    zek::ProcesarSolicitud(*w);

    // The print runs in every row and must find the wait window visible with its text.
    EXPECT_EQ(w->esperaAlImprimir, QStringList{espera});
    // The exchange document is built after the print: a failed print leaves this list empty, and
    // otherwise it holds one entry with the same wait text.
    EXPECT_EQ(esperaAlXML, c.fallo == Fallo::Ninguno ? QStringList{espera} : QStringList{});
    // Checked on every way out: a wait window left open or a form left disabled would block the
    // user after a failure.
    EXPECT_EQ(w->VentanaEspera(), nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->Estado().isEmpty(), !c.aceptada);
    EXPECT_EQ(agencia.Recibidas().size(), c.respuesta ? 1 : 0);
    // The connection window came with the wait window down; none came when nothing was sent.
    EXPECT_EQ(esperaAlConectar, c.respuesta ? QString() : QStringLiteral("-"));
    // Rows that stop early must explain themselves, with either of two texts depending on whether
    // preparation failed or a step was unavailable.
    if (!c.respuesta)
      EXPECT_TRUE(ObtenerErrorEnvio().startsWith(U("No s'ha pogut preparar l'enviament: ")) ||
                  ObtenerErrorEnvio().contains(U("encara no està disponible")))
          << ObtenerErrorEnvio().toStdString();
    pasos.clear();
  }
}

}  // namespace
}  // namespace vorda
