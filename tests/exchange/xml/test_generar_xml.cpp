/*
 * Checks the document that is generated from a form's values. Each test puts values in a
 * FixturaEnvio, wraps it in FuenteFixtura and builds the XML, then looks up paths in the flat list
 * that Elementos makes of it. One test compares a full application with the golden document; the
 * others use small forms, each aimed at a few rules on defaults, omitted elements and counts. The
 * last test covers the variant that also leaves an enciphered copy on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "exchange/xml/FixturaEnvio.h"
#include "exchange/xml/UGenerarXML.h"
#include "foundation/UTCrypto.h"
#include "support/TestSupport.h"

using namespace vorda;
using namespace vorda::test;

namespace {

// The text of the first element at that path ("projecte/empreses/empresa/nom"), or
// "<absent>".
QString Valor(const QByteArray& xml, const QString& camino) {
  for (const QString& l : Elementos(xml)) {
    // The prefix includes " = [", so the path must match to its end and only leaves are found.
    // From "dades/projecte/nemp = [0]" the prefix and the closing bracket are cut off, leaving
    // "0". An element that holds others gives the absent mark even though it exists.
    const QString pre = "dades/" + camino + " = [";
    if (l.startsWith(pre)) return l.mid(pre.size(), l.size() - pre.size() - 1);
  }
  return "<absent>";
}
// Finds leaves and elements with children alike. Asking for " = " after the path keeps nom from
// matching a longer tag such as nomact.
bool Hay(const QByteArray& xml, const QString& camino) {
  for (const QString& l : Elementos(xml))
    if (l == "dades/" + camino || l.startsWith("dades/" + camino + " = ")) return true;
  return false;
}
// Counts across all parents that share the path, so asking for catcon adds up those of every fase
// of every empresa.
int Cuantos(const QByteArray& xml, const QString& camino) {
  int n = 0;
  for (const QString& l : Elementos(xml))
    if (l == "dades/" + camino || l.startsWith("dades/" + camino + " = ")) ++n;
  return n;
}

TEST(GenerarXMLEnvio, FullApplicationWithTwoCompaniesMatchesTheGoldenDocument) {
  FuenteFixtura f(FixturaCompleta());
  const QByteArray xml = dades::ConstruirXMLEnvio(f);
  EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<dades><projecte>"));
  EXPECT_TRUE(xml.endsWith("</projecte></dades>\r\n"));
  EXPECT_EQ(xml.count("\r\n"), 2 + 2);  // the two lines and the memo's two lines
  EXPECT_FALSE(xml.contains("/>")) << "no empty element is written";
  CompararConGolden(xml);
}

// With no input at all, the fixed values and defaults still come out: nemp is "0", and the project
// type falls to "Bilateral Alemanya". Sections that depend on rows are left out entirely, not
// written empty.
TEST(GenerarXMLEnvio, EmptyFormGivesTheConstantsAndDashes) {
  FuenteFixtura f{FixturaEnvio{}};
  const QByteArray xml = dades::ConstruirXMLEnvio(f);
  EXPECT_FALSE(xml.contains("/>"));
  EXPECT_EQ(Valor(xml, "projecte/codipls"), "VORDA");
  EXPECT_EQ(Valor(xml, "projecte/nemp"), "0");
  EXPECT_EQ(Valor(xml, "projecte/titolproj"), "-");
  EXPECT_EQ(Valor(xml, "projecte/breudesc"), "-");
  EXPECT_EQ(Valor(xml, "projecte/tipusproj"), "Bilateral Alemanya");
  EXPECT_EQ(Valor(xml, "projecte/sap"), "N");
  EXPECT_EQ(Cuantos(xml, "projecte/docs/doc"), 1);
  EXPECT_EQ(Valor(xml, "projecte/docs/doc/refdoc"), "-");
  EXPECT_FALSE(Hay(xml, "projecte/activitats"));
  EXPECT_EQ(Cuantos(xml, "projecte/empreses/empresa"), 1);
  EXPECT_EQ(Valor(xml, "projecte/empreses/empresa/midaempresa"), "-");
  EXPECT_EQ(Valor(xml, "projecte/empreses/empresa/dimensioter"), "-");
  EXPECT_FALSE(Hay(xml, "projecte/empreses/empresa/distribcapital"));
  EXPECT_FALSE(Hay(xml, "projecte/empreses/empresa/altresajuts"));
  // Everyone is the same (empty) person: only the representative, for both roles.
  EXPECT_EQ(Cuantos(xml, "projecte/empreses/empresa/contactes/contacte"), 1);
  EXPECT_EQ(Valor(xml, "projecte/empreses/empresa/contactes/contacte/tipuscont"),
            "Contacte tècnic i administratiu");
  // The budget lines are present even without amounts; only their details depend on data, as the
  // next check shows.
  EXPECT_EQ(Cuantos(xml, "projecte/empreses/empresa/fases/fase/pressupost/catcon"), 13);
  EXPECT_FALSE(Hay(xml, "projecte/empreses/empresa/fases/fase/pressupost/catcon/detallscostos"));
}

TEST(GenerarXMLEnvio, BlankValuesStayAndTheSmallCasesOfTheRules) {
  FixturaEnvio d;
  // total_ind at 5 is the only total above zero here and brings in the audit activity. audgensol
  // at 0,00 keeps the daud row from becoming a cost detail, and dadgnemp at 0 keeps the annex
  // below out.
  d.textos = {{"solproject", " "}, {"tipus_projecte", "UNILATERAL"}, {"dadesmida", "Gran"},
              {"dadesgdimensio", "Zona rara"}, {"total_ind", "5"}, {"dadgnemp", "0"},
              {"audgensol", "0,00"}};
  // In act the first row has an empty first cell, and the filled row after it must not be picked
  // up. GridCapital behaves otherwise: its single blank row still gives one shareholder, with
  // dashes as values.
  d.rejillas = {{"act", {{"", "x"}, {"2", "y"}}}, {"GridCapital", {{"", "", "", ""}}},
                {"daud", {{"a", "", "1"}}}};
  d.anexos = {AnexoEnvio{"1", {{"fitxempnom", "No surt"}}, {}}};
  d.marcados = {"sol2"};  // ticked, no rows: no altreajut
  FuenteFixtura f(d);
  const QByteArray xml = dades::ConstruirXMLEnvio(f);
  EXPECT_TRUE(xml.contains("<titolproj> </titolproj>"));
  EXPECT_EQ(Valor(xml, "projecte/tipusproj"), "Unilateral");
  EXPECT_EQ(Valor(xml, "projecte/empreses/empresa/midaempresa"), "Gran");
  // An unknown dimension leaves the element out: contractpub follows departamentinnovacio.
  EXPECT_FALSE(Hay(xml, "projecte/empreses/empresa/dimensioter"));
  EXPECT_TRUE(xml.contains("</departamentinnovacio><contractpub>"));
  // First activity row empty: no activity from the grid, the audit one is number 1.
  EXPECT_EQ(Cuantos(xml, "projecte/activitats/activitat"), 1);
  EXPECT_EQ(Valor(xml, "projecte/activitats/activitat/numact"), "1");
  EXPECT_EQ(Valor(xml, "projecte/activitats/activitat/nomact"), "Tasques d'auditoria");
  EXPECT_EQ(Valor(xml, "projecte/activitats/activitat/descact"), "-");
  EXPECT_EQ(Cuantos(xml, "projecte/empreses/empresa/distribcapital/accionista"), 1);
  EXPECT_EQ(Valor(xml, "projecte/empreses/empresa/distribcapital/accionista/dcpercent"), "-");
  EXPECT_FALSE(Hay(xml, "projecte/empreses/empresa/altresajuts"));
  EXPECT_FALSE(Hay(xml, "projecte/empreses/empresa/fases/fase/pressupost/catcon/detallscostos"));
  EXPECT_EQ(Cuantos(xml, "projecte/empreses/empresa"), 1) << "nemp 0: no participant";
}

TEST(GenerarXMLEnvio, ActivitiesAbsentWithoutRowsAndTotals) {
  FixturaEnvio d;
  // A zero amount and an empty one count alike: neither calls for the audit activity.
  d.textos = {{"total_dv", "0,00"}, {"total_da", ""}, {"total_ind", "0,00"}};
  FuenteFixtura f(d);
  EXPECT_FALSE(Hay(dades::ConstruirXMLEnvio(f), "projecte/activitats"));
}

TEST(GenerarXMLEnvio, ParticipantCountIsNotALimitAndBadNumbersThrow) {
  FuenteFixtura f(FixturaCompleta());
  // The number works as a switch: with 1, both participants are still written, three companies in
  // all. Empty text counts as 0 and leaves only the applicant, while a word throws.
  f.datos().textos["dadgnemp"] = "1";
  EXPECT_EQ(Cuantos(dades::ConstruirXMLEnvio(f), "projecte/empreses/empresa"), 3);
  f.datos().textos["dadgnemp"] = "";
  const QByteArray sin = dades::ConstruirXMLEnvio(f);
  EXPECT_EQ(Cuantos(sin, "projecte/empreses/empresa"), 1);
  EXPECT_EQ(Valor(sin, "projecte/nemp"), "0");
  f.datos().textos["dadgnemp"] = "dos";
  EXPECT_ANY_THROW(dades::ConstruirXMLEnvio(f));
  // Put back to a valid number first, so that the exception below can only come from total_dv.
  f.datos().textos["dadgnemp"] = "2";
  f.datos().textos["total_dv"] = "abc";
  EXPECT_ANY_THROW(dades::ConstruirXMLEnvio(f));
}

TEST(GenerarXMLEnvio, SideCopyIsWrittenWholeAndItsFailureDoesNotStop) {
  // Has to exist before anything is generated: it sets the program folder from which RutaXMLEnvio
  // takes its path.
  ProgramFolder programa;
  FuenteFixtura f(FixturaCompleta());
  WriteFile(programa.file("xml_envio.xml"), "anterior");
  // Starts with a text so that the check after the call proves that success clears it.
  QString error = "x";
  const QByteArray xml = dades::GenerarXMLEnvio(f, &error);
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(dades::RutaXMLEnvio(), programa.file("xml_envio.xml"));
  // Enciphered: it deciphers to the text, and no part of the document lies there in clear.
  EXPECT_EQ(LeerArchivoCifrado(programa.file("xml_envio.xml")), xml);
  EXPECT_FALSE(ReadFile(programa.file("xml_envio.xml")).contains("<dades"));
  // Nothing but the copy is left beside it (no temporary file).
  EXPECT_EQ(QDir(programa.path()).entryList({"*xml_envio*"}, QDir::Files | QDir::Hidden).size(), 1);

  // A folder in the copy's place cannot be replaced: the text still comes back.
  QFile::remove(programa.file("xml_envio.xml"));
  // A folder with the copy's name makes the write fail in a repeatable way. The same document must
  // still be returned, with the file named in the error, and the folder must remain.
  ASSERT_TRUE(QDir(programa.path()).mkdir("xml_envio.xml"));
  const QByteArray otra = dades::GenerarXMLEnvio(f, &error);
  EXPECT_EQ(otra, xml);
  EXPECT_TRUE(error.contains("xml_envio.xml")) << error.toStdString();
  EXPECT_TRUE(QFileInfo(programa.file("xml_envio.xml")).isDir());
  EXPECT_NO_THROW(dades::GenerarXMLEnvio(f));  // without an error holder too
}

}  // namespace
