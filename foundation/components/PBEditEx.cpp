#include "foundation/components/PBEditEx.h"

#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vorda {

TPBEditEx::TPBEditEx(QWidget* padre) : TPBEdit(padre), TCampo(this) {
  seleccionPorRaton_ = false;
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  f.setPointSize(8);
  setFont(f);
  resize(width(), qMax(14, AltoNatural()));
  setColor(kColorCampo);
  connect(this, &QLineEdit::textChanged, this, [this] {
    ValorCambiado();
    if (!EnEntradaSalida()) emit modificado(this);
  });
}

QColor TPBEditEx::Color() const { return palette().color(QPalette::Active, QPalette::Base); }

void TPBEditEx::setColor(const QColor& c) {
  // Most fields start from the same palette and take the same colour: the palette made
  // for the last one is reused while both are the same.
  // (The same key is the same brushes; the resolve mask and group are compared apart.)
  static qint64 entrada = 0;
  static QPalette::ResolveMask mascara = 0;
  static QPalette::ColorGroup grupo = QPalette::Active;
  static QColor color;
  static QPalette salida;
  const QPalette actual = palette();
  if (actual.cacheKey() != entrada || actual.resolveMask() != mascara || actual.currentColorGroup() != grupo ||
      c != color) {
    salida = actual;
    salida.setColor(QPalette::Base, c);
    entrada = actual.cacheKey();
    mascara = actual.resolveMask();
    grupo = actual.currentColorGroup();
    color = c;
  }
  setPalette(salida);
  update();
}

void TPBEditEx::setTextDisabled(const QColor& c) {
  if (c == textDisabled_) return;
  textDisabled_ = c;
  if (!isEnabled()) update();
}

void TPBEditEx::focusInEvent(QFocusEvent* e) {
  TPBEdit::focusInEvent(e);
  EntrarCampo(e->reason());
}

void TPBEditEx::focusOutEvent(QFocusEvent* e) {
  TPBEdit::focusOutEvent(e);
  SalirCampo(e->reason());
}

void TPBEditEx::Entrado() {
  emit entrado();
  selectAll();
}

// A disabled field keeps its background and shows its text in TextDisabled, so that
// read-only values stay readable.
void TPBEditEx::paintEvent(QPaintEvent* e) {
  if (isEnabled()) {
    TPBEdit::paintEvent(e);
    return;
  }
  QPainter p(this);
  const QColor fondo = Color();
  const int w = width();
  if (hasFrame()) {
    p.fillRect(rect(), Qt::black);
    p.fillRect(rect().adjusted(1, 1, -1, -1), fondo);
  } else {
    p.fillRect(rect(), fondo);
  }
  p.setFont(font());
  p.setPen(textDisabled_);
  const QFontMetrics fm(font());
  QString t = displayText();
  const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
  const bool derecha = h & (Qt::AlignRight | Qt::AlignTrailing);
  const bool centro = h & Qt::AlignHCenter;
  int tw = fm.horizontalAdvance(t);
  int x;
  if (tw > w) {
    while (!t.isEmpty() && fm.horizontalAdvance(t) > w) t.chop(1);
    tw = fm.horizontalAdvance(t);
    x = derecha ? w - tw - 1 : centro ? w / 2 - tw / 2 : 1;
    p.fillRect(QRect(x, 1, tw, fm.height()), fondo);
  } else {
    x = derecha ? (hasFrame() ? w - tw - 5 : w - tw - 1) : centro ? w / 2 - tw / 2 : 1;
  }
  // Same line as an enabled edit: centred in the style's contents rectangle.
  QStyleOptionFrame op;
  initStyleOption(&op);
  const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &op, this)
                      .marginsRemoved(textMargins());
  const int alto = qMax(fm.height(), fm.boundingRect(t).height());
  p.drawText(x, r.y() + (r.height() - alto + 1) / 2 + fm.ascent(), t);
}

}  // namespace vorda
