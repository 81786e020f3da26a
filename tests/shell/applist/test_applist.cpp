// The list of applications, its file operations and its dialogs, on a throw-away program
// folder, with every box and dialog answered by script.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeView>
#include <functional>
#include <map>

#include <sys/stat.h>
#include <utime.h>

#include "foundation/UFicheros.h"
#include "foundation/UProgramFolder.h"
#include "foundation/components/UDialogos.h"
#include "shell/UDialogosNombre.h"
#include "shell/UOperacionesSolicitud.h"
#include "shell/UPanel.h"
#include "shell/USelDir.h"
#include "shell/USelectorFicheros.h"
#include "shell/document/FicheroDatos.h"
#include "shell/document/UConstantes.h"
#include "shell/document/UFSolicitud.h"
#include "support/TestSupport.h"
#include "AyudasSolicitudes.h"

using namespace vorda;
using namespace vorda::test::solicitudes;
using vorda::test::ProgramFolder;
using vorda::test::ReadFile;
using vorda::test::WriteFile;

namespace {

// Drives the list of applications and its dialogs as a user would, on a temporary program folder,
// and checks the messages shown, the rows listed and the files left on disk. Answers to boxes and
// dialogs are queued on a GuionDialogos before the action that raises them, because that action
// does not return until they are closed. Lista holds the shown panel and clicks on it, and
// Selector stands in for the file pickers. Many tests take a Foto of a folder before and after, to
// prove that a refused or cancelled operation changed nothing. Application windows are kept in a
// list shared by the whole program, so they are deleted after each test.
QStringList Textos(const GuionDialogos& g) {
  QStringList out;
  for (const auto& m : g.Mensajes()) out << m.texto;
  return out;
}

// The windows are deleted outright instead of closed, so no close handler runs and no question can
// come up during clean-up.
void CerrarVentanas() { qDeleteAll(VentanasSolicitud()); }

// Gives the tool button that stands for the action. Clicking it goes through the bar as the user
// does, so a disabled button does nothing, while a direct call of the handler would still run.
QWidget* Boton(QToolBar* barra, QAction* a) { return barra->widgetForAction(a); }

// The list window, shown (so its show handler refreshes it) but not modal.
class Lista {
 public:
  Lista() {
    // Showing fills the list from the disk, so files that a test wants listed must be there before
    // this object is built. The pending events are then processed so that the rows have their
    // places before anything is clicked.
    panel.show();
    QApplication::processEvents();
  }
  // Runs before the panel itself is destroyed, and closes all the application windows, not only
  // those opened from this list.
  ~Lista() { CerrarVentanas(); }

  // Finds a row by its exact text, or gives null. Tests look it up again each time instead of
  // keeping the pointer across a refresh.
  QTreeWidgetItem* Fila(const QString& nombre) {
    for (int i = 0; i < panel.cuadro->topLevelItemCount(); ++i)
      if (panel.cuadro->topLevelItem(i)->text(0) == nombre) return panel.cuadro->topLevelItem(i);
    return nullptr;
  }
  QPoint Centro(const QString& nombre) {
    QTreeWidgetItem* f = Fila(nombre);
    // A missing row is reported here by name, and the null point returned lets the test go on to
    // its other checks instead of crashing.
    EXPECT_NE(f, nullptr) << nombre.toStdString();
    return f ? panel.cuadro->visualItemRect(f).center() : QPoint();
  }
  // A click on the row, as the user selects it.
  void Elegir(const QString& nombre) {
    QTest::mouseClick(panel.cuadro->viewport(), Qt::LeftButton, {}, Centro(nombre));
    // A fatal check leaves only this method, not the test that called it, so the test carries on
    // with the wrong selection and may fail again further down.
    ASSERT_EQ(panel.Seleccionada(), nombre);
  }
  void ClicCabecera(int columna) {
    QHeaderView* h = panel.cuadro->header();
    // Aims at the middle of the section, since a press near its edge would start resizing the
    // column instead of sorting.
    const QPoint p(h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
  }
  void Pulsar(QToolBar* barra, QAction* a) { QTest::mouseClick(Boton(barra, a), Qt::LeftButton); }

  TUPanel panel;
};

// Replaces the file pickers for as long as it lives.
class Selector {
 public:
  explicit Selector(std::function<QStringList(const TPeticionFicheros&)> f) {
    // The installed function holds a pointer to this object, so it must be taken out before the
    // object dies, as the destructor does. The destructor puts back the empty default and not an
    // earlier selector, so two of them should not overlap in one test.
    EstablecerSelectorFicheros([this, f](QWidget*, const TPeticionFicheros& p) {
      peticiones.push_back(p);
      return f(p);
    });
  }
  ~Selector() { EstablecerSelectorFicheros({}); }
  // Each request is kept in order, so a test can check the title, folder, mode and filter the
  // program asked for, and how often it asked.
  std::vector<TPeticionFicheros> peticiones;
};

// Types into the name edit of the next dialog and presses its accept action.
GuionDialogos::Accion Escribir(const QString& texto, const char* edit = "Edit1",
                               const char* aceptar = "Aceptar2") {
  // Everything is captured by value because the action runs later, when the dialog opens. The two
  // object names are captured as bare pointers, so callers should pass string literals. The text
  // goes in key by key and so passes through the dialog's key filter.
  return [=](QDialog& d) {
    auto* e = d.findChild<QLineEdit*>(QString::fromLatin1(edit));
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, texto);
    d.findChild<QAction*>(QString::fromLatin1(aceptar))->trigger();
  };
}

// Each test gets its own program folder. The windows are closed in TearDown, which runs before the
// members are destroyed, so no window outlives the folder its document came from.
class Applist : public ::testing::Test {
 protected:
  void TearDown() override { CerrarVentanas(); }
  ProgramFolder programa;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// The list window

TEST_F(Applist, ListsOnlyTheTopFolderSortedWithCountAndTimes) {
  // Three of the files made here belong in the list. The others each fail one condition: inside a
  // work folder, another extension, the extension in capitals, or no name before it.
  CrearSolicitud("beta");
  CrearSolicitud("Alfa");
  CrearSolicitud("gamma");
  CrearCarpeta(Carpeta("beta"));
  CrearSolicitud("dins", kApp, kFecha, {}, {}, Carpeta("beta") + "/dins.kst");  // attachment
  WriteFile(Apps() + "nota.txt", "x");
  WriteFile(Apps() + "MAJUS.KST", "x");  // another letter case is another file here
  WriteFile(Apps() + ".kst", "x");       // would give an empty name
  QFile::setPermissions(Kst("gamma"), QFileDevice::ReadOwner);  // read-only still listed

  Lista l;
  EXPECT_EQ(l.panel.windowTitle(), U("Sol·licituds"));
  EXPECT_EQ(l.panel.Nombres(), QStringList({"Alfa", "beta", "gamma"}));
  EXPECT_EQ(l.panel.Ltotales->text(), "3");
  EXPECT_EQ(l.panel.cuadro->headerItem()->text(0), U("Sol·licituds"));
  EXPECT_EQ(l.panel.cuadro->headerItem()->text(1), U("Data modificació"));
  EXPECT_EQ(l.panel.cuadro->columnWidth(0), 265);
  EXPECT_EQ(l.panel.cuadro->columnWidth(1), 135);
  const QDateTime t = QFileInfo(Kst("beta")).lastModified();
  EXPECT_TRUE(l.Fila("beta")->text(1).contains(QLocale().toString(t.date(), QLocale::ShortFormat)));
  EXPECT_TRUE(l.panel.Ayuda->toPlainText().contains(
      U("2. Obrir l'imprès de sol·licitud fent doble clic sobre la sol·licitud creada o "
        "seleccionar-la i prémer obrir")));
  // Nothing selected at first.
  EXPECT_EQ(l.panel.ContarSeleccionadas(), 0);
}

// A save killed before its rename leaves a complete temporary file beside the application:
// reading the list removes it (once no save holds it) and never lists it.
TEST_F(Applist, ReadingTheListRemovesWhatAKilledSaveLeft) {
  CrearSolicitud("Prova");
  // The leftover is a hidden file named after the application, with a random part and an ending of
  // its own. Its content is a complete, readable application, so only the name tells it from a
  // real one.
  const QString resto = Apps() + ".Prova.kst.x9Kill.vorda-tmp";
  ASSERT_TRUE(QFile::copy(Kst("Prova"), resto));
  // Moves the access and modification times two minutes into the past, because a file copied just
  // now would look as recent as one from a save still under way.
  const time_t antes = ::time(nullptr) - 120;
  utimbuf u{antes, antes};
  ASSERT_EQ(::utime(QFile::encodeName(resto).constData(), &u), 0);
  Lista l;
  EXPECT_EQ(l.panel.Nombres(), QStringList{"Prova"});
  EXPECT_FALSE(QFileInfo::exists(resto));
  EXPECT_TRUE(QFileInfo::exists(Kst("Prova")));
}

// Short date, a blank and the long time, without the time zone the toolkit's long format
// adds (it does not fit the column).
TEST_F(Applist, ModificationTimeTextHasNoTimeZone) {
  CrearSolicitud("Nova");
  const QDateTime t = QFileInfo(Kst("Nova")).lastModified();
  // The default locale belongs to the whole process, so it is kept here and put back at the end.
  // The checks in the loop are non-fatal ones, which lets the last line run even after a failure.
  const QLocale abans;
  for (const char* nom : {"ca_ES", "C", "en_US"}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(nom)));
    const QLocale local;
    // Built after the locale changes, because the time text is made when the list is filled.
    Lista l;
    const QString texto = l.Fila("Nova")->text(1);
    EXPECT_TRUE(texto.startsWith(local.toString(t.date(), QLocale::ShortFormat) + u' ')) << nom;
    // Only minutes and seconds are compared. The hour may be written in 12 or 24 hour form
    // depending on the locale.
    EXPECT_TRUE(texto.contains(t.time().toString("mm:ss"))) << nom;
    EXPECT_FALSE(texto.contains("UTC")) << texto.toStdString();
    EXPECT_FALSE(texto.contains(u'(')) << texto.toStdString();
    EXPECT_FALSE(texto.endsWith(u' ')) << texto.toStdString();
  }
  QLocale::setDefault(abans);
}

TEST_F(Applist, EmptyFolderAndColumnWidthFromFourteenRows) {
  Lista l;
  EXPECT_EQ(l.panel.Ltotales->text(), "0");
  EXPECT_EQ(l.panel.cuadro->topLevelItemCount(), 0);
  // Gives s00 to s12, thirteen rows, the last count at which the name column keeps its full width
  // of 265. The fourteenth, s13, narrows it to 247.
  for (int i = 0; i < 13; ++i) CrearSolicitud(QStringLiteral("s%1").arg(i, 2, 10, QChar('0')));
  // The files are written without the panel knowing, so it has to be told to read the folder
  // again.
  l.panel.RefrescarLista();
  EXPECT_EQ(l.panel.Ltotales->text(), "13");
  EXPECT_EQ(l.panel.cuadro->columnWidth(0), 265);
  CrearSolicitud("s13");
  l.panel.RefrescarLista();
  EXPECT_EQ(l.panel.Ltotales->text(), "14");
  EXPECT_EQ(l.panel.cuadro->columnWidth(0), 247);
}

TEST_F(Applist, HeaderClicksSortByNameBytesAndByDate) {
  // Byte order: upper case before lower case; the dates run the other way round.
  const QStringList noms = {"b", "B", "a", "C"};
  // The files get times one hour apart in the order of the list above, so b is the oldest and C
  // the newest. Sorting by date must then give back exactly that list, which differs from both
  // name orders.
  QDateTime t = QDateTime::currentDateTime().addDays(-10);
  for (const QString& n : noms) {
    CrearSolicitud(n);
    QFile f(Kst(n));
    // Qt sets a file time only through an open file, hence the opening although nothing is
    // written.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    t = t.addSecs(3600);
  }
  Lista l;
  QHeaderView* h = l.panel.cuadro->header();
  EXPECT_EQ(l.panel.MarcaColumna(0), TUPanel::MarcaAscendente);
  EXPECT_EQ(l.panel.MarcaColumna(1), TUPanel::SinMarca);
  l.Elegir("a");

  // The name column already carries the ascending mark: the first click sorts down.
  l.ClicCabecera(0);
  // By bytes B is 66, C 67, a 97 and b 98, so descending order is b, a, C, B. A sort that ignored
  // case would mix the capitals with the small letters.
  EXPECT_EQ(l.panel.Nombres(), QStringList({"b", "a", "C", "B"}));
  EXPECT_EQ(l.panel.MarcaColumna(0), TUPanel::MarcaDescendente);
  // The panel's own mark and the toolkit's sort arrow are separate, so both are checked to agree
  // after a click.
  EXPECT_EQ(h->sortIndicatorSection(), 0);
  EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
  l.ClicCabecera(0);
  EXPECT_EQ(l.panel.Nombres(), QStringList({"B", "C", "a", "b"}));
  EXPECT_EQ(l.panel.Seleccionada(), "a");  // the selection moves with its row

  // The date column has no mark: its first click sorts up, the second reverses.
  l.ClicCabecera(1);
  EXPECT_EQ(l.panel.Nombres(), noms);
  EXPECT_EQ(l.panel.MarcaColumna(0), TUPanel::SinMarca);
  EXPECT_EQ(l.panel.MarcaColumna(1), TUPanel::MarcaAscendente);
  EXPECT_EQ(h->sortIndicatorSection(), 1);
  l.ClicCabecera(1);
  EXPECT_EQ(l.panel.Nombres(), QStringList({"C", "a", "B", "b"}));
  EXPECT_EQ(l.panel.MarcaColumna(1), TUPanel::MarcaDescendente);
  EXPECT_EQ(l.panel.Seleccionada(), "a");
  EXPECT_EQ(l.panel.ContarSeleccionadas(), 1);

  // Showing again resets the direction: a click on the marked date column sorts down.
  l.panel.hide();
  l.panel.show();
  EXPECT_TRUE(l.panel.Ascendente());
  l.ClicCabecera(1);
  EXPECT_EQ(l.panel.Nombres(), QStringList({"C", "a", "B", "b"}));
}

TEST_F(Applist, KeysMoveTheSelectionAndEnterOpens) {
  CrearSolicitud("u");
  CrearSolicitud("v");
  Lista l;
  l.panel.cuadro->setFocus();
  l.Elegir("u");
  QTest::keyClick(l.panel.cuadro, Qt::Key_Down);
  EXPECT_EQ(l.panel.Seleccionada(), "v");
  // Return does what the Obrir button does: it opens the selected row, hides the list and ends it
  // as accepted.
  QTest::keyClick(l.panel.cuadro, Qt::Key_Return);
  ASSERT_EQ(VentanasSolicitud().size(), 1);
  EXPECT_EQ(VentanasSolicitud().first()->NombreDocumento(), "v");
  EXPECT_FALSE(l.panel.isVisible());
  EXPECT_EQ(l.panel.result(), QDialog::Accepted);
}

// ---------------------------------------------------------------------------------------
// Opening

TEST_F(Applist, DoubleClickOpensTheGenericWindowAndCloses) {
  CrearSolicitud("Projecte");
  Lista l;
  QTest::mouseDClick(l.panel.cuadro->viewport(), Qt::LeftButton, {}, l.Centro("Projecte"));
  ASSERT_EQ(VentanasSolicitud().size(), 1);
  TFSolicitud* v = VentanasSolicitud().first();
  EXPECT_EQ(v->NombreDocumento(), "Projecte");
  // With no hook set, the window made for a document is the generic one.
  EXPECT_NE(dynamic_cast<TFSolicitudGenerica*>(v), nullptr);
  EXPECT_FALSE(l.panel.isVisible());
}

// The list, the error panel and every other opening go the one way, whose window the
// hook makes; a header refusal never reaches it.
TEST_F(Applist, OpeningGoesThroughTheWindowHook) {
  CrearSolicitud("Form");
  CrearSolicitud("Vella", kApp, "01/01/2010");
  QStringList creados;
  // The hook is shared by the whole program and this function refers to local variables, so it has
  // to be unset before the test ends. The list it fills counts how many windows were asked for.
  EntornoSolicitudes().crear = [&]() -> TFSolicitud* {
    creados << "x";
    return new TFSolicitudGenerica();
  };
  {
    Lista l;
    l.Elegir("Vella");
    {
      GuionDialogos g;
      g.Responder(QMessageBox::Ok);
      l.Pulsar(l.panel.Barra1, l.panel.Obrir);
    }
    // The old header is refused before a window is made, so the count is still zero.
    EXPECT_TRUE(creados.isEmpty());
    l.Elegir("Form");
    l.Pulsar(l.panel.Barra1, l.panel.Obrir);
    EXPECT_EQ(creados.size(), 1);
    ASSERT_EQ(VentanasSolicitud().size(), 1);
    EXPECT_FALSE(l.panel.isVisible());
    // The error panel's way in: the same hook; an open one is brought forward.
    CerrarVentanas();
    TFSolicitud* v = AbrirSolicitud("Form");
    EXPECT_EQ(creados.size(), 2);
    // An application that is already open gives back the same window, and the count staying at 2
    // shows that the hook was not called for it.
    EXPECT_EQ(AbrirSolicitud("Form"), v);
    EXPECT_EQ(creados.size(), 2);
  }
  // A failing load leaves no window behind.
  QFile::remove(Kst("Form"));
  GuionDialogos g;
  EXPECT_THROW(AbrirSolicitud("Form"), ErrorSolicitud);
  EXPECT_TRUE(VentanasSolicitud().isEmpty());
  // Unset: the generic window.
  EntornoSolicitudes().crear = nullptr;
  TFSolicitud* v = AbrirSolicitud("Vella");
  EXPECT_NE(dynamic_cast<TFSolicitudGenerica*>(v), nullptr);
  // The count was 2 before the failed load, which asked the hook for a window and then dropped it,
  // making 3. The last opening used the generic window and added nothing.
  EXPECT_EQ(creados.size(), 3);
}

TEST_F(Applist, OpenWithoutSelectionOrAlreadyOpen) {
  {  // Nothing to open and no window: the list stays with its message.
    Lista l;
    GuionDialogos g;
    g.Responder(QMessageBox::Ok);
    l.Pulsar(l.panel.Barra1, l.panel.Obrir);
    EXPECT_EQ(Textos(g), QStringList{U("Ha de seleccionar una sol·licitud per poder-la obrir.")});
    EXPECT_TRUE(l.panel.isVisible());
  }
  CrearSolicitud("A");
  CrearSolicitud("B");
  AbrirSolicitud("A");
  {  // No row chosen while a window is open: closes without a word.
    Lista l;
    GuionDialogos g;
    l.Pulsar(l.panel.Barra1, l.panel.Obrir);
    EXPECT_TRUE(g.Mensajes().isEmpty());
    EXPECT_FALSE(l.panel.isVisible());
  }
  {  // The open one again: closes, opens nothing new.
    TUPanel panel;
    panel.show();
    panel.cuadro->setCurrentItem(panel.cuadro->topLevelItem(0));
    ASSERT_EQ(panel.Seleccionada(), "A");
    GuionDialogos g;
    panel.ObrirExecute();
    EXPECT_TRUE(g.Mensajes().isEmpty());
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(VentanasSolicitud().size(), 1);
  }
}

TEST_F(Applist, OpenRefusalsLeaveTheFileAndTheListOpen) {
  // The last row has both a foreign form and an old version, and the version message wins. A
  // missing project version, in the second row, counts as a foreign file and not as an old one.
  struct Caso {
    QString vf, vp;
    QString mensaje;
  } casos[] = {
      {"OTRA", kFecha, U("Esta sol·licitud no pertany a este programa.")},
      {kApp, QString(), U("Esta sol·licitud no pertany a este programa.")},
      {kApp, "01/01/2010", U("Esta sol·licitud pertany a una versió anterior de l'aplicació")},
      {"OTRA", "01/01/2010", U("Esta sol·licitud pertany a una versió anterior de l'aplicació")},
  };
  for (const Caso& c : casos) {
    CrearSolicitud("X", c.vf, c.vp);
    // The raw bytes are compared afterwards, so even saving the same content again would show up.
    const QByteArray antes = ReadFile(Kst("X"));
    Lista l;
    l.Elegir("X");
    GuionDialogos g;
    g.Responder(QMessageBox::Ok);
    l.Pulsar(l.panel.Barra1, l.panel.Obrir);
    EXPECT_EQ(Textos(g), QStringList{c.mensaje}) << c.vf.toStdString() << " " << c.vp.toStdString();
    EXPECT_TRUE(l.panel.isVisible());
    EXPECT_TRUE(VentanasSolicitud().isEmpty());
    EXPECT_EQ(ReadFile(Kst("X")), antes);
  }
  // Not an application file at all, and a file that went away.
  WriteFile(Kst("X"), "no xifrat");
  Lista l;
  l.Elegir("X");
  // The row was read while the file existed, so the panel still offers it and the failure comes
  // from the load.
  QFile::remove(Kst("X"));
  GuionDialogos g;
  g.Responder(QMessageBox::Ok);
  l.panel.ObrirExecute();
  EXPECT_EQ(Textos(g), QStringList{U("No s'ha pogut obrir el fitxer. Comprovi que el fitxer existeix "
                                     "i té permisos d'accés.")});
  EXPECT_TRUE(l.panel.isVisible());
}

// The list shows regular files only; one replaced by a link or a FIFO after the list was
// read is refused by "Obrir" with the reason, never read through and never waited on.
TEST_F(Applist, OnlyRegularFilesAreListedAndOpened) {
  QTemporaryDir fuera;
  // With a path given, the file goes there and the first argument is not used for its place. This
  // one is a valid application outside the program folder, so the link is refused for being a link
  // and not for its content.
  CrearSolicitud("fora", kApp, kFecha, {}, {}, fuera.path() + "/fora.kst");
  ASSERT_TRUE(QFile::link(fuera.path() + "/fora.kst", Kst("Enllac")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(Kst("Tub")).constData(), 0644), 0);
  CrearSolicitud("X");
  Lista l;
  EXPECT_EQ(l.panel.Nombres(), QStringList{"X"});
  const QByteArray fora = ReadFile(fuera.path() + "/fora.kst");
  // The first round puts a link in place of the file, the second a FIFO. Opening a FIFO for
  // reading waits until someone writes to it, so a check made too late would hang the test instead
  // of failing it.
  for (const bool fifo : {false, true}) {
    l.Elegir("X");
    QFile::remove(Kst("X"));
    if (fifo)
      ASSERT_EQ(::mkfifo(QFile::encodeName(Kst("X")).constData(), 0644), 0);
    else
      ASSERT_TRUE(QFile::link(fuera.path() + "/fora.kst", Kst("X")));
    GuionDialogos g;
    g.Responder(QMessageBox::Ok);
    l.Pulsar(l.panel.Barra1, l.panel.Obrir);
    EXPECT_EQ(Textos(g), QStringList{MotivoFicheroSolicitudNoNormal("X")});
    EXPECT_TRUE(VentanasSolicitud().isEmpty());
    // The refusal also refreshes the list, which drops the row because its file is no longer a
    // regular one.
    EXPECT_TRUE(l.panel.Nombres().isEmpty());
    QFile::remove(Kst("X"));
    // Restores a regular file and lists it again, so the next round has a row to select.
    CrearSolicitud("X");
    l.panel.RefrescarLista();
  }
  EXPECT_EQ(ReadFile(fuera.path() + "/fora.kst"), fora);
}

// ---------------------------------------------------------------------------------------
// New

TEST_F(Applist, NewApplicationFromTheListWithKeyFilterAndTrim) {
  Lista l;
  GuionDialogos g;
  // The action must be queued before the click below, which does not return until the dialog is
  // closed. Inside it the dialog is live and its fields can be read and typed into.
  g.AlDialogo([](QDialog& d) {
    auto& n = dynamic_cast<TNsolicitud&>(d);
    EXPECT_EQ(d.windowTitle(), U("Nova sol·licitud"));
    EXPECT_FALSE(n.Aceptar2->isEnabled());
    EXPECT_EQ(n.Edit1->maxLength(), 50);
    EXPECT_TRUE(n.Ayuda->toPlainText().startsWith(U("Si han sol·licitat ajudes a MIRVA")));
    // The keys that cannot be part of a file name are dropped as they are typed, while the
    // asterisk and the blanks pass. The blanks at both ends go only on accepting, which is why the
    // text is read once before Return and once after.
    QTest::keyClicks(n.Edit1, "  Pro/j:e?c\"t<e>|\\ *1  ");
    EXPECT_EQ(n.Edit1->text(), "  Projecte *1  ");
    EXPECT_TRUE(n.Aceptar2->isEnabled());
    QTest::keyClick(n.Edit1, Qt::Key_Return);
    EXPECT_EQ(n.Edit1->text(), "Projecte *1");
  });
  l.Pulsar(l.panel.Barra1, l.panel.Nova);
  // Failures of the script itself are collected apart from the message boxes, so they are checked
  // separately.
  EXPECT_TRUE(g.Errores().isEmpty()) << g.Errores().join("\n").toStdString();
  EXPECT_EQ(l.panel.Nombres(), QStringList{"Projecte *1"});
  EXPECT_TRUE(EsCarpetaReal(Carpeta("Projecte *1")));
  // The file is enciphered and holds only the header of a new application.
  EXPECT_FALSE(ReadFile(Kst("Projecte *1")).contains("solicitud"));
  TDocumentoSolicitud doc = LeerFicheroSolicitud("Projecte *1");
  TXMLCabeceraType c = doc.Solicitud().Cabecera();
  EXPECT_EQ(c.Versionform(), kApp);
  EXPECT_EQ(c.Versionproy(), kFecha);
  EXPECT_EQ(c.Version(), "1.0");
  EXPECT_TRUE(c.Hash().isEmpty());
  EXPECT_TRUE(doc.Documento().documentElement().firstChildElement("datos").isNull());
}

TEST_F(Applist, NewApplicationExistingNameAndLeftoverFolder) {
  CrearSolicitud("Hi");
  QDir().mkpath(Carpeta("Resta"));  // a folder without its file
  // The dialog is shown without running it modally, so the test can trigger its actions in turn
  // and look at it between attempts.
  TNsolicitud d;
  d.show();
  GuionDialogos g;
  g.Responder(QMessageBox::Ok);
  QTest::keyClicks(d.Edit1, "Hi");
  d.Aceptar2->trigger();
  EXPECT_EQ(Textos(g).last(), U("Existeix una sol·licitud amb aquest nom."));
  EXPECT_TRUE(d.isVisible());

  d.Edit1->clear();
  g.Responder(QMessageBox::Ok);
  QTest::keyClicks(d.Edit1, "Resta");
  // The file is written first and the folder made second, so the folder already there stops the
  // operation half-way. The application file stays, and a second try with the same name is
  // therefore refused as an existing application.
  d.Aceptar2->trigger();
  EXPECT_TRUE(QFileInfo::exists(Kst("Resta")));  // written, then the folder error
  EXPECT_EQ(g.Mensajes().last().icono, QMessageBox::Critical);
  EXPECT_TRUE(Textos(g).last().contains("Resta"));
  EXPECT_TRUE(d.isVisible());
  g.Responder(QMessageBox::Ok);
  d.Aceptar2->trigger();
  EXPECT_EQ(Textos(g).last(), U("Existeix una sol·licitud amb aquest nom."));

  // Blanks only: enabled by the raw text, refused once trimmed.
  d.Edit1->setText("   ");
  EXPECT_TRUE(d.Aceptar2->isEnabled());
  g.Responder(QMessageBox::Ok);
  d.Aceptar2->trigger();
  EXPECT_EQ(Textos(g).last(), U("El nom de la sol·licitud no pot estar buit."));
  EXPECT_TRUE(d.isVisible());
  d.cancelar2->trigger();
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

// ---------------------------------------------------------------------------------------
// Names that could leave the applications folder

class NombresHostiles : public ::testing::TestWithParam<const char*> {};

TEST_P(NombresHostiles, EveryNameDialogRefusesThemAndNothingChanges) {
  ProgramFolder programa;
  CrearSolicitud("Vell");
  const QString nombre = QString::fromUtf8(GetParam());
  // Nothing may appear above the program folder either.
  const QString arriba = QFileInfo(programa.path() + "..").absoluteFilePath();
  const auto antes = Foto(programa.path());
  // The folder above is shared with other programs: only what was not there may not appear.
  const QStringList fuera{"x", "x.kst", "abs", "abs.kst"};
  QStringList yaHabia;
  for (const QString& n : fuera)
    if (ExisteEntrada(QDir::cleanPath(arriba + "/" + n))) yaHabia << n;

  // Pasted: the text goes in as it stands, past the key filter.
  auto probar = [&](QDialog& d, QLineEdit* edit, QAction* aceptar) {
    GuionDialogos g;
    g.Responder(QMessageBox::Ok);
    d.show();
    edit->setText(nombre);
    if (aceptar->isEnabled()) aceptar->trigger();  // an empty edit cannot be accepted
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);
  };
  TNsolicitud n;
  probar(n, n.Edit1, n.Aceptar2);
  TFRenombre r;
  // The rename dialog needs an existing application to start from, so the refusal can only come
  // from the new name.
  r.FijarNombreAnterior("Vell");
  probar(r, r.nombre, r.Accepta);
  EXPECT_FALSE(r.Aceptado());
  TForm4 f;
  probar(f, f.Edit1, f.Accepta);
  // The import prompt starts as cancelled and becomes accepted only with a valid name, so a
  // refused name followed by closing the window counts as a cancel.
  EXPECT_TRUE(f.Cancelado());

  // The whole program folder is compared and not just the applications, because a name such as
  // ../x would land one level above them.
  EXPECT_EQ(Foto(programa.path()), antes);
  for (const QString& n : fuera)
    if (!yaHabia.contains(n))
      EXPECT_FALSE(ExisteEntrada(QDir::cleanPath(arriba + "/" + n))) << n.toStdString();
}

// Each name becomes a test of its own. The set covers dots, both kinds of separator, reserved
// characters, a line feed, a tab, the delete character and an absolute path. The bytes c2 85 are a
// single control character, so the names are read as UTF-8.
INSTANTIATE_TEST_SUITE_P(Applist, NombresHostiles,
                         ::testing::Values("", ".", "..", "...", ".ocult", "a/b", "../x", "..\\x",
                                           "x\\y", "c:d", "a|b", "a?b", "<a>", "\"a\"", "x\ny",
                                           "tab\tname", "\x7f", "x\xc2\x85y", "/abs"));

// ---------------------------------------------------------------------------------------
// Delete

TEST_F(Applist, DeleteAsksAndRemovesFileAndFolder) {
  CrearSolicitud("Esborra");
  CrearSolicitud("Queda");
  CrearCarpeta(Carpeta("Esborra"));
  // A read-only attachment must not stop the deletion of the folder that holds it.
  QFile::setPermissions(Carpeta("Esborra") + "/memoria.pdf", QFileDevice::ReadOwner);
  Lista l;
  {  // Nothing chosen.
    GuionDialogos g;
    g.Responder(QMessageBox::Ok);
    l.Pulsar(l.panel.Barra1, l.panel.Eliminar);
    EXPECT_EQ(Textos(g), QStringList{U("Ha de seleccionar almenys un document.")});
  }
  l.Elegir("Esborra");
  {  // No keeps it.
    GuionDialogos g;
    g.Responder(QMessageBox::No);
    l.Pulsar(l.panel.Barra1, l.panel.Eliminar);
    EXPECT_EQ(Textos(g), QStringList{U("Està segur que vol eliminar les sol·licituds seleccionades?")});
    EXPECT_EQ(g.Mensajes().first().botones, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(g.Mensajes().first().icono, QMessageBox::Information);
    EXPECT_TRUE(QFileInfo::exists(Kst("Esborra")));
  }
  GuionDialogos g;
  g.Responder(QMessageBox::Yes);
  l.Pulsar(l.panel.Barra1, l.panel.Eliminar);
  // Only the question was shown, so neither the file nor the folder caused an error message.
  EXPECT_EQ(g.Mensajes().size(), 1);
  EXPECT_FALSE(ExisteEntrada(Kst("Esborra")));
  EXPECT_FALSE(ExisteEntrada(Carpeta("Esborra")));
  EXPECT_EQ(l.panel.Nombres(), QStringList{"Queda"});
  EXPECT_EQ(l.panel.Ltotales->text(), "1");
}

TEST_F(Applist, DeleteRefusesAnOpenApplication) {
  CrearSolicitud("Oberta");
  CrearCarpeta(Carpeta("Oberta"));
  AbrirSolicitud("Oberta");
  Lista l;
  l.Elegir("Oberta");
  const auto antes = Foto(Apps());
  GuionDialogos g;
  g.Responder(QMessageBox::Yes);
  // The question comes before the check for an open window, so two answers are needed: Yes, and
  // then Ok for the refusal.
  g.Responder(QMessageBox::Ok);
  l.Pulsar(l.panel.Barra1, l.panel.Eliminar);
  EXPECT_EQ(Textos(g).last(), U("No es pot eliminar una sol·licitud mentre estigui oberta."));
  EXPECT_EQ(g.Mensajes().size(), 2);
  EXPECT_EQ(Foto(Apps()), antes);
}

TEST_F(Applist, DeleteReportsAFileThatCouldNotGo) {
  CrearSolicitud("Fixa");
  Lista l;
  l.Elegir("Fixa");
  QFile::remove(Kst("Fixa"));  // gone meanwhile
  GuionDialogos g;
  g.Responder(QMessageBox::Yes);
  g.Responder(QMessageBox::Ok);
  // Called directly with the row still selected, since only the file behind it is gone.
  l.panel.EliminarExecute();
  EXPECT_EQ(Textos(g).last(), U("Alguna de les sol·licituds no han estat esborrades. Comprovi que "
                                "existeix el fitxer o té permisos d'accés."));
}

// ---------------------------------------------------------------------------------------
// A work folder that is a link to somewhere outside

TEST_F(Applist, SymlinkedWorkFolderChangesNothingOutside) {
  QTemporaryDir fuera;
  CrearCarpeta(fuera.path() + "/dades", "extern");
  // The state of the outside folder before any operation. Each block below works through a link to
  // it, and the last check compares against this.
  const auto antes = Foto(fuera.path());
  CrearSolicitud("Enllac");
  ASSERT_TRUE(QFile::link(fuera.path() + "/dades", Carpeta("Enllac")));
  // A link inside a real work folder too.
  CrearSolicitud("Real");
  CrearCarpeta(Carpeta("Real"));
  ASSERT_TRUE(QFile::link(fuera.path() + "/dades", Carpeta("Real") + "/enllac"));

  Lista l;
  {  // Duplicate: the linked folder is not copied.
    l.Elegir("Enllac");
    GuionDialogos g;
    l.Pulsar(l.panel.BarraLateral, l.panel.Duplicar);
    EXPECT_TRUE(QFileInfo::exists(Kst("Copia de Enllac")));
    EXPECT_FALSE(ExisteEntrada(Carpeta("Copia de Enllac")));
  }
  {  // Duplicate of the real one: links inside are left out.
    l.Elegir("Real");
    GuionDialogos g;
    l.Pulsar(l.panel.BarraLateral, l.panel.Duplicar);
    // The real content of the work folder is copied with its subfolders, so leaving out the link
    // does not cut the copy short.
    EXPECT_TRUE(QFileInfo::exists(Carpeta("Copia de Real") + "/sub/annex.txt"));
    EXPECT_FALSE(ExisteEntrada(Carpeta("Copia de Real") + "/enllac"));
  }
  {  // Rename moves the link itself.
    l.Elegir("Enllac");
    GuionDialogos g;
    // The rename dialog has its own object names for the edit and the accept action, so the
    // defaults of the helper do not fit.
    g.AlDialogo(Escribir("Enllac2", "nombre", "Accepta"));
    l.Pulsar(l.panel.BarraLateral, l.panel.Renombrar);
    EXPECT_TRUE(QFileInfo(Carpeta("Enllac2")).isSymLink());
  }
  {  // Delete removes the links, never what they point to.
    // Covers both cases: a work folder that is itself a link, and a real folder with a link
    // inside. Following either while deleting would empty the outside folder.
    for (const char* n : {"Enllac2", "Real"}) {
      l.Elegir(n);
      GuionDialogos g;
      g.Responder(QMessageBox::Yes);
      l.Pulsar(l.panel.Barra1, l.panel.Eliminar);
      EXPECT_FALSE(ExisteEntrada(Carpeta(n))) << n;
    }
  }
  EXPECT_EQ(Foto(fuera.path()), antes);
}

// ---------------------------------------------------------------------------------------
// Duplicate

TEST_F(Applist, DuplicateNamesTheCopyAndMakesItEditable) {
  CrearSolicitud("X", kApp, kFecha, "Presentada", "QMX18-0042");
  CrearCarpeta(Carpeta("X"));
  // The plain copy name and number 2 are taken, so the duplicate must become number 3. The plain
  // name counts as the first copy, and there is no copy numbered 1.
  CrearSolicitud("Copia de X");
  CrearSolicitud("Copia (2) de X");
  Lista l;
  l.Elegir("X");
  GuionDialogos g;
  l.Pulsar(l.panel.BarraLateral, l.panel.Duplicar);
  EXPECT_TRUE(g.Mensajes().isEmpty());
  const QString d = "Copia (3) de X";
  ASSERT_TRUE(l.Fila(d));
  TDocumentoSolicitud doc = LeerFicheroSolicitud(d);
  TXMLCabeceraType c = doc.Solicitud().Cabecera();
  EXPECT_TRUE(c.CodigoKESTA().isEmpty());
  EXPECT_TRUE(c.Estado().isEmpty());
  // Read before the digest is worked out again, so that the comparison is with what the file held
  // and not with anything the calculation may store in the document.
  const QString hash = c.Hash();
  EXPECT_EQ(hash.size(), 64);
  EXPECT_EQ(CalcularHashSolicitud(doc.Solicitud()), hash);
  // The state and the code are emptied in the copy, and the digest covers the header too, so it
  // must differ from that of the original although the fields are the same.
  EXPECT_NE(hash, LeerFicheroSolicitud("X").Solicitud().Cabecera().Hash());
  EXPECT_EQ(doc.Solicitud().Datos().Campos().Campo(0).Valor(), "B12345678");
  EXPECT_EQ(ReadFile(Carpeta(d) + "/sub/annex.txt"), "adjunt-sub");
  // The original is untouched.
  EXPECT_EQ(LeerFicheroSolicitud("X").Solicitud().Cabecera().Estado(), "Presentada");
  // The name is worked out from what exists now. With the third copy made, the next for X is
  // number 4, while Y has no copies and gets the plain form.
  EXPECT_EQ(NombreCopia("X"), "Copia (4) de X");
  EXPECT_EQ(NombreCopia("Y"), "Copia de Y");
}

TEST_F(Applist, DuplicateAndRenameRefuseForeignOrOldFiles) {
  CrearSolicitud("Vella", kApp, "01/01/2010");
  CrearSolicitud("Aliena", "ALTRA", kFecha);
  for (const auto& [nom, text] :
       {std::pair{"Vella", U("Esta sol·licitud pertany a una versió anterior de l'aplicació.")},
        std::pair{"Aliena", U("Esta sol·licitud no pertany a este programa.")}}) {
    // Pass 0 duplicates and pass 1 renames, so both operations must give the same message for the
    // same file.
    for (int accion = 0; accion < 2; ++accion) {
      Lista l;
      l.Elegir(nom);
      const auto antes = Foto(Apps());
      GuionDialogos g;
      g.Responder(QMessageBox::Ok);
      l.Pulsar(l.panel.BarraLateral, accion == 0 ? l.panel.Duplicar : l.panel.Renombrar);
      EXPECT_EQ(Textos(g), QStringList{text});
      // No dialog was opened, so the rename checks the header before asking for a new name.
      EXPECT_TRUE(g.Dialogos().isEmpty());
      EXPECT_EQ(Foto(Apps()), antes);
    }
  }
  // Unreadable: the duplicate's own message.
  WriteFile(Kst("Trencada"), "brossa");
  Lista l;
  l.Elegir("Trencada");
  GuionDialogos g;
  g.Responder(QMessageBox::Ok);
  l.Pulsar(l.panel.BarraLateral, l.panel.Duplicar);
  EXPECT_EQ(Textos(g), QStringList{U("No s'ha pogut duplicar el fitxer. Comprovi que el fitxer existeix "
                                     "i té permisos d'accés.")});
}

// ---------------------------------------------------------------------------------------
// Rename

TEST_F(Applist, RenameMovesFileFolderAndTheOpenWindow) {
  CrearSolicitud("Antic", kApp, kFecha, "Presentada", "QMX18-7");
  CrearCarpeta(Carpeta("Antic"));
  const QByteArray bytes = ReadFile(Kst("Antic"));
  // Opened before the list is shown, so that the rename has a live window whose name and title
  // must follow.
  TFSolicitud* v = AbrirSolicitud("Antic");
  Lista l;
  l.Elegir("Antic");
  GuionDialogos g;
  g.AlDialogo([](QDialog& d) {
    auto& r = dynamic_cast<TFRenombre&>(d);
    EXPECT_EQ(d.windowTitle(), "Renombrar - Antic");
    EXPECT_FALSE(r.Accepta->isEnabled());
    // The old name again is refused like any existing one.
    GuionDialogos interior;
    // The box for the refused name comes up while the outer script is still running, so it gets a
    // script of its own that lives until the end of this action.
    interior.Responder(QMessageBox::Ok);
    QTest::keyClicks(r.nombre, "Antic");
    QTest::keyClick(r.nombre, Qt::Key_Enter);
    EXPECT_EQ(Textos(interior), QStringList{U("Ja existeix una sol·licitud amb aquest nom.")});
    EXPECT_TRUE(d.isVisible());
    r.nombre->clear();
    // The slash is dropped by the key filter, so the name accepted is Nou.
    QTest::keyClicks(r.nombre, "No/u");
    QTest::mouseClick(Boton(r.Barra, r.Accepta), Qt::LeftButton);
  });
  l.Pulsar(l.panel.BarraLateral, l.panel.Renombrar);
  EXPECT_TRUE(g.Errores().isEmpty()) << g.Errores().join("\n").toStdString();
  EXPECT_FALSE(ExisteEntrada(Kst("Antic")));
  EXPECT_FALSE(ExisteEntrada(Carpeta("Antic")));
  // The file is moved and not written again, so the state and the code that a duplicate would
  // empty remain as they were.
  EXPECT_EQ(ReadFile(Kst("Nou")), bytes);  // content, digest and state unchanged
  EXPECT_EQ(ReadFile(Carpeta("Nou") + "/memoria.pdf"), "adjunt");
  EXPECT_EQ(v->NombreDocumento(), "Nou");
  EXPECT_EQ(v->windowTitle(), U("Sol·licitud-Nou"));
  EXPECT_EQ(l.panel.Nombres(), QStringList{"Nou"});
}

TEST_F(Applist, RenameCancelledOrNoneSelected) {
  CrearSolicitud("Queda");
  Lista l;
  {
    GuionDialogos g;
    g.Responder(QMessageBox::Ok);
    l.Pulsar(l.panel.BarraLateral, l.panel.Renombrar);
    EXPECT_EQ(Textos(g), QStringList{U("Ha de seleccionar almenys un document.")});
  }
  l.Elegir("Queda");
  const auto antes = Foto(Apps());
  GuionDialogos g;
  g.AlDialogo([](QDialog& d) {
    auto& r = dynamic_cast<TFRenombre&>(d);
    // A valid name is typed before cancelling, so that an unchanged folder proves the cancel and
    // not a refused name.
    QTest::keyClicks(r.nombre, "Altre");
    r.cancelar2->trigger();
  });
  l.Pulsar(l.panel.BarraLateral, l.panel.Renombrar);
  EXPECT_EQ(Foto(Apps()), antes);

  l.Elegir("Queda");            // the refresh after the rename cleared the selection
  QFile::remove(Kst("Queda"));  // gone meanwhile
  GuionDialogos g2;
  g2.Responder(QMessageBox::Ok);
  // Only one answer is queued and no dialog action: the unreadable file is reported before the
  // name is asked for.
  l.Pulsar(l.panel.BarraLateral, l.panel.Renombrar);
  EXPECT_EQ(Textos(g2), QStringList{U("No s'ha pogut renombrar el fitxer. Comprovi que el fitxer existeix "
                                      "i té permisos d'accés.")});
  EXPECT_TRUE(l.panel.Nombres().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Import

class Importacion : public Applist {
 protected:
  // Stands for a folder of the user, outside the program folder, from which files are imported.
  QTemporaryDir usuario;
  QString Origen(const QString& n) { return usuario.path() + "/" + n; }
};

TEST_F(Importacion, RefusesOtherExtensionsAndForeignHeadersButTakesOldVersions) {
  // The first argument does not matter here because a path is given. The name under which a file
  // is imported comes from the file itself, without its extension.
  CrearSolicitud("a", kApp, "06/02/2005", {}, {}, Origen("Antiga.KST"));
  CrearSolicitud("b", "ALTRA", kFecha, {}, {}, Origen("Aliena.kst"));
  CrearSolicitud("c", kApp, kFecha, {}, {}, Origen("Text.txt"));
  CrearSolicitud("d", kApp, kFecha, {}, {}, Origen("Ultima.kst"));
  Lista l;
  {
    // The order of the selection matters: a good file, a foreign one and another good one. The
    // import works through them in turn, so what was stored before the failure stays and what
    // follows it is not reached.
    Selector s([&](const TPeticionFicheros&) {
      return QStringList{Origen("Antiga.KST"), Origen("Aliena.kst"), Origen("Ultima.kst")};
    });
    GuionDialogos g;
    g.Responder(QMessageBox::Ok);
    l.Pulsar(l.panel.Barra2, l.panel.Importar);
    ASSERT_EQ(s.peticiones.size(), 1u);
    EXPECT_EQ(s.peticiones[0].titulo, "Importar");
    EXPECT_EQ(s.peticiones[0].carpeta, CarpetaPrograma());
    EXPECT_EQ(s.peticiones[0].modo, TPeticionFicheros::AbrirVarios);
    EXPECT_TRUE(s.peticiones[0].filtro.startsWith("Fitxers KESTA"));
    // The first is taken (an earlier version), the import stops at the second.
    EXPECT_EQ(Textos(g), QStringList{U("El fitxer no és un fitxer de dades de l'aplicació VORDA 2018.")});
    EXPECT_EQ(ReadFile(Kst("Antiga")), ReadFile(Origen("Antiga.KST")));
    EXPECT_FALSE(QFileInfo::exists(Kst("Ultima")));
    EXPECT_EQ(l.panel.Nombres(), QStringList{"Antiga"});
  }
  for (const char* f : {"Text.txt"}) {
    // The content is a valid application and only the extension is wrong, so this refusal rests on
    // the file name.
    Selector s([&](const TPeticionFicheros&) { return QStringList{Origen(f)}; });
    GuionDialogos g;
    g.Responder(QMessageBox::Ok);
    l.panel.ImportarExecute();
    EXPECT_EQ(Textos(g), QStringList{U("El fitxer no és un fitxer de dades de l'aplicació VORDA 2018.")});
  }
  {  // Cancelled: nothing.
    Selector s([&](const TPeticionFicheros&) { return QStringList{}; });
    GuionDialogos g;
    // An empty selection is how a cancelled picker answers.
    l.panel.ImportarExecute();
    EXPECT_TRUE(g.Mensajes().isEmpty());
  }
  {  // Unreadable: the error message.
    WriteFile(Origen("Brossa.kst"), "x");
    Selector s([&](const TPeticionFicheros&) { return QStringList{Origen("Brossa.kst")}; });
    GuionDialogos g;
    g.Responder(QMessageBox::Ok);
    l.panel.ImportarExecute();
    EXPECT_EQ(Textos(g), QStringList{U("Ha ocorregut un error important els documents.")});
  }
  // Deciphered in memory: nothing beside the user's files.
  EXPECT_EQ(QDir(usuario.path()).entryList(QDir::Files).size(), 5);
}

TEST_F(Importacion, BringsTheFolderAndReplacesTheOldOneAfterYes) {
  CrearSolicitud("p", kApp, kFecha, {}, {}, Origen("Proj.kst"));
  // The attachments to import lie in a folder beside the file with the same name and no extension.
  CrearCarpeta(Origen("Proj"), "nou");
  CrearSolicitud("Proj");
  CrearCarpeta(Carpeta("Proj"), "vell");
  WriteFile(Carpeta("Proj") + "/nomes-vell.txt", "v");
  Lista l;
  Selector s([&](const TPeticionFicheros&) { return QStringList{Origen("Proj.kst")}; });
  GuionDialogos g;
  g.Responder(QMessageBox::Yes);
  l.panel.ImportarExecute();
  // One question covers both the file and its work folder; there is no second one for the folder,
  // unlike in the export.
  EXPECT_EQ(Textos(g), QStringList{U("Ja hi ha una sol·licitud amb el nom 'Proj'. Desitja sobreescriure-la?")});
  EXPECT_EQ(g.Mensajes().first().icono, QMessageBox::Information);
  EXPECT_EQ(g.Mensajes().first().botones, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(ReadFile(Kst("Proj")), ReadFile(Origen("Proj.kst")));
  EXPECT_EQ(ReadFile(Carpeta("Proj") + "/memoria.pdf"), "nou");
  EXPECT_FALSE(QFileInfo::exists(Carpeta("Proj") + "/nomes-vell.txt"));  // replaced, not merged
  // The source still has its three entries, memoria.pdf, sub and sub/annex.txt, so the folder was
  // copied and not moved.
  EXPECT_EQ(Foto(Origen("Proj")).size(), 3u);
}

TEST_F(Importacion, AnotherNameWhenTheUserSaysNo) {
  CrearSolicitud("p", kApp, kFecha, {}, {}, Origen("Proj.kst"));
  CrearSolicitud("Proj");
  CrearSolicitud("Ocupat");
  const QByteArray vell = ReadFile(Kst("Proj")), ocupat = ReadFile(Kst("Ocupat"));
  Lista l;
  Selector s([&](const TPeticionFicheros&) { return QStringList{Origen("Proj.kst")}; });
  {  // No, then the prompt cancelled: nothing is stored.
    GuionDialogos g;
    g.Responder(QMessageBox::No);
    g.AlDialogo([](QDialog& d) {
      auto& f = dynamic_cast<TForm4&>(d);
      EXPECT_EQ(f.Edit1->maxLength(), 40);
      QTest::keyClicks(f.Edit1, "Z");
      f.cancelar2->trigger();
    });
    l.panel.ImportarExecute();
    EXPECT_EQ(ReadFile(Kst("Proj")), vell);
    EXPECT_EQ(l.panel.Nombres(), QStringList({"Ocupat", "Proj"}));
  }
  {  // No, a taken name: asked again and No again, then a free one.
    GuionDialogos g;
    // The answers follow the order in which the program asks: the name of the file is taken, then
    // the typed name is taken as well, and the third is free. Saying No leads back to the prompt
    // each time until a free name is given or the prompt is cancelled.
    g.Responder(QMessageBox::No);
    g.AlDialogo(Escribir("Ocupat", "Edit1", "Accepta"));
    g.Responder(QMessageBox::No);
    g.AlDialogo(Escribir("Lliure", "Edit1", "Accepta"));
    l.panel.ImportarExecute();
    EXPECT_EQ(Textos(g), QStringList({U("Ja hi ha una sol·licitud amb el nom 'Proj'. Desitja sobreescriure-la?"),
                                      U("Ja hi ha una sol·licitud amb el nom 'Ocupat'. Desitja sobreescriure-la?")}));
    EXPECT_TRUE(g.Errores().isEmpty()) << g.Errores().join("\n").toStdString();
    EXPECT_EQ(ReadFile(Kst("Ocupat")), ocupat);
    EXPECT_EQ(ReadFile(Kst("Lliure")), ReadFile(Origen("Proj.kst")));
    EXPECT_EQ(ReadFile(Kst("Proj")), vell);
  }
}

TEST_F(Importacion, RefusesToOverwriteAnOpenApplication) {
  CrearSolicitud("p", kApp, kFecha, {}, {}, Origen("Proj.kst"));
  CrearCarpeta(Origen("Proj"));
  CrearSolicitud("Proj");
  CrearSolicitud("Altra");
  AbrirSolicitud("Proj");
  AbrirSolicitud("Altra");
  const auto antes = Foto(Apps());
  Lista l;
  Selector s([&](const TPeticionFicheros&) { return QStringList{Origen("Proj.kst")}; });
  {
    GuionDialogos g;
    g.Responder(QMessageBox::Ok);
    l.panel.ImportarExecute();
    // The single message shows that an open application is refused at once, without first asking
    // whether to overwrite it.
    EXPECT_EQ(Textos(g), QStringList{U("No es pot sobreescriure una sol·licitud mentre estigui oberta.")});
  }
  {  // The same for the name typed in the prompt.
    // With Proj closed, its name leads to the usual question again and so to the prompt. Only
    // Altra is open now, and its name is the one typed.
    CerrarVentanas();
    AbrirSolicitud("Altra");
    GuionDialogos g;
    g.Responder(QMessageBox::No);
    g.AlDialogo(Escribir("Altra", "Edit1", "Accepta"));
    g.Responder(QMessageBox::Ok);
    l.panel.ImportarExecute();
    EXPECT_EQ(Textos(g).last(), U("No es pot sobreescriure una sol·licitud mentre estigui oberta."));
  }
  EXPECT_EQ(Foto(Apps()), antes);
}

TEST_F(Importacion, FromTheApplicationsFolderItselfChangesNothing) {
  CrearSolicitud("Propia");
  CrearCarpeta(Carpeta("Propia"));
  CrearSolicitud("Dins", kApp, kFecha, {}, {}, Carpeta("Propia") + "/Dins.kst");
  CrearCarpeta(Carpeta("Propia") + "/Dins");
  const auto antes = Foto(programa.path());
  Lista l;
  {
    Selector s([&](const TPeticionFicheros&) { return QStringList{Kst("Propia")}; });
    GuionDialogos g;
    // The file chosen is the application itself, so its name is taken and the question comes
    // first. Only after Yes does the program find that source and target are the same, which gives
    // the second box.
    g.Responder(QMessageBox::Yes);
    g.Responder(QMessageBox::Ok);
    l.panel.ImportarExecute();
    EXPECT_EQ(g.Mensajes().size(), 2);
    EXPECT_TRUE(Textos(g).last().startsWith(U("No es pot importar el fitxer")));
  }
  {  // From inside a work folder onto the application that holds it: the target folder
     // holds the source folder.
    CrearSolicitud("Dins");
    const auto antes2 = Foto(programa.path());
    Selector s([&](const TPeticionFicheros&) { return QStringList{Carpeta("Propia") + "/Dins.kst"}; });
    GuionDialogos g;
    // The name Dins is taken, so No leads to the prompt, where the application holding the source
    // is typed. Replacing the folder of Propia would delete the very files being imported, so it
    // must be refused even after Yes.
    g.Responder(QMessageBox::No);
    g.AlDialogo(Escribir("Propia", "Edit1", "Accepta"));
    g.Responder(QMessageBox::Yes);
    g.Responder(QMessageBox::Ok);
    l.panel.ImportarExecute();
    EXPECT_TRUE(g.Errores().isEmpty()) << g.Errores().join("\n").toStdString();
    EXPECT_TRUE(Textos(g).last().startsWith(U("No es pot importar el fitxer")));
    EXPECT_EQ(Foto(programa.path()), antes2);
    // Takes away the extra application again, so that the last comparison with the first snapshot
    // holds.
    QFile::remove(Kst("Dins"));
  }
  EXPECT_EQ(Foto(programa.path()), antes);
}

TEST_F(Importacion, AFileNameThatCannotNameAnApplicationAsksForAnother) {
  CrearSolicitud("p", kApp, kFecha, {}, {}, Origen(".kst"));
  Lista l;
  Selector s([&](const TPeticionFicheros&) { return QStringList{Origen(".kst")}; });
  GuionDialogos g;
  // The name without its extension is empty. It gets the same message as an empty name in the
  // other dialogs, and then the prompt offers another one.
  g.Responder(QMessageBox::Ok);
  g.AlDialogo(Escribir("Bo", "Edit1", "Accepta"));
  l.panel.ImportarExecute();
  EXPECT_EQ(Textos(g), QStringList{U("El nom de la sol·licitud no pot estar buit.")});
  EXPECT_TRUE(QFileInfo::exists(Kst("Bo")));
  EXPECT_FALSE(ExisteEntrada(Apps() + ".kst"));
}

TEST_F(Importacion, ReplacesALinkedWorkFolderWithoutTouchingItsTarget) {
  QTemporaryDir fuera;
  CrearCarpeta(fuera.path() + "/d", "extern");
  const auto antes = Foto(fuera.path());
  CrearSolicitud("L");
  ASSERT_TRUE(QFile::link(fuera.path() + "/d", Carpeta("L")));
  CrearSolicitud("p", kApp, kFecha, {}, {}, Origen("L.kst"));
  CrearCarpeta(Origen("L"), "importat");
  Lista l;
  Selector s([&](const TPeticionFicheros&) { return QStringList{Origen("L.kst")}; });
  GuionDialogos g;
  g.Responder(QMessageBox::Yes);
  l.panel.ImportarExecute();
  // The link is gone and a real folder stands in its place. Writing the attachments through the
  // link would have changed the folder outside.
  EXPECT_TRUE(EsCarpetaReal(Carpeta("L")));
  EXPECT_EQ(ReadFile(Carpeta("L") + "/memoria.pdf"), "importat");
  EXPECT_EQ(Foto(fuera.path()), antes);
}

// ---------------------------------------------------------------------------------------
// Export

class Exportacion : public Applist {
 protected:
  // Every export test starts with one application and its attachments. The temporary program
  // folder is a member of the base class, so it already exists when this runs.
  void SetUp() override {
    CrearSolicitud("Exp");
    CrearCarpeta(Carpeta("Exp"));
  }
  // The folder dialog answered with that path.
  static GuionDialogos::Accion Carpeta_(const QString& ruta) {
    // The path is typed after whatever the edit already holds, so this relies on the dialog
    // opening with an empty path. The path is copied into the action because that runs only when
    // the dialog opens.
    return [ruta](QDialog& d) {
      auto& s = dynamic_cast<TSelDir&>(d);
      QTest::keyClicks(s.Ruta, ruta);
      s.Accepta->trigger();
    };
  }
  QTemporaryDir destino;
  QString D(const QString& n) { return destino.path() + "/" + n; }
};

TEST_F(Exportacion, CopiesFileWithUpperCaseExtensionAndFolder) {
  Lista l;
  {
    GuionDialogos g;
    g.Responder(QMessageBox::Ok);
    l.Pulsar(l.panel.Barra2, l.panel.Exportar);
    EXPECT_EQ(Textos(g), QStringList{U("Ha de seleccionar almenys un document.")});
  }
  l.Elegir("Exp");
  GuionDialogos g;
  g.AlDialogo(Carpeta_(destino.path()));
  l.Pulsar(l.panel.Barra2, l.panel.Exportar);
  EXPECT_TRUE(g.Mensajes().isEmpty());
  // The extension is written in capitals whatever its case in the applications folder, and the
  // content is the same byte for byte.
  EXPECT_EQ(ReadFile(D("Exp.KST")), ReadFile(Kst("Exp")));
  EXPECT_EQ(ReadFile(D("Exp/sub/annex.txt")), "adjunt-sub");

  // The file gone meanwhile: the export's error message, nothing written.
  QFile::remove(Kst("Exp"));
  QTemporaryDir otro;
  GuionDialogos g2;
  // The folder is still asked for although the file is gone, because the file is read only after a
  // folder has been chosen.
  g2.AlDialogo(Carpeta_(otro.path()));
  g2.Responder(QMessageBox::Ok);
  l.panel.ExportarExecute();
  EXPECT_EQ(Textos(g2), QStringList{U("Ha ocorregut un error exportant els documents.")});
  EXPECT_TRUE(QDir(otro.path()).isEmpty());
}

TEST_F(Exportacion, ExistingTargetYesAsksAgainForTheFolder) {
  WriteFile(D("Exp.KST"), "vell");
  CrearCarpeta(D("Exp"), "seu");
  Lista l;
  l.Elegir("Exp");
  {  // Yes to the file, No to the folder: the user's folder stays.
    GuionDialogos g;
    g.AlDialogo(Carpeta_(destino.path()));
    g.Responder(QMessageBox::Yes);
    // The file and the folder are two separate questions, so the file can be replaced while the
    // user's own folder of the same name is kept.
    g.Responder(QMessageBox::No);
    l.panel.ExportarExecute();
    EXPECT_EQ(Textos(g), QStringList({QDir::toNativeSeparators(D("Exp.KST")) + U(" ja existeix. Desitja sobreescriure'l?"),
                                      U("La carpeta ") + QDir::toNativeSeparators(D("Exp")) +
                                          U(" ja existeix. Desitja substituir-la?")}));
    for (const MensajeMostrado& m : g.Mensajes()) {
      EXPECT_EQ(m.icono, QMessageBox::Information);
      EXPECT_EQ(m.botones, QMessageBox::Yes | QMessageBox::No);
    }
    EXPECT_EQ(ReadFile(D("Exp.KST")), ReadFile(Kst("Exp")));
    EXPECT_EQ(ReadFile(D("Exp/memoria.pdf")), "seu");
  }
  {  // Yes to both.
    WriteFile(D("Exp/extra"), "e");
    GuionDialogos g;
    g.AlDialogo(Carpeta_(destino.path()));
    g.Responder(QMessageBox::Yes);
    g.Responder(QMessageBox::Yes);
    l.panel.ExportarExecute();
    EXPECT_EQ(ReadFile(D("Exp/memoria.pdf")), "adjunt");
    // The file that only the old folder had is gone, so the folder is replaced as a whole and not
    // merged.
    EXPECT_FALSE(QFileInfo::exists(D("Exp/extra")));
  }
}

TEST_F(Exportacion, NoLetsTheUserChooseAnotherNameOrNothing) {
  WriteFile(D("Exp.KST"), "vell");
  Lista l;
  l.Elegir("Exp");
  {  // Cancelled save dialog: nothing exported, the old file as it was.
    // The picker here is the save dialog that follows a No. An empty answer means it was
    // cancelled, and then neither the file nor the folder is written.
    Selector s([](const TPeticionFicheros&) { return QStringList{}; });
    GuionDialogos g;
    g.AlDialogo(Carpeta_(destino.path()));
    g.Responder(QMessageBox::No);
    l.panel.ExportarExecute();
    ASSERT_EQ(s.peticiones.size(), 1u);
    EXPECT_EQ(s.peticiones[0].modo, TPeticionFicheros::Guardar);
    EXPECT_EQ(s.peticiones[0].titulo, "Exportar");
    EXPECT_EQ(ReadFile(D("Exp.KST")), "vell");
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
  }
  {  // A new name with another extension: the file gets .KST, the folder the bare name.
    // The small extension is taken off and the fixed one put on, so the chosen Altre.kst becomes
    // Altre.KST and the attachments go to Altre.
    Selector s([&](const TPeticionFicheros&) { return QStringList{D("Altre.kst")}; });
    GuionDialogos g;
    g.AlDialogo(Carpeta_(destino.path()));
    g.Responder(QMessageBox::No);
    l.panel.ExportarExecute();
    EXPECT_TRUE(g.Errores().isEmpty()) << g.Errores().join("\n").toStdString();
    EXPECT_EQ(ReadFile(D("Altre.KST")), ReadFile(Kst("Exp")));
    EXPECT_TRUE(EsCarpetaReal(D("Altre")));
    EXPECT_FALSE(ExisteEntrada(D("Altre.kst")));
    EXPECT_EQ(ReadFile(D("Exp.KST")), "vell");
  }
  {  // The name written differs from the one chosen and exists: asked; No keeps it.
    WriteFile(D("Tercer.KST"), "t");
    // The save dialog can only ask about the name that was chosen, Tercer. The program writes
    // Tercer.KST, so it has to ask about that one itself, and after No it leaves out the folder
    // too.
    Selector s([&](const TPeticionFicheros&) { return QStringList{D("Tercer")}; });
    GuionDialogos g;
    g.AlDialogo(Carpeta_(destino.path()));
    g.Responder(QMessageBox::No);
    g.Responder(QMessageBox::No);
    l.panel.ExportarExecute();
    EXPECT_EQ(Textos(g).last(), QDir::toNativeSeparators(D("Tercer.KST")) + U(" ja existeix. Desitja sobreescriure'l?"));
    EXPECT_EQ(ReadFile(D("Tercer.KST")), "t");
    EXPECT_FALSE(ExisteEntrada(D("Tercer")));
  }
}

TEST_F(Exportacion, IntoTheApplicationsFolderChangesNothing) {
  QDir().mkpath(Carpeta("Exp") + "/fons");
  const auto antes = Foto(programa.path());
  Lista l;
  l.Elegir("Exp");
  // Three targets that touch the source: the folder of all the applications, the work folder being
  // exported, and a folder inside it. The last would have the copy run into itself.
  for (const QString& r : {Apps(), Carpeta("Exp"), Carpeta("Exp") + "/fons"}) {
    GuionDialogos g;
    g.AlDialogo(Carpeta_(r));
    g.Responder(QMessageBox::Yes);
    g.Responder(QMessageBox::Yes);
    l.panel.ExportarExecute();
    // More answers are queued than needed, but just one box may appear: the refusal comes before
    // any question about overwriting.
    EXPECT_EQ(Textos(g).size(), 1) << r.toStdString();
    EXPECT_TRUE(Textos(g).value(0).startsWith(U("No es pot exportar")));
  }
  {  // Nor a folder that holds it: exporting "Sol·licituds" next to it.
    CrearSolicitud(U("Sol·licituds"));
    l.panel.RefrescarLista();
    l.Elegir(U("Sol·licituds"));
    const auto antes2 = Foto(programa.path());
    GuionDialogos g;
    // The application bears the name of the applications folder, so exporting it next to that
    // folder would replace all the applications with its attachments.
    g.AlDialogo(Carpeta_(programa.path()));
    g.Responder(QMessageBox::Yes);
    l.panel.ExportarExecute();
    EXPECT_TRUE(Textos(g).value(0).startsWith(U("No es pot exportar")));
    EXPECT_EQ(Foto(programa.path()), antes2);
    QFile::remove(Kst(U("Sol·licituds")));
  }
  EXPECT_EQ(Foto(programa.path()), antes);
}

TEST_F(Exportacion, FolderDialogRefusesAPathThatIsNoFolder) {
  TSelDir d;
  EXPECT_EQ(d.windowTitle(), "Exportar");
  d.show();
  // Gives the folder tree time to load, since anything it selected by itself would fill in the
  // path, which must still be empty.
  QTest::qWait(50);
  EXPECT_TRUE(d.Ruta->text().isEmpty());
  GuionDialogos g;
  g.Responder(QMessageBox::Ok);
  g.Responder(QMessageBox::Ok);
  d.Ruta->setText(D("no-hi-es"));
  d.Accepta->trigger();
  // The second path exists but is a file, so a check for mere existence would not be enough.
  WriteFile(D("fitxer"), "f");
  d.Ruta->setText(D("fitxer"));
  d.Accepta->trigger();
  EXPECT_EQ(Textos(g), QStringList(2, U("La ruta especificada no hi és vàlida.")));
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.Aceptado());
  // Closing the window without the accept action leaves it unaccepted, the same as cancelling.
  d.close();
  EXPECT_FALSE(d.Aceptado());
  // Choosing in the tree fills the path.
  const QModelIndex i = d.Modelo->index(destino.path());
  ASSERT_TRUE(i.isValid());
  d.show();
  d.ArbolDir->setCurrentIndex(i);
  EXPECT_EQ(QDir::fromNativeSeparators(d.Ruta->text()), destino.path());
  d.Accepta->trigger();
  EXPECT_TRUE(d.Aceptado());
  EXPECT_FALSE(d.isVisible());

  // Cancelled by its button: the export does nothing.
  Lista l;
  l.Elegir("Exp");
  GuionDialogos g2;
  g2.AlDialogo([](QDialog& x) { dynamic_cast<TSelDir&>(x).cancelar2->trigger(); });
  l.panel.ExportarExecute();
  EXPECT_TRUE(g2.Mensajes().isEmpty());
  // Only exported files are looked for, because the folder still holds the plain file made above.
  EXPECT_TRUE(QDir(destino.path()).entryList({"*.KST"}).isEmpty());
}

// ---------------------------------------------------------------------------------------
// The main window's calls

TEST_F(Applist, NewFromTheMainWindowShowsTheListAfterwards) {
  {  // Cancelled: no list.
    GuionDialogos g;
    g.AlDialogo([](QDialog& d) { dynamic_cast<TNsolicitud&>(d).cancelar2->trigger(); });
    NuevaSolicitudYPanel(nullptr);
    EXPECT_EQ(g.Dialogos(), QStringList{U("Nova sol·licitud")});
  }
  GuionDialogos g;
  g.AlDialogo(Escribir("Fresca"));
  QStringList vistos;
  // The second action answers the list that follows the accepted new application. It reads the
  // names and then leaves, which ends the modal run so that the call below can return.
  g.AlDialogo([&](QDialog& d) {
    vistos = dynamic_cast<TUPanel&>(d).Nombres();
    dynamic_cast<TUPanel&>(d).Salir->trigger();
  });
  NuevaSolicitudYPanel(nullptr);
  EXPECT_EQ(g.Dialogos(), QStringList({U("Nova sol·licitud"), U("Sol·licituds")}));
  EXPECT_EQ(vistos, QStringList{"Fresca"});

  GuionDialogos g2;
  g2.AlDialogo([](QDialog& d) {
    auto& p = dynamic_cast<TUPanel&>(d);
    p.cuadro->setCurrentItem(p.cuadro->topLevelItem(0));
    p.Obrir->trigger();
  });
  // The call returns when the action opens the selected row, since that closes the list. The
  // window opened lives on afterwards and is found in the shared list of windows.
  MostrarPanelSolicitudes(nullptr);
  ASSERT_EQ(VentanasSolicitud().size(), 1);
  EXPECT_EQ(VentanasSolicitud().first()->NombreDocumento(), "Fresca");
}
