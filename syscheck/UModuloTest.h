// The internet part of the system check: the configured proxy against the computer's,
// a probe of a fixed web server, and each address of the request.
//
// Entry 0 of the list is the probe; entries 1..n the request's addresses in order. The
// probe server is the setting servidorPrueba: the environment variable
// SONDIX_SERVIDOR_PRUEBA ("host" or "host:port"), else kServidorPruebaPorDefecto.
#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "exchange/net/UThttpRTC.h"

namespace vorda {

class TPeticionHTTP;

struct TURLObj {
  std::shared_ptr<tfConexion> conexion;
  QString codigo;   // "" success, "PROXY" proxy mismatch, else the failure code
  QString mensaje;
  QString descripcion;
};
using TListaURLObj = QList<TURLObj>;

struct TProxy {
  bool activo = false;
  QString servidor;
  int puerto = 0;
  bool autenticacion = false;
  QString usuario;
  QString password;
};

constexpr const char kServidorPruebaPorDefecto[] = "www.example.com";
constexpr const char kVariableServidorPrueba[] = "SONDIX_SERVIDOR_PRUEBA";
// Host and port ("80" unless the setting names one) of the probe.
void ServidorPrueba(QString& servidor, QString& puerto);

// The computer's proxy for http: host ("" for none) and port. Tests put their own.
using LectorProxySistema = std::function<void(QString& host, int& puerto)>;

class TSondix {
 public:
  TSondix();
  ~TSondix();

  // Compares the proxies, then probes the internet with entry 0. True when the probe
  // answered. A proxy mismatch puts "PROXY" and its text in entry 0 and, when host or
  // port differ, cuts the list to the probe, which is then not run; the other
  // mismatches leave the list whole and the probe runs (a success clears the mark but
  // keeps the text in avisoProxy()).
  bool ComprobarInternet(const QString& host, const QString& puerto, const QString& usuario,
                         const QString& password, TListaURLObj& lista, IhttpGrafico* observador);
  // Tests one address (15 s to answer) and leaves its outcome in the entry.
  void ComprobarURL(TURLObj& entrada, IhttpGrafico* observador);
  // Stops the running request.
  void Cancelar();

  QString idioma;
  // The mismatch text of the last ComprobarInternet ("" when the proxies agree).
  const QString& avisoProxy() const { return aviso_; }
  // The probe's outcome (code and text) when it ran.
  const QString& codigoPrueba() const { return codigoPrueba_; }
  const QString& mensajePrueba() const { return mensajePrueba_; }

  void EstablecerLectorProxy(LectorProxySistema lector) { lectorProxy_ = std::move(lector); }

 private:
  // Runs the entry's request; false when it could not be prepared or run (shown).
  bool Ejecutar(tfConexion& conexion, QString& error);

  IhttpGrafico* grafico_ = nullptr;
  TPeticionHTTP* peticion_ = nullptr;
  QString aviso_;
  QString codigoPrueba_;
  QString mensajePrueba_;
  LectorProxySistema lectorProxy_;
};

}  // namespace vorda
