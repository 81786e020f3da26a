// Base64 over 8-bit strings. The standard alphabet serves every document of the system;
// the variant ("-*" for "+/", '.' as padding) serves only the submission container.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vorda {

// One line, no breaks; 4 * ((n + 2) / 3) characters for n bytes; empty for empty input.
QByteArray CodificarB64(QByteArrayView bytes);
// The same with '-' and '*' for the values 62 and 63 and '.' as padding.
QByteArray CodificarB64Alt(QByteArrayView bytes);

// Tolerant decoder of the standard alphabet: every character outside it (padding, line
// breaks, blanks, and the variant's "-*.") is skipped; a leftover of three values gives
// two bytes, of two values one byte, of one value nothing. Never fails.
QByteArray DecodificarB64(QByteArrayView texto);

}  // namespace vorda
