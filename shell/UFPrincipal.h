// The main window "Sol·licitud al programa d'ajuts VORDA 2018": the MDI parent of the
// application windows, the menus and toolbars of every user action, the bottom dock
// panel of the error list, the status bar, and the close query of the program.
//
// Its actions reach the active application window only through TFSolicitud's virtual
// operations, after the field being edited has been committed and checked
// (TFSolicitud::ValidarCampoActivo). Functions of parts built elsewhere go through the
// hooks of UAccionesPendientes.h.
//
//   vorda::TFPrincipal principal;      // FormCreate: error panel, status bar, Java search
//   principal.showMaximized();         // the first activation opens the application list
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QToolBar;

namespace vorda {

class TAceptStatusBar;
class TDockPanel;
class TFErrores;
class TFSolicitud;

class TFPrincipal : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFPrincipal(QWidget* parent = nullptr);
  ~TFPrincipal() override;

  // The program's main window while it lives (null before and after).
  static TFPrincipal* Actual();
  // Docks the error panel in the main window and shows it.
  void MostrarErroresAcoplados();

  // ----- Program constants
  static QString ObtenerCarpetaAyuda();
  static QString ObtenerCarpetaListados();
  static QString ObtenerCarpetaSolicitudes();
  static QString ObtenerRutaSolicitudes();
  static QString ObtenerExtension();
  static QString ObtenerProyecto();
  static QString ObtenerAplicacion();
  static QString ObtenerFechaVersion();
  static QString ObtenerVersion();
  static bool CifrarFicheros();

  // ----- Window state
  void AjustarBarraEstado();
  void FijarIdioma(quint8 idioma) { idioma_ = idioma; }
  quint8 Idioma() const { return idioma_; }
  bool PrimeraActivacion() const { return primeraActivacion_; }
  // Set by an application window that refuses to close; read by the close query.
  void FijarNegativaCierre(bool v) { negativaCierre_ = v; }
  bool NegativaCierre() const { return negativaCierre_; }
  // The application form is shown maximised in the document area; the generic window
  // keeps its own size (the program sets this, the shell's tests need not).
  void FijarVentanasMaximizadas(bool v) { maximizadas_ = v; }
  bool VentanasMaximizadas() const { return maximizadas_; }

  // Closes every open application window (each asks about its own changes); false when
  // one of them refused.
  bool CerrarSolicitudes();
  // The active application window, or null.
  TFSolicitud* VentanaActiva() const;
  // Ready: the field being edited could be left (its check passed).
  static bool Lista(TFSolicitud* ventana);

  TFErrores* Errores() const;

  // The print settings window "Configuració" (Java and the viewer's download page),
  // created for the use and freed.
  static void MostrarConfiguracionImpresion(QWidget* padre);
  // The address of the agency's web site (configuration descargas/web), or "" when the
  // configuration names none (only http and https addresses count).
  static QString DireccionWeb();

  // ----- Controls
  QMdiArea* Mdi = nullptr;
  QMenuBar* Menu = nullptr;
  QToolBar* MArchivo = nullptr;
  QToolBar* ActionToolBar1 = nullptr;
  QToolBar* MValidar = nullptr;
  QToolBar* MImprimir = nullptr;
  QToolBar* Merrores = nullptr;
  QToolBar* MVentana = nullptr;
  QToolBar* MAyuda = nullptr;
  TDockPanel* DockPanel3 = nullptr;
  TAceptStatusBar* barra = nullptr;
  QLabel* Panel0 = nullptr;  // "VORDA 2018"
  QLabel* Panel1 = nullptr;  // "Versió: 1.0"
  QLabel* Panel2 = nullptr;
  QLabel* Label1 = nullptr;

  // ----- Actions
  QAction* Nueva = nullptr;
  QAction* Panel = nullptr;
  QAction* Guardar = nullptr;
  QAction* Salir = nullptr;
  QAction* EditCut1 = nullptr;
  QAction* EditCopy1 = nullptr;
  QAction* EditPaste1 = nullptr;
  QAction* Borrador = nullptr;
  QAction* Validar = nullptr;
  QAction* Action2 = nullptr;  // "Obtenir Codi MIRVA"
  QAction* Editar = nullptr;
  QAction* Imprimir = nullptr;
  QAction* Action1 = nullptr;  // "Imprimir Errors"
  QAction* Funcajuda = nullptr;
  QAction* Web = nullptr;
  QAction* ConfigCentral = nullptr;
  QAction* Acercade = nullptr;
  QAction* Action3 = nullptr;  // "Configurar &Impressió"
  QAction* WindowCascade1 = nullptr;
  QAction* WindowTileHorizontal1 = nullptr;
  QAction* WindowTileVertical1 = nullptr;

 public slots:
  void NuevaExecute();
  void PanelExecute();
  void GuardarExecute();
  void SalirExecute();
  void BorradorExecute();
  void ValidarExecute();
  void Action2Execute();
  void EditarExecute();
  void ImprimirExecute();
  void Action1Execute();
  void FuncajudaExecute();
  void WebExecute();
  void ConfigCentralExecute();
  void AcercadeExecute();
  void Action3Execute();
  void WindowCascade1Execute();
  void WindowTileHorizontal1Execute();
  void WindowTileVertical1Execute();

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void FormCreate();
  void FormActivate();
  bool FormCloseQuery();
  void CrearAcciones();
  void CrearMenus();
  void CrearBarras();
  void CrearBarraEstado();
  QAction* NuevaAccion(const char* nombre, const QString& texto, const QString& pista,
                       void (TFPrincipal::*metodo)());
  // Runs an action's body; an exception that escapes it is shown, never ends the program.
  void Proteger(const std::function<void()>& cuerpo);
  void EditarTexto(const char* metodo);
  QList<QMdiSubWindow*> VentanasOrganizables() const;
  void ActualizarAccionesVentana();

  quint8 idioma_ = 0;
  bool primeraActivacion_ = false;
  bool negativaCierre_ = false;
  bool destruyendo_ = false;
  bool maximizadas_ = false;
  QPointer<TFErrores> errores_;
};

// The text an exception shows the user: a message number ("1001", "1002", "20xx")
// through the message lookup, any other text as it is.
QString TextoExcepcion(const std::exception& e);
// Shows the exception in an error box (an unknown one with a generic Catalan text).
void MostrarExcepcion(QWidget* padre, std::exception_ptr excepcion);

}  // namespace vorda
