// The validators that read numbers, dates and tax numbers.
#include <gtest/gtest.h>

#include "TablaValidador.h"

#include <QDate>

#include "foundation/UUtilidades.h"
#include "foundation/validation/UValidaciones.h"

namespace {

using namespace vorda;

using prueba::Tabla;
using prueba::U;

TEST(Validadores, NIF) {
  // The letter is the one at position number mod 23 of TRWAGMYFPDXBNJZSQVHLCKE: 12345678 leaves
  // 14, hence Z, and 1234567 leaves 19, hence L. For a foreigner's number X, Y and Z stand for a
  // leading 0, 1 and 2. Separators go and letters become capitals before the check, so "-- -" ends
  // as the accepted empty text, and "K12a4567L" comes back in capitals although it is refused.
  Tabla("vNIF", vNIF,
        {{"", true, ""},
         {"12345678Z", true, ""},
         {"12345678z", true, "", "12345678Z"},
         {"12.345.678-Z", true, "", "12345678Z"},
         {" 12 345 678/Z ", true, "", "12345678Z"},
         {"1234567L", true, ""},  // a short DNI: the code request pads it
         {"00000000T", true, ""},
         {"12345678A", false, "2005"},
         {"X1234567L", true, ""},
         {"x-1234567-l", true, "", "X1234567L"},
         {"Y1234567X", true, ""},  // 11234567 -> X
         {"Z1234567R", true, ""},  // 21234567 -> R
         {"X1234567M", false, "2005"},
         {"X1234567ABCL", false, "2005"},  // characters hidden behind the seven digits
         {"X12A4567L", false, "2005"},
         {"X123L", false, "2005"},
         {"K1234567L", true, ""},
         {"K12a4567L", false, "2005", "K12A4567L"},
         {"112345678Z", false, "2005"},  // ten characters
         {"0012345678Z", false, "2005"},
         {"-- -", true, "", ""},
         {"A58818501", false, "2005"},  // a CIF is no NIF
         {"1234+678Z", false, "2005"},
         {"Z", false, "2005"},
         {"5", false, "2005"}});
}

TEST(Validadores, NIFCIF) {
  // For 5881850 the digits in odd places are doubled and their figures added (1+7+7+0), the even
  // ones are added as they are (8+1+5), which makes 29. The control is 10-9=1, or the letter at
  // place 1 of JABCDEFGHI, 'A'. A sum ending in 0 must give 0 and 'J', not 10. "I12345678" would
  // need a 4, so it passes just because its first letter has no rule. 'É' is a letter to Unicode
  // but not an accepted first letter.
  Tabla("vNIFCIF", vNIFCIF,
        {{"", true, ""},
         {"12345678Z", true, ""},
         {"1234567L", true, ""},
         {"12345678A", false, "2006"},
         {"X1234567L", true, ""},
         {"X1234567ABCL", false, "2006"},
         {"A58818501", true, ""},  // sum 29, check digit 1
         {"a-58818501", true, "", "A58818501"},
         {"A58818502", false, "2006"},
         {"A5881850A", true, ""},  // letter rule: sum 29 -> 'A'
         {"A5881850J", false, "2006"},
         {"Q2826004J", true, ""},  // sum 30 -> 'J'
         {"Q2826004A", false, "2006"},
         {"Q28260040", true, ""},  // Q has no digit rule: lenient
         {"B00000000", true, ""},  // sum 0 -> digit 0
         {"B00000001", false, "2006"},
         {"I12345678", true, ""},  // first letter without a control rule
         {"A5881850#", true, ""},  // ninth neither letter nor digit
         {"A5881A501", false, "2006"},
         {"B1234567", false, "2006"},  // eight characters
         {"B123456789", false, "2006"},
         {"#58818501", false, "2006"},
         {"É58818501", false, "2006"}});
}

TEST(Validadores, Fecha) {
  // The text is brought to dd/mm/yyyy before the lower limit is tested, so "1/1/1899" is rewritten
  // even though it is refused. 2007 means a real date that is too early, 2008 a text that is no
  // date.
  Tabla("vFecha", vFecha,
        {{"", true, ""},
         {"01/01/1900", true, ""},
         {"1/2/2015", true, "", "01/02/2015"},
         {"1-2-2015", true, "", "01/02/2015"},
         {"29/02/2016", true, ""},
         {"31/12/1899", false, "2007"},
         {"1/1/1899", false, "2007", "01/01/1899"},
         {"32/01/2000", false, "2008"},
         {"29/02/2018", false, "2008"},
         {"abc", false, "2008"}});
}

TEST(Validadores, Porcentaje) {
  // The comma is the decimal sign here and blanks are not trimmed, so "50.5" and "5 " are both
  // refused.
  Tabla("vPorcentaje", vPorcentaje,
        {{"", true, ""}, {"54,61", true, ""}, {"100", true, ""}, {"0", true, ""},
         {"100,00", true, ""}, {"100,01", false, "2011"}, {"101", false, "2011"},
         {"50.5", false, "2011"}, {"1,2,3", false, "2011"}, {",", false, "2011"},
         {"-5", false, "2011"}, {"5 ", false, "2011"}, {"5%", false, "2011"}});
}

TEST(Validadores, Importes) {
  // The braced list compiles only while both tuples have the same type, so the two validators must
  // keep one signature. They share the table and differ in the message number.
  for (auto [nombre, v, numero] :
       {std::tuple{"vImporte", &vImporte, "2021"},
        std::tuple{"vImporteDecimales", &vImporteDecimales, "2024"}}) {
    // Amounts keep 15 significant digits: 1234567890123456 becomes 1.234.567.890.123.460 before
    // the decimals are added. "-0" loses its sign and passes, while "-0,01" counts as negative.
    Tabla(nombre, v,
          {{"", true, ""},
           {"1.234,5", true, "", "1.234,50"},
           {"1234,567", true, "", "1.234,57"},
           {"1234", true, "", "1.234,00"},
           {"0", true, "", "0,00"},
           {"-0", true, "", "0,00"},
           {"1.234.567,891", true, "", "1.234.567,89"},
           {"1234567890123456", true, "", "1.234.567.890.123.460,00"},  // no "E15"
           {"-1", false, numero},
           {"-0,01", false, numero},
           {"abc", false, numero},
           {"12.5", false, numero},  // '.' only between groups of three digits
           {"1,2,3", false, numero}});
  }
}

TEST(Validadores, FechaMes) {
  auto v = [](const char* dia, const char* mes, const char* idioma) {
    // The message starts with junk text, so the accepted cases also prove that vFechaMes empties
    // it.
    QString m = QStringLiteral("basura");
    const bool r = vFechaMes(U(dia), U(mes), QStringLiteral("2018"), U(idioma), m);
    return std::pair{r, m};
  };
  const std::pair<bool, QString> ok{true, QString()};
  const std::pair<bool, QString> no{false, QStringLiteral("1002")};
  EXPECT_EQ(v("31", "Febrer ", "cat"), no);
  EXPECT_EQ(v("28", "Febrer ", "cat"), ok);
  EXPECT_EQ(v("1", "Març ", "cat"), ok);
  EXPECT_EQ(v("31", "Desembre ", "cat"), ok);
  EXPECT_EQ(v("31", "Novembre ", "cat"), no);
  EXPECT_EQ(v("", "Febrer ", "cat"), ok);
  EXPECT_EQ(v("31", "", "cat"), ok);
  // The language chooses the list of month names: capitals without a final blank for "es", a
  // capital initial and a final blank for "cat". A name from the other list is refused.
  EXPECT_EQ(v("31", "ENERO", "es"), ok);
  EXPECT_EQ(v("30", "FEBRERO", "es"), no);
  EXPECT_EQ(v("5", "Febrer", "cat"), no);  // names end in a blank
  EXPECT_EQ(v("5", "febrer ", "cat"), no);
  EXPECT_EQ(v("5", "ENERO", "cat"), no);
  QString m;
  // The lambda fixes 2018, whose February has 28 days; 2016 is a leap year and admits the 29th.
  EXPECT_TRUE(vFechaMes(QStringLiteral("29"), QStringLiteral("Febrer "), QStringLiteral("2016"),
                        QStringLiteral("cat"), m));
  EXPECT_TRUE(m.isEmpty());
}

// The limit counts the digits plus a comma and two decimals, so n leaves n-3 integer digits: 6
// gives 999,99 and 3 gives 0,99. With 18 the limit has 17 digits, which round at 15 significant
// ones to the 1.000.000.000.000.000,00 of the message. A refused text is emptied.
TEST(Validadores, LongitudMaxima) {
  auto v = [](int n) { return [n](QString& t, QString& m) { return vLongitudMaxima(t, n, m); }; };
  const char* mayor15 = "El valor introduït ha de ser menor o igual que 999.999.999.999,99.";
  Tabla("vLongitudMaxima 15", v(15),
        {{"", true, ""},
         {"999.999.999.999,99", true, ""},
         {"999999999999,99", true, ""},
         {"1.000.000.000.000", false, mayor15, ""},
         {"1.000.000.000.000,00", false, mayor15, ""},
         {"abc", false, kMensajeErrorLongitud, ""}});
  // A limit of 0 switches the check off, so even a text that is not a number passes.
  Tabla("vLongitudMaxima 0", v(0), {{"123456789", true, ""}, {"abc", true, ""}});
  Tabla("vLongitudMaxima 6", v(6),
        {{"999,99", true, ""},
         {"1.000,00", false, "El valor introduït ha de ser menor o igual que 999,99.", ""}});
  // A limit of 16 integer digits is shown in full, never in scientific notation.
  Tabla("vLongitudMaxima 18", v(18),
        {{"999.999.999.999.999", true, ""},
         {"10.000.000.000.000.000", false,
          "El valor introduït ha de ser menor o igual que 1.000.000.000.000.000,00.", ""}});
  Tabla("vLongitudMaxima 3", v(3),
        {{"0,99", true, ""},
         {"1,00", false, "El valor introduït ha de ser menor o igual que 0,99.", ""}});
}

}  // namespace
