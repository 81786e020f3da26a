// The configuration panel "Panell de configuració": the connection settings, the print
// (Java) settings, and the check of the configuration by the program sondix.
//
//   vorda::TFConfcentral panel(this);
//   vorda::EjecutarModal(panel);
//
// The check writes the request from conf.bd (deciphered in memory) into a private
// temporary folder (0700) as a file only its owner can read (0600), because it carries
// the proxy password; sondix gets its absolute path as its one argument, and the folder
// goes as soon as sondix has ended.
#pragma once

#include <QDialog>
#include <QString>

#include "foundation/Uxmlini.h"
#include "shell/checkxml.h"

class QLabel;
class QPushButton;

namespace vorda {

// The request for the configuration, in the order the check program reports it:
// language, Acrobat, Java, proxy, then the code request and the submission addresses.
checkxml::DocumentoSondix ConstruirPeticionSondix(const ini::TXMLIniType& configuracion);

// CarpetaPrograma() + "sondix".
QString RutaSondix();

class TFConfcentral : public QDialog {
  Q_OBJECT
 public:
  explicit TFConfcentral(QWidget* owner = nullptr);

  QLabel* Imagen = nullptr;
  QPushButton* Bcomprovar = nullptr;  // "Comprovar configuració"
  QPushButton* BConfInt = nullptr;    // "Configurar Internet"
  QPushButton* BConfImp = nullptr;    // "Configurar Impressió"
  QPushButton* BCancelar = nullptr;   // "Sortir"

  // The program started by the check (tests put a stand-in); empty: RutaSondix().
  void EstablecerPrograma(const QString& programa) { programa_ = programa; }

 public slots:
  void BcomprovarClick();
  void BConfIntClick();
  void BConfImpClick();
  void BCancelarClick();

 protected:
  void keyPressEvent(QKeyEvent* ev) override;

 private:
  QString programa_;
};

}  // namespace vorda
