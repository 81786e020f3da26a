// bench_lists <program folder> [passes]
// Loads the start-up lists as the program start does (CargarListadosInicio), from the
// program folder's Llistats/ and from a copy of it whose lists hold only their header
// line, and prints the median times in milliseconds:
//   shipped <ms>
//   empty <ms>
// It also prints the time to fill the activity-code lookup with the IAE headings.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "dialogs/UCnae.h"
#include "dialogs/UListadosInicio.h"
#include "foundation/UProgramFolder.h"
#include "foundation/UTCrypto.h"

namespace {

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Medir(const QString& carpeta, int pasadas) {
  qputenv("VORDA_HOME", QFile::encodeName(carpeta));
  vorda::OlvidarCarpetaPrograma();
  std::vector<double> t;
  for (int i = 0; i < pasadas; ++i) {
    QElapsedTimer reloj;
    reloj.start();
    vorda::CargarListadosInicio();
    t.push_back(reloj.nsecsElapsed() / 1e6);
  }
  return Mediana(t);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "us: bench_lists <carpeta del programa> [passades]\n");
    return 2;
  }
  const QString programa = QString::fromLocal8Bit(argv[1]);
  const int pasadas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  try {
    QTemporaryDir buida;
    QDir().mkpath(buida.path() + "/Llistats");
    for (const char* n : {"IAE98.bd", "cnae.bd", "CodisSIC.bd"})
      vorda::EscribirArchivoCifrado(buida.path() + "/Llistats/" + n, "Codi\tDescripcio\r\n");

    const double llenas = Medir(programa, pasadas);
    const qsizetype entradas = vorda::ListadoIAE98.size() + vorda::ListadoCnae.size() + vorda::ListadoCodisSIC.size();
    const double vacias = Medir(buida.path(), pasadas);

    Medir(programa, 1);
    QElapsedTimer reloj;
    reloj.start();
    vorda::TFCnae d;
    d.cargarDatosIAE();
    const double iae = reloj.nsecsElapsed() / 1e6;

    std::printf("shipped %.3f\nempty %.3f\nentries %lld\niae-lookup %.3f\n", llenas, vacias,
                static_cast<long long>(entradas), iae);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_lists: %s\n", e.what());
    return 1;
  }
  return 0;
}
