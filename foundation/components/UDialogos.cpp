#include "foundation/components/UDialogos.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QtDebug>

namespace vorda {

namespace {

GuionDialogos* g_guion = nullptr;

QString& TituloMensajesPorDefecto() {
  static QString t;
  return t;
}

// Without a script, the offscreen platform has nobody to press a button: do not block.
bool SinInteraccion() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

// The answer a box gets when nobody chooses: its default button, else the one Escape
// would press, else the first one offered.
QMessageBox::StandardButton RespuestaPorDefecto(QMessageBox::StandardButtons botones,
                                                QMessageBox::StandardButton defecto) {
  if (defecto != QMessageBox::NoButton && botones.testFlag(defecto)) return defecto;
  for (auto b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort, QMessageBox::Ok}) {
    if (botones.testFlag(b)) return b;
  }
  for (unsigned b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1) {
    if (botones.testFlag(QMessageBox::StandardButton(b))) return QMessageBox::StandardButton(b);
  }
  return QMessageBox::Ok;
}

QString NombreBoton(QMessageBox::StandardButton b) {
  return QStringLiteral("0x%1").arg(unsigned(b), 0, 16);
}

QString NombreDialogo(const QDialog* d) {
  if (!d->windowTitle().isEmpty()) return d->windowTitle();
  if (!d->objectName().isEmpty()) return d->objectName();
  return QString::fromLatin1(d->metaObject()->className());
}

// Gives the activation back to `ventana` once a window over it has closed (and the focus to
// `foco`, when the window has none). A window manager does this; without one (a bare X
// server) the X focus falls to the root window, the keys typed next go nowhere and the
// field that had the focus never hears it left, so its exit check is skipped. Not while
// another dialog or a popup still runs over it.
void Reactivar(QWidget* ventana, QWidget* foco) {
  if (!ventana || !ventana->isVisible() || QApplication::activePopupWidget()) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != ventana) return;
  if (!ventana->focusWidget() && foco && foco->window() == ventana && foco->isVisible() && foco->isEnabled())
    foco->setFocus(Qt::ActiveWindowFocusReason);
  if (!ventana->isActiveWindow()) ventana->activateWindow();
}

// For a box or dialog: the window that was active when it opened (its owner's, when none
// was), given back once it closes, whether it had an owner or not.
class DevolverActivacion {
 public:
  DevolverActivacion(const QWidget* dialogo, QWidget* padre)
      : dialogo_(dialogo), ventana_(QApplication::activeWindow()) {
    if (!ventana_ && padre) ventana_ = padre->window();
    if (ventana_) foco_ = ventana_->focusWidget();
  }
  ~DevolverActivacion() {
    if (ventana_ != dialogo_) Reactivar(ventana_, foco_);
  }
  DevolverActivacion(const DevolverActivacion&) = delete;
  DevolverActivacion& operator=(const DevolverActivacion&) = delete;

 private:
  const QWidget* dialogo_;
  QPointer<QWidget> ventana_;
  QPointer<QWidget> foco_;
};

}  // namespace

void FijarTituloMensajes(const QString& titulo) { TituloMensajesPorDefecto() = titulo; }

QString TituloMensajes() {
  const QString& t = TituloMensajesPorDefecto();
  return t.isEmpty() ? QCoreApplication::applicationName() : t;
}

QMessageBox::StandardButton MostrarMensaje(QWidget* padre, QMessageBox::Icon icono,
                                           const QString& titulo, const QString& texto,
                                           QMessageBox::StandardButtons botones,
                                           QMessageBox::StandardButton defecto) {
  if (botones == QMessageBox::NoButton) botones = QMessageBox::Ok;
  const QString caption = titulo.isEmpty() ? TituloMensajes() : titulo;

  if (GuionDialogos* g = g_guion) {
    MensajeMostrado m{icono, caption, texto, botones, QMessageBox::NoButton};
    if (g->respuestas_.empty()) {
      m.respuesta = RespuestaPorDefecto(botones, defecto);
      g->errores_ << QStringLiteral("Missatge sense resposta: %1").arg(texto);
    } else {
      m.respuesta = g->respuestas_.front();
      g->respuestas_.pop_front();
      if (!botones.testFlag(m.respuesta)) {
        g->errores_ << QStringLiteral("Resposta %1 no oferta a: %2").arg(NombreBoton(m.respuesta), texto);
      }
    }
    g->mensajes_ << m;
    return m.respuesta;
  }

  if (SinInteraccion()) {
    qWarning("Message box without a scripted answer: %s", qPrintable(texto));
    return RespuestaPorDefecto(botones, defecto);
  }

  QMessageBox box(icono, caption, texto, botones, padre);
  const DevolverActivacion devolver(&box, padre);
  if (defecto != QMessageBox::NoButton && botones.testFlag(defecto)) box.setDefaultButton(defecto);
  box.exec();
  const QMessageBox::StandardButton elegido = box.standardButton(box.clickedButton());
  return elegido == QMessageBox::NoButton ? RespuestaPorDefecto(botones, defecto) : elegido;
}

void DevolverTeclado(QWidget* padre, QWidget* foco) { Reactivar(padre ? padre->window() : nullptr, foco); }

int EjecutarModal(QDialog* dialogo) {
  if (!dialogo) return QDialog::Rejected;
  QPointer<QDialog> d(dialogo);
  const bool borrar = dialogo->testAttribute(Qt::WA_DeleteOnClose);

  if (GuionDialogos* g = g_guion) {
    g->dialogos_ << NombreDialogo(dialogo);
    if (g->acciones_.empty()) {
      g->errores_ << QStringLiteral("Diàleg sense guió: %1").arg(NombreDialogo(dialogo));
      if (borrar) delete dialogo;
      return QDialog::Rejected;
    }
    const DevolverActivacion devolver(dialogo, dialogo->parentWidget());
    GuionDialogos::Accion accion = std::move(g->acciones_.front());
    g->acciones_.pop_front();
    // Deleting on close would free the dialog under the callback's feet.
    dialogo->setAttribute(Qt::WA_DeleteOnClose, false);
    dialogo->setResult(QDialog::Rejected);
    dialogo->show();
    QApplication::processEvents();
    if (accion) accion(*dialogo);
    if (!d) return QDialog::Rejected;
    int resultado = d->result();
    if (d->isVisible()) {
      d->hide();
      resultado = QDialog::Rejected;
    }
    if (borrar) delete d.data();
    return resultado;
  }

  if (SinInteraccion()) {
    qWarning("Modal dialog without a script: %s", qPrintable(NombreDialogo(dialogo)));
    if (borrar) delete dialogo;
    return QDialog::Rejected;
  }
  const DevolverActivacion devolver(dialogo, dialogo->parentWidget());
  return dialogo->exec();
}

GuionDialogos::GuionDialogos() : anterior_(g_guion) { g_guion = this; }

GuionDialogos::~GuionDialogos() {
  if (g_guion == this) g_guion = anterior_;
}

void GuionDialogos::Responder(QMessageBox::StandardButton boton) { respuestas_.push_back(boton); }

void GuionDialogos::AlDialogo(Accion accion) { acciones_.push_back(std::move(accion)); }

void GuionDialogos::AlDialogo(int resultado) {
  acciones_.push_back([resultado](QDialog& d) { d.done(resultado); });
}

void GuionDialogos::LimpiarRegistro() {
  mensajes_.clear();
  dialogos_.clear();
  errores_.clear();
}

}  // namespace vorda
