// The activity-code and sector-code lookups driven offscreen: prefix jump, filter, the IAE
// section rows, row heights from wrapped descriptions, accept and cancel.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include "Fixtures.h"
#include "dialogs/CodiSIC/UCodiSic.h"
#include "dialogs/UCnae.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "support/TestSupport.h"

using namespace vorda;
using vorda::test::Lista;

namespace {

// Checks two code lookups, TFCnae and TFCodiSic, on short lists made up here. LeerRegistros turns
// tab-separated lines into records kept in global lists, which the fixtures fill before a test and
// clear after it. A dialog first loads its rows into StringGrid1; the tests then move the current
// row, filter with busca or accept, and read the outcome from aceptado, codigo, descripcion and
// fila. Row 0 is the header, so data rows count from 1 and RowCount is one more than the number of
// codes.
const QColor kPalida(0xFF, 0xFB, 0xF0), kActual(0xD8, 0xD5, 0xF9), kSeccion(0xE3, 0xCF, 0xCE);

class Cnae : public ::testing::Test {
 protected:
  void SetUp() override {
    // Grid rows in order: A is 1, 01 is 2, 0111 is 3, 0112 is 4, 62 is 5 and 6201 is 6. The row
    // numbers expected in the tests depend on this order.
    ListadoCnae = LeerRegistros(Lista({"Codi\tActivitat", "A\tAgricultura, ramaderia", "01\tAgricultura",
                                       "0111\tConreu de cereals", "0112\tConreu d'arròs", "62\tProgramació",
                                       "6201\tActivitats de programació informàtica"}));
    // Codes 1, 2 and 3, in rows 1, 4 and 5, are the section rows that selection steps over. Rows 4
    // and 5 are adjacent on purpose, to make it skip two in a row.
    ListadoIAE98 = LeerRegistros(Lista({"Codi\tEpígraf", "1\tSECCIÓN PRIMERA", "10\tGanadería",
                                        "1011\tBovino", "2\tSECCIÓN SEGUNDA", "3\tSECCIÓN TERCERA",
                                        "301\tCine", "3011\tDirectores", "4\tfi"}));
  }
  // The lists are globals and outlive the fixture, so what stays in them would reach the next
  // test.
  void TearDown() override {
    ListadoCnae.clear();
    ListadoIAE98.clear();
    ListadoCodisSIC.clear();
  }
};

}  // namespace

TEST_F(Cnae, LoadsTheListAndAcceptHandsBackTheCodeWithoutItsBlank) {
  TFCnae d;
  d.cargarDatosCNAE();
  EXPECT_EQ(d.windowTitle(), "CNAE");
  EXPECT_EQ(d.StringGrid1->Cells(0, 0), "Codi");
  EXPECT_EQ(d.StringGrid1->Cells(1, 0), "Activitat");
  EXPECT_EQ(d.StringGrid1->RowCount(), 7);
  // The loaded cell carries a trailing blank, which codigo must not have.
  EXPECT_EQ(d.StringGrid1->Cells(0, 3), "0111 ");
  d.show();
  QApplication::processEvents();
  EXPECT_TRUE(d.abuscar->hasFocus());
  test::ClicFila(d.StringGrid1, 3, true);
  EXPECT_TRUE(d.aceptado);
  EXPECT_EQ(d.codigo, "0111");
  EXPECT_EQ(d.descripcion, "Conreu de cereals");
  // The grid row, header counted, not an index into the list.
  EXPECT_EQ(d.fila, 3);
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(Cnae, PrefixJumpByCodeOrByDescriptionAndCallerProtocol) {
  TFCnae d;
  d.cargarDatosCNAE();
  d.a1->setChecked(true);
  d.abuscar->setText("62");
  d.abuscarChange();
  // Both 62 and 6201 start with the text; the first match wins, which is row 5.
  EXPECT_EQ(d.StringGrid1->Row(), 5);
  d.abuscar->setText("99");
  d.abuscarChange();
  EXPECT_EQ(d.StringGrid1->Row(), 5);  // no match: the row stays
  EXPECT_EQ(d.BuscarFila("99"), -1);
  d.a2->setChecked(true);
  // With a2 checked the descriptions are searched, ignoring case. Row 3, Conreu de cereals,
  // differs at the apostrophe, so row 4 is the match.
  EXPECT_EQ(d.BuscarFila("conreu d'"), 4);

  d.MostrarNota("A l'hora de cercar el seu epígraf cal tenir en compte que el llistat és el del CCAE 2009.");
  EXPECT_FALSE(d.Panel4->isHidden());
  EXPECT_TRUE(d.RichView1->toPlainText().startsWith("NOTA: \nA l'hora de cercar"));
  GuionDialogos guion;
  // Registered before EjecutarModal, which does not return until the dialog closes. The cast holds
  // because the dialog run here is a TFCnae.
  guion.AlDialogo([](QDialog& dlg) {
    auto& c = static_cast<TFCnae&>(dlg);
    test::PulsarAccion(c.cancelar);
  });
  EjecutarModal(d);
  EXPECT_FALSE(d.aceptado);
  EXPECT_TRUE(d.codigo.isEmpty());
  // Typing does not jump in this dialog: only the caller's call does.
  d.show();
  d.StringGrid1->setRow(1);
  QTest::keyClicks(d.abuscar, "62");
  EXPECT_EQ(d.StringGrid1->Row(), 1);
}

TEST_F(Cnae, FilterFindsFragmentsInAnyCaseAndOtherwiseShowsTheWholeList) {
  GuionDialogos guion;
  TFCnae d;
  d.cargarDatosCNAE();
  d.show();
  QApplication::processEvents();
  QTest::keyClicks(d.abuscar, "CONREU");
  QTest::keyClick(d.abuscar, Qt::Key_Return);  // Enter in the edit filters
  ASSERT_EQ(d.StringGrid1->RowCount(), 3);
  EXPECT_EQ(d.StringGrid1->Cells(0, 1), "0111 ");
  EXPECT_EQ(d.StringGrid1->Cells(0, 2), "0112 ");
  // Unlike the jump, the filter matches inside the code: 20 is found in the middle of 6201. The
  // fragment before it was found in descriptions, with no radio button touched in between.
  d.abuscar->setText("20");
  test::PulsarAccion(d.busca);
  ASSERT_EQ(d.StringGrid1->RowCount(), 2);
  EXPECT_EQ(d.StringGrid1->Cells(0, 1), "6201 ");
  EXPECT_TRUE(guion.Mensajes().isEmpty());

  d.abuscar->setText("xyz");
  test::PulsarAccion(d.busca);
  EXPECT_EQ(d.StringGrid1->RowCount(), 7);
  ASSERT_EQ(guion.Mensajes().size(), 1);
  EXPECT_EQ(guion.Mensajes()[0].texto, QString::fromUtf8("No s'ha trobat cap codi amb aquesta numeració."));
  EXPECT_EQ(guion.Mensajes()[0].icono, QMessageBox::Information);

  // Shrinks the grid first, so that the seven rows expected below prove that an empty search
  // brings the whole list back.
  d.abuscar->setText("cereals");
  test::PulsarAccion(d.busca);
  d.abuscar->clear();
  test::PulsarAccion(d.busca);
  EXPECT_EQ(d.StringGrid1->RowCount(), 7);
  EXPECT_EQ(guion.Mensajes().size(), 1);  // an empty edit: no message
}

TEST_F(Cnae, IaeSectionRowsNeverStayCurrent) {
  TFCnae d;
  d.cargarDatosIAE();
  EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Epígraf IAE"));
  EXPECT_TRUE(d.modoIAE);
  d.resize(d.width(), 700);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.StringGrid1->Row(), 2);  // row 1 is the first section row
  // Row 4 is a section and so is row 5, hence the selection ends on 6.
  test::ClicFila(d.StringGrid1, 4);    // "2 ": the row below takes its place...
  EXPECT_EQ(d.StringGrid1->Row(), 6);  // ...past "3 " as well
  d.StringGrid1->setRow(8);            // the last row is a heading...
  EXPECT_EQ(d.StringGrid1->Row(), 8);
  // ...and when the section row is the last one, the one above it is taken.
  TFCnae e;
  // Replaces the global list before e loads from it. Its last row, 3, is a section with nothing
  // below, so the selection falls back to row 2 and accepting returns 11.
  ListadoIAE98 = LeerRegistros(Lista({"H", "1\tS1", "11\tEnergía", "2\tS2"}));
  e.cargarDatosIAE();
  e.show();
  QApplication::processEvents();
  e.StringGrid1->setRow(3);
  EXPECT_EQ(e.StringGrid1->Row(), 2);
  test::PulsarAccion(e.aceptar);
  EXPECT_EQ(e.codigo, "11");
}

TEST_F(Cnae, IaeWheelUpSkipsSectionRowsAndNeverReachesTheHeader) {
  TFCnae d;
  d.cargarDatosIAE();
  d.resize(d.width(), 700);
  d.show();
  QApplication::processEvents();
  // A delta of 120 is one wheel notch upwards. sendEvent delivers it at once, so the new row can
  // be read right after the call.
  auto rueda = [&](int delta) {
    const QPoint p = test::RectCelda(d.StringGrid1, 1, d.StringGrid1->Row()).center();
    QWheelEvent ev(p, d.StringGrid1->viewport()->mapToGlobal(p), {}, {0, delta}, Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(d.StringGrid1->viewport(), &ev);
  };
  d.StringGrid1->setRow(7);  // "301": above it "3 ", then "2 " and "1011"
  rueda(120);
  EXPECT_EQ(d.StringGrid1->Row(), 6);
  rueda(120);  // rows 5 and 4 are section rows: past both
  EXPECT_EQ(d.StringGrid1->Row(), 3);
  // Row 2 is the first row that can stay selected, so the wheel has nowhere to go.
  d.StringGrid1->setRow(2);
  rueda(120);  // above row 2 only the section row 1 and the header: stays
  EXPECT_EQ(d.StringGrid1->Row(), 2);
}

TEST_F(Cnae, DrawsSectionStripedAndCurrentRowsInTheirColours) {
  TFCnae d;
  d.cargarDatosIAE();
  // Makes the window tall enough for the lower rows, since the colours are read from painted
  // cells.
  d.resize(d.width(), 700);
  d.show();
  QApplication::processEvents();
  d.StringGrid1->setRow(3);
  // Row 1 would be white by its odd number, as row 7 is; the section colour goes before the
  // striping.
  EXPECT_EQ(test::ColorEnCelda(d.StringGrid1, 1, 1), kSeccion);
  EXPECT_EQ(test::ColorEnCelda(d.StringGrid1, 1, 2), kPalida);  // even row
  EXPECT_EQ(test::ColorEnCelda(d.StringGrid1, 1, 3), kActual);
  EXPECT_EQ(test::ColorEnCelda(d.StringGrid1, 1, 7), QColor(Qt::white));
}

TEST_F(Cnae, RowHeightsFollowTheWrappedDescription) {
  EXPECT_EQ(TFCnae::CaracteresPorLinea(719, 64), 87);
  const QString a88(88, u'a');
  struct Caso {
    QString texto;
    int lineas;
  } casos[] = {
      {"curt", 1},
      {a88, 1},                                     // fits exactly
      {QString(60, u'b') + " " + QString(40, u'c'), 2},  // broken at the blank
      {QString(200, u'd'), 1},                      // a longer word is not cut
      {"una\r\ndues", 2},                           // breaks in the text stay
      {QString(50, u'e') + "'" + QString(30, u'f') + " \"" + QString(30, u'g') + "\"", 2},
      // As the error panel's rows wrap: the break characters right after a break do not
      // count on the next line, and a tail of them (the lists' blank) makes no line.
      {QString(87, u'a') + " - " + QString(87, u'b'), 2},
      {QString(87, u'h') + ". ", 1},
  };
  // The limit is 88 characters. 60 b, a blank and 40 c make 101, so the text breaks at the blank
  // into two lines, while 200 d offer no place to break and count as one. 87 h with a full stop
  // and a blank are 89 characters and still one line, because the tail does not count.
  for (const Caso& c : casos) EXPECT_EQ(TFCnae::LineasEnvueltas(c.texto, 88), c.lineas) << c.texto.toStdString();

  // 60 and 60 characters with a blank between them need two lines, so the row is 36 high, twice
  // the 18 of the header.
  ListadoCnae = LeerRegistros(Lista({"H", "0111\t" + QString(60, u'x') + " " + QString(60, u'y')}));
  TFCnae d;
  d.cargarDatosCNAE();
  EXPECT_EQ(d.StringGrid1->RowHeights(0), 18);
  EXPECT_EQ(d.StringGrid1->RowHeights(1), 36);
}

TEST_F(Cnae, EmptyListNeverHandsBackTheHeader) {
  // Leaves the grid with nothing but its header, which accepting must not take for a code.
  ListadoCnae.clear();
  TFCnae d;
  d.cargarDatosCNAE();
  d.show();
  QApplication::processEvents();
  test::PulsarAccion(d.aceptar);
  EXPECT_FALSE(d.aceptado);
  EXPECT_TRUE(d.codigo.isEmpty());
}

// ---- TFCodiSic ----

namespace {

// The closing empty string gives the list a last line without a code. The rows are 1, 1.1, 1.1.1,
// 1.1.2, 2, 2.1 and 2.1.1, numbered 1 to 7 in the grid.
QByteArray ListaSic() {
  return Lista({"Codi\tÀmbit", "1\tTIC", "1.1\tProgramari", "1.1.1\tIntel·ligència artificial",
                "1.1.2\tBig data", "2\tFabricació", "2.1\tProcessos", "2.1.1\tFabricació additiva", ""});
}

}  // namespace

// The result is the text 1 or 0, as the grid's third column stores it. A blank between numbers
// separates parts like a dot, so 1 2.3 has three, while a trailing blank adds none.
TEST(CodiSic, VisibleOnlyForThreePartCodes) {
  struct Caso {
    const char* codigo;
    const char* visible;
  } casos[] = {{"1.2.3", "1"}, {"1.2.3 ", "1"}, {"10.12.3", "1"}, {"1.2", "0"},
               {"1", "0"}, {"1.2.3.4", "0"}, {"", "0"}, {"1 2.3", "1"}};
  for (const Caso& c : casos) EXPECT_EQ(TFCodiSic::Visible(c.codigo), c.visible) << c.codigo;
}

class Sic : public ::testing::Test {
 protected:
  // Filtering searches this start-up list, whereas cargarDatosSIC loads the grid from the file or
  // from the bytes it is given. Both hold the same codes here.
  void SetUp() override { ListadoCodisSIC = LeerRegistros(ListaSic()); }
  void TearDown() override { ListadoCodisSIC.clear(); }
  test::ProgramFolder pf;
};

TEST_F(Sic, LoadsTheFileWithoutItsLastLineAndTypingJumps) {
  // cargarDatosSIC without arguments reads this file from the program folder, so it must exist
  // before the call.
  test::EscribirLista(pf.path(), "CodisSIC.bd", ListaSic());
  TFCodiSic d;
  EXPECT_EQ(d.windowTitle(), "CCAE");
  d.cargarDatosSIC();
  EXPECT_EQ(d.windowTitle(), "Codis SIC");
  ASSERT_EQ(d.StringGrid1->RowCount(), 8);  // 7 rows: the closing empty line is not shown
  EXPECT_EQ(d.StringGrid1->Cells(0, 3), "1.1.1");
  EXPECT_EQ(d.StringGrid1->Cells(2, 3), "1");
  EXPECT_EQ(d.StringGrid1->Cells(2, 2), "0");
  // The column holds the flag that tells selectable rows from sections; zero width keeps it out of
  // sight.
  EXPECT_EQ(d.StringGrid1->ColWidths(2), 0);
  EXPECT_EQ(d.StringGrid1->Cells(1, 0), QString::fromUtf8("Descripció"));
  // Loading must leave no other file in the folder.
  EXPECT_EQ(test::Ficheros(pf.file("Llistats")), QStringList({"CodisSIC.bd"}));
  d.MostrarNota(QString::fromUtf8("En aquest camp ha de triar l'àmbit tecnològic més rellevant del projecte."));
  EXPECT_EQ(d.Panel4->height(), 59);
  d.show();
  QApplication::processEvents();
  // Typing alone moves the row in this dialog, and the text accumulates: 2 finds row 5, then 2.1.
  // passes over 2.1 in row 6 and stops at 2.1.1 in row 7.
  QTest::keyClicks(d.abuscar, "2");
  EXPECT_EQ(d.StringGrid1->Row(), 5);
  QTest::keyClicks(d.abuscar, ".1.");
  EXPECT_EQ(d.StringGrid1->Row(), 7);
  QTest::keyClicks(d.abuscar, "9");  // "2.1.9": no code starts so, the row stays
  EXPECT_EQ(d.StringGrid1->Row(), 7);
  EXPECT_EQ(test::ColorEnCelda(d.StringGrid1, 1, 1), kSeccion);
  EXPECT_EQ(test::ColorEnCelda(d.StringGrid1, 1, 4), kPalida);
  EXPECT_EQ(test::ColorEnCelda(d.StringGrid1, 1, 7), kActual);
}

TEST_F(Sic, SectionRowsCannotBeAcceptedSelectableRowsCan) {
  TFCodiSic d;
  d.cargarDatosSIC(ListaSic());
  d.show();
  QApplication::processEvents();
  // Row 2 is 1.1, whose flag is 0: accepting is refused and the dialog stays open. The row does
  // become current, so one Down reaches 1.1.1.
  test::ClicFila(d.StringGrid1, 2, true);
  EXPECT_FALSE(d.aceptado);
  EXPECT_TRUE(d.isVisible());
  d.StringGrid1->setFocus();
  QTest::keyClick(d.StringGrid1, Qt::Key_Down);
  QTest::keyClick(d.StringGrid1, Qt::Key_Return);
  EXPECT_TRUE(d.aceptado);
  EXPECT_EQ(d.codigo, "1.1.1");
  EXPECT_EQ(d.descripcion, QString::fromUtf8("Intel·ligència artificial"));
  EXPECT_EQ(d.fila, 3);
}

TEST_F(Sic, FilterOverTheStartUpListAndBackToTheLoadedRows) {
  GuionDialogos guion;
  TFCodiSic d;
  d.cargarDatosSIC(ListaSic());
  d.show();
  QApplication::processEvents();
  d.abuscar->setText("fabricaci");
  test::PulsarAccion(d.busca);
  ASSERT_EQ(d.StringGrid1->RowCount(), 3);
  // The flags are set for the filtered rows too: 2 is a section and 2.1.1 can be accepted.
  EXPECT_EQ(d.StringGrid1->Cells(2, 1), "0");
  EXPECT_EQ(d.StringGrid1->Cells(2, 2), "1");
  d.StringGrid1->setRow(2);
  test::PulsarAccion(d.aceptar);
  EXPECT_TRUE(d.aceptado);
  EXPECT_EQ(d.codigo, "2.1.1");  // no surrounding blanks
  EXPECT_EQ(d.descripcion, QString::fromUtf8("Fabricació additiva "));  // the start-up list's blank stays

  TFCodiSic e;
  e.cargarDatosSIC(ListaSic());
  e.abuscar->setText("cap cosa");
  test::PulsarAccion(e.busca);
  ASSERT_EQ(e.StringGrid1->RowCount(), 8);  // the rows of the load
  EXPECT_EQ(e.StringGrid1->Cells(0, 7), "2.1.1 ");
  // The message belongs to e; the search in d found rows and added none to the shared script.
  ASSERT_EQ(guion.Mensajes().size(), 1);
  EXPECT_EQ(guion.Mensajes()[0].texto, QString::fromUtf8("No s'ha trobat cap codi amb aquesta numeració."));
}

TEST_F(Sic, MissingListReachesTheCaller) {
  TFCodiSic d;
  // No test list was written to the program folder, so the load throws instead of showing an empty
  // grid.
  EXPECT_THROW(d.cargarDatosSIC(), ErrorListado);
}
