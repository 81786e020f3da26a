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

TXMLComAppType GetcomApp(const DocumentoXML& documento) {
  if (!documento) throw xml::ErrorXML("Document XML inexistent.");
  QDomElement raiz = documento->documentElement();
  if (raiz.isNull()) {
    raiz = documento->createElement(QStringLiteral("comApp"));
    documento->appendChild(raiz);
  } else if (raiz.tagName() != u"comApp") {
    throw xml::ErrorXML(QStringLiteral("L'element arrel \"%1\" no és \"comApp\".")
                            .arg(raiz.tagName())
                            .toStdString());
  }
  return TXMLComAppType(documento, raiz);
}

}  // namespace vorda::comapp
