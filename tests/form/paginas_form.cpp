// Pictures of every page of the application form and of its participant frame, filled
// with data: form_paginas <output folder>. Run under a display (e.g. Xvfb).
#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "form/UCatalogoZEK.h"
#include "form/UZEK.h"
#include "foundation/UProgramFolder.h"
#include "foundation/components/UDialogos.h"
#include "shell/document/FicheroDatos.h"
#include "tests/form/Relleno.h"

using namespace vorda;

namespace {
// Selects the tab page and every page control above it.
void Seleccionar(QWidget* pagina) {
  // Qt keeps a tab page inside an internal stacked widget, so the tab control is the page's
  // grandparent; that is why the cast looks at the parent of p. The walk goes on to the top
  // window, so nested tab controls are each switched to the branch that holds the page.
  for (QWidget* w = pagina; w; w = w->parentWidget()) {
    QWidget* p = w->parentWidget();
    if (!p) break;
    if (auto* t = qobject_cast<QTabWidget*>(p->parentWidget())) t->setCurrentWidget(w);
  }
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString salida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("form-pages");
  QDir().mkpath(salida);
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("Sol·licituds"));
  qputenv("VORDA_HOME", QFile::encodeName(dir.path()));
  OlvidarCarpetaPrograma();
  GuionDialogos guion;
  CrearFicheroSolicitud(QStringLiteral("Exemple"));
  TFZEK* f = CrearFZEK();
  f->CargarSolicitud(QStringLiteral("Exemple"));
  test::RellenarFormulario(*f, 3);
  test::AgregarEmpresa(*f, 7, 2);
  test::AgregarEmpresa(*f, 8, 2);
  // Saved and loaded again, so the pictures show what came back from the file rather than what the
  // fillers typed.
  f->GuardarSolicitud();
  f->CargarSolicitud(QStringLiteral("Exemple"));
  f->resize(1580, 960);
  f->show();
  QTest::qWait(50);
  int n = 0;
  auto foto = [&](const QString& nombre, QWidget* pagina, QScrollArea* caja) {
    Seleccionar(pagina);
    // The wait runs the event loop, so layout and painting settle before the grab.
    QTest::qWait(30);
    QPixmap ventana = f->grab();
    ventana.save(QStringLiteral("%1/%2_%3.png").arg(salida).arg(++n, 2, 10, QChar(u'0')).arg(nombre));
    // A page taller than its visible area gets a second picture of the whole scrolled content. It
    // reuses n, raised once above, so page 3 gives 03_name.png and 03_name_sencera.png.
    if (caja && caja->widget()->height() > caja->viewport()->height())
      caja->widget()->grab().save(
          QStringLiteral("%1/%2_%3_sencera.png").arg(salida).arg(n, 2, 10, QChar(u'0')).arg(nombre));
  };
  for (const zek::Pagina& p : zek::CatalogoFormulario().paginas) {
    if (p.contenedor.startsWith(u'=')) continue;
    zek::MostrarTab(f->Paginas(), p.nombre, true);  // pages never shown too, for the picture
    QWidget* w = f->Paginas().paginas.value(p.nombre);
    // The scroll box is looked up by the part of the container before the first plus sign, or by
    // the whole text when there is none.
    foto(p.nombre, w, f->Paginas().cajas.value(p.contenedor.section(u'+', 0, 0)));
  }
  QWidget* p5 = f->Paginas().paginas.value(QStringLiteral("pagina5"));
  for (const zek::Pagina& p : zek::CatalogoMarco().paginas) {
    f->Frame()->MostrarPagina(p.nombre, true);
    Seleccionar(p5);
    QWidget* w = f->Frame()->Paginas().paginas.value(p.nombre);
    Seleccionar(w);
    foto(QStringLiteral("empresa_") + p.nombre, w, f->Frame()->Paginas().cajas.value(p.contenedor));
  }
  guion.Responder(QMessageBox::No);
  // With deletion on close switched off, the delete below is the one that frees the form.
  f->setAttribute(Qt::WA_DeleteOnClose, false);
  f->close();
  delete f;
  return 0;
}
