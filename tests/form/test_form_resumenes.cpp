// The budget summaries in the form: grids and stored companies in, fields and grids out,
// the chained change events, the control sums, the duration and a bad amount.
#include <QTest>

#include "form/UZEK.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "tests/form/Formulario.h"

using namespace vorda;
using vorda::test::Formulario;

namespace {

void Filas(TStringAlignGrid* g, const QVector<QStringList>& filas) {
  TDatosRejilla* d = g->Datos();
  d->setRowCount(qMax(2, int(filas.size()) + 1));
  for (int i = 0; i < filas.size(); ++i) d->setFila(i + 1, filas[i]);
}

QString Texto(TFZEK& f, const char* campo) { return f.Edit(QString::fromLatin1(campo))->text(); }
QString TextoMarco(TFZEK& f, const char* campo) { return f.Frame()->Edit(QString::fromLatin1(campo))->text(); }
QString FilaDe(TStringAlignGrid* g, int fila) {
  QStringList c;
  for (int k = 0; k < g->ColCount(); ++k) c << g->Cells(k, fila);
  return c.join(u'|');
}

// The applicant: staff of activities 1 and 2, audit 500; two companies of one staff row each.
void Preparar(TFZEK& f) {
  Filas(f.Rejilla(QStringLiteral("act")), {{"1", "Disseny"}, {"2", "Proves"}});
  Filas(f.Rejilla(QStringLiteral("dpc")), {{"Anna", "Tècnica", "R", "1", "10", "100", "1.000,00"},
                                           {"Pere", "Tècnic", "D", "2", "5", "100", "500,50"}});
  f.Edit(QStringLiteral("Imp8"))->setText(QStringLiteral("500,00"));
  f.Edit(QStringLiteral("solemp"))->setText(QStringLiteral("SOL·LICITANT SA"));
  for (int e = 1; e <= 2; ++e) {
    TStringAlignGrid* l = f.Rejilla(QStringLiteral("empresaspp"));
    l->setRow(l->RowCount() - 1);
    f.Frame()->Edit(QStringLiteral("fitxempnom"))->setText(QStringLiteral("EMPRESA %1").arg(e));
    Filas(f.Frame()->Rejilla(QStringLiteral("dpc2")),
          {{"Joan", "Tècnic", e == 1 ? "R" : "D", QString::number(e), "1", "1", QStringLiteral("%1,00").arg(e * 100)}});
    f.Frame()->Edit(QStringLiteral("Imp8"))->setText(QStringLiteral("0,00"));
    f.CalcularResumenParticipante();
    f.CalcularResumenActividades();
    f.GuardarExecute(true);
  }
  f.CalcularResumenSolicitante();
}

}  // namespace

TEST_F(Formulario, SummariesFillTheFormFromGridsAndCompanies) {
  auto f = Abrir();
  Preparar(*f);
  EXPECT_EQ(Texto(*f, "perstotalsol"), QStringLiteral("1.500,50"));
  EXPECT_EQ(Texto(*f, "a1"), QStringLiteral("1.000,00"));
  EXPECT_EQ(Texto(*f, "a2"), QStringLiteral("500,50"));
  EXPECT_EQ(Texto(*f, "audtotalsol"), QStringLiteral("500,00"));
  EXPECT_EQ(Texto(*f, "totcostsub"), QStringLiteral("2.000,50"));
  // The financing table followed the applicant's totals (their change events), and
  // the first page's budget follows the table's total.
  TStringAlignGrid* dsp = f->Rejilla(QStringLiteral("dsp"));
  ASSERT_EQ(dsp->RowCount(), 4);
  EXPECT_EQ(FilaDe(dsp, 1),
            QStringLiteral("SOL·LICITANT SA|1.500,50|0,00|0,00|0,00|0,00|0,00|0,00|500,00|2.000,50"));
  EXPECT_EQ(FilaDe(dsp, 2), QStringLiteral("EMPRESA 1|100,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|100,00"));
  EXPECT_EQ(FilaDe(dsp, 3), QStringLiteral("EMPRESA 2|200,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|200,00"));
  EXPECT_EQ(Texto(*f, "fintotal"), QStringLiteral("2.300,50"));
  EXPECT_EQ(Texto(*f, "solinvpre"), QStringLiteral("2.300,50"));
  EXPECT_EQ(dsp->RowHeights(1) % 18, 0);
  // The project's activities over the applicant and both stored companies.
  TStringAlignGrid* resum = f->Rejilla(QStringLiteral("gridResumActivitats"));
  ASSERT_EQ(resum->RowCount(), 4);
  EXPECT_EQ(FilaDe(resum, 1), QStringLiteral("0|0,00|0,00|0,00|0,00|0,00|0,00||500,00|500,00"));
  EXPECT_EQ(FilaDe(resum, 2), QStringLiteral("1|1.100,00|0,00|0,00|0,00|0,00|0,00||0,00|1.100,00"));
  EXPECT_EQ(FilaDe(resum, 3), QStringLiteral("2|700,50|0,00|0,00|0,00|0,00|0,00||0,00|700,50"));
  EXPECT_EQ(Texto(*f, "recercatot"), QStringLiteral("1.100,00"));
  EXPECT_EQ(Texto(*f, "desentot"), QStringLiteral("700,50"));
  EXPECT_EQ(Texto(*f, "totaltot"), QStringLiteral("2.300,50"));
  EXPECT_EQ(f->ActividadesConGasto, (QList<bool>{true, true}));
  // The frame shows company 2: its summary, activity grid and the totals under it.
  EXPECT_EQ(TextoMarco(*f, "ea2"), QStringLiteral("200,00"));
  EXPECT_EQ(TextoMarco(*f, "ea5"), QStringLiteral("200,00"));
  EXPECT_EQ(FilaDe(f->Frame()->Rejilla(QStringLiteral("gridResActPar")), 2),
            QStringLiteral("2|200,00|0,00|0,00|0,00|0,00|0,00|200,00"));
  EXPECT_EQ(TextoMarco(*f, "total_resActPar"), QStringLiteral("200,00"));
  EXPECT_TRUE(guion_.Mensajes().isEmpty());

  // Saved and opened again: the same figures, and nothing counts as changed.
  f->GuardarSolicitud();
  auto g = Abrir();
  EXPECT_TRUE(g->SinCambios());
  EXPECT_EQ(Texto(*g, "fintotal"), QStringLiteral("2.300,50"));
  EXPECT_EQ(FilaDe(g->Rejilla(QStringLiteral("dsp")), 3), FilaDe(dsp, 3));
  EXPECT_EQ(TextoMarco(*g, "ea5"), QStringLiteral("100,00"));  // company 1 shown first
  EXPECT_TRUE(guion_.Mensajes().isEmpty());
}

TEST_F(Formulario, ControlSumsKeepTotcostsubAndEa5) {
  auto f = Abrir();
  f->Edit(QStringLiteral("a1"))->setText(QStringLiteral("1.000,50"));
  f->Edit(QStringLiteral("a2"))->setText(QStringLiteral("250"));
  f->Edit(QStringLiteral("a3"))->setText(QStringLiteral("0,50"));
  EXPECT_EQ(Texto(*f, "totcostsub"), QStringLiteral("1.251,00"));
  // totcostsub changed: the financing table followed it.
  EXPECT_EQ(f->Rejilla(QStringLiteral("dsp"))->Cells(9, 1), QStringLiteral("1.251,00"));
  f->Frame()->Edit(QStringLiteral("ea1"))->setText(QStringLiteral("10,00"));
  f->Frame()->Edit(QStringLiteral("ea2"))->setText(QStringLiteral("5,25"));
  f->Frame()->Edit(QStringLiteral("ea3"))->setText(QString());
  EXPECT_EQ(TextoMarco(*f, "ea5"), QStringLiteral("15,25"));
  // A part that is not an amount leaves the total as it was.
  f->Frame()->Edit(QStringLiteral("ea3"))->setText(QStringLiteral("x"));
  EXPECT_EQ(TextoMarco(*f, "ea5"), QStringLiteral("15,25"));
}

TEST_F(Formulario, DurationOnLeavingTheDates) {
  auto f = Abrir();
  TPBEditEx* inicio = f->Edit(QStringLiteral("dginiral"));
  TPBEditEx* fin = f->Edit(QStringLiteral("dgfinral"));
  inicio->setText(QStringLiteral("01/01/2018"));
  emit inicio->salido();
  EXPECT_EQ(Texto(*f, "projdurada"), QString());  // no end yet
  fin->setText(QStringLiteral("30/06/2021"));
  emit fin->salido();
  EXPECT_EQ(Texto(*f, "projdurada"), QStringLiteral("3,5"));
}

TEST_F(Formulario, CapitalSumOfTheApplicant) {
  auto f = Abrir();
  Filas(f->Rejilla(QStringLiteral("GridCapital")),
        {{"A", "1", "1,00", "67,89"}, {"B", "1", "1,00", "28,35"}, {"C", "1", "1,00", "3,76"}});
  EXPECT_EQ(f->SumarParticipacionCapital(), 100.0);
}

// A breakdown amount that is not a number: the user is told, and no field changes.
TEST_F(Formulario, ABadAmountIsReportedAndChangesNothing) {
  auto f = Abrir();
  Filas(f->Rejilla(QStringLiteral("dpc")), {{"Anna", "Tècnica", "R", "1", "10", "100", "1.000,00"}});
  f->CalcularResumenSolicitante();
  Filas(f->Rejilla(QStringLiteral("dpc")), {{"Anna", "Tècnica", "R", "1", "10", "100", "mil"}});
  f->CalcularResumenSolicitante();
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_TRUE(guion_.Mensajes()[0].texto.startsWith(
      QStringLiteral("No s'han pogut calcular els imports del pressupost: ")));
  EXPECT_EQ(Texto(*f, "a1"), QStringLiteral("1.000,00"));
  EXPECT_EQ(Texto(*f, "totcostsub"), QStringLiteral("1.000,00"));
}
