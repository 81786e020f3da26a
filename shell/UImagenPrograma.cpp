/*
 * Paints a banner and a window icon with QPainter at run time, and maps image numbers to the
 * standard icons of the current style. The functions share no state. The banner derives its
 * measures from the requested height and then shrinks the title until it fits the width.
 */
#include "shell/UImagenPrograma.h"

#include <QLinearGradient>
#include <QFontMetrics>
#include <QPainter>
#include <QApplication>
#include <QStyle>

namespace vorda {

QPixmap ImagenPrograma(const QSize& tamano) {
  QPixmap p(tamano);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fondo(0, 0, tamano.width(), tamano.height());
  fondo.setColorAt(0, QColor(0x10, 0x3C, 0x78));
  fondo.setColorAt(1, QColor(0x2E, 0x7D, 0xC8));
  g.fillRect(p.rect(), fondo);
  // A band of squares, the grid of the form, on the left.
  const int lado = qMax(4, tamano.height() / 6);
  g.setPen(Qt::NoPen);
  for (int f = 0; f < 3; ++f)
    for (int c = 0; c < 3; ++c) {
      // The opacity is 60, 110 or 160, and squares on the same rising diagonal (equal f + c) share
      // it.
      g.setBrush(QColor(255, 255, 255, 60 + 50 * ((f + c) % 3)));
      // Three squares and two gaps of 2 pixels take 3 * lado + 4, which is centred in the height:
      // for height 60, lado is 10 and the top is 13.
      g.drawRect(lado / 2 + c * (lado + 2), (tamano.height() - 3 * lado - 4) / 2 + f * (lado + 2),
                 lado, lado);
    }
  const int x = lado / 2 + 3 * (lado + 2) + lado / 2;
  QFont t(QStringLiteral("Arial"));
  t.setBold(true);
  // As large as the height allows, and small enough to fit the width.
  const QString titulo = QStringLiteral("VORDA 2018");
  int px = qMax(8, tamano.height() * 2 / 5);
  t.setPixelSize(px);
  // Stops at 8 pixels even if the title is still too wide.
  while (px > 8 && QFontMetrics(t).horizontalAdvance(titulo) > tamano.width() - x - lado / 2)
    t.setPixelSize(--px);
  g.setFont(t);
  g.setPen(Qt::white);
  // The title sits at the bottom of the upper three fifths and the subtitle at the top of the
  // rest, so they meet at one line.
  g.drawText(QRect(x, 0, tamano.width() - x, tamano.height() * 3 / 5),
             Qt::AlignLeft | Qt::AlignBottom, titulo);
  QFont s(QStringLiteral("Arial"));
  s.setPixelSize(qMax(6, qMin(tamano.height() / 6, px / 2)));
  g.setFont(s);
  g.setPen(QColor(0xDD, 0xE8, 0xF5));
  g.drawText(QRect(x, tamano.height() * 3 / 5, tamano.width() - x, tamano.height() * 2 / 5),
             Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Sol·licitud d'ajuts R+D"));
  return p;
}

QIcon IconoPrograma() {
  QPixmap p(32, 32);
  // A new pixmap has undefined contents; without this the corners outside the rounded square would
  // show them.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(QColor(0x10, 0x3C, 0x78));
  g.setPen(Qt::NoPen);
  g.drawRoundedRect(0, 0, 32, 32, 5, 5);
  QFont f(QStringLiteral("Arial"));
  f.setBold(true);
  f.setPixelSize(22);
  g.setFont(f);
  g.setPen(Qt::white);
  g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("V"));
  return QIcon(p);
}

QIcon ImagenPrincipal(int numero) {
  QStyle::StandardPixmap sp;
  switch (numero) {
    case 29: sp = QStyle::SP_DialogOkButton; break;
    case 25: sp = QStyle::SP_DialogCancelButton; break;
    default: return {};
  }
  return QApplication::style()->standardIcon(sp);
}

}  // namespace vorda
