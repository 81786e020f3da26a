// What the generic application window and the generic frame share: the components they
// own, found by name; the value of a bound control as the application file stores it;
// controls in tab order; bringing a control into view; the required-field rule; and the
// error list they report to.
//
// Each window and frame keeps its own registry of components in creation order, so a
// form and a frame it embeds may both hold a control called "nif": each is found by its
// owner, never by searching the widget tree.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>
#include <memory>

#include "shell/document/FicheroDatos.h"

namespace vorda {

class TStringAlignGrid;

// A dynamic array of controls.
using VectorControles = QList<QWidget*>;
// Names of containers.
using lista = QStringList;

// The components a window or frame owns, in creation order.
class TComponentes {
 public:
  // Names the component and appends it; returns it, so a form can write
  //   auto* nif = comp.Agregar(new TPBEditEx(pagina), "solnif");
  // A name already taken is kept for the first component (a warning is logged).
  template <class T>
  T* Agregar(T* componente, const QString& nombre) {
    componente->setObjectName(nombre);
    AgregarObjeto(componente);
    return componente;
  }
  void AgregarObjeto(QObject* componente);
  void Quitar(QObject* componente);
  // The first living component of that exact name (case-sensitive), or null.
  QObject* Buscar(const QString& nombre) const;
  QList<QObject*> Lista() const;
  int Count() const { return int(Lista().size()); }

 private:
  void Indexar() const;

  QList<QPointer<QObject>> lista_;
  // Positions in lista_ by name, in order (a rename adds one; a removed component
  // leaves its place empty).
  mutable QHash<QString, QList<qsizetype>> indice_;
  mutable bool indexado_ = false;
  std::unique_ptr<QObject> vigia_ = std::make_unique<QObject>();  // hears the renames
};

// Whatever holds components of its own (windows and frames): lets searches by name walk
// into a frame without knowing its class.
class TPropietarioComponentes {
 public:
  virtual ~TPropietarioComponentes() = default;
  virtual TComponentes& Componentes() = 0;
  const TComponentes& Componentes() const {
    return const_cast<TPropietarioComponentes*>(this)->Componentes();
  }
};
TPropietarioComponentes* PropietarioDe(QObject* componente);

// The error list the required-field checks report to (the error panel implements it).
class IListaErrores {
 public:
  virtual ~IListaErrores() = default;
  // One row: the application (document name), the message, the control at fault and,
  // when the fault is in a grid row, that row (-1 otherwise).
  virtual void AgregarError(const QString& documento, const QString& mensaje, QWidget* control,
                            int fila = -1) = 0;
  // "es" gives Spanish texts; anything else Catalan.
  virtual QString Idioma() const = 0;
  virtual bool Visible() const = 0;
  virtual void Ocultar() = 0;
};
// The program's error panel (none until the main window creates it).
IListaErrores* ListaErrores();
void FijarListaErrores(IListaErrores* lista);

// Values of bound controls as `valor` holds them: edits of the TPBEdit family (text),
// check boxes ("S"/"N"), memos (text, CR LF), combo boxes (item index). Other controls
// are not bound.
bool EsControlEnlazado(const QObject* componente);
// False for a control that is not bound.
bool ValorDeControl(const QObject* componente, QString* valor);
// Throws ErrorSolicitud for a combo-box value that is not a whole number.
void FijarValorControl(QObject* componente, const QString& valor);

// A grid's data rows as the file stores them (rows 1 .. RowCount-1, each with every
// visible cell and the key cell), and their load: the grid gets as many rows as there
// were `fila` (header included, at least 2), row k + 1 taking `fila` k.
QVector<QStringList> FilasDeRejilla(const TStringAlignGrid* rejilla);
void CargarFilasEnRejilla(TStringAlignGrid* rejilla, const QVector<QStringList>& filas,
                          int numeroFilas);
// Every stored `tabla` whose `id` names a grid of the owner loaded into it, in stored
// order (a later one of the same name wins); the rows are read side by side first.
void CargarTablasEnRejillas(const TXMLTablasType& tablas, const TComponentes& componentes);

// The container's controls in tab order, depth first: each child in its parent's tab
// order followed by its own children. Labels are left out; the inner parts of a control
// (a combo box's line edit, a memo's viewport) are not visited; a page control gives its
// pages in page order.
VectorControles ControlesOrdenados(QWidget* contenedor);

// Brings the control into view: its window forward, every tab page on the way selected,
// every scroll area on the way scrolled to it; then focuses it when it can take focus.
void MostrarControl(QWidget* control);

// The required-field rule over the controls, in order. Each report goes to the list
// under the document name with grid row -1. With `editsDeshabilitados` a required edit
// is checked even while disabled (frames); without it only when enabled, white, or one
// of the three names always checked (windows).
void ComprobarCamposObligatorios(const VectorControles& controles, IListaErrores* errores,
                                 const QString& documento, bool espanol,
                                 bool editsDeshabilitados);
// "El camp \"<nombre>\" no pot estar buit." (Spanish: "El campo ... no puede estar vacío.")
QString MensajeCampoVacio(const QString& nombre, bool espanol);

}  // namespace vorda
