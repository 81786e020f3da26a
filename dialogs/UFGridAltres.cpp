/*
 * Builds the editor for one expense, tying the description, research type, activity and amount to
 * columns 0 to 3. The type and the activity are picked through their buttons, while the other two
 * are typed.
 */
#include "dialogs/UFGridAltres.h"

#include <QAbstractButton>

#include "foundation/components/PBEditEx.h"

namespace vorda {

TFGridAltres::TFGridAltres(QWidget* owner)
    : TFEditorFila(owner, QStringLiteral("FGridAltres"), QStringLiteral("Despeses"),
                   QStringLiteral(" Dades de la despesa "), 5) {
  Descripcio = NuevoTexto(QStringLiteral("Descripcio"), QStringLiteral("Descripció de la despesa:"), 80,
                          QStringLiteral("Descripció de la despesa"), 0, TTeclasCampo::Siguiente);
  recerca = NuevaEleccion(QStringLiteral("recerca"), QStringLiteral("Recerca o desenv.:"),
                          QStringLiteral("BitBtnrecerca"), QStringLiteral("Recerca o desenv."), 1);
  nactivitat = NuevaEleccion(QStringLiteral("nactivitat"), QStringLiteral("Activitat:"),
                             QStringLiteral("BitBtnnactivitat"), QStringLiteral("Activitat"), 2);
  Importe = NuevoNumero(QStringLiteral("Importe"), QStringLiteral("Import (€):"), 13, QStringLiteral("Import"), 3,
                        TTeclasCampo::Aceptar);
  // Each handler passes its own field to the base chooser, so the chosen value lands in the field
  // whose button was pressed.
  connect(recerca->CompoFoco(), &QAbstractButton::clicked, this, [this] { ElegirRecerca(recerca); });
  connect(nactivitat->CompoFoco(), &QAbstractButton::clicked, this, [this] { ElegirActividad(nactivitat); });
  setCampoFoco(Descripcio);
}

}  // namespace vorda
