#include "foundation/components/PBEdit.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QValidator>

#include "foundation/UCodepage.h"

namespace vorda {

namespace {

constexpr char16_t kEuro = 0x20AC;

// Not a check: the hook through which every change of the text passes (typed, pasted or
// set by code), so the case rule and the typing limit apply before anyone sees it.
class AjusteEntrada : public QValidator {
 public:
  explicit AjusteEntrada(TPBEdit* e) : QValidator(e), edit_(e) {}
  State validate(QString& texto, int& pos) const override {
    edit_->AjustarEntrada(texto, pos);
    return Acceptable;
  }

 private:
  TPBEdit* edit_;
};

// Runs a piece of user editing with the typing limit in force.
class Edicion {
 public:
  explicit Edicion(bool& f) : f_(f), antes_(f) { f_ = true; }
  ~Edicion() { f_ = antes_; }

 private:
  bool& f_;
  bool antes_;
};

}  // namespace

TPBEdit::TPBEdit(QWidget* padre) : QLineEdit(padre) {
  // QLineEdit's own limit stays at its default, the largest (32767).
  setValidator(new AjusteEntrada(this));
  resize(100, AltoNatural());
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  connect(this, &QLineEdit::textChanged, this, &TPBEdit::TextoCambiado);
}

int TPBEdit::AltoNatural() const {
  if (!hasFrame() || textMargins() != QMargins() || contentsMargins() != QMargins()) return sizeHint().height();
  struct Alto {
    const QStyle* estilo;
    QFont fuente;
    int alto;
  };
  // A few fonts at most; compared whole (the font's key is slow to make).
  static QList<Alto> altos;
  const QStyle* estilo = style();
  const QFont f = font();
  for (const Alto& a : altos)
    if (a.estilo == estilo && a.fuente == f) return a.alto;
  altos.append({estilo, f, sizeHint().height()});
  return altos.last().alto;
}

void TPBEdit::AjustarEntrada(QString& texto, int& pos) const {
  // What the file stores and what the change test digests must be the same characters.
  if (edicionUsuario_ && !win1252::representable(texto)) texto = win1252::retained(texto, &pos);
  if (edicionUsuario_ && maxLongitud_ > 0 && texto.size() > maxLongitud_ &&
      texto.size() > previo_.size()) {
    const qsizetype sobra = texto.size() - qMax<qsizetype>(maxLongitud_, previo_.size());
    const qsizetype desde = qMax<qsizetype>(0, pos - sobra);
    texto.remove(desde, sobra);
    pos = int(desde);
  }
  const TTipoCaracter regla = ReglaCaracteres();
  if (regla != tcNormal) texto = AplicarCaracteres(texto, regla);
}

void TPBEdit::TextoCambiado(const QString& t) {
  previo_ = t;
  emit alCambiar();
}

bool TPBEdit::HayBotonPorDefecto(QWidget* ventana) {
  if (!qobject_cast<QDialog*>(ventana)) return false;
  const auto botones = ventana->findChildren<QPushButton*>();
  for (QPushButton* b : botones) {
    if (b->isDefault() && b->isVisible() && b->isEnabled()) return true;
  }
  return false;
}

void TPBEdit::keyPressEvent(QKeyEvent* e) {
  entradoConRaton_ = false;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!HayBotonPorDefecto(window())) QApplication::beep();
      QLineEdit::keyPressEvent(e);  // returnPressed; the key goes on to the window
      e->ignore();
      return;
    case Qt::Key_Escape:
      if (!qobject_cast<QDialog*>(window())) QApplication::beep();
      e->ignore();
      return;
    default:
      break;
  }
  const QString t = e->text();
  if (t.contains(QChar(kEuro))) {
    QApplication::beep();
    e->accept();
    return;
  }
  Edicion ed(edicionUsuario_);
  // Only typed characters go through the hook: editing keys (Delete, which X11 sends with
  // the text U+007F, Backspace, arrows, Home/End) keep their meaning.
  const bool caracter = e->key() < Qt::Key_Escape || e->key() > Qt::Key_Direction_R;
  if (caracter && t.size() == 1 && alPulsarTecla_) {
    QChar c = t.at(0);
    alPulsarTecla_(c);
    if (c.isNull()) {
      e->accept();
      return;
    }
    if (c != t.at(0)) {
      QKeyEvent otra(e->type(), e->key(), e->modifiers(), QString(c), e->isAutoRepeat());
      QLineEdit::keyPressEvent(&otra);
      e->setAccepted(otra.isAccepted());
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
}

void TPBEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (!seleccionPorRaton_) return;
  if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
  if (e->reason() == Qt::MouseFocusReason || (QGuiApplication::mouseButtons() & Qt::LeftButton))
    entradoConRaton_ = true;
  if (autoSelect_) selectAll();
}

void TPBEdit::mousePressEvent(QMouseEvent* e) {
  const bool izquierdo = e->button() == Qt::LeftButton || (e->buttons() & Qt::LeftButton);
  QLineEdit::mousePressEvent(e);
  if (seleccionPorRaton_ && izquierdo && entradoConRaton_) {
    entradoConRaton_ = false;
    if (autoSelect_) selectAll();
  }
}

void TPBEdit::mouseReleaseEvent(QMouseEvent* e) {
  Edicion ed(edicionUsuario_);  // middle-button paste
  QLineEdit::mouseReleaseEvent(e);
}

void TPBEdit::contextMenuEvent(QContextMenuEvent* e) {
  Edicion ed(edicionUsuario_);  // the menu's paste
  QLineEdit::contextMenuEvent(e);
}

void TPBEdit::dropEvent(QDropEvent* e) {
  Edicion ed(edicionUsuario_);
  QLineEdit::dropEvent(e);
}

void TPBEdit::inputMethodEvent(QInputMethodEvent* e) {
  Edicion ed(edicionUsuario_);
  QLineEdit::inputMethodEvent(e);
}

}  // namespace vorda
