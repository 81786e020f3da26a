/*
 * Creates, completes and writes the "dades" document. NuevoDocumentoDades gives a fresh bound
 * root, callers fill it through the typed accessors, RellenarVacios then marks the empty texts,
 * and GuardarDades writes the bytes from TextoDades.
 */
#include "exchange/xml/UXML2012.h"

#include "foundation/UFicheros.h"

namespace vorda::dades {

TXMLDadesType Getdades(const DocumentoXML& documento) {
  return TXMLDadesType(documento, xml::ElementoRaiz(documento, QStringLiteral("dades")));
}

TXMLDadesType NuevoDocumentoDades() {
  QString error;
  // The line break inside the root is whitespace-only text, which parsing drops, so the root
  // starts without children.
  DocumentoXML doc =
      xml::ParsearXML("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<dades>\r\n</dades>\r\n", &error);
  if (!doc) throw xml::ErrorXML(error.toStdString());
  return Getdades(doc);
}

void RellenarNodoVacio(const QDomNode& nodo) {
  if (nodo.childNodes().count() == 1 && nodo.firstChild().isText() &&
      xml::TextoDe(nodo).isEmpty()) {
    QDomText t = nodo.firstChild().toText();
    t.setData(QStringLiteral("-"));
  }
}

void RellenarVacios(const QDomNode& nodo) {
  if (!nodo.hasChildNodes()) return;
  RellenarNodoVacio(nodo);
  const QDomNodeList hijos = nodo.childNodes();
  const int n = hijos.count();
  // The recursion ends at text nodes, which have no children.
  for (int i = 0; i < n; ++i) RellenarVacios(hijos.item(i));
}

QByteArray TextoDades(const TXMLDadesType& raiz) {
  QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  out += xml::MarcadoNodo(raiz.DOMElement()).toUtf8();
  out += "\r\n";
  return out;
}

void GuardarDades(const TXMLDadesType& raiz, const QString& ruta) {
  EscribirArchivoAtomico(ruta, TextoDades(raiz));
}

}  // namespace vorda::dades
