// The participant companies as a user meets them: three companies added, validated,
// stored, reselected, changed with Yes and No, deleted and renumbered, each step read
// back from the saved file; the repairs of the selection; the applicant's tax-number
// lookup against the agency stand-in.
#include <gtest/gtest.h>

#include <QFile>

#include "exchange/net/UEnvioDatos.h"
#include "form/UZEK.h"
#include "foundation/Uxmlini.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/validation/UMensajes.h"
#include "shell/document/UFControles.h"
#include "tests/form/AgenciaPrueba.h"
#include "tests/form/Formulario.h"
#include "tests/form/Relleno.h"
#include "tools/agency-stub/ServidorAgencia.h"

using namespace vorda;

namespace {

// The rows the company validation reports, in order.
class ListaPrueba : public QObject, public IListaErrores {
 public:
  // The object registers itself as the error list for as long as it lives and withdraws in the
  // destructor, so no pointer to a dead list stays behind. A second instance alive at the same
  // time would take over the registration.
  ListaPrueba() { FijarListaErrores(this); }
  ~ListaPrueba() override { FijarListaErrores(nullptr); }
  // Each reported row appends to all three lists, so one index describes one row. A row without a
  // control adds an empty name to keep them aligned.
  void AgregarError(const QString&, const QString& m, QWidget* c, int f) override {
    mensajes << m;
    controles << (c ? c->objectName() : QString());
    filas << f;
  }
  QString Idioma() const override { return QStringLiteral("cat"); }
  bool Visible() const override { return visible; }
  void Ocultar() override { visible = false; }
  // Needed before each new validation, because rows pile up across calls; visible is left as it
  // is.
  void Limpiar() {
    mensajes.clear();
    controles.clear();
    filas.clear();
  }
  QStringList mensajes, controles;
  QList<int> filas;
  bool visible = true;
};

const QString kValidadas = QString::fromUtf8("Les dades han estat validades amb éxit.");

class Empresas : public test::Formulario {
 protected:
  TStringAlignGrid* Lista(TFZEK& f) { return f.Rejilla(QStringLiteral("empresaspp")); }
  // The company annexes of the saved file: id -> its fitxemnif.
  QList<QPair<QString, QString>> AnexosGuardados() {
    // The file is read afresh on each call, so the result shows what was really saved and not what
    // the open form holds in memory. An annex without the field still gives an entry, with an
    // empty tax number.
    QList<QPair<QString, QString>> r;
    TDocumentoSolicitud d = LeerFicheroSolicitud(QStringLiteral("Prova"));
    for (const TXMLAnexoType& a : d.Solicitud().Datos().Anexos().Items()) {
      QString nif;
      for (const TXMLCampoType& c : a.Datos_anexo().Campos().Items())
        if (c.Nombre() == QLatin1String("fitxemnif")) nif = c.Valor();
      r.append({a.Id(), nif});
    }
    return r;
  }
  QString CampoGuardado(const QString& id, const QString& campo) {
    TDocumentoSolicitud d = LeerFicheroSolicitud(QStringLiteral("Prova"));
    const TXMLAnexoType a = BuscarAnexo(d.Solicitud().Datos().Anexos(), id);
    for (const TXMLCampoType& c : a.Datos_anexo().Campos().Items())
      if (c.Nombre() == campo) return c.Valor();
    // Tells a field that is absent from the file apart from one stored with an empty value.
    return QStringLiteral("<none>");
  }
  // Repeats the text the filler types for a limit of 9 characters: seed 1 gives "fitxemnif 1", 11
  // characters, and its last nine are "txemnif 1". The seed is at the end, so the cut keeps the
  // companies distinct.
  static QString Nif(int semilla) { return test::TextoDe(QStringLiteral("fitxemnif"), semilla, 9); }
  // Three companies through "Nova empresa" and "Desa empresa".
  void TresEmpresas(TFZEK& f) {
    // The seed equals the company's position, so Nif(k) is expected in list row k and in annex k.
    // Each grid gets two data rows, which HacerValida relies on.
    for (int k = 1; k <= 3; ++k) {
      f.NovaExecute();
      test::RellenarEmpresa(f, k, 2);
      f.GuardarExecute(true);
    }
  }
  // What "Valida empresa" asks beyond a filled frame: 100 % of capital, a contribution,
  // a measure, each person broken down with a role.
  static void HacerValida(TFZEK& f) {
    TFrame_empresas* m = f.Frame();
    TStringAlignGrid* capital = m->Rejilla(QStringLiteral("GridCapital_par"));
    // The two shares must add up to 100. The filler alone leaves 13,02 and 23,02 in this column
    // for seed 2, which is 36,04 and fails the check.
    capital->setCells(3, 1, QStringLiteral("60,00"));
    capital->setCells(3, 2, QStringLiteral("40,00"));
    m->Edit(QStringLiteral("ea5"))->setText(QStringLiteral("10,00"));
    m->Casilla(QStringLiteral("fmesura1"))->setChecked(true);
    for (const char* n : {"fsol43", "ftresofer_si", "flopd"}) m->Casilla(QString::fromLatin1(n))->setChecked(true);
    TStringAlignGrid* perp = m->Rejilla(QStringLiteral("perp"));
    TStringAlignGrid* dpc2 = m->Rejilla(QStringLiteral("dpc2"));
    TStringAlignGrid* roles = m->Rejilla(QStringLiteral("rolActivitatp"));
    // One role row for each person, plus the header in row 0, which the loop skips.
    roles->setRowCount(perp->RowCount());
    for (int r = 1; r < perp->RowCount(); ++r) {
      dpc2->setCells(0, r, perp->Cells(0, r));
      // The role takes its activity from column 3 of the breakdown and its person from column 0 of
      // the staff grid, so the three grids name the same pairs. With seed 2 the filler left
      // "13,02" in row 1 of that column, and this odd text then serves as the activity name on
      // both sides.
      roles->setCells(0, r, dpc2->Cells(3, r));
      roles->setCells(1, r, perp->Cells(0, r));
      roles->setCells(2, r, QStringLiteral("Investigadora"));
    }
  }
  QStringList Textos() const {
    QStringList t;
    // Returns everything shown since the record was last cleared, so a test that compares the
    // whole list also proves that no other box appeared.
    for (const MensajeMostrado& m : guion_.Mensajes()) t << m.texto;
    return t;
  }
};

TEST_F(Empresas, ThreeCompaniesAddedValidatedAndStored) {
  // Declared before the form, so it is destroyed after it and stays registered during the form's
  // whole life.
  ListaPrueba errores;
  auto f = Abrir();
  TresEmpresas(*f);
  TStringAlignGrid* l = Lista(*f);
  // Five rows are the header, three companies and the closing new-company row. The check is an
  // ASSERT because the cells below are read by row.
  ASSERT_EQ(l->RowCount(), 5);
  EXPECT_EQ(l->Cells(0, 4), QStringLiteral("<nova empresa>"));
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(l->Cells(0, k), Nif(k));
    EXPECT_EQ(l->Cells(2, k), QStringLiteral("No validada"));
  }
  EXPECT_EQ(AnexosGuardados(), (QList<QPair<QString, QString>>{
                                   {QStringLiteral("1"), Nif(1)}, {QStringLiteral("2"), Nif(2)}, {QStringLiteral("3"), Nif(3)}}));
  EXPECT_TRUE(guion_.Mensajes().isEmpty()) << Textos().join(u'\n').toStdString();

  // The second company, as filled, fails its check: capital, contribution, staff.
  test::SeleccionarEmpresa(*f, 2);
  // The filler leaves this field out, so the 2 was put there by the form itself.
  EXPECT_EQ(f->Frame()->Edit(QStringLiteral("fitxempnum"))->text(), QStringLiteral("2"));
  f->ValidarExecute(true);
  // Looks for the row among the others, since the filled frame may break further rules that do not
  // matter here.
  EXPECT_TRUE(errores.mensajes.contains(QStringLiteral(
      "Ha de reomplir el quadre de la distribució del capital fins que s'especifiqui el 100% de participació.")))
      << errores.mensajes.join(u'\n').toStdString();
  EXPECT_TRUE(errores.mensajes.contains(QStringLiteral(
      "La contribució al pressupost del projecte de l'empresa/entitat participant ha de ser més gran que zero.")));
  EXPECT_EQ(f->Frame()->Edit(QStringLiteral("validada"))->text(), QStringLiteral("NO"));
  EXPECT_EQ(l->Cells(2, 2), QStringLiteral("No validada"));
  EXPECT_TRUE(guion_.Mensajes().isEmpty());

  // Made valid: no row, the mark and the list say so, and the file has it.
  errores.Limpiar();
  HacerValida(*f);
  // Nothing calls GuardarExecute after this, so the mark read back from the file below shows that
  // a successful validation also stores the company.
  f->ValidarExecute(true);
  EXPECT_TRUE(errores.mensajes.isEmpty()) << errores.mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Textos(), QStringList{kValidadas});
  EXPECT_EQ(l->Cells(2, 2), QStringLiteral("validada"));
  EXPECT_EQ(f->Frame()->Edit(QStringLiteral("validada"))->text(), QString::fromUtf8("SÍ"));
  EXPECT_EQ(CampoGuardado(QStringLiteral("2"), QStringLiteral("validada")), QString::fromUtf8("SÍ"));
  EXPECT_FALSE(f->EmpresaModificada);

  // The third company with the second's tax number: repeated while the second is validated.
  guion_.LimpiarRegistro();
  test::SeleccionarEmpresa(*f, 3);
  EXPECT_TRUE(guion_.Mensajes().isEmpty()) << Textos().join(u'\n').toStdString();
  // Everything else is made valid first, so the repeated tax number is the one row left and the
  // whole list can be compared.
  HacerValida(*f);
  f->Frame()->Edit(QStringLiteral("fitxemnif"))->setText(Nif(2));
  errores.Limpiar();
  f->ValidarExecute(true);
  EXPECT_EQ(errores.mensajes, QStringList{QStringLiteral("El camp \"NIF\" està repetit en la taula d'empreses.")});
  EXPECT_EQ(errores.controles, QStringList{QStringLiteral("fitxemnif")});
  EXPECT_EQ(l->Cells(2, 3), QStringLiteral("No validada"));
  // A declaration without its grid's rows, and without a measure.
  f->Frame()->Edit(QStringLiteral("fitxemnif"))->setText(Nif(3));
  // The tax number was restored above, so the repeat no longer counts. Emptying this grid while
  // fsol4_2 is ticked makes the first expected row.
  f->LimpiarGrid(f->Frame()->Rejilla(QStringLiteral("mem2_7")));
  f->Frame()->Casilla(QStringLiteral("fsol4_2"))->setChecked(true);
  // Clears all ten boxes, including fmesura1 that HacerValida ticked; together they make the
  // second expected row.
  for (int m = 1; m <= 10; ++m) f->Frame()->Casilla(QStringLiteral("fmesura%1").arg(m))->setChecked(false);
  errores.Limpiar();
  f->ValidarExecute(true);
  // Stops here when the count differs, since the lines below index both rows. Their order matters
  // too: the grid is reported before the measures.
  ASSERT_EQ(errores.mensajes.size(), 2) << errores.mensajes.join(u'\n').toStdString();
  EXPECT_TRUE(errores.mensajes[0].startsWith(QStringLiteral("Error: Ha d'introduir almenys un ajut")));
  EXPECT_EQ(errores.controles[0], QStringLiteral("mem2_7"));
  EXPECT_TRUE(errores.mensajes[1].startsWith(QString::fromUtf8("Ha d'introduir almenys un mitjà adoptat")));
  EXPECT_EQ(errores.controles[1], QStringLiteral("fmesura1"));
}

TEST_F(Empresas, ChangedCompanyAsksAndYesOrNoDecide) {
  {
    // This form lives only inside the block. The next one has to rebuild the companies from the
    // file, so the rest of the test starts from stored data.
    auto f = Abrir();
    TresEmpresas(*f);
  }
  auto f = Abrir();
  const QString web = test::TextoDe(QStringLiteral("fitxempweb"), 1, 50);
  // Nothing was selected yet, so this also shows that opening the form loads the first company
  // into the frame. The text, "fitxempweb 1", is shorter than the limit and is not cut.
  ASSERT_EQ(f->Frame()->Edit(QStringLiteral("fitxempweb"))->text(), web);
  // Reselecting without a change asks nothing.
  test::SeleccionarEmpresa(*f, 3);
  test::SeleccionarEmpresa(*f, 1);
  EXPECT_TRUE(guion_.Mensajes().isEmpty()) << Textos().join(u'\n').toStdString();

  f->Frame()->Edit(QStringLiteral("fitxempweb"))->setText(QStringLiteral("www.canvi.cat"));
  // The answer is set before the selection, because the question is asked and answered inside that
  // call.
  guion_.Responder(QMessageBox::No);
  test::SeleccionarEmpresa(*f, 3);
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Les dades de l'empresa 1 han canviat. ¿Desitja guardar els canvis?")});
  // No discards the edit but does not cancel the move: the third company is shown.
  EXPECT_EQ(f->Frame()->Edit(QStringLiteral("fitxemnif"))->text(), Nif(3));
  test::SeleccionarEmpresa(*f, 1);
  // Coming back to company 1 shows the old address, and the file agrees, so the edit was dropped
  // from both.
  EXPECT_EQ(f->Frame()->Edit(QStringLiteral("fitxempweb"))->text(), web);
  EXPECT_EQ(CampoGuardado(QStringLiteral("1"), QStringLiteral("fitxempweb")), web);

  f->Frame()->Edit(QStringLiteral("fitxempweb"))->setText(QStringLiteral("www.canvi.cat"));
  guion_.Responder(QMessageBox::Yes);
  test::SeleccionarEmpresa(*f, 2);
  // The record was not cleared, so the two are the earlier question answered No and this one
  // answered Yes.
  EXPECT_EQ(guion_.Mensajes().size(), 2);
  EXPECT_EQ(CampoGuardado(QStringLiteral("1"), QStringLiteral("fitxempweb")), QStringLiteral("www.canvi.cat"));
  EXPECT_EQ(f->Frame()->Edit(QStringLiteral("fitxemnif"))->text(), Nif(2));
  // Saving company 1 on the way must not pull the selection back to it.
  EXPECT_EQ(Lista(*f)->Row(), 2);
  // The answer No to the new-company question forgets what was typed.
  f->NovaExecute();
  f->Frame()->Edit(QStringLiteral("fitxempnom"))->setText(QStringLiteral("NOVA"));
  guion_.Responder(QMessageBox::No);
  test::SeleccionarEmpresa(*f, 1);
  EXPECT_EQ(guion_.Mensajes().last().texto,
            QStringLiteral("Ha emplenat dades d'una nova empresa. Desitja guardar els canvis?"));
  // The typed name was not kept as a fourth annex.
  EXPECT_EQ(AnexosGuardados().size(), 3);
  // Yes adds it as the fourth.
  f->NovaExecute();
  f->Frame()->Edit(QStringLiteral("fitxempnom"))->setText(QStringLiteral("NOVA"));
  guion_.Responder(QMessageBox::Yes);
  test::SeleccionarEmpresa(*f, 1);
  // An ASSERT, because the next line takes the last element and its identifier must be 4, one
  // after the three stored ones.
  ASSERT_EQ(AnexosGuardados().size(), 4);
  EXPECT_EQ(AnexosGuardados().last().first, QStringLiteral("4"));
  EXPECT_EQ(CampoGuardado(QStringLiteral("4"), QStringLiteral("fitxempnom")), QStringLiteral("NOVA"));
}

TEST_F(Empresas, DeletingRenumbersTheAnnexesAndShowsTheNextCompany) {
  auto f = Abrir();
  TresEmpresas(*f);
  test::SeleccionarEmpresa(*f, 2);
  guion_.Responder(QMessageBox::No);
  f->EliminarExecute();
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Està segur que desitja eliminar la fitxa d'empresa seleccionada?")});
  // With No the list keeps its header, three companies and new-company row.
  EXPECT_EQ(Lista(*f)->RowCount(), 5);

  guion_.Responder(QMessageBox::Yes);
  f->EliminarExecute();
  TStringAlignGrid* l = Lista(*f);
  // The header, two companies and the new-company row are left.
  ASSERT_EQ(l->RowCount(), 4);
  EXPECT_EQ(l->Cells(0, 1), Nif(1));
  EXPECT_EQ(l->Cells(0, 2), Nif(3));
  // The selection stays on row 2, which now holds the former third company. Its number in the
  // frame goes from 3 to 2, so row, annex and frame still agree.
  EXPECT_EQ(l->Row(), 2);
  EXPECT_EQ(f->Frame()->Edit(QStringLiteral("fitxemnif"))->text(), Nif(3));
  EXPECT_EQ(f->Frame()->Edit(QStringLiteral("fitxempnum"))->text(), QStringLiteral("2"));
  // The two are the deletion question answered No and then Yes. Loading the next company into the
  // frame must not ask to save the one just removed.
  EXPECT_EQ(guion_.Mensajes().size(), 2) << "no question about the deleted company";
  // Not saved yet; the next save stores it.
  EXPECT_EQ(AnexosGuardados().size(), 3);
  // Until this call the deletion exists only in the form. The file goes from three annexes to two,
  // and the former annex 3 is stored under identifier 2.
  f->GuardarSolicitud();
  EXPECT_EQ(AnexosGuardados(), (QList<QPair<QString, QString>>{{QStringLiteral("1"), Nif(1)}, {QStringLiteral("2"), Nif(3)}}));
  // Deleting the last company shows the new-company row; on that row the action only
  // recomputes.
  guion_.Responder(QMessageBox::Yes);
  // Row 2 is still selected and is the last company, so the selection falls on the new-company row
  // that moves up into its place.
  f->EliminarExecute();
  EXPECT_EQ(l->RowCount(), 3);
  EXPECT_EQ(l->Cells(0, l->Row()), QStringLiteral("<nova empresa>"));
  // Counted just before the second call, so an unchanged count proves that no deletion question is
  // asked on the new-company row.
  const int vistos = int(guion_.Mensajes().size());
  f->EliminarExecute();
  EXPECT_EQ(guion_.Mensajes().size(), vistos);
  f->GuardarSolicitud();
  EXPECT_EQ(AnexosGuardados(), (QList<QPair<QString, QString>>{{QStringLiteral("1"), Nif(1)}}));
}

TEST_F(Empresas, SelectionRepairs) {
  // Annexes 1 and 3, and 2 without data: the list has three company rows.
  {
    auto f = Abrir();
    TresEmpresas(*f);
  }
  {
    TDocumentoSolicitud d = LeerFicheroSolicitud(QStringLiteral("Prova"));
    TXMLAnexoType dos = BuscarAnexo(d.Solicitud().Datos().Anexos(), QStringLiteral("2"));
    // The annex is reached through d, and clearing its fields and tables here changes what is
    // written below. The annex itself stays with identifier 2, so the list keeps a row for it.
    dos.Datos_anexo().Campos().Clear();
    dos.Datos_anexo().Tablas().Clear();
    EscribirFicheroSolicitud(d, QStringLiteral("Prova"));
  }
  auto f = Abrir();
  // Leaving edits of company 1 for a company without data still asks.
  f->Frame()->Edit(QStringLiteral("fitxempweb"))->setText(QStringLiteral("www.canvi.cat"));
  // The form opened on company 1, so the edit above belongs to it, and No must drop it even though
  // the target has nothing to load.
  guion_.Responder(QMessageBox::No);
  test::SeleccionarEmpresa(*f, 2);
  EXPECT_EQ(guion_.Mensajes().size(), 1);
  // The frame has to be emptied, or the data of company 1 would appear to belong to company 2.
  EXPECT_TRUE(f->Frame()->Edit(QStringLiteral("fitxemnif"))->text().isEmpty());
  EXPECT_EQ(CampoGuardado(QStringLiteral("1"), QStringLiteral("fitxempweb")),
            test::TextoDe(QStringLiteral("fitxempweb"), 1, 50));

  // A row without annex: the frame is emptied and no annex is current, so "Desa empresa"
  // adds a company instead of writing the empty frame over the previous one.
  {
    TDocumentoSolicitud d = LeerFicheroSolicitud(QStringLiteral("Prova"));
    TXMLAnexosType a = d.Solicitud().Datos().Anexos();
    // Unlike the clearing above, this takes out the whole annex and leaves the identifiers 1 and 3
    // with a gap.
    a.Remove(BuscarAnexo(a, QStringLiteral("2")));
    EscribirFicheroSolicitud(d, QStringLiteral("Prova"));
  }
  auto g = Abrir();
  ASSERT_EQ(Lista(*g)->RowCount(), 4);  // rows 1 and 2 hold the annexes "1" and "3"
  // Row 2 looks for annex 2, which no longer exists; the annex 3 listed there is not picked up in
  // its place.
  test::SeleccionarEmpresa(*g, 2);
  EXPECT_TRUE(g->AnexoActual.EsNulo());
  g->Frame()->Edit(QStringLiteral("fitxempnom"))->setText(QStringLiteral("ALTRA"));
  // With no current annex, saving has to take the path that adds a company, so two stored annexes
  // become three.
  g->GuardarExecute(true);
  const auto guardados = AnexosGuardados();
  ASSERT_EQ(guardados.size(), 3);
  EXPECT_EQ(guardados[0], (QPair<QString, QString>{QStringLiteral("1"), Nif(1)}));
  EXPECT_EQ(guardados[1], (QPair<QString, QString>{QStringLiteral("3"), Nif(3)}));
  // Company 1 was the last one loaded, so its name would be the one overwritten. The expected text
  // is in capitals, "FITXEMPNOM 1", because the field is stored that way.
  EXPECT_EQ(CampoGuardado(QStringLiteral("1"), QStringLiteral("fitxempnom")),
            test::TextoDe(QStringLiteral("fitxempnom"), 1, 80).toUpper());
}

TEST_F(Empresas, ActionsWaitForTheirPage) {
  auto f = Abrir();
  // The participant frame sits on this page. While it is hidden the three actions must do nothing,
  // neither ask a question nor start a new company.
  f->MostrarPagina(QStringLiteral("pagina5"), false);
  f->NovaExecute();
  f->ValidarExecute(true);
  f->EliminarExecute();
  EXPECT_TRUE(guion_.Mensajes().isEmpty());
  EXPECT_FALSE(f->NuevaEmpresaEnCurso);
}

TEST_F(Empresas, ApplicantTaxNumberLoadsTheCompanyData) {
  // The lookup goes through the validators, whose texts come from this library, so it is put in
  // the program folder before the form is opened.
  ASSERT_TRUE(test::CopiarBibliotecaMensajes(programa_));
  stub::ServidorAgencia agencia;
  ASSERT_TRUE(agencia.Escuchar());
  agencia.AgregarEmpresas(stub::EmpresasDemo());
  // The port is known only once the service listens, and the configuration has to be written
  // before the lookup reads it.
  test::ConfigurarAgencia(agencia.Puerto());

  auto f = Abrir();
  // Typed with a small letter on purpose: the request, the question and the field afterwards must
  // all show the capital A.
  f->Edit(QStringLiteral("solnif"))->setText(QStringLiteral("a08001232"));
  guion_.Responder(QMessageBox::Yes);
  // Called directly, as leaving the field would do; setting the text by code moves no focus.
  f->solnifExit();
  // An ASSERT, because the next line reads the first request.
  ASSERT_EQ(agencia.Recibidas().size(), 1);
  EXPECT_EQ(agencia.Recibidas()[0].Parametro(QStringLiteral("cif")), QStringLiteral("A08001232"));
  EXPECT_EQ(Textos(), (QStringList{QStringLiteral("Vol carregar les dades de l'empresa amb NIF A08001232?"),
                                   QStringLiteral("Les dades de l'empresa s'han carregat correctament.")}));
  EXPECT_EQ(f->Edit(QStringLiteral("solemp"))->text(), QString::fromUtf8("INDÚSTRIES QUÍMIQUES DEL LLOBREGAT, S.A."));
  EXPECT_EQ(f->Edit(QStringLiteral("solnif"))->text(), QStringLiteral("A08001232"));
  EXPECT_EQ(f->Edit(QStringLiteral("dadesfac"))->text(), QStringLiteral("48.700.000,00"));
  EXPECT_EQ(f->Edit(QStringLiteral("dadesplantilla"))->text(), QStringLiteral("230,00"));
  EXPECT_EQ(f->Edit(QStringLiteral("dadesmunici"))->text(), QString::fromUtf8("Sant Boi de Llobregat"));
  // The header and three shareholder rows from the reply, which replace what the grid held.
  EXPECT_EQ(f->Rejilla(QStringLiteral("GridCapital"))->RowCount(), 4);
  EXPECT_EQ(f->Rejilla(QStringLiteral("GridCapital"))->Cells(3, 1), QStringLiteral("75,50"));
  // Unchanged: no second lookup; a malformed reply: nothing asked.
  f->solnifExit();
  EXPECT_EQ(agencia.Recibidas().size(), 1);
  // The queued body has unclosed elements and is served to the next request, so it must be in
  // place before the field is left.
  agencia.Encolar({.cuerpo = QByteArray("<empreses><empresa>")});
  f->Edit(QStringLiteral("solnif"))->setText(QStringLiteral("B65410011"));
  f->solnifExit();
  EXPECT_EQ(agencia.Recibidas().size(), 2);
  // Still the two messages of the first lookup. The second request did go out, but its unreadable
  // reply leads neither to the loading question nor to the success message.
  EXPECT_EQ(guion_.Mensajes().size(), 2);
}

}  // namespace
