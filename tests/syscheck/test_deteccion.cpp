// Java and PDF viewer detection over a registry table of the test's own, and the log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "Ayudas.h"
#include "foundation/UCodepage.h"
#include "foundation/UTCrypto.h"
#include "support/TestSupport.h"
#include "syscheck/UDeteccion.h"

using namespace vorda;
using vorda::test::RegistroFalso;

namespace {

const QString kJre = QStringLiteral("SOFTWARE\\JavaSoft\\Java Runtime Environment");
const QString kJdk = QStringLiteral("SOFTWARE\\JavaSoft\\Java Development Kit");

// Writes what detection follows: the family key names its current version, and the subkey of that
// name holds the home. For "1.6" under kJre this gives kJre\1.6 with JavaHome "/jvm/1.6".
void Familia(RegistroFalso& r, const QString& familia, const QString& version, const QString& home) {
  r.Valor(familia, QStringLiteral("CurrentVersion"), version);
  r.Valor(familia + u'\\' + version, QStringLiteral("JavaHome"), home);
}

// An empty jre or jdk means that its key is not created at all. minimo goes into the call, while
// ruta and version are what must come out of it.
struct CasoJava {
  const char* nombre;
  QString jre, jdk, minimo;
  QString ruta, version;
};

// Capture 1 is the message after the time stamp. A line without a valid stamp captures nothing, so
// comparing the capture checks the stamp and the text together.
const QRegularExpression kLinea(QStringLiteral("^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2}: (.*)$"));

}  // namespace

TEST(Deteccion, JavaVersionsCompareAsNumbers) {
  // Compared as text, "1.10" would fall below "1.4" and "1.8.0_201" below "1.8.0_45", so these
  // rows fail unless each part is compared as a number. The kit counts only after a runtime that
  // is too old, and a kit that is also too old still reports its version, but with no path.
  const CasoJava casos[] = {
      {"runtime above the minimum", "1.6", "", "1.4", "/jvm/1.6/bin/java", "1.6"},
      {"1.10 is above 1.4", "1.10", "", "1.4", "/jvm/1.10/bin/java", "1.10"},
      {"update numbers after '_'", "1.8.0_201", "", "1.8.0_45", "/jvm/1.8.0_201/bin/java", "1.8.0_201"},
      {"equal to the minimum", "1.4", "", "1.4", "/jvm/1.4/bin/java", "1.4"},
      {"old runtime, newer kit", "1.3", "1.8", "1.4", "/jvm/1.8/bin/java", "1.8"},
      {"old runtime, old kit", "1.3", "1.2", "1.4", "", "1.2"},
      {"old runtime, no kit", "1.3", "", "1.4", "", ""},
      {"no runtime key: the kit is not tried", "", "1.8", "1.4", "", ""},
  };
  for (const CasoJava& c : casos) {
    RegistroFalso r;
    if (!c.jre.isEmpty()) Familia(r, kJre, c.jre, "/jvm/" + c.jre);
    if (!c.jdk.isEmpty()) Familia(r, kJdk, c.jdk, "/jvm/" + c.jdk);
    // version works both ways: it enters as the minimum and leaves as the version found. ruta
    // starts as "x" so that an expected empty path proves the call cleared it.
    QString version = c.minimo, ruta = "x";
    ObtenerRutaJava(version, ruta, r);
    EXPECT_EQ(ruta, c.ruta) << c.nombre;
    EXPECT_EQ(version, c.version) << c.nombre;
  }
  EXPECT_GT(CompararVersionesJava("1.10", "1.9"), 0);
  EXPECT_LT(CompararVersionesJava("1.8.0_45", "1.8.0_201"), 0);
  // A missing part counts as zero, so versions of different lengths can be equal.
  EXPECT_EQ(CompararVersionesJava("11", "11.0"), 0);
}

TEST(Deteccion, PdfViewer) {
  const QString visor = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe");
  {
    // The registered viewer passes with the version asked for.
    RegistroFalso r;
    // The expected path is the complete one stored by the next line; this value holds only its
    // folder.
    r.Valor(visor, "Path", "/usr/bin/");
    r.Valor(visor, "", "/usr/bin/evince");
    QString version = "5.0", ruta;
    ObtenerRutaAcrobat(version, ruta, r);
    EXPECT_EQ(ruta, "/usr/bin/evince");
    EXPECT_EQ(version, "5.0");
  }
  {
    // Reader versions: the highest above the minimum, compared as numbers.
    RegistroFalso r;
    const QString reader = "SOFTWARE\\Adobe\\Acrobat Reader";
    // As text "9.0" would be the highest. 7.0 is listed without an installer path, which does no
    // harm because 10.0 wins.
    for (const char* v : {"7.0", "10.0", "9.0"}) r.Subclave(reader, v);
    r.Valor(reader + "\\10.0\\Installer", "Path", "/opt/adobe10/");
    r.Valor(reader + "\\9.0\\Installer", "Path", "/opt/adobe9/");
    QString version = "5.0", ruta;
    ObtenerRutaAcrobat(version, ruta, r);
    EXPECT_EQ(version, "10.0");
    EXPECT_EQ(ruta, "/opt/adobe10/Reader/AcroRd32.exe");
  }
  {
    // A reader key without versions reads the minimum's, which is not there.
    RegistroFalso r;
    r.Subclave("SOFTWARE\\Adobe", "Acrobat Reader");
    QString version, ruta = "x";
    ObtenerRutaAcrobat(version, ruta, r);
    EXPECT_EQ(version, "0.0");
    EXPECT_EQ(ruta, "");
  }
  {
    // With an empty table the path must be cleared; the version left behind is not checked.
    RegistroFalso r;
    QString version = "5.0", ruta = "x";
    ObtenerRutaAcrobat(version, ruta, r);
    EXPECT_EQ(ruta, "");
  }
}

TEST(Deteccion, SystemLayerFindsARuntimeOfOurLocations) {
  QTemporaryDir dir;
  const QString home = dir.filePath("jvm/jdk-fake");
  ASSERT_TRUE(QDir().mkpath(home + "/bin"));
  test::WriteFile(home + "/bin/java", "#!/bin/sh\n");
  QFile::setPermissions(home + "/bin/java", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // The script prints nothing, so the version expected below can only come from this file.
  test::WriteFile(home + "/release", "JAVA_VERSION=\"1.8.0_201\"\n");
  UbicacionesSistema u;
  u.carpetasJvm = {dir.filePath("jvm")};
  QString version = "1.4", ruta;
  ObtenerRutaJava(version, ruta, RegistroSistema(u));
  EXPECT_EQ(version, "1.8.0_201");
  // Both sides are made canonical, so a temporary folder reached through a symbolic link does not
  // break the comparison.
  EXPECT_EQ(QFileInfo(ruta).canonicalFilePath(), QFileInfo(home + "/bin/java").canonicalFilePath());
}

TEST(Log, LinesAreTimeStampedJoinedByCrLfAndEnciphered) {
  test::ProgramFolder carpeta;
  // The folder must be missing here, so the first write has to create it.
  ASSERT_FALSE(QDir(carpeta.file("log")).exists());
  ASSERT_TRUE(EscribirLog("primera línia"));
  ASSERT_TRUE(EscribirLog("segona"));
  const QByteArray cifrado = test::ReadFile(carpeta.file("log/log.bd"));
  EXPECT_FALSE(cifrado.contains("segona"));
  const QString plano = win1252::decode(TCrypto().DesencriptarStream(cifrado));
  const QStringList lineas = plano.split("\r\n");
  // The separator stands only between lines. One after the last line would make split return a
  // third, empty element.
  ASSERT_EQ(lineas.size(), 2) << plano.toStdString();
  EXPECT_EQ(kLinea.match(lineas[0]).captured(1), "primera línia");
  EXPECT_EQ(kLinea.match(lineas[1]).captured(1), "segona");
  EXPECT_EQ(LeerLog(), plano);
  // A name leaving the log folder is refused.
  EXPECT_FALSE(EscribirLog("x", "../fuera.bd"));
  // From the log folder, "../" leads to the program folder, so that is where a stray file would
  // appear.
  EXPECT_FALSE(QFile::exists(carpeta.file("fuera.bd")));
}

TEST(Log, RestartsPastItsLimitAndWhenTooShortToDecipher) {
  test::ProgramFolder carpeta;
  QDir().mkpath(carpeta.file("log"));
  const QString ruta = carpeta.file("log/log.bd");
  const auto lineas = [] { return LeerLog().split("\r\n"); };

  // The filler has no line break and counts as one line, so keeping it and adding a message gives
  // two.
  EscribirArchivoCifrado(ruta, QByteArray(kLimiteLog, 'a'));
  ASSERT_TRUE(EscribirLog("al límit"));
  EXPECT_EQ(lineas().size(), 2);  // exactly at the limit: kept

  // One byte more and the old content is dropped whole, leaving only the new message.
  EscribirArchivoCifrado(ruta, QByteArray(kLimiteLog + 1, 'a'));
  ASSERT_TRUE(EscribirLog("nou"));
  ASSERT_EQ(lineas().size(), 1);
  EXPECT_EQ(kLinea.match(lineas()[0]).captured(1), "nou");

  // These six bytes are written without enciphering. The next write must replace them and succeed,
  // not fail on them.
  test::WriteFile(ruta, "tallat");
  ASSERT_TRUE(EscribirLog("de nou"));
  ASSERT_EQ(lineas().size(), 1);
  EXPECT_EQ(kLinea.match(lineas()[0]).captured(1), "de nou");
}

TEST(Log, ForcedDetectionFailureIsLoggedAndCountsAsNotFound) {
  test::ProgramFolder carpeta;
  RegistroFalso r;
  r.Fallar("registre il·legible");
  QString version = "5.0", ruta = "x";
  ObtenerRutaAcrobat(version, ruta, r);
  EXPECT_EQ(ruta, "");
  // The Java detection reads through LeerCadenaRegistro, where a failed read is "not found".
  QString vj = "1.4", rj = "x";
  ObtenerRutaJava(vj, rj, r);
  EXPECT_EQ(rj, "");
  const QStringList lineas = LeerLog().split("\r\n");
  // Both detections ran before this read, so a single line shows that the Java one logged nothing.
  ASSERT_EQ(lineas.size(), 1) << LeerLog().toStdString();
  EXPECT_EQ(kLinea.match(lineas[0]).captured(1), "Error en ObtenerRutaAcrobat: registre il·legible");
}
