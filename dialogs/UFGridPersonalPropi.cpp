/*
 * Edits one line of staff cost, where the amount is the product of hours and hourly cost and is
 * never typed. Leaving either number checks it and recomputes the amount. The person is picked
 * from the staff grid that matches the edited budget grid, which fills in the name and post
 * together. Accepting repeats the check on the hours before the row is validated, collected and
 * written.
 */
#include "dialogs/UFGridPersonalPropi.h"

#include <QGroupBox>
#include <QPushButton>

#include "dialogs/UFormularioEditores.h"
#include "dialogs/UGridCopia.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"

namespace vorda {

TFGridPersonalPropi::TFGridPersonalPropi(QWidget* owner)
    : TFEditorFila(owner, QStringLiteral("FGridPersonalPropi"),
                   QStringLiteral("Despeses del personal propi i contractat dedicat al projecte"),
                   QStringLiteral(" Dades de la despesa "), 8) {
  Persona = NuevaEleccion(QStringLiteral("Persona"), QStringLiteral("Nom de la persona:"), QStringLiteral("Btipo"),
                          QStringLiteral("Nom de la persona"), 0);
  CargoPersona = NuevoSoloLectura(QStringLiteral("Cargo"), QStringLiteral("Càrrec que ocupa a l'empresa"), 80,
                                  QStringLiteral("Càrrec que ocupa a l'empresa"), 1);
  Horas = NuevoNumero(QStringLiteral("Horas"), QStringLiteral("Hores dedicades:"), 7,
                      QStringLiteral("Hores dedicades"), 4, TTeclasCampo::Siguiente);
  CosteHoras = NuevoNumero(QStringLiteral("CosteHoras"), QStringLiteral("Cost / hora (€):"), 8,
                           QStringLiteral("Cost / hora (€)"), 5, TTeclasCampo::Aceptar);
  Importe = NuevoSoloLectura(QStringLiteral("Importe"), QStringLiteral("Import (€):"), 15, QString(), 6);
  recerca = NuevaEleccion(QStringLiteral("recerca"), QStringLiteral("Recerca o desenv.:"),
                          QStringLiteral("BitBtnrecerca"), QStringLiteral("Recerca o desenv."), 2);
  nactivitat = NuevaEleccion(QStringLiteral("nactivitat"), QStringLiteral("Activitat:"),
                             QStringLiteral("BitBtnnactivitat"), QStringLiteral("Activitat"), 3);
  for (TPBEditEx* e : {Horas, CosteHoras}) {
    e->setContextMenuPolicy(Qt::NoContextMenu);
    e->setComprobacionSalida([this, e](QWidget*) { return HorasExit(e); });
  }
  BitBtn2 = new QPushButton(QStringLiteral("AJUDA"), GroupBox1);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setAutoDefault(false);
  AgregarFilaFormulario(nullptr, BitBtn2);
  connect(BitBtn2, &QPushButton::clicked, this, &TFGridPersonalPropi::BitBtn2Click);
  connect(Persona->CompoFoco(), &QAbstractButton::clicked, this, &TFGridPersonalPropi::BtipoClick);
  connect(recerca->CompoFoco(), &QAbstractButton::clicked, this, [this] { ElegirRecerca(recerca); });
  connect(nactivitat->CompoFoco(), &QAbstractButton::clicked, this, [this] { ElegirActividad(nactivitat); });
  setCampoFoco(Horas);
}

// 10.5 hours at 20 euros give 210. If either field is empty or cannot be converted, the amount
// shows as "0,00" instead of keeping an old result.
void TFGridPersonalPropi::CalcularImporte() {
  if (Horas->text().isEmpty() || CosteHoras->text().isEmpty()) {
    Importe->setText(QStringLiteral("0,00"));
    return;
  }
  try {
    Importe->setText(ImporteATexto(TextoAReal(Horas->text()) * TextoAReal(CosteHoras->text())));
  } catch (const std::exception&) {
    Importe->setText(QStringLiteral("0,00"));
  }
}

ResultadoSalida TFGridPersonalPropi::HorasExit(TPBEditEx* campo) {
  const ResultadoSalida r = ComprobarNumeroCampo(campo);
  // Emptied before the calculation, so a refused number brings the amount down to zero.
  if (!r.aceptado) campo->clear();
  CalcularImporte();
  return r;
}

// `dpc` and `dpcp` take their people from the form's `per`, and `dpc2` takes them from the frame's
// `perp`. Any other grid, or no form, gives null, and BtipoClick then does nothing.
TStringAlignGrid* TFGridPersonalPropi::RejillaPersonal() const {
  IFormularioEditores* f = Formulario();
  const QString n = NombreRejilla(grid);
  if (!f) return nullptr;
  if (n == QStringLiteral("dpc") || n == QStringLiteral("dpcp")) return f->RejillaFormulario(QStringLiteral("per"));
  if (n == QStringLiteral("dpc2")) return f->RejillaMarco(QStringLiteral("perp"));
  return nullptr;
}

void TFGridPersonalPropi::BtipoClick() {
  TStringAlignGrid* personal = RejillaPersonal();
  if (!personal) return;
  TFGridCopia d;
  d.CopiarGrid(personal, 2);
  if (EjecutarModal(d) != QDialog::Accepted) return;
  // The dialog's row number is used directly as a row of the staff grid, where column 0 is the
  // name and column 1 the post.
  const int f = d.fila;
  Persona->setText(personal->Cells(0, f));
  CargoPersona->setText(personal->Cells(1, f));
}

void TFGridPersonalPropi::BitBtn2Click() { MostrarAyuda(QStringLiteral("Ajuda42.rvf"), 250, 300); }

void TFGridPersonalPropi::AceptarExecute() {
  if (!PasoFoco(Horas)) return;
  // The amount always comes from the final values.
  const ResultadoSalida r = HorasExit(Horas);
  // A refusal puts the focus back on the hours and stops before anything is collected, so the grid
  // is untouched.
  if (!r.aceptado) {
    Horas->setFocus(Qt::OtherFocusReason);
    if (!r.mensaje.isEmpty()) Mensaje(r.mensaje);
    return;
  }
  // The order matters: validation needs the fields still filled, and writing needs the values that
  // RecogerFila has collected.
  if (!ValidarFila()) return;
  RecogerFila();
  if (!EscribirFila()) return;
  // Only mode 1 closes the dialog. Otherwise it stays open for another row.
  if (modoEdicion == 1) accept();
}

}  // namespace vorda
