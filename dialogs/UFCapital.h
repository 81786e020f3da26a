// TFCapital: one shareholder of a capital distribution (`GridCapital` of the form,
// `GridCapital_par` of the participant frame): name, workforce, turnover and share. The
// shares of the distribution stay at or below 100 %.
#pragma once

#include "dialogs/UDialogoFilaGrid.h"

namespace vorda {

class TFCapital : public TFDialogoFilaGrid {
  Q_OBJECT
 public:
  explicit TFCapital(QWidget* owner = nullptr);

  // The share total the distribution would have with the value of `participacio`
  // (the edited row left out in edit mode).
  double CalculaParticipacio() const;

  TPBEditEx* nom = nullptr;
  TPBEditEx* plantilla = nullptr;
  TPBEditEx* facturacio = nullptr;
  TPBEditEx* participacio = nullptr;

 public slots:
  void AceptarExecute() override;

 protected:
  void TrasCancelar() override;

 private:
  void AyudaPrimerAccionista(TPBEditEx* campo, int numero);
  ResultadoSalida ComprobarParticipacio();
};

}  // namespace vorda
