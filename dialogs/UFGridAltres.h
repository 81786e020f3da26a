// TFGridAltres: another expense of `dad`, `ddg` (form), `dad2` or `dad3` (frame).
#pragma once

#include "dialogs/UEditorFila.h"

namespace vorda {

class TFGridAltres : public TFEditorFila {
  Q_OBJECT
 public:
  explicit TFGridAltres(QWidget* owner = nullptr);

  TPBEditEx *Descripcio, *recerca, *nactivitat, *Importe;
};

}  // namespace vorda
