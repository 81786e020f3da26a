/*
 * Turns the XML bytes of the configuration into a DOM tree and back, keeping the declaration and
 * its encoding. LeerConfiguracion deciphers the file and passes the bytes to Analizar; values are
 * then read and written through the handles Getini() gives, which share the document, so
 * Serializar writes whatever was changed through them. CambiarConfiguracion runs that whole cycle
 * around a callback. Reading an absent value adds its element, so a document that was only read
 * may still serialize differently.
 */
#include "foundation/Uxmlini.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QXmlStreamReader>

#include "foundation/UCodepage.h"
#include "foundation/UProgramFolder.h"
#include "foundation/UTCrypto.h"

namespace vorda {
namespace ini {

QDomElement TXMLNodoIni::Hijo(const QString& nombre) const {
  QDomElement h = elemento_.firstChildElement(nombre);
  if (h.isNull()) {
    // createElement only makes the node; it joins the tree at appendChild. QDomElement is a shared
    // handle, so appending through the local copy padre alters the real document even though this
    // method is const.
    h = doc_->createElement(nombre);
    QDomElement padre = elemento_;
    padre.appendChild(h);
  }
  return h;
}

QString TXMLNodoIni::Valor(const QString& nombre) const {
  const QDomElement h = Hijo(nombre);
  QString r;
  // Text and CDATA children are joined in document order and other nodes skipped, so the text
  // "ab", a comment and the CDATA "cd" read as "abcd".
  for (QDomNode n = h.firstChild(); !n.isNull(); n = n.nextSibling())
    if (n.isText() || n.isCDATASection()) r += n.nodeValue();
  return r;
}

void TXMLNodoIni::FijarValor(const QString& nombre, const QString& valor) {
  QDomElement h = Hijo(nombre);
  while (h.hasChildNodes()) h.removeChild(h.firstChild());
  // An empty value leaves the element in place without children, which Valor reads back as "".
  if (!valor.isEmpty()) h.appendChild(doc_->createTextNode(valor));
}

}  // namespace ini

namespace {

constexpr int kProfundidadMaxima = 64;  // the document has three levels

// The ISO-8859-1 and US-ASCII names are also handled as windows-1252, which agrees with them on
// their printable characters. Case and outer spaces do not matter.
bool esWin1252(const QString& codificacion) {
  const QString c = codificacion.trimmed().toLower();
  return c == QLatin1String("windows-1252") || c == QLatin1String("cp1252") ||
         c == QLatin1String("iso-8859-1") || c == QLatin1String("latin1") ||
         c == QLatin1String("us-ascii");
}

// Whitespace-only text is layout between elements; in a leaf it is a value and stays.
void quitarEspaciado(QDomNode n) {
  bool tieneElementos = false;
  for (QDomNode h = n.firstChild(); !h.isNull(); h = h.nextSibling())
    if (h.isElement()) tieneElementos = true;
  for (QDomNode h = n.firstChild(); !h.isNull();) {
    // Taken before the removal, since a removed node no longer has a next sibling.
    const QDomNode sig = h.nextSibling();
    if (h.isElement())
      quitarEspaciado(h);
    else if (tieneElementos && h.isText() && !h.isCDATASection() && h.nodeValue().trimmed().isEmpty())
      n.removeChild(h);
    h = sig;
  }
}

[[noreturn]] void errorXml(const QString& detalle) {
  throw ErrorConfiguracion(
      QStringLiteral("El fitxer de configuració no és un document XML vàlid: %1").arg(detalle).toStdString());
}

}  // namespace

// A default QDomDocument has no body until a node is created from it; nodes taken from
// it before that stay null.
DocumentoIni::DocumentoIni() : doc_(std::make_shared<QDomDocument>()) {
  (void)doc_->createElement(QStringLiteral("ini"));
}

DocumentoIni DocumentoIni::Analizar(const QByteArray& xml) {
  DocumentoIni d;
  QByteArray bytes = xml;
  // The byte order mark goes first: read as Latin-1 it would be three characters ahead of the
  // declaration, and reDecl would not match.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  static const QRegularExpression reDecl(QStringLiteral("^\\s*(<\\?xml\\s[^?]*\\?>)"));
  static const QRegularExpression reCod(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
  // Latin-1 maps each byte to one character, so the declaration can be searched before the
  // encoding is known.
  const QString cabeza = QString::fromLatin1(bytes.left(256));
  const auto m = reDecl.match(cabeza);
  if (m.hasMatch()) {
    d.declaracion_ = m.captured(1);
    const auto c = reCod.match(d.declaracion_);
    d.win1252_ = c.hasMatch() && esWin1252(c.captured(1));
  }
  const QString texto = d.win1252_ ? win1252::decode(bytes) : QString::fromUtf8(bytes);

  // The tree is built from the reader's tokens: a DTD is refused, so no entity is ever
  // declared or expanded, and whitespace-only values (which QDomDocument's own parser
  // drops) are kept.
  QXmlStreamReader r(texto);
  QDomNode actual = *d.doc_;
  int profundidad = 0;
  while (!r.atEnd()) {
    switch (r.readNext()) {
      case QXmlStreamReader::DTD:
        errorXml(QStringLiteral("no s'admet cap DOCTYPE"));
      case QXmlStreamReader::StartElement: {
        // Level 64 is accepted and level 65 throws, which also bounds the recursion of
        // quitarEspaciado.
        if (++profundidad > kProfundidadMaxima) errorXml(QStringLiteral("massa nivells d'elements"));
        QDomElement e = d.doc_->createElement(r.qualifiedName().toString());
        for (const QXmlStreamAttribute& a : r.attributes())
          e.setAttribute(a.qualifiedName().toString(), a.value().toString());
        actual.appendChild(e);
        actual = e;
        break;
      }
      case QXmlStreamReader::EndElement:
        --profundidad;
        actual = actual.parentNode();
        break;
      case QXmlStreamReader::Characters:
        if (actual.isDocument()) break;
        if (r.isCDATA())
          actual.appendChild(d.doc_->createCDATASection(r.text().toString()));
        else
          actual.appendChild(d.doc_->createTextNode(r.text().toString()));
        break;
      case QXmlStreamReader::Comment:
        actual.appendChild(d.doc_->createComment(r.text().toString()));
        break;
      case QXmlStreamReader::ProcessingInstruction:
        actual.appendChild(d.doc_->createProcessingInstruction(r.processingInstructionTarget().toString(),
                                                               r.processingInstructionData().toString()));
        break;
      default:
        break;
    }
  }
  // atEnd() also turns true on an error, so truncated or empty input ends the loop and is rejected
  // here before the partial tree is returned.
  if (r.hasError()) errorXml(QStringLiteral("%1 (línia %2)").arg(r.errorString()).arg(r.lineNumber()));
  quitarEspaciado(*d.doc_);
  return d;
}

ini::TXMLIniType DocumentoIni::Getini() {
  QDomElement raiz = doc_->documentElement();
  if (raiz.isNull()) {
    raiz = doc_->createElement(QStringLiteral("ini"));
    doc_->appendChild(raiz);
  }
  if (raiz.tagName() != QLatin1String("ini"))
    throw ErrorConfiguracion(
        QStringLiteral("El fitxer de configuració no té l'arrel \"ini\" sinó \"%1\".").arg(raiz.tagName()).toStdString());
  return ini::TXMLIniType(doc_, raiz);
}

QByteArray DocumentoIni::Serializar() const {
  QString cuerpo;
  {
    QTextStream ts(&cuerpo);
    for (QDomNode n = doc_->firstChild(); !n.isNull(); n = n.nextSibling()) {
      // The declaration is written from declaracion_, so one held as a node would appear twice.
      if (n.isProcessingInstruction() && n.nodeName() == QLatin1String("xml")) continue;
      // Indent -1 adds no line breaks or spaces between the nodes.
      n.save(ts, -1);
    }
  }
  const QString texto = (declaracion_.isEmpty() ? QString() : declaracion_ + QStringLiteral("\r\n")) + cuerpo;
  if (!win1252_) return texto.toUtf8();
  QString seguro;
  seguro.reserve(texto.size());
  // Going by code point rather than UTF-16 unit gives a character outside the basic plane a single
  // reference: U+1F600 becomes &#128512;.
  for (char32_t cp : texto.toUcs4()) {
    const QString c = QString::fromUcs4(&cp, 1);
    if (win1252::representable(c))
      seguro += c;
    else
      seguro += QStringLiteral("&#%1;").arg(quint32(cp));
  }
  return win1252::encode(seguro);
}

QString RutaConfiguracion() { return CarpetaPrograma() + QStringLiteral("conf.bd"); }

std::optional<DocumentoIni> LeerConfiguracion(const QString& ruta) {
  if (!QFileInfo::exists(ruta)) return std::nullopt;
  return DocumentoIni::Analizar(LeerArchivoCifrado(ruta));
}

void GuardarConfiguracion(const DocumentoIni& documento, const QString& ruta) {
  EscribirArchivoCifrado(ruta, documento.Serializar());
}

bool CambiarConfiguracion(const std::function<void(ini::TXMLIniType&)>& cambio, const QString& ruta) {
  std::optional<DocumentoIni> d = LeerConfiguracion(ruta);
  if (!d) return false;
  // raiz shares its document with *d, so the edits are already in *d when it is saved. If cambio
  // throws, the save is not reached and the file stays as it was.
  ini::TXMLIniType raiz = d->Getini();
  cambio(raiz);
  GuardarConfiguracion(*d, ruta);
  return true;
}

}  // namespace vorda
