// The staff editors against test forms: unique names (the edited row left out), renames
// carried into every dependent grid, the details window's breakdown and dedication, the
// role editor, the staff expense amount, and two forms open at once.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTest>

#include "FormularioPrueba.h"
#include "dialogs/UFGridDetallPersonal.h"
#include "dialogs/UFGridPersonalPropi.h"
#include "dialogs/UFGridPersonalSimple.h"
#include "dialogs/UFGridRolActivitat.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/UDialogos.h"
#include "foundation/validation/UMensajes.h"

using namespace vorda;
using namespace vorda::test;

namespace {

// The message names the table by its full title, so the tests that expect a duplicate also pin
// that title.
const QString kDuplicado =
    QStringLiteral("Aquest nom ja existeix a la taula \"Dades de personal intern que participen al projecte\"");

// Base for the staff tests. Editors open in mode 0 to add and in mode 1 to edit the current row of
// the grid.
class EditorPersonal : public PruebaEditores {
 protected:
  std::unique_ptr<TFGridPersonalSimple> Simple(TStringAlignGrid* g, int modo, int fila = 1) {
    auto ed = std::make_unique<TFGridPersonalSimple>(&form);
    // The constructor took the form as parent. Detaching the editor leaves it to the unique_ptr,
    // and the form is then handed over explicitly through formulario.
    ed->setParent(nullptr);
    ed->formulario = &form;
    // The row has to be current before the editor opens, because editing works on the grid's
    // current row.
    g->setRow(fila);
    AbrirEditor(*ed, g, modo);
    return ed;
  }
};

// A refused name leaves both the grid and the typed text alone, so the user can correct it.
// Accepted names are inserted in order and the editor stays open for the next one.
TEST_F(EditorPersonal, AddRefusesADuplicateWhateverTheCaseAndSortsByName) {
  TStringAlignGrid* per = form.G(QStringLiteral("per"));
  Rellenar(per, {{"ANNA PUIG", "Tècnica"}});
  auto ed = Simple(per, 0);
  Escribir(ed->nom, QStringLiteral("Anna Puig"));
  Escribir(ed->provincia, QStringLiteral("Cap"));
  ed->AceptarExecute();
  EXPECT_EQ(Textos(), QStringList{kDuplicado});
  EXPECT_EQ(per->RowCount(), 2);
  EXPECT_EQ(ed->nom->text(), QStringLiteral("Anna Puig"));  // kept as typed
  guion.LimpiarRegistro();
  // Only the name is typed again: the post "Cap" is still there from the refused attempt, which is
  // why berta is stored with it.
  Escribir(ed->nom, QStringLiteral("berta"));
  ed->AceptarExecute();
  Escribir(ed->nom, QStringLiteral("Albert"));
  Escribir(ed->provincia, QStringLiteral("Enginyer"));
  ed->AceptarExecute();
  EXPECT_TRUE(Textos().isEmpty());
  EXPECT_TRUE(ed->isVisible());
  // Headings and three people, with no blank row left waiting, unlike the capital and declaration
  // grids.
  ASSERT_EQ(per->RowCount(), 4);
  // The order ignores case. A plain character comparison would put ANNA PUIG before Albert,
  // because capital N sorts before lower-case l.
  EXPECT_EQ(Fila(per, 1, 2), (QStringList{"Albert", "Enginyer"}));
  EXPECT_EQ(Fila(per, 2, 2), (QStringList{"ANNA PUIG", "Tècnica"}));
  EXPECT_EQ(Fila(per, 3, 2), (QStringList{"berta", "Cap"}));
}

// The cases run one after another on row 1. Keeping the name passes, changing just its case
// passes, and "joan" is refused because it matches row 2 when case is ignored.
TEST_F(EditorPersonal, EditLeavesTheEditedRowOutOfTheUniquenessCheck) {
  TStringAlignGrid* per = form.G(QStringLiteral("per"));
  Rellenar(per, {{"Anna Puig", "Tècnica"}, {"Joan", "Tècnic"}});
  struct Caso {
    const char* nombre;
    bool aceptado;
  } casos[] = {{"Anna Puig", true}, {"ANNA PUIG", true}, {"joan", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    guion.LimpiarRegistro();
    auto ed = Simple(per, 1, 1);
    Escribir(ed->nom, QString::fromUtf8(c.nombre));
    ed->AceptarExecute();
    // In edit mode an accepted change closes the editor, while a refusal keeps it open.
    EXPECT_EQ(ed->isVisible(), !c.aceptado);
    EXPECT_EQ(Textos(), c.aceptado ? QStringList{} : QStringList{kDuplicado});
    if (c.aceptado) EXPECT_EQ(per->Cells(0, 1), QString::fromUtf8(c.nombre));
  }
}

TEST_F(EditorPersonal, RenameReachesEveryDependentGridOfTheForm) {
  TStringAlignGrid* per = form.G(QStringLiteral("per"));
  Rellenar(per, {{"Joan", "Tècnic", "S", "1500", "cv", "3"}});
  Rellenar(form.G(QStringLiteral("rolActivitat")), {{"1", "Joan", "Cap"}, {"2", "Maria", "x"}});
  Rellenar(form.G(QStringLiteral("rolActivitatGes")), {{"1", "Joan", "Gestor"}});
  // Two rows share the name but not the post. The expense grids are matched on both, so the Becari
  // row must survive the rename untouched.
  Rellenar(form.G(QStringLiteral("dpc")), {{"Joan", "Tècnic", "R", "1", "100,00"}, {"Joan", "Becari", "R", "1", "5,00"}});
  Rellenar(form.G(QStringLiteral("dpcp")), {{"Joan", "Tècnic", "R", "1", "10,00"}});
  Rellenar(form.M(QStringLiteral("rolActivitatp")), {{"1", "Joan", "Extern"}});
  Rellenar(form.M(QStringLiteral("dpc2")), {{"Joan", "Tècnic", "R", "1", "1,00"}});
  auto ed = Simple(per, 1);
  Escribir(ed->nom, QStringLiteral("Joan B."));
  Escribir(ed->provincia, QStringLiteral("Director"));
  ed->AceptarExecute();
  EXPECT_FALSE(ed->isVisible());
  // The editor shows the name and the post. The other four columns of the person's row have to
  // survive the write as they were.
  EXPECT_EQ(Fila(per, 1, 6), (QStringList{"Joan B.", "Director", "S", "1500", "cv", "3"}));
  // The role grids carry no post and are matched by name, which sits in column 1 after the
  // activity number; the expense grids have it in column 0 and receive the new post too.
  EXPECT_EQ(form.G(QStringLiteral("rolActivitat"))->Cells(1, 1), QStringLiteral("Joan B."));
  EXPECT_EQ(form.G(QStringLiteral("rolActivitat"))->Cells(1, 2), QStringLiteral("Maria"));
  EXPECT_EQ(form.G(QStringLiteral("rolActivitatGes"))->Cells(1, 1), QStringLiteral("Joan B."));
  EXPECT_EQ(Fila(form.G(QStringLiteral("dpc")), 1, 2), (QStringList{"Joan B.", "Director"}));
  EXPECT_EQ(Fila(form.G(QStringLiteral("dpc")), 2, 2), (QStringList{"Joan", "Becari"}));
  EXPECT_EQ(Fila(form.G(QStringLiteral("dpcp")), 1, 2), (QStringList{"Joan B.", "Director"}));
  // The frame's grids belong to the participant's own staff.
  EXPECT_EQ(form.M(QStringLiteral("rolActivitatp"))->Cells(1, 1), QStringLiteral("Joan"));
  EXPECT_EQ(form.M(QStringLiteral("dpc2"))->Cells(0, 1), QStringLiteral("Joan"));
}

// The opposite direction of the previous test: the edit starts in the frame's staff grid, so the
// frame's dependent grids change and the form's Joan, a different person with the same name, does
// not.
TEST_F(EditorPersonal, RenameOfAParticipantsPersonStaysInTheFrame) {
  TStringAlignGrid* perp = form.M(QStringLiteral("perp"));
  Rellenar(perp, {{"Joan", "Tècnic"}});
  Rellenar(form.M(QStringLiteral("rolActivitatp")), {{"1", "Joan", "Extern"}});
  Rellenar(form.M(QStringLiteral("dpc2")), {{"Joan", "Tècnic", "R", "1", "1,00"}});
  Rellenar(form.G(QStringLiteral("rolActivitat")), {{"1", "Joan", "Cap"}});
  Rellenar(form.G(QStringLiteral("dpc")), {{"Joan", "Tècnic", "R", "1", "100,00"}});
  auto ed = Simple(perp, 1);
  Escribir(ed->nom, QStringLiteral("Pere"));
  ed->AceptarExecute();
  EXPECT_EQ(form.M(QStringLiteral("rolActivitatp"))->Cells(1, 1), QStringLiteral("Pere"));
  EXPECT_EQ(Fila(form.M(QStringLiteral("dpc2")), 1, 2), (QStringList{"Pere", "Tècnic"}));
  EXPECT_EQ(form.G(QStringLiteral("rolActivitat"))->Cells(1, 1), QStringLiteral("Joan"));
  EXPECT_EQ(form.G(QStringLiteral("dpc"))->Cells(0, 1), QStringLiteral("Joan"));
}

TEST_F(EditorPersonal, TwoFormsOpenAnEditorTouchesOnlyItsOwn) {
  TFormularioPrueba otro;
  // Both forms get identical rows, so a write into the wrong one would show up as a changed name
  // there.
  for (TFormularioPrueba* f : {&form, &otro}) {
    Rellenar(f->G(QStringLiteral("per")), {{"Joan", "Tècnic"}});
    Rellenar(f->G(QStringLiteral("rolActivitat")), {{"1", "Joan", "Cap"}});
    Rellenar(f->G(QStringLiteral("dpc")), {{"Joan", "Tècnic", "R", "1", "100,00"}});
  }
  // The editor finds its form through the grid it was given.
  TFGridPersonalSimple ed(nullptr);
  TStringAlignGrid* per = otro.G(QStringLiteral("per"));
  per->setRow(1);
  // No parent and no formulario are given; the grid is the one link to the form.
  AbrirEditor(ed, per, 1);
  Escribir(ed.nom, QStringLiteral("Joana"));
  ed.AceptarExecute();
  EXPECT_EQ(otro.G(QStringLiteral("per"))->Cells(0, 1), QStringLiteral("Joana"));
  EXPECT_EQ(otro.G(QStringLiteral("rolActivitat"))->Cells(1, 1), QStringLiteral("Joana"));
  EXPECT_EQ(otro.G(QStringLiteral("dpc"))->Cells(0, 1), QStringLiteral("Joana"));
  EXPECT_EQ(form.G(QStringLiteral("per"))->Cells(0, 1), QStringLiteral("Joan"));
  EXPECT_EQ(form.G(QStringLiteral("rolActivitat"))->Cells(1, 1), QStringLiteral("Joan"));
  EXPECT_EQ(form.G(QStringLiteral("dpc"))->Cells(0, 1), QStringLiteral("Joan"));
}

TEST_F(EditorPersonal, AFailedRowWriteIsReported) {
  TStringAlignGrid* per = form.G(QStringLiteral("per"));
  Rellenar(per, {{"Joan", "Tècnic"}, {"Pere", "Cap"}});
  auto ed = Simple(per, 1, 2);
  // Leaves the headings and Joan, so the editor still points at row 2, which no longer exists. The
  // write must fail with a message and keep the editor open, so the typed data is not lost.
  per->setRowCount(2);  // the edited row is gone meanwhile
  Escribir(ed->nom, QStringLiteral("Pau"));
  ed->AceptarExecute();
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("No s'ha pogut escriure la fila a la taula.")});
  EXPECT_TRUE(ed->isVisible());
}

// Adds a person with hours in several activities, so the details window has something to sum. Its
// tests may replace a grid's rows after SetUp, but they do so before opening the window that reads
// them.
class EditorDetall : public EditorPersonal {
 protected:
  void SetUp() override {
    per = form.G(QStringLiteral("per"));
    Rellenar(per, {{"Joan", "Tècnic", "", "", "", "4"}});
    per->setRow(1);
    Rellenar(form.G(QStringLiteral("act")), {{"1", "A"}, {"2", "B"}, {"3", "C"}});
    // The rows cover the cases of the sum: two entries for activity 1 that add up to 150, an
    // activity with zero hours that gets no line, and another person's hours that must not be
    // counted.
    Rellenar(form.G(QStringLiteral("dpc")), {{"Joan", "Tècnic", "R", "1", "100,00"},
                                             {"Joan", "Tècnic", "R", "1", "50,00"},
                                             {"Joan", "Tècnic", "R", "2", "0,00"},
                                             {"Pere", "Cap", "R", "3", "10,00"}});
    Rellenar(form.G(QStringLiteral("dpcp")), {{"Joan", "Tècnic", "R", "3", "600,00"}});
    Rellenar(form.G(QStringLiteral("rolActivitat")), {{"1", "Joan", "Dissenyador"}});
    // The project duration, used as the divisor together with the annual hours when the shares are
    // worked out.
    form.projdurada->setText(QStringLiteral("2"));
  }
  std::unique_ptr<TFGridDetallPersonal> Abrir(TStringAlignGrid* g) {
    // Built without a parent or formulario, so the window has to reach the form, and the grids it
    // sums, through the grid passed to AbrirEditor.
    auto d = std::make_unique<TFGridDetallPersonal>(nullptr);
    AbrirEditor(*d, g, 1);
    return d;
  }
  TStringAlignGrid* per = nullptr;
};

TEST_F(EditorDetall, BreakdownSumsTheHoursPerActivityWithTheRole) {
  auto d = Abrir(per);
  // The headings and one line: activity 1 with its hours added up.
  ASSERT_EQ(d->gridResDesPer->RowCount(), 2);
  EXPECT_EQ(Fila(d->gridResDesPer, 1, 4), (QStringList{"1", "Dissenyador", "150", ""}));
  EXPECT_EQ(d->tot1->text(), QStringLiteral("150"));
  // The second breakdown reads dpcp. Activity 3 has no role recorded for it yet, so that cell is
  // blank, and the share stays blank until the annual hours are known.
  EXPECT_EQ(Fila(d->gridResDesPerGes, 1, 4), (QStringList{"3", "", "600", ""}));
  EXPECT_EQ(d->tot3->text(), QStringLiteral("600"));
  // Typing the annual hours fills the shares at once: 600 / (2 x 1500) x 100 = 20.
  Escribir(d->Horas, QStringLiteral("1500"));
  EXPECT_EQ(d->Horas->text(), QStringLiteral("1.500,00"));
  // 150 / (2 x 1500) x 100 = 5.
  EXPECT_EQ(d->gridResDesPer->Cells(3, 1), QStringLiteral("5"));
  EXPECT_EQ(d->gridResDesPerGes->Cells(3, 1), QStringLiteral("20"));
}

// A refused annual-hours value empties the field and, with it, the shares computed from
// the previous value.
TEST_F(EditorDetall, ARefusedHoursValueEmptiesTheShares) {
  auto d = Abrir(per);
  Escribir(d->Horas, QStringLiteral("1500"));
  // The shares must be there first; otherwise finding them empty at the end would prove nothing.
  ASSERT_EQ(d->gridResDesPer->Cells(3, 1), QStringLiteral("5"));
  guion.LimpiarRegistro();
  Escribir(d->Horas, QStringLiteral("99999999"));
  // One message, not several: emptying the field and giving it back the focus must not set off a
  // second complaint.
  ASSERT_EQ(Textos().size(), 1);
  EXPECT_TRUE(d->Horas->text().isEmpty());
  EXPECT_TRUE(d->Horas->hasFocus());
  EXPECT_EQ(d->gridResDesPer->Cells(3, 1), QString());
  EXPECT_EQ(d->gridResDesPerGes->Cells(3, 1), QString());
}

TEST_F(EditorDetall, NothingToShowWhileLoadingOrWithoutHours) {
  // While the form is loading its grids may be half filled, so the window opens without computing
  // the breakdown.
  form.cargando = true;
  auto d = Abrir(per);
  EXPECT_TRUE(d->gridResDesPer->Cells(0, 1).isEmpty());
  form.cargando = false;
  // Rosa appears in no expense grid. The breakdown keeps one blank row under the headings and its
  // total reads 0.
  Rellenar(per, {{"Rosa", "Cap", "", "", "", "5"}});
  auto e = Abrir(per);
  EXPECT_EQ(e->gridResDesPer->RowCount(), 2);
  EXPECT_TRUE(e->gridResDesPer->Cells(0, 1).isEmpty());
  EXPECT_EQ(e->tot1->text(), QStringLiteral("0"));
}

TEST_F(EditorDetall, NoProjectDurationLeavesTheShareEmpty) {
  // A missing and a zero duration would both leave a divisor of zero. The share stays blank and no
  // message appears, since the user has done nothing wrong in this window.
  for (const char* duracion : {"", "0"}) {
    form.projdurada->setText(QString::fromUtf8(duracion));
    auto d = Abrir(per);
    Escribir(d->Horas, QStringLiteral("1500"));
    EXPECT_EQ(d->gridResDesPer->Cells(3, 1), QString()) << duracion;
    EXPECT_TRUE(guion.Mensajes().isEmpty());
  }
  // 1 / (3 x 1) x 100 gives 33,33: fractions show two decimals, while whole shares such as 5 and
  // 20 show none. The function is static, so the arithmetic can be checked without opening a
  // window.
  EXPECT_EQ(TFGridDetallPersonal::Dedicacion(1, QStringLiteral("3"), QStringLiteral("1")), QStringLiteral("33,33"));
  EXPECT_EQ(TFGridDetallPersonal::Dedicacion(1, QString(), QStringLiteral("1")), QString());
}

TEST_F(EditorDetall, NewHireBoxesExcludeEachOtherAndAreWritten) {
  auto d = Abrir(per);
  // Ticking one box clears the other, but both may be empty, as the second half shows. The grid
  // stores S, N or an empty cell accordingly.
  d->nova_cont_s->setChecked(true);
  d->nova_cont_n->setChecked(true);
  EXPECT_FALSE(d->nova_cont_s->isChecked());
  Escribir(d->Horas, QStringLiteral("1500"));
  Escribir(d->curriculum, QStringLiteral("a\nb"));
  d->AceptarExecute();
  EXPECT_FALSE(d->isVisible());
  // The line break in the curriculum is stored as a carriage return and line feed, the hours are
  // stored formatted, and the last column, which this window does not edit, keeps its 4.
  EXPECT_EQ(Fila(per, 1, 6), (QStringList{"Joan", "Tècnic", "N", "1.500,00", "a\r\nb", "4"}));
  auto e = Abrir(per);
  EXPECT_TRUE(e->nova_cont_n->isChecked());
  e->nova_cont_n->setChecked(false);
  e->AceptarExecute();
  EXPECT_EQ(per->Cells(2, 1), QString());
}

TEST_F(EditorDetall, AParticipantShowsOnlyItsOwnStaffBreakdown) {
  TStringAlignGrid* perp = form.M(QStringLiteral("perp"));
  Rellenar(perp, {{"Joan", "Tècnic"}});
  perp->setRow(1);
  // SetUp has already given the form's Joan 150 hours. Seeing 7 here proves that the hours come
  // from the frame's dpc2 and not from the namesake in the form.
  Rellenar(form.M(QStringLiteral("dpc2")), {{"Joan", "Tècnic", "R", "2", "7,00"}});
  auto d = Abrir(perp);
  EXPECT_EQ(Fila(d->gridResDesPer, 1, 3), (QStringList{"2", "", "7"}));
  EXPECT_TRUE(d->gridResDesPerGes->isHidden());
  EXPECT_TRUE(d->tot3->isHidden());
}

TEST_F(EditorDetall, RoleEditorRecordsTheRoleAtOnce) {
  auto d = Abrir(per);
  // The role editor works on the current line of the breakdown, so the line is chosen before the
  // grid is assigned.
  d->gridResDesPerGes->setRow(1);
  TFGridRolActivitat rol(d.get());
  // The link back to the details window, which knows the person the role belongs to; the breakdown
  // line itself holds just the activity, role, hours and share.
  rol.detallPersonal = d.get();
  rol.AsignarGrid(d->gridResDesPerGes, QStringLiteral("per"));
  rol.AsignarModo(1);
  Mostrar(&rol);
  // In this editor nom shows the activity number and provincia takes the role.
  EXPECT_EQ(rol.nom->text(), QStringLiteral("3"));
  rol.AceptarExecute();
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("El camp \"Rol en l'activitat\" no pot estar buit.")});
  Escribir(rol.provincia, QStringLiteral("Coordinador"));
  rol.AceptarExecute();
  EXPECT_FALSE(rol.isVisible());
  EXPECT_EQ(d->gridResDesPerGes->Cells(1, 1), QStringLiteral("Coordinador"));
  // The role goes into the breakdown and, in the same step, into the form's grid, where a row for
  // activity 3 and Joan did not exist before.
  EXPECT_EQ(Fila(form.G(QStringLiteral("rolActivitatGes")), 1, 3), (QStringList{"3", "Joan", "Coordinador"}));
  // Cancelling the details keeps the role; the next opening shows it.
  d->CancelarExecute();
  auto e = Abrir(per);
  EXPECT_EQ(e->gridResDesPerGes->Cells(1, 1), QStringLiteral("Coordinador"));
}

// The row is added first and the details open on it afterwards. Anna sorts before Joan and lands
// in row 1, so the window has to follow the row to its sorted place; otherwise the S would be
// written on Joan.
TEST_F(EditorDetall, AddingWithAdditionalDataOpensTheDetailsOnTheNewRow) {
  auto ed = Simple(per, 0);
  Escribir(ed->nom, QStringLiteral("Anna"));
  Escribir(ed->provincia, QStringLiteral("Cap"));
  QString vista;
  guion.AlDialogo([&](QDialog& d) {
    auto& det = static_cast<TFGridDetallPersonal&>(d);
    vista = det.Persona->text();
    det.nova_cont_s->setChecked(true);
    det.AceptarExecute();
  });
  ed->DadesAddicionalsExecute();
  EXPECT_EQ(vista, QStringLiteral("Anna"));
  ASSERT_EQ(per->RowCount(), 3);
  EXPECT_EQ(Fila(per, 1, 3), (QStringList{"Anna", "Cap", "S"}));
  EXPECT_EQ(per->Cells(0, 2), QStringLiteral("Joan"));
  // After the details close, the editor is empty and ready for another person.
  EXPECT_TRUE(ed->nom->text().isEmpty());
  EXPECT_TRUE(guion.Errores().isEmpty());
}

TEST_F(EditorDetall, BreakdownRowsAreDrawnWithTheirColours) {
  // Replaces the rows of SetUp so that two activities have hours, which gives one current line and
  // one other to compare.
  Rellenar(form.G(QStringLiteral("dpc")), {{"Joan", "Tècnic", "R", "1", "100,00"}, {"Joan", "Tècnic", "R", "2", "5,00"}});
  auto d = Abrir(per);
  TStringAlignGrid* g = d->gridResDesPer;
  ASSERT_EQ(g->RowCount(), 3);
  g->setRow(2);
  const QImage img = g->viewport()->grab().toImage();
  auto color = [&](int col, int fila) {
    // Cells counts the headings as row 0 but the model does not, hence the minus one. The sample
    // is taken three pixels in from the bottom right corner, clear of the border and away from the
    // text.
    const QRect r = g->visualRect(g->model()->index(fila - 1, col));
    return QColor(img.pixel(r.right() - 3, r.bottom() - 3));
  };
  EXPECT_EQ(color(0, 1), QColor(Qt::white));
  EXPECT_EQ(color(1, 1), QColor(0xFE, 0xF4, 0xCD));
  EXPECT_EQ(color(1, 2), QColor(0xE6, 0xE3, 0xFB));
  const QRect r = g->visualRect(g->model()->index(0, 1));
  EXPECT_EQ(QColor(img.pixel(r.right(), r.center().y())), QColor(Qt::black));  // the cell's border
}

// Derives from EditorPersonal and not from EditorDetall, so its tests start without the rows that
// SetUp loads there.
class EditorPropi : public EditorPersonal {};

TEST_F(EditorPropi, AmountIsHoursTimesCostPerHour) {
  TStringAlignGrid* dpc = form.G(QStringLiteral("dpc"));
  TFGridPersonalPropi ed(nullptr);
  ed.formulario = &form;
  AbrirEditor(ed, dpc, 0);
  const struct {
    const char* horas;
    const char* coste;
    const char* importe;
  } casos[] = {{"7,5", "20", "150,00"}, {"100", "25,5", "2.550,00"}, {"100", "", "0,00"}};
  for (const auto& c : casos) {
    // The amount follows on leaving the fields: 7,5 x 20 = 150,00 and 100 x 25,5 = 2.550,00. A
    // blank cost counts as zero and gives 0,00.
    Escribir(ed.Horas, QString::fromUtf8(c.horas));
    Escribir(ed.CosteHoras, QString::fromUtf8(c.coste));
    EXPECT_EQ(ed.Importe->text(), QString::fromUtf8(c.importe)) << c.horas << " " << c.coste;
  }
  // Required fields: the person's pick button takes the focus.
  guion.LimpiarRegistro();
  // The last case left 100 hours and no cost, so this gives the 2.000,00 stored in the row at the
  // end.
  Escribir(ed.CosteHoras, QStringLiteral("20"));
  ed.AceptarExecute();
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("El camp \"Nom de la persona\" no pot estar buit.")});
  // Persona is filled by picking, not typing, so CompoFoco, its button, is where the focus can go.
  EXPECT_TRUE(ed.Persona->CompoFoco()->hasFocus());
  ed.Persona->setText(QStringLiteral("Joan"));
  ed.CargoPersona->setText(QStringLiteral("Tècnic"));
  ed.recerca->setText(QStringLiteral("R"));
  ed.nactivitat->setText(QStringLiteral("1"));
  ed.AceptarExecute();
  EXPECT_EQ(Fila(dpc, 1, 8), (QStringList{"Joan", "Tècnic", "R", "1", "100,00", "20,00", "2.000,00", ""}));
}

TEST_F(EditorPropi, NumberFieldsTypingAndLimits) {
  TFGridPersonalPropi ed(nullptr);
  ed.formulario = &form;
  AbrirEditor(ed, form.G(QStringLiteral("dpc")), 0);
  // Keys typed one by one are filtered: the second comma, the minus sign and the letter are
  // dropped, and 3,52 remains.
  Teclear(ed.Horas, QStringLiteral("3,5,2-a"));
  EXPECT_EQ(ed.Horas->text(), QStringLiteral("3,52"));
  Escribir(ed.Horas, QStringLiteral("1234,5"));
  EXPECT_EQ(ed.Horas->text(), QStringLiteral("1.234,50"));
  ed.Horas->setFocus();
  EXPECT_EQ(ed.Horas->text(), QStringLiteral("1234,50"));
  // Beyond what 7 characters with two decimals hold.
  guion.LimpiarRegistro();
  Escribir(ed.Horas, QStringLiteral("9999999"));
  ASSERT_EQ(Textos().size(), 1);
  // Just the start of the message is compared, so the test does not depend on how the limit is
  // printed.
  EXPECT_TRUE(Textos().at(0).startsWith(QStringLiteral("El valor introduït ha de ser menor o igual que ")));
  EXPECT_TRUE(ed.Horas->text().isEmpty());
  EXPECT_TRUE(ed.Horas->hasFocus());
}

TEST_F(EditorPropi, HelpButtonShowsItsHelpText) {
  TFGridPersonalPropi ed(nullptr);
  ed.formulario = &form;
  AbrirEditor(ed, form.G(QStringLiteral("dpc")), 0);
  QString vista;
  // The script does nothing but read the window's title and size. It is queued before the click
  // because the help opens during it.
  guion.AlDialogo([&](QDialog& a) {
    vista = a.windowTitle() + QStringLiteral(" %1x%2").arg(a.height()).arg(a.width());
  });
  ed.BitBtn2->click();
  EXPECT_EQ(vista, QStringLiteral("Ajuda 250x300"));
}

TEST_F(EditorPropi, PersonPickerFillsNameAndPostFromTheStaffGrid) {
  // The expense grid belongs to the frame, so the picker has to list the frame's staff. The form's
  // Joan is there to show up if the wrong staff grid were used.
  Rellenar(form.M(QStringLiteral("perp")), {{"Pere", "Cap"}, {"Rosa", "Tècnica"}});
  Rellenar(form.G(QStringLiteral("per")), {{"Joan", "Tècnic"}});
  TFGridPersonalPropi ed(nullptr);
  ed.formulario = &form;
  AbrirEditor(ed, form.M(QStringLiteral("dpc2")), 0);
  guion.AlDialogo([&](QDialog& d) {
    auto* g = d.findChild<TStringAlignGrid*>(QStringLiteral("StringGrid1"));
    g->setRow(2);
    // The slot is called by its name as text, so renaming it would still compile and would show up
    // here as a failure at run time.
    QMetaObject::invokeMethod(&d, "aceptarExecute");
  });
  ed.Persona->CompoFoco()->click();
  EXPECT_EQ(ed.Persona->text(), QStringLiteral("Rosa"));
  EXPECT_EQ(ed.CargoPersona->text(), QStringLiteral("Tècnica"));
}

}  // namespace
