/*
 * Turns a text into a Code 128 symbol. Codificar picks one code set for the whole text, maps each
 * character to its value and frames the values with start, check and stop characters. Modulos then
 * expands those values into bars and spaces through the width table, whose index is the character
 * value, so its order is fixed.
 */
#include "foundation/components/kit/UCode128.h"

namespace vorda::code128 {

namespace {

// Widths bar, space, bar, space, bar, space of symbol characters 0 to 105, and the stop
// character (with its final bar) last; from the table of the Code 128 standard.
constexpr const char* kPatrones[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  // 0
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222",  // 8
    "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",  // 16
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321",  // 24
    "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",  // 32
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",  // 40
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321",  // 48
    "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224",  // 56
    "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",  // 64
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  // 72
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",  // 80
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  // 88
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",  // 96
    "211214", "211232", "2331112",                                                   // 104
};

// Value of a character in set A (0..95) or set B (0..95); -1 when the set lacks it.
int ValorA(char16_t c) {
  if (c >= 32 && c <= 95) return c - 32;
  // Control characters follow the printable ones in set A: a tab, 9, becomes 73.
  if (c < 32) return c + 64;
  return -1;
}
int ValorB(char16_t c) {
  if (c >= 32 && c <= 127) return c - 32;
  return -1;
}

}  // namespace

QVector<int> Patron(int valor) {
  QVector<int> anchos;
  if (valor < 0 || valor > kStop) return anchos;
  for (const char* p = kPatrones[valor]; *p; ++p) anchos.append(*p - '0');
  return anchos;
}

int CaracterControl(int inicio, const QList<int>& datos) {
  long suma = inicio;
  // The start value counts once and the data weigh 1, 2, 3 and so on. "AB" in set A gives 103 +
  // 33*1 + 34*2 = 204, and 204 % 103 = 101.
  for (int i = 0; i < datos.size(); ++i) suma += long(datos[i]) * (i + 1);
  return int(suma % 103);
}

Simbolo Codificar(const QString& texto) {
  Simbolo s;
  bool soloB = false;
  // One lower-case letter moves the whole text to set B, since the set is never switched inside a
  // symbol; a tab beside it then becomes a blank.
  for (QChar c : texto)
    if (ValorA(c.unicode()) < 0 && ValorB(c.unicode()) >= 0) soloB = true;
  s.juego = soloB ? Juego::B : Juego::A;
  const int inicio = soloB ? kStartB : kStartA;
  QList<int> datos;
  for (QChar c : texto) {
    int v = soloB ? ValorB(c.unicode()) : ValorA(c.unicode());
    if (v < 0) {
      v = 0;  // the blank, in either set
      s.completo = false;
    }
    datos.append(v);
  }
  s.control = CaracterControl(inicio, datos);
  s.valores.append(inicio);
  s.valores.append(datos);
  s.valores.append(s.control);
  s.valores.append(kStop);
  return s;
}

QVector<bool> Modulos(const Simbolo& simbolo) {
  QVector<bool> m;
  for (int v : simbolo.valores) {
    const QVector<int> anchos = Patron(v);
    // Widths at even positions are bars. Six-width patterns end in a space, so the next
    // character's bar stays separate.
    for (int i = 0; i < anchos.size(); ++i)
      for (int k = 0; k < anchos[i]; ++k) m.append(i % 2 == 0);
  }
  return m;
}

}  // namespace vorda::code128
