// TCrypto: the one cipher of the system and its two digests.
//
// Enciphered format: 8 salt bytes, 16 IV bytes, then AES-256-CBC without padding; a last
// partial block of r bytes is XORed with the first r bytes of AES-encrypt(last cipher
// block, or the IV when there is no full block). Key = SHA-256(salt || pass phrase).
// A plaintext of n bytes gives n + 24 bytes. Nothing checks integrity.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

namespace vorda {

class ErrorCrypto : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TCrypto {
 public:
  static constexpr qsizetype kSalt = 8;
  static constexpr qsizetype kIV = 16;
  static constexpr qsizetype kCabecera = kSalt + kIV;
  static constexpr qsizetype kTrozo = 8192;  // chunk size of the streaming passes

  // With the build's pass phrase.
  TCrypto();
  // With another phrase (its 8-bit bytes), for tools and tests.
  explicit TCrypto(QByteArray fraseBytes);

  // The pass phrase of this build, as the bytes that are hashed.
  static QByteArray FraseDelPrograma();

  // Enciphers the whole input. Throws ErrorCrypto.
  QByteArray EncriptarStream(const QByteArray& plano) const;
  // Deciphers from position pos. Throws ErrorCrypto when fewer than 24 bytes remain.
  QByteArray DesencriptarStream(const QByteArray& cifrado, qsizetype pos = 0) const;

  // The same with the salt and IV given, so results can be checked against other tools.
  QByteArray EncriptarConSalIV(const QByteArray& plano, const QByteArray& sal,
                               const QByteArray& iv) const;

  // Reads the source whole, writes the result to the destination through a temporary
  // file and a rename (source and destination may be the same file). Throw ErrorCrypto.
  bool EncriptarFichero(const QString& origen, const QString& destino) const;
  bool DesencriptarFichero(const QString& origen, const QString& destino) const;

  // Padded variants: PKCS#7-style padding of 1..16 bytes, then the cipher above.
  // Failures give nullopt, never an exception.
  std::optional<QByteArray> EncriptarStreamRelleno(const QByteArray& plano) const;
  std::optional<QByteArray> DesencriptarStreamRelleno(const QByteArray& cifrado,
                                                      qsizetype pos = 0) const;
  static QByteArray Rellenar(const QByteArray& datos);
  static QByteArray QuitarRelleno(const QByteArray& datos);

  // 64 upper-case hex digits; the text is hashed as Windows-1252 bytes.
  static QString HashSHA256(const QString& texto);
  static QString HashSHA256(const QByteArray& bytes);
  // Upper-case hex of the MD5 of the bytes from pos on, leading zeros removed.
  static QString HashMD5(const QByteArray& datos, qsizetype pos = 0);

 private:
  QByteArray clave(const QByteArray& sal) const;
  QByteArray frase_;
};

// Deciphers an enciphered file in memory (no plain copy on disk). Throws ErrorCrypto or
// ErrorFichero with a Catalan message (also for anything but a regular file, and for a
// link without seguirEnlaces).
QByteArray LeerArchivoCifrado(const QString& ruta, bool seguirEnlaces = true);
// Enciphers the plain bytes into the file, atomically. Throws ErrorCrypto/ErrorFichero.
void EscribirArchivoCifrado(const QString& ruta, const QByteArray& plano);

}  // namespace vorda
