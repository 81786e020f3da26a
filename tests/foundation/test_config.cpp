/*
 * Runs the program's configuration through its whole life: an XML document is parsed into
 * DocumentoIni, reached through the typed objects that Getini gives, serialised and kept
 * enciphered in conf.bd. Tests that use the disk first create a ProgramFolder, since
 * RutaConfiguracion then points at the conf.bd inside it. LeerConfiguracion and
 * CambiarConfiguracion report a missing file through an empty or false result and a bad document
 * through ErrorConfiguracion. Several tests compare the raw bytes and the folder listing before
 * and after, to show when the file is rewritten and that nothing else is left beside it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/UCodepage.h"
#include "foundation/UFicheros.h"
#include "foundation/UTCrypto.h"
#include "foundation/Uxmlini.h"
#include "LimiteEscritura.h"
#include "imprimir_qt.h"
#include "support/TestSupport.h"

using namespace vorda;

namespace {

// The sample declares windows-1252 and has line breaks and indentation between elements, so a
// rewrite has both a code page to keep and layout to drop. Values such as server and pwd are
// present but empty.
const QByteArray kConf =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
    "<ini>\r\n"
    "  <proxy><activo>no</activo><server/><pport/><autentificacion>no</autentificacion><user/><pwd/></proxy>\r\n"
    "  <servlet><servidor>agencia.example</servidor><puerto>443</puerto><obtener>/o</obtener>"
    "<procesar>/p</procesar><registrar>/r</registrar><datosempresa>/d</datosempresa><modo>False</modo></servlet>\r\n"
    "  <acrobat><valor/></acrobat>\r\n"
    "  <java><valor>/usr/bin/java</valor></java>\r\n"
    "</ini>\r\n";

// Hidden files are listed as well, so a temporary file with a leading dot would be noticed.
// Sorting by name gives the comparisons a fixed order.
QStringList ficheros(const QString& carpeta) {
  return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(Config, ShippedDefaults) {
  const QByteArray fuente = test::ReadFile(test::SourceDir() + "data/conf/conf.xml");
  DocumentoIni d = DocumentoIni::Analizar(fuente);
  ini::TXMLIniType r = d.Getini();
  EXPECT_EQ(r.Get_proxy().Get_activo(), "no");
  EXPECT_EQ(r.Get_proxy().Get_autentificacion(), "no");
  EXPECT_EQ(r.Get_proxy().Get_server(), "");
  EXPECT_EQ(r.Get_proxy().Get_pwd(), "");
  EXPECT_EQ(r.Get_servlet().Get_servidor(), "127.0.0.1");
  EXPECT_EQ(r.Get_servlet().Get_puerto(), "8443");
  EXPECT_EQ(r.Get_servlet().Get_modo(), "False");  // https
  for (const QString& ruta : {r.Get_servlet().Get_obtener(), r.Get_servlet().Get_procesar(),
                              r.Get_servlet().Get_registrar(), r.Get_servlet().Get_datosempresa()})
    EXPECT_TRUE(ruta.startsWith('/')) << ruta.toStdString();
  EXPECT_EQ(r.Get_java().Get_valor(), "");
  EXPECT_EQ(r.Get_acrobat().Get_valor(), "");
  EXPECT_TRUE(r.Get_descargas().Get_java().startsWith("https://"));
  EXPECT_TRUE(r.Get_descargas().Get_acrobat().startsWith("https://"));

  // The build enciphers exactly that source into the program folder.
  const QString bd = test::BuiltProgramFolder() + "conf.bd";
  // The checks on the source XML have already run by now; only the comparison with the built file
  // is skipped when there is none.
  if (!QFileInfo::exists(bd)) GTEST_SKIP() << "conf.bd not built";
  EXPECT_EQ(LeerArchivoCifrado(bd), fuente);
}

TEST(Config, ReadingLeavesNoPlainCopy) {
  test::ProgramFolder pf;
  EscribirArchivoCifrado(pf.file("conf.bd"), kConf);
  const QByteArray antes = test::ReadFile(pf.file("conf.bd"));
  EXPECT_EQ(RutaConfiguracion(), pf.file("conf.bd"));

  std::optional<DocumentoIni> d = LeerConfiguracion();
  // The result is empty only for a missing file in these tests; content that is not valid XML
  // throws instead, so callers have two cases to handle.
  ASSERT_TRUE(d);
  ini::TXMLIniType r = d->Getini();
  EXPECT_EQ(r.Get_servlet().Get_servidor(), "agencia.example");
  EXPECT_EQ(r.Get_servlet().Get_datosempresa(), "/d");
  EXPECT_EQ(r.Get_java().Get_valor(), "/usr/bin/java");
  EXPECT_EQ(ficheros(pf.path()), QStringList({"conf.bd"}));
  EXPECT_EQ(test::ReadFile(pf.file("conf.bd")), antes);  // reading never writes
}

TEST(Config, MissingFileReadsNothingAndWritesNothing) {
  test::ProgramFolder pf;
  EXPECT_FALSE(LeerConfiguracion());
  bool llamado = false;
  // With no file there is nothing to change: the call returns false, the callback is not run and
  // no default configuration is created.
  EXPECT_FALSE(CambiarConfiguracion([&](ini::TXMLIniType&) { llamado = true; }));
  EXPECT_FALSE(llamado);
  EXPECT_TRUE(ficheros(pf.path()).isEmpty());
}

TEST(Config, ChangeRewritesEncipheredKeepingTextsExactly) {
  test::ProgramFolder pf;
  EscribirArchivoCifrado(pf.file("conf.bd"), kConf);
  const QByteArray antes = test::ReadFile(pf.file("conf.bd"));

  ASSERT_TRUE(CambiarConfiguracion([](ini::TXMLIniType& r) {
    // This local object is a handle on the document's proxy element, not a detached copy: what is
    // set through it is found again when the file is read back.
    ini::TXMLProxyType p = r.Get_proxy();
    p.Set_activo("si");
    p.Set_server("proxy.intern");
    p.Set_pport(" 3128 ");  // kept as typed
    p.Set_autentificacion("si");
    p.Set_user("usuària");
    // The value mixes a character the code page has (€), one it lacks (ł), markup characters that
    // need escaping and a trailing space that must not be trimmed.
    p.Set_pwd(QString::fromUtf8("Contrasenya€ ł<&>\" "));
    r.Get_servlet().Set_modo("True");
  }));
  EXPECT_EQ(ficheros(pf.path()), QStringList({"conf.bd"}));
  const QByteArray despues = test::ReadFile(pf.file("conf.bd"));
  // The first 24 bytes of an enciphered file are the 8 of the salt and the 16 of the IV.
  EXPECT_NE(despues.left(24), antes.left(24));  // new salt and IV
  EXPECT_FALSE(despues.contains("proxy.intern"));
  EXPECT_FALSE(despues.contains("Contrasenya"));

  std::optional<DocumentoIni> d = LeerConfiguracion();
  ASSERT_TRUE(d);
  ini::TXMLIniType r = d->Getini();
  EXPECT_EQ(r.Get_proxy().Get_activo(), "si");
  EXPECT_EQ(r.Get_proxy().Get_pport(), " 3128 ");
  EXPECT_EQ(r.Get_proxy().Get_user(), QString::fromUtf8("usuària"));
  EXPECT_EQ(r.Get_proxy().Get_pwd(), QString::fromUtf8("Contrasenya€ ł<&>\" "));
  EXPECT_EQ(r.Get_servlet().Get_modo(), "True");
  EXPECT_EQ(r.Get_servlet().Get_registrar(), "/r");  // untouched values stay
  EXPECT_EQ(r.Get_java().Get_valor(), "/usr/bin/java");

  // The declaration and the code page are those of the file.
  const QByteArray plano = LeerArchivoCifrado(pf.file("conf.bd"));
  EXPECT_TRUE(plano.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
  // The 'à' has to be stored as the single windows-1252 byte, not as the two bytes of UTF-8.
  EXPECT_TRUE(plano.contains(win1252::encode(QString::fromUtf8("usuària"))));
  // A character with no byte in the code page is written as a numeric reference, 322 being U+0142,
  // so it reads back intact instead of turning into a substitute.
  EXPECT_TRUE(plano.contains("&#322;"));  // 'ł' is not in the code page

  // A change that changes nothing still rewrites the file with a new salt and IV.
  const QByteArray otra = test::ReadFile(pf.file("conf.bd"));
  ASSERT_TRUE(CambiarConfiguracion([](ini::TXMLIniType&) {}));
  EXPECT_NE(test::ReadFile(pf.file("conf.bd")), otra);
  // Only the enciphered bytes differ. The plain document is identical, so repeated saves do not
  // alter it.
  EXPECT_EQ(LeerArchivoCifrado(pf.file("conf.bd")), plano);
}

TEST(Config, AbsentElementsReadEmptyAndAreSaved) {
  DocumentoIni d = DocumentoIni::Analizar(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ini><servlet><servidor>s</servidor></servlet></ini>");
  ini::TXMLIniType r = d.Getini();
  // Reading is not neutral here: asking for a missing element adds it, empty, at the end of its
  // parent. These two reads are what put java and puerto into the text serialised below.
  EXPECT_EQ(r.Get_java().Get_valor(), "");
  EXPECT_EQ(r.Get_servlet().Get_puerto(), "");
  EXPECT_EQ(QString::fromUtf8(d.Serializar()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<ini><servlet><servidor>s</servidor><puerto/></servlet><java><valor/></java></ini>");

  // A document without a root gets "ini".
  DocumentoIni vacio;
  vacio.Getini().Get_proxy().Set_activo("no");
  EXPECT_EQ(vacio.Serializar(), "<ini><proxy><activo>no</activo></proxy></ini>");
}

TEST(Config, LayoutGoesValuesStay) {
  // White space between elements is layout and is dropped, while the single space in pwd is the
  // whole text of an element without children and counts as its value. CDATA reads as plain text
  // and is written again as CDATA.
  DocumentoIni d = DocumentoIni::Analizar(
      "<ini>\n  <proxy>\n    <pwd> </pwd>\n    <user><![CDATA[a<b]]></user>\n  </proxy>\n</ini>\n");
  ini::TXMLIniType r = d.Getini();
  EXPECT_EQ(r.Get_proxy().Get_pwd(), " ");
  EXPECT_EQ(r.Get_proxy().Get_user(), "a<b");
  EXPECT_EQ(QString::fromUtf8(d.Serializar()), "<ini><proxy><pwd> </pwd><user><![CDATA[a<b]]></user></proxy></ini>");
  // UTF-8 without a declaration.
  DocumentoIni u = DocumentoIni::Analizar("<ini><java><valor>/opt/jàva</valor></java></ini>");
  EXPECT_EQ(u.Getini().Get_java().Get_valor(), QString::fromUtf8("/opt/jàva"));
  EXPECT_EQ(u.Serializar(), "<ini><java><valor>/opt/jàva</valor></java></ini>");
}

TEST(Config, BadDocumentsAreRefused) {
  // Besides empty and malformed text, the list holds a document with an entity of its own, one
  // with an external DTD and one nested 10000 elements deep. They must all be refused while
  // parsing, before any value is read.
  const QByteArray malos[] = {
      "", "<ini>", "<ini><proxy></ini>", "no es xml",
      "<?xml version=\"1.0\"?><!DOCTYPE ini [<!ENTITY x \"yyyy\">]><ini><java><valor>&x;</valor></java></ini>",
      "<!DOCTYPE ini SYSTEM \"file:///etc/passwd\"><ini/>",
      "<ini>" + QByteArray(10000, 'x').replace("x", "<a>") + QByteArray(10000, 'x').replace("x", "</a>") + "</ini>",
  };
  for (const QByteArray& m : malos) {
    SCOPED_TRACE(m.left(80).constData());
    EXPECT_THROW(DocumentoIni::Analizar(m), ErrorConfiguracion);
  }
  DocumentoIni otro = DocumentoIni::Analizar("<solicitud/>");
  // Well-formed XML with another root passes Analizar; the name of the root is checked only when
  // Getini asks for it.
  EXPECT_THROW(otro.Getini(), ErrorConfiguracion);

  // A conf.bd that does not decipher to XML: reading and changing raise, nothing is written.
  test::ProgramFolder pf;
  // The content is enciphered properly, so deciphering succeeds and it is the parser that fails.
  EscribirArchivoCifrado(pf.file("conf.bd"), "\x01\x02 not xml");
  const QByteArray antes = test::ReadFile(pf.file("conf.bd"));
  EXPECT_THROW(LeerConfiguracion(), ErrorConfiguracion);
  EXPECT_THROW(CambiarConfiguracion([](ini::TXMLIniType&) {}), ErrorConfiguracion);
  EXPECT_EQ(test::ReadFile(pf.file("conf.bd")), antes);
  EXPECT_EQ(ficheros(pf.path()), QStringList({"conf.bd"}));
}

TEST(Config, FailedWriteKeepsTheOldConfiguration) {
  test::ProgramFolder pf;
  EscribirArchivoCifrado(pf.file("conf.bd"), kConf);
  const QByteArray antes = test::ReadFile(pf.file("conf.bd"));

  bool lanzado = false;
  try {
    // The limit lives only inside the try block, so the checks after it read the folder under
    // normal conditions.
    const test::LimiteEscritura limite(1024);
    // The new value alone has 4000 characters against a limit of 1024, so the write has to fail
    // partway.
    CambiarConfiguracion([](ini::TXMLIniType& r) { r.Get_java().Set_valor(QString(4000, 'j')); });
  } catch (const std::exception&) {
    lanzado = true;
  }
  EXPECT_TRUE(lanzado);

  EXPECT_EQ(test::ReadFile(pf.file("conf.bd")), antes);
  // The failed attempt must also remove whatever it had begun to write.
  EXPECT_EQ(ficheros(pf.path()), QStringList({"conf.bd"}));
  std::optional<DocumentoIni> d = LeerConfiguracion();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Getini().Get_java().Get_valor(), "/usr/bin/java");
}
