// The HTTP client at its edges: what goes out on the wire (Host, query, Accept-Encoding,
// proxy credentials), the send and receive time-outs against a server that stalls or drips,
// progress reports, and replies that are corrupt or too large.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "Ayudas.h"
#include "exchange/net/UThttpRTC.h"
#include "tools/agency-stub/ServidorAgencia.h"

using vorda::ThttpRTC;
using vorda::stub::Guion;
using vorda::stub::ServidorAgencia;
using vorda::test::ServidorCrudo;

namespace {

using vorda::test::kCodigo;

QByteArray Cabecera(const QByteArray& peticion, const QByteArray& nombre) {
  for (const QByteArray& linea : peticion.left(peticion.indexOf("\r\n\r\n")).split('\n')) {
    const qsizetype dos = linea.indexOf(':');
    if (dos > 0 && linea.left(dos).trimmed().toLower() == nombre.toLower()) return linea.mid(dos + 1).trimmed();
  }
  return {};
}

}  // namespace

TEST(HttpCable, HostSinPuertoYSinCompresion) {
  ServidorAgencia agencia;
  ASSERT_TRUE(agencia.Escuchar());
  const QString puerto = QString::number(agencia.Puerto());
  ThttpRTC http;
  ASSERT_TRUE(http.Post(QStringLiteral("127.0.0.1"), puerto, QStringLiteral("/servlet/obtener"), kCodigo));
  ASSERT_TRUE(http.Get(QStringLiteral("http://localhost"), puerto, QStringLiteral("/prova"),
                       {QStringLiteral("t=a~b c"), QStringLiteral("u=~/x")}));
  ASSERT_EQ(agencia.Recibidas().size(), 2);
  // The host text alone, whatever the port.
  EXPECT_EQ(agencia.Recibidas().at(0).Cabecera("Host"), "127.0.0.1");
  EXPECT_EQ(agencia.Recibidas().at(1).Cabecera("Host"), "localhost");
  // The query carries the parameters as the form encoding writes them; "~" goes out bare
  // (the URL type of the network layer always writes it so, an equivalent URI).
  EXPECT_EQ(agencia.Recibidas().at(1).destino, "/prova?t=a~b+c&u=~/x");
  EXPECT_EQ(agencia.Recibidas().at(1).Parametro(QStringLiteral("t")), QStringLiteral("a~b c"));
  EXPECT_EQ(agencia.Recibidas().at(1).Parametro(QStringLiteral("u")), QStringLiteral("~/x"));
  for (const auto& p : agencia.Recibidas()) {
    // Replies are never asked to come compressed.
    const QByteArray ae = p.Cabecera("Accept-Encoding").toLower();
    EXPECT_FALSE(ae.contains("gzip") || ae.contains("deflate") || ae.contains("br")) << ae.toStdString();
  }
}

TEST(HttpCable, CuerpoConContentEncodingSeTomaTalCual) {
  // A server that compresses uninvited (here badly): the body is what it sent, never an
  // empty success.
  ServidorAgencia agencia;
  ASSERT_TRUE(agencia.Escuchar());
  const QByteArray corrupto("\x1f\x8b\x08\x00no es gzip", 14);
  agencia.Encolar({.cuerpo = corrupto, .cabeceras = {{"Content-Encoding", "gzip"}}});
  ThttpRTC http;
  ASSERT_TRUE(http.Post(QStringLiteral("127.0.0.1"), QString::number(agencia.Puerto()), QStringLiteral("/o"), kCodigo))
      << http.DetalleError().toStdString();
  ASSERT_TRUE(http.Respuesta().has_value());
  EXPECT_EQ(*http.Respuesta(), corrupto);
}

TEST(HttpCable, CredencialesDelProxyEnWindows1252) {
  // A proxy of ours that wants Basic credentials: "€" and "‰" travel as the bytes 80 and 89.
  const QByteArray esperada = "Basic " + QByteArray("usu\xE0ri:clau\x80\x89!", 14).toBase64();
  ServidorCrudo proxy;
  ASSERT_TRUE(proxy.Escuchar());
  proxy.responder = [&](const QByteArray& peticion) {
    if (Cabecera(peticion, "Proxy-Authorization") == esperada) return ServidorCrudo::Simple("via proxy");
    ServidorCrudo::Respuesta r;
    r.cabecera = "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"\r\n"
                 "Content-Length: 0\r\nConnection: close\r\n\r\n";
    return r;
  };
  ThttpRTC http;
  http.ConfigurarProxy(QStringLiteral("http://127.0.0.1:%1").arg(proxy.Puerto()), QString::fromUtf8("usuàri"),
                       QString::fromUtf8("clau€‰!"));
  ASSERT_TRUE(http.Post(QStringLiteral("agencia.invalid"), QStringLiteral("80"), QStringLiteral("/o"), kCodigo))
      << http.CodigoResultado().toStdString() << " " << http.DetalleError().toStdString();
  EXPECT_EQ(*http.Respuesta(), "via proxy");
  ASSERT_FALSE(proxy.peticiones.isEmpty());
  EXPECT_EQ(Cabecera(proxy.peticiones.last(), "Proxy-Authorization"), esperada);
  EXPECT_TRUE(proxy.peticiones.last().endsWith("origen=012345678")) << "the body was not sent with the credentials";
}

TEST(HttpTiempos, UnaSubidaParadaAgotaElTiempoDeEnvio) {
  // The server never reads: the body stops going out, and the send time-out ends the run
  // though the receive time-out is half an hour.
  ServidorCrudo servidor;
  servidor.leer = false;
  ASSERT_TRUE(servidor.Escuchar());
  ThttpRTC http;
  http.TimeoutEnvio(1);
  http.TimeoutRecepcion(1800);
  http.PlazoTotal(30);
  QStringList params = kCodigo;
  params << QStringLiteral("xml=") + QString(16 << 20, u'a');
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(http.Post(QStringLiteral("127.0.0.1"), QString::number(servidor.Puerto()), QStringLiteral("/e"), params));
  EXPECT_LT(t.elapsed(), 15000);
  EXPECT_EQ(http.CodigoResultado(), QStringLiteral("0"));
  EXPECT_EQ(http.MensajeError(), ThttpRTC::kNoConecta);
  EXPECT_TRUE(http.DetalleError().contains(QStringLiteral("envío"))) << http.DetalleError().toStdString();
  EXPECT_EQ(http.ErrorRed(), QNetworkReply::TimeoutError);
}

TEST(HttpTiempos, TrasElEnvioCuentaElTiempoDeRecepcion) {
  // The whole body went out; the server then thinks for longer than the send time-out.
  ServidorAgencia agencia;
  ASSERT_TRUE(agencia.Escuchar());
  agencia.Encolar({.retrasoMs = 2500});
  ThttpRTC http;
  http.TimeoutEnvio(1);
  http.TimeoutRecepcion(10);
  QStringList params = kCodigo;
  params << QStringLiteral("xml=") + QString(2 << 20, u'a');
  EXPECT_TRUE(http.Post(QStringLiteral("127.0.0.1"), QString::number(agencia.Puerto()), QStringLiteral("/e"), params))
      << http.DetalleError().toStdString();
}

TEST(HttpTiempos, UnCuerpoQueGoteaNoAgotaElTiempoPeroUnoQueSeParaSi) {
  ServidorCrudo servidor;
  ASSERT_TRUE(servidor.Escuchar());
  servidor.responder = [](const QByteArray&) {
    ServidorCrudo::Respuesta r = ServidorCrudo::Simple("0123456789ABCDEF");
    r.goteoMs = 200;  // 3.2 s in all, one byte at a time
    return r;
  };
  ThttpRTC http;
  http.TimeoutRecepcion(1);
  vorda::test::Grafico g;
  http.AsignarGrafico(&g);
  ASSERT_TRUE(http.Get(QStringLiteral("127.0.0.1"), QString::number(servidor.Puerto()), QStringLiteral("/g"), {}))
      << http.DetalleError().toStdString();
  EXPECT_EQ(*http.Respuesta(), "0123456789ABCDEF");
  EXPECT_GE(g.recibidos_.size(), 4) << "the observer did not hear the pieces";

  servidor.responder = [](const QByteArray&) {
    ServidorCrudo::Respuesta r = ServidorCrudo::Simple("0123456789ABCDEF");
    r.goteoMs = 100;
    r.goteoHasta = 5;  // and then silence, the connection open
    return r;
  };
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(http.Get(QStringLiteral("127.0.0.1"), QString::number(servidor.Puerto()), QStringLiteral("/g"), {}));
  EXPECT_LT(t.elapsed(), 5000);
  EXPECT_TRUE(http.DetalleError().contains(QStringLiteral("recepción"))) << http.DetalleError().toStdString();
  EXPECT_EQ(*http.Respuesta(), "0123456789ABCDEF") << "a failed run keeps the previous response";
}

TEST(HttpProgreso, LoEnviadoSeCuentaEnCadaPeticionConLaCabecera) {
  ServidorAgencia agencia;
  ASSERT_TRUE(agencia.Escuchar());
  const QString puerto = QString::number(agencia.Puerto());
  struct Caso {
    bool post;
    QStringList params;
  };
  const Caso casos[] = {{false, {}}, {false, {QStringLiteral("x=1")}}, {true, {}}, {true, kCodigo}};
  for (const Caso& c : casos) {
    agencia.LimpiarRecibidas();
    ThttpRTC http;
    vorda::test::Grafico g;
    QList<char> orden;  // 's' sent, 'r' received, in the order heard
    struct Orden : vorda::IhttpGrafico {
      QList<char>* o;
      vorda::test::Grafico* g;
      void recibirDatos(qint64 a, qint64 b, bool c) override { o->append('r'), g->recibirDatos(a, b, c); }
      void enviarDatos(qint64 n) override { o->append('s'), g->enviarDatos(n); }
    } observador;
    observador.o = &orden;
    observador.g = &g;
    http.AsignarGrafico(&observador);
    if (c.post) http.Post(QStringLiteral("127.0.0.1"), puerto, QStringLiteral("/servlet/obtener"), c.params);
    else http.Get(QStringLiteral("127.0.0.1"), puerto, QStringLiteral("/servlet/obtener"), c.params);
    ASSERT_EQ(agencia.Recibidas().size(), 1);
    const auto& p = agencia.Recibidas().at(0);
    qint64 enviados = 0;
    for (qint64 n : g.enviados_) enviados += n;
    // At least the request line, the header lines we set and the body.
    const qint64 minimo = p.metodo.size() + 1 + p.destino.size() + 1 + p.version.size() + 2 + p.cuerpo.size() +
                          QByteArray("Host: 127.0.0.1\r\n\r\n").size();
    EXPECT_GE(enviados, minimo) << c.post << " " << c.params.size();
    ASSERT_FALSE(orden.isEmpty());
    EXPECT_EQ(orden.first(), 's') << "the observer heard of the reply before the request";
    EXPECT_EQ(orden.last(), 'r');
  }
}

TEST(HttpLimites, UnaRespuestaDemasiadoGrandeEsUnFallo) {
  ServidorCrudo servidor;
  ASSERT_TRUE(servidor.Escuchar());
  const QString puerto = QString::number(servidor.Puerto());
  ThttpRTC http;
  struct Caso {
    const char* que;
    ServidorCrudo::Respuesta r;
  };
  ServidorCrudo::Respuesta declarada;
  declarada.cabecera = "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\nConnection: close\r\n\r\n";
  declarada.relleno = 1 << 20;  // and much less than it announced
  ServidorCrudo::Respuesta sinLongitud;
  sinLongitud.cabecera = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
  sinLongitud.relleno = ThttpRTC::kMaximoRespuesta + 1;
  ServidorCrudo::Respuesta error;
  error.cabecera = "HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\n\r\n";
  error.relleno = ThttpRTC::kMaximoRespuesta + (8 << 20);
  for (const Caso& c : {Caso{"declared length", declarada}, Caso{"without length", sinLongitud},
                        Caso{"error page", error}}) {
    servidor.responder = [&](const QByteArray&) { return c.r; };
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(http.Get(QStringLiteral("127.0.0.1"), puerto, QStringLiteral("/gran"), {})) << c.que;
    EXPECT_LT(t.elapsed(), 20000) << c.que;
    EXPECT_EQ(http.CodigoResultado(), QStringLiteral("0")) << c.que;
    EXPECT_EQ(http.MensajeError(), QStringLiteral("La respuesta del servidor es demasiado grande.")) << c.que;
    EXPECT_FALSE(http.Respuesta().has_value()) << c.que;
  }
  // Right at the limit it is still a response.
  servidor.responder = [](const QByteArray&) {
    ServidorCrudo::Respuesta r;
    r.cabecera = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(ThttpRTC::kMaximoRespuesta) +
                 "\r\nConnection: close\r\n\r\n";
    r.relleno = ThttpRTC::kMaximoRespuesta;
    return r;
  };
  ASSERT_TRUE(http.Get(QStringLiteral("127.0.0.1"), puerto, QStringLiteral("/justa"), {})) << http.DetalleError().toStdString();
  EXPECT_EQ(http.Respuesta()->size(), ThttpRTC::kMaximoRespuesta);
}
