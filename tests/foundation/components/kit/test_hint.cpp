#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include "foundation/components/kit/UHint.h"

using namespace vorda;

namespace {

QRect Escritorio() { return QGuiApplication::primaryScreen()->virtualGeometry(); }

TEST(Hint, GrowsTwentyRightFourteenDownAndStaysOnTheDesktop) {
  TGraphicHintWindow h;
  EXPECT_EQ(h.font().family(), "Arial");
  EXPECT_TRUE(h.font().bold());
  const QRect r = h.CalcHintRect(1000, "Desa");
  EXPECT_EQ(r.width(), QFontMetrics(h.font()).boundingRect("Desa").width() + 6);

  h.ActivateHint(r.translated(100, 120), "Desa");
  EXPECT_EQ(h.geometry(), QRect(100, 120, r.width() + 20, r.height() + 14));
  EXPECT_TRUE(h.isVisible());
  EXPECT_EQ(h.Texto(), "Desa");

  const QRect esc = Escritorio();
  // The 60x20 rectangle grows to 80x34 first, which would overrun the right edge by 69 pixels and
  // the bottom by 28. The window is then moved back by that much, not cut, so its size stays
  // whole.
  h.ActivateHint(QRect(esc.right() - 10, esc.bottom() - 5, 60, 20), "Desa");
  EXPECT_EQ(h.geometry().right(), esc.right());
  EXPECT_EQ(h.geometry().bottom(), esc.bottom());
  EXPECT_EQ(h.size(), QSize(80, 34));

  h.ActivateHint(QRect(esc.left() - 50, esc.top() + 10, 60, 20), "Desa");
  EXPECT_EQ(h.geometry().left(), esc.left());
}

TEST(Hint, GreyBandThenTheTextFromTwentyPixels) {
  TGraphicHintWindow h;
  const QString texto = "Validar document";
  h.ActivateHint(h.CalcHintRect(1000, texto).translated(50, 50), texto);
  const QImage img = h.grab().toImage();
  const QColor cara = QApplication::palette().color(QPalette::Button);
  EXPECT_EQ(QColor(img.pixel(5, img.height() / 2)), cara);
  EXPECT_EQ(QColor(img.pixel(17, 1)), cara);
  EXPECT_EQ(QColor(img.pixel(19, 1)), QColor(Qt::white));
  int primera = -1;
  // Columns are the outer loop, so the first dark pixel met is the leftmost one. The break leaves
  // only the inner loop; the test on primera ends the outer.
  for (int x = 0; x < img.width() && primera < 0; ++x)
    for (int y = 0; y < img.height(); ++y)
      if (qGray(img.pixel(x, y)) < 60) {
        primera = x;
        break;
      }
  // The text starts after the band and a blank.
  EXPECT_GE(primera, TGraphicHintWindow::kTextoX);
  EXPECT_LT(primera, TGraphicHintWindow::kTextoX + 12);
}

TEST(Hint, EveryTooltipOfTheApplicationUsesIt) {
  TGestorHints* g = InstalarHintGrafico();
  ASSERT_NE(g, nullptr);
  // Installing twice must hand back the same handler.
  EXPECT_EQ(InstalarHintGrafico(), g);
  QPushButton boton("Desa");
  boton.setToolTip(QStringLiteral("Desa la sol·licitud"));
  boton.show();
  QHelpEvent ev(QEvent::ToolTip, QPoint(5, 5), boton.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&boton, &ev);
  ASSERT_NE(g->Ventana(), nullptr);
  EXPECT_TRUE(g->Ventana()->isVisible());
  EXPECT_EQ(g->Ventana()->Texto(), QStringLiteral("Desa la sol·licitud"));
  // The hint opens 20 pixels below the global point carried by the event.
  EXPECT_EQ(g->Ventana()->pos(), boton.mapToGlobal(QPoint(5, 5)) + QPoint(0, 20));
  EXPECT_FALSE(QToolTip::isVisible());

  QEvent fuera(QEvent::Leave);
  QApplication::sendEvent(&boton, &fuera);
  EXPECT_FALSE(g->Ventana()->isVisible());

  // The same event brings the hint back after each way of hiding it: leaving, a key press, and
  // hiding the button.
  QApplication::sendEvent(&boton, &ev);
  EXPECT_TRUE(g->Ventana()->isVisible());
  QTest::keyClick(&boton, Qt::Key_A);
  EXPECT_FALSE(g->Ventana()->isVisible());

  QApplication::sendEvent(&boton, &ev);
  EXPECT_TRUE(g->Ventana()->isVisible());
  boton.hide();
  EXPECT_FALSE(g->Ventana()->isVisible());

  // A widget without a tooltip shows none.
  QPushButton mudo("x");
  mudo.show();
  QHelpEvent ev2(QEvent::ToolTip, QPoint(2, 2), mudo.mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&mudo, &ev2);
  EXPECT_FALSE(g->Ventana()->isVisible());
}

}  // namespace
