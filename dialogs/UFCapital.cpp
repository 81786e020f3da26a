/*
 * Edits one shareholder in a four-column grid and keeps the sum of the participations within 100%.
 * Unlike the base editor it does not use RecogerFila and EscribirFila: accepting writes the fields
 * straight into the grid's current row, then either prepares the next empty row or closes. The
 * percentage check also reads the other rows, so it relies on modoEdicion and fila.
 */
#include "dialogs/UFCapital.h"

#include <QGroupBox>

#include "foundation/UCadenas.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/kit/UAyuda00.h"
#include "foundation/validation/UMensajes.h"
#include "foundation/validation/UValidaciones.h"

namespace vorda {

namespace {
// Text that TextoAReal refuses counts as 0, so one bad cell does not stop the sum.
double Real(const QString& t) {
  try {
    return TextoAReal(t);
  } catch (const std::exception&) {
    return 0;
  }
}
}  // namespace

TFCapital::TFCapital(QWidget* owner)
    : TFDialogoFilaGrid(owner, QStringLiteral("FCapital"), QStringLiteral("Distribució del capital: Accionista"),
                        QStringLiteral("Distribució del capital: Accionista"), 4) {
  GroupBox1->setObjectName(QStringLiteral("GroupoDatosAccionista"));
  nom = NuevoTexto(QStringLiteral("nom"), QStringLiteral("Nom de l'accionista:"), 60,
                   QStringLiteral("Nom de l'accionista"), 0, TTeclasCampo::Siguiente);
  plantilla = NuevoNumero(QStringLiteral("plantilla"), QStringLiteral("Plantilla:"), 8, QStringLiteral("Plantilla"),
                          1, TTeclasCampo::Siguiente);
  plantilla->setHelpContext(20);
  facturacio = NuevoNumero(QStringLiteral("facturacio"), QStringLiteral("Facturació (€):"), 15,
                           QStringLiteral("Facturació (€)"), 2, TTeclasCampo::Siguiente);
  facturacio->setHelpContext(18);
  participacio = NuevoNumero(QStringLiteral("participacio"), QStringLiteral("% Participació:"), 6,
                             QStringLiteral("% Participació"), 3, TTeclasCampo::Aceptar);
  // Set after NuevoNumero so that it takes the place of the plain amount check installed there.
  participacio->setComprobacionSalida([this](QWidget*) { return ComprobarParticipacio(); });
  for (TPBEditEx* e : {nom, plantilla, facturacio, participacio})
    connect(e, &TPBEditEx::entrado, this, [this, e] { AyudaPrimerAccionista(e, e->HelpContext()); });
  setCampoFoco(GroupBox1);
}

void TFCapital::AyudaPrimerAccionista(TPBEditEx* campo, int numero) {
  // Help opens only while the grid has a single data row whose column 1 is empty, and only for an
  // empty field with a help number; 20 gives ajuda20.rvf.
  if (!grid || numero <= 0 || grid->RowCount() != 2 || !grid->Cells(1, 1).isEmpty() || !campo->text().isEmpty())
    return;
  const QString fichero = QStringLiteral("ajuda%1.rvf").arg(numero);
  if (!ExisteAyuda(fichero)) return;
  TFAyuda00 ayuda(this);
  ayuda.CargarAyuda(295, 350, fichero);
  EjecutarModal(ayuda);
}

// With rows of 40 and 35, typing 30 in a new row gives 105; changing the 35 to 30 gives 70,
// because the old value is left out.
double TFCapital::CalculaParticipacio() const {
  double total = Real(participacio->text());
  if (grid) {
    for (int f = 1; f < grid->RowCount(); ++f) {
      if (grid->Cells(3, f).isEmpty()) continue;
      if (modoEdicion == 1 && f == fila) continue;  // the row being edited
      total += Real(grid->Cells(3, f));
    }
  }
  // Going through text and back compares the sum at the precision of that text, not with its raw
  // binary remainder.
  return total > 0 ? Real(RealATexto(total)) : 0;
}

ResultadoSalida TFCapital::ComprobarParticipacio() {
  if (!participacio->text().isEmpty()) {
    QString m;
    if (!vPorcentaje(participacio->text(), m)) {
      QString texto;
      try {
        texto = ObtenerMensajeError(m, QStringLiteral("cat"));
      } catch (const std::exception&) {
        texto = m;
      }
      return ResultadoSalida::Rechazar(texto);
    }
    participacio->setText(ImporteATexto(Real(participacio->text())));
  }
  if (CalculaParticipacio() > 100)
    return ResultadoSalida::Rechazar(QStringLiteral("No pot superar el 100% de la participació."));
  return ResultadoSalida::Aceptar();
}

void TFCapital::AceptarExecute() {
  // Needed before the focus step, since the exit checks let empty fields pass.
  if (!Requeridos({{nom, nom->NombreCampo()},
                   {plantilla, plantilla->NombreCampo()},
                   {facturacio, facturacio->NombreCampo()},
                   {participacio, participacio->NombreCampo()}}))
    return;
  if (!PasoFoco(GroupBox1)) return;
  if (!EscribirActual()) return;
  if (modoEdicion == 0) {
    // The row just filled stays and a new one becomes current: after filling row 1 of a two-row
    // grid there are three rows and row 2 is next.
    if (grid->RowCount() > 1 && !grid->Cells(1, 1).isEmpty()) grid->setRowCount(grid->RowCount() + 1);
    grid->setRow(grid->RowCount() - 1);
    grid->viewport()->update();
    VaciarCampos();
    nom->setFocus(Qt::OtherFocusReason);
    return;
  }
  aceptado = true;
  accept();
  grid->viewport()->update();
}

// Replaces the base's row height adjustment with a plain repaint.
void TFCapital::TrasCancelar() {
  if (grid) grid->viewport()->update();
}

}  // namespace vorda
