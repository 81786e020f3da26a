// The application's work folder (Sol·licituds/<name>/) holds at most one file that
// matters: the project memory named by the field `ruta`. Pruning removes the rest.
//
// Safety: only when the application name is a valid one and the folder, resolved, is a
// direct child of the applications folder; only regular files directly inside it (no
// sub-folders, no links, which are never followed); and nothing at all when the name to
// keep is not a bare file name.
#pragma once

#include <QString>
#include <QStringList>

namespace vorda::zek {

// Bare names of the regular files of the work folder other than `conservar` (empty when
// the folder is missing, or when the folder or either name is not safe to act on).
QStringList ArchivosSobrantes(const QString& nombreSolicitud, const QString& conservar);
// Deletes those files; returns how many went.
int PodarCarpetaTrabajo(const QString& nombreSolicitud, const QString& conservar);

}  // namespace vorda::zek
