// TFGridmaterial: a tangible or intangible investment of `dmi` (form) or `dmi2` (frame); the key column is left alone.
#pragma once

#include "dialogs/UEditorFila.h"

namespace vorda {

class TFGridmaterial : public TFEditorFila {
  Q_OBJECT
 public:
  explicit TFGridmaterial(QWidget* owner = nullptr);

  TPBEditEx *despesa, *quantia, *import, *recerca, *nactivitat, *proveidor;
};

}  // namespace vorda
