// The connection settings window "Assistent de configuració del servidor": direct
// connection or a proxy with an optional user and password, kept in the proxy section of
// conf.bd. The agency's server (servlet section) is carried in hidden fields and written
// back as read, except that a mode other than "False" is written back "True".
//
// The first time it opens after installation (marker Llistats/primera.bd) it proposes
// the system's proxy instead of the stored one, and removes the marker.
//
//   vorda::TFConexionInternet w(this);
//   vorda::EjecutarModal(w);     // Accepted once the settings were saved
//
// The proxy password is shown masked and goes nowhere but into conf.bd (enciphered).
#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace vorda {

// Full path of the first-run marker (program folder + "Llistats/primera.bd", folder and
// file found whatever their letter case).
QString RutaMarcaPrimeraVez();

class TFConexionInternet : public QDialog {
  Q_OBJECT
 public:
  explicit TFConexionInternet(QWidget* owner = nullptr);

  QLabel* Titulo = nullptr;            // "CONFIGURACIÓ DEL SERVIDOR PROXY"
  QPushButton* Btobtenir = nullptr;
  QRadioButton* RadioButton1 = nullptr;  // direct
  QRadioButton* RadioButton2 = nullptr;  // through a proxy
  QGroupBox* GroupBox2 = nullptr;
  QLabel* LabelServidor = nullptr;
  QLabel* LabelPort = nullptr;
  QLabel* LabelUsuario = nullptr;
  QLabel* LabelPassword = nullptr;
  QLineEdit* Edit1 = nullptr;          // proxy server
  QLineEdit* Edit2 = nullptr;          // proxy port
  QCheckBox* CheckBox1 = nullptr;      // authentication
  QLineEdit* usuario = nullptr;
  QLineEdit* password = nullptr;
  QToolBar* ToolBar = nullptr;
  QAction* Action1 = nullptr;          // "Accepta"
  QAction* Action2 = nullptr;          // "Cancel·la"
  QAction* Action3 = nullptr;          // "A&juda"
  // Hidden: the agency's server.
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox* estandard = nullptr;      // http
  QCheckBox* segur = nullptr;          // https
  QLineEdit* servidor = nullptr;
  QLineEdit* puerto = nullptr;
  QLineEdit* ruta = nullptr;
  QPushButton* obtener_proxy = nullptr;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void Action3Execute();
  void RadioButton1Click();
  void RadioButton2Click();
  void obtener_proxyClick();
  void BtobtenirClick();
  void CheckBox1Click();

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;
  void keyPressEvent(QKeyEvent* ev) override;
  void showEvent(QShowEvent* ev) override;

 private:
  void FormCreate();
  void Cargar();
  void estandardClick(bool marcado);
  void segurClick(bool marcado);
  void MostrarErrorConfiguracion(const QString& mensaje);
};

}  // namespace vorda
