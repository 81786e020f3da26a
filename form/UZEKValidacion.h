// Whole-form validation of the application: the required fields over the scroll boxes,
// the page checks and the form's rules, reported into the error panel.
#pragma once

#include <QString>

namespace vorda {

class TFZEK;

namespace pendiente {
// Placeholders until the operation is built (each does nothing and reports nothing; see
// UFZEKPendiente.h).
inline void ValidarSolicitud(TFZEK&) {}

}  // namespace pendiente

}  // namespace vorda
