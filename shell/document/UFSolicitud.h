// The generic application window: the MDI child in which one application is edited.
//
// It binds the controls of a form built on it to the application file: loads `campos`
// and `tablas` into them by component name, writes them back, keeps the digest and tells
// unsaved changes, checks required fields into the error panel, lists controls in tab
// order and brings a named control into view. Validation, the readiness check and
// printing are left to the application form.
//
// A derived form creates its controls anywhere under the window and registers each one
// it binds, by name, in the window's components (creation order is the order in which
// fields are written):
//
//   auto* nif = Componentes().Agregar(new TPBEditEx(pagina1), "solnif");
//   auto* grid = Componentes().Agregar(new TStringAlignGrid(pagina2, 3), "per");
//   auto* frame = Componentes().Agregar(new TFrame_empresas(pagina3), "Frame_empresas1");
//   setPaginaPrincipal(paginas);         // the main page control
//   setEtiquetaCodigo(codKESTA_S_1);     // the registration-code label
//
// The window is put in a QMdiSubWindow of the main window's QMdiArea (AlojarVentana-
// Solicitud, through the hook the main window installs). It is freed when it closes.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <QWidget>
#include <functional>

#include "shell/document/FicheroDatos.h"
#include "shell/document/UFControles.h"

namespace vorda {

class TXMLGELTOS;

class TFSolicitud : public QWidget, public TPropietarioComponentes {
  Q_OBJECT
 public:
  explicit TFSolicitud(QWidget* padre = nullptr);
  ~TFSolicitud() override;

  // 0: Spanish texts; 1 or 2: Catalan.
  void FijarIdioma(quint8 idioma) { idioma_ = idioma; }
  quint8 Idioma() const { return idioma_; }
  void FijarModo(quint8 modo) { modo_ = modo; }
  quint8 Modo() const { return modo_; }

  // The application name, set by CargarSolicitud; windows are found by it.
  QString NombreDocumento() const { return nombre_; }
  // A rename from the list of applications: the window now holds the new name.
  void FijarNombreDocumento(const QString& nombre) { nombre_ = nombre; }
  // The state as the window holds it: empty, "Presentada", "PresentadaM".
  QString Estado() const { return estado_; }
  void setEstado(const QString& e) { estado_ = e; }
  // The loaded application file, kept while the window lives.
  TDocumentoSolicitud& Documento() { return documento_; }
  TXMLSolicitudType Raiz() const { return documento_.Solicitud(); }
  // The document built by the last change test.
  const TDocumentoSolicitud& RaizFresca() const { return fresca_; }
  // The file's `hash` as loaded, renewed at every save.
  QString HashGuardado() const { return hash_; }
  void setHashGuardado(const QString& h) { hash_ = h; }

  TComponentes& Componentes() override { return componentes_; }
  using TPropietarioComponentes::Componentes;
  QObject* BuscarComponente(const QString& nombre) const { return componentes_.Buscar(nombre); }

  // The two controls the generic events reach.
  QWidget* PaginaPrincipal() const { return paginaPrincipal_; }
  void setPaginaPrincipal(QWidget* w) { paginaPrincipal_ = w; }
  QLabel* EtiquetaCodigo() const { return etiquetaCodigo_; }
  void setEtiquetaCodigo(QLabel* l) { etiquetaCodigo_ = l; }

  // ----- Virtual operations
  // Loads the file into the controls; returns 1. Throws ErrorSolicitud when the file is
  // missing, cannot be deciphered or parsed, or a combo-box value is not a number.
  virtual int CargarSolicitud(const QString& nombre);
  // Writes the controls into the document, the document to its file (EscribirDocumento)
  // and only then renews the digest: a failed write leaves the window changed. An
  // override does its steps around VolcarControles / ConfirmarGuardado the same way.
  virtual void GuardarSolicitud();
  virtual void ValidarSolicitud() {}
  // 1 when the focus could leave the field being edited (its exit check ran and passed).
  virtual quint8 ValidarCampoActivo();
  // The required-field check into the error panel.
  virtual void ComprobarObligatorios(const VectorControles& controles);
  virtual VectorControles ObtenerControlesOrdenados(QWidget* contenedor);
  // The controls of the named containers (components of the window), in that order.
  virtual VectorControles ObtenerControlesContenedores(const lista& nombres);
  virtual void IrAControl(QWidget* control);
  virtual void IrAControlPorNombre(const QString& nombre);
  virtual void LimpiarDependientes(QWidget* control);
  // True when the controls hold what was last loaded or saved. Never throws.
  virtual bool SinCambios();
  // Print documents: none here; the caller frees the result.
  virtual TXMLGELTOS* GenerarImpreso(bool borrador, const QString& codigo);
  virtual TXMLGELTOS* GenerarImpresoProvisional(bool borrador, const QString& codigo);
  virtual void GenerarPDF(bool borrador, TXMLGELTOS* impreso) { (void)borrador; (void)impreso; }
  virtual void GenerarPDFProvisional() {}

  // ----- Steps of the load and save
  // Writes the controls into the document; returns the document's new digest. With
  // `textoFichero`, also the document's plain file text from the same serialisation.
  QString VolcarControles(QByteArray* textoFichero = nullptr);
  // The file now holds what the digest was made of (empty: nothing to keep).
  void ConfirmarGuardado(const QString& hash) {
    if (!hash.isEmpty()) hash_ = hash;
  }
  // Writes the document to its file; here nothing (a form that owns a file writes it).
  // Throws ErrorSolicitud when that fails.
  virtual void EscribirDocumento() {}
  void CargarCampos(TXMLCamposType campos);
  void CargarTablas(TXMLTablasType tablas);
  void GuardarCampos(TXMLCamposType campos);
  void GuardarTablas(TXMLTablasType tablas);

  // Brings the window forward (its MDI sub-window activated when it has one).
  void Mostrar();

  // ----- Events (the derived form may run the base ones from its own)
  virtual void FormShow();
  virtual void FormActivate();
  // The close with its question; true when the window may close (it is then freed).
  virtual bool FormClose();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;

  QString TituloMensajes() const { return QString(); }

 private:
  bool Espanol() const { return idioma_ == 0; }
  void AlCerrar();

  quint8 idioma_ = 0;
  quint8 modo_ = 0;
  QString nombre_;
  QString estado_;
  TDocumentoSolicitud documento_;
  TDocumentoSolicitud fresca_;
  QString hash_;
  TComponentes componentes_;
  QPointer<QWidget> paginaPrincipal_;
  QPointer<QLabel> etiquetaCodigo_;
};

// The window the error panel opens when no application form is installed. It binds no
// control, so it has nothing to save: saving it would empty the file's fields.
class TFSolicitudGenerica : public TFSolicitud {
  Q_OBJECT
 public:
  using TFSolicitud::TFSolicitud;
  void GuardarSolicitud() override {}
  bool SinCambios() override { return true; }
};

// ----- What the main window and the application list plug in.
struct TEntornoSolicitudes {
  // The main window's refusal flag (an application window refused to close).
  std::function<void(bool)> fijarNegativaCierre;
  // The main window's "Editar" action.
  std::function<void(bool)> habilitarEditar;
  // Puts a new window into the MDI area and shows it; unset: shown as a window of its own.
  std::function<void(TFSolicitud*)> alojar;
  // Makes the new, empty window an application opens in (AbrirSolicitud). The
  // application form installs its own; unset, or when it returns null: the generic
  // window.
  std::function<TFSolicitud*()> crear;
};
TEntornoSolicitudes& EntornoSolicitudes();

// The open application windows, in the order they were opened.
QList<TFSolicitud*> VentanasSolicitud();
// The first open window of that document name (exact), or null.
TFSolicitud* BuscarVentanaSolicitud(const QString& nombre);
// The one way an application is opened (the list, the error panel): the open window of
// it brought forward, else a new window from the `crear` hook with the file loaded
// (CargarSolicitud), hosted and shown. Throws what the load throws (ErrorSolicitud);
// nothing is left open then.
TFSolicitud* AbrirSolicitud(const QString& nombre);
// Hosts and shows a new window through the hook.
void AlojarVentanaSolicitud(TFSolicitud* ventana);

}  // namespace vorda
