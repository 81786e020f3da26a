// One request of the system check, run without a window of its own, and the Catalan or
// Spanish texts of the failure codes.
//
//   vorda::tfConexion c;  c.servidor = "agencia.example"; c.metodo = "GET";
//   vorda::TPeticionHTTP p("cat");
//   p.conf_conexion(&c);
//   if (p.iniciar() && p.ejecutar()) { p.liberar(); ... c.codigoResultado, c.mensajeResultado }
//   else show(p.mensajeError());
//
// Failure codes are HTTP statuses or the system's socket and internet error numbers
// (10061 refused, 11001 host not found, 10060 time-out, ...); the network layer's errors
// are turned into the latter by CodigoErrorSistema.
#pragma once

#include <QNetworkReply>
#include <QString>
#include <memory>

#include "exchange/net/UThttpRTC.h"

namespace vorda {

// The text of a failure code (decimal), Catalan unless idioma is "es".
QString TraducirError(const QString& codigo, const QString& idioma);

// The system's error number for a network error of the HTTP layer; 0 when none fits.
int CodigoErrorSistema(QNetworkReply::NetworkError error);

class TPeticionHTTP {
 public:
  // An empty language stays "es".
  explicit TPeticionHTTP(const QString& idioma = QString());
  ~TPeticionHTTP();
  TPeticionHTTP(const TPeticionHTTP&) = delete;
  TPeticionHTTP& operator=(const TPeticionHTTP&) = delete;

  // The request to run (not owned); nullptr unsets it.
  void conf_conexion(tfConexion* conexion) { conexion_ = conexion; }
  void asignarGrafico(IhttpGrafico* grafico) {
    if (grafico) grafico_ = grafico;
  }
  void asignarIdioma(const QString& idioma) {
    if (!idioma.isEmpty()) idioma_ = idioma;
  }

  // Prepares the client: proxy, SSL switch, receive time-out. False with mensajeError().
  bool iniciar();
  // Runs a "POST" or "GET" and leaves the outcome in the connection: true whatever the
  // outcome; false for any other method or an error before the request could run.
  bool ejecutar();
  void liberar();
  // Ends the running request (from a handler nested in the wait); never throws.
  void cancelar();

  const QString& mensajeError() const { return mensajeError_; }
  const QString& idioma() const { return idioma_; }
  ThttpRTC* cliente() const { return cliente_.get(); }

 private:
  void Evaluar();

  IhttpGrafico* grafico_ = nullptr;
  tfConexion propia_;
  tfConexion* conexion_ = &propia_;
  QString idioma_ = QStringLiteral("es");
  std::unique_ptr<ThttpRTC> cliente_;
  QString mensajeError_;
};

}  // namespace vorda
