// Hooks for the functions the main window calls that live in parts of the program not
// built yet, or in libraries that sit above the shell (the application form and the
// exchange, which themselves use the shell and so cannot be called from here).
//
// Each hook starts as a placeholder that tells the user, in a Catalan information box,
// that the function is not available yet, and does nothing else: no placeholder reports
// success. The program's main (or the library that brings the function) puts the real
// one in place at start:
//
//   vorda::AccionesPendientes().obtenerCodigo = [] { return vorda::ObtenerCodigo(); };
//
// An empty function counts as the placeholder, so a hook can be reset with {}.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vorda {

class TFSolicitud;

struct TAccionesPendientes {
  // "Panell de control": shows the list of applications modally and frees it.
  // Unset: the list itself (MostrarPanelSolicitudes, UPanel.h).
  std::function<void(QWidget* padre)> mostrarListaSolicitudes;
  // "Nova": the new-application dialog; on OK, the list of applications so the user
  // can open the new one. Unset: NuevaSolicitudYPanel (UPanel.h).
  std::function<void(QWidget* padre)> nuevaSolicitud;
  // "Configuració": the configuration panel of the system check, created for the use
  // and freed after it.
  std::function<void(QWidget* padre)> configuracionCentral;
  // The consent window before the code request: true when the user accepted.
  std::function<bool(QWidget* padre)> confirmarObtencionCodigo;
  // The code request for the active application window: 1 when a code was obtained.
  std::function<int()> obtenerCodigo;
  // The submission of the active application window.
  std::function<void()> procesarSolicitud;
  // Hides the registration code shown in the window.
  std::function<void(TFSolicitud* ventana)> ocultarCodigoRegistro;
  // The window that shows why the code request failed (and offers the provisional print).
  std::function<void(TFSolicitud* ventana)> mostrarErrorCodigo;
};

TAccionesPendientes& AccionesPendientes();

// The information box of a function not available yet, naming it.
void AvisarNoDisponible(QWidget* padre, const QString& funcion);
QString TextoNoDisponible(const QString& funcion);

// The calls the main window makes: the installed function, else the placeholder.
void MostrarListaSolicitudes(QWidget* padre);
void NuevaSolicitud(QWidget* padre);
void ConfiguracionCentral(QWidget* padre);
bool ConfirmarObtencionCodigo(QWidget* padre);  // placeholder: false (nothing requested)
int ObtenerCodigoSolicitud(QWidget* padre);     // placeholder: 0 (no code)
void ProcesarSolicitudActiva(QWidget* padre);
void OcultarCodigoRegistro(TFSolicitud* ventana);  // placeholder: empties the code label
void MostrarErrorCodigo(TFSolicitud* ventana);

}  // namespace vorda
