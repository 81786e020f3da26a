// TFmem2_5: a row of the declaration of aid for the same costs (`mem2_5` of the form,
// `mem2_7` of the participant frame); its amounts are summed into the grid's total fields.
#pragma once

#include "dialogs/UDialogoFilaGrid.h"

namespace vorda {

class TFmem2_5 : public TFDialogoFilaGrid {
  Q_OBJECT
 public:
  explicit TFmem2_5(QWidget* owner = nullptr);

  // Sets the total fields of the served grid from its amount columns.
  void Totales();

  TPBEditEx *organisme, *expedient, *titol, *datasol, *costprev, *datacon, *costatorgat, *import,
      *costcredit, *importcredit, *observacions;

 public slots:
  void AceptarExecute() override;
};

}  // namespace vorda
