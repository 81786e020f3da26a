/*
 * Builds the editor for a prototype or pilot plant row; loading, checking and writing are left to
 * the base class.
 */
#include "dialogs/UFGridPlantes.h"

#include "foundation/components/PBEditEx.h"

namespace vorda {

TFGridPlantes::TFGridPlantes(QWidget* owner)
    : TFEditorFila(owner, QStringLiteral("FGridPlantes"), QStringLiteral("Despeses de prototipus o plantes pilot"),
                   QStringLiteral(" Dades prototipus o plantes pilot"), 5) {
  Descripcio = NuevoTexto(QStringLiteral("Descripcio"), QStringLiteral("Nom del prototip o planta pilot:"), 50,
                          QStringLiteral("Descripció de la despesa"), 0, TTeclasCampo::Siguiente);
  // The last number passed ties a field to its grid column, so creation order is free: this field
  // is created second but serves column 3. The header gives the four pointers no initial value, so
  // each must be assigned here.
  previsio = NuevoNumero(QStringLiteral("previsio"), QStringLiteral("Previsió preu de venda (€):"), 13,
                         QStringLiteral("Import"), 3, TTeclasCampo::Aceptar);
  fecha = NuevaFecha(QStringLiteral("fecha"), QStringLiteral("Data prevista comercialització:"), 50,
                     QStringLiteral("Data prevista comercialització"), 1);
  costtotal = NuevoNumero(QStringLiteral("costtotal"), QStringLiteral("Cost total prototip o planta pilot:"), 13,
                          QStringLiteral("Import"), 2, TTeclasCampo::Aceptar);
  setCampoFoco(Descripcio);
}

}  // namespace vorda
