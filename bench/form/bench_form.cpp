// Open and save of an application with 500 rows in each budget grid of the applicant
// and of every company, and 20 companies. Prints the best of N runs in ms:
//   bench_form [runs] [rows of each company's budget grids, 500 by default] [folder]
//     ->  "open <ms> save <ms> change-test <ms> file-bytes <n>"
// With a folder the application is kept there and reused by the next run with that folder
// (building it takes far longer than the runs, which matters under a profiler).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "form/UZEK.h"
#include "foundation/UProgramFolder.h"
#include "foundation/components/UDialogos.h"
#include "shell/document/FicheroDatos.h"
#include "tests/form/Relleno.h"

using namespace vorda;

namespace {
const char* const kRejillasPresupuesto[] = {"dpc", "dcd2", "dmi", "dad", "ddg", "dpcp", "daud", "ddv1"};
const char* const kRejillasEmpresa[] = {"dpc2", "dcd3", "dmi2", "dad2", "dad3", "daud2", "ddv"};

void Filas(TStringAlignGrid* g, int n, int semilla) {
  TDatosRejilla* d = g->Datos();
  d->setRowCount(n + 1);
  for (int r = 1; r <= n; ++r) {
    QStringList c;
    for (int k = 0; k < d->ColCount(); ++k)
      c << (k == 0 ? QStringLiteral("Concepte de despesa %1 (%2)").arg(r).arg(semilla)
                   : QStringLiteral("%1,%2").arg(r * 7 + k).arg(semilla % 100, 2, 10, QChar(u'0')));
    c << QString::number(r);
    d->setFila(r, c);
  }
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int veces = argc > 1 ? atoi(argv[1]) : 5;
  const int filasEmpresa = argc > 2 ? atoi(argv[2]) : 500;
  QTemporaryDir temporal;
  const QString carpeta = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporal.path();
  QDir(carpeta).mkpath(QStringLiteral("Sol·licituds"));
  qputenv("VORDA_HOME", QFile::encodeName(carpeta));
  OlvidarCarpetaPrograma();
  GuionDialogos guion;
  const QString nombre = QStringLiteral("Gran");
  if (!QFileInfo::exists(RutaFicheroSolicitud(nombre))) {
    CrearFicheroSolicitud(nombre);
    std::unique_ptr<TFZEK> f(CrearFZEK());
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->CargarSolicitud(nombre);
    test::RellenarFormulario(*f, 3);
    for (const char* g : kRejillasPresupuesto) Filas(f->Rejilla(QString::fromLatin1(g)), 500, 1);
    for (int e = 1; e <= 20; ++e) {
      TStringAlignGrid* l = f->Rejilla(QStringLiteral("empresaspp"));
      l->setRow(l->RowCount() - 1);
      test::RellenarEmpresa(*f, e, 3);
      for (const char* g : kRejillasEmpresa) Filas(f->Frame()->Rejilla(QString::fromLatin1(g)), filasEmpresa, e);
      f->GuardarExecute(true);
    }
    f->GuardarSolicitud();
  }
  const qint64 bytes = QFileInfo(RutaFicheroSolicitud(nombre)).size();
  double abrir = 1e18, guardar = 1e18, cambios = 1e18, crear = 1e18;
  for (int i = 0; i < veces; ++i) {
    QElapsedTimer t;
    t.start();
    std::unique_ptr<TFZEK> f(CrearFZEK());
    crear = qMin(crear, t.nsecsElapsed() / 1e6);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->CargarSolicitud(nombre);
    abrir = qMin(abrir, t.nsecsElapsed() / 1e6);
    if (f->Rejilla(QStringLiteral("empresaspp"))->RowCount() != 22) {
      std::fprintf(stderr, "companies missing\n");
      return 1;
    }
    t.restart();
    const bool sin = f->SinCambios();
    cambios = qMin(cambios, t.nsecsElapsed() / 1e6);
    if (!sin) {
      std::fprintf(stderr, "change test says changed right after the load\n");
      return 1;
    }
    f->Edit(QStringLiteral("solproject"))->setText(QStringLiteral("Projecte %1").arg(i));
    t.restart();
    f->GuardarSolicitud();
    guardar = qMin(guardar, t.nsecsElapsed() / 1e6);
  }
  std::printf("open %.1f save %.1f change-test %.1f file-bytes %lld window %.1f\n", abrir, guardar,
              cambios, static_cast<long long>(bytes), crear);
  return 0;
}
