// The control sum over a small fake form, and its number helpers.
#include <gtest/gtest.h>

#include "PrintQt.h"

#include <QMap>

#include "foundation/UErrores.h"
#include "foundation/validation/UFuncion.h"

namespace {

using namespace vorda;

// A form whose own fields are a name -> text table, names compared without case.
class FormFalso : public ICamposFormulario {
 public:
  QMap<QString, QString> campos;  // keys in lower case
  // Counts successful writes through EscribirCampo only; Poner does not count, so preparing a test
  // leaves it at 0.
  int escrituras = 0;

  // Creates the field if needed, unlike EscribirCampo, which refuses unknown names.
  void Poner(const QString& nombre, const QString& texto) { campos[nombre.toLower()] = texto; }
  // A missing field gives the same empty text as an empty one; use campos.contains to tell them
  // apart.
  QString Texto(const QString& nombre) const { return campos.value(nombre.toLower()); }

  // When the field is missing, texto is left as it was and only the result tells.
  bool LeerCampo(const QString& nombre, QString& texto) const override {
    auto it = campos.find(nombre.toLower());
    if (it == campos.end()) return false;
    texto = *it;
    return true;
  }
  bool EscribirCampo(const QString& nombre, const QString& texto) override {
    auto it = campos.find(nombre.toLower());
    if (it == campos.end()) return false;
    *it = texto;
    ++escrituras;
    return true;
  }
};

// Two empty operands and one result. The result starts with text that is no number, so a
// calculation that writes nothing can be told from one that writes "0,00". The order in which
// fields are added sets their index in Campos().
class SumaDeControl : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Poner(QStringLiteral("a1"), QString());
    form.Poner(QStringLiteral("a2"), QString());
    form.Poner(QStringLiteral("totcostsub"), QStringLiteral("sense calcular"));
    suma.AgregarCampo(QStringLiteral("a1"));
    suma.AgregarCampo(QStringLiteral("a2"));
    suma.AgregarCampo(QStringLiteral("totcostsub"), true);
  }
  // Declared before suma, which takes its address, so that it is destroyed after it.
  FormFalso form;
  TFuncion suma{&form};
};

TEST_F(SumaDeControl, AddsAndSubtracts) {
  form.Poner(QStringLiteral("a1"), QStringLiteral("1.000,50"));
  form.Poner(QStringLiteral("a2"), QStringLiteral("250"));
  suma.Calcular();
  EXPECT_EQ(form.Texto(QStringLiteral("totcostsub")), QStringLiteral("1.250,50"));
  // Index 1 is a2. The change is made in the list the sum itself uses, so it holds for the later
  // calculations: 1.000,50 - 250 = 750,50, then 1.000,50 - 2.000 = -999,50.
  suma.Campos()[1].Signo = TSigno::sgNegativo;
  suma.Calcular();
  EXPECT_EQ(form.Texto(QStringLiteral("totcostsub")), QStringLiteral("750,50"));
  form.Poner(QStringLiteral("a2"), QStringLiteral("2.000"));
  suma.Calcular();
  EXPECT_EQ(form.Texto(QStringLiteral("totcostsub")), QStringLiteral("-999,50"));
}

TEST_F(SumaDeControl, EmptyAndMissingFieldsAreSkipped) {
  // Both operands are empty, yet the total is still written, as zero.
  suma.Calcular();
  EXPECT_EQ(form.Texto(QStringLiteral("totcostsub")), QStringLiteral("0,00"));
  form.Poner(QStringLiteral("a1"), QStringLiteral("12,00"));
  // Neither dotted name exists in the form: the operand adds nothing, the result is not written,
  // and no exception is raised.
  suma.AgregarCampo(QStringLiteral("Frame_empresas1.ea1"));
  suma.AgregarCampo(QStringLiteral("Frame_empresas1.ea5"), true);
  suma.Calcular();
  EXPECT_EQ(form.Texto(QStringLiteral("totcostsub")), QStringLiteral("12,00"));
  EXPECT_FALSE(form.campos.contains(QStringLiteral("frame_empresas1.ea5")));
}

TEST_F(SumaDeControl, NamesIgnoreCaseAndEveryResultGetsTheTotal) {
  TFuncion otra(&form);
  form.Poner(QStringLiteral("A1"), QStringLiteral("1.234,56"));
  form.Poner(QStringLiteral("copia"), QString());
  // The result is listed before its operand and holds "sense calcular", which would raise if it
  // were read as a number. So results are not added in, and their place in the list does not
  // matter.
  otra.AgregarCampo(QStringLiteral("TOTCOSTSUB"), true);
  otra.AgregarCampo(QStringLiteral("a1"));
  otra.AgregarCampo(QStringLiteral("Copia"), true);
  otra.Calcular();
  EXPECT_EQ(form.Texto(QStringLiteral("totcostsub")), QStringLiteral("1.234,56"));
  EXPECT_EQ(form.Texto(QStringLiteral("copia")), QStringLiteral("1.234,56"));
}

TEST_F(SumaDeControl, ANonNumberRaisesAndChangesNoResult) {
  form.Poner(QStringLiteral("copia"), QStringLiteral("sense calcular"));
  // With a second result, a good a1 and a bad a2, the test shows that the operands are read before
  // any result is written: a failure leaves both results as they were.
  suma.AgregarCampo(QStringLiteral("copia"), true);
  form.Poner(QStringLiteral("a1"), QStringLiteral("100"));
  form.Poner(QStringLiteral("a2"), QStringLiteral("abc"));
  try {
    suma.Calcular();
    ADD_FAILURE() << "no exception";
  } catch (const EConversion& e) {
    EXPECT_STREQ(e.what(), "1001");
  }
  // Checked besides the text, since a write that put back the same text would otherwise go unseen.
  EXPECT_EQ(form.escrituras, 0);
  EXPECT_EQ(form.Texto(QStringLiteral("totcostsub")), QStringLiteral("sense calcular"));
}

// A point that does not group thousands is refused as everywhere else, never read as a
// tenfold amount; grouped and ",00" texts still add up.
TEST_F(SumaDeControl, PointsOnlyGroupThousands) {
  form.Poner(QStringLiteral("a1"), QStringLiteral("1.234,00"));
  form.Poner(QStringLiteral("a2"), QStringLiteral("12.5"));
  try {
    suma.Calcular();
    ADD_FAILURE() << "12.5 was read";
  } catch (const EConversion& e) {
    EXPECT_STREQ(e.what(), "1001");
  }
  EXPECT_EQ(form.Texto(QStringLiteral("totcostsub")), QStringLiteral("sense calcular"));
  // The same object works again after the failure: 1.234 + 1.000.000 = 1.001.234.
  form.Poner(QStringLiteral("a2"), QStringLiteral("1.000.000"));
  suma.Calcular();
  EXPECT_EQ(form.Texto(QStringLiteral("totcostsub")), QStringLiteral("1.001.234,00"));
}

TEST_F(SumaDeControl, NoFormWritesNothing) {
  TFuncion sola;
  // The field list can be handed from one sum to another, and without a form Calcular neither
  // raises nor changes it.
  sola.setCampos(suma.Campos());
  EXPECT_NO_THROW(sola.Calcular());
  EXPECT_EQ(sola.Campos().size(), 3);
  EXPECT_EQ(sola.Campos()[2].DisplayName(), QStringLiteral("totcostsub"));
  // An item without a field name shows its type name instead.
  EXPECT_EQ(TCamposItem{}.DisplayName(), QStringLiteral("TCamposItem"));
}

TEST(AyudasCifras, SameRulesAsTheNotation) {
  // Amounts are rounded to two decimals, with points between thousands and a decimal comma.
  EXPECT_EQ(FormatearImporte(1234567.891), QStringLiteral("1.234.567,89"));
  EXPECT_EQ(FormatearImporte(0), QStringLiteral("0,00"));
  EXPECT_EQ(FormatearImporte(-1234.5), QStringLiteral("-1.234,50"));
  EXPECT_EQ(EliminarPuntos(QStringLiteral("1.234.567,89")), QStringLiteral("1234567,89"));
  EXPECT_EQ(EliminarDecimalesCero(QStringLiteral("1234,00")), QStringLiteral("1234"));
  // Only a full "00" ending is cut, so a single zero decimal stays.
  EXPECT_EQ(EliminarDecimalesCero(QStringLiteral("1234,0")), QStringLiteral("1234,0"));
  EXPECT_EQ(EliminarDecimalesCero(QStringLiteral("00")), QString());
  // The points go first and the zero decimals after: 1.234,00 becomes 1234,00 and then 1234.
  EXPECT_EQ(LimpiarCifra(QStringLiteral("1.234,00")), QStringLiteral("1234"));
  EXPECT_EQ(LimpiarCifra(QStringLiteral("1.234,50")), QStringLiteral("1234,50"));
  EXPECT_DOUBLE_EQ(CifraAReal(QStringLiteral("1.234,56")), 1234.56);
  EXPECT_DOUBLE_EQ(CifraAReal(QStringLiteral("12,5")), 12.5);
  EXPECT_DOUBLE_EQ(CifraAReal(QStringLiteral("-1.000")), -1000);
  // Empty text is zero, not an error.
  EXPECT_DOUBLE_EQ(CifraAReal(QString()), 0);
  // A point must be followed by groups of exactly three digits, which rules out 12.5, 1.5, 1.23
  // and 1.2345; a second comma and letters are refused too.
  for (const char* malo : {"12.5", "1.5", "1.23", "abc", "1,2,3", "1.2345"}) {
    try {
      CifraAReal(QString::fromLatin1(malo));
      ADD_FAILURE() << malo << " was read";
    } catch (const EConversion& e) {
      EXPECT_STREQ(e.what(), "1001") << malo;
    }
  }
}

}  // namespace
