// The form's side of the registration code request and the submission: what the main
// window's "Obtenir codi MIRVA" road runs through its hooks (InstalarEnvio, called where
// the form installs itself), over the plain requests of exchange/net/UEnvioDatos.h.
//
//   code:        the stored file read, the request for its applicant's tax number, the
//                code and "Presentada" stored in the file and in the window's document;
//   submission:  the final print with the exchange XML inside, sent; on acceptance the
//                code shown with its barcode, the form locked, "Presentada", saved;
//   exchange XML: dades::GenerarXMLEnvio(zek::TFuenteDatosZEK(ventana), &error);
//   no code:     the provisional code from the clock, stored, the form locked, saved, the
//                provisional PDF.
//
// Steps built in other parts of the form are reached through Pasos(); an empty step is
// not available yet, and a road that needs it stops before anything is requested or
// changed, with the reason in the last-error text (never a made-up success).
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "exchange/net/UEnvioDatos.h"
#include "exchange/xml/UGenerarXML.h"

class QWidget;

namespace vorda {

class TFSolicitud;
class TFZEK;

namespace zek {

// What the exchange document is built from: the controls and grids of an application
// window, and the companies stored in its document.
class TFuenteDatosZEK : public dades::IFuenteDatosEnvio {
 public:
  explicit TFuenteDatosZEK(const TFZEK& ventana) : v_(ventana) {}
  QString Texto(const QString& nombre) const override;
  bool Marcado(const QString& nombre) const override;
  QStringList LineasMemo(const QString& nombre) const override;
  QVector<dades::FilaRejillaEnvio> FilasRejilla(const QString& nombre) const override;
  // The annexes of the window's document as last stored; of each `campo` only those
  // naming (letter case aside) an edit field, combo box or check box of the participant
  // frame.
  QVector<dades::AnexoEnvio> Anexos() const override;

 private:
  const TFZEK& v_;
};

struct PasosEnvio {
  std::function<QByteArray(TFSolicitud&)> generarXMLEnvio;                   // the exchange XML
  std::function<void(TFSolicitud&, const QString&)> mostrarCodigoRegistro;   // with barcode
  std::function<void(TFSolicitud&, const QString&)> mostrarCodigoSinBarras;  // provisional
  std::function<void(TFSolicitud&)> bloquearFormulario;
  std::function<void(TFSolicitud&)> generarPDFProvisional;
};
// By default the form's own: exchange XML over TFZEK, code display, lock, provisional PDF.
PasosEnvio& Pasos();
void RestablecerPasos();

// The Catalan reason a road cannot run yet: the name of the first step it lacks; empty
// when every step is there.
QString MotivoEnvioNoDisponible(TFSolicitud& w);
QString MotivoSinCodigoNoDisponible();

// The settings and identity the requests use; tests put their own in.
struct EntornoEnvio {
  std::function<std::optional<envio::AjustesServicio>(QString* motivo)> ajustes;
  envio::Identificacion identificacion;
};
EntornoEnvio& Entorno();

// The code request for W: 1 when the service gave a code and it was stored in W's file
// and document; 0 otherwise, with the reason in ObtenerErrorEnvio.
int ObtenerCodigo(TFSolicitud& w);
// The submission of W: its state "Presentada" on acceptance; else the state stays empty
// and the reason is in ObtenerErrorEnvio.
void ProcesarSolicitud(TFSolicitud& w);

// The provisional code: the digits of B = trunc(N·10^10) mod 10^10 then those of
// A = trunc(N·20000) mod 20000, N a date-time number (days since 30/12/1899, the time as
// the fraction) read once for A and again for B; 14 digits get "1", 13 "12", 12 "123".
QString CodigoProvisional(const std::function<long double()>& reloj);
// N of the local clock, to the millisecond.
long double AhoraNumero();

// Print without code on W: the provisional code stored in W's file and document with
// state "PresentadaM" before the form is locked, saved, the two notices, the PDF.
// Throws (ErrorSolicitud) when the file cannot be read or written; nothing is locked then.
void ImprimirSinCodigo(TFSolicitud& w, const std::function<long double()>& reloj);

// The hooks of the main window's road.
void InstalarEnvio();

}  // namespace zek
}  // namespace vorda
