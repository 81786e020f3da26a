#include "foundation/UUtilB64.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "foundation/DIMime.h"
#include "foundation/UFicheros.h"
#include "foundation/UParalelo.h"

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

namespace {

// Inputs from this size up are compressed in pieces side by side.
constexpr qsizetype kPiezaZLib = qsizetype{1} << 20;
constexpr qsizetype kVentana = qsizetype{1} << 15;

// One piece as raw deflate data at the default level, primed with the 32 KiB before it
// (what a single deflate would see as its window there) and ending on a byte boundary with
// an empty stored block, unless it is the last, which ends the deflate data.
QByteArray deflatePieza(QByteArrayView todo, qsizetype inicio, qsizetype fin) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw ErrorStream("Error al comprimir: no es pot iniciar zlib");
  struct Fin {
    z_stream& z;
    ~Fin() { deflateEnd(&z); }
  } fin_{zs};
  if (inicio > 0) {
    const qsizetype desde = std::max<qsizetype>(0, inicio - kVentana);
    if (deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(todo.data() + desde), uInt(inicio - desde)) != Z_OK)
      throw ErrorStream("Error al comprimir: diccionari");
  }
  QByteArray out(qsizetype(deflateBound(&zs, uLong(fin - inicio))) + 16, Qt::Uninitialized);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(todo.data() + inicio));
  zs.avail_in = uInt(fin - inicio);
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = uInt(out.size());
  const bool ultima = fin == todo.size();
  const int rc = deflate(&zs, ultima ? Z_FINISH : Z_SYNC_FLUSH);
  if (rc != (ultima ? Z_STREAM_END : Z_OK) || zs.avail_in != 0)
    throw ErrorStream(std::string("Error al comprimir: ") + zError(rc));
  out.truncate(out.size() - qsizetype(zs.avail_out));
  return out;
}

// The same zlib stream format made of pieces compressed side by side: the zlib header of
// the default level, the pieces' deflate data one after another, the Adler-32 of the whole.
QByteArray comprimirEnPiezas(QByteArrayView bytes) {
  const int n = int((bytes.size() + kPiezaZLib - 1) / kPiezaZLib);
  std::vector<QByteArray> piezas(static_cast<size_t>(n));
  std::vector<uLong> sumas(static_cast<size_t>(n));
  EnParalelo(n, [&](int i) {
    const qsizetype inicio = qsizetype(i) * kPiezaZLib;
    const qsizetype fin = std::min(bytes.size(), inicio + kPiezaZLib);
    piezas[size_t(i)] = deflatePieza(bytes, inicio, fin);
    sumas[size_t(i)] = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data() + inicio),
                               uInt(fin - inicio));
  });
  uLong adler = sumas[0];
  for (int i = 1; i < n; ++i) {
    const qsizetype largo = std::min(bytes.size(), qsizetype(i + 1) * kPiezaZLib) - qsizetype(i) * kPiezaZLib;
    adler = adler32_combine(adler, sumas[size_t(i)], z_off_t(largo));
  }
  qsizetype total = 6;
  for (const QByteArray& p : piezas) total += p.size();
  QByteArray out;
  out.reserve(total);
  out += char(0x78);
  out += char(0x9C);
  for (const QByteArray& p : piezas) out += p;
  for (int s = 24; s >= 0; s -= 8) out += char((adler >> s) & 0xFF);
  return out;
}

}  // namespace

QByteArray ComprimirCadena(QByteArrayView bytes) {
  if (quint64(bytes.size()) > std::numeric_limits<uLong>::max() / 2)
    throw ErrorStream("Error al comprimir: dades massa grans");
  // A large attachment (the project memory, up to 15 MB) would take most of a second.
  if (bytes.size() >= 2 * kPiezaZLib) return comprimirEnPiezas(bytes);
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
