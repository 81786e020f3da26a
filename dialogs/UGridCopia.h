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

#include "dialogs/UDialogoBusqueda.h"

class QPushButton;

namespace vorda {

class TFGridCopia : public TDialogoBusqueda {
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

  QPushButton* bttAceptF2 = nullptr;
  QPushButton* bttSalirF2 = nullptr;

 protected:
  // Any row below the header: a copied grid has no count of data rows.
  int UltimaFila() const override;
  bool TomarFila(int fila) override;
};

}  // namespace vorda
