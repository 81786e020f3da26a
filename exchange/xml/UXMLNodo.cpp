/*
 * Parses XML into a shared DOM, reads and edits it by child name, and turns it back into one-line
 * markup. ParsearXML yields the document, ElementoRaiz its root, and the handles walk down from
 * there. Edits go straight into the shared DOM, so two handles onto the same element see each
 * other's changes. Reading a missing child also appends it, so even a getter can change what
 * MarcadoNodo later writes.
 */
#include "exchange/xml/UXMLNodo.h"

#include <QDomNodeList>
#include <QXmlStreamReader>

namespace vorda::xml {

namespace {

// The gaps between the ranges exclude surrogates, 0xFFFE and 0xFFFF. escapar passes single UTF-16
// units, so the last range matters only to a caller with whole code points.
bool caracterXML(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void escapar(QString& out, const QString& texto, bool atributo) {
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar ch = texto[i];
    // A pair is one character above 0xFFFF and is copied whole; the inner ++i skips its second
    // half. With "a" followed by a pair, i takes the values 0, 1 and then 3.
    if (ch.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
      out += ch;
      out += texto[++i];
      continue;
    }
    // An unpaired half is dropped like a forbidden control: 0x01 disappears, while a tab stays.
    if (ch.isSurrogate() || !caracterXML(ch.unicode())) continue;
    switch (ch.unicode()) {
      case '&': out += u"&amp;"; break;
      case '<': out += u"&lt;"; break;
      case '>': out += u"&gt;"; break;
      case '"':
        // Only attribute values need this, since marcado delimits them with double quotes.
        if (atributo) out += u"&quot;";
        else out += ch;
        break;
      default: out += ch;
    }
  }
}

void marcado(QString& out, const QDomNode& n) {
  if (n.isElement()) {
    const QDomElement e = n.toElement();
    out += u'<';
    out += e.tagName();
    const QDomNamedNodeMap atributos = e.attributes();
    for (int i = 0; i < atributos.count(); ++i) {
      const QDomAttr a = atributos.item(i).toAttr();
      out += u' ';
      out += a.name();
      out += u"=\"";
      escapar(out, a.value(), true);
      out += u'"';
    }
    // An element holding one empty text node does have a child, so it comes out as "<x></x>" and
    // not as "<x/>".
    if (!e.hasChildNodes()) {
      out += u"/>";
      return;
    }
    out += u'>';
    for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling()) marcado(out, c);
    out += u"</";
    out += e.tagName();
    out += u'>';
  } else if (n.isCDATASection()) {
    // CDATA is tested before isText(), which is also true for a CDATA section; in the other order
    // the data would be escaped and the section lost.
    out += u"<![CDATA[";
    out += n.toCDATASection().data();
    out += u"]]>";
  } else if (n.isText()) {
    escapar(out, n.toText().data(), false);
  } else if (n.isComment()) {
    out += u"<!--";
    out += n.toComment().data();
    out += u"-->";
  } else if (n.isProcessingInstruction()) {
    const QDomProcessingInstruction p = n.toProcessingInstruction();
    out += u"<?";
    out += p.target();
    if (!p.data().isEmpty()) {
      out += u' ';
      out += p.data();
    }
    out += u"?>";
  } else if (n.isDocument()) {
    // The DOM keeps the XML declaration as a processing instruction with target "xml". It is
    // skipped here; TextoDades, for one, writes its own.
    for (QDomNode c = n.firstChild(); !c.isNull(); c = c.nextSibling())
      if (!c.isProcessingInstruction() || c.toProcessingInstruction().target() != u"xml")
        marcado(out, c);
  }
}

QString fueraDeRango(int indice, int cuenta) {
  return QStringLiteral("Índex fora de límits: %1 (hi ha %2 elements).").arg(indice).arg(cuenta);
}

}  // namespace

DocumentoXML ParsearXML(QByteArrayView bytes, QString* error) {
  auto falla = [&](const QString& motivo) -> DocumentoXML {
    if (error) *error = motivo;
    return nullptr;
  };
  if (bytes.isEmpty()) return falla(QStringLiteral("El document XML és buit."));
  // A first pass with the stream reader: refuse any document type declaration before the
  // DOM builder (which would expand its entities) sees the text.
  {
    QXmlStreamReader r(bytes.toByteArray());
    while (!r.atEnd()) {
      r.readNext();
      if (r.tokenType() == QXmlStreamReader::DTD)
        return falla(QStringLiteral(
            "El document XML conté una declaració de tipus (DOCTYPE), que no s'admet."));
      if (r.tokenType() == QXmlStreamReader::EntityReference)
        return falla(QStringLiteral("El document XML fa servir entitats no admeses."));
    }
    // atEnd() also turns true on an error, so malformed text leaves the loop early and is only
    // told apart here.
    if (r.hasError())
      return falla(QStringLiteral("XML mal format (línia %1, columna %2): %3")
                       .arg(r.lineNumber())
                       .arg(r.columnNumber())
                       .arg(r.errorString()));
  }
  auto doc = std::make_shared<QDomDocument>();
  QString motivo;
  int linea = 0, columna = 0;
  if (!doc->setContent(bytes.toByteArray(), &motivo, &linea, &columna))
    return falla(QStringLiteral("XML mal format (línia %1, columna %2): %3")
                     .arg(linea)
                     .arg(columna)
                     .arg(motivo));
  return doc;
}

QString MarcadoNodo(const QDomNode& nodo) {
  QString out;
  if (!nodo.isNull()) marcado(out, nodo);
  return out;
}

// Comments and processing instructions among the children add nothing: "<a>x<b>y</b><!--c-->z</a>"
// gives "xyz".
QString TextoDe(const QDomNode& nodo) {
  if (nodo.isNull()) return {};
  if (nodo.isCharacterData()) return nodo.toCharacterData().data();
  QString out;
  for (QDomNode c = nodo.firstChild(); !c.isNull(); c = c.nextSibling()) {
    if (c.isText() || c.isCDATASection()) out += c.toCharacterData().data();
    else if (c.isElement()) out += TextoDe(c);
  }
  return out;
}

// Whatever the element held, nested elements included, gives way to a single text node. That node
// stays even for an empty value, which is what RellenarNodoVacio looks for.
void EstablecerValor(QDomElement& elemento, const QString& valor) {
  const QDomNode primero = elemento.firstChild();
  if (elemento.childNodes().count() == 1 && primero.isText()) {
    QDomText t = primero.toText();
    t.setData(valor);
    return;
  }
  while (elemento.hasChildNodes()) elemento.removeChild(elemento.firstChild());
  // QDom objects refer to a shared node, so setting t after the append changes the text inside the
  // tree.
  QDomText t = elemento.ownerDocument().createTextNode(QString());
  elemento.appendChild(t);
  t.setData(valor);
}

QDomElement ElementoRaiz(const DocumentoXML& documento, const QString& nombre) {
  if (!documento) throw ErrorXML("Document XML inexistent.");
  QDomElement raiz = documento->documentElement();
  if (raiz.isNull()) {
    // The const covers only the shared pointer: the new root goes into the caller's own document.
    raiz = documento->createElement(nombre);
    documento->appendChild(raiz);
  } else if (raiz.tagName() != nombre) {
    throw ErrorXML(QStringLiteral("L'element arrel \"%1\" no és \"%2\".")
                       .arg(raiz.tagName(), nombre)
                       .toStdString());
  }
  return raiz;
}

TXMLNode::TXMLNode(DocumentoXML doc, QDomElement elemento)
    : doc_(std::move(doc)), elemento_(std::move(elemento)) {}

QDomElement TXMLNode::ChildElement(const QString& nombre) const {
  if (elemento_.isNull()) throw ErrorXML("Node XML buit.");
  QDomElement hijo = elemento_.firstChildElement(nombre);
  if (hijo.isNull()) {
    hijo = elemento_.ownerDocument().createElement(nombre);
    // appendChild is not const, and this method is; the copy refers to the same node, so the tree
    // itself grows. Reading "nom" and then "nif" on an empty element leaves both, in that order.
    QDomElement padre = elemento_;
    padre.appendChild(hijo);
  }
  return hijo;
}

QString TXMLNode::ChildValue(const QString& nombre) const { return TextoDe(ChildElement(nombre)); }

void TXMLNode::SetChildValue(const QString& nombre, const QString& valor) {
  QDomElement hijo = ChildElement(nombre);
  EstablecerValor(hijo, valor);
}

TXMLNodeCollection::TXMLNodeCollection(DocumentoXML doc, QDomElement elemento, QString itemTag)
    : TXMLNode(std::move(doc), std::move(elemento)), itemTag_(std::move(itemTag)) {}

// Walks the children on each call, so the result follows edits made through other handles.
// Children with another tag are not counted.
int TXMLNodeCollection::Count() const {
  int n = 0;
  for (QDomElement e = elemento_.firstChildElement(itemTag_); !e.isNull();
       e = e.nextSiblingElement(itemTag_))
    ++n;
  return n;
}

// The index counts only children with the item tag: with tag "a" and children a, x, a, index 1 is
// the third child. A negative index skips the search and reaches the throw. Each call starts from
// the first child, so a loop over all items by index costs quadratic time.
QDomElement TXMLNodeCollection::ItemElement(int indice) const {
  int i = 0;
  if (indice >= 0)
    for (QDomElement e = elemento_.firstChildElement(itemTag_); !e.isNull();
         e = e.nextSiblingElement(itemTag_), ++i)
      if (i == indice) return e;
  throw ErrorXML(fueraDeRango(indice, Count()).toStdString());
}

TXMLNode TXMLNodeCollection::Nodes(int indice) const { return TXMLNode(doc_, ItemElement(indice)); }

void TXMLNodeCollection::Clear() {
  QDomElement padre = elemento_;
  // Starts again from the first item each time, because a removed element has left the sibling
  // chain and leads to no next one.
  for (QDomElement e = padre.firstChildElement(itemTag_); !e.isNull();
       e = padre.firstChildElement(itemTag_))
    padre.removeChild(e);
}

void TXMLNodeCollection::Delete(int indice) {
  QDomElement padre = elemento_;
  // ItemElement throws before anything is removed, so a bad index leaves the collection as it was.
  padre.removeChild(ItemElement(indice));
}

int TXMLNodeCollection::Remove(const TXMLNode& nodo) {
  int i = 0;
  QDomElement padre = elemento_;
  for (QDomElement e = padre.firstChildElement(itemTag_); !e.isNull();
       e = e.nextSiblingElement(itemTag_), ++i)
    if (e == nodo.DOMElement()) {
      padre.removeChild(e);
      return i;
    }
  return -1;
}

QDomElement TXMLNodeCollection::AddItem() {
  if (elemento_.isNull()) throw ErrorXML("Node XML buit.");
  QDomElement nuevo = elemento_.ownerDocument().createElement(itemTag_);
  QDomElement padre = elemento_;
  // The new item goes after every existing child, also those with other tags.
  padre.appendChild(nuevo);
  return nuevo;
}

QDomElement TXMLNodeCollection::InsertItem(int indice) {
  const int n = Count();
  if (indice < 0 || indice > n) throw ErrorXML(fueraDeRango(indice, n).toStdString());
  // The end position has no item to insert before, and ItemElement(n) would throw. With 3 items,
  // index 3 appends, index 1 pushes the old item 1 to 2, and index 4 is refused.
  if (indice == n) return AddItem();
  QDomElement nuevo = elemento_.ownerDocument().createElement(itemTag_);
  QDomElement padre = elemento_;
  padre.insertBefore(nuevo, ItemElement(indice));
  return nuevo;
}

}  // namespace vorda::xml
