/*
 * Carries out the file work on applications, each of which is a data file plus an optional work
 * folder of the same name. The operations first check names, file kinds and resolved paths, then
 * handle the data file, and the work folder last. The path helpers decide what may be touched, and
 * the tree helpers copy or delete whole folders. Apart from constant texts, the only state is what
 * is on disk, so the checks hold only as long as the disk does not change between them and the
 * action. Standard exceptions raised while an operation works end up as a failed result.
 */
#include "shell/UOperacionesSolicitud.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

#include "foundation/UFicheros.h"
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

// The category test adds DEL and the range 0x80 to 0x9F to the codes below 0x20, and the last two
// tests add U+2028 and U+2029. A plain space is no control character, so names may contain it.
static bool esControl(QChar c) {
  return c.unicode() < 0x20 || c.category() == QChar::Other_Control ||
         c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

// The first rule broken gives the message: ".a/b" is refused for its dot, not for the slash.
// Nothing is trimmed here; that is the work of RecortarNombre.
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

// Narrows the range [i, j) from both ends, leaving blanks inside the name alone. With two spaces,
// "ab" and a tab, i ends at 2 and j at 4, which gives "ab". A text of blanks only ends with i == j
// and gives an empty name, which MotivoNombreNoValido refuses.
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
  // Stops at one character so that the root "/" does not become an empty path.
  QString r = QDir::cleanPath(QDir::fromNativeSeparators(ruta));
  while (r.size() > 1 && r.endsWith(u'/')) r.chop(1);
  return r;
}

// Example: for "/data/lnk/x/y", where lnk points to "/srv" and x does not exist, the walk stops at
// "/data/lnk" with x and y set aside, and the result is "/srv/x/y".
QString RutaResuelta(const QString& ruta) {
  // An empty path stays empty, and dentro and RutasSolapadas answer false for it.
  if (ruta.isEmpty()) return QString();
  QString r = SinBarraFinal(QFileInfo(ruta).absoluteFilePath());
  QStringList resto;
  // Walk up to the deepest part that exists (a dangling link does not count).
  while (!QFileInfo::exists(r)) {
    const QFileInfo fi(r);
    const QString padre = fi.absolutePath();
    // The root is its own parent; without this test the loop would not end when not even the root
    // exists.
    if (padre == r) break;
    // The walk goes from the last part upwards, so prepending keeps the parts in their path order.
    resto.prepend(fi.fileName());
    r = padre;
  }
  QString base = QFileInfo(r).canonicalFilePath();
  // canonicalFilePath is empty for a path that does not exist, so the unresolved path is used
  // instead.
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

// Compares text only, so both paths must already be resolved. The added slash keeps "/a/bc" from
// counting as inside "/a/b", and the size test excludes the folder itself.
static bool dentro(const QString& hijo, const QString& padre) {
  if (padre.isEmpty() || hijo.isEmpty()) return false;
  const QString p = padre.endsWith(u'/') ? padre : padre + u'/';
  return hijo.startsWith(p) && hijo.size() > p.size();
}

// Both sides are resolved first, so two spellings of one place, for instance through a link,
// compare as equal.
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
  // Without this test a missing applications folder and a missing parent would both resolve to an
  // empty text and compare as equal.
  if (carpeta.isEmpty()) return false;
  return QFileInfo(fi.absolutePath()).canonicalFilePath() == carpeta;
}

bool ExisteEntrada(const QString& ruta) {
  const QFileInfo fi(SinBarraFinal(ruta));
  // exists() follows links and is false for a dangling one, hence the second test. Callers rely on
  // it to treat such a name as taken.
  return fi.exists() || fi.isSymLink();
}

bool EsCarpetaReal(const QString& ruta) {
  const QFileInfo fi(SinBarraFinal(ruta));
  // isDir() is also true for a link to a folder, so the link has to be excluded explicitly.
  return fi.isDir() && !fi.isSymLink();
}

// ---------------------------------------------------------------------------------------
// Whole folders

static constexpr QDir::Filters kTodo =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Works depth first, because rmdir removes only empty folders. It goes on after a failure and
// deletes as much as it can, and the result is then false.
bool BorrarArbol(const QString& ruta) {
  const QString r = SinBarraFinal(ruta);
  const QFileInfo fi(r);
  if (!fi.exists() && !fi.isSymLink()) return true;
  // This must come before the listing below: a link to a folder would otherwise be entered and the
  // contents of its target deleted.
  if (fi.isSymLink() || !fi.isDir()) return QFile::remove(r);
  bool ok = true;
  const QDir d(r);
  // The recursive call stands before "&& ok" so that it runs even after an earlier failure; the
  // other way round, the rest would be skipped.
  for (const QFileInfo& e : d.entryInfoList(kTodo)) ok = BorrarArbol(e.absoluteFilePath()) && ok;
  return QDir().rmdir(r) && ok;
}

static bool copiar(const QString& destino, const QString& origen) {
  // mkdir creates one level only and fails if the folder exists, so the parent must be there and
  // contents are never merged.
  if (!QDir().mkdir(destino)) return false;
  bool ok = true;
  for (const QFileInfo& e : QDir(origen).entryInfoList(kTodo)) {
    const QString a = destino + u'/' + e.fileName();
    // Tested before isDir(), which follows links: copying through one could bring in outside
    // folders or run in circles. Leaving a link out does not count as a failure.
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
  // The overlap test matters because copiar creates the destination before it lists the source: a
  // destination inside the source would be found there and copied into itself without end.
  if (!QFileInfo(o).isDir() || ExisteEntrada(d) || RutasSolapadas(o, d)) return 1;
  // The source may itself be a link to a folder; resolving it makes the copy read the real one.
  return copiar(d, RutaResuelta(o)) ? 0 : 1;
}

// ---------------------------------------------------------------------------------------
// Listing and naming

void BuscarFicheros(const QString& carpeta, const QString& mascara, bool recursivo,
                    QStringList& lista) {
  const QString c = carpeta.endsWith(u'/') ? carpeta : carpeta + u'/';
  const QDir d(c);
  if (recursivo) {
    // Folders are matched with "*" instead of the mask, since a mask such as "*.kst" would keep
    // the search out of ordinary sub-folders. Links are left out, so a link back to a parent
    // cannot trap the recursion.
    for (const QFileInfo& e :
         d.entryInfoList({QStringLiteral("*")}, QDir::Dirs | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDir::Name))
      BuscarFicheros(c + e.fileName(), mascara, true, lista);
  }
  // Regular files only: a link, a FIFO or a device is never an application file.
  for (const QFileInfo& e : d.entryInfoList({mascara},
                                            QDir::Files | QDir::Hidden | QDir::NoSymLinks |
                                                QDir::CaseSensitive | QDir::NoDotAndDotDot,
                                            QDir::Name))
    if (TipoDeEntrada(c + e.fileName()) == TipoEntrada::Fichero) lista << c + e.fileName();
}

// Example: "/x/Nom.kst" becomes "Nom". The extension is not checked, so each entry must really end
// in four characters that can go; a text of four or fewer becomes empty.
void QuitarRutaYExtension(QStringList& lista) {
  for (QString& e : lista) {
    if (e.isEmpty()) continue;
    e = e.mid(e.lastIndexOf(u'/') + 1);
    e.chop(4);
  }
}

// With "Copia de A" and "Copia (2) de A" taken, the result is "Copia (3) de A". A dangling link
// also counts as taken. The name is only found, not reserved, and leftover work folders are not
// considered.
QString NombreCopia(const QString& nombre) {
  QString d = QStringLiteral("Copia de ") + nombre;
  for (int k = 2; QFileInfo::exists(RutaFicheroSolicitud(d)) || QFileInfo(RutaFicheroSolicitud(d)).isSymLink(); ++k)
    d = QStringLiteral("Copia (%1) de ").arg(k) + nombre;
  return d;
}

// ---------------------------------------------------------------------------------------
// Operations on whole applications

namespace {

const QString kAjena = QStringLiteral(u"Esta sol·licitud no pertany a este programa.");
const QString kAnterior = QStringLiteral(u"Esta sol·licitud pertany a una versió anterior de l'aplicació.");
const QString kFalloDuplicar = QStringLiteral(
    u"No s'ha pogut duplicar el fitxer. Comprovi que el fitxer existeix i té permisos d'accés.");
// Used both for refusals and for failures of a rename, so the text alone does not tell them apart;
// the state of the result does.
const QString kFalloRenombrar = QStringLiteral(
    u"No s'ha pogut renombrar el fitxer. Comprovi que el fitxer existeix i té permisos d'accés.");
const QString kFalloEliminar = QStringLiteral(
    u"Alguna de les sol·licituds no han estat esborrades. Comprovi que existeix el fitxer o té "
    u"permisos d'accés.");
const QString kFalloImportar = QStringLiteral(u"Ha ocorregut un error important els documents.");
const QString kFalloExportar = QStringLiteral(u"Ha ocorregut un error exportant els documents.");

// Refused unless the application's file is a regular file (or nothing stands there).
TResultadoOperacion FicheroNormal(const QString& nombre) {
  const QString m = MotivoFicheroSolicitudNoNormal(nombre);
  return m.isEmpty() ? TResultadoOperacion::Exito() : TResultadoOperacion::Rechazo(m);
}

// The header check of duplicate and rename; `fallo` when the file cannot be read.
TResultadoOperacion CabeceraOperable(const QString& nombre, const QString& fallo) {
  try {
    // Comes before the header is read, so that nothing is read through a link or a special file.
    if (TResultadoOperacion n = FicheroNormal(nombre); !n.Hecha()) return n;
    const int r = ComprobarCabeceraSolicitud(nombre);
    if (r == kCabeceraAceptada) return TResultadoOperacion::Exito();
    return TResultadoOperacion::Rechazo(r == kCabeceraAjena ? kAjena : kAnterior);
  } catch (const std::exception&) {
    return TResultadoOperacion::Fallo(fallo);
  }
}

// The work folder of the old name copied to the new one, when it is a real folder and
// both lie directly in the applications folder.
void CopiarCarpetaSolicitud(const QString& nuevo, const QString& viejo) {
  const QString o = RutaCarpetaSolicitud(viejo), d = RutaCarpetaSolicitud(nuevo);
  if (!EsCarpetaReal(o)) return;
  if (!DirectamenteEnSolicitudes(o) || !DirectamenteEnSolicitudes(d)) return;
  // NombreCopia looks at the data file only, so a folder without its file may already stand at the
  // new name; it is replaced whole.
  ReemplazarCarpeta(d, o);
}

// Moves the old work folder to the new name when it exists (failure not reported).
void RenombrarCarpetaSolicitud(const QString& nuevo, const QString& viejo) {
  const QString o = RutaCarpetaSolicitud(viejo), d = RutaCarpetaSolicitud(nuevo);
  // A folder already standing at the new name is left alone, and the old one then stays where it
  // is.
  if (!ExisteEntrada(o) || ExisteEntrada(d)) return;
  if (!DirectamenteEnSolicitudes(o) || !DirectamenteEnSolicitudes(d)) return;
  QDir().rename(SinBarraFinal(o), SinBarraFinal(d));
}

}  // namespace

int ComprobarCabeceraSolicitud(const QString& nombre) {
  return ComprobarCabeceraDocumento(LeerFicheroSolicitud(nombre));
}

int ComprobarCabeceraImportacion(const QString& ruta) {
  return ComprobarCabeceraFicheroDocumento(LeerFicheroSolicitudRuta(ruta));
}

int ReemplazarCarpeta(const QString& destino, const QString& origen) {
  // Checked before the target is touched: with no source folder the target is kept, and the result
  // still counts as done.
  if (!QFileInfo(SinBarraFinal(origen)).isDir()) return 0;
  // Checked before anything is deleted: replacing a folder by one inside it, or by
  // itself, would delete what is to be copied.
  if (RutasSolapadas(destino, origen)) return 1;
  // The target has to be gone completely, because CopiarArbol refuses a destination where
  // something stands.
  if (ExisteEntrada(destino) && !BorrarArbol(destino)) return 1;
  return CopiarArbol(destino, origen);
}

TResultadoOperacion ComprobarRenombrable(const QString& nombre) {
  return CabeceraOperable(nombre, kFalloRenombrar);
}

TResultadoOperacion DuplicarSolicitud(const QString& nombre, QString* copia) {
  if (TResultadoOperacion r = CabeceraOperable(nombre, kFalloDuplicar); !r.Hecha()) return r;
  try {
    const QString d = NombreCopia(nombre);
    if (!DirectamenteEnSolicitudes(RutaFicheroSolicitud(d)))
      return TResultadoOperacion::Fallo(kFalloDuplicar);
    // The copy is editable: no registration code, no state, its own digest.
    TDocumentoSolicitud doc = LeerFicheroSolicitud(nombre);
    TXMLCabeceraType cab = doc.Solicitud().Cabecera();
    cab.SetCodigoKESTA(QString());
    cab.SetEstado(QString());
    // The digest is worked out after the two fields are cleared and before the file is written, so
    // it belongs to the contents being saved.
    CalcularHashSolicitud(doc.Solicitud());
    EscribirFicheroSolicitud(doc, d);
    CopiarCarpetaSolicitud(d, nombre);
    // Set only on success; after a refusal or failure the caller's text is unchanged.
    if (copia) *copia = d;
    return TResultadoOperacion::Exito();
  } catch (const std::exception&) {
    return TResultadoOperacion::Fallo(kFalloDuplicar);
  }
}

// The header is not looked at here, so callers must have asked ComprobarRenombrable before.
TResultadoOperacion RenombrarSolicitud(const QString& viejo, const QString& nuevo) {
  if (!NombreNuevoValido(nuevo)) return TResultadoOperacion::Rechazo(kFalloRenombrar);
  try {
    const QString o = RutaFicheroSolicitud(viejo), d = RutaFicheroSolicitud(nuevo);
    // Renaming to the same name is refused too, since the old file already stands at the target.
    if (!DirectamenteEnSolicitudes(o) || !DirectamenteEnSolicitudes(d) || ExisteEntrada(d))
      return TResultadoOperacion::Rechazo(kFalloRenombrar);
    if (TResultadoOperacion n = FicheroNormal(viejo); !n.Hecha()) return n;
    // The new file is written before the old one is removed, so a failed write leaves the
    // application under its old name.
    EscribirArchivoAtomico(d, LeerArchivoEntero(o, false));
    if (!QFile::remove(o)) return TResultadoOperacion::Fallo(kFalloRenombrar);
    RenombrarCarpetaSolicitud(nuevo, viejo);
    return TResultadoOperacion::Exito();
  } catch (const std::exception&) {
    return TResultadoOperacion::Fallo(kFalloRenombrar);
  }
}

TResultadoOperacion EliminarSolicitud(const QString& nombre) {
  try {
    if (TResultadoOperacion n = FicheroNormal(nombre); !n.Hecha()) return n;
    const QString fichero = RutaFicheroSolicitud(nombre);
    // The file goes first: if it cannot be deleted, the work folder is kept and the application
    // stays whole. The path test comes before the removal, so a path outside the folder is not
    // touched.
    if (!DirectamenteEnSolicitudes(fichero) || !QFile::remove(fichero))
      return TResultadoOperacion::Fallo(kFalloEliminar);
    const QString carpeta = RutaCarpetaSolicitud(nombre);
    // The outcome depends on the data file alone; what happens to the folder does not change it.
    if (ExisteEntrada(carpeta) && DirectamenteEnSolicitudes(carpeta)) BorrarArbol(carpeta);
    return TResultadoOperacion::Exito();
  } catch (const std::exception&) {
    return TResultadoOperacion::Fallo(kFalloEliminar);
  }
}

TResultadoOperacion ComprobarImportable(const QString& ruta) {
  const QString nombreFichero = QFileInfo(ruta).fileName();
  const qsizetype punto = nombreFichero.lastIndexOf(u'.');
  const QString ext = punto >= 0 ? nombreFichero.mid(punto) : QString();
  // Starts as foreign, so a file with another extension is refused without being read. "Nom.KST"
  // passes on to the header check, while a name without a dot has an empty extension and does not.
  int r = kCabeceraAjena;
  try {
    if (ext.compare(ObtenerExtension(), Qt::CaseInsensitive) == 0) r = ComprobarCabeceraImportacion(ruta);
  } catch (const std::exception&) {
    return TResultadoOperacion::Fallo(kFalloImportar);
  }
  if (r == kCabeceraAjena)
    return TResultadoOperacion::Rechazo(
        QStringLiteral(u"El fitxer no és un fitxer de dades de l'aplicació VORDA 2018."));
  return TResultadoOperacion::Exito();
}

TResultadoOperacion ImportarSolicitud(const QString& ruta, const QString& nombre) {
  try {
    const QFileInfo fi(ruta);
    const QString nombreFichero = fi.fileName();
    const qsizetype punto = nombreFichero.lastIndexOf(u'.');
    // Only the last extension is cut: "Nom.v2.kst" gives "Nom.v2", and that is the folder looked
    // for beside the file.
    const QString base = punto >= 0 ? nombreFichero.left(punto) : nombreFichero;
    if (!NombreNuevoValido(nombre)) return TResultadoOperacion::Fallo(kFalloImportar);
    const QString destino = RutaFicheroSolicitud(nombre);
    if (TResultadoOperacion n = FicheroNormal(nombre); !n.Hecha()) return n;
    // The work folder beside the file: a real folder named exactly as the file's base
    // name (".kst" or "..kst" would name the file's own folder or its parent).
    const bool baseValida = !base.isEmpty() && base != QLatin1String(".") && base != QLatin1String("..");
    const QString carpetaOrigen = baseValida ? fi.absolutePath() + u'/' + base : QString();
    const QString carpetaDestino = RutaCarpetaSolicitud(nombre);
    const bool conCarpeta = baseValida && EsCarpetaReal(carpetaOrigen);
    // A file already in the applications folder imported over itself: the copy would
    // delete its own work folder before copying it.
    if (!DirectamenteEnSolicitudes(destino) || RutasSolapadas(ruta, destino) ||
        (conCarpeta && RutasSolapadas(carpetaOrigen, carpetaDestino)))
      return TResultadoOperacion::Rechazo(
          QStringLiteral(u"No es pot importar el fitxer \"%1\" sobre ell mateix: l'origen i "
                         u"el destí són el mateix fitxer o la mateixa carpeta.")
              .arg(QDir::toNativeSeparators(ruta)));
    // Runs only after the overlap checks, since from here on the existing application is
    // overwritten.
    EscribirArchivoAtomico(destino, LeerArchivoEntero(ruta));
    // Without a folder beside the file, a work folder already at the target stays as it is.
    if (conCarpeta) {
      if (ExisteEntrada(carpetaDestino)) BorrarArbol(carpetaDestino);
      ReemplazarCarpeta(carpetaDestino, carpetaOrigen);
    }
    return TResultadoOperacion::Exito();
  } catch (const std::exception&) {
    return TResultadoOperacion::Fallo(kFalloImportar);
  }
}

TResultadoOperacion ComprobarDestinoExportacion(const QString& fichero, const QString& carpeta) {
  // The export never writes into the applications folder nor replaces a folder that
  // holds it: that would overwrite or delete what it copies from.
  const QString apps = ObtenerRutaSolicitudes();
  // With the applications in "/d/apps", the file "/d/apps/x.kst" is refused for lying inside and
  // the folder "/d" for holding them, while "/d/x.kst" with the folder "/d/x" is accepted.
  if (!RutaDentroDe(fichero, apps) && !RutasSolapadas(fichero, apps) &&
      !RutasSolapadas(carpeta, apps))
    return TResultadoOperacion::Exito();
  return TResultadoOperacion::Rechazo(
      QStringLiteral(u"No es pot exportar a la carpeta de les sol·licituds del programa ni a una "
                     u"carpeta que la contingui."));
}

TResultadoOperacion ExportarSolicitud(const QString& nombre, const QString& fichero,
                                      const QString& carpeta,
                                      const std::function<bool(const QString&)>& sustituir) {
  // Checked again here, so the rule also holds for a caller that did not ask beforehand.
  if (TResultadoOperacion r = ComprobarDestinoExportacion(fichero, carpeta); !r.Hecha()) return r;
  try {
    if (TResultadoOperacion n = FicheroNormal(nombre); !n.Hecha()) return n;
    EscribirArchivoAtomico(fichero, LeerArchivoEntero(RutaFicheroSolicitud(nombre), false));
    const QString origen = RutaCarpetaSolicitud(nombre);
    // An application with no work folder, or with a linked one, is exported as its file alone, and
    // that counts as done.
    if (!EsCarpetaReal(origen) || !DirectamenteEnSolicitudes(origen))
      return TResultadoOperacion::Exito();
    // An empty `sustituir` counts as a no, so the existing folder is kept. By now the file has
    // been exported, so the answer decides about the folder only.
    if (ExisteEntrada(carpeta) && !(sustituir && sustituir(carpeta)))
      return TResultadoOperacion::Exito();
    ReemplazarCarpeta(carpeta, origen);
    return TResultadoOperacion::Exito();
  } catch (const std::exception&) {
    return TResultadoOperacion::Fallo(kFalloExportar);
  }
}

}  // namespace vorda
