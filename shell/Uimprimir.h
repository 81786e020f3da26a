// The notice "Informació Important" shown before an application is printed. The program
// makes one instance at start (Fimprimir); MostrarAvisoImprimir shows it, or a window of
// its own when there is none.
#pragma once

#include "shell/UAvisoTexto.h"

namespace vorda {

class TFimprimir : public TAvisoTexto {
  Q_OBJECT
 public:
  explicit TFimprimir(QWidget* owner = nullptr);
  // The five paragraphs of the notice.
  static QStringList Textos();

 protected:
  QStringList Parrafos() const override { return ConParrafosVacios(Textos()); }
};

// The program's instance (null until the program start makes it).
extern TFimprimir* Fimprimir;
// Shows the notice modally.
void MostrarAvisoImprimir(QWidget* padre);

}  // namespace vorda
