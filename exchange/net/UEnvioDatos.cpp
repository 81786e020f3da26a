/*
 * Sends three kinds of POST to the web service and interprets the replies. ConexionServicio turns
 * the settings into a tfConexion, Solicitar runs it through TFSocket and returns the trimmed body,
 * and the calling function compares that body with the service's keywords. Failure texts gather in
 * gErrorEnvio, shared by the requests, and the result structs copy it into their error field.
 * Solicitar writes it only when the transport fails, so its callers clear it themselves: two
 * before the request, the company lookup once a reply is in hand.
 */
#include "exchange/net/UEnvioDatos.h"

#include <exception>

#include "exchange/net/UFSocket.h"
#include "exchange/xml/UUtilXMLDadesEmpreses.h"
#include "foundation/DIMime.h"
#include "foundation/UCodepage.h"
#include "foundation/UTCrypto.h"
#include "foundation/UUtilB64.h"
#include "foundation/UUtilidades.h"

namespace vorda::envio {

namespace {
QString gErrorEnvio;
constexpr int kTimeoutConsulta = 1800;

// A reply quoted in a message is the service's words, not the megabytes of a page: the
// error window would take minutes to lay out a whole large reply.
constexpr qsizetype kCitaMaxima = 1000;
// The limit counts bytes, and Windows-1252 uses one byte per character, so the cut cannot split a
// character: a 1500-byte reply gives its first 1000 characters and the ellipsis.
QString Cita(const QByteArray& respuesta) {
  if (respuesta.size() <= kCitaMaxima) return win1252::decode(respuesta);
  return win1252::decode(respuesta.left(kCitaMaxima)) + QStringLiteral("…");
}
}  // namespace

QString ObtenerErrorEnvio() { return gErrorEnvio; }
void FijarErrorEnvio(const QString& texto) { gErrorEnvio = texto; }

// Copies the values unchecked. timeoutRecepcion and plazoTotal are not filled here and stay 0,
// which leaves each request's own times in force.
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

// timeoutRecepcion is the request's own value and yields to a positive one in the settings: 1800
// passed with 30 in the settings gives 30. When both are 0, ThttpRTC::Preparar skips the value and
// the client keeps its default.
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
  // Entries are plain name=value text. ThttpRTC::CodificarParametros splits them at the first '='
  // and escapes both sides, so values must not be escaped beforehand and may hold further '='
  // signs.
  c.parametros = {QStringLiteral("proyecto=") + id.proyecto, QStringLiteral("aplicacion=") + id.aplicacion,
                  QStringLiteral("version=") + id.version};
  c.parametros << parametros;
  c.timeoutRecepcion = a.timeoutRecepcion > 0 ? a.timeoutRecepcion : timeoutRecepcion;
  c.plazoTotal = a.plazoTotal;
  return c;
}

// The casts matter where char is signed: accented Windows-1252 letters lie above 127, would
// compare as negative numbers and be trimmed like blanks. A body of blanks alone gives an empty
// result.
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

// Only the pair CR LF ends the keyword: "OK", CR LF, "AB12" gives "OK", while a lone LF stays in
// the result and keeps it from matching.
QByteArray PalabraClave(const QByteArray& texto) {
  const qsizetype i = texto.indexOf("\r\n");
  return i < 0 ? texto : texto.left(i);
}

// Returns when the run is over and judges it by the fields of c, not by the dialog's result. A
// reply that arrived leaves gErrorEnvio as it was.
std::optional<QByteArray> Solicitar(tfConexion& c, bool modal) {
  if (modal)
    TFSocket::EjecutarModal(c, 3, QStringLiteral("cat"));
  else
    TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  // A run that brought no body is a failure, also when the window recorded no code
  // (a cancel): it would otherwise be read as an empty reply and its reason lost.
  if (!c.respuesta || !c.codigoResultado.isEmpty()) {
    gErrorEnvio = c.mensajeResultado + QStringLiteral(" (") + c.codigoResultado + u')';
    return std::nullopt;
  }
  return TextoRespuesta(*c.respuesta);
}

ResultadoCodigo ObtenerCodigo(const AjustesServicio& ajustes, const Identificacion& id,
                              const QString& nifSolicitante) {
  ResultadoCodigo r;
  gErrorEnvio.clear();
  try {
    tfConexion c = ConexionServicio(ajustes, ajustes.rutaObtener, id,
                                    {QStringLiteral("origen=") + RellenarCeros(nifSolicitante, 9)}, 0);
    const std::optional<QByteArray> respuesta = Solicitar(c, true);
    if (respuesta) {
      const QByteArray clave = PalabraClave(*respuesta);
      if (clave == "version") {
        gErrorEnvio = TextoVersion(id.version, ajustes.descargaPrograma);
      } else if (clave == "acceso") {
        gErrorEnvio = QStringLiteral("Vosté no està autoritzat per a usar aquest servei.");
      } else if (clave == "OK") {
        // With "OK", CR LF, "AB12" the break is at 2 and the code starts at 4. TextoRespuesta has
        // already trimmed the end, so "OK" and a bare CR LF arrive as "OK", give -1 and count as a
        // missing code.
        const qsizetype i = respuesta->indexOf("\r\n");
        r.codigo = i < 0 ? QString() : win1252::decode(respuesta->mid(i + 2));
        // A code the service did not send cannot be stored as if it had.
        if (r.codigo.isEmpty())
          gErrorEnvio = QStringLiteral("El servidor no ha retornat cap codi MIRVA.");
        else
          r.resultado = 1;
      } else {
        gErrorEnvio = QStringLiteral("S'ha produït el següent error:.") + Cita(*respuesta);
      }
    }
  } catch (const std::exception& e) {
    gErrorEnvio = QString::fromUtf8(e.what());
  }
  r.error = gErrorEnvio;
  return r;
}

// The attachment goes in before serialising, and into the caller's own impreso, which is changed
// by the call.
QByteArray ContenedorEnvio(TXMLGELTOS& impreso, const QByteArray& xmlEnvio) {
  impreso.agregarAnexo(QStringLiteral("xmlkesta.xml"), ComprimirCadenaB64(xmlEnvio), 3);
  return impreso.obtenerXMLModo(2);
}

// The MD5 covers the container bytes, not their Base64 text, so xml and comprobacion must be made
// from the same contenedor.
QStringList ParametrosEnvio(const QString& codigo, const QByteArray& contenedor) {
  return {QStringLiteral("codKESTA=") + codigo,
          QStringLiteral("xml=") + QString::fromLatin1(CodificarB64Alt(contenedor)),
          QStringLiteral("comprobacion=") + TCrypto::HashMD5(contenedor)};
}

ResultadoEnvio ProcesarSolicitud(const AjustesServicio& ajustes, const Identificacion& id,
                                 const QString& codigo, const QByteArray& contenedor) {
  ResultadoEnvio r;
  gErrorEnvio.clear();
  try {
    tfConexion c = ConexionServicio(ajustes, ajustes.rutaProcesar, id, ParametrosEnvio(codigo, contenedor),
                                    kTimeoutConsulta);
    const std::optional<QByteArray> respuesta = Solicitar(c, true);
    if (respuesta) {
      const QByteArray clave = PalabraClave(*respuesta);
      if (clave == "version") {
        gErrorEnvio = QStringLiteral("Vostè té instal·lada la versió ") + id.version +
                      QStringLiteral(" és necessari que es descarregui la darrera versió en ") +
                      ajustes.descargaPrograma;
      } else if (clave == "acceso") {
        gErrorEnvio = QStringLiteral(
            "Vostè no està autoritzat per a usar aquest servei. Vostè ha de posar-se en contacte amb "
            "l'administrador, perquè li doni permís d'accés");
      } else if (clave == "HASHROIN") {
        gErrorEnvio = QStringLiteral(
            "Error al comprovar les dades amb el servidor, hi ha hagut una fallada quan s'estaven enviant "
            "les dades, per favor, torni a internar-lo més tard.");
      } else if (clave == "DECATEGORIA") {
        // The only path to acceptance; an unknown reply counts as a failure and is quoted.
        r.aceptada = true;
      } else {
        gErrorEnvio = QStringLiteral("Error al contactar amb el servidor, si us plau intenteu-ho més tard. Error: ") +
                      Cita(*respuesta);
      }
    }
  } catch (const std::exception& e) {
    gErrorEnvio = QString::fromUtf8(e.what());
  }
  r.error = gErrorEnvio;
  return r;
}

// Compares the whole trimmed reply, not just its first line, so "version" followed by more lines
// would go to LeerEmpreses as data.
ResultadoEmpresa ObtenerDatosEmpresa(const AjustesServicio& ajustes, const Identificacion& id,
                                     const QString& nif) {
  ResultadoEmpresa r;
  try {
    tfConexion c = ConexionServicio(ajustes, ajustes.rutaDatosEmpresa, id, {QStringLiteral("cif=") + nif},
                                    kTimeoutConsulta);
    const std::optional<QByteArray> leida = Solicitar(c, false);
    if (!leida) {
      r.error = gErrorEnvio;
      r.detalle = QStringLiteral("sense resposta");
      return r;
    }
    const QByteArray& respuesta = *leida;
    // Cleared only once a reply is here, so an exception thrown earlier leaves the previous error
    // standing.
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
      // This branch sets no error text: a reply that is not company data is explained in detalle,
      // so callers must test datos rather than error.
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

// When the settings cannot be read no request runs: the reason is in detalle, and error repeats
// the text already stored.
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
