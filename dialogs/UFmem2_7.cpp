/*
 * Edits the numbered measures of the harassment prevention declaration. The number comes from the
 * grid row and is never typed; accepting writes the row, then either prepares the next one or
 * closes the dialog.
 */
#include "dialogs/UFmem2_7.h"

#include <QGroupBox>

#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"

namespace vorda {

namespace {
const QString kTitulo = QStringLiteral(
    "Declaració dels mitjans adoptats per prevenir i detectar casos d'assetjament sexual i d'assetjament per "
    "raó de sexe");
}

TFmem2_7::TFmem2_7(QWidget* owner) : TFDialogoFilaGrid(owner, QStringLiteral("Fmem2_7"), kTitulo, kTitulo, 2) {
  captionAgregar_ = QStringLiteral("&Afegir");
  num = NuevoSoloLectura(QStringLiteral("num"), QStringLiteral("Num.:"), 4, {}, 0);
  descripcio = NuevoTexto(QStringLiteral("descripcio"), QStringLiteral("Descripció:"), 80, {}, 1,
                          TTeclasCampo::Aceptar);
  setCampoFoco(GroupBox1);
}

// Row 0 is the header, so the first measure gets number 1.
bool TFmem2_7::NuevaFila() {
  // The measure's number is its row.
  if (grid) num->setText(QString::number(grid->Row()));
  return TFDialogoFilaGrid::NuevaFila();
}

void TFmem2_7::AceptarExecute() {
  if (!Requeridos({{descripcio, QStringLiteral("Descripció")}})) return;
  if (!PasoFoco(GroupBox1)) return;
  if (!EscribirActual()) return;
  if (modoEdicion == 0) {
    NuevaFilaVacia(1);
    VaciarCampos();
    // VaciarCampos has just emptied the fields, so the number is set again, now from the row added
    // by NuevaFilaVacia.
    num->setText(QString::number(grid->Row()));
    descripcio->setFocus(Qt::OtherFocusReason);
    return;
  }
  aceptado = true;
  accept();
  AjustarFilas();
}

}  // namespace vorda
