// The word wrap of the texts whose rows are sized by their number of lines (the error
// panel's rows, the descriptions of the code lookups): breaks after a blank, ',', '-' or
// '.', at `columnas` columns, a word longer than a line kept whole, existing CR LF kept;
// CR LF between lines. Header-only: the error panel and the code lookups share it.
#pragma once

#include <QString>

namespace vorda {

inline QString EnvolverTexto(const QString& linea, int maxCol) {
  static const QString kSalto = QStringLiteral("\r\n");
  auto rompe = [](QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('-') ||
           c == QLatin1Char('.');
  };
  // Positions are 1-based, as the wrap rule is stated.
  const int largo = int(linea.size());
  auto en = [&linea](int p) { return linea.at(p - 1); };
  QString resultado;
  int col = 1, pos = 1, inicioLinea = 1, posRotura = 0;
  bool saltoExistente = false;
  while (pos <= largo) {
    const QChar c = en(pos);
    if (c == QLatin1Char('\r')) {
      saltoExistente = linea.mid(pos - 1, 2) == kSalto;
      if (saltoExistente) {
        pos += 1;
        posRotura = pos;
      }
    } else if (rompe(c)) {
      posRotura = pos;
    }
    ++pos;
    ++col;
    // A line holds maxCol characters: it is broken only when another one follows.
    if (saltoExistente || (col > maxCol && posRotura > inicioLinea && pos <= largo)) {
      col = pos - posRotura;
      resultado += linea.mid(inicioLinea - 1, posRotura - inicioLinea + 1);
      while (pos <= largo) {
        if (rompe(en(pos)))
          ++pos;
        else if (linea.mid(pos - 1, 2) == kSalto)
          pos += 2;
        else
          break;
      }
      // A break only where text follows the skipped break characters: a lone last word
      // gets its own line, a tail of blanks or stops (the blank the lists append) none.
      if (!saltoExistente && pos <= largo) resultado += kSalto;
      ++posRotura;
      inicioLinea = posRotura;
      saltoExistente = false;
    }
  }
  resultado += linea.mid(inicioLinea - 1);
  return resultado;
}

// Display lines of the text wrapped at that many columns: 1 + its line breaks.
inline int LineasEnvueltas(const QString& texto, int columnas) {
  return 1 + int(EnvolverTexto(texto, columnas).count(QStringLiteral("\r\n")));
}

}  // namespace vorda
