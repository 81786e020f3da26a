// The window shown when the registration code or the submission failed: the reason, and
// three ways on — back to the form, print without code (a provisional code from the
// clock), or the help page.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QPushButton;
class QTextBrowser;
class QWidget;

namespace vorda {

class TFSolicitud;

class TFPresentar : public QDialog {
  Q_OBJECT
 public:
  // W is the application the print without code acts on; the clock gives the date-time
  // number of the provisional code (zek::AhoraNumero when empty).
  explicit TFPresentar(TFSolicitud* ventana, QWidget* owner = nullptr,
                       std::function<long double()> reloj = {});
  // The error message of the next showing (shared by every instance).
  static void AsignarMensaje(const QString& texto);
  static QString Mensaje();
  // The paragraphs shown for the message, in order (empty lines included).
  static QStringList Parrafos(const QString& mensaje);

  QWidget* Panel1 = nullptr;
  QTextBrowser* ayuda = nullptr;
  QWidget* Panel2 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // "&Imprimir sol·licitud sense codi"
  QPushButton* BitBtn2 = nullptr;  // "&Torna al formulari"
  QPushButton* BitBtn3 = nullptr;  // "&Ajuda"

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FormShow();
  void BitBtn1Click();
  void BitBtn3Click();
  QPointer<TFSolicitud> ventana_;
  std::function<long double()> reloj_;
};

// MostrarErrorCodigo: the window with ObtenerErrorEnvio, modal, freed after.
void MostrarErrorCodigoVentana(TFSolicitud* ventana);

}  // namespace vorda
