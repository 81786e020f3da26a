// Fixtures of the network tests: a tinyproxy started on a free loopback port, test
// certificates made at test time, and a recorder of the client's progress reports.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "exchange/net/UThttpRTC.h"

namespace vorda::test {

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
