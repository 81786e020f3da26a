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
  if (!f.open(QIODevice::WriteOnly))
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
