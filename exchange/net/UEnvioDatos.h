// The requests to the agency's web service and the text of the last error they met:
// the code request (ObtenerCodigo), the submission (ProcesarSolicitud) and the company
// lookup (ObtenerDatosEmpresa), all over one set-up (ConexionServicio), one run
// (Solicitar) and one reply handling (TextoRespuesta, PalabraClave).
//
// Exchange knows nothing of the form: callers hand in the settings (from conf.bd), the
// program's identity and the tax number, and get the parsed company data back.
//
//   auto ajustes = vorda::envio::LeerAjustesServicio();          // nullopt: no conf.bd
//   auto r = vorda::envio::ObtenerDatosEmpresa(*ajustes, vorda::envio::Identificacion{}, nif);
//   if (r.datos) form.CargarDatosEmpresa(*r.datos);              // else ObtenerErrorEnvio()
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "exchange/net/UThttpRTC.h"
#include "exchange/print/UTXMLGELTOS.h"
#include "exchange/xml/UXMLDadesEmpreses.h"
#include "foundation/Uxmlini.h"

namespace vorda::envio {

// What the requests read of the configuration (servlet, proxy, download page).
struct AjustesServicio {
  QString servidor;
  QString puerto;
  QString modo;              // exactly "False": HTTPS; anything else plain HTTP
  QString rutaObtener;       // servlet/obtener
  QString rutaProcesar;      // servlet/procesar
  QString rutaDatosEmpresa;  // servlet/datosempresa
  QString proxyActivo;       // exactly "si": through the proxy below
  QString proxyServidor;
  QString proxyPuerto;
  QString proxyUsuario;
  QString proxyClave;
  QString descargaPrograma;  // where a newer version is published ("version" replies)
  // Seconds in place of each request's own receive time-out and of the overall deadline
  // computed from the time-outs; 0 keeps them (not in conf.bd: for tests and trials).
  int timeoutRecepcion = 0;
  int plazoTotal = 0;
};

AjustesServicio AjustesDesdeConfiguracion(ini::TXMLIniType ini);
// conf.bd of the program folder, deciphered in memory. nullopt (and the reason in
// *motivo) when it is missing or cannot be read.
std::optional<AjustesServicio> LeerAjustesServicio(QString* motivo = nullptr);

// The program's identity sent with every request.
struct Identificacion {
  QString proyecto = QStringLiteral("KESTA_2010");
  QString aplicacion = QStringLiteral("QMX18");
  QString version = QStringLiteral("1.0");
};

// One POST to `ruta` with the three identity lines first, then `parametros`; proxy only
// when it is active (credentials only with a user), TLS exactly when modo is "False".
tfConexion ConexionServicio(const AjustesServicio& ajustes, const QString& ruta,
                            const Identificacion& id, const QStringList& parametros,
                            int timeoutRecepcion);

// The reply body without the bytes of code 32 and below around it.
QByteArray TextoRespuesta(const QByteArray& cuerpo);

// The "version" text of the code request and the lookup.
QString TextoVersion(const QString& version, const QString& descarga);

struct ResultadoEmpresa {
  std::optional<empreses::TXMLEmpresesType> datos;  // the company data, when the reply was one
  QString error;    // what ObtenerErrorEnvio gives after the call
  QString detalle;  // why a reply was not taken as company data (not shown to users)
};

// Asks the service for the registered data of the company with that tax number (sent as
// given), without showing any window. Receive time-out 1800 s. Never throws.
ResultadoEmpresa ObtenerDatosEmpresa(const AjustesServicio& ajustes, const Identificacion& id,
                                     const QString& nif);
// The same with the settings of conf.bd; nothing when they cannot be read.
ResultadoEmpresa ObtenerDatosEmpresa(const Identificacion& id, const QString& nif);

// The reply up to its first CR LF (the whole reply when it holds none).
QByteArray PalabraClave(const QByteArray& texto);

// One run of the request in the connection window (modal, or unseen). The trimmed reply,
// or nullopt when the transport failed (no body, or a result code): the last error is
// then the result text + " (" + code + ")". Never matched against keywords.
std::optional<QByteArray> Solicitar(tfConexion& conexion, bool modal);

struct ResultadoCodigo {
  int resultado = 0;  // 1: the service answered "OK" with a code
  QString codigo;     // the code (lines after the first CR LF)
  QString error;      // what ObtenerErrorEnvio gives after the call
};

// The code request for the applicant's tax number (sent left-padded with "0" to 9
// characters as `origen`), in the modal connection window, with the client's own
// receive time-out. The last error is cleared when it starts and set on every failure;
// "OK" without a code is a failure; a reply quoted in the last error is cut to its first
// 1000 characters and "…". Storing the code is the caller's. Never throws.
ResultadoCodigo ObtenerCodigo(const AjustesServicio& ajustes, const Identificacion& id,
                              const QString& nifSolicitante);

// The submission container: the final print with the attachment "xmlkesta.xml" (the
// exchange XML, zlib + Base64, format 3) added, serialised in mode 2 (zlib, no Base64).
QByteArray ContenedorEnvio(TXMLGELTOS& impreso, const QByteArray& xmlEnvio);
// Parameters 4-6 of the submission for those container bytes: codKESTA, xml (the "-*."
// Base64 variant), comprobacion (MD5).
QStringList ParametrosEnvio(const QString& codigo, const QByteArray& contenedor);

struct ResultadoEnvio {
  bool aceptada = false;  // the service answered "DECATEGORIA"
  QString error;          // what ObtenerErrorEnvio gives after the call
};

// The submission of the container for that code, in the modal connection window, with a
// receive time-out of 1800 s; never resent. A reply quoted in the last error is cut as the
// code request's. Marking, locking and saving the application on acceptance is the
// caller's. Never throws.
ResultadoEnvio ProcesarSolicitud(const AjustesServicio& ajustes, const Identificacion& id,
                                 const QString& codigo, const QByteArray& contenedor);

// The error text left by the last request (empty when none).
QString ObtenerErrorEnvio();
void FijarErrorEnvio(const QString& texto);


}  // namespace vorda::envio
