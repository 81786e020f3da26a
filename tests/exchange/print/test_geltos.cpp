/*
 * Checks a container that gathers gelto documents and attachments into one windows-1252 XML text.
 * Content goes in through the agregar methods, obtenerXMLModo renders it as plain text (0), Base64
 * (1), zlib (2) or Base64 over zlib (3), guardar writes that to disk, and leer undoes the mode and
 * rebuilds the container. Golden files fix the exact bytes of the output. The remaining tests
 * cover rejected input, mostly through the start of the exception text, and the markup and names
 * that must survive a round trip.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <zlib.h>

#include "exchange/print/UTXMLGELTOS.h"
#include "foundation/UCodepage.h"
#include "foundation/UFicheros.h"
#include "foundation/UUtilB64.h"
#include "support/TestSupport.h"

using vorda::ErrorGeltos;
using vorda::TAnexo;
using vorda::TXMLGELTOS;

namespace {

// Also called while the parameters of the broken-input cases are being built, before a test body
// runs, so it cannot rely on anything a test sets up.
QByteArray golden(const char* nombre) {
  return vorda::test::ReadFile(vorda::test::SourceDir() + "tests/exchange/print/golden/" + nombre);
}

// The ampersand is already escaped because a document is handed over as finished markup, in
// windows-1252 bytes.
const QByteArray kD1 =
    win1252::encode(u"<gelto><name>P1</name><label>Pàgina 1</label>"
                    u"<camp id=\"nom\">Fusteria Puig &amp; Fills</camp></gelto>");
const QByteArray kD2 = win1252::encode(u"<gelto><name>P2</name><label>Pressupost €</label></gelto>");

// The fixture of the golden files: two documents (the second given with its declaration)
// and two attachments, the first zlib+Base64 with a name that needs escaping.
TXMLGELTOS ejemplo() {
  TXMLGELTOS g;
  g.agregarDocumento(kD1);
  g.agregarDocumento(QByteArray(vorda::kDeclaracionGeltos) + "\r\n" + kD2);
  // The data is given already encoded. The format says how streamAnexo has to undo it: Base64 then
  // zlib here, Base64 alone for the next one.
  g.agregarAnexo(QString::fromUtf8("memòria & annex <v2>.pdf"), "eJxTDXBx0zXUM1EoKMovS+QCAB4RBBI=",
                 TAnexo::kZlibB64);
  g.agregarAnexo("xmlkesta.xml", "PGRhZGVzPng8L2RhZGVzPg==", TAnexo::kB64);
  return g;
}

// Turns an exception into its text so that tests can compare messages. When nothing is thrown it
// returns a marker that matches no expected message, so a missing error shows up as a failed
// comparison.
std::string mensaje(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(Geltos, EmptyContainerIsTheDeclarationAndThirteenLines) {
  TXMLGELTOS g;
  EXPECT_EQ(g.obtenerXML(), golden("buit_modo0.xml"));
  EXPECT_EQ(g.numDocumentos(), 0);
  EXPECT_EQ(g.numAnexos(), 0);
}

struct Modo {
  quint8 modo;
  const char* golden;
};
// quint8 is a character type, so without the cast the stream would print a control character
// instead of the digit.
void PrintTo(const Modo& m, std::ostream* os) { *os << "mode " << int(m.modo); }

class GeltosModo : public ::testing::TestWithParam<Modo> {};

TEST_P(GeltosModo, OutputMatchesTheGoldenFile) {
  // In modes 2 and 3 this also ties the test to the compressor: another compression level or zlib
  // build may give a valid stream with different bytes and fail here.
  EXPECT_EQ(ejemplo().obtenerXMLModo(GetParam().modo), golden(GetParam().golden));
}

TEST_P(GeltosModo, GuardarWritesExactlyTheseBytes) {
  vorda::test::ProgramFolder pf;
  const QString ruta = pf.file("PDF/contenidor.bin");
  vorda::test::WriteFile(ruta, QByteArray(4096, 'x'));  // replaced, not overwritten in place
  ejemplo().guardar(ruta, GetParam().modo);
  EXPECT_EQ(vorda::test::ReadFile(ruta), golden(GetParam().golden));
  // The target must be the sole file in the folder, so a helper file used during the save may not
  // remain.
  EXPECT_EQ(QDir(pf.path() + "PDF").entryList(QDir::Files), QStringList{"contenidor.bin"});
}

TEST_P(GeltosModo, ReaderGivesBackDocumentsAndAttachments) {
  auto g = TXMLGELTOS::leer(golden(GetParam().golden), GetParam().modo);
  ASSERT_EQ(g->numDocumentos(), 2);
  EXPECT_EQ(g->documento(0)->xml(), kD1);
  EXPECT_EQ(g->documento(1)->xml(), kD2);
  EXPECT_EQ(g->documento(0)->nombre(), "P1");
  // Names and labels come back as Unicode text, while xml() above keeps the windows-1252 bytes.
  EXPECT_EQ(g->documento(0)->etiqueta(), QString::fromUtf8("Pàgina 1"));
  EXPECT_EQ(g->documento(1)->etiqueta(), QString::fromUtf8("Pressupost €"));
  ASSERT_EQ(g->numAnexos(), 2);
  EXPECT_EQ(g->anexo(0)->nombre(), QString::fromUtf8("memòria & annex <v2>.pdf"));
  EXPECT_EQ(g->anexo(0)->formato(), TAnexo::kZlibB64);
  EXPECT_EQ(g->anexo(1)->formato(), TAnexo::kB64);
  EXPECT_EQ(g->streamAnexo(0), QByteArray("%PDF-1.4 prova\n"));
  EXPECT_EQ(g->streamAnexo(1), QByteArray("<dades>x</dades>"));
  // The example never sets an instance, so this element comes from what the container writes by
  // default.
  ASSERT_NE(g->instancia(), nullptr);
  EXPECT_EQ(g->instancia()->xml(), "<instance>\r\n</instance>");
  // Written again, only the line break that came before the second document's element
  // (left by its removed declaration) is gone.
  QByteArray esperado = golden("contenidor_modo0.xml");
  // Three breaks meet here: the one after the first document, the one before the second, and the
  // one its declaration left. The reader does not keep the third as part of the document, so two
  // remain.
  esperado.replace("\r\n\r\n\r\n<gelto><name>P2", "\r\n\r\n<gelto><name>P2");
  EXPECT_EQ(g->obtenerXML(), esperado);
}

INSTANTIATE_TEST_SUITE_P(Modes, GeltosModo,
                         ::testing::Values(Modo{0, "contenidor_modo0.xml"}, Modo{1, "contenidor_modo1.b64"},
                                           Modo{2, "contenidor_modo2.zlib"},
                                           Modo{3, "contenidor_modo3.b64"}),
                         [](const auto& i) { return "mode" + std::to_string(i.param.modo); });

// Writing in an unknown mode is silent and gives nothing, whereas reading in one throws. A missing
// path or folder is an error when saving, and the folder is not created.
TEST(Geltos, UnknownModeGivesAnEmptyTextAndAnEmptyFile) {
  vorda::test::ProgramFolder pf;
  EXPECT_TRUE(ejemplo().obtenerXMLModo(4).isEmpty());
  ejemplo().guardar(pf.file("m4"), 4);
  EXPECT_TRUE(vorda::test::ReadFile(pf.file("m4")).isEmpty());
  EXPECT_EQ(mensaje([&] { ejemplo().guardar(QString(), 0); }), "guardar:debe indicar una ruta");
  EXPECT_THROW(ejemplo().guardar(pf.file("no/such/folder/x"), 0), vorda::ErrorFichero);
  EXPECT_FALSE(QFile::exists(pf.file("no")));
}

// Mode 2 and 1 decoded by independent means (zlib's own uncompress, Qt's Base64).
TEST(Geltos, ModesDecodeToModeZero) {
  const TXMLGELTOS g = ejemplo();
  const QByteArray texto = g.obtenerXML();
  const QByteArray z = g.obtenerXMLModo(2);
  // uncompress takes the buffer size in n and puts the real length back there. The 16 spare bytes
  // let a slightly longer result show up as a difference in the text instead of a full buffer.
  QByteArray plano(texto.size() + 16, '\0');
  uLongf n = plano.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plano.data()), &n,
                       reinterpret_cast<const Bytef*>(z.constData()), z.size()),
            Z_OK);
  plano.truncate(static_cast<qsizetype>(n));
  EXPECT_EQ(plano, texto);
  EXPECT_EQ(QByteArray::fromBase64(g.obtenerXMLModo(1)), texto);
  EXPECT_EQ(QByteArray::fromBase64(g.obtenerXMLModo(3)), z);
  // Checked separately because Qt's decoder skips characters outside the Base64 alphabet, so line
  // breaks would pass the comparisons above.
  EXPECT_FALSE(g.obtenerXMLModo(1).contains('\n'));
}

TEST(Geltos, DocumentDeclarationHandling) {
  TXMLGELTOS g;
  const QByteArray decl = vorda::kDeclaracionGeltos;
  g.agregarDocumento(decl + "\r\n<gelto><name>P1</name></gelto>");
  // Only the declaration is cut off; the line break after it stays part of the document, and the
  // name is still found.
  EXPECT_EQ(g.documento(0)->xml(), "\r\n<gelto><name>P1</name></gelto>");
  EXPECT_EQ(g.documento(0)->nombre(), "P1");
  g.agregarDocumento("<gelto>\r\n  <name>P2</name>\r\n</gelto>");
  EXPECT_EQ(g.documento(1)->xml(), "<gelto>\r\n  <name>P2</name>\r\n</gelto>");
  EXPECT_EQ(g.documento(1)->nombre(), "P2");
  // A whole container: its first gelto, without name or label.
  g.agregarDocumento("<geltos><gelto><name>A</name><label>L</label></gelto><gelto><name>B</name></gelto></geltos>");
  EXPECT_EQ(g.documento(2)->xml(), "<gelto><name>A</name><label>L</label></gelto>");
  EXPECT_EQ(g.documento(2)->nombre(), "");
  EXPECT_EQ(g.documento(2)->etiqueta(), "");
  // name is read only when its first child is text.
  g.agregarDocumento("<gelto><name><b>x</b>y</name><label></label></gelto>");
  EXPECT_EQ(g.documento(3)->nombre(), "");
  EXPECT_EQ(g.numDocumentos(), 4);
  // An index outside the range gives a null pointer, or empty text from xmlDocumento, and does not
  // throw.
  EXPECT_EQ(g.documento(4), nullptr);
  EXPECT_EQ(g.documento(-1), nullptr);
  EXPECT_TRUE(g.xmlDocumento(4).isEmpty());
  // xmlDocumento sets a CR LF before and after the stored markup; xml() returns it without them.
  EXPECT_EQ(g.xmlDocumento(1), "\r\n<gelto>\r\n  <name>P2</name>\r\n</gelto>\r\n");
}

TEST(Geltos, BadDocumentsFailAndLeaveTheContainerUnchanged) {
  TXMLGELTOS g;
  g.agregarDocumento(kD1);
  const QByteArray antes = g.obtenerXML();
  // The inputs are a mismatched tag, no text at all, a UTF-8 declaration, a windows-1252
  // declaration in single quotes, a document type with its own entity, and an entity that XML does
  // not predefine.
  for (const QByteArray& malo :
       {QByteArray("<gelto><name>P1</gelto>"), QByteArray(""),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><gelto/>"),
        QByteArray("<?xml version='1.0' encoding='windows-1252'?><gelto/>"),
        QByteArray("<!DOCTYPE gelto [<!ENTITY e \"x\">]><gelto>&e;</gelto>"),
        QByteArray("<gelto>&nbsp;</gelto>")}) {
    const std::string m = mensaje([&] { g.agregarDocumento(malo); });
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the message is left free.
    EXPECT_EQ(m.rfind("Error al abrir el XML del proceso: ", 0), 0u) << malo.constData() << " -> " << m;
  }
  // A document must be accepted in full before it is added, or a failed call would leave traces in
  // the output.
  EXPECT_EQ(g.obtenerXML(), antes);
}

// One broken input: the text, the mode it is read in, and the start of the message that leer must
// throw.
struct Roto {
  const char* nombre;
  QByteArray texto;
  quint8 modo;
  const char* prefijo;
};
void PrintTo(const Roto& r, std::ostream* os) { *os << r.nombre; }

class GeltosRoto : public ::testing::TestWithParam<Roto> {};

TEST_P(GeltosRoto, ReaderFailsWithItsText) {
  const std::string m = mensaje([&] { TXMLGELTOS::leer(GetParam().texto, GetParam().modo); });
  EXPECT_EQ(m.rfind(GetParam().prefijo, 0), 0u) << m;
}

// The cases fail at different stages. The text aG9sYQ== is good Base64 for hola, so mode 3 gets
// past that step and fails in zlib. Cutting mode 3 at 200 characters leaves 150 bytes of an
// unfinished stream, which must be an error and not partial text. Cutting mode 1 at 600 still
// decodes, to 450 bytes, so the XML parser is what rejects it.
INSTANTIATE_TEST_SUITE_P(
    Broken, GeltosRoto,
    ::testing::Values(
        Roto{"empty", "", 0, "Error al abrir el XML del proceso: "},
        Roto{"notXml", "hola", 0, "Error al abrir el XML del proceso: "},
        Roto{"truncated", golden("contenidor_modo0.xml").left(400), 0, "Error al abrir el XML del proceso: "},
        Roto{"doctype", "<!DOCTYPE geltos SYSTEM \"http://127.0.0.1:1/g.dtd\"><geltos/>", 0,
             "Error al abrir el XML del proceso: "},
        Roto{"utf8Container", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><geltos/>", 0,
             "Error al abrir el XML del proceso: "},
        Roto{"otherRoot", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><dades/>", 0,
             "El XML no se corresponde con un XML GELTOS."},
        Roto{"badDocumentInside", "<geltos><gelto><a></b></gelto></geltos>", 0,
             "Error al abrir el XML del proceso: "},
        Roto{"zlibNotZlib", "not a zlib stream", 2, "Error al descomprimir cadena ZLIB:"},
        Roto{"mode3NotZlib", "aG9sYQ==", 3, "Error al descomprimir cadena ZLIB:"},
        Roto{"mode3Cut", golden("contenidor_modo3.b64").left(200), 3, "Error al descomprimir cadena ZLIB:"},
        Roto{"mode1Cut", golden("contenidor_modo1.b64").left(600), 1, "Error al abrir el XML del proceso: "},
        Roto{"unknownMode", "x", 7, "Mode de contenidor desconegut"}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(Geltos, AttachmentFormats) {
  TXMLGELTOS g;
  g.agregarAnexo("a.bin", "QUJD", 2);  // another format: no format line, an empty stream
  EXPECT_EQ(g.anexo(0)->obtenerXML(), "\t<attachment>\r\n\t\t<name>a.bin</name>\r\n"
                                      "\t\t<data>QUJD</data>\r\n\t</attachment>\r\n");
  // An empty stream and no stream are different answers: an unhandled format gives an empty array,
  // while empty data or an index out of range gives nullopt.
  EXPECT_EQ(g.streamAnexo(0), QByteArray());
  g.agregarAnexo("buit.pdf", "", TAnexo::kB64);
  EXPECT_EQ(g.streamAnexo(1), std::nullopt);
  EXPECT_EQ(g.streamAnexo(-1), std::nullopt);
  EXPECT_EQ(g.streamAnexo(2), std::nullopt);
  // Attachment data is not checked when added; the zlib error appears when the stream is asked
  // for.
  g.agregarAnexo("mal.pdf", "aG9sYQ==", TAnexo::kZlibB64);
  EXPECT_EQ(mensaje([&] { (void)g.streamAnexo(2); }).rfind("Error al descomprimir cadena ZLIB:", 0), 0u);

  // The format b64 is matched in either letter case and gives 1. Other words, an empty element and
  // a missing one fall back to 3.
  struct {
    const char* formato;
    quint8 esperado;
  } casos[] = {{"<format>b64</format>", 1}, {"<format>B64</format>", 1}, {"<format>ZLIB_B64</format>", 3},
               {"<format>zlib</format>", 3}, {"<format></format>", 3}, {"", 3}};
  for (const auto& c : casos) {
    g.agregarAnexoXML(QByteArray("<attachment><name>n</name>") + c.formato + "<data>YQ==</data></attachment>");
    EXPECT_EQ(g.anexo(g.numAnexos() - 1)->formato(), c.esperado) << c.formato;
  }
  // Three attachments were added before the loop, so index 3 is its first case, b64, and YQ==
  // decodes to the letter a.
  EXPECT_EQ(g.streamAnexo(3), QByteArray("a"));
  g.agregarAnexoXML(QByteArray(vorda::kDeclaracionGeltos) + "<attachment><name>d</name></attachment>");
  EXPECT_EQ(g.anexo(g.numAnexos() - 1)->xml(), "<attachment><name>d</name></attachment>");
  EXPECT_THROW(g.agregarAnexoXML("<attachment>"), ErrorGeltos);
}

TEST(Geltos, NamesRoundTripThroughTheText) {
  TXMLGELTOS g;
  const QString nombre = QString::fromUtf8("Memòria a&b <R+D> col·laboració ŀl ☃.pdf");
  g.agregarAnexo(nombre, vorda::CadenaAB64("x"), TAnexo::kB64);
  const QByteArray texto = g.obtenerXML();
  // Characters that windows-1252 has become single bytes, such as B7 and F3. The others become
  // decimal references: U+0140 is 320 and U+2603 is 9731.
  EXPECT_TRUE(texto.contains("a&amp;b &lt;R+D&gt; col\xb7laboraci\xf3 &#320;l &#9731;.pdf")) << texto.constData();
  TXMLGELTOS leido(texto);
  ASSERT_EQ(leido.numAnexos(), 1);
  EXPECT_EQ(leido.anexo(0)->nombre(), nombre);
  EXPECT_EQ(leido.obtenerXML(), texto);
}

// A document's markup comes back from a container exactly as it was added, whatever it
// holds: attributes with '>', comments, CDATA, instructions, references, CR LF, empty tags.
TEST(Geltos, DocumentMarkupSurvivesTheReaderByteForByte) {
  // The comment holds a gelto start tag and an attribute holds a '>', so finding the end of the
  // element by counting tags or brackets would go wrong. The reference &#233; must stay as written
  // and not turn into é.
  const QByteArray doc = win1252::encode(
      u"<gelto a=\"x>y\" b='1'><name>Pàg</name><!-- <gelto> --><![CDATA[<raw> & ]]>"
      u"<?pi dades?><b>&#233;&lt;&amp;\r\n</b>\r\n  <c/><c></c>text€</gelto>");
  TXMLGELTOS g;
  g.agregarDocumento(doc);
  // A second, self-closing document shows that the reader stops exactly at the end of the first.
  g.agregarDocumento("<gelto/>");
  TXMLGELTOS leido(g.obtenerXML());
  ASSERT_EQ(leido.numDocumentos(), 2);
  EXPECT_EQ(leido.documento(0)->xml(), doc);
  EXPECT_EQ(leido.documento(0)->nombre(), QString::fromUtf8("Pàg"));
  EXPECT_EQ(leido.documento(1)->xml(), "<gelto/>");
  EXPECT_EQ(leido.obtenerXML(), g.obtenerXML());
}

}  // namespace
