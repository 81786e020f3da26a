/*
 * Replaces Qt's tooltips with a window drawn here. TGestorHints filters the application's events:
 * a tooltip request reaches Mostrar, which has TGraphicHintWindow measure the text, place itself
 * and paint, and then starts the timer that ends it. The hint also goes away through Ocultar on
 * input or when its widget is left, hidden or destroyed. Window, source widget and timer are
 * shared by these steps, and one window serves all hints in turn.
 */
#include "foundation/components/kit/UHint.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTextDocument>

namespace vorda {

namespace {

QFont FuenteHint() {
  QFont f(QStringLiteral("Arial"));
  f.setBold(true);
  return f;
}

// The desktop the hint must stay on: every screen together.
QRect Escritorio(const QPoint& donde) {
  // A point outside every screen falls back to the primary one; the fixed rectangle serves when
  // there is no screen at all.
  QScreen* s = QGuiApplication::screenAt(donde);
  if (!s) s = QGuiApplication::primaryScreen();
  return s ? s->virtualGeometry() : QRect(0, 0, 800, 600);
}

// The window paints with drawText, which would show HTML tags literally, so rich text is reduced
// to its plain text first.
QString TextoPlano(const QString& t) {
  if (!Qt::mightBeRichText(t)) return t;
  QTextDocument d;
  d.setHtml(t);
  return d.toPlainText();
}

// How long a hint stays up when its widget does not say.
int Duracion(const QString& t) { return 10000 + 40 * qMax(0, int(t.size()) - 100); }

}  // namespace

TGraphicHintWindow::TGraphicHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("TGraphicHintWindow"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The hint must not take the mouse: it could otherwise cause a Leave on its own widget and hide
  // itself.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFont(FuenteHint());
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
}

QRect TGraphicHintWindow::CalcHintRect(int maxAncho, const QString& texto) const {
  const QFontMetrics fm(font());
  const QRect r = fm.boundingRect(QRect(0, 0, qMax(1, maxAncho), 0),
                                  Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs, texto);
  return QRect(0, 0, r.width() + 6, r.height() + 2);
}

void TGraphicHintWindow::ActivateHint(QRect rect, const QString& texto) {
  texto_ = texto;
  rect.setWidth(rect.width() + 20);
  rect.setHeight(rect.height() + 14);
  const QRect esc = Escritorio(rect.topLeft());
  // The left edge is corrected last, so a hint wider than the desktop loses its right end and not
  // the start of its text.
  if (rect.y() + rect.height() > esc.y() + esc.height())
    rect.moveTop(esc.y() + esc.height() - rect.height());
  if (rect.x() + rect.width() > esc.x() + esc.width())
    rect.moveLeft(esc.x() + esc.width() - rect.width());
  if (rect.x() < esc.x()) rect.moveLeft(esc.x());
  setGeometry(rect);
  show();
  raise();
  update();
}

void TGraphicHintWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const QColor cara = QApplication::palette().color(QPalette::Button);
  p.setPen(cara);
  p.setBrush(cara);
  // The outline adds one pixel to each dimension, hence the - 1: the band covers exactly kBanda
  // columns and the full height.
  p.drawRect(0, 0, kBanda - 1, height() - 1);
  p.setPen(Qt::black);
  p.setFont(font());
  const QString t = QStringLiteral(" ") + texto_;
  const QFontMetrics fm(font());
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
  // Measured again with the leading blank and the width left beside the band, so that the wrapped
  // text can be centred vertically.
  const QRect caja = fm.boundingRect(QRect(0, 0, qMax(1, width() - kTextoX), 0), flags, t);
  p.drawText(QRect(kTextoX, height() / 2 - caja.height() / 2, width() - kTextoX, caja.height()),
             flags, t);
}

TGestorHints::TGestorHints(QObject* parent) : QObject(parent) {
  temporizador_.setSingleShot(true);
  connect(&temporizador_, &QTimer::timeout, this, &TGestorHints::Ocultar);
  qApp->installEventFilter(this);
}

TGestorHints::~TGestorHints() {
  if (qApp) qApp->removeEventFilter(this);
  // The window has no parent to delete it. Its QPointer is null if it was never created or is
  // already gone, which delete accepts.
  delete ventana_;
}

void TGestorHints::Ocultar() {
  temporizador_.stop();
  origen_ = nullptr;
  if (ventana_) ventana_->hide();
}

void TGestorHints::Mostrar(QWidget* w, const QPoint& global) {
  const QString texto = TextoPlano(w->toolTip());
  if (!ventana_) ventana_ = new TGraphicHintWindow;
  const QRect esc = Escritorio(global);
  QRect r = ventana_->CalcHintRect(esc.width(), texto);
  r.moveTopLeft(global + QPoint(0, 20));  // below the mouse pointer
  origen_ = w;
  ventana_->ActivateHint(r, texto);
  // Starting again replaces the previous hint's time. Without a duration of its own, a text of 150
  // characters stays 10000 + 40 * 50 = 12000 ms.
  temporizador_.start(w->toolTipDuration() > 0 ? w->toolTipDuration() : Duracion(texto));
}

bool TGestorHints::eventFilter(QObject* obj, QEvent* ev) {
  switch (ev->type()) {
    case QEvent::ToolTip: {
      auto* w = qobject_cast<QWidget*>(obj);
      if (!w || w->toolTip().isEmpty()) break;
      // These place tooltips of their own parts.
      if (qobject_cast<QAbstractItemView*>(w->parentWidget()) || qobject_cast<QTabBar*>(w) ||
          qobject_cast<QMenu*>(w))
        break;
      Mostrar(w, static_cast<QHelpEvent*>(ev)->globalPos());
      ev->accept();
      // Returning true keeps the event from the widget, so Qt's own tooltip does not appear as
      // well.
      return true;
    }
    case QEvent::Leave:
    case QEvent::Hide:
      if (obj == origen_) Ocultar();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::ApplicationDeactivate:
      if (ventana_ && ventana_->isVisible()) Ocultar();
      break;
    default:
      break;
  }
  // origen_ becomes null when its widget is destroyed; the next event of any kind then removes the
  // orphaned hint.
  if (ventana_ && ventana_->isVisible() && !origen_) Ocultar();
  return QObject::eventFilter(obj, ev);
}

TGestorHints* InstalarHintGrafico() {
  // The QPointer clears itself when the application deletes the manager, so a later call cannot
  // return a dangling pointer. Without an application the result is null.
  static QPointer<TGestorHints> gestor;
  if (!gestor && qApp) gestor = new TGestorHints(qApp);
  return gestor;
}

}  // namespace vorda
