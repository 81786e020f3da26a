// A draft print of a full application end to end: every field and grid filled (5 rows
// each), 3 companies with staff; the print document built from the templates and turned
// into the PDF by the converter. Prints the best of N runs in ms:
//   bench_impreso <program folder of the build> [runs]
//     ->  "document <ms> draft <ms> pages <n>"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <memory>

#include "exchange/print/UTXMLGELTOS.h"
#include "form/UZEK.h"
#include "form/UZEKImpresos.h"
#include "foundation/UProgramFolder.h"
#include "foundation/components/UDialogos.h"
#include "shell/UFJava.h"
#include "shell/document/FicheroDatos.h"
#include "tests/form/Relleno.h"

using namespace vorda;

namespace {
void Copiar(const QString& de, const QString& a) {
  QDir().mkpath(a);
  for (const QFileInfo& i : QDir(de).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (i.isDir())
      Copiar(i.filePath(), a + u'/' + i.fileName());
    else
      QFile::copy(i.filePath(), a + u'/' + i.fileName());
  }
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "us: bench_impreso <carpeta del programa> [vegades]\n");
    return 2;
  }
  const QString construido = QString::fromLocal8Bit(argv[1]);
  const int veces = argc > 2 ? atoi(argv[2]) : 5;
  QTemporaryDir temporal;
  const QString carpeta = temporal.path();
  for (const char* d : {"java", "Plantillas"})
    Copiar(construido + u'/' + QString::fromLatin1(d), carpeta + u'/' + QString::fromLatin1(d));
  QDir(carpeta).mkpath(QStringLiteral("Sol·licituds"));
  QDir(carpeta).mkpath(QStringLiteral("PDF"));
  qputenv("VORDA_HOME", QFile::encodeName(carpeta));
  OlvidarCarpetaPrograma();
  GuionDialogos guion;
  EstablecerComprobadorVisorPDF([](QString& ruta) {
    ruta = QStringLiteral("acrobat");
    return 0;
  });
  EstablecerAbridorDirecciones([](const QUrl&) { return true; });

  const QString nombre = QStringLiteral("Completa");
  CrearFicheroSolicitud(nombre);
  {
    std::unique_ptr<TFZEK> f(CrearFZEK());
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->CargarSolicitud(nombre);
    test::RellenarFormulario(*f, 5);
    for (int e = 1; e <= 3; ++e) test::AgregarEmpresa(*f, e, 5);
    f->GuardarSolicitud();
  }
  std::unique_ptr<TFZEK> f(CrearFZEK());
  f->setAttribute(Qt::WA_DeleteOnClose, false);
  f->CargarSolicitud(nombre);

  qint64 documento = -1, borrador = -1;
  int paginas = 0;
  for (int i = 0; i < veces; ++i) {
    QElapsedTimer t;
    t.start();
    std::unique_ptr<TXMLGELTOS> d(f->GenerarImpreso(true, QString()));
    const qint64 a = t.elapsed();
    if (documento < 0 || a < documento) documento = a;
    paginas = d->numDocumentos();
    t.restart();
    f->GenerarPDF(true, nullptr);
    const qint64 b = t.elapsed();
    if (!guion.Mensajes().isEmpty()) {
      std::fprintf(stderr, "%s\n", qPrintable(guion.Mensajes().first().texto));
      return 1;
    }
    if (borrador < 0 || b < borrador) borrador = b;
  }
  std::printf("document %lld draft %lld pages %d\n", static_cast<long long>(documento),
              static_cast<long long>(borrador), paginas);
  return 0;
}
