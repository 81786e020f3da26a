// Saves killed with SIGKILL at random moments: after each kill every application file
// deciphers, parses and holds one version whole, and reading the list again leaves no
// temporary file behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <random>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "KillSave.h"
#include "foundation/UFicheros.h"
#include "shell/UPanel.h"
#include "shell/document/UConstantes.h"
#include "support/TestSupport.h"

extern char** environ;

using namespace vorda;
using namespace vorda::test::killsave;

namespace {

QStringList Temporales() {
  QStringList out;
  for (const QString& n : QDir(ObtenerRutaSolicitudes()).entryList(QDir::Files | QDir::Hidden))
    if (EsTemporalDeEscritura(n)) out << ObtenerRutaSolicitudes() + n;
  return out;
}


}  // namespace

TEST(KillSave, EveryKillLeavesOldOrNewContentAndNoTemporaryOnceListed) {
  vorda::test::ProgramFolder programa;
  for (const QString& n : kNombres) EscribirFicheroSolicitud(Version(0), n);
  const QByteArray helper = qgetenv("VORDA_BINARY_DIR") + "/tests/kill_save_helper";
  ASSERT_TRUE(QFileInfo(QString::fromLocal8Bit(helper)).isExecutable()) << helper.constData();

  TUPanel panel;
  std::mt19937 azar(std::random_device{}());
  std::uniform_int_distribution<int> espera(5000, 60000);  // µs: start-up and a few saves
  constexpr int kMuertes = 300;
  int conTemporal = 0, versiones[2] = {0, 0};
  for (int k = 0; k < kMuertes; ++k) {
    pid_t pid = 0;
    char* args[] = {const_cast<char*>(helper.constData()), nullptr};
    ASSERT_EQ(posix_spawn(&pid, helper.constData(), nullptr, nullptr, args, environ), 0);
    ::usleep(espera(azar));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(st)) << "the helper stopped by itself, status " << st;

    for (const QString& n : kNombres) {
      int v = -1;
      try {
        v = VersionDe(LeerFicheroSolicitud(n));
      } catch (const std::exception& e) {
        FAIL() << "kill " << k << ": " << n.toStdString() << ": " << e.what();
      }
      ASSERT_NE(v, -1) << "kill " << k << ": " << n.toStdString() << " holds neither version";
      ++versiones[v];
    }
    const QStringList restos = Temporales();
    if (!restos.isEmpty()) ++conTemporal;
    // The clean-up spares what is younger than 10 s (a save or print may still be starting):
    // what the kill left is made older than that.
    for (const QString& t : restos) ASSERT_TRUE(vorda::test::AgeEntry(t, 11)) << t.toStdString();
    panel.RefrescarLista();
    ASSERT_EQ(Temporales(), QStringList()) << "kill " << k;
    ASSERT_EQ(panel.Nombres(), kNombres) << "kill " << k;
  }
  // Each version was found, and kills fell in the middle of writes.
  EXPECT_GT(versiones[0], 0);
  EXPECT_GT(versiones[1], 0);
  EXPECT_GT(conTemporal, 0);
  std::printf("%d kills: %d left a temporary file; versions found %d / %d\n", kMuertes,
              conTemporal, versiones[0], versiones[1]);
}
