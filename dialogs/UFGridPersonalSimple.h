// TFGridPersonalSimple: name and post of a person of the staff grids `per` (form) and
// `perp` (participant frame). Names are unique in their grid (letter case ignored, the
// edited row left out); a rename is carried into the grids that name the person.
#pragma once

#include "dialogs/UEditorFila.h"

namespace vorda {

class TFGridPersonalSimple : public TFEditorFila {
  Q_OBJECT
 public:
  explicit TFGridPersonalSimple(QWidget* owner = nullptr);

  void AsignarModo(int modo) override;
  void CargarFila() override;
  void RecogerFila() override;
  bool ExisteNombre(const QString& nombre);

  TPBEditEx* nom = nullptr;
  TPBEditEx* provincia = nullptr;
  QToolBar* M3 = nullptr;
  QAction* DadesAddicionals = nullptr;

  QString nombreAnterior, cargoAnterior, nombreNuevo, cargoNuevo;

 public slots:
  void AceptarExecute() override;
  void DadesAddicionalsExecute();

 private:
  void PropagarCambio();
  void AbrirDetalle();
};

}  // namespace vorda
