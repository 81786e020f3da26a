/*
 * Turns a comma text into a list of strings and back, and reads that list as name=value items.
 * LeerTextoComas and EscribirTextoComas deal only with separators and quotes; TextoComas keeps the
 * raw items in order and splits them at '=' when asked, so repeated names stay and a lookup scans
 * from the front.
 */
#include "foundation/components/docking/UTextoComas.h"

namespace vorda::dock {

namespace {

bool Blanco(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

bool NecesitaComillas(const QString& s) {
  for (QChar c : s)
    if (c.unicode() <= 32 || c == u',' || c == u'"') return true;
  return false;
}

}  // namespace

QStringList LeerTextoComas(const QString& texto) {
  QStringList items;
  const int n = int(texto.size());
  int i = 0;
  while (i < n && Blanco(texto[i])) ++i;
  while (i < n) {
    QString s;
    if (texto[i] == u'"') {
      ++i;
      while (i < n) {
        if (texto[i] == u'"') {
          // A doubled quote stands for one inner quote and the item goes on; a single one closes
          // it, so "a""b" gives a"b.
          if (i + 1 < n && texto[i + 1] == u'"') {
            s += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        s += texto[i++];
      }
    } else {
      const int desde = i;
      while (i < n && texto[i].unicode() > 32 && texto[i] != u',') ++i;
      s = texto.mid(desde, i - desde);
    }
    items.append(s);
    while (i < n && Blanco(texto[i])) ++i;
    if (i < n && texto[i] == u',') {
      // A comma as the very last character leaves an empty last item, so "a," reads as two items.
      if (i + 1 == n) items.append(QString());
      ++i;
      while (i < n && Blanco(texto[i])) ++i;
    }
  }
  return items;
}

QString EscribirTextoComas(const QStringList& items) {
  QString out;
  for (int k = 0; k < items.size(); ++k) {
    if (k) out += u',';
    const QString& s = items[k];
    if (NecesitaComillas(s)) {
      QString q = s;
      q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
      out += u'"' + q + u'"';
    } else {
      out += s;
    }
  }
  return out;
}

TextoComas TextoComas::Leer(const QString& texto) {
  TextoComas t;
  t.items_ = LeerTextoComas(texto);
  return t;
}

void TextoComas::Agregar(const QString& nombre, const QString& valor) {
  items_.append(nombre + u'=' + valor);
}

QList<QPair<QString, QString>> TextoComas::Entradas() const {
  QList<QPair<QString, QString>> r;
  for (const QString& it : items_) {
    // Splits at the first '=' only, so a nested text survives: x=a=1,b=2 gives the name x and the
    // value a=1,b=2.
    const int eq = it.indexOf(u'=');
    if (eq < 0)
      r.append({it, QString()});
    else
      r.append({it.left(eq), it.mid(eq + 1)});
  }
  return r;
}

bool TextoComas::Tiene(const QString& nombre) const {
  for (const auto& e : Entradas())
    if (e.first.compare(nombre, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// An item without '=' is passed over here, though Tiene counts it. When nothing matches, the empty
// result makes Logico true and Entero give its default.
QString TextoComas::Valor(const QString& nombre) const {
  for (const QString& it : items_) {
    const int eq = it.indexOf(u'=');
    if (eq >= 0 && QStringView(it).left(eq).compare(nombre, Qt::CaseInsensitive) == 0)
      return it.mid(eq + 1);
  }
  return {};
}

int TextoComas::Entero(const QString& nombre, int defecto) const {
  bool ok = false;
  const int v = Valor(nombre).toInt(&ok);
  return ok ? v : defecto;
}

}  // namespace vorda::dock
