// The application form: the window in which one grant application is filled in. It is
// the generic application window with the pages, fields and grids of this call (built
// from UCatalogoZEK.h), the participant frame, and the load, save and change test of
// the whole application including the companies kept as annexes.
//
//   TFZEK* f = CrearFZEK();
//   f->CargarSolicitud("Projecte A");   // throws ErrorSolicitud when the file is bad
//   AlojarVentanaSolicitud(f);
//
// InstalarFormularioSolicitud() makes the application list open applications in it.
//
// One file per concern (all TFZEK members unless said):
//   UZEK.cpp              the window and its wiring
//   UZEKConstruccion.cpp  construction from the catalogue, the companies page, the frame
//   UZEKCarga.cpp         load, save, close and the change test
//   UZEKEmpresas.{h,cpp}  the participant companies (plain bookkeeping in the header)
//   UZEKRejillas.{h,cpp}  grid layouts, row fitting, clearing; grid actions
//   UZEKCodigo.{h,cpp}    registration code and the read-only lock
//   UZEKResumenes.cpp     budget summaries (plain logic in UResumenes.{h,cpp})
//   UZEKImpresos.{h,cpp}  print documents and their PDFs (engine: UPlantillasImpreso.h)
//   UZEKValidacion.{h,cpp} whole-form validation (its rules plain, over a snapshot)
//   UZEKReglas.{h,cpp}     field rules and handlers, pick buttons
//   UZEKMemoria, UZEKEnvio: the coming memory attachment, submission steps
//   (UFZEKPendiente.h lists what is not built yet and where it goes).
#pragma once

#include <QList>
#include <QPointer>
#include <QScopedValueRollback>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "dialogs/UFormularioEditores.h"
#include "form/UConstructorPaginas.h"
#include "form/UFrame_empresas.h"
#include "form/UZEKValidacion.h"
#include "shell/document/UFSolicitud.h"

class QAction;
class QSplitter;

namespace vorda {

class TPBEditEx;
class TCheckBoxEx;
class TStringAlignGrid;
class TFuncion;
class TFBarraEspera;

class TFZEK : public TFSolicitud, public IFormularioEditores {
  Q_OBJECT
 public:
  explicit TFZEK(QWidget* padre = nullptr);
  ~TFZEK() override;

  // ----- Overrides of the generic window
  int CargarSolicitud(const QString& nombre) override;
  // Writes the controls into the document and the document into its file (enciphered);
  // then prunes the work folder. Throws ErrorSolicitud when the file cannot be written
  // (the folder is then left alone).
  void GuardarSolicitud() override;
  // Required fields box by box with the page checks, then the form's rules, into the
  // error panel (UZEKValidacion.cpp).
  void ValidarSolicitud() override;
  // The control an error row leads to, by name (the frame's own left out); null if none.
  QWidget* ControlDeError(const QString& nombre) const;
  void AgregarErrores(const QList<zek::FilaError>& filas);
  quint8 ValidarCampoActivo() override;
  VectorControles ObtenerControlesContenedores(const lista& nombres) override;
  bool SinCambios() override;
  bool FormClose() override;

  // ----- Controls by name (the form's own; the frame's through Frame())
  QObject* Componente(const QString& nombre) const { return BuscarComponente(nombre); }
  TPBEditEx* Edit(const QString& nombre) const;
  TCheckBoxEx* Casilla(const QString& nombre) const;
  TStringAlignGrid* Rejilla(const QString& nombre) const;
  TFrame_empresas* Frame() const { return frame_; }
  QTabWidget* PaginasPrincipales() const { return principal_; }
  const zek::Paginas& Paginas() const { return paginas_; }
  QAction* Accion(const QString& nombre) const;

  void MostrarPagina(const QString& pagina, bool visible);
  bool PaginaVisible(const QString& pagina) const { return zek::TabVisible(paginas_, pagina); }
  // Declaration pages follow their "yes" boxes (form and frame).
  void AplicarPaginasDeclaraciones();
  void AplicarPaginasDeclaracionesEmpresa();

  // ----- Grids (UZEKRejillas.cpp)
  // Lines a row needs: only column 0 of `aep`, columns 0 and 1 of `act`, `per`, `perp`,
  // every other column elsewhere; width 0 columns skipped.
  int LineasFila(int fila, TStringAlignGrid* grid) const;
  void AjustarFilasColumna2(TStringAlignGrid* grid);
  void AjustarFilasGrid(TStringAlignGrid* grid);
  void AjustarFilasMem2_5() { AjustarFilasGrid(Rejilla(QStringLiteral("mem2_5"))); }
  void AjustarFilasCapital();
  void ConfigurarGrids();
  // Empties a grid to its header and one blank row.
  void LimpiarGrid(TStringAlignGrid* grid);
  // "Afegir" ("nuevo"), "Eliminar" and "Editar" of a grid of the form (enMarco false) or
  // of the participant frame: pre-conditions, the grid's row editor, the rows that refer
  // to a deleted activity, person or entity, totals and summaries. Refused while the form
  // is read-only.
  void AccionRejilla(const QString& rejilla, const QString& tipo, bool enMarco = false);
  // The declaration actions "Afegir", "Eliminar", "Editar" (Action1..Action3 of the form,
  // and of the frame with enMarco): the grid is the one of the scroll box holding the
  // component that fired them (a grid itself for a double click); elsewhere nothing.
  void AccionDeclaracion(const QString& tipo, QObject* emisor, bool enMarco);
  // Builds those actions, the speed buttons that fire them from each declaration page,
  // and the page tool bars' actions that press a speed button (Action4..Action9,
  // mem2_6_*, mem2_8_*).
  void InstalarAccionesDeclaraciones();
  // Double click and Enter: the grid's "editar" action when its cell (columna, 1) holds
  // text, else "nuevo".
  void EditarONuevo(const QString& rejilla, bool enMarco, int columna = 0);
  void InstalarTeclasRejillas();
  // Removes the breakdown rows of activity `n` and renumbers the activities after it
  // (the applicant's grids, or the frame's).
  void BorrarDesgloseActividad(int n);
  void BorrarDesgloseActividadParticipante(int n);
  void BorrarDesgloses(int n, bool enMarco);
  // Runs `paso` with every participant company loaded into the frame in turn, the
  // company shown before loaded again afterwards; `guardar` stores each one. With
  // `incluir`, only the companies whose stored annex it accepts (none: nothing is loaded).
  void RecorrerEmpresas(const std::function<void()>& paso, bool guardar,
                        const std::function<bool(const TXMLAnexoType&)>& incluir = {});
  // The leader boxes (sieranet / noeranet), after their group rule: no longer the leader
  // asks to empty the management breakdowns ddg and dpcp; "No" ticks sieranet again.
  void sieranetClick(TCheckBoxEx* pulsada);

  // ----- What the row editors need (IFormularioEditores)
  TStringAlignGrid* RejillaFormulario(const QString& nombre) const override { return Rejilla(nombre); }
  TStringAlignGrid* RejillaMarco(const QString& nombre) const override;
  QString FechaInicioProyecto() const override;
  QString FechaFinProyecto() const override;
  QString DuracionProyecto() const override;
  bool CargandoFormulario() const override { return Cargando; }
  QWidget* VentanaFormulario() override { return this; }
  void AjustarFilasDeclaracion(TStringAlignGrid* grid) override;
  bool EscribirCampoTotal(bool enMarco, const QString& nombre, const QString& texto) override;

  // ----- Companies, one annex each (UZEKEmpresas.cpp)
  void CargarListaEmpresas();
  void CargarEmpresaDeAnexo(TXMLAnexoType anexo);
  void GuardarEmpresaEnAnexo(TXMLAnexoType anexo);
  void LimpiarFichaEmpresa();
  // Selection of a row of the companies list (the row already current).
  void empresasppClick();
  void PreguntarGuardarEmpresa();
  // "Desa empresa": with `conEmisor` (the user's action) the mark becomes "NO" unless
  // it is "SÍ".
  void GuardarExecute(bool conEmisor);
  void MarcarEmpresaNoValidada();
  // The list's own drawing: header on the button face, rows alternately pale and white,
  // the selected one marked and bold, each cell with a black 1-pixel border.
  void empresasppDrawCell(TStringAlignGrid* lista);
  // "Nova empresa", "Valida empresa" (with `conEmisor` from the action) and "Suprimeix
  // empresa". Each does nothing while the page "Pressupost Participants" is hidden.
  void NovaExecute();
  void ValidarExecute(bool conEmisor);
  void EliminarExecute();
  bool AccionesEmpresaDisponibles() const;
  // The applicant's company data of the lookup into the applicant page; leaving a
  // changed applicant tax number looks the company up.
  void CargarDatosEmpresa(const std::optional<empreses::TXMLEmpresesType>& datos);
  void solnifExit();

  // ----- Budget summaries (UZEKResumenes.cpp): each recomputes its fields and grids
  // from the grids and the stored companies. A cell that is not an amount is reported
  // and leaves that summary's fields as they were.
  void CalcularResumenSolicitante();
  void CalcularResumenParticipante();
  void CalcularFinanciacionParticipantes();
  void CalcularResumenActividades();
  // The "% Participació" of GridCapital; throws EConversion "1001" for a cell that is
  // not an amount.
  double SumarParticipacionCapital();
  void CalcularDuracionProyecto();
  struct EstadoResumenes;

  // ----- Work folder (UZEKCarga.cpp)
  // Files of the work folder other than the memory named by the stored `ruta`, and by
  // the current text of `ruta`.
  QStringList ComprobarIntegridadDirectorio();
  QStringList ComprobarIntegridadDirectorioGuardar();
  // The value of a `campo` of the loaded document.
  QString CampoGuardado(const QString& nombre);

  // ----- Print documents and their PDFs (UZEKImpresos.cpp). The caller owns the result.
  TXMLGELTOS* GenerarImpreso(bool borrador, const QString& codigo) override;
  TXMLGELTOS* GenerarImpresoProvisional(bool borrador, const QString& codigo) override;
  void GenerarPDF(bool borrador, TXMLGELTOS* impreso) override;
  void GenerarPDFProvisional() override;
  // The wait window of long operations; the main window is disabled while it is up.
  void MostrarEspera(const QString& texto);
  void OcultarEspera();
  TFBarraEspera* VentanaEspera() const { return ventanaEspera_; }

  // ----- Registration code and lock (UZEKCodigo.{h,cpp})
  // True: BloquearFormulario; false: DesbloquearFormulario.
  void AplicarSoloLectura(bool soloLectura);
  bool SoloLectura() const { return soloLectura_; }
  // Gives every control back its editing state by kind and name, then re-applies the
  // field rules; one control that fails never stops the walk.
  void DesbloquearFormulario();
  // "Editar": the code, the state and the code labels go from the stored file, which is
  // written with a new digest and loaded again, unlocked. Throws ErrorSolicitud when the
  // file cannot be read or written (the form then stays locked).
  void BteditarClick();

  // ----- State of the form
  TXMLAnexosType AnexosEmpresas;
  TXMLAnexoType AnexoActual;
  int FilaEmpresaActual = 0;
  QList<bool> ActividadesConGasto;
  QString NIFAlEntrar;
  bool Cargando = false;
  bool CargandoSolicitud = false;
  bool PreguntarCambiosEmpresa = false;
  bool EmpresaModificada = false;
  bool RellenandoEmpresa = false;
  bool NuevaEmpresaEnCurso = false;

  // Sets RellenandoEmpresa (the frame is filled by code: its change events mark nothing)
  // for the life of the returned guard, which puts the earlier value back when it goes,
  // also when an exception leaves the scope.
  [[nodiscard]] QScopedValueRollback<bool> GuardaRellenando() {
    return QScopedValueRollback<bool>(RellenandoEmpresa, true);
  }

 protected:
  void FormShow() override;

 private:
  void Construir();  // UZEKConstruccion.cpp
  void Conectar();
  QString ValorComoCampo(const QString& nombre) const;
  // Summaries (UZEKResumenes.cpp): their change events, and the runs that come due
  // while one writes.
  void ConectarResumenes();
  void CalcularSuma(TFuncion& suma);
  bool Resumir(const std::function<void()>& calculo);
  void EscribirResumen(const std::function<void()>& escribir);
  void EjecutarPendientes();

  QTabWidget* principal_ = nullptr;
  TFrame_empresas* frame_ = nullptr;
  QSplitter* splitter_ = nullptr;
  zek::Paginas paginas_;
  bool soloLectura_ = false;
  std::shared_ptr<EstadoResumenes> resumenes_;
  TFBarraEspera* ventanaEspera_ = nullptr;  // a child of the form
  QPointer<QWidget> ventanaDeshabilitada_;
  QPointer<QWidget> focoAntesDeEspera_;  // disabling the window takes the focus away
};

// Creates a new application form (kept as the current one) and returns it.
TFZEK* CrearFZEK();
// The form created last by CrearFZEK (null once it is gone).
TFZEK* FormularioActual();
// Set while the change test writes the current company into its annex.
bool ComprobandoCambios();
// Applications open in the application form: installs CrearFZEK as the window
// AbrirSolicitud opens them in.
void InstalarFormularioSolicitud();

}  // namespace vorda
