/*
 * Edits the role a person has in an activity and records it twice: in the details window's
 * sub-grid, through the base class, and in the matching role grid of the form or frame. The second
 * record needs detallPersonal, which supplies the person; without it only the base step runs.
 */
#include "dialogs/UFGridRolActivitat.h"

#include <QGroupBox>

#include "dialogs/UFGridDetallPersonal.h"
#include "dialogs/UFormularioEditores.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/Uoperaciones_grids.h"

namespace vorda {

TFGridRolActivitat::TFGridRolActivitat(QWidget* owner)
    : TFEditorFila(owner, QStringLiteral("FGridRolActivitat"), QStringLiteral("Rol - Activitat"),
                   QStringLiteral(" Rol - Activitat "), 5) {
  // Activity and person together identify a row of the role grid, so the activity is shown but
  // cannot be typed over.
  nom = NuevoSoloLectura(QStringLiteral("nom"), QStringLiteral("Activitat"), 10, QStringLiteral("Activitat"), 0);
  Teclas(nom, TTeclasCampo::Siguiente);
  provincia = NuevoTexto(QStringLiteral("provincia"), QStringLiteral("Rol en l'activitat"), 250,
                         QStringLiteral("Rol en l'activitat"), 1, TTeclasCampo::Siguiente);
  hores_dedicacio = NuevoOculto(QStringLiteral("hores_dedicacio"), 2, QStringLiteral("Hores dedicació"));
  dedicacio_anual = NuevoOculto(QStringLiteral("dedicacio_anual"), 3, QStringLiteral("% dedicació anual"));
  setCampoFoco(provincia);
  resize(597, 216);
}

void TFGridRolActivitat::AsignarGrid(TStringAlignGrid* sub, const QString& nombreGrid) {
  grid = sub;
  nombreGridPersonal = nombreGrid;
}

void TFGridRolActivitat::showEvent(QShowEvent* e) {
  TFEditorFila::showEvent(e);
  GroupBox1->setFocus(Qt::OtherFocusReason);
}

// The target depends on both names. A sub-grid other than gridResDesPer goes to rolActivitatGes
// whatever the staff grid; gridResDesPer goes to rolActivitat for per and to rolActivitatp for
// perp. Any other staff name leaves the role grids untouched.
void TFGridRolActivitat::RecogerFila() {
  const QString actividad = nom->text();
  const QString rol = provincia->text();
  TFEditorFila::RecogerFila();
  IFormularioEditores* f = detallPersonal ? detallPersonal->Formulario() : Formulario();
  if (!f || !detallPersonal) return;
  TStringAlignGrid* roles = nullptr;
  if (NombreRejilla(grid) != QStringLiteral("gridResDesPer"))
    roles = f->RejillaFormulario(QStringLiteral("rolActivitatGes"));
  else if (nombreGridPersonal == QStringLiteral("per"))
    roles = f->RejillaFormulario(QStringLiteral("rolActivitat"));
  else if (nombreGridPersonal == QStringLiteral("perp"))
    roles = f->RejillaMarco(QStringLiteral("rolActivitatp"));
  if (!roles) return;
  const QString persona = detallPersonal->Persona->text();
  bool hallado = false;
  // The scan does not stop at the first match, so repeated rows for the same activity and person
  // all receive the role.
  for (int r = 1; r < roles->RowCount(); ++r) {
    if (roles->Cells(0, r) != actividad || roles->Cells(1, r) != persona) continue;
    roles->setCells(2, r, rol);
    hallado = true;
  }
  // A true result from AgregarFila means the row could not be added.
  if (!hallado && AgregarFila(roles, {actividad, persona, rol}))
    Mensaje(QStringLiteral("No s'ha pogut escriure la fila a la taula."));
}

void TFGridRolActivitat::AceptarExecute() { AceptarSoloEdicion(); }

}  // namespace vorda
