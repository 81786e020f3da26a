// The requests to the agency's web service and the text of the last error they met.
// Built here: the company lookup. The code request and the submission reuse the same
// set-up (ConexionServicio) and reply handling (TextoRespuesta).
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

// The error text left by the last request (empty when none).
QString ObtenerErrorEnvio();
void FijarErrorEnvio(const QString& texto);


}  // namespace vorda::envio
