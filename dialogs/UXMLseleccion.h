// The selection-list document: a small table of choices with the instructions for showing
// it, read by the selection dialog TFseleccion. Lists live enciphered as
// Llistats/<name>.bd ("TipoEmpresa", "tipuajutminimis", "tipus_projecte",
// "AmbitSectorial", "Tecnologies", "dimensio").
//
//   form
//     config    caption idioma ("es"|"cat") duplicados ("S": striped rows)
//               columnas  columna*(nombre tamanyo exportacion busqueda oculto)
//     datos     fila*(col*)
//
// "S"/"N" values compare in upper case; a column is shown only when `oculto` is "N". A
// cell "(vacio)" stands for an empty value. The binding classes wrap QDomElement handles
// (each keeps its document alive); reading an absent text child gives an empty text and
// changes nothing. Its collections are named as two of the application file's, so they
// live in their own namespace.
#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <stdexcept>

namespace vorda::seleccion {

class ErrorSeleccion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TXMLNodoSel {
 public:
  TXMLNodoSel() = default;
  explicit TXMLNodoSel(const QDomElement& e) : e_(e), doc_(e.ownerDocument()) {}
  bool EsNulo() const { return e_.isNull(); }
  QDomElement Elemento() const { return e_; }

 protected:
  QDomElement Hijo(const QString& nombre) const;          // null when absent
  QDomElement HijoCreado(const QString& nombre);           // created when absent
  QString TextoHijo(const QString& nombre) const;
  void FijarTextoHijo(const QString& nombre, const QString& texto);
  // The children named etiqueta, as a collection.
  int Contar(const QString& etiqueta) const;
  QDomElement Enesimo(const QString& etiqueta, int i) const;
  QDomElement Agregar(const QString& etiqueta);
  QDomElement InsertarEn(const QString& etiqueta, int i);
  void Vaciar(const QString& etiqueta);
  void Borrar(const QString& etiqueta, int i);

  QDomElement e_;
  QDomDocument doc_;
};

class TXMLColumnaType : public TXMLNodoSel {
 public:
  using TXMLNodoSel::TXMLNodoSel;
  QString Nombre() const { return TextoHijo(QStringLiteral("nombre")); }
  QString Tamanyo() const { return TextoHijo(QStringLiteral("tamanyo")); }
  QString Exportacion() const { return TextoHijo(QStringLiteral("exportacion")); }
  QString Busqueda() const { return TextoHijo(QStringLiteral("busqueda")); }
  QString Oculto() const { return TextoHijo(QStringLiteral("oculto")); }
  void SetNombre(const QString& v) { FijarTextoHijo(QStringLiteral("nombre"), v); }
  void SetTamanyo(const QString& v) { FijarTextoHijo(QStringLiteral("tamanyo"), v); }
  void SetExportacion(const QString& v) { FijarTextoHijo(QStringLiteral("exportacion"), v); }
  void SetBusqueda(const QString& v) { FijarTextoHijo(QStringLiteral("busqueda"), v); }
  void SetOculto(const QString& v) { FijarTextoHijo(QStringLiteral("oculto"), v); }
  // Throws ErrorSeleccion when tamanyo is not a decimal integer.
  int Ancho() const;
};

class TXMLColumnasType : public TXMLNodoSel {
 public:
  using TXMLNodoSel::TXMLNodoSel;
  int Count() const { return Contar(kItem); }
  TXMLColumnaType Columna(int i) const { return TXMLColumnaType(Enesimo(kItem, i)); }
  TXMLColumnaType Add() { return TXMLColumnaType(Agregar(kItem)); }
  TXMLColumnaType Insert(int i) { return TXMLColumnaType(InsertarEn(kItem, i)); }
  void Clear() { Vaciar(kItem); }
  void Delete(int i) { Borrar(kItem, i); }

 private:
  static inline const QString kItem = QStringLiteral("columna");
};

class TXMLConfigType : public TXMLNodoSel {
 public:
  using TXMLNodoSel::TXMLNodoSel;
  QString Caption() const { return TextoHijo(QStringLiteral("caption")); }
  QString Idioma() const { return TextoHijo(QStringLiteral("idioma")); }
  QString Duplicados() const { return TextoHijo(QStringLiteral("duplicados")); }
  TXMLColumnasType Columnas() const { return TXMLColumnasType(Hijo(QStringLiteral("columnas"))); }
  void SetCaption(const QString& v) { FijarTextoHijo(QStringLiteral("caption"), v); }
  void SetIdioma(const QString& v) { FijarTextoHijo(QStringLiteral("idioma"), v); }
  void SetDuplicados(const QString& v) { FijarTextoHijo(QStringLiteral("duplicados"), v); }
};

class TXMLFilaType : public TXMLNodoSel {
 public:
  using TXMLNodoSel::TXMLNodoSel;
  int Count() const { return Contar(kItem); }
  QString Col(int i) const { return Enesimo(kItem, i).text(); }
  void Add(const QString& texto);
  void Insert(int i, const QString& texto);
  void Clear() { Vaciar(kItem); }
  void Delete(int i) { Borrar(kItem, i); }

 private:
  static inline const QString kItem = QStringLiteral("col");
};

class TXMLDatosType : public TXMLNodoSel {
 public:
  using TXMLNodoSel::TXMLNodoSel;
  int Count() const { return Contar(kItem); }
  TXMLFilaType Fila(int i) const { return TXMLFilaType(Enesimo(kItem, i)); }
  TXMLFilaType Add() { return TXMLFilaType(Agregar(kItem)); }
  TXMLFilaType Insert(int i) { return TXMLFilaType(InsertarEn(kItem, i)); }
  void Clear() { Vaciar(kItem); }
  void Delete(int i) { Borrar(kItem, i); }

 private:
  static inline const QString kItem = QStringLiteral("fila");
};

class TXMLFormType : public TXMLNodoSel {
 public:
  using TXMLNodoSel::TXMLNodoSel;
  TXMLConfigType Config() const { return TXMLConfigType(Hijo(QStringLiteral("config"))); }
  TXMLDatosType Datos() const { return TXMLDatosType(Hijo(QStringLiteral("datos"))); }
};

// Parses a selection-list document from its bytes. An XML declaration naming
// windows-1252 or ISO-8859-1 is decoded with the program's code page; anything else is
// left to the XML parser. DOCTYPEs are refused. Throws ErrorSeleccion (Catalan message).
QDomDocument LeerDocumentoSeleccion(const QByteArray& bytes);
// The root `form`; throws ErrorSeleccion when the root is another element.
TXMLFormType Getform(const QDomDocument& doc);

}  // namespace vorda::seleccion
