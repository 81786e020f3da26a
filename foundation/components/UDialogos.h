// The one place that shows message boxes and runs modal dialogs.
//
// Every window of the program asks here instead of calling QMessageBox or QDialog::exec
// itself, so that tests can answer boxes and drive dialogs without a nested event loop.
//
//   auto r = vorda::MensajePregunta(this, "VORDA", "Vol desar els canvis?");     // Yes / No
//   if (r == QMessageBox::Yes) ...
//   vorda::MensajeInformacion(this, "", "El camp \"NIF\" no pot estar buit.");   // OK
//   int codigo = vorda::EjecutarModal(dialogo);                           // QDialog result
//
// Tests install a script (GuionDialogos) for as long as it lives:
//
//   vorda::GuionDialogos guion;
//   guion.Responder(QMessageBox::No);                 // answer of the next message box
//   guion.AlDialogo([](QDialog& d) {                  // drives the next modal dialog
//     d.findChild<QLineEdit*>("nombre")->setText("x");
//     QTest::mouseClick(d.findChild<QPushButton*>("aceptar"), Qt::LeftButton);
//   });                                               // result: d.result() afterwards
//   ... run the code under test ...
//   EXPECT_EQ(guion.Mensajes().at(0).texto, "...");  // every box shown, in order
//   EXPECT_TRUE(guion.Errores().isEmpty());           // no box/dialog without an answer
//
// Message-box answers and dialog callbacks are two separate queues, each used in order.
// A box or dialog met with its queue empty is answered with its default (the default
// button, else Cancel/No/OK as offered; a dialog is rejected) and noted in Errores().
// Under the offscreen platform with no script installed, nothing blocks either: boxes
// answer their default and dialogs are rejected, with a warning on the log, so a test
// that forgot its script fails instead of hanging.
#pragma once

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QWidget;

namespace vorda {

// The caption of message boxes shown without one (the program's name; the application
// name until it is set). Not the application display name: the xcb platform would add that
// to every window's caption.
void FijarTituloMensajes(const QString& titulo);
QString TituloMensajes();

// Shows a message box and returns the button chosen. An empty caption shows
// TituloMensajes().
QMessageBox::StandardButton MostrarMensaje(
    QWidget* padre, QMessageBox::Icon icono, const QString& titulo, const QString& texto,
    QMessageBox::StandardButtons botones = QMessageBox::Ok,
    QMessageBox::StandardButton defecto = QMessageBox::NoButton);

inline QMessageBox::StandardButton MensajeInformacion(
    QWidget* padre, const QString& titulo, const QString& texto,
    QMessageBox::StandardButtons botones = QMessageBox::Ok,
    QMessageBox::StandardButton defecto = QMessageBox::NoButton) {
  return MostrarMensaje(padre, QMessageBox::Information, titulo, texto, botones, defecto);
}
inline QMessageBox::StandardButton MensajeAviso(
    QWidget* padre, const QString& titulo, const QString& texto,
    QMessageBox::StandardButtons botones = QMessageBox::Ok,
    QMessageBox::StandardButton defecto = QMessageBox::NoButton) {
  return MostrarMensaje(padre, QMessageBox::Warning, titulo, texto, botones, defecto);
}
inline QMessageBox::StandardButton MensajeError(
    QWidget* padre, const QString& titulo, const QString& texto,
    QMessageBox::StandardButtons botones = QMessageBox::Ok,
    QMessageBox::StandardButton defecto = QMessageBox::NoButton) {
  return MostrarMensaje(padre, QMessageBox::Critical, titulo, texto, botones, defecto);
}
inline QMessageBox::StandardButton MensajePregunta(
    QWidget* padre, const QString& titulo, const QString& texto,
    QMessageBox::StandardButtons botones = QMessageBox::Yes | QMessageBox::No,
    QMessageBox::StandardButton defecto = QMessageBox::NoButton) {
  return MostrarMensaje(padre, QMessageBox::Question, titulo, texto, botones, defecto);
}

// Boxes and dialogs give the activation back to the window that had it (and its field the
// focus) once they close, so typing goes on there even without a window manager.
//
// Runs the dialog modally and returns its result code (QDialog::Accepted, Rejected or
// whatever done() was given). A dialog with Qt::WA_DeleteOnClose is deleted afterwards,
// as QDialog::exec does.
int EjecutarModal(QDialog* dialogo);
// Gives the keyboard back to `padre`'s window once a window that took it out of use (the
// wait window) has gone: with no window manager nobody else does. The focus goes to
// `foco` when the window has none (taking the window out of use took it away).
void DevolverTeclado(QWidget* padre, QWidget* foco = nullptr);
inline int EjecutarModal(QDialog& dialogo) { return EjecutarModal(&dialogo); }

// One message box as it was shown (read back by tests).
struct MensajeMostrado {
  QMessageBox::Icon icono = QMessageBox::NoIcon;
  QString titulo;
  QString texto;
  QMessageBox::StandardButtons botones;
  QMessageBox::StandardButton respuesta = QMessageBox::NoButton;
};

// The script of answers; installed while it lives. A script made while another lives
// stands in for it until it goes (the newest one answers).
// While a scripted dialog runs, it is shown (not modally) so its show handlers run;
// the callback may click its buttons; the result is the dialog's result() once the
// callback returns, and a dialog the callback left open is hidden and rejected.
class GuionDialogos {
 public:
  using Accion = std::function<void(QDialog&)>;

  GuionDialogos();
  ~GuionDialogos();
  GuionDialogos(const GuionDialogos&) = delete;
  GuionDialogos& operator=(const GuionDialogos&) = delete;

  // Answer of the next message box.
  void Responder(QMessageBox::StandardButton boton);
  // Callback that drives the next modal dialog.
  void AlDialogo(Accion accion);
  // The next modal dialog ends at once with this result code.
  void AlDialogo(int resultado);

  const QList<MensajeMostrado>& Mensajes() const { return mensajes_; }
  // Captions of the modal dialogs run so far (windowTitle, else objectName).
  const QStringList& Dialogos() const { return dialogos_; }
  // Boxes or dialogs that found no answer, and answers that were not offered.
  const QStringList& Errores() const { return errores_; }
  // Answers and callbacks not used yet.
  int RespuestasPendientes() const { return int(respuestas_.size()); }
  int DialogosPendientes() const { return int(acciones_.size()); }
  // Forgets the boxes and dialogs seen so far (the queues stay).
  void LimpiarRegistro();

 private:
  friend QMessageBox::StandardButton MostrarMensaje(QWidget*, QMessageBox::Icon, const QString&,
                                                    const QString&, QMessageBox::StandardButtons,
                                                    QMessageBox::StandardButton);
  friend int EjecutarModal(QDialog*);

  GuionDialogos* anterior_;
  std::deque<QMessageBox::StandardButton> respuestas_;
  std::deque<Accion> acciones_;
  QList<MensajeMostrado> mensajes_;
  QStringList dialogos_;
  QStringList errores_;
};

}  // namespace vorda
