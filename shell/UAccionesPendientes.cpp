/*
 * Routes the main window's requests through one shared table of replaceable functions. Each
 * wrapper looks up its own entry at call time; an installed function takes over completely, and
 * its result, if it has one, is passed on. With an empty entry, the list, new-application and
 * configuration calls open the shell's own windows, while the code request, its consent, the
 * submission and the code error only show an information box.
 */
#include "shell/UAccionesPendientes.h"

#include <QLabel>

#include "foundation/components/UDialogos.h"
#include "shell/UPanel.h"
#include "shell/UFConfcentral.h"
#include "shell/document/UFSolicitud.h"

namespace vorda {

TAccionesPendientes& AccionesPendientes() {
  // Built on the first call, so a hook can be installed even during static initialisation. The
  // table is returned by reference and shared by all callers.
  static TAccionesPendientes a;
  return a;
}

QString TextoNoDisponible(const QString& funcion) {
  return QStringLiteral("La funció \"") + funcion +
         QStringLiteral("\" encara no està disponible en aquesta versió del programa.");
}

void AvisarNoDisponible(QWidget* padre, const QString& funcion) {
  MensajeInformacion(padre, QString(), TextoNoDisponible(funcion));
}

void MostrarListaSolicitudes(QWidget* padre) {
  // f refers to the table's own entry, not a copy, so a hook must not reassign its entry while it
  // runs.
  if (const auto& f = AccionesPendientes().mostrarListaSolicitudes) return f(padre);
  MostrarPanelSolicitudes(padre);
}

void NuevaSolicitud(QWidget* padre) {
  if (const auto& f = AccionesPendientes().nuevaSolicitud) return f(padre);
  NuevaSolicitudYPanel(padre);
}

void ConfiguracionCentral(QWidget* padre) {
  if (const auto& f = AccionesPendientes().configuracionCentral) return f(padre);
  // The configuration panel, made for this use and freed after it.
  TFConfcentral panel(padre);
  EjecutarModal(panel);
}

bool ConfirmarObtencionCodigo(QWidget* padre) {
  if (const auto& f = AccionesPendientes().confirmarObtencionCodigo) return f(padre);
  AvisarNoDisponible(padre, QStringLiteral("Obtenir Codi MIRVA"));
  return false;
}

int ObtenerCodigoSolicitud(QWidget* padre) {
  // The hook takes no window; padre serves only as parent of the placeholder's box.
  if (const auto& f = AccionesPendientes().obtenerCodigo) return f();
  AvisarNoDisponible(padre, QStringLiteral("Obtenir Codi MIRVA"));
  return 0;
}

void ProcesarSolicitudActiva(QWidget* padre) {
  if (const auto& f = AccionesPendientes().procesarSolicitud) return f();
  AvisarNoDisponible(padre, QStringLiteral("Presentar la sol·licitud"));
}

void OcultarCodigoRegistro(TFSolicitud* ventana) {
  if (const auto& f = AccionesPendientes().ocultarCodigoRegistro) return f(ventana);
  // What the generic window has of the code: its label, and the main window's "Editar".
  if (ventana && ventana->EtiquetaCodigo()) ventana->EtiquetaCodigo()->clear();
  // Independent of the label: a null window still disables the edit action.
  if (EntornoSolicitudes().habilitarEditar) EntornoSolicitudes().habilitarEditar(false);
}

void MostrarErrorCodigo(TFSolicitud* ventana) {
  if (const auto& f = AccionesPendientes().mostrarErrorCodigo) return f(ventana);
  AvisarNoDisponible(ventana, QStringLiteral("Error a l'obtenir el codi"));
}

}  // namespace vorda
