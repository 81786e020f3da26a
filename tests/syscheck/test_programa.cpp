// The program sondix itself, started as the main program starts it.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>

#include "Ayudas.h"
#include "support/TestSupport.h"
#include "syscheck/UPeticionHTTP.h"
#include "tools/agency-stub/ServidorAgencia.h"

using namespace vorda;

namespace {

// The exit code starts at -1, a value apart from the 0 and 1 that the tests expect.
struct Salida {
  int codigo = -1;
  QString out, err;
};

// Runs sondix while this thread keeps serving the stand-in.
Salida Sondix(const QStringList& argumentos, const QProcessEnvironment& entorno) {
  QProcess p;
  p.setProgram(test::BuiltProgramFolder() + "sondix");
  p.setArguments(argumentos);
  p.setProcessEnvironment(entorno);
  QEventLoop bucle;
  // Three things end the loop: the program finishes, it fails (a failed start never emits
  // finished), or 30 seconds pass.
  QObject::connect(&p, &QProcess::finished, &bucle, &QEventLoop::quit);
  QObject::connect(&p, &QProcess::errorOccurred, &bucle, &QEventLoop::quit);
  QTimer::singleShot(30000, &bucle, &QEventLoop::quit);
  p.start();
  bucle.exec();
  // Only a program that outlived the wait gets here. It is killed and waited for, so that its exit
  // code and output can be collected.
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished();
  }
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QProcessEnvironment Entorno(const QString& home) {
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                        "NO_PROXY", "VORDA_CA_CERTS", "JAVA_HOME"})
    e.remove(QString::fromLatin1(v));
  e.insert("QT_QPA_PLATFORM", "offscreen");
  e.insert("VORDA_HOME", home);
  return e;
}

}  // namespace

TEST(Programa, WithoutArgumentOnlySaysSo) {
  QTemporaryDir dir;
  const Salida s = Sondix({}, Entorno(dir.path()));
  // A missing argument still exits with 0; a request that cannot be read exits with 1.
  EXPECT_EQ(s.codigo, 0);
  EXPECT_TRUE(s.err.contains("No se encuentra el fichero de checkeo.")) << s.err.toStdString();
}

TEST(Programa, UnreadableRequestIsToldAndNothingRuns) {
  QTemporaryDir dir;
  const Salida s = Sondix({dir.filePath("no-hi-es.xml")}, Entorno(dir.path()));
  EXPECT_EQ(s.codigo, 1);
  EXPECT_TRUE(s.err.contains("Error al cargar el fichero de checkeo")) << s.err.toStdString();
}

TEST(Programa, ChecksAndReportsAgainstTheStandIn) {
  QTemporaryDir dir;
  // A runtime and a PDF viewer of the test's own, and nothing of the machine's.
  const QString home = dir.filePath("jvm/jre8");
  QDir().mkpath(home + "/bin");
  QDir().mkpath(dir.filePath("bin"));
  for (const QString& exe : {home + "/bin/java", dir.filePath("bin/evince")}) {
    test::WriteFile(exe, "#!/bin/sh\n");
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  test::WriteFile(home + "/release", "JAVA_VERSION=\"1.8.0_201\"\n");

  stub::ServidorAgencia agencia;
  ASSERT_TRUE(agencia.Escuchar());
  const QString puerto = QString::number(agencia.Puerto());
  // The inner block closes the server before sondix starts, so the second address of the request
  // refuses the connection.
  quint16 cerrado;
  {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    cerrado = s.serverPort();
  }
  test::PeticionPrueba p;
  p.acrobat = p.java = "S";
  // The first address has a description, which the report shows as its name. The second has none,
  // so its line shows the full URL.
  p.urls = {{"127.0.0.1", puerto, "N", "/servlet/Obtener", "GET", "Obtenir codi MIRVA", {}},
            {"127.0.0.1", QString::number(cerrado), "N", "/servlet/Procesar", "GET", "", {}}};
  test::WriteFile(dir.filePath("check.xml"), p.Xml());

  QProcessEnvironment e = Entorno(dir.path());
  e.insert("SONDIX_PRUEBA_INFORME", "1");
  e.insert("SONDIX_SERVIDOR_PRUEBA", "127.0.0.1:" + puerto);
  e.insert("VORDA_JVM_DIRS", dir.filePath("jvm"));
  // The search path holds only the test's evince, so no viewer installed on the machine can be
  // found.
  e.insert("PATH", dir.filePath("bin"));
  // Started as the main program starts it: the request by its absolute path.
  const Salida s = Sondix({dir.filePath("check.xml")}, e);
  // A failed check does not change the exit code: the program ends with 0 although the last line
  // reports an error.
  ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
  QStringList l = s.out.split('\n');
  l.removeAll(QString());
  // Two headings, two application checks and three connection checks make seven, once the empty
  // pieces left by split are removed.
  ASSERT_EQ(l.size(), 7) << s.out.toStdString() << s.err.toStdString();
  EXPECT_EQ(l[0], "Aplicacions");
  EXPECT_TRUE(l[1].startsWith("[0] Test de configuració d'Acrobat.")) << l[1].toStdString();
  EXPECT_TRUE(l[2].startsWith("[0] Test de configuració de Java.")) << l[2].toStdString();
  EXPECT_EQ(l[3], "Connexió a internet");
  EXPECT_EQ(l[4], "[0] Accés a internet");
  EXPECT_EQ(l[5], "[0] Accés a URL Obtenir codi MIRVA");
  // The mark is [0] for a check that passed and [1] for one that failed, here followed by the
  // error text and its code.
  EXPECT_EQ(l[6], QString("[1] Accés a URL http://127.0.0.1:%1/servlet/Procesar: %2 (10061)")
                      .arg(cerrado)
                      .arg(TraducirError("10061", "cat")));
  EXPECT_EQ(agencia.Recibidas().size(), 2);
  // Nothing is written into the request; no log when nothing went wrong.
  EXPECT_EQ(test::ReadFile(dir.filePath("check.xml")), p.Xml());
  EXPECT_FALSE(QFile::exists(dir.filePath("log/log.bd")));
}
