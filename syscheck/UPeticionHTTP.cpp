/*
 * Runs one GET or POST through ThttpRTC and turns what happened into a code and a text in Catalan
 * or Spanish. The calls go in order: conf_conexion, iniciar to create and prepare the client,
 * ejecutar to send, then liberar. ejecutar passes the finished exchange to Evaluar, which writes
 * the outcome into the caller's connection, with an empty codigoResultado for success. When the
 * client has no status, CodigoErrorSistema supplies a number for the network error, and
 * TraducirError looks that number up in the table. Exceptions derived from std::exception are
 * caught in iniciar and ejecutar and become mensajeError_.
 */
#include "syscheck/UPeticionHTTP.h"

#include <QHash>
#include <exception>

namespace vorda {

namespace {

// One row of the table. The rows are filled by position, so the Catalan text must come before the
// Spanish one; swapping them would compile and show the wrong language.
struct TextoError {
  int codigo;
  QString catalan;
  QString castellano;
};

// Texts kept as they were written, spacing included.
const QHash<int, TextoError>& TablaErrores() {
  // Built on the first call and kept until the program ends, so the iterators taken from it in
  // TraducirError stay valid. The language initialises a local static once, even if several
  // threads arrive together.
  static const QHash<int, TextoError> tabla = [] {
    const TextoError filas[] = {
    {200, QStringLiteral("ok"), QStringLiteral("ok")},
    {403, QStringLiteral("No es pot accedir al servidor, comprovi que el seu usuari i contrasenya del Proxy són correctes."), QStringLiteral("No se puede acceder al servidor, compruebe que su usuario y contraseña del Proxy son correctos.")},
    {407, QStringLiteral("No es pot accedir al servidor, comprovi que el seu usuari i contrasenya del Proxy són correctes."), QStringLiteral("No se puede acceder al servidor, compruebe que su usuario y contraseña del Proxy son correctos.")},
    {404, QStringLiteral("No s'ha trobat la direcció indicada"), QStringLiteral("No se ha encontrado la dirección indicada")},
    {500, QStringLiteral("Error intern del servidor"), QStringLiteral("Error interno en el servidor")},
    {502, QStringLiteral("No s'ha trobat la direcció indicada (gateway o proxy)"), QStringLiteral("No se ha encontrado la dirección indicada (gateway o proxy)")},
    {503, QStringLiteral("Servici no disponible"), QStringLiteral("Servicio no disponible")},
    {504, QStringLiteral("El servidor remot no pot ser trobat a causa de la configuració del Proxy."), QStringLiteral("El servidor remoto no pudo ser encontrado debido a la configuración del Proxy.")},
    {10022, QStringLiteral("Error transferint dades amb el servidor. És possible que un tallafocs del seu sistema operatiu o antivirus estigui bloquejant la connexió. Deshabiliti el tallafocs o configure'l per a permetre l'accés de l'aplicació."), QStringLiteral("Error transfiriendo datos con el servidor. Es posible que un cortafuegos de su sistema operativo o antivirus esté bloqueando la conexión. Deshabilite el cortafuegos o configurelo para permitir el acceso de la aplicación.")},
    {12029, QStringLiteral("Error transferint dades amb el servidor. És possible que un tallafocs del seu sistema operatiu o antivirus estigui bloquejant la connexió. Deshabiliti el tallafocs o configure'l per a permetre l'accés de l'aplicació."), QStringLiteral("Error transfiriendo datos con el servidor. Es posible que un cortafuegos de su sistema operativo o antivirus esté bloqueando la conexión. Deshabilite el cortafuegos o configurelo para permitir el acceso de la aplicación.")},
    {10025, QStringLiteral("La IP proveïda no és vàlida o el Servidor no existeix."), QStringLiteral("La IP proveída no es válida o el Servidor no existe.")},
    {10038, QStringLiteral("Socket invàlid o no connectat al sistema remot ."), QStringLiteral("Socket invalido o no conectado al sistema remoto.")},
    {10039, QStringLiteral("Es requereix una adreça de destinació."), QStringLiteral("Se requiere una dirección de destino.")},
    {10041, QStringLiteral("El port especificat és de socket incorrecte."), QStringLiteral("El puerto especificado es de socket incorrecto.")},
    {10042, QStringLiteral("L'opció és desconeguda o no suportada "), QStringLiteral("La opción es desconocida o no soportada.")},
    {10043, QStringLiteral("El port especificat no està suportat."), QStringLiteral("El puerto especificado no está soportado.")},
    {10048, QStringLiteral("L'adreça especificada ja està en ús."), QStringLiteral("La dirección especificada ya está en uso.")},
    {10049, QStringLiteral("L'adreça especificada no està disponible ."), QStringLiteral("La dirección especificada no está disponible.")},
    {10050, QStringLiteral("La xarxa no està disponible"), QStringLiteral("La red no está disponible.")},
    {10051, QStringLiteral("La xarxa no és assolible."), QStringLiteral("La red no es alcanzable.")},
    {10052, QStringLiteral("La connexió de xarxa ha estat reiniciada."), QStringLiteral("La conexión de red ha sido reiniciada.")},
    {12031, QStringLiteral("La connexió de xarxa ha estat reiniciada."), QStringLiteral("La conexión de red ha sido reiniciada.")},
    {10053, QStringLiteral("La connexió actual ha estat acabada per la xarxa o per l'intermediari."), QStringLiteral("La conexión actual ha sido terminada por la red o por el intermediario.")},
    {10054, QStringLiteral("Connexió rebutjada pel seu ordinador. Revise la configuració d'internet i torne a provar-ho."), QStringLiteral("Conexión rechazada per su ordenador. Revise la configuración de internet y vuelva a provarlo.")},
    {10055, QStringLiteral("No hi ha espai en el buffer. El socket no es pot connectar."), QStringLiteral("No hay espacio en el Buffer. El socket no se puede conectar.")},
    {10056, QStringLiteral("El socket ja està connectat."), QStringLiteral("El socket ya está conectado.")},
    {10057, QStringLiteral("El socket actual no s'ha connectat ."), QStringLiteral("El socket actual no se ha conectado.")},
    {10058, QStringLiteral("La connexió ha estat apagada."), QStringLiteral("La conexión ha sido apagada.")},
    {10060, QStringLiteral("La connexió actual va excedir el temps d'espera."), QStringLiteral("La conexión actual excedió el tiempo de espera.")},
    {10061, QStringLiteral("Error transferint dades amb el servidor. És possible que el servidor no es trobe disponible en aquest moment. Prove a realitzar la connexió més tard."), QStringLiteral("Error transfiriendo datos con el servidor. Es posible que el servidor no se encuentre disponible en este momento. Pruebe a realizar la connexión mas tarde.")},
    {12002, QStringLiteral("Error transferint dades amb el servidor. És possible que el servidor no es trobe disponible en aquest moment. Prove a realitzar la connexió més tard."), QStringLiteral("Error transfiriendo datos con el servidor. Es posible que el servidor no se encuentre disponible en este momento. Pruebe a realizar la connexión mas tarde.")},
    {10063, QStringLiteral("El nom del servidor és molt llarg."), QStringLiteral("El nombre del servidor es muy largo.")},
    {10064, QStringLiteral("El cable de xarxa està desconnectat. vagi a la clavilla i assegure's que està connectat correctament."), QStringLiteral("El cable de red está desconectado. vaya a la clavija y asegurese que está conectado correctamente.")},
    {10065, QStringLiteral("El servidor no és assolible de moment."), QStringLiteral("El servidor no es alcanzable por el momento.")},
    {10091, QStringLiteral("El sistema remot no està enllestit."), QStringLiteral("El sistema remoto no está listo.")},
    {10092, QStringLiteral("La versió actual del socket no és suportada per l'aplicació."), QStringLiteral("La versión actual del Socket no es soportada por la aplicación.")},
    {10093, QStringLiteral("El socket API no ha estat inicialitzat."), QStringLiteral("El Socket API no ha sido inicializado.")},
    {10101, QStringLiteral("El socket ha estat desconnectat."), QStringLiteral("El socket ha sido desconectado.")},
    {11001, QStringLiteral("Error transferint dades amb el servidor. comprovi que la seua connexió a internet està habilitada.  Anar a Inici, Panell de Control, Connexions de Xarxa i comprovi que la seua connexió està habilitada i connectada."), QStringLiteral("Error transfiriendo datos con el servidor. Compruebe que su conexión a internet esté habilitada.  Ir a Inici, Panel de Control, Conexiones de Red y compruebe que su conexión está habilitada y conectada.")},
    {12007, QStringLiteral("Error transferint dades amb el servidor. comprovi que la seua connexió a internet està habilitada.  Anar a Inici, Panell de Control, Connexions de Xarxa i comprovi que la seua connexió està habilitada i connectada."), QStringLiteral("Error transfiriendo datos con el servidor. Compruebe que su conexión a internet esté habilitada.  Ir a Inici, Panel de Control, Conexiones de Red y compruebe que su conexión está habilitada y conectada.")},
    {11002, QStringLiteral("El Servidor no pot ser trobat, torni a provar ."), QStringLiteral("El Servidor no puede ser encontrado, reintentar.")},
    {11004, QStringLiteral("Error transferint dades amb el servidor. comprovi que es troba connectat a Internet abans d'enviar les dades. Descripció de l'error: El servidor remot no pot trobar-se."), QStringLiteral("Error transfiriendo datos con el servidor. Compruebe que se encuentra conectado a Internet antes de enviar los datos. Descripción del error: El servidor remoto no pudo ser encontrado.")},
    {12152, QStringLiteral("Resposta errònia rebuda des del servidor. Comprovi la URL especificada."), QStringLiteral("Respuesta errónea recibida desde el servidor. Compruebe la URL especificada.")},
    {12157, QStringLiteral("Error a l'intentar realitzar una connexió pel port segur"), QStringLiteral("Error al intentar realizar una conexión por el puerto seguro")},
    };
    // Keyed by code for direct lookup. insert replaces an existing key, so if a code were listed
    // twice the later row would win without notice. Codes that share a text, such as 403 and 407,
    // need a row of their own.
    QHash<int, TextoError> t;
    for (const TextoError& f : filas) t.insert(f.codigo, f);
    return t;
  }();
  return tabla;
}

bool Espanol(const QString& idioma) { return idioma == QLatin1String("es"); }

}  // namespace

// Looks the code up as a number and falls back to a general text that ends with the code as
// received. "404" gives the text for an address not found; "418" has no row, so the user reads the
// general text followed by 418.
QString TraducirError(const QString& codigo, const QString& idioma) {
  bool ok = false;
  // The blanks are dropped for the lookup alone; text that is no decimal number leaves ok false
  // and goes straight to the fallback.
  const int n = codigo.trimmed().toInt(&ok);
  if (ok) {
    const auto it = TablaErrores().constFind(n);
    if (it != TablaErrores().constEnd()) return Espanol(idioma) ? it->castellano : it->catalan;
  }
  return Espanol(idioma)
             ? QStringLiteral("Error transfiriendo datos con el servidor. Compruebe que se encuentra conectado a Internet antes de enviar los datos. Código del error: ") + codigo
             : QStringLiteral("Error transferint dades amb el servidor. comprovi que es troba connectat a Internet abans d'enviar les dades. Codi de l'error: ") + codigo;
}

// Maps Qt's network errors to numbers that have a row in TablaErrores, so each non-zero result
// here gets its own text instead of the general one. A new number returned here needs a row there
// too. Direct and proxy variants of a refusal, an unknown host, a time-out or a closed connection
// share one number, so the text does not tell which of the two machines failed.
int CodigoErrorSistema(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
      return 10061;  // connection refused
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
      return 11001;  // host not found
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
      return 10060;  // timed out
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
      return 10054;  // connection reset by the other side
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
      return 10050;  // network down
    case QNetworkReply::BackgroundRequestNotAllowedError:
      return 10065;  // host unreachable
    // A failed handshake is kept apart from a refused connection: the server was reached, but the
    // secure channel could not be set up.
    case QNetworkReply::SslHandshakeFailedError:
      return 12157;  // secure channel error (a certificate that does not verify, too)
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolUnknownError:
    // A redirect from https to http is refused by Qt and is told like an answer that cannot be
    // used.
    case QNetworkReply::InsecureRedirectError:
      return 12152;  // invalid server response
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::UnknownProxyError:
      // Errors Qt itself cannot name get the firewall text, the same one as 10022.
      return 12029;  // cannot connect
    default:
      // Errors that come from an HTTP status, such as ContentNotFoundError, land here as well;
      // Evaluar already has the status for those and does not need this number. Zero tells it to
      // keep the code it has.
      return 0;
  }
}

// Goes through the setter because that ignores an empty text, which leaves the "es" of the
// member's initialiser in place. Any other language than "es" selects the Catalan texts.
TPeticionHTTP::TPeticionHTTP(const QString& idioma) { asignarIdioma(idioma); }

TPeticionHTTP::~TPeticionHTTP() = default;

// Prepares the client for the connection as it is now, so server, proxy and time-outs must be
// filled in before this call. It may be called again: a client that was not released is reused and
// prepared anew.
bool TPeticionHTTP::iniciar() {
  try {
    // conexion_ starts out pointing at propia_, so it is null just after conf_conexion(nullptr).
    // The exception is caught a few lines below and reaches the caller as false plus
    // mensajeError().
    if (!conexion_)
      throw std::runtime_error(
          (Espanol(idioma_) ? QStringLiteral("Antes de llamar al procedimiento iniciar debe configurar el conf_conexion.")
                            : QStringLiteral("Abans de cridar al procediment iniciar deu configurar el conf_conexion."))
              .toStdString());
    if (!cliente_) cliente_ = std::make_unique<ThttpRTC>();
    // The observer is handed over before Preparar and again on each call, so one assigned between
    // two runs is picked up.
    if (grafico_) cliente_->AsignarGrafico(grafico_);
    cliente_->Preparar(*conexion_);
    return true;
  } catch (const std::exception& e) {
    // toStdString writes UTF-8 and fromUtf8 reads it back, which keeps the accents of the texts
    // thrown above.
    mensajeError_ = QString::fromUtf8(e.what());
    return false;
  }
}

// Separates "did not run" from "ran and failed". A server that answers 404 gives true with
// codigoResultado "404"; a missing iniciar, a wrong method or an exception gives false with the
// reason in mensajeError_, and the caller must not read codigoResultado then.
bool TPeticionHTTP::ejecutar() {
  try {
    // cliente_ is null before iniciar and again after liberar, so a second run after a release
    // needs a new iniciar.
    if (!conexion_ || !cliente_)
      throw std::runtime_error(
          (Espanol(idioma_) ? QStringLiteral("La petición no se ha iniciado.") : QStringLiteral("La petició no s'ha iniciat."))
              .toStdString());
    // The comparison is exact: "get" in lower case is neither of the two and is refused below.
    const bool post = conexion_->metodo == QLatin1String("POST");
    const bool get = conexion_->metodo == QLatin1String("GET");
    if (!post && !get) {
      // Nothing is sent; the caller shows why.
      mensajeError_ = (Espanol(idioma_) ? QStringLiteral("El método de la petición no es GET ni POST: ")
                                        : QStringLiteral("El mètode de la petició no és GET ni POST: ")) +
                      conexion_->metodo;
      return false;
    }
    cliente_->Enviar(*conexion_);
    // Must follow Enviar directly, while the client still holds the answer and the error of this
    // exchange.
    Evaluar();
    return true;
  } catch (const std::exception& e) {
    mensajeError_ = QString::fromUtf8(e.what());
    return false;
  }
}

// Sorts the finished exchange into three outcomes: an answer without error is a success, a known
// code is translated, and a failure without any code becomes "0" with the client's message.
// Callers test codigoResultado for emptiness, so every failing path has to leave something in it.
void TPeticionHTTP::Evaluar() {
  if (!cliente_->Error() && cliente_->Respuesta()) {
    // Taken over now because liberar destroys the client that holds it. mensajeResultado is not
    // touched on success, so readers must go by the empty code and not by the text.
    conexion_->respuesta = *cliente_->Respuesta();
    conexion_->codigoResultado.clear();
    return;
  }
  QString codigo = cliente_->CodigoResultado();
  // No status came back: the system's number for what the network layer saw.
  if (codigo.isEmpty() || codigo == QLatin1String("0")) {
    // A refused connection arrives without a status: the network error maps to 10061, which
    // replaces the empty code or "0" and selects the text about a server not available. When the
    // mapping gives 0 the code stays as it was.
    if (const int n = CodigoErrorSistema(cliente_->ErrorRed()); n > 0) codigo = QString::number(n);
  }
  // Still empty means neither the client nor the network layer named a cause. A code of "0" does
  // not enter here; it goes on to TraducirError and gets the general text ending in 0.
  if (codigo.isEmpty()) {
    // A failure the client gave no code for (an address it could not even form): it
    // is still a failure, told with the client's own words.
    conexion_->codigoResultado = QStringLiteral("0");
    conexion_->mensajeResultado = cliente_->MensajeError();
    return;
  }
  conexion_->codigoResultado = codigo;
  conexion_->mensajeResultado = TraducirError(codigo, idioma_);
}

// Drops the client but leaves conexion_ and the outcome written there, so results can be read
// after the release. Not to be called while Enviar is still waiting, since that would destroy the
// object whose method is running.
void TPeticionHTTP::liberar() { cliente_.reset(); }

// Disconnects and leaves the client alive, because Enviar may still be on the stack and has to
// return through it. Its outcome is then judged by ejecutar in the usual way. With no client there
// is nothing to stop.
void TPeticionHTTP::cancelar() {
  try {
    if (cliente_) cliente_->Desconectar();
  } catch (...) {
  }
}

}  // namespace vorda
