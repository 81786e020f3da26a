// The program's fixed folders, file extension, identification codes and version. They are
// set when the program is built and never change while it runs; the main window answers
// them by forwarding here.
#pragma once

#include <QString>

namespace vorda {

// Folders below the program folder, each with its trailing '/'.
QString ObtenerCarpetaAyuda();        // "Ajuda/"
QString ObtenerCarpetaListados();     // "Llistats/"
QString ObtenerCarpetaSolicitudes();  // "Sol·licituds/"
// Full path of the applications folder: the program folder + "Sol·licituds/".
QString ObtenerRutaSolicitudes();

QString ObtenerExtension();     // ".kst", extension of application files
QString ObtenerProyecto();      // "KESTA_2010", sent with every request to the agency
QString ObtenerAplicacion();    // "QMX18", `versionform` of new application files
QString ObtenerFechaVersion();  // "15/05/2018", `versionproy` of new application files
QString ObtenerVersion();       // "1.0"
bool CifrarFicheros();          // application files are stored enciphered

}  // namespace vorda
