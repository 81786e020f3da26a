// The registry reader of the program, on a platform without a registry: it answers the
// few keys the program asks from a table built out of our own locations.
//
// Local machine:
//   SOFTWARE\JavaSoft                                  present when a Java runtime is found
//   SOFTWARE\JavaSoft\Java Runtime Environment         subkeys: the versions found;
//                                                      "CurrentVersion": the one in use
//   SOFTWARE\JavaSoft\Java Runtime Environment\<ver>   "JavaHome": its folder (java is
//                                                      JavaHome + "/bin/java");
//                                                      "JavaExe": the executable itself
//   SOFTWARE\JavaSoft\Java Development Kit[\<ver>]     the same for runtimes with javac
//   SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\AcroRd32.exe
//                                                      present when the desktop has a PDF
//                                                      viewer: default value its executable,
//                                                      "Path" its folder with a trailing '/'
// Runtimes are looked for in $JAVA_HOME, then the "java" of $PATH, then every
// <jvm folder>/*/bin/java (jvm folders: $VORDA_JVM_DIRS, ':'-separated, else /usr/lib/jvm).
// The PDF viewer is the desktop's default handler of application/pdf (xdg-mime, run with
// an argument vector), else the first known viewer found in $PATH.
// Key paths compare without regard to case, with '\' or '/' as separators.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace vorda {

enum class RaizRegistro { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// Where the table looks. DelEntorno() reads the environment at the time of the call;
// tests build their own.
struct UbicacionesSistema {
  QString javaHome;                 // $JAVA_HOME
  QStringList path;                 // $PATH
  QStringList carpetasJvm;          // $VORDA_JVM_DIRS or /usr/lib/jvm
  QStringList carpetasAplicaciones; // the folders of .desktop files (XDG applications)
  static UbicacionesSistema DelEntorno();
};

struct RuntimeJava {
  QString version;     // from the runtime's "release" file, else its folder name, else "0"
  QString carpeta;     // its home folder, no trailing '/'
  QString ejecutable;  // carpeta + "/bin/java"
  bool kit = false;    // has bin/javac
};

// Every runtime found, without repeats, in the order of the search ($JAVA_HOME, $PATH,
// the jvm folders by name). Empty when there is none.
QList<RuntimeJava> BuscarRuntimesJava(const UbicacionesSistema& u = UbicacionesSistema::DelEntorno());
// The executable of the runtime of greatest version (numeric comparison); "" when none.
QString BuscarEjecutableJava(const UbicacionesSistema& u = UbicacionesSistema::DelEntorno());
// The executable of the desktop's PDF viewer; "" when there is none.
QString BuscarVisorPDF(const UbicacionesSistema& u = UbicacionesSistema::DelEntorno());

// Whether the key exists.
bool ExisteClaveRegistro(RaizRegistro raiz, const QString& clave,
                         const UbicacionesSistema& u = UbicacionesSistema::DelEntorno());

// Puts the value's data (a text) into valor; leaves valor unchanged when the key or the
// value does not exist. An empty name reads the key's default value.
void LeerValorRegistro(RaizRegistro raiz, const QString& clave, const QString& nombre,
                       QVariant& valor,
                       const UbicacionesSistema& u = UbicacionesSistema::DelEntorno());
// The same as a result: an invalid QVariant when nothing was read.
QVariant LeerValorRegistro(RaizRegistro raiz, const QString& clave, const QString& nombre,
                           const UbicacionesSistema& u = UbicacionesSistema::DelEntorno());

// The names of the key's subkeys, or nullopt when the key does not exist or has none.
std::optional<QStringList> ListarSubclaves(RaizRegistro raiz, const QString& clave,
                                           const UbicacionesSistema& u = UbicacionesSistema::DelEntorno());

}  // namespace vorda
