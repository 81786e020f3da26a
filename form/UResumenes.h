// Budget summaries and totals of an application, as plain logic over grid and annex data
// (no window needed). The form fills its fields and grids with them in UZEKResumenes.cpp.
#pragma once

#include <QString>
#include <QStringList>

namespace vorda {

namespace zek {

// The "% Participació" cells of a capital grid's data rows summed, the empty ones
// skipped, and kept to 15 significant digits so that shares adding up to 100 give
// exactly 100; 0 when the sum is not positive. Throws EConversion "1001" for a cell that
// is not a number.
double SumarParticipacionCapital(const QStringList& porcentajes);

}  // namespace zek

}  // namespace vorda
