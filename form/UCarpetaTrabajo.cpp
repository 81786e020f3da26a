/*
 * Finds and deletes the files of an application's work folder other than the one to keep. Both
 * public functions resolve the folder through CarpetaSegura, whose empty result means hands off.
 * PodarCarpetaTrabajo takes its list from ArchivosSobrantes and checks each entry again before
 * removing it.
 */
#include "form/UCarpetaTrabajo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/document/FicheroDatos.h"
#include "shell/document/UConstantes.h"

namespace vorda::zek {

namespace {

bool NombreArchivoSimple(const QString& n) {
  return !n.contains(u'/') && !n.contains(u'\\') && !n.contains(QChar(0)) && n != QLatin1String(".") &&
         n != QLatin1String("..");
}

// The work folder's resolved path, or empty when it must not be touched.
QString CarpetaSegura(const QString& nombreSolicitud) {
  if (!NombreSolicitudValido(nombreSolicitud)) return {};
  QString carpeta;
  try {
    carpeta = RutaCarpetaSolicitud(nombreSolicitud);
  } catch (...) {
    return {};
  }
  const QFileInfo fi(carpeta);
  if (!fi.exists() || !fi.isDir()) return {};
  const QString resuelta = fi.canonicalFilePath();
  const QString base = QFileInfo(ObtenerRutaSolicitudes()).canonicalFilePath();
  if (resuelta.isEmpty() || base.isEmpty()) return {};
  // Only a direct child of the applications folder passes. With base "/s", "/s/a" is accepted and
  // "/s/a/b" is not, nor is a link that resolves elsewhere.
  if (QFileInfo(resuelta).dir().canonicalPath() != base || resuelta == base) return {};
  return resuelta;
}

}  // namespace

QStringList ArchivosSobrantes(const QString& nombreSolicitud, const QString& conservar) {
  // A name with a path in it could match no entry, so the file meant to be kept would be listed
  // too; nothing is listed instead.
  if (!conservar.isEmpty() && !NombreArchivoSimple(conservar)) return {};
  const QString carpeta = CarpetaSegura(nombreSolicitud);
  if (carpeta.isEmpty()) return {};
  QStringList r;
  const QDir d(carpeta);
  const auto entradas =
      d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& f : entradas) {
    if (f.isSymLink() || !f.isFile()) continue;
    if (f.fileName() == conservar) continue;
    r << f.fileName();
  }
  return r;
}

int PodarCarpetaTrabajo(const QString& nombreSolicitud, const QString& conservar) {
  const QStringList sobrantes = ArchivosSobrantes(nombreSolicitud, conservar);
  if (sobrantes.isEmpty()) return 0;
  const QString carpeta = CarpetaSegura(nombreSolicitud);
  int n = 0;
  for (const QString& s : sobrantes) {
    const QString ruta = carpeta + u'/' + s;
    // Looked at again right before the deletion: a file turned into a link meanwhile stays.
    const QFileInfo f(ruta);
    if (f.isSymLink() || !f.isFile()) continue;
    // A file that cannot be removed is left uncounted and the loop goes on, so the result can be
    // lower than the number listed.
    if (QFile::remove(ruta)) ++n;
  }
  return n;
}

}  // namespace vorda::zek
