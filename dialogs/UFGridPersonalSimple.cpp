/*
 * Edits the name and post of one person, then carries a change into the role and hours grids.
 * CargarFila keeps the texts as loaded and RecogerFila those about to be written; the difference
 * between the two pairs decides whether PropagarCambio runs, and the old pair is what it searches
 * for. The order therefore matters: load, check, collect, write, propagate, and sort last. The
 * additional-details action can also write a new person, because the details window works on a row
 * of the grid.
 */
#include "dialogs/UFGridPersonalSimple.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolBar>

#include "dialogs/UFGridDetallPersonal.h"
#include "dialogs/UFormularioEditores.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/Uoperaciones_grids.h"

namespace vorda {

TFGridPersonalSimple::TFGridPersonalSimple(QWidget* owner)
    : TFEditorFila(owner, QStringLiteral("FGridPersonalSimple"),
                   QStringLiteral("Dades del personal intern que participen al projecte"),
                   QStringLiteral("Dades del personal intern que participen al projecte"), 2) {
  nom = NuevoTexto(QStringLiteral("nom"), QStringLiteral("Nom"), 80, QStringLiteral("Nom"), 0,
                   TTeclasCampo::Siguiente);
  provincia = NuevoTexto(QStringLiteral("provincia"), QStringLiteral("Càrrec"), 80, QStringLiteral("Càrrec"), 1,
                         TTeclasCampo::Siguiente);
  DadesAddicionals = new QAction(QStringLiteral("Dades addicionals"), this);
  DadesAddicionals->setObjectName(QStringLiteral("DadesAddicionals"));
  M3 = new QToolBar(M1->parentWidget());
  M3->setObjectName(QStringLiteral("M3"));
  M3->setToolButtonStyle(Qt::ToolButtonTextOnly);
  M3->addAction(DadesAddicionals);
  if (auto* l = qobject_cast<QHBoxLayout*>(M1->parentWidget()->layout())) l->insertWidget(1, M3);
  connect(DadesAddicionals, &QAction::triggered, this, &TFGridPersonalSimple::DadesAddicionalsExecute);
  setCampoFoco(nom);
  resize(597, 209);
}

// Mode 0 adds a person, so no earlier name or post may linger from a row edited before.
void TFGridPersonalSimple::AsignarModo(int modo) {
  if (modo == 0) {
    nombreAnterior.clear();
    cargoAnterior.clear();
  }
  TFEditorFila::AsignarModo(modo);
}

// The copies are taken after the base call, once the fields hold this row's texts.
void TFGridPersonalSimple::CargarFila() {
  TFEditorFila::CargarFila();
  nombreAnterior = nom->text();
  cargoAnterior = provincia->text();
}

void TFGridPersonalSimple::RecogerFila() {
  nombreNuevo = nom->text();
  cargoNuevo = provincia->text();
  TFEditorFila::RecogerFila();
}

bool TFGridPersonalSimple::ExisteNombre(const QString& nombre) {
  // An unchanged name passes before the scan, so the post can be edited even if another row
  // already bears that name.
  if (modoEdicion == 1 && nombre == nombreAnterior) return false;
  const QString n = NombreRejilla(grid);
  if (!grid || (n != QStringLiteral("per") && n != QStringLiteral("perp"))) return false;
  bool existe = false;
  for (int f = 1; f < grid->RowCount(); ++f) {
    // The row being edited may change its own letter case.
    if (modoEdicion == 1 && f == fila) continue;
    if (grid->Cells(0, f).toUpper() != nombre.toUpper()) continue;
    Mensaje(QStringLiteral("Aquest nom ja existeix a la taula \"Dades de personal intern que participen al projecte\""));
    existe = true;
  }
  return existe;
}

// Role grids hold only the name (column 1), so the name alone is matched; hours grids hold name
// and post (columns 0 and 1) and both must match. Changing Anna/Tècnica to Anna M./Cap rewrites an
// hours row Anna/Tècnica but leaves Anna/Directora alone.
void TFGridPersonalSimple::PropagarCambio() {
  IFormularioEditores* f = Formulario();
  if (!f) return;
  const bool marco = NombreRejilla(grid) == QStringLiteral("perp");
  QList<TStringAlignGrid*> roles, horas;
  if (marco) {
    roles << f->RejillaMarco(QStringLiteral("rolActivitatp"));
    horas << f->RejillaMarco(QStringLiteral("dpc2"));
  } else {
    roles << f->RejillaFormulario(QStringLiteral("rolActivitat")) << f->RejillaFormulario(QStringLiteral("rolActivitatGes"));
    horas << f->RejillaFormulario(QStringLiteral("dpc")) << f->RejillaFormulario(QStringLiteral("dpcp"));
  }
  for (TStringAlignGrid* g : roles) {
    if (!g) continue;
    for (int r = 1; r < g->RowCount(); ++r)
      if (g->Cells(1, r) == nombreAnterior) g->setCells(1, r, nombreNuevo);
  }
  for (TStringAlignGrid* g : horas) {
    if (!g) continue;
    for (int r = 1; r < g->RowCount(); ++r) {
      if (g->Cells(0, r) != nombreAnterior || g->Cells(1, r) != cargoAnterior) continue;
      g->setCells(0, r, nombreNuevo);
      g->setCells(1, r, cargoNuevo);
    }
  }
}

void TFGridPersonalSimple::AceptarExecute() {
  if (!PasoFoco(nom)) return;
  if (!ValidarFila()) return;
  if (ExisteNombre(nom->text())) return;
  RecogerFila();
  if (!EscribirFila()) return;
  if (modoEdicion == 1 && (nombreNuevo != nombreAnterior || cargoNuevo != cargoAnterior)) PropagarCambio();
  // Sorting can move rows, so it waits until the row is written and the change propagated.
  OrdenarGrid(grid, 0);
  if (modoEdicion == 1) accept();
}

void TFGridPersonalSimple::AbrirDetalle() {
  TFGridDetallPersonal d(nullptr);
  d.formulario = Formulario();
  d.AsignarGrid(grid);
  d.AsignarModo(1);
  EjecutarModal(d);
}

void TFGridPersonalSimple::DadesAddicionalsExecute() {
  if (!grid) return;
  if (modoEdicion == 1) {
    AbrirDetalle();
    return;
  }
  if (!ValidarFila() || ExisteNombre(nom->text())) return;
  nom->setFocus(Qt::OtherFocusReason);
  RecogerFila();
  if (!EscribirFila()) return;
  // The new row is taken to be the last: a header and three people give RowCount 4, so row 3 is
  // selected. Sorting waits until the details window returns, which keeps that selection valid.
  grid->setRow(grid->RowCount() - 1);
  AbrirDetalle();
  OrdenarGrid(grid, 0);
}

}  // namespace vorda
