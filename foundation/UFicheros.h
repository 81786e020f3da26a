// Whole-file reads and the one way the system writes a file: into a temporary file in
// the same folder, renamed over the old one, so a failure never leaves a cut-off file.
#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace vorda {

class ErrorFichero : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ErrorFichero with a Catalan message when the file cannot be read or is no
// regular file (a FIFO, a device or a folder is never opened: it could block). Without
// seguirEnlaces a symbolic link is refused too, never read through.
QByteArray LeerArchivoEntero(const QString& ruta, bool seguirEnlaces = true);

// Throws ErrorFichero when the file cannot be written; the old file then stays intact.
// The content goes to ".<name>.XXXXXX.vorda-tmp" in the same folder, is synced, renamed
// over the old entry (a link there is replaced, never written through) and the folder
// is synced, so the new name survives a power loss.
void EscribirArchivoAtomico(const QString& ruta, const QByteArray& contenido);

// What stands at the path, the entry itself looked at (a link is a link, never followed).
enum class TipoEntrada { Ninguna, Fichero, Carpeta, Enlace, Especial };
TipoEntrada TipoDeEntrada(const QString& ruta);

// True for the name of such a temporary file.
bool EsTemporalDeEscritura(const QString& nombre);
// Removes the temporary files a killed or crashed write left in the folder (not those
// a running write holds, nor any younger than edadMinima seconds); how many went.
int BorrarTemporalesAbandonados(const QString& carpeta, int edadMinima = 10);

// Marks a work folder as in use for as long as it lives: a locked marker file inside it
// (".en-us"), which the clean-up below respects in any process. Never throws; a marker
// that cannot be made leaves only the age rule to protect the folder.
class TMarcaEnUso {
 public:
  explicit TMarcaEnUso(const QString& carpeta);
  ~TMarcaEnUso();
  TMarcaEnUso(const TMarcaEnUso&) = delete;
  TMarcaEnUso& operator=(const TMarcaEnUso&) = delete;

 private:
  int fd_ = -1;
};
// Removes the sub-folders of a folder of work folders that a killed run left: those whose
// marker no run holds, and unmarked ones, once older than edadMinima seconds; links are
// never followed. How many went.
int BorrarCarpetasAbandonadas(const QString& carpeta, int edadMinima = 10);

}  // namespace vorda
