// The protocol every modal row editor of the form's grids follows, shared by all of them.
//
// The caller creates the editor, sets `formulario` where the editor reads other grids
// (otherwise the form is found through the grid), calls AsignarGrid and AsignarModo
// (0 add rows, 1 edit the grid's current row), runs it modally and frees it:
//
//   vorda::TFGridAltres ed(form->VentanaFormulario());
//   ed.formulario = form;
//   ed.AsignarGrid(dad);
//   ed.AsignarModo(0);
//   vorda::EjecutarModal(ed);     // the rows it wrote are in `dad`
//
// In add mode each accepted row is appended and the editor stays open, emptied; in edit
// mode the row is overwritten and the editor closes. Fields carry their exit checks
// (numbers, dates) and the required-field attributes read by ValidarFila.
#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "foundation/components/UCampo.h"

class QAction;
class QFormLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;

namespace vorda {

class IFormularioEditores;
class TMemoEx;
class TPBEditEx;
class TStringAlignGrid;

// Key-down behaviours of a field.
enum class TTeclasCampo {
  Ninguna,    // Enter and Escape keep their usual meaning
  Siguiente,  // Enter: next control; Escape: cancel
  Aceptar,    // Enter: accept; Escape: cancel
  Escape,     // Escape: cancel; Enter as usual
};

// The exit checks of the editors' fields, usable on their own.
// A non-negative amount rewritten with two decimals, then fitting the field's MaxLength.
ResultadoSalida ComprobarNumeroCampo(TPBEditEx* campo);
// A date from 01/01/1900 on, rewritten as dd/mm/yyyy.
ResultadoSalida ComprobarFechaCampo(TPBEditEx* campo);
// Typing rules: digits, backspace and one ','; dates digits, '/', '-' and backspace.
void FiltrarTeclaNumero(const QString& texto, QChar& c);
void FiltrarTeclaFecha(const QString& texto, QChar& c);
// "El camp \"<nombre>\" no pot estar buit."
QString TextoCampoVacio(const QString& nombre);
// The message library's Catalan text for a validator's code; the code itself when the
// library cannot give one.
QString TextoCodigoValidacion(const QString& codigo);
// Lines a memo shows (word-wrapped at its width), and cutting it back to its first
// `limite` lines.
int LineasMemo(const TMemoEx* memo);
void LimitarLineasMemo(TMemoEx* memo, int limite);

class TFEditorFila : public QDialog {
  Q_OBJECT
 public:
  // `longitud` is the length of `valores`.
  TFEditorFila(QWidget* owner, const QString& nombreVentana, const QString& titulo,
               const QString& tituloGrupo, int longitud);
  ~TFEditorFila() override;

  // ----- The protocol
  virtual void AsignarGrid(TStringAlignGrid* g);
  virtual void AsignarModo(int modo);
  virtual void CargarFila();
  virtual void RecogerFila();
  virtual bool ValidarFila();
  void AvisoCampoVacio(const QString& nombre);
  QString SiguienteNumero() const;

  // The application form: `formulario` when set, else the one holding the grid.
  IFormularioEditores* Formulario() const;
  // A field or control of the editor by name (null if none).
  QWidget* Control(const QString& nombre) const;
  TPBEditEx* Edit(const QString& nombre) const;

  TStringAlignGrid* grid = nullptr;
  int modoEdicion = 0;
  int fila = -1;
  QStringList valores;
  IFormularioEditores* formulario = nullptr;

  QAction* Aceptar = nullptr;
  QAction* Cancelar = nullptr;
  QToolBar* M1 = nullptr;
  QToolBar* M2 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QMenu* PopupMenu1 = nullptr;  // no items: right-click on some number fields offers nothing
  TPBEditEx* Cargo = nullptr;   // the key of the row (key-keeping editors)

 public slots:
  virtual void AceptarExecute();
  virtual void CancelarExecute();

 protected:
  // ----- Building the fields, in the order of the form description (tab order too).
  // `columna` is the value position the field fills and is loaded from (-1: none).
  TPBEditEx* NuevoTexto(const QString& nombre, const QString& etiqueta, int maximo,
                        const QString& obligadoComo, int columna,
                        TTeclasCampo teclas = TTeclasCampo::Ninguna);
  TPBEditEx* NuevoNumero(const QString& nombre, const QString& etiqueta, int maximo,
                         const QString& obligadoComo, int columna,
                         TTeclasCampo teclas = TTeclasCampo::Ninguna);
  TPBEditEx* NuevaFecha(const QString& nombre, const QString& etiqueta, int maximo,
                        const QString& obligadoComo, int columna,
                        TTeclasCampo teclas = TTeclasCampo::Ninguna);
  // Read-only (disabled, white).
  TPBEditEx* NuevoSoloLectura(const QString& nombre, const QString& etiqueta, int maximo,
                              const QString& obligadoComo, int columna);
  // A read-only field filled by the "V" button beside it (the field's CompoFoco).
  TPBEditEx* NuevaEleccion(const QString& nombre, const QString& etiqueta,
                           const QString& nombreBoton, const QString& obligadoComo,
                           int columna);
  // Hidden: carried from the row in edit mode, empty in new rows.
  TPBEditEx* NuevoOculto(const QString& nombre, int columna, const QString& etiqueta = {});
  TMemoEx* NuevoMemo(const QString& nombre, const QString& etiqueta, int maximo,
                     const QString& obligadoComo, int columna);
  // The hidden key field `Cargo`; the key goes into position `posicion` of `valores`.
  void NuevaClave(int posicion);
  // A fixed text in a position of `valores`.
  void ValorFijo(int posicion, const QString& texto) { fijos_.insert(posicion, texto); }
  void Teclas(QWidget* control, TTeclasCampo teclas);
  QLabel* EtiquetaDe(QWidget* campo) const { return etiquetas_.value(campo); }
  void AgregarFilaFormulario(QWidget* izquierda, QWidget* derecha);
  // The field that takes the focus first on accepting.
  void setCampoFoco(QWidget* campo) { focoAceptar_ = campo; }
  QWidget* CampoFoco() const { return focoAceptar_; }

  // The focus step of the accept: true when the field left accepted its value and the
  // focus field now holds the focus.
  bool PasoFoco(QWidget* foco);
  // Writes `valores` into the grid (add or edit); a failure is reported and false.
  bool EscribirFila();
  // The accept of the editors that only ever edit: the same steps as AceptarExecute, but
  // the values are written over the edited row whatever the mode, and the editor closes.
  void AceptarSoloEdicion();
  // Shows an information box over the editor.
  void Mensaje(const QString& texto);
  // The "V" pickers over the form's activities grid `act`: research type and activity.
  void ElegirRecerca(TPBEditEx* campo);
  void ElegirActividad(TPBEditEx* campo);
  // Opens a help text (ExisteAyuda) in the help window; nothing when it is missing.
  void MostrarAyuda(const QString& fichero, int alto, int ancho);
  // A memo keeps at most `limite` lines and takes no Enter at the limit.
  void LimitarLineas(TMemoEx* memo, int limite);

  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

  struct Vinculo {
    QWidget* campo;
    int columna;
  };
  QList<Vinculo> vinculos_;   // fields in creation order with their positions
  QList<QWidget*> campos_;    // every field in creation order
  QHash<int, QString> fijos_;
  QHash<QWidget*, TTeclasCampo> teclas_;
  QHash<QWidget*, QLabel*> etiquetas_;
  int longitud_;
  int posicionClave_ = -1;
  QWidget* focoAceptar_ = nullptr;
  QFormLayout* formLayout_ = nullptr;
  QHash<QWidget*, int> limites_;
};

}  // namespace vorda
