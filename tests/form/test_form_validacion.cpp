// Whole-form validation: the rules over a snapshot of a complete application, one fault
// at a time, and the form's own run into an error panel.
#include <gtest/gtest.h>

#include <QDir>
#include <QTabWidget>
#include <functional>

#include "form/UFrame_empresas.h"
#include "form/UZEKEmpresas.h"
#include "form/UZEKValidacion.h"
#include "Formulario.h"
#include "Relleno.h"
#include "foundation/components/ComboBoxEx.h"
#include "shell/document/UFControles.h"

namespace vorda::test {
namespace {

using zek::DatosValidacion;
using zek::FilaError;

// Builds a grid snapshot as rows of cell texts. Row 0 is the header, so data starts at index 1,
// and the tests below address cells as [row][column] on that basis.
QVector<QStringList> Filas(std::initializer_list<QStringList> filas) { return QVector<QStringList>(filas); }

// A complete application that passes every rule.
DatosValidacion Valida() {
  // The values depend on one another, so changing one here can set off a rule elsewhere: the tests
  // below take this as their faultless start and break or stretch one thing at a time.
  DatosValidacion d;
  // Amounts and dates are kept as the text a user would type: point for thousands, comma for
  // decimals, day first. The amount asked for, 100.000,00, stays under the cost of 200.000,00, and
  // the cost is above the minimum of 150.000.
  d.campos = {{"solimport", "100.000,00"}, {"solinvpre", "200.000,00"}, {"dadgnemp", "2"},
              {"totcostsub", "200.000,00"}, {"ruta", "memoria.pdf"},     {"dginiral", "01/02/2018"},
              {"dgfinral", "31/12/2019"},  {"a1", "120.000,00"},        {"a2", "0,00"}};
  // Marks decide which grids must hold something. With prop1 marked, ppp needs a row; sol4 is left
  // out, which is why the blank mem2_6 below passes. Without mesura3 the rule on measures reports
  // mesura1.
  d.marcadas = {"prop1", "sol2", "sol4_2", "mesura3"};
  // Column 3 holds the percentages, and they have to reach 100 in total: 60,00 + 40,00.
  d.rejillas["GridCapital"] = Filas({{"Nom", "Plantilla", "Facturació", "%"},
                                     {"Accionista A", "10", "1.000,00", "60,00"},
                                     {"Accionista B", "5", "500,00", "40,00"}});
  d.rejillas["maa"] = Filas({{"a", "b", "c"}, {"Grup 1", "Membre", "ES"}});
  // The last row is the entry for a new company and is not counted as a participant. The two rows
  // before it match the "2" in dadgnemp, and both need the state "validada".
  d.rejillas["empresaspp"] = Filas({{"NIF", "NOM", "ESTAT"},
                                    {"B00000001", "Empresa 1", "validada"},
                                    {"B00000002", "Empresa 2", "validada"},
                                    {zek::kNovaEmpresa, zek::kNovaEmpresa, ""}});
  // Row 1 is a stored company. Pointing at row 3, the entry for a new one, becomes a fault once
  // empresaModificada is also set.
  d.filaEmpresaActual = 1;
  // Columns 2 and 3 are the start and end dates. Both activities lie within the project's
  // 01/02/2018 to 31/12/2019; the first starts on its first day and the second ends on its last.
  d.rejillas["act"] = Filas({{"Núm", "Nom", "Inici", "Fi"},
                             {"1", "Disseny", "01/02/2018", "30/06/2019"},
                             {"2", "Proves", "01/03/2018", "31/12/2019"}});
  // One flag for each activity, in the order of the rows of act: index 0 is activity 1, so {true,
  // false} reports activity 2.
  d.actividadesConGasto = {true, true};
  d.rejillas["ppp"] = Filas({{"Prototip", "", "", ""}, {"Prototip 1", "x", "1,00", "2,00"}});
  // Column 1 is what makes a row count as an aid: blanking "EXP-1" while the body's name stays is
  // enough for the rule to report the grid.
  d.rejillas["mem2_5"] = Filas({{"Organisme", "Exp"}, {"Agència", "EXP-1"}});
  d.rejillas["mem2_6"] = Filas({{"Exp", "Títol"}, {"", ""}});
  // Columns 2, 3 and 4 (new hiring, yearly hours, curriculum) are required for each person, and a
  // blank one is reported with that person's row. Here Anna is row 1 and Joan row 2.
  d.rejillas["per"] = Filas({{"Nom", "Càrrec", "", "", ""},
                             {"Anna", "Directora", "No", "1.600", "CV Anna"},
                             {"Joan", "Gestor", "Sí", "800", "CV Joan"}});
  // The next four grids go together. A person needs a row in dpc or dpcp, and each person and
  // activity there needs a role in the matching grid: Anna with activity 1 in rolActivitat, Joan
  // with activity 2 in rolActivitatGes.
  d.rejillas["dpc"] = Filas({{"Persona", "", "", "Activitat"}, {"Anna", "x", "y", "1"}});
  d.rejillas["dpcp"] = Filas({{"Persona", "", "", "Activitat"}, {"Joan", "x", "y", "2"}});
  d.rejillas["rolActivitat"] = Filas({{"Activitat", "Persona", "Rol", ""}, {"1", "Anna", "Directora", ""}});
  d.rejillas["rolActivitatGes"] = Filas({{"Activitat", "Persona", "Rol", ""}, {"2", "Joan", "Gestor", ""}});
  // Takes the place of the work folder, so the rules run without touching the disk. Only
  // "memoria.pdf" exists.
  d.existeEnCarpeta = [](const QString& n) { return n == QLatin1String("memoria.pdf"); };
  return d;
}

// Every rule of the validation in the order the form runs them.
QList<FilaError> Todas(const DatosValidacion& d) {
  // The rows of the validated pages come first, box by box, and those of ReglasSolicitud last.
  // Tests that compare whole lists rely on this order.
  QList<FilaError> out;
  for (const QString& caja : zek::CajasValidadas()) out << zek::ValidarPagina(caja, d);
  out << zek::ReglasSolicitud(d);
  return out;
}

// Text for failed assertions only: one line a row, as message -> target@row.
std::string Texto(const QList<FilaError>& filas) {
  QString t;
  for (const FilaError& f : filas) t += f.mensaje + QStringLiteral(" -> ") + f.objetivo + u'@' + QString::number(f.fila) + u'\n';
  return t.toStdString();
}

// The ground for the tests that follow. If the complete application gave a row of its own, each
// single-fault case would fail as well, so look at this one first.
TEST(ValidacionSolicitud, UnaSolicitudCompletaNoDaNingunaFila) {
  EXPECT_EQ(Todas(Valida()), QList<FilaError>{}) << Texto(Todas(Valida()));
}

// Each case puts one fault into a fresh application and expects exactly one row, with its message,
// the control it leads to and, where one is given, the grid row.
TEST(ValidacionSolicitud, CadaFaltaDaSuMensajeYSuObjetivo) {
  struct Caso {
    const char* nombre;
    // Changes the complete application in place to bring in the fault.
    std::function<void(DatosValidacion&)> falta;
    // Compared as a whole. Where a case gives no row number, the default of FilaError applies, so
    // changing that default affects these cases.
    FilaError esperada;
  };
  // Unreadable values have their own messages, apart from those for missing or out-of-range ones,
  // and quote the text typed. The last case names Pere, who is not in per: with two people listed,
  // the row expected is 3, one past the last.
  const Caso casos[] = {
      {"coste por debajo del mínimo", [](auto& d) { d.campos["solinvpre"] = "149.999,99"; },
       {"El cost total subvencionable del projecte ha de ser més gran o igual a 150.000 € per poder ser susceptible "
        "d'aquests ajuts.",
        "solinvpre"}},
      {"coste vacío", [](auto& d) { d.campos["solinvpre"] = ""; },
       {"El cost total subvencionable del projecte ha de ser més gran o igual a 150.000 € per poder ser susceptible "
        "d'aquests ajuts.",
        "solinvpre"}},
      {"importe por encima del coste", [](auto& d) { d.campos["solimport"] = "250.000,00"; },
       {"L'import sol·licitat no pot ser superior al consignat al camp \"cost subvencionable previst\"", "solimport"}},
      {"capital vacío", [](auto& d) { d.rejillas["GridCapital"] = Filas({{"", "", "", ""}, {"", "", "", ""}}); },
       {"El camp \"distribució de capital\" no pot estar buit.", "GridCapital"}},
      {"capital al 50 %",
       [](auto& d) { d.rejillas["GridCapital"] = Filas({{"", "", "", ""}, {"A", "1", "1,00", "50,00"}}); },
       {"Ha de reomplir el quadre de la distribució del capital fins que s'especifiqui el 100% de participació.",
        "GridCapital"}},
      {"capital ilegible",
       [](auto& d) { d.rejillas["GridCapital"][1][3] = "6x"; },
       {"El quadre de la distribució del capital conté un percentatge que no és vàlid.", "GridCapital"}},
      {"agrupación vacía", [](auto& d) { d.rejillas["maa"] = Filas({{"", "", ""}, {"", "", ""}}); },
       {"El camp \"membres de l'agrupació internacional\" no pot estar buit.", "maa"}},
      {"más empresas declaradas que listadas", [](auto& d) { d.campos["dadgnemp"] = "3"; },
       {"S'ha introduït un nombre d'empreses participants diferent al que s'ha consignat al camp \"nombre d'empreses "
        "participants\" de la pàgina 3.",
        "dadgnemp"}},
      {"número de empresas ilegible", [](auto& d) { d.campos["dadgnemp"] = "dos"; },
       {"El valor \"dos\" del nombre d'empreses participants no és vàlid i no s'ha pogut comprovar.", "dadgnemp"}},
      {"presupuesto cero", [](auto& d) { d.campos["totcostsub"] = "0,00"; },
       {"El pressupost subvencionable del projecte ha de ser més gran que zero.", "a1"}},
      {"sin memoria", [](auto& d) { d.campos["ruta"] = ""; },
       {"El camp \"adjuntar memòria\" dins de la pestanya \"Memòria\" no pot estar buit.", "bt_ruta"}},
      {"memoria que no está en la carpeta", [](auto& d) { d.campos["ruta"] = "C:\\docs\\altra.pdf"; },
       {"El arxiu C:\\docs\\altra.pdf no es troba al directori de treball.", "ruta"}},
      {"actividad sin gasto", [](auto& d) { d.actividadesConGasto = {true, false}; },
       {"Com a mínim ha de consignar per l'activitat 2 una despesa dins dels diferents desglossaments de les "
        "despeses del sol·licitant i/o participant",
        "gridResumActivitats"}},
      {"empresa no validada", [](auto& d) { d.rejillas["empresaspp"][2][2] = "No validada"; },
       {"No s'ha validat l'entitat participant número \"2\"", "empresaspp"}},
      {"empresa nueva sin guardar",
       [](auto& d) {
         // Both changes are needed: row 3 is the entry for a new company, and the modified flag
         // alone, with a stored company current, is accepted in LosLimitesPasan.
         d.filaEmpresaActual = 3;
         d.empresaModificada = true;
       },
       {"Ha emplenat dades d'una nova empresa que no han estat guardades. Revise aquestes dades.", "empresaspp"}},
      {"prototipos sin datos", [](auto& d) { d.rejillas["ppp"] = Filas({{"", "", "", ""}, {"", "", "", ""}}); },
       {"Ha d'introduir almenys les dades corresponents al desenvolupament d'un prototipus o planta pilot", "prop1"}},
      {"actividad que empieza antes", [](auto& d) { d.rejillas["act"][2][2] = "31/01/2018"; },
       {"La data d'inici de l'activitat 2 no pot ser anterior a la data d'inici del projecte", "BitBtn1"}},
      {"actividad que acaba después", [](auto& d) { d.rejillas["act"][1][3] = "01/01/2020"; },
       {"La data d'acabament de l'activitat 1 no pot ser posterior a la data d'acabament del projecte.", "BitBtn1"}},
      {"fecha de actividad ilegible", [](auto& d) { d.rejillas["act"][1][2] = "45/13/2018"; },
       {"El valor \"45/13/2018\" de la data d'inici de l'activitat 1 no és vàlid i no s'ha pogut comprovar.", "act",
        1}},
      {"fecha del proyecto ilegible", [](auto& d) { d.campos["dgfinral"] = "32/12/2019"; },
       {"El valor \"32/12/2019\" de la data d'acabament del projecte no és vàlid i no s'ha pogut comprovar.",
        "dgfinral"}},
      {"otras ayudas sin ayuda", [](auto& d) { d.rejillas["mem2_5"][1][1] = ""; },
       {"Ha d'introduir almenys un ajut rebut/sol·licitat dins del quadre \"Full adjunt de la declaració de les "
        "ajudes rebudes/sol·licitades per a les mateixes despeses\"",
        "mem2_5"}},
      {"minimis sin ayuda", [](auto& d) { d.marcadas.insert("sol4"); },
       {"Ha d'introduir almenys un ajut rebut/sol·licitat dins del quadre \"Full adjunt de la declaració de les "
        "ajudes rebudes/sol·licitades en concepte de minimis\"",
        "mem2_6"}},
      {"acoso sin medida", [](auto& d) { d.marcadas.remove("mesura3"); },
       {"Ha d'introduir almenys un mitjà adoptat dins del \"Full adjunt de la declaració dels mitjans adoptats  per "
        "prevenir i detectar casos d'assetjament sexual i d'assetjament per raó de sexe en el cas de disposar d'una "
        "plantilla igual o superior a 25 treballadors\"",
        "mesura1"}},
      {"persona sin nueva contratación", [](auto& d) { d.rejillas["per"][2][2] = ""; },
       {"El camp \"nova contractació\" de les dades addicionals de la persona \"Joan\" no pot estar buit.", "per", 2}},
      {"persona sin horas", [](auto& d) { d.rejillas["per"][1][3] = ""; },
       {"El camp \"total d'hores anuals\" de les dades addicionals de la persona \"Anna\" no pot estar buit.", "per",
        1}},
      {"persona sin currículum", [](auto& d) { d.rejillas["per"][1][4] = ""; },
       {"El camp \"breu curriculum vitae\" de les dades addicionals de la persona \"Anna\" no pot estar buit.", "per",
        1}},
      {"persona sin desglose", [](auto& d) { d.rejillas["dpcp"] = Filas({{"", "", "", ""}, {"", "", "", ""}}); },
       {"Ha d'introduir almenys un desglossament per al personal intern Joan.", "dpc"}},
      {"desglose propio sin rol", [](auto& d) { d.rejillas["rolActivitat"][1][2] = ""; },
       {"Ha d'introduir el rol en l'activitat 1 de les despesses de personal propi per a les dades addicionals de la "
        "persona Anna.",
        "per", 1}},
      {"desglose de gestión de una persona que no está en la lista",
       [](auto& d) { d.rejillas["dpcp"].append({"Pere", "x", "y", "2"}); },
       {"Ha d'introduir el rol en l'activitat 2 de les despesses de personal de gestió per a les dades addicionals de "
        "la persona Pere.",
        "per", 3}},
  };
  for (const Caso& c : casos) {
    DatosValidacion d = Valida();
    c.falta(d);
    // Comparing the full list also catches a fault that sets off a second rule, not just one that
    // gives the wrong message.
    EXPECT_EQ(Todas(d), QList<FilaError>{c.esperada}) << c.nombre << "\n" << Texto(Todas(d));
  }
}

// Values right on the edge of a rule, or combinations that look incomplete, which must give no row
// at all. They guard against a comparison turning strict.
TEST(ValidacionSolicitud, LosLimitesPasan) {
  const std::function<void(DatosValidacion&)> limites[] = {
      [](auto& d) { d.campos["solinvpre"] = "150.000,00"; },
      [](auto& d) {
        // Shares that are not round still have to make exactly 100: 33,33 + 33,33 + 33,34.
        d.rejillas["GridCapital"] = Filas({{"", "", "", ""}, {"A", "1", "1", "33,33"}, {"B", "1", "1", "33,33"},
                                           {"C", "1", "1", "33,34"}});
      },
      [](auto& d) {
        // No company and nothing declared.
        d.campos["dadgnemp"] = "";
        // Only the entry for a new company is left, which makes zero participants, and an empty
        // dadgnemp agrees with that. The current row, 1, is now that entry, but nothing is marked
        // as modified.
        d.rejillas["empresaspp"] = Filas({{"NIF", "NOM", "ESTAT"}, {zek::kNovaEmpresa, zek::kNovaEmpresa, ""}});
      },
      [](auto& d) { d.empresaModificada = true; },  // the new company is not the current row
      [](auto& d) {
        // An activity from the first to the last day of the project.
        d.rejillas["act"][1][2] = "01/02/2018";
        // With the start set above, the activity's dates equal the project's, so both ends of the
        // range are inclusive.
        d.rejillas["act"][1][3] = "31/12/2019";
      },
      [](auto& d) {
        // Listed only in the management breakdown: no breakdown row.
        d.rejillas["dpc"] = Filas({{"", "", "", ""}, {"", "", "", ""}});
        // Anna's only breakdown row moves from dpc to dpcp, which is enough for her to count as
        // having one.
        d.rejillas["dpcp"].append({"Anna", "x", "y", "1"});
        // The role has to be in the management grid too, since the breakdown row is there. Her old
        // row in rolActivitat stays without a breakdown and gives no fault.
        d.rejillas["rolActivitatGes"].append({"1", "Anna", "Directora", ""});
      },
  };
  // These cases have no name, so their index identifies them in a failure.
  int i = 0;
  for (const auto& l : limites) {
    DatosValidacion d = Valida();
    l(d);
    EXPECT_EQ(Todas(d), QList<FilaError>{}) << "caso " << i << "\n" << Texto(Todas(d));
    ++i;
  }
}

TEST(ValidacionSolicitud, LasFaltasSeSumanEnElOrdenDeLasReglas) {
  DatosValidacion d = Valida();
  // One change, two faults: the cost falls below the minimum of 150.000, and the 100.000,00 asked
  // for now exceeds it. That is why solimport is expected as well as solinvpre.
  d.campos["solinvpre"] = "1,00";
  d.campos["totcostsub"] = "";
  d.actividadesConGasto = {false, true};
  d.rejillas["act"][1][3] = "45/45/2019";  // unreadable: a row, and the next rules still run
  d.marcadas.remove("mesura3");
  QStringList objetivos;
  for (const FilaError& f : Todas(d)) objetivos << f.objetivo;
  // Six rows from five changes. The sequence is that of the rules, not of the changes above:
  // solimport comes before solinvpre although only the latter was edited.
  EXPECT_EQ(objetivos, (QStringList{"solimport", "solinvpre", "a1", "gridResumActivitats", "act", "mesura1"})) << Texto(Todas(d));
  // The flag is "1" for an amount above zero and empty for zero or no amount, never "0".
  EXPECT_EQ(zek::BanderaImporte("120.000,00"), "1");
  EXPECT_EQ(zek::BanderaImporte("0,00"), "");
  EXPECT_EQ(zek::BanderaImporte(""), "");
}

// ----- The form's own run

// The error list must be a QObject (it is forgotten once it is gone).
struct Panel : QObject, IListaErrores {
  // One reported fault, kept just as the form passed it.
  struct Fila {
    QString documento, mensaje;
    // Turns null if the widget is destroyed, so a test that checks it also learns that the control
    // still exists.
    QPointer<QWidget> control;
    int fila;
  };
  QList<Fila> filas;
  // Only appends. Tests that validate more than once on the same panel have to clear filas between
  // runs.
  void AgregarError(const QString& doc, const QString& m, QWidget* c, int f) override { filas << Fila{doc, m, c, f}; }
  // The messages expected in these tests are the Catalan ones.
  QString Idioma() const override { return QStringLiteral("cat"); }
  bool Visible() const override { return false; }
  void Ocultar() override {}
  // One message for each row in the same order, so an index found in this list is also valid in
  // filas.
  QStringList Mensajes() const {
    QStringList r;
    for (const Fila& f : filas) r << f.mensaje;
    return r;
  }
};

// Registers a recording panel as the error list, so the faults of the form's own run can be read
// back.
class ValidacionFormulario : public Formulario {
 protected:
  void SetUp() override {
    Formulario::SetUp();
    FijarListaErrores(&panel_);
  }
  // Takes the panel out of use before the fixture that owns it is destroyed.
  void TearDown() override { FijarListaErrores(nullptr); }
  Panel panel_;
};

TEST_F(ValidacionFormulario, UnaSolicitudVaciaDaLasFaltasConSuControlYValidarDosVecesDaLoMismo) {
  auto f = Abrir();
  f->ValidarSolicitud();
  // Stops the test here if there are no rows, because first() below needs at least one.
  ASSERT_FALSE(panel_.filas.isEmpty());
  // The first page's required fields come first, in its tab order.
  EXPECT_EQ(panel_.filas.first().mensaje, QStringLiteral("El camp \"DNI del sol·licitant\" no pot estar buit."));
  for (const Panel::Fila& r : panel_.filas) {
    EXPECT_EQ(r.documento, QStringLiteral("Prova"));
    // Every fault has to lead somewhere: a row without a live control could not be jumped to.
    EXPECT_TRUE(r.control) << r.mensaje.toStdString();
  }
  const QStringList m = panel_.Mensajes();
  // indexOf gives -1 for a message that is not there. The chain of assertions below therefore
  // proves that all three are present as well as their order: cost at 0 or later, capital after
  // it, memory after that.
  const int cost = int(m.indexOf(
      "El cost total subvencionable del projecte ha de ser més gran o igual a 150.000 € per poder ser susceptible "
      "d'aquests ajuts."));
  const int capital = int(m.indexOf("El camp \"distribució de capital\" no pot estar buit."));
  const int memoria = int(m.indexOf("El camp \"adjuntar memòria\" dins de la pestanya \"Memòria\" no pot estar buit."));
  ASSERT_GE(cost, 0);
  ASSERT_GT(capital, cost);
  ASSERT_GT(memoria, capital);
  EXPECT_EQ(panel_.filas[memoria].control, f->Componente(QStringLiteral("bt_ruta")));
  // The form's own grid has the curriculum in column 4, the same column the snapshot tests above
  // blank.
  EXPECT_EQ(f->Rejilla(QStringLiteral("per"))->Cells(4, 0), QStringLiteral("Breu curriculum vitae"));

  // Kept before the panel is cleared, to compare with a second run on the unchanged form.
  const QStringList primera = panel_.Mensajes();
  panel_.filas.clear();
  f->ValidarSolicitud();
  EXPECT_EQ(panel_.Mensajes(), primera);
}

TEST_F(ValidacionFormulario, UnaSolicitudCompletaEnElFormularioNoDaNingunaFila) {
  auto f = Abrir();
  RellenarValida(*f, Carpeta());
  f->ValidarSolicitud();
  EXPECT_EQ(panel_.Mensajes(), QStringList{}) << panel_.Mensajes().join(u'\n').toStdString();
  // Read after the run: these two fields hold the same pair of values that BanderaImporte gives,
  // "1" or empty.
  EXPECT_EQ(f->Edit(QStringLiteral("C_700"))->text(), QStringLiteral("1"));
  EXPECT_EQ(f->Edit(QStringLiteral("C_710"))->text(), QString());
}

// The memory is looked for in the work folder by the last part of its path, as the
// memory's buttons and the check on opening find it: a name they refuse counts as missing
// even when such a file is there.
TEST_F(ValidacionFormulario, LaMemoriaSeBuscaEnLaCarpetaComoAlAbrirla) {
  auto f = Abrir();
  // Everything else is valid, so the only row that can appear is the one about the memory.
  RellenarValida(*f, Carpeta());
  // A folder with the name of a document: the name exists in the work folder, but it is not a
  // file.
  ASSERT_TRUE(QDir().mkpath(Carpeta() + "/carpeta.pdf"));
  // This file does exist, yet its name is one of those refused, so it must still be reported.
  WriteFile(Carpeta() + "/informe..pdf", "%PDF-1.4");
  // Both separators are cut, whatever the platform: "C:\docs\memoria.pdf" and
  // "/home/u/memoria.pdf" come down to "memoria.pdf". A path ending in a separator leaves no name
  // and counts as missing.
  const struct {
    const char* ruta;
    bool falta;
  } casos[] = {{"memoria.pdf", false},          {"C:\\docs\\memoria.pdf", false}, {"/home/u/memoria.pdf", false},
               {"altra.pdf", true},             {"carpeta.pdf", true},            {"informe..pdf", true},
               {"..", true},                    {".", true},                      {"C:\\docs\\", true}};
  const QString fila = QStringLiteral(" no es troba al directori de treball.");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ruta);
    f->Edit(QStringLiteral("ruta"))->setText(QString::fromUtf8(c.ruta));
    panel_.filas.clear();
    f->ValidarSolicitud();
    // The message quotes the path as typed, not just the last part that was looked for.
    const QString esperada = QStringLiteral("El arxiu ") + QString::fromUtf8(c.ruta) + fila;
    EXPECT_EQ(panel_.Mensajes().contains(esperada), c.falta) << panel_.Mensajes().join(u'\n').toStdString();
    // With the check above, this makes the missing-file row the only one, and leaves none when the
    // file is found.
    EXPECT_EQ(panel_.Mensajes().size(), c.falta ? 1 : 0) << panel_.Mensajes().join(u'\n').toStdString();
  }
}

TEST_F(ValidacionFormulario, UnaActividadFueraDelProyectoLlevaAlBotonDeAyudaDeLasActividades) {
  auto f = Abrir();
  RellenarFormulario(*f, 1);
  // The project now starts on 01/03/2018 and activity 1 a month earlier, on 01/02/2018.
  f->Edit(QStringLiteral("dginiral"))->setText(QStringLiteral("01/03/2018"));
  f->Rejilla(QStringLiteral("act"))->setCells(2, 1, QStringLiteral("01/02/2018"));
  f->ValidarSolicitud();
  const QStringList m = panel_.Mensajes();
  int i = 0;
  // The form may give other rows as well, so the message is searched for by its beginning and end,
  // leaving out the activity's number.
  while (i < m.size() && !(m[i].startsWith(QStringLiteral("La data d'inici de l'activitat ")) &&
                           m[i].endsWith(QStringLiteral(" no pot ser anterior a la data d'inici del projecte"))))
    ++i;
  // Without a match i would equal the size, and indexing filas below would run past its end.
  ASSERT_LT(i, m.size()) << m.join(u'\n').toStdString();

  QWidget* boton = panel_.filas[i].control;
  ASSERT_NE(boton, nullptr);
  EXPECT_EQ(boton, f->Componente(QStringLiteral("BitBtn1")));
  // The button has to be one of the form's own, not one inside the companies frame.
  EXPECT_FALSE(f->Frame()->isAncestorOf(boton));
  // The jump shows the activities page with its help button.
  f->IrAControl(boton);
  // The activities page is nested: a tab inside one of the main pages. The jump has to switch both
  // levels, or the button would stay hidden.
  auto* proyecto = qobject_cast<QTabWidget*>(f->Componente(QStringLiteral("AdvPageControl3")));
  ASSERT_NE(proyecto, nullptr);
  EXPECT_EQ(f->PaginasPrincipales()->currentWidget()->objectName(), QStringLiteral("pagina2b"));
  EXPECT_EQ(proyecto->currentWidget()->objectName(), QStringLiteral("AdvTabSheet7"));
}

}  // namespace
}  // namespace vorda::test
