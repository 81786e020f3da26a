/*
 * Runs a modal editor that adds a row to a grid or changes an existing one. NuevaFila and
 * EditarFila set modoEdicion (0 or 1), clear aceptado, run the dialog and return aceptado.
 * EscribirActual uses the same mode to pick the row it writes.
 */
#include "dialogs/UDialogoFilaGrid.h"

#include <QAction>

#include "dialogs/UFormularioEditores.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"

namespace vorda {

TFDialogoFilaGrid::TFDialogoFilaGrid(QWidget* owner, const QString& nombreVentana, const QString& titulo,
                                     const QString& tituloGrupo, int columnas)
    : TFEditorFila(owner, nombreVentana, titulo, tituloGrupo, columnas), columnas_(columnas) {}

bool TFDialogoFilaGrid::NuevaFila() {
  aceptado = false;
  modoEdicion = 0;
  Aceptar->setText(captionAgregar_);
  EjecutarModal(this);
  return aceptado;
}

bool TFDialogoFilaGrid::EditarFila() {
  aceptado = false;
  modoEdicion = 1;
  Aceptar->setText(QStringLiteral("Modificar"));
  // Remembered before the dialog opens, so EscribirActual writes back to this row even if the
  // grid's current row changes meanwhile.
  fila = grid ? grid->Row() : -1;
  CargarFila();
  EjecutarModal(this);
  return aceptado;
}

void TFDialogoFilaGrid::CancelarExecute() { reject(); }

void TFDialogoFilaGrid::reject() {
  aceptado = false;
  // Read before QDialog::reject, which hides the dialog; TrasCancelar then runs only if it was
  // open.
  const bool abierto = isVisible();
  QDialog::reject();
  if (abierto) TrasCancelar();
}

void TFDialogoFilaGrid::AvisoVacio(const QString& nombre) {
  Mensaje(QStringLiteral("El camp \"") + nombre + QStringLiteral("\" no pot estar buit"));
}

// Stops at the first empty field in list order, warns and focuses it. Text made only of blanks
// counts as filled.
bool TFDialogoFilaGrid::Requeridos(const QList<QPair<TPBEditEx*, QString>>& campos) {
  for (const auto& [e, nombre] : campos) {
    if (!e->text().isEmpty()) continue;
    AvisoVacio(nombre);
    e->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

bool TFDialogoFilaGrid::EscribirActual() {
  const int f = modoEdicion == 1 ? fila : (grid ? grid->Row() : -1);
  if (!grid || f < 1 || f >= grid->RowCount()) {
    Mensaje(QStringLiteral("No s'ha pogut escriure la fila a la taula."));
    return false;
  }
  RecogerFila();
  for (int c = 0; c < columnas_; ++c) grid->setCells(c, f, valores.value(c));
  return true;
}

void TFDialogoFilaGrid::NuevaFilaVacia(int columnaPrueba) {
  if (!grid) return;
  // An empty first data row is reused: with two rows, a filled row 1 gives three rows and selects
  // row 2, while an empty one stays and is selected.
  if (grid->RowCount() > 1 && !grid->Cells(columnaPrueba, 1).isEmpty()) {
    grid->setRowCount(grid->RowCount() + 1);
    AjustarFilas();
    grid->viewport()->update();
  }
  grid->setRow(grid->RowCount() - 1);
}

void TFDialogoFilaGrid::VaciarCampos() {
  for (QWidget* c : campos_) {
    if (auto* e = qobject_cast<TPBEditEx*>(c)) e->clear();
    if (auto* m = qobject_cast<TMemoEx*>(c)) m->clear();
  }
}

void TFDialogoFilaGrid::AjustarFilas() {
  if (IFormularioEditores* f = Formulario(); f && grid) f->AjustarFilasDeclaracion(grid);
}

}  // namespace vorda
