// Budget summaries and totals of an application, as plain logic over grid and annex data
// (no window needed). The form fills its fields and grids with them in UZEKResumenes.cpp.
// Nothing is built here yet.
#pragma once

#include <QString>

namespace vorda {

namespace zek {}  // namespace zek

}  // namespace vorda
