// TFGridColaboracion: an external collaboration expense of `dcd2` (form) or `dcd3` (frame).
#pragma once

#include "dialogs/UEditorFila.h"

namespace vorda {

class TFGridColaboracion : public TFEditorFila {
  Q_OBJECT
 public:
  explicit TFGridColaboracion(QWidget* owner = nullptr);

  TPBEditEx *Entidad, *Actividad, *Horas, *Importe, *ID, *recerca, *nactivitat;
};

}  // namespace vorda
