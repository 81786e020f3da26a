/*
 * Builds the editor for an investment row, whose six fields cover columns 0 to 5. Research type
 * and activity are picked through buttons, while the base class moves the texts between fields and
 * grid.
 */
#include "dialogs/UFGridmaterial.h"

#include <QAbstractButton>

#include "foundation/components/PBEditEx.h"

namespace vorda {

TFGridmaterial::TFGridmaterial(QWidget* owner)
    : TFEditorFila(owner, QStringLiteral("FGridmaterial"),
                   QStringLiteral("Despeses d'inversions materials i immaterials"),
                   QStringLiteral(" Dades de la despesa "), 6) {
  despesa = NuevoTexto(QStringLiteral("despesa"), QStringLiteral("Descripció de la despesa:"), 80,
                       QStringLiteral("Descripció de la despesa"), 0, TTeclasCampo::Siguiente);
  quantia = NuevoNumero(QStringLiteral("quantia"), QStringLiteral("Quantitat:"), 7, QStringLiteral("Quantía"), 4,
                        TTeclasCampo::Siguiente);
  import = NuevoNumero(QStringLiteral("import"), QStringLiteral("Import (€):"), 13, QStringLiteral("Import"), 5,
                       TTeclasCampo::Aceptar);
  // Right-clicking the two numeric fields opens no context menu.
  for (TPBEditEx* e : {quantia, import}) e->setContextMenuPolicy(Qt::NoContextMenu);
  recerca = NuevaEleccion(QStringLiteral("recerca"), QStringLiteral("Recerca o desenv.:"),
                          QStringLiteral("BitBtnrecerca"), QStringLiteral("Recerca o desenv."), 2);
  nactivitat = NuevaEleccion(QStringLiteral("nactivitat"), QStringLiteral("Activitat:"),
                             QStringLiteral("BitBtnnactivitat"), QStringLiteral("Activitat"), 3);
  // The supplier is not shown, but its field still stands for column 1 of the row.
  proveidor = NuevoOculto(QStringLiteral("proveidor"), 1, QStringLiteral("Proveïdor:"));
  // The choice opens from the button beside the field. Passing this as context ends the connection
  // when the dialog is destroyed.
  connect(recerca->CompoFoco(), &QAbstractButton::clicked, this, [this] { ElegirRecerca(recerca); });
  connect(nactivitat->CompoFoco(), &QAbstractButton::clicked, this, [this] { ElegirActividad(nactivitat); });
  setCampoFoco(despesa);
}

}  // namespace vorda
