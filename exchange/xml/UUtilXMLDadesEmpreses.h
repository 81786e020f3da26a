// Turns the company lookup's reply into the bound "empreses" root.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

#include "exchange/xml/UXMLDadesEmpreses.h"

namespace vorda::empreses {

// The reply body as received (bytes; the encoding is taken from the document itself).
// Nothing (std::nullopt) for an empty text, text that is not well-formed XML, a root other
// than "empreses", or a document with a DOCTYPE (no DTD or external entity is ever read).
// Never throws and shows nothing; the reason, in Catalan, goes to *motivo when given.
std::optional<TXMLEmpresesType> LeerEmpreses(QByteArrayView texto, QString* motivo = nullptr);

}  // namespace vorda::empreses
