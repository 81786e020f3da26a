// Code 128 symbols: the character patterns, the code sets A and B, the modulo-103
// check character and the run of modules a symbol is drawn from. No widgets here.
#pragma once

#include <QList>
#include <QString>
#include <QVector>

namespace vorda::code128 {

// Symbol character values with a meaning of their own.
inline constexpr int kStartA = 103;
inline constexpr int kStartB = 104;
inline constexpr int kStartC = 105;
inline constexpr int kStop = 106;

// Bar and space widths (in modules, bar first) of symbol character `valor` (0..106):
// six widths, seven for the stop character. Empty for a value out of range.
QVector<int> Patron(int valor);

// The code set a text is encoded in.
enum class Juego { A, B };

// What a text turns into. `valores` holds the start character, one value a text
// character, the check character and the stop character.
struct Simbolo {
  Juego juego = Juego::A;
  QList<int> valores;
  int control = 0;      // the check character's value
  bool completo = true; // false when some character was encoded as a blank
};

// Set A unless the text holds a character only set B has (lower case, ` { | } ~ DEL);
// then set B, which still has every upper-case letter and digit. A character that
// neither set encodes (control characters in set B, anything beyond ASCII) is encoded
// as a blank and clears `completo`.
Simbolo Codificar(const QString& texto);

// Modulo-103 check value of a start value followed by data values.
int CaracterControl(int inicio, const QList<int>& datos);

// The symbol as modules, left to right: true for a bar module.
QVector<bool> Modulos(const Simbolo& simbolo);

}  // namespace vorda::code128
