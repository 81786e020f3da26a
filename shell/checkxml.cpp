/*
 * Reads, edits and writes the request document as a QDomDocument shared by light handles. Analizar
 * turns the bytes into a tree, GetSondix gives a handle onto the root, and the handles below it
 * read and change that same tree, which Serializar turns back into bytes. A handle made from a
 * document holds it through a shared pointer, so it may outlive the DocumentoSondix it came from.
 */
#include "shell/checkxml.h"

#include <QFile>
#include <QXmlStreamReader>

namespace vorda::checkxml {

namespace {

const QString kRaiz = QStringLiteral("Sondix");

}  // namespace

QDomElement TXMLNodoSondix::Hijo(const QString& nombre) const {
  if (elemento_.isNull()) return {};
  QDomElement e = elemento_.firstChildElement(nombre);
  if (e.isNull()) {
    // Added at the end of the parent, so the first access to a missing child settles its place in
    // the file.
    e = doc_->createElement(nombre);
    QDomElement padre = elemento_;  // a handle onto the same node
    padre.appendChild(e);
  }
  return e;
}

QString TXMLNodoSondix::Valor(const QString& nombre) const {
  if (elemento_.isNull()) return {};
  return elemento_.firstChildElement(nombre).text();
}

void TXMLNodoSondix::FijarValor(const QString& nombre, const QString& valor) {
  QDomElement e = Hijo(nombre);
  if (e.isNull()) return;
  while (!e.firstChild().isNull()) e.removeChild(e.firstChild());
  // An empty value leaves the element without a text node; it reads back as "", like an absent
  // one.
  if (!valor.isEmpty()) e.appendChild(doc_->createTextNode(valor));
}

template <class Item>
QList<QDomElement> TXMLListaSondix<Item>::Items() const {
  QList<QDomElement> r;
  if (elemento_.isNull()) return r;
  for (QDomElement e = elemento_.firstChildElement(etiqueta_); !e.isNull();
       e = e.nextSiblingElement(etiqueta_))
    r << e;
  return r;
}

template <class Item>
int TXMLListaSondix<Item>::Count() const {
  return int(Items().size());
}

template <class Item>
Item TXMLListaSondix<Item>::Get_Item(int indice) const {
  // The list is collected anew at each call, so indices follow the tree as it is now, and a loop
  // over Get_Item walks the items each time.
  const QList<QDomElement> items = Items();
  if (indice < 0 || indice >= items.size()) return {};
  return Item(doc_, items[indice]);
}

template <class Item>
Item TXMLListaSondix<Item>::Nuevo() {
  // The element belongs to the document but has no parent until Add or Insert places it. doc_ is
  // dereferenced, so the list must have been made with a document.
  return Item(doc_, doc_->createElement(etiqueta_));
}

template <class Item>
Item TXMLListaSondix<Item>::Add() {
  Item nuevo = Nuevo();
  elemento_.appendChild(nuevo.DOMElement());
  return nuevo;
}

template <class Item>
Item TXMLListaSondix<Item>::Insert(int indice) {
  const QList<QDomElement> items = Items();
  // With two items, Insert(1) goes between them, while Insert(2) and Insert(-1) append.
  if (indice < 0 || indice >= items.size()) return Add();
  Item nuevo = Nuevo();
  elemento_.insertBefore(nuevo.DOMElement(), items[indice]);
  return nuevo;
}

template <class Item>
void TXMLListaSondix<Item>::Delete(int indice) {
  const QList<QDomElement> items = Items();
  if (indice >= 0 && indice < items.size()) elemento_.removeChild(items[indice]);
}

template <class Item>
void TXMLListaSondix<Item>::Remove(const Item& item) {
  if (!item.isNull() && item.DOMElement().parentNode() == elemento_)
    elemento_.removeChild(item.DOMElement());
}

template <class Item>
void TXMLListaSondix<Item>::Clear() {
  // Items() returns a separate list of handles, so removing nodes does not disturb the loop.
  for (const QDomElement& e : Items()) elemento_.removeChild(e);
}

// The member bodies are in this source file, so a list of a new item type needs its own line here
// to link.
template class TXMLListaSondix<TXMLUrlType>;
template class TXMLListaSondix<TXMLParametroType>;
template class TXMLListaSondix<TXMLCertificadoType>;

DocumentoSondix DocumentoSondix::Nuevo() {
  return Analizar(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Sondix>\n</Sondix>\n"));
}

DocumentoSondix DocumentoSondix::Analizar(const QByteArray& xml) {
  DocumentoSondix d;
  d.doc_ = std::make_shared<QDomDocument>();
  // A default QDomDocument has no body until a node is made from it.
  (void)d.doc_->createElement(kRaiz);
  const auto fallar = [](const QString& texto) { throw ErrorPeticionSondix(texto.toStdString()); };
  // The tree is built from the reader's tokens: a DTD is refused, so no entity is ever
  // declared or expanded, and values of blanks only (a password may be one) are kept.
  QXmlStreamReader r(xml);
  // actual is the node being filled: a start tag moves it down and an end tag back up, ending at
  // the document. Attributes and comments are not carried over.
  QDomNode actual = *d.doc_;
  while (!r.atEnd()) {
    switch (r.readNext()) {
      case QXmlStreamReader::DTD:
        fallar(QStringLiteral("El document porta una declaració DOCTYPE."));
        break;
      case QXmlStreamReader::StartElement: {
        QDomElement e = d.doc_->createElement(r.qualifiedName().toString());
        actual.appendChild(e);
        actual = e;
        break;
      }
      case QXmlStreamReader::EndElement:
        actual = actual.parentNode();
        break;
      case QXmlStreamReader::Characters:
        if (actual.isElement()) actual.appendChild(d.doc_->createTextNode(r.text().toString()));
        break;
      default:
        break;
    }
  }
  // The reader also reports its end on an error, so a broken document leaves the loop and is
  // caught here.
  if (r.hasError())
    fallar(QStringLiteral("XML no vàlid (línia %1, columna %2): %3")
               .arg(r.lineNumber()).arg(r.columnNumber()).arg(r.errorString()));
  const QDomElement raiz = d.doc_->documentElement();
  if (raiz.tagName() != kRaiz)
    fallar(QStringLiteral("L'arrel del document és \"") + raiz.tagName() + QStringLiteral("\" i no \"Sondix\"."));
  return d;
}

DocumentoSondix DocumentoSondix::Cargar(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly))
    throw ErrorPeticionSondix((QStringLiteral("No es pot llegir ") + ruta + QStringLiteral(": ") + f.errorString()).toStdString());
  return Analizar(f.readAll());
}

TXMLSondixType DocumentoSondix::GetSondix() const {
  return TXMLSondixType(doc_, doc_->documentElement());
}

QByteArray DocumentoSondix::Serializar() const {
  // The tree holds no declaration of its own (it is built from elements and texts).
  return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + doc_->toByteArray(1);
}

}  // namespace vorda::checkxml
