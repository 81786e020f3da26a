#include "shell/document/UXmlDeterminista.h"

#include <QXmlStreamReader>

#include "foundation/UCodepage.h"

namespace vorda {
namespace {

bool esBlanco(QStringView t) {
  for (QChar c : t)
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return false;
  return true;
}

void escapar(QStringView t, QString& out) {
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    const char16_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
      out += c;
      out += t[++i];
      continue;
    }
    switch (u) {
      case u'&': out += QLatin1String("&amp;"); break;
      case u'<': out += QLatin1String("&lt;"); break;
      case u'>': out += QLatin1String("&gt;"); break;
      case u'\r': out += QLatin1String("&#13;"); break;
      case u'\t':
      case u'\n': out += c; break;
      default:
        if (u < 0x20 || u == 0xFFFE || u == 0xFFFF || c.isSurrogate())
          out += QLatin1Char(win1252::kSubstitute);
        else
          out += c;
    }
  }
}

void serializar(const QDomElement& e, QString& out) {
  const QString nombre = e.tagName();
  bool conElementos = false;
  for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
    if (n.isElement()) {
      conElementos = true;
      break;
    }
  if (!conElementos) {
    const QString t = TextoElemento(e);
    out += u'<';
    out += nombre;
    if (t.isEmpty()) {
      out += QLatin1String("/>");
      return;
    }
    out += u'>';
    escapar(t, out);
  } else {
    out += u'<';
    out += nombre;
    out += u'>';
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
      if (n.isElement()) {
        serializar(n.toElement(), out);
      } else if (n.isText()) {  // CDATA sections are text nodes too
        const QString t = n.nodeValue();
        if (!esBlanco(t)) escapar(t, out);
      }
    }
  }
  out += QLatin1String("</");
  out += nombre;
  out += u'>';
}

[[noreturn]] void fallo(const QString& msg) { throw ErrorXml(msg.toStdString()); }

}  // namespace

QString SerializarElemento(const QDomElement& elemento) {
  QString out;
  if (!elemento.isNull()) serializar(elemento, out);
  return out;
}

QString TextoElemento(const QDomElement& elemento) {
  QString t;
  for (QDomNode n = elemento.firstChild(); !n.isNull(); n = n.nextSibling())
    if (n.isText()) t += n.nodeValue();
  return t;
}

void FijarTextoElemento(QDomElement& elemento, const QString& texto) {
  while (!elemento.firstChild().isNull()) elemento.removeChild(elemento.firstChild());
  if (!texto.isEmpty()) elemento.appendChild(elemento.ownerDocument().createTextNode(texto));
}

QDomDocument AnalizarXml(const QByteArray& texto) {
  QXmlStreamReader r(texto);
  r.setNamespaceProcessing(false);
  QDomDocument doc;
  QDomNode actual;  // null at document level (the document's own handle is created lazily)
  int profundidad = 0;
  bool raiz = false;
  while (!r.atEnd()) {
    switch (r.readNext()) {
      case QXmlStreamReader::StartElement: {
        if (++profundidad > kProfundidadMaximaXml)
          fallo(QStringLiteral(u"El document XML té massa nivells d'elements."));
        QDomElement e = doc.createElement(r.qualifiedName().toString());
        if (actual.isNull())
          doc.appendChild(e);
        else
          actual.appendChild(e);
        actual = e;
        raiz = true;
        break;
      }
      case QXmlStreamReader::EndElement:
        actual = --profundidad > 0 ? actual.parentNode() : QDomNode();
        break;
      case QXmlStreamReader::Characters:
        if (profundidad > 0) actual.appendChild(doc.createTextNode(r.text().toString()));
        break;
      case QXmlStreamReader::DTD:
        fallo(QStringLiteral(u"El document XML conté una declaració de tipus (DOCTYPE), que no s'admet."));
      case QXmlStreamReader::EntityReference:
        fallo(QStringLiteral(u"El document XML conté una referència a una entitat, que no s'admet."));
      default:
        break;  // declaration, comments and processing instructions carry no data
    }
  }
  if (r.hasError())
    fallo(QStringLiteral(u"El document XML no és vàlid (línia %1, columna %2).")
              .arg(r.lineNumber())
              .arg(r.columnNumber()));
  if (!raiz) fallo(QStringLiteral(u"El document XML no té cap element."));
  return doc;
}

}  // namespace vorda
