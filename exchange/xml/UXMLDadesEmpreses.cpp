#include "exchange/xml/UXMLDadesEmpreses.h"

namespace vorda::empreses {

TXMLEmpresesType Getempreses(const DocumentoXML& documento) {
  if (!documento) throw xml::ErrorXML("Document XML inexistent.");
  QDomElement raiz = documento->documentElement();
  if (raiz.isNull()) {
    raiz = documento->createElement(QStringLiteral("empreses"));
    documento->appendChild(raiz);
  } else if (raiz.tagName() != u"empreses") {
    throw xml::ErrorXML(QStringLiteral("L'element arrel \"%1\" no és \"empreses\".")
                            .arg(raiz.tagName())
                            .toStdString());
  }
  return TXMLEmpresesType(documento, raiz);
}

}  // namespace vorda::empreses
