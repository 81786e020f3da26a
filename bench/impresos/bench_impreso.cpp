// Prints of a full application end to end, each from the main window's menu action to the
// PDF on disk: every field and grid filled (5 rows each), 3 companies with staff.
//   - the draft ("Imprimir Esborrany"): the print document built from the templates and
//     turned into the PDF by the converter;
//   - the final print ("Imprimir") of the same application with a code and a project memory
//     of 15 MB (a real PDF, at the size limit) that travels inside it.
// Prints the best of N runs in ms:
//   bench_impreso <program folder of the build> [runs]
//     ->  "document <ms> draft <ms> pages <n> final <ms> memory <bytes> final-pdf <bytes>"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <memory>

#include "exchange/print/UTXMLGELTOS.h"
#include "form/UZEK.h"
#include "form/UZEKCodigo.h"
#include "form/UZEKImpresos.h"
#include "form/UZEKMemoria.h"
#include "foundation/UProgramFolder.h"
#include "foundation/components/UDialogos.h"
#include "shell/UAccionesPendientes.h"
#include "shell/UFJava.h"
#include "shell/UFPrincipal.h"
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

void Procesar() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A one-page PDF of `bytes` bytes: the page shows a grey image whose samples are random,
// as the photographs and scans of a real memory are (they do not compress further).
bool EscribirMemoria(const QString& ruta, qint64 bytes) {
  QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
  QList<qsizetype> objetos;
  auto objeto = [&](const QByteArray& cuerpo) {
    objetos << pdf.size();
    pdf += QByteArray::number(objetos.size()) + " 0 obj\n" + cuerpo + "\nendobj\n";
  };
  objeto("<< /Type /Catalog /Pages 2 0 R >>");
  objeto("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  objeto("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /XObject << /Im1 5 0 R >> >> "
         "/Contents 4 0 R >>");
  const QByteArray dibujo = "q 595 0 0 842 0 0 cm /Im1 Do Q";
  objeto("<< /Length " + QByteArray::number(dibujo.size()) + " >>\nstream\n" + dibujo + "\nendstream");
  // What is left for the image's samples, the rest of the file taken off.
  const qint64 lado = 1000;
  const qint64 muestras = bytes - pdf.size() - 400;
  const qint64 alto = muestras / lado;
  QByteArray datos(alto * lado, Qt::Uninitialized);
  QRandomGenerator azar(2018);
  azar.fillRange(reinterpret_cast<quint32*>(datos.data()), datos.size() / 4);
  objeto("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(lado) + " /Height " +
         QByteArray::number(alto) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " +
         QByteArray::number(datos.size()) + " >>\nstream\n" + datos + "\nendstream");
  const qsizetype xref = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
  for (qsizetype o : objetos) pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  // Padded with a comment to the size asked for.
  if (pdf.size() < bytes) pdf.insert(pdf.indexOf("xref\n"), "%" + QByteArray(bytes - pdf.size() - 2, ' ') + "\n");
  QFile f(ruta);
  return f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size();
}

// The best time of the runs of an action of the main window that must leave `salida`.
qint64 Medir(QAction* accion, const QString& salida, int veces, GuionDialogos& guion, bool aviso) {
  qint64 mejor = -1;
  for (int i = 0; i < veces; ++i) {
    QFile::remove(salida);
    if (aviso) guion.AlDialogo(QDialog::Accepted);  // "Informació Important"
    QElapsedTimer t;
    t.start();
    accion->trigger();
    const qint64 ms = t.elapsed();
    if (!guion.Mensajes().isEmpty() || !QFileInfo(salida).isFile() || QFileInfo(salida).size() == 0) {
      std::fprintf(stderr, "no PDF at %s: %s\n", qPrintable(salida),
                   guion.Mensajes().isEmpty() ? "" : qPrintable(guion.Mensajes().first().texto));
      return -1;
    }
    if (mejor < 0 || ms < mejor) mejor = ms;
  }
  return mejor;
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
  for (const char* d : {"java", "Plantillas", "Llistats"})
    Copiar(construido + u'/' + QString::fromLatin1(d), carpeta + u'/' + QString::fromLatin1(d));
  QFile::copy(construido + QStringLiteral("/conf.bd"), carpeta + QStringLiteral("/conf.bd"));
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

  // The application, filled once and saved; then opened from the main window.
  const QString nombre = QStringLiteral("Completa");
  CrearFicheroSolicitud(nombre);
  {
    std::unique_ptr<TFZEK> f(CrearFZEK());
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->CargarSolicitud(nombre);
    test::RellenarFormulario(*f, 5);
    test::ImportesValidos(*f);
    // Numbers where the final print reckons the staff's dedication.
    for (int r = 1; r <= 5; ++r) {
      f->Rejilla(QStringLiteral("per"))->setCells(3, r, QStringLiteral("1000"));
      for (const char* g : {"dpc", "dpcp"}) f->Rejilla(QString::fromLatin1(g))->setCells(4, r, QStringLiteral("100"));
    }
    f->Edit(QStringLiteral("projdurada"))->setText(QStringLiteral("2"));
    f->Edit(QStringLiteral("dadgnemp"))->setText(QStringLiteral("0"));
    for (int e = 1; e <= 3; ++e) test::AgregarEmpresa(*f, e, 5);
    f->GuardarSolicitud();
  }
  AccionesPendientes().mostrarListaSolicitudes = [](QWidget*) {};
  InstalarFormularioSolicitud();
  TFPrincipal principal;
  principal.show();
  Procesar();
  auto* f = qobject_cast<TFZEK*>(AbrirSolicitud(nombre));
  if (!f) return 1;
  Procesar();

  qint64 documento = -1;
  int paginas = 0;
  for (int i = 0; i < veces; ++i) {
    QElapsedTimer t;
    t.start();
    std::unique_ptr<TXMLGELTOS> d(f->GenerarImpreso(true, QString()));
    const qint64 a = t.elapsed();
    if (documento < 0 || a < documento) documento = a;
    paginas = d->numDocumentos();
  }
  const qint64 borrador = Medir(principal.Borrador, SalidaImpreso(nombre, true), veces, guion, false);
  if (borrador < 0) return 1;

  // The final print: a code, and the memory at the size limit in the work folder.
  const QString memoria = RutaCarpetaSolicitud(nombre) + QStringLiteral("Memoria.pdf");
  if (!EscribirMemoria(memoria, zek::memoria::kTamanoMaximo) || !zek::memoria::EsPDFValido(memoria)) {
    std::fprintf(stderr, "the memory PDF is not valid\n");
    return 1;
  }
  f->Edit(QStringLiteral("ruta"))->setText(QStringLiteral("Memoria.pdf"));
  f->Raiz().Cabecera().SetEstado(QStringLiteral("Presentada"));
  f->Raiz().Cabecera().SetCodigoKESTA(QStringLiteral("000123"));
  f->setEstado(QStringLiteral("Presentada"));
  MostrarCodigoRegistro(*f, QStringLiteral("000123"));
  f->GuardarSolicitud();
  const QString salidaFinal = SalidaImpreso(nombre, false);
  const qint64 final = Medir(principal.Imprimir, salidaFinal, veces, guion, true);
  if (final < 0) return 1;
  std::printf("document %lld draft %lld pages %d final %lld memory %lld final-pdf %lld\n",
              static_cast<long long>(documento), static_cast<long long>(borrador), paginas,
              static_cast<long long>(final), static_cast<long long>(QFileInfo(memoria).size()),
              static_cast<long long>(QFileInfo(salidaFinal).size()));
  return 0;
}
