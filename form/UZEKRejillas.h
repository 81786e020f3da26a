// The grids of the application form: layouts, row fitting and clearing (TFZEK members,
// UZEKRejillas.cpp), and the grid row actions (add, delete, edit) of the form and the
// frame.
#pragma once

#include <QString>

namespace vorda {

}  // namespace vorda

namespace vorda::zek {
// The rows of one grid that follow an activity: the grid, the column holding the
// activity number, the amount column and the total field it feeds ("" none).
struct DesgloseActividad {
  const char* rejilla;
  int columnaActividad;
  int columnaImporte;
  const char* total;
};
// The applicant's and a participant's grids that follow the activities.
const QList<DesgloseActividad>& DesglosesSolicitante();
const QList<DesgloseActividad>& DesglosesParticipante();
}  // namespace vorda::zek
