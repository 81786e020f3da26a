// Prints and submissions killed with SIGKILL at random moments: a helper prints the
// application as a draft (or obtains its code, submits it to a stand-in and reopens it) in
// a loop through the form's own steps; after each kill the application file deciphers,
// parses and holds one version whole, the exchange XML copy is whole, no child of the
// helper works on, and once the list is read again no temporary file or print work folder
// is left in the program folder, the application's work folder or java/temporals/.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "KillEnvio.h"
#include "Relleno.h"
#include "foundation/UFicheros.h"
#include "foundation/UProgramFolder.h"
#include "foundation/UTCrypto.h"
#include "foundation/components/UDialogos.h"
#include "shell/UPanel.h"
#include "shell/document/UConstantes.h"
#include "support/TestSupport.h"

using namespace vorda;
using namespace vorda::test::killenvio;

namespace {

// Every place a print or a submission writes, and what a killed one may leave there.
QStringList Restos() {
  QStringList out;
  const QString programa = CarpetaPrograma();
  for (const QString& carpeta : {programa, programa + QStringLiteral("PDF/"), ObtenerRutaSolicitudes(),
                                 RutaCarpetaSolicitud(kNombre) + u'/'})
    for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System))
      if (EsTemporalDeEscritura(n) || n.startsWith(u'.')) out << carpeta + n;
  // The print's work folders live under java/temporals/ only while it runs.
  const QString temporales = programa + QStringLiteral("java/temporals/");
  for (const QString& n : QDir(temporales).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    out << temporales + n;
  return out;
}


// The program folder of one helper, the current one while it is set up or checked.
class Carril {
 public:
  Carril() : home_(QFile::encodeName(programa_.path())) {
    for (const char* d : {"java", "Plantillas"})
      test::CopyFolder(test::BuiltProgramFolder() + QString::fromLatin1(d), programa_.file(QString::fromLatin1(d)));
    QDir(programa_.file(QStringLiteral("java/temporals"))).removeRecursively();
    CrearFicheroSolicitud(kNombre);
    std::unique_ptr<TFZEK> f(CrearFZEK());
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->CargarSolicitud(kNombre);
    test::RellenarValida(*f, RutaCarpetaSolicitud(kNombre));
    Aplicar(*f, 0);
    f->GuardarSolicitud();
  }
  void Usar() const {
    qputenv("VORDA_HOME", home_);
    OlvidarCarpetaPrograma();
  }
  QProcess proceso;
  qint64 muerteUs = 0;  // when its helper is killed, from the start of the round

 private:
  test::ProgramFolder programa_;
  QByteArray home_;
};

class KillEnvio : public ::testing::Test {
 protected:
  void SetUp() override {
    // Children the killed helpers leave behind become ours, to be waited for.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  }
  void TearDown() override { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }

  // Kills `carriles` helpers side by side, each in its own program folder, `rondas` times,
  // each after a random wait of up to `maximoMs` from the moment its loop starts, and
  // checks what each kill left.
  void Matar(const char* modo, int carriles, int rondas, int maximoMs) {
    const QString helper = qEnvironmentVariable("VORDA_BINARY_DIR") + QStringLiteral("/tests/kill_envio_helper");
    ASSERT_TRUE(QFileInfo(helper).isExecutable()) << helper.toStdString();
    test::ProgramFolder base;  // VORDA_HOME comes back to it once the lanes are gone
    std::vector<std::unique_ptr<Carril>> c;
    for (int i = 0; i < carriles; ++i) c.push_back(std::make_unique<Carril>());
    TUPanel panel;
    std::mt19937 azar(std::random_device{}());
    std::uniform_int_distribution<int> espera(0, maximoMs * 1000);  // µs
    int conRestos = 0, hijos = 0, hijosMuertos = 0, versiones[2] = {0, 0};
    for (int k = 0; k < rondas; ++k) {
      for (auto& l : c) {
        l->Usar();
        l->proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        l->proceso.start(helper, {QString::fromLatin1(modo)});
      }
      QElapsedTimer reloj;
      for (auto& l : c) {
        ASSERT_TRUE(l->proceso.waitForStarted(10000));
        QByteArray salida;
        while (!salida.contains("listo\n") && l->proceso.state() == QProcess::Running &&
               l->proceso.waitForReadyRead(30000))
          salida += l->proceso.readAllStandardOutput();
        ASSERT_TRUE(salida.contains("listo\n")) << "round " << k << ": the helper did not start";
        if (!reloj.isValid()) reloj.start();
        l->muerteUs = reloj.nsecsElapsed() / 1000 + espera(azar);
      }
      std::vector<Carril*> orden;
      for (auto& l : c) orden.push_back(l.get());
      std::sort(orden.begin(), orden.end(), [](Carril* a, Carril* b) { return a->muerteUs < b->muerteUs; });
      for (Carril* l : orden) {
        const qint64 falta = l->muerteUs - reloj.nsecsElapsed() / 1000;
        if (falta > 0) ::usleep(useconds_t(falta));
        ASSERT_EQ(l->proceso.state(), QProcess::Running)
            << "round " << k << ": the helper stopped by itself, " << l->proceso.exitCode();
        ASSERT_EQ(::kill(pid_t(l->proceso.processId()), SIGKILL), 0);
      }
      for (auto& l : c) {
        ASSERT_TRUE(l->proceso.waitForFinished(10000));
        ASSERT_EQ(l->proceso.exitStatus(), QProcess::CrashExit);
      }
      // A converter a helper was waiting for dies with it (or had just ended).
      int st = 0;
      for (pid_t h; (h = ::waitpid(-1, &st, 0)) > 0;) {
        ++hijos;
        hijosMuertos += WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL;
        EXPECT_TRUE(WIFSIGNALED(st) ? WTERMSIG(st) == SIGKILL : WIFEXITED(st)) << "round " << k << ", status " << st;
      }

      for (auto& l : c) {
        l->Usar();
        int v = -1;
        try {
          v = VersionDe(LeerFicheroSolicitud(kNombre));
        } catch (const std::exception& e) {
          FAIL() << "round " << k << ": " << e.what();
        }
        ASSERT_NE(v, -1) << "round " << k << ": the application holds neither version";
        ++versiones[v];
        if (const QString xml = CarpetaPrograma() + QStringLiteral("xml_envio.xml"); QFileInfo::exists(xml)) {
          // Enciphered: a cut copy does not even decipher.
          QByteArray plano;
          ASSERT_NO_THROW(plano = LeerArchivoCifrado(xml)) << "round " << k << ": xml_envio.xml does not decipher";
          QXmlStreamReader r(plano);
          while (!r.atEnd()) r.readNext();
          ASSERT_FALSE(r.hasError()) << "round " << k << ": xml_envio.xml is cut: " << r.errorString().toStdString();
        }
        const QStringList restos = Restos();
        if (!restos.isEmpty()) ++conRestos;
        // The clean-up spares what is younger than 10 s (a save or print may still be starting):
        // what the kill left is made older than that.
        for (const QString& r : restos) ASSERT_TRUE(test::AgeEntry(r, 11)) << r.toStdString();
        panel.RefrescarLista();
        ASSERT_EQ(Restos().join(u'\n').toStdString(), "") << "round " << k;
        ASSERT_EQ(panel.Nombres(), QStringList{kNombre}) << "round " << k;
      }
    }
    while (!c.empty()) c.pop_back();  // each lane gives VORDA_HOME back, last first
    // Both versions were found, and kills fell in the middle of the work.
    EXPECT_GT(versiones[0], 0);
    EXPECT_GT(versiones[1], 0);
    EXPECT_GT(conRestos, 0);
    std::printf("%s: %d kills; %d left temporary files or work folders; %d children of the helper reaped, %d "
                "killed with it; versions found %d / %d\n",
                modo, carriles * rondas, conRestos, hijos, hijosMuertos, versiones[0], versiones[1]);
    if (std::string(modo) == "impres") EXPECT_GT(hijosMuertos, 0) << "no converter died with its helper";
  }

  GuionDialogos guion_;
};

}  // namespace

TEST_F(KillEnvio, EveryKillDuringADraftPrintLeavesOneVersionAndNothingOnceListed) { Matar("impres", 4, 38, 900); }

TEST_F(KillEnvio, EveryKillDuringASubmissionLeavesOneVersionAndNothingOnceListed) { Matar("envio", 4, 38, 400); }
