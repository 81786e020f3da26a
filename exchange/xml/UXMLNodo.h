// The small XML data-binding layer under the exchange documents (dades, empreses, comApp).
//
// A binding object is a handle: the element it stands for plus a share of the document,
// so the document lives as long as any handle onto it. Reaching a child by name returns
// the first child element of that name and, when there is none, creates it and appends it
// after the existing children: the order of the children is the order of first access.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <memory>
#include <stdexcept>

namespace vorda::xml {

// Errors of the binding (a root of another name, an index out of range). what() is UTF-8.
class ErrorXML : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using DocumentoXML = std::shared_ptr<QDomDocument>;

// Parses the bytes; the encoding comes from the document's own declaration (UTF-8 when
// it has none). A document type declaration (DOCTYPE, internal or external) is refused,
// so no entity is ever declared, expanded or fetched. Whitespace-only text between
// elements is dropped. Returns nullptr on any failure and then sets *error (Catalan).
DocumentoXML ParsearXML(QByteArrayView bytes, QString* error = nullptr);

// The node's markup on one line: no indentation, no whitespace added, text escaped as
// "&amp;", "&lt;", "&gt;" (line breaks kept as they are), an element without children as
// "<x/>". Characters that XML 1.0 cannot carry at all (most C0 controls) are left out.
QString MarcadoNodo(const QDomNode& nodo);

// The text of the node: its own text for a text node, else the concatenated text of all
// text below it.
QString TextoDe(const QDomNode& nodo);

class TXMLNode {
 public:
  TXMLNode() = default;
  TXMLNode(DocumentoXML doc, QDomElement elemento);

  bool isNull() const { return elemento_.isNull(); }
  QString NodeName() const { return elemento_.tagName(); }
  QString Text() const { return TextoDe(elemento_); }
  int ChildNodesCount() const { return elemento_.childNodes().count(); }
  bool HasChildNodes() const { return elemento_.hasChildNodes(); }
  QString Xml() const { return MarcadoNodo(elemento_); }

  const QDomElement& DOMElement() const { return elemento_; }
  const DocumentoXML& OwnerDocument() const { return doc_; }

 protected:
  // First child element of that name, created and appended when missing.
  QDomElement ChildElement(const QString& nombre) const;
  // The text of that child (created, empty, when missing).
  QString ChildValue(const QString& nombre) const;
  // Sets the value of that child (created when missing): an element without children
  // first receives one empty text node, which then takes the value.
  void SetChildValue(const QString& nombre, const QString& valor);

  DocumentoXML doc_;
  QDomElement elemento_;
};

// Sets an element's value as the binding does (see SetChildValue).
void EstablecerValor(QDomElement& elemento, const QString& valor);

// The document element, created as `nombre` when the document has none. No document, or
// a root of another name, throws ErrorXML.
QDomElement ElementoRaiz(const DocumentoXML& documento, const QString& nombre);

// A record whose items are the child elements of one tag.
class TXMLNodeCollection : public TXMLNode {
 public:
  TXMLNodeCollection() = default;
  TXMLNodeCollection(DocumentoXML doc, QDomElement elemento, QString itemTag);

  const QString& ItemTag() const { return itemTag_; }
  int Count() const;
  TXMLNode Nodes(int indice) const;  // throws ErrorXML out of range
  void Clear();
  void Delete(int indice);  // throws ErrorXML out of range
  // Removes the item; returns its former index, or -1 when it is not an item here.
  int Remove(const TXMLNode& nodo);

 protected:
  QDomElement ItemElement(int indice) const;
  QDomElement AddItem();
  QDomElement InsertItem(int indice);  // 0..Count(); throws ErrorXML otherwise

  QString itemTag_;
};

}  // namespace vorda::xml

// Accessor helpers for the typed classes. A text leaf n gives Get_n()/Set_n(); a structured
// child gives Get_n() wrapped in its class.
#define VORDA_XML_HOJA(n)                                                          \
  QString Get_##n() const { return ChildValue(QStringLiteral(#n)); }              \
  void Set_##n(const QString& valor) { SetChildValue(QStringLiteral(#n), valor); }

#define VORDA_XML_HIJO(Clase, n) \
  Clase Get_##n() const { return Clase(doc_, ChildElement(QStringLiteral(#n))); }

#define VORDA_XML_REGISTRO(Clase)                                                   \
  Clase() = default;                                                                \
  Clase(::vorda::xml::DocumentoXML doc, QDomElement elemento)                       \
      : ::vorda::xml::TXMLNode(std::move(doc), std::move(elemento)) {}

// A collection of items of class Item with the item tag tag: Get_tag(i), Add(), Insert(i).
#define VORDA_XML_COLECCION(Clase, Item, tag)                                              \
  Clase() = default;                                                                       \
  Clase(::vorda::xml::DocumentoXML doc, QDomElement elemento)                              \
      : ::vorda::xml::TXMLNodeCollection(std::move(doc), std::move(elemento),              \
                                         QStringLiteral(#tag)) {}                          \
  Item Get_##tag(int indice) const { return Item(doc_, ItemElement(indice)); }             \
  Item Add() { return Item(doc_, AddItem()); }                                             \
  Item Insert(int indice) { return Item(doc_, InsertItem(indice)); }
