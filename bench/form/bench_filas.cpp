// Opening an application whose grid holds many rows (each row's height fitted to its
// text). Prints the time of the open, best of N runs, in ms:
//   bench_filas [runs] [rows, 100000 by default]  ->  "rows <n> open <ms>"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "form/UZEK.h"
#include "foundation/UProgramFolder.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "shell/document/FicheroDatos.h"

using namespace vorda;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int veces = argc > 1 ? atoi(argv[1]) : 3;
  const int filas = argc > 2 ? atoi(argv[2]) : 100000;
  QTemporaryDir carpeta;
  QDir(carpeta.path()).mkpath(QStringLiteral("Sol·licituds"));
  qputenv("VORDA_HOME", QFile::encodeName(carpeta.path()));
  OlvidarCarpetaPrograma();
  GuionDialogos guion;
  const QString nombre = QStringLiteral("Files");
  CrearFicheroSolicitud(nombre);
  int columnas = 0;
  {
    std::unique_ptr<TFZEK> f(CrearFZEK());
    columnas = f->Rejilla(QStringLiteral("per"))->ColCount();
  }
  // Written straight into the file: filling the window row by row is not what is measured.
  TDocumentoSolicitud doc = LeerFicheroSolicitud(nombre);
  QVector<QStringList> datos;
  datos.reserve(filas);
  for (int r = 1; r <= filas; ++r) {
    QStringList c;
    for (int k = 0; k < columnas; ++k)
      c << (k == 1 ? QStringLiteral("Tècnica de laboratori amb una tasca %1 que ocupa dues línies").arg(r)
                   : QStringLiteral("Persona %1").arg(r));
    c << QString::number(r);
    datos << c;
  }
  GuardarRejilla(doc.Solicitud().Datos().Tablas(), QStringLiteral("per"), datos, columnas);
  CalcularHashSolicitud(doc.Solicitud());
  EscribirFicheroSolicitud(doc, nombre);

  double abrir = 1e18;
  for (int i = 0; i < veces; ++i) {
    QElapsedTimer t;
    t.start();
    std::unique_ptr<TFZEK> f(CrearFZEK());
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->CargarSolicitud(nombre);
    abrir = qMin(abrir, t.nsecsElapsed() / 1e6);
    TStringAlignGrid* g = f->Rejilla(QStringLiteral("per"));
    if (g->RowCount() != filas + 1 || g->rowHeight(filas - 1) != g->RowHeights(filas)) {
      std::fprintf(stderr, "rows or heights not loaded\n");
      return 1;
    }
  }
  std::printf("rows %d open %.1f\n", filas, abrir);
  return 0;
}
