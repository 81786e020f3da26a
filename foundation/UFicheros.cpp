#include "foundation/UFicheros.h"

#include <QFile>
#include <QSaveFile>

namespace vorda {

QByteArray LeerArchivoEntero(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly))
    throw ErrorFichero(QStringLiteral("No es pot obrir el fitxer \"%1\": %2")
                           .arg(ruta, f.errorString()).toStdString());
  QByteArray data = f.readAll();
  if (f.error() != QFileDevice::NoError)
    throw ErrorFichero(QStringLiteral("No es pot llegir el fitxer \"%1\": %2")
                           .arg(ruta, f.errorString()).toStdString());
  return data;
}

void EscribirArchivoAtomico(const QString& ruta, const QByteArray& contenido) {
  QSaveFile f(ruta);
  f.setDirectWriteFallback(false);
  // Unbuffered: a write error (disk full, size limit) must show in write() itself; a
  // buffered QSaveFile flushes at commit() without noticing a short write and would
  // rename a cut-off file over the old one.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw ErrorFichero(QStringLiteral("No es pot crear el fitxer \"%1\": %2")
                           .arg(ruta, f.errorString()).toStdString());
  if (f.write(contenido) != contenido.size()) {
    const QString err = f.errorString();
    f.cancelWriting();
    throw ErrorFichero(QStringLiteral("No es pot escriure el fitxer \"%1\": %2")
                           .arg(ruta, err).toStdString());
  }
  if (!f.commit())
    throw ErrorFichero(QStringLiteral("No es pot desar el fitxer \"%1\": %2")
                           .arg(ruta, f.errorString()).toStdString());
}

}  // namespace vorda
