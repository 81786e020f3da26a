#include "foundation/UUtilB64.h"

#include <zlib.h>

#include <limits>
#include <string>

#include "foundation/DIMime.h"
#include "foundation/UFicheros.h"

namespace vorda {
namespace {

void abrir(QBuffer& s) {
  if (!s.isOpen()) s.open(QIODevice::ReadWrite);
}

// zlib's own message for the failure, as the inflater reports it.
std::string mensajeZLib(const z_stream& zs, int rc) {
  const char* msg = zs.msg ? zs.msg : zError(rc);
  return std::string("Error al descomprimir cadena ZLIB:") + (msg ? msg : "");
}

}  // namespace

QByteArray StreamACadena(QBuffer& stream) {
  abrir(stream);
  stream.seek(0);
  return stream.data();
}

void CadenaAStream(QBuffer& stream, const QByteArray& bytes) {
  if (stream.isOpen()) stream.close();
  stream.setData(bytes);
  stream.open(QIODevice::ReadWrite);
  stream.seek(0);
}

QByteArray StreamAB64(QBuffer& stream) { return CodificarB64(StreamACadena(stream)); }

QByteArray StreamAB64Alt(QBuffer& stream) { return CodificarB64Alt(StreamACadena(stream)); }

void B64AStream(QByteArrayView texto, QBuffer& stream) {
  CadenaAStream(stream, DecodificarB64(texto));
}

QByteArray CadenaAB64(QByteArrayView bytes) { return CodificarB64(bytes); }

QByteArray ComprimirCadena(QByteArrayView bytes) {
  if (quint64(bytes.size()) > std::numeric_limits<uLong>::max() / 2)
    throw ErrorStream("Error al comprimir: dades massa grans");
  uLongf len = compressBound(uLong(bytes.size()));
  QByteArray out(qsizetype(len), Qt::Uninitialized);
  const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &len,
                           reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()),
                           Z_DEFAULT_COMPRESSION);
  if (rc != Z_OK) throw ErrorStream(std::string("Error al comprimir: ") + zError(rc));
  out.truncate(qsizetype(len));
  return out;
}

QByteArray ComprimirCadenaB64(QByteArrayView bytes) { return CodificarB64(ComprimirCadena(bytes)); }

QByteArray ComprimirStreamB64(QBuffer& stream) {
  if (!stream.isOpen() || stream.pos() != 0)
    throw ErrorStream("Error de lectura del flux");
  return ComprimirCadenaB64(stream.data());
}

QByteArray ComprimirFicheroB64(const QString& ruta) {
  return ComprimirCadenaB64(LeerArchivoEntero(ruta));
}

QByteArray DescomprimirCadena(QByteArrayView zlib) {
  z_stream zs{};
  int rc = inflateInit(&zs);
  if (rc != Z_OK) throw ErrorZLib(mensajeZLib(zs, rc));
  QByteArray out;
  out.resize(qMax<qsizetype>(1024, zlib.size() * 4));
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zlib.data()));
  qsizetype restante = zlib.size();
  qsizetype escritos = 0;
  for (;;) {
    if (zs.avail_in == 0 && restante > 0) {
      const uInt trozo = uInt(qMin<qsizetype>(restante, 1 << 30));
      zs.avail_in = trozo;
      restante -= trozo;
    }
    if (escritos == out.size()) out.resize(out.size() * 2);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + escritos);
    zs.avail_out = uInt(qMin<qsizetype>(out.size() - escritos, 1 << 30));
    const uInt antes = zs.avail_out;
    rc = inflate(&zs, Z_NO_FLUSH);
    escritos += antes - zs.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc == Z_OK) continue;
    // Z_BUF_ERROR with room left and no input left means the stream is cut off.
    if (rc == Z_BUF_ERROR && !(zs.avail_out > 0 && zs.avail_in == 0 && restante == 0)) continue;
    const std::string msg = mensajeZLib(zs, rc);
    inflateEnd(&zs);
    throw ErrorZLib(msg);
  }
  inflateEnd(&zs);
  out.truncate(escritos);
  return out;
}

std::unique_ptr<QBuffer> DescomprimirB64(QByteArrayView texto) {
  auto s = std::make_unique<QBuffer>();
  CadenaAStream(*s, DescomprimirCadena(DecodificarB64(texto)));
  return s;
}

}  // namespace vorda
