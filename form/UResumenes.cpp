// Budget summaries and totals (plain logic).
#include "form/UResumenes.h"

#include "foundation/UUtilidades.h"
#include "foundation/validation/UFuncion.h"

namespace vorda::zek {

double SumarParticipacionCapital(const QStringList& porcentajes) {
  double suma = 0;
  for (const QString& t : porcentajes)
    if (!t.isEmpty()) suma += CifraAReal(t);
  // Fifteen significant digits take away the noise of the additions.
  return suma > 0 ? CifraAReal(RealATexto(suma)) : 0;
}

}  // namespace vorda::zek
