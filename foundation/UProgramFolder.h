// The program folder: the folder of the running executable, or the one named by the
// environment variable VORDA_HOME (tests and side-by-side installs).
#pragma once

#include <QString>

namespace vorda {

// Absolute path with a trailing '/'.
QString CarpetaPrograma();

// For tests: forget the cached value so a changed VORDA_HOME is seen.
void OlvidarCarpetaPrograma();

}  // namespace vorda
