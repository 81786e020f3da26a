// File work behind the list of applications: names a user may give, paths that must
// stay inside the applications folder, whole-folder copy and delete, the name of a copy.
//
// An application name becomes a file name (<name>.kst) and a folder name (<name>/) in
// the applications folder, and those folders are copied and deleted whole. So:
//   - a name given by the user is checked when it is accepted (pasting passes any key
//     filter): NombreNuevoValido / MotivoNombreNoValido;
//   - every path is resolved and checked before it is copied over, renamed or deleted
//     (DirectamenteEnSolicitudes, RutasSolapadas);
//   - deletion never follows a symbolic link (BorrarArbol removes the link itself);
//   - an application file is a regular file directly in the folder: every operation
//     refuses a link or a special file in its place, with a message, and never reads or
//     writes through it (MotivoFicheroSolicitudNoNormal).
//
//   if (QString m = vorda::MotivoNombreNoValido(texto); !m.isEmpty()) { show m; return; }
//   vorda::BorrarArbol(carpeta);            // a link: only the link goes
//   vorda::CopiarArbol(destino, origen);   // 0 when done; links inside are left out
//
// The list's operations on whole applications (duplicate, rename, import, export,
// delete) live here too. They never ask and never show: the list window asks its
// questions first, calls the operation and shows the outcome's message.
//
//   TResultadoOperacion r = vorda::DuplicarSolicitud(n);
//   if (!r.Hecha()) show r.mensaje;
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vorda {

// ----- Names

// The characters a name edit discards as they are typed: " / : < > ? \ |
bool CaracterRechazadoNombre(QChar c);
// Why the text cannot name a new application, as the Catalan message shown to the user;
// empty when it can. Refused: empty, beginning with a dot (so also "." and ".."), any
// character of CaracterRechazadoNombre (the separators among them) and any control
// character.
QString MotivoNombreNoValido(const QString& nombre);
inline bool NombreNuevoValido(const QString& nombre) { return MotivoNombreNoValido(nombre).isEmpty(); }
// Blanks and control characters removed at both ends.
QString RecortarNombre(const QString& texto);

// ----- Paths

// The path without trailing separators (a link is then looked at as a link, not as the
// folder it points to).
QString SinBarraFinal(const QString& ruta);
// The absolute path with every symbolic link resolved: the deepest part that exists is
// resolved and the rest appended. Works for paths that do not exist yet.
QString RutaResuelta(const QString& ruta);
// True when the two paths resolve to the same entry or one lies inside the other.
bool RutasSolapadas(const QString& a, const QString& b);
// True when the path resolves to an entry inside the folder (the folder itself excluded).
bool RutaDentroDe(const QString& ruta, const QString& carpeta);
// True when the path names an entry directly inside the applications folder: its folder
// part resolves to the applications folder and its last part is a plain name (not "",
// "." or "..", no separator). The entry itself is not resolved: it may be a link.
bool DirectamenteEnSolicitudes(const QString& ruta);
// True when something stands at the path (a dangling link counts).
bool ExisteEntrada(const QString& ruta);
// True for a folder that is not a link.
bool EsCarpetaReal(const QString& ruta);

// ----- Whole folders

// Deletes the entry and everything below it without asking. A symbolic link (to a
// folder or anything else) is removed itself and never followed. True when nothing is
// left of it (also when there was nothing).
bool BorrarArbol(const QString& ruta);
// Copies the folder as a whole to the destination, which must not exist. Symbolic links
// inside it and entries other than files and folders are left out. 0 when done; 1 when
// the source is no folder, the two overlap, or anything could not be copied.
int CopiarArbol(const QString& destino, const QString& origen);

// ----- Listing and naming

// Appends the full path of every regular file of the folder whose name matches the mask
// (exact letter case; hidden files included; folders, links, FIFOs and devices left out),
// after those of its sub-folders, depth first, when recursive.
void BuscarFicheros(const QString& carpeta, const QString& mascara, bool recursivo,
                    QStringList& lista);
// Each non-empty entry replaced by its text after the last separator, less its last four
// characters (the extension ".kst").
void QuitarRutaYExtension(QStringList& lista);
// "Copia de N", else "Copia (k) de N" for the smallest k >= 2 whose application file
// does not exist.
QString NombreCopia(const QString& nombre);

// ----- Operations on whole applications

// How an operation ended: done, refused before anything was changed (the message says
// why), or failed on the way (the message is the operation's own).
struct TResultadoOperacion {
  enum class Estado { Hecha, Rechazada, Fallida };
  Estado estado = Estado::Hecha;
  QString mensaje;

  static TResultadoOperacion Exito() { return {}; }
  static TResultadoOperacion Rechazo(QString m) { return {Estado::Rechazada, std::move(m)}; }
  static TResultadoOperacion Fallo(QString m) { return {Estado::Fallida, std::move(m)}; }
  bool Hecha() const { return estado == Estado::Hecha; }
  bool Rechazada() const { return estado == Estado::Rechazada; }
  bool Fallida() const { return estado == Estado::Fallida; }
};

// Header check of the application file of the name (deciphered in memory): 0 accepted,
// -1 not an application of this program, 1 an earlier version. Throws ErrorSolicitud
// when the file cannot be read, deciphered or parsed.
int ComprobarCabeceraSolicitud(const QString& nombre);
// The import's check of any file (unlike the above, "06/02/2005" is an earlier version
// here). Throws ErrorSolicitud.
int ComprobarCabeceraImportacion(const QString& ruta);

// Source missing: 0 and nothing else. Otherwise the target is deleted first and the
// source copied to it whole; 0 when done, 1 when the two overlap or anything failed.
int ReemplazarCarpeta(const QString& destino, const QString& origen);

// Duplicate and rename act only on an application whose header is accepted; otherwise
// refused with the message for a foreign or an earlier file. The rename window checks
// this before asking for the new name.
TResultadoOperacion ComprobarRenombrable(const QString& nombre);

// The copy "Copia de N" (NombreCopia) with no registration code, no state and its own
// digest, and a copy of the work folder (links inside left out; a linked work folder is
// not copied). `copia` receives the new name when done.
TResultadoOperacion DuplicarSolicitud(const QString& nombre, QString* copia = nullptr);

// Writes the file under the new name, removes the old one and moves the work folder
// (a link is moved itself). Refused when the new name is not valid or taken. The caller
// renames its open windows when done.
TResultadoOperacion RenombrarSolicitud(const QString& viejo, const QString& nuevo);

// Deletes the application file and its work folder (a link: only the link). Failed
// when the file could not be deleted.
TResultadoOperacion EliminarSolicitud(const QString& nombre);

// Import, one chosen file after the other. First the file itself: refused unless its
// extension is ".kst" (any case) and its header is this program's (an earlier version
// is taken). Failed when it cannot be read.
TResultadoOperacion ComprobarImportable(const QString& ruta);
// Copies the file to the application `nombre` (replacing one that exists; the caller
// asked) and, when a folder of the file's name stands beside it, replaces the work
// folder by a copy of it. Refused when the source and the target are the same file or
// folder, or one holds the other.
TResultadoOperacion ImportarSolicitud(const QString& ruta, const QString& nombre);

// Export of the application `nombre` to the file `fichero` (the caller asked before
// replacing one) and its work folder to `carpeta`. Refused when either would lie in
// the applications folder or replace a folder that holds it.
TResultadoOperacion ComprobarDestinoExportacion(const QString& fichero, const QString& carpeta);
// `sustituir` is asked before an existing folder at `carpeta` is replaced (false keeps
// it); it is not called when there is no work folder to export.
TResultadoOperacion ExportarSolicitud(const QString& nombre, const QString& fichero,
                                      const QString& carpeta,
                                      const std::function<bool(const QString&)>& sustituir);

}  // namespace vorda
