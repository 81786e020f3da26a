// TFGridLliurables: a deliverable of `lliu`.
#pragma once

#include "dialogs/UEditorFila.h"

namespace vorda {

class TFGridLliurables : public TFEditorFila {
  Q_OBJECT
 public:
  explicit TFGridLliurables(QWidget* owner = nullptr);

  TPBEditEx *nomlliu, *fechaf;
};

}  // namespace vorda
