// TFGridCopia: the pick-a-row dialog of the grid row editors. It shows a copy of one of
// the form's grids (CopiarGrid) or the research types of Llistats/Tiporecerca.bd
// (CargarTipoRecerca), and hands back the first and second column of the chosen row and
// its number (also its row in the copied grid).
//
//   vorda::TFGridCopia d(this);
//   d.CopiarGrid(act, 2);                       // or CopiarGrid + CargarTipoRecerca
//   if (vorda::EjecutarModal(d) == QDialog::Accepted) campo->setText(d.codigo);
#pragma once

#include <QByteArray>
#include <QDialog>

class QAction;
class QPushButton;
class QToolBar;

namespace vorda {

class TStringAlignGrid;

class TFGridCopia : public QDialog {
  Q_OBJECT
 public:
  explicit TFGridCopia(QWidget* owner = nullptr);

  // Copies columns 0 .. n-1 of every row of the grid (header included); only the first
  // is shown, the others are kept and handed back.
  void CopiarGrid(const TStringAlignGrid* origen, int n);
  // Shows only the research types (throws ErrorListado when the list is unreadable).
  void CargarTipoRecerca();
  void CargarTipoRecerca(const QByteArray& plano);

  QString codigo;
  QString descripcion;
  int fila = -1;

  TStringAlignGrid* StringGrid1 = nullptr;
  QPushButton* bttAceptF2 = nullptr;
  QPushButton* bttSalirF2 = nullptr;
  QAction* aceptar = nullptr;
  QAction* cancelar = nullptr;

 public slots:
  void aceptarExecute();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace vorda
