/*
 * Answers fixed settings with literals built into the program. Only the applications path is put
 * together at run time: the program folder and the relative folder name are joined with no
 * separator between them, so CarpetaPrograma() has to end in one.
 */
#include "shell/document/UConstantes.h"

#include "foundation/UProgramFolder.h"

namespace vorda {

QString ObtenerCarpetaAyuda() { return QStringLiteral("Ajuda/"); }
QString ObtenerCarpetaListados() { return QStringLiteral("Llistats/"); }
// U+00B7 MIDDLE DOT: the folder name is Catalan "l·l".
QString ObtenerCarpetaSolicitudes() { return QStringLiteral(u"Sol\u00B7licituds/"); }
QString ObtenerRutaSolicitudes() { return CarpetaPrograma() + ObtenerCarpetaSolicitudes(); }

QString ObtenerExtension() { return QStringLiteral(".kst"); }
QString ObtenerProyecto() { return QStringLiteral("KESTA_2010"); }
QString ObtenerAplicacion() { return QStringLiteral("QMX18"); }
QString ObtenerFechaVersion() { return QStringLiteral("15/05/2018"); }
QString ObtenerVersion() { return QStringLiteral("1.0"); }
bool CifrarFicheros() { return true; }

}  // namespace vorda
