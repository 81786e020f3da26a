/*
 * Builds the editor for one external collaboration expense, whose entity name and ID travel in
 * hidden fields while the user fills in the rest. The number given to each field is its grid
 * column, which differs from the order of creation: the type and the activity are made last but
 * belong to columns 2 and 3.
 */
#include "dialogs/UFGridColaboracion.h"

#include <QAbstractButton>

#include "foundation/components/PBEditEx.h"

namespace vorda {

TFGridColaboracion::TFGridColaboracion(QWidget* owner)
    : TFEditorFila(owner, QStringLiteral("FGridColaboracion"), QStringLiteral("Despeses de col·laboracions externes"),
                   QStringLiteral(" Dades de la despesa "), 7) {
  // Hidden, so the focus starts on Actividad instead of on this first column.
  Entidad = NuevoOculto(QStringLiteral("Entidad"), 0, QStringLiteral("Nom de l'entitat:"));
  Actividad = NuevoTexto(QStringLiteral("Actividad"), QStringLiteral("Descripció de la despesa:"), 80,
                         QStringLiteral("Descripció de la despesa"), 1, TTeclasCampo::Siguiente);
  Horas = NuevoNumero(QStringLiteral("Horas"), QStringLiteral("Hores dedicades:"), 7, QStringLiteral("Hores dedicades"),
                      4, TTeclasCampo::Siguiente);
  Horas->setContextMenuPolicy(Qt::NoContextMenu);
  Importe = NuevoNumero(QStringLiteral("Importe"), QStringLiteral("Import (€):"), 13, QStringLiteral("Import"), 5,
                        TTeclasCampo::Aceptar);
  ID = NuevoOculto(QStringLiteral("ID"), 6);
  recerca = NuevaEleccion(QStringLiteral("recerca"), QStringLiteral("Recerca o desenv.:"),
                          QStringLiteral("BitBtnrecerca"), QStringLiteral("Recerca o desenv."), 2);
  nactivitat = NuevaEleccion(QStringLiteral("nactivitat"), QStringLiteral("Activitat:"),
                             QStringLiteral("BitBtnnactivitat"), QStringLiteral("Activitat"), 3);
  // The key of the partner entity the row belongs to lives in the key column.
  connect(recerca->CompoFoco(), &QAbstractButton::clicked, this, [this] { ElegirRecerca(recerca); });
  // The chooser is given the field to fill, as for the research type above.
  connect(nactivitat->CompoFoco(), &QAbstractButton::clicked, this, [this] { ElegirActividad(nactivitat); });
  setCampoFoco(Actividad);
}

}  // namespace vorda
