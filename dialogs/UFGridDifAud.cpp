/*
 * Builds the editor for an expense of which the user gives only the description, in column 0, and
 * the amount, in column 2.
 */
#include "dialogs/UFGridDifAud.h"

#include "foundation/components/PBEditEx.h"

namespace vorda {

TFGridDifAud::TFGridDifAud(QWidget* owner)
    : TFEditorFila(owner, QStringLiteral("FGridDifAud"), QStringLiteral("Despeses"),
                   QStringLiteral(" Dades de la despesa "), 5) {
  Descripcio = NuevoTexto(QStringLiteral("Descripcio"), QStringLiteral("Descripció de la despesa:"), 80,
                          QStringLiteral("Descripció de la despesa"), 0, TTeclasCampo::Siguiente);
  Importe = NuevoNumero(QStringLiteral("Importe"), QStringLiteral("Import (€):"), 13, QStringLiteral("Import"), 2,
                        TTeclasCampo::Aceptar);
  // The activity is not asked here: every row belongs to activity "0".
  nactivitat = NuevoOculto(QStringLiteral("nactivitat"), -1, QStringLiteral("Activitat:"));
  // Column 1 gets its value from here, not from the hidden nactivitat field, which is tied to
  // column -1.
  ValorFijo(1, QStringLiteral("0"));
  setCampoFoco(Descripcio);
}

}  // namespace vorda
