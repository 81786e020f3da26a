// The month picker and the activity copy picker driven offscreen.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>

#include "Fixtures.h"
#include "dialogs/UGridCopia.h"
#include "dialogs/UListas.h"
#include "dialogs/UMeses.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/validation/UValidaciones.h"
#include "support/TestSupport.h"

using namespace vorda;
using vorda::test::Lista;

namespace {

// Fourteen lines: header, twelve months and the closing empty line. The picker has to show twelve
// rows from it, leaving out the first and the last.
QByteArray Mesos() {
  return Lista({"Codi\tMes", "01\tGener", "02\tFebrer", "03\tMarç", "04\tAbril", "05\tMaig", "06\tJuny",
                "07\tJuliol", "08\tAgost", "09\tSetembre", "10\tOctubre", "11\tNovembre", "12\tDesembre", ""});
}

}  // namespace

// One dialog is run three times, with a double click, with Enter and cancelled, to show that its
// state carries over correctly between runs.
TEST(Meses, JanuaryComesBackAsTheDateCheckExpectsIt) {
  test::ProgramFolder pf;
  test::EscribirLista(pf.path(), "mesos.bd", Mesos());
  TFMeses d;
  d.cargarDatosMeses();
  EXPECT_EQ(d.windowTitle(), "Mesos");
  EXPECT_EQ(d.FilasDatos(), 12);
  EXPECT_EQ(d.StringGrid1->Cells(0, 0), "Mesos");
  EXPECT_EQ(d.StringGrid1->ColWidths(0), 142);
  GuionDialogos guion;
  // Dialog handlers are registered before EjecutarModal, which does not return until the dialog
  // closes; the handler acts on it while it is open.
  guion.AlDialogo([](QDialog& dlg) {
    auto& m = static_cast<TFMeses&>(dlg);
    EXPECT_TRUE(m.StringGrid1->hasFocus());
    EXPECT_EQ(m.StringGrid1->RowCount(), 13);  // reloaded on show, not appended to
    // Row 0 is the header, so row 1 is January; the last argument makes it a double click, which
    // accepts.
    test::ClicFila(m.StringGrid1, 1, true);
  });
  ASSERT_EQ(EjecutarModal(d), QDialog::Accepted);
  // The month comes back with the reader's trailing blank, and vFechaMes has to accept it in that
  // form.
  EXPECT_EQ(d.mes, "Gener ");
  EXPECT_EQ(d.codigoMes, "01 ");
  QString msg;
  EXPECT_TRUE(vFechaMes("31", d.mes, "2018", "cat", msg));

  guion.AlDialogo([](QDialog& dlg) {
    auto& m = static_cast<TFMeses&>(dlg);
    EXPECT_EQ(m.StringGrid1->RowCount(), 13);
    m.StringGrid1->setFocus();
    m.StringGrid1->setRow(2);
    QTest::keyClick(m.StringGrid1, Qt::Key_Return);
  });
  ASSERT_EQ(EjecutarModal(d), QDialog::Accepted);
  EXPECT_EQ(d.mes, "Febrer ");
  // 31 February is refused, which shows that the month text is recognised and not merely let
  // through.
  EXPECT_FALSE(vFechaMes("31", d.mes, "2018", "cat", msg));

  guion.AlDialogo([](QDialog& dlg) { test::PulsarAccion(static_cast<TFMeses&>(dlg).cancelar); });
  // Cleared first, so that a cancel that wrote a month would be seen below.
  d.mes.clear();
  EXPECT_EQ(EjecutarModal(d), QDialog::Rejected);
  EXPECT_TRUE(d.mes.isEmpty());
  EXPECT_EQ(test::Ficheros(pf.file("Llistats")), QStringList({"mesos.bd"}));
  EXPECT_TRUE(guion.Errores().isEmpty());
}

// Both halves load the list from bytes and so need no program folder; one is made at the end just
// for the load by file.
TEST(Meses, DoubleClickOnTheDialogAcceptsAndEmptyListGivesNothing) {
  TFMeses d;
  d.cargarDatosMeses(Mesos());
  d.StringGrid1->setRow(3);
  // The event is sent to the dialog itself near its corner and not to the grid. The row chosen
  // beforehand, 3, decides the month.
  QTest::mouseDClick(&d, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.mes, QString::fromUtf8("Març "));

  TFMeses e;
  // Header and closing empty line give no data rows, so accepting has nothing to hand back.
  e.cargarDatosMeses(Lista({"Codi\tMes", ""}));
  EXPECT_EQ(e.FilasDatos(), 0);
  e.aceptarExecute();
  EXPECT_TRUE(e.mes.isEmpty());  // never the header
  test::ProgramFolder pf;
  // The new folder has no mesos.bd, and the load throws.
  EXPECT_THROW(e.cargarDatosMeses(), ErrorListado);
}

namespace {

// Sets the number of rows but not of columns: the caller has to create the grid wide enough for
// its longest row.
void Rellenar(TStringAlignGrid& g, const QList<QStringList>& filas) {
  g.setRowCount(int(filas.size()));
  for (int f = 0; f < filas.size(); ++f)
    for (int c = 0; c < filas[f].size(); ++c) g.setCells(c, f, filas[f][c]);
}

}  // namespace

// The picker copies the first n columns of another grid and returns the chosen row as fila, codigo
// and descripcion.
TEST(GridCopia, CopyOfAGridHandsBackTheChosenRow) {
  TStringAlignGrid origen(nullptr, 3, 2);
  Rellenar(origen, {{"Núm", "Activitat", "x"}, {"1", "Disseny", "a"}, {"2", "Prototip", "b"},
                    {"3", "Proves", "c"}, {"4", "Difusió", "d"}});
  TFGridCopia d;
  EXPECT_EQ(d.windowTitle(), "Dades del personal intern que participen al projecte");
  d.CopiarGrid(&origen, 2);
  EXPECT_EQ(d.StringGrid1->RowCount(), 5);
  // One column is shown, 620 pixels wide, though two were copied; the second still comes back as
  // descripcion.
  EXPECT_EQ(d.StringGrid1->ColCount(), 1);
  EXPECT_EQ(d.StringGrid1->ColWidths(0), 620);
  EXPECT_EQ(d.StringGrid1->Cells(2, 1), "");  // only n columns copied
  GuionDialogos guion;
  guion.AlDialogo([](QDialog& dlg) {
    auto& g = static_cast<TFGridCopia&>(dlg);
    EXPECT_TRUE(g.StringGrid1->hasFocus());
    // A single click just selects, so the accept action is needed to close the dialog.
    test::ClicFila(g.StringGrid1, 3);
    test::PulsarAccion(g.aceptar);
  });
  ASSERT_EQ(EjecutarModal(d), QDialog::Accepted);
  // fila counts the header as row 0, so it is the row number in the source grid too: 3 is
  // "Proves".
  EXPECT_EQ(d.fila, 3);
  EXPECT_EQ(d.codigo, "3");
  EXPECT_EQ(d.descripcion, "Proves");

  // A grid with a header and one blank row. Unlike the empty month list, it can be accepted,
  // giving row 1 with empty texts.
  TStringAlignGrid buida(nullptr, 2, 2);
  buida.setCells(0, 0, "Nom");
  TFGridCopia e;
  e.CopiarGrid(&buida, 2);
  guion.AlDialogo([](QDialog& dlg) {
    auto& g = static_cast<TFGridCopia&>(dlg);
    g.StringGrid1->setFocus();
    QTest::keyClick(g.StringGrid1, Qt::Key_Return);
  });
  ASSERT_EQ(EjecutarModal(e), QDialog::Accepted);
  EXPECT_EQ(e.fila, 1);
  EXPECT_TRUE(e.codigo.isEmpty());
  EXPECT_TRUE(e.descripcion.isEmpty());

  guion.AlDialogo([](QDialog& dlg) { test::PulsarAccion(static_cast<TFGridCopia&>(dlg).cancelar); });
  TFGridCopia c;
  c.CopiarGrid(&origen, 2);
  EXPECT_EQ(EjecutarModal(c), QDialog::Rejected);
  // -1 tells the caller that no row was chosen.
  EXPECT_EQ(c.fila, -1);
}

TEST(GridCopia, ResearchTypesShowOnlyTheirEntries) {
  test::ProgramFolder pf;
  // Forty words, long enough to wrap over several lines in the description column.
  const QString larga = QString("paraula ").repeated(40).trimmed();
  test::EscribirLista(pf.path(), "Tiporecerca.bd",
                      Lista({"Codi\tRecerca o Desenvolupament", "R\tRecerca industrial", "D\t" + larga}, false));
  TStringAlignGrid origen(nullptr, 2, 2);
  Rellenar(origen, {{"Nom", "Càrrec"}, {"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}});
  TFGridCopia d;
  // The five-row copy comes first so that the load has old rows to replace.
  d.CopiarGrid(&origen, 2);
  d.CargarTipoRecerca();
  EXPECT_EQ(d.windowTitle(), "Recerca o Desenvolupament");
  EXPECT_EQ(d.StringGrid1->RowCount(), 3);  // the copied grid's rows are gone
  EXPECT_EQ(d.StringGrid1->ColCount(), 2);
  EXPECT_EQ(d.StringGrid1->ColWidths(1), 390);
  EXPECT_EQ(d.StringGrid1->Cells(1, 0), "Recerca o Desenvolupament");
  EXPECT_EQ(d.StringGrid1->Cells(0, 2), "D");
  const QFontMetrics fm(d.font());
  // The text is measured 370 pixels wide, 20 less than the column's 390, and the height of 100000
  // leaves room for any number of lines it needs here.
  const int alto = fm.boundingRect(QRect(0, 0, 370, 100000), Qt::TextWordWrap, larga).height();
  // Guards the next check: if the text did not wrap, the row height would prove nothing.
  EXPECT_GT(alto, 2 * fm.lineSpacing());
  EXPECT_EQ(d.StringGrid1->RowHeights(2), alto + 2);
  // The short entry fits on one line, so its row is one font height plus the same 2 pixels.
  EXPECT_EQ(d.StringGrid1->RowHeights(1), fm.height() + 2);
  EXPECT_EQ(test::Ficheros(pf.file("Llistats")), QStringList({"Tiporecerca.bd"}));
  QFile::remove(pf.file("Llistats/Tiporecerca.bd"));
  // With the file gone the load throws, even though the same list was loaded before.
  EXPECT_THROW(d.CargarTipoRecerca(), ErrorListado);
}
