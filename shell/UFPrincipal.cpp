/*
 * Builds the main window and turns its menu and tool bar actions into calls on the application
 * window in front. The constructor makes the actions before the menus and bars that hold them,
 * gives EntornoSolicitudes three callbacks through which application windows are hosted and report
 * back, and ends with FormCreate, which needs the dock panel and the status bar. Actions get their
 * window from VentanaActiva, and several have Lista settle the field being edited first.
 * Validation results travel through the shared error list, which is cleared, filled by
 * ValidarSolicitud and then read. Closing asks each window in turn through CerrarSolicitudes.
 */
#include "shell/UFPrincipal.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "foundation/Uxmlini.h"
#include "foundation/components/AceptStatusBar.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/docking/DockPanel.h"
#include "foundation/components/kit/UHint.h"
#include "foundation/validation/UMensajes.h"
#include "shell/UAccionesPendientes.h"
#include "shell/UAjudaWeb.h"
#include "shell/UFErrores.h"
#include "shell/UFJava.h"
#include "shell/UImagenPrograma.h"
#include "shell/UQuant.h"
#include "shell/Uimprimir.h"
#include "shell/document/UConstantes.h"
#include "shell/document/UFSolicitud.h"

namespace vorda {

namespace {

// The window the callbacks work on. It is set by the constructor and cleared by the destructor,
// and the callbacks test it on each call because they are stored outside the window.
TFPrincipal* g_principal = nullptr;

const QString kValidadas = QStringLiteral("Les dades han estat validades amb èxit.");

// Small drawn icons for the actions the style has no picture of.
QIcon IconoDibujado(const QString& glifo, const QColor& color) {
  QPixmap p(24, 24);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(color.darker(140), 1));
  g.setBrush(color);
  g.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
  QFont f(QStringLiteral("Arial"));
  f.setBold(true);
  // Two letters such as "Ed" need the smaller size to fit the 21-pixel square.
  f.setPixelSize(glifo.size() > 1 ? 10 : 14);
  g.setFont(f);
  g.setPen(Qt::white);
  g.drawText(p.rect(), Qt::AlignCenter, glifo);
  return QIcon(p);
}

// Mode 0 draws three overlapping windows, 1 two stacked ones, and any other value two side by
// side.
QIcon IconoVentanas(int modo) {
  QPixmap p(24, 24);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(QPen(QColor(0x20, 0x40, 0x70), 1));
  g.setBrush(QColor(0xDD, 0xE8, 0xF5));
  if (modo == 0) {
    g.drawRect(2, 2, 13, 11);
    g.drawRect(6, 6, 13, 11);
    g.drawRect(10, 10, 12, 11);
  } else if (modo == 1) {
    g.drawRect(2, 3, 19, 8);
    g.drawRect(2, 13, 19, 8);
  } else {
    g.drawRect(2, 3, 9, 18);
    g.drawRect(13, 3, 9, 18);
  }
  return QIcon(p);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Exceptions shown to the user

QString TextoExcepcion(const std::exception& e) {
  // An exception whose whole text is one to six digits is taken as a message number and looked up:
  // "1234" is replaced by its message, while "12a" or seven digits are shown as they stand. If the
  // lookup fails or finds nothing, the number itself is shown.
  const QString texto = QString::fromUtf8(e.what()).trimmed();
  static const QRegularExpression numero(QStringLiteral("^[0-9]{1,6}$"));
  if (numero.match(texto).hasMatch()) {
    try {
      const QString m = ObtenerMensajeError(texto, QStringLiteral("cat"));
      if (!m.isEmpty()) return m;
    } catch (...) {
    }
  }
  return texto.isEmpty() ? QStringLiteral("S'ha produït un error inesperat.") : texto;
}

void MostrarExcepcion(QWidget* padre, std::exception_ptr excepcion) {
  QString texto;
  // Rethrowing is the way to get at the type inside an exception_ptr. The pointer must not be
  // null, so call this with std::current_exception() from within a catch block, as Proteger does.
  try {
    std::rethrow_exception(excepcion);
  } catch (const std::exception& e) {
    texto = TextoExcepcion(e);
  } catch (...) {
    texto = QStringLiteral("S'ha produït un error inesperat.");
  }
  MensajeError(padre, QString(), texto);
}

// ---------------------------------------------------------------------------------------

TFPrincipal* TFPrincipal::Actual() { return g_principal; }

TFErrores* TFPrincipal::Errores() const { return errores_.data(); }

// The namespace prefix on these calls is needed: without it each function would find the member of
// the same name and call itself.
QString TFPrincipal::ObtenerCarpetaAyuda() { return vorda::ObtenerCarpetaAyuda(); }
QString TFPrincipal::ObtenerCarpetaListados() { return vorda::ObtenerCarpetaListados(); }
QString TFPrincipal::ObtenerCarpetaSolicitudes() { return vorda::ObtenerCarpetaSolicitudes(); }
QString TFPrincipal::ObtenerRutaSolicitudes() { return vorda::ObtenerRutaSolicitudes(); }
QString TFPrincipal::ObtenerExtension() { return vorda::ObtenerExtension(); }
QString TFPrincipal::ObtenerProyecto() { return vorda::ObtenerProyecto(); }
QString TFPrincipal::ObtenerAplicacion() { return vorda::ObtenerAplicacion(); }
QString TFPrincipal::ObtenerFechaVersion() { return vorda::ObtenerFechaVersion(); }
QString TFPrincipal::ObtenerVersion() { return vorda::ObtenerVersion(); }
bool TFPrincipal::CifrarFicheros() { return vorda::CifrarFicheros(); }

TFPrincipal::TFPrincipal(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FPrincipal"));
  setWindowTitle(QStringLiteral("Sol·licitud al programa d'ajuts VORDA 2018"));
  setWindowIcon(IconoPrograma());
  resize(1076, 879);
  // Set early, so that whatever is built below can already reach the window through Actual().
  g_principal = this;

  Mdi = new QMdiArea(this);
  Mdi->setObjectName(QStringLiteral("Mdi"));
  Mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Mdi->setBackground(QColor(0xAB, 0xAB, 0xAB));
  setCentralWidget(Mdi);
  // The lambda uses Editar, which is created further down; that works because there is no
  // subwindow to activate before then. The area passes null when no subwindow is active any more.
  connect(Mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    ActualizarAccionesVentana();
    if (!sub) {
      Editar->setEnabled(false);
      return;
    }
    // The window's own activation decides "Editar" (it shows a code or not).
    if (auto* v = qobject_cast<TFSolicitud*>(sub->widget())) v->FormActivate();
  });

  // The order is fixed: menus and bars add action pointers that must already exist.
  CrearAcciones();
  CrearMenus();
  CrearBarras();

  DockPanel3 = new TDockPanel(this, Qt::BottomDockWidgetArea);
  DockPanel3->setObjectName(QStringLiteral("DockPanel3"));
  DockPanel3->TabPosition = QTabWidget::South;
  DockPanel3->iWidth = 85;

  CrearBarraEstado();

  // Application windows open inside the document area.
  TEntornoSolicitudes& entorno = EntornoSolicitudes();
  // The callbacks capture nothing and go through g_principal, so one that is called after the
  // window has gone does nothing.
  entorno.fijarNegativaCierre = [](bool v) {
    if (g_principal) g_principal->FijarNegativaCierre(v);
  };
  entorno.habilitarEditar = [](bool v) {
    if (g_principal) g_principal->Editar->setEnabled(v);
  };
  entorno.alojar = [](TFSolicitud* v) {
    if (!g_principal) {
      v->show();
      return;
    }
    // The frame keeps the size the window was given, its borders around it.
    const QSize tamano = v->size();
    // The area wraps the window in a new frame and becomes the owner of both.
    QMdiSubWindow* sub = g_principal->Mdi->addSubWindow(v);
    sub->setWindowIcon(g_principal->windowIcon());
    // The recount waits for the next pass of the event loop, when the destroyed frame has left the
    // area's list. With the window as its context, the timer is dropped if the window goes first.
    connect(sub, &QObject::destroyed, g_principal, [] {
      if (g_principal) QTimer::singleShot(0, g_principal, [] {
        if (g_principal) g_principal->ActualizarAccionesVentana();
      });
    });
    // New windows follow the state of those already open.
    if (g_principal->VentanasMaximizadas()) {
      sub->showMaximized();
    } else {
      sub->show();
      // The borders are the difference between frame and content, and can be measured once the
      // frame is shown. For a window designed at 800 x 600, with the frame at 700 x 500 around a
      // content of 690 x 470, they are 10 x 30 and the frame becomes 810 x 630.
      sub->resize(tamano + (sub->size() - v->size()));
    }
    g_principal->ActualizarAccionesVentana();
  };

  // Last, because it docks the error panel into DockPanel3 and writes into the status panels.
  FormCreate();
}

TFPrincipal::~TFPrincipal() {
  // Tells AjustarBarraEstado to leave the status bar alone if a layout change still arrives during
  // destruction.
  destruyendo_ = true;
  // The children outlive this body (the document area announces that no window is
  // active as it goes): none of them may call back into what is left of this window.
  for (QObject* hijo : findChildren<QObject*>()) QObject::disconnect(hijo, nullptr, this, nullptr);
  // A newer main window may have taken the place and installed its own callbacks; those must stay.
  if (g_principal == this) {
    g_principal = nullptr;
    TEntornoSolicitudes& entorno = EntornoSolicitudes();
    entorno.fijarNegativaCierre = nullptr;
    entorno.habilitarEditar = nullptr;
    entorno.alojar = nullptr;
  }
  // The handler's callback captures this window, so it is removed before the panels start to go.
  if (TDockHandler* h = DockHandler()) h->OnLayoutChanged = nullptr;
  // The application windows go with the document area; their close handling has run
  // in the close query (or the program is being torn down).
  delete errores_;
}

// Creates an action whose slot runs inside Proteger. An exception thrown by a handler thus becomes
// a message and does not travel into Qt's event loop, which cannot carry it.
QAction* TFPrincipal::NuevaAccion(const char* nombre, const QString& texto, const QString& pista,
                                  void (TFPrincipal::*metodo)()) {
  auto* a = new QAction(texto, this);
  a->setObjectName(QString::fromLatin1(nombre));
  // The hint shows in the hint window only: a status tip would hide the status panels.
  a->setToolTip(pista);
  connect(a, &QAction::triggered, this, [this, metodo] { Proteger([this, metodo] { (this->*metodo)(); }); });
  return a;
}

void TFPrincipal::CrearAcciones() {
  QStyle* s = style();
  Nueva = NuevaAccion("Nueva", QStringLiteral("&Nova"), QStringLiteral("Nova"), &TFPrincipal::NuevaExecute);
  Nueva->setIcon(s->standardIcon(QStyle::SP_FileIcon));
  Panel = NuevaAccion("Panel", QStringLiteral("&Panell de control"), QStringLiteral("Panell de control"),
                      &TFPrincipal::PanelExecute);
  Panel->setIcon(s->standardIcon(QStyle::SP_DirOpenIcon));
  Guardar = NuevaAccion("Guardar", QStringLiteral("&Desa"), QStringLiteral("Desa"), &TFPrincipal::GuardarExecute);
  Guardar->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
  Salir = NuevaAccion("Salir", QStringLiteral("&Surt"), QStringLiteral("Surt"), &TFPrincipal::SalirExecute);
  Salir->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));

  // The three editing actions are built by hand because their handler takes the name of a slot,
  // not a method of this window.
  EditCut1 = new QAction(IconoDibujado(QStringLiteral("✂"), QColor(0x8A, 0x5A, 0x2B)),
                         QStringLiteral("&Retallar"), this);
  EditCut1->setObjectName(QStringLiteral("EditCut1"));
  EditCut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  EditCopy1 = new QAction(IconoDibujado(QStringLiteral("C"), QColor(0x3B, 0x7A, 0x3B)),
                          QStringLiteral("C&opiar"), this);
  EditCopy1->setObjectName(QStringLiteral("EditCopy1"));
  EditCopy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  EditPaste1 = new QAction(IconoDibujado(QStringLiteral("V"), QColor(0x3B, 0x5A, 0x8A)),
                           QStringLiteral("&Enganxar"), this);
  EditPaste1->setObjectName(QStringLiteral("EditPaste1"));
  EditPaste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  for (QAction* a : {EditCut1, EditCopy1, EditPaste1}) {
    // Removes the shortcut mark: "C&opiar" gives the hint "Copiar".
    a->setToolTip(QString(a->text()).remove(QLatin1Char('&')));
    // Only the window's own keys: a focused edit keeps its own Ctrl+X/C/V.
    a->setShortcutContext(Qt::WidgetShortcut);
  }
  connect(EditCut1, &QAction::triggered, this, [this] { EditarTexto("cut"); });
  connect(EditCopy1, &QAction::triggered, this, [this] { EditarTexto("copy"); });
  connect(EditPaste1, &QAction::triggered, this, [this] { EditarTexto("paste"); });

  Borrador = NuevaAccion("Borrador", QStringLiteral("&Generar esborrany"), QStringLiteral("Generar esborrany"),
                         &TFPrincipal::BorradorExecute);
  Borrador->setIcon(IconoDibujado(QStringLiteral("E"), QColor(0x6A, 0x6A, 0x6A)));
  Validar = NuevaAccion("Validar", QStringLiteral("&Validar document"), QStringLiteral("Validar document"),
                        &TFPrincipal::ValidarExecute);
  Validar->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
  Action2 = NuevaAccion("Action2", QStringLiteral("&Obtenir Codi MIRVA"), QStringLiteral("Obtenir Codi MIRVA"),
                        &TFPrincipal::Action2Execute);
  Action2->setIcon(IconoDibujado(QStringLiteral("M"), QColor(0x1F, 0x5F, 0xA8)));
  Editar = NuevaAccion("Editar", QStringLiteral("&Editar"), QStringLiteral("Editar"), &TFPrincipal::EditarExecute);
  Editar->setIcon(IconoDibujado(QStringLiteral("Ed"), QColor(0xA8, 0x6A, 0x1F)));
  // Stays off until an application window turns it on through the habilitarEditar callback.
  Editar->setEnabled(false);
  Imprimir = NuevaAccion("Imprimir", QStringLiteral("&Imprimir Sol·licitud"), QStringLiteral("Imprimir Sol·licitud"),
                         &TFPrincipal::ImprimirExecute);
  Imprimir->setIcon(IconoDibujado(QStringLiteral("P"), QColor(0x2B, 0x6A, 0x4A)));
  Action1 = NuevaAccion("Action1", QStringLiteral("I&mprimir Errors"), QStringLiteral("Imprimir Errors"),
                        &TFPrincipal::Action1Execute);
  Action1->setIcon(IconoDibujado(QStringLiteral("!"), QColor(0xB0, 0x30, 0x30)));

  Funcajuda = NuevaAccion("Funcajuda", QStringLiteral("&Funcionamet de l'aplicació"),
                          QStringLiteral("Funcionamet de l'aplicació"), &TFPrincipal::FuncajudaExecute);
  Funcajuda->setIcon(s->standardIcon(QStyle::SP_DialogHelpButton));
  Web = NuevaAccion("Web", QStringLiteral("&Web de MIRVA"), QStringLiteral("Web de MIRVA"), &TFPrincipal::WebExecute);
  ConfigCentral = NuevaAccion("ConfigCentral", QStringLiteral("Configuració"), QStringLiteral("Confi&guració"),
                              &TFPrincipal::ConfigCentralExecute);
  ConfigCentral->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  ConfigCentral->setIcon(IconoDibujado(QStringLiteral("⚙"), QColor(0x55, 0x55, 0x75)));
  Acercade = NuevaAccion("Acercade", QStringLiteral("&Quant a l'aplicació ..."),
                         QStringLiteral("Quant a l'aplicació ..."), &TFPrincipal::AcercadeExecute);
  Action3 = NuevaAccion("Action3", QStringLiteral("Configurar &Impressió"), QStringLiteral("Configurar Impressió"),
                        &TFPrincipal::Action3Execute);

  WindowCascade1 = NuevaAccion("WindowCascade1", QStringLiteral("&Trencada"), QStringLiteral("Trencada"),
                               &TFPrincipal::WindowCascade1Execute);
  WindowCascade1->setIcon(IconoVentanas(0));
  WindowTileHorizontal1 = NuevaAccion("WindowTileHorizontal1", QStringLiteral("&Mosaic horitzontal"),
                                      QStringLiteral("Mosaic horitzontal"), &TFPrincipal::WindowTileHorizontal1Execute);
  WindowTileHorizontal1->setIcon(IconoVentanas(1));
  WindowTileVertical1 = NuevaAccion("WindowTileVertical1", QStringLiteral("M&osaic vertical"),
                                    QStringLiteral("Mosaic vertical"), &TFPrincipal::WindowTileVertical1Execute);
  WindowTileVertical1->setIcon(IconoVentanas(2));
  // No window is open yet, so this switches the three arrangement actions off.
  ActualizarAccionesVentana();
}

// Menus and tool bars share the same action objects, so disabling an action once greys it out in
// both places.
void TFPrincipal::CrearMenus() {
  Menu = menuBar();
  Menu->setObjectName(QStringLiteral("Menu"));
  Menu->setFont(QFont(QStringLiteral("Tahoma"), 9));
  QMenu* fitxer = Menu->addMenu(QStringLiteral("&Fitxer"));
  fitxer->setObjectName(QStringLiteral("MenuFitxer"));
  fitxer->addActions({Nueva, Panel, Guardar, Salir});
  QMenu* modificacio = Menu->addMenu(QStringLiteral("&Modificació"));
  modificacio->setObjectName(QStringLiteral("MenuModificacio"));
  modificacio->addActions({EditCut1, EditCopy1, EditPaste1});
  QMenu* sol = Menu->addMenu(QStringLiteral("&Sol·licitud"));
  sol->setObjectName(QStringLiteral("MenuSolicitud"));
  sol->addActions({Borrador, Validar, Action2, Editar});
  sol->addSeparator();
  sol->addActions({Imprimir, Action1});
  QMenu* ajuda = Menu->addMenu(QStringLiteral("&Ajuda"));
  ajuda->setObjectName(QStringLiteral("MenuAjuda"));
  ajuda->addActions({Funcajuda, Web, ConfigCentral});
  ajuda->addSeparator();
  ajuda->addAction(Acercade);
  QMenu* finestra = Menu->addMenu(QStringLiteral("F&inestra"));
  finestra->setObjectName(QStringLiteral("MenuFinestra"));
  finestra->addActions({WindowCascade1, WindowTileHorizontal1, WindowTileVertical1});
  // Action3 sits on no menu; its window's key still works from here.
  addAction(Action3);
}

void TFPrincipal::CrearBarras() {
  // Makes a bar with the common settings. Bars that also show text change the button style
  // afterwards.
  auto barraNueva = [this](const char* nombre, const QString& titulo) {
    auto* t = addToolBar(titulo);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setIconSize(QSize(24, 24));
    t->setToolButtonStyle(Qt::ToolButtonIconOnly);
    t->setFloatable(false);
    return t;
  };
  MArchivo = barraNueva("MArchivo", QStringLiteral("Fitxer"));
  MArchivo->addActions({Salir, Nueva, Panel, Guardar});
  ActionToolBar1 = barraNueva("ActionToolBar1", QStringLiteral("Modificació"));
  ActionToolBar1->addActions({EditPaste1, EditCopy1, EditCut1});
  MValidar = barraNueva("MValidar", QStringLiteral("Validar"));
  MValidar->addActions({Validar, Borrador});
  MImprimir = barraNueva("MImprimir", QStringLiteral("Imprimir"));
  MImprimir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  MImprimir->addActions({Action2, Imprimir, Action1, Editar});
  Merrores = barraNueva("Merrores", QStringLiteral("Configuració"));
  Merrores->setToolTip(QStringLiteral("Imprimir Errors"));
  Merrores->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Merrores->addAction(ConfigCentral);
  MVentana = barraNueva("MVentana", QStringLiteral("Finestra"));
  MVentana->addActions({WindowCascade1, WindowTileHorizontal1, WindowTileVertical1});
  MAyuda = barraNueva("MAyuda", QStringLiteral("Ajuda"));
  MAyuda->addActions({Funcajuda, Acercade});
  // Hidden, and its entry is taken out of the bars' context menu as well, so the user cannot bring
  // it back from there.
  MAyuda->hide();
  MAyuda->toggleViewAction()->setVisible(false);
}

void TFPrincipal::CrearBarraEstado() {
  barra = new TAceptStatusBar(this);
  barra->setObjectName(QStringLiteral("barra"));
  setStatusBar(barra);
  // The label is a child of the status bar and is added from left to right; the fixed width keeps
  // the panels from moving when their text changes.
  auto panel = [this](const char* nombre, int ancho) {
    auto* l = new QLabel(barra);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFixedWidth(ancho);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(3, 0, 3, 0);
    barra->addWidget(l);
    return l;
  };
  Panel0 = panel("Panel0", 100);
  Panel1 = panel("Panel1", 100);
  Panel2 = panel("Panel2", 50);
  Label1 = new QLabel(barra);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont f(QStringLiteral("Arial"), 9);
  f.setBold(true);
  f.setUnderline(true);
  Label1->setFont(f);
  Label1->setStyleSheet(QStringLiteral("color: blue;"));
  // The stretch factor gives this label all the width the fixed panels leave.
  barra->addWidget(Label1, 1);
}

// ---------------------------------------------------------------------------------------
// Events

void TFPrincipal::FormCreate() {
  // Arms FormActivate, which opens the list of applications once.
  primeraActivacion_ = true;
  InstalarHintGrafico();

  TDockHandler* dock = DockHandler(this);
  // Each new layout of the docks puts the status bar back in front.
  dock->OnLayoutChanged = [this](TDockHandler*) { AjustarBarraEstado(); };
  dock->SetDockStyle(1);

  errores_ = new TFErrores(this);
  // Docked before it is shown, so the panel does not appear as a floating window first.
  errores_->ManualDock(DockPanel3);
  errores_->MakeVisible(true);
  errores_->MakeVisible(false);
  // Showing and hiding before the window is laid out leaves the panel with the form's
  // own height: it opens at its designed height.
  DockPanel3->iWidth = 85;

  AjustarBarraEstado();
  FijarIdioma(1);
  Panel0->setText(QStringLiteral("VORDA 2018"));
  Panel1->setText(QStringLiteral("Versió: ") + ObtenerVersion());

  // The Java runtime found is written into the configuration on every start. Printing
  // runs on our converter program, so only its absence is worth a notice.
  Proteger([this] {
    // This window is never shown; it serves to run its own search and save. The search is tried
    // beforehand because saving an empty path would put up a message at every start. Proteger
    // keeps a failure here from stopping the start of the program.
    TFJava java(this);
    if (!TFJava::BuscarJava().isEmpty()) {
      java.BbuscarClick();
      java.BitBtn1Click();
    } else {
      AvisarFaltaJava(this);
    }
  });
}

void TFPrincipal::AjustarBarraEstado() {
  // The main window keeps its status bar below the dock panels; only make sure it stays
  // shown in front once the panels have been laid out again.
  if (destruyendo_ || !barra) return;
  // The layout can change before the bar exists or while the window is being destroyed, hence the
  // guard above.
  barra->show();
  barra->raise();
}

bool TFPrincipal::event(QEvent* e) {
  // Qt handles the event first, so the window counts as active when FormActivate runs.
  const bool r = QMainWindow::event(e);
  if (e->type() == QEvent::WindowActivate) FormActivate();
  return r;
}

void TFPrincipal::FormActivate() {
  if (!primeraActivacion_) return;
  // Cleared before the list opens: when the list closes, this window is activated again and would
  // otherwise open it once more.
  primeraActivacion_ = false;
  // The list opens modally once the activation is over, so it is the first thing seen.
  QTimer::singleShot(0, this, [this] { Panel->trigger(); });
}

void TFPrincipal::closeEvent(QCloseEvent* e) {
  // Stays false if the query throws, so an error while closing keeps the program open and the user
  // can still save.
  bool cerrar = false;
  Proteger([&] { cerrar = FormCloseQuery(); });
  if (cerrar)
    e->accept();
  else
    e->ignore();
}

// Returns true when the user confirmed and no application window refused to close. The flag is
// cleared at the end so that an earlier refusal does not affect the next attempt.
bool TFPrincipal::FormCloseQuery() {
  if (MensajeInformacion(this, QString(), QStringLiteral("Desitja sortir?"),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return false;
  const bool cerradas = CerrarSolicitudes();
  negativaCierre_ = false;
  return cerradas;
}

bool TFPrincipal::CerrarSolicitudes() {
  // Every window is asked in turn. A window that closes clears the refusal flag, so a
  // refusal is remembered across the loop: one refusing window keeps the program open.
  bool negada = false;
  // Windows outside the document area are taken first: a hosted window that closed
  // above still waits for its deletion and must not be asked again.
  QList<QPointer<TFSolicitud>> sueltas;
  for (TFSolicitud* v : VentanasSolicitud())
    if (!qobject_cast<QMdiSubWindow*>(v->parentWidget())) sueltas << v;
  // A copy of the list, because closing windows changes the area's own list during the loop.
  const QList<QMdiSubWindow*> subs = Mdi->subWindowList();
  for (QMdiSubWindow* sub : subs) {
    // Closing one window may delete another, so each is checked for life just before its turn.
    QPointer<QMdiSubWindow> s(sub);
    negativaCierre_ = false;
    if (s) s->close();
    // With windows A, B and C where B refuses, the flag reads false, true, false and negada ends
    // true. A and C are closed all the same, and B keeps the program open.
    negada = negada || negativaCierre_;
  }
  for (const QPointer<TFSolicitud>& v : sueltas) {
    if (!v) continue;
    negativaCierre_ = false;
    v->close();
    negada = negada || negativaCierre_;
  }
  // Leaves the overall answer in the flag, in place of that of the last window asked.
  negativaCierre_ = negada;
  return !negada;
}

// currentSubWindow still gives a window while the main window itself is not active, as when a
// dialog is in front; activeSubWindow is the fallback. The result is null when nothing is open or
// the content is of another type, so callers must test it.
TFSolicitud* TFPrincipal::VentanaActiva() const {
  QMdiSubWindow* sub = Mdi->currentSubWindow();
  if (!sub) sub = Mdi->activeSubWindow();
  return sub ? qobject_cast<TFSolicitud*>(sub->widget()) : nullptr;
}

// True when there is a window and the field being edited passes its check. Calling it first keeps
// an action from working on a value that has not been checked yet. A null window gives false, so
// callers need no test of their own.
bool TFPrincipal::Lista(TFSolicitud* ventana) { return ventana && ventana->ValidarCampoActivo() == 1; }

// Runs the body and shows whatever it throws. The caller is not told of the failure, so results
// must be set to their safe value beforehand, as closeEvent does.
void TFPrincipal::Proteger(const std::function<void()>& cuerpo) {
  try {
    cuerpo();
  } catch (...) {
    MostrarExcepcion(this, std::current_exception());
  }
}

// ---------------------------------------------------------------------------------------
// Actions

void TFPrincipal::NuevaExecute() { NuevaSolicitud(this); }

void TFPrincipal::PanelExecute() { MostrarListaSolicitudes(this); }

void TFPrincipal::GuardarExecute() {
  TFSolicitud* v = VentanaActiva();
  if (Lista(v)) v->GuardarSolicitud();
}

// Goes through closeEvent, so leaving by the menu asks the same question as closing the window.
void TFPrincipal::SalirExecute() { close(); }

void TFPrincipal::BorradorExecute() {
  TFSolicitud* v = VentanaActiva();
  // Passes true for the draft; ImprimirExecute passes false for the final form.
  if (Lista(v)) v->GenerarPDF(true, nullptr);
}

// Docks the panel again, since the user may have left it floating, and then has the handler lay
// out the panels with it in place.
void TFPrincipal::MostrarErroresAcoplados() {
  errores_->ManualDock(DockPanel3);
  errores_->MakeVisible(true);
  DockHandler()->UpdateLayout();
}

void TFPrincipal::ValidarExecute() {
  QPointer<TFSolicitud> v = VentanaActiva();
  if (!Lista(v)) return;
  // The language comes before the validation because each row takes its marker text when it is
  // added. Clearing comes before it too, since rows are appended and errors of an earlier run
  // would count again.
  errores_->FijarIdioma(QStringLiteral("cat"));
  errores_->Limpiar();
  v->ValidarSolicitud();
  if (errores_->TieneErrores()) {
    MostrarErroresAcoplados();
  } else {
    errores_->MakeVisible(false);
    MensajeInformacion(this, QString(), kValidadas);
  }
}

// Obtains the code in stages: offer to print if there is one already, validate, confirm, request,
// save and process. The window is held in a QPointer and tested again after the dialogs, because
// it may be closed while they run.
void TFPrincipal::Action2Execute() {
  QPointer<TFSolicitud> v = VentanaActiva();
  if (!v) return;
  if (v->EtiquetaCodigo() && !v->EtiquetaCodigo()->text().isEmpty()) {
    if (MensajeInformacion(this, QString(),
                           QStringLiteral("Aquesta sol·licitud ja ha obtingut el codi MIRVA amb "
                                          "anterioritat, desitja imprimir-la ara?"),
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
      ImprimirExecute();
    // With a code already present nothing is requested again, whatever the answer was.
    return;
  }
  if (!Lista(v)) return;
  errores_->FijarIdioma(QStringLiteral("cat"));
  errores_->Limpiar();
  v->ValidarSolicitud();
  // The errors stay on view and no code is requested for an application that has any.
  if (errores_->TieneErrores()) {
    MostrarErroresAcoplados();
    return;
  }
  if (!ConfirmarObtencionCodigo(this) || !v) return;
  if (ObtenerCodigoSolicitud(this) == 1 && v) {
    // Saved before it is processed, so the stored application already holds the code.
    v->GuardarSolicitud();
    ProcesarSolicitudActiva(this);
  }
  // An empty state at this point means the application was not completed, whether the request
  // failed or the processing did. The code is wiped from the data and from the screen and the file
  // is saved again, so that no code remains that would let the application be printed.
  if (v && v->Estado().isEmpty()) {
    v->Raiz().Cabecera().SetCodigoKESTA(QString());
    OcultarCodigoRegistro(v);
    v->GuardarSolicitud();
    MostrarErrorCodigo(v);
  }
}

// Editing gives up the code, so the user confirms first. The work is done by the window's own
// button, so both ways run the same handler; click() has no effect if that button is disabled.
void TFPrincipal::EditarExecute() {
  TFSolicitud* v = VentanaActiva();
  if (!v) return;
  if (MensajeInformacion(
          this, QString(),
          QStringLiteral("Modificar les dades implica que es perdrà el codi MIRVA obtingut amb "
                         "anterioritat, i haurà de tornar a enviar les dades un cop fet els canvis "
                         "oportuns, desitja modificar les dades?"),
          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  if (auto* b = v->findChild<QAbstractButton*>(QStringLiteral("Bteditar"))) b->click();
}

void TFPrincipal::ImprimirExecute() {
  QPointer<TFSolicitud> v = VentanaActiva();
  if (!v) return;
  // A code on the label is the condition for printing, the same test Action2Execute uses to tell
  // whether one was obtained.
  if (!v->EtiquetaCodigo() || v->EtiquetaCodigo()->text().isEmpty()) {
    MensajeInformacion(this, QString(),
                       QStringLiteral("Abans d'imprimir la sol·licitud ha d'obtenir el codi "
                                      "MIRVA, premi Obtenir codi MIRVA"));
    return;
  }
  MostrarAvisoImprimir(this);
  // The notice is a dialog, and the window may have been closed behind it.
  if (!v) return;
  if (v->Raiz().Cabecera().Estado() == QLatin1String("PresentadaM"))
    v->GenerarPDFProvisional();
  else
    v->GenerarPDF(false, nullptr);
}

void TFPrincipal::Action1Execute() {
  TFSolicitud* v = VentanaActiva();
  // A visible list is printed as it stands, without validating again, and needs no active window.
  // A hidden one may be out of date, so it is filled afresh first.
  if (!errores_->Visible()) {
    if (!Lista(v)) return;
    errores_->FijarIdioma(QStringLiteral("cat"));
    errores_->Limpiar();
    v->ValidarSolicitud();
  }
  if (errores_->TieneErrores())
    errores_->Imprimir1Click();
  else
    MensajeInformacion(this, QString(), kValidadas);
}

void TFPrincipal::FuncajudaExecute() {
  TFAjudaWeb ayuda;
  ayuda.CargarAyuda(1);
  EjecutarModal(ayuda);
}

// Returns the web address from the configuration, or an empty string when it is missing, cannot be
// read or is not a web page. A missing element gives an empty text, which fails the host test
// below. The scheme test keeps the setting from starting a local file or another kind of handler.
QString TFPrincipal::DireccionWeb() {
  QString direccion;
  try {
    std::optional<DocumentoIni> doc = LeerConfiguracion();
    if (doc)
      direccion = doc->Getini().Get_descargas().DOMElement().firstChildElement(QStringLiteral("web")).text().trimmed();
  } catch (...) {
    // Errors are kept silent; WebExecute tells the user that there is no address.
    return {};
  }
  const QUrl url(direccion, QUrl::StrictMode);
  const QString esquema = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (esquema != QLatin1String("https") && esquema != QLatin1String("http")))
    return {};
  return direccion;
}

void TFPrincipal::WebExecute() {
  const QString direccion = DireccionWeb();
  if (direccion.isEmpty()) {
    MensajeInformacion(this, QString(),
                       QStringLiteral("La configuració no indica l'adreça del web de MIRVA."));
    return;
  }
  if (!AbrirDireccion(QUrl(direccion)))
    MensajeInformacion(this, QString(),
                       QStringLiteral("No s'ha pogut obrir el navegador amb l'adreça ") + direccion +
                           QStringLiteral("."));
}

void TFPrincipal::ConfigCentralExecute() { ConfiguracionCentral(this); }

void TFPrincipal::AcercadeExecute() {
  TFQuant quant(this);
  EjecutarModal(quant);
}

void TFPrincipal::MostrarConfiguracionImpresion(QWidget* padre) {
  TFJava java(padre);
  // TFJava gives itself no title, so whoever opens it sets one.
  java.setWindowTitle(QStringLiteral("Configuració"));
  EjecutarModal(java);
}

void TFPrincipal::Action3Execute() { MostrarConfiguracionImpresion(this); }

// ---------------------------------------------------------------------------------------
// Window arrangement

QList<QMdiSubWindow*> TFPrincipal::VentanasOrganizables() const {
  // Hidden and minimised windows are left out, so they neither take up space nor get restored when
  // the others are arranged.
  QList<QMdiSubWindow*> r;
  for (QMdiSubWindow* s : Mdi->subWindowList())
    if (s->isVisible() && !s->isMinimized()) r << s;
  return r;
}

// The pointers are tested because this also runs while the window is being built. Minimised
// windows count here, so an arrangement can be enabled and still find nothing to arrange; the
// tiling methods return early in that case.
void TFPrincipal::ActualizarAccionesVentana() {
  const bool hay = Mdi && !Mdi->subWindowList().isEmpty();
  for (QAction* a : {WindowCascade1, WindowTileHorizontal1, WindowTileVertical1})
    if (a) a->setEnabled(hay);
}

// Maximised windows are restored first, as they would otherwise go on covering the cascade.
void TFPrincipal::WindowCascade1Execute() {
  for (QMdiSubWindow* s : VentanasOrganizables())
    if (s->isMaximized()) s->showNormal();
  Mdi->cascadeSubWindows();
}

void TFPrincipal::WindowTileHorizontal1Execute() {
  // One above the other, each the whole width.
  const QList<QMdiSubWindow*> v = VentanasOrganizables();
  if (v.isEmpty()) return;
  // The viewport is the visible area without frame and scroll bars.
  const QRect area = Mdi->viewport()->rect();
  // The list is not empty here, so the division is sound. Its remainder goes to the last window:
  // 700 pixels for three windows give 233, 233 and 700 - 466 = 234, with no gap at the bottom.
  const int alto = area.height() / int(v.size());
  for (int i = 0; i < v.size(); ++i) {
    if (v[i]->isMaximized()) v[i]->showNormal();
    const int h = i == v.size() - 1 ? area.height() - i * alto : alto;
    v[i]->setGeometry(0, i * alto, area.width(), h);
  }
}

void TFPrincipal::WindowTileVertical1Execute() {
  // Side by side, each the whole height.
  const QList<QMdiSubWindow*> v = VentanasOrganizables();
  if (v.isEmpty()) return;
  const QRect area = Mdi->viewport()->rect();
  // As with the rows, the last column takes the remainder: 1000 pixels for three windows give 333,
  // 333 and 334.
  const int ancho = area.width() / int(v.size());
  for (int i = 0; i < v.size(); ++i) {
    if (v[i]->isMaximized()) v[i]->showNormal();
    const int w = i == v.size() - 1 ? area.width() - i * ancho : ancho;
    v[i]->setGeometry(i * ancho, 0, w, area.height());
  }
}

// Calls the named slot on the widget with the keyboard focus. The name comes without brackets:
// "cut" is looked up as "cut()". With no focus, or on a widget without such a slot, nothing
// happens.
void TFPrincipal::EditarTexto(const char* metodo) {
  QWidget* w = QApplication::focusWidget();
  if (!w) return;
  // Edits, memos and text views all have cut, copy and paste slots.
  if (w->metaObject()->indexOfSlot(QByteArray(metodo).append("()").constData()) >= 0)
    QMetaObject::invokeMethod(w, metodo);
}

}  // namespace vorda
