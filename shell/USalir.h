// The data-protection notice "Sobre la privacitat de les seves dades". The program makes
// one instance at start (FSalir); MostrarAvisoPrivacidad shows it, or a window of its own
// when there is none.
#pragma once

#include "shell/UAvisoTexto.h"

namespace vorda {

class TFSalir : public TAvisoTexto {
  Q_OBJECT
 public:
  explicit TFSalir(QWidget* owner = nullptr);
  static QString Texto();

 protected:
  QStringList Parrafos() const override { return ConParrafosVacios({Texto()}); }
};

extern TFSalir* FSalir;
void MostrarAvisoPrivacidad(QWidget* padre);

}  // namespace vorda
