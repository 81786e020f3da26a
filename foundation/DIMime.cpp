/*
 * Turns bytes into Base64 text and back. Both encoders share one routine and differ only in the
 * alphabet and padding character they pass in. The decoder reads through a 256-entry table built
 * at compile time from the standard alphabet, so it reverses the standard encoder only.
 */
#include "foundation/DIMime.h"

#include <array>

namespace vorda {
namespace {

constexpr char kEstandar[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kVariante[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-*";

// The output is sized exactly once and then filled through a raw pointer, so each group, the
// padded last one included, must write four characters: 4 bytes give 4 * ((4 + 2) / 3) = 8.
QByteArray codificar(QByteArrayView in, const char* alfabeto, char relleno) {
  const qsizetype n = in.size();
  QByteArray out(4 * ((n + 2) / 3), Qt::Uninitialized);
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  char* o = out.data();
  qsizetype i = 0;
  for (; i + 3 <= n; i += 3) {
    const unsigned v = (unsigned(p[i]) << 16) | (unsigned(p[i + 1]) << 8) | p[i + 2];
    *o++ = alfabeto[(v >> 18) & 63];
    *o++ = alfabeto[(v >> 12) & 63];
    *o++ = alfabeto[(v >> 6) & 63];
    *o++ = alfabeto[v & 63];
  }
  if (n - i == 1) {
    const unsigned v = unsigned(p[i]) << 16;
    *o++ = alfabeto[(v >> 18) & 63];
    *o++ = alfabeto[(v >> 12) & 63];
    *o++ = relleno;
    *o++ = relleno;
  } else if (n - i == 2) {
    const unsigned v = (unsigned(p[i]) << 16) | (unsigned(p[i + 1]) << 8);
    *o++ = alfabeto[(v >> 18) & 63];
    *o++ = alfabeto[(v >> 12) & 63];
    *o++ = alfabeto[(v >> 6) & 63];
    *o++ = relleno;
  }
  return out;
}

constexpr std::array<signed char, 256> tablaDecodificacion() {
  std::array<signed char, 256> t{};
  // Filled with -1 first because 0 is a real value, that of 'A'.
  for (auto& x : t) x = -1;
  for (int k = 0; k < 64; ++k) t[static_cast<unsigned char>(kEstandar[k])] = static_cast<signed char>(k);
  return t;
}
constexpr auto kValores = tablaDecodificacion();

}  // namespace

QByteArray CodificarB64(QByteArrayView bytes) { return codificar(bytes, kEstandar, '='); }

QByteArray CodificarB64Alt(QByteArrayView bytes) { return codificar(bytes, kVariante, '.'); }

QByteArray DecodificarB64(QByteArrayView texto) {
  QByteArray out;
  out.reserve(3 * ((texto.size() + 3) / 4));
  unsigned acc = 0;
  int cuenta = 0;
  for (char c : texto) {
    const int v = kValores[static_cast<unsigned char>(c)];
    // Skipped characters leave the count alone, so a line break inside a group of four does not
    // split it.
    if (v < 0) continue;
    acc = (acc << 6) | unsigned(v);
    if (++cuenta == 4) {
      out.append(char((acc >> 16) & 0xFF));
      out.append(char((acc >> 8) & 0xFF));
      out.append(char(acc & 0xFF));
      acc = 0;
      cuenta = 0;
    }
  }
  // "TWE=" leaves 19, 22 and 4, so acc is 79236: shifted by 10 it gives 77 ('M'), by 2 the low
  // byte 97 ('a'). The last two bits are dropped.
  if (cuenta == 3) {  // 18 bits: two bytes
    out.append(char((acc >> 10) & 0xFF));
    out.append(char((acc >> 2) & 0xFF));
  } else if (cuenta == 2) {  // 12 bits: one byte
    out.append(char((acc >> 4) & 0xFF));
  }
  return out;
}

}  // namespace vorda
