// The message lookup needs the library beside the program; its texts come back decoded.
#include <gtest/gtest.h>

#include "PrintQt.h"

#include <QFile>

#include "foundation/UErrores.h"
#include "foundation/validation/UMensajes.h"
#include "support/TestSupport.h"

namespace {

using vorda::ObtenerMensajeError;

const QString kCat = QStringLiteral("cat");
const QString kEs = QStringLiteral("es");

// A program folder holding a copy of the built message library.
struct FolderWithLibrary {
  vorda::test::ProgramFolder folder;
  // Reports a failed copy with ADD_FAILURE because a fatal assertion cannot be used in a
  // constructor; the test then goes on without the library.
  FolderWithLibrary() {
    const QString built = vorda::test::BuiltProgramFolder() + QStringLiteral("libFalcor_ca.so");
    if (!QFile::copy(built, folder.file(QStringLiteral("libFalcor_ca.so"))))
      ADD_FAILURE() << "cannot copy " << built.toStdString();
  }
};

TEST(ObtenerMensajeError, CatalanTextsFromTheLibrary) {
  FolderWithLibrary f;
  EXPECT_EQ(ObtenerMensajeError(QStringLiteral("2003"), kCat),
            QStringLiteral("El telèfon s'ha d'introduir amb 9 dígits i sense espais intermedis"));
  EXPECT_EQ(ObtenerMensajeError(QStringLiteral("1002"), kCat), QStringLiteral("La data no és vàlida"));
  // Compared by its start and length only: the 33 characters below plus 11 more. "#año" comes back
  // as it is, not replaced by a year.
  const QString t2018 = ObtenerMensajeError(QStringLiteral("2018"), kCat);
  EXPECT_TRUE(t2018.startsWith(QStringLiteral("L'any no pot ser posterior a #año")));
  EXPECT_EQ(t2018.size(), 44);
  EXPECT_EQ(ObtenerMensajeError(QStringLiteral("2026"), kCat),
            QStringLiteral("Ha d''introduir Un número de la seguretat social vàlid"));
  // Unknown codes give empty text, not an exception.
  EXPECT_EQ(ObtenerMensajeError(QStringLiteral("9999"), kCat), QString());
  EXPECT_EQ(ObtenerMensajeError(QStringLiteral("0"), kCat), QString());
}

TEST(ObtenerMensajeError, CatalanLibraryMissingFromTheProgramFolder) {
  vorda::test::ProgramFolder folder;
  EXPECT_EQ(ObtenerMensajeError(QStringLiteral("2003"), kCat),
            QStringLiteral("No es troba la llibrería Falcor_ca.dll"));
  // Removed while the program runs: noticed at the next lookup.
  FolderWithLibrary f;
  // A lookup that succeeds first, so that a library kept from it would show once the file is gone.
  ASSERT_FALSE(ObtenerMensajeError(QStringLiteral("2003"), kCat).startsWith(u"No es troba"));
  ASSERT_TRUE(QFile::remove(f.folder.file(QStringLiteral("libFalcor_ca.so"))));
  EXPECT_EQ(ObtenerMensajeError(QStringLiteral("2003"), kCat),
            QStringLiteral("No es troba la llibrería Falcor_ca.dll"));
}

TEST(ObtenerMensajeError, SpanishHasNoTexts) {
  FolderWithLibrary f;
  EXPECT_EQ(ObtenerMensajeError(QStringLiteral("2003"), kEs),
            QStringLiteral("No se encuentra la libreria Falcor_sp.dll"));
  // An empty file cannot be loaded as a library, yet it changes the answer, so for Spanish the
  // presence of the file is what counts.
  vorda::test::WriteFile(f.folder.file(QStringLiteral("libFalcor_sp.so")), QByteArray());
  EXPECT_EQ(ObtenerMensajeError(QStringLiteral("2003"), kEs), QStringLiteral("No Definido"));
}

TEST(ObtenerMensajeError, OtherLanguages) {
  FolderWithLibrary f;
  // Language codes must match exactly in lower case; anything else gives a text, not an exception.
  for (const char* idioma : {"CAT", "en", "", "Cat", "ES"})
    EXPECT_EQ(ObtenerMensajeError(QStringLiteral("2003"), QString::fromLatin1(idioma)),
              QStringLiteral("Idioma no definido.")) << idioma;
}

TEST(ObtenerMensajeError, ACodeThatIsNotANumberRaises) {
  FolderWithLibrary f;
  try {
    // The library is in place, so the missing library text cannot hide the bad code. The whole
    // code must be a number: it is not cut to its leading 20.
    ObtenerMensajeError(QStringLiteral("20a3"), kCat);
    ADD_FAILURE() << "no exception";
  } catch (const vorda::EConversion& e) {
    EXPECT_STREQ(e.what(), "1001");
  }
}

}  // namespace
