/*
 * Exercises the Base64 and zlib helpers on strings, open devices and files, mostly by comparing
 * them with a second implementation. Base64 results are held against literal texts and Qt's own
 * encoder, compressed data against Qt's qUncompress and a direct call to zlib. The B64 forms of
 * compression are the plain ones followed by the standard alphabet, so a fault in the first Base64
 * tests shows up again in the zlib tests. Failures are expected as typed exceptions: ErrorZLib for
 * bad data, ErrorStream for a stream not at its start and ErrorFichero for a file that cannot be
 * read.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <random>
#include <zlib.h>

#include "foundation/DIMime.h"
#include "foundation/UFicheros.h"
#include "foundation/UUtilB64.h"
#include "imprimir_qt.h"

using namespace vorda;

namespace {

// Each round appends the 256 byte values in order, so with two or more rounds 0xFF is followed by
// 0x00. NUL is among them, which catches code that treats the data as a C string.
QByteArray todosLosBytes(int vueltas = 1) {
  QByteArray b;
  for (int v = 0; v < vueltas; ++v)
    for (int i = 0; i < 256; ++i) b.append(char(i));
  return b;
}

}  // namespace

TEST(Base64, EncodesBothAlphabets) {
  // The alternative alphabet differs in three characters: '-' for '+', '*' for '/' and '.' for the
  // '=' padding. The bytes FB FF therefore read "+/8=" in one and "-*8." in the other.
  struct Caso { QByteArray in; const char* std; const char* alt; };
  const Caso casos[] = {
      {"", "", ""},
      {"abc", "YWJj", "YWJj"},
      {"\xFB", "+w==", "-w.."},
      {"\xFB\xFF", "+/8=", "-*8."},
      {"\xFB\xFF\xBF", "+/+/", "-*-*"},
      {"f", "Zg==", "Zg.."},
      {"fo", "Zm8=", "Zm8."},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
      {QByteArray("\0\0\0\0", 4), "AAAAAA==", "AAAAAA.."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.std);
    EXPECT_EQ(CodificarB64(c.in), QByteArray(c.std));
    EXPECT_EQ(CodificarB64Alt(c.in), QByteArray(c.alt));
  }
}

TEST(Base64, StandardMatchesQtForEveryLengthAndByte) {
  const QByteArray all = todosLosBytes(3);
  for (qsizetype n = 0; n < 70; ++n) {
    const QByteArray in = all.mid(200 - n, n);  // crosses 0xFF/0x00
    const QByteArray enc = CodificarB64(in);
    // Three bytes give four characters, and a started group counts as a whole one: 4 bytes give 4
    // * (6 / 3) = 8 characters.
    ASSERT_EQ(enc.size(), 4 * ((n + 2) / 3));
    ASSERT_EQ(enc, in.toBase64()) << n;
    ASSERT_EQ(DecodificarB64(enc), in) << n;
    // The longest input here, 69 bytes, encodes to 92 characters, which is past the usual
    // 76-column MIME wrap and must still come out as one line.
    ASSERT_FALSE(enc.contains('\n'));
  }
  EXPECT_EQ(DecodificarB64(CodificarB64(all)), all);
}

TEST(Base64, TolerantDecoder) {
  // Characters outside the alphabet are dropped before the values are grouped in fours, so breaks
  // and symbols may fall inside a group. Padding is not required, because the number of values
  // left over decides how many bytes end the output.
  struct Caso { QByteArray in; QByteArray out; };
  const Caso casos[] = {
      {"YW\r\nJj", "abc"},
      {" Y W J j ", "abc"},
      {"YQ", "a"},        // two values left: one byte
      {"YWI", "ab"},      // three values left: two bytes
      {"Y", ""},          // one value left: nothing
      {"", ""},
      {"====", ""},
      {"Zm9v\nYmFy\n", "foobar"},
      {"YWJj!@#$%^&()", "abc"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.in.constData());
    EXPECT_EQ(DecodificarB64(c.in), c.out);
  }
  // The variant's characters are skipped: its texts do not round-trip.
  const QByteArray v = CodificarB64Alt("\xFB\xFF");
  EXPECT_EQ(v, "-*8.");
  EXPECT_NE(DecodificarB64(v), QByteArray("\xFB\xFF"));
  EXPECT_EQ(DecodificarB64(v), QByteArray());  // only '8' survives: one value gives nothing
  // In Latin-1 'é' is the single byte 0xE9, so this checks that bytes above 0x7F are skipped too.
  EXPECT_EQ(DecodificarB64(QStringLiteral("YW\u00e9Jj").toLatin1()), QByteArray("abc"));
}

TEST(Base64, StreamHelpersKeepEveryByteAndPosition) {
  const QByteArray data = todosLosBytes(2);
  QBuffer s;
  CadenaAStream(s, data);
  EXPECT_TRUE(s.isOpen());
  EXPECT_EQ(s.pos(), 0);
  EXPECT_EQ(s.size(), data.size());
  // Moving off the start shows that the readers take the whole content whatever the position is,
  // and leave the stream back at 0.
  s.seek(17);
  EXPECT_EQ(StreamACadena(s), data);
  EXPECT_EQ(s.pos(), 0);
  s.seek(5);
  EXPECT_EQ(StreamAB64(s), data.toBase64());
  EXPECT_EQ(s.pos(), 0);
  EXPECT_EQ(StreamAB64Alt(s), CodificarB64Alt(data));

  // Replacing a longer content leaves nothing of it behind.
  CadenaAStream(s, "xy");
  EXPECT_EQ(StreamACadena(s), "xy");
  B64AStream("YW\nJj", s);
  EXPECT_EQ(s.size(), 3);
  EXPECT_EQ(s.pos(), 0);
  // readAll starts at the current position, so it yields the three decoded bytes only because
  // B64AStream left the stream at 0.
  EXPECT_EQ(s.readAll(), "abc");
  EXPECT_EQ(CadenaAB64("abc"), "YWJj");
}

TEST(Zlib, EmptyInputIsAValidEightByteStream) {
  const QByteArray z = ComprimirCadena("");
  // The eight bytes are the two of the header, two for an empty deflate block and four of
  // Adler-32.
  ASSERT_EQ(z.size(), 8);
  EXPECT_EQ(uchar(z[0]), 0x78);  // zlib header, not gzip or raw deflate
  EXPECT_EQ(uchar(z[1]), 0x9C);  // default level
  auto s = DescomprimirB64(CodificarB64(z));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->size(), 0);
  EXPECT_TRUE(s->isOpen());
}

TEST(Zlib, RoundTripsAtDefaultLevel) {
  QByteArray big;
  // The largest product, 19999 * 7919, is about 158 million and fits an int. The numbers start
  // over after 10007 terms, so the text is long and compressible without being trivial.
  for (int i = 0; i < 20000; ++i) big += QByteArray::number(i * 7919 % 10007) + ';';
  const QByteArray casos[] = {QByteArray("a"), todosLosBytes(5), big};
  for (const auto& in : casos) {
    const QByteArray z = ComprimirCadena(in);
    EXPECT_EQ(uchar(z[0]), 0x78);
    EXPECT_EQ(uchar(z[1]), 0x9C);
    EXPECT_EQ(DescomprimirCadena(z), in);
    EXPECT_EQ(ComprimirCadenaB64(in), CodificarB64(z));
    auto s = DescomprimirB64(ComprimirCadenaB64(in));
    EXPECT_EQ(s->pos(), 0);
    EXPECT_EQ(s->readAll(), in);
  }
  // Qt's qUncompress wants a length prefix; feeding it our stream checks interoperability.
  QByteArray prefixed(4, '\0');
  const quint32 n = quint32(big.size());
  // The length goes in front as four bytes, highest first. A zlib stream does not store its
  // inflated size, so Qt needs it from outside.
  prefixed[0] = char(n >> 24); prefixed[1] = char(n >> 16); prefixed[2] = char(n >> 8); prefixed[3] = char(n);
  EXPECT_EQ(qUncompress(prefixed + ComprimirCadena(big)), big);
}

TEST(Zlib, CorruptInputRaisesWithZlibMessage) {
  const QByteArray prefix = "Error al descomprimir cadena ZLIB:";
  const QByteArray bueno = ComprimirCadena(todosLosBytes(4));
  QByteArray dañado = bueno;
  // The XOR is certain to change the byte. What zlib reports depends on where the damage falls, so
  // that case has no fixed message and only the shape of the text is checked.
  dañado[bueno.size() / 2] = char(dañado[bueno.size() / 2] ^ 0x55);
  QByteArray adler = bueno;
  // The last byte belongs to the Adler-32, so the data inflates completely and only the final
  // comparison fails.
  adler[adler.size() - 1] = char(adler[adler.size() - 1] ^ 1);
  struct Caso { QByteArray b64; const char* zmsg; };
  const Caso casos[] = {
      {"no es base64 de res", nullptr},
      {CodificarB64("\x1f\x8b\x08\x00gzip"), "incorrect header check"},
      {CodificarB64(bueno.left(bueno.size() - 6)), "buffer error"},
      {CodificarB64(adler), "incorrect data check"},
      {CodificarB64(dañado), nullptr},
      {"", "buffer error"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.b64.left(40).constData());
    try {
      DescomprimirB64(c.b64);
      ADD_FAILURE() << "no exception";
    } catch (const ErrorZLib& e) {
      const QByteArray what = e.what();
      EXPECT_TRUE(what.startsWith(prefix)) << what.constData();
      EXPECT_GT(what.size(), prefix.size()) << "zlib message missing";
      // The zlib message follows the colon directly, with no space; the exact comparison below
      // relies on that.
      EXPECT_NE(what.at(prefix.size()), ' ');
      if (c.zmsg) {
        EXPECT_EQ(what.mid(prefix.size()), QByteArray(c.zmsg));
      }
    }
  }
}

TEST(Zlib, StreamAndFileForms) {
  const QByteArray data = todosLosBytes(3);
  QBuffer s;
  CadenaAStream(s, data);
  const QByteArray b64 = ComprimirStreamB64(s);
  EXPECT_EQ(DescomprimirB64(b64)->readAll(), data);
  s.seek(1);
  // Unlike StreamAB64, which rewinds by itself, the compressing form refuses a stream that is not
  // at position 0.
  EXPECT_THROW(ComprimirStreamB64(s), ErrorStream);

  QTemporaryDir dir;
  const QString ruta = dir.filePath("anexo.pdf");
  EscribirArchivoAtomico(ruta, data);
  EXPECT_EQ(ComprimirFicheroB64(ruta), ComprimirCadenaB64(data));
  EXPECT_THROW(ComprimirFicheroB64(dir.filePath("no_hi_es.pdf")), ErrorFichero);
}

TEST(Zlib, LargeInputsCompressedInPiecesAreOneStreamAtTheDefaultLevel) {
  // Sizes around the piece boundaries, text that refers back across them, and random
  // bytes that do not compress.
  std::mt19937 azar(7);
  // The generator has a fixed seed and is shared by the calls, so the cases differ from one
  // another but are the same on each run.
  auto aleatorio = [&](qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b) c = char(azar());
    return b;
  };
  QByteArray texto;
  while (texto.size() < (5 << 20)) texto += "Memòria del projecte, fila " + QByteArray::number(texto.size() % 9973) + ";\n";
  const QByteArray casos[] = {aleatorio((2 << 20) - 1), aleatorio(2 << 20), aleatorio((3 << 20) + 17),
                              texto, texto.left((4 << 20) + 1)};
  for (const QByteArray& in : casos) {
    SCOPED_TRACE(in.size());
    const QByteArray z = ComprimirCadena(in);
    EXPECT_EQ(uchar(z[0]), 0x78);
    EXPECT_EQ(uchar(z[1]), 0x9C);
    EXPECT_TRUE(DescomprimirCadena(z) == in);
    // zlib itself reads it as one stream to its end, Adler-32 checked.
    QByteArray prefijo(4, '\0');
    for (int i = 0; i < 4; ++i) prefijo[i] = char(quint32(in.size()) >> (24 - 8 * i));
    EXPECT_TRUE(qUncompress(prefijo + z) == in);
    // About as small as one pass makes it: the window carries across the pieces.
    uLongf largo = compressBound(uLong(in.size()));
    QByteArray uno(qsizetype(largo), Qt::Uninitialized);
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(uno.data()), &largo, reinterpret_cast<const Bytef*>(in.constData()),
                        uLong(in.size()), Z_DEFAULT_COMPRESSION), Z_OK);
    // The allowance is one percent plus 64 bytes: where a single pass gives 1,000,000 bytes, up to
    // 1,010,064 are accepted.
    EXPECT_LE(z.size(), qsizetype(largo) + qsizetype(largo) / 100 + 64);
  }
  // A changed byte of the data or of the checksum is caught.
  QByteArray z = ComprimirCadena(texto);
  z[z.size() - 1] = char(z[z.size() - 1] ^ 1);
  EXPECT_THROW(DescomprimirCadena(z), std::exception);
}
