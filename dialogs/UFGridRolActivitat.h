// TFGridRolActivitat: the role of a person in one activity, edited from a row of the
// details window and recorded at once in the form's role grid.
#pragma once

#include "dialogs/UEditorFila.h"

namespace vorda {

class TFGridDetallPersonal;

class TFGridRolActivitat : public TFEditorFila {
  Q_OBJECT
 public:
  explicit TFGridRolActivitat(QWidget* owner = nullptr);

  // The sub-grid of the details window and the name of the staff grid ("per", "perp").
  void AsignarGrid(TStringAlignGrid* sub, const QString& nombreGrid);
  void RecogerFila() override;

  TPBEditEx* nom = nullptr;
  TPBEditEx* provincia = nullptr;
  TPBEditEx* hores_dedicacio = nullptr;
  TPBEditEx* dedicacio_anual = nullptr;
  QString nombreGridPersonal;
  TFGridDetallPersonal* detallPersonal = nullptr;

 public slots:
  void AceptarExecute() override;

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace vorda
