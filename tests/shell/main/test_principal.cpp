/*
 * Drives the main window through its actions and checks what reaches the user, the active
 * application window and the configuration. The Principal fixture builds a temporary program
 * folder, scripts the dialogs, replaces the list of applications with a counter, and waits until
 * the window is active before a test starts. Tests queue answers and dialog handlers in the order
 * the questions will come, trigger an action, call Procesar where events or deferred deletions
 * must be handled, and then read the recorded texts and the counters of TVentanaPrueba. The hooks
 * in AccionesPendientes are global, so TearDown clears them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <memory>

#include "Ayudas.h"
#include "foundation/UErrores.h"
#include "foundation/Uxmlini.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/AceptStatusBar.h"
#include "foundation/components/docking/DockPanel.h"
#include "foundation/validation/UMensajes.h"
#include "shell/UAccionesPendientes.h"
#include "shell/UAjudaWeb.h"
#include "shell/UFConfcentral.h"
#include "shell/UFErrores.h"
#include "shell/UFJava.h"
#include "shell/UFPrincipal.h"
#include "shell/UQuant.h"
#include "shell/Uimprimir.h"

using namespace vorda;
using namespace vorda::test;

namespace {

QStringList Textos(const GuionDialogos& g) {
  QStringList r;
  for (const auto& m : g.Mensajes()) r << m.texto;
  return r;
}

// Deferred deletions are sent explicitly because processEvents alone does not deliver them when no
// event loop is running. Three rounds let work posted by one round finish in the next; the checks
// that a closed window is gone depend on this.
void Procesar() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The main window on a temporary program folder, shown and active, with the list of
// applications replaced by a counter. The converter is there, so Java gives no notice.
class Principal : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the window is built and shown, since its first activation already calls this
    // hook.
    AccionesPendientes().mostrarListaSolicitudes = [this](QWidget*) { ++listas; };
    w = std::make_unique<TFPrincipal>();
    w->show();
    // The list opens on activation, not on showing, so the tests wait for the active state.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    Procesar();
    // Forgets what start-up recorded, so a test sees its own messages and dialogs alone.
    guion.LimpiarRegistro();
  }
  void TearDown() override {
    // The window goes first, while its hooks and program folder still exist; the events are then
    // run so its pending deletions finish inside this test.
    w.reset();
    Procesar();
    AccionesPendientes() = {};
    EstablecerAbridorDirecciones({});
  }

  TVentanaPrueba* Abrir(const QString& nombre) {
    TVentanaPrueba* v = AbrirVentana(nombre);
    Procesar();
    return v;
  }

  // Declared first and so built first: the folder and environment must be ready before SetUp
  // creates the window, and they outlast it.
  Programa programa{true, true};
  GuionDialogos guion;
  int listas = 0;
  std::unique_ptr<TFPrincipal> w;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Start

TEST_F(Principal, ShowsTheStatusBarMenusAndToolbars) {
  EXPECT_EQ(w->windowTitle(), "Sol·licitud al programa d'ajuts VORDA 2018");
  EXPECT_EQ(w->Panel0->text(), "VORDA 2018");
  EXPECT_EQ(w->Panel1->text(), "Versió: 1.0");
  EXPECT_TRUE(w->Panel0->isVisible());
  EXPECT_EQ(w->statusBar(), static_cast<QStatusBar*>(w->barra));
  EXPECT_EQ(w->Idioma(), 1);
  EXPECT_EQ(w->DockPanel3->Alineacion(), Qt::BottomDockWidgetArea);
  EXPECT_TRUE(w->Errores() != nullptr);
  EXPECT_FALSE(w->Errores()->Visible());

  // An empty string stands for a separator, as in the list built from the real menus below.
  const QList<QPair<QString, QStringList>> menus = {
      {"&Fitxer", {"&Nova", "&Panell de control", "&Desa", "&Surt"}},
      {"&Modificació", {"&Retallar", "C&opiar", "&Enganxar"}},
      {"&Sol·licitud",
       {"&Generar esborrany", "&Validar document", "&Obtenir Codi MIRVA", "&Editar", "",
        "&Imprimir Sol·licitud", "I&mprimir Errors"}},
      {"&Ajuda", {"&Funcionamet de l'aplicació", "&Web de MIRVA", "Configuració", "",
                  "&Quant a l'aplicació ..."}},
      {"F&inestra", {"&Trencada", "&Mosaic horitzontal", "M&osaic vertical"}},
  };
  const QList<QAction*> barra = w->Menu->actions();
  // Stops on a different count, because the loop indexes both lists together.
  ASSERT_EQ(barra.size(), menus.size());
  for (int i = 0; i < menus.size(); ++i) {
    EXPECT_EQ(barra[i]->text(), menus[i].first);
    QStringList items;
    for (QAction* a : barra[i]->menu()->actions()) items << (a->isSeparator() ? QString() : a->text());
    EXPECT_EQ(items, menus[i].second) << menus[i].first.toStdString();
  }
  EXPECT_EQ(w->EditCopy1->shortcut(), QKeySequence("Ctrl+C"));
  EXPECT_EQ(w->ConfigCentral->shortcut(), QKeySequence("Ctrl+G"));
  EXPECT_EQ(w->ConfigCentral->toolTip(), "Confi&guració");

  auto nombres = [](QToolBar* t) {
    QStringList r;
    for (QAction* a : t->actions()) r << a->objectName();
    return r;
  };
  EXPECT_EQ(nombres(w->MArchivo), QStringList({"Salir", "Nueva", "Panel", "Guardar"}));
  EXPECT_EQ(nombres(w->ActionToolBar1), QStringList({"EditPaste1", "EditCopy1", "EditCut1"}));
  EXPECT_EQ(nombres(w->MValidar), QStringList({"Validar", "Borrador"}));
  EXPECT_EQ(nombres(w->MImprimir), QStringList({"Action2", "Imprimir", "Action1", "Editar"}));
  EXPECT_EQ(nombres(w->Merrores), QStringList({"ConfigCentral"}));
  EXPECT_EQ(nombres(w->MVentana),
            QStringList({"WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1"}));
  EXPECT_FALSE(w->MAyuda->isVisible());
  EXPECT_EQ(w->MImprimir->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

  // Pointing at a button or a menu item leaves the status panels in place.
  for (QAction* a : w->findChildren<QAction*>()) {
    // Sends the status tip that hovering would send. A temporary message in a QStatusBar hides its
    // ordinary widgets, so the message must stay empty for the panels to remain visible.
    a->showStatusText(w.get());
    Procesar();
    EXPECT_TRUE(w->barra->currentMessage().isEmpty()) << a->objectName().toStdString();
    EXPECT_TRUE(w->Panel1->isVisible()) << a->objectName().toStdString();
  }

  // Nothing to arrange or reopen yet.
  EXPECT_FALSE(w->Editar->isEnabled());
  EXPECT_FALSE(w->WindowCascade1->isEnabled());
  EXPECT_FALSE(w->WindowTileVertical1->isEnabled());
}

TEST_F(Principal, FirstActivationOpensTheListOnce) {
  // The one call comes from SetUp, where the window became active for the first time.
  EXPECT_EQ(listas, 1);
  EXPECT_FALSE(w->PrimeraActivacion());
  // Another activation does not open it again.
  QWidget otra;
  otra.show();
  otra.activateWindow();
  // Activation is also set inside the application, so the change does not depend on the window
  // system granting activateWindow.
  QApplication::setActiveWindow(&otra);
  Procesar();
  w->activateWindow();
  QApplication::setActiveWindow(w.get());
  Procesar();
  EXPECT_EQ(listas, 1);
  // The action opens it on demand.
  w->Panel->trigger();
  // From 1 to 2: the action calls the list regardless of the first-activation flag.
  EXPECT_EQ(listas, 2);
}

// Without a hook, the first activation shows the list of applications modally (or,
// where the list is not built, its placeholder), once.
TEST(PrincipalArranque, FirstActivationShowsTheListOrItsPlaceholder) {
  Programa programa(true, true);
  GuionDialogos guion;
  QString lista;
  // The handler is queued in case a dialog comes; if the placeholder message appears instead it
  // goes unused, and the branches below accept either outcome.
  guion.AlDialogo([&](QDialog& d) {
    lista = d.objectName();
    EXPECT_TRUE(d.isVisible());
    d.reject();
  });
  TFPrincipal w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  Procesar();
  if (guion.Mensajes().isEmpty()) {
    EXPECT_EQ(guion.Dialogos().size(), 1);
    EXPECT_FALSE(lista.isEmpty());
  } else {
    EXPECT_EQ(Textos(guion), QStringList({TextoNoDisponible("Panell de control")}));
    EXPECT_EQ(guion.Mensajes().at(0).icono, QMessageBox::Information);
  }
}

TEST(PrincipalArranque, TheJavaFoundIsWrittenIntoTheConfiguration) {
  Programa programa(true);
  // The stored path must be empty beforehand, or the comparison below could pass without the
  // window having written anything.
  ASSERT_EQ(programa.ConfJava(), "");
  GuionDialogos guion;
  TFPrincipal w;
  // The window is never shown here: the search and the write happen in its constructor.
  EXPECT_EQ(programa.ConfJava(), programa.java);
  EXPECT_TRUE(guion.Mensajes().isEmpty()) << Textos(guion).join('|').toStdString();
}

TEST(PrincipalArranque, WithoutJavaOnlyAMissingConverterIsWorthTheNotice) {
  {
    Programa programa(false, false);
    GuionDialogos guion;
    TFPrincipal w;
    // With neither Java nor a converter, the constructor itself gives the notice, and the
    // configuration keeps its empty path.
    EXPECT_EQ(Textos(guion), QStringList({MensajeSinJava()}));
    EXPECT_EQ(programa.ConfJava(), "");
  }
  {
    Programa programa(false, true);
    GuionDialogos guion;
    TFPrincipal w;
    // With the converter present, the same lack of Java passes without a message.
    EXPECT_TRUE(guion.Mensajes().isEmpty());
    EXPECT_EQ(programa.ConfJava(), "");
  }
}

TEST_F(Principal, ConstantsForwardToTheProgramConstants) {
  EXPECT_EQ(TFPrincipal::ObtenerCarpetaAyuda(), "Ajuda/");
  EXPECT_EQ(TFPrincipal::ObtenerExtension(), ".kst");
  EXPECT_EQ(TFPrincipal::ObtenerAplicacion(), "QMX18");
  EXPECT_EQ(TFPrincipal::ObtenerProyecto(), "KESTA_2010");
  EXPECT_EQ(TFPrincipal::ObtenerFechaVersion(), "15/05/2018");
  EXPECT_EQ(TFPrincipal::ObtenerRutaSolicitudes(), programa.carpeta.file("Sol·licituds/"));
}

// ---------------------------------------------------------------------------------------
// Actions without an application window

TEST_F(Principal, ActionsThatNeedAWindowDoNothingWithoutOne) {
  for (QAction* a : {w->Guardar, w->Borrador, w->Validar, w->Action2, w->Editar, w->Imprimir,
                     w->Action1, w->WindowCascade1, w->WindowTileHorizontal1, w->WindowTileVertical1,
                     w->EditCut1, w->EditCopy1, w->EditPaste1}) {
    // Some of these actions are disabled while no window is open, and triggering a disabled action
    // does nothing. Enabling them makes sure the handler runs and copes with having no active
    // window.
    a->setEnabled(true);
    a->trigger();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << a->objectName().toStdString() << ": "
                                            << Textos(guion).join('|').toStdString();
    EXPECT_TRUE(guion.Dialogos().isEmpty()) << a->objectName().toStdString();
    // Cleared after each action so that a failure is blamed on the action that caused it.
    guion.LimpiarRegistro();
  }
  EXPECT_FALSE(w->Errores()->Visible());
}

TEST_F(Principal, FunctionsBuiltElsewhereGoThroughTheirHooks) {
  int nuevas = 0, configuraciones = 0;
  // The hook receives the main window itself, so a dialog opened from it can have that window as
  // parent.
  AccionesPendientes().nuevaSolicitud = [&](QWidget* p) { ++nuevas; EXPECT_EQ(p, w.get()); };
  AccionesPendientes().configuracionCentral = [&](QWidget*) { ++configuraciones; };
  w->Nueva->trigger();
  w->ConfigCentral->trigger();
  w->ConfigCentral->trigger();
  EXPECT_EQ(nuevas, 1);
  EXPECT_EQ(configuraciones, 2);
  EXPECT_TRUE(guion.Mensajes().isEmpty());
  EXPECT_TRUE(guion.Dialogos().isEmpty());
}

TEST_F(Principal, TheConfigurationPanelIsMadeForEachUseAndFreedAfter) {
  // QPointer becomes null when its object is destroyed, which lets the test see that each panel
  // was freed after its use.
  QList<QPointer<QDialog>> paneles;
  for (int i = 0; i < 2; ++i)
    guion.AlDialogo([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), "Panell de configuració");
      EXPECT_TRUE(dynamic_cast<TFConfcentral*>(&d) != nullptr);
      paneles << &d;
      d.reject();
    });
  w->ConfigCentral->trigger();
  w->ConfigCentral->trigger();
  ASSERT_EQ(paneles.size(), 2);
  EXPECT_TRUE(paneles[0].isNull());
  EXPECT_TRUE(paneles[1].isNull());
  EXPECT_TRUE(w->findChildren<TFConfcentral*>().isEmpty());
  EXPECT_TRUE(guion.Mensajes().isEmpty());
}

// Without a hook, "Nova" reaches the new-application dialog (or, where the list is not
// built, its placeholder): one dialog or one notice, nothing else.
TEST_F(Principal, NewReachesTheNewApplicationDialogOrItsPlaceholder) {
  // Queued for the dialog case; with the placeholder, the message is recorded and no dialog opens.
  guion.AlDialogo(QDialog::Rejected);
  w->Nueva->trigger();
  if (guion.Mensajes().isEmpty()) {
    EXPECT_EQ(guion.Dialogos().size(), 1);
  } else {
    EXPECT_EQ(Textos(guion), QStringList({TextoNoDisponible("Nova sol·licitud")}));
    EXPECT_TRUE(guion.Dialogos().isEmpty());
  }
}

TEST_F(Principal, HelpAboutAndPrintSettingsWindows) {
  QStringList ayuda;
  guion.AlDialogo([&](QDialog& d) {
    // The cast to a reference throws if another kind of dialog opens, so this also checks the
    // type.
    auto& a = dynamic_cast<TFAjudaWeb&>(d);
    ayuda << a.windowTitle() << a.Label5->text() << a.Label6->text()
          << a.web->document()->toPlainText();
    EXPECT_EQ(a.parentWidget(), nullptr);  // a window of its own
    // Clicks the real button in the dialog's toolbar instead of triggering the action, so the link
    // between the two is tested as well.
    QTest::mouseClick(a.ActionToolBar1->widgetForAction(a.Action1), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  w->Funcajuda->trigger();
  // Checked before indexing: the handler adds four texts, so another size means it did not run
  // exactly once.
  ASSERT_EQ(ayuda.size(), 4);
  EXPECT_EQ(ayuda[0], "Ajuda MIRVA 2018");
  EXPECT_EQ(ayuda[1], "AJUDA MIRVA 2018");
  EXPECT_EQ(ayuda[2], "Versión: 1.0");
  EXPECT_TRUE(ayuda[3].contains("Funcionament de l'aplicació")) << ayuda[3].left(200).toStdString();

  QString quant;
  guion.AlDialogo([&](QDialog& d) {
    quant = dynamic_cast<TFQuant&>(d).ParrafosMostrados().join('|');
    d.accept();
  });
  w->Acercade->trigger();
  // The separator would show if there were more than one paragraph; equality means the text is
  // shown as a single one.
  EXPECT_EQ(quant, TFQuant::Texto());

  QString titulo;
  guion.AlDialogo([&](QDialog& d) {
    titulo = d.windowTitle();
    EXPECT_TRUE(dynamic_cast<TFJava*>(&d) != nullptr);
  });
  w->Action3->trigger();
  EXPECT_EQ(titulo, "Configuració");
  EXPECT_EQ(guion.Dialogos(), QStringList({"Ajuda MIRVA 2018", "Quant a l'aplicació...", "Configuració"}));
  EXPECT_TRUE(guion.Errores().isEmpty()) << guion.Errores().join('|').toStdString();
}

TEST_F(Principal, TheWebActionOpensOnlyAConfiguredWebAddress) {
  QList<QUrl> abiertas;
  // Records the address and reports success, so no browser is started; TearDown removes this
  // opener again.
  EstablecerAbridorDirecciones([&](const QUrl& u) {
    abiertas << u;
    return true;
  });
  w->Web->trigger();
  EXPECT_TRUE(abiertas.isEmpty());
  EXPECT_EQ(Textos(guion), QStringList({"La configuració no indica l'adreça del web de MIRVA."}));

  // Rewrites the web address in the configuration on disk while the main window is open, so the
  // action has to read the file again at each use.
  auto configurar = [&](const QString& direccion) {
    ASSERT_TRUE(CambiarConfiguracion(
        [&](ini::TXMLIniType& raiz) {
          QDomElement d = raiz.Get_descargas().DOMElement();
          QDomElement web = d.firstChildElement("web");
          // The element is created when missing. Its old content is removed before the text is
          // added, so the second call replaces the first address instead of extending it.
          if (web.isNull()) web = d.appendChild(d.ownerDocument().createElement("web")).toElement();
          while (web.hasChildNodes()) web.removeChild(web.firstChild());
          web.appendChild(d.ownerDocument().createTextNode(direccion));
        },
        programa.carpeta.file("conf.bd")));
  };
  configurar("file:///etc/passwd");
  guion.LimpiarRegistro();
  w->Web->trigger();
  // An address with the file scheme is turned down with one message and never reaches the opener.
  EXPECT_TRUE(abiertas.isEmpty());
  EXPECT_EQ(guion.Mensajes().size(), 1);

  configurar("https://agencia.example/vorda");
  guion.LimpiarRegistro();
  w->Web->trigger();
  EXPECT_EQ(abiertas, QList<QUrl>({QUrl("https://agencia.example/vorda")}));
  EXPECT_TRUE(guion.Mensajes().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Actions on the active application window

TEST_F(Principal, SaveDraftAndValidateReachTheActiveWindow) {
  TVentanaPrueba* a = Abrir("primera");
  TVentanaPrueba* b = Abrir("segona");
  // The window opened last is the active one, so the next two actions must reach b and leave a
  // untouched.
  ASSERT_EQ(w->VentanaActiva(), b);
  w->Guardar->trigger();
  w->Borrador->trigger();
  EXPECT_EQ(b->guardados, 1);
  // true marks a draft.
  EXPECT_EQ(b->pdfs, QList<bool>({true}));
  EXPECT_EQ(a->guardados, 0);

  // The MDI area works with the frames around the windows, and a hosted window's parent is its
  // frame.
  w->Mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
  ASSERT_EQ(w->VentanaActiva(), a);
  w->Validar->trigger();
  EXPECT_EQ(a->validaciones, 1);
  EXPECT_EQ(Textos(guion), QStringList({"Les dades han estat validades amb èxit."}));
  EXPECT_FALSE(w->Errores()->Visible());

  // With errors: the panel docks at the bottom and shows; no message.
  guion.LimpiarRegistro();
  a->conErrores = true;
  w->Validar->trigger();
  Procesar();
  EXPECT_TRUE(guion.Mensajes().isEmpty());
  EXPECT_TRUE(w->Errores()->Visible());
  EXPECT_EQ(w->Errores()->HostDockSite(), w->DockPanel3);
  // The row is put together from the severity, the text given to AgregarError and the document's
  // name: "Falta el NIF" for "primera" becomes "[Error] Falta el NIF-Sol·licitud: primera".
  EXPECT_EQ(w->Errores()->Celda(0, TFErrores::kColTexto),
            QString::fromUtf8("[Error] Falta el NIF-Sol·licitud: primera"));
  // A dock site with nothing showing could have no height, so a positive size shows that it opened
  // to make room.
  EXPECT_GT(w->DockPanel3->Tamano(), 0);

  // Valid again: the panel goes and the message comes.
  a->conErrores = false;
  w->Validar->trigger();
  Procesar();
  EXPECT_FALSE(w->Errores()->Visible());
  EXPECT_EQ(Textos(guion), QStringList({"Les dades han estat validades amb èxit."}));
}

TEST_F(Principal, ActionsStopWhileTheFieldBeingEditedRefusesItsValue) {
  TVentanaPrueba* v = Abrir("prova");
  // Accepts an empty field and refuses everything else, so one typed letter is enough to block an
  // action.
  v->nif->setComprobacionSalida([](QWidget* c) {
    return static_cast<TPBEditEx*>(c)->text().isEmpty() ? ResultadoSalida::Aceptar()
                                                        : ResultadoSalida::Rechazar("NIF incorrecte");
  });
  v->nif->setFocus();
  Procesar();
  // Needed for the rest of the test: the check belongs to leaving the field, so the field must
  // have the focus when the action runs.
  ASSERT_EQ(QApplication::focusWidget(), v->nif);
  for (QAction* a : {w->Guardar, w->Borrador, w->Validar}) {
    QTest::keyClicks(v->nif, "X");
    a->trigger();
    // One message per attempt. The refused "X" is also removed, so the next round starts from an
    // empty field again.
    EXPECT_EQ(Textos(guion), QStringList({"NIF incorrecte"})) << a->objectName().toStdString();
    EXPECT_EQ(v->nif->text(), "");
    guion.LimpiarRegistro();
  }
  EXPECT_EQ(v->guardados, 0);
  EXPECT_TRUE(v->pdfs.isEmpty());
  EXPECT_EQ(v->validaciones, 0);
  // The emptied field is accepted: the action goes on.
  w->Guardar->trigger();
  EXPECT_EQ(v->guardados, 1);
}

TEST_F(Principal, PrintNeedsACodeAndPrintsTheProvisionalVersionOfPresentadaM) {
  TVentanaPrueba* v = Abrir("prova");
  // No code is set, so the action stops at its message, before the notice and before any PDF.
  w->Imprimir->trigger();
  EXPECT_EQ(Textos(guion), QStringList({"Abans d'imprimir la sol·licitud ha d'obtenir el codi MIRVA, "
                                        "premi Obtenir codi MIRVA"}));
  EXPECT_TRUE(v->pdfs.isEmpty());
  EXPECT_TRUE(guion.Dialogos().isEmpty());

  // The label's text is what counts as having a code here; the document's own code is left alone.
  v->codigo->setText("VORDA 123");
  guion.LimpiarRegistro();
  guion.AlDialogo(QDialog::Accepted);
  w->Imprimir->trigger();
  EXPECT_EQ(guion.Dialogos(), QStringList({"Informació Important"}));
  // false means the final version, not a draft.
  EXPECT_EQ(v->pdfs, QList<bool>({false}));
  EXPECT_EQ(v->provisionales, 0);

  // This state changes the way of printing: the provisional counter rises to 1 while the list of
  // ordinary PDFs stays at one entry.
  v->Raiz().Cabecera().SetEstado("PresentadaM");
  w->Imprimir->trigger();
  EXPECT_EQ(v->provisionales, 1);
  EXPECT_EQ(v->pdfs.size(), 1);
}

TEST_F(Principal, EditIsEnabledByTheActiveWindowsCodeAndPressesItsEditButton) {
  TVentanaPrueba* sinCodigo = Abrir("sense");
  TVentanaPrueba* conCodigo = Abrir("amb");
  conCodigo->codigo->setText("VORDA 123");
  // The code was set while its window was already active. Switching away and back makes the main
  // window look at the code again and update the action.
  w->Mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(sinCodigo->parentWidget()));
  EXPECT_FALSE(w->Editar->isEnabled());
  w->Mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(conCodigo->parentWidget()));
  EXPECT_TRUE(w->Editar->isEnabled());

  const QString pregunta =
      "Modificar les dades implica que es perdrà el codi MIRVA obtingut amb anterioritat, i haurà "
      "de tornar a enviar les dades un cop fet els canvis oportuns, desitja modificar les dades?";
  // Answers the confirmation; on No the window's edit button is not pressed.
  guion.Responder(QMessageBox::No);
  w->Editar->trigger();
  EXPECT_EQ(conCodigo->ediciones, 0);
  guion.Responder(QMessageBox::Yes);
  w->Editar->trigger();
  EXPECT_EQ(conCodigo->ediciones, 1);
  // The question is asked at each attempt, whatever was answered before.
  EXPECT_EQ(Textos(guion), QStringList({pregunta, pregunta}));
  EXPECT_EQ(sinCodigo->ediciones, 0);
}

// Tearing the window down must not run its handlers on what is left of it: the document
// area, destroyed with it, tells it that no window is active any more.
TEST_F(Principal, TearingDownRunsNoHandlerOfTheWindow) {
  Abrir("prova");
  w->Editar->setEnabled(true);  // as a window with a code leaves it
  int cambios = 0;
  // setEnabled emits changed only on a real change. With the action enabled beforehand, a late
  // handler that disabled it during destruction would be counted.
  QObject::connect(w->Editar, &QAction::changed, [&] { ++cambios; });
  // TearDown resets the pointer again, which does nothing on an empty unique_ptr.
  w.reset();
  EXPECT_EQ(cambios, 0);
}

TEST_F(Principal, CodeRequestStopsAtValidationErrorsAndAtTheMissingExchange) {
  TVentanaPrueba* v = Abrir("prova");
  v->conErrores = true;
  w->Action2->trigger();
  Procesar();
  // Validation comes first: its errors open the panel and the request stops there, without a
  // message.
  EXPECT_TRUE(guion.Mensajes().isEmpty());
  EXPECT_TRUE(w->Errores()->Visible());
  EXPECT_EQ(w->Errores()->HostDockSite(), w->DockPanel3);

  // Valid: the exchange is not there yet, so its placeholder says so and nothing is
  // requested, saved or reported as done.
  v->conErrores = false;
  w->Action2->trigger();
  EXPECT_EQ(Textos(guion), QStringList({TextoNoDisponible("Obtenir Codi MIRVA")}));
  EXPECT_EQ(v->guardados, 0);
  EXPECT_EQ(v->codigo->text(), "");
}

TEST_F(Principal, CodeRequestThroughTheExchangeHooks) {
  TVentanaPrueba* v = Abrir("prova");
  QStringList pasos;
  bool acepta = false;
  int codigo = 0;
  // The hooks log their names in order, and the variables they capture by reference let the same
  // hooks play a refusal, a failure and a success.
  AccionesPendientes().confirmarObtencionCodigo = [&](QWidget*) { pasos << "confirmar"; return acepta; };
  AccionesPendientes().obtenerCodigo = [&] { pasos << "obtener"; return codigo; };
  AccionesPendientes().procesarSolicitud = [&] {
    pasos << "procesar";
    // Plays an accepted submission by changing the document's state.
    v->setEstado("Presentada");
  };
  AccionesPendientes().mostrarErrorCodigo = [&](TFSolicitud* x) { pasos << "error"; EXPECT_EQ(x, v); };

  w->Action2->trigger();  // the user does not consent
  EXPECT_EQ(pasos, QStringList({"confirmar"}));
  EXPECT_EQ(v->guardados, 0);

  // Consent, no code: the code is cleared, the window saved, the error window shown.
  pasos.clear();
  acepta = true;
  // An old code is put in first so that its removal can be seen.
  v->Raiz().Cabecera().SetCodigoKESTA("viejo");
  w->Action2->trigger();
  EXPECT_EQ(pasos, QStringList({"confirmar", "obtener", "error"}));
  EXPECT_EQ(v->Raiz().Cabecera().CodigoKESTA(), "");
  // The document is saved even though no code came, so the cleared code is stored too.
  EXPECT_EQ(v->guardados, 1);

  // A code and an accepted submission.
  pasos.clear();
  codigo = 1;
  // A non-zero result means a code was obtained: processing follows in place of the error window,
  // and the document is saved a second time.
  w->Action2->trigger();
  EXPECT_EQ(pasos, QStringList({"confirmar", "obtener", "procesar"}));
  EXPECT_EQ(v->guardados, 2);

  // Once a code is shown, the action only offers to print.
  pasos.clear();
  v->codigo->setText("VORDA 7");
  guion.LimpiarRegistro();
  guion.Responder(QMessageBox::Yes);
  guion.AlDialogo(QDialog::Accepted);
  w->Action2->trigger();
  EXPECT_TRUE(pasos.isEmpty());
  // At least one, because only the first message matters here: the offer to print in place of a
  // new request.
  ASSERT_GE(guion.Mensajes().size(), 1);
  EXPECT_EQ(guion.Mensajes().at(0).texto,
            "Aquesta sol·licitud ja ha obtingut el codi MIRVA amb anterioritat, desitja imprimir-la ara?");
  EXPECT_EQ(v->pdfs, QList<bool>({false}));
}

TEST_F(Principal, PrintErrorsValidatesFirstAndPrintsOnlyRows) {
  TVentanaPrueba* v = Abrir("prova");
  w->Action1->trigger();
  // The panel is hidden, so the action validates first; without errors there are no rows and no
  // print dialog.
  EXPECT_EQ(v->validaciones, 1);
  EXPECT_EQ(Textos(guion), QStringList({"Les dades han estat validades amb èxit."}));
  EXPECT_TRUE(guion.Dialogos().isEmpty());

  // The panel is shown with rows: printed as it is, without validating again.
  v->conErrores = true;
  w->Validar->trigger();
  ASSERT_TRUE(w->Errores()->Visible());
  guion.LimpiarRegistro();
  guion.AlDialogo(QDialog::Rejected);  // the print dialog
  w->Action1->trigger();
  // One validation from the first print and one from Validar; printing from the visible panel adds
  // none.
  EXPECT_EQ(v->validaciones, 2);
  EXPECT_EQ(guion.Dialogos().size(), 1);
  EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST_F(Principal, AnExceptionInAnActionIsShownInCatalanAndTheProgramGoesOn) {
  TVentanaPrueba* v = Abrir("prova");
  // This exception carries an error number, and the text shown is looked up from it.
  v->alGuardar = [] { throw EConversion(kErrorNumero); };
  w->Guardar->trigger();
  const QString esperado = ObtenerMensajeError("1001", "cat");
  // Guards the comparison below: the lookup must have given a real text, not an empty one or the
  // number itself.
  ASSERT_FALSE(esperado.isEmpty());
  ASSERT_NE(esperado, "1001");
  ASSERT_EQ(guion.Mensajes().size(), 1);
  EXPECT_EQ(guion.Mensajes().at(0).texto, esperado);
  EXPECT_EQ(guion.Mensajes().at(0).icono, QMessageBox::Critical);

  guion.LimpiarRegistro();
  v->alGuardar = [] { throw std::runtime_error("No s'ha pogut escriure el fitxer."); };
  w->Guardar->trigger();
  EXPECT_EQ(Textos(guion), QStringList({"No s'ha pogut escriure el fitxer."}));

  guion.LimpiarRegistro();
  // Something that is not a std::exception has no text to show, so the general message is
  // expected.
  v->alGuardar = [] { throw 42; };
  w->Guardar->trigger();
  EXPECT_EQ(Textos(guion), QStringList({"S'ha produït un error inesperat."}));
  EXPECT_TRUE(w->isVisible());
  // The three failed saves are counted, since the window adds one before its hook throws.
  EXPECT_EQ(v->guardados, 3);
}

TEST_F(Principal, CutCopyAndPasteWorkOnTheFocusedEdit) {
  TVentanaPrueba* v = Abrir("prova");
  v->nif->setFocus();
  v->nif->setText("B12345678");
  // Copy and cut act on the selection. The cut then leaves the same text on the clipboard, which
  // the paste brings back.
  v->nif->selectAll();
  w->EditCopy1->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "B12345678");
  w->EditCut1->trigger();
  EXPECT_EQ(v->nif->text(), "");
  w->EditPaste1->trigger();
  EXPECT_EQ(v->nif->text(), "B12345678");
}

// ---------------------------------------------------------------------------------------
// Windows and closing

TEST_F(Principal, WindowArrangement) {
  QList<QMdiSubWindow*> subs;
  for (const char* n : {"u", "dos", "tres"}) subs << qobject_cast<QMdiSubWindow*>(Abrir(n)->parentWidget());
  EXPECT_TRUE(w->WindowCascade1->isEnabled());
  const QRect area = w->Mdi->viewport()->rect();

  w->WindowTileVertical1->trigger();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(subs[i]->geometry().top(), 0);
    EXPECT_EQ(subs[i]->geometry().height(), area.height());
    // With a width of 1000 the left edges fall near 0, 333 and 666. The tolerances absorb the
    // rounding when the width does not divide by three.
    EXPECT_NEAR(subs[i]->geometry().left(), i * area.width() / 3, 1);
    EXPECT_NEAR(subs[i]->geometry().width(), area.width() / 3, 2);
  }
  w->WindowTileHorizontal1->trigger();
  for (int i = 0; i < 3; ++i) {
    // The same split turned round: full width for all three, with the top edges a third of the
    // height apart.
    EXPECT_EQ(subs[i]->geometry().left(), 0);
    EXPECT_EQ(subs[i]->geometry().width(), area.width());
    EXPECT_NEAR(subs[i]->geometry().top(), i * area.height() / 3, 1);
  }
  w->WindowCascade1->trigger();
  // Each a step below and right of the one before, all the same size.
  QList<QMdiSubWindow*> orden = w->Mdi->subWindowList(QMdiArea::StackingOrder);
  // The stacking order runs from the bottom window to the top one, so each window is compared with
  // the one directly beneath it.
  for (int i = 1; i < orden.size(); ++i) {
    EXPECT_GT(orden[i]->geometry().top(), orden[i - 1]->geometry().top());
    EXPECT_GT(orden[i]->geometry().left(), orden[i - 1]->geometry().left());
  }

  // With the last one gone, nothing is left to arrange.
  for (QMdiSubWindow* s : subs) s->close();
  // Closed windows are deleted through posted events, so the list is read only after those have
  // run.
  Procesar();
  EXPECT_TRUE(w->Mdi->subWindowList().isEmpty());
  EXPECT_FALSE(w->WindowCascade1->isEnabled());
  EXPECT_FALSE(w->WindowTileHorizontal1->isEnabled());
}

// The program shows its application form maximised; otherwise a window keeps its size.
TEST_F(Principal, ApplicationWindowsOpenMaximisedWhenTheProgramAsks) {
  auto* normal = qobject_cast<QMdiSubWindow*>(Abrir("u")->parentWidget());
  ASSERT_NE(normal, nullptr);
  EXPECT_FALSE(normal->isMaximized());
  // Narrower than the document area, so the later full-size check cannot be met by a normal
  // window.
  EXPECT_LT(normal->width(), w->Mdi->viewport()->width());

  // Affects windows opened from now on, such as the next one.
  w->FijarVentanasMaximizadas(true);
  TVentanaPrueba* v = Abrir("dos");
  auto* sub = qobject_cast<QMdiSubWindow*>(v->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->isMaximized());
  EXPECT_EQ(w->Mdi->activeSubWindow(), sub);
  EXPECT_EQ(sub->size(), w->Mdi->viewport()->size());
  // Shown again from the list, it stays maximised.
  v->Mostrar();
  Procesar();
  EXPECT_TRUE(sub->isMaximized());
}

TEST_F(Principal, ClosingAsksOnlyWhetherToLeaveWhenNothingChanged) {
  // A QPointer, since the window is destroyed when the program closes and a plain pointer could
  // not be tested afterwards.
  QPointer<TVentanaPrueba> v = Abrir("prova");
  guion.Responder(QMessageBox::No);
  w->Salir->trigger();
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(v);
  guion.Responder(QMessageBox::Yes);
  w->Salir->trigger();
  Procesar();
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(v);
  // One question per attempt and none about saving, as the window reports no changes.
  EXPECT_EQ(Textos(guion), QStringList({"Desitja sortir?", "Desitja sortir?"}));
  EXPECT_TRUE(guion.Errores().isEmpty());
}

// Leaving with a changed application asks once whether to save it and saves it at most
// once; the program then closes.
TEST_F(Principal, LeavingWithAChangedApplicationAsksAndSavesOnce) {
  for (const auto resposta : {QMessageBox::No, QMessageBox::Yes}) {
    // The first round leaves the main window hidden but not destroyed, so it is shown again for
    // the second.
    w->show();
    guion.LimpiarRegistro();
    const QString nom = resposta == QMessageBox::Yes ? "desada" : "descartada";
    QPointer<TVentanaPrueba> v = Abrir(nom);
    v->cambiada = true;
    int guardados = 0;
    v->alGuardar = [&] { ++guardados; };
    // Answers are used in the order they are queued, which must follow the order of the questions:
    // leaving first, then saving.
    guion.Responder(QMessageBox::Yes);  // leave
    guion.Responder(resposta);          // save?
    w->Salir->trigger();
    Procesar();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(v);
    // Exactly one save on Yes and none on No; a second save while closing would show up here.
    EXPECT_EQ(guardados, resposta == QMessageBox::Yes ? 1 : 0);
    EXPECT_EQ(Textos(guion), QStringList({"Desitja sortir?", "Desitja guardar les dades de " + nom + "?"}));
  }
}

TEST_F(Principal, AWindowThatRefusesKeepsTheProgramOpenEvenWhenLaterOnesClose) {
  // Opened first and so asked first: its refusal must still count after "bona" has closed without
  // trouble.
  QPointer<TVentanaPrueba> falla = Abrir("falla");
  QPointer<TVentanaPrueba> bona = Abrir("bona");
  falla->cambiada = true;
  falla->alGuardar = [] { throw std::runtime_error("disc ple"); };
  guion.Responder(QMessageBox::Yes);  // leave
  guion.Responder(QMessageBox::Yes);  // save "falla"
  w->close();
  Procesar();
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(falla);
  EXPECT_FALSE(bona);
  // The refusal belongs to one attempt and is cleared afterwards, or the later close could never
  // succeed.
  EXPECT_FALSE(w->NegativaCierre());
  const QStringList t = Textos(guion);
  // Two questions and the error from the failed save; "bona" has no changes and adds no question.
  ASSERT_EQ(t.size(), 3);
  EXPECT_EQ(t[0], "Desitja sortir?");
  EXPECT_EQ(t[1], "Desitja guardar les dades de falla?");
  EXPECT_TRUE(t[2].contains("disc ple"));

  // Once it saves, the program may close.
  falla->alGuardar = nullptr;
  // The window still reports changes, so both questions come again and need fresh answers.
  guion.Responder(QMessageBox::Yes);
  guion.Responder(QMessageBox::Yes);
  w->close();
  Procesar();
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(falla);
}
