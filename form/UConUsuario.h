// The consent window before the program connects to the agency for the registration
// code. The caller shows it modally (EjecutarModal) and asks only when Aceptado().
#pragma once

#include <QDialog>

class QAction;
class QTextBrowser;
class QToolBar;
class QWidget;

namespace vorda {

class TFConfirmacion : public QDialog {
  Q_OBJECT
 public:
  explicit TFConfirmacion(QWidget* owner = nullptr);
  bool Aceptado() const { return aceptado_; }
  // The paragraphs of the text, in order (empty lines included).
  static QStringList Parrafos();

  QWidget* Panel1 = nullptr;
  QTextBrowser* ayuda = nullptr;
  QWidget* Panel2 = nullptr;
  QToolBar* ActionToolBar1 = nullptr;
  QToolBar* ActionToolBar2 = nullptr;
  QAction* Aceptar = nullptr;
  QAction* Cancelar = nullptr;

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  void AceptarExecute();
  void CancelarExecute();
  bool aceptado_ = false;
};

// Shows the window modally; true when the user accepted.
bool ConfirmarObtencion(QWidget* padre);

}  // namespace vorda
