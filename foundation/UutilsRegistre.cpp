/*
 * Answers registry-style queries from what is installed on the system: Java runtimes and a PDF
 * viewer. A query normalises its key, runs the matching search and builds a temporary set of
 * values and subkeys, from which the public functions take what they need. Nothing is cached, so
 * each query about Java or the viewer searches the disk again and may start a process. The
 * locations searched come in as a parameter, which can be filled from the environment.
 */
#include "foundation/UutilsRegistre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

#include "foundation/UUtilidades.h"

namespace vorda {
namespace {

// Keys are compared after normalizar has lower-cased them, so these constants must stay in lower
// case with single backslashes and none at the ends.
const QString kJavaSoft = QStringLiteral("software\\javasoft");
const QString kJre = QStringLiteral("software\\javasoft\\java runtime environment");
const QString kJdk = QStringLiteral("software\\javasoft\\java development kit");
const QString kAppPaths = QStringLiteral("software\\microsoft\\windows\\currentversion\\app paths");
const QString kVisor = kAppPaths + QStringLiteral("\\acrord32.exe");

// "\SOFTWARE/JavaSoft\" -> "software\javasoft".
QString normalizar(const QString& clave) {
  QStringList partes = QString(clave).replace(QLatin1Char('/'), QLatin1Char('\\'))
                           .split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  return partes.join(QLatin1Char('\\')).toLower();
}

bool esEjecutable(const QString& ruta) {
  const QFileInfo fi(ruta);
  return fi.isFile() && fi.isExecutable();
}

QString versionDe(const QString& carpeta) {
  QFile f(carpeta + QStringLiteral("/release"));
  if (f.open(QIODevice::ReadOnly)) {
    static const QRegularExpression re(QStringLiteral("^JAVA_VERSION=\"?([^\"\\s]+)\"?"),
                                       QRegularExpression::MultilineOption);
    // The release file of a Java folder holds a line such as JAVA_VERSION="17.0.9", which gives
    // 17.0.9. Only the first 64 KiB are read.
    const auto m = re.match(QString::fromUtf8(f.read(64 * 1024)));
    if (m.hasMatch()) return m.captured(1);
  }
  // Folder names such as java-17-openjdk-amd64, jdk1.8.0_201, jre-11.0.2.
  static const QRegularExpression reNombre(QStringLiteral("(\\d+(?:[._]\\d+)*)"));
  // The first run of numbers in the folder name counts, so java-17-openjdk-amd64 gives 17. A name
  // without digits gives "0", which ranks lowest.
  const auto m = reNombre.match(QFileInfo(carpeta).fileName());
  return m.hasMatch() ? m.captured(1) : QStringLiteral("0");
}

// The runtime whose bin/java is the file, when it lies in a bin folder.
std::optional<RuntimeJava> runtimeDeEjecutable(const QString& java) {
  if (!esEjecutable(java)) return std::nullopt;
  // Links are followed first, so a java link in a general bin folder leads to the runtime's own
  // folder. Two links to one runtime therefore give the same carpeta, which the search relies on
  // to drop duplicates.
  const QString real = QFileInfo(java).canonicalFilePath();
  const QFileInfo fi(real);
  if (fi.dir().dirName() != QLatin1String("bin")) return std::nullopt;
  QDir home = fi.dir();
  home.cdUp();
  RuntimeJava r;
  r.carpeta = home.absolutePath();
  r.ejecutable = r.carpeta + QStringLiteral("/bin/java");
  // The real file may have another name than java; it is then used directly.
  if (!esEjecutable(r.ejecutable)) r.ejecutable = real;
  r.version = versionDe(r.carpeta);
  // The compiler beside the launcher is what marks a development kit.
  r.kit = esEjecutable(r.carpeta + QStringLiteral("/bin/javac"));
  return r;
}

std::optional<RuntimeJava> enUso(const QList<RuntimeJava>& rs) {
  if (rs.isEmpty()) return std::nullopt;
  // The list keeps the search order, so JAVA_HOME comes before PATH, and PATH before the JVM
  // folders.
  return rs.first();
}

// The runtime of each version, first found first (a version found twice keeps its first).
QList<RuntimeJava> porVersion(const QList<RuntimeJava>& rs, bool soloKits) {
  QList<RuntimeJava> r;
  QSet<QString> vistas;
  for (const auto& x : rs) {
    // Kits are filtered before versions are recorded; otherwise a plain runtime could hide a kit
    // of the same version found after it.
    if (soloKits && !x.kit) continue;
    if (vistas.contains(x.version)) continue;
    vistas.insert(x.version);
    r << x;
  }
  return r;
}

// First token of a desktop entry's Exec line, quotes removed.
QString programaDeExec(const QString& exec) {
  QString s = exec.trimmed();
  if (s.startsWith(QLatin1Char('"'))) {
    const qsizetype fin = s.indexOf(QLatin1Char('"'), 1);
    // A quoted program may contain blanks, so it ends at the closing quote. Without one there is
    // no usable program name.
    return fin > 0 ? s.mid(1, fin - 1) : QString();
  }
  const qsizetype blanco = s.indexOf(QLatin1Char(' '));
  return blanco < 0 ? s : s.left(blanco);
}

// QStandardPaths falls back to $PATH for an empty list; the table's path is the only one.
QString enPath(const QString& programa, const QStringList& path) {
  if (path.isEmpty()) return {};
  return QStandardPaths::findExecutable(programa, path);
}

QString resolver(const QString& programa, const QStringList& path) {
  if (programa.isEmpty()) return {};
  // A name with a slash is a path and is checked as it stands; only bare names are looked up in
  // the path list.
  if (programa.contains(QLatin1Char('/'))) return esEjecutable(programa) ? programa : QString();
  return enPath(programa, path);
}

QString visorDeEscritorio(const QString& id, const UbicacionesSistema& u) {
  // An id with ".." could lead out of the application folders, so it is not looked up.
  if (id.isEmpty() || id.contains(QLatin1String(".."))) return {};
  QStringList candidatos{id};
  // A desktop id writes subfolders with '-', so vendor-app.desktop may be stored as
  // vendor/app.desktop. Both forms are tried, the plain one first.
  if (id.contains(QLatin1Char('-'))) candidatos << QString(id).replace(QLatin1Char('-'), QLatin1Char('/'));
  for (const QString& carpeta : u.carpetasAplicaciones) {
    for (const QString& c : candidatos) {
      QFile f(carpeta + QLatin1Char('/') + c);
      if (!f.open(QIODevice::ReadOnly)) continue;
      bool enEntrada = false;
      QString exec, tryExec;
      for (const QByteArray& bruta : f.readAll().split('\n')) {
        const QString linea = QString::fromUtf8(bruta).trimmed();
        if (linea.startsWith(QLatin1Char('['))) {
          // Other sections, such as those for extra actions, have Exec lines of their own that
          // must not be taken for the main one.
          enEntrada = linea == QLatin1String("[Desktop Entry]");
          continue;
        }
        if (!enEntrada) continue;
        if (linea.startsWith(QLatin1String("Exec=")) && exec.isEmpty()) exec = linea.mid(5);
        if (linea.startsWith(QLatin1String("TryExec=")) && tryExec.isEmpty()) tryExec = linea.mid(8);
      }
      // Exec is preferred and TryExec is the fallback. When neither leads to an executable, the
      // search goes on with the next candidate file or folder.
      QString r = resolver(programaDeExec(exec), u.path);
      if (r.isEmpty()) r = resolver(tryExec.trimmed(), u.path);
      if (!r.isEmpty()) return r;
    }
  }
  return {};
}

// What one key holds. The default state, with existe false, stands for a key that is not there.
struct Valores {
  bool existe = false;
  QMap<QString, QString> valores;  // name (lower case) -> data
  QStringList subclaves;
};

Valores consultar(RaizRegistro raiz, const QString& clave, const UbicacionesSistema& u) {
  Valores v;
  if (raiz != RaizRegistro::LocalMachine) return v;
  const QString k = normalizar(clave);
  if (k == QLatin1String("software")) {
    v.existe = true;
    return v;
  }
  // The added backslash keeps a longer sibling name that merely begins with the same letters from
  // matching.
  if (k == kJavaSoft || k.startsWith(kJavaSoft + QLatin1Char('\\'))) {
    const QList<RuntimeJava> todos = BuscarRuntimesJava(u);
    // Without a runtime the whole Java branch is absent, including its top key.
    if (todos.isEmpty()) return v;
    if (k == kJavaSoft) {
      v.existe = true;
      v.subclaves << QStringLiteral("Java Runtime Environment");
      if (std::any_of(todos.begin(), todos.end(), [](const RuntimeJava& r) { return r.kit; }))
        v.subclaves << QStringLiteral("Java Development Kit");
      return v;
    }
    // The runtime family lists every version found, kits included, while the kit family lists only
    // kits. A family without entries does not exist as a key.
    for (const bool kit : {false, true}) {
      const QString familia = kit ? kJdk : kJre;
      const QList<RuntimeJava> rs = porVersion(todos, kit);
      if (rs.isEmpty()) continue;
      if (k == familia) {
        v.existe = true;
        for (const auto& r : rs) v.subclaves << r.version;
        const auto actual = enUso(rs);
        v.valores.insert(QStringLiteral("currentversion"), actual->version);
        return v;
      }
      for (const auto& r : rs) {
        // The key has been lower-cased, so the version must be too. "SOFTWARE/JavaSoft/Java
        // Runtime Environment/17.0.9" matches the runtime whose version is 17.0.9.
        if (k == familia + QLatin1Char('\\') + r.version.toLower()) {
          v.existe = true;
          v.valores.insert(QStringLiteral("javahome"), r.carpeta);
          v.valores.insert(QStringLiteral("javaexe"), r.ejecutable);
          return v;
        }
      }
    }
    return v;
  }
  if (k == kVisor) {
    const QString visor = BuscarVisorPDF(u);
    if (visor.isEmpty()) return v;
    v.existe = true;
    // The viewer's path is the key's unnamed value, found by asking with an empty name.
    v.valores.insert(QString(), visor);
    v.valores.insert(QStringLiteral("path"), QFileInfo(visor).absolutePath() + QLatin1Char('/'));
    return v;
  }
  if (k == kAppPaths) {
    if (BuscarVisorPDF(u).isEmpty()) return v;
    v.existe = true;
    v.subclaves << QStringLiteral("AcroRd32.exe");
  }
  return v;
}

}  // namespace

UbicacionesSistema UbicacionesSistema::DelEntorno() {
  UbicacionesSistema u;
  u.javaHome = qEnvironmentVariable("JAVA_HOME");
  // Empty entries are dropped, so a doubled ':' in PATH does not bring in the current folder.
  u.path = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
  const QString jvm = qEnvironmentVariable("VORDA_JVM_DIRS");
  u.carpetasJvm = jvm.isEmpty() ? QStringList{QStringLiteral("/usr/lib/jvm")}
                                : jvm.split(QLatin1Char(':'), Qt::SkipEmptyParts);
  u.carpetasAplicaciones = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
  return u;
}

QList<RuntimeJava> BuscarRuntimesJava(const UbicacionesSistema& u) {
  QList<RuntimeJava> r;
  QSet<QString> vistas;
  auto agregar = [&](const std::optional<RuntimeJava>& x) {
    // One runtime is often reachable by several routes. The first route wins, and the order of the
    // searches below therefore sets the order of the result.
    if (!x || vistas.contains(x->carpeta)) return;
    vistas.insert(x->carpeta);
    r << *x;
  };
  if (!u.javaHome.isEmpty()) agregar(runtimeDeEjecutable(u.javaHome + QStringLiteral("/bin/java")));
  const QString dePath = enPath(QStringLiteral("java"), u.path);
  if (!dePath.isEmpty()) agregar(runtimeDeEjecutable(dePath));
  for (const QString& carpeta : u.carpetasJvm) {
    const QStringList hijos = QDir(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& h : hijos) agregar(runtimeDeEjecutable(carpeta + QLatin1Char('/') + h + QStringLiteral("/bin/java")));
  }
  return r;
}

QString BuscarEjecutableJava(const UbicacionesSistema& u) {
  const QList<RuntimeJava> rs = BuscarRuntimesJava(u);
  const RuntimeJava* mejor = nullptr;
  // Only a strictly higher version replaces the choice, so among equals the first found stays.
  // mejor points into rs, which must outlive the loop.
  for (const auto& x : rs)
    if (!mejor || CompararVersiones(x.version, mejor->version) > 0) mejor = &x;
  return mejor ? mejor->ejecutable : QString();
}

QString BuscarVisorPDF(const UbicacionesSistema& u) {
  const QString xdgMime = enPath(QStringLiteral("xdg-mime"), u.path);
  if (!xdgMime.isEmpty()) {
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    // The query has 3 seconds to start and 5 to finish, so a hanging helper delays the caller but
    // does not block it for ever.
    if (p.waitForStarted(3000) && p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit &&
        p.exitCode() == 0) {
      // Only the first output line is the desktop id; no output gives an empty id, which leads to
      // no viewer.
      const QString id = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')).value(0).trimmed();
      const QString visor = visorDeEscritorio(id, u);
      if (!visor.isEmpty()) return visor;
    } else if (p.state() != QProcess::NotRunning) {
      p.kill();
      p.waitForFinished(1000);
    }
  }
  // Without a usable default application, the first of these found in the path is taken, so their
  // order is the order of preference.
  for (const char* conocido : {"evince", "okular", "atril", "xreader", "qpdfview", "zathura", "mupdf", "xpdf"}) {
    const QString r = enPath(QString::fromLatin1(conocido), u.path);
    if (!r.isEmpty()) return r;
  }
  return {};
}

bool ExisteClaveRegistro(RaizRegistro raiz, const QString& clave, const UbicacionesSistema& u) {
  return consultar(raiz, clave, u).existe;
}

void LeerValorRegistro(RaizRegistro raiz, const QString& clave, const QString& nombre, QVariant& valor,
                       const UbicacionesSistema& u) {
  const Valores v = consultar(raiz, clave, u);
  const auto it = v.valores.constFind(nombre.toLower());
  // When the key or value is missing, valor keeps what it held, so a caller can preset a default.
  if (v.existe && it != v.valores.constEnd()) valor = *it;
}

QVariant LeerValorRegistro(RaizRegistro raiz, const QString& clave, const QString& nombre,
                           const UbicacionesSistema& u) {
  // Stays an invalid QVariant when nothing is found, which lets callers tell a missing value from
  // an empty one.
  QVariant v;
  LeerValorRegistro(raiz, clave, nombre, v, u);
  return v;
}

std::optional<QStringList> ListarSubclaves(RaizRegistro raiz, const QString& clave, const UbicacionesSistema& u) {
  const Valores v = consultar(raiz, clave, u);
  // A key that exists without subkeys gives the same result as a missing key; "software" is such a
  // case. ExisteClaveRegistro tells the two apart.
  if (!v.existe || v.subclaves.isEmpty()) return std::nullopt;
  return v.subclaves;
}

}  // namespace vorda
