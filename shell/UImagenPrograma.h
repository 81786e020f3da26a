// The program's picture: the banner of the about box and of the help window, and the
// windows' icon. Drawn, so no picture file has to ship with the program.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace vorda {

QPixmap ImagenPrograma(const QSize& tamano);
QIcon IconoPrograma();

}  // namespace vorda
