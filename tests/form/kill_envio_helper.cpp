// Prints the application of VORDA_HOME as a draft, or obtains its code and submits it to
// a stand-in of the agency and reopens it for editing, over and over through the form's
// own steps, the two versions in turn, until it is killed. "listo" on the standard output
// once the loop starts.
//
//   kill_envio_helper impres|envio
#include <QApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <cstdio>
#include <cstring>
#include <memory>

#include "AgenciaPrueba.h"
#include "KillEnvio.h"
#include "form/UZEKEnvio.h"
#include "form/UZEKImpresos.h"
#include "foundation/components/UDialogos.h"
#include "shell/UFJava.h"

using namespace vorda;
using namespace vorda::test::killenvio;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool envio = argc > 1 && std::strcmp(argv[1], "envio") == 0;
  GuionDialogos guion;  // every box and dialog takes its default answer
  EstablecerComprobadorVisorPDF([](QString& visor) {
    visor = QStringLiteral("acrobat");
    return 0;
  });
  EstablecerAbridorDirecciones([](const QUrl&) { return true; });
  stub::ServidorAgencia agencia;
  if (!agencia.Escuchar()) return 2;
  zek::Entorno().ajustes = [&](QString*) -> std::optional<envio::AjustesServicio> {
    return test::AjustesAgencia(agencia.Puerto());
  };
  std::unique_ptr<TFZEK> f(CrearFZEK());
  f->setAttribute(Qt::WA_DeleteOnClose, false);
  f->CargarSolicitud(kNombre);
  std::fputs("listo\n", stdout);
  std::fflush(stdout);
  const bool tiempos = qEnvironmentVariableIsSet("VORDA_KILL_TIEMPOS");  // each round's ms, on stderr
  QElapsedTimer reloj;
  reloj.start();
  // The other version first: every round saves a change.
  for (int i = VersionDe(LeerFicheroSolicitud(kNombre)) + 1;; ++i) {
    if (tiempos)
      std::fprintf(stderr, "ronda %lld ms %s\n", qint64(reloj.restart()),
                   guion.Mensajes().isEmpty() ? "" : guion.Mensajes().last().texto.left(200).toUtf8().constData());
    Aplicar(*f, i % 2);
    f->GuardarSolicitud();
    if (!envio) {
      f->GenerarPDF(true, nullptr);
      continue;
    }
    if (zek::ObtenerCodigo(*f) != 1) return 3;
    f->GuardarSolicitud();
    zek::ProcesarSolicitud(*f);
    if (f->Estado() != QLatin1String("Presentada")) return 4;
    f->BteditarClick();
  }
}
