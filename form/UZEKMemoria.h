// The project memory attachment: the memory PDF chosen on the page "Memòria ", checked,
// copied under a plain name into the application's work folder and named by the field
// `ruta`; opened with the desktop's PDF viewer, removed, and checked on opening.
//
// The checks are plain logic (namespace zek::memoria, no widgets); the form's buttons
// call them (TFZEK::bt_rutaClick, bt_visorClick, BitBtn3Click in UZEKMemoria.cpp).
//
//   zek::memoria::TResultadoAdjunto r = zek::memoria::Adjuntar("/home/u/Memòria.pdf", carpeta);
//   if (r.mensaje.isEmpty()) ruta->setText(r.nombre);   // "Memoria.pdf", copied into carpeta
#pragma once

#include <QString>

namespace vorda {

class TFZEK;

namespace zek::memoria {

// At most 15 × 1024 × 1024 bytes.
inline constexpr qint64 kTamanoMaximo = 15728640;

inline const QString kNoPDF = QStringLiteral("El fitxer que desitja adjuntar no és un fitxer PDF.");
inline const QString kMassaGran = QStringLiteral("El fitxer adjuntat és més gran de 15 Mb.");
inline const QString kIlegible = QStringLiteral("No s'ha pogut llegir el fitxer que desitja adjuntar.");
inline const QString kJaExisteix = QStringLiteral("El fitxer ja existeix a la carpeta de l'aplicació.");
inline const QString kNoValid = QStringLiteral("El fitxer PDF seleccionat no és vàlid");
inline const QString kNoAfegit = QStringLiteral("No s'ha pogut afegir el fitxer.");
inline const QString kAdjuntat = QStringLiteral("Fitxer adjuntat correctament.");
inline const QString kNoExisteixVisor = QStringLiteral("L'arxiu a adjuntat no existeix.");
inline const QString kNoEsTroba = QStringLiteral("El fitxer no es troba al directori.");
inline const QString kEsborrar = QStringLiteral("Desitja esborrar l'arxiu adjunt?");
inline const QString kEsborrat = QStringLiteral("Fitxer esborrat correctament.");
inline const QString kFiltro = QStringLiteral("Fitxer PDF (*.pdf *.PDF)");

// The name ends in ".pdf", in any case.
bool ExtensionPDF(const QString& ruta);
// The size in bytes (64-bit); -1 when the file cannot be opened for reading.
qint64 TamanoFichero(const QString& ruta);
// The file starts with "%PDF-" and the PDF library loads it.
bool EsPDFValido(const QString& ruta);
// The plain name of a chosen file: the letters and digits of the name without its last
// four characters, accented vowels of the code page without their accents, anything
// else dropped; then the extension as written ("Memòria projecte.pdf" →
// "Memoriaprojecte.pdf").
QString NombrePlano(const QString& nombre);
// A `ruta` read from a file names a file of the work folder only when it is a bare name:
// not empty, no separators, no "..", no NUL.
bool NombreSeguro(const QString& ruta);
// The attached file of the work folder, or "" when `ruta` is not a safe name.
QString RutaAdjunto(const QString& carpeta, const QString& ruta);

struct TResultadoAdjunto {
  QString mensaje;  // empty: attached
  QString nombre;   // the plain name now in the work folder
};
// Every check of an attachment, then the copy of `origen` into `carpeta` (created when
// missing) under its plain name, never over an existing file. Nothing is written beside
// the chosen file.
TResultadoAdjunto Adjuntar(const QString& origen, const QString& carpeta);

// The error row of the check on opening, or "" when the named file is there.
QString ErrorAlAbrir(const QString& carpeta, const QString& ruta);

}  // namespace zek::memoria

// The check on opening: a named memory missing from the work folder gives a row of the
// error panel, which is then shown docked (hidden otherwise).
void ComprobarMemoriaAdjunta(TFZEK& f);

namespace zek {
// Wires bt_ruta, bt_visor and BitBtn3 (called once by the form's construction).
void PrepararMemoria(TFZEK& f);
}  // namespace zek

}  // namespace vorda
