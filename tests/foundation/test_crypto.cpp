/*
 * Pins down the enciphered format byte by byte and checks that TCrypto and the file helpers keep
 * to it. The output is an 8-byte salt, a 16-byte IV and a ciphertext as long as the plaintext; the
 * key is the SHA-256 of the salt followed by the phrase. Whole blocks go through AES-256 in CBC
 * mode and a shorter tail is XORed with the encryption of the last cipher block. The expected
 * bytes are rebuilt here from OpenSSL primitives, with fixed salt and IV where an exact comparison
 * is needed. Later tests cover the padded variant, digests, files and the Windows-1252 conversion.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/UCodepage.h"
#include "foundation/UFicheros.h"
#include "foundation/UTCrypto.h"
#include "LimiteEscritura.h"

using vorda::TCrypto;

namespace {

// The data is the same on each run. The i >> 8 term keeps it from repeating every 256 bytes: with
// seed 7, byte 0 is 119 and byte 256 is 120, so blocks put in the wrong place are noticed.
QByteArray bytes(qsizetype n, int seed = 7) {
  QByteArray b(n, '\0');
  for (qsizetype i = 0; i < n; ++i) b[i] = static_cast<char>((i * 131 + seed * 17 + (i >> 8)) & 0xFF);
  return b;
}

// Runs one OpenSSL cipher with no padding, so ECB and CBC input must be a multiple of 16 bytes,
// while CFB takes any length. An empty IV is passed as null, for ECB.
QByteArray evp(const EVP_CIPHER* c, const QByteArray& key, const QByteArray& iv, const QByteArray& in) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  QByteArray out(in.size() + 32, '\0');
  int l1 = 0, l2 = 0;
  EVP_EncryptInit_ex(ctx, c, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                     iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.constData()));
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &l1,
                    reinterpret_cast<const unsigned char*>(in.constData()), int(in.size()));
  // The final call writes after the bytes already produced, and the buffer is then cut to the sum
  // of both counts.
  EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + l1, &l2);
  EVP_CIPHER_CTX_free(ctx);
  out.truncate(l1 + l2);
  return out;
}

QByteArray sha256(const QByteArray& b) {
  // HashSHA256 returns hexadecimal text, and the cipher key has to be the 32 raw bytes.
  return QByteArray::fromHex(TCrypto::HashSHA256(b).toLatin1());
}

// The format computed the long way: CBC one block at a time with the ECB primitive, and
// the tail as one CFB-128 step from the last cipher block (an independent formulation).
QByteArray reference(const QByteArray& phrase, const QByteArray& salt, const QByteArray& iv,
                     const QByteArray& plain) {
  const QByteArray key = sha256(salt + phrase);
  QByteArray out = salt + iv;
  QByteArray cv = iv;
  qsizetype i = 0;
  // cv holds the previous cipher block, starting as the IV. For 17 bytes the loop runs once and
  // leaves one byte for the CFB step; for 16 it leaves none and no padding block is added.
  for (; i + 16 <= plain.size(); i += 16) {
    QByteArray block = plain.mid(i, 16);
    for (int k = 0; k < 16; ++k) block[k] = char(block[k] ^ cv[k]);
    cv = evp(EVP_aes_256_ecb(), key, {}, block);
    out += cv;
  }
  if (i < plain.size()) out += evp(EVP_aes_256_cfb128(), key, cv, plain.mid(i));
  return out;
}

const QByteArray kSalt = QByteArray::fromHex("0011223344556677");
const QByteArray kIV = QByteArray::fromHex("8899AABBCCDDEEFF0123456789ABCDEF");

}  // namespace

TEST(Crypto, BuildPassphraseIsFiftyWindows1252Bytes) {
  const QByteArray p = TCrypto::FraseDelPrograma();
  EXPECT_EQ(p.size(), 50);
  int high = 0;
  // The cast matters: where char is signed, bytes from 0x80 up are negative and the comparison
  // would never hold.
  for (char c : p) high += static_cast<unsigned char>(c) >= 0x80;
  EXPECT_EQ(high, 2);
}

TEST(Crypto, FormatMatchesIndependentComputation) {
  const TCrypto c;
  // The lengths sit on both sides of the block size and include empty input, several 8192-byte
  // stretches with a 7-byte tail, and one stretch plus exactly one block.
  for (qsizetype n : {0, 1, 15, 16, 17, 31, 32, 8192 * 3 + 7, 8192 + 16}) {
    SCOPED_TRACE(n);
    const QByteArray plain = bytes(n);
    const QByteArray enc = c.EncriptarConSalIV(plain, kSalt, kIV);
    ASSERT_EQ(enc.size(), n + 24);
    EXPECT_EQ(enc, reference(TCrypto::FraseDelPrograma(), kSalt, kIV, plain));
    EXPECT_EQ(c.DesencriptarStream(enc), plain);
    const QByteArray random = c.EncriptarStream(plain);
    EXPECT_EQ(random.size(), n + 24);
    EXPECT_EQ(c.DesencriptarStream(random), plain);
  }
}

// Large inputs are deciphered in runs side by side: every run boundary must chain right,
// for run counts from two up, with a tail and from a position.
TEST(Crypto, LargeInputsDecipherAcrossRunBoundaries) {
  const TCrypto c;
  const QByteArray key = sha256(kSalt + TCrypto::FraseDelPrograma());
  // The sizes are 8 MiB with no tail, 13 MiB plus three blocks and 5 bytes, and 40 MiB with a tail
  // of 9 bytes.
  for (qsizetype n : {qsizetype{8} << 20, (qsizetype{13} << 20) + 16 * 3 + 5, (qsizetype{40} << 20) + 9}) {
    SCOPED_TRACE(n);
    const QByteArray plain = bytes(n);
    const QByteArray enc = c.EncriptarConSalIV(plain, kSalt, kIV);
    // OpenSSL's unpadded CBC only takes whole blocks, so the direct comparison leaves out the last
    // n % 16 bytes; the deciphering below covers those.
    const qsizetype full = n - n % 16;
    ASSERT_EQ(enc.mid(24, full), evp(EVP_aes_256_cbc(), key, kIV, plain.left(full)));
    EXPECT_TRUE(c.DesencriptarStream(enc) == plain);
    // With three bytes in front, the salt, the IV and the run boundaries all shift, so offsets
    // must be counted from the given position.
    EXPECT_TRUE(c.DesencriptarStream("xyz" + enc, 3) == plain);
  }
}

TEST(Crypto, ShortPlaintextIsXoredWithEncryptedIV) {
  const TCrypto c;
  const QByteArray plain("abc");
  const QByteArray enc = c.EncriptarConSalIV(plain, kSalt, kIV);
  // With less than one block there is no cipher block yet, so the key stream for the tail is the
  // encrypted IV itself.
  const QByteArray k = evp(EVP_aes_256_ecb(), sha256(kSalt + TCrypto::FraseDelPrograma()), {}, kIV);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(char(plain[i] ^ k[i]), enc[24 + i]);
}

TEST(Crypto, EachEncryptionDrawsNewSaltAndIV) {
  const TCrypto c;
  EXPECT_NE(c.EncriptarStream("same text"), c.EncriptarStream("same text"));
}

TEST(Crypto, WrongPhraseGivesGarbageNotError) {
  const QByteArray enc = TCrypto().EncriptarStream("secret text here");
  const QByteArray other = TCrypto(QByteArray("another phrase")).DesencriptarStream(enc);
  // The text is exactly one block. The length comes from the input alone, so a wrong phrase still
  // gives 16 bytes, and callers must recognise bad content by other means.
  EXPECT_EQ(other.size(), 16);
  EXPECT_NE(other, QByteArray("secret text here"));
}

TEST(Crypto, DecipherFromPositionAndShortInput) {
  const TCrypto c;
  const QByteArray enc = c.EncriptarStream("hola");
  EXPECT_EQ(c.DesencriptarStream(QByteArray("XYZ") + enc, 3), QByteArray("hola"));
  // Salt and IV alone are a valid empty message; one byte less is not a complete header and
  // throws.
  EXPECT_TRUE(c.DesencriptarStream(enc.left(24)).isEmpty());
  EXPECT_THROW(c.DesencriptarStream(enc.left(23)), vorda::ErrorCrypto);
}

TEST(Crypto, Padding) {
  EXPECT_EQ(TCrypto::Rellenar(QByteArray(16, 'a')).size(), 32);
  EXPECT_EQ(TCrypto::Rellenar(QByteArray(16, 'a')).back(), char(16));
  EXPECT_EQ(TCrypto::Rellenar(QByteArray(5, 'a')), QByteArray(5, 'a') + QByteArray(11, char(11)));
  // Padding is added even when the length is already a multiple of 16, so an empty input becomes a
  // full block of sixteens.
  EXPECT_EQ(TCrypto::Rellenar({}), QByteArray(16, char(16)));
  // A last byte of 0, or of 17 as in the next case, cannot be a padding count, so the data comes
  // back unchanged.
  EXPECT_EQ(TCrypto::QuitarRelleno(QByteArray("abc\0", 4)), QByteArray("abc\0", 4));
  EXPECT_EQ(TCrypto::QuitarRelleno(QByteArray("abc\x11")), QByteArray("abc\x11"));
  EXPECT_EQ(TCrypto::QuitarRelleno(QByteArray(20, 'x') + QByteArray(16, char(16))), QByteArray(20, 'x'));
  // The count of 16 is valid but larger than the three bytes present, and the result is empty
  // rather than an error.
  EXPECT_EQ(TCrypto::QuitarRelleno(QByteArray(3, char(16))), QByteArray());

  const TCrypto c;
  for (qsizetype n : {0, 1, 15, 16, 33}) {
    const QByteArray plain = bytes(n);
    auto enc = c.EncriptarStreamRelleno(plain);
    ASSERT_TRUE(enc);
    // The padded length is the next multiple of 16 strictly above n: 15 bytes give 24 + 16 = 40
    // and 16 give 24 + 32 = 56.
    EXPECT_EQ(enc->size(), 24 + (n / 16 + 1) * 16);
    auto dec = c.DesencriptarStreamRelleno(*enc);
    ASSERT_TRUE(dec);
    EXPECT_EQ(*dec, plain);
  }
  // Here short input gives an empty optional, whereas DesencriptarStream throws for it.
  EXPECT_FALSE(c.DesencriptarStreamRelleno(QByteArray(10, 'x')));
}

TEST(Crypto, Digests) {
  EXPECT_EQ(TCrypto::HashSHA256(QStringLiteral("abc")),
            "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
  EXPECT_EQ(TCrypto::HashSHA256(QString()).size(), 64);
  // The text is hashed as Windows-1252: "€" is the single byte 0x80.
  EXPECT_EQ(TCrypto::HashSHA256(QString(QChar(0x20AC))), TCrypto::HashSHA256(QByteArray("\x80")));
  EXPECT_EQ(TCrypto::HashMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  // Leading zeros of the digest are dropped, so this text has 31 digits and the next one 30. Code
  // that compares these digests must not expect 32.
  EXPECT_EQ(TCrypto::HashMD5("27"), "2E74F10E0327AD868D138F2B4FDD6F0");
  EXPECT_EQ(TCrypto::HashMD5("168"), "6F52E9102A8D3BE2FE5614F42BA989");
  // The second argument is the position where hashing starts, so the "xx" is left out.
  EXPECT_EQ(TCrypto::HashMD5("xx168", 2), "6F52E9102A8D3BE2FE5614F42BA989");
}

TEST(Crypto, FilesInPlaceAndInMemory) {
  QTemporaryDir dir;
  const QString f = dir.filePath("dades.bd");
  const QByteArray plain = bytes(8192 * 2 + 3);
  QFile out(f);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(plain);
  out.close();
  const TCrypto c;
  // Source and target are the same file, so the source must be read completely before the target
  // is replaced.
  EXPECT_TRUE(c.EncriptarFichero(f, f));
  EXPECT_EQ(QFileInfo(f).size(), plain.size() + 24);
  EXPECT_EQ(vorda::LeerArchivoCifrado(f), plain);
  EXPECT_TRUE(c.DesencriptarFichero(f, f));
  EXPECT_EQ(vorda::LeerArchivoEntero(f), plain);
  EXPECT_THROW(c.EncriptarFichero(dir.filePath("missing"), f), vorda::ErrorCrypto);
  EXPECT_EQ(vorda::LeerArchivoEntero(f), plain);  // a failed source leaves the target alone
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"dades.bd"});
}

TEST(Crypto, FailedWriteKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString f = dir.filePath("sol.kst");
  vorda::EscribirArchivoCifrado(f, "old content");
  const QByteArray before = vorda::LeerArchivoEntero(f);

  {
    // The limit ends with this block, so the old file is then read back without it.
    const vorda::test::LimiteEscritura limite(4096);
    EXPECT_THROW(vorda::EscribirArchivoCifrado(f, QByteArray(100000, 'n')), vorda::ErrorFichero);
  }

  EXPECT_EQ(vorda::LeerArchivoEntero(f), before);
  EXPECT_EQ(vorda::LeerArchivoCifrado(f), QByteArray("old content"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"sol.kst"});
}

TEST(Codepage, Windows1252) {
  EXPECT_EQ(win1252::encode(QString::fromUtf8("€·òÀ")), QByteArray("\x80\xB7\xF2\xC0"));
  EXPECT_EQ(win1252::decode(QByteArray("\x80\x92\x9F\xB7")), QString::fromUtf8("€’Ÿ·"));
  // Unassigned bytes survive a round trip.
  const QByteArray all = [] { QByteArray b; for (int i = 0; i < 256; ++i) b.append(char(i)); return b; }();
  // Decoding has to give each unassigned byte, such as 0x81, a character of its own that encode
  // maps back.
  EXPECT_EQ(win1252::encode(win1252::decode(all)), all);
  // Characters outside the code page become one substitute each, never an error.
  EXPECT_EQ(win1252::encode(QString::fromUtf8("a\u0100b😀c")), QByteArray("a?b?c"));
  EXPECT_FALSE(win1252::representable(QString::fromUtf8("\u0100")));
  EXPECT_TRUE(win1252::representable(QString::fromUtf8("Sol·licituds €")));
}
