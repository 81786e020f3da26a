/*
 * Pure text helpers: each works on its arguments and keeps no state between calls. The tab
 * splitters build on each other, as do the amount cleaners, while the filters copy character by
 * character into a new string. The case mapping asks the code page which letters it may change.
 */
#include "foundation/UCadenas.h"

#include "foundation/UCodepage.h"

namespace vorda {

void SepararEnDos(const QString& linea, QString& primero, QString& segundo) {
  const qsizetype tab = linea.indexOf(QLatin1Char('\t'));
  if (tab < 0) {
    primero.clear();
    segundo = linea;
    return;
  }
  primero = linea.left(tab);
  segundo = linea.mid(tab + 1);
}

void SepararEnTres(const QString& linea, QString& primero, QString& segundo, QString& tercero) {
  QString resto;
  // The second split works on what the first left over, so missing fields empty the middle one
  // before the last: "a\tb" gives "a", "" and "b". Further tabs stay in the third field.
  SepararEnDos(linea, primero, resto);
  SepararEnDos(resto, segundo, tercero);
}

QString QuitarPuntos(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (QChar c : texto)
    if (c != QLatin1Char('.')) r.append(c);
  return r;
}

QString LimpiarNIF(const QString& texto) {
  static const QString kFuera = QStringLiteral(" ,-./:;\\_");
  QString r;
  r.reserve(texto.size());
  for (QChar c : texto)
    if (!kFuera.contains(c)) r.append(c);
  return r;
}

QString ReemplazarCaracter(const QString& texto, const QString& buscar, const QString& reemplazo) {
  if (buscar.size() != 1) return texto;
  QString r;
  r.reserve(texto.size());
  for (QChar c : texto) {
    if (c == buscar.at(0))
      r.append(reemplazo);
    else
      r.append(c);
  }
  return r;
}

QString QuitarDecimalesCero(const QString& texto) {
  // Without a comma the whole text counts as the decimal part, which is why a bare "00" becomes
  // empty while "100" stays.
  const qsizetype coma = texto.indexOf(QLatin1Char(','));
  const QString antes = coma < 0 ? QString() : texto.left(coma);
  const QString despues = coma < 0 ? texto : texto.mid(coma + 1);
  return despues == QLatin1String("00") ? antes : texto;
}

QString LimpiarImporte(const QString& texto) { return QuitarDecimalesCero(QuitarPuntos(texto)); }

QString EscaparXML(const QString& texto) {
  QString r;
  r.reserve(texto.size() + texto.size() / 8);
  for (QChar c : texto) {
    // Each source character is looked at once, so the '&' of an entity just written is not escaped
    // again.
    switch (c.unicode()) {
      case '&': r += QLatin1String("&amp;"); break;
      case '<': r += QLatin1String("&lt;"); break;
      case '>': r += QLatin1String("&gt;"); break;
      case '\'': r += QLatin1String("&apos;"); break;
      case '"': r += QLatin1String("&quot;"); break;
      default: r += c;
    }
  }
  return r;
}

QString AplicarCaracteres(const QString& texto, TTipoCaracter regla) {
  if (regla == tcNormal) return texto;
  QString r = texto;
  for (QChar& c : r) {
    // The mapping is one character to one, so the length never changes. 'ÿ' becomes 'Ÿ', which has
    // byte 0x9F; the capital of 'ƒ' has no byte, so 'ƒ' stays.
    const QChar m = regla == tcMayusculas ? c.toUpper() : c.toLower();
    if (m != c && win1252::representable(QStringView(&m, 1))) c = m;
  }
  return r;
}

}  // namespace vorda
