// Tests on a real X server (Xvfb, xcb platform), for what the offscreen platform does not
// show: the key texts X11 sends (Delete arrives with U+007F), focus and activation, and what
// the windows really look like. Register the binary with vorda_add_x11_test
// (cmake/VordaHelpers.cmake); every case starts with VORDA_REQUIERE_X11().
//
//   TEST(Teclas, DeleteBorra) {
//     VORDA_REQUIERE_X11();
//     QLineEdit e;
//     ASSERT_TRUE(x11::Activar(&e));          // shown, active, with the X focus
//     e.setText("12"); e.setCursorPosition(0);
//     x11::Teclas({"Delete"});                // real key events through the X server
//     EXPECT_EQ(e.text(), "2");
//   }
//
// Keys are xdotool key names ("Delete", "Return", "KP_Enter", "Tab", "shift+Home",
// "ctrl+v", "comma", "a"); Escribir types a text.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

namespace vorda::test::x11 {

// Why the X11 cases cannot run here; empty when they can.
QString Ausente();

// Shows the window, gives it the activation and the X input focus and waits until Qt
// says it is active. False when it never became active.
bool Activar(QWidget* ventana);

// Sends each key (press and release) through the X server to the focused window and
// waits until Qt has delivered them.
void Teclas(const QStringList& teclas);
// Types the text through the X server.
void Escribir(const QString& texto);
// Clicks (left button) at a point of the widget, its centre by default.
void Clic(QWidget* widget, QPoint punto = QPoint(-1, -1));
void DobleClic(QWidget* widget, QPoint punto = QPoint(-1, -1));
// Turns the mouse wheel over a point of the widget (its centre by default): `pasos` steps
// down, or up when negative.
void Rueda(QWidget* widget, int pasos, QPoint punto = QPoint(-1, -1));

// Once a modal window of that object name is the active window, presses the key in it
// (adding one to `*vistas`) without waiting, so the window's modal loop ends and returns
// as it does for a user. Gives up after 10 s.
void TeclaAlModal(const QString& nombre, const QString& tecla, int* vistas);

// Captions of the visible windows on the X server, as the window system shows them (any
// process's windows: a program started by the test too).
QStringList Ventanas();
// Waits until a visible window has that caption (or the time runs out).
bool EsperarVentana(const QString& titulo, int ms = 10000);

// The whole screen as the X server shows it.
QImage Pantalla();
// The part of the screen a widget covers (its frame excluded).
QImage Captura(const QWidget* widget);
// Saves a picture under VORDA_X11_CAPTURAS (a folder) when that is set, to look at by eye;
// nothing otherwise.
void Guardar(const QImage& imagen, const QString& nombre);

}  // namespace vorda::test::x11

#define VORDA_REQUIERE_X11()                                                  \
  do {                                                                        \
    const QString vorda_x11_ausente_ = ::vorda::test::x11::Ausente();         \
    if (!vorda_x11_ausente_.isEmpty())                                        \
      GTEST_SKIP() << "needs an X server: " << vorda_x11_ausente_.toStdString(); \
  } while (0)
