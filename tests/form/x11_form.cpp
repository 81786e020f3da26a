// The application form on a real X server: what the user sees of it.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "form/UZEK.h"
#include "foundation/components/UDialogos.h"
#include "shell/document/FicheroDatos.h"
#include "support/TestSupport.h"
#include "support/X11.h"

using namespace vorda;

namespace {

// At 1280 pixels every sub-page of "Pressupost i desglossaments sol·licitant" is seen at
// once: no tab lies past the end of the bar, and the captions stay whole.
TEST(FormularioX11, BudgetSubPagesAllShowAt1280) {
  VORDA_REQUIERE_X11();
  test::ProgramFolder programa;
  GuionDialogos guion;
  CrearFicheroSolicitud(QStringLiteral("Prova"));
  std::unique_ptr<TFZEK> f(CrearFZEK());
  f->setAttribute(Qt::WA_DeleteOnClose, false);
  f->CargarSolicitud(QStringLiteral("Prova"));
  f->setGeometry(0, 0, 1280, 720);
  ASSERT_TRUE(test::x11::Activar(f.get()));
  auto* paginas = f->findChild<QTabWidget*>(QStringLiteral("AdvPageControl1"));
  QWidget* pagina = f->findChild<QWidget*>(QStringLiteral("pagina4a"));
  ASSERT_TRUE(paginas && pagina);
  auto* sub = pagina->findChild<QTabWidget*>(QStringLiteral("AdvPageControl2"));
  ASSERT_TRUE(sub);
  paginas->setCurrentWidget(pagina);
  QTest::qWait(50);
  QTabBar* barra = sub->tabBar();
  int visibles = 0;
  for (int i = 0; i < barra->count(); ++i) {
    if (!barra->isTabVisible(i)) continue;
    ++visibles;
    EXPECT_LE(barra->tabRect(i).right(), barra->width() - 1) << barra->tabText(i).toStdString();
    EXPECT_GE(barra->tabRect(i).left(), 0) << barra->tabText(i).toStdString();
  }
  EXPECT_EQ(visibles, 5);
  EXPECT_EQ(barra->tabText(sub->indexOf(sub->findChild<QWidget*>(QStringLiteral("AdvTabSheet5")))),
            QString::fromUtf8("Desglos. despeses gestió (personal)/Despeses auditoria "));
  test::x11::Guardar(test::x11::Captura(f.get()), "pressupost-1280");
}

}  // namespace
