#include "dialogs/UMeses.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/UListas.h"
#include "dialogs/URejillaListas.h"
#include "foundation/components/StringAlignGrid.h"

namespace vorda {

TFMeses::TFMeses(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FMeses"));
  setWindowTitle(QStringLiteral("Mesos"));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  auto* arriba = new QWidget(this);
  arriba->setObjectName(QStringLiteral("Panel1"));
  arriba->setFixedHeight(8);
  lay->addWidget(arriba);

  StringGrid1 = new TStringAlignGrid(this, 1, 2);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setColWidths(0, 142);
  StringGrid1->setRowHeights(0, 18);
  StringGrid1->setRowHeights(1, 18);
  StringGrid1->setCells(0, 0, QStringLiteral("Mesos"));
  StringGrid1->setFixedWidth(142 + 22);
  lay->addWidget(StringGrid1, 1, Qt::AlignHCenter);

  PanelBotonesLista botones =
      CrearPanelBotones(this, QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar"), true);
  bttAceptF2 = botones.bttAceptF2;
  bttSalirF2 = botones.bttSalirF2;
  ActionToolBar1 = botones.barra1;
  aceptar = botones.aceptar;
  cancelar = botones.cancelar;
  lay->addWidget(botones.panel);

  connect(bttAceptF2, &QPushButton::clicked, this, &TFMeses::aceptarExecute);
  connect(StringGrid1, &TStringAlignGrid::dobleClic, this, &TFMeses::aceptarExecute);
  StringGrid1->installEventFilter(this);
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
    StringGrid1->setCells(0, filasDatos_, nombre + u' ');
    StringGrid1->setCells(1, filasDatos_, codigo + u' ');
    StringGrid1->setRowHeights(filasDatos_, 18);
  }
}

void TFMeses::aceptarExecute() {
  const int f = StringGrid1->Row();
  if (f < 1 || f > filasDatos_) return;  // no month to hand back
  mes = StringGrid1->Cells(0, f);
  codigoMes = StringGrid1->Cells(1, f);
  accept();
}

void TFMeses::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  try {
    cargarDatosMeses();
  } catch (const std::exception& ex) {
    // The caller's own load has reported it; the rows loaded then stay.
    qWarning("%s", ex.what());
  }
  StringGrid1->setFocus();
}

void TFMeses::mouseDoubleClickEvent(QMouseEvent* e) {
  QDialog::mouseDoubleClickEvent(e);
  aceptarExecute();
}

bool TFMeses::eventFilter(QObject* o, QEvent* e) {
  if (o == StringGrid1) {
    if (EsIntro(e)) {
      aceptarExecute();
      return true;
    }
    if (e->type() == QEvent::FocusOut) setTabOrder(bttSalirF2, StringGrid1);
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace vorda
