/*
 * Reads a container text into documents, an instance section and attachments, and writes it back
 * byte for byte in a fixed layout. One small parser records where the markup of an element begins
 * and ends, so that sections are cut out of the original bytes instead of being generated again.
 * The container cuts its own text this way and hands each piece to a document or attachment, which
 * parses that piece once more by itself. Writing uses only the two lists, so additions appear in
 * the output without touching the text that was read. Parse errors leave as ErrorGeltos.
 */
#include "exchange/print/UTXMLGELTOS.h"

#include <QXmlStreamReader>
#include <algorithm>

#include "foundation/DIMime.h"
#include "foundation/UCodepage.h"
#include "foundation/UFicheros.h"
#include "foundation/UUtilB64.h"

namespace vorda {

namespace {

const QByteArray kCRLF = "\r\n";
const QByteArray kDecl = kDeclaracionGeltos;
const char kErrorAbrir[] = "Error al abrir el XML del proceso: ";

// A parsed element: where its markup lies in the parsed text, its children, and the
// facts TextoNodo needs. Whitespace-only text between elements counts for nothing, as in
// the DOM the container was first read with.
struct Elemento {
  // Offsets count from the start of the parsed text; fin is one past the closing tag, so the
  // markup length is fin - inicio.
  QString nombre;
  qsizetype inicio = 0;
  qsizetype fin = 0;
  QString texto;            // all text below it
  bool primeroEsTexto = false;
  bool tieneHijos = false;
  std::vector<Elemento> hijos;

  // Looks at direct children only and returns the first match, so a repeated name keeps its first
  // value. The pointer lives as long as this element.
  const Elemento* hijo(QStringView n) const {
    for (const Elemento& h : hijos)
      if (h.nombre == n) return &h;
    return nullptr;
  }
  // TextoNodo: the text when the first child node is text, else empty.
  QString textoNodo() const { return primeroEsTexto ? texto : QString(); }
};

// The bytes are decoded as Windows-1252 whatever the declaration says, so this only refuses texts
// that declare something else, such as "UTF-8". ASCII and Latin-1 names pass, and so does a
// missing encoding.
bool codificacionAdmitida(QStringView c) {
  if (c.isEmpty()) return true;
  for (const char* n : {"windows-1252", "cp1252", "iso-8859-1", "iso8859-1", "latin1", "us-ascii"})
    if (c.compare(QLatin1StringView(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Parses Windows-1252 bytes; one QChar per byte, so character offsets are byte offsets.
// Throws ErrorGeltos with the container's message on any parse error.
Elemento parsear(const QByteArray& bytes) {
  const QString s = win1252::decode(bytes);
  QXmlStreamReader r(s);
  // The elements still open, outermost first. A finished element moves from here into its parent's
  // hijos, and the last one to close becomes the root.
  std::vector<Elemento> pila;
  Elemento raiz;
  bool hayRaiz = false;
  // Reader offset after the previous token, the place from which the next tag's '<' is searched.
  qint64 previo = 0;
  // Throws every time, so the cases that call it never go on to their break.
  auto falla = [&](const QString& motivo) {
    throw ErrorGeltos(kErrorAbrir + QStringLiteral("%1 (línia %2, columna %3)")
                                        .arg(motivo)
                                        .arg(r.lineNumber())
                                        .arg(r.columnNumber())
                                        .toStdString());
  };
  while (!r.atEnd()) {
    const auto t = r.readNext();
    switch (t) {
      case QXmlStreamReader::StartDocument:
        if (!codificacionAdmitida(r.documentEncoding()))
          falla(QStringLiteral("codificació no admesa \"%1\"").arg(r.documentEncoding()));
        break;
      case QXmlStreamReader::DTD:
        falla(QStringLiteral("no s'admeten declaracions de tipus (DOCTYPE)"));
        break;
      case QXmlStreamReader::StartElement: {
        if (!pila.empty()) {
          Elemento& padre = pila.back();
          padre.tieneHijos = true;
        }
        Elemento e;
        e.nombre = r.qualifiedName().toString();
        // The reader may already have taken this tag's '<' with the token before.
        const qsizetype lt = s.indexOf(u'<', std::max<qint64>(0, previo - 1));
        // A '<' beyond the reader's position belongs to a later tag, so the end of the previous
        // token is used instead.
        e.inicio = (lt < 0 || lt > r.characterOffset()) ? previo : lt;
        pila.push_back(std::move(e));
        break;
      }
      case QXmlStreamReader::EndElement: {
        // The reader reports an end only for a tag that was opened, so the stack holds at least
        // this element.
        Elemento e = std::move(pila.back());
        pila.pop_back();
        e.fin = r.characterOffset();
        if (pila.empty()) {
          raiz = std::move(e);
          hayRaiz = true;
        } else {
          // Text climbs one level at each close, which gives every ancestor all the text below it.
          // The parent's primeroEsTexto is left alone: only its own text can set it.
          pila.back().texto += e.texto;
          pila.back().hijos.push_back(std::move(e));
        }
        break;
      }
      case QXmlStreamReader::Characters:
        if (!pila.empty() && !r.isWhitespace()) {
          Elemento& e = pila.back();
          // Set only while the element has no child yet. In "<name>A<b>B</b></name>" the flag is
          // true and texto is "AB"; in "<name><b>B</b>A</name>" it stays false and textoNodo gives
          // an empty string.
          if (!e.tieneHijos) e.primeroEsTexto = true;
          e.tieneHijos = true;
          e.texto += r.text();
        }
        break;
      case QXmlStreamReader::EntityReference:
        falla(QStringLiteral("entitat no declarada \"%1\"").arg(r.name()));
        break;
      case QXmlStreamReader::Comment:
      case QXmlStreamReader::ProcessingInstruction:
        // A comment or instruction counts as a child node, so text that follows it is no longer
        // the first one and textoNodo gives an empty string.
        if (!pila.empty()) pila.back().tieneHijos = true;
        break;
      default:
        break;
    }
    previo = r.characterOffset();
  }
  // A parse error also ends the loop, and it can come after the root has closed, for example with
  // stray text behind it. It is therefore checked before raiz is trusted.
  if (r.hasError()) falla(r.errorString());
  if (!hayRaiz) falla(QStringLiteral("el document no té cap element"));
  return raiz;
}

// The text must be the very one that was parsed. In "<a><b>x</b></a>" element b has inicio 3 and
// fin 11, which cuts the 8 bytes "<b>x</b>".
QByteArray marcado(const QByteArray& texto, const Elemento& e) {
  return texto.mid(e.inicio, e.fin - e.inicio);
}

// The declaration handling shared by documents and attachments: parse the text as it is
// when it holds the declaration (which then leaves the stored text), else with the
// declaration put in front for the parser only.
Elemento parsearConDeclaracion(QByteArray& almacenado, QByteArray& parseado) {
  if (almacenado.contains(kDecl)) {
    parseado = almacenado;
    Elemento raiz = parsear(parseado);
    almacenado.replace(kDecl, QByteArray());
    return raiz;
  }
  parseado = kDecl + almacenado;
  return parsear(parseado);
}

void escaparEn(QByteArray& out, const QByteArray& bytes) {
  for (char c : bytes) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
}

// A name as character data: Windows-1252 bytes, and a character reference for what the
// code page cannot hold, so no name is mangled on the way.
void escaparNombreEn(QByteArray& out, const QString& nombre) {
  // UCS-4 joins surrogate pairs, so a character outside the basic plane becomes one reference and
  // not two invalid halves.
  const auto u = nombre.toUcs4();
  for (char32_t c : u) {
    const bool xmlValido = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    if (!xmlValido) continue;  // XML 1.0 cannot carry it at all
    const QString uno = QString::fromUcs4(&c, 1);
    // Encoded characters still need escaping, but a reference must skip it or its own '&' would
    // become "&amp;". So '&' gives "&amp;" and U+0142 gives "&#322;".
    if (win1252::representable(uno))
      escaparEn(out, win1252::encode(uno));
    else
      out += "&#" + QByteArray::number(static_cast<quint32>(c)) + ';';
  }
}

}  // namespace

// ---------------------------------------------------------------- TDocumento

TDocumento::TDocumento(const QByteArray& xml) : xml_(xml) {
  QByteArray parseado;
  const Elemento raiz = parsearConDeclaracion(xml_, parseado);
  if (raiz.nombre == u"geltos") {
    // Cut from parseado, where the offsets apply; xml_ has already lost its declaration.
    if (const Elemento* g = raiz.hijo(u"gelto")) xml_ = marcado(parseado, *g);
  }
  if (raiz.nombre == u"gelto") {
    if (const Elemento* n = raiz.hijo(u"name")) nombre_ = n->textoNodo();
    if (const Elemento* l = raiz.hijo(u"label")) etiqueta_ = l->textoNodo();
  }
}

QByteArray TDocumento::obtenerXML() const { return kCRLF + xml_ + kCRLF; }

// ---------------------------------------------------------------- TAnexo

TAnexo::TAnexo(QString nombre, QByteArray datos, quint8 formato)
    : formato_(formato), datos_(std::move(datos)), nombre_(std::move(nombre)) {}

std::unique_ptr<TAnexo> TAnexo::CreateXML(const QByteArray& xml) {
  std::unique_ptr<TAnexo> a(new TAnexo());
  a->xml_ = xml;
  QByteArray parseado;
  const Elemento raiz = parsearConDeclaracion(a->xml_, parseado);
  QString formato;
  if (raiz.nombre == u"attachment") {
    if (const Elemento* n = raiz.hijo(u"name")) a->nombre_ = n->textoNodo();
    if (const Elemento* f = raiz.hijo(u"format")) formato = f->textoNodo();
    if (const Elemento* d = raiz.hijo(u"data")) a->datos_ = win1252::encode(d->textoNodo());
  }
  // The comparison ignores case, and whatever is not B64, a missing format included, is taken as
  // ZLIB_B64.
  a->formato_ = formato.toUpper() == u"B64" ? kB64 : kZlibB64;
  return a;
}

QByteArray TAnexo::obtenerXML() const {
  QByteArray out = "\t<attachment>\r\n\t\t<name>";
  escaparNombreEn(out, nombre_);
  out += "</name>\r\n";
  if (formato_ == kB64) out += "\t\t<format>B64</format>\r\n";
  else if (formato_ == kZlibB64) out += "\t\t<format>ZLIB_B64</format>\r\n";
  out += "\t\t<data>";
  // Base64 has none of the three escaped characters, so encoded data passes unchanged; the
  // escaping matters for data in other formats.
  escaparEn(out, datos_);
  out += "</data>\r\n\t</attachment>\r\n";
  return out;
}

std::optional<QByteArray> TAnexo::obtenerStream() const {
  // No value means there is no data, which callers can tell from content that is present but
  // empty.
  if (datos_.isEmpty()) return std::nullopt;
  if (formato_ == kB64) return DecodificarB64(datos_);
  if (formato_ == kZlibB64) {
    std::unique_ptr<QBuffer> b = DescomprimirB64(datos_);
    // The bytes are copied into the result before the buffer is destroyed at the end of the block.
    return b->data();
  }
  return QByteArray();
}

// ---------------------------------------------------------------- TXMLGELTOS

TXMLGELTOS::TXMLGELTOS() : xml_(kDecl + "<geltos></geltos>") { cargar(); }

TXMLGELTOS::TXMLGELTOS(const QByteArray& texto) : xml_(texto) { cargar(); }

// Declaring a destructor suppresses the implicit moves, so they are requested explicitly. Copying
// is impossible because the lists hold unique_ptr.
TXMLGELTOS::TXMLGELTOS(TXMLGELTOS&&) noexcept = default;
TXMLGELTOS& TXMLGELTOS::operator=(TXMLGELTOS&&) noexcept = default;

TXMLGELTOS::~TXMLGELTOS() {
  documentos_.clear();
  anexos_.clear();
  instancia_.reset();
}

// The inverse of obtenerXMLModo for modes 0 to 3; an unknown mode throws here, whereas there it
// yields an empty text.
QByteArray TXMLGELTOS::decodificarModo(const QByteArray& bytes, quint8 modo) {
  switch (modo) {
    case 0: return bytes;
    case 1: return DecodificarB64(bytes);
    case 2: return DescomprimirCadena(bytes);
    case 3: return DescomprimirB64(bytes)->data();
    default:
      throw ErrorGeltos(QStringLiteral("Mode de contenidor desconegut: %1.").arg(modo).toStdString());
  }
}

std::unique_ptr<TXMLGELTOS> TXMLGELTOS::leer(const QByteArray& bytes, quint8 modo) {
  return std::make_unique<TXMLGELTOS>(decodificarModo(bytes, modo));
}

// Offsets in raiz refer to xml_, which must stay unchanged until the last piece is cut; the two
// add methods only touch the lists. Each piece comes without a declaration, so its own parse puts
// one in front. Children with other names are ignored.
void TXMLGELTOS::cargar() {
  documentos_.clear();
  anexos_.clear();
  instancia_.reset();
  const Elemento raiz = parsear(xml_);
  if (raiz.nombre != u"geltos") throw ErrorGeltos("El XML no se corresponde con un XML GELTOS.");
  for (const Elemento& h : raiz.hijos)
    if (h.nombre == u"gelto") agregarDocumento(marcado(xml_, h));
  if (const Elemento* inst = raiz.hijo(u"instance"))
    instancia_ = std::make_unique<TInstancia>(marcado(xml_, *inst));
  for (const Elemento& h : raiz.hijos)
    if (h.nombre == u"attachments")
      for (const Elemento& a : h.hijos)
        if (a.nombre == u"attachment") agregarAnexoXML(marcado(xml_, a));
}

QByteArray TXMLGELTOS::obtenerXML() const {
  QByteArray out = kDecl + kCRLF + "<geltos>\r\n";
  // Each document brings its own CR LF before and after, so an empty line precedes every gelto in
  // the output.
  for (const auto& d : documentos_) out += d->obtenerXML();
  out += "<procedure></procedure>\r\n"
         "<workflow>\r\n"
         "</workflow>\r\n"
         "<instance>\r\n"
         "</instance>\r\n"
         "<attachments>\r\n";
  for (const auto& a : anexos_) out += a->obtenerXML();
  out += "</attachments>\r\n"
         "<security>\r\n"
         " <signatures>\r\n"
         " </signatures>\r\n"
         "</security>\r\n"
         "</geltos>\r\n";
  return out;
}

QByteArray TXMLGELTOS::obtenerXMLModo(quint8 modo) const {
  switch (modo) {
    case 0: return obtenerXML();
    case 1: return CadenaAB64(obtenerXML());
    case 2: return ComprimirCadena(obtenerXML());
    case 3: return ComprimirCadenaB64(obtenerXML());
    default: return {};
  }
}

void TXMLGELTOS::guardar(const QString& ruta, quint8 modo) const {
  if (ruta.isEmpty()) throw ErrorGeltos("guardar:debe indicar una ruta");
  EscribirArchivoAtomico(ruta, obtenerXMLModo(modo));
}

void TXMLGELTOS::agregarDocumento(const QByteArray& xml) {
  // The document is built, and so parsed, before the list grows; a throw leaves the list as it
  // was.
  documentos_.push_back(std::make_unique<TDocumento>(xml));
}

const TDocumento* TXMLGELTOS::documento(int indice) const {
  if (indice < 0 || indice >= numDocumentos()) return nullptr;
  return documentos_[static_cast<size_t>(indice)].get();
}

QByteArray TXMLGELTOS::xmlDocumento(int indice) const {
  const TDocumento* d = documento(indice);
  return d ? d->obtenerXML() : QByteArray();
}

void TXMLGELTOS::agregarAnexo(const QString& nombre, const QByteArray& datos, quint8 formato) {
  anexos_.push_back(std::make_unique<TAnexo>(nombre, datos, formato));
}

void TXMLGELTOS::agregarAnexoXML(const QByteArray& xml) { anexos_.push_back(TAnexo::CreateXML(xml)); }

const TAnexo* TXMLGELTOS::anexo(int indice) const {
  if (indice < 0 || indice >= numAnexos()) return nullptr;
  return anexos_[static_cast<size_t>(indice)].get();
}

std::optional<QByteArray> TXMLGELTOS::streamAnexo(int indice) const {
  const TAnexo* a = anexo(indice);
  if (!a) return std::nullopt;
  return a->obtenerStream();
}

}  // namespace vorda
