// The grids of the application form: layouts, row fitting and clearing (TFZEK members,
// UZEKRejillas.cpp), and the grid row actions (add, delete, edit) of the form and the
// frame.
#pragma once

#include <QString>

namespace vorda {

class TFZEK;

namespace pendiente {
// Placeholders until the operation is built (each does nothing and reports nothing; see
// UFZEKPendiente.h).
// `tipo` is "nuevo", "eliminar" or "editar"; the frame's grids come here too.
inline void AccionRejilla(TFZEK&, const QString& /*rejilla*/, const QString& /*tipo*/) {}

}  // namespace pendiente

}  // namespace vorda
