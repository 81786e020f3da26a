// TFGridActivitats: the row editor of the activities grid `act` of the application form.
// It numbers the activities, keeps their dates inside the project's dates (read from the
// form that holds the grid), computes the duration and limits the lines of its memos.
#pragma once

#include "dialogs/UEditorFila.h"

namespace vorda {

class TFGridActivitats : public TFEditorFila {
  Q_OBJECT
 public:
  explicit TFGridActivitats(QWidget* owner = nullptr);

  void AsignarModo(int modo) override;
  void RecogerFila() override;

  // The exit rule of both date fields.
  ResultadoSalida datainiciExit(TPBEditEx* campo);
  void calculadurada();

  TPBEditEx* Persona = nullptr;
  TPBEditEx* num = nullptr;
  TPBEditEx* datainici = nullptr;
  TPBEditEx* datafi = nullptr;
  TMemoEx* descripcio = nullptr;
  TMemoEx* resultat = nullptr;
  TPBEditEx* durada = nullptr;

 private:
  bool SoloFilaEnBlanco() const;
};

}  // namespace vorda
