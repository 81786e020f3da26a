// The print documents of the application form (draft, final and provisional-code prints)
// and their PDFs: TFZEK::GenerarImpreso fills the page templates of Plantillas/ (read
// enciphered, in memory) from the form's controls and the stored companies into a
// TXMLGELTOS; TFZEK::GenerarPDF hands it to the print pipeline (exchange/print) and opens
// the result with the desktop's viewer. The text work is the engine of
// UPlantillasImpreso.h.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace vorda {

class TFZEK;

// A print that cannot be built; what() is the Catalan reason (UTF-8).
class ErrorImpreso : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The short names of the page templates, in the order they are checked and read.
const QStringList& PlantillasImpreso();
// "Plantillas/VORDA18_" + short name + ".bd" under the program folder.
QString RutaPlantillaImpreso(const QString& nombre);
// The template's text (deciphered in memory, Windows-1252). Throws ErrorImpreso.
QString LeerPlantillaImpreso(const QString& nombre);

// The exchange XML of a final print ("#xmlexp#" on the first page), UTF-8: by default
// dades::GenerarXMLEnvio over the form (TFuenteDatosZEK). Tests put their own; an empty
// function restores the default. Should none be there, a final print fails with
// MensajeSinGeneradorXML() instead of printing an empty or made-up XML.
using GeneradorXMLEnvio = std::function<QByteArray(TFZEK& formulario, const QString& codigo)>;
void InstalarGeneradorXMLEnvio(GeneradorXMLEnvio generador);
QString MensajeSinGeneradorXML();

// The registration code a final print shows in its label and draws in its barcode: the
// code given, or the one stored in the application's header. One source for both.
QString CodigoRegistroParaImpreso(TFZEK& formulario, const QString& codigo);

// The viewer check before a PDF is made: fills the viewer's path ("acrobat" opens with
// the desktop's handler, any other text is a program to start with the file) and returns
// the notice's result (0 none, 1 "Seguir", 3 "Actualitzar Acrobat"). By default
// TFAcrobat::ComprobarAcrobat; tests put their own. An empty function restores it.
using ComprobadorVisorPDF = std::function<int(QString& ruta)>;
void EstablecerComprobadorVisorPDF(ComprobadorVisorPDF comprobador);

// The output of a print: PDF/Esborrany_<name>.pdf for a draft, PDF/<name>.pdf otherwise.
QString SalidaImpreso(const QString& nombreDocumento, bool borrador);

}  // namespace vorda
