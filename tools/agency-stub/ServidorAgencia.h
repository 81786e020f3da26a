// A stand-in of the agency's web service on 127.0.0.1, for tests and the demo: a small
// HTTP/1.1 server (plain or TLS) that answers the code request, the submission and the
// company lookup as the agency does, and keeps every request it received.
//
// Requests are told apart by their parameters, not by their path: "origen" is a code
// request, "codKESTA" a submission, "cif" a company lookup. Tests can queue scripted
// replies (status, body, delay, dropped connection) that take the place of the answer.
//
//   vorda::stub::ServidorAgencia agencia;
//   agencia.Escuchar();                                // a free port
//   agencia.Encolar({.estado = 301, .cuerpo = "moved"});
//   ... run the client against 127.0.0.1:agencia.Puerto() ...
//   agencia.Recibidas().at(0).Parametro("origen");
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <deque>
#include <optional>

namespace vorda::stub {

using Cabeceras = QList<QPair<QByteArray, QByteArray>>;

// One reply chosen by a test, used for the next request in place of the agency's logic.
struct Guion {
  enum class Corte {
    Ninguno,
    AlConectar,     // the connection is closed before the request is read
    SinRespuesta,   // the request is read, then the connection is closed
    CuerpoCortado,  // the header and half of the body are sent, then it is closed
    NoResponder,    // the request is read and nothing is ever sent
    Reinicio,       // the request is read, then the connection is reset (RST)
  };
  // The status and body as sent; nullopt keeps what the stand-in would have answered.
  std::optional<int> estado;
  std::optional<QByteArray> cuerpo;
  Cabeceras cabeceras;  // extra header lines (for instance Location)
  int retrasoMs = 0;    // wait before answering
  Corte corte = Corte::Ninguno;
  int goteoMs = 0;      // above 0: after the header, the body goes out a byte every goteoMs ms
  bool sinLongitud = false;  // no Content-Length: the body ends where the connection does
  QByteArray tipoContenido;  // Content-Type in place of the stand-in's own
};

// A request as the stand-in received and understood it.
struct PeticionRecibida {
  enum class Tipo { Desconocida, Codigo, Envio, Empresa };

  QByteArray metodo;
  QByteArray destino;  // the request target as sent (absolute form through a proxy)
  QByteArray ruta;     // its path
  QByteArray consulta; // its query, without "?"
  QByteArray version;
  Cabeceras cabeceras;
  QByteArray cuerpo;
  bool tls = false;
  // Form parameters of the body (POST) or of the query (GET), decoded from Windows-1252.
  QList<QPair<QString, QString>> parametros;
  bool codificacionValida = true;  // false when an escape or byte was not form encoding
  Tipo tipo = Tipo::Desconocida;

  // Submission: the container as decoded from "xml", its MD5 as computed here, the
  // inflated container text and the exchange XML of its "xmlkesta.xml" attachment.
  QByteArray contenedor;
  QString comprobacionCalculada;
  QByteArray contenedorInflado;
  QByteArray xmlEnvio;
  int documentos = 0;  // gelto documents in the container
  QStringList anexos;  // attachment names in the container

  // What the stand-in answered (nothing when the connection was dropped).
  int estadoRespondido = 0;
  QByteArray respuesta;

  QByteArray Cabecera(const QByteArray& nombre) const;  // case-insensitive, first one
  QString Parametro(const QString& nombre) const;       // first one, empty when absent
  bool TieneParametro(const QString& nombre) const;
};

// The hostile answers of a misbehaving service, by name, for the code request (Codigo)
// or the submission (Envio): "paraula" a near-miss keyword ("ok" + a code, "decategoria"),
// "buit" an empty body, "enorme" a body past the client's 64 MiB cap (no length given),
// "llarg" an 8 MiB error page under it,
// "goteig" an accepting answer whose body is dripped a byte every 100 ms, "reinici" the connection reset
// once the request is read, "xml" broken XML, "html" a 200 carrying an HTML error page.
QStringList ModosHostiles();
std::optional<Guion> GuionHostil(const QString& modo, PeticionRecibida::Tipo tipo);

struct Accionista {
  QString anom, aplant, afact, apercent;
};

// The registered data of one company, as the lookup returns it (amounts as the service
// writes them: no thousands separators, "." before the decimals).
struct DatosEmpresa {
  QString nif, nom, sigla, formjurid, adreca, cp, municipi, comarca, web, telefon, fax,
      anyfund, activitat, ccae, iae, animlucre;
  QString any, plantilla, facturacio, exportacio, actiu, pressupost;
  QList<Accionista> accionistas;
};

// The "empreses" document of one company: Windows-1252 bytes with their declaration.
QByteArray DocumentoEmpreses(const DatosEmpresa& empresa);
// The companies the demo knows.
QList<DatosEmpresa> EmpresasDemo();

// The text of a status line.
QByteArray TextoEstado(int estado);

// A self-signed certificate, its own CA, and its key (PEM files), made by the openssl
// program for a common name and subjectAltName entries ("DNS:localhost", "IP:127.0.0.1").
bool CrearCertificado(const QString& certificado, const QString& clave, const QString& nombre,
                      const QStringList& alternativos, int dias, QString* error = nullptr);

class ServidorAgencia : public QTcpServer {
  Q_OBJECT

 public:
  explicit ServidorAgencia(QObject* parent = nullptr);
  ~ServidorAgencia() override;

  // Listens on 127.0.0.1; port 0 picks a free one.
  bool Escuchar(quint16 puerto = 0, QString* error = nullptr);
  quint16 Puerto() const { return serverPort(); }

  // From now on every connection speaks TLS with this certificate and key (PEM files).
  bool ActivarTLS(const QString& certificado, const QString& clave, QString* error = nullptr);
  bool TLS() const { return !certificado_.isNull(); }

  // What the service expects of every request.
  void AsignarProyecto(const QString& proyecto) { proyecto_ = proyecto; }
  void AsignarAplicacion(const QString& aplicacion) { aplicacion_ = aplicacion; }
  void AsignarVersion(const QString& version) { version_ = version; }
  // Number of the next registration code ("QMX18-000001" for 1).
  void AsignarSiguienteCodigo(int n) { siguienteCodigo_ = n; }
  // Wait before every answer that no script sets (the demo shows the connection window);
  // company lookups, which run unseen while the user types, may be left out.
  void AsignarRetrasoPorDefecto(int ms, bool tambienConsultas = true) {
    retrasoPorDefecto_ = ms;
    retrasoConsultas_ = tambienConsultas;
  }

  void AgregarEmpresa(const DatosEmpresa& empresa);
  void AgregarEmpresas(const QList<DatosEmpresa>& empresas);
  void AgregarEmpresaDocumento(const QString& nif, const QByteArray& documento);

  void Encolar(const Guion& guion);
  // Every code request and submission (or only those of `solo`) that no queued script
  // answers gets the hostile answer of that name; an empty name ends it. False for a name
  // that is none.
  bool AsignarHostil(const QString& modo,
                     std::optional<PeticionRecibida::Tipo> solo = std::nullopt);
  int GuionesPendientes() const { return int(guiones_.size()); }
  void LimpiarGuiones() { guiones_.clear(); }

  const QList<PeticionRecibida>& Recibidas() const { return recibidas_; }
  void LimpiarRecibidas() { recibidas_.clear(); }
  int ConexionesAceptadas() const { return conexiones_; }
  // Codes handed out, in order.
  const QStringList& CodigosEmitidos() const { return codigos_; }

  // What the agency answers to a request (used when no script applies). Fills the
  // request's submission fields and tipo.
  QByteArray Responder(PeticionRecibida& peticion, int& estado, QByteArray& tipoContenido);
  // Only which of the three requests it is.
  static PeticionRecibida::Tipo Clasificar(const PeticionRecibida& peticion);

 signals:
  void peticionRecibida(int indice);

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  friend class Conexion;
  int Registrar(PeticionRecibida peticion);
  std::optional<Guion> SiguienteGuion();
  QByteArray ResponderCodigo(PeticionRecibida& p);
  QByteArray ResponderEnvio(PeticionRecibida& p);
  QByteArray ResponderEmpresa(PeticionRecibida& p, QByteArray& tipoContenido);
  std::optional<QByteArray> ComprobarAcceso(const PeticionRecibida& p) const;

  QSslCertificate certificado_;
  QSslKey clave_;
  QString proyecto_ = QStringLiteral("KESTA_2010");
  QString aplicacion_ = QStringLiteral("QMX18");
  QString version_ = QStringLiteral("1.0");
  int siguienteCodigo_ = 1;
  int retrasoPorDefecto_ = 0;
  bool retrasoConsultas_ = true;
  QHash<QString, QByteArray> empresas_;
  std::deque<Guion> guiones_;
  QString hostil_;
  std::optional<PeticionRecibida::Tipo> hostilSolo_;
  QList<PeticionRecibida> recibidas_;
  QStringList codigos_;
  int conexiones_ = 0;
};

// Form decoding of name=value pairs joined by "&" ('+' a space, %XX a byte), bytes read
// as Windows-1252. *valida becomes false on a broken escape or a byte that form
// encoding never leaves bare.
QList<QPair<QString, QString>> DecodificarFormulario(const QByteArray& texto, bool* valida = nullptr);

}  // namespace vorda::stub
