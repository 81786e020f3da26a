/*
 * Finds the list files under the program folder, deciphers them in memory and cuts their text into
 * lines and fields. A reader calls LeerListadoCifrado, which gets its path from RutaListado, then
 * passes the bytes to LineasListado and each line to PartirEnTab. Failures to find or decipher a
 * file leave as ErrorListado, whatever standard exception lay beneath.
 */
#include "dialogs/UListas.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/UCodepage.h"
#include "foundation/UProgramFolder.h"
#include "foundation/UTCrypto.h"

namespace vorda {

namespace {

// The entry of that name in the folder: an exact match, else the first one that differs
// only in letter case (sorted, so the choice is the same on every run).
QString BuscarSinMayusculas(const QString& carpeta, const QString& nombre, QDir::Filters f) {
  QDir d(carpeta);
  // This test accepts an entry of any kind; the filter applies only to the search below.
  // LeerListadoCifrado therefore checks isFile itself.
  if (QFileInfo::exists(d.filePath(nombre))) return nombre;
  const QStringList todos = d.entryList(f | QDir::Hidden, QDir::Name);
  for (const QString& e : todos)
    if (e.compare(nombre, Qt::CaseInsensitive) == 0) return e;
  return {};
}

}  // namespace

QString CarpetaListados() {
  const QString base = CarpetaPrograma();
  const QString hallada =
      BuscarSinMayusculas(base, QStringLiteral("Llistats"), QDir::Dirs | QDir::NoDotAndDotDot);
  return base + (hallada.isEmpty() ? QStringLiteral("Llistats") : hallada) + u'/';
}

QString RutaListado(const QString& archivo) {
  // Both separators and the dot names are refused, so that the result stays a direct entry of the
  // lists folder.
  if (archivo.isEmpty() || archivo.contains(u'/') || archivo.contains(u'\\') ||
      archivo == QLatin1String(".") || archivo == QLatin1String(".."))
    throw ErrorListado(QStringLiteral("El nom de llista \"%1\" no és vàlid.").arg(archivo).toStdString());
  const QString carpeta = CarpetaListados();
  const QString hallado = BuscarSinMayusculas(carpeta, archivo, QDir::Files);
  return carpeta + (hallado.isEmpty() ? archivo : hallado);
}

QByteArray LeerListadoCifrado(const QString& archivo) {
  const QString ruta = RutaListado(archivo);
  if (!QFileInfo(ruta).isFile())
    throw ErrorListado(QStringLiteral("No s'ha trobat la llista %1 (%2). Torneu a instal·lar "
                                      "l'aplicació.")
                           .arg(archivo, QDir::toNativeSeparators(ruta))
                           .toStdString());
  try {
    return LeerArchivoCifrado(ruta);
  } catch (const std::exception& e) {
    throw ErrorListado(QStringLiteral("No s'ha pogut llegir la llista %1 (%2): %3")
                           .arg(archivo, QDir::toNativeSeparators(ruta),
                                QString::fromUtf8(e.what()))
                           .toStdString());
  }
}

QStringList LineasListado(const QByteArray& plano) {
  QStringList lineas;
  qsizetype inicio = 0;
  const qsizetype n = plano.size();
  while (inicio < n) {
    qsizetype fin = plano.indexOf('\n', inicio);
    qsizetype siguiente;
    if (fin < 0) {
      fin = n;
      siguiente = n;
    } else {
      siguiente = fin + 1;
    }
    qsizetype corte = fin;
    // The CR belongs to the line ending; the test against inicio keeps an empty line from reading
    // before its own start. In "a\r\nb" the first pass has fin 2 and corte 1, giving "a", and the
    // second finds no LF and takes "b" up to the end.
    if (corte > inicio && plano.at(corte - 1) == '\r') --corte;
    lineas.append(win1252::decode(QByteArrayView(plano.constData() + inicio, corte - inicio)));
    inicio = siguiente;
  }
  return lineas;
}

void PartirEnTab(const QString& linea, QString& codigo, QString& descripcion) {
  const qsizetype tab = linea.indexOf(u'\t');
  codigo = tab < 0 ? QString() : linea.left(tab);
  descripcion = tab < 0 ? linea : linea.mid(tab + 1);
}

QString MayusculasListado(const QString& texto) { return texto.toUpper(); }

}  // namespace vorda
