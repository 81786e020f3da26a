// TFGridMembres: a member of the international grouping, grid `maa`.
#pragma once

#include "dialogs/UEditorFila.h"

namespace vorda {

class TFGridMembres : public TFEditorFila {
  Q_OBJECT
 public:
  explicit TFGridMembres(QWidget* owner = nullptr);

  TPBEditEx *nom, *provincia, *nif;
};

}  // namespace vorda
