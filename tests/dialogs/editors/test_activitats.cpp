// The activities editor against a test form: numbering, keys, the date rules against the
// project dates, the duration, required fields and the memos' line limits.
#include <gtest/gtest.h>

#include <QTest>

#include "FormularioPrueba.h"
#include "dialogs/UFGridActivitats.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/UDialogos.h"
#include "foundation/validation/UMensajes.h"

using namespace vorda;
using namespace vorda::test;

namespace {

// Fixes the project at 01/01/2018 to 31/12/2019, the range that the dates in these tests are
// measured against. Each test opens the editor itself, after preparing the grid or the project
// dates.
class EditorActivitats : public PruebaEditores {
 protected:
  TFGridActivitats* ed = nullptr;
  TStringAlignGrid* act = nullptr;

  void SetUp() override {
    form.dginiral->setText(QStringLiteral("01/01/2018"));
    form.dgfinral->setText(QStringLiteral("31/12/2019"));
    act = form.G(QStringLiteral("act"));
  }
  // Runs before the fixture's members are destroyed, so the editor goes before the form whose grid
  // it holds. A test that never opened one deletes a null pointer, which does nothing.
  void TearDown() override { delete ed; }
  void Abrir(int modo) {
    ed = new TFGridActivitats(nullptr);
    AbrirEditor(*ed, act, modo);
  }
  // The start date is entered before the end date, as the end is checked against it on leaving its
  // field.
  void Llenar(const QString& nombre, const QString& ini, const QString& fin) {
    Escribir(ed->Persona, nombre);
    Escribir(ed->datainici, ini);
    Escribir(ed->datafi, fin);
    Escribir(ed->descripcio, QStringLiteral("Desc"));
    Escribir(ed->resultat, QStringLiteral("Res"));
  }
};

// Adds two activities in a row with the same open editor, checking the row written, the number
// proposed next and the emptied fields.
TEST_F(EditorActivitats, NumbersKeysAndStaysOpenInAddMode) {
  Abrir(0);
  EXPECT_EQ(ed->Aceptar->text(), QStringLiteral("Afegir"));
  EXPECT_EQ(ed->num->text(), QStringLiteral("1"));
  Llenar(QStringLiteral("Disseny"), QStringLiteral("01/01/2018"), QStringLiteral("31/12/2019"));
  // Two whole calendar years give a duration of 2.
  EXPECT_EQ(ed->durada->text(), QStringLiteral("2"));
  ed->AceptarExecute();
  EXPECT_TRUE(ed->isVisible());
  // The first activity fills the blank data row instead of adding one, so the count stays at
  // heading plus one.
  EXPECT_EQ(act->RowCount(), 2);
  // The grid has seven columns; the eighth value read, column 7, is the row's key.
  EXPECT_EQ(Fila(act, 1, 8), (QStringList{"1", "Disseny", "01/01/2018", "31/12/2019", "2", "Desc", "Res", "1"}));
  EXPECT_EQ(ed->num->text(), QStringLiteral("2"));
  EXPECT_TRUE(ed->Persona->text().isEmpty());
  EXPECT_TRUE(ed->descripcio->toPlainText().isEmpty());
  // A short date with dashes is accepted and rewritten on leaving the field, so 1-2-2019 becomes
  // 01/02/2019.
  Llenar(QStringLiteral("Proves"), QStringLiteral("1-2-2019"), QStringLiteral("01/03/2019"));
  EXPECT_EQ(ed->datainici->text(), QStringLiteral("01/02/2019"));
  ed->AceptarExecute();
  EXPECT_EQ(act->RowCount(), 3);
  EXPECT_EQ(Fila(act, 2, 8).mid(0, 2), (QStringList{"2", "Proves"}));
  EXPECT_EQ(act->Cells(7, 2), QStringLiteral("2"));
  EXPECT_EQ(ed->num->text(), QStringLiteral("3"));
  EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST_F(EditorActivitats, ProposesTheNextNumberOnAFilledGrid) {
  Rellenar(act, {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
  Abrir(0);
  EXPECT_EQ(ed->num->text(), QStringLiteral("5"));
}

// The keys 7, 9 and 12 differ from the row numbers on purpose: a key rebuilt from the number would
// give 3 instead of 12 in the edited row.
TEST_F(EditorActivitats, EditRewritesTheRowKeepingNumberAndKey) {
  Rellenar(act, {{"1", "a", "01/01/2018", "01/02/2018", "0,08", "d", "r", "7"},
                 {"2", "b", "01/01/2018", "01/02/2018", "0,08", "d", "r", "9"},
                 {"3", "c", "01/01/2018", "01/02/2018", "0,08", "d\nx", "r", "12"}});
  // Edit mode works on the grid's current row, so it has to be chosen before the editor opens.
  act->setRow(3);
  Abrir(1);
  EXPECT_EQ(ed->descripcio->toPlainText(), QStringLiteral("d\nx"));
  Escribir(ed->Persona, QStringLiteral("Nou nom"));
  ed->AceptarExecute();
  EXPECT_FALSE(ed->isVisible());
  EXPECT_EQ(ed->result(), QDialog::Accepted);
  // The line break held as a bare line feed comes back as CR LF once the memo is saved.
  EXPECT_EQ(Fila(act, 3, 8), (QStringList{"3", "Nou nom", "01/01/2018", "01/02/2018", "0,08", "d\r\nx", "r", "12"}));
  EXPECT_EQ(act->Cells(1, 2), QStringLiteral("b"));
}

// One pair of dates to type, the message expected and what both fields hold afterwards. An empty
// end date means that field is not visited.
struct CasoFechas {
  const char* ini;
  const char* fin;
  const char* mensaje;  // empty: accepted
  const char* iniQueda;
  const char* finQueda;
};

// Both limits are inclusive: the project's own first and last days pass, while 31/12/2017 and
// 01/01/2020, one day outside, are refused. A refused date is emptied and the other one stays.
TEST_F(EditorActivitats, DateRulesAgainstTheProjectDates) {
  const CasoFechas casos[] = {
      {"01/01/2018", "31/12/2019", "", "01/01/2018", "31/12/2019"},
      {"31/12/2017", "", "La data d'inici ha de ser posterior a la data d'inici del projecte.", "", ""},
      {"01/01/2018", "01/01/2020", "La data de fi ha de ser anterior a la data de fi del projecte.", "01/01/2018", ""},
      {"01/06/2019", "01/03/2019", "La data de fi ha de ser posterior a data d'inici.", "01/06/2019", ""},
  };
  for (const CasoFechas& c : casos) {
    SCOPED_TRACE(std::string(c.ini) + " - " + c.fin);
    // Every case gets a new editor and a cleared message log, so neither a leftover date nor an
    // earlier message can affect the next one.
    delete ed;
    ed = nullptr;
    guion.LimpiarRegistro();
    Abrir(0);
    Escribir(ed->datainici, QString::fromUtf8(c.ini));
    if (*c.fin) Escribir(ed->datafi, QString::fromUtf8(c.fin));
    const QStringList t = Textos();
    if (*c.mensaje) {
      // Stops the test when the count is wrong, since reading the first message of an empty list
      // would be invalid.
      ASSERT_EQ(t.size(), 1);
      EXPECT_EQ(t.at(0), QString::fromUtf8(c.mensaje));
    } else {
      EXPECT_TRUE(t.isEmpty());
    }
    EXPECT_EQ(ed->datainici->text(), QString::fromUtf8(c.iniQueda));
    EXPECT_EQ(ed->datafi->text(), QString::fromUtf8(c.finQueda));
  }
}

// A valid pair first gives a duration, so that its disappearance after the impossible date
// 32/01/2019 can be seen.
TEST_F(EditorActivitats, NotADateGivesTheLibraryTextAndEmptiesTheDuration) {
  Abrir(0);
  Escribir(ed->datainici, QStringLiteral("01/01/2018"));
  Escribir(ed->datafi, QStringLiteral("31/12/2019"));
  EXPECT_EQ(ed->durada->text(), QStringLiteral("2"));
  Escribir(ed->datafi, QStringLiteral("32/01/2019"));
  ASSERT_EQ(Textos().size(), 1);
  EXPECT_EQ(Textos().at(0), ObtenerMensajeError(QStringLiteral("2008"), QStringLiteral("cat")));
  // Guards the comparison above: if the library text could not be found, two empty strings would
  // match and prove nothing.
  EXPECT_FALSE(Textos().at(0).isEmpty());
  EXPECT_TRUE(ed->datafi->text().isEmpty());
  EXPECT_TRUE(ed->durada->text().isEmpty());
  EXPECT_TRUE(ed->datafi->hasFocus());
}

// One missing project date is enough: the start is still set, yet the typed date is refused, and
// the focus returns to its field.
TEST_F(EditorActivitats, MissingProjectDatesEmptyBothDates) {
  form.dgfinral->clear();
  Abrir(0);
  Escribir(ed->datainici, QStringLiteral("01/02/2018"));
  ASSERT_EQ(Textos().size(), 1);
  EXPECT_EQ(Textos().at(0), QStringLiteral("Primerament han de introduir les dates d'inici i fi del projecte ."));
  EXPECT_TRUE(ed->datainici->text().isEmpty());
  EXPECT_TRUE(ed->datainici->hasFocus());
}

// Types without leaving the field, so the key filter is seen alone, before any date check. The
// letters a and x are dropped while digits, dashes and slashes stay, even in an incomplete order.
TEST_F(EditorActivitats, DateTypingRefusesLetters) {
  Abrir(0);
  Teclear(ed->datainici, QStringLiteral("1a-2/x2019"));
  EXPECT_EQ(ed->datainici->text(), QStringLiteral("1-2/2019"));
}

// Accepts repeatedly with one more field filled each time. Every attempt must name just the first
// field still empty and put the focus there, so the table's order is the order of the checks.
TEST_F(EditorActivitats, RequiredFieldsInOrderWithTheirNames) {
  Abrir(0);
  const struct {
    QWidget* campo;
    const char* texto;
    const char* nombre;
  } pasos[] = {{ed->Persona, "A", "Nom"},
               {ed->datainici, "01/01/2018", "Data inici"},
               {ed->datafi, "01/02/2018", "Data fi"},
               {ed->descripcio, "d", "Descripció"},
               {ed->resultat, "r", "Resultat / Lliurables"}};
  for (const auto& p : pasos) {
    guion.LimpiarRegistro();
    ed->AceptarExecute();
    ASSERT_EQ(Textos().size(), 1);
    EXPECT_EQ(Textos().at(0), QStringLiteral("El camp \"") + QString::fromUtf8(p.nombre) + QStringLiteral("\" no pot estar buit."));
    EXPECT_TRUE(p.campo->hasFocus()) << p.nombre;
    Escribir(p.campo, QString::fromUtf8(p.texto));
  }
  // The last field is filled after the final attempt, so no row may have reached the grid.
  EXPECT_TRUE(act->Cells(1, 1).isEmpty());
}

// Thirteen lines are offered to both memos: the description keeps the first twelve and the result
// the first six.
TEST_F(EditorActivitats, MemosKeepTheirLineLimits) {
  Abrir(0);
  QStringList l;
  for (int i = 1; i <= 13; ++i) l << QStringLiteral("linia %1").arg(i);
  ed->descripcio->setPlainText(l.join(u'\n'));
  EXPECT_EQ(ed->descripcio->toPlainText(), l.mid(0, 12).join(u'\n'));
  ed->resultat->setPlainText(l.join(u'\n'));
  EXPECT_EQ(ed->resultat->toPlainText(), l.mid(0, 6).join(u'\n'));
  // At the limit Enter no longer breaks the line.
  ed->resultat->setFocus();
  // The cursor goes to the end of the sixth line, where Enter would otherwise open a seventh.
  ed->resultat->moveCursor(QTextCursor::End);
  QTest::keyClick(ed->resultat, Qt::Key_Return);
  EXPECT_EQ(ed->resultat->toPlainText(), l.mid(0, 6).join(u'\n'));
}

// Enter in a field must move the focus without closing the dialog, whereas Escape closes it as
// rejected.
TEST_F(EditorActivitats, EscapeCancelsAndEnterMovesOn) {
  Abrir(0);
  ed->Persona->setFocus();
  QTest::keyClick(ed->Persona, Qt::Key_Return);
  EXPECT_FALSE(ed->Persona->hasFocus());
  EXPECT_TRUE(ed->isVisible());
  QTest::keyClick(ed->datainici, Qt::Key_Escape);
  EXPECT_FALSE(ed->isVisible());
  EXPECT_EQ(ed->result(), QDialog::Rejected);
}

// Uses a second form with a 2020 to 2021 project while the fixture's form keeps its own dates, to
// show that the grid handed over decides which project applies.
TEST_F(EditorActivitats, DatesComeFromTheFormThatHoldsTheGrid) {
  TFormularioPrueba otro;
  otro.dginiral->setText(QStringLiteral("01/01/2020"));
  otro.dgfinral->setText(QStringLiteral("31/12/2021"));
  // Opened by hand because the fixture's shortcut would hand over the fixture's own grid.
  ed = new TFGridActivitats(nullptr);
  AbrirEditor(*ed, otro.G(QStringLiteral("act")), 0);
  Escribir(ed->datainici, QStringLiteral("01/06/2019"));  // inside this form's project, not the other's
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("La data d'inici ha de ser posterior a la data d'inici del projecte.")});
  guion.LimpiarRegistro();
  Llenar(QStringLiteral("X"), QStringLiteral("01/06/2020"), QStringLiteral("31/12/2021"));
  ed->AceptarExecute();
  EXPECT_TRUE(Textos().isEmpty());
  EXPECT_EQ(otro.G(QStringLiteral("act"))->Cells(1, 1), QStringLiteral("X"));
  // The fixture's grid of the same name must stay untouched, which rules out a lookup by name in
  // the wrong form.
  EXPECT_TRUE(act->Cells(1, 1).isEmpty());
}

}  // namespace
