// One request of the check against the agency stand-in on loopback, and the failure texts.
#include <gtest/gtest.h>

#include <QTcpServer>

#include "Ayudas.h"
#include "syscheck/UPeticionHTTP.h"
#include "tools/agency-stub/ServidorAgencia.h"

using namespace vorda;
using vorda::stub::Guion;
using vorda::stub::ServidorAgencia;

namespace {

// Port 0 lets the system pick a free port. Its number is read while the server still listens; the
// destructor then closes it, so a connection to that port is refused.
quint16 PuertoCerrado() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();  // closed when s goes
}

// The server is given with its scheme on purpose: whether the scheme is still there afterwards
// tells the tests if the request was prepared. Fields not set here keep the defaults of
// tfConexion.
tfConexion Conexion(const QString& puerto, const QString& metodo = QStringLiteral("GET")) {
  tfConexion c;
  c.servidor = QStringLiteral("http://127.0.0.1");
  c.puerto = puerto;
  c.ruta = QStringLiteral("/servlet/x");
  c.metodo = metodo;
  return c;
}

// Runs the whole sequence: configure, prepare, execute, release. ejecutar is skipped when iniciar
// fails, and the error text is read before liberar. The connection is taken by reference because
// the results are written into it. True means only that the exchange was carried out: a 404 or a
// refused connection also returns true, with its code in codigoResultado.
bool Ejecutar(tfConexion& c, const QString& idioma = QStringLiteral("cat"), QString* error = nullptr) {
  TPeticionHTTP p(idioma);
  p.conf_conexion(&c);
  const bool ok = p.iniciar() && p.ejecutar();
  if (error) *error = p.mensajeError();
  p.liberar();
  return ok;
}

}  // namespace

TEST(TraducirError, TableInBothLanguages) {
  struct Caso {
    QString codigo, catalan, castellano;
  };
  // Codes with a text of their own come first. The last two rows show the general text, which ends
  // with the code as it was given, even when that is not a number, as with "abc".
  const Caso casos[] = {
      {"200", "ok", "ok"},
      {"407", "No es pot accedir al servidor, comprovi que el seu usuari i contrasenya del Proxy són correctes.",
       "No se puede acceder al servidor, compruebe que su usuario y contraseña del Proxy son correctos."},
      {"404", "No s'ha trobat la direcció indicada", "No se ha encontrado la dirección indicada"},
      {"12029",
       "Error transferint dades amb el servidor. És possible que un tallafocs del seu sistema operatiu o antivirus "
       "estigui bloquejant la connexió. Deshabiliti el tallafocs o configure'l per a permetre l'accés de l'aplicació.",
       "Error transfiriendo datos con el servidor. Es posible que un cortafuegos de su sistema operativo o antivirus "
       "esté bloqueando la conexión. Deshabilite el cortafuegos o configurelo para permitir el acceso de la aplicación."},
      {"10042", "L'opció és desconeguda o no suportada ", "La opción es desconocida o no soportada."},
      {"10060", "La connexió actual va excedir el temps d'espera.", "La conexión actual excedió el tiempo de espera."},
      {"11001",
       "Error transferint dades amb el servidor. comprovi que la seua connexió a internet està habilitada.  Anar a Inici, "
       "Panell de Control, Connexions de Xarxa i comprovi que la seua connexió està habilitada i connectada.",
       "Error transfiriendo datos con el servidor. Compruebe que su conexión a internet esté habilitada.  Ir a Inici, "
       "Panel de Control, Conexiones de Red y compruebe que su conexión está habilitada y conectada."},
      {"12030",
       "Error transferint dades amb el servidor. comprovi que es troba connectat a Internet abans d'enviar les dades. "
       "Codi de l'error: 12030",
       "Error transfiriendo datos con el servidor. Compruebe que se encuentra conectado a Internet antes de enviar los "
       "datos. Código del error: 12030"},
      {"abc",
       "Error transferint dades amb el servidor. comprovi que es troba connectat a Internet abans d'enviar les dades. "
       "Codi de l'error: abc",
       "Error transfiriendo datos con el servidor. Compruebe que se encuentra conectado a Internet antes de enviar los "
       "datos. Código del error: abc"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(TraducirError(c.codigo, "cat"), c.catalan) << c.codigo.toStdString();
    // An empty language means Catalan here, unlike a TPeticionHTTP built without one, which
    // answers in Spanish.
    EXPECT_EQ(TraducirError(c.codigo, ""), c.catalan) << c.codigo.toStdString();
    EXPECT_EQ(TraducirError(c.codigo, "es"), c.castellano) << c.codigo.toStdString();
  }
  // Some codes share one text, so these pairs are compared with each other and not with a copy of
  // the text.
  EXPECT_EQ(TraducirError("403", "cat"), TraducirError("407", "cat"));
  EXPECT_EQ(TraducirError("12002", "es"), TraducirError("10061", "es"));
}

TEST(TraducirError, NetworkErrorsBecomeSystemNumbers) {
  // Qt's errors are turned into Windows socket and WinINet numbers, the ones TraducirError takes
  // as text. A refusal by the proxy gives the same number as one by the server.
  EXPECT_EQ(CodigoErrorSistema(QNetworkReply::ConnectionRefusedError), 10061);
  EXPECT_EQ(CodigoErrorSistema(QNetworkReply::HostNotFoundError), 11001);
  EXPECT_EQ(CodigoErrorSistema(QNetworkReply::TimeoutError), 10060);
  EXPECT_EQ(CodigoErrorSistema(QNetworkReply::ProxyConnectionRefusedError), 10061);
  EXPECT_EQ(CodigoErrorSistema(QNetworkReply::SslHandshakeFailedError), 12157);
  EXPECT_EQ(CodigoErrorSistema(QNetworkReply::NoError), 0);
}

TEST(PeticionHTTP, PreparationErrors) {
  TPeticionHTTP p("cat");
  // A null connection is accepted at this point; it is iniciar that reports it, in the language of
  // the request.
  p.conf_conexion(nullptr);
  EXPECT_FALSE(p.iniciar());
  EXPECT_EQ(p.mensajeError(), "Abans de cridar al procediment iniciar deu configurar el conf_conexion.");
  TPeticionHTTP q;  // no language: Spanish
  q.conf_conexion(nullptr);
  EXPECT_FALSE(q.iniciar());
  EXPECT_EQ(q.mensajeError(), "Antes de llamar al procedimiento iniciar debe configurar el conf_conexion.");

  // Another method sends nothing and leaves the request as it was.
  ServidorAgencia agencia;
  // The server really listens, so the zero connections checked at the end mean that nothing was
  // sent, not that nothing could be reached.
  ASSERT_TRUE(agencia.Escuchar());
  tfConexion c = Conexion(QString::number(agencia.Puerto()), "PUT");
  QString error;
  EXPECT_FALSE(Ejecutar(c, "cat", &error));
  EXPECT_FALSE(error.isEmpty());
  // The scheme is still there, so the refusal came before the server name was written back.
  EXPECT_EQ(c.servidor, "http://127.0.0.1");
  EXPECT_TRUE(c.codigoResultado.isEmpty());
  EXPECT_FALSE(c.respuesta.has_value());
  EXPECT_EQ(agencia.ConexionesAceptadas(), 0);
}

TEST(PeticionHTTP, OutcomesAgainstTheStandIn) {
  ServidorAgencia agencia;
  ASSERT_TRUE(agencia.Escuchar());
  const QString puerto = QString::number(agencia.Puerto());

  tfConexion ok = Conexion(puerto);
  // Each parameter keeps its first "=" while its value is form-encoded: the space becomes "+" and
  // "&" becomes "%26". The pairs are then joined by a plain "&".
  ok.parametros = QStringList{"a=1 2", "b=&"};
  ASSERT_TRUE(Ejecutar(ok));
  // Success leaves the code empty; it is not set to "200".
  EXPECT_TRUE(ok.codigoResultado.isEmpty());
  ASSERT_TRUE(ok.respuesta.has_value());
  EXPECT_EQ(ok.servidor, "127.0.0.1");  // written back without the scheme
  ASSERT_EQ(agencia.Recibidas().size(), 1);
  EXPECT_EQ(agencia.Recibidas()[0].consulta, "a=1+2&b=%26");

  // A queued script shapes the next answer. The request above had none and got the normal one.
  Guion g;
  g.estado = 404;
  agencia.Encolar(g);
  tfConexion falta = Conexion(puerto);
  ASSERT_TRUE(Ejecutar(falta));
  EXPECT_EQ(falta.codigoResultado, "404");
  EXPECT_EQ(falta.mensajeResultado, "No s'ha trobat la direcció indicada");

  tfConexion rechazada = Conexion(QString::number(PuertoCerrado()), "POST");
  ASSERT_TRUE(Ejecutar(rechazada, "es"));
  EXPECT_EQ(rechazada.codigoResultado, "10061");
  EXPECT_EQ(rechazada.mensajeResultado, TraducirError("10061", "es"));

  // The receive time-out of the request is honoured and told as the system's time-out.
  Guion mudo;
  // The server accepts the request and stays silent, so the wait has to be ended by the time-out
  // set below.
  mudo.corte = Guion::Corte::NoResponder;
  agencia.Encolar(mudo);
  tfConexion lenta = Conexion(puerto);
  lenta.timeoutRecepcion = 1;
  ASSERT_TRUE(Ejecutar(lenta));
  EXPECT_EQ(lenta.codigoResultado, "10060");
  EXPECT_EQ(lenta.mensajeResultado, "La connexió actual va excedir el temps d'espera.");
}

TEST(PeticionHTTP, ProxyIsPreparedAndUsed) {
  ServidorAgencia proxy;  // the stand-in answers a proxy's absolute requests too
  ASSERT_TRUE(proxy.Escuchar());
  tfConexion c = Conexion("80");
  // Names under .invalid never resolve, so a good result can only have come through the proxy.
  c.servidor = "agencia.invalid";
  c.proxy.servidor = "127.0.0.1";
  c.proxy.puerto = QString::number(proxy.Puerto());
  ASSERT_TRUE(Ejecutar(c));
  EXPECT_TRUE(c.codigoResultado.isEmpty()) << c.mensajeResultado.toStdString();
  // The proxy name gains the scheme when written back, the opposite of the server name, which
  // loses it.
  EXPECT_EQ(c.proxy.servidor, "http://127.0.0.1");
  ASSERT_EQ(proxy.Recibidas().size(), 1);
  EXPECT_TRUE(proxy.Recibidas()[0].destino.startsWith("http://agencia.invalid")) << proxy.Recibidas()[0].destino.toStdString();

  // With no proxy port given, iniciar fills in 80 both in the connection and in the client.
  // Nothing is executed, so no proxy has to listen there.
  tfConexion sinPuerto = Conexion("80");
  sinPuerto.proxy.servidor = "127.0.0.1";
  TPeticionHTTP p("cat");
  p.conf_conexion(&sinPuerto);
  ASSERT_TRUE(p.iniciar());
  EXPECT_EQ(sinPuerto.proxy.puerto, "80");
  EXPECT_EQ(p.cliente()->ProxyConfigurado().port(), 80);
}

// The check prepares its request as the connection window does: the connection's extra
// CA file is used too (an unreadable one fails before anything is sent).
TEST(PeticionHTTP, TheConnectionsCAFileIsUsed) {
  // The port is closed on purpose: if the CA file were skipped, the error would be a refused
  // connection and not the message about the certificates.
  tfConexion c = Conexion(QString::number(PuertoCerrado()));
  c.ssl = true;
  c.certificadosCA = QStringLiteral("/no-existeix/ca.pem");
  TPeticionHTTP p("cat");
  p.conf_conexion(&c);
  ASSERT_TRUE(p.iniciar());
  // The return value is not checked; the outcome is read from the client, before liberar.
  p.ejecutar();
  EXPECT_TRUE(p.cliente()->Error());
  EXPECT_TRUE(p.cliente()->MensajeError().contains(QStringLiteral("no se pueden leer los certificados de /no-existeix/ca.pem")))
      << p.cliente()->MensajeError().toStdString();
  p.liberar();
}

// A connection the server drops once it has the request: the system's number for a reset
// connection, for a POST as for a GET, never "0".
TEST(PeticionHTTP, DroppedConnectionGivesTheSystemNumber) {
  ServidorAgencia agencia;
  ASSERT_TRUE(agencia.Escuchar());
  for (const char* metodo : {"GET", "POST"}) {
    // The network layer may send a GET again on a new connection: every one is dropped.
    agencia.LimpiarRecibidas();
    Guion g;
    g.corte = Guion::Corte::SinRespuesta;
    // Five scripts leave room for repeats of the GET. Those not used are cleared after the run, so
    // they cannot reach the next method.
    for (int i = 0; i < 5; ++i) agencia.Encolar(g);
    tfConexion c = Conexion(QString::number(agencia.Puerto()), metodo);
    c.parametros = QStringList{"proyecto=KESTA_2010", "origen=012345678"};
    ASSERT_TRUE(Ejecutar(c)) << metodo;
    agencia.LimpiarGuiones();
    EXPECT_EQ(c.codigoResultado, "10054") << metodo;
    EXPECT_EQ(c.mensajeResultado, TraducirError("10054", "cat")) << metodo;
    EXPECT_FALSE(c.respuesta.has_value()) << metodo;
  }
  // A repeated POST could be processed twice by a server, so exactly one must have arrived.
  EXPECT_EQ(agencia.Recibidas().size(), 1) << "the POST went out twice";
}
