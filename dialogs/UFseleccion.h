// TFseleccion: the generic modal pick list. Shows one selection-list document
// (UXMLseleccion.h) as a grid whose title, columns, widths, button texts, search labels
// and row colours come from the document, and hands back the texts of its export columns.
//
// Usual use (the whole caller protocol in one call):
//
//   QString valor = campo->text();
//   if (vorda::TFseleccion::Seleccionar(this, "TipoEmpresa", valor)) campo->setText(valor);
//
// or step by step: construct, cargarLista("TipoEmpresa") (deciphered in memory) or
// cargarDatosXML(path of a plain document), resize to height 500, UbicarValor(current
// value), EjecutarModal, then read `aceptado` and `resultado` (first export column first).
// Loading errors are shown in a message box and leave what was filled before.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QStringList>

#include "dialogs/UDialogoBusqueda.h"

class QAction;
class QDomDocument;
class QLabel;
class QRadioButton;
class QToolBar;

namespace vorda {

class TPBEditEx;

class TFseleccion : public TDialogoBusqueda {
  Q_OBJECT
 public:
  explicit TFseleccion(QWidget* owner = nullptr);

  // Fills the dialog from a plain document file / from its bytes / from the enciphered
  // list Llistats/<nombre>.bd. Errors are caught and shown.
  void cargarDatosXML(const QString& ruta);
  void cargarDocumento(const QByteArray& documento);
  void cargarLista(const QString& nombre);

  // Makes current and top the first row whose first column equals the value (letter case
  // ignored); false when there is none.
  bool UbicarValor(const QString& valor);

  // The whole protocol: list Llistats/<nombre>.bd, height 500, positioned on valor; on
  // accept valor := the first export value and true. A list that cannot be read shows
  // nothing and gives false.
  static bool Seleccionar(QWidget* owner, const QString& nombre, QString& valor);

  // Tells whether the cell text starts with the searched text, ignoring case.
  static bool comparar(const QString& celda, const QString& buscado);

  // Row colour of a data row (pale or white).
  QColor ColorFila(int fila) const;
  // Number of data rows of the document.
  int FilasDatos() const { return filasDatos_; }
  // Where the button bars stand, from the width arithmetic (for layout checks).
  int SeparacionBotones() const { return sep_; }

  QList<int> columnasExportacion;
  QStringList resultado;
  QList<int> columnasBusqueda;
  bool aceptado = false;

  QWidget* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  TPBEditEx* abuscar = nullptr;
  QRadioButton* a1 = nullptr;
  QRadioButton* a2 = nullptr;
  QWidget* PanelBotones = nullptr;
  QToolBar* BarraAceptar = nullptr;
  QToolBar* BarraCancelar = nullptr;

 public slots:
  void cancelarExecute();

 protected:
  bool TomarFila(int fila) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Cargar(const QDomDocument& doc);
  void ColocarBotones();
  void ColocarBusqueda();
  void ElegirBusqueda(int cual);
  void Rayar();
  void Buscar();
  int ColumnaBusqueda() const;

  QList<QColor> colores_;  // by data row, index 0 = row 1
  int sep_ = 4;
  int busquedaActiva_ = 0;
};

}  // namespace vorda
