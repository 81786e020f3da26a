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
// Applies again to the whole form every rule that enables, disables or colours a field
// by another one (dependent fields, the legal-form rules of dadesmida, dadesnatu,
// dadesempresa and their pick buttons). The unlock after "Editar" ends with it, so the
// rules live only here.
inline void AplicarReglasDependientes(TFZEK&) {}

}  // namespace pendiente

}  // namespace vorda
