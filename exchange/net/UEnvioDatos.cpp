#include "exchange/net/UEnvioDatos.h"

#include <exception>

#include "exchange/net/UFSocket.h"
#include "exchange/xml/UUtilXMLDadesEmpreses.h"
#include "foundation/UCodepage.h"

namespace vorda::envio {

namespace {
QString gErrorEnvio;
constexpr int kTimeoutConsulta = 1800;
}  // namespace

QString ObtenerErrorEnvio() { return gErrorEnvio; }
void FijarErrorEnvio(const QString& texto) { gErrorEnvio = texto; }

AjustesServicio AjustesDesdeConfiguracion(ini::TXMLIniType ini) {
  AjustesServicio a;
  const ini::TXMLServletType s = ini.Get_servlet();
  a.servidor = s.Get_servidor();
  a.puerto = s.Get_puerto();
  a.modo = s.Get_modo();
  a.rutaObtener = s.Get_obtener();
  a.rutaProcesar = s.Get_procesar();
  a.rutaDatosEmpresa = s.Get_datosempresa();
  const ini::TXMLProxyType p = ini.Get_proxy();
  a.proxyActivo = p.Get_activo();
  a.proxyServidor = p.Get_server();
  a.proxyPuerto = p.Get_pport();
  a.proxyUsuario = p.Get_user();
  a.proxyClave = p.Get_pwd();
  a.descargaPrograma = ini.Get_descargas().Get_programa();
  return a;
}

std::optional<AjustesServicio> LeerAjustesServicio(QString* motivo) {
  try {
    std::optional<DocumentoIni> doc = LeerConfiguracion();
    if (!doc) {
      if (motivo) *motivo = QStringLiteral("No es troba el fitxer de configuració conf.bd.");
      return std::nullopt;
    }
    return AjustesDesdeConfiguracion(doc->Getini());
  } catch (const std::exception& e) {
    if (motivo) *motivo = QString::fromUtf8(e.what());
    return std::nullopt;
  }
}

tfConexion ConexionServicio(const AjustesServicio& a, const QString& ruta, const Identificacion& id,
                            const QStringList& parametros, int timeoutRecepcion) {
  tfConexion c;
  c.servidor = a.servidor;
  c.puerto = a.puerto;
  c.ruta = ruta;
  c.ssl = a.modo == QLatin1String("False");
  c.metodo = QStringLiteral("POST");
  if (a.proxyActivo == QLatin1String("si")) {
    c.proxy.servidor = a.proxyServidor;
    c.proxy.puerto = a.proxyPuerto;
    if (!a.proxyUsuario.isEmpty()) {
      c.proxy.usuario = a.proxyUsuario;
      c.proxy.password = a.proxyClave;
    }
  }
  c.parametros = {QStringLiteral("proyecto=") + id.proyecto, QStringLiteral("aplicacion=") + id.aplicacion,
                  QStringLiteral("version=") + id.version};
  c.parametros << parametros;
  c.timeoutRecepcion = timeoutRecepcion;
  return c;
}

QByteArray TextoRespuesta(const QByteArray& cuerpo) {
  qsizetype i = 0, j = cuerpo.size();
  while (i < j && static_cast<unsigned char>(cuerpo[i]) <= 32) ++i;
  while (j > i && static_cast<unsigned char>(cuerpo[j - 1]) <= 32) --j;
  return cuerpo.mid(i, j - i);
}

QString TextoVersion(const QString& version, const QString& descarga) {
  return QStringLiteral("Vostè té instal·lada la versió ") + version +
         QStringLiteral(" és necessari que es descarregui la darrera versió que trobarà a ") + descarga;
}

ResultadoEmpresa ObtenerDatosEmpresa(const AjustesServicio& ajustes, const Identificacion& id,
                                     const QString& nif) {
  ResultadoEmpresa r;
  try {
    tfConexion c = ConexionServicio(ajustes, ajustes.rutaDatosEmpresa, id, {QStringLiteral("cif=") + nif},
                                    kTimeoutConsulta);
    TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
    // A run that brought no body is a failure, also when the window recorded no code
    // (it would otherwise be read as an empty reply and its reason lost).
    if (!c.respuesta || !c.codigoResultado.isEmpty()) {
      gErrorEnvio = c.mensajeResultado + QStringLiteral(" (") + c.codigoResultado + u')';
      r.error = gErrorEnvio;
      r.detalle = QStringLiteral("sense resposta");
      return r;
    }
    const QByteArray respuesta = TextoRespuesta(*c.respuesta);
    gErrorEnvio.clear();
    if (respuesta == "version") {
      gErrorEnvio = TextoVersion(id.version, ajustes.descargaPrograma);
    } else if (respuesta == "acceso") {
      gErrorEnvio = QStringLiteral("Vosté no està autoritzat per a usar aquest servei.");
    } else if (respuesta == "wsacceso") {
      gErrorEnvio = QStringLiteral("No s'ha pogut contactar amb el servei de càrrega de dades.");
    } else if (respuesta.startsWith("wserror:")) {
      QByteArray t = respuesta;
      t.replace("wserror:", "");
      gErrorEnvio = win1252::decode(t).trimmed();
    } else {
      r.datos = empreses::LeerEmpreses(respuesta, &r.detalle);
    }
    r.error = gErrorEnvio;
  } catch (const std::exception& e) {
    // Errors inside a request end it silently; the last error stays as it stood.
    r.detalle = QString::fromUtf8(e.what());
    r.error = gErrorEnvio;
  }
  return r;
}

ResultadoEmpresa ObtenerDatosEmpresa(const Identificacion& id, const QString& nif) {
  ResultadoEmpresa r;
  const std::optional<AjustesServicio> a = LeerAjustesServicio(&r.detalle);
  if (!a) {
    r.error = gErrorEnvio;
    return r;
  }
  return ObtenerDatosEmpresa(*a, id, nif);
}

}  // namespace vorda::envio
