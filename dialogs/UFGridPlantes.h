// TFGridPlantes: a prototype or pilot plant of `ppp`.
#pragma once

#include "dialogs/UEditorFila.h"

namespace vorda {

class TFGridPlantes : public TFEditorFila {
  Q_OBJECT
 public:
  explicit TFGridPlantes(QWidget* owner = nullptr);

  TPBEditEx *Descripcio, *fecha, *costtotal, *previsio;
};

}  // namespace vorda
