/*
 * Runs a child program to its end while keeping the application's event loop alive, reads whole
 * files and locates the shared data and font folders. A run prepares the child's process group
 * before the program starts, waits in short steps, then collects output and exit state into one
 * result. The font lookup builds on the data folder lookup unless the environment overrides it.
 */
#include "foundation/UUtilShell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace vorda {
namespace {

// Kills the child's whole process group (it leads its own, see below), then the child.
void matar(QProcess& p) {
  // The negative pid addresses the whole group, so grandchildren die too. The final wait lets
  // QProcess collect the dead child and its last output.
  const qint64 pid = p.processId();
  if (pid > 0) ::kill(-pid_t(pid), SIGKILL);
  p.kill();
  p.waitForFinished(5000);
}

}  // namespace

ResultadoEjecucion EjecutarYEsperar(const QString& programa, const QStringList& argumentos,
                                    const QString& carpeta, ModoVentana modo,
                                    const OpcionesEspera& opciones) {
  QProcess p;
  p.setProgram(programa);
  p.setArguments(argumentos);
  if (!carpeta.isEmpty()) p.setWorkingDirectory(carpeta);
  Q_UNUSED(modo);
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.setStandardInputFile(QProcess::nullDevice());
  // Its own process group, so that a cancelled wait ends whatever the program started;
  // and it dies with us: a program killed while it waited leaves no child working on.
  const pid_t padre = ::getpid();
  p.setChildProcessModifier([padre] {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != padre) ::_exit(127);
  });
  // With a missing working folder nothing is started, so the wait below fails at once and both
  // cases end in the same exception.
  if (carpeta.isEmpty() || QFileInfo(carpeta).isDir()) p.start();
  if (!p.waitForStarted(-1)) throw ErrorEjecucion("Error ejecutando comando.");

  ResultadoEjecucion r;
  const int paso = opciones.pasoMs > 0 ? opciones.pasoMs : 100;
  const QDeadlineTimer limite =
      opciones.limiteMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(opciones.limiteMs);
  while (p.state() != QProcess::NotRunning) {
    if (p.waitForFinished(paso)) break;
    // A false result from the wait can also mean that the process has already ended, so the state
    // is checked before a cancel or timeout is considered.
    if (p.state() == QProcess::NotRunning) break;
    QCoreApplication::processEvents();
    // Cancelling is asked before the limit is checked, so it wins when both apply in the same
    // step.
    if (opciones.cancelar && opciones.cancelar()) {
      r.fin = FinEjecucion::Cancelado;
      break;
    }
    if (limite.hasExpired()) {
      r.fin = FinEjecucion::Agotado;
      break;
    }
  }
  if (r.fin != FinEjecucion::Terminado) matar(p);
  r.salida = p.readAllStandardOutput();
  r.errores = p.readAllStandardError();
  r.interrumpido = p.exitStatus() == QProcess::CrashExit || r.fin != FinEjecucion::Terminado;
  r.codigoSalida = p.exitCode();
  return r;
}

QByteArray LeerFichero(const QString& nombre) {
  // The reader's own message is replaced, so callers see one fixed text with the file name.
  try {
    return LeerArchivoEntero(nombre);
  } catch (const ErrorFichero&) {
    throw ErrorFichero(("Error leyendo archivo: " + nombre).toStdString());
  }
}

QString DirectorioWindows() {
  const QStringList dirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
  for (QString d : dirs) {
    while (d.size() > 1 && d.endsWith(QLatin1Char('/'))) d.chop(1);
    if (QFileInfo(d + QStringLiteral("/fonts")).isDir()) return d;
  }
  return QStringLiteral("/usr/share");
}

QString DirectorioFuentes() {
  QString propio = qEnvironmentVariable("VORDA_FONTS_DIR");
  if (!propio.isEmpty()) {
    if (!propio.endsWith(QLatin1Char('/'))) propio += QLatin1Char('/');
    return propio;
  }
  return DirectorioWindows() + QStringLiteral("/fonts/");
}

}  // namespace vorda
