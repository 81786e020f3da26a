// TDialogoBusqueda: the skeleton the lookup dialogs share (TFMeses, TFGridCopia, TFpobl,
// TFCnae, TFseleccion). A column of panels without margins, the grid "StringGrid1"
// among them, the actions aceptar and cancelar; a double click or Enter on the grid
// accepts; the grid takes the focus when the dialog is shown (unless enfocarRejilla_ is off); leaving the grid makes it
// follow the control set with RejillaTrasDe in the tab order. Accepting hands back a
// data row only (1 .. UltimaFila()), through the subclass's TomarFila:
//
//   class TFMeses : public TDialogoBusqueda {
//     bool TomarFila(int f) override { mes = StringGrid1->Cells(0, f); return true; }
//   };
#pragma once

#include <QDialog>

class QAction;
class QVBoxLayout;

namespace vorda {

class TStringAlignGrid;

class TDialogoBusqueda : public QDialog {
  Q_OBJECT
 public:
  TStringAlignGrid* StringGrid1 = nullptr;
  QAction* aceptar = nullptr;
  QAction* cancelar = nullptr;

 public slots:
  // The current row, when it is a data row the subclass takes, closes the dialog
  // accepted; otherwise nothing happens.
  void aceptarExecute();

 protected:
  // The dialog with its object name and title.
  TDialogoBusqueda(QWidget* owner, const QString& nombre, const QString& titulo);

  // The column the panels go in.
  QVBoxLayout* Columna() const { return columna_; }
  // An empty top panel "Panel1" of that height (the small pickers' margin).
  QWidget* PonerMargenSuperior(int alto);
  // The grid, added to the column (stretched; or centred with AlignHCenter).
  void PonerRejilla(int columnas, int filas, Qt::Alignment alineacion = {});
  // The actions the bars hold (created by the bottom panel of the subclass).
  void FijarAcciones(QAction* a, QAction* c);
  // Leaving the grid puts it after this control in the tab order.
  void RejillaTrasDe(QWidget* w) { previo_ = w; }
  // Centred on the owner's window, when there is one.
  void CentrarEnPropietario(QWidget* owner);

  // The last row that may be handed back (the data rows by default).
  virtual int UltimaFila() const { return filasDatos_; }
  // Takes the results from the data row; false keeps the dialog open.
  virtual bool TomarFila(int fila) = 0;

  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

  int filasDatos_ = 0;
  // Whether showing the dialog gives the grid the focus (TFpobl leaves it to its edit).
  bool enfocarRejilla_ = true;

 private:
  QVBoxLayout* columna_ = nullptr;
  QWidget* previo_ = nullptr;
};

}  // namespace vorda
