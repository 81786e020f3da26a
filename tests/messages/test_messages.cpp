// The built libFalcor_ca.so, opened from the program folder: every text byte for byte,
// the empty text for unknown numbers, stable pointers and a single export.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/UCodepage.h"
#include "support/TestSupport.h"

namespace {

using Devuelve = const char* (*)(int32_t);

QString LibraryPath() { return vorda::test::BuiltProgramFolder() + QStringLiteral("libFalcor_ca.so"); }

// Opened per test, so a missing or broken library fails every case (a failure in a
// suite-wide set-up would only mark them skipped).
class MessageLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    const QByteArray path = QFile::encodeName(LibraryPath());
    // RTLD_NOW resolves the library's function references during the load, so a missing one makes
    // dlopen fail here and not in the middle of a later call.
    handle_ = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    // The cast must agree with the exported function's real signature, since dlsym returns a bare
    // address and neither compiler nor linker can compare the two.
    fn_ = reinterpret_cast<Devuelve>(dlsym(handle_, "devuelvevalor_cat"));
    ASSERT_NE(fn_, nullptr) << dlerror();
  }
  // GoogleTest runs this even after a fatal failure in SetUp, when handle_ may still be null. Once
  // the library is closed, pointers obtained from fn_ must not be used.
  void TearDown() override {
    if (handle_) dlclose(handle_);
  }

  // Returns a copy of the bytes up to the terminating zero, so the result does not depend on the
  // library staying loaded. The null check is an EXPECT because ASSERT macros need a function that
  // returns void.
  QByteArray Text(int32_t n) const {
    const char* p = fn_(n);
    EXPECT_NE(p, nullptr) << n;
    return p ? QByteArray(p) : QByteArray();
  }

  void* handle_ = nullptr;
  Devuelve fn_ = nullptr;
};

// The expected table, written here in UTF-8 and turned into Windows-1252 by our codec.
const std::vector<std::pair<int32_t, const char*>>& Expected() {
  // The doubled blanks, the doubled apostrophe in 2026 and the capital in "Un" belong to the
  // expected texts; tidying them here makes the exact comparison fail.
  static const std::vector<std::pair<int32_t, const char*>> table = {
      {1001, "La cadena no és un nombre real vàlid"},
      {1002, "La data no és vàlida"},
      {2001, "El camp és obligatori"},
      {2002, "Ha d'introduir un nombre enter. Per exemple: 123"},
      {2003, "El telèfon s'ha d'introduir amb 9 dígits i sense espais intermedis"},
      {2004, "Ha d'introduir un CIF vàlid"},
      {2005, "Ha d'introduir un NIF o NIE vàlid           "},
      {2006, "Ha d'introduir un NIF o NIE o CIF vàlid"},
      {2007, "La data ha de ser posterior a 01/01/1900"},
      {2008, "Ha de posar una data vàlida (dd/mm/aaaa) o (dd-mm-aaaa). Per exemple: 10/01/2005"},
      {2009, "Ha de posar una adreça de correu vàlida. Per exemple: nom@domini.cat"},
      {2010, "El codi postal s'ha d'introduir amb 5 dígits. Per exemple: 08080"},
      {2011, "El percentatge ha d'estar entre 0 i 100. Per exemple: 54,61"},
      {2012, "Ha d'introduir Un número real vàlid. Per exemple: 123,25"},
      {2013, "Ha d'introduir una quantitat positiva en euros, sense separació de milers i usant "
             "la coma ',' del teclat alfabètic com a separador de decimals. Per exemple: "
             "1234567,89"},
      {2014, "L'IAE ha de tenir almenys 3 dígits i ser major que zero"},
      {2015, "La data no pot ser posterior a #fecha"},
      {2016, "El fax s'ha d'introduir amb 9 dígits i sense espais intermedis"},
      {2017, "L'any ha de tenir 4 dígits. Per exemple 2005"},
      {2018, "L'any no pot ser posterior a #año           "},
      {2019, "L'any ha de tenir 4 dígits. Per exemple 2005"},
      {2020, "Ha d'introduir un dia correcte"},
      {2021, "Ha d'introduir una quantitat positiva. Per exemple: 23"},
      {2022, "L'any ha d'estar comprés entre #añoa i #añob"},
      {2023, "La data introduïda no és vàlida"},
      {2024, "Ha d'introduir una quantitat positiva i com a màxim amb dos decimals. Per "
             "exemple: 12345,67"},
      {2025, "El número de compte corrent no és vàlid"},
      {2026, "Ha d''introduir Un número de la seguretat social vàlid"},
  };
  return table;
}

TEST_F(MessageLibrary, EveryTextIsExactWindows1252) {
  // Two texts from 1001 on and 26 from 2001 on. Without this count, a row lost from the table
  // would go unnoticed, because the loop checks just the rows it finds.
  ASSERT_EQ(Expected().size(), 28u);
  for (const auto& [n, utf8] : Expected()) {
    const QByteArray want = win1252::encode(QString::fromUtf8(utf8));
    EXPECT_EQ(Text(n), want) << "message " << n;
  }
}

TEST_F(MessageLibrary, BytesThatMatter) {
  // One byte per accented letter (not UTF-8), trailing blanks kept.
  EXPECT_EQ(Text(1002), QByteArray("La data no \xE9s v\xE0lida"));
  const QByteArray t2005 = Text(2005);
  // 33 visible characters and 11 blanks. The 'à' takes one byte in Windows-1252; in UTF-8 the size
  // would be 45.
  EXPECT_EQ(t2005.size(), 44);
  // Together with the next check this fixes the number of final blanks at exactly eleven.
  EXPECT_TRUE(t2005.endsWith(QByteArray(11, ' ')));
  EXPECT_FALSE(t2005.endsWith(QByteArray(12, ' ')));
  const QByteArray t2018 = Text(2018);
  EXPECT_TRUE(t2018.endsWith(QByteArray("#a\xF1o") + QByteArray(11, ' ')));
  EXPECT_FALSE(t2018.endsWith(QByteArray(12, ' ')));
  EXPECT_TRUE(Text(2026).startsWith("Ha d''introduir Un n\xFAmero"));
  EXPECT_TRUE(Text(2012).contains(" Un "));
  EXPECT_EQ(Text(2017), Text(2019));
  const QByteArray t2009 = Text(2009);
  // The sample address is the last word of the text, so what follows the last blank must hold the
  // '@'.
  const qsizetype at = t2009.lastIndexOf(' ');
  EXPECT_TRUE(t2009.mid(at + 1).contains('@'));
  EXPECT_TRUE(t2009.endsWith(".cat"));
}

TEST_F(MessageLibrary, UnknownNumbersGiveTheEmptyTextNeverNull) {
  // 1000, 1003, 2000 and 2027 lie right beside the two used ranges, where an error of one in a
  // bound would show; the extremes would expose an index computed from the number without a range
  // check.
  for (int32_t n : {0, -1, 1, 1000, 1003, 2000, 2027, 65535, INT32_MIN, INT32_MAX}) {
    const char* p = fn_(n);
    ASSERT_NE(p, nullptr) << n;
    EXPECT_EQ(p[0], '\0') << n;
  }
}

TEST_F(MessageLibrary, PointersStayValidAcrossCalls) {
  const char* first = fn_(2003);
  // A deep copy taken before the other calls, so the later comparison is not between the pointer's
  // text and itself.
  const QByteArray copy(first);
  for (const auto& [n, _] : Expected()) fn_(n);
  fn_(2016);
  fn_(9999);
  EXPECT_EQ(fn_(2003), first);
  EXPECT_EQ(QByteArray(first), copy);
  EXPECT_TRUE(copy.startsWith("El tel\xE8"));
}

// A plain TEST without the fixture: nm reads the file on disk, so the library need not be loadable
// for this check.
TEST(MessageLibraryExports, OnlyDevuelvevalorCat) {
  QProcess nm;
  // -D lists the dynamic symbols, and --defined-only leaves out those the library merely imports
  // from others.
  nm.start(QStringLiteral(VORDA_NM),
           {QStringLiteral("-D"), QStringLiteral("--defined-only"), LibraryPath()});
  ASSERT_TRUE(nm.waitForFinished(30000));
  // The exit status comes first because the exit code means nothing after a crash.
  ASSERT_EQ(nm.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().constData();
  QStringList names;
  for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> cols = line.simplified().split(' ');
    // A line of nm holds address, type and name. The empty piece after the final line break has a
    // single column and is skipped here.
    if (cols.size() >= 3) names << QString::fromLatin1(cols.last());
  }
  EXPECT_EQ(names, QStringList{QStringLiteral("devuelvevalor_cat")}) << names.join(u' ').toStdString();
}

}  // namespace
