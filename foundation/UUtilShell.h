// Starting a program and waiting for it, whole-file reads and the system folders.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "foundation/UFicheros.h"

namespace vorda {

// "Error ejecutando comando." when the program cannot be started.
class ErrorEjecucion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the started program's window should appear. On this platform a program's window
// is its own business, so the mode changes nothing; the console output is always kept
// in the result, never mixed into ours.
enum class ModoVentana { Normal, Oculta, Minimizada, Maximizada };

struct OpcionesEspera {
  // Overall limit of the wait in milliseconds; negative (the default) waits for ever.
  int limiteMs = -1;
  // Asked after every step of the wait; true stops it. The child is then killed.
  std::function<bool()> cancelar;
  // Length of one step, after which pending events are processed.
  int pasoMs = 100;
};

enum class FinEjecucion { Terminado, Cancelado, Agotado };

struct ResultadoEjecucion {
  FinEjecucion fin = FinEjecucion::Terminado;
  int codigoSalida = -1;     // only meaningful when fin is Terminado and !interrumpido
  bool interrumpido = false; // ended by a signal (or killed by us)
  QByteArray salida;         // the child's standard output
  QByteArray errores;        // and its standard error
};

// Starts programa with the arguments (an argument vector: nothing goes through a shell)
// in carpeta (empty: ours) and waits for it to end in steps of OpcionesEspera::pasoMs,
// processing the application's pending events after each step, so windows repaint and
// user input is handled meanwhile. With a limit or a cancel function, a wait that is cut
// short kills the program and everything it started in its process group, then returns
// Agotado or Cancelado. Throws ErrorEjecucion("Error ejecutando comando.") when the
// program cannot be started (missing, not executable, no such working folder).
ResultadoEjecucion EjecutarYEsperar(const QString& programa, const QStringList& argumentos,
                                    const QString& carpeta = {},
                                    ModoVentana modo = ModoVentana::Normal,
                                    const OpcionesEspera& opciones = {});

// The whole file. Throws ErrorFichero("Error leyendo archivo: " + nombre).
QByteArray LeerFichero(const QString& nombre);

// The system's shared data folder (the one whose "fonts" folder holds the system fonts),
// without a trailing '/': the first folder of XDG_DATA_DIRS that has a "fonts" folder,
// else "/usr/share".
QString DirectorioWindows();
// The system fonts folder with a trailing '/': $VORDA_FONTS_DIR when set, else
// DirectorioWindows() + "/fonts/".
QString DirectorioFuentes();

}  // namespace vorda
