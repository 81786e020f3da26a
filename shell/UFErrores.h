// The error panel: the program's one list of problems found by the required-field checks
// and the validations. A dockable window (it docks into the main window's bottom panel)
// with one row per problem; a double click on a row brings the application's window
// forward and goes to the control at fault (and its grid row).
//
// Columns of the list: 0 the text shown, "[Error] " + message + "-Sol·licitud: " +
// application; hidden: 1 the control's component name, 2 the grid row ("-1" for none),
// 3 the application (document) name. An empty list is one row whose column 0 is empty.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

#include "foundation/components/docking/DockPanel.h"
#include "shell/document/UFControles.h"
#include "foundation/UTexto.h"  // EnvolverTexto, the wrap of the row texts

class QPrinter;
class QTableWidget;

namespace vorda {

// The hint of the panel: Arial italic 10 points on its own colour.
class THintConFont : public QLabel {
  Q_OBJECT
 public:
  explicit THintConFont(QWidget* padre = nullptr);
  void Mostrar(const QString& texto, const QPoint& global, const QColor& color, int ms);

 private:
  QTimer temporizador_;
};

class TFErrores : public TDockableForm, public IListaErrores {
  Q_OBJECT
 public:
  enum Columna { kColTexto = 0, kColControl = 1, kColFila = 2, kColDocumento = 3 };
  static constexpr int kAltoLinea = 15;

  // Owner: the main window. The panel becomes the program's error list (ListaErrores).
  explicit TFErrores(QWidget* owner);
  ~TFErrores() override;

  // One row; `fila` is the grid row at fault, -1 when none.
  void AgregarError(const QString& documento, const QString& mensaje, QWidget* control,
                    int fila = -1) override;
  // The same for a control known by its component name only.
  void AgregarError(const QString& documento, const QString& mensaje, const QString& control,
                    int fila = -1);
  void Limpiar() { VaciarRejilla(); }
  void VaciarRejilla();

  // "cat" (default) or "es".
  QString Idioma() const override { return idioma_; }
  void FijarIdioma(const QString& idioma) { idioma_ = idioma; }
  bool Visible() const override { return IsShowing(); }
  void Ocultar() override { MakeVisible(false); }

  // Cell (0, 0) is not empty.
  bool TieneErrores() const;
  int NumeroFilas() const;
  QString Celda(int fila, int columna) const;
  QTableWidget* Rejilla() const { return grid_; }

  // Display lines of a row: its text wrapped at n + 1 columns, n = (grid width - 25) / 7.2.
  int CalcularLineas(int fila) const;
  void AjustarFilas();
  // The application name in a row text (after the first marker).
  QString ExtraerNombreSolicitud(const QString& texto) const;

  // What a double click on the row does.
  void IrAError(int fila);
  void gridDblClick();

  // Prints the list: the print dialog, then the list as an HTML table. Failures are
  // swallowed. ImprimirLista prints on the given printer (its dialog first) and says
  // whether it printed.
  void Imprimir1Click();
  bool ImprimirLista(QPrinter& impresora);
  // The list as an HTML table of its shown texts, every cell escaped.
  QString HtmlLista() const;

  void FormResize();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  void AgregarFila(const QString& documento, const QString& mensaje, const QString& control,
                   QWidget* objetivo, int fila);
  QString Marcador() const;
  void SobrePuesta(bool flotando);

  QTableWidget* grid_ = nullptr;
  QPointer<THintConFont> hint_;
  QString idioma_ = QStringLiteral("cat");
  // The control of each row while it lives: the name alone cannot tell a form's control
  // from a frame's of the same name.
  QVector<QPointer<QWidget>> objetivos_;
};

}  // namespace vorda
