// The budget arithmetic without windows: golden summaries of a small application (two
// companies, a page annex between them, five activities), the amount rounding, the
// capital sum and the edges of each routine.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "form/UResumenes.h"
#include "foundation/UErrores.h"
#include "foundation/validation/UFuncion.h"
#include "shell/document/FicheroDatos.h"

using namespace vorda;
using namespace vorda::resumenes;

namespace {

using Filas = QVector<QStringList>;
using Campos = QList<QPair<QString, QString>>;

// The column count is one less than the cells in a row: the helpers below end each row with an
// extra cell "k" at that index, which is not a data column. Staff rows have 8 cells and a count of
// 7, for example.
Tabla T(int columnas, const Filas& filas) { return Tabla{columnas, filas}; }

// A breakdown row of a grid laid out as dpc (type 2, activity 3, amount 6).
QStringList Persona(const QString& tipo, const QString& act, const QString& importe) {
  return {QStringLiteral("Persona"), QStringLiteral("Tècnic"), tipo, act, QStringLiteral("10"),
          QStringLiteral("1"), importe, QStringLiteral("k")};
}
// As dcd2 / dmi (type 2, activity 3, amount 5).
QStringList Partida(const QString& tipo, const QString& act, const QString& importe) {
  return {QStringLiteral("Concepte"), QStringLiteral("Entitat"), tipo, act, QStringLiteral("x"), importe,
          QStringLiteral("k")};
}
// As dad / ddg (type 1, activity 2, amount 3).
QStringList Despesa(const QString& tipo, const QString& act, const QString& importe) {
  return {QStringLiteral("Concepte"), tipo, act, importe, QStringLiteral("k")};
}

// Eight cells per activity for a count of 7, with the number in cell 0. The summaries match it
// against the activity cell of the expense rows; an empty number makes the blank row of an empty
// grid.
Tabla Actividades(const QStringList& numeros) {
  Filas f;
  for (const QString& n : numeros)
    f << QStringList{n, QStringLiteral("Activitat ") + n, QString(), QString(), QString(), QString(),
                     QString(), QString()};
  return T(7, f);
}

// The list is passed by value but works as a handle: the annex added here is seen later through
// the fixture's document. Fields and grids go into the annex data under the names given.
void Anexo(TXMLAnexosType anexos, const QString& id, const Campos& campos,
           const QList<QPair<QString, Filas>>& tablas, int columnas = 7) {
  TXMLAnexoType a = anexos.Add();
  a.SetId(id);
  for (const auto& c : campos) AgregarCampo(a.Datos_anexo().Campos(), c.first, c.second);
  for (const auto& t : tablas) GuardarRejilla(a.Datos_anexo().Tablas(), t.first, t.second, columnas);
}

// Longer than 43 characters, as the applicant's name is too, so that the cut of names in the
// financing table shows in both rows.
const QString kNombreLargoA =
    QStringLiteral("EMPRESA PARTICIPANT AMB UN NOM MOLT LLARG DE MÉS DE QUARANTA-TRES LLETRES");
const QString kSolicitante = QStringLiteral("INDÚSTRIES SOL·LICITANTS DEL VALLÈS, SOCIETAT ANÒNIMA");

// The fixture application: the applicant's grids, company A (annex "1"), a page annex
// that holds no company but figures that must count nowhere, company B (annex "2").
struct Fixture {
  TDocumentoSolicitud doc;
  // The applicant's side: its grids and fields by name. The participating companies are read from
  // the document instead.
  Entrada form;
  Entrada marcoA;  // company A as the frame shows it

  Fixture() {
    form.rejillas.insert(QStringLiteral("act"), Actividades({"1", "2", "3", "4", "5"}));
    // Research adds 1.000,00 + 0,10 and development is 2.500,50. The row of type X belongs to
    // neither, so it is missing from the totals by type but counts in activity 3.
    form.rejillas.insert(QStringLiteral("dpc"),
                         T(7, {Persona("R", "1", "1.000,00"), Persona("D", "2", "2.500,50"),
                               Persona("R", "1", "0,10"), Persona("X", "3", "100,00")}));
    // Activity 9 is not in the activity list. Its 400,00 therefore counts in the applicant's
    // summary by type, which ignores activities, and drops out of the tables by activity.
    form.rejillas.insert(QStringLiteral("dcd2"),
                         T(6, {Partida("D", "3", "3.000,00"), Partida("R", "9", "400,00")}));
    form.rejillas.insert(QStringLiteral("dmi"), T(6, {Partida("R", "2", "1.200,00")}));
    form.rejillas.insert(QStringLiteral("dad"), T(4, {Despesa("D", "1", "50,25")}));
    form.rejillas.insert(QStringLiteral("ddg"), T(4, {Despesa("R", "3", "75,00")}));
    form.rejillas.insert(QStringLiteral("dpcp"), T(7, {Persona("D", "2", "200,00")}));
    // The applicant's audit: a single amount outside the grids, which ends up in the general
    // column and in row 0 of the activity tables.
    form.campos.insert(QStringLiteral("Imp8"), QStringLiteral("500,00"));
    form.campos.insert(QStringLiteral("Imp7"), QStringLiteral("0,00"));
    form.campos.insert(QStringLiteral("solemp"), kSolicitante);

    // Company A's rows are shared by the stored annex and by the frame below, so both routes must
    // give the same figures for it.
    const Filas dpc2A{Persona("R", "1", "1.000,00"), Persona("D", "2", "500,00")};
    const Filas dad2A{Despesa("R", "3", "200,00")};
    const Filas dad3A{Despesa("D", "1", "300,00")};
    TXMLAnexosType anexos = doc.Solicitud().Datos().Anexos();
    // The stored totals agree with the grids: staff 1.000 + 500, other 200, management 300 and
    // audit 300 make the 2.300,00 of ea5. The empty coltotal must print as 0,00. The daud2 row of
    // activity 1 must not show in the tables by activity, whose audit comes from Imp8 and stands
    // in row 0.
    Anexo(anexos, QStringLiteral("1"),
          {{"fitxemnif", "B12345678"}, {"fitxempnom", kNombreLargoA}, {"perstotal", "1.500,00"},
           {"coltotal", ""}, {"adqtotal", "0,00"}, {"alttotal", "200,00"}, {"gestotal", "300,00"},
           {"indtotal", "0,00"}, {"audtotal", "300,00"}, {"ea5", "2.300,00"}, {"Imp7", "0,00"},
           {"Imp8", "300,00"}, {"validada", "SÍ"}},
          {{"dpc2", dpc2A}, {"dad2", dad2A}, {"dad3", dad3A}, {"daud2", {Despesa("R", "1", "300,00")}}});
    // Its amounts are large enough to show if they leaked: the 9.000,00 would swell the staff of
    // activity 1, and the Imp8 would lift the project's audit from 800,00 to 1.800,00.
    Anexo(anexos, QStringLiteral("pagina9"),
          {{"fitxempnom", "NO ÉS CAP EMPRESA"}, {"ea5", "9.999,00"}, {"Imp7", "70,00"}, {"Imp8", "1.000,00"}},
          {{"dpc2", {Persona("R", "1", "9.000,00")}}});
    // The stored 800 + 450 give the 1.250,00 of ea5. Both rows are in activity 5, which nobody
    // else uses, and the one of type X counts for the activity but not in the research and
    // development totals.
    Anexo(anexos, QStringLiteral("2"),
          {{"fitxemnif", "A87654321"}, {"fitxempnom", "EMPRESA B"}, {"perstotal", "0,00"},
           {"coltotal", "800,00"}, {"adqtotal", "450,00"}, {"alttotal", "0,00"}, {"gestotal", "0,00"},
           {"indtotal", "0,00"}, {"audtotal", "0,00"}, {"ea5", "1.250,00"}, {"Imp7", ""}, {"Imp8", "0,00"}},
          {{"dcd3", {Partida("R", "5", "800,00")}}, {"dmi2", {Partida("X", "5", "450,00")}}});

    // The frame holds the grids under the same names as the annex, but as live input and not as
    // stored XML.
    marcoA.rejillas.insert(QStringLiteral("dpc2"), T(7, dpc2A));
    // One row of seven empty cells: blank amounts must count as zero and not be refused as bad
    // numbers.
    marcoA.rejillas.insert(QStringLiteral("dcd3"), T(6, {QStringList(7)}));  // empty grid
    marcoA.rejillas.insert(QStringLiteral("dmi2"), T(6, {QStringList(7)}));
    marcoA.rejillas.insert(QStringLiteral("dad2"), T(4, dad2A));
    marcoA.rejillas.insert(QStringLiteral("dad3"), T(4, dad3A));
    marcoA.campos.insert(QStringLiteral("Imp7"), QStringLiteral("0,00"));
    marcoA.campos.insert(QStringLiteral("Imp8"), QStringLiteral("300,00"));
  }
  // Gives a handle into the fixture's own document, so what a test adds or changes through it is
  // seen by the calculations that follow.
  TXMLAnexosType Anexos() const { return doc.Solicitud().Datos().Anexos(); }
  // The applicant's summary fed into the form, as the form holds it after the summary.
  void AplicarSolicitante() {
    // The summary is computed from the grids and written back as fields. The tests of the
    // financing table and of the activities call this first, since those calculations come after
    // the summary in the form.
    for (const auto& c : CalcularResumenSolicitante(form).campos) form.campos.insert(c.first, c.second);
  }
};

// Names, texts and order must all match. The size check comes first because the loop indexes both
// lists; when it fails it leaves only this helper, and the test goes on.
void EsperarCampos(const Salida& s, const Campos& esperado) {
  ASSERT_EQ(s.campos.size(), esperado.size());
  for (qsizetype i = 0; i < esperado.size(); ++i) {
    EXPECT_EQ(s.campos[i].first, esperado[i].first) << "field " << i;
    EXPECT_EQ(s.campos[i].second, esperado[i].second) << esperado[i].first.toStdString();
  }
}

// A null pointer means the calculation wrote no such grid. Rows are compared as joined text, so a
// missing or extra cell fails too: the closing empty cell shows as a final '|'.
void EsperarFilas(const QVector<QStringList>* filas, const Filas& esperado) {
  ASSERT_NE(filas, nullptr);
  ASSERT_EQ(filas->size(), esperado.size());
  for (qsizetype i = 0; i < esperado.size(); ++i)
    EXPECT_EQ((*filas)[i].join(u'|'), esperado[i].join(u'|')) << "row " << i;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Golden summaries

TEST(Resumenes, SolicitanteDelFixture) {
  Fixture f;
  // Here a1 is all research, 1.000,10 + 400 + 1.200 + 75 = 2.675,10; a2 is all development,
  // 2.500,50 + 3.000 + 50,25 + 200 = 5.750,75; a3 is the audit. Together they make 8.925,85,
  // without the 100,00 of the X row.
  EsperarCampos(CalcularResumenSolicitante(f.form),
                {{"persrecercasol", "1.000,10"}, {"persdesensol", "2.500,50"}, {"persgensol", "0,00"},
                 {"perstotalsol", "3.500,60"},  {"colrecercasol", "400,00"},   {"coldesensol", "3.000,00"},
                 {"colgensol", "0,00"},         {"coltotalsol", "3.400,00"},   {"adqrecercasol", "1.200,00"},
                 {"adqdesensol", "0,00"},       {"adqgensol", "0,00"},         {"adqtotalsol", "1.200,00"},
                 {"altrecercasol", "0,00"},     {"altdesensol", "50,25"},      {"altgensol", "0,00"},
                 {"alttotalsol", "50,25"},      {"desrecercasol", "75,00"},    {"desdesensol", "0,00"},
                 {"desgensol", "0,00"},         {"destotalsol", "75,00"},      {"desperrecercasol", "0,00"},
                 {"desperdesensol", "200,00"},  {"desgenpersol", "0,00"},      {"despertotalsol", "200,00"},
                 {"indrecercasol", "0,00"},     {"inddesensol", "0,00"},       {"indgensol", "0,00"},
                 {"indtotalsol", "0,00"},       {"audrecercasol", "0,00"},     {"auddesensol", "0,00"},
                 {"audgensol", "500,00"},       {"audtotalsol", "500,00"},     {"a1", "2.675,10"},
                 {"a2", "5.750,75"},            {"a3", "500,00"},              {"totcostsub", "8.925,85"}});
}

TEST(Resumenes, ParticipanteDelFixture) {
  Fixture f;
  // The activity list comes from the applicant's form, since the frame has none, and it decides
  // the rows of the grid. Activities without expense still get a row of zeros, and the audit gets
  // its own row 0.
  const Salida s = CalcularResumenParticipante(f.marcoA, f.form.Rejilla(QStringLiteral("act")));
  // Research is 1.000 + 200 = 1.200, development 500 + 300 = 800 and the audit 300, which add up
  // to the 2.300,00 of ea5. It is the same figure the fixture stores in annex 1.
  EsperarCampos(s, {{"persrecerca", "1.000,00"}, {"persdesen", "500,00"}, {"perstotal", "1.500,00"},
                    {"colrecerca", "0,00"},      {"coldesen", "0,00"},    {"coltotal", "0,00"},
                    {"adqrecerca", "0,00"},      {"adqdesen", "0,00"},    {"adqtotal", "0,00"},
                    {"altrecerca", "200,00"},    {"altdesen", "0,00"},    {"alttotal", "200,00"},
                    {"gesrecerca", "0,00"},      {"gesdesen", "300,00"},  {"gestotal", "300,00"},
                    {"indrecerca", "0,00"},      {"inddesen", "0,00"},    {"indtotal", "0,00"},
                    {"viatrecerca", "0,00"},     {"viatdesen", "0,00"},   {"viatgen", "0,00"},
                    {"viattotal", "0,00"},       {"audrecerca", "0,00"},  {"auddesen", "0,00"},
                    {"audgen", "300,00"},        {"audtotal", "300,00"},  {"ea1", "1.200,00"},
                    {"ea2", "800,00"},           {"ea3", "300,00"},       {"ea5", "2.300,00"}});
  // Management (dad3) has no column of its own but is in the activity's total.
  EsperarFilas(s.Rejilla(QStringLiteral("gridResActPar")),
               {{"0", "0,00", "0,00", "0,00", "0,00", "0,00", "300,00", "300,00", ""},
                {"1", "1.000,00", "0,00", "0,00", "0,00", "0,00", "0,00", "1.300,00", ""},
                {"2", "500,00", "0,00", "0,00", "0,00", "0,00", "0,00", "500,00", ""},
                {"3", "0,00", "0,00", "0,00", "200,00", "0,00", "0,00", "200,00", ""},
                {"4", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", ""},
                {"5", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", ""}});
}

TEST(Resumenes, FinanciacionDelFixture) {
  Fixture f;
  // Needed before the financing table, whose first row shows the applicant's totals by kind of
  // expense.
  f.AplicarSolicitante();
  const Salida s = CalcularFinanciacionParticipantes(f.form, f.Anexos());
  // Company B takes row 3 although the page annex lies between the two companies.
  EsperarFilas(s.Rejilla(QStringLiteral("dsp")),
               {{kSolicitante.left(43), "3.500,60", "3.400,00", "1.200,00", "50,25", "75,00", "200,00", "0,00",
                 "500,00", "8.925,85", ""},
                {kNombreLargoA.left(43), "1.500,00", "0,00", "0,00", "200,00", "300,00", "0,00", "0,00", "300,00",
                 "2.300,00", ""},
                {"EMPRESA B", "0,00", "800,00", "450,00", "0,00", "0,00", "0,00", "0,00", "0,00", "1.250,00", ""}});
  // Pins the expected cut itself, so that the row above does not rest only on the same left(43)
  // expression.
  EXPECT_EQ(kNombreLargoA.left(43), QStringLiteral("EMPRESA PARTICIPANT AMB UN NOM MOLT LLARG D"));
  // Each total is the sum of its column over the three rows: staff 3.500,60 + 1.500 + 0 =
  // 5.000,60, and the last one 8.925,85 + 2.300 + 1.250 = 12.475,85.
  EsperarCampos(s, {{"finperstotal", "5.000,60"},
                    {"fincoltotal", "4.200,00"},
                    {"finadqtotal", "1.650,00"},
                    {"finalttotal", "250,25"},
                    {"findertotal", "375,00"},
                    {"finderpertotal", "200,00"},
                    {"finindtotal", "0,00"},
                    {"finaudtotal", "800,00"},
                    {"fintotal", "12.475,85"}});
}

TEST(Resumenes, ActividadesDelFixture) {
  Fixture f;
  f.AplicarSolicitante();
  const Salida par = CalcularResumenParticipante(f.marcoA, f.form.Rejilla(QStringLiteral("act")));
  // The company grid of the previous result is fed back in as a table: nine cells a row, so a
  // count of 8. It is the source of the frame totals checked at the end.
  const Tabla gridPar = T(8, *par.Rejilla(QStringLiteral("gridResActPar")));
  // Three sources meet here: the applicant's form, the grid of the company on screen and the
  // annexes of the stored companies. The result is split in two, for the form and for the frame.
  const ResumenActividades r = CalcularResumenActividades(f.form, &gridPar, f.Anexos());

  // Activity 4 has no expense anywhere; activity 5 only in company B.
  EXPECT_EQ(r.actividadesConGasto, (QList<bool>{true, true, true, false, true}));
  // The applicant's: the row "0" holds its own audit; the type "X" staff row counts in
  // activity 3; the collaboration of activity 9 counts nowhere.
  EsperarFilas(r.formulario.Rejilla(QStringLiteral("gridResActSol")),
               {{"0", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "", "500,00", "500,00", ""},
                {"1", "1.000,10", "0,00", "0,00", "50,25", "0,00", "0,00", "", "0,00", "1.050,35", ""},
                {"2", "2.500,50", "0,00", "1.200,00", "0,00", "0,00", "200,00", "", "0,00", "3.900,50", ""},
                {"3", "100,00", "3.000,00", "0,00", "0,00", "75,00", "0,00", "", "0,00", "3.175,00", ""},
                {"4", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "", "0,00", "0,00", ""},
                {"5", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "", "0,00", "0,00", ""}});
  // The project's: audit 500 + 300 (the page annex's 1.000 is no company's); company A's
  // management in column 5.
  EsperarFilas(r.formulario.Rejilla(QStringLiteral("gridResumActivitats")),
               {{"0", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "", "800,00", "800,00", ""},
                {"1", "2.000,10", "0,00", "0,00", "50,25", "300,00", "0,00", "", "0,00", "2.350,35", ""},
                {"2", "3.000,50", "0,00", "1.200,00", "0,00", "0,00", "200,00", "", "0,00", "4.400,50", ""},
                {"3", "100,00", "3.000,00", "0,00", "200,00", "75,00", "0,00", "", "0,00", "3.375,00", ""},
                {"4", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "", "0,00", "0,00", ""},
                {"5", "0,00", "800,00", "450,00", "0,00", "0,00", "0,00", "", "0,00", "1.250,00", ""}});
  // The totals differ by design. Summing the rows by activity gives 12.175,85: the financing total
  // 12.475,85 less the 400 of activity 9 plus the 100 of the applicant's X row. The totals by type
  // give 11.625,85, which is 12.175,85 less the two X amounts, 100 and 450, and equals 4.275,10 +
  // 6.550,75 + 800.
  EsperarCampos(r.formulario,
                {{"viatgentot", "0,00"},
                 {"audgentot", "800,00"},
                 {"total_ppc", "5.100,60"},
                 {"total_ce", "3.800,00"},
                 {"total_ae", "1.650,00"},
                 {"total_ad", "250,25"},
                 {"total_dg", "375,00"},
                 {"total_dgper", "200,00"},
                 {"total_ind", "0,00"},
                 {"total_da", "800,00"},
                 {"total_resumActivitats", "12.175,85"},
                 {"total_ppcs", "3.600,60"},
                 {"total_ces", "3.000,00"},
                 {"total_aes", "1.200,00"},
                 {"total_ads", "50,25"},
                 {"total_dgs", "75,00"},
                 {"total_dgpers", "200,00"},
                 {"total_inds", "0,00"},
                 {"total_das", "500,00"},
                 {"total_resActSol", "8.625,85"},
                 // research: typed rows of real activities only (not the "X" row, not activity 9)
                 {"persrecercatot", "2.000,10"},
                 {"colrecercatot", "800,00"},
                 {"adqecercatot", "1.200,00"},
                 {"altrecercatot", "200,00"},
                 {"desrecercatot", "75,00"},
                 {"desperrecercatot", "0,00"},
                 {"indrecercatot", "0,00"},
                 {"viatrecercatot", "0,00"},
                 {"audrecercatot", "0,00"},
                 {"recercatot", "4.275,10"},
                 {"persdesentot", "3.000,50"},
                 {"coldesentot", "3.000,00"},
                 {"adqdesentot", "0,00"},
                 {"altdesentot", "50,25"},
                 {"desdesentot", "300,00"},
                 {"desperdesentot", "200,00"},
                 {"inddesentot", "0,00"},
                 {"viatdesentot", "0,00"},
                 {"auddesentot", "0,00"},
                 {"desentot", "6.550,75"},
                 {"persgentot", "0,00"},
                 {"colgentot", "0,00"},
                 {"adqgentot", "0,00"},
                 {"altgentot", "0,00"},
                 {"desgentot", "0,00"},
                 {"indgentot", "0,00"},
                 {"gentot", "800,00"},
                 {"perstot", "5.000,60"},
                 {"coltot", "3.800,00"},
                 {"adqtot", "1.200,00"},
                 {"alttot", "250,25"},
                 {"destot", "375,00"},
                 {"despertot", "200,00"},
                 {"indtot", "0,00"},
                 {"viattot", "0,00"},
                 {"audtot", "800,00"},
                 {"totaltot", "11.625,85"}});
  // The columns of company A's grid. The grand total 300 + 1.300 + 500 + 200 = 2.300 is 300 more
  // than the columns shown add up to, because management has no column but is in the row of
  // activity 1.
  EsperarCampos(r.marco, {{"total_ppcp", "1.500,00"},
                          {"total_cep", "0,00"},
                          {"total_aep", "0,00"},
                          {"total_adp", "200,00"},
                          {"total_indp", "0,00"},
                          {"total_aud", "300,00"},
                          {"total_resActPar", "2.300,00"}});
}

// Nothing of the document is created by reading it (the change test digests it).
TEST(Resumenes, LeerLosAnexosNoLosCambia) {
  Fixture f;
  TXMLAnexosType anexos = f.Anexos();
  // A company without any grid is the telling case: a lookup that created the missing tables would
  // change the XML.
  TXMLAnexoType sinTablas = anexos.Add();
  sinTablas.SetId(QStringLiteral("3"));
  // Taken after the annex is added, so that only what the calculations do can make a difference.
  const QString antes = anexos.XML();
  f.AplicarSolicitante();
  // The results of these two calls are dropped; they run only for what they might do to the
  // document.
  CalcularFinanciacionParticipantes(f.form, anexos);
  CalcularResumenActividades(f.form, nullptr, anexos);
  EXPECT_EQ(anexos.XML(), antes);
}

// ---------------------------------------------------------------------------------------
// Numbers

TEST(Resumenes, FormatearImporteRedondea) {
  // 15 significant digits first, then two decimals, a half away from zero.
  const struct {
    // Rounding the stored binary value directly would give 2,67 for 2.675. Cut to 15 digits it is
    // 2.67500000000000 again, a true half, and goes to 2,68. A negative value that rounds to
    // nothing prints without its sign.
    double valor;
    const char* texto;
  } casos[] = {{2.675, "2,68"},   // 2.67499999999999982236 in binary
               {1.005, "1,01"},   {-2.675, "-2,68"}, {0.005, "0,01"},  {0.125, "0,13"},
               {0.994999, "0,99"}, {0.995, "1,00"},  {-0.004, "0,00"}, {0, "0,00"},
               {0.1 + 0.2, "0,30"}, {1000, "1.000,00"}, {-1234.5, "-1.234,50"},
               {999999.995, "1.000.000,00"}, {1234567.891, "1.234.567,89"},
               {123456789012.345, "123.456.789.012,35"}};
  for (const auto& c : casos) EXPECT_EQ(FormatearImporte(c.valor), QString::fromUtf8(c.texto)) << c.valor;
}

// Amounts as users type them into the grids: the shared reader's value and the total the
// summaries write from it (a text that is not a number throws for both).
TEST(Resumenes, ImportesTecleados) {
  const struct {
    // The point only groups thousands and the comma marks the decimals, so 12.5 and 1.2345,00 are
    // refused: their groups do not have three digits. Spaces around a number are allowed, and an
    // empty text is zero.
    const char* texto;
    // Compared exactly, so the reader must give the same double as the C++ literal.
    double valor;
    // The total goes through the rounding to 15 digits. 9.999.999.999.999,99 has just 15 and stays
    // whole; one more 9 in front makes 16, and the amount rounds up to 100.000.000.000.000,00.
    const char* total;  // nullptr: refused with "1001"
  } casos[] = {{"1.234,56", 1234.56, "1.234,56"},
               {"1234,5", 1234.5, "1.234,50"},
               {"", 0, "0,00"},
               {" 12 ", 12, "12,00"},
               {"-3,00", -3, "-3,00"},
               {"1.234.567", 1234567, "1.234.567,00"},
               {"abc", 0, nullptr},
               {"12,345", 12.345, "12,35"},
               {"0,005", 0.005, "0,01"},
               {"-0,00", -0.0, "0,00"},
               {"12.5", 0, nullptr},
               {"1.2345,00", 0, nullptr},
               {"9.999.999.999.999,99", 9999999999999.99, "9.999.999.999.999,99"},
               {"99999999999999,99", 99999999999999.99, "100.000.000.000.000,00"},  // 15 digits kept
               {"123456789012345678901234567890", 1.2345678901234568e29,
                "123.456.789.012.346.000.000.000.000.000,00"},
               {"1E400", 0, nullptr}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const QString t = QString::fromUtf8(c.texto);
    // A single row with the text in column 1, so the column total is the formatted value of that
    // one amount.
    const QVector<QStringList> columna{{QStringLiteral("Concepte"), t}};
    if (!c.total) {
      EXPECT_THROW(CifraAReal(t), EConversion);
      EXPECT_THROW(TotalColumna(columna, 1), EConversion);
      continue;
    }
    const double v = CifraAReal(t);
    EXPECT_EQ(v, c.valor);
    // The equality above holds for 0.0 and -0.0 alike, so the sign is compared apart: "-0,00"
    // reads as minus zero although it prints as 0,00.
    EXPECT_EQ(std::signbit(v), std::signbit(c.valor));
    EXPECT_EQ(TotalColumna(columna, 1).toStdString(), c.total);
  }
}

TEST(Resumenes, SumarParticipacionCapital) {
  // Builds a capital grid with the percentage in column 3, the only cell that varies between
  // cases.
  auto capital = [](const QStringList& porcentajes) {
    Filas f;
    for (const QString& p : porcentajes) f << QStringList{QStringLiteral("Soci"), QStringLiteral("10"),
                                                          QStringLiteral("1.000,00"), p, QString()};
    return T(4, f);
  };
  const struct {
    QStringList porcentajes;
    // Compared exactly with 100.0, which is why the tiny excess of a binary sum has to be cut off.
    // In the negative case -10 + 5 = -5 gives 0.
    double suma;
  } casos[] = {{{"67,89", "28,35", "3,76"}, 100.0},  // 100.00000000000001 before the cut
               {{"33,33", "33,33", "33,34"}, 100.0},
               {{"33,33", "33,33", "33,33"}, 99.99},
               {{"50", "", "50,00"}, 100.0},        // empty cells are skipped
               {{"-10", "5"}, 0.0},                 // not positive: 0
               {{""}, 0.0}};
  for (const auto& c : casos) {
    const Tabla t = capital(c.porcentajes);
    EXPECT_EQ(SumarParticipacionCapital(&t), c.suma) << c.porcentajes.join(u' ').toStdString();
  }
  const Tabla t = capital({"33,33", "33,33", "33,33"});
  // The cut must not be so coarse that 99.99 passes for a full 100.
  EXPECT_NE(SumarParticipacionCapital(&t), 100.0);
  EXPECT_EQ(SumarParticipacionCapital(nullptr), 0.0);
  // The bad cell comes after a good one: the sum already begun is dropped and the error reaches
  // the caller.
  const Tabla mala = capital({"50", "mig"});
  // Caught by hand because the text of the exception is checked as well as its type.
  try {
    SumarParticipacionCapital(&mala);
    FAIL() << "no exception";
  } catch (const EConversion& e) {
    EXPECT_STREQ(e.what(), "1001");
  }
}

TEST(Resumenes, DuracionProyecto) {
  // Three years and the six months from January to June 2018: the last day counts, and half a year
  // prints as a decimal comma.
  EXPECT_EQ(CalcularDuracionProyecto("01/01/2015", "30/06/2018"), QStringLiteral("3,5"));
  // Ending the day before the second anniversary completes two whole years, which print without
  // decimals.
  EXPECT_EQ(CalcularDuracionProyecto("10/03/2016", "09/03/2018"), QStringLiteral("2"));
  EXPECT_EQ(CalcularDuracionProyecto("01/01/2015", ""), QString());  // no end: emptied
  EXPECT_EQ(CalcularDuracionProyecto("", "30/06/2018"), QString());
  // The 31st of February does not exist. A date that is filled in but wrong gives -1, which sets
  // it apart from one left empty.
  EXPECT_EQ(CalcularDuracionProyecto("31/02/2015", "30/06/2018"), QStringLiteral("-1"));
}

// ---------------------------------------------------------------------------------------
// Edges

TEST(Resumenes, SumarPorTipo) {
  // Only a capital R or D counts. The X row has a text for its amount and still does no harm,
  // because the type is looked at before the amount is read.
  const Tabla g = T(4, {Despesa("R", "1", "1.000,50"), Despesa("D", "1", "250"), Despesa("r", "1", "7,00"),
                        Despesa("", "1", "8,00"), Despesa("X", "1", "no és un número")});
  // The arguments are the grid, the type column and the amount column; other layouts pass other
  // positions, as the helpers at the top show.
  PorTipo t = SumarPorTipo(&g, 1, 3);
  EXPECT_EQ(t.recerca, QStringLiteral("1.000,50"));
  EXPECT_EQ(t.desarrollo, QStringLiteral("250,00"));
  EXPECT_EQ(t.total, QStringLiteral("1.250,50"));
  // No grid, or a column past its last: zeros, the total too.
  for (const auto& [tipo, importe] : {std::pair{1, 4}, std::pair{4, 3}, std::pair{-1, 3}}) {
    // Index 4 does exist in the rows, as the extra cell "k", but a count of 4 allows only columns
    // 0 to 3. A negative index is turned down the same way.
    t = SumarPorTipo(&g, tipo, importe);
    // The three texts are joined to check them at once: three times 0,00 in a row.
    EXPECT_EQ(t.recerca + t.desarrollo + t.total, QStringLiteral("0,000,000,00")) << tipo << importe;
  }
  t = SumarPorTipo(nullptr, 1, 3);
  EXPECT_EQ(t.total, QStringLiteral("0,00"));
  // A typed row whose amount is not a number stops the sum.
  const Tabla mala = T(4, {Despesa("R", "1", "12.5")});
  // The same kind of bad amount that was passed over in an untyped row is refused here, since R
  // makes it part of the sum.
  EXPECT_THROW(SumarPorTipo(&mala, 1, 3), EConversion);
}

TEST(Resumenes, ParticipanteSinIndirectosNiAuditoria) {
  // Only one of the grids is given; the ones the frame lacks must count as zero.
  Entrada marco;
  marco.rejillas.insert(QStringLiteral("dpc2"), T(7, {Persona("R", "1", "10,00")}));
  // With both amounts at zero there is nothing that belongs to no activity, so row 0 is left out.
  marco.campos.insert(QStringLiteral("Imp7"), QStringLiteral("0,00"));
  marco.campos.insert(QStringLiteral("Imp8"), QStringLiteral("0,00"));
  // An activity without a number gets no row.
  const Tabla act = Actividades({"1", "", "3"});
  Salida s = CalcularResumenParticipante(marco, &act);
  EsperarFilas(s.Rejilla(QStringLiteral("gridResActPar")),
               {{"1", "10,00", "0,00", "0,00", "0,00", "0,00", "0,00", "10,00", ""},
                {"3", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", ""}});
  // Changing the audit alone brings row 0 back, ahead of the activities, with the amount in its
  // own column and in the total.
  marco.campos.insert(QStringLiteral("Imp8"), QStringLiteral("1.000,00"));
  s = CalcularResumenParticipante(marco, &act);
  EXPECT_EQ(s.Rejilla(QStringLiteral("gridResActPar"))->first().join(u'|'),
            QStringLiteral("0|0,00|0,00|0,00|0,00|0,00|1.000,00|1.000,00|"));
}

TEST(Resumenes, SinActividadesNiEmpresas) {
  Fixture f;
  // Replaces the list of five activities, so the applicant's grid rows now name activities that do
  // not exist and only the audit is left in the tables.
  f.form.rejillas.insert(QStringLiteral("act"), Actividades({""}));  // the blank row of an empty grid
  f.AplicarSolicitante();
  TDocumentoSolicitud vacio;
  // No company grid and a document without annexes: both are valid input and count as nothing.
  const ResumenActividades r = CalcularResumenActividades(f.form, nullptr, vacio.Solicitud().Datos().Anexos());
  EXPECT_TRUE(r.actividadesConGasto.isEmpty());
  EsperarFilas(r.formulario.Rejilla(QStringLiteral("gridResActSol")),
               {{"0", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "", "500,00", "500,00", ""}});
  EXPECT_EQ(r.formulario.Rejilla(QStringLiteral("gridResumActivitats"))->size(), 1);
  EXPECT_EQ(r.formulario.Campo(QStringLiteral("recercatot")), QStringLiteral("0,00"));
  EXPECT_EQ(r.formulario.Campo(QStringLiteral("desentot")), QStringLiteral("0,00"));
  // Just the audit of 500,00, because research and development count only rows of listed
  // activities.
  EXPECT_EQ(r.formulario.Campo(QStringLiteral("totaltot")), QStringLiteral("500,00"));
  EXPECT_EQ(r.marco.Campo(QStringLiteral("total_resActPar")), QStringLiteral("0,00"));
  // With no company the financing table is the applicant's row alone.
  const Salida s = CalcularFinanciacionParticipantes(f.form, vacio.Solicitud().Datos().Anexos());
  ASSERT_EQ(s.Rejilla(QStringLiteral("dsp"))->size(), 1);
  // Unlike the activity tables, this one keeps the applicant's whole cost, as it does not depend
  // on the activity list.
  EXPECT_EQ(s.Campo(QStringLiteral("fintotal")), QStringLiteral("8.925,85"));
}

// Only the stored rows of the grid are read: the last `fila` lies past the grid's end.
TEST(Resumenes, FilaGuardadaTrasLaRejillaNoCuenta) {
  Fixture f;
  TXMLAnexoType b = BuscarAnexo(f.Anexos(), QStringLiteral("2"));
  TXMLTablaType dcd3 = BuscarTabla(b.Datos_anexo().Tablas(), QStringLiteral("dcd3"));
  TXMLFilasType filas = dcd3.Filas();
  // The last stored row, taken by index from the end. It is filled in place, so the number of rows
  // does not change.
  TXMLFilaType ultima = filas.Fila(filas.Count() - 1);
  // Activity 4 has no expense in the fixture, so reading this row would show twice: the activity
  // would be marked as used, and the research collaboration would be 801,00 instead of 800,00.
  const QStringList celdas = Partida("R", "4", "1,00");
  for (int c = 0; c < celdas.size(); ++c) ultima.SetColumna(c, celdas[c]);
  f.AplicarSolicitante();
  const ResumenActividades r = CalcularResumenActividades(f.form, nullptr, f.Anexos());
  // The flags follow the order of the activity list, so index 3 is activity 4.
  EXPECT_FALSE(r.actividadesConGasto[3]);
  EXPECT_EQ(r.formulario.Campo(QStringLiteral("colrecercatot")), QStringLiteral("800,00"));
}

TEST(Resumenes, ImporteMaloDeUnaEmpresa) {
  Fixture f;
  // A company with a name and one unreadable amount, and no grids. The audit amount is read as a
  // number for the project's table, so the whole calculation must stop rather than leave the
  // company out.
  Anexo(f.Anexos(), QStringLiteral("3"), {{"fitxempnom", "C"}, {"Imp8", "tres-cents"}}, {});
  f.AplicarSolicitante();
  EXPECT_THROW(CalcularResumenActividades(f.form, nullptr, f.Anexos()), EConversion);
  // The financing table copies the stored text and only its totals read it.
  Anexo(f.Anexos(), QStringLiteral("4"), {{"fitxempnom", "D"}, {"ea5", "molt"}}, {});
  // ea5 feeds the last column, so the text "molt" is met when that column is added up.
  EXPECT_THROW(CalcularFinanciacionParticipantes(f.form, f.Anexos()), EConversion);
}
