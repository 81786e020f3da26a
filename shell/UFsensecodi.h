// The notice "Informació" before an application is printed without a registration code.
// The caller shows it modally and goes on only on OK (Acceptar).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vorda {

class TMemoEx;

class TFsensecodi : public QDialog {
  Q_OBJECT
 public:
  explicit TFsensecodi(QWidget* owner = nullptr);
  static QStringList Lineas();

  QLabel* Image1 = nullptr;
  TMemoEx* mensaje = nullptr;
  QPushButton* Btaceptar = nullptr;   // "Acceptar": OK
  QPushButton* BtCancelar = nullptr;  // "Cancel·lar": Cancel
};

}  // namespace vorda
