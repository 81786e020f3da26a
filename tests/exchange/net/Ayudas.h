// Fixtures of the network tests: a tinyproxy started on a free loopback port, a raw HTTP
// server that misbehaves on purpose, test certificates made at test time, and a recorder
// of the client's progress reports.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "exchange/net/UThttpRTC.h"

namespace vorda::test {

// The parameters of a code request, as the program sends them.
inline const QStringList kCodigo = {QStringLiteral("proyecto=KESTA_2010"), QStringLiteral("aplicacion=QMX18"),
                                    QStringLiteral("version=1.0"), QStringLiteral("origen=012345678")};

// A free TCP port on 127.0.0.1 (bound, read and released).
quint16 PuertoLibre();

// tinyproxy with its own configuration, stopped when the object goes.
class ProxyTiny {
 public:
  // The program, or empty when it is not installed.
  static QString Programa();
  // Starts it; with a user, it demands those Basic credentials. Empty error on success.
  QString Iniciar(const QString& usuario = QString(), const QString& clave = QString());
  ~ProxyTiny();
  quint16 Puerto() const { return puerto_; }
  QString Direccion() const;  // "http://127.0.0.1:port"
  QByteArray Registro() const;

 private:
  QTemporaryDir dir_;
  QProcess proceso_;
  quint16 puerto_ = 0;
};

// A server on 127.0.0.1 that answers with bytes a test chooses, the way no agency should:
// it may never read the request (so an upload stalls), drip the body, stop half-way or
// send an endless body. Requests are taken whole (header and Content-Length body).
class ServidorCrudo : public QTcpServer {
 public:
  struct Respuesta {
    QByteArray cabecera;    // status line and header lines, blank line included
    QByteArray cuerpo;      // sent after the header
    int goteoMs = 0;        // > 0: the body goes out one byte every goteoMs
    int goteoHasta = -1;    // with goteo: after this many bytes nothing more is sent
    qint64 relleno = 0;     // after the body, this many bytes of 'x', then the connection closes
  };
  // A complete response: status 200, Connection: close, the body with its Content-Length.
  static Respuesta Simple(const QByteArray& cuerpo, const QByteArray& extra = {});

  explicit ServidorCrudo(QObject* parent = nullptr);
  bool Escuchar();
  quint16 Puerto() const { return serverPort(); }

  bool leer = true;  // false: the request is never read, not even by the socket's buffer
  // The response to each complete request; by default a plain "OK".
  std::function<Respuesta(const QByteArray& peticion)> responder;

  QList<QByteArray> peticiones;  // whole requests as received
  int conexiones = 0;

 private:
  void Atender(QTcpSocket* s);
};

// A self-signed certificate and its key, made with openssl for the given names
// (subjectAltName entries such as "DNS:localhost", "IP:127.0.0.1").
struct Certificado {
  QString cert;
  QString clave;
  QString error;  // empty when made
};
Certificado CrearCertificado(const QString& carpeta, const QString& nombre, const QStringList& alternativos);

// What a client told its observer.
class Grafico : public vorda::IhttpGrafico {
 public:
  struct Recibido {
    qint64 recibidos, longitud;
    bool completo;
  };
  void recibirDatos(qint64 recibidos, qint64 longitud, bool completo) override {
    recibidos_.append({recibidos, longitud, completo});
  }
  void enviarDatos(qint64 enviados) override { enviados_.append(enviados); }
  QList<Recibido> recibidos_;
  QList<qint64> enviados_;
};

}  // namespace vorda::test
