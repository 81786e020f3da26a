// The application file: one enciphered XML document, root `solicitud`, per application,
// in the applications folder as <name>.kst, with a work folder <name>/ beside it.
//
//   solicitud
//     cabecera: versionform versionproy version hash estado codigoKESTA
//               (cdnumrefdocum fcregistro dsdestino codigoSeguro: kept, never used)
//     datos
//       campos  campo*(nombre valor)
//       tablas  tabla*(id filas(fila*(columna*)))
//       anexos  anexo*(id datos_anexo(campos tablas))
//
// The binding classes wrap QDomElement handles; each keeps its document alive. Reading a
// child element that does not exist creates it, empty, at the end of its parent (so
// `datos` appears the first time it is read), as every reader of the format expects.
#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

namespace vorda {

// Any failure to read, decipher, parse or write an application file; Catalan message.
class ErrorSolicitud : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------------------
// Binding classes

class TXMLNodo {
 public:
  TXMLNodo() = default;
  explicit TXMLNodo(const QDomElement& e) : e_(e), doc_(e.ownerDocument()) {}

  bool EsNulo() const { return e_.isNull(); }
  QDomElement Elemento() const { return e_; }
  QString NombreNodo() const { return e_.tagName(); }
  // Text of the element (its text children joined) and its replacement.
  QString Texto() const;
  void FijarTexto(const QString& texto);
  // Our deterministic serialisation of the element, without declaration.
  QString XML() const;

  bool operator==(const TXMLNodo& o) const { return e_ == o.e_; }

 protected:
  // First child element of that name; created empty at the end when absent.
  QDomElement Hijo(const QString& nombre) const;
  QString TextoHijo(const QString& nombre) const;
  void FijarTextoHijo(const QString& nombre, const QString& texto);

  QDomElement e_;
  QDomDocument doc_;  // keeps the tree alive while the node is held
};

// A collection of the child elements named T::kEtiqueta (other children are left alone).
template <class T>
class TXMLColeccion : public TXMLNodo {
 public:
  using TXMLNodo::TXMLNodo;
  int Count() const;
  T Item(int indice) const;  // null node when out of range
  // Every item in order, in one walk (reading item i by its index walks i items first).
  QList<T> Items() const;
  T Add();
  T Insert(int indice);  // at or past the end: like Add
  void Clear();
  void Delete(int indice);
  void Remove(const T& nodo);

 protected:
  QDomElement ItemElemento(int indice) const;
};

class TXMLCampoType : public TXMLNodo {
 public:
  static constexpr const char* kEtiqueta = "campo";
  using TXMLNodo::TXMLNodo;
  QString Nombre() const { return TextoHijo(QStringLiteral("nombre")); }
  QString Valor() const { return TextoHijo(QStringLiteral("valor")); }
  void SetNombre(const QString& v) { FijarTextoHijo(QStringLiteral("nombre"), v); }
  void SetValor(const QString& v) { FijarTextoHijo(QStringLiteral("valor"), v); }
};

class TXMLCamposType : public TXMLColeccion<TXMLCampoType> {
 public:
  using TXMLColeccion::TXMLColeccion;
  TXMLCampoType Campo(int i) const { return Item(i); }
};

// A row: a collection of `columna` text items.
class TXMLFilaType : public TXMLNodo {
 public:
  static constexpr const char* kEtiqueta = "fila";
  using TXMLNodo::TXMLNodo;
  int Count() const;
  QString Columna(int indice) const;  // empty when out of range
  void SetColumna(int indice, const QString& texto);  // no-op when out of range
  void Add(const QString& texto);
  void Insert(int indice, const QString& texto);
  void Clear();
  void Delete(int indice);
  QStringList Columnas() const;  // every `columna`, in order
};

class TXMLFilasType : public TXMLColeccion<TXMLFilaType> {
 public:
  using TXMLColeccion::TXMLColeccion;
  TXMLFilaType Fila(int i) const { return Item(i); }
};

class TXMLTablaType : public TXMLNodo {
 public:
  static constexpr const char* kEtiqueta = "tabla";
  using TXMLNodo::TXMLNodo;
  QString Id() const { return TextoHijo(QStringLiteral("id")); }
  TXMLFilasType Filas() const { return TXMLFilasType(Hijo(QStringLiteral("filas"))); }
  void SetId(const QString& v) { FijarTextoHijo(QStringLiteral("id"), v); }
};

class TXMLTablasType : public TXMLColeccion<TXMLTablaType> {
 public:
  using TXMLColeccion::TXMLColeccion;
  TXMLTablaType Tabla(int i) const { return Item(i); }
};

class TXMLDatos_anexoType : public TXMLNodo {
 public:
  using TXMLNodo::TXMLNodo;
  TXMLCamposType Campos() const { return TXMLCamposType(Hijo(QStringLiteral("campos"))); }
  TXMLTablasType Tablas() const { return TXMLTablasType(Hijo(QStringLiteral("tablas"))); }
};

class TXMLAnexoType : public TXMLNodo {
 public:
  static constexpr const char* kEtiqueta = "anexo";
  using TXMLNodo::TXMLNodo;
  QString Id() const { return TextoHijo(QStringLiteral("id")); }
  TXMLDatos_anexoType Datos_anexo() const {
    return TXMLDatos_anexoType(Hijo(QStringLiteral("datos_anexo")));
  }
  void SetId(const QString& v) { FijarTextoHijo(QStringLiteral("id"), v); }
};

class TXMLAnexosType : public TXMLColeccion<TXMLAnexoType> {
 public:
  using TXMLColeccion::TXMLColeccion;
  TXMLAnexoType Anexo(int i) const { return Item(i); }
};

class TXMLDatosType : public TXMLNodo {
 public:
  using TXMLNodo::TXMLNodo;
  TXMLCamposType Campos() const { return TXMLCamposType(Hijo(QStringLiteral("campos"))); }
  TXMLTablasType Tablas() const { return TXMLTablasType(Hijo(QStringLiteral("tablas"))); }
  TXMLAnexosType Anexos() const { return TXMLAnexosType(Hijo(QStringLiteral("anexos"))); }
};

class TXMLCabeceraType : public TXMLNodo {
 public:
  using TXMLNodo::TXMLNodo;
  QString Versionform() const { return TextoHijo(QStringLiteral("versionform")); }
  QString Versionproy() const { return TextoHijo(QStringLiteral("versionproy")); }
  QString Version() const { return TextoHijo(QStringLiteral("version")); }
  QString Hash() const { return TextoHijo(QStringLiteral("hash")); }
  QString Estado() const { return TextoHijo(QStringLiteral("estado")); }
  QString CodigoKESTA() const { return TextoHijo(QStringLiteral("codigoKESTA")); }
  QString Cdnumrefdocum() const { return TextoHijo(QStringLiteral("cdnumrefdocum")); }
  QString Fcregistro() const { return TextoHijo(QStringLiteral("fcregistro")); }
  QString Dsdestino() const { return TextoHijo(QStringLiteral("dsdestino")); }
  QString CodigoSeguro() const { return TextoHijo(QStringLiteral("codigoSeguro")); }
  void SetVersionform(const QString& v) { FijarTextoHijo(QStringLiteral("versionform"), v); }
  void SetVersionproy(const QString& v) { FijarTextoHijo(QStringLiteral("versionproy"), v); }
  void SetVersion(const QString& v) { FijarTextoHijo(QStringLiteral("version"), v); }
  void SetHash(const QString& v) { FijarTextoHijo(QStringLiteral("hash"), v); }
  void SetEstado(const QString& v) { FijarTextoHijo(QStringLiteral("estado"), v); }
  void SetCodigoKESTA(const QString& v) { FijarTextoHijo(QStringLiteral("codigoKESTA"), v); }
  void SetCdnumrefdocum(const QString& v) { FijarTextoHijo(QStringLiteral("cdnumrefdocum"), v); }
  void SetFcregistro(const QString& v) { FijarTextoHijo(QStringLiteral("fcregistro"), v); }
  void SetDsdestino(const QString& v) { FijarTextoHijo(QStringLiteral("dsdestino"), v); }
  void SetCodigoSeguro(const QString& v) { FijarTextoHijo(QStringLiteral("codigoSeguro"), v); }
};

class TXMLSolicitudType : public TXMLNodo {
 public:
  using TXMLNodo::TXMLNodo;
  TXMLCabeceraType Cabecera() const { return TXMLCabeceraType(Hijo(QStringLiteral("cabecera"))); }
  TXMLDatosType Datos() const { return TXMLDatosType(Hijo(QStringLiteral("datos"))); }
};

// Binds the document element as `solicitud` (a document without one gets an empty
// `solicitud`). Every reader and writer of application files goes through it.
TXMLSolicitudType Getsolicitud(QDomDocument& documento);

// The loaded document of one application; copies share the same tree.
class TDocumentoSolicitud {
 public:
  TDocumentoSolicitud();  // an empty `solicitud`
  explicit TDocumentoSolicitud(QDomDocument documento);
  QDomDocument& Documento() { return doc_; }
  const QDomDocument& Documento() const { return doc_; }
  TXMLSolicitudType Solicitud() const;
  // A deep copy that shares nothing with this one.
  TDocumentoSolicitud Clonar() const;

 private:
  mutable QDomDocument doc_;
};

// ---------------------------------------------------------------------------------------
// Values of the bound controls, as `valor` holds them

QString ValorCasilla(bool marcada);            // "S" / "N"
bool CasillaMarcada(const QString& valor);     // exactly "S"
QString ValorMemo(const QString& texto);       // every line break as CR LF
QString TextoMemo(const QString& valor);       // the same on reading
QString ValorCombo(int indice);                // decimal, "-1" when none is selected
int IndiceCombo(const QString& valor);         // throws ErrorSolicitud when not a whole number

// Appends a `campo`.
TXMLCampoType AgregarCampo(TXMLCamposType campos, const QString& nombre, const QString& valor);

// ---------------------------------------------------------------------------------------
// Grids. Row 0 of a grid is its header and is never written. A grid of R rows (header
// included) and C columns is stored as R `fila` of C + 1 `columna`: `fila` k holds grid row
// k + 1 and `columna` C the grid's hidden key cell. Here a grid is passed as its data rows
// (rows 1 .. R-1), each a list of cells: cells 0 .. C-1 and the key cell at index C.

// The last `tabla` whose `id` is the name; null when none.
TXMLTablaType BuscarTabla(const TXMLTablasType& tablas, const QString& id);
// Writes the data rows into the `filas` of the `tabla`, replacing its `fila` elements.
// Missing cells are written empty; cells past index `columnas` are not written.
void EscribirFilas(TXMLTablaType tabla, const QVector<QStringList>& filasDatos, int columnas);
// Finds the `tabla` of the grid (the last match, else a new one at the end), sets its `id`
// and writes the rows. Other `tabla` elements are kept.
TXMLTablaType GuardarRejilla(TXMLTablasType tablas, const QString& id,
                             const QVector<QStringList>& filasDatos, int columnas);
// The data rows of a stored grid: the grid gets as many rows as there are `fila`, `fila` k
// going to row k + 1, so the result holds (number of `fila` - 1) rows, each with every
// `columna` of its `fila` (the key cell included).
QVector<QStringList> LeerFilas(const TXMLTablaType& tabla);

// The last `anexo` whose `id` is the text; null when none.
TXMLAnexoType BuscarAnexo(const TXMLAnexosType& anexos, const QString& id);

// ---------------------------------------------------------------------------------------
// Digest: `hash` emptied, the `solicitud` element serialised without declaration, as
// Windows-1252 bytes, SHA-256 in 64 upper-case hex digits; written into `hash` and
// returned. On any failure `hash` is left empty and the result is empty.
QString CalcularHashSolicitud(TXMLSolicitudType solicitud);
// The same as if deep copies of every `anexo` of `anexos` (another document's) had been
// appended to the `datos`/`anexos` of this one (both created when absent, as that would):
// the change test digests the loaded annexes this way without copying them.
QString CalcularHashSolicitud(TXMLSolicitudType solicitud, const TXMLAnexosType& anexos);

// The digest as CalcularHashSolicitud makes it (written into `hash`) and, from the same
// serialisation, the plain file text (TextoFicheroSolicitud) of the document whose root
// `solicitud` is, holding that digest. On failure `hash` and `texto` are left empty.
QString CalcularHashYTextoSolicitud(TXMLSolicitudType solicitud, QByteArray& texto);

// ---------------------------------------------------------------------------------------
// Files

inline constexpr const char* kDeclaracionXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Header checks: 0 accepted, -1 not an application of this program, 1 an earlier version.
inline constexpr int kCabeceraAceptada = 0;
inline constexpr int kCabeceraAjena = -1;
inline constexpr int kCabeceraAnterior = 1;

// The check of the list window (open, duplicate, rename): either text empty -> -1;
// otherwise another application code -> -1, then a date other than the current one and
// "06/02/2005" -> 1 whatever the code gave.
int ComprobarVersionesCabecera(const QString& versionform, const QString& versionproy);
// The check of the import: either text empty -> -1; a date other than the current one -> 1
// ("06/02/2005" is not accepted here); else another application code -> -1; else 0.
int ComprobarVersionesCabeceraFichero(const QString& versionform, const QString& versionproy);
// The same over a loaded document (nothing is added to it); a root other than
// `solicitud` gives -1.
int ComprobarCabeceraDocumento(const TDocumentoSolicitud& doc);
int ComprobarCabeceraFicheroDocumento(const TDocumentoSolicitud& doc);

// True when the name can be an application name without leaving the applications folder
// (not empty, no '/', '\\' or NUL, not "." or "..").
bool NombreSolicitudValido(const QString& nombre);
// <applications folder><name>.kst and <applications folder><name>/. Throw ErrorSolicitud
// for a name that is not valid.
QString RutaFicheroSolicitud(const QString& nombre);
QString RutaCarpetaSolicitud(const QString& nombre);

// The document of a new application file: only the header, `hash` empty, no `datos`.
TDocumentoSolicitud NuevoDocumentoSolicitud();
// The fresh document of the change test: the header of a new file with `estado` and
// `codigoKESTA` copied from the loaded one, and empty `datos`/`campos` and `datos`/`tablas`
// for the window to fill; its digest is then compared with the stored one.
TDocumentoSolicitud DocumentoComparacion(const TXMLCabeceraType& cargada);
// Creates the application file of the name (enciphered) and its work folder. Throws
// ErrorSolicitud when a file of that name exists or anything fails.
void CrearFicheroSolicitud(const QString& nombre);

// The plain file text: declaration + serialisation of the document element, UTF-8.
QByteArray TextoFicheroSolicitud(const TDocumentoSolicitud& doc);
// Parses a plain file text. Throws ErrorSolicitud.
TDocumentoSolicitud AnalizarFicheroSolicitud(const QByteArray& plano);

// An application file is a regular file directly in the applications folder. The
// Catalan message refusing what stands at the name's file path (a link, a folder, a FIFO
// or another special file); empty when that is a regular file or nothing.
QString MotivoFicheroSolicitudNoNormal(const QString& nombre);
// Reads, deciphers in memory and parses the application file of the name (or at a path).
// Throws ErrorSolicitud with a Catalan message; by name also for anything but a regular
// file (a link is never read through); at a path a link is followed, but only to a
// regular file.
TDocumentoSolicitud LeerFicheroSolicitud(const QString& nombre);
TDocumentoSolicitud LeerFicheroSolicitudRuta(const QString& ruta);
// Writes the document enciphered through a temporary file renamed over the old one; the
// old file stays intact on failure. Throws ErrorSolicitud; by name also when a link or
// anything but a regular file stands in the file's place.
void EscribirFicheroSolicitud(const TDocumentoSolicitud& doc, const QString& nombre);
void EscribirFicheroSolicitudRuta(const TDocumentoSolicitud& doc, const QString& ruta);
// The same with the plain file text already made (CalcularHashYTextoSolicitud).
void EscribirTextoFicheroSolicitud(const QByteArray& plano, const QString& nombre);
void EscribirTextoFicheroSolicitudRuta(const QByteArray& plano, const QString& ruta);

}  // namespace vorda
