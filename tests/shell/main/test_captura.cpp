/*
 * Draws the main window and its small dialogs into image files, for a person to look at. Each test
 * is driven by an environment variable that names the output, and skips when it is empty. The
 * first test hosts a sample application window with fields and a grid, docks the error panel with
 * two rows and grabs the whole window. The second shows the dialogs one after another, and grabs
 * the modal Acrobat notice from a scripted handler.
 */
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "Ayudas.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/docking/DockPanel.h"
#include "shell/UAccionesPendientes.h"
#include "shell/UFErrores.h"
#include "shell/UAcrobat.h"
#include "shell/UAjudaWeb.h"
#include "shell/UFPrincipal.h"
#include "shell/UFsensecodi.h"
#include "shell/UQuant.h"
#include "shell/USalir.h"
#include "shell/Uimprimir.h"
#include "shell/document/FicheroDatos.h"

using namespace vorda;
using namespace vorda::test;

namespace {

// A window with a few pages of fields and a grid, as an application form shows them.
class TVentanaMuestra : public TFSolicitud {
 public:
  explicit TVentanaMuestra(const QString& nombre) {
    FijarIdioma(1);
    auto* l = new QVBoxLayout(this);
    auto* paginas = Componentes().Agregar(new QTabWidget(this), "paginas");
    l->addWidget(paginas);
    auto* p1 = new QWidget;
    paginas->addTab(p1, "Dades del sol·licitant");
    paginas->addTab(new QWidget, "Projecte");
    paginas->addTab(new QWidget, "Pressupost");
    paginas->addTab(new QWidget, "Memòria");
    auto* f = new QFormLayout;
    // Registers the field under its component name and adds it to the form as a labelled row; the
    // literals are UTF-8, hence fromUtf8.
    auto camp = [&](const char* nom, const char* etiqueta, const char* valor) {
      auto* e = Componentes().Agregar(new TPBEditEx(p1), nom);
      e->setText(QString::fromUtf8(valor));
      f->addRow(QString::fromUtf8(etiqueta), e);
    };
    camp("solemp", "Raó social:", "Tallers Mecànics del Vallès, SL");
    camp("solnif", "NIF:", "B12345674");
    camp("dadesdirecc", "Adreça:", "Carrer de la Indústria, 24");
    camp("dadescp", "Codi postal:", "08208");
    camp("dadesmunici", "Municipi:", "Sabadell");
    auto* memo = Componentes().Agregar(new TMemoEx(p1), "projdescrip");
    memo->setPlainText("Desenvolupament d'un sistema de control adaptatiu per a línies de "
                       "mecanitzat amb visió artificial.");
    memo->setMaximumHeight(70);
    f->addRow("Descripció:", memo);
    auto* g = Componentes().Agregar(new TStringAlignGrid(p1, 4, 3), "per");
    const QStringList cap = {"Nom", "Càrrec", "Hores", "Cost/hora"};
    // Row 0 holds the captions; the two people go in rows 1 and 2 of the grid of 4 columns by 3
    // rows.
    for (int c = 0; c < 4; ++c) g->setCells(c, 0, cap[c]);
    const QStringList f1 = {"Anna Puig Serra", "Cap de projecte", "1.200", "45,00"};
    const QStringList f2 = {"Jordi Martí Vila", "Enginyer", "900", "38,50"};
    for (int c = 0; c < 4; ++c) {
      g->setCells(c, 1, f1[c]);
      g->setCells(c, 2, f2[c]);
      // Columns 0 and 1 get 160 and columns 2 and 3 get 80, 480 in all.
      g->setColWidths(c, c < 2 ? 160 : 80);
    }
    auto* caixa = new QGroupBox("Personal del projecte");
    auto* lc = new QVBoxLayout(caixa);
    // Adding the grid to this layout moves it from p1 into the group box.
    lc->addWidget(g);
    auto* lp = new QVBoxLayout(p1);
    lp->addLayout(f);
    // The stretch of 1 gives the spare height to the grid's box, not to the form.
    lp->addWidget(caixa, 1);
    codigo = new QLabel(this);
    setEtiquetaCodigo(codigo);
    setPaginaPrincipal(paginas);
    // Loading waits until the components are registered and the code label and main page are set.
    CargarSolicitud(nombre);
    resize(760, 520);
  }
  void GuardarSolicitud() override {}
  bool SinCambios() override { return true; }
  QLabel* codigo;
};

}  // namespace

// Not a check: with VORDA_CAPTURA=<file.png>, draws the main window with an application
// open and the error panel docked, for a look at the result.
TEST(Captura, MainWindowWithAnApplicationOpen) {
  const QString salida = qEnvironmentVariable("VORDA_CAPTURA");
  if (salida.isEmpty()) GTEST_SKIP() << "VORDA_CAPTURA not set";
  Programa programa(true, true);
  GuionDialogos guion;
  // An empty hook keeps the first activation from opening the modal list of applications over the
  // picture.
  AccionesPendientes().mostrarListaSolicitudes = [](QWidget*) {};
  {
    // The inner block destroys the window before the hooks are cleared below.
    TFPrincipal w;
    w.setGeometry(QGuiApplication::primaryScreen()->geometry());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    CrearFicheroSolicitud("Tallers Valles");
    auto* v = new TVentanaMuestra("Tallers Valles");
    AlojarVentanaSolicitud(v);
    // The hosted form's parent is its MDI frame, and it is the frame that has to be moved.
    auto* sub = qobject_cast<QMdiSubWindow*>(v->parentWidget());
    sub->move(20, 16);
    TFErrores* e = w.Errores();
    e->Limpiar();
    e->AgregarError("Tallers Valles", "El camp \"Telèfon\" no pot estar buit.", "dadestel1");
    e->AgregarError("Tallers Valles", "El camp \"Data d'inici\" no pot estar buit.", "dginiral");
    e->ManualDock(w.DockPanel3);
    e->MakeVisible(true);
    DockHandler()->UpdateLayout();
    // At least 400 ms (20 rounds of 20 ms) for docking, layout and painting to settle before the
    // grab.
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(20);
    }
    ASSERT_TRUE(w.grab().save(salida));
  }
  AccionesPendientes() = {};
}

// With VORDA_CAPTURA_DIALOGOS=<folder>, draws each small dialog into that folder.
TEST(Captura, SmallDialogs) {
  const QString carpeta = qEnvironmentVariable("VORDA_CAPTURA_DIALOGOS");
  if (carpeta.isEmpty()) GTEST_SKIP() << "VORDA_CAPTURA_DIALOGOS not set";
  Programa programa(true, true);
  // Shows a dialog without a modal loop, gives it at least 200 ms to paint, saves it as
  // <nombre>.png and hides it. A failed save is reported but does not stop the remaining dialogs.
  auto guardar = [&](QWidget& d, const char* nombre) {
    d.show();
    for (int i = 0; i < 10; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(20);
    }
    EXPECT_TRUE(d.grab().save(carpeta + "/" + nombre + ".png"));
    d.hide();
  };
  TFimprimir imprimir;
  guardar(imprimir, "imprimir");
  TFSalir salir;
  guardar(salir, "salir");
  TFQuant quant;
  guardar(quant, "quant");
  TFsensecodi sensecodi;
  guardar(sensecodi, "sensecodi");
  TFAjudaWeb ayuda;
  ayuda.CargarAyuda(1);
  guardar(ayuda, "ajuda");
  GuionDialogos guion;
  // Queued before the call below, because that notice runs modally and can be drawn only while it
  // is open.
  guion.AlDialogo([&](QDialog& d) { EXPECT_TRUE(d.grab().save(carpeta + "/acrobat.png")); });
  QString ruta, version;
  TFAcrobat::ComprobarAcrobat(ruta, version, TLectorRegistro{});
}
