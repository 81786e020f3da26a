/*
 * Drives dockable forms, a bottom dock panel and tab hosts inside a real main window, and checks
 * where they end up, how big they are and what the saved layout says. The fixture builds a fresh
 * window, one panel and four hidden forms for each test, which then moves them by direct calls or
 * synthetic mouse events. DockHandler() is the shared meeting point: it lists forms and hosts,
 * writes the layout text and restores from it. Docking settles through the Qt event loop, so
 * geometry is read after Esperar().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "foundation/components/docking/DockPanel.h"
#include "foundation/components/docking/UTextoComas.h"

using namespace vorda;

namespace {

// The object name is the form's key in the layout text, while the title becomes its tab caption
// and the ActivePage value, so the tests look for both. The label is a child of the form and goes
// with it.
class Forma : public TDockableForm {
 public:
  Forma(QWidget* owner, const QString& nombre, const QString& titulo) : TDockableForm(owner) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    setWidget(new QLabel(titulo, this));
  }
};

// One pass is not enough, because handling an event can post another. qWait also delivers deferred
// deletes, which processEvents alone may leave pending, so hosts that close themselves are gone
// afterwards.
void Esperar() {
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QTest::qWait(2);
  }
}

// The layout text with the panels' DockingData left out.
QString SinDatosDeSitio(const QString& layout) {
  // The text nests: layout, then DockPanels, then one entry per panel, then that panel's values.
  // The loops unpack down to the values, skip DockingData and pack each level again in the same
  // order, so two results can be compared as plain strings.
  dock::TextoComas fuera;
  for (const auto& e : dock::TextoComas::Leer(layout).Entradas()) {
    if (e.first != "DockPanels") {
      fuera.Agregar(e.first, e.second);
      continue;
    }
    dock::TextoComas paneles;
    for (const auto& p : dock::TextoComas::Leer(e.second).Entradas()) {
      dock::TextoComas estado;
      for (const auto& v : dock::TextoComas::Leer(p.second).Entradas())
        if (v.first != "DockingData") estado.Agregar(v.first, v.second);
      paneles.Agregar(p.first, estado.Texto());
    }
    fuera.Agregar(e.first, paneles.Texto());
  }
  return fuera.Texto();
}

// Screen rectangle of the widget without any window frame, which lets a floating form be compared
// directly with the rectangle given to ManualFloat.
QRect Global(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Only the main window is held by a smart pointer. The panel and the forms are its children in Qt,
// so the raw pointers are valid until TearDown and must not be deleted by a test.
class Docking : public ::testing::Test {
 protected:
  void SetUp() override {
    principal = std::make_unique<QMainWindow>();
    principal->setCentralWidget(new QTextEdit);
    principal->resize(900, 700);
    panel = new TDockPanel(principal.get(), Qt::BottomDockWidgetArea);
    // Saved layouts find the panel by this name; the round trip reads its state under DockPanel3.
    panel->setObjectName("DockPanel3");
    a = new Forma(principal.get(), "FErrores", "Errors");
    b = new Forma(principal.get(), "FNotes", "Notes");
    c = new Forma(principal.get(), "FTres", "Tres");
    d = new Forma(principal.get(), "FQuatre", "Quatre");
    // The window has to be on screen before any test asks whether a form is showing, since a
    // widget inside a hidden window is not visible.
    principal->show();
    Esperar();
  }
  // Deletes the window here, and its children with it, so nothing is left over when the next SetUp
  // builds its own set.
  void TearDown() override { principal.reset(); }

  // Forms start hidden, so docking is followed by MakeVisible. UpdateLayout and the wait then let
  // the panel reach its size before the caller measures it.
  void MostrarEnPanel(TDockableForm* f) {
    f->ManualDock(panel);
    f->MakeVisible(true);
    DockHandler()->UpdateLayout();
    Esperar();
  }

  std::unique_ptr<QMainWindow> principal;
  TDockPanel* panel = nullptr;
  Forma *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

// With nothing shown in it, the panel has size 0 and no splitter. Creating the four forms is
// enough for the handler to list them, without docking any.
TEST_F(Docking, EmptyPanelTakesNoRoomAndFormsStartHiddenAndFloating) {
  EXPECT_EQ(DockHandler(), DockHandler(nullptr));
  EXPECT_EQ(DockHandler()->Owner(), principal.get());
  EXPECT_EQ(panel->Tamano(), 0);
  EXPECT_FALSE(panel->TieneSplitter());
  for (TDockableForm* f : {static_cast<TDockableForm*>(a), static_cast<TDockableForm*>(b)}) {
    EXPECT_EQ(f->HostDockSite(), nullptr);
    EXPECT_FALSE(f->IsShowing());
  }
  EXPECT_EQ(DockHandler()->Forms().size(), 4);
}

// Follows the height through a whole cycle: the first showing opens at 200, the resize makes it
// 130, hiding the form brings the panel to 0 while iWidth keeps 130, and the next showing opens at
// 130 instead of 200.
TEST_F(Docking, DockedListOpensAtIWidthAndHidingItEmptiesThePanel) {
  int avisos = 0;
  DockHandler()->OnLayoutChanged = [&](TDockHandler*) { ++avisos; };
  MostrarEnPanel(a);
  EXPECT_EQ(a->HostDockSite(), panel);
  EXPECT_EQ(a->LastHostClass(), "TDockPanel");
  EXPECT_TRUE(a->IsShowing());
  EXPECT_EQ(panel->Tamano(), 200);
  EXPECT_TRUE(panel->TieneSplitter());
  EXPECT_TRUE(a->titleBarWidget() == a->CaptionPanel());  // caption strip while docked
  EXPECT_EQ(a->CaptionLabel()->text(), "  Errors");
  EXPECT_GT(avisos, 0);
  // The panel sits above the status bar area, below the centre.
  EXPECT_GE(panel->geometry().top(), principal->centralWidget()->geometry().bottom());

  panel->FijarTamano(130);
  Esperar();
  EXPECT_EQ(panel->Tamano(), 130);
  a->MakeVisible(false);
  Esperar();
  EXPECT_EQ(panel->Tamano(), 0);
  EXPECT_FALSE(panel->TieneSplitter());
  EXPECT_EQ(panel->iWidth, 130);  // remembered for the next showing
  EXPECT_FALSE(a->IsShowing());

  a->MakeVisible(true);
  DockHandler()->UpdateLayout();
  Esperar();
  EXPECT_EQ(panel->Tamano(), 130);
}

// Asks for 20 and then reports a splitter move, as a user's drag would. The size must come out as
// kMinimo, not 20.
TEST_F(Docking, PanelNeverShrinksBelowFifty) {
  MostrarEnPanel(a);
  panel->FijarTamano(20);
  panel->SplitterMovido();
  Esperar();
  EXPECT_EQ(panel->Tamano(), TDockPanel::kMinimo);
}

// Leaves the panel through QDockWidget's own setFloating instead of ManualFloat, so the height
// must be stored on that route too: 150 goes to iWidth, the panel falls to 0, and docking again
// reopens it at 150.
TEST_F(Docking, TakingTheOnlyFormOutStoresTheHeightAndEmptiesThePanel) {
  MostrarEnPanel(a);
  panel->FijarTamano(150);
  Esperar();
  // What a double click on its title or a drag out does.
  a->setFloating(true);
  Esperar();
  EXPECT_EQ(a->HostDockSite(), nullptr);
  EXPECT_EQ(panel->iWidth, 150);
  EXPECT_EQ(panel->Tamano(), 0);
  EXPECT_FALSE(panel->TieneSplitter());
  EXPECT_TRUE(a->IsShowing());
  EXPECT_EQ(a->titleBarWidget(), nullptr);  // the floating window's own title

  // Back in: the panel opens at the stored height.
  a->setFloating(false);
  Esperar();
  EXPECT_EQ(a->HostDockSite(), panel);
  EXPECT_EQ(panel->Tamano(), 150);

  // The rectangle is in screen coordinates and places the form's contents, not its frame, hence
  // the exact match of the top left corner.
  a->ManualFloat(QRect(120, 110, 300, 180));
  Esperar();
  EXPECT_EQ(panel->Tamano(), 0);
  EXPECT_EQ(Global(a).topLeft(), QPoint(120, 110));
}

// A drop takes two calls. DockOver works out the preview and notes in DropComoPestana() whether
// this point would make a tab; DockDrop then carries out the drop at the same point.
TEST_F(Docking, DropOnTheMiddleMakesATabHostNearTheEdgeDocksBeside) {
  MostrarEnPanel(a);
  b->ManualFloat(QRect(50, 50, 200, 150));
  b->MakeVisible(true);
  Esperar();
  const QRect ra = Global(a);
  // Middle three fifths: preview is the shrunk rectangle and the marker is set.
  const QRect vista = panel->DockOver(b, ra.center());
  EXPECT_TRUE(panel->DropComoPestana());
  // A fifth is cut from each side: a form 900 by 200 loses 180 left and right and 40 above and
  // below, leaving a preview of 540 by 120.
  EXPECT_EQ(vista, ra.adjusted(ra.width() / 5, ra.height() / 5, -ra.width() / 5, -ra.height() / 5));
  panel->DockDrop(b, ra.center());
  Esperar();
  // Stops the test when no host was made, because first() on an empty list is not allowed.
  ASSERT_EQ(DockHandler()->Hosts().size(), 1);
  TPageControlHost* host = DockHandler()->Hosts().first();
  EXPECT_EQ(host->HostDockSite(), panel);
  EXPECT_EQ(a->HostDockSite(), host);
  EXPECT_EQ(b->HostDockSite(), host);
  EXPECT_EQ(host->PageControl->count(), 2);
  // The dropped form becomes the active tab, and the host takes its title from it.
  EXPECT_EQ(host->FormularioActivo(), b);
  EXPECT_EQ(host->windowTitle(), "Notes");
  EXPECT_EQ(host->PageControl->tabText(0), "Errors");
  EXPECT_EQ(host->PageControl->tabPosition(), panel->TabPosition);
  EXPECT_NE(a->titleBarWidget(), a->CaptionPanel());  // no caption strip on a tab
  EXPECT_TRUE(a->IsShowing());  // on the inactive tab of a shown host
  EXPECT_TRUE(b->IsShowing());

  // Near the left edge of the host: docked beside it, to its left.
  c->ManualFloat(QRect(60, 60, 200, 150));
  c->MakeVisible(true);
  Esperar();
  const QRect rh = Global(host);
  // Three pixels in from the left edge at mid height, well inside the outer fifth, so the drop
  // must not turn into a tab.
  const QPoint borde(rh.left() + 3, rh.center().y());
  // Asked again for the new point, since the marker still holds the answer from the earlier tab
  // drop.
  panel->DockOver(c, borde);
  EXPECT_FALSE(panel->DropComoPestana());
  panel->DockDrop(c, borde);
  Esperar();
  EXPECT_EQ(c->HostDockSite(), panel);
  EXPECT_LT(Global(c).left(), Global(host).left());
  EXPECT_EQ(DockHandler()->Hosts().size(), 1);
}

// A drag by the title as the mouse does it: press, moves, release (screen positions).
void Arrastrar(QWidget* w, const QPoint& desde, const QPoint& hasta) {
  // Events go straight to the widget, whatever lies under the position, much as a mouse grab would
  // deliver them. The local position is worked out anew for each event, so it stays right if the
  // widget moves during the drag.
  auto enviar = [&](QEvent::Type t, const QPoint& global, Qt::MouseButton b, Qt::MouseButtons bs) {
    QMouseEvent e(t, QPointF(w->mapFromGlobal(global)), QPointF(global), b, bs, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  enviar(QEvent::MouseButtonPress, desde, Qt::LeftButton, Qt::LeftButton);
  // Four equal steps, for example 25, 50, 75 and 100 of a 100-pixel distance. The last move lands
  // on the release point, so the drop position has already been hovered.
  for (int i = 1; i <= 4; ++i)
    enviar(QEvent::MouseMove, desde + (hasta - desde) * i / 4, Qt::NoButton, Qt::LeftButton);
  enviar(QEvent::MouseButtonRelease, hasta, Qt::LeftButton, Qt::NoButton);
}

// Covers the whole mouse route: a title drag onto the empty panel's strip, a body drag that must
// do nothing, and a title drag onto a docked form.
TEST_F(Docking, DraggingAFloatingFormOntoTheEmptyPanelStripDocksIt) {
  b->ManualFloat(QRect(200, 100, 220, 160));
  b->MakeVisible(true);
  Esperar();
  const QRect centro = Global(principal->centralWidget());
  // The preview is the strip the panel would take, iWidth above the bottom edge.
  const QPoint franja(centro.center().x(), centro.bottom() - 20);
  // QRect's bottom() is the last row inside, hence the + 1. With a bottom of 679 the strip starts
  // at 480 and its 200 rows end at 679.
  EXPECT_EQ(panel->DockOver(b, franja),
            QRect(centro.left(), centro.bottom() + 1 - 200, centro.width(), 200));
  // Ten pixels below the top is on the title; the later press at 120 is in the body.
  Arrastrar(b, b->mapToGlobal(QPoint(30, 10)), franja);
  Esperar();
  EXPECT_EQ(b->HostDockSite(), panel);
  EXPECT_EQ(panel->Tamano(), 200);

  // A press on the form's body is no drag.
  c->ManualFloat(QRect(200, 100, 220, 160));
  c->MakeVisible(true);
  Esperar();
  Arrastrar(c, c->mapToGlobal(QPoint(20, 120)), Global(b).center());
  Esperar();
  EXPECT_EQ(c->HostDockSite(), nullptr);
  // By the title onto the middle of the docked form: both become tabs of a new host.
  Arrastrar(c, c->mapToGlobal(QPoint(30, 10)), Global(b).center());
  Esperar();
  ASSERT_EQ(DockHandler()->Hosts().size(), 1);
  // The form already docked comes first and the dropped one second.
  EXPECT_EQ(DockHandler()->Hosts().first()->Formularios(), (QList<TDockableForm*>{b, c}));
}

// Separates two notions of visibility: isHidden() reads the form's own flag, which hiding the
// panel leaves alone, while IsShowing() also depends on the panel.
TEST_F(Docking, FormOnAHiddenPanelIsNotShowing) {
  MostrarEnPanel(a);
  EXPECT_TRUE(a->IsShowing());
  panel->hide();
  EXPECT_FALSE(a->IsShowing());
  EXPECT_FALSE(a->isHidden());
}

// Floating one of two tabs leaves a host with a single form. The host then deletes itself, and the
// remaining form floats where the host stood.
TEST_F(Docking, HostWithOneTabLeftHandsItsPlaceToThatForm) {
  auto* host = new TPageControlHost(principal.get());
  host->setObjectName("pcTest");
  c->ManualDock(host);
  d->ManualDock(host);
  c->MakeVisible(true);
  d->MakeVisible(true);
  host->setGeometry(200, 150, 320, 240);
  host->show();
  Esperar();
  ASSERT_EQ(host->PageControl->count(), 2);
  // Read now, because the host no longer exists when the positions are compared.
  const QRect sitio = Global(host);
  // QPointer turns null when the host is deleted, so the test can see the deletion without
  // touching a dead object.
  QPointer<TPageControlHost> vigia(host);
  c->ManualFloat(QRect(10, 10, 150, 100));
  QTest::qWait(20);
  Esperar();
  EXPECT_TRUE(vigia.isNull());  // closed itself
  EXPECT_TRUE(DockHandler()->Hosts().isEmpty());
  EXPECT_EQ(d->HostDockSite(), nullptr);
  EXPECT_TRUE(d->IsShowing());
  EXPECT_EQ(Global(d).topLeft(), sitio.topLeft());  // took the host's place
  EXPECT_TRUE(c->IsShowing());
}

// Closing works tab by tab. The first close() is refused and hides d, the active form, whose tab
// stays at index 1 but invisible; the second hides c and, with no visible tab left, the host as
// well.
TEST_F(Docking, ClosingAHostHidesTheActiveFormUntilNoneIsLeft) {
  auto* host = new TPageControlHost(principal.get());
  c->ManualDock(host);
  d->ManualDock(host);
  c->MakeVisible(true);
  d->MakeVisible(true);
  host->show();
  Esperar();
  EXPECT_FALSE(host->close());  // hides the active form only
  EXPECT_TRUE(d->isHidden());
  EXPECT_FALSE(host->isHidden());
  EXPECT_FALSE(host->PageControl->isTabVisible(1));
  host->close();  // the last visible tab goes: the host hides
  EXPECT_TRUE(c->isHidden());
  EXPECT_TRUE(host->isHidden());

  // Showing a form on a hidden tab brings back the tab and its host.
  d->MakeVisible(true);
  Esperar();
  EXPECT_TRUE(d->IsShowing());
  EXPECT_FALSE(host->isHidden());
  EXPECT_EQ(host->FormularioActivo(), d);
}

// A refused form is not docked at all: ManualDock leaves the tab count at 0. PuedeAceptar also
// says no to a form the host already holds, so docking it twice adds nothing.
TEST_F(Docking, FormsWithTagOneOrTwoStayOutOfTabHosts) {
  auto* host = new TPageControlHost(principal.get());
  c->Tag = 2;
  EXPECT_FALSE(host->PuedeAceptar(c));
  c->ManualDock(host);
  EXPECT_EQ(host->PageControl->count(), 0);
  EXPECT_TRUE(host->PuedeAceptar(d));
  d->ManualDock(host);
  EXPECT_FALSE(host->PuedeAceptar(d));  // already there
}

// Loading an empty text works as a full reset, also for forms that were never docked: no host
// site, hidden, and no remembered host class.
TEST_F(Docking, EmptyLayoutFloatsAndHidesEverythingAndFreesHosts) {
  MostrarEnPanel(a);
  auto* host = new TPageControlHost(principal.get());
  c->ManualDock(host);
  c->MakeVisible(true);
  host->show();
  QPointer<TPageControlHost> vigia(host);
  QString pedido;
  DockHandler()->OnRequestHost = [&](TDockHandler*, const QString& t) { pedido = t; };
  DockHandler()->LoadLayout(QString());
  Esperar();
  EXPECT_TRUE(vigia.isNull());
  for (TDockableForm* f : DockHandler()->Forms()) {
    EXPECT_EQ(f->HostDockSite(), nullptr) << f->objectName().toStdString();
    EXPECT_TRUE(f->isHidden()) << f->objectName().toStdString();
    EXPECT_TRUE(f->LastHostClass().isEmpty());
  }
  EXPECT_EQ(panel->Tamano(), 0);
  EXPECT_TRUE(panel->DockClients().isEmpty());
  EXPECT_EQ(pedido, "MainForm=");  // an empty text is read as the older layout
}

// Builds one case of each kind (a docked, b floating, c and d in a host), saves, resets, restores
// and saves again. Both texts must agree apart from DockingData.
TEST_F(Docking, LayoutTextRoundTrip) {
  // Text supplied here is stored under OtherHosts and must come back unchanged through
  // OnRequestHost on loading.
  DockHandler()->OnSaveOtherHosts = [](TDockHandler*, QString& t) { t = "MDI=cascade"; };
  QString otros;
  DockHandler()->OnRequestHost = [&](TDockHandler*, const QString& t) { otros = t; };
  MostrarEnPanel(a);
  panel->FijarTamano(160);
  b->ManualFloat(QRect(300, 200, 250, 180));
  b->MakeVisible(true);
  auto* host = new TPageControlHost(principal.get());
  host->setObjectName("pcNotes");
  c->ManualDock(host);
  d->ManualDock(host);
  c->MakeVisible(true);
  d->MakeVisible(true);
  // Makes the first tab active, although d was shown last, so the saved ActivePage has to come
  // from the real selection.
  host->PageControl->setCurrentIndex(0);
  host->PageControl->setTabPosition(QTabWidget::West);
  host->setGeometry(400, 100, 330, 220);
  host->show();
  Esperar();

  const QString texto = DockHandler()->SaveLayout();
  const dock::TextoComas t = dock::TextoComas::Leer(texto);
  EXPECT_EQ(t.Valor("Version"), "1");
  EXPECT_EQ(t.Valor("OtherHosts"), "MDI=cascade");
  // Each Valor() is itself a comma text, so every level down needs its own Leer: layout, then
  // FloatingDockForms, then FNotes.
  const auto flotantes = dock::TextoComas::Leer(t.Valor("FloatingDockForms"));
  EXPECT_TRUE(flotantes.Tiene("FNotes"));
  EXPECT_FALSE(flotantes.Tiene("FErrores"));
  const auto notas = dock::TextoComas::Leer(flotantes.Valor("FNotes"));
  EXPECT_EQ(notas.Entero("Left", 0), 300);
  EXPECT_EQ(notas.Entero("Top", 0), 200);
  EXPECT_EQ(notas.Entero("Width", 0), 250);
  EXPECT_EQ(notas.Valor("Visible"), "TRUE");
  EXPECT_EQ(notas.Valor("Floating"), "TRUE");
  const auto hosts = dock::TextoComas::Leer(t.Valor("PageControlHosts"));
  const auto estado = dock::TextoComas::Leer(hosts.Valor("pcNotes"));
  EXPECT_EQ(estado.Valor("ActivePage"), "Tres");
  // QTabWidget::West has the value 2. The default of -1 is no tab position, so a missing entry
  // fails the check.
  EXPECT_EQ(estado.Entero("TabPos", -1), 2);
  const auto paneles = dock::TextoComas::Leer(t.Valor("DockPanels"));
  const auto p3 = dock::TextoComas::Leer(paneles.Valor("DockPanel3"));
  EXPECT_EQ(p3.Entero("Height", 0), 160);
  EXPECT_TRUE(dock::TextoComas::Leer(p3.Valor("DockClients")).Tiene("FErrores"));
  EXPECT_FALSE(p3.Valor("DockingData").isEmpty());
  EXPECT_TRUE(QByteArray::fromHex(p3.Valor("DockingData").toLatin1()).size() > 0);

  // Scatter everything, then restore.
  DockHandler()->LoadLayout(QString());
  Esperar();
  // With no host left, the one found after loading must have been created from the text alone.
  ASSERT_TRUE(DockHandler()->Hosts().isEmpty());
  DockHandler()->LoadLayout(texto);
  Esperar();

  EXPECT_EQ(otros, "MDI=cascade");
  EXPECT_EQ(a->HostDockSite(), panel);
  EXPECT_TRUE(a->IsShowing());
  EXPECT_EQ(panel->Tamano(), 160);
  EXPECT_EQ(b->HostDockSite(), nullptr);
  EXPECT_TRUE(b->IsShowing());
  EXPECT_EQ(Global(b), QRect(300, 200, 250, 180));
  ASSERT_EQ(DockHandler()->Hosts().size(), 1);
  TPageControlHost* nuevo = DockHandler()->Hosts().first();
  EXPECT_EQ(nuevo->objectName(), "pcNotes");
  EXPECT_EQ(nuevo->Formularios(), (QList<TDockableForm*>{c, d}));
  EXPECT_EQ(nuevo->FormularioActivo(), c);
  EXPECT_EQ(nuevo->windowTitle(), "Tres");
  EXPECT_EQ(nuevo->PageControl->tabPosition(), QTabWidget::West);
  EXPECT_EQ(Global(nuevo), QRect(400, 100, 330, 220));
  EXPECT_TRUE(d->IsShowing());

  // Saved again, the same text; the site's own bytes are Qt's and may differ in sizes
  // Qt keeps of its empty centre.
  EXPECT_EQ(SinDatosDeSitio(DockHandler()->SaveLayout()).toStdString(),
            SinDatosDeSitio(texto).toStdString());
}

// Feeds a layout without a Version entry, where the host pcBottom lists its forms beside its
// sizes. The host lands in the panel named dpBottom, whose size comes from Height=140, and
// TabIndex=1 makes the second form, d, active.
TEST_F(Docking, OlderLayoutBuildsSideHostsInTheirPanels) {
  panel->setObjectName("dpBottom");
  const QString pc = dock::EscribirTextoComas(
      {"Width=300", "Height=140", "TabIndex=1", "FTres=Visible=TRUE", "FQuatre=Visible=TRUE"});
  dock::TextoComas t;
  // The form's values contain commas, so the writer quotes the whole item and it is read back as
  // one entry.
  t.Agregar("Floating", dock::EscribirTextoComas({"FNotes=Left=20,Top=30,Width=150,Height=90"}));
  t.Agregar("pcBottom", pc);
  DockHandler()->LoadLayout(t.Texto());
  Esperar();
  TPageControlHost* host = DockHandler()->BuscarHost("pcBottom");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->HostDockSite(), panel);
  EXPECT_EQ(host->Formularios(), (QList<TDockableForm*>{c, d}));
  EXPECT_EQ(host->FormularioActivo(), d);
  EXPECT_EQ(panel->Tamano(), 140);
  EXPECT_EQ(Global(b).topLeft(), QPoint(20, 30));
}

}  // namespace
