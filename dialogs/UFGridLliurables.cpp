/*
 * Builds the editor for one deliverable from two fields, the name in column 0 and the completion
 * date in column 1, and leaves loading, checking and saving the row to the base editor.
 */
#include "dialogs/UFGridLliurables.h"

#include "foundation/components/PBEditEx.h"

namespace vorda {

TFGridLliurables::TFGridLliurables(QWidget* owner)
    : TFEditorFila(owner, QStringLiteral("FGridLliurables"), QStringLiteral("Lliurables"),
                   QStringLiteral(" Dades del lliurable"), 5) {
  nomlliu = NuevoTexto(QStringLiteral("nomlliu"), QStringLiteral("Nom lliurable:"), 80,
                       QStringLiteral("Descripció de la despesa"), 0, TTeclasCampo::Siguiente);
  fechaf = NuevaFecha(QStringLiteral("fechaf"), QStringLiteral("Data finalització:"), 50,
                      QStringLiteral("Data prevista comercialització"), 1);
  setCampoFoco(nomlliu);
}

}  // namespace vorda
