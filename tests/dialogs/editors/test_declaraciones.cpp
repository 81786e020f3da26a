// The capital and declaration dialogs driven through their add-or-edit protocol: the
// caller's loop, the share total (edited row left out), required fields with their
// descriptions, date rules and the totals written into the owner's fields.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QWindow>
#include <QTest>

#include "FormularioPrueba.h"
#include "dialogs/UFCapital.h"
#include "dialogs/UFmem2_5.h"
#include "dialogs/UFmem2_6.h"
#include "dialogs/UFmem2_7.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/kit/UAyuda00.h"
#include "foundation/validation/UMensajes.h"

#include <QTextBrowser>

using namespace vorda;
using namespace vorda::test;

namespace {

// The two helpers reproduce what the calling form does around a declaration dialog: PrepararAlta
// runs before NuevaFila so that the dialog finds its target row as the current one, and
// QuitarVacia runs after the add loop has ended.
class EditorDeclaraciones : public PruebaEditores {
 protected:
  // The caller's add step: a row at the end when row 1 is filled, made current.
  static void PrepararAlta(TStringAlignGrid* g, int col) {
    // Row 0 holds the headings and RowCount counts it. A grid with a blank row 1 is reused as it
    // is; with row 1 filled, RowCount goes from 2 to 3 and row 2 becomes current. The column to
    // test is passed in because not all of these grids identify a filled row by the same one.
    if (g->RowCount() > 1 && !g->Cells(col, 1).isEmpty()) g->setRowCount(g->RowCount() + 1);
    g->setRow(g->RowCount() - 1);
  }
  // An accepted add leaves a new blank row waiting for the next entry, and cancelling the loop
  // leaves it behind. The last row goes without a look at its content, so call this only after an
  // add loop; the limit of 2 keeps the headings and one row.
  static void QuitarVacia(TStringAlignGrid* g) {
    if (g->RowCount() > 2) g->setRowCount(g->RowCount() - 1);
  }
};

void Accionista(TFCapital& c, const char* nom, const char* pl, const char* fac, const char* part) {
  Escribir(c.nom, QString::fromUtf8(nom));
  Escribir(c.plantilla, QString::fromUtf8(pl));
  Escribir(c.facturacio, QString::fromUtf8(fac));
  Escribir(c.participacio, QString::fromUtf8(part));
}

// Walks the whole add loop in one opening of the dialog. Shares of 60 and 50 would make 110 and
// are refused, while 60 and 40 make exactly 100 and pass, so the limit is inclusive.
TEST_F(EditorDeclaraciones, CapitalAddsShareholdersUntilCancelledAndKeepsAtMost100) {
  TStringAlignGrid* g = form.G(QStringLiteral("GridCapital"));
  PrepararAlta(g, 1);
  TFCapital d(&form);
  d.grid = g;
  QStringList vistos;
  // The script must be queued before NuevaFila, because it runs while that call has the dialog
  // open. What it collects, such as vistos, is compared after the call returns.
  guion.AlDialogo([&](QDialog& dd) {
    Activar(dd);
    EXPECT_EQ(d.Aceptar->text(), QStringLiteral("Afegir"));
    Accionista(d, "A", "12", "1234,5", "60");
    EXPECT_EQ(d.plantilla->text(), QStringLiteral("12,00"));
    EXPECT_EQ(d.facturacio->text(), QStringLiteral("1.234,50"));
    // Entering an amount field drops the thousands separator and keeps the decimals, so 1.234,50
    // turns into 1234,50 for editing.
    d.facturacio->setFocus();
    EXPECT_EQ(d.facturacio->text(), QStringLiteral("1234,50"));
    d.AceptarExecute();
    EXPECT_TRUE(d.nom->text().isEmpty());
    // The count is the headings, shareholder A and the blank row that accepting added for the next
    // one.
    EXPECT_EQ(g->RowCount(), 3);
    Accionista(d, "B", "1", "1234", "50");
    // The messages are copied here because the log is cleared below, before the second refusal is
    // provoked.
    vistos = Textos();
    EXPECT_TRUE(d.participacio->text().isEmpty());
    EXPECT_TRUE(d.participacio->hasFocus());
    guion.LimpiarRegistro();
    // The refused 50 was wiped from the field, so accepting now fails on the required-field check
    // and not on the total.
    d.AceptarExecute();
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("El camp \"% Participació\" no pot estar buit")});
    Escribir(d.participacio, QStringLiteral("40"));
    d.AceptarExecute();
    d.CancelarExecute();
  });
  // Leaving the loop by cancelling gives false even though two rows were added. The caller learns
  // about the added rows from the grid, not from this result.
  EXPECT_FALSE(d.NuevaFila());
  EXPECT_EQ(vistos, QStringList{QStringLiteral("No pot superar el 100% de la participació.")});
  QuitarVacia(g);
  ASSERT_EQ(g->RowCount(), 3);
  EXPECT_EQ(Fila(g, 1, 4), (QStringList{"A", "12,00", "1.234,50", "60,00"}));
  EXPECT_EQ(Fila(g, 2, 4), (QStringList{"B", "1,00", "1.234,00", "40,00"}));
  EXPECT_EQ(guion.DialogosPendientes(), 0);
}

// The other shareholder holds 40, so 70 would make 110 and is refused, while 60 makes 100 and
// passes. If the row being edited were counted as well, 60 would come to 160 and saving an
// unchanged share would be impossible.
TEST_F(EditorDeclaraciones, CapitalEditLeavesTheEditedRowOutOfTheTotal) {
  TStringAlignGrid* g = form.G(QStringLiteral("GridCapital"));
  Rellenar(g, {{"A", "1,00", "1,00", "60,00"}, {"B", "1,00", "1,00", "40,00"}});
  for (const auto& [valor, acepta] : {std::pair{"70", false}, std::pair{"60", true}, std::pair{"55,5", true}}) {
    SCOPED_TRACE(valor);
    guion.LimpiarRegistro();
    g->setRow(1);
    TFCapital d(&form);
    d.grid = g;
    guion.AlDialogo([&](QDialog& dd) {
      Activar(dd);
      EXPECT_EQ(d.nom->text(), QStringLiteral("A"));
      Escribir(d.participacio, QString::fromUtf8(valor));
      // A refused share is already empty at this point. Accepting anyway would log the
      // required-field message too and spoil the comparison of Textos below, so the script ends
      // without accepting and EditarFila gives false.
      if (!d.participacio->text().isEmpty()) d.AceptarExecute();
    });
    EXPECT_EQ(d.EditarFila(), acepta);
    EXPECT_EQ(Textos(), acepta ? QStringList{} : QStringList{QStringLiteral("No pot superar el 100% de la participació.")});
  }
  // The rows carry over from one case to the next: 70 changed nothing, 60 rewrote the same share,
  // and 55,5 is stored with two decimals.
  EXPECT_EQ(g->Cells(3, 1), QStringLiteral("55,50"));
}

// The amount in the middle is left blank while the fields on both sides are filled. The shares add
// up to 15, so the total cannot interfere and the one message comes from the missing amount, whose
// field also takes the focus.
TEST_F(EditorDeclaraciones, CapitalRequiredFieldsInOrder) {
  TStringAlignGrid* g = form.G(QStringLiteral("GridCapital"));
  Rellenar(g, {{"A", "1,00", "1,00", "10,00"}});
  PrepararAlta(g, 1);
  TFCapital d(&form);
  d.grid = g;
  guion.AlDialogo([&](QDialog& dd) {
    Activar(dd);
    Escribir(d.nom, QStringLiteral("B"));
    Escribir(d.plantilla, QStringLiteral("3"));
    Escribir(d.participacio, QStringLiteral("5"));
    d.AceptarExecute();
    EXPECT_TRUE(d.facturacio->hasFocus());
    d.CancelarExecute();
  });
  d.NuevaFila();
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("El camp \"Facturació (€)\" no pot estar buit")});
}

// Fills what a row needs when there is no grant date. The granted amounts and the date that makes
// them required stay untouched, so a test can add them itself.
void Declaracion(TFmem2_5& d, const char* import) {
  Escribir(d.organisme, QStringLiteral("Org"));
  Escribir(d.titol, QStringLiteral("Titol"));
  Escribir(d.datasol, QStringLiteral("31/12/1999"));
  Escribir(d.costprev, QString::fromUtf8(import));
}

TEST_F(EditorDeclaraciones, SameCostsAddsRowsWithTotalsIntoTheForm) {
  TStringAlignGrid* g = form.G(QStringLiteral("mem2_5"));
  // Column 2 is the title, which Declaracion fills; it decides whether row 1 counts as used.
  PrepararAlta(g, 2);
  TFmem2_5 d(&form);
  d.grid = g;
  guion.AlDialogo([&](QDialog& dd) {
    Activar(dd);
    EXPECT_EQ(d.Aceptar->text(), QStringLiteral("&Afegir"));
    Declaracion(d, "1500");
    EXPECT_EQ(d.costprev->text(), QStringLiteral("1.500,00"));
    EXPECT_EQ(d.datasol->text(), QStringLiteral("31/12/1999"));
    d.AceptarExecute();
    // The total is already in the form while the dialog is still open, so it is refreshed on
    // accepting a row and does not wait for the loop to end. The second row takes it from 1.500,00
    // to 2.000,00.
    EXPECT_EQ(form.Total(QStringLiteral("mem2_5_11_4")), QStringLiteral("1.500,00"));
    Declaracion(d, "500");
    d.AceptarExecute();
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_TRUE(d.organisme->hasFocus());
    d.CancelarExecute();
  });
  EXPECT_FALSE(d.NuevaFila());
  QuitarVacia(g);
  EXPECT_EQ(g->RowCount(), 3);
  EXPECT_EQ(form.Total(QStringLiteral("mem2_5_11_4")), QStringLiteral("2.000,00"));
  // A total whose amounts were left blank in both rows is written as 0,00, not left empty.
  EXPECT_EQ(form.Total(QStringLiteral("mem2_5_11_7")), QStringLiteral("0,00"));
  EXPECT_EQ(Fila(g, 2, 5), (QStringList{"Org", "", "Titol", "31/12/1999", "500,00"}));
  EXPECT_TRUE(Textos().isEmpty());
}

// The same dialog class serves another grid here and takes its message suffix from it. A date in
// datacon turns four otherwise optional amounts into required ones.
TEST_F(EditorDeclaraciones, SameCostsGrantedAmountsRequiredOnlyWithAGrantDate) {
  TStringAlignGrid* g = form.M(QStringLiteral("mem2_7"));  // the frame's same-costs grid
  PrepararAlta(g, 2);
  TFmem2_5 d(&form);
  d.grid = g;
  const QString s = QStringLiteral(" del full adjunt de la declaració d'ajuts per a les mateixes despeses");
  guion.AlDialogo([&](QDialog& dd) {
    Activar(dd);
    // With everything blank a single message appears, for the granting body: the check stops at
    // the first missing field.
    d.AceptarExecute();
    Declaracion(d, "10");
    Escribir(d.datacon, QStringLiteral("01/02/2018"));
    // The array follows the order of the checks. Each turn accepts, expects the focus on the next
    // missing amount and fills it, which gives four messages; with the one from the blank form
    // they make the five compared below.
    for (TPBEditEx* e : {d.costatorgat, d.import, d.costcredit, d.importcredit}) {
      d.AceptarExecute();
      EXPECT_TRUE(e->hasFocus());
      Escribir(e, QStringLiteral("1"));
    }
    d.AceptarExecute();
    d.CancelarExecute();
  });
  d.NuevaFila();
  EXPECT_EQ(Textos(), (QStringList{"El camp \"organisme atorgant" + s + "\" no pot estar buit",
                                   "El camp \"cost subvencionable atorgat" + s + "\" no pot estar buit",
                                   "El camp \"import subvenció atorgat" + s + "\" no pot estar buit",
                                   "El camp \"cost crèdit atorgat" + s + "\" no pot estar buit",
                                   "El camp \"import crèdit atorgat" + s + "\" no pot estar buit"}));
  EXPECT_EQ(form.Total(QStringLiteral("mem2_7_11_4"), true), QStringLiteral("10,00"));
  EXPECT_EQ(form.Total(QStringLiteral("mem2_7_11_9"), true), QStringLiteral("1,00"));
  // The form has a grid of this same name. Its total must stay empty, which shows that the dialog
  // writes into the owner of the grid it was given and does not pick the field by name alone.
  EXPECT_TRUE(form.Total(QStringLiteral("mem2_7_11_4")).isEmpty());
}

TEST_F(EditorDeclaraciones, DeMinimisDatesFisheriesCaptionsAndHiddenAidType) {
  TStringAlignGrid* g = form.G(QStringLiteral("mem2_7"));  // the form's fisheries grid
  // The aid type in column 2 is loaded into the dialog and has to come back unchanged when the row
  // is written, even though the edit never touches it.
  Rellenar(g, {{"E1", "T", "tipus X", "1,00", "2,00", "", "", "01/01/2010", "", "Org", ""}});
  g->setRow(1);
  TFmem2_6 d(&form);
  d.grid = g;
  guion.AlDialogo([&](QDialog& dd) {
    Activar(dd);
    EXPECT_EQ(d.tajut->text(), QStringLiteral("tipus X"));
    // Three dates in turn: one before the limit, one that does not exist in the calendar, and the
    // day after 01/01/2000, which is accepted. The two refusals give the two messages expected
    // below, in that order.
    Escribir(d.datasol, QStringLiteral("31/12/1999"));
    Escribir(d.datasol, QStringLiteral("32/13/2000"));
    Escribir(d.datasol, QStringLiteral("02/01/2000"));
    Escribir(d.cost, QStringLiteral("1500"));
    d.AceptarExecute();
  });
  EXPECT_TRUE(d.EditarFila());
  EXPECT_EQ(Textos(), (QStringList{QStringLiteral("La data ha de ser posterior a 01/01/2000"),
                                   ObtenerMensajeError(QStringLiteral("2008"), QStringLiteral("cat"))}));
  EXPECT_EQ(Fila(g, 1, 8), (QStringList{"E1", "T", "tipus X", "1.500,00", "2,00", "", "", "02/01/2000"}));
  EXPECT_EQ(form.Total(QStringLiteral("mem2_7_11_2")), QStringLiteral("1.500,00"));
  EXPECT_EQ(form.Total(QStringLiteral("mem2_7_11_3")), QStringLiteral("2,00"));

  // Adding into the fisheries grid: captions and messages carry the suffix.
  guion.LimpiarRegistro();
  PrepararAlta(g, 1);
  TFmem2_6 n(&form);
  n.grid = g;
  QString titulo;
  guion.AlDialogo([&](QDialog& dd) {
    Activar(dd);
    titulo = n.windowTitle() + u'|' + n.GroupBox1->title();
    // The title is the one field written, so the single message shows that the application date is
    // checked ahead of the other fields left blank.
    Escribir(n.titol, QStringLiteral("T2"));
    n.AceptarExecute();
    n.CancelarExecute();
  });
  EXPECT_FALSE(n.NuevaFila());
  // The comparison is exact, spaces included: the window title has two spaces before "en concepte"
  // and the group box has one.
  EXPECT_EQ(titulo, QStringLiteral("Declaració de les ajudes rebudes/solicitades  en concepte de mínimis en el sector "
                                   "pesquer|Declaració de les ajudes rebudes/solicitades en concepte de mínimis en el "
                                   "sector pesquer"));
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("El camp \"Data sol·licitud del full adjunt de la declaració "
                                                 "d'ajuts en concepte de minimis en el sector pesquer\" no pot estar buit")});
}

TEST_F(EditorDeclaraciones, MeasuresDialogRequiresTheDescription) {
  TStringAlignGrid* g = form.G(QStringLiteral("mem2_5_1"));
  PrepararAlta(g, 1);
  TFmem2_7 d(&form);
  d.grid = g;
  guion.AlDialogo([&](QDialog& dd) {
    Activar(dd);
    // The number is proposed by the dialog, not typed. The refused accept does not use one up: the
    // first stored measure is 1 and the next proposal is 2.
    EXPECT_EQ(d.num->text(), QStringLiteral("1"));
    d.AceptarExecute();
    Escribir(d.descripcio, QStringLiteral("Protocol"));
    d.AceptarExecute();
    EXPECT_EQ(d.num->text(), QStringLiteral("2"));
    d.CancelarExecute();
  });
  EXPECT_FALSE(d.NuevaFila());
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("El camp \"Descripció\" no pot estar buit")});
  EXPECT_EQ(Fila(g, 1, 2), (QStringList{"1", "Protocol"}));
}

TEST_F(EditorDeclaraciones, CapitalHelpOpensOnlyForTheFirstShareholder) {
  TStringAlignGrid* g = form.G(QStringLiteral("GridCapital"));
  PrepararAlta(g, 1);
  TFCapital d(&form);
  d.grid = g;
  QStringList ayudas;
  auto registrar = [&](QDialog& a) {
    auto* v = a.findChild<QTextBrowser*>();
    // Records height, width and the first line of the help text, enough to tell which help was
    // opened without repeating its whole content here.
    ayudas << QStringLiteral("%1x%2 ").arg(a.height()).arg(a.width()) + (v ? v->toPlainText().section(u'\n', 0, 0) : QString());
  };
  guion.AlDialogo([&](QDialog& dd) {
    Activar(dd);
    // Two scripts are queued for the two help windows expected, one on entering plantilla and one
    // on entering facturacio. The final check that no dialog is pending proves that both were
    // opened.
    guion.AlDialogo(registrar);
    guion.AlDialogo(registrar);
    d.nom->setFocus();
    QTest::keyClicks(d.nom, QStringLiteral("A"));
    QTest::keyClick(d.nom, Qt::Key_Return);  // next: plantilla, help 20
    Activar(dd);                             // back from the help window
    EXPECT_TRUE(d.plantilla->hasFocus());
    QTest::keyClicks(d.plantilla, QStringLiteral("5"));
    QTest::keyClick(d.plantilla, Qt::Key_Return);  // facturacio, help 18
    Activar(dd);
    EXPECT_TRUE(d.facturacio->hasFocus());
    QTest::keyClicks(d.facturacio, QStringLiteral("7"));
    Escribir(d.participacio, QStringLiteral("10"));
    d.participacio->setFocus();
    QTest::keyClick(d.participacio, Qt::Key_Return);  // accepts
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("A"));
    // The second shareholder gets no help.
    Escribir(d.nom, QStringLiteral("B"));
    QTest::keyClick(d.nom, Qt::Key_Return);
    // Escape ends the add loop as Cancel does, so NuevaFila gives false.
    QTest::keyClick(d.plantilla, Qt::Key_Escape);
  });
  EXPECT_FALSE(d.NuevaFila());
  EXPECT_EQ(ayudas, (QStringList{QStringLiteral("295x350 Plantilla de l'accionista"),
                                 QStringLiteral("295x350 Facturació de l'accionista")}));
  EXPECT_EQ(guion.DialogosPendientes(), 0);
  // Headings, shareholder A and the blank row of the second, cancelled entry, since QuitarVacia is
  // not called here.
  EXPECT_EQ(g->RowCount(), 3);
}

}  // namespace

namespace {

// Keys as the window system sends them: to the active window, whatever has its focus.
void TeclasAlActivo(const QString& texto) {
  QWindow* w = QGuiApplication::focusWindow();
  // The assertion leaves this helper and not the calling test, which carries on with its own
  // checks after the failure.
  ASSERT_NE(w, nullptr) << "no active window takes the keys";
  for (QChar c : texto) QTest::keyClick(w, c.toLatin1());
}

// Closing the help of an empty field gives the activation back to the dialog: what is
// typed next reaches the field, and leaving it formats the amount.
TEST_F(EditorDeclaraciones, CapitalKeysAfterClosingTheHelpReachTheField) {
  TStringAlignGrid* g = form.G(QStringLiteral("GridCapital"));
  PrepararAlta(g, 1);
  TFCapital d(&form);
  d.grid = g;
  // Closes the help through its own action, the way a user would, so that the return of the
  // activation to the dialog is what gets tested.
  auto cerrar = [](QDialog& a) { a.findChild<QAction*>(QStringLiteral("Action1"))->trigger(); };
  guion.AlDialogo([&](QDialog& dd) {
    Activar(dd);
    guion.AlDialogo(cerrar);
    guion.AlDialogo(cerrar);
    d.nom->setFocus();
    QTest::keyClicks(d.nom, QStringLiteral("A"));
    QTest::keyClick(d.nom, Qt::Key_Return);  // into plantilla: its help, closed
    // Activation arrives through the event loop, so the test waits up to a second for it; keys
    // sent earlier could go to no window at all.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dd, 1000));
    EXPECT_TRUE(d.plantilla->hasFocus());
    TeclasAlActivo(QStringLiteral("5"));
    // While the field keeps the focus the text stays as typed. The amount format comes on leaving
    // it, as 350000 turning into 350.000,00 shows further down.
    EXPECT_EQ(d.plantilla->text(), QStringLiteral("5"));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);  // into facturacio: its help
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dd, 1000));
    EXPECT_TRUE(d.facturacio->hasFocus());
    TeclasAlActivo(QStringLiteral("350000"));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);
    EXPECT_EQ(d.facturacio->text(), QStringLiteral("350.000,00"));
    EXPECT_TRUE(d.participacio->hasFocus());
    QTest::keyClick(d.participacio, Qt::Key_Escape);
  });
  EXPECT_FALSE(d.NuevaFila());
  EXPECT_EQ(guion.DialogosPendientes(), 0);
}

}  // namespace
