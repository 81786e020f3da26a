// Field rules and handlers of the application form: exit checks, the radio behaviour of
// groups, dependent fields, and the pick buttons of looked-up fields.
#pragma once

#include <QString>

namespace vorda {

class TFZEK;

namespace pendiente {
// Placeholders until the operation is built (each does nothing and reports nothing; see
// UFZEKPendiente.h).
inline void InstalarReglasCampos(TFZEK&) {}
// The pick button of a looked-up field (named after the field it fills).
inline void Seleccionar(TFZEK&, const QString& /*campo*/) {}

}  // namespace pendiente

}  // namespace vorda
