/*
 * Reads the first child's text or a node's whole markup from DOM nodes, returning empty strings
 * for absent nodes instead of failing.
 */
#include "foundation/UUtilMSXML.h"

#include <QTextStream>

namespace vorda {

QString TextoNodo(const QDomNode& nodo) {
  if (nodo.isNull() || !nodo.hasChildNodes()) return {};
  const QDomNode primero = nodo.firstChild();
  if (!primero.isText() && !primero.isCDATASection()) return {};
  return primero.nodeValue();
}

QString XMLNodo(const QDomNode& nodo) {
  if (nodo.isNull()) return {};
  QString s;
  QTextStream ts(&s);
  nodo.save(ts, -1);
  return s;
}

}  // namespace vorda
