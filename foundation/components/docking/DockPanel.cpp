/*
 * Lets forms move between panels at the edges of a main window, tabbed hosts and floating windows,
 * and saves or restores the whole arrangement as nested text. One shared handler keeps the lists
 * of panels, tab hosts and forms, which enter themselves when built and leave when destroyed. A
 * move first takes the control out of its place with Desprender, then puts it into a panel, a tab
 * page or a floating window, while a counter keeps the show and hide rules quiet. Showing or
 * hiding a form outside such a move queues a layout pass that collapses panels with nothing
 * visible and reopens the others. Loading floats and hides every form and frees the tab hosts,
 * then rebuilds floating forms, hosts and panels in that order.
 */
#include "foundation/components/docking/DockPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTab>
#include <QVBoxLayout>

#include "foundation/components/docking/UTextoComas.h"

namespace vorda {

using dock::TextoComas;

namespace {

// The destructors of panels, hosts and forms test this pointer first, since the handler may be
// destroyed before they are.
QPointer<TDockHandler> g_handler;

// While the framework itself moves a control, the control's show and hide rules stay out.
int g_moviendo = 0;
// A counter instead of a flag because moves nest: Flotar holds one while Desprender takes another,
// and the rules come back only when the outermost scope ends.
struct Moviendo {
  Moviendo() { ++g_moviendo; }
  ~Moviendo() { --g_moviendo; }
};

// Compared exactly, so a state with no "Floating" entry counts as floating.
const QString kFalse = QStringLiteral("FALSE");

QString NombreClase(const QObject* o) {
  // Turns "vorda::TDockPanel" into "TDockPanel", the form in which a class is named in host
  // requests.
  QString n = QString::fromLatin1(o->metaObject()->className());
  const int k = n.lastIndexOf(u':');
  return k < 0 ? n : n.mid(k + 1);
}

TTabSheet* HojaDe(const QWidget* w) { return qobject_cast<TTabSheet*>(w->parentWidget()); }

TPageControlHost* HostDePageControl(const QTabWidget* tw) {
  return tw ? qobject_cast<TPageControlHost*>(tw->parentWidget()) : nullptr;
}

TDockPanel* PanelDeSitio(const QWidget* mw) {
  if (!g_handler || !mw) return nullptr;
  for (TDockPanel* p : g_handler->Panels())
    if (p->Sitio() == mw) return p;
  return nullptr;
}

// The form, panel or tab host that holds a dock widget; nullptr while it floats.
QWidget* HostDe(const QDockWidget* w) {
  // A parked form gets the parking tab widget as its host. It therefore does not count as
  // floating, though it is in neither a panel nor a tab host.
  if (TTabSheet* hoja = HojaDe(w)) {
    QTabWidget* tw = hoja->PageControl();
    if (g_handler && tw == g_handler->Parking()) return tw;
    if (TPageControlHost* h = HostDePageControl(tw)) return h;
    return tw;
  }
  if (w->isFloating()) return nullptr;
  if (auto* mw = qobject_cast<QMainWindow*>(w->parentWidget())) {
    // A control can be a child of a main window without having a place in it; that counts as
    // floating too.
    if (mw->dockWidgetArea(const_cast<QDockWidget*>(w)) == Qt::NoDockWidgetArea) return nullptr;
    return PanelDeSitio(mw);
  }
  return nullptr;
}

QRect RectGlobal(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The bounds of a form or host state (Left, Top 0 and Width, Height 200 when missing):
// a floating window takes them whole, a docked one only their size.
void AplicarLimites(QWidget* w, const TextoComas& t) {
  const QRect r(t.Entero(QStringLiteral("Left"), 0), t.Entero(QStringLiteral("Top"), 0),
                t.Entero(QStringLiteral("Width"), 200), t.Entero(QStringLiteral("Height"), 200));
  if (w->isWindow())
    w->setGeometry(r);
  else
    w->resize(r.size());
}

// Takes a dock widget out of its panel, tab page or main window. Returns whether it
// was shown (the caller puts it back in the same state).
bool Desprender(QDockWidget* w) {
  Moviendo m;
  // Read before the reparenting below, which hides the widget. isHidden() looks at the control's
  // own flag, so a control inside a hidden panel still counts as shown.
  const bool visible = !w->isHidden();
  if (TTabSheet* hoja = HojaDe(w)) {
    QTabWidget* tw = hoja->PageControl();
    TPageControlHost* host = HostDePageControl(tw);
    // Counted while the control is still inside: with 2 visible tabs only one will be left, so the
    // host is told to dissolve; with 3 it stays.
    if (host && host->PestanasVisibles() <= 2) host->AlDesacoplar();
    // The control has to leave the page first, because deleting the page deletes its children.
    w->setParent(nullptr);
    if (tw) tw->removeTab(tw->indexOf(hoja));
    delete hoja;
  } else if (auto* mw = qobject_cast<QMainWindow*>(w->parentWidget())) {
    // The panel is told before the removal, while the control is still among its clients and the
    // panel still has its size to remember.
    if (TDockPanel* p = PanelDeSitio(mw); p && !w->isFloating() &&
                                          mw->dockWidgetArea(w) != Qt::NoDockWidgetArea)
      p->AntesDeDesacoplar(w);
    mw->removeDockWidget(w);
  }
  return visible;
}

void MostrarSinReglas(QWidget* w, bool visible) {
  Moviendo m;
  // With the counter raised, the setVisible overrides of forms and tab hosts change only the
  // widget and neither touch the panel nor queue a layout pass.
  w->setVisible(visible);
}

// Puts a dock widget onto a new page of a page control.
TTabSheet* PonerEnPagina(QTabWidget* tw, QDockWidget* w) {
  Moviendo m;
  const bool visible = Desprender(w);
  auto* hoja = new TTabSheet;
  w->setParent(hoja);
  hoja->layout()->addWidget(w);
  tw->addTab(hoja, w->windowTitle());
  // Changing the parent has hidden the control, so the state it came with is put back last.
  MostrarSinReglas(w, visible);
  return hoja;
}

void AplicarLado(QTabWidget* tw, QTabWidget::TabPosition pos) {
  tw->setTabPosition(pos);
  // Scroll arrows serve only the horizontal strips; tabs at the left or right side go without
  // them.
  tw->setUsesScrollButtons(pos == QTabWidget::North || pos == QTabWidget::South);
}

// Where a floating control belongs: the panel it sat in last, else the first panel,
// else the owner (then it never docks by dragging).
QMainWindow* Casa(QDockWidget* w, TDockPanel* previo) {
  if (previo) return previo->Sitio();
  if (g_handler && !g_handler->Panels().isEmpty()) return g_handler->Panels().first()->Sitio();
  return g_handler ? qobject_cast<QMainWindow*>(g_handler->Owner()) : nullptr;
}

void Flotar(QDockWidget* w, const QRect& limites, TDockPanel* previo) {
  Moviendo m;
  const bool visible = Desprender(w);
  QMainWindow* casa = Casa(w, previo);
  if (casa) {
    // The control joins a main window before it floats, because Qt lets a floating dock widget
    // drop only into the main window it belongs to. If that window is no panel's site, the allowed
    // areas are cleared and it stays floating.
    casa->addDockWidget(Qt::TopDockWidgetArea, w);
    w->setAllowedAreas(PanelDeSitio(casa) ? Qt::AllDockWidgetAreas : Qt::NoDockWidgetArea);
    w->setFloating(true);
  } else {
    w->setParent(nullptr, Qt::Tool);
  }
  // Set after the floating state, since only a window of its own keeps a position and size that no
  // layout overrides.
  w->setGeometry(limites);
  MostrarSinReglas(w, visible);
}

void Aparcar(QDockWidget* w) {
  // Parking holds a control out of sight, no longer floating, until a panel or tab host picks it
  // up later in the load.
  if (g_handler && g_handler->Parking()) PonerEnPagina(g_handler->Parking(), w);
}

QString Hex(const QByteArray& b) { return QString::fromLatin1(b.toHex().toUpper()); }
QByteArray DeHex(const QString& s) { return QByteArray::fromHex(s.toLatin1()); }

// The page control whose tabs the host draws.
class TPageControl : public QTabWidget {
 public:
  explicit TPageControl(QWidget* parent) : QTabWidget(parent) {
    // setTabBar is protected in QTabWidget, hence this subclass; it has to be called before any
    // tab is added.
    setTabBar(new TBarraPestanas(this));
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------

TDockHandler* DockHandler(QWidget* owner) {
  // The first call with a widget creates the handler on that widget's window. Later calls return
  // the same one whatever widget they pass, and a call with nullptr only looks it up.
  if (!g_handler && owner) g_handler = new TDockHandler(owner->window());
  return g_handler;
}

TDockHandler::TDockHandler(QWidget* owner) : QObject(owner), owner_(owner) {
  // Set here already because the helpers that LoadLayout uses find the handler through this
  // pointer.
  g_handler = this;
  parking_ = new QTabWidget(owner);
  parking_->setObjectName(QStringLiteral("ParkingPageControl"));
  parking_->setGeometry(0, 0, 0, 0);
  parking_->hide();
  LoadLayout(QString());
}

TDockHandler::~TDockHandler() {
  if (g_handler == this) g_handler = nullptr;
  // The lists only refer to the widgets; emptying them deletes nothing.
  panels_.clear();
  hosts_.clear();
  forms_.clear();
}

void TDockHandler::SetDockStyle(int estilo) { dockStyle_ = estilo; }

void TDockHandler::BeginUpdate() { ++updateCount_; }

void TDockHandler::EndUpdate() {
  // Calls may nest: only the one that brings the count to 0 lays out. A surplus call leaves the
  // count at 0 and just lays out again.
  if (updateCount_ > 0) --updateCount_;
  if (updateCount_ == 0) UpdateLayout();
}

void TDockHandler::UpdateLayout() {
  if (updateCount_ > 0) return;
  ArrangePanels();
}

void TDockHandler::UpdateLayoutLuego() {
  // Several shows and hides in one event lead to a single pass, run when control is back in the
  // event loop.
  if (pendiente_) return;
  pendiente_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the pass, so that a request made during it queues another instead of
        // being lost.
        pendiente_ = false;
        UpdateLayout();
      },
      Qt::QueuedConnection);
}

void TDockHandler::ArrangePanels() {
  for (TDockPanel* p : panels_) {
    if (p->VisibleDockCount() == 0) {
      if (!p->isHidden()) MostrarSinReglas(p, false);  // size 0, no splitter
      continue;
    }
    if (p->isHidden()) MostrarSinReglas(p, true);
    // The panel has to be shown before this, because a size asked for while it was hidden could
    // only be stored. The minimum is checked afterwards, on the size it really got.
    p->AplicarTamanoPendiente();
    if (p->Tamano() < TDockPanel::kMinimo) p->FijarTamano(TDockPanel::kMinimo);
  }
  if (OnLayoutChanged) OnLayoutChanged(this);
}

void TDockHandler::AddDockPanel(TDockPanel* panel) {
  if (panel && !panels_.contains(panel)) panels_.append(panel);
}
void TDockHandler::RemoveDockPanel(TDockPanel* panel) { panels_.removeAll(panel); }
void TDockHandler::AddHost(TPageControlHost* host) {
  if (host && !hosts_.contains(host)) hosts_.append(host);
}
void TDockHandler::RemoveHost(TPageControlHost* host) { hosts_.removeAll(host); }
void TDockHandler::AddDockableForm(TDockableForm* form) {
  if (form && !forms_.contains(form)) forms_.append(form);
}
void TDockHandler::RemoveDockableForm(TDockableForm* form) { forms_.removeAll(form); }

void TDockHandler::RequestHost(const QString& texto) {
  // The program outside supplies these hosts; with no handler set the request has no effect.
  if (OnRequestHost) OnRequestHost(this, texto);
}

TDockableForm* TDockHandler::BuscarForm(const QString& nombre) const {
  for (TDockableForm* f : forms_)
    if (f->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return f;
  return nullptr;
}
TPageControlHost* TDockHandler::BuscarHost(const QString& nombre) const {
  for (TPageControlHost* h : hosts_)
    if (h->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return h;
  return nullptr;
}
TDockPanel* TDockHandler::BuscarPanel(const QString& nombre) const {
  for (TDockPanel* p : panels_)
    if (p->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return p;
  return nullptr;
}

QString TDockHandler::SaveLayout() {
  TextoComas flotantes, hosts, paneles, todo;
  // Only forms without a host go here; a docked one is written inside the state of its panel or
  // tab host.
  for (TDockableForm* f : forms_)
    if (!f->HostDockSite()) flotantes.Agregar(f->objectName(), f->SaveState());
  for (TPageControlHost* h : hosts_) hosts.Agregar(h->objectName(), h->SaveState());
  for (TDockPanel* p : panels_) paneles.Agregar(p->objectName(), p->SaveState());
  QString otros;
  if (OnSaveOtherHosts) OnSaveOtherHosts(this, otros);
  todo.Agregar(QStringLiteral("FloatingDockForms"), flotantes.Texto());
  todo.Agregar(QStringLiteral("PageControlHosts"), hosts.Texto());
  todo.Agregar(QStringLiteral("DockPanels"), paneles.Texto());
  todo.Agregar(QStringLiteral("OtherHosts"), otros);
  todo.Agregar(QStringLiteral("Version"), QStringLiteral("1"));
  return todo.Texto();
}

void TDockHandler::LoadLayout(const QString& texto) {
  BeginUpdate();
  cargando_ = true;
  // Every form parked, hidden, floated where it stands; every tab host freed.
  for (TDockableForm* f : forms_) {
    // Taken before the form is parked, as the page it then lands on has a position and size of its
    // own.
    const QRect limites = RectGlobal(f);
    TDockPanel* previo = f->panelPrevio_;
    Aparcar(f);
    MostrarSinReglas(f, false);
    // Forgotten so that a later MakeVisible does not ask for a host from the layout being
    // replaced.
    f->lastHostClass_.clear();
    Flotar(f, limites, previo);
    f->UpdateCaptionPanel();
  }
  // A copy, because the loop and the hosts' destructors both remove entries from hosts_.
  const QList<TPageControlHost*> viejos = hosts_;
  for (TPageControlHost* h : viejos) {
    hosts_.removeAll(h);
    // Marks the host as closed by the framework, so a form still inside would be floated by the
    // destructor instead of deleted. A dissolve timer started while its forms were being taken out
    // goes with the host.
    h->cerrando_ = true;
    delete h;
  }

  const TextoComas t = TextoComas::Leer(texto);
  // Text without this version, an empty one included, goes to the older reader. An empty text
  // names no forms, so loading it leaves them floating and hidden.
  if (t.Valor(QStringLiteral("Version")).toUpper() == u"1") {
    for (const auto& e : TextoComas::Leer(t.Valor(QStringLiteral("FloatingDockForms"))).Entradas())
      if (TDockableForm* f = BuscarForm(e.first)) f->LoadState(e.second);
    // Tab hosts are rebuilt before the panels, because a panel finds its docked hosts by name
    // among those already registered.
    for (const auto& e : TextoComas::Leer(t.Valor(QStringLiteral("PageControlHosts"))).Entradas()) {
      TPageControlHost* h = BuscarHost(e.first);
      if (!h) {
        h = new TPageControlHost(owner_);
        h->setObjectName(e.first);
      }
      h->LoadState(e.second);
    }
    for (const auto& e : TextoComas::Leer(t.Valor(QStringLiteral("DockPanels"))).Entradas())
      if (TDockPanel* p = BuscarPanel(e.first)) {
        p->LoadState(e.second);
        // A panel whose saved clients were not found collapses, whatever size its state asked for.
        if (p->DockClients().isEmpty()) p->FijarTamano(0);
      }
    RequestHost(t.Valor(QStringLiteral("OtherHosts")));
  } else {
    CargarLayoutAntiguo(texto);
  }
  EndUpdate();
  cargando_ = false;
}

void TDockHandler::CargarLayoutAntiguo(const QString& texto) {
  const TextoComas t = TextoComas::Leer(texto);
  for (const auto& e : TextoComas::Leer(t.Valor(QStringLiteral("Floating"))).Entradas())
    if (TDockableForm* f = BuscarForm(e.first)) f->LoadState(e.second);
  RequestHost(QStringLiteral("MainForm=") + t.Valor(QStringLiteral("MainForm")));
  for (const char* lado : {"Left", "Top", "Right", "Bottom"}) {
    const QString valor = t.Valor(QStringLiteral("pc") + QString::fromLatin1(lado));
    const TextoComas pc = TextoComas::Leer(valor);
    // In this format the forms start at the fourth entry, so three entries or fewer mean a side
    // with no tabs, and no host is made.
    if (pc.Cuenta() <= 3) continue;
    auto* host = new TPageControlHost(owner_);
    host->setObjectName(QStringLiteral("pc") + QString::fromLatin1(lado));
    if (TDockPanel* p = BuscarPanel(QStringLiteral("dp") + QString::fromLatin1(lado))) {
      p->Acoplar(host);
      const int w = pc.Entero(QStringLiteral("Width"), 200), h = pc.Entero(QStringLiteral("Height"), 200);
      // A side panel takes the saved width, a top or bottom one the saved height.
      p->FijarTamano(p->Horizontal() ? h : w);
    }
    const auto entradas = pc.Entradas();
    for (int i = 3; i < entradas.size(); ++i)
      if (TDockableForm* f = BuscarForm(entradas[i].first)) {
        f->LoadState(entradas[i].second);
        host->Agregar(f);
      }
    const int indice = pc.Entero(QStringLiteral("TabIndex"), -1);
    // Done once the forms are in, since adding a form brings its own tab to the front. An index
    // outside the tabs leaves the last one added in front.
    if (indice >= 0 && indice < host->PageControl->count()) host->PageControl->setCurrentIndex(indice);
    host->show();
  }
}

// ---------------------------------------------------------------------------------------

TTabSheet::TTabSheet(QWidget* parent) : QWidget(parent) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
}

QDockWidget* TTabSheet::Control() const {
  // Only a direct child counts, so a dock widget nested inside the form itself is not taken for
  // the page's control.
  return findChild<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

QTabWidget* TTabSheet::PageControl() const {
  // page -> stacked widget -> tab widget
  QWidget* p = parentWidget();
  return p ? qobject_cast<QTabWidget*>(p->parentWidget()) : nullptr;
}

// ---------------------------------------------------------------------------------------

TDockPanel::TDockPanel(QMainWindow* owner, Qt::DockWidgetArea area)
    : QDockWidget(owner), principal_(owner), area_(area) {
  setFeatures(QDockWidget::NoDockWidgetFeatures);
  // An empty title widget replaces Qt's title bar, so the panel shows none and cannot be dragged.
  setTitleBarWidget(new QWidget(this));
  setAllowedAreas(area);
  sitio_ = new QMainWindow(this);
  // A QMainWindow is a top-level window by default; this flag makes it an ordinary child that can
  // fill the panel and offer docking of its own.
  sitio_->setWindowFlags(Qt::Widget);
  sitio_->setObjectName(QStringLiteral("sitio"));
  auto* centro = new QWidget(sitio_);
  centro->setMaximumSize(0, 0);
  centro->hide();  // the docks fill the site, with no separator towards an empty centre
  sitio_->setCentralWidget(centro);
  sitio_->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
  setWidget(sitio_);
  if (Horizontal())
    setMinimumHeight(kMinimo);
  else
    setMinimumWidth(kMinimo);
  if (owner) {
    owner->addDockWidget(area, this);
    // The panel watches the main window's mouse events to learn when a separator drag ends.
    owner->installEventFilter(this);
  }
  QDockWidget::setVisible(false);  // empty: size 0
  if (TDockHandler* h = DockHandler(owner)) h->AddDockPanel(this);
}

TDockPanel::~TDockPanel() {
  if (g_handler) g_handler->RemoveDockPanel(this);
}

bool TDockPanel::Horizontal() const {
  return area_ == Qt::TopDockWidgetArea || area_ == Qt::BottomDockWidgetArea;
}

int TDockPanel::Tamano() const {
  // Size means the dimension across the edge: height at the top or bottom, width at the sides. A
  // hidden panel counts as 0 even though its widget still has measurements.
  if (isHidden()) return 0;
  return Horizontal() ? height() : width();
}

void TDockPanel::FijarTamano(int tamano) {
  if (tamano <= 0) {
    pendiente_ = -1;
    if (!isHidden()) MostrarSinReglas(this, false);
    return;
  }
  // resizeDocks has no effect on a hidden panel, so the size waits in pendiente_ until
  // ArrangePanels has shown the panel.
  if (isHidden() || !principal_) {
    pendiente_ = tamano;
    return;
  }
  principal_->resizeDocks({this}, {tamano}, Horizontal() ? Qt::Vertical : Qt::Horizontal);
  // Lays out at once, so that the new size can be read back straight after the call.
  principal_->layout()->activate();
}

void TDockPanel::AplicarTamanoPendiente() {
  if (pendiente_ > 0 && !isHidden()) {
    // Cleared before the call because FijarTamano may store the size again when it still cannot
    // apply it.
    const int t = pendiente_;
    pendiente_ = -1;
    FijarTamano(t);
  }
}

QList<QDockWidget*> TDockPanel::DockClients() const {
  QList<QDockWidget*> r;
  // Floating controls stay children of the site, since Flotar adds them to it before floating
  // them; only those that really occupy an area are clients.
  for (QDockWidget* w : sitio_->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!w->isFloating() && sitio_->dockWidgetArea(w) != Qt::NoDockWidgetArea) r.append(w);
  return r;
}

int TDockPanel::VisibleDockCount() const {
  int n = 0;
  // Looks at each control's own hidden flag. Its controls still count while the panel is hidden,
  // which is how ArrangePanels knows that it has to be shown again.
  for (QDockWidget* w : DockClients())
    if (!w->isHidden()) ++n;
  return n;
}

void TDockPanel::AntesDeDesacoplar(QDockWidget* control) {
  if (!DockClients().contains(control)) return;
  // The size is remembered before the last visible control leaves and the panel collapses, so the
  // next drop can open it at the same size. A hidden control leaving does not collapse it.
  if (!isHidden()) iWidth = Tamano();
  if (VisibleDockCount() == 1 && !control->isHidden()) FijarTamano(0);
}

void TDockPanel::Acoplar(QDockWidget* control, QDockWidget* junto, Qt::Edge lado) {
  if (!control || control == this) return;
  {
    Moviendo m;
    const bool visible = Desprender(control);
    comoPestana_ = false;
    sitio_->addDockWidget(Qt::TopDockWidgetArea, control, Qt::Horizontal);
    control->setAllowedAreas(Qt::AllDockWidgetAreas);
    control->setFloating(false);
    if (junto && junto != control && DockClients().contains(junto)) {
      const Qt::Orientation o =
          (lado == Qt::LeftEdge || lado == Qt::RightEdge) ? Qt::Horizontal : Qt::Vertical;
      // splitDockWidget gives its first argument the left or upper part. A control dropped on the
      // left or top goes first, otherwise the one already there does.
      if (lado == Qt::LeftEdge || lado == Qt::TopEdge)
        sitio_->splitDockWidget(control, junto, o);
      else
        sitio_->splitDockWidget(junto, control, o);
    }
    MostrarSinReglas(control, visible);
  }
  // A docked tab host takes the tab side set for this panel.
  if (auto* host = qobject_cast<TPageControlHost*>(control)) AplicarLado(host->PageControl, TabPosition);
  if (auto* f = qobject_cast<TDockableForm*>(control)) {
    f->panelPrevio_ = this;
    f->RecordHost();
    f->UpdateCaptionPanel();
  }
  // The drop rule: a panel that now holds one control opens at its remembered size.
  iWidth = qMax(iWidth, kMinimo);
  // During a load this is skipped, as the size comes from the saved state.
  if (DockClients().size() == 1 && !(g_handler && g_handler->CargandoLayout())) FijarTamano(iWidth);
}

QDockWidget* TDockPanel::ControlEn(const QPoint& global, QDockWidget* excepto) const {
  QWidget* hostDelArrastrado = nullptr;
  if (excepto) {
    // A form dragged out of a tab host must not find that same host as its target, so the host is
    // left out as well.
    if (TTabSheet* hoja = HojaDe(excepto)) hostDelArrastrado = HostDePageControl(hoja->PageControl());
  }
  for (QDockWidget* w : DockClients())
    if (!w->isHidden() && w != excepto && w != hostDelArrastrado && RectGlobal(w).contains(global))
      return w;
  return nullptr;
}

QRect TDockPanel::DockOver(QDockWidget* arrastrado, const QPoint& global) {
  comoPestana_ = false;
  objetivo_ = nullptr;
  // An empty panel takes no room on the screen, so there is nothing to hover over; the strip it
  // would open into stands in for it.
  if (VisibleDockCount() == 0 || isHidden()) {
    iWidth = qMax(iWidth, kMinimo);
    // The strip the panel would take, along its edge of the main window's centre.
    QWidget* c = principal_ ? principal_->centralWidget() : nullptr;
    const QRect base = c ? RectGlobal(c) : (principal_ ? RectGlobal(principal_) : QRect());
    switch (area_) {
      case Qt::LeftDockWidgetArea:
        vista_ = QRect(base.left(), base.top(), iWidth, base.height());
        break;
      case Qt::RightDockWidgetArea:
        // QRect::right() is the last pixel inside, hence the + 1: for a base from 0 to 999 and a
        // width of 200 the strip starts at 800 and ends at 999.
        vista_ = QRect(base.right() + 1 - iWidth, base.top(), iWidth, base.height());
        break;
      case Qt::BottomDockWidgetArea:
        vista_ = QRect(base.left(), base.bottom() + 1 - iWidth, base.width(), iWidth);
        break;
      default:
        vista_ = QRect(base.left(), base.top(), base.width(), iWidth);
        break;
    }
    return vista_;
  }
  QDockWidget* bajo = ControlEn(global, arrastrado);
  // A tab host dragged here is never offered the middle; it can only go beside the control.
  if (bajo && !qobject_cast<TPageControlHost*>(arrastrado)) {
    const QRect r = RectGlobal(bajo);
    // Takes a fifth off each side: over a control of 500 by 300 the middle zone is 300 by 180.
    const QRect medio = r.adjusted(r.width() / 5, r.height() / 5, -r.width() / 5, -r.height() / 5);
    if (medio.contains(global)) {
      comoPestana_ = true;
      objetivo_ = bajo;
      vista_ = medio;
      return vista_;
    }
  }
  if (bajo) {
    // The half of that control on the mouse's side.
    const QRect r = RectGlobal(bajo);
    const QPoint d = global - r.center();
    // Compares the distances from the centre in proportion to the control's shape, multiplied out
    // to avoid dividing. In a control of 400 by 200, an offset of (60, 40) gives 12000 against
    // 16000, so the lower half is chosen although x is further off.
    if (qAbs(d.x()) * r.height() >= qAbs(d.y()) * r.width())
      vista_ = d.x() < 0 ? QRect(r.left(), r.top(), r.width() / 2, r.height())
                         : QRect(r.center().x(), r.top(), r.width() - r.width() / 2, r.height());
    else
      vista_ = d.y() < 0 ? QRect(r.left(), r.top(), r.width(), r.height() / 2)
                         : QRect(r.left(), r.center().y(), r.width(), r.height() - r.height() / 2);
  } else {
    // Over none of the other controls: the outline covers the whole panel.
    vista_ = RectGlobal(this);
  }
  return vista_;
}

void TDockPanel::DockDrop(QDockWidget* arrastrado, const QPoint& global) {
  if (!arrastrado) return;
  // Worked out again for the release point, as the drop may come without a preceding hover; it
  // sets comoPestana_ and objetivo_ used below.
  DockOver(arrastrado, global);
  if (comoPestana_ && objetivo_) {
    CrearHostCon(objetivo_, arrastrado);
  } else {
    QDockWidget* bajo = ControlEn(global, arrastrado);
    Qt::Edge lado = Qt::RightEdge;
    if (bajo) {
      const QRect r = RectGlobal(bajo);
      const QPoint d = global - r.center();
      // The same comparison as in DockOver, so the control lands in the half that was outlined.
      if (qAbs(d.x()) * r.height() >= qAbs(d.y()) * r.width())
        lado = d.x() < 0 ? Qt::LeftEdge : Qt::RightEdge;
      else
        lado = d.y() < 0 ? Qt::TopEdge : Qt::BottomEdge;
    }
    Acoplar(arrastrado, bajo, lado);
  }
  if (g_handler) g_handler->UpdateLayout();
}

TPageControlHost* TDockPanel::CrearHostCon(QDockWidget* bajo, QDockWidget* arrastrado) {
  // The control underneath has to be docked in this panel, since the new host is placed beside it.
  if (!bajo || !arrastrado || bajo == arrastrado || !DockClients().contains(bajo)) return nullptr;
  auto* host = new TPageControlHost(principal_);
  host->resize(bajo->size());
  {
    // The host takes the place of the control under the mouse.
    Moviendo m;
    Desprender(host);
    sitio_->addDockWidget(Qt::TopDockWidgetArea, host, Qt::Horizontal);
    host->setFloating(false);
    // The host goes in while the control underneath still marks the spot; once that control moves
    // into a tab, the host is left with its room.
    sitio_->splitDockWidget(bajo, host, Qt::Horizontal);
    MostrarSinReglas(host, true);
  }
  comoPestana_ = false;
  // If the control underneath is itself a tab host, its forms move over and it closes. The dragged
  // control is added second, which leaves it in front.
  host->Agregar(bajo);
  host->Agregar(arrastrado);
  AplicarLado(host->PageControl, TabPosition);
  if (TDockableForm* activo = host->FormularioActivo()) host->setWindowTitle(activo->windowTitle());
  return host;
}

void TDockPanel::SplitterMovido() {
  // Checked when the mouse is released over the main window. Any release leads here, but a panel
  // already large enough is left as it is.
  if (!isHidden() && Tamano() < kMinimo) {
    FijarTamano(kMinimo);
    if (g_handler) g_handler->UpdateLayout();
  }
}

bool TDockPanel::eventFilter(QObject* obj, QEvent* ev) {
  // Qt's separator is dragged with the main window's own mouse events.
  if (obj == principal_ && ev->type() == QEvent::MouseButtonRelease) SplitterMovido();
  return QDockWidget::eventFilter(obj, ev);
}

QString TDockPanel::SaveState() {
  TextoComas clientes, t;
  for (QDockWidget* c : DockClients()) {
    if (auto* f = qobject_cast<TDockableForm*>(c))
      clientes.Agregar(f->objectName(), f->SaveState());
    else if (auto* h = qobject_cast<TPageControlHost*>(c))
      clientes.Agregar(h->objectName(), h->SaveState());
  }
  t.Agregar(QStringLiteral("DockClients"), clientes.Texto());
  // Across the edge Tamano() is used, which gives 0 for a hidden panel; the other dimension is the
  // widget's own.
  t.Agregar(QStringLiteral("Width"), Horizontal() ? width() : Tamano());
  t.Agregar(QStringLiteral("Height"), Horizontal() ? Tamano() : height());
  t.Agregar(QStringLiteral("iWidth"), iWidth);
  t.Agregar(QStringLiteral("DockingData"), Hex(sitio_->saveState()));
  // Saving also collapses a panel that has no clients.
  if (DockClients().isEmpty()) FijarTamano(0);
  return t.Texto();
}

void TDockPanel::LoadState(const QString& texto) {
  // Keeps the flag as it was: called from LoadLayout, the load is still going on when this panel
  // is done.
  const bool cargando = g_handler && g_handler->cargando_;
  if (g_handler) g_handler->cargando_ = true;
  const TextoComas t = TextoComas::Leer(texto);
  const auto clientes = TextoComas::Leer(t.Valor(QStringLiteral("DockClients"))).Entradas();
  // Loading a docked form's state parks it with its saved visibility. Acoplar takes it from there
  // further down and carries that visibility along.
  for (const auto& e : clientes)
    if (TDockableForm* f = g_handler ? g_handler->BuscarForm(e.first) : nullptr) f->LoadState(e.second);
  const int w = t.Entero(QStringLiteral("Width"), 200), h = t.Entero(QStringLiteral("Height"), 200);
  iWidth = t.Entero(QStringLiteral("iWidth"), 200);
  // The site's own arrangement: its controls go in first, then Qt restores their places.
  for (const auto& e : clientes) {
    QDockWidget* c = nullptr;
    if (g_handler) {
      c = g_handler->BuscarForm(e.first);
      if (!c) c = g_handler->BuscarHost(e.first);
    }
    if (c) Acoplar(c);
  }
  const QByteArray datos = DeHex(t.Valor(QStringLiteral("DockingData")));
  // Qt matches the saved places to dock widgets by object name, so the clients have to be in the
  // site already. The guard keeps the shows and hides this causes from setting off the form rules.
  if (!datos.isEmpty()) {
    Moviendo m;
    sitio_->restoreState(datos);
  }
  for (QDockWidget* c : DockClients())
    if (auto* f = qobject_cast<TDockableForm*>(c)) f->UpdateCaptionPanel();
  const int tam = Horizontal() ? h : w;
  if (tam > 0) FijarTamano(tam);
  if (g_handler) g_handler->cargando_ = cargando;
}

// ---------------------------------------------------------------------------------------

TDockableForm::TDockableForm(QWidget* owner) : QDockWidget(nullptr) {
  // Two title widgets are kept ready: this one with the caption for a form in a panel, and an
  // empty one for a form in a tab, where the tab already shows the name. UpdateCaptionPanel swaps
  // them.
  captionPanel_ = new QWidget(this);
  captionPanel_->setObjectName(QStringLiteral("CaptionPanel"));
  auto* l = new QHBoxLayout(captionPanel_);
  l->setContentsMargins(0, 2, 0, 2);
  captionLabel_ = new QLabel(captionPanel_);
  captionLabel_->setObjectName(QStringLiteral("CaptionLabel"));
  QPalette pal = captionLabel_->palette();
  pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));  // navy
  captionLabel_->setPalette(pal);
  l->addWidget(captionLabel_);
  l->addStretch();
  captionPanel_->hide();
  sinTitulo_ = new QWidget(this);
  sinTitulo_->hide();
  // Qt also floats and docks forms by its own dragging; these signals let the recorded host, the
  // last panel and the title follow.
  connect(this, &QDockWidget::topLevelChanged, this, [this] { AlCambiarAnclaje(); });
  connect(this, &QDockWidget::dockLocationChanged, this, [this] { AlCambiarAnclaje(); });
  if (TDockHandler* h = DockHandler(owner)) {
    h->AddDockableForm(this);
    Flotar(this, QRect(QPoint(0, 0), QSize(200, 200)), nullptr);
    MostrarSinReglas(this, false);
  }
  UpdateCaptionPanel();
}

TDockableForm::~TDockableForm() {
  // The outline has no parent widget, so the form has to delete it.
  delete vistaPrevia_;
  if (g_handler) g_handler->RemoveDockableForm(this);
}

QWidget* TDockableForm::HostDockSite() const { return HostDe(this); }

void TDockableForm::RecordHost() {
  QWidget* h = HostDockSite();
  // Kept through later moves so that MakeVisible can ask for the same kind of host; recorded while
  // the form floats, it becomes empty.
  lastHostClass_ = h ? NombreClase(h) : QString();
}

void TDockableForm::UpdateCaptionPanel() {
  QWidget* h = HostDockSite();
  captionLabel_->setText(QStringLiteral("  ") + windowTitle());
  QWidget* deseado = nullptr;  // Qt's own title while the form floats
  if (qobject_cast<TDockPanel*>(h))
    deseado = captionPanel_;
  else if (h)
    deseado = sinTitulo_;
  // The title widget is replaced only when the host kind calls for another one, which avoids a new
  // layout on each call. Passing nullptr brings back Qt's own title bar.
  if (titleBarWidget() != deseado) {
    Moviendo m;
    setTitleBarWidget(deseado);
    if (deseado) deseado->show();
  }
}

void TDockableForm::AlCambiarAnclaje() {
  RecordHost();
  // Only set, never cleared, when the form leaves: the last panel decides which site a floating
  // form belongs to.
  if (auto* p = qobject_cast<TDockPanel*>(HostDockSite())) panelPrevio_ = p;
  UpdateCaptionPanel();
  // No pass is queued from here while the framework itself is moving controls.
  if (!g_moviendo && g_handler) g_handler->UpdateLayoutLuego();
}

void TDockableForm::changeEvent(QEvent* ev) {
  QDockWidget::changeEvent(ev);
  if (ev->type() == QEvent::WindowTitleChange) {
    captionLabel_->setText(QStringLiteral("  ") + windowTitle());
    if (TTabSheet* hoja = HojaDe(this))
      if (QTabWidget* tw = hoja->PageControl()) {
        tw->setTabText(tw->indexOf(hoja), windowTitle());
        // The host carries the title of its front form only; a change in a form behind it just
        // renames the tab.
        if (TPageControlHost* host = HostDePageControl(tw))
          if (host->FormularioActivo() == this) host->setWindowTitle(windowTitle());
      }
  }
}

bool TDockableForm::event(QEvent* ev) {
  switch (ev->type()) {
    case QEvent::MouseButtonPress: {
      // Only a press on the title starts a drag.
      auto* me = static_cast<QMouseEvent*>(ev);
      const QPoint p = me->position().toPoint();
      // Qt's own title bar is no widget that could be measured, so its height is estimated from
      // the font and the style's margins.
      const int alto = fontMetrics().height() + 4 +
                       2 * style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, this) +
                       style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this);
      const bool titulo = titleBarWidget() ? titleBarWidget()->geometry().contains(p) : p.y() < alto;
      arrastrando_ = me->button() == Qt::LeftButton && titulo;
      break;
    }
    case QEvent::MouseMove:
      // Targets are looked for only once Qt has made the form float; before that the press may
      // still be a plain click.
      if (arrastrando_ && isFloating())
        ArrastreSobre(static_cast<QMouseEvent*>(ev)->globalPosition().toPoint());
      break;
    case QEvent::MouseButtonRelease:
      if (arrastrando_) {
        arrastrando_ = false;
        const QPoint donde = static_cast<QMouseEvent*>(ev)->globalPosition().toPoint();
        const bool r = QDockWidget::event(ev);  // Qt ends its own drag first
        SoltarEn(donde);
        return r;
      }
      break;
    default:
      break;
  }
  return QDockWidget::event(ev);
}

void TDockableForm::ArrastreSobre(const QPoint& global) {
  // Reset on each move, so leaving a panel drops the target found there earlier.
  destino_ = nullptr;
  destinoPestana_ = false;
  destinoControl_ = nullptr;
  QRect vista;
  if (g_handler)
    for (TDockPanel* p : g_handler->Panels()) {
      // An empty panel is asked for its strip first, since only its outline can tell whether the
      // mouse is over it. Panels are tried in the order they were registered and the first match
      // wins.
      if (p->VisibleDockCount() == 0) {
        const QRect franja = p->DockOver(this, global);
        if (franja.contains(global)) {
          destino_ = p;
          vista = franja;
          break;
        }
      } else if (RectGlobal(p).contains(global)) {
        const QRect r = p->DockOver(this, global);
        if (p->DropComoPestana()) {
          destino_ = p;
          destinoPestana_ = true;
          destinoControl_ = p->Objetivo();
          vista = r;
        }
        break;  // elsewhere over a shown panel Qt's own drop serves
      }
    }
  if (destino_) {
    if (!vistaPrevia_) vistaPrevia_ = new QRubberBand(QRubberBand::Rectangle);
    vistaPrevia_->setGeometry(vista);
    vistaPrevia_->show();
  } else if (vistaPrevia_) {
    vistaPrevia_->hide();
  }
}

void TDockableForm::SoltarEn(const QPoint& global) {
  if (vistaPrevia_) vistaPrevia_->deleteLater();
  // The target is the one found by the last move. Without one the drop made by Qt stands as it is.
  TDockPanel* p = destino_;
  destino_ = nullptr;
  if (!p) return;
  if (destinoPestana_) {
    // The control found while hovering is used directly, because Qt has ended its own drag by now
    // and may have changed the layout under the mouse.
    if (destinoControl_ && destinoControl_ != this) p->CrearHostCon(destinoControl_, this);
  } else {
    p->DockDrop(this, global);
  }
  destinoPestana_ = false;
  destinoControl_ = nullptr;
  if (g_handler) g_handler->UpdateLayout();
}

void TDockableForm::setVisible(bool visible) {
  // The host rules apply only to a real change asked for from outside; framework moves and
  // repeated calls go straight to Qt.
  if (g_moviendo || !g_handler || visible == !isHidden()) {
    QDockWidget::setVisible(visible);
    return;
  }
  RecordHost();
  QWidget* host = HostDockSite();
  auto* panel = qobject_cast<TDockPanel*>(host);
  auto* tabHost = qobject_cast<TPageControlHost*>(host);
  if (visible) {
    // The panel is still collapsed here, so the remembered size is stored and takes effect in the
    // queued layout pass that shows the panel.
    if (panel && panel->VisibleDockCount() == 0) panel->FijarTamano(panel->iWidth);
    QDockWidget::setVisible(true);
    if (tabHost) tabHost->AlMostrarForm(this);
  } else {
    // Remembered before hiding, as the queued pass may collapse the panel if this was its last
    // visible form.
    if (panel && !panel->isHidden()) panel->iWidth = panel->Tamano();
    QDockWidget::setVisible(false);
    if (tabHost) tabHost->AlOcultarForm(this);
  }
  g_handler->UpdateLayoutLuego();
}

bool TDockableForm::IsShowing() const {
  const QWidget* w = this;
  if (w->isHidden()) return false;
  while (!w->isWindow()) {
    w = w->parentWidget();
    if (!w) break;
    // The page of a tab that is not in front is hidden by Qt, so a form behind another tab still
    // counts as showing when its host does.
    if (qobject_cast<const TTabSheet*>(w)) continue;  // tab pages are not looked at
    if (w->isHidden()) return false;
  }
  return true;
}

void TDockableForm::MakeVisible(bool mostrar) {
  if (!mostrar) {
    setVisible(false);
    if (g_handler) g_handler->UpdateLayout();
    return;
  }
  // A form that once had a host but floats now asks the program for a place again, in a text such
  // as "TDockPanel=" followed by its name, and is shown wherever it is afterwards.
  if (!lastHostClass_.isEmpty() && !HostDockSite()) {
    if (g_handler) g_handler->RequestHost(lastHostClass_ + u'=' + objectName());
    setVisible(true);
    return;
  }
  setVisible(true);
  QWidget* w = this;
  // Climbs from the form to its window, showing what is hidden on the way. At a tab page it shows
  // the tab and selects it, since showing the page alone would not bring it to the front.
  while (!w->isWindow() && w->parentWidget()) {
    QWidget* p = w->parentWidget();
    if (auto* hoja = qobject_cast<TTabSheet*>(w)) {
      if (QTabWidget* tw = hoja->PageControl()) {
        const int i = tw->indexOf(hoja);
        tw->setTabVisible(i, true);
        tw->setCurrentIndex(i);
      }
    } else if (w->isHidden()) {
      w->setVisible(true);
    }
    w = p;
  }
  if (w->isHidden()) w->setVisible(true);
  w->raise();
}

void TDockableForm::ManualDock(TPageControlHost* host) {
  if (host) host->Agregar(this);
}

void TDockableForm::ManualFloat(const QRect& limites) {
  // The last panel is passed on so that the form stays attached to that panel's site and can be
  // dragged back into it.
  Flotar(this, limites, panelPrevio_);
  RecordHost();
  UpdateCaptionPanel();
  if (g_handler) g_handler->UpdateLayout();
}

QString TDockableForm::SaveState() {
  TextoComas t;
  QRect r = RectGlobal(this);
  // Every tab of a page control has the bounds of the page shown (the others are not
  // laid out while hidden).
  if (TTabSheet* hoja = HojaDe(this))
    if (QTabWidget* tw = hoja->PageControl())
      if (QWidget* actual = tw->currentWidget(); actual && actual != hoja) r = RectGlobal(actual);
  t.Agregar(QStringLiteral("Left"), r.x());
  t.Agregar(QStringLiteral("Top"), r.y());
  t.Agregar(QStringLiteral("Width"), r.width());
  t.Agregar(QStringLiteral("Height"), r.height());
  t.Agregar(QStringLiteral("Visible"), !isHidden());
  t.Agregar(QStringLiteral("Floating"), HostDockSite() == nullptr);
  return t.Texto();
}

void TDockableForm::LoadState(const QString& texto) {
  const TextoComas t = TextoComas::Leer(texto);
  AplicarLimites(this, t);
  // A docked form waits in the parking until the state of its panel or tab host, read later, picks
  // it up. The bounds were applied first, while it could still take a position.
  if (t.Valor(QStringLiteral("Floating")) == kFalse) Aparcar(this);
  // Set even on a parked form: Desprender reads this flag when the form moves on, so its new place
  // shows or hides it accordingly.
  setVisible(t.Logico(QStringLiteral("Visible")));
  UpdateCaptionPanel();
}

// ---------------------------------------------------------------------------------------

TBarraPestanas::TBarraPestanas(QWidget* parent) : QTabBar(parent) {
  setDrawBase(false);
  setExpanding(false);
}

QSize TBarraPestanas::tabSizeHint(int index) const {
  QSize s = QTabBar::tabSizeHint(index);
  const int estilo = g_handler ? g_handler->DockStyle() : 0;
  const int margen = (g_handler && g_handler->DrawTabGrips) ? 8 : 10;
  const bool vertical = shape() == QTabBar::RoundedWest || shape() == QTabBar::RoundedEast ||
                        shape() == QTabBar::TriangularWest || shape() == QTabBar::TriangularEast;
  // Style 0 with grips gives 96 + 8 = 104 pixels, style 1 without them 112 + 10 = 122. Vertical
  // strips and style 2 leave room for an icon only: 40 or 42.
  int ancho = 96;
  if (vertical || estilo == 2)
    ancho = 32;
  else if (estilo == 1)
    ancho = 112;
  ancho += margen;
  if (vertical)
    s.setHeight(ancho);
  else
    s.setWidth(ancho);
  return s;
}

void TBarraPestanas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int estilo = g_handler ? g_handler->DockStyle() : 0;
  const bool grips = g_handler && g_handler->DrawTabGrips;
  const bool vertical = shape() == QTabBar::RoundedWest || shape() == QTabBar::RoundedEast ||
                        shape() == QTabBar::TriangularWest || shape() == QTabBar::TriangularEast;
  const QColor fondo = palette().color(QPalette::Window);
  for (int i = 0; i < count(); ++i) {
    if (!isTabVisible(i)) continue;
    const QRect r = tabRect(i);
    p.fillRect(r, i == currentIndex() ? fondo.lighter(108) : fondo);
    int x = r.left() + 3;
    if (grips) {
      // Two raised grip bars by the tab's leading edge.
      for (int k = 0; k < 2; ++k) {
        const int gx = r.left() + 3 + k * 3;
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(gx, r.top() + 4, gx, r.bottom() - 4);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(gx + 1, r.top() + 4, gx + 1, r.bottom() - 4);
      }
      x += 8;
    }
    const QIcon icono = tabIcon(i);
    if (!icono.isNull()) {
      // The icon shrinks with a low tab: a height of 18 gives 14 pixels, and from 20 on it stays
      // at 16.
      const int lado = qMin(16, r.height() - 4);
      icono.paint(&p, QRect(x, r.top() + (r.height() - lado) / 2, lado, lado));
      x += lado + 3;
    }
    // Style 2 and vertical strips draw no caption, which matches the short tabs from tabSizeHint.
    if ((estilo == 0 || estilo == 1) && !vertical) {
      p.setPen(palette().color(QPalette::WindowText));
      p.drawText(QRect(x, r.top(), r.right() - x - 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                 fontMetrics().elidedText(tabText(i), Qt::ElideRight, r.right() - x - 2));
    }
    p.setPen(palette().color(QPalette::Mid));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is drawn
    // one smaller to stay inside the tab.
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
}

// ---------------------------------------------------------------------------------------

TPageControlHost::TPageControlHost(QWidget* owner) : QDockWidget(nullptr) {
  setWindowTitle(QString());
  PageControl = new TPageControl(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  QFont f(QStringLiteral("Tahoma"));
  f.setBold(true);
  PageControl->setFont(f);
  PageControl->tabBar()->setMouseTracking(true);  // hot-tracking
  setWidget(PageControl);
  temporizador_.setSingleShot(true);
  connect(&temporizador_, &QTimer::timeout, this, [this] { AlTemporizador(); });
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) { AlCambiarPestana(i); });
  // A default name, under which the layout stores the host; a host rebuilt by LoadLayout is
  // renamed to its saved name.
  static int serie = 0;
  setObjectName(QStringLiteral("PageControlHost%1").arg(++serie));
  if (TDockHandler* h = DockHandler(owner)) {
    h->AddHost(this);
    Flotar(this, QRect(QPoint(0, 0), QSize(200, 200)), nullptr);
    MostrarSinReglas(this, false);
  }
}

TPageControlHost::~TPageControlHost() {
  if (g_handler) g_handler->RemoveHost(this);
  // A host the framework closes leaves its forms floating, hidden; one that goes with
  // its owner takes them along.
  if (!cerrando_ || !g_handler) return;
  // Formularios() returns a list of its own, so the forms can leave their pages during the loop.
  for (TDockableForm* f : Formularios()) {
    const QRect r = RectGlobal(f);
    Flotar(f, r, f->panelPrevio_);
    MostrarSinReglas(f, false);
    f->UpdateCaptionPanel();
  }
}

QList<TDockableForm*> TPageControlHost::Formularios() const {
  QList<TDockableForm*> r;
  for (int i = 0; i < PageControl->count(); ++i)
    if (auto* hoja = qobject_cast<TTabSheet*>(PageControl->widget(i)))
      if (auto* f = qobject_cast<TDockableForm*>(hoja->Control())) r.append(f);
  return r;
}

TDockableForm* TPageControlHost::FormularioActivo() const {
  auto* hoja = qobject_cast<TTabSheet*>(PageControl->currentWidget());
  return hoja ? qobject_cast<TDockableForm*>(hoja->Control()) : nullptr;
}

int TPageControlHost::IndiceDe(const QWidget* form) const {
  for (int i = 0; i < PageControl->count(); ++i)
    if (auto* hoja = qobject_cast<TTabSheet*>(PageControl->widget(i)))
      if (hoja->Control() == form) return i;
  return -1;
}

QWidget* TPageControlHost::HostDockSite() const { return HostDe(this); }

int TPageControlHost::PestanasVisibles() const {
  int n = 0;
  for (int i = 0; i < PageControl->count(); ++i)
    if (PageControl->isTabVisible(i)) ++n;
  return n;
}

bool TPageControlHost::PuedeAceptar(QDockWidget* control) const {
  if (!control || control == this) return false;
  // Another tab host is accepted because it never becomes a tab: Agregar takes over its forms,
  // each tested here on its own.
  if (qobject_cast<TPageControlHost*>(control)) return true;
  auto* f = qobject_cast<TDockableForm*>(control);
  return f && IndiceDe(f) < 0 && f->Tag != 1 && f->Tag != 2;
}

void TPageControlHost::Agregar(QDockWidget* control) {
  if (!PuedeAceptar(control)) return;
  if (auto* otro = qobject_cast<TPageControlHost*>(control)) {
    for (TDockableForm* f : otro->Formularios()) Agregar(f);
    // Set before the deferred deletion, so that a form refused above and still inside is floated
    // by the destructor instead of deleted with the host.
    otro->cerrando_ = true;
    otro->deleteLater();
    return;
  }
  auto* f = qobject_cast<TDockableForm*>(control);
  TTabSheet* hoja = PonerEnPagina(PageControl, f);
  const int i = PageControl->indexOf(hoja);
  const int estilo = g_handler ? g_handler->DockStyle() : 0;
  if ((estilo == 1 || estilo == 2) && !f->windowIcon().isNull()) PageControl->setTabIcon(i, f->windowIcon());
  // A form that arrives hidden keeps a hidden tab until it is shown, when AlMostrarForm brings the
  // tab back.
  PageControl->setTabVisible(i, !f->isHidden());
  PageControl->setCurrentIndex(i);
  f->RecordHost();
  f->UpdateCaptionPanel();
  setWindowTitle(f->windowTitle());
}

void TPageControlHost::Quitar(TDockableForm* form) {
  if (IndiceDe(form) < 0) return;
  Desprender(form);
}

void TPageControlHost::AlDesacoplar() {
  // Dissolving waits for the timer because the control is still being taken out at this moment. A
  // timer already running serves for further departures.
  if (!desacoplando_ && !cerrando_ && !temporizador_.isActive()) temporizador_.start(1);
}

void TPageControlHost::AlCambiarPestana(int indice) {
  // While AlTemporizador empties the host, Qt reports page changes that no longer matter for the
  // title.
  if (desacoplando_) return;
  for (int i = 0; i < PageControl->count(); ++i)
    if (auto* hoja = qobject_cast<TTabSheet*>(PageControl->widget(i)))
      if (QDockWidget* c = hoja->Control()) PageControl->setTabText(i, c->windowTitle());
  if (TDockableForm* f = FormularioActivo()) {
    setWindowTitle(f->windowTitle());
    f->updateGeometry();
  }
  Q_UNUSED(indice);
}

void TPageControlHost::AlOcultarForm(TDockableForm* form) {
  const int i = IndiceDe(form);
  if (i >= 0) PageControl->setTabVisible(i, false);
  // Once its last visible tab is gone the host hides too, which queues a layout pass that may
  // collapse its panel.
  if (PestanasVisibles() == 0 && !isHidden()) setVisible(false);
}

void TPageControlHost::AlMostrarForm(TDockableForm* form) {
  const int i = IndiceDe(form);
  if (i >= 0) PageControl->setTabVisible(i, true);
}

void TPageControlHost::AlTemporizador() {
  // Keeps the departures below from starting the timer again.
  desacoplando_ = true;
  QDockWidget* queda = nullptr;
  for (TDockableForm* f : Formularios()) {
    if (f->isHidden()) {
      // Hidden forms are floated with their present bounds, so they outlive the host.
      Flotar(f, RectGlobal(f), f->panelPrevio_);
      f->RecordHost();
      f->UpdateCaptionPanel();
    } else if (!queda) {
      queda = f;
    }
  }
  if (queda) {
    auto* f = static_cast<TDockableForm*>(queda);
    // The form left takes the host's place.
    if (auto* panel = qobject_cast<TDockPanel*>(HostDe(this))) {
      // The form is docked beside the host, which is removed further down and leaves its room to
      // it. Where the host floats, the form takes over its bounds as a floating window instead.
      panel->Acoplar(f, this, Qt::RightEdge);
    } else if (!HostDe(this)) {
      Flotar(f, RectGlobal(this), f->panelPrevio_);
    } else {
      Aparcar(f);
    }
    f->RecordHost();
    f->UpdateCaptionPanel();
  }
  desacoplando_ = false;
  cerrando_ = true;
  // Taken off the list now, because the deletion only happens later and a save or a search by name
  // in between must not meet this host.
  if (g_handler) g_handler->RemoveHost(this);
  {
    Moviendo m;
    Desprender(this);
  }
  // Deferred because this runs inside a signal of the host's own timer.
  deleteLater();
  if (g_handler) g_handler->UpdateLayoutLuego();
}

void TPageControlHost::closeEvent(QCloseEvent* ev) {
  if (cerrando_ || PageControl->count() == 0) {
    ev->accept();
    return;
  }
  // The close button hides only the form in front; the host follows through AlOcultarForm when no
  // visible tab remains.
  ev->ignore();
  if (TDockableForm* f = FormularioActivo()) f->setVisible(false);
}

void TPageControlHost::setVisible(bool visible) {
  // Compared before the call below, which changes the state.
  const bool cambia = visible != !isHidden();
  QDockWidget::setVisible(visible);
  if (cambia && !g_moviendo && g_handler) g_handler->UpdateLayoutLuego();
}

QString TPageControlHost::SaveState() {
  TextoComas formas, t;
  for (TDockableForm* f : Formularios()) formas.Agregar(f->objectName(), f->SaveState());
  t.Agregar(QStringLiteral("DockedControls"), formas.Texto());
  TDockableForm* activo = FormularioActivo();
  // The front page is stored by title, not by index, and LoadState looks for that title among the
  // tabs.
  t.Agregar(QStringLiteral("ActivePage"), activo ? activo->windowTitle() : QString());
  const QPoint p = mapToGlobal(QPoint(0, 0));
  t.Agregar(QStringLiteral("Left"), p.x());
  t.Agregar(QStringLiteral("Top"), p.y());
  t.Agregar(QStringLiteral("Width"), width());
  t.Agregar(QStringLiteral("Height"), height());
  t.Agregar(QStringLiteral("TabPos"), int(PageControl->tabPosition()));
  t.Agregar(QStringLiteral("Visible"), !isHidden());
  t.Agregar(QStringLiteral("Floating"), HostDe(this) == nullptr);
  return t.Texto();
}

void TPageControlHost::LoadState(const QString& texto) {
  // Kept out of sight while the tabs are filled; the saved visibility is applied near the end.
  MostrarSinReglas(this, false);
  const TextoComas t = TextoComas::Leer(texto);
  for (const auto& e : TextoComas::Leer(t.Valor(QStringLiteral("DockedControls"))).Entradas())
    if (TDockableForm* f = g_handler ? g_handler->BuscarForm(e.first) : nullptr) {
      f->LoadState(e.second);
      // Takes the form out of the parking or its floating window; it has to come after LoadState,
      // which may park it.
      Agregar(f);
    }
  const QString activa = t.Valor(QStringLiteral("ActivePage"));
  // Done after all forms are in, since adding each one brings it to the front. If several tabs
  // share the title, the last one is chosen.
  for (int i = 0; i < PageControl->count(); ++i)
    if (PageControl->tabText(i) == activa) PageControl->setCurrentIndex(i);
  AplicarLimites(this, t);
  int lado = t.Entero(QStringLiteral("TabPos"), 0);
  // Qt's four tab positions are numbered 0 to 3; any other value falls back to tabs at the top.
  if (lado < 0 || lado > 3) lado = 0;
  AplicarLado(PageControl, QTabWidget::TabPosition(lado));
  // A docked host waits in the parking until its panel's state is read and docks it by name.
  if (t.Valor(QStringLiteral("Floating")) == kFalse) Aparcar(this);
  setVisible(t.Logico(QStringLiteral("Visible")));
  if (TDockableForm* f = FormularioActivo()) setWindowTitle(f->windowTitle());
}

}  // namespace vorda
