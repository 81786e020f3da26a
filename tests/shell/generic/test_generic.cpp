/*
 * Runs the generic document window, its frame base, the error panel and the component registry
 * against small widgets built in code. A test form and a test frame register their controls by
 * name; the fixture gives its tests a program folder holding an empty document called "prova".
 * Most cases fill or load a form, act on it, then check the controls, the file read back from
 * disk, or the rows of the panel. The hooks in EntornoSolicitudes() are shared by the whole
 * process, so the fixture resets them before and after its tests. Dialogs are answered from a
 * script that must hold the replies in the order the boxes appear.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/GrupoEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "shell/UFErrores.h"
#include "shell/document/FicheroDatos.h"
#include "shell/document/UFSolicitud.h"
#include "shell/document/UFrame_base.h"
#include "support/TestSupport.h"

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the global namespace
// with QString and be visible before the assertions. It makes a failed comparison print readable
// text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace vorda;
using vorda::test::ProgramFolder;

namespace {

// A frame with a control named like one of the window's.
class TFramePrueba : public TFrame_base {
 public:
  // Two of these names matter elsewhere: "solnif" is also a control of the window, and
  // "fitxempnum" is the field the frame leaves out when it writes its values.
  explicit TFramePrueba(QWidget* padre) : TFrame_base(padre) {
    auto* l = new QVBoxLayout(this);
    nif = Componentes().Agregar(new TPBEditEx(this), "solnif");
    num = Componentes().Agregar(new TPBEditEx(this), "fitxempnum");
    nom = Componentes().Agregar(new TPBEditEx(this), "fitxempnom");
    nom->setObligado(true);
    nom->setNombreCampo("Nom de l'empresa");
    // Required, empty and disabled at once: FrameChecksDisabledRequiredEdits expects this edit to
    // be reported despite being disabled.
    nom->setEnabled(false);
    perp = Componentes().Agregar(new TStringAlignGrid(this, 2), "perp");
    for (QWidget* w : std::initializer_list<QWidget*>{nif, num, nom, perp}) l->addWidget(w);
  }
  TPBEditEx* nif;
  TPBEditEx* num;
  TPBEditEx* nom;
  TStringAlignGrid* perp;
};

// A small form: two pages, every bound kind, a keyed grid, an excluded grid, a frame.
class TVentanaPrueba : public TFSolicitud {
 public:
  // The order of the Agregar calls is part of what is tested. Fields are expected in the file in
  // this order, and a name held twice resolves to the control registered first. Moving a
  // registration changes the expected lists.
  TVentanaPrueba() {
    // Language 1 gives the Catalan messages the tests compare with; language 0 gives the Spanish
    // ones.
    FijarIdioma(1);
    auto* l = new QVBoxLayout(this);
    codigo = new QLabel(this);
    l->addWidget(codigo);
    paginas = Componentes().Agregar(new QTabWidget(this), "paginas");
    l->addWidget(paginas);
    pagina1 = Componentes().Agregar(new QWidget, "pagina1");
    pagina2 = Componentes().Agregar(new QWidget, "pagina2");
    paginas->addTab(pagina1, "Dades");
    // The tab holds the scroll area, not pagina2 itself, so finding the page of a control on it
    // means climbing through more than one parent. The first page is added directly, which covers
    // both layouts.
    auto* scroll = new QScrollArea;
    scroll->setWidget(pagina2);
    scroll->setWidgetResizable(true);
    paginas->addTab(scroll, "Pressupost");
    auto* l1 = new QVBoxLayout(pagina1);
    auto* l2 = new QVBoxLayout(pagina2);

    nif = Componentes().Agregar(new TPBEditEx(pagina1), "solnif");
    nif->setObligado(true);
    nif->setNombreCampo("NIF");
    nom = Componentes().Agregar(new TPBEditEx(pagina1), "solnom");
    nom->setObligado(true);
    nom->setNombreCampo("Nom");
    // Makes "solnom" required only while "solnif" has text. It also makes it a dependent that
    // LimpiarDependientes(nif) empties.
    nom->setObligadoSi(nif);
    memo = Componentes().Agregar(new TMemoEx(pagina1), "memo");
    memo->setObligado(true);
    memo->setNombreCampo("Descripció");
    // The group is not registered as a component. It is reached through its two boxes, and one
    // checked box is enough to satisfy it; its name is what the message quotes.
    grupo = new TGrupoEx(this);
    grupo->setNombre("Tipus d'entitat");
    grupo->setObligado(true);
    caja1 = Componentes().Agregar(new TCheckBoxEx("A", pagina1), "caja1");
    caja2 = Componentes().Agregar(new TCheckBoxEx("B", pagina1), "caja2");
    caja1->setGrupo(grupo);
    caja2->setGrupo(grupo);
    for (QWidget* w : std::initializer_list<QWidget*>{nif, nom, memo, caja1, caja2}) l1->addWidget(w);

    combo = Componentes().Agregar(new TComboBoxExt(pagina2), "combo");
    combo->addItems({"Indústria", "Serveis", "Comerç"});
    // Index -1 means no selection, which is the empty state the required check reports. Adding
    // items to an empty combo box would otherwise select the first one.
    combo->setCurrentIndex(-1);
    combo->setObligado(true);
    combo->setNombreCampo("Sector");
    // "apagado" and "projambit" are set up alike, both required and disabled, yet the check is
    // expected to skip the first and report the second. The name makes the difference, so neither
    // may be renamed.
    apagado = Componentes().Agregar(new TPBEditEx(pagina2), "apagado");
    apagado->setObligado(true);
    apagado->setNombreCampo("Apagat");
    apagado->setEnabled(false);
    ambit = Componentes().Agregar(new TPBEditEx(pagina2), "projambit");
    ambit->setObligado(true);
    ambit->setNombreCampo("Àmbit");
    ambit->setEnabled(false);
    // Columns 0 to 2 are the visible ones; column 3 holds the row's key, which must survive saving
    // and loading too.
    per = Componentes().Agregar(new TStringAlignGrid(pagina2, 3), "per");
    // This name is what excludes the grid: its table in the file is read into the grid, but its
    // contents are neither saved nor counted as a change.
    excluida = Componentes().Agregar(new TStringAlignGrid(pagina2, 2), "empresaspp");
    frame = Componentes().Agregar(new TFramePrueba(pagina2), "Frame_empresas1");
    for (QWidget* w : std::initializer_list<QWidget*>{combo, apagado, ambit, per, excluida, frame})
      l2->addWidget(w);
    setPaginaPrincipal(paginas);
    // The label's text decides whether the editing commands are enabled for the active window; the
    // MDI test sets it on one window and leaves it empty on the other.
    setEtiquetaCodigo(codigo);
    resize(800, 600);
  }

  // Stands in for the write step of saving. The throw comes before the file is touched and the
  // counter rises after the write, so guardados counts successful saves and a failed one leaves
  // the old file in place.
  void EscribirDocumento() override {
    if (fallarAlGuardar) throw ErrorSolicitud("disc ple");
    EscribirFicheroSolicitud(Documento(), NombreDocumento());
    ++guardados;
  }

  QLabel* codigo;
  QTabWidget* paginas;
  QWidget* pagina1;
  QWidget* pagina2;
  TPBEditEx* nif;
  TPBEditEx* nom;
  TMemoEx* memo;
  TGrupoEx* grupo;
  TCheckBoxEx* caja1;
  TCheckBoxEx* caja2;
  TComboBoxExt* combo;
  TPBEditEx* apagado;
  TPBEditEx* ambit;
  TStringAlignGrid* per;
  TStringAlignGrid* excluida;
  TFramePrueba* frame;
  bool fallarAlGuardar = false;
  int guardados = 0;
};

// The main window that owns the error panel (the dock manager's owner for the process).
QMainWindow* Principal() {
  // Built on the first call and not deleted, so each panel made by the tests gets the same parent
  // and that parent outlives them.
  static QMainWindow* w = [] {
    auto* m = new QMainWindow;
    m->resize(1000, 700);
    return m;
  }();
  return w;
}

// Leaves caja1 unchecked and the disabled edits empty on purpose, so that a round trip also covers
// an "N" and blank values.
void Rellenar(TVentanaPrueba& v) {
  v.nif->setText("B12345678");
  v.nom->setText("Acme, SL");
  v.memo->setText("línia 1\nlínia 2 & <3>");
  v.caja2->setChecked(true);
  v.combo->setCurrentIndex(2);
  // The count includes the heading row 0, so 3 means data rows 1 and 2. Cell arguments are column
  // first, then row.
  v.per->setRowCount(3);
  v.per->setCells(0, 1, "Anna");
  v.per->setCells(1, 1, "Enginyera");
  v.per->setCells(2, 1, "40");
  v.per->setCells(3, 1, "K1");  // hidden key
  v.per->setCells(0, 2, "Pere");
  v.per->setCells(3, 2, "K2");
  v.excluida->setCells(0, 1, "no s'escriu");
}

// The control the window would focus (activation is asynchronous offscreen).
bool Foco(QWidget* w) {
  // Delivers pending events first, so that focus changes still in the queue are seen. The question
  // is put to the control's own window, which remembers its focus widget even when it is not the
  // active one.
  QApplication::processEvents();
  return w->window()->focusWidget() == w;
}

// Shows and activates the window, then waits at most half a second. The result is dropped because
// a platform without real activation may time out, and Foco does not depend on it.
void Activar(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w->window());
  w->activateWindow();
  (void)QTest::qWaitForWindowActive(w->window(), 500);
}

// pf is built before SetUp runs and destroyed after TearDown, so the folder exists for the whole
// test. Several tests install hooks that capture their own locals by reference; clearing them in
// TearDown keeps those from being called in a later test.
struct VentanaGenerica : ::testing::Test {
  ProgramFolder pf;
  void SetUp() override {
    EntornoSolicitudes() = {};
    CrearFicheroSolicitud("prova");
  }
  void TearDown() override { EntornoSolicitudes() = {}; }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Load, save and the change test

TEST_F(VentanaGenerica, RoundTripKeepsEveryKindAndTheGridKeys) {
  {
    // The inner scope destroys the window before the file is read, so what follows can come from
    // the disk alone.
    TVentanaPrueba v;
    v.CargarSolicitud("prova");
    EXPECT_EQ(v.windowTitle(), QString::fromUtf8("Sol·licitud: prova"));
    EXPECT_EQ(v.NombreDocumento(), "prova");
    // A new file has an empty digest: it counts as changed.
    EXPECT_TRUE(v.HashGuardado().isEmpty());
    EXPECT_FALSE(v.SinCambios());
    Rellenar(v);
    v.GuardarSolicitud();
    EXPECT_EQ(v.HashGuardado().size(), 64);
    // Saving stores a digest of the contents, and the window then compares equal to it.
    EXPECT_TRUE(v.SinCambios());
  }
  // The stored file holds the values as the format encodes them.
  TDocumentoSolicitud doc = LeerFicheroSolicitud("prova");
  TXMLDatosType datos = doc.Solicitud().Datos();
  QStringList nombres;
  QMap<QString, QString> valores;
  // Keeps the names in stored order for the list comparison and the values by name for the single
  // checks.
  for (int i = 0; i < datos.Campos().Count(); ++i) {
    nombres << datos.Campos().Campo(i).Nombre();
    valores[datos.Campos().Campo(i).Nombre()] = datos.Campos().Campo(i).Valor();
  }
  // Creation order; frames' controls and non-bound components are not written here.
  EXPECT_EQ(nombres, QStringList({"solnif", "solnom", "memo", "caja1", "caja2", "combo", "apagado",
                                  "projambit"}));
  // A memo's line break is stored as \r\n and comes back as \n: the text set as "línia 1\nlínia 2"
  // is expected here with \r\n, and below with \n again.
  EXPECT_EQ(valores["memo"], QString::fromUtf8("línia 1\r\nlínia 2 & <3>"));
  EXPECT_EQ(valores["caja1"], "N");
  EXPECT_EQ(valores["caja2"], "S");
  // The combo box is stored by index, not by text: "2" is the third item.
  EXPECT_EQ(valores["combo"], "2");
  TXMLTablaType per = BuscarTabla(datos.Tablas(), "per");
  ASSERT_FALSE(per.EsNulo());
  ASSERT_EQ(per.Filas().Count(), 3);  // two data rows and the row past the end
  // The heading row is not stored, so file row 0 is grid row 1. Each stored row has four values,
  // the three visible columns and the key. File row 2 is grid row 3, one past the last, and is
  // empty.
  EXPECT_EQ(per.Filas().Fila(0).Columnas(), QStringList({"Anna", "Enginyera", "40", "K1"}));
  EXPECT_EQ(per.Filas().Fila(1).Columnas(), QStringList({"Pere", "", "", "K2"}));
  EXPECT_EQ(per.Filas().Fila(2).Columnas(), QStringList({"", "", "", ""}));
  EXPECT_TRUE(BuscarTabla(datos.Tablas(), "empresaspp").EsNulo());

  // A fresh window shows that the values come from the file. Being unchanged right after the load
  // means that its controls produce the same digest as the one saved.
  TVentanaPrueba w;
  w.CargarSolicitud("prova");
  EXPECT_TRUE(w.SinCambios());
  EXPECT_EQ(w.nif->text(), "B12345678");
  EXPECT_EQ(w.memo->text(), QString::fromUtf8("línia 1\nlínia 2 & <3>"));
  EXPECT_FALSE(w.caja1->isChecked());
  EXPECT_TRUE(w.caja2->isChecked());
  EXPECT_EQ(w.combo->currentIndex(), 2);
  // Three stored rows give back a count of 3, not 4: the trailing empty row does not make the grid
  // grow with each save and load.
  EXPECT_EQ(w.per->RowCount(), 3);
  EXPECT_EQ(w.per->Cells(0, 1), "Anna");
  EXPECT_EQ(w.per->Cells(3, 1), "K1");
  EXPECT_EQ(w.per->Cells(3, 2), "K2");
  EXPECT_TRUE(w.excluida->Cells(0, 1).isEmpty());
}

TEST_F(VentanaGenerica, AnyEditCountsAsAChange) {
  {
    TVentanaPrueba v;
    v.CargarSolicitud("prova");
    Rellenar(v);
    v.GuardarSolicitud();
  }
  // Each entry changes one thing from the state Rellenar saved. The subtle ones are a trailing
  // blank in an edit, the hidden key in column 3, and a grid that goes from 3 rows to 4 without
  // any new text.
  const std::vector<std::pair<const char*, std::function<void(TVentanaPrueba&)>>> edits = {
      {"edit", [](TVentanaPrueba& v) { v.nif->setText("B1234567"); }},
      {"edit blank", [](TVentanaPrueba& v) { v.nom->setText(v.nom->text() + " "); }},
      {"memo", [](TVentanaPrueba& v) { v.memo->setText("altre"); }},
      {"check box", [](TVentanaPrueba& v) { v.caja1->setChecked(true); }},
      {"combo box", [](TVentanaPrueba& v) { v.combo->setCurrentIndex(-1); }},
      {"grid cell", [](TVentanaPrueba& v) { v.per->setCells(1, 2, "Tècnic"); }},
      {"grid key", [](TVentanaPrueba& v) { v.per->setCells(3, 2, "K9"); }},
      {"grid row", [](TVentanaPrueba& v) { v.per->setRowCount(4); }},
  };
  for (const auto& [nombre, editar] : edits) {
    // Nothing in the loop saves, so each edit starts from the same file and the edits do not add
    // up.
    TVentanaPrueba v;
    v.CargarSolicitud("prova");
    // Without this check, a window that counts as changed straight after loading would let the
    // expectation below pass whatever the edit did.
    ASSERT_TRUE(v.SinCambios()) << nombre;
    editar(v);
    EXPECT_FALSE(v.SinCambios()) << nombre;
  }
  // A change in the excluded grid or in a frame is not the window's.
  TVentanaPrueba v;
  v.CargarSolicitud("prova");
  v.excluida->setCells(1, 1, "x");
  v.frame->nif->setText("x");
  EXPECT_TRUE(v.SinCambios());
}

TEST_F(VentanaGenerica, LoadFailuresRaise) {
  TVentanaPrueba v;
  EXPECT_THROW(v.CargarSolicitud("no_existeix"), ErrorSolicitud);
  // A combo-box value that is not a number.
  TDocumentoSolicitud doc = LeerFicheroSolicitud("prova");
  // The new document has no fields yet, so this adds the one the combo box will read. The value
  // has to be turned into an index, and "dos" cannot be.
  AgregarCampo(doc.Solicitud().Datos().Campos(), "combo", "dos");
  EscribirFicheroSolicitud(doc, "prova");
  TVentanaPrueba w;
  EXPECT_THROW(w.CargarSolicitud("prova"), ErrorSolicitud);
}

TEST_F(VentanaGenerica, ExistingTablesOfExcludedAndMissingGridsStay) {
  TDocumentoSolicitud doc = LeerFicheroSolicitud("prova");
  // Two tables the window must leave alone when it saves: one belongs to its excluded grid, the
  // other matches no grid of the form.
  GuardarRejilla(doc.Solicitud().Datos().Tablas(), "empresaspp", {{"E1", "K"}}, 2);
  GuardarRejilla(doc.Solicitud().Datos().Tablas(), "antiga", {{"x"}}, 1);
  EscribirFicheroSolicitud(doc, "prova");
  TVentanaPrueba v;
  v.CargarSolicitud("prova");
  // Loading the excluded grid still fills it; saving never writes it.
  EXPECT_EQ(v.excluida->Cells(0, 1), "E1");
  // The edit shows that saving keeps the stored "E1" rather than copying the grid's current text.
  v.excluida->setCells(0, 1, "canviat");
  v.GuardarSolicitud();
  TDocumentoSolicitud d2 = LeerFicheroSolicitud("prova");
  EXPECT_EQ(LeerFilas(BuscarTabla(d2.Solicitud().Datos().Tablas(), "empresaspp")).value(0).value(0), "E1");
  EXPECT_FALSE(BuscarTabla(d2.Solicitud().Datos().Tablas(), "antiga").EsNulo());
}

// ---------------------------------------------------------------------------------------
// Required fields

TEST_F(VentanaGenerica, RequiredFieldMessagesInTabOrder) {
  // The window is not handed this panel. It reaches it through ListaErrores(), which returns the
  // panel that is alive, so the panel must exist before the check runs.
  TFErrores errores(Principal());
  TVentanaPrueba v;
  v.CargarSolicitud("prova");
  // "nada" names no control and must simply add nothing to the list.
  const VectorControles controles = v.ObtenerControlesContenedores({"pagina1", "pagina2", "nada"});
  v.ComprobarObligatorios(controles);
  QStringList filas;
  for (int r = 0; r < errores.NumeroFilas(); ++r) filas << errores.Celda(r, TFErrores::kColTexto);
  const QString s = QString::fromUtf8("-Sol·licitud: prova");
  // solnom depends on an empty solnif: not reported; the disabled "apagado" is skipped,
  // the disabled "projambit" is not; the group gives one row at its first member.
  EXPECT_EQ(filas, QStringList({
                       "[Error] El camp \"NIF\" no pot estar buit." + s,
                       QString::fromUtf8("[Error] El camp \"Descripció\" no pot estar buit.") + s,
                       "[Error] El camp \"Tipus d'entitat\" no pot estar buit." + s,
                       "[Error] El camp \"Sector\" no pot estar buit." + s,
                       QString::fromUtf8("[Error] El camp \"Àmbit\" no pot estar buit.") + s,
                   }));
  // Row 2 is the group's message. A group has no control of its own to go to, so the row names its
  // first box.
  EXPECT_EQ(errores.Celda(2, TFErrores::kColControl), "caja1");
  // -1 marks an error that does not refer to a grid row.
  EXPECT_EQ(errores.Celda(0, TFErrores::kColFila), "-1");
  EXPECT_EQ(errores.Celda(0, TFErrores::kColDocumento), "prova");

  // Filled in: the dependent field is now required; a blank is not empty; white
  // disabled edits are checked.
  errores.Limpiar();
  // One blank counts as text here, and that is what turns on the requirement of "solnom", which is
  // still empty.
  v.nif->setText(" ");
  v.memo->setText("x");
  v.caja2->setChecked(true);
  v.combo->setCurrentIndex(0);
  v.ambit->setText("x");
  v.apagado->setColor(Qt::white);
  v.ComprobarObligatorios(controles);
  filas.clear();
  for (int r = 0; r < errores.NumeroFilas(); ++r) filas << errores.Celda(r, TFErrores::kColTexto);
  EXPECT_EQ(filas, QStringList({"[Error] El camp \"Nom\" no pot estar buit." + s,
                                "[Error] El camp \"Apagat\" no pot estar buit." + s}));

  // Spanish texts for language 0.
  errores.Limpiar();
  v.FijarIdioma(0);
  v.ComprobarObligatorios({v.nom});
  // The message is now Spanish but the ending is still the Catalan one. The window's language
  // governs the message, while the panel adds "-Sol·licitud: " in its own language, which was not
  // changed.
  EXPECT_EQ(errores.Celda(0, 0),
            QString::fromUtf8("[Error] El campo \"Nom\" no puede estar vacío.") + s);
}

TEST_F(VentanaGenerica, TabOrderRunsAcrossPagesDepthFirst) {
  TVentanaPrueba v;
  // Reversed against creation order, so a list built from the order of creation would fail below.
  QWidget::setTabOrder(v.caja2, v.nif);  // nif now after caja2 on the first page
  const VectorControles c = v.ObtenerControlesOrdenados(v.paginas);
  auto pos = [&c](QWidget* w) { return c.indexOf(w); };
  // indexOf gives -1 for a control that is not in the list, and -1 would satisfy the comparison
  // after it, so the page's presence is asserted first.
  ASSERT_GE(pos(v.pagina1), 0);
  EXPECT_LT(pos(v.pagina1), pos(v.nom));
  EXPECT_LT(pos(v.caja2), pos(v.nif));
  EXPECT_LT(pos(v.nif), pos(v.combo));  // every control of page 1 before page 2's
  EXPECT_LT(pos(v.combo), pos(v.per));
  EXPECT_LT(pos(v.frame), pos(v.frame->nif));  // a container, then its children
  // Labels such as the code label take no input and must not appear. The count below checks that
  // no control is listed twice by the walk through nested containers.
  for (QWidget* w : c) EXPECT_EQ(qobject_cast<QLabel*>(w), nullptr);
  EXPECT_EQ(c.count(v.nif), 1);
}

// ---------------------------------------------------------------------------------------
// Navigation and dependent fields

TEST_F(VentanaGenerica, GoingToANamedControlSwitchesPages) {
  TVentanaPrueba v;
  // The window has to be shown first: showing it selects the first page, which would undo a page
  // change made earlier.
  Activar(&v);
  ASSERT_EQ(v.paginas->currentIndex(), 0);
  v.IrAControlPorNombre("combo");
  EXPECT_EQ(v.paginas->currentIndex(), 1);
  EXPECT_TRUE(Foco(v.combo));
  // A frame's control, and a name held by both the window and the frame: the window's
  // comes first in component order.
  v.IrAControlPorNombre("fitxempnum");
  EXPECT_TRUE(Foco(v.frame->num));
  v.IrAControlPorNombre("solnif");
  EXPECT_EQ(v.paginas->currentIndex(), 0);
  EXPECT_TRUE(Foco(v.nif));
  // The frame's own name is not compared; unknown names do nothing.
  v.IrAControlPorNombre("Frame_empresas1");
  // After both calls the focus must still be where "solnif" put it, which shows that neither moved
  // it.
  v.IrAControlPorNombre("res");
  EXPECT_TRUE(Foco(v.nif));
}

TEST_F(VentanaGenerica, ShowingTheWindowGoesToTheFirstPage) {
  TVentanaPrueba v;
  // Page 1 is chosen before showing, so finding page 0 afterwards, without any event processing,
  // shows that the reset happens within show().
  v.paginas->setCurrentIndex(1);
  v.show();
  EXPECT_EQ(v.paginas->currentIndex(), 0);
}

// The chain is nif, then nom, then nieto, with memo2 also depending on nif. Clearing from nif
// empties nif, nom and memo2 but stops there: nieto depends on nom and keeps "c". A memo can be a
// dependent, though it cannot be the starting point.
TEST_F(VentanaGenerica, ClearingDependentsClearsOneLevel) {
  TVentanaPrueba v;
  auto* nieto = v.Componentes().Agregar(new TPBEditEx(v.pagina1), "nieto");
  auto* memo2 = v.Componentes().Agregar(new TMemoEx(v.pagina1), "memo2");
  nieto->setObligadoSi(v.nom);
  memo2->setObligadoSi(v.nif);
  v.nif->setText("a");
  v.nom->setText("b");
  nieto->setText("c");
  memo2->setText("d");
  v.memo->setText("e");
  v.LimpiarDependientes(v.memo);  // not an edit: nothing happens
  EXPECT_EQ(v.memo->text(), "e");
  v.LimpiarDependientes(v.nif);
  EXPECT_TRUE(v.nif->text().isEmpty());
  EXPECT_TRUE(v.nom->text().isEmpty());
  EXPECT_TRUE(memo2->text().isEmpty());
  EXPECT_EQ(nieto->text(), "c");
  EXPECT_EQ(v.memo->text(), "e");
}

// ---------------------------------------------------------------------------------------
// Closing

TEST_F(VentanaGenerica, ClosingAsksOnlyWhenChangedAndKeepsTheWindowWhenTheSaveFails) {
  bool negativa = false;
  // The hook receives true when a window refuses to close and false when a close goes ahead, so
  // the caller can stop a wider shutdown.
  EntornoSolicitudes().fijarNegativaCierre = [&negativa](bool b) { negativa = b; };
  {
    GuionDialogos guion;
    // Closing frees the window, so it must live on the heap. The QPointer turns null when that
    // happens and lets the test see it.
    QPointer<TVentanaPrueba> v = new TVentanaPrueba;
    v->CargarSolicitud("prova");
    Rellenar(*v);
    v->GuardarSolicitud();
    Activar(v);
    EXPECT_TRUE(v->close());
    // Deferred deletion normally waits for an event loop, and none runs here. Sending those events
    // by hand makes the deletion happen now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());
    EXPECT_TRUE(guion.Mensajes().isEmpty());
  }
  {
    // Changed, Yes, the save fails: the window stays, the failure is shown.
    GuionDialogos guion;
    // Replies are used in order: Yes answers the question about saving, Ok dismisses the message
    // about the failed save.
    guion.Responder(QMessageBox::Yes);
    guion.Responder(QMessageBox::Ok);
    QPointer<TVentanaPrueba> v = new TVentanaPrueba;
    v->CargarSolicitud("prova");
    v->nif->setText("X1");
    v->fallarAlGuardar = true;
    Activar(v);
    EXPECT_FALSE(v->close());
    // Flushed before the check as well, so that a deletion wrongly queued by the refused close
    // would show up as a null pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(v.isNull());
    ASSERT_EQ(guion.Mensajes().size(), 2);
    EXPECT_EQ(guion.Mensajes()[0].texto, "Desitja guardar les dades de prova?");
    EXPECT_EQ(guion.Mensajes()[0].icono, QMessageBox::Information);
    EXPECT_TRUE(guion.Mensajes()[1].texto.contains("disc ple"));
    EXPECT_TRUE(negativa);
    // Yes again, and now the save works: saved and freed.
    v->fallarAlGuardar = false;
    guion.Responder(QMessageBox::Yes);
    EXPECT_TRUE(v->close());
    EXPECT_FALSE(negativa);
    // One, not two: the attempt that threw did not reach the counter.
    EXPECT_EQ(v->guardados, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());
    EXPECT_TRUE(guion.Errores().isEmpty());
  }
  // Field 0 is "solnif", the first control registered. "X1" comes from the second attempt, and the
  // next block must leave it there after answering No to "X2".
  EXPECT_EQ(LeerFicheroSolicitud("prova").Solicitud().Datos().Campos().Campo(0).Valor(), "X1");
  {
    // No: closed without saving.
    GuionDialogos guion;
    guion.Responder(QMessageBox::No);
    QPointer<TVentanaPrueba> v = new TVentanaPrueba;
    v->CargarSolicitud("prova");
    v->nif->setText("X2");
    Activar(v);
    EXPECT_TRUE(v->close());
    EXPECT_EQ(v->guardados, 0);
    EXPECT_EQ(guion.Mensajes().size(), 1);
  }
  EXPECT_EQ(LeerFicheroSolicitud("prova").Solicitud().Datos().Campos().Campo(0).Valor(), "X1");
}

TEST_F(VentanaGenerica, ClosingAFieldThatRefusesItsValueKeepsTheWindow) {
  bool negativa = false;
  EntornoSolicitudes().fijarNegativaCierre = [&negativa](bool b) { negativa = b; };
  GuionDialogos guion;
  QPointer<TVentanaPrueba> v = new TVentanaPrueba;
  v->CargarSolicitud("prova");
  // Refuses whatever the field holds, so the close meets a refusal that no answer can settle.
  v->nif->setComprobacionSalida([](QWidget*) {
    return ResultadoSalida::Rechazar("El NIF no és vàlid.", false);
  });
  Activar(v);
  v->nif->setFocus();
  // Real key events, not setText, so the field is edited with the focus in it, as by a user.
  // Closing then runs its exit check.
  QTest::keyClicks(v->nif, "B1");
  guion.Responder(QMessageBox::Ok);  // the refusal
  guion.Responder(QMessageBox::No);  // do not save
  // Answering No to the save question is not enough: the earlier refusal of the field still keeps
  // the window open.
  EXPECT_FALSE(v->close());
  EXPECT_TRUE(negativa);
  ASSERT_FALSE(v.isNull());
  // A refused close frees nothing, so the test deletes the window itself.
  delete v.data();
}

// ---------------------------------------------------------------------------------------
// Frame

TEST_F(VentanaGenerica, FrameWritesAppendsSkipsTheNumberAndLoadsGrids) {
  TVentanaPrueba v;
  TFramePrueba* f = v.frame;
  f->nif->setText("A1");
  f->num->setText("7");
  f->nom->setText("Empresa");
  f->perp->setRowCount(3);
  f->perp->setCells(0, 1, "x");
  // The grid has two visible columns, so column 2 is its hidden key.
  f->perp->setCells(2, 1, "clau");
  TDocumentoSolicitud doc;
  TXMLAnexoType a = doc.Solicitud().Datos().Anexos().Add();
  a.SetId("1");
  TXMLCamposType campos = a.Datos_anexo().Campos();
  // The flag says whether to empty the list first. Two fields are written at first, false appends
  // them again for 4, and true brings the count back to 2. "fitxempnum" is left out although it
  // holds "7", and the grid goes through GuardarTablas.
  f->GuardarCampos(campos, true);
  QStringList nombres;
  for (int i = 0; i < campos.Count(); ++i) nombres << campos.Campo(i).Nombre();
  EXPECT_EQ(nombres, QStringList({"solnif", "fitxempnom"}));
  f->GuardarCampos(campos, false);
  EXPECT_EQ(campos.Count(), 4);
  f->GuardarCampos(campos, true);
  EXPECT_EQ(campos.Count(), 2);
  f->GuardarTablas(a.Datos_anexo().Tablas());
  EXPECT_EQ(BuscarTabla(a.Datos_anexo().Tablas(), "perp").Filas().Count(), 3);

  f->LimpiarControles();
  EXPECT_TRUE(f->nif->text().isEmpty());
  // A cleared grid keeps the heading row and one empty data row, not zero rows.
  EXPECT_EQ(f->perp->RowCount(), 2);
  EXPECT_TRUE(f->perp->Cells(0, 1).isEmpty());
  EXPECT_TRUE(f->perp->Cells(2, 1).isEmpty());

  f->CargarCampos(campos);
  f->CargarTablas(a.Datos_anexo().Tablas());
  EXPECT_EQ(f->nif->text(), "A1");
  EXPECT_TRUE(v.nif->text().isEmpty());  // the window's control of the same name
  EXPECT_EQ(f->perp->RowCount(), 3);
  EXPECT_EQ(f->perp->Cells(0, 1), "x");
  EXPECT_EQ(f->perp->Cells(2, 1), "clau");
  // Row 3 lies past the last row and came from the empty row stored at the end.
  EXPECT_TRUE(f->perp->Cells(0, 3).isEmpty());

  // The form's own grid clearing, once installed, is the one used.
  int limpiadas = 0;
  f->setLimpiarRejilla([&limpiadas](TStringAlignGrid*) { ++limpiadas; });
  f->LimpiarControles();
  // Called once because the frame has one grid.
  EXPECT_EQ(limpiadas, 1);
}

TEST_F(VentanaGenerica, FrameChecksDisabledRequiredEdits) {
  TFErrores errores(Principal());
  TVentanaPrueba v;
  // True here goes with an error having been added; it does not mean that the fields are complete.
  EXPECT_TRUE(v.frame->ComprobarObligatorios(&errores, "prova"));
  ASSERT_TRUE(errores.TieneErrores());
  EXPECT_EQ(errores.NumeroFilas(), 1);
  EXPECT_EQ(errores.Celda(0, 0),
            QString::fromUtf8("[Error] El camp \"Nom de l'empresa\" no pot estar buit.-Sol·licitud: prova"));
  errores.Limpiar();
  // The frame takes its language from the panel it is given, so this one call changes both the
  // message and the ending, unlike the window's check, where the two are set apart.
  errores.FijarIdioma("es");
  v.frame->ComprobarObligatorios(&errores, "prova");
  EXPECT_EQ(errores.Celda(0, 0),
            QString::fromUtf8("[Error] El campo \"Nom de l'empresa\" no puede estar vacío.-Solicitud: prova"));
}

// ---------------------------------------------------------------------------------------
// Error panel

TEST(PanelErrores, RowsClearingAndTheNameInTheText) {
  TFErrores e(Principal());
  // Constructing a panel makes it the one that other code finds through ListaErrores().
  EXPECT_EQ(ListaErrores(), &e);
  EXPECT_EQ(e.windowTitle(), "Errors");
  EXPECT_FALSE(e.TieneErrores());
  // An empty list still has one blank row. The first error fills it, so the count stays at 1, and
  // the second error makes it 2. Use TieneErrores, not the row count, to tell whether there is
  // anything in the list.
  EXPECT_EQ(e.NumeroFilas(), 1);
  e.AgregarError("sol A", "Primer", QString("nif"));
  EXPECT_EQ(e.NumeroFilas(), 1);
  // The message contains the marker itself, which makes the name ambiguous when it is later cut
  // out of the row's text. Column 3 holds the document's name on its own and does not have that
  // problem.
  e.AgregarError("sol B", "Segon-Sol·licitud: fals", QString("per"), 3);
  ASSERT_EQ(e.NumeroFilas(), 2);
  EXPECT_EQ(e.Celda(0, 0), QString::fromUtf8("[Error] Primer-Sol·licitud: sol A"));
  EXPECT_EQ(e.Celda(1, 1), "per");
  EXPECT_EQ(e.Celda(1, 2), "3");
  EXPECT_EQ(e.Celda(1, 3), "sol B");
  // Only column 0 shows.
  EXPECT_FALSE(e.Rejilla()->isColumnHidden(0));
  for (int c = 1; c <= 3; ++c) EXPECT_TRUE(e.Rejilla()->isColumnHidden(c));
  // The text after the first marker: the message's own, not the application.
  EXPECT_EQ(e.ExtraerNombreSolicitud(e.Celda(1, 0)), QString::fromUtf8("fals-Sol·licitud: sol B"));
  e.FijarIdioma("xx");
  // An unknown language has no marker to look for, so the caller gets this text in place of a
  // name.
  EXPECT_EQ(e.ExtraerNombreSolicitud(e.Celda(1, 0)), QString::fromUtf8("Idioma no válido"));
  e.FijarIdioma("cat");
  // Colours: row 0 ivory, row 1 white.
  EXPECT_EQ(e.Rejilla()->item(0, 0)->background().color(), QColor(0xFF, 0xFB, 0xF0));
  EXPECT_EQ(e.Rejilla()->item(1, 0)->background().color(), QColor(Qt::white));
  e.Limpiar();
  EXPECT_EQ(e.NumeroFilas(), 1);
  EXPECT_FALSE(e.TieneErrores());
  e.AgregarError("sol A", "Tercer", QString("nif"));
  EXPECT_EQ(e.NumeroFilas(), 1);
  EXPECT_TRUE(e.TieneErrores());
}

TEST(PanelErrores, RowHeightsFollowTheWrappedWholeRow) {
  TFErrores e(Principal());
  e.Rejilla()->resize(745, 200);  // (745 - 25) / 7.2 = 100: a line holds 101 characters
  const QString marca = QString::fromUtf8("-Sol·licitud: ");
  const QString prefijo = "[Error] ";
  // Words of nine letters and a blank: the blanks stand at 8 ("[Error] "), 18, 28, ...
  // so the first line ends at 98 and the second holds 99 .. 199.
  auto mensaje = [&](int total) {
    QString m;
    // The prefix takes 8 characters, the marker 14 and the name 1, so a total of 273 leaves a
    // message of 250.
    const int largo = total - int(prefijo.size() + marca.size()) - 1;  // name "x"
    while (m.size() < largo) m += (m.size() % 10 == 9) ? QChar(' ') : QChar('a');
    return m;
  };
  struct Caso { int total; int lineas; };
  // 273: a 250-character message.
  for (const Caso& c : {Caso{101, 1}, Caso{102, 2}, Caso{199, 2}, Caso{200, 3}, Caso{273, 3}}) {
    e.Limpiar();
    e.AgregarError("x", mensaje(c.total), QString("nif"));
    ASSERT_EQ(e.Celda(0, 0).size(), c.total);
    EXPECT_EQ(e.CalcularLineas(0), c.lineas) << c.total;
    // Each line is 15 pixels high, so a row of three lines measures 45.
    EXPECT_EQ(e.Rejilla()->rowHeight(0), 15 * c.lineas) << c.total;
  }
  // Quotation marks do not keep a quoted passage from breaking; a word longer than a
  // line stays whole; existing line breaks count.
  e.Limpiar();
  e.AgregarError("x", "\"" + mensaje(150) + "\"", QString("nif"));
  EXPECT_EQ(e.CalcularLineas(0), 2);
  e.Limpiar();
  e.AgregarError("x", QString(150, 'a'), QString("nif"));
  EXPECT_EQ(e.CalcularLineas(0), 3);  // "[Error] " / the word and "-" / the rest
  e.Limpiar();
  e.AgregarError("x", "una\r\ndues\r\ntres", QString("nif"));
  EXPECT_EQ(e.CalcularLineas(0), 3);
  EXPECT_EQ(e.Rejilla()->rowHeight(0), 45);
}

TEST(PanelErrores, ResizeWidensTheColumnOnlyPast300Pixels) {
  TFErrores e(Principal());
  e.Rejilla()->setColumnWidth(0, 471);
  e.resize(250, 200);
  // Panel and grid are both under 300 pixels, so the width set by hand stays. FormResize is called
  // directly because Qt holds back the resize event of a widget that is not shown.
  e.Rejilla()->resize(240, 180);
  e.FormResize();
  EXPECT_EQ(e.Rejilla()->columnWidth(0), 471);
  e.resize(600, 200);
  e.Rejilla()->resize(590, 180);
  e.FormResize();
  // The grid's 590 pixels less 25, the same margin that is taken off for the line length.
  EXPECT_EQ(e.Rejilla()->columnWidth(0), 565);
}

TEST(PanelErrores, HintOnARowWithText) {
  TFErrores e(Principal());
  e.AgregarError("sol", "Un error", QString("nif"));
  e.setFloating(true);
  e.show();
  // Sent straight to the viewport instead of waiting for the mouse to rest there. The point lies
  // within row 0, which has text.
  QHelpEvent ayuda(QEvent::ToolTip, QPoint(5, 5), e.Rejilla()->viewport()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(e.Rejilla()->viewport(), &ayuda);
  auto* hint = e.findChild<THintConFont*>();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(), "Faci doble click per anar a l'error.");
  EXPECT_TRUE(hint->font().italic());
  EXPECT_EQ(hint->font().family(), "Arial");
}

TEST_F(VentanaGenerica, DoubleClickGoesToTheControlAndTheGridRow) {
  TFErrores e(Principal());
  TVentanaPrueba v;
  v.CargarSolicitud("prova");
  v.per->setRowCount(4);
  Activar(&v);
  // Going to a grid row must also emit the grid's clicked signal, once, so that whatever the form
  // has tied to a click runs as well.
  QSignalSpy clics(v.per, &QAbstractItemView::clicked);
  // An error can be added with the control itself or with just its name. The pointer matters for
  // the frame's "solnif": by name alone, the window's control would be found first.
  e.AgregarError("prova", "Un error", v.nif);
  e.AgregarError("prova", "Fila", v.per, 2);
  e.AgregarError("prova", "Del frame", v.frame->nif);
  e.AgregarError("prova", "Per nom", QString("combo"));
  e.setFloating(true);
  e.show();
  QApplication::processEvents();

  auto doble = [&](int fila) {
    const QRect r = e.Rejilla()->visualRect(e.Rejilla()->model()->index(fila, 0));
    // Press, release, then the double click, as the platform delivers them.
    QWidget* vp = e.Rejilla()->viewport();
    // The x is inside the one visible column and the y is the middle of the row, so the double
    // click lands on the row meant.
    const QPointF p(5, r.center().y());
    const QPointF g = vp->mapToGlobal(p);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                           QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
      QMouseEvent m(t, p, g, Qt::LeftButton,
                    t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
      QApplication::sendEvent(vp, &m);
    }
  };
  doble(1);
  EXPECT_EQ(v.paginas->currentIndex(), 1);
  EXPECT_EQ(v.per->Row(), 2);
  EXPECT_EQ(clics.count(), 1);
  doble(0);
  EXPECT_EQ(v.paginas->currentIndex(), 0);
  EXPECT_TRUE(Foco(v.nif));
  doble(2);  // the frame's control of the same name, not the window's
  EXPECT_TRUE(Foco(v.frame->nif));
  doble(3);
  EXPECT_TRUE(Foco(v.combo));
  // The document was already open, so the four jumps reused its window.
  EXPECT_EQ(VentanasSolicitud().size(), 1);
}

TEST_F(VentanaGenerica, DoubleClickOpensAClosedApplicationThroughTheHook) {
  {
    // The window goes out of scope here, so only the saved file remains for the panel to open.
    TVentanaPrueba v;
    v.CargarSolicitud("prova");
    Rellenar(v);
    v.GuardarSolicitud();
  }
  TFErrores e(Principal());
  e.AgregarError("prova", "Error", QString("combo"));
  // The hook the application form installs makes the real form.
  int creadas = 0;
  // The hook just makes the form. Loading the document is left to the panel, as the combo index of
  // 2 read from the file shows below.
  EntornoSolicitudes().crear = [&creadas]() -> TFSolicitud* {
    ++creadas;
    return new TVentanaPrueba;
  };
  e.IrAError(0);
  ASSERT_EQ(creadas, 1);
  auto* v = dynamic_cast<TVentanaPrueba*>(BuscarVentanaSolicitud("prova"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->combo->currentIndex(), 2);
  EXPECT_EQ(v->paginas->currentIndex(), 1);
  // Open now: a second double click reuses it.
  e.IrAError(0);
  EXPECT_EQ(creadas, 1);
  // With this window gone, the next jump has to create one again.
  delete v;

  // The application form clears the list while it loads: the row was read before.
  e.Limpiar();
  e.AgregarError("prova", "Fila", QString("per"), 2);
  // Empties the panel in the middle of the jump. Had the panel read the control and the row number
  // after opening the window, both would be lost; reaching row 2 shows that they were copied
  // first.
  struct TVentanaQueLimpia : TVentanaPrueba {
    TFErrores* errores = nullptr;
    int CargarSolicitud(const QString& nombre) override {
      per->setRowCount(4);
      const int r = TVentanaPrueba::CargarSolicitud(nombre);
      per->setRowCount(4);
      errores->Limpiar();
      return r;
    }
  };
  EntornoSolicitudes().crear = [&e]() -> TFSolicitud* {
    auto* v = new TVentanaQueLimpia;
    v->errores = &e;
    return v;
  };
  e.IrAError(0);
  v = dynamic_cast<TVentanaPrueba*>(BuscarVentanaSolicitud("prova"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->per->Row(), 2);
  EXPECT_EQ(v->paginas->currentIndex(), 1);
  delete v;
  e.Limpiar();
  e.AgregarError("prova", "Error", QString("combo"));

  // Without the hook, the generic window is opened with the file loaded.
  EntornoSolicitudes().crear = nullptr;
  e.IrAError(0);
  TFSolicitud* g = BuscarVentanaSolicitud("prova");
  ASSERT_NE(g, nullptr);
  EXPECT_NE(dynamic_cast<TFSolicitudGenerica*>(g), nullptr);
  EXPECT_EQ(g->windowTitle(), QString::fromUtf8("Sol·licitud: prova"));
  {
    // It binds nothing: closing it asks nothing and leaves the file as it was.
    const QByteArray antes = vorda::test::ReadFile(RutaFicheroSolicitud("prova"));
    GuionDialogos guion;
    QPointer<TFSolicitud> pg = g;
    EXPECT_TRUE(g->close());
    EXPECT_TRUE(guion.Mensajes().isEmpty());
    EXPECT_EQ(vorda::test::ReadFile(RutaFicheroSolicitud("prova")), antes);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pg.isNull());
  }

  // An application that cannot be opened: a message, no window left behind.
  GuionDialogos guion;
  guion.Responder(QMessageBox::Ok);
  e.AgregarError("desapareguda", "Error", QString("combo"));
  // Row 0 still holds the earlier error for "prova", so the new one is row 1.
  e.IrAError(1);
  ASSERT_EQ(guion.Mensajes().size(), 1);
  EXPECT_TRUE(guion.Mensajes()[0].texto.startsWith("No s'ha pogut obrir el fitxer."));
  // Covers both the windows closed above and the one started for the document that failed to load.
  EXPECT_TRUE(VentanasSolicitud().isEmpty());
}

TEST(PanelErrores, PrintsTheListToPdfEscaped) {
  ProgramFolder pf;
  TFErrores e(Principal());
  e.AgregarError("sol", "Primer <b>&amp; error", QString("nif"));
  e.AgregarError("sol", "Segon", QString("nom"));
  const QString html = e.HtmlLista();
  // The message holds "&amp;" as literal text, so its ampersand must be escaped again to
  // "&amp;amp;". Otherwise the printout would show a plain "&".
  EXPECT_TRUE(html.contains("[Error] Primer &lt;b&gt;&amp;amp; error"));
  EXPECT_FALSE(html.contains("<b>&amp;"));
  EXPECT_FALSE(html.contains(">nif<"));  // hidden columns are not printed

  QPrinter impresora;
  impresora.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = pf.file("errores.pdf");
  impresora.setOutputFileName(pdf);
  {
    GuionDialogos guion;
    // Cancelling the print dialog must return false and create no file. The file name was set
    // beforehand, so an early print would be noticed.
    guion.AlDialogo(QDialog::Rejected);
    EXPECT_FALSE(e.ImprimirLista(impresora));
    EXPECT_FALSE(QFile::exists(pdf));
  }
  GuionDialogos guion;
  guion.AlDialogo(QDialog::Accepted);
  ASSERT_TRUE(e.ImprimirLista(impresora));
  ASSERT_EQ(guion.Dialogos().size(), 1);
  QProcess p;
  // Needs pdftotext on the path. The final "-" sends the text to standard output, where the
  // original characters, tags included, must appear unescaped.
  p.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(texto.contains("[Error] Primer <b>&amp; error")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("[Error] Segon")) << texto.toStdString();
}

// ---------------------------------------------------------------------------------------
// In the main window's MDI area

TEST_F(VentanaGenerica, InTheMdiAreaActivationAndTheErrorPanelBringTheRightWindowForward) {
  {
    // Saving gives the file a digest, so the window later opened on "prova" counts as unchanged
    // and closes without a question.
    TVentanaPrueba v;
    v.CargarSolicitud("prova");
    v.GuardarSolicitud();
  }
  CrearFicheroSolicitud("segona");
  QMdiArea area;
  area.resize(900, 700);
  // Hosting wraps the form in a sub-window, which is why parentWidget() is used below to get from
  // a form to its sub-window.
  EntornoSolicitudes().alojar = [&area](TFSolicitud* v) { area.addSubWindow(v)->show(); };
  QList<bool> editar;
  // Records the calls in order, so last() is the state after the latest activation. It goes from
  // false for b to true once the panel brings a forward.
  EntornoSolicitudes().habilitarEditar = [&editar](bool b) { editar << b; };
  area.show();
  (void)QTest::qWaitForWindowActive(&area, 500);

  auto* a = new TVentanaPrueba;
  a->CargarSolicitud("prova");
  a->codigo->setText("QMX18-1");
  AlojarVentanaSolicitud(a);
  auto* b = new TVentanaPrueba;
  b->CargarSolicitud("segona");
  AlojarVentanaSolicitud(b);
  QApplication::processEvents();
  ASSERT_EQ(area.activeSubWindow(), b->parentWidget());
  ASSERT_FALSE(editar.isEmpty());
  EXPECT_FALSE(editar.last());  // no registration code in the active window

  TFErrores e(Principal());
  e.AgregarError("prova", "Error", a->combo);
  e.IrAError(0);
  QApplication::processEvents();
  EXPECT_EQ(area.activeSubWindow(), a->parentWidget());
  EXPECT_EQ(a->paginas->currentIndex(), 1);
  EXPECT_TRUE(Foco(a->combo));
  EXPECT_TRUE(editar.last());  // its code label has text
  EXPECT_EQ(VentanasSolicitud().size(), 2);

  // Closing the sub-window runs the window's close: unchanged, no question, both go.
  GuionDialogos guion;
  QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(a->parentWidget());
  QPointer<TVentanaPrueba> pa = a;
  // Makes the sub-window delete itself on closing. The form is its child, so both are gone once
  // the deferred deletions are sent.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The panel has to be showing first, or the check that closing hides it would prove nothing.
  e.MakeVisible(true);
  ASSERT_TRUE(e.Visible());
  EXPECT_TRUE(sub->close());
  EXPECT_FALSE(e.Visible());  // a closing application window hides the panel
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(pa.isNull());
  EXPECT_TRUE(guion.Mensajes().isEmpty());
  EXPECT_EQ(VentanasSolicitud(), QList<TFSolicitud*>({b}));
}

TEST(PanelErrores, FloatingStaysOnTop) {
  QMainWindow* m = Principal();
  auto* panel = new TDockPanel(m, Qt::BottomDockWidgetArea);
  panel->setObjectName("DockPanel3");
  TFErrores e(m);
  // A new panel starts out floating, so the flag is already set. Docking must remove it and
  // floating again must restore it.
  EXPECT_TRUE(e.windowFlags() & Qt::WindowStaysOnTopHint);
  e.ManualDock(panel);
  e.MakeVisible(true);
  EXPECT_TRUE(e.IsShowing());
  EXPECT_EQ(e.CaptionLabel()->text().trimmed(), "Errors");
  EXPECT_FALSE(e.isFloating());
  EXPECT_FALSE(e.windowFlags() & Qt::WindowStaysOnTopHint);
  e.ManualFloat(QRect(10, 10, 487, 228));
  EXPECT_TRUE(e.isFloating());
  EXPECT_TRUE(e.windowFlags() & Qt::WindowStaysOnTopHint);
}

// The registry does not own its objects: the test deletes them itself, and the registry has to
// notice. Matches are ranked by the order of registration, not by when a name was given.
TEST(Componentes, FindByNameFollowsAddsRenamesRemovalsAndDeaths) {
  TComponentes comp;
  auto* a = new QObject;
  auto* b = new QObject;
  auto* c = new QObject;
  comp.Agregar(a, "nif");
  comp.Agregar(b, "nom");
  EXPECT_EQ(comp.Buscar("nif"), a);
  EXPECT_EQ(comp.Buscar("nom"), b);
  EXPECT_EQ(comp.Buscar("cap"), nullptr);
  // A second one of a name: the first living one is found.
  comp.Agregar(c, "nif");
  EXPECT_EQ(comp.Buscar("nif"), a);
  // Deleted without telling the registry, which must drop the dead object and fall back to c, the
  // next one with that name.
  delete a;
  EXPECT_EQ(comp.Buscar("nif"), c);
  // Renamed after being added, either way.
  b->setObjectName("cognom");
  EXPECT_EQ(comp.Buscar("nom"), nullptr);
  EXPECT_EQ(comp.Buscar("cognom"), b);
  // At this point b is "cognom" and c is "nom", so nothing answers to "nif" any more.
  c->setObjectName("nom");
  EXPECT_EQ(comp.Buscar("nom"), c);
  EXPECT_EQ(comp.Buscar("nif"), nullptr);
  // An earlier component renamed to a later one's name comes first again.
  auto* d = new QObject;
  comp.Agregar(d, "telefon");
  b->setObjectName("telefon");
  EXPECT_EQ(comp.Buscar("telefon"), b);
  // Removed but still alive. The registry must stop following it: when it becomes "nom" below, c
  // is still the one found, though b was registered earlier.
  comp.Quitar(b);
  EXPECT_EQ(comp.Buscar("telefon"), d);
  b->setObjectName("nom");  // no longer the owner's
  EXPECT_EQ(comp.Buscar("nom"), c);
  // Just c and d are left; deleting b afterwards must not lower the count a second time.
  EXPECT_EQ(comp.Count(), 2);
  delete b;
  delete c;
  delete d;
  EXPECT_EQ(comp.Buscar("telefon"), nullptr);
  EXPECT_EQ(comp.Count(), 0);
}
