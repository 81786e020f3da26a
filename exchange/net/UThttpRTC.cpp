#include "exchange/net/UThttpRTC.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QFile>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <cstring>
#include <stdexcept>

#include "foundation/UCodepage.h"

namespace vorda {

const QString ThttpRTC::kNoConecta = QStringLiteral("No se ha podido conectar con el servidor.");
const QString ThttpRTC::kDemasiadoGrande = QStringLiteral("La respuesta del servidor es demasiado grande.");

namespace {

// The computer's own proxy settings, asked for each request.
class FabricaProxySistema : public QNetworkProxyFactory {
 public:
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
    return systemProxyForQuery(query);
  }
};

}  // namespace

// The body of one POST. The network stack may read it only once: a second pass, which it
// would make to send the request again after a dropped connection, is refused, so the
// request fails instead of reaching the server twice. The one exception is a proxy that
// asked for credentials before passing anything on.
class CuerpoUnico : public QIODevice {
 public:
  CuerpoUnico(QByteArray datos, QObject* parent) : QIODevice(parent), datos_(std::move(datos)) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  bool isSequential() const override { return false; }
  qint64 size() const override { return datos_.size(); }
  bool seek(qint64 pos) override {
    if (pos == this->pos() && leidos_ == 0) return QIODevice::seek(pos);
    if (leidos_ > 0 && !permitido_) return false;
    permitido_ = false;
    leidos_ = 0;
    return QIODevice::seek(pos);
  }
  void PermitirOtraLectura() { permitido_ = true; }

 protected:
  qint64 readData(char* data, qint64 max) override {
    const qint64 n = qMin(max, datos_.size() - pos());
    if (n <= 0) return datos_.size() == 0 ? -1 : 0;
    memcpy(data, datos_.constData() + pos(), size_t(n));
    leidos_ += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray datos_;
  qint64 leidos_ = 0;
  bool permitido_ = false;
};

namespace {

class ErrorPeticion : public std::runtime_error {
 public:
  explicit ErrorPeticion(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

bool Seguro(unsigned char b) {
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) return true;
  switch (b) {
    case '$': case '(': case ')': case '*': case ',': case '-': case '.': case '/':
    case ':': case '@': case '_':
      return true;
    default:
      return false;
  }
}

void Codificar(const QString& texto, QByteArray& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : win1252::encode(texto)) {
    const auto b = static_cast<unsigned char>(c);
    if (b == ' ') {
      out += '+';
    } else if (Seguro(b)) {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
}

// Errors after which the response is complete: it carried a status the server chose.
bool RespuestaCompleta(QNetworkReply::NetworkError e) {
  if (e == QNetworkReply::NoError) return true;
  if (e == QNetworkReply::ProxyAuthenticationRequiredError) return true;
  return e >= QNetworkReply::ContentAccessDenied && e != QNetworkReply::ProtocolFailure &&
         e != QNetworkReply::ProtocolUnknownError && e != QNetworkReply::ContentReSendError;
}

}  // namespace

ThttpRTC::ThttpRTC(QObject* parent)
    : QObject(parent),
      manager_(new QNetworkAccessManager(this)),
      inactividad_(new QTimer(this)),
      plazo_(new QTimer(this)) {
  inactividad_->setSingleShot(true);
  plazo_->setSingleShot(true);
  manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  manager_->setAutoDeleteReplies(false);
  connect(inactividad_, &QTimer::timeout, this, [this] {
    const char* fase = fase_ == Fase::Conectando ? "conexión"
                       : fase_ == Fase::Enviando ? "envío"
                                                 : "recepción";
    Cortar(Corte::TiempoAgotado, QStringLiteral("Tiempo de espera agotado (%1)").arg(QString::fromUtf8(fase)));
  });
  connect(plazo_, &QTimer::timeout, this,
          [this] { Cortar(Corte::PlazoAgotado, QStringLiteral("Plazo total agotado")); });
  // The proxy's credentials go out once, and only when it asks for them.
  connect(manager_, &QNetworkAccessManager::proxyAuthenticationRequired, this,
          [this](const QNetworkProxy&, QAuthenticator* auth) {
            if (usuarioProxy_.isEmpty() || intentosProxy_++ > 0) return;
            if (cuerpo_) cuerpo_->PermitirOtraLectura();
            // The authenticator writes Latin-1: characters standing for the Windows-1252
            // bytes make it send those bytes.
            auth->setUser(QString::fromLatin1(win1252::encode(usuarioProxy_)));
            auth->setPassword(QString::fromLatin1(win1252::encode(claveProxy_)));
          });
}

ThttpRTC::~ThttpRTC() { Desconectar(); }

void ThttpRTC::AsignarGrafico(IhttpGrafico* grafico) { grafico_ = grafico; }

void ThttpRTC::ConfigurarProxy(const QString& direccion, const QString& usuario,
                               const QString& password) {
  const QString d = direccion.trimmed();
  if (d.isEmpty()) {
    proxy_ = QNetworkProxy(QNetworkProxy::NoProxy);
    usuarioProxy_.clear();
    claveProxy_.clear();
    return;
  }
  const QUrl url = QUrl::fromUserInput(d.contains(QLatin1String("://")) ? d : QStringLiteral("http://") + d);
  // The credentials stay out of the proxy object: given only when the proxy asks, which
  // is also what lets the body be read again for that one resend.
  proxy_ = QNetworkProxy(QNetworkProxy::HttpProxy, url.host(), quint16(url.port(80)));
  usuarioProxy_ = usuario;
  claveProxy_ = password;
}

void ThttpRTC::TimeoutRecepcion(int segundos) {
  if (segundos > 0) tRecepcion_ = segundos;
}
void ThttpRTC::TimeoutConexion(int segundos) {
  if (segundos > 0) tConexion_ = segundos;
}
void ThttpRTC::TimeoutEnvio(int segundos) {
  if (segundos > 0) tEnvio_ = segundos;
}
void ThttpRTC::PlazoTotal(int segundos) { plazoTotal_ = segundos > 0 ? segundos : 0; }

void ThttpRTC::AsignarCertificadosCA(const QString& ruta) { rutaCA_ = ruta; }

void ThttpRTC::Preparar(tfConexion& conexion) {
  tfProxy& proxy = conexion.proxy;
  if (!proxy.servidor.isEmpty()) {
    if (!proxy.servidor.contains(QLatin1String("http://"))) proxy.servidor.prepend(QLatin1String("http://"));
    if (proxy.puerto.isEmpty()) proxy.puerto = QStringLiteral("80");
    ConfigurarProxy(proxy.servidor + u':' + proxy.puerto, proxy.usuario, proxy.password);
  }
  UsarSSL(conexion.ssl);
  if (conexion.timeoutRecepcion > 0) TimeoutRecepcion(conexion.timeoutRecepcion);
  if (conexion.plazoTotal > 0) PlazoTotal(conexion.plazoTotal);
  if (!conexion.certificadosCA.isEmpty()) AsignarCertificadosCA(conexion.certificadosCA);
}

bool ThttpRTC::Enviar(tfConexion& conexion) {
  const bool post = conexion.metodo == QLatin1String("POST");
  if (!post && conexion.metodo != QLatin1String("GET")) return false;
  conexion.servidor = QuitarEsquema(conexion.servidor);
  if (conexion.puerto.isEmpty()) conexion.puerto = conexion.ssl ? QStringLiteral("443") : QStringLiteral("80");
  return post ? Post(conexion.servidor, conexion.puerto, conexion.ruta, conexion.parametros)
              : Get(conexion.servidor, conexion.puerto, conexion.ruta, conexion.parametros);
}

bool ThttpRTC::Post(const QString& servidor, const QString& puerto, const QString& ruta,
                    const QStringList& parametros) {
  return Ejecutar("POST", servidor, puerto, ruta, parametros, QStringLiteral("Error en Post:"));
}

bool ThttpRTC::Get(const QString& servidor, const QString& puerto, const QString& ruta,
                   const QStringList& parametros) {
  return Ejecutar("GET", servidor, puerto, ruta, parametros, QStringLiteral("Error en Get:"));
}

QString ThttpRTC::QuitarEsquema(const QString& servidor) {
  QString s = servidor;
  s.remove(QStringLiteral("https://"), Qt::CaseInsensitive);
  s.remove(QStringLiteral("http://"), Qt::CaseInsensitive);
  return s;
}

bool ThttpRTC::Ejecutar(const QByteArray& metodo, const QString& servidor, const QString& puerto,
                        const QString& ruta, const QStringList& parametros, const QString& prefijo) {
  error_ = false;
  codigoResultado_.clear();
  mensajeError_.clear();
  detalle_.clear();
  errorRed_ = QNetworkReply::NoError;
  corte_ = Corte::Ninguno;
  enviadosPrevios_ = 0;
  cuerpoEnviar_ = 0;
  cabeceraEnviar_ = 0;
  cabeceraInformada_ = false;
  recibido_.clear();
  intentosProxy_ = 0;
  if (reply_) {
    // One request at a time: a nested call would abandon the running one.
    error_ = true;
    mensajeError_ = prefijo + QStringLiteral("ya hay una petición en curso");
    return false;
  }
  try {
    QString host = QuitarEsquema(servidor).trimmed();
    while (host.endsWith(u'/')) host.chop(1);
    if (host.isEmpty()) throw ErrorPeticion(QStringLiteral("servidor vacío"));
    QString port = puerto.trimmed();
    if (port.isEmpty()) port = ssl_ ? QStringLiteral("443") : QStringLiteral("80");
    bool ok = false;
    const int numero = port.toInt(&ok);
    if (!ok || numero <= 0 || numero > 65535) throw ErrorPeticion(QStringLiteral("puerto no válido: ") + port);

    QString camino = ruta;
    QString consulta;
    if (const qsizetype q = camino.indexOf(u'?'); q >= 0) {
      consulta = camino.mid(q + 1);
      camino.truncate(q);
    }
    if (!camino.startsWith(u'/')) camino.prepend(u'/');
    const QByteArray cuerpo = CodificarParametros(parametros);
    if (metodo == "GET" && !cuerpo.isEmpty()) {
      if (!consulta.isEmpty()) consulta += u'&';
      consulta += QString::fromLatin1(cuerpo);
    }

    QUrl url;
    url.setScheme(ssl_ ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(host, QUrl::StrictMode);
    url.setPort(numero);
    url.setPath(camino, QUrl::TolerantMode);
    if (!consulta.isEmpty()) url.setQuery(consulta, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
      throw ErrorPeticion(QStringLiteral("dirección no válida: ") + host);

    QNetworkRequest peticion(url);
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    peticion.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    peticion.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    peticion.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The host text alone, without the port.
    const QString nombreHost = url.host(QUrl::FullyEncoded);
    peticion.setRawHeader("Host", nombreHost.contains(u':') ? "[" + nombreHost.toLatin1() + "]" : nombreHost.toLatin1());
    // A fresh connection each time: a kept-alive one that the server dropped is what
    // makes an HTTP stack send a request again.
    peticion.setRawHeader("Connection", "close");
    // Replies come as the server has them: the network layer would otherwise ask for
    // compression and turn a body it cannot inflate into an empty one.
    peticion.setRawHeader("Accept-Encoding", "identity");
    if (ssl_) {
      QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
      tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
      const QString rutaCA = rutaCA_.isEmpty() ? qEnvironmentVariable(kVariableCA) : rutaCA_;
      if (!rutaCA.isEmpty()) {
        const QList<QSslCertificate> ca = QSslCertificate::fromPath(rutaCA, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        if (ca.isEmpty())
          throw ErrorPeticion(QStringLiteral("no se pueden leer los certificados de ") + rutaCA);
        tls.addCaCertificates(ca);
      }
      peticion.setSslConfiguration(tls);
    }

    // Nothing carries over from an earlier request: no connection, no TLS session made
    // under another proxy or trust setting.
    manager_->clearConnectionCache();
    if (proxy_.type() == QNetworkProxy::HttpProxy)
      manager_->setProxy(proxy_);
    else
      manager_->setProxyFactory(new FabricaProxySistema);

    QNetworkReply* r = nullptr;
    if (metodo == "POST") {
      peticion.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
      peticion.setHeader(QNetworkRequest::ContentLengthHeader, cuerpo.size());
      cuerpoEnviar_ = cuerpo.size();
    }
    // What the observer hears of the header: the request line and the lines we set.
    cabeceraEnviar_ = metodo.size() + 1 + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority).size() + 11 + 2;
    for (const QByteArray& nombre : peticion.rawHeaderList())
      cabeceraEnviar_ += nombre.size() + 2 + peticion.rawHeader(nombre).size() + 2;
    if (metodo == "POST") {
      if (cuerpo_) cuerpo_->deleteLater();  // the finished reply may still hold it
      cuerpo_ = new CuerpoUnico(cuerpo, this);
      r = manager_->post(peticion, cuerpo_);
    } else {
      r = manager_->get(peticion);
    }
    reply_ = r;
    // The body is taken as it comes, so no more than a little of it waits in the network
    // layer, and a body above the limit is refused before it fills the memory.
    r->setReadBufferSize(qint64(1) << 20);

    // While the body goes out the send time-out applies; once all of it is out, the
    // receive time-out (the server may take long to answer a submission).
    connect(r, &QNetworkReply::uploadProgress, this, [this, r](qint64 enviados, qint64) {
      if (r != reply_) return;
      const qint64 pieza = enviados - enviadosPrevios_;
      if (pieza <= 0) return;
      enviadosPrevios_ = enviados;
      EntrarFase(enviados >= cuerpoEnviar_ ? Fase::Recibiendo : Fase::Enviando);
      InformarCabecera();  // it went out before the body
      if (grafico_) grafico_->enviarDatos(pieza);
    });
    connect(r, &QNetworkReply::requestSent, this, [this, r] {
      if (r != reply_) return;
      InformarCabecera();
      EntrarFase(enviadosPrevios_ >= cuerpoEnviar_ ? Fase::Recibiendo : Fase::Enviando);
    });
    connect(r, &QNetworkReply::metaDataChanged, this, [this, r] {
      if (r != reply_) return;
      InformarCabecera();  // a POST without body says nothing of its header going out
      if (fase_ != Fase::Recibiendo) EntrarFase(Fase::Recibiendo);
      Actividad();
      if (r->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaximoRespuesta)
        Cortar(Corte::Demasiado, QStringLiteral("La respuesta anuncia más de %1 bytes").arg(kMaximoRespuesta));
    });
    connect(r, &QNetworkReply::readyRead, this, [this, r] {
      if (r == reply_) Recibir(r);
    });
    connect(r, &QNetworkReply::downloadProgress, this, [this, r](qint64 recibidos, qint64 total) {
      if (r != reply_ || r->isFinished()) return;
      if (fase_ != Fase::Recibiendo) EntrarFase(Fase::Recibiendo);
      Actividad();
      if (grafico_) grafico_->recibirDatos(recibidos, total < 0 ? 0 : total, false);
    });
    connect(r, &QNetworkReply::finished, this, &ThttpRTC::Terminado);

    EntrarFase(Fase::Conectando);
    const int total = plazoTotal_ > 0 ? plazoTotal_ : tConexion_ + tEnvio_ + tRecepcion_ + kMargenPlazoTotal;
    plazo_->start(total * 1000);

    if (reply_) {
      QEventLoop bucle;
      espera_ = &bucle;
      bucle.exec();
      espera_ = nullptr;
    }
    if (reply_) {
      // The loop ended without the request: the application is quitting.
      Cortar(Corte::Salida, QStringLiteral("La aplicación se cierra"));
      Terminado();
    }
  } catch (const std::exception& e) {
    error_ = true;
    mensajeError_ = prefijo + QString::fromUtf8(e.what());
  }
  return !error_;
}

void ThttpRTC::EntrarFase(Fase fase) {
  fase_ = fase;
  Actividad();
}

void ThttpRTC::Actividad() {
  const int s = fase_ == Fase::Conectando ? tConexion_ : fase_ == Fase::Enviando ? tEnvio_ : tRecepcion_;
  inactividad_->start(s * 1000);
}

void ThttpRTC::InformarCabecera() {
  if (cabeceraInformada_) return;
  cabeceraInformada_ = true;
  if (grafico_) grafico_->enviarDatos(cabeceraEnviar_);
}

void ThttpRTC::Recibir(QNetworkReply* r) {
  if (corte_ != Corte::Ninguno) return;
  recibido_ += r->read(kMaximoRespuesta + 1 - recibido_.size());
  if (recibido_.size() > kMaximoRespuesta) {
    recibido_.clear();
    Cortar(Corte::Demasiado, QStringLiteral("La respuesta pasa de %1 bytes").arg(kMaximoRespuesta));
  }
}

void ThttpRTC::Cortar(Corte corte, const QString& detalle) {
  if (!reply_) return;
  if (corte_ == Corte::Ninguno) {
    corte_ = corte;
    detalle_ = detalle;
  }
  reply_->abort();
}

void ThttpRTC::Terminado() {
  QNetworkReply* r = reply_;
  if (!r) return;
  reply_ = nullptr;
  inactividad_->stop();
  plazo_->stop();
  disconnect(r, nullptr, this, nullptr);

  if (corte_ == Corte::Ninguno) Recibir(r);
  const QVariant estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  QNetworkReply::NetworkError fallo = r->error();
  // The body could not go out again after the connection was dropped under it: the
  // drop is what happened.
  if (fallo == QNetworkReply::ContentReSendError) fallo = QNetworkReply::RemoteHostClosedError;
  const qint64 declarada = r->header(QNetworkRequest::ContentLengthHeader).toLongLong();
  errorRed_ = corte_ == Corte::TiempoAgotado || corte_ == Corte::PlazoAgotado ? QNetworkReply::TimeoutError
              : corte_ == Corte::Cancelado                                   ? QNetworkReply::OperationCanceledError
              : corte_ == Corte::Demasiado                                   ? QNetworkReply::ProtocolFailure
                                                                             : fallo;
  // A status with an error of the network layer is only a response when the error is
  // the status's own; a 200 with any error (a body it could not read) is none.
  const bool completa = corte_ == Corte::Ninguno && estado.isValid() && RespuestaCompleta(fallo) &&
                        (fallo == QNetworkReply::NoError || estado.toInt() != 200);

  if (completa) {
    const int status = estado.toInt();
    respuesta_ = std::move(recibido_);
    if (status != 200) {
      error_ = true;
      codigoResultado_ = QString::number(status);
      mensajeError_ = TextoEstadoHTTP(status);
      detalle_ = r->errorString();
    }
    if (grafico_) grafico_->recibirDatos(respuesta_->size(), declarada, true);
  } else if (corte_ == Corte::Ninguno && fallo == QNetworkReply::ProxyAuthenticationRequiredError) {
    // The proxy refused the tunnel before any answer of the server.
    error_ = true;
    codigoResultado_ = QStringLiteral("407");
    mensajeError_ = TextoEstadoHTTP(407);
    detalle_ = r->errorString();
  } else {
    error_ = true;
    if (corte_ == Corte::Cancelado) {
      mensajeError_ = QStringLiteral("Conexión cancelada.");
    } else if (corte_ == Corte::Demasiado) {
      codigoResultado_ = QStringLiteral("0");
      mensajeError_ = kDemasiadoGrande;
    } else {
      // Nothing usable came back: no connection, a time-out, or the answer was cut.
      codigoResultado_ = estado.isValid() ? QString::number(estado.toInt()) : QStringLiteral("0");
      mensajeError_ = kNoConecta;
      if (corte_ == Corte::Ninguno) detalle_ = r->errorString();
    }
  }
  recibido_.clear();
  r->deleteLater();
  if (espera_) espera_->quit();
}

void ThttpRTC::Desconectar() {
  if (reply_) Cortar(Corte::Cancelado, QStringLiteral("Cancelada por el usuario"));
  if (reply_) Terminado();
  manager_->clearConnectionCache();
}

QByteArray ThttpRTC::CodificarParametros(const QStringList& parametros) {
  QByteArray out;
  for (qsizetype i = 0; i < parametros.size(); ++i) {
    const QString& linea = parametros[i];
    if (i > 0) out += '&';
    const qsizetype igual = linea.indexOf(u'=');
    Codificar(igual < 0 ? linea : linea.left(igual), out);
    out += '=';
    if (igual >= 0) Codificar(linea.mid(igual + 1), out);
  }
  return out;
}

QString ThttpRTC::TextoEstadoHTTP(int estado) {
  switch (estado) {
    case 400: return QStringLiteral("Petición erronea");
    case 401: return QStringLiteral("Es necesario autentificarse");
    case 403: return QStringLiteral("Acceso no permitido");
    case 404: return QStringLiteral("No se ha encontrado la dirección indicada");
    case 407: return QStringLiteral("Es necesario autentificarse con el servidor proxy");
    case 500: return QStringLiteral("Error interno en el servidor");
    case 502: return QStringLiteral("No se ha encontrado la dirección indicada (gateway o proxy)");
    case 503: return QStringLiteral("Servicio no disponible");
    default: return QString();
  }
}

}  // namespace vorda
