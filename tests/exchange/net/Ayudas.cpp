#include "Ayudas.h"

#include "tools/agency-stub/ServidorAgencia.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace vorda::test {

namespace {

// No proxy of the environment may stand between the tests and their loopback servers,
// and no certificate trusted through it may change what the TLS tests see.
class EntornoSinProxy : public ::testing::Environment {
 public:
  void SetUp() override {
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY", "VORDA_CA_CERTS"})
      qunsetenv(v);
  }
};
[[maybe_unused]] ::testing::Environment* const kEntorno = ::testing::AddGlobalTestEnvironment(new EntornoSinProxy);

}  // namespace

quint16 PuertoLibre() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

QString ProxyTiny::Programa() {
  return QStandardPaths::findExecutable(QStringLiteral("tinyproxy"),
                                        {QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin"),
                                         QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/local/sbin")});
}

QString ProxyTiny::Iniciar(const QString& usuario, const QString& clave) {
  const QString programa = Programa();
  if (programa.isEmpty()) return QStringLiteral("tinyproxy is not installed");
  if (!dir_.isValid()) return QStringLiteral("no temporary folder");
  // A port taken between the probe and the start makes tinyproxy stop: try again.
  for (int intento = 0; intento < 5; ++intento) {
    puerto_ = PuertoLibre();
    QByteArray conf;
    conf += "Port " + QByteArray::number(puerto_) + "\n";
    conf += "Listen 127.0.0.1\n";
    conf += "Timeout 30\n";
    conf += "MaxClients 20\n";
    conf += "Allow 127.0.0.1\n";
    conf += "LogLevel Info\n";
    conf += "LogFile \"" + QFile::encodeName(dir_.filePath(QStringLiteral("tinyproxy.log"))) + "\"\n";
    conf += "PidFile \"" + QFile::encodeName(dir_.filePath(QStringLiteral("tinyproxy.pid"))) + "\"\n";
    if (!usuario.isEmpty()) conf += "BasicAuth " + usuario.toUtf8() + " " + clave.toUtf8() + "\n";
    QFile f(dir_.filePath(QStringLiteral("tinyproxy.conf")));
    if (!f.open(QIODevice::WriteOnly) || f.write(conf) != conf.size()) return QStringLiteral("cannot write the configuration");
    f.close();
    proceso_.setProcessChannelMode(QProcess::MergedChannels);
    proceso_.start(programa, {QStringLiteral("-d"), QStringLiteral("-c"), f.fileName()});
    if (!proceso_.waitForStarted(5000)) return QStringLiteral("tinyproxy did not start");
    const QDeadlineTimer plazo(5000);
    while (!plazo.hasExpired() && proceso_.state() == QProcess::Running) {
      QTcpSocket s;
      s.connectToHost(QHostAddress::LocalHost, puerto_);
      if (s.waitForConnected(200)) return QString();
      QThread::msleep(20);
    }
    proceso_.kill();
    proceso_.waitForFinished(2000);
  }
  return QStringLiteral("tinyproxy does not listen: ") + QString::fromLocal8Bit(proceso_.readAll());
}

ProxyTiny::~ProxyTiny() {
  if (proceso_.state() != QProcess::NotRunning) {
    proceso_.terminate();
    if (!proceso_.waitForFinished(3000)) {
      proceso_.kill();
      proceso_.waitForFinished(2000);
    }
  }
}

QString ProxyTiny::Direccion() const { return QStringLiteral("http://127.0.0.1:%1").arg(puerto_); }

QByteArray ProxyTiny::Registro() const {
  QFile f(dir_.filePath(QStringLiteral("tinyproxy.log")));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ServidorCrudo::Respuesta ServidorCrudo::Simple(const QByteArray& cuerpo, const QByteArray& extra) {
  Respuesta r;
  r.cabecera = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(cuerpo.size()) + "\r\nConnection: close\r\n" +
               extra + "\r\n";
  r.cuerpo = cuerpo;
  return r;
}

ServidorCrudo::ServidorCrudo(QObject* parent) : QTcpServer(parent) {
  responder = [](const QByteArray&) { return Simple("OK"); };
  connect(this, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* s = nextPendingConnection()) Atender(s);
  });
}

bool ServidorCrudo::Escuchar() { return listen(QHostAddress::LocalHost, 0); }

void ServidorCrudo::Atender(QTcpSocket* s) {
  ++conexiones;
  s->setParent(this);
  if (!leer) {
    // Nothing is taken from the kernel, whose buffers then fill and stop the sender.
    s->setReadBufferSize(1);
    s->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    return;
  }
  auto buffer = std::make_shared<QByteArray>();
  connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
    *buffer += s->readAll();
    const qsizetype fin = buffer->indexOf("\r\n\r\n");
    if (fin < 0) return;
    qint64 largo = 0;
    for (const QByteArray& linea : buffer->left(fin).split('\n'))
      if (linea.toLower().startsWith("content-length:")) largo = linea.mid(15).trimmed().toLongLong();
    if (buffer->size() < fin + 4 + largo) return;
    const QByteArray peticion = buffer->left(fin + 4 + largo);
    buffer->remove(0, fin + 4 + largo);
    peticiones.append(peticion);
    const Respuesta r = responder(peticion);
    s->write(r.cabecera);
    auto cerrarAlFinal = [s] {
      if (s->bytesToWrite() == 0) s->disconnectFromHost();
      else QObject::connect(s, &QTcpSocket::bytesWritten, s, [s] { if (s->bytesToWrite() == 0) s->disconnectFromHost(); });
    };
    if (r.goteoMs > 0) {
      auto enviados = std::make_shared<int>(0);
      auto t = new QTimer(s);
      connect(t, &QTimer::timeout, s, [s, t, r, enviados] {
        if (*enviados >= r.cuerpo.size() || (r.goteoHasta >= 0 && *enviados >= r.goteoHasta)) {
          t->stop();
          if (*enviados >= r.cuerpo.size()) s->disconnectFromHost();
          return;
        }
        s->write(r.cuerpo.mid((*enviados)++, 1));
      });
      t->start(r.goteoMs);
      return;
    }
    s->write(r.cuerpo);
    if (r.relleno <= 0) {
      cerrarAlFinal();
      return;
    }
    // The endless body goes out a piece at a time, as the socket takes it.
    auto quedan = std::make_shared<qint64>(r.relleno);
    auto alimentar = [s, quedan] {
      static const QByteArray pieza(1 << 20, 'x');
      while (*quedan > 0 && s->bytesToWrite() < (4 << 20)) {
        const qint64 n = qMin<qint64>(*quedan, pieza.size());
        s->write(pieza.constData(), n);
        *quedan -= n;
      }
      if (*quedan == 0 && s->bytesToWrite() == 0) s->disconnectFromHost();
    };
    connect(s, &QTcpSocket::bytesWritten, s, alimentar);
    alimentar();
  });
}

Certificado CrearCertificado(const QString& carpeta, const QString& nombre, const QStringList& alternativos) {
  Certificado c;
  c.cert = carpeta + u'/' + nombre + QStringLiteral(".crt");
  c.clave = carpeta + u'/' + nombre + QStringLiteral(".key");
  vorda::stub::CrearCertificado(c.cert, c.clave, nombre, alternativos, 2, &c.error);
  return c;
}

}  // namespace vorda::test
