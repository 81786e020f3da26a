#include "shell/UOperacionesSolicitud.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/document/FicheroDatos.h"
#include "shell/document/UConstantes.h"

namespace vorda {

// ---------------------------------------------------------------------------------------
// Names

bool CaracterRechazadoNombre(QChar c) {
  switch (c.unicode()) {
    case u'"': case u'/': case u':': case u'<': case u'>': case u'?': case u'\\': case u'|':
      return true;
    default:
      return false;
  }
}

static bool esControl(QChar c) {
  return c.unicode() < 0x20 || c.category() == QChar::Other_Control ||
         c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

QString MotivoNombreNoValido(const QString& nombre) {
  if (nombre.isEmpty()) return QStringLiteral(u"El nom de la sol·licitud no pot estar buit.");
  if (nombre.startsWith(u'.'))
    return QStringLiteral(u"El nom de la sol·licitud no pot començar per un punt.");
  for (QChar c : nombre) {
    if (CaracterRechazadoNombre(c))
      return QStringLiteral(
          u"El nom de la sol·licitud no pot contenir cap d'aquests caràcters: \" / : < > ? \\ |");
    if (esControl(c))
      return QStringLiteral(u"El nom de la sol·licitud no pot contenir caràcters de control.");
  }
  return QString();
}

QString RecortarNombre(const QString& texto) {
  auto blanco = [](QChar c) { return c.unicode() <= 0x20 || c.isSpace() || esControl(c); };
  qsizetype i = 0, j = texto.size();
  while (i < j && blanco(texto.at(i))) ++i;
  while (j > i && blanco(texto.at(j - 1))) --j;
  return texto.mid(i, j - i);
}

// ---------------------------------------------------------------------------------------
// Paths

QString SinBarraFinal(const QString& ruta) {
  QString r = QDir::cleanPath(QDir::fromNativeSeparators(ruta));
  while (r.size() > 1 && r.endsWith(u'/')) r.chop(1);
  return r;
}

QString RutaResuelta(const QString& ruta) {
  if (ruta.isEmpty()) return QString();
  QString r = SinBarraFinal(QFileInfo(ruta).absoluteFilePath());
  QStringList resto;
  // Walk up to the deepest part that exists (a dangling link does not count).
  while (!QFileInfo::exists(r)) {
    const QFileInfo fi(r);
    const QString padre = fi.absolutePath();
    if (padre == r) break;
    resto.prepend(fi.fileName());
    r = padre;
  }
  QString base = QFileInfo(r).canonicalFilePath();
  if (base.isEmpty()) base = r;
  for (const QString& parte : resto) {
    if (parte == QLatin1String(".")) continue;
    if (parte == QLatin1String("..")) {
      base = QFileInfo(base).absolutePath();
      continue;
    }
    base = (base.endsWith(u'/') ? base : base + u'/') + parte;
  }
  return base;
}

static bool dentro(const QString& hijo, const QString& padre) {
  if (padre.isEmpty() || hijo.isEmpty()) return false;
  const QString p = padre.endsWith(u'/') ? padre : padre + u'/';
  return hijo.startsWith(p) && hijo.size() > p.size();
}

bool RutasSolapadas(const QString& a, const QString& b) {
  const QString ra = RutaResuelta(a), rb = RutaResuelta(b);
  if (ra.isEmpty() || rb.isEmpty()) return false;
  return ra == rb || dentro(ra, rb) || dentro(rb, ra);
}

bool RutaDentroDe(const QString& ruta, const QString& carpeta) {
  return dentro(RutaResuelta(ruta), RutaResuelta(carpeta));
}

bool DirectamenteEnSolicitudes(const QString& ruta) {
  const QString limpia = SinBarraFinal(QFileInfo(ruta).absoluteFilePath());
  const QFileInfo fi(limpia);
  if (!NombreSolicitudValido(fi.fileName())) return false;
  const QString carpeta = QFileInfo(ObtenerRutaSolicitudes()).canonicalFilePath();
  if (carpeta.isEmpty()) return false;
  return QFileInfo(fi.absolutePath()).canonicalFilePath() == carpeta;
}

bool ExisteEntrada(const QString& ruta) {
  const QFileInfo fi(SinBarraFinal(ruta));
  return fi.exists() || fi.isSymLink();
}

bool EsCarpetaReal(const QString& ruta) {
  const QFileInfo fi(SinBarraFinal(ruta));
  return fi.isDir() && !fi.isSymLink();
}

// ---------------------------------------------------------------------------------------
// Whole folders

static constexpr QDir::Filters kTodo =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

bool BorrarArbol(const QString& ruta) {
  const QString r = SinBarraFinal(ruta);
  const QFileInfo fi(r);
  if (!fi.exists() && !fi.isSymLink()) return true;
  if (fi.isSymLink() || !fi.isDir()) return QFile::remove(r);
  bool ok = true;
  const QDir d(r);
  for (const QFileInfo& e : d.entryInfoList(kTodo)) ok = BorrarArbol(e.absoluteFilePath()) && ok;
  return QDir().rmdir(r) && ok;
}

static bool copiar(const QString& destino, const QString& origen) {
  if (!QDir().mkdir(destino)) return false;
  bool ok = true;
  for (const QFileInfo& e : QDir(origen).entryInfoList(kTodo)) {
    const QString a = destino + u'/' + e.fileName();
    if (e.isSymLink()) continue;
    if (e.isDir())
      ok = copiar(a, e.absoluteFilePath()) && ok;
    else if (e.isFile())
      ok = QFile::copy(e.absoluteFilePath(), a) && ok;
  }
  return ok;
}

int CopiarArbol(const QString& destino, const QString& origen) {
  const QString o = SinBarraFinal(origen), d = SinBarraFinal(destino);
  if (!QFileInfo(o).isDir() || ExisteEntrada(d) || RutasSolapadas(o, d)) return 1;
  return copiar(d, RutaResuelta(o)) ? 0 : 1;
}

// ---------------------------------------------------------------------------------------
// Listing and naming

void BuscarFicheros(const QString& carpeta, const QString& mascara, bool recursivo,
                    QStringList& lista) {
  const QString c = carpeta.endsWith(u'/') ? carpeta : carpeta + u'/';
  const QDir d(c);
  if (recursivo) {
    for (const QFileInfo& e :
         d.entryInfoList({QStringLiteral("*")}, QDir::Dirs | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDir::Name))
      BuscarFicheros(c + e.fileName(), mascara, true, lista);
  }
  for (const QFileInfo& e : d.entryInfoList({mascara},
                                            QDir::Files | QDir::Hidden | QDir::System |
                                                QDir::CaseSensitive | QDir::NoDotAndDotDot,
                                            QDir::Name))
    lista << c + e.fileName();
}

void QuitarRutaYExtension(QStringList& lista) {
  for (QString& e : lista) {
    if (e.isEmpty()) continue;
    e = e.mid(e.lastIndexOf(u'/') + 1);
    e.chop(4);
  }
}

QString NombreCopia(const QString& nombre) {
  QString d = QStringLiteral("Copia de ") + nombre;
  for (int k = 2; QFileInfo::exists(RutaFicheroSolicitud(d)) || QFileInfo(RutaFicheroSolicitud(d)).isSymLink(); ++k)
    d = QStringLiteral("Copia (%1) de ").arg(k) + nombre;
  return d;
}

}  // namespace vorda
