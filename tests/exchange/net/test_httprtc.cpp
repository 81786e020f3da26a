// The HTTP client against the agency stand-in on loopback.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSslSocket>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include "Ayudas.h"
#include "exchange/net/UThttpRTC.h"
#include "tools/agency-stub/ServidorAgencia.h"

using vorda::ThttpRTC;
using vorda::stub::Guion;
using vorda::stub::PeticionRecibida;
using vorda::stub::ServidorAgencia;

namespace {

using vorda::test::kCodigo;

// Fixture with one test server and one client per test. The server is declared first, so the
// client is destroyed before it.
class HttpCliente : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so each test can count on a listening
  // server and a known port.
  void SetUp() override { ASSERT_TRUE(agencia.Escuchar()); }
  QString Puerto() const { return QString::number(agencia.Puerto()); }
  bool Post(const QStringList& p = kCodigo, const QString& ruta = QStringLiteral("/servlet/obtener")) {
    return http.Post(QStringLiteral("127.0.0.1"), Puerto(), ruta, p);
  }
  // No response and an empty body both come back as an empty string here; tests that must tell
  // them apart ask http.Respuesta().has_value(). Latin-1 turns each byte into one character, so no
  // byte is lost in the comparison.
  QString Cuerpo() const { return http.Respuesta() ? QString::fromLatin1(*http.Respuesta()) : QString(); }

  ServidorAgencia agencia;
  ThttpRTC http;
};

}  // namespace

TEST(HttpCodificacion, ParametrosComoFormularioWindows1252) {
  struct Caso {
    QStringList lineas;
    QByteArray esperado;
  };
  // Each line is split at its first "=" only: in "v=a b&c=d" the name is v, and the second "="
  // belongs to the value and becomes %3D. Spaces become "+", and letters outside ASCII go out as
  // their single Windows-1252 byte, so "·" is %B7 and "€" is %80. A line with no "=" is taken as a
  // name with an empty value.
  const Caso casos[] = {
      {{}, ""},
      {{QStringLiteral("x=1"), QStringLiteral("y=2")}, "x=1&y=2"},
      {{QStringLiteral("v=a b&c=d")}, "v=a+b%26c%3Dd"},
      {{QString::fromUtf8("nom=Col·legi Sant Martí")}, "nom=Col%B7legi+Sant+Mart%ED"},
      {{QString::fromUtf8("import=100 €")}, "import=100+%80"},
      {{QString::fromUtf8("c=ç")}, "c=%E7"},
      {{QStringLiteral("s=$()*,-./:@_")}, "s=$()*,-./:@_"},
      {{QStringLiteral("r=+;?~'!#%\"")}, "r=%2B%3B%3F%7E%27%21%23%25%22"},
      {{QStringLiteral("url=http://a.b/c?d=e")}, "url=http://a.b/c%3Fd%3De"},
      {{QStringLiteral("buit=")}, "buit="},
      {{QStringLiteral("sensesigne")}, "sensesigne="},
      // A character outside the code page travels as the codec's substitute.
      {{QString::fromUtf8("g=Ω")}, "g=%3F"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ThttpRTC::CodificarParametros(c.lineas), c.esperado) << c.lineas.join(u'|').toStdString();
}

// A status without a text of its own gives an empty string, and this includes failures such as 301
// and 504. An empty message is therefore no proof of success.
TEST(HttpCodificacion, TextosDeEstado) {
  const QList<QPair<int, const char*>> casos = {
      {400, "Petición erronea"},
      {401, "Es necesario autentificarse"},
      {403, "Acceso no permitido"},
      {404, "No se ha encontrado la dirección indicada"},
      {407, "Es necesario autentificarse con el servidor proxy"},
      {500, "Error interno en el servidor"},
      {502, "No se ha encontrado la dirección indicada (gateway o proxy)"},
      {503, "Servicio no disponible"},
      {200, ""},
      {301, ""},
      {504, ""},
  };
  for (const auto& [estado, texto] : casos) EXPECT_EQ(ThttpRTC::TextoEstadoHTTP(estado), QString::fromUtf8(texto)) << estado;
}

TEST_F(HttpCliente, PostLlevaLosParametrosCodificadosYDevuelveElCuerpo) {
  // The last value mixes accented letters, spaces, "&" and "€", so a wrong code page or a missed
  // escape shows up both in the raw body and in the decoded parameter below.
  const QStringList params = {QStringLiteral("proyecto=KESTA_2010"), QStringLiteral("aplicacion=QMX18"),
                              QStringLiteral("version=1.0"),
                              QString::fromUtf8("origen=Cal·lígraf & Fills 5€")};
  ASSERT_TRUE(Post(params)) << http.MensajeError().toStdString();
  EXPECT_FALSE(http.Error());
  // Success leaves the result code empty; it does not read "200".
  EXPECT_EQ(http.CodigoResultado(), QString());
  // This must be an ASSERT: at(0) on an empty list is not allowed, so the test has to end here if
  // nothing arrived.
  ASSERT_EQ(agencia.Recibidas().size(), 1);
  const PeticionRecibida& p = agencia.Recibidas().at(0);
  EXPECT_EQ(p.metodo, "POST");
  EXPECT_EQ(p.ruta, "/servlet/obtener");
  EXPECT_EQ(p.Cabecera("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(p.cuerpo, "proyecto=KESTA_2010&aplicacion=QMX18&version=1.0&origen=Cal%B7l%EDgraf+%26+Fills+5%80");
  EXPECT_TRUE(p.codificacionValida);
  // Decoding the body must give back the very text passed in, so this closes the round trip that
  // the byte comparison above opens.
  EXPECT_EQ(p.Parametro(QStringLiteral("origen")), QString::fromUtf8("Cal·lígraf & Fills 5€"));
  EXPECT_EQ(Cuerpo(), QStringLiteral("OK\r\nQMX18-000001"));
}

TEST_F(HttpCliente, PostSinParametrosEnviaSoloLaCabecera) {
  ASSERT_FALSE(Post({}));  // the stand-in knows no such operation: 404
  ASSERT_EQ(agencia.Recibidas().size(), 1);
  const PeticionRecibida& p = agencia.Recibidas().at(0);
  EXPECT_EQ(p.Cabecera("Content-Type"), "application/x-www-form-urlencoded");
  // With no parameters the POST still declares a length, of zero, so the server need not wait for
  // a body.
  EXPECT_EQ(p.Cabecera("Content-Length"), "0");
  EXPECT_TRUE(p.cuerpo.isEmpty());
  EXPECT_EQ(http.CodigoResultado(), QStringLiteral("404"));
}

TEST_F(HttpCliente, GetLlevaLosParametrosEnLaConsulta) {
  ASSERT_TRUE(http.Get(QStringLiteral("127.0.0.1"), Puerto(), QStringLiteral("/prova"),
                       {QStringLiteral("x=1"), QStringLiteral("y=2")}));
  // The host may also come with its scheme in front. With no parameters the target must end at the
  // path, without a trailing "?".
  ASSERT_TRUE(http.Get(QStringLiteral("http://127.0.0.1"), Puerto(), QStringLiteral("/buida"), {}));
  ASSERT_EQ(agencia.Recibidas().size(), 2);
  EXPECT_EQ(agencia.Recibidas().at(0).metodo, "GET");
  EXPECT_EQ(agencia.Recibidas().at(0).destino, "/prova?x=1&y=2");
  EXPECT_TRUE(agencia.Recibidas().at(0).cuerpo.isEmpty());
  EXPECT_EQ(agencia.Recibidas().at(1).destino, "/buida");
}

// Each case queues one scripted answer, posts once and checks all the result fields. The same
// client serves every case, so a value left over from the case before would be noticed.
TEST_F(HttpCliente, EstadosDistintosDe200SonFallos) {
  struct Caso {
    int estado;
    const char* texto;
  };
  // 204 belongs to the successful 2xx class of HTTP, yet it counts as a failure here, with its
  // number as the code and no message text.
  const Caso casos[] = {{404, "No se ha encontrado la dirección indicada"},
                        {401, "Es necesario autentificarse"},
                        {500, "Error interno en el servidor"},
                        {503, "Servicio no disponible"},
                        {204, ""}};
  for (const Caso& c : casos) {
    agencia.Encolar({.estado = c.estado, .cuerpo = QByteArray("cos ") + QByteArray::number(c.estado)});
    EXPECT_FALSE(Post()) << c.estado;
    EXPECT_TRUE(http.Error());
    EXPECT_EQ(http.CodigoResultado(), QString::number(c.estado));
    EXPECT_EQ(http.MensajeError(), QString::fromUtf8(c.texto));
    // The response completed: its body is kept, though the run failed.
    if (c.estado != 204) {
      // The check is left out for 204 because HTTP allows that status no body.
      EXPECT_EQ(Cuerpo(), QStringLiteral("cos %1").arg(c.estado));
    }
  }
  // The next good answer clears the failure of the previous one.
  EXPECT_TRUE(Post());
  // The failure fields belong to the last run only: the 204 of the loop has just set the code to
  // "204", and a good run must empty it again.
  EXPECT_EQ(http.CodigoResultado(), QString());
  EXPECT_EQ(http.MensajeError(), QString());
}

TEST_F(HttpCliente, UnaRedireccionNoSeSigue) {
  // A second server plays the redirect target, so that following the Location header would leave a
  // trace that can be counted.
  ServidorAgencia otro;
  ASSERT_TRUE(otro.Escuchar());
  const QByteArray destino = "http://127.0.0.1:" + QByteArray::number(otro.Puerto()) + "/servlet/obtener";
  agencia.Encolar({.estado = 301, .cuerpo = QByteArray("Moved"), .cabeceras = {{"Location", destino}}});
  EXPECT_FALSE(Post());
  // The redirect is handed to the caller as a failed run with code "301" and an empty message,
  // because 301 has no text in TextoEstadoHTTP.
  EXPECT_EQ(http.CodigoResultado(), QStringLiteral("301"));
  EXPECT_EQ(http.MensajeError(), QString());
  EXPECT_EQ(agencia.Recibidas().size(), 1);
  // Connections are counted rather than requests, so even a connection opened without sending
  // anything would fail the test.
  EXPECT_EQ(otro.ConexionesAceptadas(), 0) << "the form body went to another host";
}

TEST_F(HttpCliente, TiempoDeRecepcionAgotado) {
  agencia.Encolar({.corte = Guion::Corte::NoResponder});
  // The time-out is given in seconds, while the timer below measures milliseconds.
  http.TimeoutRecepcion(1);
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(Post());
  EXPECT_LT(t.elapsed(), 5000);
  // The lower bound shows that the run really waited for the 1 s limit instead of failing at once;
  // 900 leaves some room for timer precision.
  EXPECT_GE(t.elapsed(), 900);
  // Code "0" means that the run ended without an HTTP status. MensajeError then holds the general
  // text, and only DetalleError says which time-out fired.
  EXPECT_EQ(http.CodigoResultado(), QStringLiteral("0"));
  EXPECT_EQ(http.MensajeError(), ThttpRTC::kNoConecta);
  EXPECT_TRUE(http.DetalleError().contains(QStringLiteral("recepción"))) << http.DetalleError().toStdString();
  EXPECT_FALSE(http.Respuesta().has_value());
}

TEST_F(HttpCliente, TiempoDeConexionAgotado) {
  // A TLS handshake the plain server never answers: the connection is never made.
  http.UsarSSL(true);
  http.TimeoutConexion(1);
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(Post());
  EXPECT_LT(t.elapsed(), 5000);
  EXPECT_EQ(http.CodigoResultado(), QStringLiteral("0"));
  EXPECT_EQ(http.MensajeError(), ThttpRTC::kNoConecta);
  // The detail must name the connection and not the reception, which shows that the handshake
  // counts against the connection time-out.
  EXPECT_TRUE(http.DetalleError().contains(QStringLiteral("conexión"))) << http.DetalleError().toStdString();
}

TEST_F(HttpCliente, TimeoutDeCeroONegativoNoCambiaNada) {
  // A server that answers after 1.5 s is within the default 20 s whatever is passed.
  http.TimeoutRecepcion(0);
  http.TimeoutRecepcion(-5);
  agencia.Encolar({.retrasoMs = 1500});
  // 1.5 s is longer than any limit that 0 or -5 could stand for, so success means that both calls
  // were ignored.
  EXPECT_TRUE(Post()) << http.DetalleError().toStdString();
}

TEST_F(HttpCliente, PlazoTotalCortaUnaRespuestaQueNoAcaba) {
  // Every piece arrives within the receive time-out, but the whole takes too long.
  agencia.Encolar({.retrasoMs = 4000});
  http.PlazoTotal(1);
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(Post());
  // 3 s is less than the 4 s the server waits before answering, so passing this bound proves that
  // the total limit ended the run and not the reply.
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_EQ(http.CodigoResultado(), QStringLiteral("0"));
  EXPECT_EQ(http.DetalleError(), QStringLiteral("Plazo total agotado"));
}

// Post blocks its caller but keeps the event loop turning, so timers fire during the wait and one
// of them can call Desconectar on the same client.
TEST_F(HttpCliente, LaEsperaAtiendeLosEventosYSePuedeCancelar) {
  agencia.Encolar({.corte = Guion::Corte::NoResponder});
  int latidos = 0;
  QTimer latido;
  QObject::connect(&latido, &QTimer::timeout, [&] { ++latidos; });
  latido.start(20);
  // The server never answers, so this call at 400 ms is what ends the run; without it Post would
  // last until the receive time-out.
  QTimer::singleShot(400, [&] { http.Desconectar(); });
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(Post());
  EXPECT_LT(t.elapsed(), 2000);
  // A tick every 20 ms gives about 20 in 400 ms; asking for 5 keeps the test steady on a loaded
  // machine.
  EXPECT_GE(latidos, 5) << "the wait did not dispatch events";
  EXPECT_TRUE(http.Error());
  // A cancelled run leaves the code empty, just as success does, and unlike the "0" of a failed
  // connection. Callers must look at Error() or at the result of Post to tell the two apart.
  EXPECT_EQ(http.CodigoResultado(), QString());
  EXPECT_EQ(http.MensajeError(), QStringLiteral("Conexión cancelada."));
  EXPECT_FALSE(http.Ejecutando());
}

TEST_F(HttpCliente, ConexionCortadaSeInformaYNoSeReenvia) {
  // Cut after the request arrived: reported, and the POST never reaches the server twice.
  struct Caso {
    Guion::Corte corte;
    const char* codigo;
  };
  // When the cut comes inside the body the status line has already arrived, so the code is "200"
  // although the run failed. A code of "200" therefore means an incomplete answer, since full
  // success leaves it empty.
  const Caso casos[] = {{Guion::Corte::SinRespuesta, "0"}, {Guion::Corte::CuerpoCortado, "200"}};
  for (const Caso& c : casos) {
    agencia.LimpiarRecibidas();
    // The connection count runs on over both cases, so each case is judged by the difference from
    // this starting value.
    const int antes = agencia.ConexionesAceptadas();
    agencia.Encolar({.cuerpo = QByteArray(4000, 'x'), .corte = c.corte});
    EXPECT_FALSE(Post()) << int(c.corte);
    EXPECT_EQ(http.CodigoResultado(), QString::fromLatin1(c.codigo)) << int(c.corte);
    EXPECT_EQ(http.MensajeError(), ThttpRTC::kNoConecta);
    EXPECT_FALSE(http.Respuesta().has_value()) << "a cut answer is no response";
    // Let a resend, if any, reach the server before counting.
    QTest::qWait(300);
    EXPECT_EQ(agencia.Recibidas().size(), 1) << "the POST was sent again, case " << int(c.corte);
    EXPECT_EQ(agencia.ConexionesAceptadas() - antes, 1) << int(c.corte);
  }
}

TEST_F(HttpCliente, ConexionCerradaAntesDeLeerLaPeticion) {
  // Nothing reached the server, so a new attempt of the network layer is harmless; when
  // every attempt is dropped the failure is reported.
  for (int i = 0; i < 5; ++i) agencia.Encolar({.corte = Guion::Corte::AlConectar});
  EXPECT_FALSE(Post());
  EXPECT_EQ(http.CodigoResultado(), QStringLiteral("0"));
  EXPECT_EQ(http.MensajeError(), ThttpRTC::kNoConecta);
  EXPECT_TRUE(agencia.Recibidas().isEmpty());
  // The client may have used fewer than five attempts, so the scripts left in the queue are
  // removed.
  agencia.LimpiarGuiones();
}

TEST_F(HttpCliente, ServidorQueNoEscuchaEsUnFalloDeConexion) {
  const QString cerrado = QString::number(vorda::test::PuertoLibre());
  EXPECT_FALSE(http.Post(QStringLiteral("127.0.0.1"), cerrado, QStringLiteral("/x"), kCodigo));
  EXPECT_EQ(http.CodigoResultado(), QStringLiteral("0"));
  EXPECT_EQ(http.MensajeError(), ThttpRTC::kNoConecta);
  EXPECT_FALSE(http.DetalleError().isEmpty());
}

// A port that is no number and an empty host are turned down before any connection is opened, as
// the count of zero at the end shows. The message starts with the operation that was called, Post
// or Get.
TEST_F(HttpCliente, DatosMalFormadosSonErroresDePost) {
  EXPECT_FALSE(http.Post(QStringLiteral("127.0.0.1"), QStringLiteral("port"), QStringLiteral("/x"), kCodigo));
  EXPECT_TRUE(http.MensajeError().startsWith(QStringLiteral("Error en Post:"))) << http.MensajeError().toStdString();
  EXPECT_FALSE(http.Get(QString(), Puerto(), QStringLiteral("/x"), {}));
  EXPECT_TRUE(http.MensajeError().startsWith(QStringLiteral("Error en Get:")));
  EXPECT_EQ(agencia.ConexionesAceptadas(), 0);
}

TEST_F(HttpCliente, ElObservadorOyeLoEnviadoYLoRecibido) {
  // The observer is passed by address and stays owned by the test, so it has to live as long as
  // the runs that report to it.
  vorda::test::Grafico g;
  http.AsignarGrafico(&g);
  const QByteArray cuerpo(200000, 'r');
  agencia.Encolar({.cuerpo = cuerpo});
  QStringList params = kCodigo;
  params << QStringLiteral("dades=") + QString(100000, u'a');
  ASSERT_TRUE(Post(params));
  // The header first, then the body.
  ASSERT_GE(g.enviados_.size(), 2);
  qint64 enviados = 0;
  // The first notice covers the header alone, so the sum starts at the second one and must match
  // the body size the server received, byte for byte.
  for (qint64 n : g.enviados_.mid(1)) enviados += n;
  EXPECT_EQ(enviados, agencia.Recibidas().at(0).cuerpo.size());
  // The header size varies a little, for instance with the digits of the port, so only a plausible
  // range is checked.
  EXPECT_GT(g.enviados_.first(), 100);
  EXPECT_LT(g.enviados_.first(), 1000);
  ASSERT_FALSE(g.recibidos_.isEmpty());
  EXPECT_TRUE(g.recibidos_.last().completo);
  EXPECT_EQ(g.recibidos_.last().recibidos, cuerpo.size());
  EXPECT_EQ(g.recibidos_.last().longitud, cuerpo.size());
  // The loop stops one short of the end because the last notice is the one that must be marked
  // complete; an earlier one marked so would announce the end too soon.
  for (qsizetype i = 0; i + 1 < g.recibidos_.size(); ++i) EXPECT_FALSE(g.recibidos_[i].completo);
}

// ---- TLS --------------------------------------------------------------------------

class HttpTLS : public ::testing::Test {
 protected:
  // The certificates are made once and shared by the whole suite. They live as files in dir_,
  // which must therefore exist until the last test has run.
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    bueno_ = vorda::test::CrearCertificado(dir_->path(), QStringLiteral("localhost"),
                                           {QStringLiteral("DNS:localhost"), QStringLiteral("IP:127.0.0.1")});
    ajeno_ = vorda::test::CrearCertificado(dir_->path(), QStringLiteral("altre.example"),
                                           {QStringLiteral("DNS:altre.example")});
  }
  static void TearDownTestSuite() {
    // Deleting the QTemporaryDir also removes its folder with the certificate files.
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    // The skip comes before the certificate checks, so a Qt without TLS does not turn problems in
    // making the certificates into failures.
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "Qt has no TLS backend here";
    ASSERT_TRUE(bueno_.error.isEmpty()) << bueno_.error.toStdString();
    ASSERT_TRUE(ajeno_.error.isEmpty()) << ajeno_.error.toStdString();
  }
  // Turns the plain fixture into a TLS pair. The certificate is set before the server listens, so
  // the first connection already meets TLS, and the client is switched to SSL to match.
  void Servir(const vorda::test::Certificado& c) {
    QString error;
    ASSERT_TRUE(agencia.ActivarTLS(c.cert, c.clave, &error)) << error.toStdString();
    ASSERT_TRUE(agencia.Escuchar());
    http.UsarSSL(true);
  }
  bool Post(const QString& host = QStringLiteral("127.0.0.1")) {
    return http.Post(host, QString::number(agencia.Puerto()), QStringLiteral("/servlet/obtener"), kCodigo);
  }

  static inline QTemporaryDir* dir_ = nullptr;
  static inline vorda::test::Certificado bueno_, ajeno_;
  ServidorAgencia agencia;
  ThttpRTC http;
};

TEST_F(HttpTLS, ConfiaEnElCertificadoDeLaCA) {
  Servir(bueno_);
  // The server's own certificate file is handed over as the authority to trust.
  http.AsignarCertificadosCA(bueno_.cert);
  ASSERT_TRUE(Post()) << http.DetalleError().toStdString();
  ASSERT_TRUE(Post(QStringLiteral("localhost"))) << http.DetalleError().toStdString();
  ASSERT_EQ(agencia.Recibidas().size(), 2);
  EXPECT_TRUE(agencia.Recibidas().at(0).tls);
  EXPECT_EQ(agencia.Recibidas().at(0).Parametro(QStringLiteral("origen")), QStringLiteral("012345678"));
}

TEST_F(HttpTLS, ConfiaEnElFicheroDeLaVariableDeEntorno) {
  Servir(bueno_);
  qputenv(ThttpRTC::kVariableCA, QFile::encodeName(bueno_.cert));
  const bool ok = Post();
  // The variable is removed before any check, since the environment is shared by the whole process
  // and would otherwise reach the next tests.
  qunsetenv(ThttpRTC::kVariableCA);
  EXPECT_TRUE(ok) << http.DetalleError().toStdString();
  // The same client now fails, which shows that the variable is looked up on every run and not
  // remembered from the first.
  EXPECT_FALSE(Post()) << "the trust must end with the variable";
  EXPECT_EQ(agencia.Recibidas().size(), 1);
}

TEST_F(HttpTLS, RechazaUnCertificadoSinConfianza) {
  Servir(bueno_);
  EXPECT_FALSE(Post());
  // A refused certificate looks to the caller like any other failed connection: code "0" and the
  // general message.
  EXPECT_EQ(http.CodigoResultado(), QStringLiteral("0"));
  EXPECT_EQ(http.MensajeError(), ThttpRTC::kNoConecta);
  EXPECT_TRUE(agencia.Recibidas().isEmpty()) << "the request went out over an unverified channel";
}

TEST_F(HttpTLS, RechazaUnNombreQueNoEsElDelCertificado) {
  Servir(ajeno_);
  http.AsignarCertificadosCA(ajeno_.cert);  // trusted, but issued for another name
  EXPECT_FALSE(Post());
  EXPECT_EQ(http.CodigoResultado(), QStringLiteral("0"));
  EXPECT_TRUE(agencia.Recibidas().isEmpty());
}

TEST_F(HttpTLS, UnFicheroDeCAIlegibleEsUnError) {
  Servir(bueno_);
  http.AsignarCertificadosCA(dir_->filePath(QStringLiteral("no-existeix.pem")));
  EXPECT_FALSE(Post());
  EXPECT_TRUE(http.MensajeError().startsWith(QStringLiteral("Error en Post:")));
  // An unreadable authority file stops the run before it connects; it is reported like bad
  // arguments, with the "Error en Post:" prefix, and not as a network failure.
  EXPECT_EQ(agencia.ConexionesAceptadas(), 0);
}

// ---- Proxy ------------------------------------------------------------------------

class HttpProxy : public HttpCliente {
 protected:
  void SetUp() override {
    if (vorda::test::ProxyTiny::Programa().isEmpty()) GTEST_SKIP() << "tinyproxy is not installed";
    // The base SetUp must be called by hand, because this override replaces it and the agency
    // server would not be listening.
    HttpCliente::SetUp();
  }
  // Iniciar returns an error text that is empty on success. Called without arguments, the proxy
  // asks for no credentials.
  void Arrancar(const QString& usuario = QString(), const QString& clave = QString()) {
    const QString error = proxy.Iniciar(usuario, clave);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  }
  bool PasoPorElProxy(int i) const {
    // The proxy adds itself to the Via header of what it forwards, so the agency side can tell a
    // forwarded request from a direct one. The index must exist; callers check the list size
    // first.
    return agencia.Recibidas().at(i).Cabecera("Via").contains("tinyproxy");
  }
  vorda::test::ProxyTiny proxy;
};

TEST_F(HttpProxy, SinCredenciales) {
  Arrancar();
  http.ConfigurarProxy(proxy.Direccion(), QString(), QString());
  ASSERT_TRUE(Post()) << http.DetalleError().toStdString();
  ASSERT_EQ(agencia.Recibidas().size(), 1);
  EXPECT_TRUE(PasoPorElProxy(0));
  EXPECT_EQ(Cuerpo(), QStringLiteral("OK\r\nQMX18-000001"));
}

TEST_F(HttpProxy, ConCredenciales) {
  Arrancar(QStringLiteral("usuari"), QStringLiteral("clau-secreta"));
  http.ConfigurarProxy(proxy.Direccion(), QStringLiteral("usuari"), QStringLiteral("clau-secreta"));
  ASSERT_TRUE(Post()) << http.DetalleError().toStdString();
  ASSERT_EQ(agencia.Recibidas().size(), 1);
  EXPECT_TRUE(PasoPorElProxy(0));
  EXPECT_TRUE(agencia.Recibidas().at(0).Cabecera("Proxy-Authorization").isEmpty()) << "the proxy passed the credentials on";
}

TEST_F(HttpProxy, CredencialesQueFaltanOSonMalas) {
  Arrancar(QStringLiteral("usuari"), QStringLiteral("clau-secreta"));
  // The proxy wants credentials and the client has none, so the 407 comes from the proxy itself
  // and the agency never sees the request.
  http.ConfigurarProxy(proxy.Direccion(), QString(), QString());
  EXPECT_FALSE(Post());
  EXPECT_EQ(http.CodigoResultado(), QStringLiteral("407"));
  EXPECT_EQ(http.MensajeError(), QStringLiteral("Es necesario autentificarse con el servidor proxy"));
  // tinyproxy turns down wrong credentials with 401 where others say 407.
  http.ConfigurarProxy(proxy.Direccion(), QStringLiteral("usuari"), QStringLiteral("dolenta"));
  EXPECT_FALSE(Post());
  EXPECT_TRUE(http.CodigoResultado() == QStringLiteral("407") || http.CodigoResultado() == QStringLiteral("401"))
      << http.CodigoResultado().toStdString();
  EXPECT_TRUE(agencia.Recibidas().isEmpty());
}

TEST_F(HttpProxy, TLSATravesDelProxy) {
  // The fixture checks only for tinyproxy, so the TLS requirement has to be tested here.
  if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "Qt has no TLS backend here";
  QTemporaryDir dir;
  const auto cert = vorda::test::CrearCertificado(dir.path(), QStringLiteral("localhost"), {QStringLiteral("IP:127.0.0.1")});
  ASSERT_TRUE(cert.error.isEmpty()) << cert.error.toStdString();
  // The fixture's own server speaks plain HTTP, so a second one is needed for TLS.
  ServidorAgencia segura;
  ASSERT_TRUE(segura.ActivarTLS(cert.cert, cert.clave));
  ASSERT_TRUE(segura.Escuchar());
  Arrancar(QStringLiteral("usuari"), QStringLiteral("clau"));
  http.ConfigurarProxy(proxy.Direccion(), QStringLiteral("usuari"), QStringLiteral("clau"));
  http.UsarSSL(true);
  http.AsignarCertificadosCA(cert.cert);
  ASSERT_TRUE(http.Post(QStringLiteral("127.0.0.1"), QString::number(segura.Puerto()), QStringLiteral("/o"), kCodigo))
      << http.DetalleError().toStdString();
  ASSERT_EQ(segura.Recibidas().size(), 1);
  EXPECT_TRUE(segura.Recibidas().at(0).tls);
  // Inside the tunnel the proxy cannot add a Via header, so its log is searched for the CONNECT
  // request instead.
  EXPECT_TRUE(proxy.Registro().contains("CONNECT")) << proxy.Registro().toStdString();
}

TEST_F(HttpProxy, SinProxyConfiguradoSigueElDelSistema) {
  Arrancar();
  qputenv("http_proxy", proxy.Direccion().toLatin1());
  const bool ok = Post();
  // The variable is cleared before the ASSERT, which would leave the function on failure and let
  // the proxy setting affect later tests.
  qunsetenv("http_proxy");
  ASSERT_TRUE(ok) << http.DetalleError().toStdString();
  ASSERT_EQ(agencia.Recibidas().size(), 1);
  EXPECT_TRUE(PasoPorElProxy(0));
}
