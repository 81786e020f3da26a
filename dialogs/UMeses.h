// TFMeses: the month picker. The months come from Llistats/mesos.bd (a header line, then
// code TAB month name; the file's last line is not shown) and are handed back as the
// form's day-and-month check expects them: the name followed by one blank ("Gener ").
//
//   vorda::TFMeses d;
//   d.cargarDatosMeses();                    // throws ErrorListado when unreadable
//   if (vorda::EjecutarModal(d) == QDialog::Accepted) campo->setText(d.mes);
#pragma once

#include <QByteArray>

#include "dialogs/UDialogoBusqueda.h"

class QPushButton;
class QToolBar;

namespace vorda {

class TFMeses : public TDialogoBusqueda {
  Q_OBJECT
 public:
  explicit TFMeses(QWidget* owner = nullptr);

  // Refills the grid from the list (also run each time the dialog is shown).
  void cargarDatosMeses();
  void cargarDatosMeses(const QByteArray& plano);
  int FilasDatos() const { return filasDatos_; }

  QString mes;        // visible text of the accepted row, with its blank
  QString codigoMes;  // its code, with its blank

  QPushButton* bttAceptF2 = nullptr;
  QPushButton* bttSalirF2 = nullptr;
  QToolBar* ActionToolBar1 = nullptr;

 protected:
  bool TomarFila(int fila) override;
  void showEvent(QShowEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

}  // namespace vorda
