// The connection window: hidden and modal runs against the agency stand-in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Ayudas.h"
#include "exchange/net/UFSocket.h"
#include "foundation/components/UDialogos.h"
#include "tools/agency-stub/ServidorAgencia.h"

using vorda::TFSocket;
using vorda::tfConexion;
using vorda::stub::Guion;
using vorda::stub::ServidorAgencia;

namespace {

// EjecutarModal creates the window itself and blocks, so a timer callback has to look for it among
// the top-level widgets. The result is null when no such window is showing, and callers must check
// for that.
TFSocket* VentanaVisible() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* s = qobject_cast<TFSocket*>(w); s && s->isVisible()) return s;
  return nullptr;
}

// The found pointer is used directly, so nombre must be the object name of a QLabel that exists
// inside w.
QString Texto(QWidget& w, const char* nombre) { return w.findChild<QLabel*>(QString::fromLatin1(nombre))->text(); }

// The connection c is both input and output: a run writes the response, result code and normalised
// host and port back into it. A second run in the same test therefore starts from what the first
// one left.
class Socket : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(agencia.Escuchar());
    // The scheme is included on purpose, so that the tests can see whether a run strips it.
    c.servidor = QStringLiteral("http://127.0.0.1");
    c.puerto = QString::number(agencia.Puerto());
    c.ruta = QStringLiteral("/servlet/obtener");
    c.metodo = QStringLiteral("POST");
    c.parametros = {QStringLiteral("proyecto=KESTA_2010"), QStringLiteral("aplicacion=QMX18"),
                    QStringLiteral("version=1.0"), QStringLiteral("origen=012345678")};
  }
  // Latin-1 maps each byte to one character, so the bytes can be recovered with toLatin1. A
  // missing response and an empty one both read as an empty string; tests that must tell them
  // apart use has_value.
  QString Respuesta() const { return c.respuesta ? QString::fromLatin1(*c.respuesta) : QString(); }

  ServidorAgencia agencia;
  tfConexion c;
};

}  // namespace

TEST(SocketTextos, TextoResultadoEnLasDosLenguas) {
  struct Caso {
    const char* codigo;
    const char* catalan;
    const char* castellano;
  };
  // A code is recognised inside a longer text, as "HTTP 404" shows, except for "0". Codes without
  // an entry, such as 401 and 301, give an empty text in both languages, and "0" has a text only
  // in Catalan.
  const Caso casos[] = {
      {"0", "Error transferint dades amb el servidor. Comprove que la seva connexió a internet està habilitada. ", ""},
      {"403", "No es pot accedir al servidor, comprove que el seu usuari i contrasenya del Proxy son correctes.",
       "No se puede acceder al servidor, compruebe que su usuario y contraseña del Proxy son correctos."},
      {"407", "No es pot accedir al servidor, comprove que el seu usuari i contrasenya del Proxy son correctes.",
       "No se puede acceder al servidor, compruebe que su usuario y contraseña del Proxy son correctos."},
      {"504", "El servidor remot no pot ser trobat a causa de la configuració del Proxy.",
       "El servidor remoto no pudo ser encontrado debido a la configuración del Proxy."},
      {"200", "Correcte: HTTP 1.1 200 OK", "Correcto: HTTP 1.1 200 OK"},
      {"404", "No s'ha tobat la direcció indicada", "No se ha encontrado la dirección indicada"},
      {"500", "Error intern al servidor", "Error interno en el servidor"},
      {"502", "No s'ha trobat la direcció indicada (gateway o proxy)", "No se ha encontrado la dirección indicada (gateway o proxy)"},
      {"503", "Servici no disponible", "Servicio no disponible"},
      {"401", "", ""},
      {"301", "", ""},
      {"00", "", ""},  // only the whole code "0" is the transfer failure
      {"HTTP 404", "No s'ha tobat la direcció indicada", "No se ha encontrado la dirección indicada"},
  };
  for (const Caso& k : casos) {
    const QString codigo = QString::fromLatin1(k.codigo);
    EXPECT_EQ(TFSocket::TextoResultado(codigo, QStringLiteral("cat")), QString::fromUtf8(k.catalan)) << k.codigo;
    EXPECT_EQ(TFSocket::TextoResultado(codigo, QStringLiteral("es")), QString::fromUtf8(k.castellano)) << k.codigo;
  }
  // Anything but "es" is Catalan.
  EXPECT_EQ(TFSocket::TextoResultado(QStringLiteral("503"), QStringLiteral("en")), QStringLiteral("Servici no disponible"));
}

// The argument is in milliseconds and is cut, not rounded: 9999 gives 9 whole seconds, "0:09".
// Seconds are padded to two digits but minutes are not, so 61000 gives "1:01".
TEST(SocketTextos, TiempoTranscurrido) {
  EXPECT_EQ(TFSocket::FormatoTiempo(0), QStringLiteral("0:00"));
  EXPECT_EQ(TFSocket::FormatoTiempo(9999), QStringLiteral("0:09"));
  EXPECT_EQ(TFSocket::FormatoTiempo(59999), QStringLiteral("0:59"));
  EXPECT_EQ(TFSocket::FormatoTiempo(61000), QStringLiteral("1:01"));
  EXPECT_EQ(TFSocket::FormatoTiempo(600000), QStringLiteral("10:00"));
}

// Preparar sets the captions according to its language argument, so they can be read from the
// widgets without showing the window or sending a request.
TEST(SocketTextos, RotulosCatalanesYCastellanos) {
  TFSocket cat;
  tfConexion c;
  cat.Preparar(&c, 3, QStringLiteral("cat"));
  EXPECT_EQ(cat.windowTitle(), QString::fromUtf8("Connexió"));
  EXPECT_EQ(Texto(cat, "Label1"), QStringLiteral("Temps transcorregut (m:ss):"));
  EXPECT_EQ(Texto(cat, "Label3"), QStringLiteral("Bytes rebuts:"));
  EXPECT_EQ(cat.findChild<QPushButton*>(QStringLiteral("BCancelar"))->text(), QStringLiteral("Sortir"));
  TFSocket es;
  es.Preparar(&c, 3, QStringLiteral("es"));
  EXPECT_EQ(es.windowTitle(), QString::fromUtf8("Conexión"));
  EXPECT_EQ(Texto(es, "Label2"), QStringLiteral("Bytes enviados:"));
  EXPECT_EQ(es.findChild<QPushButton*>(QStringLiteral("BAceptar"))->text(), QStringLiteral("Conectar"));
}

// The server numbers its receipts from 1 in each test, so the rising number shows that every run
// sent a new request and replaced the previous response.
TEST_F(Socket, EjecucionOcultaConExito) {
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  EXPECT_EQ(Respuesta(), QStringLiteral("OK\r\nQMX18-000001"));
  // Success is reported by an empty result code, not by "200"; a code is present only after a
  // failure.
  EXPECT_EQ(c.codigoResultado, QString());
  EXPECT_EQ(c.servidor, QStringLiteral("127.0.0.1")) << "the scheme is written back stripped";
  ASSERT_EQ(agencia.Recibidas().size(), 1);
  // A second success replaces the first response.
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  EXPECT_EQ(Respuesta(), QStringLiteral("OK\r\nQMX18-000002"));
  c.metodo = QStringLiteral("GET");
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  EXPECT_EQ(Respuesta(), QStringLiteral("OK\r\nQMX18-000003"));
  ASSERT_EQ(agencia.Recibidas().size(), 3);
  // A GET carries the same parameters in the query, joined with "&" in their original order. Index
  // 2 is the third request, and the fatal size check above makes the access valid.
  EXPECT_EQ(agencia.Recibidas().at(2).destino,
            "/servlet/obtener?proyecto=KESTA_2010&aplicacion=QMX18&version=1.0&origen=012345678");
}

// The method is compared by case, so "post" matches neither method and the run ends after
// preparing the proxy.
TEST_F(Socket, MetodoEnMinusculasNoEnviaNada) {
  c.metodo = QStringLiteral("post");
  c.proxy.servidor = QStringLiteral("127.0.0.1");
  // A value is planted to show that the result code is left untouched, which an initially empty
  // field could not prove.
  c.codigoResultado = QStringLiteral("previ");
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  // Connections are counted instead of requests, so even one that was opened and closed without
  // sending anything would be noticed.
  EXPECT_EQ(agencia.ConexionesAceptadas(), 0);
  EXPECT_FALSE(c.respuesta.has_value());
  EXPECT_EQ(c.codigoResultado, QStringLiteral("previ"));
  // The scheme is still there because the server address is only written back by a run that goes
  // on to connect.
  EXPECT_EQ(c.servidor, QStringLiteral("http://127.0.0.1"));
  // Only the proxy comes back as prepared.
  EXPECT_EQ(c.proxy.servidor, QStringLiteral("http://127.0.0.1"));
  // The test sets no proxy port, so the 80 was filled in while preparing.
  EXPECT_EQ(c.proxy.puerto, QStringLiteral("80"));
}

TEST_F(Socket, FallosDelServidor) {
  // An earlier response is planted here and never reset, so the checks for "anterior" further down
  // cover every failed run in between.
  c.respuesta = QByteArray("anterior");
  agencia.Encolar({.estado = 404});
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  EXPECT_EQ(c.codigoResultado, QStringLiteral("404"));
  EXPECT_EQ(c.mensajeResultado, QStringLiteral("No s'ha tobat la direcció indicada"));
  EXPECT_EQ(Respuesta(), QStringLiteral("anterior")) << "a failure leaves the response as it was";

  // Clearing the message limits this case to one question, whether 401 has a text. Replacement of
  // a stale message is covered by the Spanish run below.
  c.mensajeResultado.clear();
  agencia.Encolar({.estado = 401});
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  EXPECT_EQ(c.codigoResultado, QStringLiteral("401"));
  EXPECT_EQ(c.mensajeResultado, QString());

  agencia.Encolar({.corte = Guion::Corte::SinRespuesta});
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  EXPECT_EQ(c.codigoResultado, QStringLiteral("0"));
  EXPECT_EQ(c.mensajeResultado, TFSocket::TextoResultado(QStringLiteral("0"), QStringLiteral("cat")));
  agencia.Encolar({.corte = Guion::Corte::SinRespuesta});
  // The message is deliberately not cleared first: it still holds the Catalan text of the previous
  // run, which the empty Spanish text has to overwrite.
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("es"));
  EXPECT_EQ(c.codigoResultado, QStringLiteral("0"));
  EXPECT_EQ(c.mensajeResultado, QString()) << "Spanish has no text for 0; a stale text must not stay";

  // A 200 whose body was cut, by the server or by the deadline, failed: it is a transfer
  // error and never reads "Correcte: HTTP 1.1 200 OK".
  c.timeoutRecepcion = 1;
  // Both limits are short so that the slow script below runs into them instead of finishing its
  // body.
  c.plazoTotal = 1;
  // The first script has the server cut a body of 4000 bytes. The second sends 111 bytes, 11 of
  // text and 100 blanks, slowly enough to miss the deadline. Its visible start looks like a valid
  // receipt, so accepting a partial body would be mistaken for success.
  const Guion cortados[] = {{.cuerpo = QByteArray(4000, 'x'), .corte = Guion::Corte::CuerpoCortado},
                            {.cuerpo = "OK\r\nQMX18-1" + QByteArray(100, ' '), .goteoMs = 100}};
  for (const Guion& g : cortados) {
    agencia.Encolar(g);
    TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
    EXPECT_EQ(c.codigoResultado, QStringLiteral("0")) << g.goteoMs;
    EXPECT_EQ(c.mensajeResultado, TFSocket::TextoResultado(QStringLiteral("0"), QStringLiteral("cat"))) << g.goteoMs;
    // The status line said 200, yet the partial body must not replace the earlier response.
    EXPECT_EQ(Respuesta(), QStringLiteral("anterior"));
  }
}

// A refused connection ends with the same code "0" as a dropped one, since neither yields an HTTP
// status.
TEST_F(Socket, ServidorInaccesibleSeInforma) {
  c.puerto = QString::number(vorda::test::PuertoLibre());
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  // No response was set beforehand, so has_value shows that the failure did not store even an
  // empty one.
  EXPECT_FALSE(c.respuesta.has_value());
  EXPECT_EQ(c.codigoResultado, QStringLiteral("0"));
  EXPECT_FALSE(c.mensajeResultado.isEmpty());
}

// An empty port is filled in from the ssl flag and written back to c. Only these written values
// are checked, so the outcome of the request itself does not matter.
TEST_F(Socket, PuertoVacioSegunSSL) {
  c.servidor = QStringLiteral("https://127.0.0.1");
  c.puerto.clear();
  c.ssl = true;
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  EXPECT_EQ(c.puerto, QStringLiteral("443"));
  EXPECT_EQ(c.servidor, QStringLiteral("127.0.0.1"));
  // The first run stored "443" here, so the port has to be emptied again before the default for
  // plain HTTP can apply.
  c.puerto.clear();
  c.ssl = false;
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  EXPECT_EQ(c.puerto, QStringLiteral("80"));
}

// The server takes the request and stays silent, so only the limit in the connection record can
// end the run.
TEST_F(Socket, TiempoDeRecepcionDelaConexion) {
  agencia.Encolar({.corte = Guion::Corte::NoResponder});
  c.timeoutRecepcion = 1;
  QElapsedTimer t;
  t.start();
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  // The bound is well above the limit of 1 to allow for a slow machine, while still failing if the
  // limit were ignored.
  EXPECT_LT(t.elapsed(), 5000);
  EXPECT_EQ(c.codigoResultado, QStringLiteral("0"));
}

TEST_F(Socket, VentanaModalMuestraLaEjecucionYSeCierraSola) {
  const QByteArray cuerpo(5000, 'z');
  // The delay of 1200 ms lets the elapsed time pass one whole second, which FormatoTiempo shows as
  // "0:01".
  agencia.Encolar({.cuerpo = cuerpo, .retrasoMs = 1200});
  vorda::GuionDialogos guion;
  QString enviados, recibidos, mensaje, tiempo;
  bool aceptarActivo = true;
  qint64 cierre = -1;
  // EjecutarModal blocks, so the window is inspected from this callback. The texts are copied into
  // locals of the test and compared after the call returns.
  guion.AlDialogo([&](QDialog& d) {
    // The request has run by now; the window closes itself shortly after.
    enviados = Texto(d, "Lenviados");
    recibidos = Texto(d, "Lrecibidos");
    mensaje = Texto(d, "Lmensaje");
    tiempo = Texto(d, "Ltiempo");
    aceptarActivo = d.findChild<QPushButton*>(QStringLiteral("BAceptar"))->isEnabled();
    QElapsedTimer t;
    t.start();
    // The waiting macro keeps processing events, which the window needs in order to close itself.
    // On a timeout it leaves the callback early, cierre stays at -1 and the lower bound checked
    // below fails.
    QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 3000);
    cierre = t.elapsed();
  });
  const int r = TFSocket::EjecutarModal(c, 3, QStringLiteral("cat"));
  EXPECT_TRUE(guion.Errores().isEmpty()) << guion.Errores().join(u'\n').toStdString();
  EXPECT_EQ(guion.Dialogos(), QStringList{QString::fromUtf8("Connexió")});
  EXPECT_EQ(r, QDialog::Accepted);
  // Respuesta turned the bytes into Latin-1 characters, so toLatin1 gives back exactly what was
  // received.
  EXPECT_EQ(Respuesta().toLatin1(), cuerpo);
  EXPECT_EQ(recibidos, QString::number(cuerpo.size()));
  // Once a POST has finished, the count shown equals the size of the body the server received,
  // without the header.
  EXPECT_EQ(enviados.toLongLong(), agencia.Recibidas().at(0).cuerpo.size());
  EXPECT_EQ(mensaje, QString::fromUtf8("Conexión finalizada."));
  EXPECT_EQ(tiempo, QStringLiteral("0:01")) << "the clock ran while waiting";
  EXPECT_FALSE(aceptarActivo) << "the connect button must stay disabled after a run";
  // The lower bound proves that the final message stays on screen for a moment, and the upper one
  // that nobody has to close the window.
  EXPECT_GE(cierre, 100);
  EXPECT_LT(cierre, 1500);
  EXPECT_EQ(agencia.Recibidas().size(), 1);
}

// The server never answers, so the click on the cancel button is what ends the wait.
TEST_F(Socket, CancelarDuranteLaEspera) {
  agencia.Encolar({.corte = Guion::Corte::NoResponder});
  vorda::GuionDialogos guion;
  QString mensaje;
  // The timer is set before EjecutarModal because that call does not return until the window
  // closes; the callback runs from the events processed meanwhile, 300 ms into the wait.
  QTimer::singleShot(300, [&] {
    TFSocket* v = VentanaVisible();
    // A fatal check only leaves this callback, not the test. The message then stays empty and the
    // comparison below fails as well.
    ASSERT_NE(v, nullptr);
    QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("BCancelar")), Qt::LeftButton);
    // The label is read straight after the click, before a later message can replace it.
    mensaje = Texto(*v, "Lmensaje");
  });
  qint64 cierre = -1;
  guion.AlDialogo([&](QDialog& d) {
    QElapsedTimer t;
    t.start();
    QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 3000);
    cierre = t.elapsed();
  });
  QElapsedTimer t;
  t.start();
  TFSocket::EjecutarModal(c, 3, QStringLiteral("cat"));
  // The click at 300 ms and the closing delay of 750 ms add up to about 1050 ms, which leaves
  // ample room below the bound.
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_EQ(mensaje, QStringLiteral("Cancelando ... "));
  EXPECT_FALSE(c.respuesta.has_value());
  // Cancelling is not reported as a transfer failure: the code stays empty instead of becoming
  // "0", so a caller has to look at the missing response too.
  EXPECT_EQ(c.codigoResultado, QString());
  // The clock starts inside the callback, slightly after the run ended, so the bound is kept below
  // the full 750 ms.
  EXPECT_GE(cierre, 500) << "a cancelled run closes 750 ms later";
  EXPECT_EQ(agencia.Recibidas().size(), 1);
}

TEST_F(Socket, CerrarLaVentanaNoDetieneLaEjecucion) {
  agencia.Encolar({.retrasoMs = 600});
  vorda::GuionDialogos guion;
  bool visibleTrasCerrar = false;
  // At 200 ms the request is still waiting for an answer delayed by 600 ms, so the attempts to
  // close fall in the middle of the run.
  QTimer::singleShot(200, [&] {
    TFSocket* v = VentanaVisible();
    ASSERT_NE(v, nullptr);
    v->close();
    // Escape reaches a dialog by another path than close(), so both are tried before visibility is
    // read.
    QTest::keyClick(v, Qt::Key_Escape);
    visibleTrasCerrar = v->isVisible();
  });
  // After the run ends the window must still close by itself, even though the earlier attempts
  // were refused.
  guion.AlDialogo([](QDialog& d) { QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 3000); });
  TFSocket::EjecutarModal(c, 3, QStringLiteral("cat"));
  EXPECT_TRUE(visibleTrasCerrar);
  EXPECT_EQ(Respuesta(), QStringLiteral("OK\r\nQMX18-000001"));
}

TEST_F(Socket, SinGuionNiPantallaLaPeticionSeHaceIgual) {
  // Offscreen with no script: the dialog place shows nothing, the request still runs.
  TFSocket::EjecutarModal(c, 3, QStringLiteral("cat"));
  EXPECT_EQ(Respuesta(), QStringLiteral("OK\r\nQMX18-000001"));
  EXPECT_EQ(agencia.Recibidas().size(), 1);
}

TEST_F(Socket, ProxyEscritoComoSePreparo) {
  // The test needs a real proxy program on the machine and is skipped, not failed, where there is
  // none.
  if (vorda::test::ProxyTiny::Programa().isEmpty()) GTEST_SKIP() << "tinyproxy is not installed";
  vorda::test::ProxyTiny proxy;
  // Iniciar reports failure through its returned text; an empty one means that the proxy is
  // running and its port can be read.
  const QString error = proxy.Iniciar(QStringLiteral("u"), QStringLiteral("clau"));
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  c.proxy.servidor = QStringLiteral("127.0.0.1");
  c.proxy.puerto = QString::number(proxy.Puerto());
  c.proxy.usuario = QStringLiteral("u");
  c.proxy.password = QStringLiteral("clau");
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  // The proxy address gains a scheme when it is written back, whereas the server address loses its
  // own.
  EXPECT_EQ(c.proxy.servidor, QStringLiteral("http://127.0.0.1"));
  EXPECT_EQ(Respuesta(), QStringLiteral("OK\r\nQMX18-000001")) << c.codigoResultado.toStdString();
  ASSERT_EQ(agencia.Recibidas().size(), 1);
  // The Via header proves that the request passed through the proxy; the right response alone
  // could also come from a direct connection.
  EXPECT_TRUE(agencia.Recibidas().at(0).Cabecera("Via").contains("tinyproxy"));

  // Only the user is emptied and the password stays, yet the proxy answers 407. The run also
  // starts from the proxy address already rewritten with its scheme.
  c.proxy.usuario.clear();
  TFSocket::EjecutarSinMostrar(c, 3, QStringLiteral("cat"));
  EXPECT_EQ(c.codigoResultado, QStringLiteral("407"));
  EXPECT_EQ(c.mensajeResultado,
            QStringLiteral("No es pot accedir al servidor, comprove que el seu usuari i contrasenya del Proxy son correctes."));
}

// While a GET waits for its answer the window says it reached the server, and counts the
// header it sent, as it does for a POST.
TEST_F(Socket, UnGetMuestraLaConexionMientrasEspera) {
  for (const char* metodo : {"GET", "POST"}) {
    // Both passes share one server, so the list is emptied to let each find exactly one request,
    // at index 0.
    agencia.LimpiarRecibidas();
    agencia.Encolar({.retrasoMs = 800});
    c.metodo = QString::fromLatin1(metodo);
    c.servidor = QStringLiteral("127.0.0.1");
    // The first pass leaves a response in c, which is removed so that the second starts without
    // one.
    c.respuesta.reset();
    vorda::GuionDialogos guion;
    QString mensaje, enviados;
    // The labels are read at 400 ms, halfway through the delay of 800 ms, when the request is out
    // but no answer has arrived.
    QTimer::singleShot(400, [&] {
      // If no window is found, both texts stay empty; the message comparison then fails, and the
      // empty count converts to 0 and fails too.
      if (TFSocket* v = VentanaVisible()) {
        mensaje = Texto(*v, "Lmensaje");
        enviados = Texto(*v, "Lenviados");
      }
    });
    guion.AlDialogo([&](QDialog& d) { QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 3000); });
    EXPECT_EQ(TFSocket::EjecutarModal(c, 3, QStringLiteral("cat")), QDialog::Accepted) << metodo;
    EXPECT_EQ(mensaje, QStringLiteral("Conectado con el servido.")) << metodo;
    // A GET has no body, so a count above zero can only come from its header.
    EXPECT_GT(enviados.toLongLong(), 0) << metodo;
    ASSERT_EQ(agencia.Recibidas().size(), 1) << metodo;
    EXPECT_EQ(agencia.Recibidas().at(0).metodo, metodo);
  }
}
