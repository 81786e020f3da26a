// Base64 and zlib over 8-bit strings, memory streams (QBuffer) and files.
// Compressed data is always a zlib stream (RFC 1950) at zlib's default level.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <stdexcept>

namespace vorda {

// Raised by DescomprimirB64/DescomprimirCadena: "Error al descomprimir cadena ZLIB:"
// immediately followed by zlib's own message.
class ErrorZLib : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised when a stream cannot be read (for instance ComprimirStreamB64 on a stream that
// is not at its start) or compression fails.
class ErrorStream : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole content of the stream; the stream is left open at position 0.
QByteArray StreamACadena(QBuffer& stream);
// Replaces the stream's content by the bytes; the stream is left open (read/write) at 0.
void CadenaAStream(QBuffer& stream, const QByteArray& bytes);

// CodificarB64 / CodificarB64Alt of the whole stream (read from 0; left at 0).
QByteArray StreamAB64(QBuffer& stream);
QByteArray StreamAB64Alt(QBuffer& stream);
// Decodes standard Base64 (foreign characters skipped) into the stream's whole content.
void B64AStream(QByteArrayView texto, QBuffer& stream);

// CodificarB64 of the bytes.
QByteArray CadenaAB64(QByteArrayView bytes);

// The zlib stream of the bytes at the default level (an empty input gives the 8-byte
// stream of nothing). From 2 MiB up the input is deflated in 1 MiB pieces side by side,
// each primed with the 32 KiB before it: one zlib stream still, a little different from
// what a single pass makes, read by any inflater.
QByteArray ComprimirCadena(QByteArrayView bytes);
// CodificarB64 of ComprimirCadena.
QByteArray ComprimirCadenaB64(QByteArrayView bytes);
// CodificarB64 of the zlib stream of the stream's content from its current position to
// its end; throws ErrorStream when the stream is not at its start.
QByteArray ComprimirStreamB64(QBuffer& stream);
// ComprimirCadenaB64 of the whole file; throws ErrorFichero when it cannot be read.
QByteArray ComprimirFicheroB64(const QString& ruta);

// Inflates a zlib stream; throws ErrorZLib.
QByteArray DescomprimirCadena(QByteArrayView zlib);
// DecodificarB64, then inflated into a new open stream at position 0 (owned by the
// caller). Throws ErrorZLib.
std::unique_ptr<QBuffer> DescomprimirB64(QByteArrayView texto);

}  // namespace vorda
