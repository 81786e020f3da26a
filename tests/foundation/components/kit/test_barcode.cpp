/*
 * Checks the Code 128 encoder and the barcode pictures drawn from it. Codificar turns a text into
 * symbol values, Modulos expands those into bars and spaces, and ImagenCodigoBarras paints one
 * pixel column per module. The early tests check values and patterns by arithmetic, the middle
 * ones compare pixels with the modules, and the last ones have ZXingReader read saved pictures
 * back, skipping themselves when it is not installed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "foundation/components/kit/UCodbarras.h"
#include "foundation/components/kit/UCode128.h"

using namespace vorda;
using namespace vorda::code128;

namespace {

// Decodes a picture file with an independent reader; the raw bytes it read.
QByteArray Decodificar(const QString& fichero, bool* ok) {
  *ok = false;
  // ok stays false if the reader is absent, takes over 20 seconds or exits with an error, so an
  // empty result can be told from a failed run.
  const QString lector = QStandardPaths::findExecutable(QStringLiteral("ZXingReader"));
  if (lector.isEmpty()) return {};
  QProcess p;
  p.start(lector, {QStringLiteral("-format"), QStringLiteral("Code128"), QStringLiteral("-bytes"),
                   fichero});
  if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return {};
  *ok = true;
  return p.readAllStandardOutput();
}

bool Negro(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

TEST(Code128, CheckCharacterIsTheModulo103Sum) {
  // The start value 103 plus each value times its position: 103 + 49 + 90 + 168 + 68 + 120 = 598,
  // and 598 mod 103 = 83.
  const Simbolo s = Codificar("QMX18");
  EXPECT_EQ(s.control, 83);
  EXPECT_EQ(s.valores, (QList<int>{kStartA, 49, 45, 56, 17, 24, 83, kStop}));
  EXPECT_EQ(s.juego, Juego::A);
  EXPECT_TRUE(s.completo);
}

// A pattern lists run widths, bar first, so even indexes are bars. Each character takes 11 modules
// in six runs; the stop takes 13 in seven. Joining the widths into a key shows that no two values
// share a pattern.
TEST(Code128, PatternTableIsWellFormed) {
  QSet<QString> vistos;
  for (int v = 0; v <= kStop; ++v) {
    const QVector<int> p = Patron(v);
    ASSERT_EQ(p.size(), v == kStop ? 7 : 6) << v;
    int suma = 0, barras = 0;
    QString clave;
    for (int i = 0; i < p.size(); ++i) {
      EXPECT_GE(p[i], 1);
      EXPECT_LE(p[i], 4);
      suma += p[i];
      if (i % 2 == 0) barras += p[i];
      clave += QString::number(p[i]);
    }
    EXPECT_EQ(suma, v == kStop ? 13 : 11) << v;
    EXPECT_EQ(barras % 2, 0) << v;  // bar modules of a character are even
    vistos.insert(clave);
  }
  EXPECT_EQ(vistos.size(), kStop + 1);
  EXPECT_TRUE(Patron(-1).isEmpty());
  EXPECT_TRUE(Patron(107).isEmpty());
}

TEST(Code128, CodeSetFollowsTheText) {
  struct Caso {
    QString texto;
    Juego juego;
    // False when some character had no place in the chosen set and was replaced by a blank.
    bool completo;
  } casos[] = {
      {"QMX18-12345678901234", Juego::A, true},
      {"QMX18-abc123", Juego::B, true},
      {"A\tB", Juego::A, true},          // control characters are set A's own
      {"a\tb", Juego::B, false},         // set B has no tab: a blank
      {QStringLiteral("SOL·1"), Juego::A, false},  // beyond ASCII: a blank
  };
  for (const Caso& c : casos) {
    const Simbolo s = Codificar(c.texto);
    EXPECT_EQ(s.juego, c.juego) << c.texto.toStdString();
    EXPECT_EQ(s.completo, c.completo) << c.texto.toStdString();
    // Start, check and stop are the three extra values. For 20 characters the modules are 11 * 22
    // + 13 = 255.
    EXPECT_EQ(s.valores.size(), c.texto.size() + 3);
    EXPECT_EQ(s.valores.first(), c.juego == Juego::A ? kStartA : kStartB);
    EXPECT_EQ(Modulos(s).size(), 11 * (c.texto.size() + 2) + 13);
  }
  // Index 0 is the start character, so the fourth letter of the text is at index 4.
  EXPECT_EQ(Codificar(QStringLiteral("SOL·1")).valores[4], 0);  // the blank
}

TEST(Code128, TwentyCharactersFitTheFormsPicture) {
  for (const QString& t : {QStringLiteral("QMX18-12345678901234"), QStringLiteral("QMX18-abcdefghijklmn")}) {
    EXPECT_EQ(Modulos(Codificar(t)).size(), 255);
    // Drawn from x = 1, the symbol ends inside the form's 265-pixel picture.
    const QImage img = ImagenCodigoBarras(QSize(265, 37), t);
    // The 255 modules fill columns 1 to 255, which leaves columns 256 to 264 white.
    for (int x = 1 + 255; x < 265; ++x) EXPECT_FALSE(qGray(img.pixel(x, 15)) < 128) << x;
    EXPECT_TRUE(qGray(img.pixel(1 + 254, 15)) < 128);  // the stop's final bar
  }
}

// Bars cover rows 1 to 30. Row 0, rows 31 to 36 and column 0 must stay white, and rows 1, 15 and
// 30 are compared with the modules one by one.
TEST(Barcode, DrawnWithOnePixelModulesThirtyHighAtOneOne) {
  const QString texto = "QMX18-12345678901234";
  const QImage img = ImagenCodigoBarras(QSize(265, 37), texto);
  ASSERT_EQ(img.size(), QSize(265, 37));
  const QVector<bool> m = Modulos(Codificar(texto));
  for (int x = 0; x < 265; ++x) {
    EXPECT_FALSE(Negro(img, x, 0)) << x;
    for (int y = 31; y < 37; ++y) ASSERT_FALSE(Negro(img, x, y)) << x << "," << y;
  }
  for (int y = 0; y < 37; ++y) EXPECT_FALSE(Negro(img, 0, y));
  for (int i = 0; i < m.size(); ++i)
    for (int y : {1, 15, 30}) ASSERT_EQ(Negro(img, 1 + i, y), m[i]) << i << "," << y;
  for (int x = 1 + int(m.size()); x < 265; ++x) EXPECT_FALSE(Negro(img, x, 10));
}

TEST(Barcode, DrawingTwiceLeavesOnlyTheSecondSymbol) {
  QLabel imagen;
  imagen.resize(265, 37);
  EXPECT_TRUE(DibujarCodigoBarras(&imagen, "QMX18-12345678901234"));
  // Shorter than the first text, so bars left over from it would show to the right of the new
  // symbol.
  EXPECT_TRUE(DibujarCodigoBarras(&imagen, "QMX18-1"));
  EXPECT_EQ(TextoCodigoBarras(), "QMX18-1");
  // QImage compares formats as well as pixels, hence the conversion before the comparison.
  const QImage vista = imagen.pixmap().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(vista, ImagenCodigoBarras(QSize(265, 37), "QMX18-1"));
  // The print picture: 300 x 37, the same symbol.
  QLabel impreso;
  impreso.resize(300, 37);
  DibujarCodigoBarras(&impreso, "QMX18-1");
  EXPECT_EQ(impreso.pixmap().size(), QSize(300, 37));
  // The return value tells whether the whole text could be encoded; Ç lies outside ASCII.
  EXPECT_FALSE(DibujarCodigoBarras(&impreso, QStringLiteral("QMX18-Ç1")));
}

TEST(Barcode, AnIndependentReaderReadsTheTextBack) {
  if (QStandardPaths::findExecutable("ZXingReader").isEmpty())
    GTEST_SKIP() << "ZXingReader (zxing-cpp-tools) is not installed";
  QTemporaryDir dir;
  struct Caso {
    QString texto;
    int ancho;
  } casos[] = {
      {"QMX18-12345678901234", 265},
      {"QMX18-abcdefghijklmn", 265},
      {"QMX18-Sol-licitud-7", 300},
  };
  for (const Caso& c : casos) {
    const QImage img = ImagenCodigoBarras(QSize(c.ancho, 37), c.texto);
    const QString jpg = dir.filePath("codigobarras.jpg"), png = dir.filePath("codigobarras.png");
    ASSERT_TRUE(GuardarCodigoBarrasJPG(img, jpg));
    ASSERT_TRUE(img.save(png, "PNG"));
    EXPECT_TRUE(CodigoBarrasJPG(img).startsWith("\xFF\xD8"));  // a JPEG stream
    // JPEG is lossy and blurs bar edges, so it is read as well as the exact PNG.
    for (const QString& f : {png, jpg}) {
      bool ok = false;
      const QByteArray leido = Decodificar(f, &ok);
      EXPECT_TRUE(ok) << f.toStdString();
      EXPECT_EQ(leido.toStdString(), c.texto.toStdString()) << f.toStdString();
    }
  }
}

TEST(Barcode, EveryDataCharacterOfBothSetsReadsBack) {
  if (QStandardPaths::findExecutable("ZXingReader").isEmpty())
    GTEST_SKIP() << "ZXingReader (zxing-cpp-tools) is not installed";
  QTemporaryDir dir;
  // The lowercase letters in b call for set B and the control characters in a call for set A, so
  // the two texts cover both tables. Character 0 is left out.
  QString b, a;
  for (int c = 32; c < 127; ++c) b += QChar(c);       // set B values 0..94
  for (int c = 1; c < 32; ++c) a += QChar(c);         // set A values 65..95
  a += QStringLiteral("ABC");
  for (const QString& texto : {b, a}) {
    // The symbol needs 11 * (n + 2) + 13 modules, so this width leaves 18 spare: for the 95
    // characters of b, 1098 pixels against 1080.
    const QImage img = ImagenCodigoBarras(QSize(20 + 11 * (int(texto.size()) + 3), 37), texto);
    const QString png = dir.filePath("todos.png");
    ASSERT_TRUE(img.save(png, "PNG"));
    bool ok = false;
    const QByteArray leido = Decodificar(png, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(leido, texto.toLatin1());
  }
}

}  // namespace
