// The form's steps of the code request and the submission.
//
// TFuenteDatosZEK is what the exchange document is built from: the controls and grids of
// an application window, and the companies stored in its document.
//
//   QString error;
//   QByteArray xml = dades::GenerarXMLEnvio(zek::TFuenteDatosZEK(ventana), &error);
#pragma once

#include <QString>

#include "exchange/xml/UGenerarXML.h"

namespace vorda {

class TFZEK;

namespace zek {

class TFuenteDatosZEK : public dades::IFuenteDatosEnvio {
 public:
  explicit TFuenteDatosZEK(const TFZEK& ventana) : v_(ventana) {}
  QString Texto(const QString& nombre) const override;
  bool Marcado(const QString& nombre) const override;
  QStringList LineasMemo(const QString& nombre) const override;
  QVector<dades::FilaRejillaEnvio> FilasRejilla(const QString& nombre) const override;
  // The annexes of the window's document as last stored; of each `campo` only those
  // naming (letter case aside) an edit field, combo box or check box of the participant
  // frame.
  QVector<dades::AnexoEnvio> Anexos() const override;

 private:
  const TFZEK& v_;
};

}  // namespace zek
}  // namespace vorda
