// The built program on a real X server: what the window system shows of it.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "support/TestSupport.h"
#include "support/X11.h"

using namespace vorda::test;

namespace {

// Each caption is the window's own, whole: nothing is appended to it.
TEST(ProgramaX11, CaptionsAreTheWindowsOwn) {
  VORDA_REQUIERE_X11();
  QTemporaryDir copia;
  CopyFolder(BuiltProgramFolder(), copia.path());
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VORDA_HOME", copia.path());
  env.insert("VORDA_PRUEBA_SALIR_MS", "30000");
  p.setProcessEnvironment(env);
  p.start(copia.filePath("VORDA2018"), {});
  ASSERT_TRUE(p.waitForStarted(10000));
  // The list of applications opens over the main window at start.
  const bool lista = x11::EsperarVentana(QString::fromUtf8("Sol·licituds"));
  const QStringList ventanas = x11::Ventanas();
  p.kill();
  p.waitForFinished(10000);
  EXPECT_TRUE(lista) << ventanas.join(" | ").toStdString();
  EXPECT_TRUE(ventanas.contains(QString::fromUtf8("Sol·licitud al programa d'ajuts VORDA 2018")))
      << ventanas.join(" | ").toStdString();
}

}  // namespace
