/*
 * Helpers that let row editors find the form owning their grid, tell form grids from frame grids,
 * and sum amounts.
 */
#include "dialogs/UFormularioEditores.h"

#include <QWidget>

#include "foundation/UErrores.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/validation/UFuncion.h"

namespace vorda {

double IFormularioEditores::SumarColumna(TStringAlignGrid* grid, int columna) {
  double total = 0;
  if (!grid) return total;
  for (int f = 1; f < grid->RowCount(); ++f) {
    const QString t = grid->Cells(columna, f).trimmed();
    if (t.isEmpty()) continue;
    try {
      total += CifraAReal(t);
    } catch (const std::exception&) {
      // A cell that is no amount adds nothing.
    }
  }
  return total;
}

// The interface is not a QWidget, so each ancestor is tested with dynamic_cast; the nearest match
// wins.
IFormularioEditores* FormularioDeRejilla(const QWidget* widget) {
  for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
    if (auto* f = dynamic_cast<IFormularioEditores*>(w)) return f;
  return nullptr;
}

QString NombreRejilla(const TStringAlignGrid* grid) {
  if (!grid) return {};
  const QString n = grid->Datos()->Nombre();
  return n.isEmpty() ? grid->objectName() : n;
}

bool EsRejillaDelMarco(IFormularioEditores* formulario, const TStringAlignGrid* grid) {
  if (!formulario || !grid) return false;
  // Pointers are compared because form and frame can hold grids of the same name, such as mem2_7.
  return formulario->RejillaMarco(NombreRejilla(grid)) == grid;
}

}  // namespace vorda
