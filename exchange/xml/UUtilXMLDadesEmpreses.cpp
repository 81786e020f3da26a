/*
 * Reads company data from XML text and turns parse errors and exceptions alike into nullopt, with
 * the reason in motivo when given.
 */
#include "exchange/xml/UUtilXMLDadesEmpreses.h"

namespace vorda::empreses {

std::optional<TXMLEmpresesType> LeerEmpreses(QByteArrayView texto, QString* motivo) {
  try {
    QString error;
    xml::DocumentoXML doc = xml::ParsearXML(texto, &error);
    if (!doc) {
      if (motivo) *motivo = error;
      return std::nullopt;
    }
    // On success motivo is left untouched, so test the returned value.
    return Getempreses(doc);
  } catch (const std::exception& e) {
    if (motivo) *motivo = QString::fromUtf8(e.what());
  } catch (...) {
    if (motivo) *motivo = QStringLiteral("Error desconegut en llegir les dades de l'empresa.");
  }
  return std::nullopt;
}

}  // namespace vorda::empreses
