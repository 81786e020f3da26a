// The participant companies: the form's side (marking, questions) with a window, and the
// bookkeeping over the annexes without one.
#include <gtest/gtest.h>

#include "form/UCatalogoZEK.h"
#include "form/UZEK.h"
#include "form/UZEKEmpresas.h"
#include "tests/form/Formulario.h"
#include "tests/form/Relleno.h"

using namespace vorda;
using vorda::test::Formulario;

// ---------------------------------------------------------------------------------------
// The form's side

TEST_F(Formulario, CompanyEditMarksItAndTheQuestionRestoresOnNo) {
  {
    auto f = Abrir();
    test::AgregarEmpresa(*f, 1, 1);
    test::AgregarEmpresa(*f, 2, 1);
  }
  auto f = Abrir();
  TStringAlignGrid* l = f->Rejilla(QStringLiteral("empresaspp"));
  l->setCells(2, 1, QStringLiteral("validada"));
  f->Frame()->Edit(QStringLiteral("fitxempweb"))->setText(QStringLiteral("canviat"));
  EXPECT_TRUE(f->EmpresaModificada);
  EXPECT_EQ(l->Cells(2, 1), QStringLiteral("No validada"));
  EXPECT_EQ(f->Frame()->Edit(QStringLiteral("validada"))->text(), QStringLiteral("NO"));
  guion_.Responder(QMessageBox::No);
  test::SeleccionarEmpresa(*f, 2);
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_EQ(guion_.Mensajes()[0].texto,
            QStringLiteral("Les dades de l'empresa 1 han canviat. ¿Desitja guardar els canvis?"));
  test::SeleccionarEmpresa(*f, 1);
  EXPECT_EQ(f->Frame()->Edit(QStringLiteral("fitxempweb"))->text(),
            test::TextoDe(QStringLiteral("fitxempweb"), 1, 50));
}

TEST_F(Formulario, AFailingCompanyLoadLeavesTheFillingFlagsAsTheyWere) {
  // An annex whose combo value is no number: filling the frame from it throws.
  const zek::Elemento* combo = zek::CatalogoMarco().DeClase(zek::Clase::Combo).value(0);
  ASSERT_NE(combo, nullptr);
  auto f = Abrir();
  TXMLAnexoType a = f->AnexosEmpresas.Add();
  a.SetId(QStringLiteral("1"));
  AgregarCampo(a.Datos_anexo().Campos(), combo->nombre, QStringLiteral("x"));
  for (const bool antes : {false, true}) {
    SCOPED_TRACE(antes);
    f->RellenandoEmpresa = antes;
    f->Cargando = antes;
    EXPECT_THROW(f->CargarEmpresaDeAnexo(a), ErrorSolicitud);
    EXPECT_EQ(f->RellenandoEmpresa, antes);
    EXPECT_EQ(f->Cargando, antes);
  }
  // Free again, an edit of the frame marks the company.
  f->RellenandoEmpresa = false;
  f->Cargando = false;
  f->EmpresaModificada = false;
  f->Frame()->Edit(QStringLiteral("fitxempweb"))->setText(QStringLiteral("canvi"));
  EXPECT_TRUE(f->EmpresaModificada);
}

// ---------------------------------------------------------------------------------------
// Bookkeeping over the annexes, without a window

namespace {

class Anexos : public ::testing::Test {
 protected:
  TXMLAnexoType Agregar(const QString& id, std::initializer_list<std::pair<const char*, const char*>> campos) {
    TXMLAnexoType a = anexos_.Add();
    a.SetId(id);
    for (const auto& [n, v] : campos) AgregarCampo(a.Datos_anexo().Campos(), QString::fromUtf8(n), QString::fromUtf8(v));
    return a;
  }
  QStringList Ids() const {
    QStringList r;
    for (const TXMLAnexoType& a : anexos_.Items()) r << a.Id();
    return r;
  }
  QString Nif(const TXMLAnexoType& a) const { return a.Datos_anexo().Campos().Campo(0).Valor(); }

  TDocumentoSolicitud doc_;
  TXMLAnexosType anexos_ = doc_.Solicitud().Datos().Anexos();
};

}  // namespace

TEST_F(Anexos, ListRowsComeFromTheCompanyAnnexesInOrder) {
  Agregar("pag2", {{"fitxemnif", "no és una empresa"}});
  Agregar("1", {{"fitxemnif", "A11111111"}, {"fitxempnom", "Primera"}, {"validada", "NO"}});
  Agregar("2", {{"validada", "SÍ"}, {"fitxempnom", "Segona"}, {"fitxemnif", "B22222222"},
                {"fitxemnif", "després dels tres"}});
  Agregar("3", {{"fitxempnom", "Sense NIF"}, {"validada", "no"}});
  Agregar("4", {});
  const QVector<zek::FilaEmpresa> esperadas{
      {"A11111111", "Primera", "No validada"},
      {"B22222222", "Segona", "validada"},    // the scan stops once the three are found
      {"", "Sense NIF", "validada"},          // only exactly "NO" is not validated
      {"", "", "validada"},
  };
  EXPECT_EQ(zek::FilasListaEmpresas(anexos_), esperadas);
  EXPECT_TRUE(zek::FilasListaEmpresas(TDocumentoSolicitud().Solicitud().Datos().Anexos()).isEmpty());
  EXPECT_FALSE(zek::EsAnexoEmpresa(anexos_.Anexo(0)));
  EXPECT_TRUE(zek::EsAnexoEmpresa(anexos_.Anexo(1)));
}

TEST_F(Anexos, AnnexOfARowIsFoundByItsNumber) {
  Agregar("1", {{"fitxemnif", "A"}});
  Agregar("pag1", {{"fitxemnif", "pàgina"}});
  Agregar("2", {{"fitxemnif", "B"}});
  EXPECT_EQ(Nif(zek::AnexoEmpresa(anexos_, 1)), QStringLiteral("A"));
  EXPECT_EQ(Nif(zek::AnexoEmpresa(anexos_, 2)), QStringLiteral("B"));
  for (int fila : {0, 3, -1}) EXPECT_TRUE(zek::AnexoEmpresa(anexos_, fila).EsNulo()) << fila;
}

TEST_F(Anexos, StoreTargetIsTheCurrentAnnexOrANewOneForTheNewRow) {
  Agregar("1", {{"fitxemnif", "A"}});
  TXMLAnexoType segona = Agregar("2", {{"fitxemnif", "B"}});
  GuardarRejilla(segona.Datos_anexo().Tablas(), QStringLiteral("dpc2"), {{"x", "K1"}}, 1);
  bool nueva = true;
  // The current company: its own annex, emptied for the frame to write.
  TXMLAnexoType d = zek::DestinoEmpresa(anexos_, segona, 3, &nueva);
  EXPECT_FALSE(nueva);
  EXPECT_EQ(d, segona);
  EXPECT_EQ(d.Datos_anexo().Campos().Count(), 0);
  EXPECT_EQ(d.Datos_anexo().Tablas().Count(), 0);
  EXPECT_EQ(Ids(), (QStringList{"1", "2"}));
  // No current company: a new annex numbered as the "<nova empresa>" row.
  d = zek::DestinoEmpresa(anexos_, TXMLAnexoType(), 3, &nueva);
  EXPECT_TRUE(nueva);
  EXPECT_EQ(d.Id(), QStringLiteral("3"));
  EXPECT_EQ(Ids(), (QStringList{"1", "2", "3"}));
  // A current annex no longer in the list (e.g. the list was put back): a new one too.
  TDocumentoSolicitud otro;
  TXMLAnexoType ajeno = otro.Solicitud().Datos().Anexos().Add();
  ajeno.SetId(QStringLiteral("7"));
  d = zek::DestinoEmpresa(anexos_, ajeno, 4, &nueva);
  EXPECT_TRUE(nueva);
  EXPECT_EQ(Ids(), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(Nif(anexos_.Anexo(0)), QStringLiteral("A"));  // the others untouched
}

TEST_F(Anexos, DeletingACompanyRenumbersTheOnesAfterIt) {
  Agregar("1", {{"fitxemnif", "A"}});
  Agregar("pag3", {{"fitxemnif", "pàgina"}});
  Agregar("2", {{"fitxemnif", "B"}});
  Agregar("pag1", {});
  Agregar("3", {{"fitxemnif", "C"}});
  EXPECT_FALSE(zek::EliminarAnexoEmpresa(anexos_, 4));
  EXPECT_FALSE(zek::EliminarAnexoEmpresa(anexos_, 0));
  EXPECT_EQ(Ids(), (QStringList{"1", "pag3", "2", "pag1", "3"}));
  // Company 2 of 3: the former 3 becomes 2; pages keep their ids.
  EXPECT_TRUE(zek::EliminarAnexoEmpresa(anexos_, 2));
  EXPECT_EQ(Ids(), (QStringList{"1", "pag3", "pag1", "2"}));
  EXPECT_EQ(Nif(zek::AnexoEmpresa(anexos_, 2)), QStringLiteral("C"));
  EXPECT_EQ(zek::FilasListaEmpresas(anexos_).size(), 2);
  // The first one: every company moves up.
  EXPECT_TRUE(zek::EliminarAnexoEmpresa(anexos_, 1));
  EXPECT_EQ(Ids(), (QStringList{"pag3", "pag1", "1"}));
  EXPECT_EQ(Nif(zek::AnexoEmpresa(anexos_, 1)), QStringLiteral("C"));
}

TEST_F(Anexos, DigestFollowsFieldsAndTables) {
  TXMLAnexoType a = Agregar("1", {{"fitxemnif", "A"}, {"fitxempnom", "Nom"}});
  TXMLAnexoType b = Agregar("2", {{"fitxemnif", "A"}, {"fitxempnom", "Nom"}});
  const QString h = zek::DigestoAnexo(a);
  EXPECT_EQ(h.size(), 64);
  EXPECT_EQ(zek::DigestoAnexo(b), h);  // the id is not part of it
  GuardarRejilla(b.Datos_anexo().Tablas(), QStringLiteral("dpc2"), {{"x", "K1"}}, 1);
  EXPECT_NE(zek::DigestoAnexo(b), h);
  b.Datos_anexo().Tablas().Clear();
  EXPECT_EQ(zek::DigestoAnexo(b), h);
  b.Datos_anexo().Campos().Campo(1).SetValor(QStringLiteral("Nóm"));
  EXPECT_NE(zek::DigestoAnexo(b), h);
}
