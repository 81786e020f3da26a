// TFMeses: the month picker. The months come from Llistats/mesos.bd (a header line, then
// code TAB month name; the file's last line is not shown) and are handed back as the
// form's day-and-month check expects them: the name followed by one blank ("Gener ").
//
//   vorda::TFMeses d;
//   d.cargarDatosMeses();                    // throws ErrorListado when unreadable
//   if (vorda::EjecutarModal(d) == QDialog::Accepted) campo->setText(d.mes);
#pragma once

#include <QByteArray>
#include <QDialog>

class QAction;
class QPushButton;
class QToolBar;

namespace vorda {

class TStringAlignGrid;

class TFMeses : public QDialog {
  Q_OBJECT
 public:
  explicit TFMeses(QWidget* owner = nullptr);

  // Refills the grid from the list (also run each time the dialog is shown).
  void cargarDatosMeses();
  void cargarDatosMeses(const QByteArray& plano);
  int FilasDatos() const { return filasDatos_; }

  QString mes;        // visible text of the accepted row, with its blank
  QString codigoMes;  // its code, with its blank

  TStringAlignGrid* StringGrid1 = nullptr;
  QPushButton* bttAceptF2 = nullptr;
  QPushButton* bttSalirF2 = nullptr;
  QToolBar* ActionToolBar1 = nullptr;
  QAction* aceptar = nullptr;
  QAction* cancelar = nullptr;

 public slots:
  void aceptarExecute();

 protected:
  void showEvent(QShowEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  int filasDatos_ = 0;
};

}  // namespace vorda
