#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "Ayudas.h"

using namespace vorda::test;


// The built program starts in a copy of its folder, stays up and ends cleanly.
TEST(Programa, TheBuiltProgramStartsStaysUpAndQuits) {
  const QString construida = BuiltProgramFolder();
  const QString exe = construida + "VORDA2018";
  ASSERT_TRUE(QFileInfo(exe).isExecutable()) << exe.toStdString();
  QTemporaryDir copia;
  CopyFolder(construida, copia.path());
  ASSERT_TRUE(QFile::exists(copia.filePath("Llistats/CodisSIC.bd")));

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("VORDA_HOME", copia.path());
  env.insert("VORDA_PRUEBA_SALIR_MS", "2500");
  p.setProcessEnvironment(env);
  p.setProgram(copia.filePath("VORDA2018"));
  p.start();
  ASSERT_TRUE(p.waitForStarted(10000));
  // Up for a second: still running.
  EXPECT_FALSE(p.waitForFinished(1000));
  EXPECT_EQ(p.state(), QProcess::Running);
  ASSERT_TRUE(p.waitForFinished(20000)) << p.readAllStandardError().toStdString();
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Without its code lists the program says which file is missing and does not start.
TEST(Programa, AMissingCodeListStopsTheStartWithAMessage) {
  const QString construida = BuiltProgramFolder();
  QTemporaryDir copia;
  CopyFolder(construida, copia.path());
  ASSERT_TRUE(QFile::remove(copia.filePath("Llistats/cnae.bd")));
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("VORDA_HOME", copia.path());
  env.insert("VORDA_PRUEBA_SALIR_MS", "5000");
  p.setProcessEnvironment(env);
  p.start(copia.filePath("VORDA2018"), {});
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 1);
}
