// The budget summaries in the form: grids and stored companies in, fields and grids out,
// the chained change events, the control sums, the duration and a bad amount.
#include <QTest>
#include <functional>
#include <memory>

#include "form/UZEK.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "exchange/xml/UGenerarXML.h"
#include "form/UResumenes.h"
#include "form/UZEKEnvio.h"
#include "foundation/UTCrypto.h"
#include "shell/document/FicheroDatos.h"
#include "tests/form/Formulario.h"
#include "tests/form/Relleno.h"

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

namespace {

// What the activity summary leaves in a form: every control of the form and of the frame,
// the activities with expense, the company's changed mark and the companies list.
test::Instantanea Estado(TFZEK& f) {
  test::Instantanea e = test::Leer(f);
  const test::Instantanea m = test::Leer(*f.Frame());
  for (auto it = m.cbegin(); it != m.cend(); ++it) e.insert(QStringLiteral("marco.") + it.key(), it.value());
  QStringList gasto;
  for (bool b : f.ActividadesConGasto) gasto << (b ? QStringLiteral("1") : QStringLiteral("0"));
  e.insert(QStringLiteral("=gasto"), gasto.join(u','));
  e.insert(QStringLiteral("=modificada"), f.EmpresaModificada ? QStringLiteral("1") : QStringLiteral("0"));
  TStringAlignGrid* l = f.Rejilla(QStringLiteral("empresaspp"));
  for (int r = 1; r < l->RowCount(); ++r) e.insert(QStringLiteral("=lista%1").arg(r), FilaDe(l, r));
  return e;
}

}  // namespace

// A load leaves the activity summary to its first reader. Whatever reads or changes the
// form first, it finds what computing the summary during the load would have left: the
// stored file holds stale figures, so only a real computation shows the right ones.
TEST_F(Formulario, TheActivitySummaryOfALoadIsWhatEveryFirstReaderFinds) {
  {
    auto f = Abrir();
    Preparar(*f);
    // Stale figures into the file: the form's totals and grid, and the totals of company
    // 1, stored as validated (saving the company writes the file before it recomputes).
    test::SeleccionarEmpresa(*f, 1);
    f->Edit(QStringLiteral("totaltot"))->setText(QStringLiteral("9,99"));
    f->Edit(QStringLiteral("recercatot"))->setText(QStringLiteral("1,00"));
    Filas(f->Rejilla(QStringLiteral("gridResumActivitats")), {{"9", "9,99"}});
    f->Frame()->Edit(QStringLiteral("total_resActPar"))->setText(QStringLiteral("7,77"));
    f->Frame()->Edit(QStringLiteral("validada"))->setText(QStringLiteral("SÍ"));
    f->GuardarExecute(true);
  }
  const QByteArray guardado = LeerArchivoCifrado(RutaFicheroSolicitud(QStringLiteral("Prova")));
  ASSERT_TRUE(guardado.contains("<valor>9,99</valor>"));
  ASSERT_TRUE(guardado.contains("<valor>7,77</valor>"));

  // Each step runs on a form whose summary the load computed and on one whose summary
  // waits; what the step answers and what the forms hold afterwards must be the same.
  using Paso = std::function<QString(TFZEK&)>;
  const std::pair<const char*, Paso> pasos[] = {
      {"a summary field read by name", [](TFZEK& f) { return f.Edit(QStringLiteral("totaltot"))->text(); }},
      {"a frame total read by name",
       [](TFZEK& f) { return f.Frame()->Edit(QStringLiteral("total_resActPar"))->text(); }},
      {"the summary grid read by name",
       [](TFZEK& f) { return FilaDe(f.Rejilla(QStringLiteral("gridResumActivitats")), 2); }},
      {"an input read by name", [](TFZEK& f) { return f.Edit(QStringLiteral("Imp8"))->text(); }},
      {"the change test", [](TFZEK& f) { return QString::number(f.SinCambios()); }},
      {"validation", [](TFZEK& f) { f.ValidarSolicitud(); return QString(); }},
      {"the exchange document", [](TFZEK& f) { return QString::fromUtf8(dades::GenerarXMLEnvio(zek::TFuenteDatosZEK(f))); }},
      {"the event loop's next turn", [](TFZEK&) { QCoreApplication::processEvents(); return QString(); }},
      {"another company selected", [](TFZEK& f) { test::SeleccionarEmpresa(f, 2); return QString(); }},
      {"the company saved", [](TFZEK& f) { f.GuardarExecute(true); return QString(); }},
      {"an input edited",
       [](TFZEK& f) {
         f.Edit(QStringLiteral("indrecercasol"))->setText(QStringLiteral("250,00"));
         return QString();
       }},
  };
  for (const auto& [que, paso] : pasos) {
    auto ya = Abrir();
    ya->AsegurarResumenActividades();  // as if computed by the load itself
    EXPECT_EQ(Texto(*ya, "totaltot"), QStringLiteral("2.300,50")) << que;
    auto luego = Abrir();
    EXPECT_TRUE(luego->ResumenActividadesPendiente()) << que;
    // What each shows as it goes (the same boxes, in the same order).
    auto textos = [&](qsizetype desde) {
      QStringList t;
      for (qsizetype i = desde; i < guion_.Mensajes().size(); ++i) t << guion_.Mensajes().at(i).texto;
      return t;
    };
    qsizetype antes = guion_.Mensajes().size();
    const QString respuesta = paso(*luego);
    const QStringList avisos = textos(antes);
    EXPECT_FALSE(luego->ResumenActividadesPendiente()) << que;
    antes = guion_.Mensajes().size();
    EXPECT_TRUE(paso(*ya) == respuesta) << que;
    EXPECT_EQ(textos(antes), avisos) << que;
    const test::Instantanea a = Estado(*ya), b = Estado(*luego);
    for (auto it = a.cbegin(); it != a.cend(); ++it)
      EXPECT_EQ(b.value(it.key()), it.value()) << que << ": " << it.key().toStdString();
    EXPECT_EQ(b.size(), a.size()) << que;
  }
  // An edit after the load still reaches the summary: company 1's staff amount raised.
  {
    auto f = Abrir();
    Filas(f->Frame()->Rejilla(QStringLiteral("dpc2")), {{"Joan", "Tècnic", "R", "1", "1", "1", "400,00"}});
    f->GuardarExecute(true);
    EXPECT_EQ(Texto(*f, "recercatot"), QStringLiteral("1.400,00"));
    EXPECT_EQ(Texto(*f, "totaltot"), QStringLiteral("2.600,50"));
  }
  // Saved after the load with nothing else done: the same bytes as a save after the
  // summary was computed at once.
  {
    auto f = Abrir();
    f->GuardarSolicitud();
  }
  const QByteArray diferido = LeerArchivoCifrado(RutaFicheroSolicitud(QStringLiteral("Prova")));
  {
    auto f = Abrir();
    f->AsegurarResumenActividades();
    f->GuardarSolicitud();
  }
  EXPECT_TRUE(LeerArchivoCifrado(RutaFicheroSolicitud(QStringLiteral("Prova"))) == diferido);
  EXPECT_FALSE(diferido.contains("<valor>9,99</valor>"));

  // Every control the summary reads or writes is one whose lookup brings it up to date.
  const resumenes::Entrada vacia;
  const resumenes::ResumenActividades r = resumenes::CalcularResumenActividades(vacia, nullptr, TXMLAnexosType());
  for (const auto* s : {&r.formulario, &r.marco}) {
    for (const auto& c : s->campos) EXPECT_TRUE(resumenes::NombresResumenActividades().contains(c.first)) << c.first.toStdString();
    for (const auto& g : s->rejillas) EXPECT_TRUE(resumenes::NombresResumenActividades().contains(g.first)) << g.first.toStdString();
  }
}
