/*
 * Checks the waiting window and its moving bar in three layers. TAnimacionBarra is tested alone,
 * as plain arithmetic on a block's edges and colours; TFBarraEspera is then shown while a loop on
 * the GUI thread pumps events, which is what makes the bar advance; finally EjecutarConEspera runs
 * work on another thread while the window is up. The timed tests use real clock time, so they ask
 * for a minimum of frames, not an exact count.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <stdexcept>

#include "foundation/components/kit/UBarraEspera.h"

using namespace vorda;

namespace {

// A long operation on the GUI thread that lets events through between its steps.
void OperacionLarga(int ms) {
  // Sleeping alone would freeze the bar; its timer gets a turn only in BombearEventos, about every
  // 5 ms.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QThread::msleep(5);
    BombearEventos();
  }
}

bool HayAzul(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      // Demands strong blue with little red and green, so white or grey background does not count.
      if (qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60) return true;
    }
  return false;
}

TEST(AnimacionBarra, DesignedTrackMovesSixPixelsAFrameThroughItsFourPhases) {
  TFBarraEspera w;
  EXPECT_EQ(w.Panel1->geometry(), QRect(8, 37, 335, 20));
  const QRect r = w.Panel1->RectAnimacion();
  EXPECT_EQ(r.size(), QSize(331, 16));
  // The block width is a third of the panel, 335 / 3 = 111, while the track is the inner area of
  // 331 by 16.
  TAnimacionBarra a(r.width(), r.height(), w.Panel1->width() / 3);
  EXPECT_EQ(a.AnchoBloque(), 111);
  EXPECT_EQ(a.Paso(), 6);
  a.Avanzar();
  EXPECT_EQ(a.Izquierda(), 0);
  EXPECT_EQ(a.Derecha(), 6);
  // Records a phase only when it changes, which leaves the order of phases without repeats.
  QList<int> fases{0};
  for (int i = 0; i < 1000; ++i) {
    a.Avanzar();
    ASSERT_GE(a.Izquierda(), 0);
    ASSERT_LE(a.Izquierda(), a.Derecha());
    ASSERT_LE(a.Derecha(), 331);
    if (a.Fase() != fases.last()) fases.append(a.Fase());
    if (a.Fase() == 0 || a.Fase() == 1) {
      // The block grows in steps of 6, so it may pass 111 by up to one step.
      ASSERT_LE(a.Derecha() - a.Izquierda(), 111 + 6);
    }
  }
  ASSERT_GE(fases.size(), 5);
  EXPECT_EQ(fases.mid(0, 5), (QList<int>{0, 1, 2, 3, 0}));
}

TEST(AnimacionBarra, NarrowTrackNeverMoves) {
  // A track this narrow gets a step of 0, so neither the edges nor the phase ever change.
  TAnimacionBarra a(49, 16, 16);
  EXPECT_EQ(a.Paso(), 0);
  for (int i = 0; i < 100; ++i) a.Avanzar();
  EXPECT_EQ(a.Izquierda(), 0);
  EXPECT_EQ(a.Derecha(), 0);
  EXPECT_EQ(a.Fase(), 0);
}

TEST(AnimacionBarra, GradientHas128BandsRoundedHalfToEven) {
  QImage img(256, 2, QImage::Format_RGB32);
  img.fill(Qt::white);
  // Over 256 pixels each of the 128 bands is 2 wide. Red runs to 128, so band n has red n; blue
  // runs to 1, so band 65 has 65/128 = 0.508, which rounds to 1.
  TAnimacionBarra::Degradado(img, QRect(0, 0, 256, 2), QColor(0, 0, 0), QColor(128, 0, 1));
  for (int n = 0; n < 128; ++n) EXPECT_EQ(qRed(img.pixel(2 * n, 1)), n) << n;  // 2 px a band
  EXPECT_EQ(qBlue(img.pixel(2 * 64, 0)), 0);   // 64/128 = 0.5 -> 0
  EXPECT_EQ(qBlue(img.pixel(2 * 65, 0)), 1);
  // A narrow rectangle: bands are w div 128 + 1 wide, clipped at its right edge.
  QImage angosta(40, 1, QImage::Format_RGB32);
  angosta.fill(Qt::white);
  // 20 div 128 + 1 gives bands 1 pixel wide, and the fill must stay within columns 5 to 24.
  TAnimacionBarra::Degradado(angosta, QRect(5, 0, 20, 1), Qt::black, Qt::black);
  EXPECT_EQ(angosta.pixel(4, 0), qRgb(255, 255, 255));
  EXPECT_EQ(angosta.pixel(5, 0), qRgb(0, 0, 0));
  EXPECT_EQ(angosta.pixel(24, 0), qRgb(0, 0, 0));
  EXPECT_EQ(angosta.pixel(25, 0), qRgb(255, 255, 255));
}

TEST(BarraEspera, ShowsItsTextAndTheBarAdvancesWhileEventsArePumped) {
  QWidget principal;
  principal.setGeometry(100, 80, 800, 600);
  principal.show();
  TFBarraEspera w(&principal);
  w.Mostrar(QStringLiteral("Generant el PDF..."));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.size(), QSize(350, 66));
  EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w.LabelEspera->text(), QStringLiteral("Generant el PDF..."));
  EXPECT_EQ(w.LabelEspera->font().family(), "Arial");
  EXPECT_TRUE(w.LabelEspera->font().bold());
  EXPECT_EQ(w.LabelEspera->pos(), QPoint(8, 8));
  EXPECT_LE((w.frameGeometry().center() - principal.frameGeometry().center()).manhattanLength(), 2);
  EXPECT_TRUE(w.Panel1->isVisible());
  EXPECT_TRUE(w.Panel1->Animando());

  OperacionLarga(150);
  // Both edges are kept because in some phases only one of them moves; the later comparison needs
  // a change in either.
  const int l1 = w.Panel1->Animacion()->Izquierda(), r1 = w.Panel1->Animacion()->Derecha();
  EXPECT_GE(w.Panel1->Fotogramas(), 3);
  EXPECT_GT(r1, 0);
  EXPECT_TRUE(HayAzul(w.Panel1->grab().toImage()));
  OperacionLarga(100);
  EXPECT_NE(QPair(l1, r1), QPair(w.Panel1->Animacion()->Izquierda(), w.Panel1->Animacion()->Derecha()));

  w.Ocultar();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.Panel1->isVisible());
  EXPECT_FALSE(w.Panel1->Animando());
}

// Hiding must stop the animation at once: 100 ms of pumped events may not add a single frame.
TEST(BarraEspera, HiddenRightAfterShowingDrawsNoMoreFrames) {
  TFBarraEspera w;
  w.Mostrar(QStringLiteral("Actualitzant..."));
  w.Ocultar();
  const int fotogramas = w.Panel1->Fotogramas();
  OperacionLarga(100);
  EXPECT_EQ(w.Panel1->Fotogramas(), fotogramas);
  EXPECT_FALSE(HayAzul(w.Panel1->grab().toImage()));
  EXPECT_TRUE(w.AplicarColores());
}

TEST(BarraEspera, WorkerRunsOffTheGuiThreadWhileTheBarKeepsMoving) {
  QWidget principal;
  principal.show();
  int fotogramas = -1;
  bool visible = false;
  // Fires halfway through the worker's 300 ms. That it runs at all shows the GUI thread still
  // handles events, and it finds the window as a child of principal.
  QTimer::singleShot(150, &principal, [&] {
    if (auto* w = principal.findChild<TFBarraEspera*>()) {
      fotogramas = w->Panel1->Fotogramas();
      visible = w->isVisible();
    }
  });
  // Filled in by the worker and only compared, never dereferenced. EjecutarConEspera returns after
  // the work is done, so the captured locals outlive it.
  QThread* hilo = nullptr;
  EjecutarConEspera(&principal, QStringLiteral("Enviant..."), [&] {
    hilo = QThread::currentThread();
    QThread::msleep(300);
  });
  EXPECT_NE(hilo, QThread::currentThread());
  EXPECT_TRUE(visible);
  EXPECT_GE(fotogramas, 2);
  EXPECT_EQ(principal.findChild<TFBarraEspera*>(), nullptr);  // gone afterwards

  // An exception thrown by the work must reach the caller with its own type.
  EXPECT_THROW(EjecutarConEspera(&principal, QStringLiteral("x"),
                                 [] { throw std::runtime_error("1001"); }),
               std::runtime_error);
}

}  // namespace
