// The program's picture: the banner of the about box and of the help window, and the
// windows' icon. Drawn, so no picture file has to ship with the program. And the pictures
// of the main window's image list that other windows take by number.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace vorda {

QPixmap ImagenPrograma(const QSize& tamano);
QIcon IconoPrograma();

// The main window's image `numero`: 29 accept, 25 cancel. A null icon for any other.
QIcon ImagenPrincipal(int numero);

}  // namespace vorda
