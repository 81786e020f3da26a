// The print pipeline: TXMLGELTOS::convertirPDF and what it is made of.
//
// Entry points for the form's print (draft, final and provisional-code prints):
//
//   TXMLGELTOS impreso;                          // one agregarDocumento per page
//   impreso.convertirPDF(RutaConversor(), CarpetaJava(),
//                        CarpetaPrograma() + "PDF/Esborrany_" + nombre + ".pdf",
//                        true, QString());       // draft: no code, attachments appended
//   impreso.convertirPDF(RutaConversor(), CarpetaJava(),
//                        CarpetaPrograma() + "PDF/" + nombre + ".pdf",
//                        false, "VORDA " + codigo);   // final or provisional print
//   // then open the output with the desktop's PDF viewer; on ErrorConversion show
//   // "Formulari No Generat\rS'ha produït el següent error: " + e.what().
//
// OpcionesConversion (UTXMLGELTOS.h) takes the notice shown to the user, a cancel
// question for the wait window and the time limit of each run (5 minutes by default).
// ConversorDisponible() tells whether the converter is installed (in place of the Java
// check before a print). The page documents the converter renders are described in
// converter/UPaginaHTML.h; the header and footer templates in converter/UPlantillaXTF.h.
//
// One conversion, in order: the output's folder and java/temporals/ are made when
// missing; a stale output (and its ".txt" error file) is deleted first; everything else
// happens in a private work folder java/temporals/<base name>-XXXXXX/ that is removed
// with all it holds at the end, success or failure, so two prints never share a file:
//   1. each document is written as <base>tempNN.xml, listed in the message
//      <base>comunicacion.xml; run 1 (conversor pdfConv <message> <fonts>) makes
//      <base>tempNN.pdf and answers in the message;
//   2. run 2 (conversor PdfMerge <work folder> <base>tempTotal.pdf <page files...>) joins
//      exactly the listed pages;
//   3. the templates java/xml_p_{ini,par,imp}_codigo.xtf become ini_t.xtf, par_t.xtf,
//      imp_t.xtf in the work folder with "#codigoKESTA#" replaced by the code, and run 3
//      (conversor PostProcesoCabsPies ...) stamps them (and java/xml_borrador.xtf for a
//      draft) and writes the output, or the reason into the output + ".txt";
//   4. the PDF attachments are appended when asked.
// Each run's exit code, its response and the file it must make are checked; a failure
// stops the pipeline with the converter's reason.
#pragma once

#include <QString>
#include <stdexcept>

#include "exchange/print/UTXMLGELTOS.h"

namespace vorda {

// Every failure of the pipeline; what() is the message for the user (UTF-8).
class ErrorConversion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The converter program of the program folder: java/conversor.
QString RutaConversor();
// The converters' work folder: the program folder's java/ (with a trailing '/').
QString CarpetaJava();
// Whether the converter program is there and can be run.
bool ConversorDisponible();

// The output's name without its folder, cut before its first '.'.
QString NombreBaseConversion(const QString& salida);
// A document's number in the work file names: "00" to "09", then "10", "11", ... "100".
QString NumeroDocumentoConversion(int indice);

// The work files of one conversion, in the folder `carpeta` (with a trailing '/').
struct NombresConversion {
  NombresConversion(QString carpeta, const QString& salida);
  QString carpeta;
  QString base;
  QString documento(int indice) const;  // <base>tempNN.xml
  QString pagina(int indice) const;     // <base>tempNN.pdf
  QString mensaje() const;              // <base>comunicacion.xml
  QString unido() const;                // <base>tempTotal.pdf
};

// Reads the source as text lines (CR, LF or CR LF), replaces every `marcador` by `valor`
// (case-sensitive) and writes the lines, each ended by CR LF, to the target. Throws
// ErrorFichero when the source cannot be read or the target written.
void ReemplazarEnFichero(const QString& origen, const QString& destino, const QString& marcador,
                         const QString& valor);

}  // namespace vorda
