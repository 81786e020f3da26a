#include "dialogs/UMeses.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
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

  auto* abajo = new QWidget(this);
  abajo->setObjectName(QStringLiteral("Panel2"));
  abajo->setFixedHeight(45);
  auto* hl = new QHBoxLayout(abajo);
  bttAceptF2 = new QPushButton(QStringLiteral("&Aceptar"), abajo);
  bttAceptF2->setObjectName(QStringLiteral("bttAceptF2"));
  bttAceptF2->setAutoDefault(false);
  bttAceptF2->hide();
  bttSalirF2 = new QPushButton(QStringLiteral("&Cancelar"), abajo);
  bttSalirF2->setObjectName(QStringLiteral("bttSalirF2"));
  bttSalirF2->setAutoDefault(false);
  bttSalirF2->hide();
  aceptar = new QAction(QStringLiteral("&Accepta"), this);
  aceptar->setObjectName(QStringLiteral("aceptar"));
  cancelar = new QAction(QStringLiteral("&Cancel·la"), this);
  cancelar->setObjectName(QStringLiteral("cancelar"));
  ActionToolBar1 = new QToolBar(abajo);
  ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
  ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ActionToolBar1->addAction(aceptar);
  ActionToolBar1->addAction(cancelar);
  hl->addStretch(1);
  hl->addWidget(bttAceptF2);
  hl->addWidget(bttSalirF2);
  hl->addWidget(ActionToolBar1);
  hl->addStretch(1);
  lay->addWidget(abajo);

  connect(bttAceptF2, &QPushButton::clicked, this, &TFMeses::aceptarExecute);
  connect(bttSalirF2, &QPushButton::clicked, this, &QDialog::reject);
  connect(aceptar, &QAction::triggered, bttAceptF2, &QPushButton::click);
  connect(cancelar, &QAction::triggered, bttSalirF2, &QPushButton::click);
  connect(StringGrid1, &TStringAlignGrid::dobleClic, this, &TFMeses::aceptarExecute);
  StringGrid1->installEventFilter(this);

  StringGrid1->setDibujoCelda([this](QPainter& p, int col, int f, const QRect& r, const EstadoCelda& e) {
    const QString texto = StringGrid1->Cells(col, f);
    if (f == 0 || e.fija) {
      RellenarCelda(p, r, col, ColorCaraBoton());
      EscribirCelda(p, r, u' ' + texto, FuenteCabecera(), 5, 2, false);
      return true;
    }
    const QColor fondo = e.seleccionada ? kColorFilaActual : (f % 2 == 0 ? kColorFilaPalida : QColor(Qt::white));
    RellenarCelda(p, r, col, fondo);
    EscribirCelda(p, r, SinUltimo(texto), FuenteDatos(e.seleccionada), 10, 2, true);
    return true;
  });
  resize(190, 330);
}

void TFMeses::cargarDatosMeses() { cargarDatosMeses(LeerListadoCifrado(QStringLiteral("mesos.bd"))); }

void TFMeses::cargarDatosMeses(const QByteArray& plano) {
  const QStringList lineas = LineasListado(plano);
  StringGrid1->setCells(0, 0, QStringLiteral("Mesos"));
  // Refilled, never appended to.
  StringGrid1->setRowCount(2);
  StringGrid1->Datos()->VaciarFila(1);
  filasDatos_ = 0;
  for (qsizetype i = 1; i + 1 < lineas.size(); ++i) {
    const QString& l = lineas.at(i);
    const qsizetype tab = l.indexOf(u'\t');
    const QString codigo = tab < 0 ? QString() : l.left(tab);
    const QString nombre = tab < 0 ? l : l.mid(tab + 1);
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
    if (e->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(e)->key();
      if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        aceptarExecute();
        return true;
      }
    } else if (e->type() == QEvent::FocusOut) {
      setTabOrder(bttSalirF2, StringGrid1);
    }
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace vorda
