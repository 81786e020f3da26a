// The lock of a presented application and the state written back on save.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include "form/UZEKCodigo.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "shell/document/UFSolicitud.h"
#include <QAbstractButton>
#include <QDir>
#include <QFile>

#include "form/UZEK.h"
#include "tests/form/Formulario.h"
#include "tests/form/Relleno.h"

using namespace vorda;
using vorda::test::FijarEstado;
using vorda::test::Formulario;

// Checks how the state and code stored in an application file decide what the form shows and lets
// the user change, and what unlocking writes back. Tests put the state into the file named "Prova"
// first and open the form afterwards, because the form takes its state from the file on loading.
// Revisar then passes the components of the form and of its company frame through a predicate that
// returns an empty text for a correct one, so that one run reports every wrong control by name.
// Bloqueado is the predicate for a locked form, and the unlock test carries its own counterpart.
TEST_F(Formulario, StateIsWrittenAndPresentedApplicationsOpenReadOnly) {
  for (const char* estado : {"Presentada", "PresentadaM"}) {
    SCOPED_TRACE(estado);
    {
      auto f = Abrir();
      test::AgregarEmpresa(*f, 1, 1);
    }
    // The form that added the company is destroyed by now, so the state goes into the file with no
    // form open and the next Abrir has to read it from there.
    FijarEstado(QStringLiteral("Prova"), QString::fromLatin1(estado));
    auto f = Abrir();
    EXPECT_EQ(f->Estado(), QString::fromLatin1(estado));
    EXPECT_TRUE(f->SoloLectura());
    EXPECT_FALSE(f->Edit(QStringLiteral("solproject"))->isEnabled());
    EXPECT_FALSE(f->Casilla(QStringLiteral("lopd"))->isEnabled());
    EXPECT_FALSE(f->Frame()->Edit(QStringLiteral("fitxempnom"))->isEnabled());
    EXPECT_FALSE(f->Accion(QStringLiteral("act_nuevo"))->isEnabled());
    EXPECT_FALSE(qobject_cast<QWidget*>(f->Componente(QStringLiteral("ActionToolBar1")))->isEnabled());
    // The viewer button is the exception to the lock: it stays enabled although the tool bar and
    // the fields around it do not.
    EXPECT_TRUE(qobject_cast<QWidget*>(f->Componente(QStringLiteral("bt_visor")))->isEnabled());
    EXPECT_EQ(f->Edit(QStringLiteral("projsubsector"))->property("tag").toInt(), 5);
    // Saving a locked form must carry the state through; a save that dropped it would make the
    // application editable on the next opening.
    f->GuardarSolicitud();
    EXPECT_EQ(LeerFicheroSolicitud(QStringLiteral("Prova")).Solicitud().Cabecera().Estado(),
              QString::fromLatin1(estado));
    // Reopened editable, the lock goes and designed read-only fields stay so.
    f->AplicarSoloLectura(false);
    EXPECT_TRUE(f->Edit(QStringLiteral("solproject"))->isEnabled());
    EXPECT_FALSE(f->Edit(QStringLiteral("solnombre"))->isEnabled());
    // Clears the state so that the second pass can add its company in an editable form, and so
    // that the opening after the loop finds an unlocked application.
    FijarEstado(QStringLiteral("Prova"), QString());
  }
  auto f = Abrir();
  EXPECT_FALSE(f->SoloLectura());
  EXPECT_TRUE(f->Edit(QStringLiteral("solproject"))->isEnabled());
}

// ----- Registration code and the lock/unlock walk

namespace {

// Rewrites the file on disk as if the application had been presented, so it has to run before
// Abrir. An empty state clears the code in the header, yet the field added below still holds
// "VORDA 1234": this lets a test prove that the labels follow the state and not a leftover field.
void Presentar(const QString& estado, const QString& codigo = QStringLiteral("1234")) {
  TDocumentoSolicitud d = LeerFicheroSolicitud(QStringLiteral("Prova"));
  d.Solicitud().Cabecera().SetEstado(estado);
  d.Solicitud().Cabecera().SetCodigoKESTA(estado.isEmpty() ? QString() : codigo);
  // Add appends without looking for an earlier field of that name, so repeated calls on the same
  // file can leave duplicates.
  TXMLCampoType c = d.Solicitud().Datos().Campos().Add();
  c.SetNombre(QStringLiteral("codKESTA_S_3"));
  c.SetValor(QStringLiteral("VORDA ") + codigo);
  EscribirFicheroSolicitud(d, QStringLiteral("Prova"));
}

// Collects the texts of the 21 code labels in number order, looking in the form first and in the
// frame second. A label found in neither gives a "<missing ...>" entry, so the list keeps its 21
// places and the failed comparison names the absent one.
QStringList Etiquetas(TFZEK& f) {
  QStringList out;
  for (int i = 1; i <= 21; ++i) {
    const QString n = QStringLiteral("codKESTA_S_") + QString::number(i);
    TPBEditEx* e = f.Edit(n) ? f.Edit(n) : f.Frame()->Edit(n);
    out << (e ? e->text() : QStringLiteral("<missing ") + n + u'>');
  }
  return out;
}

// Gives null both for an unknown name and for a component that is no widget, so callers test the
// result before using it.
QWidget* W(TFZEK& f, const char* n) { return qobject_cast<QWidget*>(f.Componente(QString::fromLatin1(n))); }

// Every component of an owner with a description of what is wrong with its state; empty
// when all agree with `esperado`.
template <class F>
QStringList Revisar(TComponentes& comp, F esperado) {
  QStringList mal;
  for (QObject* o : comp.Lista()) {
    const QString m = esperado(o);
    if (!m.isEmpty()) mal << o->objectName() + QStringLiteral(": ") + m;
  }
  return mal;
}

// Finds the concrete field class first and lets the compiler convert it to TCampo. Null means "not
// a field", which the predicates use to tell fields from buttons, grids and bars.
TCampo* ComoCampo(QObject* o) {
  if (auto* e = qobject_cast<TPBEditEx*>(o)) return e;
  if (auto* m = qobject_cast<TMemoEx*>(o)) return m;
  if (auto* k = qobject_cast<TCheckBoxEx*>(o)) return k;
  if (auto* c = qobject_cast<TComboBoxExt*>(o)) return c;
  return nullptr;
}

// Returns what is wrong with a control of a locked form, or an empty text. Fields are tested
// before buttons so that a check box is judged by the field rule, colour included. esMarco tells
// the frame's components from the form's, as one exception below holds for the form alone.
QString Bloqueado(QObject* o, bool esMarco) {
  const QString n = o->objectName();
  if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled() ? "action enabled" : "";
  auto* w = qobject_cast<QWidget*>(o);
  // Non-widgets, the frame itself and plain labels have no lock state of their own to check.
  if (!w || qobject_cast<TFrame_base*>(w) || qobject_cast<QLabel*>(w)) return {};
  if (TCampo* c = ComoCampo(o)) {
    if (w->isEnabled()) return "field enabled";
    if (c->Color() != kColorSoloLectura) return "field not white";
    return {};
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // These must stay usable under the lock: Bteditar is the way out of it, and bt_visor is exempt
    // on the form but not in the frame.
    if (n == "Bteditar" || (!esMarco && n == "bt_visor")) return b->isEnabled() ? "" : "disabled";
    // Capital buttons have to be hidden as well as disabled; a hidden one still goes on to the
    // enabled check on the next line.
    if (n.startsWith("btnCapital") && !b->isHidden()) return "capital button shown";
    return b->isEnabled() ? "button enabled" : "";
  }
  if (qobject_cast<TStringAlignGrid*>(w) || qobject_cast<QToolBar*>(w))
    return w->isEnabled() ? "enabled" : "";
  return {};
}

}  // namespace

TEST_F(Formulario, TheThreeStatesOnOpening) {
  bool editar = false;
  // The hook is global and holds a reference to a local variable, so it is reset at the end of the
  // test, before that variable goes away.
  EntornoSolicitudes().habilitarEditar = [&](bool v) { editar = v; };
  // The empty state comes first and last: the last row shows that an application that was
  // presented and then cleared opens without code, image or lock.
  const struct {
    const char* estado;
    bool codigo, barras;
  } casos[] = {{"", false, false}, {"Presentada", true, true}, {"PresentadaM", true, false},
               {"", false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.estado);
    Presentar(QString::fromLatin1(c.estado));
    auto f = Abrir();
    const QString texto = c.codigo ? QStringLiteral("VORDA 1234") : QString();
    // All 21 labels must agree: "VORDA 1234" in each for a presented state, an empty text in each
    // otherwise.
    EXPECT_EQ(Etiquetas(*f), QStringList(QList<QString>(21, texto)));
    EXPECT_EQ(f->EtiquetaCodigo()->text(), texto);  // what the main window reads
    auto* img = qobject_cast<QLabel*>(f->Componente(QStringLiteral("IcodKESTA_S_1")));
    ASSERT_TRUE(img);
    // The bar image belongs to "Presentada" alone; "PresentadaM" shows the code as text without
    // it. isHidden looks at the image's own flag, so a page or window that is not on screen does
    // not disturb the check.
    EXPECT_EQ(!img->isHidden(), c.barras);
    // editar keeps its value from row to row, so the last row passes only if opening an editable
    // application calls the hook with false.
    EXPECT_EQ(editar, c.codigo);
    EXPECT_EQ(f->SoloLectura(), c.codigo);
    EXPECT_EQ(f->Edit(QStringLiteral("solproject"))->isEnabled(), !c.codigo);
  }
  EntornoSolicitudes().habilitarEditar = nullptr;
}

TEST_F(Formulario, TheBarcodeReadsBackAsTheApplicationCode) {
  // Leading zeros are chosen on purpose: a code handled as a number would come out as 123 and fail
  // the comparisons below.
  Presentar(QStringLiteral("Presentada"), QStringLiteral("000123"));
  auto f = Abrir();
  auto* img = qobject_cast<QLabel*>(f->Componente(QStringLiteral("IcodKESTA_S_1")));
  const QImage mostrada = img->pixmap().toImage();
  // One source for the screen and the print.
  const TCodigoRegistro c = CodigoRegistro(QStringLiteral("000123"));
  EXPECT_EQ(c.etiqueta, f->Edit(QStringLiteral("codKESTA_S_1"))->text());
  EXPECT_EQ(c.textoBarras, QStringLiteral("QMX18-000123"));
  // Both images are brought to one pixel format first, because QImage treats images of different
  // formats as unequal even when the picture is the same.
  EXPECT_EQ(mostrada.convertToFormat(QImage::Format_RGB32), c.barras.convertToFormat(QImage::Format_RGB32));
  const QString lector = QStandardPaths::findExecutable(QStringLiteral("ZXingReader"));
  // The comparisons above have already run, so a machine without the reader loses just the
  // decoding part.
  if (lector.isEmpty()) GTEST_SKIP() << "ZXingReader (zxing-cpp-tools) is not installed";
  QTemporaryDir tmp;
  const QString png = tmp.filePath("codi.png");
  ASSERT_TRUE(mostrada.save(png, "PNG"));
  QProcess p;
  // With -bytes the reader prints the decoded content alone, which allows an exact comparison of
  // its output.
  p.start(lector, {"-format", "Code128", "-bytes", png});
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_EQ(p.readAllStandardOutput(), QByteArray("QMX18-000123"));
}

TEST_F(Formulario, LockAndUnlockWalkTheWholeForm) {
  Presentar(QStringLiteral("Presentada"));
  auto f = Abrir();
  // Locked: every control of the form and of the frame by kind.
  QStringList mal = Revisar(f->Componentes(), [](QObject* o) { return Bloqueado(o, false); });
  mal += Revisar(f->Frame()->Componentes(), [](QObject* o) { return Bloqueado(o, true); });
  EXPECT_TRUE(mal.isEmpty()) << mal.join('\n').toStdString();
  // Pages stay browsable.
  for (QTabWidget* t : f->findChildren<QTabWidget*>()) EXPECT_TRUE(t->isEnabled()) << t->objectName().toStdString();

  // "Editar": the file loses the code, the form is unlocked.
  f->BteditarClick();
  const TDocumentoSolicitud d = LeerFicheroSolicitud(QStringLiteral("Prova"));
  EXPECT_TRUE(d.Solicitud().Cabecera().Estado().isEmpty());
  EXPECT_TRUE(d.Solicitud().Cabecera().CodigoKESTA().isEmpty());
  // The fields may stay in the file, but their values must be empty. This includes codKESTA_S_3,
  // which Presentar stored with a code.
  for (const TXMLCampoType& c : d.Solicitud().Datos().Campos().Items()) {
    if (c.Nombre().contains("codKESTA_S_")) {
      EXPECT_TRUE(c.Valor().isEmpty()) << c.Nombre().toStdString();
    }
  }
  // The hash is computed again on a clone, leaving d as it was read. The stored hash, the
  // recomputed one and the one the form remembers must be the same, or the form and the file would
  // disagree about what was last saved.
  TDocumentoSolicitud copia = d.Clonar();
  const QString guardado = d.Solicitud().Cabecera().Hash();
  EXPECT_EQ(CalcularHashSolicitud(copia.Solicitud()), guardado);
  EXPECT_EQ(f->HashGuardado(), guardado);
  EXPECT_FALSE(f->SoloLectura());
  EXPECT_TRUE(f->Estado().isEmpty());
  EXPECT_EQ(Etiquetas(*f), QStringList(QList<QString>(21, QString())));
  EXPECT_TRUE(f->Componente(QStringLiteral("IcodKESTA_S_1")) &&
              qobject_cast<QWidget*>(f->Componente(QStringLiteral("IcodKESTA_S_1")))->isHidden());

  // Unlocked, by kind and name.
  auto desbloqueado = [&](QObject* o, bool esMarco) -> QString {
    const QString n = o->objectName();
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled() ? "" : "action disabled";
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || qobject_cast<TFrame_base*>(w) || qobject_cast<QLabel*>(w)) return {};
    // Check boxes are buttons to Qt, so fields are left out here and fall through to the field
    // rules below.
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !ComoCampo(o)) {
      // No general rule is applied to these three; the button of projsubsector gets its own check
      // at the end of the test.
      if (n == "Bteditar" || n == "BitBtnprojsubsector" || n == "BitBtndadesempresa") return {};
      if (n.startsWith("btnCapital") && b->isHidden()) return "capital button hidden";
      return b->isEnabled() ? "" : "button disabled";
    }
    if (qobject_cast<TStringAlignGrid*>(w) || qobject_cast<QToolBar*>(w))
      return w->isEnabled() ? "" : "disabled";
    TCampo* c = ComoCampo(o);
    if (!c) return {};
    // Code labels are shown as fields but stay disabled even in an unlocked form.
    if (n.startsWith("codKESTA_S_")) return w->isEnabled() ? "code label enabled" : "";
    // A field that depends on another edit follows its text: with the master empty it must be
    // disabled and in kColorNoDisponible, with any text in it enabled and in kColorCampo.
    if (auto* m = qobject_cast<TPBEditEx*>(c->ObligadoSi())) {
      const bool activo = !m->text().isEmpty();
      if (w->isEnabled() != activo) return "dependent field in the wrong state";
      return c->Color() == (activo ? kColorCampo : kColorNoDisponible) ? "" : "dependent colour";
    }
    return {};
  };
  mal = Revisar(f->Componentes(), [&](QObject* o) { return desbloqueado(o, false); });
  mal += Revisar(f->Frame()->Componentes(), [&](QObject* o) { return desbloqueado(o, true); });
  EXPECT_TRUE(mal.isEmpty()) << mal.join('\n').toStdString();
  // Named cases: ordinary fields editable in the field colour, computed and looked-up
  // ones read-only and white, conditional ones unavailable while their master is empty.
  const struct {
    // State and colour are given separately because one does not follow from the other: lopd is
    // enabled in the read-only colour, while solmesf has the same colour and is disabled.
    bool marco;
    const char* nombre;
    bool habilitado;
    QColor color;
  } casos[] = {
      {false, "solproject", true, kColorCampo},      {false, "solmesf", false, kColorSoloLectura},
      {false, "totcostsub", false, kColorSoloLectura}, {false, "ruta", false, kColorSoloLectura},
      {false, "solnombre", false, kColorSoloLectura}, {false, "projsubsector", false, kColorNoDisponible},
      {false, "dadesnatu", false, kColorNoDisponible}, {false, "dadesempresa", false, kColorNoDisponible},
      {false, "lopd", true, kColorSoloLectura},      {true, "fitxempnom", true, kColorCampo},
      {true, "fitxempnum", false, kColorSoloLectura}, {true, "fitxempporccapital", false, kColorNoDisponible},
      {true, "fitxempanim1", false, kColorNoDisponible},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    QObject* o = c.marco ? f->Frame()->BuscarComponente(c.nombre) : f->Componente(c.nombre);
    TCampo* campo = ComoCampo(o);
    ASSERT_TRUE(campo);
    EXPECT_EQ(campo->Widget()->isEnabled(), c.habilitado);
    EXPECT_EQ(campo->Color(), c.color);
  }
  EXPECT_FALSE(W(*f, "BitBtnprojsubsector") && W(*f, "BitBtnprojsubsector")->isEnabled());
  EXPECT_FALSE(W(*f, "bt_visor")->isHidden());
}

TEST_F(Formulario, EditarThatCannotWriteLeavesTheFormLocked) {
  Presentar(QStringLiteral("Presentada"));
  auto f = Abrir();
  const QString kst = RutaFicheroSolicitud(QStringLiteral("Prova"));
  // Kept in memory so that the file can be put back once the folder has taken its place.
  const QByteArray copia = test::ReadFile(kst);
  QFile::remove(kst);
  QDir().mkdir(kst);  // a folder in the file's place
  // The answer is queued before the click, since the message box opens inside it and waits for a
  // reply.
  guion_.Responder(QMessageBox::Ok);
  qobject_cast<QAbstractButton*>(f->Componente(QStringLiteral("Bteditar")))->click();
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_EQ(guion_.Mensajes()[0].icono, QMessageBox::Critical);
  // A failed write must leave everything as it was: still locked and still showing the code, in
  // step with a file that was not changed.
  EXPECT_TRUE(f->SoloLectura());
  EXPECT_EQ(f->Edit(QStringLiteral("codKESTA_S_1"))->text(), QStringLiteral("VORDA 1234"));
  // The folder has to go first, as a file cannot be written under a path that is a folder.
  QDir().rmdir(kst);
  test::WriteFile(kst, copia);
}
