/*
 * Checks how a reply in bytes becomes an empreses document, or no value plus a reason. The good
 * replies are walked from the root through the company and its yearly figures to the shareholders,
 * where an absent element reads as empty text. A parameterised suite then feeds replies that must
 * be refused, and the last test does the same with an entity that points to a real file. The
 * result is an optional, so it has to be tested before anything is read from it.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "exchange/xml/UUtilXMLDadesEmpreses.h"
#include "foundation/UCodepage.h"

using vorda::empreses::LeerEmpreses;

namespace {

// One reply with several variations: an escaped ampersand, an accented letter as UTF-8 bytes, web
// and fax empty in the two ways XML allows, and a second company. The second and third
// shareholders lack aplant and afact, while the shares add up to 100 (50 + 30 + 20).
const QByteArray kRespuesta =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<empreses>\r\n"
    "  <empresa>\r\n"
    "    <nif>B12345678</nif><nom>Fusteria Puig &amp; Fills, SL</nom><sigla>FPF</sigla>\r\n"
    "    <formjurid>SL</formjurid><adreca>C. Major, 3</adreca><cp>08001</cp>\r\n"
    "    <municipi>Barcelona</municipi><comarca>Barcelon\xc3\xa8s</comarca><web/>\r\n"
    "    <telefon>931234567</telefon><fax></fax><anyfund>1998</anyfund>\r\n"
    "    <activitat>Fusteria</activitat><ccae>1623</ccae><iae>4631</iae><animlucre>N</animlucre>\r\n"
    "    <dadeseco><exercici>\r\n"
    "      <any>2017</any><plantilla>12</plantilla><facturacio>1.234.567,89</facturacio>\r\n"
    "      <export>10</export><actiu>500.000,00</actiu><pressupost>0</pressupost>\r\n"
    "      <distribcap>\r\n"
    "        <accionista><anom>Joan</anom><aplant>1</aplant><afact>0</afact><apercent>50</apercent></accionista>\r\n"
    "        <accionista><anom>Maria</anom><apercent>30</apercent></accionista>\r\n"
    "        <accionista><anom>Inversions, SA</anom><apercent>20</apercent></accionista>\r\n"
    "      </distribcap>\r\n"
    "    </exercici></dadeseco>\r\n"
    "  </empresa>\r\n"
    "  <empresa><nif>A00000000</nif></empresa>\r\n"
    "</empreses>\r\n";

TEST(Empreses, ReadsAGoodReply) {
  auto raiz = LeerEmpreses(kRespuesta);
  // ASSERT and not EXPECT, because reading through an empty optional below would be undefined
  // behaviour.
  ASSERT_TRUE(raiz.has_value());
  auto e = raiz->Get_empresa();
  EXPECT_EQ(e.Get_nif(), "B12345678");  // the first empresa; the second is never reached
  EXPECT_EQ(e.Get_nom(), "Fusteria Puig & Fills, SL");
  EXPECT_EQ(e.Get_comarca(), QString::fromUtf8("Barcelonès"));
  EXPECT_EQ(e.Get_web(), "");
  EXPECT_EQ(e.Get_fax(), "");
  EXPECT_EQ(e.Get_animlucre(), "N");
  auto ex = e.Get_dadeseco().Get_exercici();
  EXPECT_EQ(ex.Get_any(), "2017");
  EXPECT_EQ(ex.Get_facturacio(), "1.234.567,89");
  EXPECT_EQ(ex.Get_export(), "10");
  EXPECT_EQ(ex.Get_pressupost(), "0");
  auto dc = ex.Get_distribcap();
  ASSERT_EQ(dc.Count(), 3);
  EXPECT_EQ(dc.Get_accionista(0).Get_anom(), "Joan");
  EXPECT_EQ(dc.Get_accionista(0).Get_apercent(), "50");
  EXPECT_EQ(dc.Get_accionista(1).Get_anom(), "Maria");
  // This shareholder has no aplant element at all. The answer is the same empty text as for an
  // element that is present but empty, so callers cannot tell the two apart.
  EXPECT_EQ(dc.Get_accionista(1).Get_aplant(), "");
  EXPECT_EQ(dc.Get_accionista(2).Get_anom(), "Inversions, SA");
  // An index outside 0 to 2 throws, in contrast to a missing leaf, which just reads as empty.
  EXPECT_THROW(dc.Get_accionista(3), vorda::xml::ErrorXML);
}

TEST(Empreses, TakesTheEncodingFromTheDocument) {
  // In windows-1252 the letter À is the single byte c0, which is never valid in UTF-8. The name
  // can come out right only if the declared encoding is followed.
  const QByteArray cos = win1252::encode(u"<empreses><empresa><nom>Cooperativa L'Àliga · 2 €</nom>"
                                         u"</empresa></empreses>");
  auto raiz = LeerEmpreses("<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + cos);
  ASSERT_TRUE(raiz.has_value());
  EXPECT_EQ(raiz->Get_empresa().Get_nom(), QString::fromUtf8("Cooperativa L'Àliga · 2 €"));
}

TEST(Empreses, OnlyTheRootGivesEmptyAnswersEverywhere) {
  auto raiz = LeerEmpreses("<empreses/>");
  ASSERT_TRUE(raiz.has_value());
  // Neither empresa nor dadeseco exists in this reply, yet the getters can be chained without
  // checking each level. Leaves below a missing parent give empty text, and the shareholder count
  // is 0.
  auto e = raiz->Get_empresa();
  for (const QString& v : {e.Get_nif(), e.Get_nom(), e.Get_sigla(), e.Get_formjurid(), e.Get_adreca(),
                           e.Get_cp(), e.Get_municipi(), e.Get_comarca(), e.Get_web(), e.Get_telefon(),
                           e.Get_fax(), e.Get_anyfund(), e.Get_activitat(), e.Get_ccae(), e.Get_iae(),
                           e.Get_animlucre()})
    EXPECT_TRUE(v.isEmpty());
  auto ex = e.Get_dadeseco().Get_exercici();
  for (const QString& v : {ex.Get_any(), ex.Get_plantilla(), ex.Get_facturacio(), ex.Get_export(),
                           ex.Get_actiu(), ex.Get_pressupost()})
    EXPECT_TRUE(v.isEmpty());
  EXPECT_EQ(ex.Get_distribcap().Count(), 0);
}

// One refused reply. The name also becomes the last part of the test's name, so it must be unique
// and hold only letters, digits and underscores, as GoogleTest requires.
struct Refusal {
  const char* name;
  QByteArray text;
};
// GoogleTest finds this by argument lookup and prints the short name instead of the raw contents
// of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class EmpresesRefused : public ::testing::TestWithParam<Refusal> {};

// Both halves matter: no document comes back, and the caller gets a text to show or log.
TEST_P(EmpresesRefused, GivesNothingAndAReason) {
  QString motivo;
  EXPECT_FALSE(LeerEmpreses(GetParam().text, &motivo).has_value());
  EXPECT_FALSE(motivo.isEmpty());
}

// The cases range from plain text to document type declarations. In billionLaughs, a is 10
// characters, b is ten times a and c ten times b, so the name would grow to 1,000. externalDtd has
// the same root that another test accepts, which leaves the DOCTYPE as the reason for refusal. In
// badUtf8 no encoding is declared, so UTF-8 applies, and the byte e0 is not followed by the bytes
// it needs.
INSTANTIATE_TEST_SUITE_P(
    Replies, EmpresesRefused,
    ::testing::Values(
        Refusal{"empty", ""},
        Refusal{"notXml", "wserror: NIF no trobat"},
        Refusal{"unclosed", "<empreses><empresa><nif>B1</nif></empresa>"},
        Refusal{"otherRoot", "<?xml version=\"1.0\"?><error>no</error>"},
        Refusal{"badUtf8", "<empreses><empresa><nom>\xe0</nom></empresa></empreses>"},
        Refusal{"undeclaredEntity", "<empreses><empresa><nom>&ent;</nom></empresa></empreses>"},
        Refusal{"internalEntity",
                "<?xml version=\"1.0\"?><!DOCTYPE empreses [<!ENTITY n \"Intrusa\">]>"
                "<empreses><empresa><nom>&n;</nom></empresa></empreses>"},
        Refusal{"billionLaughs",
                "<?xml version=\"1.0\"?><!DOCTYPE empreses [<!ENTITY a \"aaaaaaaaaa\">"
                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                "<empreses><empresa><nom>&c;</nom></empresa></empreses>"},
        Refusal{"externalDtd",
                "<?xml version=\"1.0\"?><!DOCTYPE empreses SYSTEM \"http://127.0.0.1:1/e.dtd\">"
                "<empreses/>"}),
    [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

// A reply that names a local file as an external entity must neither be read nor leak the
// file's content into the result.
TEST(Empreses, ExternalEntityIsNeverLoaded) {
  // The file has to exist and be readable: with a missing file, the test would pass even if the
  // parser tried to load it. The folder is deleted when dir goes out of scope.
  QTemporaryDir dir;
  const QString secreto = dir.filePath("secret.txt");
  {
    // The inner block closes the file, and so flushes it to disk, before the reply is parsed.
    QFile f(secreto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SECRET-CONTENT");
  }
  const QByteArray reply = "<?xml version=\"1.0\"?><!DOCTYPE empreses [<!ENTITY x SYSTEM \"file://" +
                           QFile::encodeName(secreto) +
                           "\">]><empreses><empresa><nom>&x;</nom></empresa></empreses>";
  QString motivo;
  auto raiz = LeerEmpreses(reply, &motivo);
  EXPECT_FALSE(raiz.has_value());
  // The reason is checked too, since an error message that quoted the expanded text would give the
  // content away.
  EXPECT_FALSE(motivo.contains("SECRET"));
}

}  // namespace
