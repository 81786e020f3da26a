#include "foundation/components/UCampo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include "foundation/UCodepage.h"
#include "foundation/components/CodPuntos.h"
#include "foundation/components/UDialogos.h"

namespace vorda {

QColor ColorDesdeBgr(quint32 bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 ColorABgr(const QColor& c) {
  return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

namespace {

// Eats the mouse click that tried to take the focus away from a refused field, so the
// button under it is not pressed. Gone after the release, or at once if no press comes.
class TragaClic : public QObject {
 public:
  TragaClic() : QObject(qApp) {
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] {
      if (!vistoPulsar_) Terminar();
    });
  }
  void Terminar() {
    qApp->removeEventFilter(this);
    deleteLater();
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!o->isWidgetType()) return false;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (!vistoPulsar_) {
          vistoPulsar_ = true;
          // A modal box may have taken the release: stop once no button is held.
          QTimer::singleShot(0, this, [this] {
            if (QGuiApplication::mouseButtons() == Qt::NoButton) Terminar();
          });
        }
        e->accept();
        return true;
      case QEvent::MouseButtonRelease:
        if (!vistoPulsar_) return false;
        e->accept();
        Terminar();
        return true;
      default:
        return false;
    }
  }

 private:
  bool vistoPulsar_ = false;
};

bool EsActivacion(Qt::FocusReason r) {
  return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
}

}  // namespace

TCampo::TCampo(QWidget* widget) : widget_(widget) {
  // The focus can move while the window is inactive (set by code); when the window comes
  // back, the field that had it never hears it left. Look left, without a check.
  vigilancia_ = QObject::connect(qApp, &QApplication::focusChanged, widget, [this](QWidget*, QWidget* ahora) {
    if (!dentro_ || comprobando_ || !ahora || widget_->hasFocus()) return;
    if (ahora == widget_ || widget_->isAncestorOf(ahora) || ahora->window() != widget_->window()) return;
    dentro_ = false;
    comprobado_ = false;
    if (colorActivo_) setColor(colorGuardado_);
  });
}

TCampo::~TCampo() { QObject::disconnect(vigilancia_); }

void TCampo::setCodPuntos(TCodPuntos* v) {
  codPuntos_ = v;
  if (v) v->AgregarMiembro(widget_);
}

bool TCampo::Requerido() const {
  if (!obligado_) return false;
  if (!obligadoSi_) return true;
  return !TextoDeControl(obligadoSi_).isEmpty();
}

void TCampo::EntrarCampo(Qt::FocusReason razon) {
  if (comprobando_) {
    // The focus given back after a refusal: look entered again, announce nothing.
    if (!dentro_) {
      dentro_ = true;
      if (colorActivo_) {
        colorGuardado_ = Color();
        setColor(colorEdit_);
      }
    }
    return;
  }
  if (dentro_) return;  // the window got the activation back
  Q_UNUSED(razon);
  dentro_ = true;
  comprobado_ = false;
  enEntradaSalida_ = true;
  if (colorActivo_) {
    colorGuardado_ = Color();
    setColor(colorEdit_);
  }
  Entrado();
  enEntradaSalida_ = false;
}

void TCampo::SalirCampo(Qt::FocusReason razon) {
  if (EsActivacion(razon) || !dentro_) return;
  if (comprobando_) {
    // A refusal sent the focus to another control.
    dentro_ = false;
    if (colorActivo_) setColor(colorGuardado_);
    return;
  }
  dentro_ = false;
  enEntradaSalida_ = true;
  if (colorActivo_) setColor(colorGuardado_);
  bool aceptado = true;
  if (comprobacion_ && !comprobado_) {
    QWidget* nuevo = QApplication::focusWidget();
    comprobando_ = true;
    const ResultadoSalida r = comprobacion_(widget_);
    if (!r.aceptado) aceptado = Rechazo(r, nuevo, razon);
    comprobando_ = false;
  }
  comprobado_ = false;
  if (aceptado) Salido();
  enEntradaSalida_ = false;
}

bool TCampo::Rechazo(const ResultadoSalida& r, QWidget* nuevo, Qt::FocusReason razon) {
  QWidget* foco = r.foco ? r.foco : widget_;
  if (razon == Qt::MouseFocusReason && nuevo && nuevo != foco) new TragaClic;
  if (foco->isEnabled() && foco->isVisible()) foco->setFocus(Qt::OtherFocusReason);
  if (!r.mensaje.isEmpty()) MensajeInformacion(widget_->window(), QString(), r.mensaje);
  if (r.vaciar) Vaciar();
  return false;
}

bool TCampo::ComprobarSalida() {
  if (!dentro_ || comprobado_ || comprobando_ || !comprobacion_) return true;
  comprobando_ = true;
  const bool antes = enEntradaSalida_;
  enEntradaSalida_ = true;
  const ResultadoSalida r = comprobacion_(widget_);
  if (r.aceptado) {
    comprobado_ = true;
  } else {
    Rechazo(r, nullptr, Qt::OtherFocusReason);
  }
  enEntradaSalida_ = antes;
  comprobando_ = false;
  return r.aceptado;
}

TCampo* CampoDe(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (auto* c = dynamic_cast<TCampo*>(w)) return c;
    if (w->isWindow()) break;
  }
  return nullptr;
}

QString TextoDeControl(const QWidget* control) {
  if (!control) return {};
  if (auto* c = dynamic_cast<const TCampo*>(control)) {
    // Check boxes answer their caption below, like any button.
    if (!qobject_cast<const QAbstractButton*>(control)) return c->TextoCampo();
  }
  if (auto* e = qobject_cast<const QLineEdit*>(control)) return e->text();
  if (auto* m = qobject_cast<const QPlainTextEdit*>(control)) return m->toPlainText();
  if (auto* t = qobject_cast<const QTextEdit*>(control)) return t->toPlainText();
  if (auto* cb = qobject_cast<const QComboBox*>(control)) return cb->currentText();
  if (auto* b = qobject_cast<const QAbstractButton*>(control)) return b->text();
  return {};
}

bool ValidarCampoActivo(QWidget* ventana, QWidget* destino) {
  QWidget* w = ventana ? ventana->focusWidget() : QApplication::focusWidget();
  TCampo* c = CampoDe(w);
  const bool ok = c ? c->ComprobarSalida() : true;
  if (ok && destino && destino->isEnabled() && destino->isVisible()) {
    destino->setFocus(Qt::OtherFocusReason);
  }
  return ok;
}

}  // namespace vorda
