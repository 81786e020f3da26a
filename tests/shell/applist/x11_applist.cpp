// The list of applications on a real X server: what the user sees of it.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTextBrowser>
#include <QTreeWidget>

#include "AyudasSolicitudes.h"
#include "shell/UPanel.h"
#include "support/X11.h"

using namespace vorda;
using namespace vorda::test;
using namespace vorda::test::solicitudes;

namespace {

int Distancia(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The selected row as the screen shows it: its background at the free end of the name
// column, and the colour of its text farthest from that background.
struct Fila {
  QColor fondo, texto;
};
Fila Seleccionada(TUPanel& panel, const QString& nombre) {
  QTreeWidget* l = panel.cuadro;
  QTreeWidgetItem* it = l->findItems(nombre, Qt::MatchExactly).value(0);
  const QRect r = l->visualItemRect(it);
  const QImage img = x11::Captura(l->viewport());
  x11::Guardar(img, nombre + (panel.isActiveWindow() ? QStringLiteral("-activa") : QStringLiteral("-inactiva")));
  Fila f{img.pixelColor(l->columnWidth(0) - 20, r.center().y()), {}};
  int lejos = -1;
  for (int x = r.left() + 2; x < r.left() + 60; ++x)
    for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
      if (const int d = Distancia(img.pixelColor(x, y), f.fondo); d > lejos) {
        lejos = d;
        f.texto = img.pixelColor(x, y);
      }
  return f;
}

// The selected row stands out in the palette's selection colours, whether the list's window
// is active or not, and the help text shows whole.
TEST(ApplistX11, SelectionIsPlainlyVisibleAndTheHelpShowsWhole) {
  VORDA_REQUIERE_X11();
  ProgramFolder programa;
  CrearSolicitud("Alfa");
  CrearSolicitud("Beta");
  TUPanel panel;
  ASSERT_TRUE(x11::Activar(&panel));
  QTreeWidget* l = panel.cuadro;
  x11::Clic(l->viewport(), l->visualItemRect(l->topLevelItem(0)).center());
  ASSERT_EQ(panel.Seleccionada(), "Alfa");
  const QPalette pal = l->palette();

  const Fila activa = Seleccionada(panel, "Alfa");
  // The style may shade the selection a little.
  EXPECT_LT(Distancia(activa.fondo, pal.color(QPalette::Active, QPalette::Highlight)), 16) << activa.fondo.name().toStdString();
  EXPECT_GT(Distancia(activa.fondo, pal.color(QPalette::Active, QPalette::Base)), 150);
  EXPECT_GT(Distancia(activa.texto, activa.fondo), 300) << activa.texto.name().toStdString();

  QWidget otra;
  otra.setGeometry(1200, 800, 100, 100);
  ASSERT_TRUE(x11::Activar(&otra));
  ASSERT_FALSE(panel.isActiveWindow());
  const Fila inactiva = Seleccionada(panel, "Alfa");
  EXPECT_LT(Distancia(inactiva.fondo, pal.color(QPalette::Inactive, QPalette::Highlight)), 16) << inactiva.fondo.name().toStdString();
  EXPECT_GT(Distancia(inactiva.fondo, pal.color(QPalette::Inactive, QPalette::Base)), 150);
  EXPECT_GT(Distancia(inactiva.texto, inactiva.fondo), 300) << inactiva.texto.name().toStdString();

  // Both steps of the help without scrolling.
  EXPECT_EQ(panel.Ayuda->verticalScrollBar()->maximum(), 0);
  x11::Guardar(x11::Captura(&panel), "lista");
}

}  // namespace
