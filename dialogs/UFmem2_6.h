// TFmem2_6: a row of the declaration of de minimis aid (`mem2_6` and, for the fisheries
// sector, `mem2_7` of the form; `mem2_8` and `mem2_9` of the participant frame).
#pragma once

#include "dialogs/UDialogoFilaGrid.h"

class QPushButton;

namespace vorda {

class TFmem2_6 : public TFDialogoFilaGrid {
  Q_OBJECT
 public:
  explicit TFmem2_6(QWidget* owner = nullptr);

  bool NuevaFila() override;
  void Totales();
  // " en el sector pesquer" for the fisheries grids, else empty.
  QString Sufijo() const;

  TPBEditEx *expedient, *titol, *tajut, *cost, *import, *import_credit, *subvencio, *datasol, *datacon,
      *organisme, *observacions;
  QPushButton* BitBtntajut = nullptr;

 public slots:
  void AceptarExecute() override;

 protected:
  void TrasCancelar() override;

 private:
  ResultadoSalida ComprobarFecha2000(TPBEditEx* campo);
};

}  // namespace vorda
