/*
 * Runs the connection part of the check through TPeticionHTTP: a probe first, then single
 * addresses. ComprobarInternet compares the proxy given by the caller with the one lectorProxy_
 * reports, and when host or port differ it stops before anything is sent. Otherwise entry 0 goes
 * to Ejecutar, the step shared with ComprobarURL, and both turn the connection's codigoResultado
 * into the code and text of the entry. grafico_ and peticion_ are borrowed pointers that hold
 * during a run, the second so that Cancelar can reach the request while Ejecutar is still waiting
 * for it.
 */
#include "syscheck/UModuloTest.h"

#include <QWidget>

#include "foundation/UConfProxy.h"
#include "foundation/components/UDialogos.h"
#include "syscheck/UPeticionHTTP.h"

namespace vorda {

namespace {

bool Espanol(const QString& idioma) { return idioma == QLatin1String("es"); }

QString Correcto(const QString& idioma) {
  return Espanol(idioma) ? QStringLiteral("Correcto") : QStringLiteral("Correcte");
}

}  // namespace

void ServidorPrueba(QString& servidor, QString& puerto) {
  QString s = qEnvironmentVariable(kVariableServidorPrueba).trimmed();
  if (s.isEmpty()) s = QString::fromLatin1(kServidorPruebaPorDefecto);
  puerto = QStringLiteral("80");
  const qsizetype dos = s.indexOf(QLatin1Char(':'));
  // A single colon past the first character splits the setting: "host:8080" gives "host" and
  // "8080". Text with several colons, such as a bare IPv6 address, stays whole and keeps port 80.
  if (dos > 0 && s.count(QLatin1Char(':')) == 1) {
    puerto = s.mid(dos + 1);
    s.truncate(dos);
  }
  servidor = s;
}

TSondix::TSondix() : lectorProxy_([](QString& h, int& p) { ObtenerProxyHTTP(h, p); }) {}

// Nothing to free here: grafico_ and peticion_ point to objects owned elsewhere.
TSondix::~TSondix() = default;

bool TSondix::Ejecutar(tfConexion& conexion, QString& error) {
  if (idioma.isEmpty()) idioma = QStringLiteral("es");
  TPeticionHTTP peticion(idioma);
  // The request lives on this stack frame, so the pointer is published for Cancelar and must be
  // cleared again before returning.
  peticion_ = &peticion;
  if (grafico_) peticion.asignarGrafico(grafico_);
  peticion.conf_conexion(&conexion);
  bool ok = peticion.iniciar() && peticion.ejecutar();
  if (ok) peticion.liberar();
  peticion_ = nullptr;
  if (!ok) {
    error = peticion.mensajeError();
    // A null grafico_, or one that is no widget, makes the cast yield null, and the message then
    // has no parent window.
    MensajeInformacion(dynamic_cast<QWidget*>(grafico_), QString(), QStringLiteral("Error:\n") + error);
  }
  return ok;
}

bool TSondix::ComprobarInternet(const QString& host, const QString& puerto, const QString& usuario,
                                const QString& password, TListaURLObj& lista, IhttpGrafico* observador) {
  aviso_.clear();
  codigoPrueba_.clear();
  mensajePrueba_.clear();
  if (lista.isEmpty()) return false;
  grafico_ = observador;
  const bool es = Espanol(idioma);
  TURLObj& prueba = lista[0];
  // Shrinks the list to the probe, so a caller walking entries 1..n finds no address left to test.
  const auto cortar = [&](const QString& texto) {
    lista.resize(1);
    lista[0].codigo = QStringLiteral("PROXY");
    lista[0].mensaje = texto;
    aviso_ = texto;
  };

  // Used for the comparison and its texts; the request itself runs with what the entry's
  // connection holds.
  TProxy p;
  if (!host.isEmpty()) {
    p.activo = true;
    p.servidor = host;
    if (puerto.trimmed().isEmpty()) {
      // A host given without a port counts as port 80, so it clashes with a computer proxy on the
      // same host at 8080.
      p.puerto = 80;
    } else {
      bool ok = false;
      p.puerto = puerto.trimmed().toInt(&ok);
      if (!ok || p.puerto <= 0 || p.puerto > 65535) {
        // Nothing can be sent through a proxy without a port: told, not tried.
        cortar(es ? QStringLiteral("El puerto del servidor Proxy configurado en la aplicación no es un número (Servidor: ") +
                        host + QStringLiteral(" Puerto: ") + puerto + QStringLiteral(").")
                  : QStringLiteral("El port del servidor Proxy configurat a l'aplicació no és un número (Servidor: ") +
                        host + QStringLiteral(" Port: ") + puerto + QStringLiteral(")."));
        grafico_ = nullptr;
        return false;
      }
    }
    if (!usuario.isEmpty()) {
      p.autenticacion = true;
      p.usuario = usuario;
      p.password = password;
    }
  }

  QString h;
  int n = 0;
  lectorProxy_(h, n);
  const QString pp = QString::number(p.puerto), nn = QString::number(n);
  if (!h.isEmpty() && p.activo) {
    // Host names are compared as text, letter case included.
    if (p.servidor != h || p.puerto != n) {
      // Which proxy would be meant is unclear: nothing is sent.
      cortar(es ? QStringLiteral("Los datos de Proxy con los que ha configurado la aplicación (Servidor: ") + p.servidor +
                      QStringLiteral(" Puerto: ") + pp +
                      QStringLiteral(") no coinciden con la configuración Proxy de su ordenador (Servidor: ") + h +
                      QStringLiteral(" Puerto: ") + nn + QStringLiteral(").")
                : QStringLiteral("Les dades de Proxy configurades a l'aplicació (Servidor: ") + p.servidor +
                      QStringLiteral(" Port: ") + pp +
                      QStringLiteral(") no coincideixen amb la configuració Proxy del seu ordinador (Servidor: ") + h +
                      QStringLiteral(" Port: ") + nn + QStringLiteral(")."));
      grafico_ = nullptr;
      return false;
    }
  } else if (!h.isEmpty()) {
    aviso_ = es ? QStringLiteral("La aplicación no se ha configurado para utilizar ningún Proxy y sin embargo su ordenador si que "
                                 "dispone de una configuración a través de un Proxy (Servidor: ") +
                      h + QStringLiteral(" Puerto: ") + nn + QStringLiteral(").")
                : QStringLiteral("L'aplicació no està configurada per a utilitzar servidor Proxy i no obstant això el seu "
                                 "ordinador si que disposa d'una configuració a través de Proxy (Servidor: ") +
                      h + QStringLiteral(" Port: ") + nn + QStringLiteral(").");
  } else if (p.activo) {
    aviso_ = es ? QStringLiteral("La aplicación se ha configurado para utilizar un Proxy (Servidor: ") + p.servidor +
                      QStringLiteral(" Puerto: ") + pp +
                      QStringLiteral(") y sin embargo su ordenador no dispone de una configuración a traves de un Proxy.")
                : QStringLiteral("L'aplicació està configurada per a utilitzar servidor Proxy (Servidor: ") + p.servidor +
                      QStringLiteral(" Port: ") + pp +
                      QStringLiteral(") i no obstant això el seu ordinador no disposa d'una configuració a través de Proxy.");
  }
  if (!aviso_.isEmpty()) {
    // The list stays whole: a probe that gets through is worth testing the addresses.
    prueba.codigo = QStringLiteral("PROXY");
    prueba.mensaje = aviso_;
  }

  bool resultado = false;
  tfConexion& conexion = *prueba.conexion;
  QString error;
  // From here the entry's mark and the probe's outcome part ways: codigoPrueba_ takes the real
  // code, while an entry marked "PROXY" keeps that mark unless the probe succeeds. With a mismatch
  // and a 407, codigoPrueba_ is "407" and the entry still says "PROXY".
  if (!Ejecutar(conexion, error)) {
    // Not run: a failed probe, with the reason.
    codigoPrueba_ = QStringLiteral("0");
    mensajePrueba_ = error;
    if (lista[0].codigo != QLatin1String("PROXY")) {
      lista[0].codigo = codigoPrueba_;
      lista[0].mensaje = error;
    }
  } else {
    codigoPrueba_ = conexion.codigoResultado;
    mensajePrueba_ = conexion.mensajeResultado;
    // An empty code is how TPeticionHTTP reports success; Ejecutar returning true means just that
    // the request ran.
    if (conexion.codigoResultado.isEmpty()) {
      lista[0].codigo.clear();
      lista[0].mensaje = Correcto(idioma);
      resultado = true;
    } else if (lista[0].codigo != QLatin1String("PROXY")) {
      lista[0].codigo = conexion.codigoResultado;
      lista[0].mensaje = conexion.mensajeResultado;
    }
  }
  grafico_ = nullptr;
  return resultado;
}

void TSondix::ComprobarURL(TURLObj& entrada, IhttpGrafico* observador) {
  grafico_ = observador;
  tfConexion& conexion = *entrada.conexion;
  // Set before Ejecutar, because the client reads the connection while it is being prepared.
  conexion.timeoutRecepcion = 15;
  QString error;
  if (!Ejecutar(conexion, error)) {
    // Not run is not a success: the line tells why.
    entrada.codigo = QStringLiteral("0");
    entrada.mensaje = error;
  } else if (conexion.codigoResultado.isEmpty()) {
    entrada.codigo.clear();
    entrada.mensaje = Correcto(idioma);
  } else {
    entrada.codigo = conexion.codigoResultado;
    entrada.mensaje = conexion.mensajeResultado;
  }
  grafico_ = nullptr;
}

// Meant to be called while Ejecutar is on the stack; with no request running peticion_ is null and
// just the observer is dropped.
void TSondix::Cancelar() {
  if (peticion_) peticion_->cancelar();
  grafico_ = nullptr;
}

}  // namespace vorda
