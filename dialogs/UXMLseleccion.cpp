/*
 * Turns the bytes of a selection list into a DOM tree and gives typed access to it.
 * LeerDocumentoSeleccion decodes and parses, Getform checks the root, and the wrappers reached
 * from there read and edit the tree through the shared helpers of TXMLNodoSel. The wrappers are
 * handles on the same nodes, so a change through one is seen through the others. Nothing is
 * cached: counts and indexed reads walk the children anew on each call.
 */
#include "dialogs/UXMLseleccion.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include "foundation/UCodepage.h"

namespace vorda::seleccion {

QDomElement TXMLNodoSel::Hijo(const QString& nombre) const {
  return e_.isNull() ? QDomElement() : e_.firstChildElement(nombre);
}

// A missing child is appended after the existing ones. On a null wrapper nothing is created and
// the result is null, which callers must check.
QDomElement TXMLNodoSel::HijoCreado(const QString& nombre) {
  QDomElement h = Hijo(nombre);
  if (h.isNull() && !e_.isNull()) h = e_.appendChild(doc_.createElement(nombre)).toElement();
  return h;
}

QString TXMLNodoSel::TextoHijo(const QString& nombre) const {
  const QDomElement h = Hijo(nombre);
  return h.isNull() ? QString() : h.text();
}

// Removes all that the child holds, nested elements included, so that its text afterwards is
// exactly the given one.
void TXMLNodoSel::FijarTextoHijo(const QString& nombre, const QString& texto) {
  QDomElement h = HijoCreado(nombre);
  if (h.isNull()) return;
  while (!h.firstChild().isNull()) h.removeChild(h.firstChild());
  h.appendChild(doc_.createTextNode(texto));
}

int TXMLNodoSel::Contar(const QString& etiqueta) const {
  int n = 0;
  for (QDomElement c = Hijo(etiqueta); !c.isNull(); c = c.nextSiblingElement(etiqueta)) ++n;
  return n;
}

// Index 0 is the first child with that name, and children with other names are not counted. A
// negative index or one past the end gives a null element.
QDomElement TXMLNodoSel::Enesimo(const QString& etiqueta, int i) const {
  if (i < 0) return {};
  QDomElement c = Hijo(etiqueta);
  for (; !c.isNull() && i > 0; --i) c = c.nextSiblingElement(etiqueta);
  return c;
}

QDomElement TXMLNodoSel::Agregar(const QString& etiqueta) {
  if (e_.isNull()) return {};
  return e_.appendChild(doc_.createElement(etiqueta)).toElement();
}

// The new element takes position i and the later ones move up by one: with three rows, inserting
// at 1 turns the old row 1 into row 2. An index with no element there, negative ones included,
// appends instead.
QDomElement TXMLNodoSel::InsertarEn(const QString& etiqueta, int i) {
  const QDomElement antes = Enesimo(etiqueta, i);
  if (antes.isNull()) return Agregar(etiqueta);
  return e_.insertBefore(doc_.createElement(etiqueta), antes).toElement();
}

void TXMLNodoSel::Vaciar(const QString& etiqueta) {
  while (true) {
    // Starts again from the first child on each pass, because a removed node no longer leads to
    // its former siblings.
    QDomElement c = Hijo(etiqueta);
    if (c.isNull()) break;
    e_.removeChild(c);
  }
}

void TXMLNodoSel::Borrar(const QString& etiqueta, int i) {
  QDomElement c = Enesimo(etiqueta, i);
  if (!c.isNull()) e_.removeChild(c);
}

// Blanks around the number are accepted, so " 120 " gives 120, while an empty text or "12.5"
// throws. The sign is not checked: "-5" gives -5.
int TXMLColumnaType::Ancho() const {
  bool ok = false;
  const int v = Tamanyo().trimmed().toInt(&ok, 10);
  if (!ok)
    throw ErrorSeleccion(QStringLiteral("\"%1\" no és un valor enter vàlid (amplada de la "
                                        "columna \"%2\").")
                             .arg(Tamanyo(), Nombre())
                             .toStdString());
  return v;
}

void TXMLFilaType::Add(const QString& texto) {
  QDomElement c = Agregar(kItem);
  if (!c.isNull()) c.appendChild(doc_.createTextNode(texto));
}

// The cell's position follows InsertarEn, so an index past the end adds the cell last. On a null
// row nothing happens.
void TXMLFilaType::Insert(int i, const QString& texto) {
  QDomElement c = InsertarEn(kItem, i);
  if (!c.isNull()) c.appendChild(doc_.createTextNode(texto));
}

QDomDocument LeerDocumentoSeleccion(const QByteArray& bytes) {
  static const QRegularExpression decl(
      QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"'][^>]*\\?>"));
  // Read as Latin-1, each byte becomes one character, so the length of the match is also its
  // length in bytes, as the cut below needs. A declaration that does not end within the first 200
  // bytes is not recognised.
  const QString cabeza = QString::fromLatin1(bytes.left(200));
  const auto m = decl.match(cabeza);
  QDomDocument doc;
  const QString cod = m.hasMatch() ? m.captured(1).toLower() : QString();
  const bool ocho = cod == QLatin1String("windows-1252") || cod == QLatin1String("cp1252") ||
                    cod == QLatin1String("iso-8859-1") || cod == QLatin1String("latin1") ||
                    cod == QLatin1String("iso-8859-15");
  QString texto;
  if (ocho) {
    // Decoded here: the XML parser knows only the Unicode encodings and Latin-1.
    texto = win1252::decode(bytes.mid(m.capturedLength(0)));
  } else {
    texto = QString::fromUtf8(bytes);
  }
  // No document type declaration, in whatever encoding the document came: no entity is
  // ever declared or fetched. It can only stand before the root element.
  QXmlStreamReader previo;
  if (ocho)
    previo.addData(texto);
  else
    previo.addData(bytes);
  // Stops at the root's start tag, so the content is not read twice in full. Malformed input also
  // ends the loop, and setContent then reports the error.
  while (!previo.atEnd() && previo.readNext() != QXmlStreamReader::StartElement) {
    if (previo.tokenType() == QXmlStreamReader::DTD)
      throw ErrorSeleccion("La llista de selecció no és vàlida: conté una declaració DOCTYPE.");
  }
  QString error;
  int linea = 0, columna = 0;
  const bool ok = ocho ? doc.setContent(texto, &error, &linea, &columna)
                       : doc.setContent(bytes, &error, &linea, &columna);
  if (!ok)
    throw ErrorSeleccion(QStringLiteral("La llista de selecció no és un document XML vàlid "
                                        "(línia %1, columna %2): %3")
                             .arg(linea)
                             .arg(columna)
                             .arg(error)
                             .toStdString());
  return doc;
}

TXMLFormType Getform(const QDomDocument& doc) {
  const QDomElement raiz = doc.documentElement();
  // An empty document has a null root and is refused here too. The name is compared with letter
  // case.
  if (raiz.isNull() || raiz.tagName() != QLatin1String("form"))
    throw ErrorSeleccion("La llista de selecció no té l'element arrel \"form\".");
  return TXMLFormType(raiz);
}

}  // namespace vorda::seleccion
