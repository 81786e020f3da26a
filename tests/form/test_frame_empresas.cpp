// The participant frame on its own: the controls its catalogue adds, its operations
// (column sums, grid clearing with totals, capital sum, participant check), the company
// data of the agency stand-in loaded into it, and its field rules with their messages.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QToolBar>

#include "exchange/net/UEnvioDatos.h"
#include "form/UFrame_empresas.h"
#include "form/UResumenes.h"
#include "form/UValidacionPersonal.h"
#include "foundation/Uxmlini.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/GrupoEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "exchange/xml/UUtilXMLDadesEmpreses.h"
#include "foundation/validation/UMensajes.h"
#include "foundation/validation/UValidaciones.h"
#include "support/TestSupport.h"
#include "tests/form/AgenciaPrueba.h"
#include "tools/agency-stub/ServidorAgencia.h"

using namespace vorda;

namespace {

// Fetches the Catalan text for a message code from the message library. Tests compare against this
// lookup instead of repeating the wording, so it must run after SetUp has copied the library into
// the program folder.
QString Libreria(const char* codigo) { return ObtenerMensajeError(QString::fromLatin1(codigo), QStringLiteral("cat")); }

// Builds a fresh frame, dialog script and local agency for each test, so nothing typed, ticked or
// recorded in one test reaches the next. The agency answers over a real local port, which lets
// lookups run through the normal request code.
class Marco : public ::testing::Test {
 protected:
  // E, K and G find an edit, a check box and a grid by object name. The tests use the result at
  // once without checking it, so a name passed here has to exist in the frame.
  TPBEditEx* E(const char* n) { return f.Edit(QString::fromLatin1(n)); }
  TCheckBoxEx* K(const char* n) { return f.Casilla(QString::fromLatin1(n)); }
  TStringAlignGrid* G(const char* n) { return f.Rejilla(QString::fromLatin1(n)); }
  // Keeps only the texts of the recorded messages, in the order shown. Comparing the whole list
  // checks the wording, the order and that nothing else was shown. The log grows until
  // LimpiarRegistro is called.
  QStringList Textos() const {
    QStringList t;
    for (const MensajeMostrado& m : guion.Mensajes()) t << m.texto;
    return t;
  }
  // The company data of the stand-in for a tax number.
  std::optional<empreses::TXMLEmpresesType> DeLaAgencia(const QString& nif) {
    // The port is read from the running server on each call, so this works only after SetUp has
    // made it listen. The result is empty when the service yields no company data, and callers
    // assert on it before loading.
    envio::AjustesServicio a;
    a.servidor = QStringLiteral("127.0.0.1");
    a.puerto = QString::number(agencia.Puerto());
    a.rutaDatosEmpresa = QStringLiteral("/servlet/datosempresa");
    return envio::ObtenerDatosEmpresa(a, envio::Identificacion{}, nif).datos;
  }
  void SetUp() override {
    // The frame is a member and so already exists when these lines run. A failed assertion here
    // makes GoogleTest skip the test body, so no test runs without its messages or its agency.
    ASSERT_TRUE(test::CopiarBibliotecaMensajes(programa));
    ASSERT_TRUE(agencia.Escuchar());
    agencia.AgregarEmpresas(stub::EmpresasDemo());
  }

  // Members are built in this order and destroyed in reverse: the program folder, the dialog
  // script and the agency exist before the frame is constructed and are still there while it is
  // destroyed.
  test::ProgramFolder programa;
  GuionDialogos guion;
  stub::ServidorAgencia agencia;
  TFrame_empresas f;
};

// ---------------------------------------------------------------------------------------
// Controls

TEST_F(Marco, HelpButtonsToolBarAndFieldsAsDesigned) {
  // Each row gives a button, the help number stored in its "ayuda" property and whether the design
  // hides it. A zero does not mean that the button does nothing: BitBtn3 has 0 and still opens a
  // help file of its own in the help test below.
  const struct {
    const char* boton;
    int ayuda;
    bool oculto;
  } botones[] = {{"BitBtn1", 60, false}, {"BitBtn2", 48, false}, {"BitBtn3", 0, false},   {"BitBtn4", 64, false},
                 {"BitBtn5", 57, false}, {"BitBtn6", 64, false}, {"BitBtn7", 48, true},   {"BitBtn8", 57, false},
                 {"BitBtn9", 70, false}, {"BitBtn10", 62, false}, {"BitBtn18", 0, true}, {"BtnMateixes2", 0, false},
                 {"BtnMinimis", 62, false}};
  for (const auto& b : botones) {
    auto* w = qobject_cast<QAbstractButton*>(f.BuscarComponente(QString::fromLatin1(b.boton)));
    ASSERT_NE(w, nullptr) << b.boton;
    EXPECT_EQ(w->text(), QStringLiteral("AJUDA")) << b.boton;
    EXPECT_EQ(w->property("ayuda").toInt(), b.ayuda) << b.boton;
    // isHidden is used because the frame is never shown in this test. isVisible would be false for
    // every button, while isHidden tells apart those that were hidden explicitly.
    EXPECT_EQ(w->isHidden(), b.oculto) << b.boton;
  }
  auto* dim = qobject_cast<QAbstractButton*>(f.BuscarComponente(QStringLiteral("BitBtndimensio_par")));
  ASSERT_NE(dim, nullptr);
  EXPECT_TRUE(dim->isHidden());

  auto* barra = qobject_cast<QToolBar*>(f.BuscarComponente(QStringLiteral("M_perp")));
  ASSERT_NE(barra, nullptr);
  // Afegir, Eliminar, Editar and the staff's "Dades addicionals".
  ASSERT_EQ(barra->actions().size(), 4);
  // The size assertion above guards these indexes. Checking the first and last actions fixes both
  // ends of the bar, with the staff action last.
  EXPECT_EQ(barra->actions()[0]->objectName(), QStringLiteral("perp_nuevo"));
  EXPECT_EQ(barra->actions()[3]->objectName(), QStringLiteral("perp_editar_addicional"));
  EXPECT_EQ(barra->actions()[3]->text(), QStringLiteral("Dades addicionals"));

  // "validada" on the first page, outside its scroll box.
  QWidget* v = E("validada");
  EXPECT_EQ(v->parentWidget(), f.Paginas().paginas.value(QStringLiteral("AdvTabSheet1")));
  EXPECT_FALSE(f.Paginas().cajas.value(QStringLiteral("sc4"))->isAncestorOf(v));

  // These fields start out in the unavailable colour. For some of them that depends on another
  // field: plantilla1, for example, becomes available once accionista1 has text, as
  // DependentFieldsAndGroups shows.
  for (const char* n : {"fitxempporccapital", "accionista1", "plantilla2", "facturacion3", "participacion4"})
    EXPECT_EQ(E(n)->Color(), kColorNoDisponible) << n;
  EXPECT_EQ(qobject_cast<TMemoEx*>(f.BuscarComponente(QStringLiteral("faltres_mesures")))->Color(), kColorNoDisponible);
  // CompoFoco gives the control tied to a field. The legal type has none although BitBtn_entjur
  // exists, while the IAE field is tied to its own button.
  EXPECT_EQ(E("fitxemptipus")->CompoFoco(), nullptr);
  EXPECT_NE(f.BuscarComponente(QStringLiteral("BitBtn_entjur")), nullptr);
  EXPECT_EQ(E("fitxempiae")->CompoFoco(), f.BuscarComponente(QStringLiteral("BitBtnfitxempiae")));
  // The two spaces inside this name are part of the expected value, so tidying the literal would
  // make the comparison fail.
  EXPECT_EQ(E("fitxempweb")->NombreCampo(), QStringLiteral("adreça  web de l'empresa"));

  // The company type between the remarks and the security declaration, in tab order.
  QStringList orden;
  // Lista gives the components in the order being checked here. indexOf returns -1 for an unknown
  // name, and the two checks below fail if any of the three names is missing: a missing type can't
  // equal a position plus one, and a missing fsol7 can't be the larger.
  for (QObject* o : f.Componentes().Lista()) orden << o->objectName();
  const int tipo = int(orden.indexOf(QStringLiteral("fitxempsoltip")));
  EXPECT_EQ(tipo, orden.indexOf(QStringLiteral("fobservacions")) + 1);
  EXPECT_LT(tipo, orden.indexOf(QStringLiteral("fsol7")));
}

// ---------------------------------------------------------------------------------------
// Operations

TEST_F(Marco, ColumnSumsAndClearingWithTotals) {
  // The first entry is the column heading and is skipped. Dots separate thousands, the comma marks
  // decimals and an empty cell adds nothing, so the sum is 1234.5 + 0 + 10 = 1244.5.
  EXPECT_DOUBLE_EQ(TFrame_empresas::SumarColumna({QStringLiteral("Cap"), QStringLiteral("1.234,50"), QString(),
                                                  QStringLiteral("10")}),
                   1244.5);
  EXPECT_DOUBLE_EQ(TFrame_empresas::SumarColumna({QStringLiteral("Cap")}), 0);
  // Text that is not a number throws instead of counting as zero, so a caller can tell a bad
  // column from an empty one.
  EXPECT_THROW(TFrame_empresas::SumarColumna({QStringLiteral("Cap"), QStringLiteral("x")}), std::exception);

  TStringAlignGrid* g = G("mem2_8");
  // Three rows are the heading and two data rows. Clearing has to go back to two, the heading and
  // one blank row, which is the smallest state these grids return to.
  g->setRowCount(3);
  g->setCells(3, 1, QStringLiteral("100,00"));
  for (const char* t : {"mem2_8_11_2", "mem2_8_11_3"}) E(t)->setText(QStringLiteral("9,99"));
  f.LimpiarGrid(g);
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_TRUE(g->Cells(3, 1).isEmpty());
  // All four totals must read "0,00", including the two that were not given a value above. They
  // are linked to this grid, so clearing it without them would leave totals for rows that are
  // gone.
  for (const char* t : {"mem2_8_11_2", "mem2_8_11_3", "mem2_8_11_4", "mem2_8_11_5"})
    EXPECT_EQ(E(t)->text(), QStringLiteral("0,00")) << t;
  // Another grid only clears.
  G("perp")->setCells(0, 1, QStringLiteral("Anna"));
  // Imp2 is an amount outside the perp grid. It has to survive the clearing, which shows that
  // totals are reset for particular grids and not for whichever one is cleared.
  E("Imp2")->setText(QStringLiteral("5,00"));
  f.LimpiarGrid(G("perp"));
  EXPECT_TRUE(G("perp")->Cells(0, 1).isEmpty());
  EXPECT_EQ(E("Imp2")->text(), QStringLiteral("5,00"));
}

TEST_F(Marco, ParticipantCheck) {
  const QString vacio = QStringLiteral("El camp \"distribució de capital\" no pot estar buit.");
  const QString cien = QStringLiteral(
      "Ha de reomplir el quadre de la distribució del capital fins que s'especifiqui el 100% de participació.");
  const QString contribucion = QStringLiteral(
      "La contribució al pressupost del projecte de l'empresa/entitat participant ha de ser més gran que zero.");
  // A minimal error list that records each message with its control at the same index, so the two
  // lists can be compared pair by pair below. It answers "cat" because the expected messages are
  // the Catalan ones.
  struct Lista : IListaErrores {
    QStringList filas;
    QList<QWidget*> controles;
    void AgregarError(const QString&, const QString& m, QWidget* c, int) override {
      filas << m;
      controles << c;
    }
    QString Idioma() const override { return QStringLiteral("cat"); }
    bool Visible() const override { return false; }
    void Ocultar() override {}
  };
  // Each case lists the shares, the contribution in ea5 and the expected messages in order. 33,33
  // + 33,33 + 33,34 gives 100 and passes, while three times 33,33 gives 99,99 and is refused. An
  // empty table reports only that it is empty, not the missing 100% as well.
  const struct {
    QStringList participaciones;  // column 3 of rows 1..; an entry "-" leaves column 1 empty too
    const char* ea5;
    QStringList esperado;
  } casos[] = {
      {{}, "12,00", {vacio}},
      {{QStringLiteral("33,33"), QStringLiteral("33,33"), QStringLiteral("33,34")}, "12,00", {}},
      {{QStringLiteral("33,33"), QStringLiteral("33,33"), QStringLiteral("33,33")}, "12,00", {cien}},
      {{QStringLiteral("-"), QStringLiteral("100")}, "1", {}},
      {{QStringLiteral("100")}, "0,00", {contribucion}},
      {{QStringLiteral("100")}, "0", {contribucion}},
      {{QStringLiteral("100")}, "", {contribucion}},
      {{QStringLiteral("50")}, "", {cien, contribucion}},
  };
  for (const auto& c : casos) {
    TStringAlignGrid* g = G("GridCapital_par");
    // The same frame serves all the cases, so the grid goes back to its heading and one blank row
    // first. Otherwise the shares of the previous case would be added to this one.
    f.LimpiarGrid(g);
    // The extra row is the heading. For a case without shares the count is left alone, since
    // clearing has already produced the blank row that such a case needs.
    if (!c.participaciones.isEmpty()) g->setRowCount(int(c.participaciones.size()) + 1);
    for (int i = 0; i < c.participaciones.size(); ++i) {
      // A "-" skips the whole row, leaving it blank in the middle of the grid. The case that uses
      // it holds 100 in the next row and still passes, so blank rows are tolerated as long as the
      // others add up.
      if (c.participaciones[i] == QLatin1String("-")) continue;
      g->setCells(0, i + 1, QStringLiteral("Soci"));
      g->setCells(1, i + 1, QStringLiteral("1"));
      g->setCells(3, i + 1, c.participaciones[i]);
    }
    E("ea5")->setText(QString::fromLatin1(c.ea5));
    Lista l;
    // The return value has to agree with the list: true exactly when no message was added.
    EXPECT_EQ(f.ComprobarObligatorios(&l, QStringLiteral("Prova")), c.esperado.isEmpty());
    EXPECT_EQ(l.filas, c.esperado) << c.participaciones.join(u' ').toStdString() << " / " << c.ea5;
    // The control matters because it tells the user where to go. The contribution error points at
    // the dcd3 grid, not at the ea5 field that was tested, and the capital errors point at the
    // capital grid.
    for (int i = 0; i < l.filas.size(); ++i)
      EXPECT_EQ(l.controles[i], l.filas[i] == contribucion ? static_cast<QWidget*>(G("dcd3"))
                                                          : static_cast<QWidget*>(g));
  }
}

// ---------------------------------------------------------------------------------------
// Company data

TEST_F(Marco, CompanyDataOfTheStandInFillTheFrame) {
  E("fitxemnif")->setText(QStringLiteral("B65410011"));
  // Entered before the load. The last row of the table below expects the same text, so loading
  // company data must not empty or change it.
  E("fitxempdni")->setText(QStringLiteral("12345678Z"));
  const auto datos = DeLaAgencia(QStringLiteral("B65410011"));
  ASSERT_TRUE(datos.has_value());
  f.CargarDatosEmpresa(datos);
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Les dades de l'empresa s'han carregat correctament.")});
  // These are the texts after the frame's own formatting: amounts with dots for thousands and two
  // decimals, and the staff count also with two decimals, as in "42,00". The company name is
  // expected in two fields.
  const struct {
    const char* campo;
    const char* valor;
  } esperado[] = {{"fitxempnom", "TÈCNIQUES AVANÇADES DEL VALLÈS, S.L."},
                  {"fitxempempresa", "TÈCNIQUES AVANÇADES DEL VALLÈS, S.L."},
                  {"fitxemnif", "B65410011"},
                  {"fitxempsigla", "TAV"},
                  {"fitxempdirecc", "Carrer de la Indústria, 112"},
                  {"fitxempcp", "08206"},
                  {"fitxempmuni", "Sabadell"},
                  {"fitxempcomar", "Vallès Occidental"},
                  {"fitxemptipus", "Societat de responsabilitat limitada"},
                  {"fitxempcnae", "7112"},
                  {"fitxempiae", "843.1"},
                  {"fitxemptel", "937001122"},
                  {"fitxempfax", "937001123"},
                  {"fitxempweb", "www.tav.example"},
                  {"fitxempanyf", "1998"},
                  {"fitxemptanc", "2017"},
                  {"fitxempfac", "5.230.000,00"},
                  {"fitxempact", "3.900.000,00"},
                  {"fitxemplantilla", "42,00"},
                  {"fitxempdni", "12345678Z"}};
  for (const auto& e : esperado) EXPECT_EQ(E(e.campo)->text(), QString::fromUtf8(e.valor)) << e.campo;
  EXPECT_EQ(E("fitxempact1")->text(), QString::fromUtf8("enginyeria de control i automatització industrial"));
  EXPECT_TRUE(K("fitxempanim1")->isChecked());
  EXPECT_FALSE(K("fitxempanim2")->isChecked());
  TStringAlignGrid* g = G("GridCapital_par");
  // The heading and two shareholders. This is asserted because the cell checks below read rows 1
  // and 2.
  ASSERT_EQ(g->RowCount(), 3);
  EXPECT_EQ(g->Cells(0, 1), QString::fromUtf8("Jordi Puigverd i Solà"));
  EXPECT_EQ(g->Cells(3, 1), QStringLiteral("60,00"));
  EXPECT_EQ(g->Cells(1, 2), QStringLiteral("15,00"));
  EXPECT_EQ(g->Cells(2, 2), QStringLiteral("2.100.000,00"));
  // The first row holds 60,00, so a total of 100 also proves that the second share was loaded as
  // 40.
  EXPECT_DOUBLE_EQ(f.SumarParticipacionCapital(), 100);
}

TEST_F(Marco, CompanyDataRefusedOrPartlyBad) {
  // No document, or one without a company.
  f.CargarDatosEmpresa(std::nullopt);
  // This parses as a valid document with no company in it, which is a different case from a failed
  // parse. The frame has to refuse both with the same warning and leave its fields empty.
  auto buit = empreses::LeerEmpreses("<empreses/>");
  ASSERT_TRUE(buit.has_value());
  f.CargarDatosEmpresa(buit);
  EXPECT_EQ(Textos(), (QStringList{QStringLiteral("Les dades de l'empresa no s'han carregat correctament."),
                                   QStringLiteral("Les dades de l'empresa no s'han carregat correctament.")}));
  EXPECT_EQ(guion.Mensajes()[0].icono, QMessageBox::Warning);
  EXPECT_TRUE(E("fitxempnom")->text().isEmpty());
  // Empties the message log so that the next comparison sees only what the following load shows.
  guion.LimpiarRegistro();

  // A bad amount empties its field with the amount message; a bad capital value fills no
  // row and gives no success message.
  stub::DatosEmpresa d = stub::EmpresasDemo().first();
  d.facturacio = QStringLiteral("molt");
  // Only the second shareholder is spoiled. The grid checks below still expect a single blank row,
  // so the good first shareholder is not loaded either: the capital table is filled completely or
  // not at all.
  d.accionistas[1].apercent = QStringLiteral("40%");
  auto doc = empreses::LeerEmpreses(stub::DocumentoEmpreses(d));
  ASSERT_TRUE(doc.has_value());
  f.CargarDatosEmpresa(doc);
  // The order follows the load: first the message for the turnover, then the one for the capital
  // table. The success text is absent, although valid fields such as fitxempact were filled.
  EXPECT_EQ(Textos(), (QStringList{Libreria("2021"), Libreria("1001")}));
  EXPECT_TRUE(E("fitxempfac")->text().isEmpty());
  EXPECT_EQ(E("fitxempact")->text(), QStringLiteral("3.900.000,00"));
  EXPECT_EQ(G("GridCapital_par")->RowCount(), 2);
  EXPECT_TRUE(G("GridCapital_par")->Cells(0, 1).isEmpty());
  // "N", empty or absent: the second box.
  d = stub::EmpresasDemo().first();
  // Lower case on purpose: the letter in the document has to count the same as a capital N.
  d.animlucre = QStringLiteral("n");
  f.CargarDatosEmpresa(empreses::LeerEmpreses(stub::DocumentoEmpreses(d)));
  EXPECT_TRUE(K("fitxempanim2")->isChecked());
  EXPECT_FALSE(K("fitxempanim1")->isChecked());
}

TEST_F(Marco, LeavingTheTaxNumberLooksTheCompanyUp) {
  // The program's own settings point at the stand-in.
  test::ConfigurarAgencia(agencia.Puerto());

  TPBEditEx* nif = E("fitxemnif");
  // Invalid: refused and emptied; no lookup.
  nif->setText(QStringLiteral("B6541001"));
  EXPECT_FALSE(f.EjecutarComprobacion(QStringLiteral("fitxemnif")));
  EXPECT_TRUE(nif->text().isEmpty());
  EXPECT_EQ(Textos(), QStringList{Libreria("2006")});
  guion.LimpiarRegistro();

  // Eight characters are padded to nine before the check.
  nif->setText(QStringLiteral("1234567L"));
  EXPECT_TRUE(f.EjecutarComprobacion(QStringLiteral("fitxemnif")));
  EXPECT_EQ(nif->text(), QStringLiteral("01234567L"));

  // A changed valid number: the question, and on Yes the data.
  f.NifAnterior.clear();
  // Typed in lower case to show that the request and the question both carry it in capitals.
  nif->setText(QStringLiteral("a08001232"));
  ASSERT_TRUE(f.EjecutarComprobacion(QStringLiteral("fitxemnif")));
  // The answer must be queued before the exit, because the question is asked and answered inside
  // that call.
  guion.Responder(QMessageBox::Yes);
  f.fitxemnifExit();
  // Exactly one request so far. This also shows that the two checks above, run through
  // EjecutarComprobacion, did not contact the agency.
  ASSERT_EQ(agencia.Recibidas().size(), 1);
  EXPECT_EQ(agencia.Recibidas()[0].Parametro(QStringLiteral("cif")), QStringLiteral("A08001232"));
  EXPECT_EQ(Textos(), (QStringList{QStringLiteral("Vol carregar les dades de l'empresa amb NIF A08001232?"),
                                   QStringLiteral("Les dades de l'empresa s'han carregat correctament.")}));
  EXPECT_EQ(E("fitxempnom")->text(), QString::fromUtf8("INDÚSTRIES QUÍMIQUES DEL LLOBREGAT, S.A."));
  // The heading and three shareholders.
  EXPECT_EQ(G("GridCapital_par")->RowCount(), 4);
  // Unchanged: no new lookup. An unknown company: silent, with its reason kept.
  f.fitxemnifExit();
  EXPECT_EQ(agencia.Recibidas().size(), 1);
  guion.LimpiarRegistro();
  nif->setText(QStringLiteral("X1234567L"));
  f.fitxemnifExit();
  EXPECT_EQ(agencia.Recibidas().size(), 2);
  EXPECT_TRUE(guion.Mensajes().isEmpty());
  EXPECT_EQ(envio::ObtenerErrorEnvio(), QStringLiteral("No consta cap empresa amb el NIF X1234567L."));
  // A malformed reply is no company: nothing asked.
  agencia.Encolar({.cuerpo = QByteArray("<empreses><empresa>")});
  nif->setText(QStringLiteral("B65410011"));
  f.fitxemnifExit();
  EXPECT_TRUE(guion.Mensajes().isEmpty());
  // No on the question leaves the frame as it was.
  f.NifAnterior.clear();
  guion.Responder(QMessageBox::No);
  f.fitxemnifExit();
  // Only the question is recorded. After a No there is neither a success message nor a failure
  // message, and the name checked below is still the one from the earlier load.
  EXPECT_EQ(guion.Mensajes().size(), 1);
  EXPECT_EQ(E("fitxempnom")->text(), QString::fromUtf8("INDÚSTRIES QUÍMIQUES DEL LLOBREGAT, S.A."));
}

// ---------------------------------------------------------------------------------------
// Field rules

TEST_F(Marco, ExitChecksWithTheirMessages) {
  // Both year limits share one library text with a placeholder for the year. The replacement
  // brings its own full stop and ignores case, so it works however the placeholder is capitalised.
  const QString anio2018 = Libreria("2018").replace(QStringLiteral("#año"), QStringLiteral("2018."), Qt::CaseInsensitive);
  const QString anio2017 = Libreria("2018").replace(QStringLiteral("#año"), QStringLiteral("2017."), Qt::CaseInsensitive);
  // If the placeholder were missing, replace would change nothing and both expected texts would be
  // the same, so the year cases could no longer tell the two limits apart.
  ASSERT_NE(anio2018, Libreria("2018")) << "the library text names the year";
  // A refused entry normally leaves its field empty, and an accepted one may be rewritten: 1234,5
  // becomes 1.234,50 and an eight-character identity number gets a leading zero. The exception is
  // a fimportremuneracio above 999.999.999,99, which is refused with a message but keeps its
  // formatted amount.
  const struct {
    const char* campo;
    const char* entrada;
    bool aceptado;
    const char* queda;  // the text afterwards
    QString mensaje;
  } casos[] = {
      {"fitxemptel", "12345678", false, "", Libreria("2003")},
      {"fitxemptel", "123456789", true, "123456789", {}},
      {"fitxempdadestelfmobil", "6000", false, "", Libreria("2003")},
      {"fitxempanyf", "2019", false, "", anio2018},
      {"fitxempanyf", "2018", true, "2018", {}},
      {"fitxemptanc", "2018", false, "", anio2017},
      {"fitxempcorreo", "a@b@c.cat", false, "", QString::fromUtf8(kMensajeVariosMail)},
      {"fitxempEmailTecnic", "sense-arroba", false, "", Libreria("2009")},
      {"fitxempemailrepresentant", "anna@empresa.cat", true, "anna@empresa.cat", {}},
      {"fitxempdni", "1234567L", true, "01234567L", {}},
      {"fitxempdni", "12345678A", false, "", Libreria("2005")},
      {"fitxempfac", "1234,5", true, "1.234,50", {}},
      {"fitxempact", "x", false, "", Libreria("2021")},
      {"fitxempdadesdespesard", "7", true, "7,00", {}},
      {"fitxemplantilla", "0", false, "", QStringLiteral("El camp plantilla ha de ser més gran que zero.")},
      {"fitxemplantilla", "12", true, "12,00", {}},
      {"fitxemplantilla", "a", false, "", Libreria("2024")},
      {"fimportremuneracio", "1234567890", false, "1.234.567.890,00",
       QStringLiteral("El valor introduït ha de ser menor o igual que 999.999.999,99.")},
      {"fimportremuneracio", "999999999,99", true, "999.999.999,99", {}},
      {"fimportremuneracio", "-5", false, "", Libreria("2021")},
      {"fdiaf", "32", false, "", Libreria("2020")},
      {"fdiaf", "", true, "", {}},
  };
  for (const auto& c : casos) {
    // The log is cleared for each case so that an accepted entry can be checked for showing no
    // message at all.
    guion.LimpiarRegistro();
    E(c.campo)->setText(QString::fromUtf8(c.entrada));
    EXPECT_EQ(f.EjecutarComprobacion(QString::fromLatin1(c.campo)), c.aceptado) << c.campo << " " << c.entrada;
    EXPECT_EQ(E(c.campo)->text(), QString::fromUtf8(c.queda)) << c.campo << " " << c.entrada;
    EXPECT_EQ(Textos(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje}) << c.campo << " " << c.entrada;
  }
  // A day with a month: a real date of 2018; a month chosen later empties a bad day.
  guion.LimpiarRegistro();
  // The month values end in a space, and the test sets them in that form. April has 30 days, so 31
  // is refused.
  E("fmesf")->setText(QStringLiteral("Abril "));
  E("fdiaf")->setText(QStringLiteral("31"));
  EXPECT_FALSE(f.EjecutarComprobacion(QStringLiteral("fdiaf")));
  // Without a month only the general range of a day can be checked, so 31 is accepted here.
  E("fmesf")->clear();
  E("fdiaf")->setText(QStringLiteral("31"));
  EXPECT_TRUE(f.EjecutarComprobacion(QStringLiteral("fdiaf")));
  // Setting the month is enough to check the day again, with no exit check called. June has 30
  // days, so the 31 accepted a moment ago is removed.
  E("fmesf")->setText(QStringLiteral("Juny "));
  EXPECT_TRUE(E("fdiaf")->text().isEmpty());
  // One message comes from the exit check with April and one from choosing June. The accepted 31
  // in between adds none.
  EXPECT_EQ(Textos(), (QStringList{Libreria("1002"), Libreria("1002")}));
}

TEST_F(Marco, KeyFiltersAndComposedNames) {
  // Real key events are sent because the filter works on typing. The amount field drops the letter
  // and the second comma, turning 12a,3,4 into 12,34, while the phone field below drops both the
  // letter and the comma.
  QTest::keyClicks(E("fitxempfac"), QStringLiteral("12a,3,4"));
  EXPECT_EQ(E("fitxempfac")->text(), QStringLiteral("12,34"));
  QTest::keyClicks(E("fitxemptel"), QStringLiteral("93x4,5"));
  EXPECT_EQ(E("fitxemptel")->text(), QStringLiteral("9345"));

  // The spaces around the name are trimmed and the missing first surname leaves no double space.
  // The same composed name goes to two fields.
  E("fitxemprepresentantnom")->setText(QStringLiteral(" Anna "));
  E("fitxemprepresentantcognom2")->setText(QStringLiteral("Vidal"));
  EXPECT_EQ(E("fitxempsenyor")->text(), QStringLiteral("Anna Vidal"));
  EXPECT_EQ(E("fitxemprepresentant")->text(), QStringLiteral("Anna Vidal"));
  // Filled last but placed in the middle: the full name is rebuilt from its parts in a fixed
  // order, not extended in the order of typing.
  E("fitxemprepresentantcognom1")->setText(QStringLiteral("Puig"));
  EXPECT_EQ(E("fitxemprepresentant")->text(), QStringLiteral("Anna Puig Vidal"));
  E("fitxemppersoconnom")->setText(QStringLiteral("Pere"));
  EXPECT_EQ(E("fitxemppersocon")->text(), QStringLiteral("Pere"));
  E("fitxempConTecniccognom1")->setText(QStringLiteral("Soler"));
  EXPECT_EQ(E("fitxempConTecnic")->text(), QStringLiteral("Soler"));
  E("fitxempnom")->setText(QStringLiteral("ACME"));
  EXPECT_EQ(E("fitxempempresa")->text(), QStringLiteral("ACME"));
  E("ea5")->setText(QStringLiteral("10,00"));
  EXPECT_EQ(E("fitxempinvpre")->text(), QStringLiteral("10,00"));
}

TEST_F(Marco, DependentFieldsAndGroups) {
  // Each plantilla field follows the accionista field of the same number. Text enables it, and
  // removing the text disables it, greys it and empties it, so no value stays behind in a field
  // that can't be edited.
  TPBEditEx* plantilla = E("plantilla1");
  E("accionista1")->setText(QStringLiteral("Soci"));
  EXPECT_TRUE(plantilla->isEnabled());
  EXPECT_EQ(plantilla->Color(), kColorCampo);
  plantilla->setText(QStringLiteral("3"));
  E("accionista1")->clear();
  EXPECT_FALSE(plantilla->isEnabled());
  EXPECT_EQ(plantilla->Color(), kColorNoDisponible);
  EXPECT_TRUE(plantilla->text().isEmpty());
  // The second row has had no shareholder, so working on the first must not have enabled it.
  EXPECT_FALSE(E("plantilla2")->isEnabled());

  auto* altres = qobject_cast<TMemoEx*>(f.BuscarComponente(QStringLiteral("faltres_mesures")));
  K("fmesura3")->setChecked(true);
  // Unlike the declaration boxes further down, the measures do not exclude each other. This one
  // also opens the free text and makes it required.
  K("fmesura10")->setChecked(true);
  EXPECT_TRUE(K("fmesura3")->isChecked()) << "the measures go together";
  EXPECT_TRUE(altres->isEnabled());
  EXPECT_TRUE(altres->Obligado());
  // The memo keeps two lines at most, and the limit also applies to text set from code: the third
  // line is cut.
  altres->setPlainText(QStringLiteral("una\ndues\ntres"));
  EXPECT_EQ(altres->toPlainText(), QStringLiteral("una\ndues"));
  K("fmesura10")->setChecked(false);
  EXPECT_FALSE(altres->isEnabled());
  EXPECT_FALSE(altres->Obligado());
  EXPECT_TRUE(altres->toPlainText().isEmpty());
  EXPECT_EQ(altres->Color(), kColorNoDisponible);

  auto* obs = qobject_cast<TMemoEx*>(f.BuscarComponente(QStringLiteral("fobservacions1")));
  K("fsol39")->setChecked(true);
  EXPECT_TRUE(obs->isEnabled());
  EXPECT_TRUE(obs->Obligado());
  obs->setPlainText(QStringLiteral("vinculada"));
  // fsol39 and fsol40 exclude each other. Ticking the second unticks the first, which closes and
  // empties the remarks. They end in the read-only colour, not the unavailable one used for the
  // other memo.
  K("fsol40")->setChecked(true);
  EXPECT_FALSE(K("fsol39")->isChecked());
  EXPECT_FALSE(obs->isEnabled());
  EXPECT_TRUE(obs->toPlainText().isEmpty());
  EXPECT_EQ(obs->Color(), kColorSoloLectura);

  // One box of a group, and the change mark toggles.
  const QString antes = E("validat")->text();
  K("fsol5")->setChecked(true);
  const QString despues = E("validat")->text();
  EXPECT_NE(antes, despues);
  K("fsol6")->setChecked(true);
  EXPECT_FALSE(K("fsol5")->isChecked());
  // While the form loads, nothing is marked.
  f.setEnlaces({.cargando = [] { return true; }});
  const QString cargado = E("validat")->text();
  K("fsol7")->setChecked(true);
  EXPECT_EQ(E("validat")->text(), cargado);
  // Other kinds of company drop the IAE.
  f.AplicarTipoEmpresa();
  EXPECT_TRUE(E("fitxempiae")->Obligado());
  EXPECT_FALSE(E("fitxempiae")->isHidden());
}

TEST_F(Marco, DeclarationPagesAskBeforeDroppingTheirData) {
  const QString pregunta = QString::fromUtf8(
      "Ha modificat la declaració d'ajudes rebudes i/o sol·licitades pel mateix projecte, això pot afectar a les "
      "dades descrites al full adjunt, desitja continuar?");
  EXPECT_FALSE(f.PaginaVisible(QStringLiteral("AdvTabSheet3")));
  K("fsol2")->setChecked(true);
  EXPECT_TRUE(f.PaginaVisible(QStringLiteral("AdvTabSheet3")));
  TStringAlignGrid* g = G("mem2_7");
  // Gives the page a second data row and a total, so there is something to lose when the
  // declaration changes.
  g->setRowCount(3);
  g->setCells(4, 1, QStringLiteral("1.000,00"));
  E("mem2_7_11_4")->setText(QStringLiteral("1.000,00"));

  // A No has to undo the click completely: the old box is ticked again, the new one is cleared,
  // and both the page and its rows stay.
  guion.Responder(QMessageBox::No);
  K("fsol1")->setChecked(true);
  EXPECT_EQ(Textos(), QStringList{pregunta});
  EXPECT_TRUE(K("fsol2")->isChecked());
  EXPECT_FALSE(K("fsol1")->isChecked());
  EXPECT_TRUE(f.PaginaVisible(QStringLiteral("AdvTabSheet3")));
  EXPECT_EQ(g->RowCount(), 3);

  guion.Responder(QMessageBox::Yes);
  K("fsol1")->setChecked(true);
  EXPECT_FALSE(K("fsol2")->isChecked());
  EXPECT_FALSE(f.PaginaVisible(QStringLiteral("AdvTabSheet3")));
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(E("mem2_7_11_4")->text(), QStringLiteral("0,00"));
  // Two questions in all, one for each attempt to switch. Ticking fsol2 at the start opened the
  // page without asking.
  EXPECT_EQ(guion.Mensajes().size(), 2);

  // Clearing drops a page without asking; so does a load, which asks nothing at all.
  K("fsol4")->setChecked(true);
  EXPECT_TRUE(f.PaginaVisible(QStringLiteral("AdvTabSheet5")));
  // While this flag is set, unticking hides the page with no question. It is put back straight
  // afterwards, because the later steps rely on the question being asked.
  f.Limpiando = true;
  K("fsol4")->setChecked(false);
  f.Limpiando = false;
  EXPECT_FALSE(f.PaginaVisible(QStringLiteral("AdvTabSheet5")));
  K("fsol4_2")->setChecked(true);
  K("fmesura1")->setChecked(true);
  // During a load, unticking the declaration neither asks nor clears, so the measure ticked before
  // it must still be there.
  f.setEnlaces({.cargando = [] { return true; }});
  K("fsol4_2")->setChecked(false);
  EXPECT_TRUE(K("fmesura1")->isChecked());
  // Default links take the loading state away again, so the next switch is handled as a user's
  // change.
  f.setEnlaces({});
  K("fsol4_2")->setChecked(true);
  guion.Responder(QMessageBox::Yes);
  K("fsol3_2")->setChecked(true);
  EXPECT_FALSE(f.PaginaVisible(QStringLiteral("AdvTabSheet8")));
  // After the Yes, the data of the dropped page are cleared and its group of measures is no longer
  // required. A group left required on a hidden page could never be filled in.
  EXPECT_FALSE(K("fmesura1")->isChecked());
  EXPECT_FALSE(qobject_cast<TGrupoEx*>(f.BuscarComponente(QStringLiteral("fmesures")))->Obligado());
  // The questions of the whole test: one No and two Yes. The clearing and the load added none.
  EXPECT_EQ(guion.Mensajes().size(), 3);
  EXPECT_TRUE(guion.Errores().isEmpty()) << guion.Errores().join(u'\n').toStdString();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Staff checks (plain rows)

TEST(ValidacionPersonal, AdditionalDataBreakdownsAndRoles) {
  using zek::ErrorRejilla;
  // Columns 2 to 4 hold the new contract, the yearly hours and the curriculum. Anna's are complete
  // and Pere's are all empty, so only Pere should be reported.
  const zek::FilasTabla per{{QStringLiteral("Anna"), QStringLiteral("Cap"), QStringLiteral("S"),
                             QStringLiteral("100"), QStringLiteral("CV")},
                            {QStringLiteral("Pere"), QStringLiteral("Tècnic"), QString(), QString(), QString()}};
  // Anna and Joan have breakdowns and Pere has none. The last column is the activity number,
  // matched together with the name against the first two columns of the roles.
  const zek::FilasTabla dpc{{QStringLiteral("Anna"), QString(), QStringLiteral("R"), QStringLiteral("1")},
                            {QStringLiteral("Joan"), QString(), QStringLiteral("D"), QStringLiteral("2")}};
  const zek::FilasTabla roles{{QStringLiteral("1"), QStringLiteral("Anna"), QStringLiteral("Coordinadora")},
                              {QStringLiteral("2"), QStringLiteral("Joan"), QString()}};
  const QList<ErrorRejilla> datos =
      zek::ComprobarDatosPersonal(per, QStringLiteral("perp"), {&dpc}, QStringLiteral("dpc2"));
  // The three empty fields are reported in column order at row 2, since rows count from 1. The
  // missing breakdown points at the breakdown grid with -1, as there is no row to show. Joan, who
  // is not in the staff table, causes no error in this check.
  const QList<ErrorRejilla> esperado{
      {QStringLiteral("El camp \"nova contractació\" de les dades addicionals de la persona \"Pere\" no pot estar buit."),
       QStringLiteral("perp"), 2},
      {QStringLiteral("El camp \"total d'hores anuals\" de les dades addicionals de la persona \"Pere\" no pot estar buit."),
       QStringLiteral("perp"), 2},
      {QStringLiteral("El camp \"breu curriculum vitae\" de les dades addicionals de la persona \"Pere\" no pot estar buit."),
       QStringLiteral("perp"), 2},
      {QStringLiteral("Ha d'introduir almenys un desglossament per al personal intern Pere."), QStringLiteral("dpc2"), -1}};
  EXPECT_EQ(datos, esperado);
  // A role with an empty text counts as none; a person not in the staff points past its end.
  const QList<ErrorRejilla> rolesFaltan =
      zek::ComprobarRoles(dpc, roles, per, QStringLiteral("perp"), QStringLiteral("personal propi"));
  ASSERT_EQ(rolesFaltan.size(), 1);
  EXPECT_EQ(rolesFaltan[0].mensaje, QStringLiteral("Ha d'introduir el rol en l'activitat 2 de les despesses de personal "
                                                   "propi per a les dades addicionals de la persona Joan."));
  // The staff table has two rows, so the position after its end is 3.
  EXPECT_EQ(rolesFaltan[0].fila, 3);
  // Empty grids check nothing.
  EXPECT_TRUE(zek::ComprobarDatosPersonal({{QString()}}, QStringLiteral("perp"), {&dpc}, QStringLiteral("dpc2")).isEmpty());
  EXPECT_TRUE(zek::ComprobarRoles({{QString()}}, roles, per, QStringLiteral("perp"), QStringLiteral("x")).isEmpty());
}

TEST_F(Marco, HelpOnEnteringAnEmptyFieldAndHelpButtons) {
  // The file names differ in the case of their first letter, which matters on file systems that
  // distinguish case. No file is written for help 48, so that BitBtn2 has nothing to open.
  for (const char* n : {"ajuda33.html", "Ajuda55.html", "Ajuda60.html", "ajuda36.html"})
    test::WriteFile(programa.file(QStringLiteral("Ajuda/") + QLatin1String(n)), "<p>Ajuda</p>");
  QList<QSize> vistas;
  // One handler for each of the four dialogs expected. Each one notes the size of the dialog it
  // receives, so the list also records the order of opening.
  for (int i = 0; i < 4; ++i) guion.AlDialogo([&vistas](QDialog& d) { vistas << d.size(); });
  f.MostrarAyudaCampo(E("fitxempsigla"));  // help 33
  E("fitxempsigla")->setText(QStringLiteral("X"));
  f.MostrarAyudaCampo(E("fitxempsigla"));  // filled: nothing
  f.MostrarAyudaCampo(K("fsol2"));         // a box's text is its caption: never
  f.MostrarAyudaCampo(E("fitxempdirecc")); // no help number
  f.BotonAyuda(QStringLiteral("BitBtn3"));  // its own file, 410 x 450
  f.BotonAyuda(QStringLiteral("BitBtn1"));  // help 60, 300 x 400
  f.BotonAyuda(QStringLiteral("BitBtn2"));  // Ajuda48 is not there: nothing
  // Ticking a declaration whose page was hidden shows its help, 200 x 350.
  K("fsol2")->setChecked(true);
  // QSize takes the width first, while the remarks beside the calls above give the height first:
  // "410 x 450" there is {450, 410} here.
  EXPECT_EQ(vistas, (QList<QSize>{{350, 220}, {450, 410}, {400, 300}, {350, 200}}));
  // No handler may be left over, which shows that all four expected dialogs opened.
  EXPECT_EQ(guion.DialogosPendientes(), 0);
}

// Shares are compared exactly here, without the tolerance of EXPECT_DOUBLE_EQ. The capital check
// depends on telling 100 from 99.99, so rounding noise from adding 33.33 three times must not
// remain in the sum.
TEST(ParticipacionCapital, SharesAddUpWithoutNoise) {
  const struct {
    QStringList porcentajes;
    double suma;
  } casos[] = {
      {{QStringLiteral("33,33"), QStringLiteral("33,33"), QStringLiteral("33,34")}, 100},
      {{QStringLiteral("33,33"), QStringLiteral("33,33"), QStringLiteral("33,33")}, 99.99},
      {{QStringLiteral("60"), QString(), QStringLiteral("40,00")}, 100},
      {{QString()}, 0},
      {{}, 0},
  };
  // These lists have no heading, unlike those given to SumarColumna, so the first entry counts.
  // Empty entries add nothing and an empty list gives 0.
  for (const auto& c : casos)
    EXPECT_EQ(zek::SumarParticipacionCapital(c.porcentajes), c.suma) << c.porcentajes.join(u' ').toStdString();
  EXPECT_THROW(zek::SumarParticipacionCapital({QStringLiteral("x")}), std::exception);
}
