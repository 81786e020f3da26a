// TFGridDifAud: a dissemination or audit expense of `daud`, `ddv1` (form), `daud2` or `ddv` (frame); its activity column is always "0".
#pragma once

#include "dialogs/UEditorFila.h"

namespace vorda {

class TFGridDifAud : public TFEditorFila {
  Q_OBJECT
 public:
  explicit TFGridDifAud(QWidget* owner = nullptr);

  TPBEditEx *Descripcio, *Importe, *nactivitat;
};

}  // namespace vorda
