/*
 * Exercises the proxy, child process, file, DOM and registry lookup functions against a real Linux
 * system: programs from /bin, files in temporary folders and real environment variables. Entorno
 * changes a variable for one scope and puts it back, so tests that depend on the environment do
 * not disturb each other. The RegistryTable tests build a small tree of Java runtimes and PDF
 * viewers with escribir and hand its folders to each lookup in a UbicacionesSistema, so what they
 * expect does not depend on what the machine has installed. The process tests use sleeps far
 * longer than their time bounds, so a wait that is not cut short fails instead of passing slowly.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <signal.h>

#include "foundation/UConfProxy.h"
#include "foundation/UUtilMSXML.h"
#include "foundation/UUtilShell.h"
#include "foundation/UutilsRegistre.h"
#include "imprimir_qt.h"

using namespace vorda;

namespace {

// Makes the missing parent folders and replaces an existing file. The ASSERT returns from this
// helper only, so a test goes on after a failure here.
void escribir(const QString& ruta, const QByteArray& contenido, bool ejecutable = false) {
  QDir().mkpath(QFileInfo(ruta).absolutePath());
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(contenido);
  f.close();
  // Done after the close, since Linux refuses to run a file that is still open for writing. The
  // execute bits are added to the permissions the file already has.
  if (ejecutable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// True once the process is gone or a zombie.
bool terminado(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  // With no /proc entry the process has ended and its parent has collected it.
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray s = stat.readAll();
  // The state letter comes two places after the ")" that closes the program name, as in "123
  // (sleep) Z 1", where p is 10 and the letter is at 12. The search runs from the end because the
  // name may hold parentheses itself.
  const qsizetype p = s.lastIndexOf(')');
  return p > 0 && s.size() > p + 2 && s[p + 2] == 'Z';
}

// Sets a variable for the life of the object, or removes it when the value is a null QByteArray;
// an empty but non-null value sets it to empty text. Objects on the same variable must be
// destroyed in reverse order, as scopes do, for the first value to come back.
class Entorno {
 public:
  Entorno(const char* nombre, const QByteArray& valor) : nombre_(nombre) {
    // Kept apart from the old value so that a variable that was set but empty is put back as
    // empty, not removed.
    habia_ = qEnvironmentVariableIsSet(nombre);
    antes_ = qgetenv(nombre);
    if (valor.isNull())
      qunsetenv(nombre);
    else
      qputenv(nombre, valor);
  }
  ~Entorno() {
    if (habia_)
      qputenv(nombre_, antes_);
    else
      qunsetenv(nombre_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* nombre_;
  QByteArray antes_;
  bool habia_;
};

}  // namespace

TEST(Proxy, ParsesTheListForAProtocol) {
  struct Caso { const char* lista; const char* protocolo; const char* host; int puerto; };
  // A list without "=" serves both protocols. A port that is not a number or is above 65535 gives
  // 0 but keeps the host, while an entry with no colon gives no host at all.
  const Caso casos[] = {
      {"http=a:80;https=b:443", "http", "a", 80},
      {"http=a:80;https=b:443", "https", "b", 443},
      {"https=b:443;http=a:80", "http", "a", 80},
      {"https=b:443", "http", "", 0},          // per protocol, none for http: direct
      {"ftp=f:21", "http", "", 0},
      {"proxy:8080", "http", "proxy", 8080},
      {"proxy:8080", "https", "proxy", 8080},
      {"sin_puerto", "http", "", 0},
      {"http=a:x", "http", "a", 0},
      {"http=a:99999", "http", "a", 0},
      {"http=a", "http", "", 0},
      {"", "http", "", 0},
      {"HTTP=a:81", "http", "a", 81},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.lista) + " / " + c.protocolo);
    // Both outputs start with values no case expects, so a call that leaves them untouched fails.
    QString host = "previo";
    int puerto = 7;
    AnalizarListaProxy(c.lista, c.protocolo, host, puerto);
    EXPECT_EQ(host, QString::fromLatin1(c.host));
    EXPECT_EQ(puerto, c.puerto);
  }
}

TEST(Proxy, BuildsTheListFromTheEnvironment) {
  struct Caso { const char* http; const char* https; const char* lista; };
  // User and password are dropped up to the last "@", so "us%40er:p@ss@h:1" leaves h:1. A missing
  // port becomes 80 or 443 by scheme, and two equal proxies shrink to one entry without protocol
  // names.
  const Caso casos[] = {
      {"http://user:pw@h:3128", nullptr, "http=h:3128"},
      {"http://h:3128/", "http://h:3128", "h:3128"},
      {"a:80", "https://b:443", "http=a:80;https=b:443"},
      {nullptr, "http://b:8443", "https=b:8443"},
      {"http://proxy.local", "https://seguro", "http=proxy.local:80;https=seguro:443"},
      {"http://us%40er:p@ss@h:1", nullptr, "http=h:1"},
      {"", nullptr, ""},
      {"http://", nullptr, ""},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.http ? c.http : "-") + " " + (c.https ? c.https : "-"));
    // Starts empty, so the proxies of the machine running the tests cannot leak in. A nullptr
    // leaves its variable out, which must give the same as an empty one.
    QProcessEnvironment e;
    if (c.http) e.insert("http_proxy", c.http);
    if (c.https) e.insert("https_proxy", c.https);
    EXPECT_EQ(ObtenerListaProxy(e), QString::fromLatin1(c.lista));
  }
  // The upper case names count when the lower case ones are absent.
  QProcessEnvironment mayus;
  mayus.insert("HTTP_PROXY", "http://H:1");
  mayus.insert("HTTPS_PROXY", "http://H:1");
  EXPECT_EQ(ObtenerListaProxy(mayus), "H:1");
}

TEST(Proxy, SystemReaderUsesHttpProxy) {
  Entorno a("http_proxy", "http://user:pw@h:3128");
  // Both spellings are removed, or a value from the machine would answer the https question below.
  Entorno b("https_proxy", QByteArray());
  Entorno c("HTTPS_PROXY", QByteArray());
  QString host;
  int puerto = -1;
  ObtenerProxyHTTP(host, puerto);
  EXPECT_EQ(host, "h");
  EXPECT_EQ(puerto, 3128);
  // host and puerto still hold the http answer, so this also shows that a direct connection
  // overwrites them.
  ObtenerProxy("https", host, puerto);
  EXPECT_EQ(host, "");
  EXPECT_EQ(puerto, 0);
  {
    // Hides the value set by a until the block ends; a then restores the original one at the end
    // of the test.
    Entorno d("http_proxy", QByteArray());
    Entorno e("HTTP_PROXY", QByteArray());
    ObtenerProxyHTTP(host, puerto);  // direct connection
    EXPECT_EQ(host, "");
    EXPECT_EQ(puerto, 0);
  }
}

TEST(StartAndWait, ReturnsWhenTheProgramEnds) {
  ResultadoEjecucion r = EjecutarYEsperar("/bin/true", {});
  EXPECT_EQ(r.fin, FinEjecucion::Terminado);
  EXPECT_EQ(r.codigoSalida, 0);
  EXPECT_FALSE(r.interrumpido);
  // A non-zero exit still counts as Terminado: fin tells how the wait ended, codigoSalida what the
  // program returned.
  r = EjecutarYEsperar("/bin/false", {}, {}, ModoVentana::Oculta);
  EXPECT_EQ(r.fin, FinEjecucion::Terminado);
  EXPECT_EQ(r.codigoSalida, 1);

  // Arguments reach the program as they are: no shell in between.
  r = EjecutarYEsperar("/bin/echo", {"a;b", "$(id)", "c d", "*"});
  // A shell would have split at ";", run id and expanded "*".
  EXPECT_EQ(r.salida, "a;b $(id) c d *\n");

  QTemporaryDir dir;
  r = EjecutarYEsperar("/bin/pwd", {}, dir.path());
  // The canonical path is compared because the temporary folder may be reached through a symbolic
  // link, which pwd resolves.
  EXPECT_EQ(QString::fromUtf8(r.salida.trimmed()), QFileInfo(dir.path()).canonicalFilePath());
}

TEST(StartAndWait, ProcessesEventsWhileWaiting) {
  int ticks = 0;
  QTimer t;
  QObject::connect(&t, &QTimer::timeout, [&] { ++ticks; });
  // The timer lives in this thread, so it can only tick if the wait handles events. About 30 ticks
  // fit in 0.6 s; asking for 3 leaves room for a slow machine.
  t.start(20);
  QElapsedTimer reloj;
  reloj.start();
  const ResultadoEjecucion r = EjecutarYEsperar("/bin/sleep", {"0.6"});
  EXPECT_EQ(r.fin, FinEjecucion::Terminado);
  EXPECT_GE(reloj.elapsed(), 550);
  EXPECT_GE(ticks, 3);  // the timer ran during the wait
}

TEST(StartAndWait, TimeOutKillsTheChildAndItsChildren) {
  QElapsedTimer reloj;
  reloj.start();
  OpcionesEspera o;
  // Long enough for the shell to print the pid, and far below the 30 s sleep.
  o.limiteMs = 300;
  // The shell prints its background sleep's pid, then waits for it.
  const ResultadoEjecucion r = EjecutarYEsperar("/bin/sh", {"-c", "/bin/sleep 30 & echo $!; wait"}, {}, ModoVentana::Oculta, o);
  EXPECT_EQ(r.fin, FinEjecucion::Agotado);
  EXPECT_TRUE(r.interrumpido);
  EXPECT_LT(reloj.elapsed(), 5000);
  // What the child printed before it was killed is still returned. Text that is not a number
  // converts to 0, which the next check stops.
  const qint64 nieto = r.salida.trimmed().toLongLong();
  ASSERT_GT(nieto, 0);
  // A killed process may take a moment to disappear, so its end is polled for up to 3 s.
  QElapsedTimer espera;
  espera.start();
  while (!terminado(nieto) && espera.elapsed() < 3000) QThread::msleep(20);
  EXPECT_TRUE(terminado(nieto)) << "the grandchild survived";
}

TEST(StartAndWait, CancelStopsTheWait) {
  QElapsedTimer reloj;
  reloj.start();
  int preguntas = 0;
  OpcionesEspera o;
  // Turns true after 250 ms, so with 100 ms steps about three questions are expected; the bounds
  // below are loose to allow for delays.
  o.cancelar = [&] { ++preguntas; return reloj.elapsed() > 250; };
  const ResultadoEjecucion r = EjecutarYEsperar("/bin/sleep", {"30"}, {}, ModoVentana::Normal, o);
  EXPECT_EQ(r.fin, FinEjecucion::Cancelado);
  EXPECT_TRUE(r.interrumpido);
  EXPECT_LT(reloj.elapsed(), 5000);
  EXPECT_GE(preguntas, 2);  // asked at every 100 ms step
  EXPECT_LE(preguntas, 10);
}

TEST(StartAndWait, ACancelButtonPressedDuringTheWaitIsSeen) {
  // As a window's Cancel would: the press arrives as an event handled inside the wait.
  bool pulsado = false;
  // Fires only if events are handled during the wait; otherwise pulsado stays false and the sleep
  // runs its 30 s.
  QTimer::singleShot(200, [&] { pulsado = true; });
  OpcionesEspera o;
  o.cancelar = [&] { return pulsado; };
  QElapsedTimer reloj;
  reloj.start();
  const ResultadoEjecucion r = EjecutarYEsperar("/bin/sleep", {"30"}, {}, ModoVentana::Normal, o);
  EXPECT_EQ(r.fin, FinEjecucion::Cancelado);
  EXPECT_LT(reloj.elapsed(), 3000);
}

TEST(StartAndWait, NoLimitByDefault) {
  // A program slower than one step and than any short limit still runs to its end.
  const ResultadoEjecucion r = EjecutarYEsperar("/bin/sleep", {"0.35"});
  EXPECT_EQ(r.fin, FinEjecucion::Terminado);
  EXPECT_EQ(r.codigoSalida, 0);
}

TEST(StartAndWait, FailureToStartRaises) {
  QTemporaryDir dir;
  const QString noEjecutable = dir.filePath("datos.txt");
  escribir(noEjecutable, "hola");
  // Three ways to fail before the program runs: it does not exist, it lacks execute permission, or
  // the working folder is missing. All raise the same exception with the same text.
  const struct { QString programa; QString carpeta; } casos[] = {
      {dir.filePath("no_existe"), {}},
      {noEjecutable, {}},
      {"/bin/true", dir.filePath("no_hi_es")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.programa.toStdString());
    try {
      EjecutarYEsperar(c.programa, {}, c.carpeta);
      ADD_FAILURE() << "no exception";
    } catch (const ErrorEjecucion& e) {
      EXPECT_STREQ(e.what(), "Error ejecutando comando.");
    }
  }
}

TEST(ShellFiles, WholeFileAndFontsFolder) {
  QTemporaryDir dir;
  QByteArray todos;
  // Every byte value, zero and line ends included, so a text conversion or a stop at a zero byte
  // would show.
  for (int i = 0; i < 256; ++i) todos += char(i);
  escribir(dir.filePath("bin.dat"), todos);
  EXPECT_EQ(LeerFichero(dir.filePath("bin.dat")), todos);
  EXPECT_EQ(LeerFichero(dir.filePath("bin.dat")).size(), 256);
  const QString falta = dir.filePath("falta.txt");
  try {
    LeerFichero(falta);
    ADD_FAILURE();
  } catch (const ErrorFichero& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), "Error leyendo archivo: " + falta);
  }
  {
    // With the variable removed, the fonts folder is derived from DirectorioWindows.
    Entorno f("VORDA_FONTS_DIR", QByteArray());
    EXPECT_TRUE(DirectorioFuentes().endsWith("/fonts/"));
    EXPECT_EQ(DirectorioFuentes(), DirectorioWindows() + "/fonts/");
    // The first folder does not exist and the second gets a fonts folder on the next line, so the
    // search must pass over the first. The trailing slash is dropped from the result.
    Entorno x("XDG_DATA_DIRS", (dir.path() + "/nada:" + dir.path() + "/datos/").toUtf8());
    QDir().mkpath(dir.path() + "/datos/fonts");
    EXPECT_EQ(DirectorioWindows(), dir.path() + "/datos");
  }
  Entorno f("VORDA_FONTS_DIR", "/opt/fuentes");
  EXPECT_EQ(DirectorioFuentes(), "/opt/fuentes/");
}

TEST(DomHelpers, TextoNodoAndXmlNodo) {
  QDomDocument d;
  // Covers an entity, an empty element, text after a child element and CDATA. TextoNodo returns
  // decoded text, while XMLNodo writes the markup back with its escapes.
  ASSERT_TRUE(d.setContent(QByteArray("<a><b>x &amp; y</b><c/><d><e>t</e>despues</d><f><![CDATA[<z>]]></f></a>")));
  const QDomElement a = d.documentElement();
  EXPECT_EQ(TextoNodo(a.firstChildElement("b")), "x & y");
  EXPECT_EQ(TextoNodo(a.firstChildElement("c")), "");
  EXPECT_EQ(TextoNodo(a.firstChildElement("d")), "");  // first child is an element
  EXPECT_EQ(TextoNodo(a.firstChildElement("f")), "<z>");
  EXPECT_EQ(TextoNodo(a.firstChildElement("no")), "");
  EXPECT_EQ(TextoNodo(QDomNode()), "");
  EXPECT_EQ(XMLNodo(a.firstChildElement("b")), "<b>x &amp; y</b>");
  EXPECT_EQ(XMLNodo(a.firstChildElement("d")), "<d><e>t</e>despues</d>");
  EXPECT_EQ(XMLNodo(a.firstChildElement("c")), "<c/>");
  EXPECT_EQ(XMLNodo(QDomNode()), "");
}

// Each test gets its own tree with three usable runtimes: 1.8 as Java home, 11 on the path and in
// the jvm folder, and 17 in the jvm folder only.
class RegistryTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString jvm = dir_.filePath("jvm");
    const QByteArray java = "#!/bin/sh\nexit 0\n";
    escribir(jvm + "/java-11-prueba/bin/java", java, true);
    escribir(jvm + "/java-11-prueba/release", "IMPLEMENTOR=\"x\"\nJAVA_VERSION=\"11.0.2\"\n");
    escribir(jvm + "/java-17-prueba/bin/java", java, true);
    // The only javac in the tree, which is what makes 17 a development kit.
    escribir(jvm + "/java-17-prueba/bin/javac", java, true);
    escribir(jvm + "/java-17-prueba/release", "JAVA_VERSION=\"17.0.9\"\n");
    escribir(jvm + "/roto/bin/java", java, false);  // not executable: no runtime
    QDir().mkpath(jvm + "/vacio");
    // Has no release file, so its version can only come from the folder name.
    escribir(dir_.filePath("opt/jdk1.8.0_201/bin/java"), java, true);
    QDir().mkpath(dir_.filePath("bin"));
    // Links to the same java 11 that the jvm folder holds, so the search meets it twice and must
    // list it once.
    QFile::link(jvm + "/java-11-prueba/bin/java", dir_.filePath("bin/java"));
    u_.javaHome = dir_.filePath("opt/jdk1.8.0_201");
    u_.path = {dir_.filePath("bin")};
    u_.carpetasJvm = {jvm};
    u_.carpetasAplicaciones = {dir_.filePath("apps")};
  }
  // Links are resolved because the lookups return resolved paths. The result is empty when the
  // path does not exist, so the file must be written first.
  QString p(const QString& r) const { return QFileInfo(dir_.filePath(r)).canonicalFilePath(); }

  QTemporaryDir dir_;
  UbicacionesSistema u_;
};

TEST_F(RegistryTable, JavaRuntimesFromJavaHomePathAndJvmFolder) {
  const QList<RuntimeJava> rs = BuscarRuntimesJava(u_);
  ASSERT_EQ(rs.size(), 3);
  EXPECT_EQ(rs[0].version, "1.8.0_201");  // $JAVA_HOME first, version from its folder name
  EXPECT_EQ(rs[0].carpeta, p("opt/jdk1.8.0_201"));
  EXPECT_EQ(rs[1].version, "11.0.2");     // $PATH's java, through its link
  EXPECT_EQ(rs[1].ejecutable, p("jvm/java-11-prueba") + "/bin/java");
  EXPECT_EQ(rs[2].version, "17.0.9");
  EXPECT_TRUE(rs[2].kit);
  // The executable chosen is 17.0.9, the last of the list, whereas CurrentVersion below names the
  // first, 1.8.0_201.
  EXPECT_EQ(BuscarEjecutableJava(u_), p("jvm/java-17-prueba") + "/bin/java");

  const auto LM = RaizRegistro::LocalMachine;
  // Key paths are accepted with SOFTWARE or Software, with a trailing backslash, and with forward
  // slashes and no leading one, as the calls below show.
  EXPECT_TRUE(ExisteClaveRegistro(LM, "\\SOFTWARE\\JavaSoft", u_));
  EXPECT_FALSE(ExisteClaveRegistro(RaizRegistro::CurrentUser, "\\SOFTWARE\\JavaSoft", u_));
  EXPECT_EQ(ListarSubclaves(LM, "\\Software\\JavaSoft\\Java Runtime Environment", u_),
            QStringList({"1.8.0_201", "11.0.2", "17.0.9"}));
  EXPECT_EQ(ListarSubclaves(LM, "\\Software\\JavaSoft\\Java Development Kit", u_), QStringList({"17.0.9"}));
  EXPECT_EQ(LeerValorRegistro(LM, "\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\", "CurrentVersion", u_).toString(),
            "1.8.0_201");
  EXPECT_EQ(LeerValorRegistro(LM, "\\Software\\JavaSoft\\Java Runtime Environment\\17.0.9\\", "JavaHome", u_).toString(),
            p("jvm/java-17-prueba"));
  EXPECT_EQ(LeerValorRegistro(LM, "SOFTWARE/JavaSoft/Java Runtime Environment/11.0.2", "JavaExe", u_).toString(),
            p("jvm/java-11-prueba") + "/bin/java");
  // This key has values but no subkeys, and the result then tests false.
  EXPECT_FALSE(ListarSubclaves(LM, "\\Software\\JavaSoft\\Java Runtime Environment\\17.0.9", u_));

  // Absent keys and values leave the variant as it was.
  QVariant v("previo");
  LeerValorRegistro(LM, "\\Software\\JavaSoft\\Java Runtime Environment\\1.4", "JavaHome", v, u_);
  // Here the key exists and only the value name is unknown; in the call before, the key itself is
  // missing.
  LeerValorRegistro(LM, "\\Software\\JavaSoft\\Java Runtime Environment\\17.0.9", "NoHiEs", v, u_);
  EXPECT_EQ(v.toString(), "previo");
  EXPECT_FALSE(LeerValorRegistro(LM, "\\SOFTWARE\\Adobe\\Acrobat Reader", "", u_).isValid());
}

TEST_F(RegistryTable, NothingFoundMeansNoKeys) {
  // No Java home, path or application folders, and a jvm folder that does not exist: each lookup
  // must come back empty without raising.
  UbicacionesSistema vacio;
  vacio.carpetasJvm = {dir_.filePath("no_existe")};
  EXPECT_TRUE(BuscarRuntimesJava(vacio).isEmpty());
  EXPECT_EQ(BuscarEjecutableJava(vacio), "");
  EXPECT_EQ(BuscarVisorPDF(vacio), "");
  const auto LM = RaizRegistro::LocalMachine;
  EXPECT_FALSE(ExisteClaveRegistro(LM, "\\SOFTWARE\\JavaSoft", vacio));
  EXPECT_FALSE(ListarSubclaves(LM, "\\SOFTWARE\\JavaSoft\\Java Runtime Environment", vacio));
  EXPECT_FALSE(ExisteClaveRegistro(LM, "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe", vacio));
  EXPECT_FALSE(ExisteClaveRegistro(LM, "\\SOFTWARE\\Adobe\\Acrobat Reader", vacio));
  QVariant v;
  LeerValorRegistro(LM, "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe", "Path", v, vacio);
  EXPECT_FALSE(v.isValid());
}

TEST_F(RegistryTable, PdfViewerFromTheDesktopDefault) {
  const QString bin = dir_.filePath("bin");
  escribir(bin + "/visorpdf", "#!/bin/sh\nexit 0\n", true);
  // A known viewer is present from the start, so the first check also shows that the desktop
  // default wins over it.
  escribir(bin + "/evince", "#!/bin/sh\nexit 0\n", true);
  // A stand-in of xdg-mime that answers only the question we ask.
  escribir(bin + "/xdg-mime",
           "#!/bin/sh\n[ \"$1 $2 $3\" = \"query default application/pdf\" ] && echo visor-prueba.desktop\n", true);
  // Only the program name of the first Exec counts: its arguments are dropped and the Exec of the
  // second group is ignored.
  escribir(dir_.filePath("apps/visor-prueba.desktop"),
           "[Desktop Entry]\nName=Visor\nExec=visorpdf --pagina %U\n[Desktop Action x]\nExec=otra\n");
  EXPECT_EQ(BuscarVisorPDF(u_), bin + "/visorpdf");
  const auto LM = RaizRegistro::LocalMachine;
  const QString clave = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe";
  EXPECT_TRUE(ExisteClaveRegistro(LM, clave, u_));
  // The unnamed value is the program's full path; "Path" is its folder with a trailing slash.
  EXPECT_EQ(LeerValorRegistro(LM, clave, "", u_).toString(), bin + "/visorpdf");
  EXPECT_EQ(LeerValorRegistro(LM, clave, "Path", u_).toString(), bin + "/");

  // A default whose program is missing falls back to a known viewer on the path.
  QFile::remove(bin + "/visorpdf");
  EXPECT_EQ(BuscarVisorPDF(u_), bin + "/evince");
  // With both viewers gone the key disappears too, so the answers follow the files as they are at
  // each call.
  QFile::remove(bin + "/evince");
  EXPECT_EQ(BuscarVisorPDF(u_), "");
  EXPECT_FALSE(ExisteClaveRegistro(LM, clave, u_));
}

TEST(RegistryLocations, ReadFromTheEnvironment) {
  Entorno a("JAVA_HOME", "/opt/java");
  Entorno b("VORDA_JVM_DIRS", "/uno:/dos");
  const UbicacionesSistema u = UbicacionesSistema::DelEntorno();
  EXPECT_EQ(u.javaHome, "/opt/java");
  EXPECT_EQ(u.carpetasJvm, QStringList({"/uno", "/dos"}));
  // Hides b within the same scope; being declared later it is destroyed first, so b can still
  // restore the original value.
  Entorno c("VORDA_JVM_DIRS", QByteArray());
  EXPECT_EQ(UbicacionesSistema::DelEntorno().carpetasJvm, QStringList({"/usr/lib/jvm"}));
}
