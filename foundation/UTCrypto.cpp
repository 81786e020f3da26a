/*
 * Turns byte arrays into salted, enciphered ones and back, and computes hex digests. Enciphering
 * draws a new salt and IV, hashes the salt with the phrase into a key, stores salt and IV in the
 * clear at the front, and runs the body through procesar: CBC for the full blocks, a key stream
 * for the tail. Deciphering takes salt and IV from the front and follows the same path, with large
 * bodies split over threads. The file functions put these steps between a whole-file read and an
 * atomic write.
 */
#include "foundation/UTCrypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "foundation/UCodepage.h"
#include "foundation/UFicheros.h"
#include "foundation/UParalelo.h"
#include "vorda_build_config.h"

namespace vorda {
namespace {

using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CtxPtr nuevoContexto() {
  CtxPtr ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) throw ErrorCrypto("No es pot crear el xifrador");
  return ctx;
}

QByteArray aleatorio(int n) {
  QByteArray b(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), n) != 1)
    throw ErrorCrypto("No es poden obtenir bytes aleatoris");
  return b;
}

// An output buffer. Large ones ask for huge pages: faulting in a fresh 64 MiB buffer page
// by page otherwise costs more than deciphering it.
QByteArray salida(qsizetype n) {
  // Left uninitialised because the callers copy in the header and procesar writes each byte after
  // it.
  QByteArray b(n, Qt::Uninitialized);
#ifdef __linux__
  constexpr std::uintptr_t kHuge = 2 * 1024 * 1024;
  // From 4 MiB up, a buffer holds at least one whole aligned huge page wherever it starts.
  if (n >= 2 * static_cast<qsizetype>(kHuge)) {
    // The start is rounded up and the end down, so the advice never reaches memory outside the
    // buffer. A 5 MiB buffer starting 1 MiB past a boundary gets it for 4 MiB.
    const auto ini = (reinterpret_cast<std::uintptr_t>(b.data()) + kHuge - 1) & ~(kHuge - 1);
    const auto fin = (reinterpret_cast<std::uintptr_t>(b.data()) + n) & ~(kHuge - 1);
    if (fin > ini) madvise(reinterpret_cast<void*>(ini), fin - ini, MADV_HUGEPAGE);  // a hint only
  }
#endif
  return b;
}

const unsigned char* u(const QByteArray& b) {
  return reinterpret_cast<const unsigned char*>(b.constData());
}
unsigned char* u(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }

// AES-encrypt of one block: the key stream of the partial-block rule.
QByteArray bloqueCifrado(const QByteArray& key, const unsigned char* cv) {
  CtxPtr ctx = nuevoContexto();
  // EVP_EncryptUpdate may in general write up to a block more than its input, hence 32 bytes of
  // room for 16.
  QByteArray out(32, '\0');
  int len = 0;
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, u(key), nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
      EVP_EncryptUpdate(ctx.get(), u(out), &len, cv, 16) != 1 || len != 16)
    throw ErrorCrypto("Error del xifrador");
  out.truncate(16);
  return out;
}

// CBC over one run of full blocks from the chaining value cv. OpenSSL's CBC decrypt works on
// several blocks at once, so it gets long runs, not small chunks.
bool cbc(bool cifrar, const QByteArray& key, const unsigned char* cv,
         const unsigned char* in, qsizetype n, unsigned char* o) {
  constexpr qsizetype kRun = qsizetype{1} << 30;  // EVP takes an int length
  CtxPtr ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  // Failures come back as false; procesar turns them into ErrorCrypto for both directions.
  if (!ctx) return false;
  const EVP_CIPHER* c = EVP_aes_256_cbc();
  const bool ok = cifrar ? EVP_EncryptInit_ex(ctx.get(), c, nullptr, u(key), cv) == 1
                         : EVP_DecryptInit_ex(ctx.get(), c, nullptr, u(key), cv) == 1;
  if (!ok || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) return false;
  // n must be a multiple of 16, and so is kRun: each update then takes whole blocks, and the
  // context carries the chaining value into the next one.
  for (qsizetype off = 0; off < n; off += kRun) {
    const int len = static_cast<int>(std::min(kRun, n - off));
    int outl = 0;
    const int r = cifrar ? EVP_EncryptUpdate(ctx.get(), o + off, &outl, in + off, len)
                         : EVP_DecryptUpdate(ctx.get(), o + off, &outl, in + off, len);
    // Decryption holds back nothing with padding off, so outl == len in both directions.
    if (r != 1 || outl != len) return false;
  }
  return true;
}

// Deciphering a block needs only the cipher block before it, so a large input is split
// into runs deciphered side by side, each chained from the last cipher block of the one before.
bool descifrarCbc(const QByteArray& key, const unsigned char* iv, const unsigned char* in,
                  qsizetype n, unsigned char* o) {
  constexpr qsizetype kMinPorHilo = qsizetype{4} << 20;
  // Each thread gets at least 4 MiB: 10 MiB allows two threads, while anything under 8 MiB stays
  // on the calling one.
  const qsizetype hilos = std::min<qsizetype>(HilosDisponibles(), n / kMinPorHilo);
  if (hilos <= 1) return cbc(false, key, iv, in, n, o);
  // Rounded down so that each run starts on a block boundary; the last run takes the rest. For two
  // threads and n = 10485776, trozo is 5242880 and the last run has 5242896 bytes.
  const qsizetype trozo = (n / hilos) & ~qsizetype{15};
  // Each piece writes its own element without a lock; vector<bool> would pack several flags into
  // one byte shared between threads.
  std::vector<char> ok(size_t(hilos), 0);
  EnParalelo(
      int(hilos),
      [&](int h) {
        const qsizetype ini = h * trozo, len = h + 1 == hilos ? n - ini : trozo;
        // The 16 bytes before a run are read from the input while another thread deciphers them,
        // so in and o must not overlap.
        ok[size_t(h)] = cbc(false, key, h == 0 ? iv : in + ini - 16, in + ini, len, o + ini);
      },
      int(hilos));
  return std::all_of(ok.begin(), ok.end(), [](char b) { return b != 0; });
}

// CBC over the full blocks, then the tail rule.
// Writes n bytes at o (the caller's buffer, so a 64 MiB file is not copied twice).
void procesar(bool cifrar, const QByteArray& key, const QByteArray& iv,
              const char* datos, qsizetype n, unsigned char* o) {
  // For n = 37, completos is 32 and resto is 5.
  const qsizetype completos = n - n % 16;
  const unsigned char* in = reinterpret_cast<const unsigned char*>(datos);
  if (completos > 0) {
    // Enciphering cannot be split: each block needs the cipher block before it, which does not
    // exist until that one is done.
    const bool ok = cifrar ? cbc(true, key, u(iv), in, completos, o)
                           : descifrarCbc(key, u(iv), in, completos, o);
    if (!ok) throw ErrorCrypto("Error del xifrador");
  }
  const qsizetype resto = n - completos;
  if (resto > 0) {
    // The chaining value is the last full cipher block: the output when enciphering,
    // the input when deciphering.
    const unsigned char* cv = completos == 0 ? u(iv)
                              : cifrar       ? o + completos - 16
                                             : in + completos - 16;
    // Both directions XOR with the same encrypted block, so cv is enciphered even when
    // deciphering. With n = 37, cv is the block at 16 and the first 5 bytes of k cover positions
    // 32 to 36.
    const QByteArray k = bloqueCifrado(key, cv);
    for (qsizetype i = 0; i < resto; ++i)
      o[completos + i] = in[completos + i] ^ static_cast<unsigned char>(k[i]);
  }
}

QString hex(const unsigned char* d, unsigned n) {
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(d), n).toHex().toUpper());
}

QString digest(const EVP_MD* md, const char* data, qsizetype n) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned len = 0;
  EVP_DigestInit_ex(ctx.get(), md, nullptr);
  // The chunk size does not affect the digest. Empty input skips the loop and gives the digest of
  // no bytes.
  for (qsizetype off = 0; off < n; off += TCrypto::kTrozo)
    EVP_DigestUpdate(ctx.get(), data + off, std::min<qsizetype>(TCrypto::kTrozo, n - off));
  EVP_DigestFinal_ex(ctx.get(), out, &len);
  return hex(out, len);
}

}  // namespace

TCrypto::TCrypto() : frase_(FraseDelPrograma()) {}
TCrypto::TCrypto(QByteArray fraseBytes) : frase_(std::move(fraseBytes)) {}

QByteArray TCrypto::FraseDelPrograma() {
  const QString frase = QString::fromUtf8(
      reinterpret_cast<const char*>(build::kPassphraseUtf8), build::kPassphraseUtf8Length);
  // The key is derived from these bytes: an encoding that changed them would leave earlier files
  // undecipherable.
  return win1252::encode(frase);
}

// Salt first, then phrase: the order is part of the format. The 32 bytes of SHA-256 are exactly an
// AES-256 key.
QByteArray TCrypto::clave(const QByteArray& sal) const {
  QByteArray key(32, '\0');
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned len = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), sal.constData(), sal.size()) != 1 ||
      EVP_DigestUpdate(ctx.get(), frase_.constData(), frase_.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), u(key), &len) != 1)
    throw ErrorCrypto("Error del resum SHA-256");
  return key;
}

QByteArray TCrypto::EncriptarConSalIV(const QByteArray& plano, const QByteArray& sal,
                                      const QByteArray& iv) const {
  // Checked before the copies below, which read exactly 8 and 16 bytes.
  if (sal.size() != kSalt || iv.size() != kIV) throw ErrorCrypto("Sal o vector inicial incorrectes");
  QByteArray out = salida(kCabecera + plano.size());
  std::memcpy(out.data(), sal.constData(), kSalt);
  std::memcpy(out.data() + kSalt, iv.constData(), kIV);
  procesar(true, clave(sal), iv, plano.constData(), plano.size(), u(out) + kCabecera);
  return out;
}

QByteArray TCrypto::EncriptarStream(const QByteArray& plano) const {
  // With a new salt and IV on each call, the same plaintext gives different output every time.
  return EncriptarConSalIV(plano, aleatorio(kSalt), aleatorio(kIV));
}

QByteArray TCrypto::DesencriptarStream(const QByteArray& cifrado, qsizetype pos) const {
  // Exactly 24 remaining bytes are accepted and give an empty plaintext.
  if (pos < 0 || cifrado.size() - pos < kCabecera)
    throw ErrorCrypto("Error de lectura del flux xifrat: massa curt");
  const QByteArray sal = cifrado.mid(pos, kSalt);
  const QByteArray iv = cifrado.mid(pos + kSalt, kIV);
  const qsizetype ini = pos + kCabecera;
  QByteArray out = salida(cifrado.size() - ini);
  // Another phrase gives different bytes, not an exception, so it shows only in the content.
  procesar(false, clave(sal), iv, cifrado.constData() + ini, out.size(), u(out));
  return out;
}

namespace {
// Reads the source whole, so source and destination may be one file; any failure comes
// out as ErrorCrypto with the message of the error that occurred.
template <class Paso>
bool convertirFichero(const QString& origen, const QString& destino, Paso paso) {
  try {
    // The destination is touched only after the source has been read and converted.
    EscribirArchivoAtomico(destino, paso(LeerArchivoEntero(origen)));
  } catch (const std::exception& e) {
    throw ErrorCrypto(e.what());
  }
  // The result is never false: each failure leaves as an exception.
  return true;
}
}  // namespace

bool TCrypto::EncriptarFichero(const QString& origen, const QString& destino) const {
  return convertirFichero(origen, destino, [this](const QByteArray& b) { return EncriptarStream(b); });
}

bool TCrypto::DesencriptarFichero(const QString& origen, const QString& destino) const {
  return convertirFichero(origen, destino,
                          [this](const QByteArray& b) { return DesencriptarStream(b); });
}

QByteArray TCrypto::Rellenar(const QByteArray& datos) {
  // A length already divisible by 16 gets 16 more bytes, so the last byte always gives the padding
  // length: 13 bytes get three of value 3, 16 bytes get sixteen of value 16.
  const int n = 16 - static_cast<int>(datos.size() % 16);
  return datos + QByteArray(n, static_cast<char>(n));
}

QByteArray TCrypto::QuitarRelleno(const QByteArray& datos) {
  if (datos.isEmpty()) return datos;
  const int n = static_cast<unsigned char>(datos.back());
  // Only the last byte is examined; 0 or a value over 16 leaves the data unchanged. Two bytes
  // ending in 5 give an empty result, as the length stops at 0.
  if (n >= 1 && n <= 16) return datos.left(std::max<qsizetype>(0, datos.size() - n));
  return datos;
}

std::optional<QByteArray> TCrypto::EncriptarStreamRelleno(const QByteArray& plano) const {
  try {
    // Padded input has no partial block, so the tail rule is not used: 13 bytes become 16, and 40
    // with the header.
    return EncriptarStream(Rellenar(plano));
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<QByteArray> TCrypto::DesencriptarStreamRelleno(const QByteArray& cifrado,
                                                             qsizetype pos) const {
  try {
    // nullopt stands for short input or a failed step, not for odd padding, which QuitarRelleno
    // lets through.
    return QuitarRelleno(DesencriptarStream(cifrado, pos));
  } catch (...) {
    return std::nullopt;
  }
}

QString TCrypto::HashSHA256(const QString& texto) { return HashSHA256(win1252::encode(texto)); }

QString TCrypto::HashSHA256(const QByteArray& bytes) {
  return digest(EVP_sha256(), bytes.constData(), bytes.size());
}

QString TCrypto::HashMD5(const QByteArray& datos, qsizetype pos) {
  // A negative pos counts as 0, and one past the end gives the MD5 of no bytes.
  pos = std::clamp<qsizetype>(pos, 0, datos.size());
  QString h = digest(EVP_md5(), datos.constData() + pos, datos.size() - pos);
  qsizetype i = 0;
  while (i < h.size() - 1 && h[i] == u'0') ++i;
  // The loop stops before the last digit, so the result is never empty: "00A3" would become "A3"
  // and "0000" would become "0".
  return h.mid(i);
}

QByteArray LeerArchivoCifrado(const QString& ruta, bool seguirEnlaces) {
  // Unlike DesencriptarFichero, this lets a read error through as ErrorFichero.
  return TCrypto().DesencriptarStream(LeerArchivoEntero(ruta, seguirEnlaces));
}

void EscribirArchivoCifrado(const QString& ruta, const QByteArray& plano) {
  // Enciphering is complete before the write begins, so its failure leaves the old file as it was.
  EscribirArchivoAtomico(ruta, TCrypto().EncriptarStream(plano));
}

}  // namespace vorda
