// Small text routines: tab-separated lines, removing and replacing characters, XML
// escaping. None of them fails: on any trouble the character routines give an empty text.
#pragma once

#include <QString>

namespace vorda {

// The line split at its first two TABs; without a TAB the whole line is the last field.
void SepararEnTres(const QString& linea, QString& primero, QString& segundo, QString& tercero);
// The line split at its first TAB; without a TAB the whole line is the second field.
void SepararEnDos(const QString& linea, QString& primero, QString& segundo);

// The text without any '.'.
QString QuitarPuntos(const QString& texto);
// The text without blanks and the characters , - . / : ; \ _ (no case change).
QString LimpiarNIF(const QString& texto);
// Every occurrence of the one-character text buscar replaced by reemplazo; a buscar of
// any other length never matches and the text comes back unchanged.
QString ReemplazarCaracter(const QString& texto, const QString& buscar, const QString& reemplazo);
// Drops a decimal part of exactly "00": "1234,00" gives "1234", "00" gives "".
QString QuitarDecimalesCero(const QString& texto);
// QuitarPuntos, then QuitarDecimalesCero ("1.234,00" gives "1234").
QString LimpiarImporte(const QString& texto);
// & < > ' " as &amp; &lt; &gt; &apos; &quot;; everything else unchanged.
QString EscaparXML(const QString& texto);

// Case rule of an edit.
enum TTipoCaracter { tcNormal = 0, tcMayusculas = 1, tcMinusculas = 2 };
// The case mapping of the 8-bit code page: a letter is mapped only when its other case
// has a byte of its own (so 'ß' and 'µ' stay as they are).
QString AplicarCaracteres(const QString& texto, TTipoCaracter regla);

}  // namespace vorda
