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

// Throws ErrorFichero with a Catalan message when the file cannot be read.
QByteArray LeerArchivoEntero(const QString& ruta);

// Throws ErrorFichero when the file cannot be written; the old file then stays intact.
void EscribirArchivoAtomico(const QString& ruta, const QByteArray& contenido);

}  // namespace vorda
