// The HTTP client of the agency requests: one POST of form-encoded parameters or one GET
// at a time, over QNetworkAccessManager, waited for in a local event loop so the windows
// keep working. The outcome is an error flag, a result code, an error text and the body.
//
//   vorda::ThttpRTC http;
//   http.ConfigurarProxy("http://proxy:3128", "usuari", "clau");   // or the system proxy
//   http.UsarSSL(true);
//   http.TimeoutRecepcion(1800);
//   if (http.Post("agencia.example", "", "/servlet/Obtener", {"proyecto=KESTA_2010"}))
//     use(*http.Respuesta());
//   else
//     show(http.CodigoResultado(), http.MensajeError());
//
// Never follows a redirect (a 301 is a failure with code "301"), never resends a request
// by itself, verifies TLS certificates and host names, and bounds every wait.
#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <optional>

class QNetworkAccessManager;
class QEventLoop;
class QTimer;

namespace vorda {

class CuerpoUnico;

// A proxy: an empty servidor means none (the system proxy then applies).
struct tfProxy {
  QString servidor;
  QString puerto;
  QString usuario;
  QString password;
};

// One request and its outcome, run by TFSocket. The runner writes back the server
// without its scheme, the port it used, and the proxy as it prepared it.
class tfConexion {
 public:
  QString servidor;
  QString puerto;
  QString ruta;
  bool ssl = false;
  QString metodo;             // "POST" or "GET", exactly; anything else sends nothing
  tfProxy proxy;
  QStringList parametros;     // name=value lines, in order
  std::optional<QByteArray> respuesta;  // the body of the last successful run
  QString codigoResultado;    // empty after a success
  QString mensajeResultado;   // user text of a non-empty code
  int timeoutRecepcion = 0;   // seconds; below 1 keeps the client's default
  int plazoTotal = 0;         // seconds for the whole request; below 1: from the time-outs
  // Extra trusted CA certificates (PEM file), beside the system ones; empty for none.
  QString certificadosCA;
};

// Observer of a request's progress; called on the GUI thread.
class IhttpGrafico {
 public:
  virtual ~IhttpGrafico() = default;
  // Body bytes received so far, the length the response declares (0 when none), and
  // whether the response is complete.
  virtual void recibirDatos(qint64 recibidos, qint64 longitud, bool completo) = 0;
  // A piece of this many bytes has been sent.
  virtual void enviarDatos(qint64 enviados) = 0;
};

class ThttpRTC : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTimeoutPorDefecto = 20;  // seconds: connect, send and receive
  // Added to the three time-outs to give the overall deadline of one request.
  static constexpr int kMargenPlazoTotal = 600;
  // The largest response body taken (far above anything the agency sends); a larger one
  // is a failure.
  static constexpr qint64 kMaximoRespuesta = qint64(64) << 20;

  explicit ThttpRTC(QObject* parent = nullptr);
  ~ThttpRTC() override;

  void AsignarGrafico(IhttpGrafico* grafico);
  // address "http://host:port"; an empty address goes back to the system proxy. The
  // credentials are used only when the proxy asks for them.
  void ConfigurarProxy(const QString& direccion, const QString& usuario, const QString& password);
  // Seconds; 0 or less leaves the time-out as it is.
  void TimeoutRecepcion(int segundos);
  void TimeoutConexion(int segundos);
  void TimeoutEnvio(int segundos);
  // Seconds for the whole request; 0 or less computes it from the time-outs.
  void PlazoTotal(int segundos);
  void UsarSSL(bool ssl) { ssl_ = ssl; }
  bool SSL() const { return ssl_; }
  // A PEM file of certificates trusted beside the system's; empty for none, and then the
  // file named by the environment variable VORDA_CA_CERTS, if any (the demo's stand-in).
  // A file that cannot be read or holds no certificate makes the next request fail.
  void AsignarCertificadosCA(const QString& ruta);
  static constexpr const char kVariableCA[] = "VORDA_CA_CERTS";

  // Sends and waits; true when no error was recorded. No exception leaves them.
  bool Post(const QString& servidor, const QString& puerto, const QString& ruta,
            const QStringList& parametros);
  bool Get(const QString& servidor, const QString& puerto, const QString& ruta,
           const QStringList& parametros);

  // The one set-up of a request described by a connection, for the connection window
  // and the system check alike: its proxy ("http://" and port 80 added when missing,
  // written back), TLS, receive time-out and overall deadline (when above 0) and extra
  // CA file.
  void Preparar(tfConexion& conexion);
  // Sends the connection's request by its method, "POST" or "GET" (anything else sends
  // nothing and returns false); the server is written back without its scheme and an
  // empty port becomes 443 or 80. Returns what Post or Get return.
  bool Enviar(tfConexion& conexion);

  // Ends the running request (the wait then returns with a failure).
  void Desconectar();

  bool Error() const { return error_; }
  QString CodigoResultado() const { return codigoResultado_; }
  QString MensajeError() const { return mensajeError_; }
  // What the network layer said about the last failure (for logs and tests).
  QString DetalleError() const { return detalle_; }
  // The network layer's error of the last request: TimeoutError also for a time-out of
  // ours, OperationCanceledError for Desconectar, NoError after a success or when the
  // request never started. The system check turns it into the system's error numbers.
  QNetworkReply::NetworkError ErrorRed() const { return errorRed_; }
  // The body of the last completed response, whatever its status; nullopt before one.
  const std::optional<QByteArray>& Respuesta() const { return respuesta_; }
  // The proxy the next request uses (NoProxy type means the system's), without its
  // credentials.
  QNetworkProxy ProxyConfigurado() const { return proxy_; }
  bool Ejecutando() const { return reply_ != nullptr; }

  // name=value lines as application/x-www-form-urlencoded text over Windows-1252 bytes.
  static QByteArray CodificarParametros(const QStringList& parametros);
  // The user text of an HTTP status (Spanish), empty for the ones without text.
  static QString TextoEstadoHTTP(int estado);
  // The server without every "https://" and then every "http://" (any case).
  static QString QuitarEsquema(const QString& servidor);

  static const QString kNoConecta;  // "No se ha podido conectar con el servidor."
  static const QString kDemasiadoGrande;  // a response above kMaximoRespuesta

 private:
  enum class Fase { Conectando, Enviando, Recibiendo };
  enum class Corte { Ninguno, Cancelado, TiempoAgotado, PlazoAgotado, Salida, Demasiado };

  bool Ejecutar(const QByteArray& metodo, const QString& servidor, const QString& puerto,
                const QString& ruta, const QStringList& parametros, const QString& prefijo);
  void Terminado();
  void EntrarFase(Fase fase);
  void Actividad();
  void Cortar(Corte corte, const QString& detalle);
  void Recibir(QNetworkReply* r);
  void InformarCabecera();

  QNetworkAccessManager* manager_ = nullptr;
  QNetworkReply* reply_ = nullptr;
  CuerpoUnico* cuerpo_ = nullptr;
  QEventLoop* espera_ = nullptr;
  QTimer* inactividad_ = nullptr;
  QTimer* plazo_ = nullptr;
  IhttpGrafico* grafico_ = nullptr;

  QNetworkProxy proxy_{QNetworkProxy::NoProxy};
  QString usuarioProxy_;
  QString claveProxy_;
  bool ssl_ = false;
  int tConexion_ = kTimeoutPorDefecto;
  int tEnvio_ = kTimeoutPorDefecto;
  int tRecepcion_ = kTimeoutPorDefecto;
  int plazoTotal_ = 0;
  QString rutaCA_;

  Fase fase_ = Fase::Conectando;
  Corte corte_ = Corte::Ninguno;
  qint64 enviadosPrevios_ = 0;
  qint64 cuerpoEnviar_ = 0;   // body bytes of the running request
  qint64 cabeceraEnviar_ = 0; // header bytes of the running request, as we built it
  bool cabeceraInformada_ = false;
  QByteArray recibido_;       // the response body read so far
  int intentosProxy_ = 0;

  bool error_ = false;
  QString codigoResultado_;
  QString mensajeError_;
  QString detalle_;
  QNetworkReply::NetworkError errorRed_ = QNetworkReply::NoError;
  std::optional<QByteArray> respuesta_;
};

}  // namespace vorda
