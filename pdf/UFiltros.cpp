/*
 * Undoes a PDF stream's filters in memory and returns the plain bytes. decodificarFlujo pairs
 * filter names with parameter dictionaries, then inflates the data for each pair and passes it
 * through quitarPredictor, so one step's output is the next one's input. The stream object is left
 * unchanged. Unsupported filters and out-of-range predictor parameters raise EPDF, while cut-off
 * compressed data yields what could be recovered.
 */
#include "pdf/UFiltros.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "pdf/UObjetoPDF.h"

namespace vorda::pdf {

std::string inflar(std::string_view datos, size_t maximo) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw EPDF("Error descomprimiendo stream.");
  std::string r;
  // The first guess is four times the input plus 1024, capped at maximo: 100 bytes give 1424, and
  // a full buffer then doubles to 2848.
  r.resize(datos.size() * 4 + 1024 < maximo ? datos.size() * 4 + 1024 : maximo);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.data()));
  z.avail_in = static_cast<uInt>(datos.size());
  size_t hecho = 0;
  int rc = Z_OK;
  for (;;) {
    // Growing a full buffer before inflate runs again means that Z_BUF_ERROR with no input left
    // signals missing input, not missing room.
    if (hecho == r.size()) {
      if (r.size() >= maximo) {
        inflateEnd(&z);
        throw EPDF("Stream comprimido demasiado grande.");
      }
      r.resize(r.size() * 2 < maximo ? r.size() * 2 : maximo);
    }
    z.next_out = reinterpret_cast<Bytef*>(&r[hecho]);
    z.avail_out = static_cast<uInt>(r.size() - hecho);
    rc = inflate(&z, Z_NO_FLUSH);
    hecho = r.size() - z.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // truncated input: keep what came out
    // Corrupt data after some output still returns the bytes so far; it throws only when nothing
    // came out.
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      inflateEnd(&z);
      if (hecho > 0) break;
      throw EPDF("Error descomprimiendo stream.");
    }
  }
  inflateEnd(&z);
  r.resize(hecho);
  return r;
}

std::string quitarPredictor(std::string d, int predictor, int colores, int bits, int columnas) {
  if (predictor <= 1) return d;
  if (colores < 1 || colores > 32 || columnas < 1 || columnas > (1 << 24) ||
      (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16))
    throw EPDF("Parametros de predictor no validos.");
  // Distance back to the same component of the previous pixel, at least one byte: 3 colours of 8
  // bits give 3, 1 colour of 1 bit gives 1.
  const size_t bpp = static_cast<size_t>((colores * bits + 7) / 8);
  // Rounded up to whole bytes: 10 one-bit columns take 2. The product is formed in size_t because
  // accepted values can reach 2^33 bits, too many for an int.
  const size_t fila = (static_cast<size_t>(columnas) * static_cast<size_t>(colores) * static_cast<size_t>(bits) + 7) / 8;
  if (predictor == 2) {
    if (bits != 8) throw EPDF("Predictor TIFF no soportado.");
    for (size_t f = 0; f + fila <= d.size(); f += fila)
      for (size_t i = bpp; i < fila; ++i) d[f + i] = static_cast<char>(d[f + i] + d[f + i - bpp]);
    return d;
  }
  // PNG predictors: every row starts with its own filter byte.
  std::string r;
  r.reserve(d.size());
  std::vector<unsigned char> prev(fila, 0), cur(fila);
  for (size_t p = 0; p < d.size(); p += fila + 1) {
    const int tipo = static_cast<unsigned char>(d[p]);
    // A short last row is padded with zeros for the arithmetic, but only its n real bytes are
    // appended.
    const size_t n = std::min(fila, d.size() - p - 1);
    for (size_t i = 0; i < fila; ++i) cur[i] = i < n ? static_cast<unsigned char>(d[p + 1 + i]) : 0;
    for (size_t i = 0; i < fila; ++i) {
      const int a = i >= bpp ? cur[i - bpp] : 0;
      const int b = prev[i];
      const int c = i >= bpp ? prev[i - bpp] : 0;
      int x = cur[i];
      switch (tipo) {
        case 0: break;
        case 1: x += a; break;
        case 2: x += b; break;
        case 3: x += (a + b) / 2; break;
        case 4: {
          // Picks the neighbour closest to a + b - c, ties going to a, then b: 10, 20 and 12 give
          // 18, at distances 8, 2 and 6, so b is added.
          const int pp = a + b - c, pa = std::abs(pp - a), pb = std::abs(pp - b), pc = std::abs(pp - c);
          x += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
          break;
        }
        default: throw EPDF("Predictor PNG no valido.");
      }
      cur[i] = static_cast<unsigned char>(x);
    }
    r.append(reinterpret_cast<const char*>(cur.data()), n);
    prev.swap(cur);
  }
  return r;
}

namespace {
int entero(const TDiccionario* d, std::string_view k, int def) {
  const TNumero* n = d ? como<TNumero>(d->obtener(k)) : nullptr;
  // Tested before the cast, since converting an out-of-range double to int is undefined; NaN fails
  // the test too.
  if (!n || !(n->valor > -1e9 && n->valor < 1e9)) return def;
  return static_cast<int>(n->valor);
}
}  // namespace

std::string decodificarFlujo(const TFlujo& f, size_t maximo) {
  const TObjetoPDF* filtro = f.diccionario->obtener("Filter");
  const TObjetoPDF* parms = f.diccionario->obtener("DecodeParms");
  std::vector<std::pair<const TNombre*, const TDiccionario*>> pasos;
  if (const TNombre* n = como<TNombre>(filtro)) {
    pasos.push_back({n, como<TDiccionario>(parms)});
  } else if (const TVector* v = como<TVector>(filtro)) {
    const TVector* pv = como<TVector>(parms);
    for (size_t i = 0; i < v->elementos.cuenta(); ++i) {
      const TNombre* n = como<TNombre>(v->elementos.obtener(i));
      if (!n) throw EPDF("Filtro de stream no valido.");
      // A lone parameter dictionary beside a filter array belongs to the first filter; a filter
      // without parameters gets null, which later means predictor 1, no change.
      pasos.push_back({n, pv ? como<TDiccionario>(pv->elementos.obtener(i)) : (i == 0 ? como<TDiccionario>(parms) : nullptr)});
    }
  } else if (filtro && !como<TNull>(filtro)) {
    throw EPDF("Filtro de stream no valido.");
  }
  std::string d = f.datos;
  for (auto& [n, p] : pasos) {
    if (n->texto != "FlateDecode" && n->texto != "Fl") throw EPDF("Filtro de stream no soportado: " + n->texto);
    d = inflar(d, maximo);
    d = quitarPredictor(std::move(d), entero(p, "Predictor", 1), entero(p, "Colors", 1),
                        entero(p, "BitsPerComponent", 8), entero(p, "Columns", 1));
  }
  return d;
}

}  // namespace vorda::pdf
