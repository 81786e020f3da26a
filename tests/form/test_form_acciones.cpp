// The grid actions of the form and the frame on a filled application, each read back from
// the saved file: the activity deletion across two companies, entities by key, staff,
// pre-conditions, declaration grids with totals, capital, Enter and double click.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "dialogs/UEditorFila.h"
#include "form/UZEK.h"
#include "form/UZEKDibujo.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "tests/form/Formulario.h"
#include "tests/form/Relleno.h"

using namespace vorda;

namespace {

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
  static QStringList Columna(TStringAlignGrid* g, int c) {
    QStringList r;
    for (int f = 1; f < g->RowCount(); ++f) r << g->Cells(c, f);
    return r;
  }
  static void Poner(TStringAlignGrid* g, const QList<QStringList>& filas) {
    g->Datos()->setRowCount(int(filas.size()) + 1);
    for (int r = 0; r < filas.size(); ++r) g->Datos()->setFila(r + 1, filas[r]);
  }
  // Three activities and breakdown rows for each (activity in `col`, amount `imp`).
  static void Desgloses(TStringAlignGrid* g, int col, int imp, const QString& etiqueta) {
    QList<QStringList> filas;
    for (int a = 1; a <= 3; ++a) {
      QStringList c;
      for (int k = 0; k < g->ColCount(); ++k) c << QString();
      c[0] = etiqueta + QString::number(a);
      c[col] = QString::number(a);
      if (imp >= 0) c[imp] = QStringLiteral("%1,00").arg(a * 100);
      c << QStringLiteral("K%1").arg(a);
      filas << c;
    }
    Poner(g, filas);
  }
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
    Actividades(*f);
    for (int k = 1; k <= 2; ++k) {
      test::AgregarEmpresa(*f, k, 2);
      TFrame_empresas* m = f->Frame();
      Desgloses(m->Rejilla(QStringLiteral("dpc2")), 3, 6, QStringLiteral("p"));
      Desgloses(m->Rejilla(QStringLiteral("dcd3")), 3, 5, QStringLiteral("c"));
      Desgloses(m->Rejilla(QStringLiteral("ddv")), 1, 2, QStringLiteral("v"));
      f->GuardarExecute(true);
    }
    Desgloses(f->Rejilla(QStringLiteral("dpc")), 3, 6, QStringLiteral("p"));
    Desgloses(f->Rejilla(QStringLiteral("dad")), 2, 3, QStringLiteral("a"));
    Desgloses(f->Rejilla(QStringLiteral("daud")), 1, 2, QStringLiteral("u"));
    Desgloses(f->Rejilla(QStringLiteral("rolActivitat")), 0, -1, QStringLiteral(""));
    test::SeleccionarEmpresa(*f, 1);
    guion_.LimpiarRegistro();

    f->Rejilla(QStringLiteral("act"))->setRow(2);
    guion_.Responder(QMessageBox::Yes);
    // The company shown, when it differs from its annex, is asked about before the walk.
    guion_.Responder(QMessageBox::Yes);
    f->AccionRejilla(QStringLiteral("act"), QStringLiteral("eliminar"));
    ASSERT_GE(guion_.Mensajes().size(), 1);
    EXPECT_TRUE(guion_.Errores().isEmpty()) << guion_.Errores().join(u'\n').toStdString();
    EXPECT_EQ(guion_.Mensajes()[0].texto,
              QStringLiteral("Aquest canvi suposa esborrar les dades introduides a l'activitat 2 i els seus "
                             "desglossaments associats, desitja continuar?"));
    EXPECT_EQ(f->Edit(QStringLiteral("Imp2"))->text(), QStringLiteral("400,00"));
    // The company shown before is shown again.
    EXPECT_EQ(f->Frame()->Edit(QStringLiteral("fitxempnum"))->text(), QStringLiteral("1"));
    f->GuardarSolicitud();
  }
  auto f = Abrir();
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("act")), 0), (QStringList{"1", "2"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("act")), 1), (QStringList{"Disseny", "Proves"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("dpc")), 0), (QStringList{"p1", "p3"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("dpc")), 3), (QStringList{"1", "2"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("dad")), 2), (QStringList{"1", "2"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("daud")), 0), (QStringList{"u1", "u3"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("daud")), 1), (QStringList{"1", "2"}));
  EXPECT_EQ(Columna(f->Rejilla(QStringLiteral("rolActivitat")), 0), (QStringList{"1", "2"}));
  for (int k = 1; k <= 2; ++k) {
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
  EXPECT_EQ(f->Rejilla(QStringLiteral("dpc"))->RowCount(), 4);
}

TEST_F(Acciones, EntityRenamedAndDeletedByKeyInEveryCompany) {
  {
    auto f = Abrir();
    test::RellenarFormulario(*f, 1);
    Actividades(*f);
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
    guion_.AlDialogo([](QDialog& d) {
      auto& e = static_cast<TFEditorFila&>(d);
      for (TPBEditEx* c : e.findChildren<TPBEditEx*>())
        if (c->isVisible() && c->isEnabled()) {
          c->setText(QStringLiteral("Entitat Beta"));  // the editor writes it in capitals
          break;
        }
      e.AceptarExecute();
    });
    f->AccionRejilla(QStringLiteral("aep"), QStringLiteral("editar"));
    EXPECT_EQ(f->Rejilla(QStringLiteral("aep"))->Cells(0, 2), QStringLiteral("ENTITAT BETA"));
    EXPECT_EQ(f->Rejilla(QStringLiteral("dcd2"))->Cells(0, 2), QStringLiteral("ENTITAT BETA"));
    // Delete A: asked once, gone everywhere.
    f->Rejilla(QStringLiteral("aep"))->setRow(1);
    guion_.LimpiarRegistro();
    guion_.Responder(QMessageBox::Yes);
    f->AccionRejilla(QStringLiteral("aep"), QStringLiteral("eliminar"));
    EXPECT_EQ(guion_.Mensajes().size(), 1);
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

TEST_F(Acciones, StaffDeletionTakesTheBreakdownsAndRolesOfThePerson) {
  {
    auto f = Abrir();
    Actividades(*f);
    Poner(f->Rejilla(QStringLiteral("per")), {{"Anna", "Cap", "No", "1000", "cv", "P1"}, {"Pere", "Tec", "No", "800", "cv", "P2"}});
    Poner(f->Rejilla(QStringLiteral("dpc")), {{"Anna", "Cap", "R", "1", "10", "10,00", "100,00", ""},
                                              {"Pere", "Tec", "R", "1", "10", "20,00", "200,00", ""}});
    Poner(f->Rejilla(QStringLiteral("rolActivitat")), {{"1", "Anna", "Cap", ""}, {"1", "Pere", "Tec", ""}});
    f->Rejilla(QStringLiteral("per"))->setRow(1);
    guion_.Responder(QMessageBox::Yes);
    f->AccionRejilla(QStringLiteral("per"), QStringLiteral("eliminar"));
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
  for (const auto& [rejilla, marco, esperado] : QList<std::tuple<QString, bool, QString>>{
           {"dpc", false, a}, {"dpcp", false, a}, {"dcd2", false, a}, {"dmi", false, a}, {"dpc2", true, a},
           {"dcd3", true, a}}) {
    guion_.LimpiarRegistro();
    f->AccionRejilla(rejilla, QStringLiteral("nuevo"), marco);
    ASSERT_EQ(guion_.Mensajes().size(), 1) << rejilla.toStdString();
    EXPECT_EQ(guion_.Mensajes()[0].texto, esperado) << rejilla.toStdString();
    EXPECT_TRUE(guion_.Dialogos().isEmpty());
  }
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
    EXPECT_TRUE(guion_.Mensajes().isEmpty());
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
  for (int c = 0; c < 11; ++c) {
    r1 << QStringLiteral("%1,00").arg(c);
    r2 << QStringLiteral("%1,00").arg(c * 10);
  }
  Poner(g, {r1 << QString(), r2 << QString()});
  g->setRow(1);
  f->AccionRejilla(QStringLiteral("mem2_7"), QStringLiteral("eliminar"), true);
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(m->Edit(QStringLiteral("mem2_7_11_4"))->text(), QStringLiteral("40,00"));
  EXPECT_EQ(m->Edit(QStringLiteral("mem2_7_11_9"))->text(), QStringLiteral("90,00"));
  // The last row is blanked, the totals go to zero.
  f->AccionRejilla(QStringLiteral("mem2_7"), QStringLiteral("eliminar"), true);
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_TRUE(g->Cells(2, 1).isEmpty());
  EXPECT_EQ(m->Edit(QStringLiteral("mem2_7_11_4"))->text(), QStringLiteral("0,00"));
}

TEST_F(Acciones, CancelledAddOnCapitalLeavesTheRowsAsTheyWere) {
  auto f = Abrir();
  TStringAlignGrid* g = f->Rejilla(QStringLiteral("GridCapital"));
  guion_.AlDialogo(QDialog::Rejected);
  f->AccionRejilla(QStringLiteral("GridCapital"), QStringLiteral("nuevo"));
  EXPECT_EQ(g->RowCount(), 2);
  Poner(g, {{"A", "1", "2", "50,00", ""}});
  guion_.AlDialogo(QDialog::Rejected);
  f->AccionRejilla(QStringLiteral("GridCapital"), QStringLiteral("nuevo"));
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(g->Cells(0, 1), QStringLiteral("A"));
}

TEST_F(Acciones, EnterAndDoubleClickRunEditOrAdd) {
  auto f = Abrir();
  TStringAlignGrid* act = f->Rejilla(QStringLiteral("act"));
  guion_.AlDialogo(QDialog::Rejected);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(act, &enter);
  ASSERT_EQ(guion_.Dialogos().size(), 1);
  Actividades(*f);
  act->setRow(2);
  QString cargado;
  guion_.AlDialogo([&](QDialog& d) {
    for (TPBEditEx* c : d.findChildren<TPBEditEx*>()) cargado += c->text() + u'|';
  });
  emit act->dobleClic(1, 2);
  EXPECT_TRUE(cargado.contains(QStringLiteral("Prototip"))) << cargado.toStdString();
  // The frame's grids too.
  guion_.AlDialogo(QDialog::Rejected);
  QCoreApplication::sendEvent(f->Frame()->Rejilla(QStringLiteral("daud2")), &enter);
  EXPECT_EQ(guion_.Dialogos().size(), 3);
}

TEST_F(Acciones, ReadOnlyFormRefusesGridActions) {
  auto f = Abrir();
  Actividades(*f);
  f->AplicarSoloLectura(true);
  f->Rejilla(QStringLiteral("act"))->setRow(1);
  f->AccionRejilla(QStringLiteral("act"), QStringLiteral("eliminar"));
  EXPECT_TRUE(guion_.Mensajes().isEmpty());
  EXPECT_EQ(f->Rejilla(QStringLiteral("act"))->RowCount(), 4);
}

}  // namespace

namespace {

// A grid drawn into an image: alignment and the current row's shade.
TEST_F(Acciones, GridDrawingAlignsAmountsAndShadesTheCurrentRow) {
  auto f = Abrir();
  TStringAlignGrid* g = f->Rejilla(QStringLiteral("dad"));
  g->Datos()->setRowCount(3);
  g->Datos()->setFila(1, {"Material", "R", "1", "1.234,00", ""});
  g->Datos()->setFila(2, {"Viatges", "R", "2", "5,00", ""});
  g->setRow(2);
  g->resize(700, 200);
  g->show();
  QCoreApplication::processEvents();
  QImage img = g->viewport()->grab().toImage();
  auto celda = [&](int r, int c) { return g->visualRect(g->model()->index(r - 1, c)); };  // data rows under the header
  auto fila = [&](int r) { return celda(r, 3); };
  // The amount is right-aligned: its ink lies in the right half of the cell.
  auto tinta = [&](const QRect& c, int* minX, int* maxX) {
    *minX = INT_MAX;
    *maxX = -1;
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
  ASSERT_GE(b, 0);
  EXPECT_GT(a, c1.center().x()) << a << " " << c1.left() << "-" << c1.right();
  EXPECT_GE(b, c1.right() - 14);
  // Row 1 is white, the current row 2 the pale blue; the right edge a black line.
  EXPECT_EQ(img.pixelColor(c1.left() + 3, c1.bottom() - 2), QColor(Qt::white));
  const QRect c2 = fila(2);
  EXPECT_EQ(img.pixelColor(c2.left() + 3, c2.bottom() - 2), zek::kSombraFila);
  EXPECT_EQ(img.pixelColor(c1.right(), c1.center().y()), QColor(Qt::black));
  // Text columns start at the left edge.
  tinta(celda(1, 0), &a, &b);
  EXPECT_LT(a, celda(1, 0).left() + 8);
}

TEST(EstiloRejillas, MembersOfTheScheme) {
  EXPECT_FALSE(zek::EstiloDe(QStringLiteral("empresaspp"), false).has_value());
  EXPECT_FALSE(zek::EstiloDe(QStringLiteral("dsp"), false)->sombra.has_value());
  EXPECT_FALSE(zek::EstiloDe(QStringLiteral("dcd3"), true)->lineaIzquierda);
  EXPECT_TRUE(zek::EstiloDe(QStringLiteral("mem2_8"), true)->courier);
  EXPECT_FALSE(zek::EstiloDe(QStringLiteral("mem2_8"), false).has_value());
  EXPECT_FALSE(zek::EstiloDe(QStringLiteral("GridCapital"), false)->cabeceraCentrada);
  EXPECT_EQ(*zek::EstiloDe(QStringLiteral("GridCapital_par"), true)->sombra, zek::kSombraCapital);
}

}  // namespace
