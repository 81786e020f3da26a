// The application form on a real X server: what the user sees of it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "form/UZEK.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/PBEditEx.h"
#include "shell/document/UFControles.h"
#include "foundation/components/UDialogos.h"
#include "shell/document/FicheroDatos.h"
#include "support/TestSupport.h"
#include "support/X11.h"

using namespace vorda;

namespace {

// The form opened on the application "Prova", 1280 pixels wide.
std::unique_ptr<TFZEK> AbrirFormulario(int alto) {
  std::unique_ptr<TFZEK> f(CrearFZEK());
  f->setAttribute(Qt::WA_DeleteOnClose, false);
  f->CargarSolicitud(QStringLiteral("Prova"));
  f->setGeometry(0, 0, 1280, alto);
  return f;
}

// At 1280 pixels every sub-page of "Pressupost i desglossaments sol·licitant" is seen at
// once: no tab lies past the end of the bar, and the captions stay whole.
TEST(FormularioX11, BudgetSubPagesAllShowAt1280) {
  VORDA_REQUIERE_X11();
  test::ProgramFolder programa;
  GuionDialogos guion;
  CrearFicheroSolicitud(QStringLiteral("Prova"));
  auto f = AbrirFormulario(720);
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

// A presented application as the user sees it: the code on the first page with its
// barcode, read back from the screen; typing into a locked field does nothing; after
// "Editar" the field takes what is typed.
TEST(FormularioX11, PresentedApplicationShowsItsCodeAndOpensForEdit) {
  VORDA_REQUIERE_X11();
  test::ProgramFolder programa;
  GuionDialogos guion;
  CrearFicheroSolicitud(QStringLiteral("Prova"));
  {
    TDocumentoSolicitud d = LeerFicheroSolicitud(QStringLiteral("Prova"));
    d.Solicitud().Cabecera().SetEstado(QStringLiteral("Presentada"));
    d.Solicitud().Cabecera().SetCodigoKESTA(QStringLiteral("4321"));
    EscribirFicheroSolicitud(d, QStringLiteral("Prova"));
  }
  auto f = AbrirFormulario(800);
  ASSERT_TRUE(test::x11::Activar(f.get()));
  QTest::qWait(100);
  auto* img = f->findChild<QLabel*>(QStringLiteral("IcodKESTA_S_1"));
  ASSERT_TRUE(img && img->isVisible());
  test::x11::Guardar(test::x11::Captura(f.get()), "codi-presentada");
  const QString lector = QStandardPaths::findExecutable(QStringLiteral("ZXingReader"));
  if (!lector.isEmpty()) {
    QTemporaryDir tmp;
    const QString png = tmp.filePath("pantalla.png");
    ASSERT_TRUE(test::x11::Captura(img).save(png, "PNG"));
    QProcess p;
    p.start(lector, {"-format", "Code128", "-bytes", png});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("QMX18-4321"));
  }
  TPBEditEx* proyecto = f->Edit(QStringLiteral("solproject"));
  test::x11::Clic(proyecto);
  test::x11::Escribir(QStringLiteral("abc"));
  EXPECT_TRUE(proyecto->text().isEmpty());
  qobject_cast<QAbstractButton*>(f->Componente(QStringLiteral("Bteditar")))->click();
  QTest::qWait(100);
  EXPECT_FALSE(img->isVisible());
  test::x11::Clic(proyecto);
  test::x11::Escribir(QStringLiteral("abc"));
  EXPECT_FALSE(proyecto->text().isEmpty());
  test::x11::Guardar(test::x11::Captura(f.get()), "codi-editar");
}

}  // namespace

namespace {

struct PanelX11 : QObject, IListaErrores {
  QList<QPair<QString, QPointer<QWidget>>> filas;
  void AgregarError(const QString&, const QString& m, QWidget* c, int) override { filas << qMakePair(m, QPointer<QWidget>(c)); }
  QString Idioma() const override { return QStringLiteral("cat"); }
  bool Visible() const override { return false; }
  void Ocultar() override {}
};

// As a user: validate an empty application, go to the first fault, type bad values into
// a tax number, an amount, a day and a year with the keys X sends.
TEST(FormularioX11, ValidarIrAlErrorYTeclearValoresMalos) {
  VORDA_REQUIERE_X11();
  test::ProgramFolder programa;
  ASSERT_TRUE(QFile::copy(test::BuiltProgramFolder() + QStringLiteral("libFalcor_ca.so"),
                          programa.file(QStringLiteral("libFalcor_ca.so"))));
  GuionDialogos guion;
  PanelX11 panel;
  FijarListaErrores(&panel);
  CrearFicheroSolicitud(QStringLiteral("Prova"));
  auto f = AbrirFormulario(900);
  ASSERT_TRUE(test::x11::Activar(f.get()));
  f->ValidarSolicitud();
  ASSERT_FALSE(panel.filas.isEmpty());
  EXPECT_EQ(panel.filas.first().first, QStringLiteral("El camp \"DNI del sol·licitant\" no pot estar buit."));
  // The memory fault leads to its page's button.
  for (const auto& [m, c] : panel.filas)
    if (m.startsWith(QStringLiteral("El camp \"adjuntar memòria\""))) {
      f->IrAControl(c);
      QTest::qWait(100);
      EXPECT_TRUE(c->isVisible());
      test::x11::Guardar(test::x11::Captura(f.get()), "validar-memoria");
    }
  QWidget* dni = panel.filas.first().second;
  f->IrAControl(dni);
  QTest::qWait(100);
  EXPECT_EQ(QApplication::focusWidget(), dni);
  struct Caso {
    const char* campo;
    const char* tecleado;
    const char* queda;
  } casos[] = {{"soldni", "12345678A", ""}, {"importremuneracio", "12a,5,3x", "12,53"},
               {"soldiaf", "45", ""}, {"dadesexertanc", "2030", ""}};
  for (const Caso& c : casos) {
    auto* e = f->Edit(QString::fromLatin1(c.campo));
    f->IrAControl(e);
    QTest::qWait(50);
    guion.Responder(QMessageBox::Ok);
    const qsizetype antes = guion.Mensajes().size();
    test::x11::Escribir(QString::fromLatin1(c.tecleado));
    QTest::qWait(50);
    test::x11::Guardar(test::x11::Captura(f.get()), QStringLiteral("teclear-") + QString::fromLatin1(c.campo));
    test::x11::Teclas({"Tab"});
    QTest::qWait(150);
    EXPECT_EQ(e->text(), QString::fromLatin1(c.queda)) << c.campo;
    EXPECT_EQ(guion.Mensajes().size() - antes, QString::fromLatin1(c.queda).isEmpty() ? 1 : 0) << c.campo;
  }
  FijarListaErrores(nullptr);
}

TEST(FormularioX11, LaRuedaSobreElDesplegableDeLaPrimeraPaginaNoLoCambia) {
  VORDA_REQUIERE_X11();
  test::ProgramFolder programa;
  GuionDialogos guion;
  CrearFicheroSolicitud(QStringLiteral("Prova"));
  auto f = AbrirFormulario(500);
  ASSERT_TRUE(test::x11::Activar(f.get()));
  auto* combo = qobject_cast<TComboBoxExt*>(f->Componente(QStringLiteral("dadesmida")));
  auto* sc1 = qobject_cast<QScrollArea*>(f->Componente(QStringLiteral("sc1")));
  ASSERT_TRUE(combo && sc1);
  ASSERT_GT(sc1->verticalScrollBar()->maximum(), 0);
  combo->setCurrentIndex(2);
  // The wheel over the combo box, first with the focus in an edit, then in the combo box.
  f->Edit(QStringLiteral("solnif"))->setFocus();
  QTest::qWait(50);
  test::x11::Rueda(combo, 3);
  EXPECT_EQ(combo->currentIndex(), 2);
  test::x11::Rueda(combo, -3);
  EXPECT_EQ(combo->currentIndex(), 2);
  combo->setFocus();
  QTest::qWait(50);
  const int arriba = sc1->verticalScrollBar()->value();
  test::x11::Rueda(sc1->viewport(), 3, QPoint(20, 20));
  EXPECT_EQ(sc1->verticalScrollBar()->value(), arriba);
  EXPECT_EQ(combo->currentIndex(), 2);
  // The focus elsewhere, the page itself scrolls.
  f->Edit(QStringLiteral("solnif"))->setFocus();
  QTest::qWait(50);
  test::x11::Rueda(sc1->viewport(), 3, QPoint(20, 20));
  EXPECT_GT(sc1->verticalScrollBar()->value(), arriba);
  test::x11::Guardar(test::x11::Captura(f.get()), "rueda-sc1");
}

// A form field's help opens on entering it empty, in a window of its own with no owner;
// once it is closed with a key, what is typed next reaches the field and the field's
// rule rewrites the date on leaving it.
TEST(FormularioX11, TecleoTrasCerrarLaAyudaDeUnCampo) {
  VORDA_REQUIERE_X11();
  test::ProgramFolder programa;
  ASSERT_TRUE(QDir().mkpath(programa.file(QStringLiteral("Ajuda"))));
  {
    QFile h(programa.file(QStringLiteral("Ajuda/ajuda23.html")));
    ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    h.write("<h1>Data d'inici</h1>");
  }
  auto guion = std::make_unique<GuionDialogos>();
  CrearFicheroSolicitud(QStringLiteral("Prova"));
  auto f = AbrirFormulario(900);
  ASSERT_TRUE(test::x11::Activar(f.get()));
  guion.reset();  // the help really runs modally
  auto* e = f->Edit(QStringLiteral("dginiral"));
  ASSERT_TRUE(e);
  int vistas = 0;
  test::x11::TeclaAlModal(QStringLiteral("TFAyuda00"), QStringLiteral("Return"), &vistas);
  f->IrAControl(e);
  QTest::qWait(100);
  guion = std::make_unique<GuionDialogos>();
  ASSERT_EQ(vistas, 1);
  EXPECT_TRUE(QTest::qWaitForWindowActive(f.get(), 3000));
  EXPECT_EQ(QApplication::focusWidget(), e);
  test::x11::Escribir(QStringLiteral("1/2/2018"));
  EXPECT_EQ(e->text(), QStringLiteral("1/2/2018"));
  test::x11::Teclas({QStringLiteral("Tab")});
  EXPECT_EQ(e->text(), QStringLiteral("01/02/2018"));
  EXPECT_NE(QApplication::focusWidget(), e);
  EXPECT_TRUE(guion->Mensajes().isEmpty());
}

}  // namespace

namespace {

// The wait window of a print or an attachment takes the form's window out of use while it
// runs; when it comes down, the keys the user types reach the field again (with no window
// manager to give the keyboard back, they used to go nowhere).
TEST(FormularioX11, TrasLaVentanaDeEsperaLasTeclasLleganAlCampo) {
  VORDA_REQUIERE_X11();
  test::ProgramFolder programa;
  GuionDialogos guion;
  CrearFicheroSolicitud(QStringLiteral("Prova"));
  auto f = AbrirFormulario(500);
  ASSERT_TRUE(test::x11::Activar(f.get()));
  TPBEditEx* campo = f->Edit(QStringLiteral("solproject"));
  ASSERT_TRUE(campo);
  test::x11::Clic(campo);
  ASSERT_TRUE(campo->hasFocus());
  f->MostrarEspera(QStringLiteral("Generant PDF"));
  QTest::qWait(300);
  f->OcultarEspera();
  QTest::qWait(100);
  test::x11::Escribir(QStringLiteral("abc"));
  EXPECT_EQ(campo->text(), QStringLiteral("abc"));
}

}  // namespace
