// The checks of the internal staff's additional data, over grids read as plain rows
// (row k of a table is grid row k + 1): each person of the staff grid needs a new-hire
// mark, total hours, a short CV and a cost breakdown; each breakdown row needs the
// person's role in its activity. Widget-free: the application form runs them over
// per / dpc / dpcp / rolActivitat, a participant over perp / dpc2 / rolActivitatp.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vorda::zek {

using FilasTabla = QVector<QStringList>;

// One row for the error panel: the message, the grid it leads to and its row there
// (-1 for the grid as a whole).
struct ErrorRejilla {
  QString mensaje;
  QString rejilla;
  int fila = -1;
  bool operator==(const ErrorRejilla&) const = default;
};

// The staff grid `personal` (0 name, 2 new hire, 3 hours, 4 CV) against its breakdowns:
// a person found in none of them gets the breakdown message (target `rejillaDesglose`).
// Nothing when the first cell of the first row is empty.
QList<ErrorRejilla> ComprobarDatosPersonal(const FilasTabla& personal, const QString& rejillaPersonal,
                                           const QList<const FilasTabla*>& desgloses,
                                           const QString& rejillaDesglose);

// Every breakdown row (0 person, 3 activity) needs a row of `roles` (0 activity,
// 1 person, 2 role not empty). `tipo` names the staff in the message ("personal propi",
// "personal de gestió"); the target is the staff grid at the person's first row (the row
// past the last when the person is not there). Nothing when the breakdown's first cell
// is empty.
QList<ErrorRejilla> ComprobarRoles(const FilasTabla& desglose, const FilasTabla& roles,
                                   const FilasTabla& personal, const QString& rejillaPersonal,
                                   const QString& tipo);

}  // namespace vorda::zek
