// The selection dialog driven offscreen: layout arithmetic, captions, row colours, the
// search, accept and cancel, and the whole caller protocol over an enciphered list.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include "Fixtures.h"
#include "dialogs/UFseleccion.h"
#include "foundation/UCodepage.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "support/TestSupport.h"

using namespace vorda;

namespace {

// One columna of the test document. The three flags are texts written as they stand, so a test can
// choose their letter case too.
struct Col {
  QString nombre;
  int ancho;
  QString exp, bus, oculto;
};

// Builds a selection document from columns and rows. Texts go in without XML escaping, so values
// with & or < would break it. A row may have fewer cells than there are columns.
QByteArray Documento(const QString& idioma, const QString& dup, const QList<Col>& cols,
                     const QList<QStringList>& filas) {
  QString x = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<form><config><caption>Tria</caption>";
  x += "<idioma>" + idioma + "</idioma><duplicados>" + dup + "</duplicados><columnas>";
  // arg fills the lowest free place marker first: the name takes %1, the width %2 and the last
  // call %3 to %5.
  for (const Col& c : cols)
    x += QString("<columna><nombre>%1</nombre><tamanyo>%2</tamanyo><exportacion>%3</exportacion>"
                 "<busqueda>%4</busqueda><oculto>%5</oculto></columna>")
             .arg(c.nombre).arg(c.ancho).arg(c.exp, c.bus, c.oculto);
  x += "</columnas></config><datos>";
  for (const QStringList& f : filas) {
    x += "<fila>";
    for (const QString& t : f) x += "<col>" + t + "</col>";
    x += "</fila>";
  }
  x += "</datos></form>";
  // The bytes have to match the windows-1252 encoding that the first line declares, or accented
  // values would be misread.
  return win1252::encode(x);
}

// Export, search and visibility are independent: Clau is hidden and not searched, yet it is
// exported, so it has to come back in the result.
const QList<Col> kTres = {{"Codi", 100, "S", "S", "N"}, {"Nom", 300, "S", "S", "N"}, {"Clau", 50, "S", "N", "S"}};

}  // namespace

TEST(Fseleccion, LayoutCaptionsAndSearchPanelFromTheDocument) {
  TFseleccion d;
  d.cargarDocumento(Documento("es", "N", kTres, {{"A", "Alfa", "1"}}));
  EXPECT_EQ(d.windowTitle(), "Tria");
  EXPECT_EQ(d.width(), 425);  // 100 + 300 shown, + 25
  // A hidden column stays in the grid with width 0, so column numbers still match the document.
  EXPECT_EQ(d.StringGrid1->ColWidths(2), 0);
  EXPECT_EQ(d.StringGrid1->Cells(1, 0), "Nom");
  EXPECT_EQ(d.columnasExportacion, QList<int>({0, 1, 2}));
  EXPECT_EQ(d.columnasBusqueda, QList<int>({0, 1}));
  EXPECT_EQ(d.aceptar->text(), "&Aceptar");
  EXPECT_EQ(d.cancelar->text(), "&Cancelar");
  EXPECT_EQ(d.a1->text(), "Por Codi");
  EXPECT_EQ(d.a2->text(), "Por Nom");
  EXPECT_EQ(d.Label1->text(), "Codi:");
  // The dialog is shown and its events processed before positions are read, because the checks
  // below are about the final layout.
  d.show();
  QApplication::processEvents();
  EXPECT_TRUE(d.Panel1->isVisible());
  EXPECT_TRUE(d.a1->isVisible());
  // w = 425 / 40 = 10: the bars stand w + 4 pixels either side of the middle.
  EXPECT_EQ(d.SeparacionBotones(), 10);
  const int medio = d.PanelBotones->width() / 2;
  // QRect::right() is the last pixel inside, so 1 is added to get the outer edge. The distance is
  // w + 4 = 10 + 4 = 14.
  EXPECT_EQ(d.BarraAceptar->geometry().right() + 1, medio - 14);
  EXPECT_EQ(d.BarraCancelar->geometry().left(), medio + 14);
  // Label, edit and the two radio buttons centred together.
  const int izq = d.Label1->x(), der = d.a2->geometry().right() + 1;
  // One pixel of tolerance, since both halves are integer divisions.
  EXPECT_LE(std::abs((izq + der) / 2 - d.Panel1->width() / 2), 1);
  // The gaps along the search panel are 4 pixels after the label, 8 after the edit and 4 between
  // the radio buttons.
  EXPECT_EQ(d.abuscar->x(), d.Label1->geometry().right() + 1 + 4);
  EXPECT_EQ(d.a1->x(), d.abuscar->geometry().right() + 1 + 8);
  EXPECT_EQ(d.a2->x(), d.a1->geometry().right() + 1 + 4);
}

TEST(Fseleccion, NarrowListAndOneSearchColumn) {
  TFseleccion d;
  d.cargarDocumento(Documento("cat", "S", {{"Valor", 150, "S", "S", "N"}}, {{"x"}}));
  EXPECT_EQ(d.width(), 175);
  // With w = -5 the distance w + 4 is -1, so the accept bar ends one pixel past the middle, as the
  // last check of this test expects.
  EXPECT_EQ(d.SeparacionBotones(), -5);  // below 201 pixels
  EXPECT_EQ(d.aceptar->text(), "&Accepta");
  EXPECT_EQ(d.Label1->text(), "Valor:");
  d.show();
  QApplication::processEvents();
  // With a single search column there is nothing to choose between, so the radio buttons stay
  // hidden while the label still names the column.
  EXPECT_FALSE(d.a1->isVisible());
  EXPECT_FALSE(d.a2->isVisible());
  const int medio = d.PanelBotones->width() / 2;
  EXPECT_EQ(d.BarraAceptar->geometry().right() + 1, medio + 1);
}

// "en" is neither of the languages tried elsewhere, "es" and "cat", and the buttons keep their
// Catalan captions.
TEST(Fseleccion, NoSearchColumnNoSearchPanelAndOtherLanguageKeepsCaptions) {
  TFseleccion d;
  d.cargarDocumento(Documento("en", "S", {{"Valor", 300, "S", "N", "N"}}, {{"x"}}));
  d.show();
  QApplication::processEvents();
  EXPECT_FALSE(d.Panel1->isVisible());
  EXPECT_EQ(d.aceptar->text(), "&Accepta");
  EXPECT_EQ(d.cancelar->text(), QString::fromUtf8("&Cancel·la"));
}

// With duplicados "N", a row that repeats the first column is white and the rows with a new value
// are pale: A, A, B gives pale, white, pale. With "s" the same values give white, pale, white, so
// the rows simply alternate.
TEST(Fseleccion, RowColoursAndRepeatedFirstColumnHidden) {
  TFseleccion d;
  d.cargarDocumento(Documento("cat", "N", kTres, {{"A", "u"}, {"A", "dos"}, {"B", "tres"}}));
  const QColor palida(0xFF, 0xFB, 0xF0);
  EXPECT_EQ(d.ColorFila(1), palida);
  EXPECT_EQ(d.ColorFila(2), QColor(Qt::white));
  EXPECT_EQ(d.ColorFila(3), palida);
  EXPECT_EQ(d.StringGrid1->Cells(2, 1), "");  // a short fila leaves its cells empty
  // Made tall enough for the rows to be in view, since the colours are read from a picture of the
  // grid.
  d.resize(d.width(), 500);
  d.show();
  QApplication::processEvents();
  // Moves the selection off rows 1 and 2, whose pixels are compared below; a highlight there would
  // spoil the count.
  d.StringGrid1->setRow(3);
  // The second A is painted over: its cell shows nothing but its background.
  const QImage img = test::Captura(d.StringGrid1);
  const QRect r = test::RectCelda(d.StringGrid1, 0, 2);
  const QRect r1 = test::RectCelda(d.StringGrid1, 0, 1);
  // Pixels that differ from the row's background: none means the text is hidden, and some means
  // that it is drawn.
  int distintos2 = 0, distintos1 = 0;
  for (int y = r.top(); y < r.bottom(); ++y)
    for (int x = r.left(); x < r.right(); ++x) distintos2 += img.pixelColor(x, y) != QColor(Qt::white);
  // Row 1 is compared with the pale colour, its own background, and not with white.
  for (int y = r1.top(); y < r1.bottom(); ++y)
    for (int x = r1.left(); x < r1.right(); ++x) distintos1 += img.pixelColor(x, y) != palida;
  EXPECT_EQ(distintos2, 0);
  EXPECT_GT(distintos1, 0);  // the first A is drawn

  TFseleccion s;
  s.cargarDocumento(Documento("cat", "s", kTres, {{"A"}, {"A"}, {"B"}}));
  EXPECT_EQ(s.ColorFila(1), QColor(Qt::white));
  EXPECT_EQ(s.ColorFila(2), palida);
  EXPECT_EQ(s.ColorFila(3), QColor(Qt::white));
}

// The search picks the first row whose text in the chosen column starts with what was typed,
// ignoring letter case.
TEST(Fseleccion, TypingSearchesTheChosenColumnAndRadioRestripes) {
  TFseleccion d;
  d.cargarDocumento(Documento("cat", "N", kTres,
                              {{"10", "Zeta"}, {"11", "Beta"}, {"20", "Bravo"}, {"20", "Alfa"}}));
  d.resize(d.width(), 500);
  d.show();
  QApplication::processEvents();
  EXPECT_TRUE(d.abuscar->hasFocus());
  QTest::keyClicks(d.abuscar, "2");
  // Rows 3 and 4 both start with "2"; the first one wins.
  EXPECT_EQ(d.StringGrid1->Row(), 3);
  // Choosing the other radio button changes the label and the searched column, and sends the
  // selection back to row 1.
  QTest::mouseClick(d.a2, Qt::LeftButton);
  EXPECT_EQ(d.Label1->text(), "Nom:");
  EXPECT_EQ(d.StringGrid1->Row(), 1);
  // Row 4 repeats "20", which under duplicados "N" would leave it white; after the change it is
  // pale like the other even rows.
  EXPECT_EQ(d.ColorFila(4), QColor(0xFF, 0xFB, 0xF0));  // striped now, whatever duplicados says
  // Emptied first, because the "2" typed before is still in the edit and would make the search
  // "2br".
  d.abuscar->clear();
  // "b" alone would stop at Beta in row 2; the second letter moves on to Bravo.
  QTest::keyClicks(d.abuscar, "br");
  EXPECT_EQ(d.StringGrid1->Row(), 3);
  QTest::keyClicks(d.abuscar, "x");  // nothing starts with "brx": the row stays
  EXPECT_EQ(d.StringGrid1->Row(), 3);
}

// The result has one text per export column, in column order, and a cell holding "(vacio)" comes
// back empty.
TEST(Fseleccion, AcceptHandsBackTheExportColumnsAndCancelNothing) {
  TFseleccion d;
  d.cargarDocumento(Documento("cat", "S", kTres, {{"A", "Alfa", "(vacio)"}, {"B", "(vacio)", "k"}}));
  d.show();
  QApplication::processEvents();
  d.StringGrid1->setFocus();
  d.StringGrid1->setRow(1);
  // Down moves from row 1 to row 2, and Enter in the grid accepts it.
  QTest::keyClick(d.StringGrid1, Qt::Key_Down);
  QTest::keyClick(d.StringGrid1, Qt::Key_Return);
  EXPECT_TRUE(d.aceptado);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.resultado, QStringList({"B", "", "k"}));

  TFseleccion c;
  c.cargarDocumento(Documento("cat", "S", kTres, {{"A", "Alfa"}}));
  c.show();
  QApplication::processEvents();
  test::PulsarAccion(c.cancelar);
  EXPECT_FALSE(c.aceptado);
  EXPECT_EQ(c.result(), QDialog::Rejected);
  // After a cancel the result still has its three places, all empty, so a caller may index it.
  EXPECT_EQ(c.resultado, QStringList({"", "", ""}));
}

TEST(Fseleccion, EmptyListNeverHandsBackTheHeader) {
  TFseleccion d;
  d.cargarDocumento(Documento("cat", "S", kTres, {}));
  EXPECT_EQ(d.FilasDatos(), 0);
  d.show();
  QApplication::processEvents();
  // Accepting without a data row does nothing: the dialog stays open and aceptado stays false, so
  // the header captions cannot come back as values.
  test::PulsarAccion(d.aceptar);
  EXPECT_FALSE(d.aceptado);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.resultado, QStringList({"", "", ""}));
}

// A load error is reported in a message and not thrown, and the grid keeps what was filled up to
// that point.
TEST(Fseleccion, LoadErrorIsShownAndWhatWasFilledStays) {
  // Created before the loads so that their message boxes go to the script.
  GuionDialogos guion;
  TFseleccion d;
  d.cargarDocumento(Documento("cat", "S", {{"Valor", 120, "S", "S", "N"}, {"Malament", 0, "N", "N", "N"}}, {}));
  d.StringGrid1->setColWidths(1, 0);
  QByteArray roto = Documento("cat", "S", {{"Valor", 120, "S", "S", "N"}}, {});
  // The width is spoiled in the finished bytes because Col::ancho is a number and cannot hold
  // "ample".
  roto.replace("<tamanyo>120</tamanyo>", "<tamanyo>ample</tamanyo>");
  d.cargarDocumento(roto);
  ASSERT_EQ(guion.Mensajes().size(), 1);
  // The message quotes the text that could not be read as a width.
  EXPECT_TRUE(guion.Mensajes()[0].texto.contains("ample"));
  EXPECT_EQ(d.StringGrid1->Cells(0, 0), "Valor");  // filled before the error
  // A path that does not exist is reported in the same way, as a second message.
  d.cargarDatosXML("/no/such/list.xml");
  EXPECT_EQ(guion.Mensajes().size(), 2);
}

// Seleccionar takes a list name without extension and a value that works both ways: it sets the
// starting row and receives the choice.
TEST(Fseleccion, WholeProtocolOverAnEncipheredList) {
  test::ProgramFolder pf;
  test::EscribirLista(pf.path(), "TipoEmpresa.bd",
                      Documento("cat", "S", {{"Forma", 300, "S", "S", "N"}},
                                {{"Societat anònima"}, {"Fundació"}, {"Associació"}}));
  GuionDialogos guion;
  int filaInicial = -1;
  guion.AlDialogo([&](QDialog& dlg) {
    auto& d = static_cast<TFseleccion&>(dlg);
    EXPECT_EQ(d.height(), 500);
    // Read inside the handler, before the click moves the selection.
    filaInicial = d.StringGrid1->Row();
    QApplication::processEvents();
    test::ClicFila(d.StringGrid1, 3, true);
    EXPECT_EQ(d.StringGrid1->Row(), 3);
  });
  // Capitals on purpose: the list has "Fundació" in row 2.
  QString valor = QString::fromUtf8("FUNDACIÓ");
  EXPECT_TRUE(TFseleccion::Seleccionar(nullptr, "TipoEmpresa", valor));
  EXPECT_EQ(filaInicial, 2);  // positioned on the value, letter case ignored
  EXPECT_EQ(valor, QString::fromUtf8("Associació"));
  EXPECT_EQ(test::Ficheros(pf.file("Llistats")), QStringList({"TipoEmpresa.bd"}));

  guion.AlDialogo(QDialog::Rejected);
  // A cancel returns false and leaves the value from the previous choice untouched.
  EXPECT_FALSE(TFseleccion::Seleccionar(nullptr, "TipoEmpresa", valor));
  EXPECT_EQ(valor, QString::fromUtf8("Associació"));
  // A list that is not there: nothing shown, nothing changed.
  EXPECT_FALSE(TFseleccion::Seleccionar(nullptr, "dimensio", valor));
  // A missing list stays silent here, while cargarDatosXML shows a message for a missing file.
  EXPECT_TRUE(guion.Mensajes().isEmpty());
}

// A list without rows shows its header and no blank row under it; loading rows shows them.
TEST(Fseleccion, AnEmptyListShowsOnlyTheHeader) {
  TFseleccion d;
  d.cargarDocumento(Documento("cat", "N", kTres, {}));
  d.show();
  QApplication::processEvents();
  TStringAlignGrid* g = d.StringGrid1;
  // rowAt takes a height in pixels and gives -1 where there is no row, so nothing may lie right
  // under the header.
  EXPECT_EQ(g->rowAt(1), -1) << "a blank row is shown under the header";
  d.aceptarExecute();
  EXPECT_FALSE(d.aceptado);
  // The same dialog is loaded again, to show that the row hidden for the empty list comes back.
  d.cargarDocumento(Documento("cat", "N", kTres, {{"A", "Alfa", "1"}}));
  QApplication::processEvents();
  // Qt numbers the rows without the header, so its row 0 is row 1 for Cells.
  EXPECT_EQ(g->rowAt(1), 0);
  EXPECT_EQ(g->Cells(1, 1), "Alfa");
}
