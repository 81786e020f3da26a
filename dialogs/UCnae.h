// TFCnae: the modal lookup of an economic-activity code, over a start-up list
// (UListadosInicio.h): the CCAE activity codes (cargarDatosCNAE) or the IAE headings
// grouped under their three section rows (cargarDatosIAE). It jumps to a code the caller
// already holds, filters the list by a text ("Cerca") and hands back the chosen code and
// description without the blank the lists append.
//
//   vorda::TFCnae d;
//   d.cargarDatosCNAE();
//   if (!campo->text().isEmpty()) {
//     d.a1->setChecked(true);
//     d.abuscar->setText(campo->text());
//     d.abuscarChange();
//   }
//   d.MostrarNota("A l'hora de cercar ...");
//   vorda::EjecutarModal(d);
//   if (d.aceptado) campo->setText(d.codigo);
//
// The sector-code lookup TFCodiSic is built on this class.
#pragma once

#include "dialogs/UDialogoBusqueda.h"
#include "dialogs/UListadosInicio.h"

class QAction;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolBar;

namespace vorda {

class TPBEditEx;
struct EstadoCelda;

class TFCnae : public TDialogoBusqueda {
  Q_OBJECT
 public:
  explicit TFCnae(QWidget* owner = nullptr);

  void cargarDatosCNAE();
  void cargarDatosIAE();
  // Shows any list (the two above call it with their start-up list).
  void cargarDatos(const L_registros& lista);

  // Jumps to the first row whose search column starts with the text of abuscar.
  virtual void abuscarChange();
  // First row from 1 whose search column starts with the text; -1 when none.
  int BuscarFila(const QString& texto) const;
  static bool comparar(const QString& celda, const QString& buscado);
  // "Cerca": filters the rows by the text of abuscar.
  virtual void buscaExecute();

  // Rows' heights from their descriptions' wrapped line counts.
  void AjustarFilas();
  int LineasFila(int fila) const;
  // Characters per wrapped line for a grid and first-column width.
  static int CaracteresPorLinea(int anchoRejilla, int anchoColumna0);
  // Number of lines of the text wrapped at that length, as the rows are measured.
  static int LineasEnvueltas(const QString& texto, int longitud);

  // Shows the note panel with "NOTA: " in bold followed by the note, justified.
  void MostrarNota(const QString& nota);

  // True for a row of the IAE sections ("1 ", "2 ", "3 ").
  bool EsFilaSeccion(int fila) const;
  int FilasDatos() const { return filasDatos_; }

  L_registros registros;
  QString codigo;
  QString descripcion;
  bool aceptado = false;
  int fila = -1;
  bool modoIAE = false;

  QWidget* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  TPBEditEx* abuscar = nullptr;
  QRadioButton* a1 = nullptr;
  QRadioButton* a2 = nullptr;
  QPushButton* Button1 = nullptr;
  QToolBar* BarraBusca = nullptr;
  QAction* busca = nullptr;
  QWidget* Panel4 = nullptr;
  QTextEdit* RichView1 = nullptr;
  QWidget* PanelBotones = nullptr;
  QToolBar* BarraAceptar = nullptr;
  QToolBar* BarraCancelar = nullptr;

 public slots:
  void cancelarExecute();

 protected:
  // An IAE section row is never handed back; TFCodiSic takes its own rows.
  bool TomarFila(int fila) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  // Cell drawing; TFCodiSic draws its own.
  virtual bool DibujarCelda(QPainter& p, int col, int fila, const QRect& r, const EstadoCelda& e);
  // Fills the rows 1.. from the entries (row count = entries + 1 when filas < 0).
  void Rellenar(const L_registros& lista, int filas = -1);
  // How many entries of registros a filter that finds nothing shows again (-1: all).
  virtual int FilasSinFiltro() const { return -1; }
  virtual void RellenarFila(int fila, const registro& r);
  void FilaActualCambiada(int fila);

  bool moviendo_ = false;
};

}  // namespace vorda
