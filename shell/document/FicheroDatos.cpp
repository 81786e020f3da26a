/*
 * Turns applications into XML files and back, and gives typed access to their tree. Nodes and
 * collections are handles onto QDom elements, so a change through one of them shows in the owning
 * document. Grids are stored as rows of cells with one blank row at the end, which reading drops
 * again. The digest is computed over the serialised tree with its own field emptied and then
 * stored in the header, so it has to be calculated before the file is written. Loading only
 * parses; the header checks are separate calls. Failures of reading, parsing and writing come out
 * as ErrorSolicitud.
 */
#include "shell/document/FicheroDatos.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/UCodepage.h"
#include "foundation/UFicheros.h"
#include "foundation/UTCrypto.h"
#include "shell/document/UConstantes.h"
#include "shell/document/UXmlDeterminista.h"

namespace vorda {
namespace {

[[noreturn]] void fallo(const QString& msg) { throw ErrorSolicitud(msg.toStdString()); }

QString etiqueta(const char* e) { return QString::fromLatin1(e); }

// The annexes (companies) and the grids are most of a large application: they are read
// and written side by side.
const QStringList& Divisibles() {
  static const QStringList d{QStringLiteral("anexo"), QStringLiteral("tabla")};
  return d;
}

// Child elements of a parent with that name, in order.
QDomElement enesimo(const QDomElement& padre, const QString& nombre, int indice) {
  // A negative index gives null, which insertar relies on to append.
  if (indice < 0) return {};
  int i = 0;
  for (QDomElement c = padre.firstChildElement(nombre); !c.isNull();
       c = c.nextSiblingElement(nombre), ++i)
    if (i == indice) return c;
  return {};
}

int cuenta(const QDomElement& padre, const QString& nombre) {
  int n = 0;
  for (QDomElement c = padre.firstChildElement(nombre); !c.isNull(); c = c.nextSiblingElement(nombre))
    ++n;
  return n;
}

// With three children of that name, indice 1 puts the new one before the second; 3 or -1 finds
// none and appends it after whatever else padre holds.
QDomElement insertar(QDomElement padre, const QString& nombre, int indice) {
  QDomElement nuevo = padre.ownerDocument().createElement(nombre);
  const QDomElement antes = enesimo(padre, nombre, indice);
  if (antes.isNull())
    padre.appendChild(nuevo);
  else
    padre.insertBefore(nuevo, antes);
  return nuevo;
}

void quitarTodos(QDomElement padre, const QString& nombre) {
  for (QDomElement c = padre.firstChildElement(nombre); !c.isNull();) {
    // Taken before the removal, after which c has no siblings to step to.
    QDomElement sig = c.nextSiblingElement(nombre);
    padre.removeChild(c);
    c = sig;
  }
}

// Makes each line break \r\n, whichever of \r\n, \r or \n it was: "a\nb\r\nc\rd" ends up with
// three \r\n. Text already in that form comes out unchanged, so a memo can pass through ValorMemo
// and TextoMemo repeatedly.
QString lineasCRLF(const QString& t) {
  QString out;
  out.reserve(t.size() + t.size() / 16);
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c == u'\r') {
      // The \n of a pair is consumed here, otherwise it would count as a second break.
      if (i + 1 < t.size() && t[i + 1] == u'\n') ++i;
      out += QLatin1String("\r\n");
    } else if (c == u'\n') {
      out += QLatin1String("\r\n");
    } else {
      out += c;
    }
  }
  return out;
}

// Reads a header text without adding anything to the document.
QString textoCabecera(const TDocumentoSolicitud& doc, const char* nombre) {
  const QDomElement raiz = doc.Documento().documentElement();
  return TextoElemento(raiz.firstChildElement(QStringLiteral("cabecera"))
                           .firstChildElement(QString::fromLatin1(nombre)));
}

bool esSolicitud(const TDocumentoSolicitud& doc) {
  return doc.Documento().documentElement().tagName() == QLatin1String("solicitud");
}

// The last item of the collection whose `id` is the text; null when none. The `id` is
// read without creating it: a search must not change the document.
template <class Coleccion>
auto ultimoConId(const Coleccion& coleccion, const QString& id) {
  // Starts as a null node. The loop does not stop at a match, so with ids A, B, A a search for A
  // returns the third item.
  decltype(coleccion.Item(0)) hallado;
  for (const auto& item : coleccion.Items())
    if (TextoElemento(item.Elemento().firstChildElement(QStringLiteral("id"))) == id) hallado = item;
  return hallado;
}

// SHA-256 of the Windows-1252 bytes of the serialisation, encoded piece by piece.
QString digestoSerializacion(const QDomElement& elemento, const ElementosAnadidos& anadidos) {
  // The file itself is written in UTF-8, so this digest cannot be checked by hashing the file's
  // bytes.
  return TCrypto::HashSHA256(
      SerializarCodificado(elemento, &win1252::encode, anadidos, Divisibles()));
}

QString calcularHash(TXMLSolicitudType solicitud, const ElementosAnadidos& anadidos) {
  if (solicitud.EsNulo()) return {};
  TXMLCabeceraType cabecera = solicitud.Cabecera();
  try {
    // The digest cannot cover itself, so its field is emptied before serialising. This overwrites
    // the stored digest: a caller that wants to compare must read the old one first.
    cabecera.SetHash(QString());
    const QString h = digestoSerializacion(solicitud.Elemento(), anadidos);
    cabecera.SetHash(h);
    return h;
  } catch (...) {
    // After a failure the header holds no digest rather than one of other content, and the empty
    // result tells the caller.
    cabecera.SetHash(QString());
    return {};
  }
}

QByteArray utf8(QStringView t) { return t.toUtf8(); }

// The file's text: the declaration, then the tree in UTF-8.
QByteArray TextoFichero(const QDomDocument& doc) {
  QByteArray t = kDeclaracionXml;
  t += '\n';
  // Only the root element is written; comments or instructions outside it are left out.
  t += SerializarCodificado(doc.documentElement(), &utf8, {}, Divisibles());
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Nodes

QString TXMLNodo::Texto() const { return TextoElemento(e_); }

void TXMLNodo::FijarTexto(const QString& texto) {
  QDomElement e = e_;
  FijarTextoElemento(e, texto);
}

QString TXMLNodo::XML() const { return SerializarElemento(e_); }

QDomElement TXMLNodo::Hijo(const QString& nombre) const {
  if (e_.isNull()) return {};
  QDomElement c = e_.firstChildElement(nombre);
  if (c.isNull()) {
    c = e_.ownerDocument().createElement(nombre);
    QDomElement padre = e_;
    padre.appendChild(c);
  }
  return c;
}

// Goes through Hijo, so reading a missing child adds it to the tree as an empty element;
// ultimoConId and textoCabecera use firstChildElement directly to avoid that.
QString TXMLNodo::TextoHijo(const QString& nombre) const { return TextoElemento(Hijo(nombre)); }

void TXMLNodo::FijarTextoHijo(const QString& nombre, const QString& texto) {
  QDomElement c = Hijo(nombre);
  if (!c.isNull()) FijarTextoElemento(c, texto);
}

template <class T>
QDomElement TXMLColeccion<T>::ItemElemento(int indice) const {
  return enesimo(e_, etiqueta(T::kEtiqueta), indice);
}

template <class T>
int TXMLColeccion<T>::Count() const {
  return cuenta(e_, etiqueta(T::kEtiqueta));
}

template <class T>
T TXMLColeccion<T>::Item(int indice) const {
  return T(ItemElemento(indice));
}

template <class T>
QList<T> TXMLColeccion<T>::Items() const {
  // The list is a snapshot of handles: their nodes are live, but items added later are not in it.
  QList<T> out;
  const QString nombre = etiqueta(T::kEtiqueta);
  for (QDomElement c = e_.firstChildElement(nombre); !c.isNull(); c = c.nextSiblingElement(nombre))
    out.append(T(c));
  return out;
}

template <class T>
T TXMLColeccion<T>::Add() {
  return Insert(-1);
}

template <class T>
T TXMLColeccion<T>::Insert(int indice) {
  if (e_.isNull()) return T();
  return T(insertar(e_, etiqueta(T::kEtiqueta), indice));
}

template <class T>
void TXMLColeccion<T>::Clear() {
  if (!e_.isNull()) quitarTodos(e_, etiqueta(T::kEtiqueta));
}

template <class T>
void TXMLColeccion<T>::Delete(int indice) {
  const QDomElement c = ItemElemento(indice);
  if (!c.isNull()) e_.removeChild(c);
}

template <class T>
void TXMLColeccion<T>::Remove(const T& nodo) {
  const QDomElement c = nodo.Elemento();
  // A node whose parent is another element is left where it is.
  if (!c.isNull() && c.parentNode() == e_) e_.removeChild(c);
}

template class TXMLColeccion<TXMLCampoType>;
template class TXMLColeccion<TXMLFilaType>;
template class TXMLColeccion<TXMLTablaType>;
template class TXMLColeccion<TXMLAnexoType>;

int TXMLFilaType::Count() const { return cuenta(e_, QStringLiteral("columna")); }

QString TXMLFilaType::Columna(int indice) const {
  return TextoElemento(enesimo(e_, QStringLiteral("columna"), indice));
}

void TXMLFilaType::SetColumna(int indice, const QString& texto) {
  // The row is not lengthened: with three cells, index 3 finds nothing and the text is dropped.
  QDomElement c = enesimo(e_, QStringLiteral("columna"), indice);
  if (!c.isNull()) FijarTextoElemento(c, texto);
}

void TXMLFilaType::Add(const QString& texto) { Insert(-1, texto); }

void TXMLFilaType::Insert(int indice, const QString& texto) {
  if (e_.isNull()) return;
  QDomElement c = insertar(e_, QStringLiteral("columna"), indice);
  FijarTextoElemento(c, texto);
}

void TXMLFilaType::Clear() {
  if (!e_.isNull()) quitarTodos(e_, QStringLiteral("columna"));
}

void TXMLFilaType::Delete(int indice) {
  const QDomElement c = enesimo(e_, QStringLiteral("columna"), indice);
  if (!c.isNull()) e_.removeChild(c);
}

QStringList TXMLFilaType::Columnas() const {
  QStringList out;
  for (QDomElement c = e_.firstChildElement(QStringLiteral("columna")); !c.isNull();
       c = c.nextSiblingElement(QStringLiteral("columna")))
    out << TextoElemento(c);
  return out;
}

TXMLSolicitudType Getsolicitud(QDomDocument& documento) {
  QDomElement raiz = documento.documentElement();
  // An existing root is kept whatever its name, so a TDocumentoSolicitud may hold other XML;
  // esSolicitud tests for that.
  if (raiz.isNull()) {
    raiz = documento.createElement(QStringLiteral("solicitud"));
    documento.appendChild(raiz);
  }
  return TXMLSolicitudType(raiz);
}

TDocumentoSolicitud::TDocumentoSolicitud() { Getsolicitud(doc_); }

TDocumentoSolicitud::TDocumentoSolicitud(QDomDocument documento) : doc_(std::move(documento)) {
  Getsolicitud(doc_);
}

TXMLSolicitudType TDocumentoSolicitud::Solicitud() const { return Getsolicitud(doc_); }

TDocumentoSolicitud TDocumentoSolicitud::Clonar() const {
  // A deep copy is needed: copying a QDomDocument gives a second handle onto the same tree.
  return TDocumentoSolicitud(doc_.cloneNode(true).toDocument());
}

// ---------------------------------------------------------------------------------------
// Control values

QString ValorCasilla(bool marcada) { return marcada ? QStringLiteral("S") : QStringLiteral("N"); }
// Exactly "S" counts; "s", "N" and an empty text read as unmarked.
bool CasillaMarcada(const QString& valor) { return valor == QLatin1String("S"); }
QString ValorMemo(const QString& texto) { return lineasCRLF(texto); }
QString TextoMemo(const QString& valor) { return lineasCRLF(valor); }
// Negative indices collapse into one value, so -3 is stored as "-1".
QString ValorCombo(int indice) { return QString::number(indice < 0 ? -1 : indice); }

int IndiceCombo(const QString& valor) {
  bool ok = false;
  // Blanks around the number are accepted, so " 2 " gives 2, and the "-1" of ValorCombo comes back
  // as -1. Empty or other text throws.
  const int i = valor.trimmed().toInt(&ok, 10);
  if (!ok) fallo(QStringLiteral(u"'%1' no és un valor enter vàlid").arg(valor));
  return i;
}

TXMLCampoType AgregarCampo(TXMLCamposType campos, const QString& nombre, const QString& valor) {
  TXMLCampoType c = campos.Add();
  c.SetNombre(nombre);
  c.SetValor(valor);
  return c;
}

// ---------------------------------------------------------------------------------------
// Grids

TXMLTablaType BuscarTabla(const TXMLTablasType& tablas, const QString& id) {
  return ultimoConId(tablas, id);
}

namespace {

const QString& kFila() {
  static const QString k = QStringLiteral("fila");
  return k;
}
const QString& kColumna() {
  static const QString k = QStringLiteral("columna");
  return k;
}

// The text of cell c of stored row k, as the rows are written.
QString celdaEscrita(const QVector<QStringList>& filasDatos, qsizetype k, int c) {
  // Short rows and the row past the data read as empty cells, which is how the blank last row
  // arises.
  if (k >= filasDatos.size() || c >= filasDatos[k].size()) return QString();
  return filasDatos[k][c];
}

// True when `filas` holds exactly what writing the rows would leave there: nothing but
// one `fila` per row, each of nothing but its `columna`, each empty or one text.
bool filasYaEscritas(const QDomElement& filas, const QVector<QStringList>& filasDatos, int columnas) {
  QDomNode f = filas.firstChild();
  // Both bounds are inclusive, as in EscribirFilas: two data rows and columnas 3 mean three fila
  // of four columna each. Plain child nodes are walked, so a stray text or comment also counts as
  // a difference.
  for (qsizetype k = 0; k <= filasDatos.size(); ++k, f = f.nextSibling()) {
    if (!f.isElement() || f.nodeName() != kFila()) return false;
    QDomNode c = f.firstChild();
    for (int col = 0; col <= columnas; ++col, c = c.nextSibling()) {
      if (!c.isElement() || c.nodeName() != kColumna()) return false;
      const QString texto = celdaEscrita(filasDatos, k, col);
      const QDomNode t = c.firstChild();
      if (texto.isEmpty()) {
        if (!t.isNull()) return false;
      } else if (t.nodeType() != QDomNode::TextNode || !t.nextSibling().isNull() || t.nodeValue() != texto) {
        return false;
      }
    }
    if (!c.isNull()) return false;
  }
  return f.isNull();
}

}  // namespace

void EscribirFilas(TXMLTablaType tabla, const QVector<QStringList>& filasDatos, int columnas) {
  if (tabla.EsNulo()) return;
  TXMLFilasType filas = tabla.Filas();
  // columnas is the index of the last column, so 0 still writes one cell and a negative value is
  // taken as 0. Cells of the data past it are not stored.
  columnas = std::max(columnas, 0);
  QDomElement contenedor = filas.Elemento();
  // Rows already stored as they stand are not written again.
  if (filasYaEscritas(contenedor, filasDatos, columnas)) return;
  filas.Clear();
  QDomDocument doc = contenedor.ownerDocument();
  // One `fila` per grid row, header included: the data rows, then the row past the end.
  const qsizetype total = filasDatos.size() + 1;
  for (qsizetype k = 0; k < total; ++k) {
    QDomElement fila = doc.createElement(kFila());
    for (int c = 0; c <= columnas; ++c) {
      QDomElement columna = doc.createElement(kColumna());
      const QString texto = celdaEscrita(filasDatos, k, c);
      if (!texto.isEmpty()) columna.appendChild(doc.createTextNode(texto));
      fila.appendChild(columna);
    }
    contenedor.appendChild(fila);
  }
}

TXMLTablaType GuardarRejilla(TXMLTablasType tablas, const QString& id,
                             const QVector<QStringList>& filasDatos, int columnas) {
  // An existing grid is reused, so saving twice under one id replaces its rows and adds no second
  // table. With duplicate ids the last one is written, the same one BuscarTabla returns to a
  // reader.
  TXMLTablaType t = BuscarTabla(tablas, id);
  if (t.EsNulo()) t = tablas.Add();
  t.SetId(id);
  EscribirFilas(t, filasDatos, columnas);
  return t;
}

QVector<QStringList> LeerFilas(const TXMLTablaType& tabla) {
  QVector<QStringList> out;
  const TXMLFilasType filas = tabla.Filas();
  const int n = filas.Count();
  out.reserve(n);
  // One walk along the rows (reading row k by its index would walk k rows each time).
  int k = 0;
  // Stops before the last row, the blank one EscribirFilas adds: three stored rows give two, and
  // one or none gives an empty list.
  for (QDomElement f = filas.Elemento().firstChildElement(QStringLiteral("fila")); !f.isNull() && k + 1 < n;
       f = f.nextSiblingElement(QStringLiteral("fila")), ++k)
    out.append(TXMLFilaType(f).Columnas());
  return out;
}

TXMLAnexoType BuscarAnexo(const TXMLAnexosType& anexos, const QString& id) {
  return ultimoConId(anexos, id);
}

// ---------------------------------------------------------------------------------------
// Digest

QString CalcularHashSolicitud(TXMLSolicitudType solicitud) { return calcularHash(solicitud, {}); }

QString CalcularHashSolicitud(TXMLSolicitudType solicitud, const TXMLAnexosType& anexos) {
  if (solicitud.EsNulo()) return {};
  // The further annexes are handed to the serialiser together with the element they would belong
  // under; they are not moved into this document.
  ElementosAnadidos anadidos{solicitud.Datos().Anexos().Elemento(), {}};
  for (const TXMLAnexoType& a : anexos.Items()) anadidos.elementos.append(a.Elemento());
  return calcularHash(solicitud, anadidos);
}

QString CalcularHashYTextoSolicitud(TXMLSolicitudType solicitud, QByteArray& texto) {
  texto.clear();
  if (solicitud.EsNulo()) return {};
  TXMLCabeceraType cabecera = solicitud.Cabecera();
  try {
    // As in calcularHash, the field is emptied first. The tree is then serialised once, and the
    // same pieces are encoded as Windows-1252 for the digest and as UTF-8 for the file.
    cabecera.SetHash(QString());
    const QDomElement raiz = solicitud.Elemento();
    // SerializarEnPiezas reports where this element landed: pieza is the piece and posicion the
    // offset in it, both -1 until set.
    const QDomElement hash = cabecera.Elemento().firstChildElement(QStringLiteral("hash"));
    qsizetype pieza = -1, posicion = -1;
    std::vector<QString> piezas = SerializarEnPiezas(raiz, {}, Divisibles(), hash, &pieza, &posicion);
    const QString h = TCrypto::HashSHA256(CodificarPiezas(piezas, &win1252::encode));
    cabecera.SetHash(h);
    // The file's text differs only in the digest's element: "<hash/>" then holds it.
    const QLatin1String vacio("<hash/>");
    // Splicing is done only if solicitud is the root of its document, since the file holds the
    // whole document, and if the expected empty element stands at that position.
    if (raiz == raiz.ownerDocument().documentElement() && pieza >= 0 &&
        QStringView(piezas[size_t(pieza)]).mid(posicion, vacio.size()) == vacio) {
      QString& p = piezas[size_t(pieza)];
      // The seven characters of vacio are replaced and the text around them stays as it was
      // hashed, so no second serialisation is needed.
      p = p.left(posicion) + QStringLiteral("<hash>") + h + QStringLiteral("</hash>") + p.mid(posicion + vacio.size());
      texto = kDeclaracionXml;
      texto += '\n';
      texto += CodificarPiezas(piezas, &utf8);
    } else {
      texto = TextoFichero(raiz.ownerDocument());
    }
    return h;
  } catch (...) {
    // Both results are emptied together, so no text comes back without a digest.
    cabecera.SetHash(QString());
    texto.clear();
    return {};
  }
}

// ---------------------------------------------------------------------------------------
// Header checks

int ComprobarVersionesCabecera(const QString& versionform, const QString& versionproy) {
  if (versionform.isEmpty() || versionproy.isEmpty()) return kCabeceraAjena;
  int r = kCabeceraAceptada;
  if (versionform != ObtenerAplicacion()) r = kCabeceraAjena;
  // This test comes last and overrides the one before: when form and project both differ the
  // answer is kCabeceraAnterior, not kCabeceraAjena. One fixed value is accepted besides the
  // current one.
  if (versionproy != ObtenerFechaVersion() && versionproy != QLatin1String("06/02/2005"))
    r = kCabeceraAnterior;
  return r;
}

int ComprobarVersionesCabeceraFichero(const QString& versionform, const QString& versionproy) {
  if (versionform.isEmpty() || versionproy.isEmpty()) return kCabeceraAjena;
  // Unlike ComprobarVersionesCabecera, this accepts the current project value alone. Testing it
  // first gives the same answer when both values differ: kCabeceraAnterior.
  if (versionproy != ObtenerFechaVersion()) return kCabeceraAnterior;
  if (versionform != ObtenerAplicacion()) return kCabeceraAjena;
  return kCabeceraAceptada;
}

int ComprobarCabeceraDocumento(const TDocumentoSolicitud& doc) {
  // The root is tested first, as a foreign document could hold matching header texts.
  if (!esSolicitud(doc)) return kCabeceraAjena;
  return ComprobarVersionesCabecera(textoCabecera(doc, "versionform"),
                                    textoCabecera(doc, "versionproy"));
}

int ComprobarCabeceraFicheroDocumento(const TDocumentoSolicitud& doc) {
  if (!esSolicitud(doc)) return kCabeceraAjena;
  return ComprobarVersionesCabeceraFichero(textoCabecera(doc, "versionform"),
                                           textoCabecera(doc, "versionproy"));
}

// ---------------------------------------------------------------------------------------
// Files

bool NombreSolicitudValido(const QString& nombre) {
  // The name becomes both a file name and a folder name, so separators and the two relative folder
  // names would lead away from the application's own entry.
  if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String(".."))
    return false;
  for (QChar c : nombre)
    if (c == u'/' || c == u'\\' || c == QChar(0)) return false;
  return true;
}

static void exigirNombre(const QString& nombre) {
  if (!NombreSolicitudValido(nombre))
    fallo(QStringLiteral(u"El nom de sol·licitud \"%1\" no és vàlid.").arg(nombre));
}

QString RutaFicheroSolicitud(const QString& nombre) {
  exigirNombre(nombre);
  // Joined without a separator, so the text from ObtenerRutaSolicitudes must end in one.
  return ObtenerRutaSolicitudes() + nombre + ObtenerExtension();
}

QString RutaCarpetaSolicitud(const QString& nombre) {
  exigirNombre(nombre);
  return ObtenerRutaSolicitudes() + nombre + u'/';
}

TDocumentoSolicitud NuevoDocumentoSolicitud() {
  TDocumentoSolicitud doc;
  TXMLCabeceraType c = doc.Solicitud().Cabecera();
  c.SetVersionform(ObtenerAplicacion());
  c.SetVersionproy(ObtenerFechaVersion());
  c.SetVersion(ObtenerVersion());
  c.SetHash(QString());
  c.SetEstado(QString());
  c.SetCodigoKESTA(QString());
  return doc;
}

// Gives a fresh document with the state and code of cargada but neither its digest nor its data,
// so those two header fields match the loaded one.
TDocumentoSolicitud DocumentoComparacion(const TXMLCabeceraType& cargada) {
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  TXMLSolicitudType s = doc.Solicitud();
  TXMLCabeceraType c = s.Cabecera();
  c.SetEstado(cargada.Estado());
  c.SetCodigoKESTA(cargada.CodigoKESTA());
  c.SetHash(QString());
  s.Datos().Campos().Clear();
  s.Datos().Tablas().Clear();
  return doc;
}

void CrearFicheroSolicitud(const QString& nombre) {
  const QString ruta = RutaFicheroSolicitud(nombre);
  // Refused before anything is written, so an existing application stays untouched.
  if (QFileInfo::exists(ruta))
    fallo(QStringLiteral(u"Ja existeix una sol·licitud amb el nom \"%1\".").arg(nombre));
  QDir().mkpath(ObtenerRutaSolicitudes());
  EscribirFicheroSolicitudRuta(NuevoDocumentoSolicitud(), ruta);
  // mkpath also succeeds for a folder that is already there, so one left over under that name is
  // taken into use.
  if (!QDir().mkpath(RutaCarpetaSolicitud(nombre)))
    fallo(QStringLiteral(u"No s'ha pogut crear la carpeta de la sol·licitud \"%1\".").arg(nombre));
}

QByteArray TextoFicheroSolicitud(const TDocumentoSolicitud& doc) { return TextoFichero(doc.Documento()); }

TDocumentoSolicitud AnalizarFicheroSolicitud(const QByteArray& plano) {
  try {
    // The root's name is not tested here; well-formed XML of another kind passes and is for the
    // header checks to refuse.
    return TDocumentoSolicitud(AnalizarXml(plano, Divisibles()));
  } catch (const ErrorXml& e) {
    fallo(QStringLiteral(u"El fitxer no és una sol·licitud vàlida: %1").arg(QString::fromUtf8(e.what())));
  }
}

QString MotivoFicheroSolicitudNoNormal(const QString& nombre) {
  const TipoEntrada t = TipoDeEntrada(RutaFicheroSolicitud(nombre));
  // A name with no entry yet is fine, since a new file may be written there. An invalid name has
  // already thrown in RutaFicheroSolicitud.
  if (t == TipoEntrada::Fichero || t == TipoEntrada::Ninguna) return QString();
  return QStringLiteral(u"La sol·licitud \"%1\" no és un fitxer normal de la carpeta de "
                        u"sol·licituds (%2): no es pot fer servir.")
      .arg(nombre, t == TipoEntrada::Enlace ? QStringLiteral(u"és un enllaç")
                   : t == TipoEntrada::Carpeta ? QStringLiteral(u"és una carpeta")
                                               : QStringLiteral(u"és un fitxer especial"));
}

namespace {
TDocumentoSolicitud leer(const QString& ruta, bool seguirEnlaces) {
  QByteArray plano;
  try {
    plano = CifrarFicheros() ? LeerArchivoCifrado(ruta, seguirEnlaces)
                             : LeerArchivoEntero(ruta, seguirEnlaces);
  } catch (const std::exception& e) {
    fallo(QStringLiteral(u"No s'ha pogut llegir la sol·licitud \"%1\": %2")
              .arg(QFileInfo(ruta).fileName(), QString::fromUtf8(e.what())));
  }
  return AnalizarFicheroSolicitud(plano);
}
}  // namespace

TDocumentoSolicitud LeerFicheroSolicitud(const QString& nombre) {
  if (const QString m = MotivoFicheroSolicitudNoNormal(nombre); !m.isEmpty()) fallo(m);
  // By name, links are not followed, in line with the check above; LeerFicheroSolicitudRuta passes
  // true for a path the caller gave.
  return leer(RutaFicheroSolicitud(nombre), false);
}

TDocumentoSolicitud LeerFicheroSolicitudRuta(const QString& ruta) { return leer(ruta, true); }

void EscribirFicheroSolicitud(const TDocumentoSolicitud& doc, const QString& nombre) {
  // Never through a link, nor over anything that is no application file.
  if (const QString m = MotivoFicheroSolicitudNoNormal(nombre); !m.isEmpty()) fallo(m);
  EscribirFicheroSolicitudRuta(doc, RutaFicheroSolicitud(nombre));
}

void EscribirFicheroSolicitudRuta(const TDocumentoSolicitud& doc, const QString& ruta) {
  EscribirTextoFicheroSolicitudRuta(TextoFicheroSolicitud(doc), ruta);
}

// For text already serialised, such as that of CalcularHashYTextoSolicitud, which saves building
// it again.
void EscribirTextoFicheroSolicitud(const QByteArray& plano, const QString& nombre) {
  if (const QString m = MotivoFicheroSolicitudNoNormal(nombre); !m.isEmpty()) fallo(m);
  EscribirTextoFicheroSolicitudRuta(plano, RutaFicheroSolicitud(nombre));
}

// The other writing functions end in this one, so the choice between encrypted and plain and the
// wrapping of errors are in one place. The message names the file without its folder.
void EscribirTextoFicheroSolicitudRuta(const QByteArray& plano, const QString& ruta) {
  try {
    if (CifrarFicheros())
      EscribirArchivoCifrado(ruta, plano);
    else
      EscribirArchivoAtomico(ruta, plano);
  } catch (const std::exception& e) {
    fallo(QStringLiteral(u"No s'ha pogut desar la sol·licitud \"%1\": %2")
              .arg(QFileInfo(ruta).fileName(), QString::fromUtf8(e.what())));
  }
}

}  // namespace vorda
