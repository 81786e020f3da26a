// The list readers on small fixtures: lines, header, TABs, last line, closing empty line,
// the start-up load with a missing list, letter case of folder and file names, and the
// selection-list document.
#include <gtest/gtest.h>

#include <QDir>

#include "Fixtures.h"
#include "dialogs/UListadosInicio.h"
#include "dialogs/UXMLseleccion.h"
#include "foundation/UCodepage.h"
#include "foundation/UTCrypto.h"
#include "foundation/components/UDialogos.h"
#include "support/TestSupport.h"

using namespace vorda;
using vorda::test::Lista;

// A line end closes its line and does not open another: "A\r\n" at the end gives one line, and an
// empty one appears when a second line end follows directly. CR LF and a bare LF are both
// accepted.
TEST(Lineas, AsATextReaderTakesThem) {
  struct Caso {
    QByteArray plano;
    QStringList lineas;
  } casos[] = {
      {"", {}},
      {"H\r\n", {"H"}},
      {"H\r\nA\r\nB", {"H", "A", "B"}},  // last line without CR LF
      {"H\r\nA\r\nB\r\n", {"H", "A", "B"}},
      {"H\r\nA\r\n\r\n", {"H", "A", ""}},  // closing empty line
      {"H\nA\n", {"H", "A"}},
      {"H\r\n\xC7\xE0\r\n", {"H", QString::fromUtf8("Çà")}},  // Windows-1252
  };
  // The raw bytes are printed on failure to tell which row of the table went wrong.
  for (const Caso& c : casos) EXPECT_EQ(LineasListado(c.plano), c.lineas) << c.plano.constData();
}

// The split is at the first TAB, and a blank is appended to both halves: "A10\tuna\tdues" becomes
// "A10 " and "una\tdues ". Without a TAB the whole line is the description and the code is just
// the blank.
TEST(LeerRegistros, EntriesWithTheirBlank) {
  const L_registros l = LeerRegistros(
      Lista({"Codi\tActivitat", "0111\tConreu", "A10\tuna\tdues", "sense tab", "", "B\tfinal"}, false));
  // Six lines less the header. It is fatal because the indexes below reach 4.
  ASSERT_EQ(l.size(), 5);
  EXPECT_EQ(l[0].codigo, "0111 ");
  EXPECT_EQ(l[0].descripcion, "Conreu ");
  EXPECT_EQ(l[1].codigo, "A10 ");
  EXPECT_EQ(l[1].descripcion, "una\tdues ");  // further TABs stay
  EXPECT_EQ(l[2].codigo, " ");
  EXPECT_EQ(l[2].descripcion, "sense tab ");
  EXPECT_EQ(l[3].codigo, " ");  // an empty line is an entry too
  EXPECT_EQ(l[3].descripcion, " ");
  EXPECT_EQ(l[4].codigo, "B ");  // the last line, without CR LF, is loaded
  EXPECT_EQ(l[4].descripcion, "final ");
  // A header alone, or no bytes at all on the next line, gives an empty list and no error.
  EXPECT_TRUE(LeerRegistros(Lista({"Codi\tActivitat"})).isEmpty());
  EXPECT_TRUE(LeerRegistros({}).isEmpty());
}

// The final "" in the fixture is an empty line with its own line end, so the list has two entries,
// the second with an empty code.
TEST(LeerRegistros, ClosingEmptyLineCounts) {
  const L_registros l = LeerRegistros(Lista({"Codi\tX", "1.1.1\tA", ""}));
  ASSERT_EQ(l.size(), 2);
  EXPECT_EQ(l[1].codigo, " ");
}

// Each test starts with the global lists empty and with its own program folder, pf, since
// GoogleTest builds a new fixture object per test.
class ListadosInicio : public ::testing::Test {
 protected:
  void SetUp() override {
    ListadoIAE98.clear();
    ListadoCnae.clear();
    ListadoCodisSIC.clear();
  }
  // The same clearing afterwards keeps entries loaded here from reaching other tests through the
  // globals.
  void TearDown() override { SetUp(); }
  test::ProgramFolder pf;
};

TEST_F(ListadosInicio, LoadsTheThreeListsInMemory) {
  test::EscribirLista(pf.path(), "IAE98.bd", Lista({"Codi\tEpígraf", "1\tSECCIÓ", "1011\tBovins"}));
  test::EscribirLista(pf.path(), "cnae.bd", Lista({"Codi\tActivitat", "0111\tConreu"}));
  test::EscribirLista(pf.path(), "CodisSIC.bd", Lista({"Codi\tÀmbit", "1\tTIC", "1.1.1\tIA", ""}));
  CargarListadosInicio();
  // The header is left out of the sizes: three lines give 2 here, while CodisSIC gives 3 from its
  // four lines because the closing empty one counts.
  EXPECT_EQ(ListadoIAE98.size(), 2);
  EXPECT_EQ(ListadoCnae.size(), 1);
  EXPECT_EQ(ListadoCodisSIC.size(), 3);
  EXPECT_EQ(ListadoIAE98[0].descripcion, QString::fromUtf8("SECCIÓ "));
  // Deciphered in memory: nothing but the enciphered files in the folder.
  EXPECT_EQ(test::Ficheros(pf.file("Llistats")), QStringList({"CodisSIC.bd", "IAE98.bd", "cnae.bd"}));
}

// The load goes IAE98, cnae, CodisSIC and stops at the first failure. IAE98 therefore stays
// loaded, and CodisSIC stays empty although its file is in the folder.
TEST_F(ListadosInicio, MissingListStopsTheLoadWithACatalanMessage) {
  test::EscribirLista(pf.path(), "IAE98.bd", Lista({"Codi\tEpígraf", "1\tSECCIÓ"}));
  test::EscribirLista(pf.path(), "CodisSIC.bd", Lista({"Codi\tÀmbit", "1\tTIC", ""}));
  // An old entry is planted so that the check after the failure can show that the list was emptied
  // and does not keep stale data.
  ListadoCnae = {{"vell ", "vell "}};
  try {
    CargarListadosInicio();
    // FAIL returns from the test and throws nothing, so the catch below cannot swallow it.
    FAIL() << "no exception";
  } catch (const ErrorListado& e) {
    const QString m = QString::fromUtf8(e.what());
    EXPECT_TRUE(m.startsWith("No s'ha trobat la llista cnae.bd")) << m.toStdString();
    EXPECT_TRUE(m.contains("Llistats")) << m.toStdString();
  }
  EXPECT_EQ(ListadoIAE98.size(), 1);
  EXPECT_TRUE(ListadoCnae.isEmpty());
  EXPECT_TRUE(ListadoCodisSIC.isEmpty());

  // From here message boxes are recorded by the script, so the warning variant can be tested: it
  // returns false and shows one critical message where the plain load throws.
  GuionDialogos guion;
  EXPECT_FALSE(CargarListadosInicioAvisando());
  ASSERT_EQ(guion.Mensajes().size(), 1);
  EXPECT_EQ(guion.Mensajes()[0].icono, QMessageBox::Critical);
  EXPECT_TRUE(guion.Mensajes()[0].texto.contains("cnae.bd"));
}

TEST_F(ListadosInicio, DamagedListIsReportedNotLoaded) {
  QDir().mkpath(pf.file("Llistats"));
  test::WriteFile(pf.file("Llistats/IAE98.bd"), "curt");  // shorter than salt and IV
  try {
    // The list is named without its extension; the error text names it with ".bd".
    CargarListado(ListadoIAE98, "IAE98");
    FAIL() << "no exception";
  } catch (const ErrorListado& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("No s'ha pogut llegir la llista IAE98.bd"));
  }
  // The failed read leaves no other file behind in the folder.
  EXPECT_EQ(test::Ficheros(pf.file("Llistats")), QStringList({"IAE98.bd"}));
}

TEST_F(ListadosInicio, FolderAndFileFoundWhateverTheirLetterCase) {
  // rmdir removes a folder only when it is empty. The capitalised one has to go so that the
  // lower-case folder is the one found.
  QDir(pf.path()).rmdir("Llistats");
  QDir().mkpath(pf.file("llistats"));
  // Written directly by path, because the folder and file names need this exact letter case.
  EscribirArchivoCifrado(pf.file("llistats/CNAE.BD"), Lista({"H", "0111\tConreu"}));
  // The path comes back as spelled on disk and not as asked for.
  EXPECT_EQ(RutaListado("cnae.bd"), pf.file("llistats/CNAE.BD"));
  CargarListado(ListadoCnae, "cnae");
  EXPECT_EQ(ListadoCnae.size(), 1);
  // A list is asked for by plain file name; names with a parent-folder part are refused.
  EXPECT_THROW(RutaListado("../conf.bd"), ErrorListado);
  EXPECT_THROW(RutaListado(".."), ErrorListado);
}

TEST(DocumentoSeleccion, BindingAndItsRules) {
  // The literal is broken after \xED because a hexadecimal escape takes as many hex digits as
  // follow, and the "d" of "dica" would be read as part of it.
  const QByteArray xml =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
      "<form><config><caption>Forma jur\xED" "dica</caption><idioma>cat</idioma><duplicados>s</duplicados>"
      "<columnas><columna><nombre>A</nombre><tamanyo>100</tamanyo><exportacion>s</exportacion>"
      "<busqueda>N</busqueda><oculto>n</oculto></columna>"
      "<columna><nombre>B</nombre><tamanyo>x</tamanyo><oculto></oculto></columna></columnas></config>"
      "<datos><fila><col>u</col><col>dos</col></fila><fila/></datos></form>";
  const QDomDocument doc = seleccion::LeerDocumentoSeleccion(xml);
  const seleccion::TXMLFormType f = seleccion::Getform(doc);
  EXPECT_EQ(f.Config().Caption(), QString::fromUtf8("Forma jurídica"));
  ASSERT_EQ(f.Config().Columnas().Count(), 2);
  EXPECT_EQ(f.Config().Columnas().Columna(0).Ancho(), 100);
  EXPECT_EQ(f.Config().Columnas().Columna(1).Exportacion(), "");  // absent: empty
  // The width "x" is converted when it is asked for: Getform accepted the document, and the error
  // comes from Ancho.
  EXPECT_THROW(f.Config().Columnas().Columna(1).Ancho(), seleccion::ErrorSeleccion);
  ASSERT_EQ(f.Datos().Count(), 2);
  EXPECT_EQ(f.Datos().Fila(0).Col(1), "dos");
  // An empty fila still counts as a row, with no cells, and reading a cell past its end gives
  // empty text and no error.
  EXPECT_EQ(f.Datos().Fila(1).Count(), 0);
  EXPECT_EQ(f.Datos().Fila(1).Col(0), "");

  // Well-formed XML is not enough: the root element has to be form.
  EXPECT_THROW(seleccion::Getform(seleccion::LeerDocumentoSeleccion("<?xml version=\"1.0\"?><llista/>")),
               seleccion::ErrorSeleccion);
  EXPECT_THROW(seleccion::LeerDocumentoSeleccion("<form><config>"), seleccion::ErrorSeleccion);
  // A document type declaration is refused even though the rest is well formed.
  EXPECT_THROW(seleccion::LeerDocumentoSeleccion(
                   "<?xml version=\"1.0\"?><!DOCTYPE form [<!ENTITY a \"b\">]><form/>"),
               seleccion::ErrorSeleccion);
  // The same in UTF-16: refused whatever the encoding, never parsed with its entities.
  const QString conDtd = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE form [<!ENTITY a \"b\">]>"
      "<form><config><caption>&a;</caption></config></form>");
  // FF FE is the little-endian byte order mark. utf16() gives the units in the machine's own
  // order, so the fixture matches its mark on a little-endian machine.
  QByteArray utf16("\xFF\xFE");
  // The size counts 16-bit units, hence twice as many bytes.
  utf16.append(reinterpret_cast<const char*>(conDtd.utf16()), conDtd.size() * 2);
  EXPECT_THROW(seleccion::LeerDocumentoSeleccion(utf16), seleccion::ErrorSeleccion);
}
