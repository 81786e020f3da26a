// The project memory attachment: choosing, checking and copying the memory PDF into the
// work folder, and its check into the error panel.
#pragma once

#include <QString>

namespace vorda {

class TFZEK;

namespace pendiente {
// Placeholders until the operation is built (each does nothing and reports nothing; see
// UFZEKPendiente.h).
inline void ComprobarMemoriaAdjunta(TFZEK&) {}

}  // namespace pendiente

}  // namespace vorda
