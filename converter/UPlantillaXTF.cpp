/*
 * Reads header, footer and background texts from XML templates and stamps them onto PDF pages.
 * LeerPlantillaXTF checks the values while it builds the list of texts, so the drawing code uses
 * them without further tests. For each page to be marked, EstamparCabsPies picks the templates,
 * fills in the page numbers and has operadores write the drawing operators, which agregarContenido
 * then adds to the page with the fonts they name.
 */
#include "converter/UPlantillaXTF.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <cmath>

#include "converter/UErrorConversor.h"
#include "exchange/xml/UXMLNodo.h"
#include "foundation/UCodepage.h"
#include "pdf/ULibPDF.h"
#include "pdf/UUtilPDF.h"

namespace vorda::conversor {

namespace {

// A point is 1/72 inch, so 1 cm is about 28.35 points.
constexpr double kPuntosPorCm = 72.0 / 2.54;

// Reads a numeric attribute, bounds included, with a comma or a point as decimal mark. A missing
// or blank one gives defecto; anything else that is not a number in range throws.
double numero(const QDomElement& e, const char* atributo, double defecto, double minimo, double maximo,
              const QString& ruta) {
  const QString t = e.attribute(QString::fromLatin1(atributo)).trimmed();
  if (t.isEmpty()) return defecto;
  bool ok = false;
  const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (!ok || v < minimo || v > maximo)
    throw ErrorConversor(QStringLiteral("La plantilla '%1' té un valor no vàlid a %2: \"%3\".")
                             .arg(ruta, QString::fromLatin1(atributo), t));
  return v;
}

// A literal string of the content stream for WinAnsi text.
std::string cadenaContenido(const QByteArray& bytes) {
  std::string s = "(";
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      s.push_back('\\');
      s.push_back(c);
    } else if (u < 32) {
      // Room for a backslash, three octal digits and the final zero: a line feed becomes \012.
      char b[5];
      std::snprintf(b, sizeof b, "\\%03o", u);
      s.append(b);
    } else {
      s.push_back(c);
    }
  }
  s.push_back(')');
  return s;
}

std::string num(double v) { return pdf::numeroATexto(std::round(v * 100) / 100); }

// Width of the text in points: Liberation Sans has the metrics of Helvetica.
double ancho(const QString& texto, double tamano, bool negreta) {
  QFont f(QStringLiteral("Liberation Sans"));
  // The Tj operator advances by plain glyph widths, so hinting and kerning are turned off below;
  // with them, centred and right-aligned text would drift. An advance of 5000 at this size means
  // 45 points at size 9.
  f.setPixelSize(1000);
  f.setBold(negreta);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  return QFontMetricsF(f).horizontalAdvance(texto) / 1000.0 * tamano;
}

// The marks do not overlap, as "#paginas#" has an s where "#pagina#" closes, so either may be
// replaced first. Page 3 of 12 turns "#pagina# / #paginas#" into "3 / 12".
QString sustituir(QString t, int pagina, int total) {
  t.replace(QLatin1String("#pagina#"), QString::number(pagina));
  t.replace(QLatin1String("#paginas#"), QString::number(total));
  return t;
}

// The operators that draw one text on a page of the given box.
std::string operadores(const TextoXTF& t, const QString& texto, const std::array<double, 4>& caja,
                       const DisposicionCabsPies& d) {
  const QByteArray bytes = win1252::encode(texto);
  const double w = ancho(texto, t.tamano, t.negreta);
  // These names must match the ones EstamparCabsPies passes in fuentes.
  const char* fuente = t.negreta ? "/FVordaB " : "/FVorda ";
  std::string s = "BT\n";
  s += fuente + num(t.tamano) + " Tf\n" + num(t.gris) + " g\n";
  if (t.lugar == TextoXTF::Lugar::Fondo) {
    const double a = t.angulo * M_PI / 180.0;
    const double c = std::cos(a), n = std::sin(a);
    const double cx = (caja[0] + caja[2]) / 2, cy = (caja[1] + caja[3]) / 2;
    // Centred on the middle of the page along its own baseline, raised by a third of its size.
    const double dx = -w / 2, dy = -t.tamano / 3 + t.linea * t.tamano * -1.2;
    const double x = cx + dx * c - dy * n, y = cy + dx * n + dy * c;
    s += num(c) + " " + num(n) + " " + num(-n) + " " + num(c) + " " + num(x) + " " + num(y) + " Tm\n";
  } else {
    const double lateral = d.margenLateralCm * kPuntosPorCm;
    const double borde = d.distanciaCm * kPuntosPorCm;
    double x = caja[0] + lateral;
    if (t.alineacion == Qt::AlignRight) x = caja[2] - lateral - w;
    else if (t.alineacion == Qt::AlignHCenter) x = (caja[0] + caja[2]) / 2 - w / 2;
    const double salto = t.linea * t.tamano * 1.25;
    const double y = t.lugar == TextoXTF::Lugar::Cabecera ? caja[3] - borde - t.tamano * 0.75 - salto
                                                          : caja[1] + borde + salto;
    s += num(x) + " " + num(y) + " Td\n";
  }
  s += cadenaContenido(bytes) + " Tj\nET\n";
  return s;
}

}  // namespace

// Takes the text elements directly under the root; a template without them is valid. An unknown
// place or alignment throws, whereas an unknown bold value just means regular type.
PlantillaXTF LeerPlantillaXTF(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly))
    throw ErrorConversor(QStringLiteral("No es pot llegir la plantilla '%1': %2").arg(ruta, f.errorString()));
  QString error;
  const xml::DocumentoXML doc = xml::ParsearXML(f.readAll(), &error);
  if (!doc) throw ErrorConversor(QStringLiteral("La plantilla '%1' no és vàlida: %2").arg(ruta, error));
  const QDomElement raiz = doc->documentElement();
  if (raiz.tagName() != QLatin1String("xtf"))
    throw ErrorConversor(QStringLiteral("La plantilla '%1' no és una plantilla de capçaleres (xtf).").arg(ruta));
  PlantillaXTF p;
  p.ruta = ruta;
  for (QDomElement e = raiz.firstChildElement(QStringLiteral("text")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("text"))) {
    TextoXTF t;
    const QString lugar = e.attribute(QStringLiteral("place"), QStringLiteral("header")).trimmed();
    if (lugar == QLatin1String("header")) t.lugar = TextoXTF::Lugar::Cabecera;
    else if (lugar == QLatin1String("footer")) t.lugar = TextoXTF::Lugar::Pie;
    else if (lugar == QLatin1String("background")) t.lugar = TextoXTF::Lugar::Fondo;
    else throw ErrorConversor(QStringLiteral("La plantilla '%1' té un lloc desconegut: \"%2\".").arg(ruta, lugar));
    const QString al = e.attribute(QStringLiteral("align"), QStringLiteral("left")).trimmed();
    if (al == QLatin1String("left")) t.alineacion = Qt::AlignLeft;
    else if (al == QLatin1String("center")) t.alineacion = Qt::AlignHCenter;
    else if (al == QLatin1String("right")) t.alineacion = Qt::AlignRight;
    else throw ErrorConversor(QStringLiteral("La plantilla '%1' té una alineació desconeguda: \"%2\".").arg(ruta, al));
    t.tamano = numero(e, "size", 9, 1, 400, ruta);
    t.gris = numero(e, "gray", 0, 0, 1, ruta);
    t.angulo = numero(e, "angle", 0, -360, 360, ruta);
    t.linea = static_cast<int>(numero(e, "line", 0, 0, 20, ruta));
    const QString n = e.attribute(QStringLiteral("bold")).trimmed().toLower();
    t.negreta = n == QLatin1String("yes") || n == QLatin1String("true") || n == QLatin1String("1");
    t.texto = xml::TextoDe(e).trimmed();
    p.textos << t;
  }
  return p;
}

void EstamparCabsPies(pdf::TLibPDF& pdf, const QList<const PlantillaXTF*>& siempre, const PlantillaXTF* primera,
                      const PlantillaXTF* pares, const PlantillaXTF* impares, const DisposicionCabsPies& d) {
  const std::vector<pdf::TDiccionario*> paginas = pdf.paginas();
  const int total = static_cast<int>(paginas.size());
  const std::vector<std::pair<std::string, std::string>> fuentes{{"FVorda", "Helvetica"},
                                                                 {"FVordaB", "Helvetica-Bold"}};
  for (int i = d.paginasSinMarcar; i < total; ++i) {
    // Even and odd go by this count, not by the page number: with one bare page, page 2 has k = 1
    // and gets primera, page 3 has k = 2 and gets pares.
    const int k = i - d.paginasSinMarcar + 1;  // among the stamped pages
    QList<const PlantillaXTF*> aplicar = siempre;
    aplicar << (k == 1 ? primera : (k % 2 == 0 ? pares : impares));
    const auto caja = pdf.cajaPagina(paginas[i]);
    std::string debajo, encima;
    for (const PlantillaXTF* p : aplicar) {
      if (!p) continue;
      for (const TextoXTF& t : p->textos) {
        // The numbers include the bare pages: with two of them in a file of ten, the first stamped
        // page is 3 of 10.
        const QString texto = sustituir(t.texto, i + 1, total);
        if (texto.trimmed().isEmpty()) continue;
        (t.lugar == TextoXTF::Lugar::Fondo ? debajo : encima) += operadores(t, texto, caja, d);
      }
    }
    if (debajo.empty() && encima.empty()) continue;
    pdf.agregarContenido(paginas[i], debajo, encima, fuentes);
  }
}

}  // namespace vorda::conversor
