// The template engine of the printed application.
#include "form/UPlantillasImpreso.h"

#include <QRegularExpression>
#include <cfenv>
#include <cmath>

#include "foundation/UCadenas.h"
#include "foundation/UUtilB64.h"
#include "foundation/UUtilidades.h"
#include "foundation/validation/UFuncion.h"

namespace vorda::zek {

namespace {

// Decides where a placeholder name ends, and also where a class name ends in ColorearCeldasVacias.
// Widening it changes both: a space or a '#' must stay outside.
bool CaracterDeNombre(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
}

const QString kFinParrafo = QStringLiteral("</span></p>");

// The paragraph around position p: [inicio, fin) with fin past its "</p>"; false when
// there is no start tag before p or no end tag after it.
bool Parrafo(const QString& texto, qsizetype p, qsizetype& inicio, qsizetype& fin) {
  // Only a "<p " with attributes counts as a start; a bare "<p>" is passed over and an earlier
  // paragraph would be taken. The 4 added below is the length of "</p>".
  inicio = texto.lastIndexOf(QStringLiteral("<p "), p);
  if (inicio < 0) return false;
  const qsizetype e = texto.indexOf(QStringLiteral("</p>"), p);
  if (e < 0) return false;
  fin = e + 4;
  return true;
}

// The span of a grid block: S's start, the block's start and end, E's end.
struct Bloque {
  // Three stretches in a row: the start marker's paragraph up to inicioBloque, the block up to
  // finBloque, the end marker's paragraph up to finE. Reading takes the middle one; replacing
  // takes all three, markers included.
  qsizetype inicioS = -1, inicioBloque = -1, finBloque = -1, finE = -1;
};

bool BuscarBloque(const QString& nombre, const QString& texto, Bloque& b) {
  const qsizetype ps = texto.indexOf(QStringLiteral("#inicio_") + nombre + u'#');
  if (ps < 0) return false;
  qsizetype finS = 0;
  if (!Parrafo(texto, ps, b.inicioS, finS)) return false;
  const qsizetype pe = texto.indexOf(QStringLiteral("#fin_") + nombre + u'#', finS);
  if (pe < 0) return false;
  qsizetype inicioE = 0;
  if (!Parrafo(texto, pe, inicioE, b.finE)) return false;
  // An end marker with no "<p " of its own after the start paragraph makes the backward search
  // land on that start paragraph, so inicioE comes out before finS. Such a block is refused rather
  // than cut with a negative length.
  if (inicioE < finS) return false;
  b.inicioBloque = finS;
  b.finBloque = inicioE;
  return true;
}

// Each line is escaped before the joining, or the "<br/>" tags would be escaped too: "#1" and "A"
// on two lines give "&#35;1<br/>A".
QString ValorCelda(const QString& texto) {
  QStringList l = LineasDeTexto(texto);
  for (QString& x : l) x = ValorImpreso(x);
  return l.join(QStringLiteral("<br/>"));
}

ValoresImpreso ValoresFila(const QString& nombre, const QStringList& fila) {
  ValoresImpreso v;
  // Columns are counted from 1 in the placeholders: the first cell of grid mem fills #mem_1#.
  for (int c = 0; c < fila.size(); ++c) v.insert(nombre + u'_' + QString::number(c + 1), ValorCelda(fila[c]));
  return v;
}

}  // namespace

// The '#' is replaced after the XML escaping, whose pass would otherwise turn the & of "&#35;"
// into an entity. With no '#' left, a typed text such as #nom# cannot be taken for a placeholder
// by a later substitution.
QString ValorImpreso(const QString& texto) {
  QString v = EscaparXML(texto);
  v.replace(u'#', QStringLiteral("&#35;"));
  return v;
}

// One pass from left to right; inserted values are not searched again, and unknown placeholders
// stay in the text for a later call. With only nom known, "a#b#nom#" first tries "b", keeps that
// '#', and then finds #nom# from the second one.
QString SustituirMarcadores(const QString& texto, const ValoresImpreso& exactos,
                            const ValoresImpreso& cualquierCaso) {
  QString out;
  out.reserve(texto.size() + texto.size() / 4);
  qsizetype i = 0;
  const qsizetype n = texto.size();
  while (i < n) {
    const qsizetype a = texto.indexOf(u'#', i);
    if (a < 0) break;
    out += QStringView(texto).mid(i, a - i);
    qsizetype b = a + 1;
    while (b < n && CaracterDeNombre(texto[b])) ++b;
    if (b < n && b > a + 1 && texto[b] == u'#') {
      const QString nombre = texto.mid(a + 1, b - a - 1);
      auto it = exactos.constFind(nombre);
      bool hallado = it != exactos.constEnd();
      if (!hallado && !cualquierCaso.isEmpty()) {
        // The name is lowered but the keys are not, so this map must already have lower-case keys,
        // as EnMinusculas makes them. An exact match wins over it.
        it = cualquierCaso.constFind(nombre.toLower());
        hallado = it != cualquierCaso.constEnd();
      }
      if (hallado) {
        out += *it;
        i = b + 1;
        continue;
      }
    }
    // Not a placeholder of ours: the '#' stays and the next one may open one.
    out += u'#';
    i = a + 1;
  }
  out += QStringView(texto).mid(i);
  return out;
}

ValoresImpreso EnMinusculas(const ValoresImpreso& valores) {
  ValoresImpreso r;
  r.reserve(valores.size());
  // When two names differ only in case, the first one met in the iteration is kept.
  for (auto it = valores.cbegin(); it != valores.cend(); ++it)
    if (!r.contains(it.key().toLower())) r.insert(it.key().toLower(), it.value());
  return r;
}

QString ObtenerEstilo(const QString& plantilla) {
  const qsizetype a = plantilla.indexOf(QStringLiteral("<style>"));
  if (a < 0) return {};
  const qsizetype b = plantilla.indexOf(QStringLiteral("</style>"), a + 1);
  if (b < 0) return {};
  return plantilla.mid(a, b - a + 8);
}

void ReemplazarEstilo(const QString& plantilla, const QString& bloque, QString& resultado) {
  const qsizetype a = plantilla.indexOf(QStringLiteral("<style>"));
  if (a < 0) return;
  const qsizetype b = plantilla.indexOf(QStringLiteral("</style>"), a + 1);
  if (b < 0) return;
  // Built from plantilla alone, so changes made earlier to resultado are lost; without a style
  // block resultado stays untouched. The 8 is the length of "</style>".
  resultado = plantilla.left(a) + bloque + plantilla.mid(b + 8);
}

// Finds the cell around the marker, takes its first class name and greys that class's rule in
// estilo. Any step that finds nothing leaves estilo as it was. The change reaches every element
// that uses the class, not just this cell.
void ColorearCeldasVacias(QString& estilo, const QString& plantilla, const QString& marcador) {
  const qsizetype p = plantilla.indexOf(marcador);
  if (p < 0) return;
  const qsizetype celda = plantilla.lastIndexOf(QStringLiteral("<td "), p);
  if (celda < 0) return;
  const qsizetype fin = plantilla.indexOf(QStringLiteral("</td>"), celda);
  // Covers two cases at once: no "</td>" at all, which gives -1, and a cell already closed before
  // the marker, which therefore lies outside it.
  if (fin < p) return;
  const QString texto = plantilla.mid(celda, fin + 5 - celda);
  const qsizetype q = texto.indexOf(QStringLiteral("class=\""));
  if (q < 0) return;
  const qsizetype ci = q + 7;
  const qsizetype cf = texto.indexOf(u'"', ci);
  if (cf <= ci) return;
  const QString clase = u'.' + texto.mid(ci, cf - ci);
  // The rule of exactly this class: ".texto1" must not be found inside ".texto10".
  qsizetype s = -1;
  for (qsizetype k = estilo.indexOf(clase); k >= 0; k = estilo.indexOf(clase, k + 1)) {
    const qsizetype tras = k + clase.size();
    if (tras >= estilo.size() || !CaracterDeNombre(estilo[tras])) {
      s = k;
      break;
    }
  }
  if (s < 0) return;
  const qsizetype e2 = estilo.indexOf(u'}', s + 1);
  if (e2 < 0) return;
  QString regla = estilo.mid(s, e2 - s + 1);
  const qsizetype b = regla.indexOf(QStringLiteral("background-color"));
  if (b < 0) return;
  // The declaration is replaced up to and including its semicolon, so a last one written without
  // it is left alone.
  const qsizetype c = regla.indexOf(u';', b + 1);
  if (c < 0) return;
  regla.replace(b, c - b + 1, QStringLiteral("background-color:#EFEFEF;"));
  estilo.replace(s, e2 - s + 1, regla);
}

void IncrustarImagen(const QString& plantilla, const QString& nombre, const QByteArray& jpeg,
                     QString& resultado) {
  const QString entrada = nombre + QStringLiteral("</name>");
  const qsizetype k = plantilla.indexOf(entrada);
  if (k < 0) return;
  const qsizetype e = plantilla.indexOf(QStringLiteral("</content>"), k + 1);
  if (e < 0) return;
  // Keeps the template up to the name, writes a new content element and resumes at the old
  // "</content>", so all that stood between, the former image data included, is dropped.
  resultado = plantilla.left(k) + entrada + QStringLiteral("\r\n<content>") +
              QString::fromLatin1(CadenaAB64(jpeg)) + plantilla.mid(e);
}

QString ObtenerParrafo(const QString& marcador, const QString& texto) {
  const qsizetype p = texto.indexOf(marcador);
  if (p < 0) return {};
  qsizetype a = 0, b = 0;
  if (!Parrafo(texto, p, a, b)) return {};
  return texto.mid(a, b - a);
}

QString ObtenerBloque(const QString& nombre, const QString& texto) {
  Bloque b;
  if (!BuscarBloque(nombre, texto, b)) return {};
  return texto.mid(b.inicioBloque, b.finBloque - b.inicioBloque);
}

void ReemplazarBloque(const QString& nuevo, const QString& nombre, QString& texto) {
  Bloque b;
  if (!BuscarBloque(nombre, texto, b)) return;
  texto.replace(b.inicioS, b.finE - b.inicioS, nuevo);
}

// The first line stays in the existing paragraph and each further one gets a copy of it: lines A
// and B turn one paragraph into two, with the same attributes. The copy is taken before the text
// changes, while it still holds the marker. The marker must be followed directly by the closing
// span and paragraph tags, or nothing is filled.
void RellenarParrafosLineas(const QStringList& lineas, const QString& nombre, QString& texto) {
  const QString marcador = u'#' + nombre + u'#';
  const QString completo = marcador + kFinParrafo;
  const qsizetype p = texto.indexOf(completo);
  if (p < 0) return;
  qsizetype a = 0, b = 0;
  if (!Parrafo(texto, p, a, b)) return;
  const QString parrafo = texto.mid(a, b - a);
  QString f;
  if (lineas.isEmpty()) {
    f = u' ' + kFinParrafo;
  } else {
    f = u' ' + ValorImpreso(lineas.first()) + u' ' + kFinParrafo;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
      QString copia = parrafo;
      copia.replace(marcador, u' ' + ValorImpreso(lineas[i]) + u' ');
      f += copia;
    }
  }
  texto.replace(completo, f);
}

void RellenarFilasTabla(const QString& nombre, const FilasImpreso& filas, const QString& marcador,
                        QString& texto) {
  const qsizetype p = texto.indexOf(marcador, 0, Qt::CaseInsensitive);
  if (p < 0) return;
  static const QRegularExpression inicioFila(QStringLiteral("<tr[ >]"));
  qsizetype a = -1;
  // The last row start before the marker is the row that holds it. The pattern wants a space or
  // ">" after "<tr", so longer tag names do not match.
  for (auto it = inicioFila.globalMatch(QStringView(texto).left(p)); it.hasNext();)
    a = it.next().capturedStart();
  if (a < 0) return;
  const qsizetype e = texto.indexOf(QStringLiteral("</tr>"), p);
  if (e < 0) return;
  const QString fila = texto.mid(a, e + 5 - a);
  QString copias;
  for (const QStringList& celdas : filas) copias += SustituirMarcadores(fila, ValoresFila(nombre, celdas));
  // With no rows, copias is empty and the template row disappears from the table.
  texto.replace(a, fila.size(), copias);
}

void RellenarBloqueGrid(const QString& nombre, const FilasImpreso& filas, QString& texto,
                        const QSet<int>& multilinea) {
  Bloque b;
  if (!BuscarBloque(nombre, texto, b)) return;
  const QString bloque = texto.mid(b.inicioBloque, b.finBloque - b.inicioBloque);
  if (bloque.isEmpty()) return;
  QString copias;
  for (const QStringList& celdas : filas) {
    QString copia = bloque;
    // The multi-line columns must be filled before the general substitution, which would put all
    // their lines into one paragraph with "<br/>". Numbers outside the row's cells are ignored.
    for (int c : multilinea)
      if (c >= 1 && c <= celdas.size())
        RellenarParrafosLineas(LineasDeTexto(celdas[c - 1]), nombre + u'_' + QString::number(c), copia);
    copias += SustituirMarcadores(copia, ValoresFila(nombre, celdas));
  }
  texto.replace(b.inicioS, b.finE - b.inicioS, copias);
}

// Adds up one person's hours by activity and gives each as a percentage of the working hours in
// the whole duration. With 1700 hours a year over 2 years, 850 hours are 850 / 3400, so 25.
DedicacionPersona CalcularDedicacion(const QString& persona, const QString& horasAnuales,
                                     const QStringList& actividades, const FilasImpreso& horas,
                                     const FilasImpreso& roles, const QString& duracion) {
  auto celda = [](const QStringList& f, int c) { return c < f.size() ? f[c] : QString(); };
  auto numero = [](const QString& t) { return t.trimmed().isEmpty() ? 0.0 : CifraAReal(t); };
  const double anuales = numero(horasAnuales);
  const double anios = numero(duracion);
  DedicacionPersona d;
  double m = 0, n = 0;
  for (const QString& a : actividades) {
    double q = 0;
    for (const QStringList& f : horas)
      if (celda(f, 0) == a && celda(f, 1) == persona) q += numero(celda(f, 2));
    QString rol;
    // Hours of repeated rows are added, but for the role the last matching row wins.
    for (const QStringList& f : roles)
      if (celda(f, 0) == a && celda(f, 1) == persona) rol = celda(f, 2);
    const QString textoQ = RealATexto(q);
    // Compared as text, so an activity whose hours would print as 0 gets no line and adds nothing
    // to the totals.
    if (textoQ == QLatin1String("0")) continue;
    QString dedicacion;
    // Without annual hours or a duration there is no divisor: the percentage stays blank and
    // counts as 0 in the total. Otherwise it is rounded to two decimals, 2.9412 becoming 2.94.
    if (anuales != 0 && anios != 0)
      dedicacion = RealATexto(std::nearbyint(q / (anios * anuales) * 100 * 100) / 100);
    d.filas.append({a, rol, textoQ, dedicacion});
    m += q;
    // Adds the rounded figures, so the total agrees with the printed lines: three times 33.33
    // gives 99.99, not 100.
    n += numero(dedicacion);
  }
  d.horas = RealATexto(m);
  d.dedicacion = RealATexto(n);
  return d;
}

QStringList LineasDeTexto(const QString& texto) {
  if (texto.isEmpty()) return {};
  QString t = texto;
  // The pair is replaced first; otherwise "\r\n" would count as two breaks and leave an empty line
  // between. An empty text gives no lines, not one empty line, and a final break does give an
  // empty last line.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return t.split(u'\n');
}

}  // namespace vorda::zek
