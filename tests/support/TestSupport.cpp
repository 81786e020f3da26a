#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include <sys/time.h>

#include "foundation/UProgramFolder.h"

namespace vorda::test {

ProgramFolder::ProgramFolder() : dir_(std::make_unique<QTemporaryDir>()) {
  if (!dir_->isValid()) throw std::runtime_error("no temporary folder");
  hadHome_ = qEnvironmentVariableIsSet("VORDA_HOME");
  oldHome_ = qgetenv("VORDA_HOME");
  QDir d(dir_->path());
  for (const char* sub : {"Llistats", "Plantillas", "Ajuda", "java", "Sol·licituds", "PDF"})
    d.mkpath(QString::fromUtf8(sub));
  qputenv("VORDA_HOME", QFile::encodeName(dir_->path()));
  vorda::OlvidarCarpetaPrograma();
}

ProgramFolder::~ProgramFolder() {
  if (hadHome_)
    qputenv("VORDA_HOME", oldHome_);
  else
    qunsetenv("VORDA_HOME");
  vorda::OlvidarCarpetaPrograma();
}

bool AgeEntry(const QString& path, int seconds) {
  struct timeval t[2] = {};
  gettimeofday(&t[0], nullptr);
  t[0].tv_sec -= seconds;
  t[1] = t[0];
  bool ok = true;
  if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) ok = ::lutimes(QFile::encodeName(it.next()).constData(), t) == 0 && ok;
  }
  return ::lutimes(QFile::encodeName(path).constData(), t) == 0 && ok;
}

QString ProgramFolder::path() const { return dir_->path() + u'/'; }

namespace {
// ctest sets these; a test binary run by hand falls back to the folders of its build, so
// an empty variable never turns into "/".
QString CarpetaDe(const char* variable, const char* deLaConstruccion) {
  QString dir = qEnvironmentVariable(variable);
  if (dir.isEmpty()) dir = QString::fromUtf8(deLaConstruccion);
  if (dir.isEmpty() || QDir(dir).isRoot()) throw std::runtime_error(std::string("no folder for ") + variable);
  return dir + u'/';
}
}  // namespace

QString BuiltProgramFolder() { return CarpetaDe("VORDA_PROGRAM_DIR", VORDA_TEST_PROGRAM_DIR); }
QString SourceDir() { return CarpetaDe("VORDA_SOURCE_DIR", VORDA_TEST_SOURCE_DIR); }

void CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    const QString rel = QDir(from).relativeFilePath(f);
    if (it.fileInfo().isDir())
      QDir(to).mkpath(rel);
    else
      QFile::copy(f, to + u'/' + rel);
  }
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  return f.readAll();
}

void WriteFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
    throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace vorda::test
