// The docking framework: one manager (DockHandler) that knows every dock panel, dockable
// form and tab host, and lays the panels out after every change; the dock panel, which
// grows from nothing when a form docks into it and vanishes when its last form leaves or
// hides; the dockable form; a tool window that holds forms as tabs; and the layout text
// the manager writes and restores.
//
// Built on Qt's main window and dock widgets. A TDockPanel is a dock widget without a
// title in one area of the main window: Qt's separator beside it is its splitter. Inside
// it a QMainWindow of its own is the dock site where forms and tab hosts dock.
//
//   auto* panel = new TDockPanel(mainWindow, Qt::BottomDockWidgetArea);   // "DockPanel3"
//   panel->setObjectName("DockPanel3");
//   errores->ManualDock(panel);          // errores: a TDockableForm
//   errores->MakeVisible(true);
//   DockHandler()->UpdateLayout();
//
// The framework moves forms between panels, tab pages and floating windows, so their
// parent changes: they always stay inside the main window's widget tree and go with it.
// Keep them in a QPointer; never delete one after its main window.
#pragma once

#include <QDockWidget>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <functional>

class QLabel;
class QRubberBand;

namespace vorda {

class TDockPanel;
class TDockableForm;
class TPageControlHost;

class TDockHandler : public QObject {
  Q_OBJECT
 public:
  explicit TDockHandler(QWidget* owner);
  ~TDockHandler() override;

  virtual void SetDockStyle(int estilo);
  virtual void ArrangePanels();
  virtual QString SaveLayout();
  virtual void LoadLayout(const QString& texto);
  virtual void AddDockPanel(TDockPanel* panel);
  virtual void RemoveDockPanel(TDockPanel* panel);
  virtual void RemoveHost(TPageControlHost* host);
  virtual void AddHost(TPageControlHost* host);
  virtual void AddDockableForm(TDockableForm* form);
  virtual void RemoveDockableForm(TDockableForm* form);

  void BeginUpdate();
  void EndUpdate();
  Q_INVOKABLE void UpdateLayout();
  // UpdateLayout once control is back in the event loop (several calls, one layout).
  void UpdateLayoutLuego();
  void RequestHost(const QString& texto);

  int DockStyle() const { return dockStyle_; }
  bool DrawTabGrips = false;
  bool CargandoLayout() const { return cargando_; }

  QWidget* Owner() const { return owner_; }
  QTabWidget* Parking() const { return parking_; }
  const QList<TDockPanel*>& Panels() const { return panels_; }
  const QList<TPageControlHost*>& Hosts() const { return hosts_; }
  const QList<TDockableForm*>& Forms() const { return forms_; }

  TDockableForm* BuscarForm(const QString& nombre) const;
  TPageControlHost* BuscarHost(const QString& nombre) const;
  TDockPanel* BuscarPanel(const QString& nombre) const;

  std::function<void(TDockHandler*)> OnLayoutChanged;
  std::function<void(TDockHandler*, const QString&)> OnRequestHost;
  std::function<void(TDockHandler*, QString&)> OnSaveOtherHosts;

 private:
  void CargarLayoutAntiguo(const QString& texto);

  QPointer<QWidget> owner_;
  QPointer<QTabWidget> parking_;
  QList<TDockPanel*> panels_;
  QList<TPageControlHost*> hosts_;
  QList<TDockableForm*> forms_;
  int dockStyle_ = 0;
  int updateCount_ = 0;
  bool cargando_ = false;
  bool pendiente_ = false;
  friend class TDockPanel;
};

// The one manager; the first call creates it with the given owner (the main window),
// later calls ignore the argument. It lives as long as its owner.
TDockHandler* DockHandler(QWidget* owner = nullptr);

// A page of a page control: holds one docked form or host.
class TTabSheet : public QWidget {
  Q_OBJECT
 public:
  explicit TTabSheet(QWidget* parent = nullptr);
  QDockWidget* Control() const;
  QTabWidget* PageControl() const;
};

class TDockPanel : public QDockWidget {
  Q_OBJECT
 public:
  // Creating a panel registers it with DockHandler(owner).
  explicit TDockPanel(QMainWindow* owner, Qt::DockWidgetArea area = Qt::BottomDockWidgetArea);
  ~TDockPanel() override;

  virtual QString SaveState();
  virtual void LoadState(const QString& texto);

  QTabWidget::TabPosition TabPosition = QTabWidget::North;
  int iWidth = 200;
  static constexpr int kMinimo = 50;

  Qt::DockWidgetArea Alineacion() const { return area_; }
  QMainWindow* Sitio() const { return sitio_; }
  QMainWindow* Principal() const { return principal_; }
  bool Horizontal() const;  // docked along the top or bottom: its size is its height

  // Size across the docking edge: 0 while the panel is empty.
  int Tamano() const;
  void FijarTamano(int tamano);
  // Qt's separator beside the panel stands while the panel shows.
  bool TieneSplitter() const { return !isHidden(); }

  // Forms and hosts docked in the panel (not the floating ones).
  QList<QDockWidget*> DockClients() const;
  int VisibleDockCount() const;

  // Docks a form or host into the panel (the platform's manual dock): beside `junto`
  // when given, on the side `lado` of it.
  void Acoplar(QDockWidget* control, QDockWidget* junto = nullptr,
               Qt::Edge lado = Qt::RightEdge);
  // Dropping: the preview while a drag hovers at `global` (screen coordinates), which
  // also sets the drop-as-tab marker; and the drop itself.
  QRect DockOver(QDockWidget* arrastrado, const QPoint& global);
  void DockDrop(QDockWidget* arrastrado, const QPoint& global);
  // The drop onto the middle of a docked control: a new tab host takes that control's
  // place and holds both.
  TPageControlHost* CrearHostCon(QDockWidget* bajo, QDockWidget* arrastrado);
  QDockWidget* Objetivo() const { return objetivo_; }
  bool DropComoPestana() const { return comoPestana_; }

  // Before a control leaves: remember the size; the last visible one takes it to 0.
  void AntesDeDesacoplar(QDockWidget* control);
  // The splitter rule, after the user moved it.
  void SplitterMovido();
  // The drop preview of the last DockOver (screen coordinates).
  QRect Vista() const { return vista_; }

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  QDockWidget* ControlEn(const QPoint& global, QDockWidget* excepto) const;
  void AplicarTamanoPendiente();

  QMainWindow* principal_ = nullptr;
  QMainWindow* sitio_ = nullptr;
  Qt::DockWidgetArea area_;
  bool comoPestana_ = false;
  int pendiente_ = -1;
  QRect vista_;
  QPointer<QDockWidget> objetivo_;
  friend class TDockHandler;
};

class TDockableForm : public QDockWidget {
  Q_OBJECT
 public:
  // Creating the form registers it with DockHandler(owner); the owner is the main window.
  explicit TDockableForm(QWidget* owner);
  ~TDockableForm() override;

  virtual QString SaveState();
  virtual void LoadState(const QString& texto);
  virtual void UpdateCaptionPanel();

  bool IsShowing() const;
  void MakeVisible(bool mostrar);

  // What hosts the form: its TDockPanel, its TPageControlHost, the parking page
  // control, or none while it floats.
  QWidget* HostDockSite() const;
  QString LastHostClass() const { return lastHostClass_; }
  void ManualDock(TDockPanel* panel) { if (panel) panel->Acoplar(this); }
  void ManualDock(TPageControlHost* host);
  // Floats the form as a tool window at these screen bounds.
  void ManualFloat(const QRect& limites);

  QWidget* CaptionPanel() const { return captionPanel_; }
  QLabel* CaptionLabel() const { return captionLabel_; }
  int Tag = 0;  // 1 or 2: never goes into a tab host

  void setVisible(bool visible) override;

 protected:
  void changeEvent(QEvent* ev) override;
  // A floating form dragged by its title: the framework's drops (an empty panel, the
  // middle of a docked form) beside Qt's own.
  bool event(QEvent* ev) override;

 private:
  void RecordHost();
  void AlCambiarAnclaje();
  void ArrastreSobre(const QPoint& global);
  void SoltarEn(const QPoint& global);

  bool arrastrando_ = false;
  QPointer<TDockPanel> destino_;
  bool destinoPestana_ = false;
  QPointer<QDockWidget> destinoControl_;
  QPointer<QRubberBand> vistaPrevia_;

  QWidget* captionPanel_ = nullptr;
  QLabel* captionLabel_ = nullptr;
  QWidget* sinTitulo_ = nullptr;
  QString lastHostClass_;
  QPointer<TDockPanel> panelPrevio_;
  friend class TDockHandler;
  friend class TDockPanel;
  friend class TPageControlHost;
};

// The host's tabs, drawn by the host (width by the docking style, optional grips).
class TBarraPestanas : public QTabBar {
  Q_OBJECT
 public:
  explicit TBarraPestanas(QWidget* parent = nullptr);

 protected:
  QSize tabSizeHint(int index) const override;
  void paintEvent(QPaintEvent*) override;
};

class TPageControlHost : public QDockWidget {
  Q_OBJECT
 public:
  // Creating the host registers it as a tab host of DockHandler(owner).
  explicit TPageControlHost(QWidget* owner);
  ~TPageControlHost() override;

  virtual QString SaveState();
  virtual void LoadState(const QString& texto);

  QTabWidget* PageControl = nullptr;

  // Whether a control may be dropped into the page control.
  bool PuedeAceptar(QDockWidget* control) const;
  // Docks a form as a tab (or, for another host, all of its forms).
  void Agregar(QDockWidget* control);
  // Takes a form out of the page control (it is left without a parent).
  void Quitar(TDockableForm* form);
  QList<TDockableForm*> Formularios() const;
  TDockableForm* FormularioActivo() const;
  int IndiceDe(const QWidget* form) const;
  int PestanasVisibles() const;
  // The panel or parking page control holding the host; none while it floats.
  QWidget* HostDockSite() const;

  // A form leaves the page control: with at most two tabs shown, the host hands its
  // place to the form that stays and closes, once the leaving is over.
  void AlDesacoplar();
  void AlOcultarForm(TDockableForm* form);
  void AlMostrarForm(TDockableForm* form);

  void setVisible(bool visible) override;

 protected:
  void closeEvent(QCloseEvent* ev) override;

 private:
  void AlCambiarPestana(int indice);
  void AlTemporizador();

  QTimer temporizador_;
  bool cerrando_ = false;
  bool desacoplando_ = false;
  friend class TDockHandler;
};

}  // namespace vorda
