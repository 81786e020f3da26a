/*
 * Builds the editor for one grouping member, asking for the name and the region or country in
 * columns 0 and 1.
 */
#include "dialogs/UFGridMembres.h"

#include "foundation/components/PBEditEx.h"

namespace vorda {

TFGridMembres::TFGridMembres(QWidget* owner)
    : TFEditorFila(owner, QStringLiteral("FGridMembres"), QStringLiteral("Membres de l'agrupació internacional"),
                   QStringLiteral("Membre de l'agrupació internacional"), 5) {
  nom = NuevoTexto(QStringLiteral("nom"), QStringLiteral("Nom empresa/entitat:"), 80,
                   QStringLiteral("Nom empresa/entitat"), 0, TTeclasCampo::Siguiente);
  provincia = NuevoTexto(QStringLiteral("provincia"), QStringLiteral("Regió o país"), 80, QStringLiteral("Regió o país"),
                         1, TTeclasCampo::Siguiente);
  // Column 2 is kept in a hidden field, so the user is not asked for it here.
  nif = NuevoOculto(QStringLiteral("nif"), 2, QStringLiteral("NIF:"));
  nif->setMaxLength(9);
  setCampoFoco(nom);
}

}  // namespace vorda
