/*
 * Works out the program folder on the first call and keeps it under a mutex; later calls return
 * that copy until it is cleared.
 */
#include "foundation/UProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace vorda {
namespace {
QMutex g_mutex;
QString g_folder;
}  // namespace

QString CarpetaPrograma() {
  QMutexLocker lock(&g_mutex);
  if (!g_folder.isEmpty()) return g_folder;
  QString dir = qEnvironmentVariable("VORDA_HOME");
  if (dir.isEmpty()) {
    if (QCoreApplication::instance())
      dir = QCoreApplication::applicationDirPath();
    else
      dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
  }
  dir = QDir(dir).absolutePath();
  // The root folder "/" already ends in a slash and gets no second one.
  if (!dir.endsWith(u'/')) dir += u'/';
  g_folder = dir;
  return g_folder;
}

void OlvidarCarpetaPrograma() {
  QMutexLocker lock(&g_mutex);
  g_folder.clear();
}

}  // namespace vorda
