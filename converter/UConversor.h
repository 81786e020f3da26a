// Our converter program, in place of the three Java converters of the print pipeline.
// One executable (java/conversor), the run chosen by its first argument:
//
//   conversor pdfConv <message> <fonts folder>
//       Reads the comApp message, renders each workPaths/inFiles/inFile (a page document,
//       see UPaginaHTML.h) into the same path with ".pdf" in place of ".xml", and writes
//       the response into the message: state "0" when every page was made; state "1",
//       error code "1" and the Catalan reason in error/description otherwise.
//   conversor PdfMerge <folder> <merged file> [<page file> ...]
//       Joins the page files, in the order given (relative names are taken in the
//       folder), into the merged file. Without a list: every ".pdf" of the folder but the
//       merged file, by name. The reason of a failure goes to standard error.
//   conversor PostProcesoCabsPies <draft> <t2> <t3> <t4> <first> <even> <odd>
//                                 <side cm> <edge cm> <bare pages> <merged> <output> <fonts>
//       Stamps the ".xtf" templates (UPlantillaXTF.h) onto the merged file's pages and
//       writes the output: the first four (empty: none) onto every page, <first> onto the
//       first page, <even> and <odd> onto the others. On failure it writes the reason to
//       <output> + ".txt" and leaves no output.
//
// Relative paths are taken in the working folder. Every file is written whole or not at
// all (temporary file renamed over the old one).
#pragma once

#include <QStringList>

namespace vorda::conversor {

// Exit codes.
enum Salida : int {
  kHecho = 0,         // done, output written
  kFallo = 1,         // failed; the reason is where the caller reads it (response, ".txt", stderr)
  kArgumentos = 2,    // unknown run or wrong arguments (usage on standard error)
  kSinInforme = 3,    // failed and could not even write its report
};

int pdfConv(const QStringList& argumentos);
int PdfMerge(const QStringList& argumentos);
int PostProcesoCabsPies(const QStringList& argumentos);

// argumentos[0] names the run; the rest are its arguments.
int EjecutarConversor(const QStringList& argumentos);

}  // namespace vorda::conversor
