// The grid actions of the form and the frame on a filled application, each read back from
// the saved file: the activity deletion across two companies, entities by key, staff,
// pre-conditions, declaration grids with totals, capital, Enter and double click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QToolBar>
#include <QTest>

#include "dialogs/UEditorFila.h"
#include "dialogs/UFGridDetallPersonal.h"
#include "form/UCatalogoZEK.h"
#include "form/UZEK.h"
#include "form/UZEKDibujo.h"
#include "form/UZEKEmpresas.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/GrupoEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/Uoperaciones_grids.h"
#include "tests/form/Formulario.h"
#include "tests/form/Relleno.h"

using namespace vorda;

namespace {

// Base of the grid tests: it fills grids straight through their data and reads them back as
// strings. Row 0 is the header, so data starts at row 1 and a grid with three data rows has a
// RowCount of 4. An empty grid keeps one blank row and so counts 2. The key of a row is the cell
// after its last column.
class Acciones : public test::Formulario {
 protected:
  // A grid's rows as "c0|c1|...|key".
  static QStringList Filas(TStringAlignGrid* g) {
    QStringList r;
    for (int f = 1; f < g->RowCount(); ++f) {
      QStringList c;
      for (int k = 0; k <= g->ColCount(); ++k) c << g->Cells(k, f);
      r << c.join(u'|');
    }
    return r;
  }
  // A blank row gives an empty string, so an empty grid yields a list of one empty string and not
  // an empty list.
  static QStringList Columna(TStringAlignGrid* g, int c) {
    QStringList r;
    for (int f = 1; f < g->RowCount(); ++f) r << g->Cells(c, f);
    return r;
  }
  // Replaces whatever the grid held: the count is set to the rows plus the header, and each row is
  // then written in full. A row lists its cells and ends with its key, so an activity has seven
  // cells and then "A1".
  static void Poner(TStringAlignGrid* g, const QList<QStringList>& filas) {
    g->Datos()->setRowCount(int(filas.size()) + 1);
    for (int r = 0; r < filas.size(); ++r) g->Datos()->setFila(r + 1, filas[r]);
  }
  // Three activities and breakdown rows for each (activity in `col`, amount `imp`).
  static void Desgloses(TStringAlignGrid* g, int col, int imp, const QString& etiqueta) {
    // For activity a the row gets the label followed by a, the number a in the activity column, a
    // hundred times a as amount and the key "K" plus a. With label "a", column 2 and amount column
    // 3, row 2 reads a2, empty, 2, 200,00, and the three amounts add up to 600,00.
    QList<QStringList> filas;
    for (int a = 1; a <= 3; ++a) {
      QStringList c;
      for (int k = 0; k < g->ColCount(); ++k) c << QString();
      c[0] = etiqueta + QString::number(a);
      // Written after the label, so with column 0 the activity number replaces it; rolActivitat is
      // filled that way.
      c[col] = QString::number(a);
      // A negative amount column means that the grid has no amounts.
      if (imp >= 0) c[imp] = QStringLiteral("%1,00").arg(a * 100);
      c << QStringLiteral("K%1").arg(a);
      filas << c;
    }
    Poner(g, filas);
  }
  // The first cell is the activity's number, which the breakdown rows repeat in their activity
  // column. Deleting an activity has to keep the two in step.
  static void Actividades(TFZEK& f) {
    Poner(f.Rejilla(QStringLiteral("act")),
          {{"1", "Disseny", "01/02/2019", "30/06/2019", "5", "d", "r", "A1"},
           {"2", "Prototip", "01/07/2019", "31/12/2019", "6", "d", "r", "A2"},
           {"3", "Proves", "01/01/2020", "31/12/2020", "12", "d", "r", "A3"}});
  }
};

TEST_F(Acciones, DeletingAnActivityCascadesIntoEveryBreakdownOfTheApplicantAndTwoCompanies) {
  {
    auto f = Abrir();
    test::RellenarFormulario(*f, 2);
    // Comes after the general filling, so the grid holds exactly these three activities whatever
    // was there before.
    Actividades(*f);
    for (int k = 1; k <= 2; ++k) {
      test::AgregarEmpresa(*f, k, 2);
      TFrame_empresas* m = f->Frame();
      Desgloses(m->Rejilla(QStringLiteral("dpc2")), 3, 6, QStringLiteral("p"));
      Desgloses(m->Rejilla(QStringLiteral("dcd3")), 3, 5, QStringLiteral("c"));
      Desgloses(m->Rejilla(QStringLiteral("ddv")), 1, 2, QStringLiteral("v"));
      // The frame shows one company at a time, so its breakdowns must be stored before the next
      // turn puts another company into it.
      f->GuardarExecute(true);
    }
    Desgloses(f->Rejilla(QStringLiteral("dpc")), 3, 6, QStringLiteral("p"));
    Desgloses(f->Rejilla(QStringLiteral("dad")), 2, 3, QStringLiteral("a"));
    Desgloses(f->Rejilla(QStringLiteral("daud")), 1, 2, QStringLiteral("u"));
    Desgloses(f->Rejilla(QStringLiteral("rolActivitat")), 0, -1, QStringLiteral(""));
    // Company 1 is shown before the deletion so that the check after it can tell whether the walk
    // over the companies came back to it.
    test::SeleccionarEmpresa(*f, 1);
    // Drops the messages of the preparation, so that entry 0 below is the deletion question.
    guion_.LimpiarRegistro();

    // The action works on the current row, here activity 2, the middle one: one activity before it
    // keeps its number and one after it must be renumbered.
    f->Rejilla(QStringLiteral("act"))->setRow(2);
    guion_.Responder(QMessageBox::Yes);
    // The company shown, when it differs from its annex, is asked about before the walk.
    guion_.Responder(QMessageBox::Yes);
    f->AccionRejilla(QStringLiteral("act"), QStringLiteral("eliminar"));
    // At least one and not exactly one, because the question about the company shown appears only
    // when it differs from its stored annex.
    ASSERT_GE(guion_.Mensajes().size(), 1);
    EXPECT_TRUE(guion_.Errores().isEmpty()) << guion_.Errores().join(u'\n').toStdString();
    EXPECT_EQ(guion_.Mensajes()[0].texto,
              QStringLiteral("Aquest canvi suposa esborrar les dades introduides a l'activitat 2 i els seus "
                             "desglossaments associats, desitja continuar?"));
    // The rows held 100, 200 and 300; without activity 2 the total is 100 + 300 = 400.
    EXPECT_EQ(f->Edit(QStringLiteral("Imp2"))->text(), QStringLiteral("400,00"));
    // The company shown before is shown again.
    EXPECT_EQ(f->Frame()->Edit(QStringLiteral("fitxempnum"))->text(), QStringLiteral("1"));
    f->GuardarSolicitud();
  }
  auto f = Abrir();
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("act")), 0), (QStringList{"1", "2"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("act")), 1), (QStringList{"Disseny", "Proves"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("dpc")), 0), (QStringList{"p1", "p3"}));
  // The row of the old activity 3 survives as p3 but now points to activity 2, in step with the
  // renumbered activities grid. Removing rows without this shift would leave p3 pointing to an
  // activity that no longer exists.
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("dpc")), 3), (QStringList{"1", "2"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("dad")), 2), (QStringList{"1", "2"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("daud")), 0), (QStringList{"u1", "u3"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("daud")), 1), (QStringList{"1", "2"}));
  // Column 0 is the activity here, so the removal and the renumbering show in the same column.
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("rolActivitat")), 0), (QStringList{"1", "2"}));
  for (int k = 1; k <= 2; ++k) {
    // Selecting a company loads its stored annex into the frame, so these checks read what the
    // walk wrote for companies that were not on screen as well.
    test::SeleccionarEmpresa(*f, k);
    TFrame_empresas* m = f->Frame();
    EXPECT_EQ(Columna(m->Rejilla(QStringLiteral("dpc2")), 0), (QStringList{"p1", "p3"})) << k;
    EXPECT_EQ(Columna(m->Rejilla(QStringLiteral("dpc2")), 3), (QStringList{"1", "2"})) << k;
    EXPECT_EQ(Columna(m->Rejilla(QStringLiteral("dcd3")), 3), (QStringList{"1", "2"})) << k;
    EXPECT_EQ(Columna(m->Rejilla(QStringLiteral("ddv")), 0), (QStringList{"v1", "v3"})) << k;
    EXPECT_EQ(m->Edit(QStringLiteral("Imp2"))->text(), QStringLiteral("400,00")) << k;
  }
}

TEST_F(Acciones, AnswerNoToTheActivityQuestionChangesNothing) {
  auto f = Abrir();
  Actividades(*f);
  Desgloses(f->Rejilla(QStringLiteral("dpc")), 3, 6, QStringLiteral("p"));
  f->Rejilla(QStringLiteral("act"))->setRow(1);
  guion_.Responder(QMessageBox::No);
  f->AccionRejilla(QStringLiteral("act"), QStringLiteral("eliminar"));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("act")), 0), (QStringList{"1", "2", "3"}));
  // The header and the three untouched breakdown rows.
  EXPECT_EQ(f->Rejilla(QStringLiteral("dpc"))->RowCount(), 4);
}

TEST_F(Acciones, EntityRenamedAndDeletedByKeyInEveryCompany) {
  {
    auto f = Abrir();
    test::RellenarFormulario(*f, 1);
    Actividades(*f);
    // The last cell is the entity's key. The breakdown rows below repeat it, and it ties a row to
    // its entity while the name in column 0 changes.
    Poner(f->Rejilla(QStringLiteral("aep")), {{"Entitat A", "x", "y", "z", "E1"}, {"Entitat B", "x", "y", "z", "E2"}});
    Poner(f->Rejilla(QStringLiteral("dcd2")),
          {{"Entitat A", "a", "b", "1", "c", "100,00", "E1"}, {"Entitat B", "a", "b", "1", "c", "50,00", "E2"}});
    for (int k = 1; k <= 2; ++k) {
      test::AgregarEmpresa(*f, k, 1);
      Poner(f->Frame()->Rejilla(QStringLiteral("dcd3")),
            {{"Entitat A", "a", "b", "1", "c", "10,00", "E1"}, {"Entitat B", "a", "b", "2", "c", "5,00", "E2"}});
      f->GuardarExecute(true);
    }
    // Rename B through its editor.
    f->Rejilla(QStringLiteral("aep"))->setRow(2);
    // The handler is set before the action because the editor is modal: it runs while the dialog
    // is open and must close it, here by accepting. The cast holds because the action under test
    // opens a row editor.
    guion_.AlDialogo([](QDialog& d) {
      auto& e = static_cast<TFEditorFila&>(d);
      // Takes the first edit that the user could type in, which for this editor is the entity's
      // name.
      for (TPBEditEx* c : e.findChildren<TPBEditEx*>())
        if (c->isVisible() && c->isEnabled()) {
          c->setText(QStringLiteral("Entitat Beta"));  // the editor writes it in capitals
          break;
        }
      e.AceptarExecute();
    });
    f->AccionRejilla(QStringLiteral("aep"), QStringLiteral("editar"));
    EXPECT_EQ(f->Rejilla(QStringLiteral("aep"))->Cells(0, 2), QStringLiteral("ENTITAT BETA"));
    // The breakdown row with key E2 took the new name without being edited itself, and in capitals
    // like the entity.
    EXPECT_EQ(f->Rejilla(QStringLiteral("dcd2"))->Cells(0, 2), QStringLiteral("ENTITAT BETA"));
    // Delete A: asked once, gone everywhere.
    f->Rejilla(QStringLiteral("aep"))->setRow(1);
    guion_.LimpiarRegistro();
    guion_.Responder(QMessageBox::Yes);
    f->AccionRejilla(QStringLiteral("aep"), QStringLiteral("eliminar"));
    // One question covers the applicant's grid and both companies; a second message would mean
    // that the walk asks again for each company.
    EXPECT_EQ(guion_.Mensajes().size(), 1);
    // Of 100 and 50 the row of the deleted entity took 100 with it. In each company 10 and 5
    // become 5 in the same way.
    EXPECT_EQ(f->Edit(QStringLiteral("Imp3"))->text(), QStringLiteral("50,00"));
    f->GuardarSolicitud();
  }
  auto f = Abrir();
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("aep")), 0), (QStringList{"ENTITAT BETA"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("dcd2")), 0), (QStringList{"ENTITAT BETA"}));
  for (int k = 1; k <= 2; ++k) {
    test::SeleccionarEmpresa(*f, k);
    EXPECT_EQ(Columna(f->Frame()->Rejilla(QStringLiteral("dcd3")), 0), (QStringList{"ENTITAT BETA"})) << k;
    EXPECT_EQ(f->Frame()->Edit(QStringLiteral("Imp5"))->text(), QStringLiteral("5,00")) << k;
  }
}

// Shows that the walk over the companies leaves alone those that do not name the entity. Company 2
// gets a field that the frame does not know, and its digest before and after tells whether the
// annex was written again.
TEST_F(Acciones, RenamingAnEntityStoresOnlyTheCompaniesThatNameIt) {
  const QString aliena = QStringLiteral("campo_no_del_marc");
  QString digestAntes;
  {
    auto f = Abrir();
    test::RellenarFormulario(*f, 1);
    Actividades(*f);
    Poner(f->Rejilla(QStringLiteral("aep")), {{"Entitat A", "x", "y", "z", "E1"}, {"Entitat B", "x", "y", "z", "E2"}});
    Poner(f->Rejilla(QStringLiteral("dcd2")), {{"Entitat B", "a", "b", "1", "c", "50,00", "E2"}});
    // Company 1 names Entitat B, the one that is renamed, and company 2 names Entitat A alone.
    const QList<QStringList> dcd3[] = {{{"Entitat B", "a", "b", "1", "c", "5,00", "E2"}},
                                       {{"Entitat A", "a", "b", "1", "c", "7,00", "E1"}}};
    for (int k = 1; k <= 2; ++k) {
      test::AgregarEmpresa(*f, k, 1);
      Poner(f->Frame()->Rejilla(QStringLiteral("dcd3")), dcd3[k - 1]);
      f->GuardarExecute(true);
    }
    // Company 1 goes back on screen, so company 2 is reached through its annex and not through the
    // frame.
    test::SeleccionarEmpresa(*f, 1);
    // Company 2 holds a value the frame would not write back: storing it again loses it.
    TXMLAnexoType segunda = zek::AnexoEmpresa(f->AnexosEmpresas, 2);
    AgregarCampo(segunda.Datos_anexo().Campos(), aliena, QStringLiteral("x"));
    // Taken after the foreign field was added and before the rename, so it stands for the exact
    // content that must survive.
    digestAntes = zek::DigestoAnexo(segunda);
    f->GuardarSolicitud();

    f->Rejilla(QStringLiteral("aep"))->setRow(2);
    guion_.AlDialogo([](QDialog& d) {
      auto& e = static_cast<TFEditorFila&>(d);
      for (TPBEditEx* c : e.findChildren<TPBEditEx*>())
        if (c->isVisible() && c->isEnabled()) {
          c->setText(QStringLiteral("Entitat Beta"));
          break;
        }
      e.AceptarExecute();
    });
    // The company shown is asked about before the walk.
    guion_.Responder(QMessageBox::Yes);
    f->AccionRejilla(QStringLiteral("aep"), QStringLiteral("editar"));
    EXPECT_TRUE(guion_.Errores().isEmpty()) << guion_.Errores().join(u'\n').toStdString();
    f->GuardarSolicitud();
  }
  // Read from the file and not through a form, as the frame would not show the foreign field.
  const TDocumentoSolicitud d = LeerFicheroSolicitud(QStringLiteral("Prova"));
  const TXMLAnexosType anexos = d.Solicitud().Datos().Anexos();
  const TXMLAnexoType primera = zek::AnexoEmpresa(anexos, 1), segunda = zek::AnexoEmpresa(anexos, 2);
  // value() gives an empty row or string when the table has none, so a missing rename fails the
  // comparison and does not crash.
  EXPECT_EQ(LeerFilas(BuscarTabla(primera.Datos_anexo().Tablas(), QStringLiteral("dcd3"))).value(0).value(0),
            QStringLiteral("ENTITAT BETA"));
  // Equal digests mean that the foreign field is still there: storing the company from the frame
  // would have dropped it and changed the digest.
  EXPECT_EQ(zek::DigestoAnexo(segunda), digestAntes);
  // Not renamed there, since it never named the entity.
  EXPECT_EQ(LeerFilas(BuscarTabla(segunda.Datos_anexo().Tablas(), QStringLiteral("dcd3"))).value(0).value(0),
            QStringLiteral("Entitat A"));
}

TEST_F(Acciones, AdditionalStaffDataOpensTheEditorAndStoresWhatItReturns) {
  // One case for the form's staff grid and one for the frame's, run through the same steps. The
  // flag decides where the action and the grid are looked up and whether a company has to be
  // stored.
  struct Caso {
    bool marco;
    const char* accion;
    const char* rejilla;
  };
  for (const Caso& c : {Caso{false, "per_editar_addicional", "per"}, Caso{true, "perp_editar_addicional", "perp"}}) {
    SCOPED_TRACE(c.accion);
    {
      auto f = Abrir();
      Actividades(*f);
      if (c.marco) test::AgregarEmpresa(*f, 1, 1);
      TFrame_empresas* m = f->Frame();
      QAction* a = c.marco ? qobject_cast<QAction*>(m->BuscarComponente(QString::fromLatin1(c.accion)))
                           : f->Accion(QString::fromLatin1(c.accion));
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->text(), QStringLiteral("Dades addicionals"));
      TStringAlignGrid* g = c.marco ? m->Rejilla(QString::fromLatin1(c.rejilla)) : f->Rejilla(QString::fromLatin1(c.rejilla));
      // An empty staff grid: nothing opens.
      Poner(g, {{"", "", "", "", "", ""}});
      guion_.LimpiarRegistro();
      a->trigger();
      // The grid does have a row, but a blank one, and that counts as no person to edit.
      EXPECT_TRUE(guion_.Dialogos().isEmpty());
      Poner(g, {{"Anna", "Cap", "", "", "", "P1"}, {"Pere", "Tec", "", "", "", "P2"}});
      // The second person is current, so an editor loaded from the first row would fail the name
      // check in the handler.
      g->setRow(2);
      guion_.AlDialogo([](QDialog& d) {
        auto& e = static_cast<TFGridDetallPersonal&>(d);
        EXPECT_EQ(e.Persona->text(), QStringLiteral("Pere"));
        // Each of the three inputs ends in a column of its own: this tick as "S" in column 2, the
        // hours in column 3 and the text in column 4.
        e.nova_cont_s->setChecked(true);
        e.Horas->setText(QStringLiteral("1500"));
        e.curriculum->setPlainText(QStringLiteral("Enginyer"));
        e.AceptarExecute();
      });
      a->trigger();
      ASSERT_EQ(guion_.Dialogos().size(), 1);
      EXPECT_TRUE(guion_.Errores().isEmpty()) << guion_.Errores().join(u'\n').toStdString();
      EXPECT_EQ(g->Cells(3, 2), QStringLiteral("1500"));
      // A frame grid belongs to the company, which has to be stored before the file is written;
      // the form's own grid goes straight with the application.
      if (c.marco) f->GuardarExecute(true);
      f->GuardarSolicitud();
    }
    auto f = Abrir();
    if (c.marco) test::SeleccionarEmpresa(*f, 1);
    TStringAlignGrid* g = c.marco ? f->Frame()->Rejilla(QString::fromLatin1(c.rejilla))
                                  : f->Rejilla(QString::fromLatin1(c.rejilla));
    // The empty first entry shows that Anna's row was left alone and that the data went to Pere's.
    EXPECT_EQ(Columna(g, 3), (QStringList{"", "1500"}));
    EXPECT_EQ(Columna(g, 4), (QStringList{"", "Enginyer"}));
    EXPECT_EQ(Columna(g, 2), (QStringList{"", "S"}));
    EXPECT_EQ(g->Cells(0, 2), QStringLiteral("Pere"));
  }
}

TEST_F(Acciones, StaffDeletionTakesTheBreakdownsAndRolesOfThePerson) {
  {
    auto f = Abrir();
    Actividades(*f);
    Poner(f->Rejilla(QStringLiteral("per")), {{"Anna", "Cap", "No", "1000", "cv", "P1"}, {"Pere", "Tec", "No", "800", "cv", "P2"}});
    // These rows and those of rolActivitat have empty keys, so the person's rows have to be
    // recognised by their cells and not by the key P1.
    Poner(f->Rejilla(QStringLiteral("dpc")), {{"Anna", "Cap", "R", "1", "10", "10,00", "100,00", ""},
                                              {"Pere", "Tec", "R", "1", "10", "20,00", "200,00", ""}});
    Poner(f->Rejilla(QStringLiteral("rolActivitat")), {{"1", "Anna", "Cap", ""}, {"1", "Pere", "Tec", ""}});
    f->Rejilla(QStringLiteral("per"))->setRow(1);
    guion_.Responder(QMessageBox::Yes);
    f->AccionRejilla(QStringLiteral("per"), QStringLiteral("eliminar"));
    // The two rows added up to 300; Anna's 100 left with her.
    EXPECT_EQ(f->Edit(QStringLiteral("Imp2"))->text(), QStringLiteral("200,00"));
    f->GuardarSolicitud();
  }
  auto f = Abrir();
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("per")), 0), (QStringList{"Pere"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("dpc")), 0), (QStringList{"Pere"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("rolActivitat")), 1), (QStringList{"Pere"}));
}

TEST_F(Acciones, PreconditionsShowTheirMessageAndOpenNoEditor) {
  auto f = Abrir();
  // Unticked so that the ddg action below meets its own condition, that of being the project's
  // leader.
  f->Casilla(QStringLiteral("sieranet"))->setChecked(false);
  struct Caso {
    const char* rejilla;
    bool marco;
    const char* mensaje;
  };
  const QString a = QStringLiteral(
      "Per tal de poder introduir aquest quadre, primerament cal que consigni l'apartat \"Activitats\"");
  const QString p = QStringLiteral(
      "Per tal de poder introduir aquest desglossament, primerament cal que consigni l'apartat \"Personal intern\"");
  const QString l = QStringLiteral(
      "Per tal de poder introduir aquest quadre, ha de ser l'empresa líder del projecte presentat a la convocatòria "
      "ERANET");
  // No activities are entered yet, so each of these grids stops at that condition. The flag is
  // passed on to the action and picks the frame's grid.
  for (const auto& [rejilla, marco, esperado] : QList<std::tuple<QString, bool, QString>>{
           {"dpc", false, a}, {"dpcp", false, a}, {"dcd2", false, a}, {"dmi", false, a}, {"dpc2", true, a},
           {"dcd3", true, a}}) {
    guion_.LimpiarRegistro();
    f->AccionRejilla(rejilla, QStringLiteral("nuevo"), marco);
    // Exactly one message: the action must stop at the first condition that fails and not go on to
    // report the next.
    ASSERT_EQ(guion_.Mensajes().size(), 1) << rejilla.toStdString();
    EXPECT_EQ(guion_.Mensajes()[0].texto, esperado) << rejilla.toStdString();
    EXPECT_TRUE(guion_.Dialogos().isEmpty());
  }
  // With the activities in place, dpc and dpcp get past the first condition and stop at the
  // second, as the internal staff grid is still empty.
  Actividades(*f);
  for (const auto& [rejilla, esperado] :
       QList<std::pair<QString, QString>>{{"dpc", p}, {"dpcp", p}, {"ddg", l}}) {
    guion_.LimpiarRegistro();
    f->AccionRejilla(rejilla, QStringLiteral("nuevo"));
    ASSERT_EQ(guion_.Mensajes().size(), 1) << rejilla.toStdString();
    EXPECT_EQ(guion_.Mensajes()[0].texto, esperado) << rejilla.toStdString();
  }
  // With the activities there, the editor opens (cancelled here) and nothing changes.
  guion_.LimpiarRegistro();
  // The dialog is modal, so the answer is set first; Rejected closes it as the user's cancel
  // would.
  guion_.AlDialogo(QDialog::Rejected);
  f->AccionRejilla(QStringLiteral("dad"), QStringLiteral("nuevo"));
  EXPECT_TRUE(guion_.Mensajes().isEmpty());
  EXPECT_EQ(guion_.Dialogos(), QStringList{QStringLiteral("Desglossament de les altres despeses")});
}

TEST_F(Acciones, DeleteOfABreakdownRowRefreshesItsTotalAndIsSaved) {
  {
    auto f = Abrir();
    Actividades(*f);
    Desgloses(f->Rejilla(QStringLiteral("dad")), 2, 3, QStringLiteral("a"));
    f->Rejilla(QStringLiteral("dad"))->setRow(1);
    f->AccionRejilla(QStringLiteral("dad"), QStringLiteral("eliminar"));
    // Removing a single breakdown row asks nothing, unlike removing an activity or an entity that
    // other rows depend on.
    EXPECT_TRUE(guion_.Mensajes().isEmpty());
    // The rows held 100, 200 and 300, and row 1 is gone: 200 + 300 = 500.
    EXPECT_EQ(f->Edit(QStringLiteral("Imp4"))->text(), QStringLiteral("500,00"));
    f->GuardarSolicitud();
  }
  auto f = Abrir();
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("dad")), 0), (QStringList{"a2", "a3"}));
}

TEST_F(Acciones, DeclarationGridRowsDeletedKeepTheirTotals) {
  auto f = Abrir();
  TFrame_empresas* m = f->Frame();
  TStringAlignGrid* g = m->Rejilla(QStringLiteral("mem2_7"));
  QStringList r1, r2;
  // Column c holds c in the first row and ten times c in the second, so a total tells both which
  // row was left and which column was added up.
  for (int c = 0; c < 11; ++c) {
    r1 << QStringLiteral("%1,00").arg(c);
    r2 << QStringLiteral("%1,00").arg(c * 10);
  }
  // The string appended to each list is the empty key after the eleven cells.
  Poner(g, {r1 << QString(), r2 << QString()});
  g->setRow(1);
  // The last argument picks the frame's grid; the form has a mem2_7 of its own.
  f->AccionRejilla(QStringLiteral("mem2_7"), QStringLiteral("eliminar"), true);
  EXPECT_EQ(g->RowCount(), 2);
  // In these totals the end of the name is the column added up: column 4 of the remaining row is 4
  // x 10 = 40, and column 9 is 90.
  EXPECT_EQ(m->Edit(QStringLiteral("mem2_7_11_4"))->text(), QStringLiteral("40,00"));
  EXPECT_EQ(m->Edit(QStringLiteral("mem2_7_11_9"))->text(), QStringLiteral("90,00"));
  // The last row is blanked, the totals go to zero.
  f->AccionRejilla(QStringLiteral("mem2_7"), QStringLiteral("eliminar"), true);
  // A grid keeps at least one data row, so deleting the last one empties it and the count stays at
  // 2.
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_TRUE(g->Cells(2, 1).isEmpty());
  EXPECT_EQ(m->Edit(QStringLiteral("mem2_7_11_4"))->text(), QStringLiteral("0,00"));
}

// A declaration row of 11 cells and its key, amounts in the summed columns.
QStringList FilaDeclaracion(const QString& primera, int base) {
  // Cell c starts as base + c, then the first three are overwritten with the name. With base 100
  // the row reads name, name, name, 103,00 up to 110,00, so its amounts cannot be mistaken for
  // those of a row with base 0.
  QStringList r;
  for (int c = 0; c < 11; ++c) r << QStringLiteral("%1,00").arg(base + c);
  r[0] = primera;
  r[1] = primera;
  r[2] = primera;
  return r << QString();
}

TEST_F(Acciones, DeclarationPageActionsReachTheGridOfTheirPage) {
  auto f = Abrir();
  TFrame_empresas* m = f->Frame();
  // {action or speed button, in the frame, grid, frame grid, editor class}
  struct Caso {
    const char* nombre;
    bool boton;
    bool delMarco;  // the component is the frame's
    const char* rejilla;
    bool rejillaMarco;
    const char* editor;
  };
  // mem2_7 appears twice because the form and the frame each have a grid of that name, and the two
  // open different editors. An action that reached the wrong one would show in the editor's class.
  const Caso casos[] = {
      {"Action4", false, false, "mem2_5", false, "vorda::TFmem2_5"},
      {"mem2_6_Afegir", false, false, "mem2_6", false, "vorda::TFmem2_6"},
      {"SpeedButton10", true, false, "mem2_7", false, "vorda::TFmem2_6"},
      {"Action7", false, false, "mem2_7", true, "vorda::TFmem2_5"},
      {"mem2_8_Afegir", false, false, "mem2_8", true, "vorda::TFmem2_6"},
      {"SpeedButton4", true, true, "mem2_9", true, "vorda::TFmem2_6"},
  };
  // Fires the component as the user would, a click for a speed button and a trigger for an action,
  // after looking it up in its owner.
  auto disparar = [&](const Caso& c, const char* nombre) {
    QObject* o = c.delMarco ? m->BuscarComponente(QString::fromLatin1(nombre))
                            : f->Componente(QString::fromLatin1(nombre));
    if (c.boton)
      qobject_cast<QAbstractButton*>(o)->click();
    else
      qobject_cast<QAction*>(o)->trigger();
  };
  // The Eliminar and Editar beside each Afegir: the next two names of the same family.
  auto siguiente = [](const QString& n, int paso) {
    // Names with a word at the end swap it: mem2_6_Afegir loses its six last letters and becomes
    // mem2_6_Eliminar or mem2_6_Editar.
    if (n.endsWith(QLatin1String("_Afegir")))
      return n.chopped(6) + (paso == 1 ? QStringLiteral("Eliminar") : QStringLiteral("Editar"));
    int i = n.size();
    while (i > 0 && n[i - 1].isDigit()) --i;
    // Names with a number count on from it, so Action4 leads to Action5 for deleting and Action6
    // for editing. The whole run of digits is taken, which makes SpeedButton10 lead to 11 and 12.
    return n.left(i) + QString::number(n.mid(i).toInt() + paso);
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TStringAlignGrid* g = c.rejillaMarco ? m->Rejilla(QString::fromLatin1(c.rejilla))
                                         : f->Rejilla(QString::fromLatin1(c.rejilla));
    ASSERT_NE(g, nullptr);
    // Afegir opens the grid's editor; cancelled, the grid keeps its blank row.
    QString clase;
    // Notes the class while the dialog is open; if none opens, the string stays empty and the
    // comparison fails.
    guion_.AlDialogo([&](QDialog& d) { clase = QString::fromLatin1(d.metaObject()->className()); });
    disparar(c, c.nombre);
    EXPECT_EQ(clase, QString::fromLatin1(c.editor));
    EXPECT_EQ(g->RowCount(), 2);
    // Editar opens the current row; Eliminar removes it and writes the totals again.
    Poner(g, {FilaDeclaracion(QStringLiteral("A"), 0), FilaDeclaracion(QStringLiteral("B"), 100)});
    // Row 2 holds "B", so the editor's content and the row left after the deletion both show
    // whether the current row was used.
    g->setRow(2);
    QString cargado;
    guion_.AlDialogo([&](QDialog& d) {
      // Joins the texts of the editor's fields with a bar after each, so "B|" can match only where
      // a field ends in B.
      for (TPBEditEx* e : d.findChildren<TPBEditEx*>()) cargado += e->text() + u'|';
    });
    const QByteArray editar = siguiente(QString::fromLatin1(c.nombre), 2).toLatin1();
    const QByteArray eliminar = siguiente(QString::fromLatin1(c.nombre), 1).toLatin1();
    disparar(c, editar.constData());
    EXPECT_TRUE(cargado.contains(QStringLiteral("B|"))) << cargado.toStdString();
    disparar(c, eliminar.constData());
    // Column 1 repeats the row's name, as FilaDeclaracion writes it in the first three cells.
    EXPECT_EQ(Columna(g, 1), QStringList{QStringLiteral("A")});
    // Same-costs grids total column 4 first, de minimis grids column 3.
    const bool mismosCostes = QLatin1String(c.editor) == QLatin1String("vorda::TFmem2_5");
    // In the de minimis grids the number in the total's name is one lower than the column: _11_2
    // adds up column 3. In the same-costs grids the two agree, and _11_4 adds up column 4.
    const QString total = QString::fromLatin1(c.rejilla) + (mismosCostes ? QStringLiteral("_11_4") : QStringLiteral("_11_2"));
    TPBEditEx* e = c.rejillaMarco ? m->Edit(total) : f->Edit(total);
    ASSERT_NE(e, nullptr) << total.toStdString();
    // Row "A" has base 0, so its column 4 holds 4,00 and its column 3 holds 3,00. The removed row
    // "B" would have added more than 100.
    EXPECT_EQ(e->text(), mismosCostes ? QStringLiteral("4,00") : QStringLiteral("3,00"));
    VaciarGrid(g);
  }
  EXPECT_TRUE(guion_.Errores().isEmpty()) << guion_.Errores().join(u'\n').toStdString();
}

TEST_F(Acciones, DeclarationActionsFiredOutsideTheirPagesDoNothing) {
  auto f = Abrir();
  TStringAlignGrid* g = f->Rejilla(QStringLiteral("mem2_5"));
  Poner(g, {FilaDeclaracion(QStringLiteral("A"), 0)});
  g->setRow(1);
  // Action2 of the form with no speed button behind it, and the frame's Action2 (its
  // pages hold no mem2_5): the row stays.
  qobject_cast<QAction*>(f->Componente(QStringLiteral("Action2")))->trigger();
  // Names repeat between the form and the frame, so an action has to go by its own pages and not
  // reach for a form grid from the frame.
  qobject_cast<QAction*>(f->Frame()->BuscarComponente(QStringLiteral("Action2")))->trigger();
  EXPECT_EQ(Columna(g, 0), QStringList{QStringLiteral("A")});
  // The speed buttons of the pages with a tool bar are hidden; those of the fisheries
  // page are on it.
  EXPECT_FALSE(qobject_cast<QWidget*>(f->Componente(QStringLiteral("SpeedButton1")))->isVisibleTo(f.get()));
  EXPECT_TRUE(qobject_cast<QToolBar*>(f->Componente(QStringLiteral("M_mem2_5"))) != nullptr);
  QWidget* pesca = f->Paginas().cajas.value(QStringLiteral("sc6b"))->widget();
  // The form is never shown here, so isVisibleTo is used: it tells whether the button would show
  // if the given ancestor did.
  EXPECT_TRUE(qobject_cast<QWidget*>(f->Componente(QStringLiteral("SpeedButton10")))->isVisibleTo(pesca));
  // A double click edits a filled row and does nothing on an empty grid.
  guion_.AlDialogo(QDialog::Rejected);
  emit g->dobleClic(1, 1);
  EXPECT_EQ(guion_.Dialogos().size(), 1);
  VaciarGrid(g);
  emit g->dobleClic(1, 1);
  // Still the one dialog from before: on the emptied grid the double click opened nothing.
  EXPECT_EQ(guion_.Dialogos().size(), 1);
  // Locked, the tool bar's actions go with the form.
  f->AplicarSoloLectura(true);
  EXPECT_FALSE(f->Accion(QStringLiteral("Action4"))->isEnabled());
}

// Checks the interface through which row editors reach their surroundings. The frame answers for
// its own grids and passes questions about the project on to the form, so an editor works the same
// from either side.
TEST_F(Acciones, TheFrameAnswersItsOwnGridsEditorsAndAsksTheFormForTheRest) {
  auto f = Abrir();
  TFrame_empresas* m = f->Frame();
  // Asked with nothing but the grid; the answer has to be the owner that holds it.
  IFormularioEditores* marco = FormularioDeRejilla(m->Rejilla(QStringLiteral("dpc2")));
  ASSERT_EQ(marco, static_cast<IFormularioEditores*>(m));
  EXPECT_EQ(FormularioDeRejilla(f->Rejilla(QStringLiteral("dpc"))), static_cast<IFormularioEditores*>(f.get()));
  EXPECT_EQ(marco->RejillaFormulario(QStringLiteral("act")), f->Rejilla(QStringLiteral("act")));
  EXPECT_EQ(marco->RejillaMarco(QStringLiteral("perp")), m->Rejilla(QStringLiteral("perp")));
  EXPECT_EQ(marco->VentanaFormulario(), static_cast<QWidget*>(f.get()));
  f->Edit(QStringLiteral("dginiral"))->setText(QStringLiteral("01/02/2019"));
  f->Edit(QStringLiteral("dgfinral"))->setText(QStringLiteral("31/12/2020"));
  EXPECT_EQ(marco->FechaInicioProyecto(), QStringLiteral("01/02/2019"));
  EXPECT_EQ(marco->FechaFinProyecto(), QStringLiteral("31/12/2020"));
  EXPECT_EQ(marco->DuracionProyecto(), f->DuracionProyecto());
  // Set by hand to see that the frame reports the form's loading state, and put back because the
  // later steps need a form that is not loading.
  f->Cargando = true;
  EXPECT_TRUE(marco->CargandoFormulario());
  f->Cargando = false;
  // Totals: the frame's own, the form's through the form; both sides reach the same edits.
  for (IFormularioEditores* quien : {marco, static_cast<IFormularioEditores*>(f.get())}) {
    // The first argument picks the side, true for the frame and false for the form. Imp2 exists on
    // both, so different texts show that neither write landed on the other's edit.
    EXPECT_TRUE(quien->EscribirCampoTotal(true, QStringLiteral("Imp2"), QStringLiteral("1,00")));
    EXPECT_TRUE(quien->EscribirCampoTotal(false, QStringLiteral("Imp2"), QStringLiteral("2,00")));
    // An unknown total is reported with false and must not end in a write elsewhere.
    EXPECT_FALSE(quien->EscribirCampoTotal(true, QStringLiteral("no_hi_es"), QStringLiteral("3,00")));
    EXPECT_EQ(m->Edit(QStringLiteral("Imp2"))->text(), QStringLiteral("1,00"));
    EXPECT_EQ(f->Edit(QStringLiteral("Imp2"))->text(), QStringLiteral("2,00"));
    // Emptied so that the second turn cannot pass on the texts left by the first.
    m->Edit(QStringLiteral("Imp2"))->clear();
    f->Edit(QStringLiteral("Imp2"))->clear();
  }
  // A frame grid's editor, opened by the grid action, is given the frame.
  Actividades(*f);
  // Activities and a member of staff are entered so that no precondition stops the action before
  // it opens the editor.
  Poner(m->Rejilla(QStringLiteral("perp")), {{"Anna", "Cap", "S", "1000", "cv", "P1"}});
  IFormularioEditores* donat = nullptr;
  guion_.AlDialogo([&](QDialog& d) { donat = static_cast<TFEditorFila&>(d).Formulario(); });
  f->AccionRejilla(QStringLiteral("dpc2"), QStringLiteral("nuevo"), true);
  EXPECT_EQ(donat, marco);
}

TEST_F(Acciones, CancelledAddOnCapitalLeavesTheRowsAsTheyWere) {
  auto f = Abrir();
  TStringAlignGrid* g = f->Rejilla(QStringLiteral("GridCapital"));
  guion_.AlDialogo(QDialog::Rejected);
  f->AccionRejilla(QStringLiteral("GridCapital"), QStringLiteral("nuevo"));
  // The blank row is still the only one, so the cancelled add left nothing behind.
  EXPECT_EQ(g->RowCount(), 2);
  Poner(g, {{"A", "1", "2", "50,00", ""}});
  guion_.AlDialogo(QDialog::Rejected);
  f->AccionRejilla(QStringLiteral("GridCapital"), QStringLiteral("nuevo"));
  // Tried again with a filled row, where an add has to make a new one: after the cancel that new
  // row must be gone and the old one intact.
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(g->Cells(0, 1), QStringLiteral("A"));
}

TEST_F(Acciones, EnterAndDoubleClickRunEditOrAdd) {
  auto f = Abrir();
  TStringAlignGrid* act = f->Rejilla(QStringLiteral("act"));
  guion_.AlDialogo(QDialog::Rejected);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent runs the whole action before it returns, dialog included. The grid is empty, so
  // Enter adds; with activities in it the double click below edits.
  QCoreApplication::sendEvent(act, &enter);
  ASSERT_EQ(guion_.Dialogos().size(), 1);
  Actividades(*f);
  act->setRow(2);
  QString cargado;
  guion_.AlDialogo([&](QDialog& d) {
    for (TPBEditEx* c : d.findChildren<TPBEditEx*>()) cargado += c->text() + u'|';
  });
  // The arguments are the column and the row, so this is row 2, the activity called Prototip.
  emit act->dobleClic(1, 2);
  EXPECT_TRUE(cargado.contains(QStringLiteral("Prototip"))) << cargado.toStdString();
  // The frame's grids too.
  guion_.AlDialogo(QDialog::Rejected);
  QCoreApplication::sendEvent(f->Frame()->Rejilla(QStringLiteral("daud2")), &enter);
  // One dialog for each of the three gestures: Enter on the form's grid, the double click, and
  // Enter on a grid of the frame.
  EXPECT_EQ(guion_.Dialogos().size(), 3);
}

TEST_F(Acciones, NoLongerTheLeaderAsksAndEmptiesTheManagementBreakdowns) {
  const QString pregunta = QStringLiteral(
      "Aquest canvi suposa esborrar les dades de les taules Desglossament de les despeses derivades de la gestió del "
      "projecte, desitja continuar?");
  struct Caso {
    const char* nom;
    bool files;         // ddg and dpcp hold rows
    bool desmarcarSi;   // the user unticks sieranet (else ticks noeranet)
    int resposta;       // 0: no question expected
    bool buidat;
  };
  // The cases cover empty grids, both answers, and both ways to stop being the leader. The
  // question is expected only where there are rows to lose.
  const Caso casos[] = {{"empty grids ask nothing", false, false, 0, false},
                        {"No keeps the rows and the leader", true, false, QMessageBox::No, false},
                        {"unticking sieranet asks too", true, true, QMessageBox::No, false},
                        {"Yes empties both grids", true, false, QMessageBox::Yes, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nom);
    {
      auto f = Abrir();
      // The box is changed by a real mouse click here, which needs a shown and active window. A
      // click is the user's own change, and that is what the question is for.
      f->show();
      QApplication::setActiveWindow(f.get());
      Actividades(*f);
      TCheckBoxEx* si = f->Casilla(QStringLiteral("sieranet"));
      TCheckBoxEx* no = f->Casilla(QStringLiteral("noeranet"));
      si->setChecked(true);
      if (c.files) {
        Desgloses(f->Rejilla(QStringLiteral("ddg")), 2, 3, QStringLiteral("g"));
        Desgloses(f->Rejilla(QStringLiteral("dpcp")), 3, 6, QStringLiteral("p"));
        for (const char* g : {"ddg", "dpcp"})
          for (int r = 1; r <= 3; ++r) f->Rejilla(QString::fromLatin1(g))->Datos()->setClave(r, QString());
        f->Rejilla(QStringLiteral("ddg"))->setRow(2);
      }
      guion_.LimpiarRegistro();
      // Zero means that no question is expected, so no reply is queued.
      if (c.resposta) guion_.Responder(QMessageBox::StandardButton(c.resposta));
      TCheckBoxEx* clic = c.desmarcarSi ? si : no;
      clic->setFocus();
      // Aims near the left edge at half height, where the tick mark is, because the middle of a
      // wide check box may lie beyond its text.
      QTest::mouseClick(clic, Qt::LeftButton, {}, QPoint(6, clic->height() / 2));
      ASSERT_EQ(guion_.Mensajes().size(), c.resposta ? 1 : 0);
      if (c.resposta) EXPECT_EQ(guion_.Mensajes()[0].texto, pregunta);
      // "No" puts the leader back; "Yes" and an empty grid leave the user's choice.
      EXPECT_EQ(si->isChecked(), c.resposta == QMessageBox::No);
      // After "Yes" or with empty grids noeranet keeps the user's tick. After "No" it is off in
      // both cases: in one the tick is taken back, in the other it was never set.
      EXPECT_EQ(no->isChecked(), c.resposta != QMessageBox::No && !c.desmarcarSi);
      if (c.buidat) {
        EXPECT_EQ(f->Edit(QStringLiteral("Imp5"))->text(), QStringLiteral("0,00"));
        EXPECT_EQ(f->Edit(QStringLiteral("Imp_gesper"))->text(), QStringLiteral("0,00"));
      }
      f->GuardarSolicitud();
      f->hide();
    }
    auto f = Abrir();
    // Three rows and the header make 4. A grid that was emptied or never filled has its blank row
    // and the header, so 2.
    const int esperades = c.buidat ? 2 : (c.files ? 4 : 2);
    for (const char* g : {"ddg", "dpcp"}) {
      EXPECT_EQ(f->Rejilla(QString::fromLatin1(g))->RowCount(), esperades) << g;
      if (c.buidat) EXPECT_TRUE(f->Rejilla(QString::fromLatin1(g))->Cells(0, 1).isEmpty()) << g;
    }
  }
}

TEST_F(Acciones, DeclarationPagesFollowTheirBoxesAndQuestions) {
  struct Caso {
    const char* no;
    const char* si;
    const char* pagina;
    const char* rejilla;  // null: the measures
    const char* control;  // the hidden field "1" while shown
    QStringList totales;
    int ayuda;
  };
  const Caso casos[] = {
      {"sol1", "sol2", "pagina6", "mem2_5", "C_152",
       {"mem2_5_11_4", "mem2_5_11_6", "mem2_5_11_7", "mem2_5_11_8", "mem2_5_11_9"}, 36},
      {"sol3", "sol4", "pagina7_minimis", "mem2_6", nullptr,
       {"mem2_6_11_2", "mem2_6_11_3", "mem2_6_11_4", "mem2_6_11_5"}, 90},
      {"sol3_1", "sol4_1", "pagina7b_minimis", "mem2_7", "C_153",
       {"mem2_7_11_2", "mem2_7_11_3", "mem2_7_11_4", "mem2_7_11_5"}, 91},
      {"sol3_2", "sol4_2", "AdvTabSheet6", nullptr, nullptr, {}, 79},
  };
  ASSERT_TRUE(QDir().mkpath(programa_.file(QStringLiteral("Ajuda"))));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.si);
    // The help page for this declaration is written to the program folder, as ajuda36.html for the
    // first case, so that ticking the box has something to show.
    Escribir(programa_.file(QStringLiteral("Ajuda/ajuda%1.html").arg(c.ayuda)), "<p>ajuda</p>");
    {
      auto f = Abrir();
      TCheckBoxEx* no = f->Casilla(QString::fromLatin1(c.no));
      TCheckBoxEx* si = f->Casilla(QString::fromLatin1(c.si));
      const QString pagina = QString::fromLatin1(c.pagina);
      auto* mesures = qobject_cast<TGrupoEx*>(f->Componente(QStringLiteral("mesures")));
      // A null grid marks the case of the measures, which is checked through its group and boxes
      // and not through rows and totals.
      TStringAlignGrid* g = c.rejilla ? f->Rejilla(QString::fromLatin1(c.rejilla)) : nullptr;
      // Cases without a hidden field answer "1", so the shared check below holds for them too.
      auto control = [&] { return c.control ? f->Edit(QString::fromLatin1(c.control))->text() : QStringLiteral("1"); };
      // Ticked by the user: its help, then the page.
      guion_.AlDialogo(QDialog::Rejected);
      si->setChecked(true);
      // Exactly one dialog, the help window; it is cancelled, and the page has to appear all the
      // same.
      EXPECT_EQ(guion_.Dialogos().size(), 1);
      EXPECT_TRUE(f->PaginaVisible(pagina));
      EXPECT_EQ(control(), QStringLiteral("1"));
      if (g) {
        Poner(g, {FilaDeclaracion(QStringLiteral("A"), 0)});
        // Written by hand so that the 0,00 expected later can only come from the clearing.
        for (const QString& t : c.totales) f->Edit(t)->setText(QStringLiteral("9,00"));
      } else {
        EXPECT_TRUE(mesures->Obligado());
        f->Casilla(QStringLiteral("mesura1"))->setChecked(true);
      }
      // "No": the page, its rows and the box stay.
      guion_.LimpiarRegistro();
      guion_.Responder(QMessageBox::No);
      no->setChecked(true);
      // One question for one click: putting the boxes back after "No" changes them again and must
      // not ask a second time.
      EXPECT_EQ(guion_.Mensajes().size(), 1);
      EXPECT_TRUE(si->isChecked());
      EXPECT_FALSE(no->isChecked());
      EXPECT_TRUE(f->PaginaVisible(pagina));
      if (g) EXPECT_EQ(g->Cells(0, 1), QStringLiteral("A"));
      // "Yes": page, rows, totals and hidden field go.
      guion_.Responder(QMessageBox::Yes);
      // The same tick as before; the "No" had taken it back, so it counts as a change once more.
      no->setChecked(true);
      EXPECT_FALSE(f->PaginaVisible(pagina));
      EXPECT_TRUE(c.control ? control().isEmpty() : true);
      if (g) {
        EXPECT_EQ(g->RowCount(), 2);
        EXPECT_TRUE(g->Cells(0, 1).isEmpty());
        for (const QString& t : c.totales) EXPECT_EQ(f->Edit(t)->text(), QStringLiteral("0,00")) << t.toStdString();
      } else {
        EXPECT_FALSE(mesures->Obligado());
        EXPECT_FALSE(f->Casilla(QStringLiteral("mesura1"))->isChecked());
      }
      guion_.AlDialogo(QDialog::Rejected);
      // Ticked again to save the application with the page shown, which the reopening below starts
      // from.
      si->setChecked(true);
      f->GuardarSolicitud();
    }
    // Opened again: the page is there without a help window.
    guion_.LimpiarRegistro();
    auto f = Abrir();
    // Loading ticks the box as well, but that is not the user's doing, so no help may open.
    EXPECT_TRUE(guion_.Dialogos().isEmpty());
    EXPECT_TRUE(f->PaginaVisible(QString::fromLatin1(c.pagina)));
    if (c.control) EXPECT_EQ(f->Edit(QString::fromLatin1(c.control))->text(), QStringLiteral("1"));
    if (!c.rejilla) EXPECT_TRUE(qobject_cast<TGrupoEx*>(f->Componente(QStringLiteral("mesures")))->Obligado());
    EXPECT_TRUE(guion_.Errores().isEmpty()) << guion_.Errores().join(u'\n').toStdString();
    // Back to a fresh application for the next declaration.
    guion_.Responder(QMessageBox::Yes);
    // The turns of the loop share one application file. Saving it with the box changed back keeps
    // this declaration out of the next case.
    f->Casilla(QString::fromLatin1(c.no))->setChecked(true);
    EXPECT_FALSE(f->PaginaVisible(QString::fromLatin1(c.pagina)));
    f->GuardarSolicitud();
  }
}

TEST_F(Acciones, BreakdownTotalsReadZeroOnANewApplication) {
  auto f = Abrir();
  // No row has been entered and no action run, so these texts must come from opening the form; an
  // empty edit would fail.
  for (const char* n : {"Imp2", "Imp3", "Imp4", "Imp5", "Imp6", "Imp7", "Imp8", "Imp_gesper", "edt_totppp_1",
                        "edt_totppp_2", "mem2_5_11_4", "mem2_6_11_2"})
    EXPECT_EQ(f->Edit(QString::fromLatin1(n))->text(), QStringLiteral("0,00")) << n;
  for (const char* n : {"Imp2", "Imp5", "Imp6", "mem2_7_11_4", "mem2_9_11_2"})
    EXPECT_EQ(f->Frame()->Edit(QString::fromLatin1(n))->text(), QStringLiteral("0,00")) << n;
}

// On the collaboration grids a double click reads the activity column, Enter column 0:
// a row without an activity is "empty" to the one and filled to the other.
TEST_F(Acciones, CollaborationDoubleClickTellsAnEmptyGridByTheActivity) {
  auto f = Abrir();
  const QString sinActividades = QStringLiteral(
      "Per tal de poder introduir aquest quadre, primerament cal que consigni l'apartat \"Activitats\"");
  for (bool marco : {false, true}) {
    SCOPED_TRACE(marco);
    TStringAlignGrid* g = marco ? f->Frame()->Rejilla(QStringLiteral("dcd3")) : f->Rejilla(QStringLiteral("dcd2"));
    // The name in column 0 is filled and the activity in column 3 is empty, which is the one state
    // where the two ways of telling an empty grid disagree.
    Poner(g, {{"Entitat", "a", "R", "", "c", "10,00", "E1"}});
    g->setRow(1);
    guion_.LimpiarRegistro();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(g, &enter);  // edit: refused quietly (no activity in the row)
    EXPECT_TRUE(guion_.Mensajes().isEmpty());
    emit g->dobleClic(0, 1);  // add: asks for the activities first
    // A single message in all: Enter gave none, and the double click took the add path.
    ASSERT_EQ(guion_.Mensajes().size(), 1);
    EXPECT_EQ(guion_.Mensajes()[0].texto, sinActividades);
  }
}

TEST_F(Acciones, ReadOnlyFormRefusesGridActions) {
  auto f = Abrir();
  Actividades(*f);
  f->AplicarSoloLectura(true);
  f->Rejilla(QStringLiteral("act"))->setRow(1);
  f->AccionRejilla(QStringLiteral("act"), QStringLiteral("eliminar"));
  // The refusal comes before the question, so a locked form does not even ask.
  EXPECT_TRUE(guion_.Mensajes().isEmpty());
  EXPECT_EQ(f->Rejilla(QStringLiteral("act"))->RowCount(), 4);
}

}  // namespace

namespace {

// A grid drawn into an image: alignment and the current row's shade.
TEST_F(Acciones, GridDrawingAlignsAmountsAndShadesTheCurrentRow) {
  auto f = Abrir();
  TStringAlignGrid* g = f->Rejilla(QStringLiteral("dad"));
  // The header and two data rows, of which the second is made current, so one image holds a plain
  // row and a shaded one.
  g->Datos()->setRowCount(3);
  g->Datos()->setFila(1, {"Material", "R", "1", "1.234,00", ""});
  g->Datos()->setFila(2, {"Viatges", "R", "2", "5,00", ""});
  g->setRow(2);
  g->resize(700, 200);
  g->show();
  // Lets the layout and painting requests run before the image is taken.
  QCoreApplication::processEvents();
  // Only the viewport is grabbed, so the pixels share their origin with the rectangles that
  // visualRect returns.
  QImage img = g->viewport()->grab().toImage();
  auto celda = [&](int r, int c) { return g->visualRect(g->model()->index(r - 1, c)); };  // data rows under the header
  auto fila = [&](int r) { return celda(r, 3); };
  // The amount is right-aligned: its ink lies in the right half of the cell.
  auto tinta = [&](const QRect& c, int* minX, int* maxX) {
    *minX = INT_MAX;
    *maxX = -1;
    // The outer pixels are skipped to keep the cell's border lines out of the measure, and a
    // lightness under 100 counts as ink. Without any ink the range stays INT_MAX to -1, which the
    // caller can tell from a real one.
    for (int y = c.top() + 1; y < c.bottom() - 1; ++y)
      for (int x = c.left() + 1; x < c.right() - 1; ++x) {
        const QColor px = img.pixelColor(x, y);
        if (px.lightness() < 100) {
          *minX = std::min(*minX, x);
          *maxX = std::max(*maxX, x);
        }
      }
  };
  const QRect c1 = fila(1);
  ASSERT_TRUE(c1.isValid());
  int a, b;
  tinta(c1, &a, &b);
  // Without this an empty cell would pass the next check, since its smallest x is INT_MAX.
  ASSERT_GE(b, 0);
  EXPECT_GT(a, c1.center().x()) << a << " " << c1.left() << "-" << c1.right();
  EXPECT_GE(b, c1.right() - 14);
  // Row 1 is white, the current row 2 the pale blue; the right edge a black line.
  EXPECT_EQ(img.pixelColor(c1.left() + 3, c1.bottom() - 2), QColor(Qt::white));
  const QRect c2 = fila(2);
  // Sampled close to the lower left corner, away from the right-aligned amount, so the pixel shows
  // the background and not the text.
  EXPECT_EQ(img.pixelColor(c2.left() + 3, c2.bottom() - 2), zek::kSombraFila);
  EXPECT_EQ(img.pixelColor(c1.right(), c1.center().y()), QColor(Qt::black));
  // Text columns start at the left edge.
  tinta(celda(1, 0), &a, &b);
  // The margin of eight pixels allows for the cell's padding.
  EXPECT_LT(a, celda(1, 0).left() + 8);
}

// Every grid of the form and the frame that shows rows to the user is drawn by the scheme.
TEST_F(Acciones, EveryVisibleDataGridIsDrawnByTheScheme) {
  auto f = Abrir();
  QStringList sinEstilo;
  // Collects the names without a style and does not stop at the first, so one failure lists them
  // all.
  auto revisar = [&](TComponentes& comp, bool marco) {
    for (QObject* o : comp.Lista()) {
      auto* g = qobject_cast<TStringAlignGrid*>(o);
      // The companies list draws itself; hidden grids show nothing.
      if (!g || g->objectName() == QLatin1String("empresaspp")) continue;
      // The catalogue must be the one of the owner being walked, because the same grid name may be
      // hidden in one and shown in the other.
      const zek::Elemento* e = (marco ? zek::CatalogoMarco() : zek::CatalogoFormulario()).Buscar(g->objectName());
      if (e && e->oculto) continue;
      // The prefix tells the frame's grids from the form's in the failure message.
      if (!zek::EstiloDe(g->objectName(), marco)) sinEstilo << (marco ? QStringLiteral("marc:") : QString()) + g->objectName();
    }
  };
  revisar(f->Componentes(), false);
  revisar(f->Frame()->Componentes(), true);
  EXPECT_TRUE(sinEstilo.isEmpty()) << sinEstilo.join(u' ').toStdString();
  // A declaration grid rendered: grey header, the amount to the right, the current row shaded.
  TStringAlignGrid* g = f->Rejilla(QStringLiteral("mem2_6"));
  Poner(g, {FilaDeclaracion(QStringLiteral("A"), 0), FilaDeclaracion(QStringLiteral("B"), 100)});
  g->setRow(2);
  g->resize(1300, 300);
  g->show();
  QCoreApplication::processEvents();
  const QImage img = g->viewport()->grab().toImage();
  // The model does not count the header, so index 0 is data row 1 and index 1 is data row 2, the
  // current one.
  const QRect importe = g->visualRect(g->model()->index(0, 4)), actual = g->visualRect(g->model()->index(1, 4));
  ASSERT_TRUE(importe.isValid());
  EXPECT_EQ(img.pixelColor(importe.left() + 3, importe.bottom() - 2), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(actual.left() + 3, actual.bottom() - 2), zek::kSombraCapital);
  int tinta = -1;
  for (int x = importe.left(); x < importe.right() - 1; ++x)
    for (int y = importe.top() + 1; y < importe.bottom() - 1; ++y)
      if (img.pixelColor(x, y).lightness() < 100) tinta = std::max(tinta, x);
  EXPECT_GT(tinta, importe.center().x());
}

// The de minimis grids of the form move amounts 20 pixels and dates 5 (before halving)
// to the left while their scroll bar shows; the others do not.
TEST(EstiloRejillas, TheScrollBarMovesTheDeMinimisAmountsLeft) {
  // Draws one cell into an image of 200 by 20 and returns the x of its rightmost ink, or -1 if
  // there is none. Two calls that differ only in the scroll bar flag give the shift as a
  // difference, whatever the font's width.
  auto derechaDeTinta = [](const zek::EstiloRejilla& e, int col, bool barra) {
    QImage img(200, 20, QImage::Format_RGB32);
    QPainter p(&img);
    zek::DibujarCelda(p, e, col, 1, img.rect(), QStringLiteral("1.234,56"), false, barra);
    // The painter has to finish before the pixels are read.
    p.end();
    int x = -1;
    // The last two columns and rows are left out, as a dark line at the cell's edge would
    // otherwise count as the rightmost ink.
    for (int i = 0; i < img.width() - 2; ++i)
      for (int y = 0; y < img.height() - 2; ++y)
        if (img.pixelColor(i, y).lightness() < 100) x = std::max(x, i);
    return x;
  };
  const zek::EstiloRejilla minimis = *zek::EstiloDe(QStringLiteral("mem2_6"), false);
  EXPECT_EQ(derechaDeTinta(minimis, 4, false) - derechaDeTinta(minimis, 4, true), 20);
  // Column 7 is centred, so taking 5 pixels off its width moves the text by half of that, 2.5,
  // which rounding turns into 2 or 3.
  const int centrada = derechaDeTinta(minimis, 7, false) - derechaDeTinta(minimis, 7, true);
  EXPECT_GE(centrada, 2);
  EXPECT_LE(centrada, 3);
  const zek::EstiloRejilla mismos = *zek::EstiloDe(QStringLiteral("mem2_5"), false);
  EXPECT_EQ(derechaDeTinta(mismos, 4, false), derechaDeTinta(mismos, 4, true));
}

TEST(EstiloRejillas, MembersOfTheScheme) {
  // The second argument tells the frame's grids from the form's, and a grid without a style gives
  // an empty optional. For mem2_8 the frame has one and the form has none.
  EXPECT_FALSE(zek::EstiloDe(QStringLiteral("empresaspp"), false).has_value());
  // Having a style and having a shade are separate: this grid is drawn by the scheme but its
  // current row gets no colour of its own.
  EXPECT_FALSE(zek::EstiloDe(QStringLiteral("dsp"), false)->sombra.has_value());
  EXPECT_FALSE(zek::EstiloDe(QStringLiteral("dcd3"), true)->lineaIzquierda);
  EXPECT_TRUE(zek::EstiloDe(QStringLiteral("mem2_8"), true)->courier);
  EXPECT_FALSE(zek::EstiloDe(QStringLiteral("mem2_8"), false).has_value());
  // The form's declaration grids: the same-costs one with a centred header.
  EXPECT_TRUE(zek::EstiloDe(QStringLiteral("mem2_5"), false)->cabeceraCentrada);
  EXPECT_EQ(zek::EstiloDe(QStringLiteral("mem2_5"), false)->centradas, (QList<int>{3, 5}));
  EXPECT_FALSE(zek::EstiloDe(QStringLiteral("mem2_6"), false)->cabeceraCentrada);
  EXPECT_EQ(zek::EstiloDe(QStringLiteral("mem2_5_1"), false)->derecha, (QList<int>{3, 4, 5, 6}));
  EXPECT_FALSE(zek::EstiloDe(QStringLiteral("GridCapital"), false)->cabeceraCentrada);
  EXPECT_EQ(*zek::EstiloDe(QStringLiteral("GridCapital_par"), true)->sombra, zek::kSombraCapital);
}

}  // namespace
