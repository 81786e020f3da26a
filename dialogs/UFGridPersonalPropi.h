// TFGridPersonalPropi: a staff expense of `dpc`, `dpcp` (form) or `dpc2` (frame): the
// person picked from the staff grid, hours and cost per hour, whose product is the amount.
#pragma once

#include "dialogs/UEditorFila.h"

namespace vorda {

class TFGridPersonalPropi : public TFEditorFila {
  Q_OBJECT
 public:
  explicit TFGridPersonalPropi(QWidget* owner = nullptr);

  // The staff grid the person is picked from: `per` for dpc/dpcp, the frame's `perp` for dpc2.
  TStringAlignGrid* RejillaPersonal() const;
  // The amount from hours and cost per hour ("0,00" while one is empty).
  void CalcularImporte();

  TPBEditEx* Persona = nullptr;
  TPBEditEx* CargoPersona = nullptr;  // the field named "Cargo"
  TPBEditEx* Horas = nullptr;
  TPBEditEx* CosteHoras = nullptr;
  TPBEditEx* Importe = nullptr;
  TPBEditEx* recerca = nullptr;
  TPBEditEx* nactivitat = nullptr;
  QPushButton* BitBtn2 = nullptr;

 public slots:
  void AceptarExecute() override;
  void BtipoClick();
  void BitBtn2Click();

 private:
  ResultadoSalida HorasExit(TPBEditEx* campo);
};

}  // namespace vorda
