/*
 * Shows a small window with a message and a block sliding back and forth while a long job runs. On
 * each timer tick TPanelAnimado has TAnimacionBarra advance one step, keeps the image it draws and
 * asks for a repaint, so the bar moves only while the GUI thread handles events. TFBarraEspera
 * supplies colours, text and position; its Mostrar and Ocultar start and stop the panel.
 * EjecutarConEspera wraps all this around a worker thread and an event loop, and passes the job's
 * exception back to the caller.
 */
#include "foundation/components/kit/UBarraEspera.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <cmath>
#include <exception>

namespace vorda {

namespace {

// Rounded to the nearest integer, halves to even.
int Redondear(double x) { return int(std::nearbyint(x)); }

QColor CaraBoton() { return QApplication::palette().color(QPalette::Button); }

// A bevel of one pixel: raised is light at the top left and dark at the bottom right.
void Bisel(QPainter& p, const QRect& r, bool elevado) {
  const QColor claro = QApplication::palette().color(QPalette::Light);
  const QColor oscuro = QApplication::palette().color(QPalette::Dark);
  p.setPen(elevado ? claro : oscuro);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  // The second pen also repaints the bottom left and top right corners, so those two pixels take
  // the colour of the bottom and right edges.
  p.setPen(elevado ? oscuro : claro);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

// The window's background panel: silver to button face and back, lowered inner bevel.
class TFondo : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0.0, QColor(0xC0, 0xC0, 0xC0));
    g.setColorAt(0.5, CaraBoton());
    g.setColorAt(1.0, QColor(0xC0, 0xC0, 0xC0));
    p.fillRect(rect(), g);
    Bisel(p, rect().adjusted(0, 0, -1, -1), false);
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------

TAnimacionBarra::TAnimacionBarra(int ancho, int alto, int anchoBloque)
    : w_(qMax(0, ancho)), h_(qMax(0, alto)), bloque_(anchoBloque), paso_(qMax(0, ancho) / 50) {}

// Moves one or both edges by paso_ and changes phase when the block meets a side. With a width of
// 331 and a block of 111 the step is 331 / 50 = 6: the right edge moves alone for 18 frames, up to
// 108, then the left one follows. At frame 56 the right edge reaches 336 and is cut to 331, with
// the left at 228; 18 more frames close the block. A width below 50 gives a step of 0.
void TAnimacionBarra::Avanzar() {
  switch (fase_) {
    case 0:  // growing and moving right
      r_ += paso_;
      if (r_ > bloque_) l_ += paso_;
      if (r_ > w_) {
        r_ = w_;
        fase_ = 1;
      }
      break;
    case 1:  // shrinking into the right edge
      l_ += paso_;
      if (l_ >= r_) {
        l_ = r_;
        fase_ = 2;
      }
      break;
    case 2:  // growing and moving left
      l_ -= paso_;
      // Mirror of phase 0: the right edge waits until the left one has opened a full block, below
      // 331 - 111 = 220 in the same example.
      if (l_ < w_ - bloque_) r_ -= paso_;
      if (l_ <= 0) {
        l_ = 0;
        fase_ = 3;
      }
      break;
    default:  // shrinking into the left edge
      r_ -= paso_;
      if (r_ <= 0) {
        r_ = 0;
        fase_ = 0;
      }
      break;
  }
}

void TAnimacionBarra::Degradado(QImage& img, const QRect& r, const QColor& a, const QColor& b) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const int w = r.width();
  // Bands start w / 128 pixels apart, so this width, rounded up past that, leaves no gaps; later
  // bands paint over the overlap. For w = 300 they are 3 wide and start at 0, 2, 5 and so on. When
  // w is under 128, several bands fall on the same pixel and the last one wins.
  const int banda = w / 128 + 1;
  QPainter p(&img);
  for (int n = 0; n < 128; ++n) {
    const QColor c(Redondear(a.red() + n * (b.red() - a.red()) / 128.0),
                   Redondear(a.green() + n * (b.green() - a.green()) / 128.0),
                   Redondear(a.blue() + n * (b.blue() - a.blue()) / 128.0));
    const int x = r.left() + Redondear(n * w / 128.0);
    const int fin = qMin(x + banda, r.left() + w);
    if (fin > x) p.fillRect(QRect(x, r.top(), fin - x, r.height()), c);
  }
}

QImage TAnimacionBarra::Imagen(const QColor& fondo, const QColor& c1, const QColor& c2,
                               const QColor& c3, const QColor& c4) const {
  // At least one pixel each way, because a QImage with a zero side is null and could not be
  // painted on.
  QImage img(qMax(1, w_), qMax(1, h_), QImage::Format_RGB32);
  img.fill(fondo);
  if (r_ > l_) {
    const int medio = l_ + (r_ - l_) / 2;
    const QRect izq(l_, 0, medio - l_, h_), der(medio, 0, r_ - medio, h_);
    // Phases 0 and 1 move right, 2 and 3 left. With the wait window's colours the middle of the
    // block is sky blue going right and blue going left.
    if (fase_ <= 1) {
      Degradado(img, izq, c1, c2);
      Degradado(img, der, c3, c4);
    } else {
      Degradado(img, izq, c2, c1);
      Degradado(img, der, c4, c3);
    }
  }
  return img;
}

// ---------------------------------------------------------------------------------------

TPanelAnimado::TPanelAnimado(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Panel1"));
  connect(&temporizador_, &QTimer::timeout, this, &TPanelAnimado::Fotograma);
}

QRect TPanelAnimado::RectAnimacion() const {
  // On the top and left, pixel 0 holds the outer bevel and pixel 1 the inner one, so the animation
  // starts at 2. A panel of 335 x 20 leaves 331 x 16.
  const int d = kBisel + 1;
  return rect().adjusted(d, d, -d, -d);
}

void TPanelAnimado::Iniciar(const QColor& fondo, const QColor c[4], int intervaloMs,
                            int anchoBloque) {
  fondo_ = fondo;
  for (int i = 0; i < 4; ++i) colores_[i] = c[i];
  // The track is measured here only, so the panel needs its final size before the call; a later
  // resize doesn't reach the running animation.
  const QRect r = RectAnimacion();
  anim_ = std::make_unique<TAnimacionBarra>(r.width(), r.height(), anchoBloque);
  fotogramas_ = 0;
  imagen_ = QImage();
  temporizador_.start(intervaloMs);
}

void TPanelAnimado::Detener() {
  temporizador_.stop();
  // Without an image paintEvent draws just the empty track; anim_ and the frame count stay
  // readable until the next Iniciar.
  imagen_ = QImage();
  update();
}

void TPanelAnimado::Fotograma() {
  if (!anim_) return;
  anim_->Avanzar();
  imagen_ = anim_->Imagen(fondo_, colores_[0], colores_[1], colores_[2], colores_[3]);
  ++fotogramas_;
  update(RectAnimacion());
}

void TPanelAnimado::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  const QRect r = rect().adjusted(0, 0, -1, -1);
  Bisel(p, r, false);                          // outer, lowered
  Bisel(p, r.adjusted(1, 1, -1, -1), true);    // inner, raised
  if (!imagen_.isNull()) p.drawImage(RectAnimacion().topLeft(), imagen_);
}

// ---------------------------------------------------------------------------------------

TFBarraEspera::TFBarraEspera(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("TFBarraEspera"));
  setFixedSize(350, 66);
  setModal(false);
  fondo = new TFondo(this);
  fondo->setObjectName(QStringLiteral("fondo"));
  fondo->setGeometry(0, 0, 350, 66);
  LabelEspera = new QLabel(QStringLiteral("Actualizando...."), fondo);
  LabelEspera->setObjectName(QStringLiteral("LabelEspera"));
  LabelEspera->move(8, 8);
  Panel1 = new TPanelAnimado(fondo);
  Panel1->setGeometry(8, 37, 335, 20);
}

TFBarraEspera::~TFBarraEspera() = default;

bool TFBarraEspera::AplicarColores() {
  try {
    colorFondo_ = CaraBoton();
    colores_[0] = QColor(0, 0, 255);      // blue
    colores_[1] = QColor(166, 202, 240);  // sky blue
    colores_[2] = QColor(166, 202, 240);
    colores_[3] = QColor(0, 0, 255);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, CaraBoton());
    Panel1->setPalette(pal);
    QFont f(QStringLiteral("Arial"), 10);
    f.setBold(true);
    LabelEspera->setFont(f);
    return true;
  } catch (...) {
    return false;
  }
}

void TFBarraEspera::IniciarAnimacion(TPanelAnimado* panel) {
  if (!panel) return;
  for (QWidget* w : findChildren<QWidget*>()) w->unsetCursor();
  panel->setVisible(true);
  panel->update();
  // Lets the empty track be painted before the first frame is due.
  BombearEventos();
  panel->Iniciar(colorFondo_, colores_, kIntervaloMs, panel->width() / 3);
  BombearEventos();
}

void TFBarraEspera::DetenerAnimacion(TPanelAnimado* panel, bool ocultar) {
  if (!panel) return;
  for (QWidget* w : findChildren<QWidget*>()) w->unsetCursor();
  panel->Detener();
  // Painted at once rather than queued, so the last frame is gone even when the panel stays
  // visible.
  panel->repaint();
  if (ocultar) panel->hide();
  BombearEventos();
}

void TFBarraEspera::Mostrar(const QString& texto) {
  // Comes first because IniciarAnimacion passes these colours on and adjustSize below needs the
  // label's final font.
  AplicarColores();
  LabelEspera->setText(texto);
  LabelEspera->adjustSize();
  // Centred on the main window (the owner's window), else on the screen.
  QWidget* principal = parentWidget() ? parentWidget()->window() : nullptr;
  QRect base;
  if (principal && principal->isVisible())
    base = principal->frameGeometry();
  else if (QScreen* s = screen())
    base = s->availableGeometry();
  if (base.isValid()) move(base.center() - QPoint(width() / 2, height() / 2));
  show();
  raise();
  IniciarAnimacion(Panel1);
  repaint();
  BombearEventos();
}

void TFBarraEspera::Ocultar() {
  DetenerAnimacion(Panel1, true);
  close();
}

// User input is handled too, so a click can run other code, even the caller's own, before this
// returns.
void BombearEventos() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void EjecutarConEspera(QWidget* owner, const QString& texto, const std::function<void()>& trabajo) {
  TFBarraEspera espera(owner);
  espera.Mostrar(texto);
  std::exception_ptr error;
  QEventLoop bucle;
  QThread* hilo = QThread::create([&] {
    try {
      trabajo();
    } catch (...) {
      error = std::current_exception();
    }
  });
  // Queued, so quit arrives as an event inside bucle.exec; if the work ends before the loop
  // starts, the signal isn't lost.
  QObject::connect(hilo, &QThread::finished, &bucle, &QEventLoop::quit, Qt::QueuedConnection);
  hilo->start();
  // Input to other windows is held back while the work runs; painting and timers go on.
  bucle.exec(QEventLoop::ExcludeUserInputEvents);
  // The finished signal is sent before the thread has fully ended. Waiting makes it valid to
  // delete the QThread and to read error, which the worker wrote.
  hilo->wait();
  delete hilo;
  // Closed before the rethrow, so the caller handles the error with the wait window already gone.
  espera.Ocultar();
  if (error) std::rethrow_exception(error);
}

}  // namespace vorda
