/*
 * Shows the months of a list file and keeps the name and code of the chosen one. Each showing
 * reloads the file through showEvent, and a caller may also load it beforehand with
 * cargarDatosMeses. TomarFila copies both cells of the row, including the blank that loading
 * appended to them.
 */
#include "dialogs/UMeses.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/UListas.h"
#include "dialogs/URejillaListas.h"
#include "foundation/components/StringAlignGrid.h"

namespace vorda {

TFMeses::TFMeses(QWidget* owner)
    : TDialogoBusqueda(owner, QStringLiteral("FMeses"), QStringLiteral("Mesos")) {
  PonerMargenSuperior(8);
  PonerRejilla(1, 2, Qt::AlignHCenter);
  StringGrid1->setColWidths(0, 142);
  StringGrid1->setRowHeights(0, 18);
  StringGrid1->setRowHeights(1, 18);
  StringGrid1->setCells(0, 0, QStringLiteral("Mesos"));
  StringGrid1->setFixedWidth(142 + 22);

  PanelBotonesLista botones =
      CrearPanelBotones(this, QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar"), true);
  bttAceptF2 = botones.bttAceptF2;
  bttSalirF2 = botones.bttSalirF2;
  ActionToolBar1 = botones.barra1;
  FijarAcciones(botones.aceptar, botones.cancelar);
  Columna()->addWidget(botones.panel);

  connect(bttAceptF2, &QPushButton::clicked, this, &TFMeses::aceptarExecute);
  RejillaTrasDe(bttSalirF2);
  StringGrid1->setDibujoCelda(DibujoLista(StringGrid1, true));
  resize(190, 330);
}

void TFMeses::cargarDatosMeses() { cargarDatosMeses(LeerListadoCifrado(QStringLiteral("mesos.bd"))); }

void TFMeses::cargarDatosMeses(const QByteArray& plano) {
  const QStringList lineas = LineasListado(plano);
  StringGrid1->setCells(0, 0, QStringLiteral("Mesos"));
  // Refilled, never appended to.
  VaciarRejillaLista(StringGrid1);
  filasDatos_ = 0;
  for (qsizetype i = 1; i + 1 < lineas.size(); ++i) {
    QString codigo, nombre;
    PartirEnTab(lineas.at(i), codigo, nombre);
    ++filasDatos_;
    StringGrid1->setRowCount(qMax(2, filasDatos_ + 1));
    // The file has the code first, the grid the name first: "01\tGener" becomes "Gener " in column
    // 0 and "01 " in column 1, which gets no title or width here and only carries the code for
    // TomarFila.
    StringGrid1->setCells(0, filasDatos_, nombre + u' ');
    StringGrid1->setCells(1, filasDatos_, codigo + u' ');
    StringGrid1->setRowHeights(filasDatos_, 18);
  }
}

bool TFMeses::TomarFila(int f) {
  mes = StringGrid1->Cells(0, f);
  codigoMes = StringGrid1->Cells(1, f);
  return true;
}

void TFMeses::showEvent(QShowEvent* e) {
  try {
    // Runs before the base class's showEvent, so that one finds the rows in place. The file is
    // read before the old rows are emptied, which is why they survive a failed read.
    cargarDatosMeses();
  } catch (const std::exception& ex) {
    // The caller's own load has reported it; the rows loaded then stay.
    qWarning("%s", ex.what());
  }
  TDialogoBusqueda::showEvent(e);
}

void TFMeses::mouseDoubleClickEvent(QMouseEvent* e) {
  QDialog::mouseDoubleClickEvent(e);
  aceptarExecute();
}

}  // namespace vorda
