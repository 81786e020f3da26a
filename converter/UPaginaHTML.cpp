/*
 * Turns a page document into a PDF file with Qt's XML reader, rich-text engine and PDF writer.
 * PrepararFuentes has to come first, because font names are resolved when text is laid out.
 * LeerPaginaHTML decodes the bytes, walks the XML once for names, settings and resources, then
 * cuts the HTML from the source text and strips its hidden elements. RenderizarPDF lays that HTML
 * out, takes images from the resources in the same PaginaHTML, and paints page by page into a
 * temporary file.
 */
#include "converter/UPaginaHTML.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>
#include <QXmlStreamReader>
#include <vector>

#include "converter/UErrorConversor.h"
#include "foundation/UCodepage.h"

namespace vorda::conversor {

namespace {

// The text of the document: UTF-8 when its declaration says so, else Windows-1252 (the
// container's own encoding), without the declaration.
QString decodificar(const QByteArray& bytes) {
  QByteArray b = bytes;
  if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
  qsizetype i = 0;
  while (i < b.size() && (b[i] == ' ' || b[i] == '\r' || b[i] == '\n' || b[i] == '\t')) ++i;
  bool utf8 = false;
  if (b.mid(i, 5) == "<?xml") {
    const qsizetype fin = b.indexOf("?>", i);
    if (fin > 0) {
      const QByteArray decl = b.mid(i, fin - i).toLower();
      utf8 = decl.contains("utf-8");
      // Cuts any leading blanks along with the declaration: XML allows one only at the very start,
      // and the reader gets text that is already decoded.
      b.remove(0, fin + 2);
    }
  }
  return utf8 ? QString::fromUtf8(b) : win1252::decode(b);
}

// One open element while reading: the name and content children it has had so far.
struct Marco {
  QString elemento;
  // Filled in when a name or content child closes, so that the element can tell at its own end
  // whether it is a resource.
  QString nombre, contenido;
  bool tieneNombre = false, tieneContenido = false;
  QString texto;
};

// Reads one, two or four margins, each from 0 to 100 mm, and reorders them for QMarginsF, which
// takes left, top, right, bottom. "20 18" gives 18, 20, 18, 20; "10 15 20 25" gives 25, 10, 15,
// 20. Any other count throws.
QMarginsF leerMargenes(const QString& texto, const QString& pagina) {
  const QStringList p = texto.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  std::vector<double> v;
  for (const QString& s : p) {
    bool ok = false;
    // A comma is a decimal mark here, not a separator: "20,5" is one margin of 20.5 mm.
    const double d = QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || d < 0 || d > 100)
      throw ErrorConversor(QStringLiteral("Els marges de la pàgina '%1' no són vàlids: \"%2\".").arg(pagina, texto));
    v.push_back(d);
  }
  switch (v.size()) {  // CSS order: top right bottom left
    case 1: return {v[0], v[0], v[0], v[0]};
    case 2: return {v[1], v[0], v[1], v[0]};
    case 4: return {v[3], v[0], v[1], v[2]};
    default:
      throw ErrorConversor(QStringLiteral("Els marges de la pàgina '%1' no són vàlids: \"%2\".").arg(pagina, texto));
  }
}

// The classes whose rule in the style block says display:none.
QStringList classesOcultas(const QString& html) {
  QStringList r;
  static const QRegularExpression estilo(QStringLiteral("<style[^>]*>(.*?)</style>"),
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression regla(QStringLiteral("\\.([A-Za-z0-9_-]+)\\s*\\{([^}]*)\\}"));
  static const QRegularExpression ninguno(QStringLiteral("display\\s*:\\s*none"),
                                          QRegularExpression::CaseInsensitiveOption);
  for (auto m = estilo.globalMatch(html); m.hasNext();) {
    const QString css = m.next().captured(1);
    for (auto n = regla.globalMatch(css); n.hasNext();) {
      const auto x = n.next();
      if (ninguno.match(x.captured(2)).hasMatch()) r << x.captured(1);
    }
  }
  return r;
}

// Removes every element of those classes, its content included (the rich-text renderer
// has no display property of its own).
QString quitarOcultos(QString html) {
  const QStringList ocultas = classesOcultas(html);
  for (const QString& c : ocultas) {
    // Matches the class as a whole word of the attribute: c1 is found in "c1 nota" but not in
    // "c10".
    const QRegularExpression inicio(
        QStringLiteral("<([A-Za-z][A-Za-z0-9]*)\\b[^>]*\\bclass\\s*=\\s*\"(?:[^\"]*\\s)?%1(?:\\s[^\"]*)?\"[^>]*>")
            .arg(QRegularExpression::escape(c)));
    qsizetype desde = 0;
    for (;;) {
      const auto m = inicio.match(html, desde);
      if (!m.hasMatch()) break;
      const QString tag = m.captured(1);
      qsizetype fin = m.capturedEnd();
      if (!m.captured(0).endsWith(QLatin1String("/>"))) {
        // The matching end tag, counting nested elements of the same name.
        const QRegularExpression t(QStringLiteral("<(/?)%1\\b[^>]*?(/?)>").arg(tag),
                                   QRegularExpression::CaseInsensitiveOption);
        // Starts at 1 for the tag just matched. With one div nested inside a hidden div the level
        // goes 1, 2, 1, 0, which leaves fin after the outer end tag.
        int nivel = 1;
        auto it = t.globalMatch(html, fin);
        while (nivel > 0 && it.hasNext()) {
          const auto x = it.next();
          if (!x.captured(1).isEmpty()) --nivel;
          else if (x.captured(2).isEmpty()) ++nivel;
          fin = x.capturedEnd();
        }
        if (nivel > 0) fin = html.size();
      }
      html.remove(m.capturedStart(), fin - m.capturedStart());
      // The text after the element has moved up to this place, so the search resumes here. Each
      // round shortens the text, so the loop ends.
      desde = m.capturedStart();
    }
  }
  return html;
}

// The document of one page: images come only from the page's own resources.
class DocumentoPagina : public QTextDocument {
 public:
  explicit DocumentoPagina(const QHash<QString, QByteArray>& recursos) : recursos_(recursos) {}
  QStringList faltan;
  QStringList malas;

 protected:
  // Answers from the page's own map and never calls the base class, so Qt does not go on to look
  // for a file. Requests other than images get an invalid value. Failures are noted in the lists,
  // not thrown, which keeps exceptions out of Qt's layout code.
  QVariant loadResource(int tipo, const QUrl& nombre) override {
    if (tipo != QTextDocument::ImageResource) return {};
    const QString clave = nombre.toString();
    auto it = recursos_.constFind(clave);
    // Second try without query or fragment: "foto.jpg?v=1" finds the resource "foto.jpg".
    if (it == recursos_.constEnd()) it = recursos_.constFind(nombre.path());
    if (it == recursos_.constEnd()) {
      if (!faltan.contains(clave)) faltan << clave;
      return {};
    }
    QImage imagen;
    if (!imagen.loadFromData(*it)) {
      if (!malas.contains(clave)) malas << clave;
      return {};
    }
    return imagen;
  }

 private:
  // A reference, not a copy: the PaginaHTML it comes from must outlive the document.
  const QHash<QString, QByteArray>& recursos_;
};

}  // namespace

// Keeps a stack of open elements, but inside html it only counts depth, so that markup there
// cannot pass for names or resources. The page settings are held as text and checked after the
// walk, because their messages quote the page name, which may come later in the document.
PaginaHTML LeerPaginaHTML(const QByteArray& bytes) {
  const QString texto = decodificar(bytes);
  PaginaHTML p;
  QXmlStreamReader r(texto);
  std::vector<Marco> pila;
  bool dentroHtml = false;
  int nivelHtml = 0;
  bool htmlConElementos = false;
  QString textoHtml;
  QString paginaAttr, orientacionAttr, margenesAttr;
  bool hayPage = false;
  auto falla = [&](const QString& motivo) {
    throw ErrorConversor(QStringLiteral("El document de pàgina no és vàlid: %1 (línia %2, columna %3).")
                             .arg(motivo)
                             .arg(r.lineNumber())
                             .arg(r.columnNumber()));
  };
  while (!r.atEnd()) {
    switch (r.readNext()) {
      case QXmlStreamReader::DTD:
        falla(QStringLiteral("no s'admeten declaracions de tipus (DOCTYPE)"));
        break;
      case QXmlStreamReader::EntityReference:
        falla(QStringLiteral("entitat no admesa \"%1\"").arg(r.name()));
        break;
      case QXmlStreamReader::StartElement: {
        const QString nombre = r.name().toString();
        if (pila.empty() && nombre != QLatin1String("gelto"))
          falla(QStringLiteral("l'element principal ha de ser \"gelto\", no \"%1\"").arg(nombre));
        if (dentroHtml) {
          ++nivelHtml;
          htmlConElementos = true;
          break;
        }
        if (pila.size() == 1 && nombre == QLatin1String("html")) {
          dentroHtml = true;
          nivelHtml = 0;
          break;
        }
        if (pila.size() == 1 && nombre == QLatin1String("page")) {
          hayPage = true;
          paginaAttr = r.attributes().value(QLatin1String("size")).toString();
          orientacionAttr = r.attributes().value(QLatin1String("orientation")).toString();
          margenesAttr = r.attributes().value(QLatin1String("margins")).toString();
        }
        pila.emplace_back();
        pila.back().elemento = nombre;
        break;
      }
      case QXmlStreamReader::Characters:
        if (dentroHtml) {
          if (nivelHtml == 0) textoHtml += r.text();
        } else if (!pila.empty()) {
          pila.back().texto += r.text();
        }
        break;
      case QXmlStreamReader::EndElement: {
        if (dentroHtml) {
          // With a body inside html the level goes 0, 1, 0; the next end tag, met at 0, is html's
          // own.
          if (nivelHtml == 0) dentroHtml = false;
          else --nivelHtml;
          break;
        }
        Marco m = std::move(pila.back());
        pila.pop_back();
        if (!pila.empty()) {
          Marco& padre = pila.back();
          if (m.elemento == QLatin1String("name")) {
            padre.nombre = m.texto.trimmed();
            padre.tieneNombre = true;
          } else if (m.elemento == QLatin1String("content")) {
            padre.contenido = m.texto;
            padre.tieneContenido = true;
          } else if (m.elemento == QLatin1String("label") && pila.size() == 1) {
            p.etiqueta = m.texto.trimmed();
          }
          // Tested when the element closes, so name and content may come in either order. A later
          // resource of the same name replaces the earlier one.
          if (m.tieneNombre && m.tieneContenido) {
            QByteArray b64 = m.contenido.toLatin1();
            // Line breaks and indentation must go, since the strict decoding refuses characters
            // outside the Base64 alphabet: "QUJD REVG" becomes "QUJDREVG", the bytes ABCDEF.
            b64 = b64.simplified().replace(' ', "");
            auto dec = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
            if (!dec) falla(QStringLiteral("el recurs \"%1\" no és Base64 vàlid").arg(m.nombre));
            p.recursos.insert(m.nombre, *dec);
          }
        } else {
          p.nombre = m.nombre;
        }
        break;
      }
      default:
        break;
    }
  }
  // The loop also ends on malformed, empty or cut-off input; only the reader's error tells those
  // from a finished document.
  if (r.hasError()) falla(r.errorString());
  if (p.nombre.isEmpty()) p.nombre = QStringLiteral("(sense nom)");

  // The page itself, as written: the reader would lose the spacing that matters to HTML.
  static const QRegularExpression obre(QStringLiteral("<html(?=[\\s/>])"));
  const auto m = obre.match(texto);
  // A self-closed html element has no end tag and so counts as no page.
  const qsizetype fin = texto.lastIndexOf(QLatin1String("</html>"));
  if (!m.hasMatch() || fin < m.capturedStart())
    throw ErrorConversor(QStringLiteral("La pàgina '%1' no té cap element html.").arg(p.nombre));
  if (htmlConElementos) {
    p.html = texto.mid(m.capturedStart(), fin + 7 - m.capturedStart());
  } else {
    p.html = textoHtml;  // one CDATA section (or escaped text) holding the HTML
  }
  p.html = quitarOcultos(p.html);

  if (hayPage) {
    const QString t = paginaAttr.trimmed().toUpper();
    if (t == QLatin1String("A3")) p.tamano = QPageSize(QPageSize::A3);
    else if (!t.isEmpty() && t != QLatin1String("A4"))
      throw ErrorConversor(QStringLiteral("La mida de pàgina \"%1\" de la pàgina '%2' no s'admet.").arg(paginaAttr, p.nombre));
    const QString o = orientacionAttr.trimmed().toLower();
    if (o == QLatin1String("landscape")) p.orientacion = QPageLayout::Landscape;
    else if (!o.isEmpty() && o != QLatin1String("portrait"))
      throw ErrorConversor(QStringLiteral("L'orientació \"%1\" de la pàgina '%2' no s'admet.").arg(orientacionAttr, p.nombre));
    if (!margenesAttr.trimmed().isEmpty()) p.margenes = leerMargenes(margenesAttr, p.nombre);
  }
  return p;
}

// Lays the HTML out as one tall document split into page-high bands and draws one band on each PDF
// page. A throw before commit() leaves an existing file at salida as it was.
int RenderizarPDF(const PaginaHTML& pagina, const QString& salida) {
  QSaveFile fichero(salida);
  if (!fichero.open(QIODevice::WriteOnly))
    throw ErrorConversor(QStringLiteral("No es pot crear el fitxer '%1': %2").arg(salida, fichero.errorString()));
  int paginas = 0;
  {
    // The writer lives in an inner block so that it is done with the file before commit() puts
    // that in place.
    QPdfWriter w(&fichero);
    w.setResolution(300);
    w.setCreator(QStringLiteral("VORDA 2018"));
    w.setTitle(pagina.etiqueta.isEmpty() ? pagina.nombre : pagina.etiqueta);
    w.setPageLayout(QPageLayout(pagina.tamano, pagina.orientacion, pagina.margenes, QPageLayout::Millimeter));

    DocumentoPagina doc(pagina.recursos);
    // Text is measured at the writer's 300 dots per inch, where 10 points are about 42 pixels, and
    // not at the screen's resolution.
    doc.documentLayout()->setPaintDevice(&w);
    QFont base(QStringLiteral("Arial"));
    base.setPointSizeF(10);
    doc.setDefaultFont(base);
    doc.setDocumentMargin(0);
    doc.setHtml(pagina.html);
    // The area inside the margins, about 2055 by 3035 pixels for A4 portrait with the default
    // margins. Setting it as the page size is what splits the document, so it must come before
    // pageCount().
    const QRectF area = w.pageLayout().paintRectPixels(w.resolution());
    doc.setPageSize(area.size());
    paginas = doc.pageCount();
    if (!doc.faltan.isEmpty() || !doc.malas.isEmpty()) {
      fichero.cancelWriting();
      if (!doc.faltan.isEmpty())
        throw ErrorConversor(QStringLiteral("La imatge '%1' de la pàgina '%2' no es troba entre els recursos de la pàgina.")
                                 .arg(doc.faltan.first(), pagina.nombre));
      throw ErrorConversor(QStringLiteral("La imatge '%1' de la pàgina '%2' no es pot llegir (no és JPEG, PNG ni GIF vàlid).")
                               .arg(doc.malas.first(), pagina.nombre));
    }
    QPainter p;
    if (!p.begin(&w)) {
      fichero.cancelWriting();
      throw ErrorConversor(QStringLiteral("No es pot generar el PDF '%1'.").arg(salida));
    }
    const qreal alto = area.height();
    for (int i = 0; i < paginas; ++i) {
      if (i > 0) w.newPage();
      p.save();
      // Moves band i to the top of the page: with 3035 pixels a page, i = 2 shows 6070 to 9105.
      // The clip below is set after the move, hence in document coordinates.
      p.translate(0, -alto * i);
      QAbstractTextDocumentLayout::PaintContext ctx;
      ctx.clip = QRectF(0, alto * i, area.width(), alto);
      // The default palette may follow the desktop's theme; text without a colour has to print
      // black.
      ctx.palette.setColor(QPalette::Text, Qt::black);
      p.setClipRect(ctx.clip);
      doc.documentLayout()->draw(&p, ctx);
      p.restore();
    }
    p.end();
  }
  if (!fichero.commit())
    throw ErrorConversor(QStringLiteral("No es pot escriure el fitxer '%1': %2").arg(salida, fichero.errorString()));
  return paginas;
}

// Needs a QGuiApplication, as Qt's font database does. Substitutions are chosen after the folder
// is loaded, so a font found there under its Windows name is used as it is.
void PrepararFuentes(const QString& carpeta) {
  // The system's font folders are known to the renderer already (fontconfig); another
  // folder (fonts shipped beside the program) is loaded, within reason.
  const QString canonica = QFileInfo(carpeta).canonicalFilePath();
  // A folder that does not exist gives an empty path and is skipped like a system one.
  bool delSistema = canonica.isEmpty();
  // The slash added in the prefix test keeps a sibling such as /usr/share/fonts2 from counting as
  // a system folder.
  for (const QString& s : {QStringLiteral("/usr/share/fonts"), QStringLiteral("/usr/local/share/fonts"),
                           QDir::homePath() + QStringLiteral("/.fonts"),
                           QDir::homePath() + QStringLiteral("/.local/share/fonts")})
    if (canonica == s || canonica.startsWith(s + QLatin1Char('/'))) delSistema = true;
  if (!delSistema) {
    QDirIterator it(canonica, {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc"),
                               QStringLiteral("*.TTF"), QStringLiteral("*.OTF"), QStringLiteral("*.TTC")},
                    QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    for (int vistos = 0; it.hasNext() && vistos < 500; ++vistos) QFontDatabase::addApplicationFont(it.next());
  }
  struct Equivalencia {
    const char* windows;
    QStringList propias;
  };
  // Order matters: Qt takes the first family of the list that is installed.
  const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
  const QStringList serif{QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
  const QStringList mono{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
  const Equivalencia taula[] = {
      {"Arial", sans},     {"Helvetica", sans},       {"Verdana", sans},   {"Tahoma", sans},
      {"Calibri", sans},   {"Sans Serif", sans},      {"sans-serif", sans}, {"Times New Roman", serif},
      {"Times", serif},    {"Georgia", serif},        {"serif", serif},    {"Courier New", mono},
      {"Courier", mono},   {"monospace", mono},
  };
  const QStringList presentes = QFontDatabase::families();
  for (const Equivalencia& e : taula) {
    const QString w = QString::fromLatin1(e.windows);
    if (presentes.contains(w, Qt::CaseInsensitive)) continue;
    QFont::insertSubstitutions(w, e.propias);
  }
}

}  // namespace vorda::conversor
