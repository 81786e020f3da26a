/*
 * Binds the comApp message and edits its inFile list; each new item is returned as a node over the
 * element just created.
 */
#include "exchange/print/UxmlComApp.h"

namespace vorda::comapp {

xml::TXMLNode TXMLInFilesType::Add(const QString& inFile) {
  QDomElement e = AddItem();
  xml::EstablecerValor(e, inFile);
  return xml::TXMLNode(doc_, e);
}

xml::TXMLNode TXMLInFilesType::Insert(int indice, const QString& inFile) {
  QDomElement e = InsertItem(indice);
  xml::EstablecerValor(e, inFile);
  return xml::TXMLNode(doc_, e);
}

// The binding reads and writes documento itself.
TXMLComAppType GetcomApp(const DocumentoXML& documento) {
  return TXMLComAppType(documento, xml::ElementoRaiz(documento, QStringLiteral("comApp")));
}

}  // namespace vorda::comapp
