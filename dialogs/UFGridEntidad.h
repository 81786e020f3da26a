// TFGridEntidad: a partner entity of the grid `aep` (name, town, entity type, university), with its key.
#pragma once

#include "dialogs/UEditorFila.h"

namespace vorda {

class TFGridEntidad : public TFEditorFila {
  Q_OBJECT
 public:
  explicit TFGridEntidad(QWidget* owner = nullptr);

  TPBEditEx *Persona, *localitat, *dadesempresa, *universitat;
 public slots:
  void BitBtndadesempresaClick();
};

}  // namespace vorda
