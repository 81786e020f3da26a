// Windows-1252, the 8-bit code page of every text the system stores or exchanges.
// Qt 6 has no such codec built in, and Latin-1 differs from it in 0x80..0x9F.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace win1252 {

// The byte a character outside the code page becomes. Never an error.
inline constexpr char kSubstitute = '?';

QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);

// True when every character of the text has a byte of its own in the code page.
bool representable(QStringView text);
// The text less every character the code page has no byte for; *pos, when given, is a
// cursor position in the text and is moved back by what went before it.
QString retained(QStringView text, int* pos = nullptr);

}  // namespace win1252
