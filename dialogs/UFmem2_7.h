// TFmem2_7: a measure of the declaration against sexual harassment (grid `mem2_5_1` of the
// form: number and description), on the protocol of the declaration dialogs.
#pragma once

#include "dialogs/UDialogoFilaGrid.h"

namespace vorda {

class TFmem2_7 : public TFDialogoFilaGrid {
  Q_OBJECT
 public:
  explicit TFmem2_7(QWidget* owner = nullptr);

  bool NuevaFila() override;

  TPBEditEx* num = nullptr;
  TPBEditEx* descripcio = nullptr;

 public slots:
  void AceptarExecute() override;
};

}  // namespace vorda
