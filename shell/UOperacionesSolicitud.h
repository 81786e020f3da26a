// File work behind the list of applications: names a user may give, paths that must
// stay inside the applications folder, whole-folder copy and delete, the name of a copy.
//
// An application name becomes a file name (<name>.kst) and a folder name (<name>/) in
// the applications folder, and those folders are copied and deleted whole. So:
//   - a name given by the user is checked when it is accepted (pasting passes any key
//     filter): NombreNuevoValido / MotivoNombreNoValido;
//   - every path is resolved and checked before it is copied over, renamed or deleted
//     (DirectamenteEnSolicitudes, RutasSolapadas);
//   - deletion never follows a symbolic link (BorrarArbol removes the link itself).
//
//   if (QString m = vorda::MotivoNombreNoValido(texto); !m.isEmpty()) { show m; return; }
//   vorda::BorrarArbol(carpeta);            // a link: only the link goes
//   vorda::CopiarArbol(destino, origen);   // 0 when done; links inside are left out
#pragma once

#include <QString>
#include <QStringList>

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

// Appends the full path of every file of the folder whose name matches the mask (exact
// letter case; hidden files included, folders excluded), after those of its sub-folders,
// depth first, when recursive.
void BuscarFicheros(const QString& carpeta, const QString& mascara, bool recursivo,
                    QStringList& lista);
// Each non-empty entry replaced by its text after the last separator, less its last four
// characters (the extension ".kst").
void QuitarRutaYExtension(QStringList& lista);
// "Copia de N", else "Copia (k) de N" for the smallest k >= 2 whose application file
// does not exist.
QString NombreCopia(const QString& nombre);

}  // namespace vorda
