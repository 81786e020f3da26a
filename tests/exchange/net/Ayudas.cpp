#include "Ayudas.h"

#include "tools/agency-stub/ServidorAgencia.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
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

Certificado CrearCertificado(const QString& carpeta, const QString& nombre, const QStringList& alternativos) {
  Certificado c;
  c.cert = carpeta + u'/' + nombre + QStringLiteral(".crt");
  c.clave = carpeta + u'/' + nombre + QStringLiteral(".key");
  vorda::stub::CrearCertificado(c.cert, c.clave, nombre, alternativos, 2, &c.error);
  return c;
}

}  // namespace vorda::test
