// The about box "Quant a l'aplicació...", created, shown modally and freed by the main
// window's "Quant a l'aplicació ..." action.
#pragma once

#include "shell/UAvisoTexto.h"

class QLabel;

namespace vorda {

class TFQuant : public TAvisoTexto {
  Q_OBJECT
 public:
  explicit TFQuant(QWidget* owner = nullptr);
  static QString Texto();

  QWidget* Panel2 = nullptr;  // the white panel
  QLabel* Image1 = nullptr;   // the program's picture

 protected:
  QStringList Parrafos() const override { return {Texto()}; }
};

}  // namespace vorda
