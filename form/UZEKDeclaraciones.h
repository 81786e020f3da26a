// The declaration check boxes of the form and of the participant frame, and the pages
// each shows. Shared by the form's files (wiring, companies); not for other callers.
#pragma once

namespace vorda::zek {

struct Declaracion {
  const char* casilla;
  const char* pagina;
};
inline constexpr Declaracion kDeclaracionesFormulario[] = {
    {"sol2", "pagina6"}, {"sol4", "pagina7_minimis"}, {"sol4_1", "pagina7b_minimis"},
    {"sol4_2", "AdvTabSheet6"}};
inline constexpr Declaracion kDeclaracionesMarco[] = {
    {"fsol2", "AdvTabSheet3"}, {"fsol4", "AdvTabSheet5"}, {"fsol4_1", "AdvTabSheet11"},
    {"fsol4_2", "AdvTabSheet8"}};

}  // namespace vorda::zek
