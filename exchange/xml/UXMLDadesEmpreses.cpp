/*
 * Hands the document and its checked root element to one typed handle.
 */
#include "exchange/xml/UXMLDadesEmpreses.h"

namespace vorda::empreses {

TXMLEmpresesType Getempreses(const DocumentoXML& documento) {
  return TXMLEmpresesType(documento, xml::ElementoRaiz(documento, QStringLiteral("empreses")));
}

}  // namespace vorda::empreses
