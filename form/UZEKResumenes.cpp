// The budget summaries wired into the form: each fills the form's (or the frame's)
// computed fields and grids from the plain logic of UResumenes.h.
#include "form/UResumenes.h"
#include "form/UZEK.h"

namespace vorda {

// Not built yet: each computes nothing and leaves the fields as they are.
void TFZEK::CalcularResumenSolicitante() {}
void TFZEK::CalcularResumenParticipante() {}
void TFZEK::CalcularFinanciacionParticipantes() {}
void TFZEK::CalcularResumenActividades() {}

}  // namespace vorda
