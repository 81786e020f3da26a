/*
 * Checks how a comApp message is built in memory, saved and loaded again. A message from
 * CrearComApp is filled through chained Get_ calls, and GuardarComApp writes it behind an XML
 * declaration, optionally enciphered and padded. CargarComApp needs the same cipher settings to
 * read it back. The tests compare file bytes on the way out and field values on the way in, and
 * expect failures as an empty optional or false.
 */
#include <gtest/gtest.h>

#include "exchange/print/UUtilXMLComApp.h"
#include "foundation/UTCrypto.h"
#include "support/TestSupport.h"

using namespace vorda::comapp;

namespace {

// Has no line break of its own, so tests of saved output add the CR LF that follows it.
const QByteArray kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

TEST(ComApp, NewMessageSavedAtOnceIsAnEmptyRoot) {
  vorda::test::ProgramFolder pf;
  auto m = CrearComApp();
  ASSERT_TRUE(m.has_value());
  ASSERT_TRUE(GuardarComApp(*m, pf.file("java/c.xml"), false, false));
  // Sections that were never filled leave no empty elements behind, so the root shrinks to a
  // self-closing tag.
  EXPECT_EQ(vorda::test::ReadFile(pf.file("java/c.xml")), kDecl + "\r\n<comApp/>\r\n");
}

TEST(ComApp, InputFilesAreSavedInOrderAndNothingElse) {
  vorda::test::ProgramFolder pf;
  auto m = CrearComApp();
  ASSERT_TRUE(m.has_value());
  // files is a local variable, yet names added to it must turn up in m, so it has to refer to the
  // message's own content.
  auto files = m->Get_workPaths().Get_inFiles();
  files.Add(QString::fromUtf8("/home/u/VORDA2018/java/temporals/Sol·licitud temp00.xml"));
  files.Add("b.xml");
  // Positions count from zero: b.xml is at 1 when this runs and moves to 2.
  files.Insert(1, "a & <b>.xml");
  ASSERT_TRUE(GuardarComApp(*m, pf.file("c.xml"), false, false));
  EXPECT_EQ(vorda::test::ReadFile(pf.file("c.xml")),
            kDecl + "\r\n<comApp><workPaths><inFiles>"
                    "<inFile>/home/u/VORDA2018/java/temporals/Sol\xc2\xb7licitud temp00.xml</inFile>"
                    "<inFile>a &amp; &lt;b&gt;.xml</inFile><inFile>b.xml</inFile>"
                    "</inFiles></workPaths></comApp>\r\n");
  auto leido = CargarComApp(pf.file("c.xml"), false, false);
  ASSERT_TRUE(leido.has_value());
  auto lf = leido->Get_workPaths().Get_inFiles();
  ASSERT_EQ(lf.Count(), 3);
  EXPECT_EQ(lf.Get_inFile(0), QString::fromUtf8("/home/u/VORDA2018/java/temporals/Sol·licitud temp00.xml"));
  EXPECT_EQ(lf.Get_inFile(1), "a & <b>.xml");
  EXPECT_EQ(lf.Get_inFile(2), "b.xml");
}

// What the converter writes back: elements in any order, indented, other sections present.
TEST(ComApp, ReadsTheConverterResponse) {
  vorda::test::ProgramFolder pf;
  // The byte FA is ú in ISO-8859-1 but is not valid UTF-8 here, so the description reads correctly
  // only if the loader follows the declared encoding.
  vorda::test::WriteFile(pf.file("r.xml"),
                         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<comApp>\n"
                         "  <response>\n    <error><description>Fitxer en \xfas</description>"
                         "<code>E12</code></error>\n    <state>2</state>\n  </response>\n"
                         "  <conf><lang>ca</lang></conf>\n"
                         "  <workPaths><inContents><inContent format=\"xml\">&lt;a/&gt;</inContent>"
                         "</inContents></workPaths>\n</comApp>\n");
  auto m = CargarComApp(pf.file("r.xml"), false, false);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->Get_response().Get_state(), "2");
  EXPECT_EQ(m->Get_response().Get_error().Get_code(), "E12");
  EXPECT_EQ(m->Get_response().Get_error().Get_description(), QString::fromUtf8("Fitxer en ús"));
  EXPECT_EQ(m->Get_conf().Get_lang(), "ca");
  auto ic = m->Get_workPaths().Get_inContents();
  ASSERT_EQ(ic.Count(), 1);
  EXPECT_EQ(ic.Get_inContent(0).Get_format(), "xml");
  EXPECT_EQ(ic.Get_inContent(0).Text(), "<a/>");
}

// Getters on absent elements must give empty text, so a caller can ask for the state without first
// testing whether a response exists.
TEST(ComApp, MissingResponseReadsEmpty) {
  vorda::test::ProgramFolder pf;
  vorda::test::WriteFile(pf.file("r.xml"), kDecl + "<comApp><workPaths/></comApp>");
  auto m = CargarComApp(pf.file("r.xml"), false, false);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->Get_response().Get_state(), "");
  EXPECT_EQ(m->Get_response().Get_error().Get_code(), "");
  EXPECT_EQ(m->Get_response().Get_error().Get_description(), "");
}

struct Cifra {
  const char* nombre;
  bool cifrado;
  bool relleno;
};
// GoogleTest finds this through the namespace of its argument, so it must stay in the same
// namespace as Cifra.
void PrintTo(const Cifra& c, std::ostream* os) { *os << c.nombre; }

class ComAppRoundTrip : public ::testing::TestWithParam<Cifra> {};

TEST_P(ComAppRoundTrip, SavesAndLoadsBack) {
  vorda::test::ProgramFolder pf;
  const QString ruta = pf.file("java/comunicacion.xml");
  auto m = CrearComApp();
  ASSERT_TRUE(m.has_value());
  for (int i = 0; i < 7; ++i) m->Get_workPaths().Get_inFiles().Add(QStringLiteral("temp%1.xml").arg(i));
  m->Get_response().Set_state("0");
  m->Get_response().Get_error().Set_description(QString::fromUtf8("Sense errors · €"));
  ASSERT_TRUE(GuardarComApp(*m, ruta, GetParam().cifrado, GetParam().relleno));

  // Xml() gives the element alone; the declaration and both line breaks are added on saving.
  const QByteArray plano = kDecl + "\r\n" + m->Xml().toUtf8() + "\r\n";
  const QByteArray enDisco = vorda::test::ReadFile(ruta);
  if (!GetParam().cifrado) {
    EXPECT_EQ(enDisco, plano);
  } else {
    EXPECT_FALSE(enDisco.contains("comApp"));  // no plain text on disk
    const vorda::TCrypto c;
    if (GetParam().relleno) {
      // Padding adds 1 to 16 bytes, never none: 100 bytes take (100 / 16 + 1) * 16 = 112, and an
      // exact 96 also becomes 112. With the 24 further bytes both files measure 136.
      EXPECT_EQ(enDisco.size(), 24 + (plano.size() / 16 + 1) * 16);
      EXPECT_EQ(c.DesencriptarStreamRelleno(enDisco), plano);
    } else {
      EXPECT_EQ(enDisco.size(), 24 + plano.size());
      EXPECT_EQ(c.DesencriptarStream(enDisco), plano);
    }
    // Told nothing of the cipher, the reader sees no XML.
    EXPECT_FALSE(CargarComApp(ruta, false, false).has_value());
  }
  auto leido = CargarComApp(ruta, GetParam().cifrado, GetParam().relleno);
  ASSERT_TRUE(leido.has_value());
  EXPECT_EQ(leido->Get_workPaths().Get_inFiles().Count(), 7);
  EXPECT_EQ(leido->Get_workPaths().Get_inFiles().Get_inFile(6), "temp6.xml");
  EXPECT_EQ(leido->Get_response().Get_state(), "0");
  EXPECT_EQ(leido->Get_response().Get_error().Get_description(), QString::fromUtf8("Sense errors · €"));
}

// The last case asks for padding without the cipher and must give the same file as plain.
// GoogleTest builds test names from nombre, so these must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Forms, ComAppRoundTrip,
                         ::testing::Values(Cifra{"plain", false, false}, Cifra{"enciphered", true, false},
                                           Cifra{"padded", true, true}, Cifra{"paddingIgnoredWhenPlain", false, true}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(ComApp, FailuresAreOnlyResults) {
  vorda::test::ProgramFolder pf;
  EXPECT_FALSE(CargarComApp(pf.file("missing.xml"), false, false).has_value());
  // These 16 bytes are not XML, and are fewer than the 24 that an enciphered file holds beyond its
  // text.
  vorda::test::WriteFile(pf.file("text.xml"), "pdfConv: error 3");
  EXPECT_FALSE(CargarComApp(pf.file("text.xml"), false, false).has_value());
  EXPECT_FALSE(CargarComApp(pf.file("text.xml"), true, false).has_value());  // too short to decipher
  EXPECT_FALSE(CargarComApp(pf.file("text.xml"), true, true).has_value());
  vorda::test::WriteFile(pf.file("other.xml"), "<geltos/>");
  EXPECT_FALSE(CargarComApp(pf.file("other.xml"), false, false).has_value());
  // The root is right and the entity is declared, yet a message that brings its own document type
  // is refused.
  vorda::test::WriteFile(pf.file("dtd.xml"), "<!DOCTYPE comApp [<!ENTITY e \"x\">]><comApp><response><state>&e;</state></response></comApp>");
  EXPECT_FALSE(CargarComApp(pf.file("dtd.xml"), false, false).has_value());

  auto m = CrearComApp();
  ASSERT_TRUE(m.has_value());
  EXPECT_FALSE(GuardarComApp(*m, pf.file("no/such/folder/c.xml"), false, false));
  EXPECT_FALSE(GuardarComApp(*m, pf.file("no/such/folder/c.xml"), true, true));
  // A default-constructed message, unlike one from CrearComApp, cannot be saved, and the attempt
  // must leave no file.
  EXPECT_FALSE(GuardarComApp(TXMLComAppType(), pf.file("c.xml"), false, false));
  EXPECT_FALSE(QFile::exists(pf.file("c.xml")));
}

}  // namespace
