/*
 * Checks the helpers that turn numbers, amounts, dates, names and versions into text and back, and
 * those that list files. Most tests walk a table of inputs and expected results, naming the
 * current row with SCOPED_TRACE so that a failure says which one it was. Refused conversions go
 * through fallo, which turns the exception into its code for comparison. Dates that depend on
 * today run either with an explicit day or under RelojFijo, which swaps the process-wide clock for
 * a scope. Two tests compare against a second calculation instead of a table: std::from_chars for
 * reading and ImporteSegunLaRegla for writing amounts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "foundation/UCadenas.h"
#include "foundation/UErrores.h"
#include "foundation/UUtilidades.h"
#include "imprimir_qt.h"

using namespace vorda;

namespace {

// The message of the conversion exception, or "" when nothing was thrown.
template <typename F>
std::string fallo(F&& f) {
  // Only EConversion is caught. Any other exception leaves this function and fails the test, so an
  // empty result means that f returned normally.
  try {
    f();
  } catch (const EConversion& e) {
    return e.what();
  }
  return {};
}

// Holds the date clock at one day for as long as the object lives. The destructor installs an
// empty function, which brings back the system date, and not the clock that was there before. Two
// of these must therefore not be nested: the end of the inner one would also end the outer one.
class RelojFijo {
 public:
  explicit RelojFijo(QDate hoy) { EstablecerRelojFechas([hoy] { return hoy; }); }
  ~RelojFijo() { EstablecerRelojFechas({}); }
};

}  // namespace

TEST(Notation, ConversionErrorIsARuntimeErrorWithTheNumber) {
  // Binding to a std::runtime_error reference compiles only while EConversion derives from it, and
  // the text must be the bare number, since fallo hands it on for comparison.
  const EConversion e(kErrorNumero);
  const std::runtime_error& base = e;
  EXPECT_STREQ(base.what(), "1001");
  EXPECT_STREQ(EConversion(kErrorFecha).what(), "1002");
}

TEST(Notation, TextoARealAcceptsTheFixedNotation) {
  struct Caso { const char* in; double out; };
  const Caso casos[] = {
      {"", 0},           {"0", 0},          {"12,5", 12.5},        {"1.234,56", 1234.56},
      {"1.234,5", 1234.5}, {"1.234.567,89", 1234567.89}, {"1.000", 1000}, {"-1.234,5", -1234.5},
      {"  +1.234,5  ", 1234.5}, {" -12,5 ", -12.5}, {"1234,5", 1234.5}, {",5", 0.5},
      {"-,25", -0.25},   {"12,", 12},       {"1,5E3", 1500},       {"1,5e-2", 0.015},
      {"2E+2", 200},     {"007", 7},        {"999.999.999.999,99", 999999999999.99},
  };
  // EXPECT_DOUBLE_EQ allows a few units in the last place; the bit-for-bit check is in
  // TextoARealGivesTheNearestDouble.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.in);
    EXPECT_DOUBLE_EQ(TextoAReal(QString::fromLatin1(c.in)), c.out);
  }
}

TEST(Notation, TextoARealRefusesWith1001) {
  // '.' only between groups of three digits: "12.5" is not silently 125.
  const char* casos[] = {"12.5", "1.5", "1.23", "1.2345", "1234.567", ".5", "1..234", "1.234.5",
                         "1.234.", "1.,5", "1,2.345", "abc", "1,2,3", "", " ", "-", "+", ",",
                         "1 234", "- 5", "12a", "1,5E", "1,5E+", "E5", "1e400", "1,5 x",
                         "١٢", "12\t", "0.500", "-0.500", "00.000", "01.000"};
  // "0.500" and "01.000" have a proper group of three and are still refused, because a grouped
  // number may not begin with a zero. Without points leading zeros are fine: "007" reads as 7 in
  // the test above. "1e400" is well formed but lies beyond the range of a double.
  for (const char* c : casos) {
    SCOPED_TRACE(c);
    if (*c == '\0') continue;  // the empty text is 0, not an error
    // The table holds Arabic digits, which only fromUtf8 decodes correctly. They must be refused
    // even though Unicode classes them as digits.
    EXPECT_EQ(fallo([&] { TextoAReal(QString::fromUtf8(c)); }), "1001");
  }
}

// The value is the double nearest to the decimal, bit for bit, whether the text is short
// enough for the exact quotient of its digits or goes through the general conversion:
// the amounts of the grids, the edges of 15 and 16 digits and random digit texts,
// against an independent correctly rounded reading of the same number in C notation.
TEST(Notation, TextoARealGivesTheNearestDouble) {
  // Rewrites the text for std::from_chars, which ignores the locale but takes no blanks, no
  // leading plus and only '.' as decimal sign: " 1.234,56" becomes "1234.56".
  auto referencia = [](const QString& t) {
    std::string c;
    for (QChar q : t.trimmed())
      if (q == u',') c += '.';
      else if (q != u'.' && q != u'+') c += char(q.unicode());
    double v = 0;
    const auto r = std::from_chars(c.data(), c.data() + c.size(), v);
    // The end pointer is checked too, since from_chars succeeds on a valid beginning and would
    // silently ignore what follows it.
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == c.data() + c.size()) << c;
    return v;
  };
  // "9007199254740993" is 2^53 + 1, which no double can hold. It lies halfway between two doubles
  // and must go to the even one, 9007199254740992.
  QStringList textos{"0,00",     "-0,00",         "1.234,56", "1234,56",  "12,5",     "7",
                     "0,01",     "999.999.999,99", "-2.500,50", "0,5",     "0500,00",  "1.000",
                     "12,",      ",5",            " 12,00",   "+3,00",    "1E3",      "1,2E2",
                     "12.345.678.901.234,56",     "123456789012345,67",   "1.234.567.890,123",
                     "999999999999,999", "999999999999999", "9999999999999999", "9007199254740993",
                     "0,123456789012345", "0,1234567890123456", "-0,000000000000001", "000000000000000,1",
                     "0,3", "2,675", "1,005", "8.999.999.999.999,99", "-,1"};
  // Adds amounts as the program itself writes them, with points and two decimals, from about
  // -48.236 up to 174.936,90.
  for (int i = -3000; i <= 3000; ++i) textos << ImporteATexto(i * 37.0123 + i * i * 0.0071);
  // The fixed seed, used with plain remainders and no library distribution, gives the same texts
  // on every run and platform.
  std::mt19937 azar(20180);
  for (int k = 0; k < 20000; ++k) {
    // Lengths of 1 to 18 digits fall on both sides of the 15 and 16 digit edges.
    const int largo = 1 + int(azar() % 18);
    QString t;
    for (int d = 0; d < largo; ++d) t += QChar(u'0' + int(azar() % 10));
    // Three texts in four get a comma. Its place runs from 0 to largo, so it may also come first
    // or last, as in ",123" or "123,"; there is at least one digit, so it never stands alone.
    if (azar() % 4) t.insert(int(azar() % (largo + 1)), u',');
    if (azar() % 2) t.prepend(u'-');
    textos << t;
  }
  for (const QString& t : textos) {
    const double a = TextoAReal(t), b = referencia(t);
    // The sign bit is compared separately because -0.0 == 0.0 is true: "-0,00" has to give the
    // negative zero.
    EXPECT_TRUE(a == b && std::signbit(a) == std::signbit(b)) << t.toStdString();
  }
  for (const char* malo : {"12.5", "1.23", "0.500", "-0.500", "1,2,3", "abc", "-", "1.2345,00", "1234.567"})
    EXPECT_EQ(fallo([&] { TextoAReal(QString::fromLatin1(malo)); }), "1001") << malo;
}

TEST(Notation, RealATextoGeneralFifteenDigits) {
  struct Caso { double in; const char* out; };
  const Caso casos[] = {
      {0, "0"},           {-0.0, "0"},          {2, "2"},                 {1234.5, "1234,5"},
      {-0.25, "-0,25"},   {0.1 + 0.2, "0,3"},   {1.0 / 3, "0,333333333333333"},
      {123456789012345, "123456789012345"},     {1e15, "1E15"},          {1.5e20, "1,5E20"},
      {0.00001, "0,00001"}, {0.0000015, "1,5E-6"}, {-1e-7, "-1E-7"},     {1234567.891, "1234567,891"},
      {2.0 / 3 * 3, "2"}, {100, "100"},        {99.999999999999999, "100"},
  };
  // Fifteen significant digits hide the binary noise: 0.1 + 0.2 is 0.30000000000000004 and comes
  // out as "0,3". The rows also fix where the exponent starts, at 1E15 for large values and
  // between 0,00001 and 1,5E-6 for small ones, and that negative zero loses its sign.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(RealATexto(c.in), QString::fromLatin1(c.out));
  }
  // What it writes reads back.
  for (double v : {1234.5, -0.25, 98765.4321, 1e-3})
    EXPECT_DOUBLE_EQ(TextoAReal(RealATexto(v)), v);
}

TEST(Notation, ImporteYEnteroATexto) {
  struct Caso { double in; const char* out; };
  const Caso casos[] = {
      {1234567.891, "1.234.567,89"}, {0.005, "0,01"},   {0, "0,00"},       {-5, "-5,00"},
      {1000, "1.000,00"},            {-1234.5, "-1.234,50"}, {1.005, "1,01"}, {2.675, "2,68"},
      {0.004, "0,00"},               {-0.004, "0,00"},   {999.995, "1.000,00"}, {0.5, "0,50"},
      {123456789012.345, "123.456.789.012,35"}, {12, "12,00"}, {0.0049, "0,00"},
      // Past 15 integer digits still fixed: 15 significant digits, then zeros.
      {999999999999999, "999.999.999.999.999,00"}, {1e15, "1.000.000.000.000.000,00"},
      {1234567890123456.0, "1.234.567.890.123.460,00"}, {-1.5e20, "-150.000.000.000.000.000.000,00"},
  };
  // Rounding works on the 15 significant digits and not on the binary value. 1.005 is stored
  // slightly below that figure, yet its 15 digits are 1.00500000000000, and half up gives "1,01".
  // An amount that rounds to zero drops its minus, so -0.004 is "0,00".
  for (const auto& c : casos) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(ImporteATexto(c.in), QString::fromLatin1(c.out));
  }
  EXPECT_EQ(EnteroATexto(1234567), "1.234.567");
  EXPECT_EQ(EnteroATexto(0), "0");
  EXPECT_EQ(EnteroATexto(999), "999");
  EXPECT_EQ(EnteroATexto(-1000), "-1.000");
  // The magnitude of the smallest qint64 does not fit in a qint64, so negating the number before
  // writing its digits would overflow.
  EXPECT_EQ(EnteroATexto(std::numeric_limits<qint64>::min()), "-9.223.372.036.854.775.808");
  EXPECT_DOUBLE_EQ(TextoAReal(ImporteATexto(1234567.891)), 1234567.89);
}

TEST(Notation, TextoAFechaReadsDayMonthYear) {
  const QDate hoy(2018, 5, 15);
  struct Caso { const char* in; QDate out; };
  const Caso casos[] = {
      {"29/02/2016", {2016, 2, 29}}, {"31-12-2017", {2017, 12, 31}}, {"1/1/05", {2005, 1, 1}},
      {"1/1/70", {1970, 1, 1}},      {"1/1/68", {1968, 1, 1}},       {"1/1/67", {2067, 1, 1}},
      {"1/1/5", {2005, 1, 1}},       {"1/1/018", {18, 1, 1}},        {" 01 / 02 / 2015 ", {2015, 2, 1}},
      {"01/02/2015/", {2015, 2, 1}}, {"01/02/2015 / ", {2015, 2, 1}}, {"3/4", {2018, 4, 3}},
      {"0001/0002/2015", {2015, 2, 1}}, {"01/01/0", {2000, 1, 1}}, {"1-2-15", {2015, 2, 1}},    {"31/12/9999", {9999, 12, 31}},
  };
  // A year of one or two digits falls in the hundred years that begin 50 before hoy, here 1968 to
  // 2067: "68" is 1968 and "67" is 2067. Three digits are taken literally, so "018" is the year
  // 18. With no year, that of hoy is used.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(TextoAFecha(QString::fromLatin1(c.in), hoy), c.out);
  }
}

TEST(Notation, TextoAFechaRefusesWith1002) {
  const QDate hoy(2018, 5, 15);
  const char* casos[] = {"29/02/2018", "12/2018", "01/01/2018x", "01/01/2018a", "", "  ", "32/01/2000",
                         "00/01/2000", "01/13/2000", "01/00/2000", "01/01/20180",
                         "1/1/", "1", "1/", "/1/2000", "1//2000", "1/1/2000//", "1.1.2000",
                         "29/02/1900", "01/01/10000"};
  // One separator after the year is accepted in the test above, but not two, and not one after the
  // month with no year behind it. 29/02/1900 fails because 1900 was not a leap year.
  for (const char* c : casos) {
    SCOPED_TRACE(c);
    EXPECT_EQ(fallo([&] { TextoAFecha(QString::fromLatin1(c), hoy); }), "1002");
  }
}

TEST(Notation, TwoDigitYearWindowFollowsTheInjectedClock) {
  {
    RelojFijo reloj(QDate(2018, 5, 15));
    EXPECT_EQ(TextoAFecha("1/1/05"), QDate(2005, 1, 1));
    EXPECT_EQ(TextoAFecha("1/1/70"), QDate(1970, 1, 1));
    EXPECT_EQ(TextoAFecha("7/3"), QDate(2018, 3, 7));
  }
  {
    // "05" cannot be 2005, which is before the window, and so becomes 2105, while "70" fits as
    // 2070.
    RelojFijo reloj(QDate(2090, 1, 1));  // window 2040..2139
    EXPECT_EQ(TextoAFecha("1/1/05"), QDate(2105, 1, 1));
    EXPECT_EQ(TextoAFecha("1/1/70"), QDate(2070, 1, 1));
    EXPECT_EQ(TextoAFecha("7/3"), QDate(2090, 3, 7));
  }
  // Both fixed clocks have gone out of scope here, so the date must come from the system again.
  EXPECT_EQ(FechaActual(), QDate::currentDate());
}

TEST(Notation, ValidarFecha) {
  struct Caso { const char* in; bool ok; const char* codigo; const char* out; };
  const Caso c1900[] = {
      {"", true, "", ""},
      {"31/12/1899", false, "2007", "31/12/1899"},
      {"01/01/1900", true, "", "01/01/1900"},
      {"32/01/2000", false, "2008", "32/01/2000"},
      {"1-2-2015", true, "", "01/02/2015"},
      {"1/2/2015", true, "", "01/02/2015"},
      {"1/1/1899", false, "2007", "01/01/1899"},
  };
  RelojFijo reloj(QDate(2018, 5, 15));
  for (const auto& c : c1900) {
    SCOPED_TRACE(c.in);
    // Both arguments are also outputs. The code starts as "x" so that the rows expecting "" prove
    // that a valid date clears it. The text is rewritten as dd/mm/yyyy whenever it can be read,
    // even if the date is refused as too early ("1/1/1899"); an impossible date stays as typed.
    QString t = QString::fromLatin1(c.in), codigo = QStringLiteral("x");
    EXPECT_EQ(ValidarFecha1900(t, codigo), c.ok);
    EXPECT_EQ(codigo, QString::fromLatin1(c.codigo));
    EXPECT_EQ(t, QString::fromLatin1(c.out));
  }
  QString t = "31/12/1999", codigo;
  EXPECT_FALSE(ValidarFecha2000(t, codigo));
  EXPECT_EQ(codigo, "2007");
  // The code still holds "2007" from the refused date, so finding it empty afterwards shows that
  // success resets it.
  t = "1-2-15";
  EXPECT_TRUE(ValidarFecha2000(t, codigo));
  EXPECT_EQ(t, "01/02/2015");
  EXPECT_EQ(codigo, "");
  t = "01/01/2000";
  EXPECT_TRUE(ValidarFecha2000(t, codigo));
}

TEST(Notation, DiferenciaAnios) {
  struct Caso { const char* fin; const char* ini; const char* out; };
  const Caso casos[] = {
      {"30/06/2018", "01/01/2015", "3,5"},  {"09/03/2018", "10/03/2016", "2"},
      {"31/01/2018", "15/01/2018", "0,08"}, {"01/03/2018", "31/01/2018", "0,08"},
      {"31/12/2018", "", "-1"},             {"", "01/01/2018", "-1"},
      {"32/01/2018", "01/01/2018", "-1"},   {"01/01/2018", "31/12/1899", "-1"},
      {"01/01/2015", "01/01/2018", "-3"},   {"01/07/2018", "01/01/2018", "0,5"},
      {"14/02/2018", "01/01/2018", "0,08"}, {"15/02/2018", "01/01/2018", "0,08"}, {"16/02/2018", "01/01/2018", "0,17"},
      {"01/01/2019", "31/01/2018", "0,92"},
  };
  // Results are whole months over twelve, to two decimals. From 01/01/2018, 15/02 is one month and
  // 14 days and still counts as 1/12, "0,08"; 16/02 reaches 15 days and counts as 2/12, "0,17". An
  // empty or impossible date, or one before 1900, gives "-1", while dates in reverse order give a
  // true negative such as "-3".
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.fin) + " - " + c.ini);
    EXPECT_EQ(DiferenciaAnios(QString::fromLatin1(c.fin), QString::fromLatin1(c.ini)),
              QString::fromLatin1(c.out));
  }
}

TEST(Notation, IndependentOfTheLocale) {
  const QLocale antes;
  // Copied into a string because the pointer setlocale returns may be overwritten by later calls.
  const std::string lcAntes = std::setlocale(LC_ALL, nullptr);
  for (const char* nombre : {"de_DE", "en_US"}) {
    SCOPED_TRACE(nombre);
    QLocale::setDefault(QLocale(QString::fromLatin1(nombre)));
    // The C library's locale too, where the system has it installed.
    qputenv("LC_ALL", QByteArray(nombre) + ".UTF-8");
    // The result is not checked: where the system lacks this locale, the call changes nothing and
    // the loop still tests Qt's default.
    std::setlocale(LC_ALL, (std::string(nombre) + ".UTF-8").c_str());
    // Makes sure the switch took effect; otherwise the checks below would pass without proving any
    // independence.
    ASSERT_EQ(QLocale().decimalPoint(), QString(nombre[0] == 'd' ? "," : "."));
    EXPECT_EQ(ImporteATexto(1234567.891), "1.234.567,89");
    EXPECT_EQ(RealATexto(-1234.5), "-1234,5");
    EXPECT_EQ(EnteroATexto(1234567), "1.234.567");
    EXPECT_DOUBLE_EQ(TextoAReal("1.234,5"), 1234.5);
    EXPECT_EQ(fallo([] { TextoAReal("12.5"); }), "1001");
    EXPECT_EQ(TextoAFecha("05/04/2017"), QDate(2017, 4, 5));
    EXPECT_EQ(FechaATexto(QDate(2017, 4, 5)), "05/04/2017");
    EXPECT_EQ(DiferenciaAnios("30/06/2018", "01/01/2015"), "3,5");
  }
  // These settings belong to the whole process, so they must be put back before other tests run.
  QLocale::setDefault(antes);
  qunsetenv("LC_ALL");
  std::setlocale(LC_ALL, lcAntes.c_str());
}

TEST(Strings, SplittingAndCharacterRoutines) {
  QString a, b, c;
  // Only the first two tabs split, and later ones stay in the last part. When tabs are missing,
  // the remainder still goes to the last output, so "uno\tdos" leaves the middle one empty.
  SepararEnTres("uno\tdos\ttres\tcuatro", a, b, c);
  EXPECT_EQ(a, "uno");
  EXPECT_EQ(b, "dos");
  EXPECT_EQ(c, "tres\tcuatro");
  SepararEnTres("sin tab", a, b, c);
  EXPECT_EQ(a, "");
  EXPECT_EQ(b, "");
  EXPECT_EQ(c, "sin tab");
  SepararEnTres("uno\tdos", a, b, c);
  EXPECT_EQ(a, "uno");
  EXPECT_EQ(b, "");
  EXPECT_EQ(c, "dos");
  SepararEnDos("\t", a, b);
  EXPECT_EQ(a, "");
  EXPECT_EQ(b, "");
  SepararEnDos("clave\tvalor\tmas", a, b);
  EXPECT_EQ(a, "clave");
  EXPECT_EQ(b, "valor\tmas");

  EXPECT_EQ(QuitarPuntos("1.234.567,89"), "1234567,89");
  EXPECT_EQ(LimpiarNIF(" 12.345.678-Z "), "12345678Z");
  EXPECT_EQ(LimpiarNIF("a,b-c.d/e:f;g\\h_i j"), "abcdefghij");
  EXPECT_EQ(ReemplazarCaracter("l'any \"x\"", "'", "@"), "l@any \"x\"");
  // The inserted text is not searched again, or replacing "-" by "--" would never end.
  EXPECT_EQ(ReemplazarCaracter("a-b-c", "-", "--"), "a--b--c");
  // The text sought must be exactly one character; a longer or empty one leaves the input as it
  // was.
  EXPECT_EQ(ReemplazarCaracter("a-b-c", "-b", "x"), "a-b-c");
  EXPECT_EQ(ReemplazarCaracter("a-b-c", "", "x"), "a-b-c");
  EXPECT_EQ(ReemplazarCaracter("a-b", "-", ""), "ab");

  struct Caso { const char* in; const char* out; };
  // Only a final ",00" is cut, so "1234,0" and "1234,001" stay whole. A bare "00" becomes empty,
  // and a text with two commas is left alone.
  for (const Caso& k : {Caso{"1234,00", "1234"}, Caso{"00", ""}, Caso{"1234,0", "1234,0"},
                        Caso{"1234,001", "1234,001"}, Caso{"1234", "1234"}, Caso{",00", ""},
                        Caso{"1,00,00", "1,00,00"}}) {
    SCOPED_TRACE(k.in);
    EXPECT_EQ(QuitarDecimalesCero(k.in), QString::fromLatin1(k.out));
  }
  EXPECT_EQ(LimpiarImporte("1.234,00"), "1234");
  EXPECT_EQ(LimpiarImporte("1.234,50"), "1234,50");
  EXPECT_EQ(EscaparXML("a&b<c>d'e\"f·g"), "a&amp;b&lt;c&gt;d&apos;e&quot;f·g");
  // Text that is already escaped gets escaped again, so callers must apply this just once.
  EXPECT_EQ(EscaparXML("&amp;"), "&amp;amp;");
}

TEST(Strings, DniLetterPaddingAndNames) {
  // The letter depends on the number modulo 23: 22 is the last remainder, and 23 wraps round to
  // the letter of 0.
  EXPECT_EQ(LetraDNI(12345678), QLatin1Char('Z'));
  EXPECT_EQ(LetraDNI(0), QLatin1Char('T'));
  EXPECT_EQ(LetraDNI(22), QLatin1Char('E'));
  EXPECT_EQ(LetraDNI(23), QLatin1Char('T'));
  EXPECT_EQ(LetraDNI(1234567), QLatin1Char('L'));

  EXPECT_EQ(RellenarCeros("1234567L", 9), "01234567L");
  // An empty text stays empty instead of turning into nine zeros, and one longer than the width is
  // not cut.
  EXPECT_EQ(RellenarCeros("", 9), "");
  EXPECT_EQ(RellenarCeros("123456789", 9), "123456789");
  EXPECT_EQ(RellenarCeros("1234567890", 9), "1234567890");

  EXPECT_EQ(ComponerNombreCompleto(" Anna ", " Puig", "Soler "), "Anna Puig Soler");
  EXPECT_EQ(ComponerNombreCompleto("", "Puig", ""), "Puig");
  EXPECT_EQ(ComponerNombreCompleto("Anna", "", "Soler"), "Anna Soler");
  EXPECT_EQ(ComponerNombreCompleto("", "", ""), "");
  EXPECT_EQ(ComponerNombreCompleto("Anna", "  ", "Soler"), "Anna  Soler");  // blanks still separate
}

TEST(Versions, SplitAndCompareNumerically) {
  // There are four parts whatever the input: absent, empty or non-numeric ones become 0, leading
  // zeros go and a fifth part is dropped.
  EXPECT_EQ(DividirVersion(""), QStringList({"0", "0", "0", "0"}));
  EXPECT_EQ(DividirVersion("1.8.0_201"), QStringList({"1", "8", "0", "0"}));
  EXPECT_EQ(DividirVersion("007.10"), QStringList({"7", "10", "0", "0"}));
  EXPECT_EQ(DividirVersion("1.2.3.4.5"), QStringList({"1", "2", "3", "4"}));
  EXPECT_EQ(DividirVersion("a.b"), QStringList({"0", "0", "0", "0"}));
  EXPECT_EQ(DividirVersion("1..3"), QStringList({"1", "0", "3", "0"}));
  struct Caso { const char* a; const char* b; int r; };
  const Caso casos[] = {{"1.0", "1.0.0.1", -1}, {"1.a", "1.0", 0}, {"1.10", "1.9", 1},
                        {"2", "2.0.0.0", 0},    {"10.0", "6.0", 1}, {"5.0", "10.0", -1},
                        {"", "0", 0},           {"1.4", "1.6.0_45", -1}, {"17.0.9", "1.8", 1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    // Parts compare as numbers, so 1.10 is above 1.9, which a text comparison would reverse.
    // Swapping the arguments must give exactly the opposite result.
    EXPECT_EQ(CompararVersiones(c.a, c.b), c.r);
    EXPECT_EQ(CompararVersiones(c.b, c.a), -c.r);
  }
}

TEST(Files, ListarFicherosAndQuitarRutas) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir d(dir.path());
  for (const char* n : {"b.pdf", "a.txt", ".oculto", "SIN_PUNTO", "c.PDF"}) {
    QFile f(d.filePath(QString::fromLatin1(n)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(d.mkdir("carpeta.pdf"));
  // The entry already in the list must survive, since ListarFicheros appends.
  QStringList lista{"ya estaba"};
  ListarFicheros(dir.path(), "*.*", lista);
  const QString base = dir.path() + '/';
  // "*.*" also takes names without a point and hidden files, but not the folder carpeta.pdf. The
  // order ignores case, which puts SIN_PUNTO last.
  EXPECT_EQ(lista, QStringList({"ya estaba", base + ".oculto", base + "a.txt", base + "b.pdf",
                                base + "c.PDF", base + "SIN_PUNTO"}));
  QStringList pdf;
  // base ends in a slash here, and the paths must still come out with a single one.
  ListarFicheros(base, "*.pdf", pdf);
  EXPECT_EQ(pdf, QStringList({base + "b.pdf", base + "c.PDF"}));
  QuitarRutas(pdf);
  EXPECT_EQ(pdf, QStringList({"b.pdf", "c.PDF"}));
  QStringList rutas{"C:\\x\\y\\z.kst", "/a/b", "sin"};
  QuitarRutas(rutas);
  EXPECT_EQ(rutas, QStringList({"z.kst", "b", "sin"}));
  QStringList nada;
  // A folder that does not exist and an empty path add nothing and raise no error.
  ListarFicheros(base + "no_existe", "*.*", nada);
  ListarFicheros("", "*.*", nada);
  EXPECT_TRUE(nada.isEmpty());
}

namespace {

// The amount rule stated plainly: the value's 15 significant digits rounded half up to
// hundredths, grouped by three.
QString ImporteSegunLaRegla(double v) {
  // One digit before the point and 14 after make the 15 significant ones. 1234567.891 gives digits
  // 123456789100000 and exponent 6, so k is 9: "123456789" is kept, the next digit, 1, does not
  // round up, and the result is "1.234.567,89".
  const QString e = QString::number(std::fabs(v), 'e', 14);  // d.dddddddddddddde±XX
  const QString digitos = e.left(1) + e.mid(2, 14);
  const int exp = e.mid(e.indexOf(u'e') + 1).toInt();
  // Digits of the hundredths: the first exp + 3, rounded on the next one.
  const int k = exp + 3;
  QString c = k <= 0 ? QString() : k >= 15 ? digitos + QString(k - 15, u'0') : digitos.left(k);
  // k = 0 keeps no digit but can still round up: 0.005 has 5 as its first digit and becomes one
  // hundredth. With k below 0 the value is under a tenth of a hundredth and cannot.
  const bool arriba = k >= 0 && k < 15 && digitos[k] >= u'5';
  if (arriba) {
    int i = int(c.size()) - 1;
    // The carry turns trailing nines into zeros. For 999.995 all of "99999" does, i ends at -1 and
    // a 1 goes in front: "100000", that is "1.000,00".
    for (; i >= 0 && c[i] == u'9'; --i) c[i] = u'0';
    if (i < 0)
      c.prepend(u'1');
    else
      c[i] = QChar(c[i].unicode() + 1);
  }
  while (c.size() > 1 && c.startsWith(u'0')) c.remove(0, 1);
  // Returning before the sign is added keeps a negative amount that rounds to zero from being
  // written "-0,00".
  if (c.isEmpty() || c == QLatin1String("0")) return QStringLiteral("0,00");
  while (c.size() < 3) c.prepend(u'0');
  const QString entera = c.left(c.size() - 2);
  QString r = v < 0 ? QStringLiteral("-") : QString();
  for (int i = 0; i < entera.size(); ++i) {
    // A point goes before a digit when the digits left, itself included, are a multiple of three;
    // i > 0 keeps "123" from starting with one.
    if (i > 0 && (entera.size() - i) % 3 == 0) r += u'.';
    r += entera[i];
  }
  return r + u',' + c.right(2);
}

}  // namespace

TEST(Notation, ImporteATextoOfSumsOfAmountsFollowsTheRule) {
  // The budget's totals: sums of many amounts in cents, as doubles, of every size.
  std::mt19937_64 azar(20180515);
  std::vector<double> valores = {0.01, -0.01, 0.1, 0.29, 1.15, 4.35, 1e10 - 0.01, 1e10, 1e10 + 0.01,
                                 999999999.995, 0.00001, -0.00001, 12345.005, 2.5e-3, 7.0 / 3,
                                 0.1 + 0.2, 1.0 / 300, 99999.999999, -4.999999999, 1e-300};
  for (double escala : {1.0, 100.0, 1e4, 1e6, 1e8, 1e9}) {
    // The total starts again for each scale and every partial sum is kept, so the values carry the
    // binary error that builds up in real additions.
    double suma = 0;
    std::uniform_int_distribution<qint64> centimos(-qint64(escala * 100), qint64(escala * 100));
    for (int i = 0; i < 2000; ++i) {
      suma += double(centimos(azar)) / 100;
      valores.push_back(suma);
      valores.push_back(suma * 1.21);  // with the VAT: most are no whole cents any more
    }
  }
  for (double v : valores) {
    // Seventeen significant digits identify a double exactly, so a failing value can be reproduced
    // from the message.
    SCOPED_TRACE(QString::number(v, 'g', 17).toStdString());
    ASSERT_EQ(ImporteATexto(v), ImporteSegunLaRegla(v));
  }
}
