#include "dialogs/UGridCopia.h"

#include <QAction>
#include <QFontMetrics>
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

TFGridCopia::TFGridCopia(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FGridCopia"));
  setWindowTitle(QStringLiteral("Dades del personal intern que participen al projecte"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  auto* arriba = new QWidget(this);
  arriba->setObjectName(QStringLiteral("Panel1"));
  arriba->setFixedHeight(8);
  lay->addWidget(arriba);

  StringGrid1 = new TStringAlignGrid(this, 1, 2);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setColWidths(0, 717);
  StringGrid1->setRowHeights(0, 18);
  StringGrid1->setRowHeights(1, 18);
  lay->addWidget(StringGrid1, 1);

  auto* abajo = new QWidget(this);
  abajo->setObjectName(QStringLiteral("Panel2"));
  abajo->setFixedHeight(45);
  auto* bl = new QHBoxLayout(abajo);
  bttAceptF2 = new QPushButton(QStringLiteral("&Accepta"), abajo);
  bttAceptF2->setObjectName(QStringLiteral("bttAceptF2"));
  bttAceptF2->setAutoDefault(false);
  bttSalirF2 = new QPushButton(QStringLiteral("&Cancel·la"), abajo);
  bttSalirF2->setObjectName(QStringLiteral("bttSalirF2"));
  bttSalirF2->setAutoDefault(false);
  aceptar = new QAction(QStringLiteral("&Accepta"), this);
  aceptar->setObjectName(QStringLiteral("aceptar"));
  cancelar = new QAction(QStringLiteral("&Cancel·la"), this);
  cancelar->setObjectName(QStringLiteral("cancelar"));
  // The buttons stand behind the action bars, which press them.
  bttAceptF2->hide();
  bttSalirF2->hide();
  auto* b1 = new QToolBar(abajo);
  b1->setObjectName(QStringLiteral("ActionToolBar1"));
  b1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b1->addAction(aceptar);
  auto* b2 = new QToolBar(abajo);
  b2->setObjectName(QStringLiteral("ActionToolBar2"));
  b2->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b2->addAction(cancelar);
  bl->addStretch(1);
  bl->addWidget(bttAceptF2);
  bl->addWidget(bttSalirF2);
  bl->addWidget(b1);
  bl->addSpacing(8);
  bl->addWidget(b2);
  bl->addStretch(1);
  lay->addWidget(abajo);

  connect(bttAceptF2, &QPushButton::clicked, this, &TFGridCopia::aceptarExecute);
  connect(bttSalirF2, &QPushButton::clicked, this, &QDialog::reject);
  connect(aceptar, &QAction::triggered, bttAceptF2, &QPushButton::click);
  connect(cancelar, &QAction::triggered, bttSalirF2, &QPushButton::click);
  connect(StringGrid1, &TStringAlignGrid::dobleClic, this, &TFGridCopia::aceptarExecute);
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
    EscribirCelda(p, r, texto, FuenteDatos(e.seleccionada), 10, 2, true);
    return true;
  });
  resize(717 + 30, 420);
  if (QWidget* principal = owner ? owner->window() : nullptr)
    move(principal->geometry().center() - rect().center());
}

void TFGridCopia::CopiarGrid(const TStringAlignGrid* origen, int n) {
  StringGrid1->setColWidths(0, 620);
  StringGrid1->setRowCount(origen->RowCount());
  for (int f = 0; f < origen->RowCount(); ++f)
    for (int c = 0; c < n; ++c) StringGrid1->setCells(c, f, origen->Cells(c, f));
}

void TFGridCopia::CargarTipoRecerca() {
  CargarTipoRecerca(LeerListadoCifrado(QStringLiteral("Tiporecerca.bd")));
}

void TFGridCopia::CargarTipoRecerca(const QByteArray& plano) {
  setWindowTitle(QStringLiteral("Recerca o Desenvolupament"));
  const QStringList lineas = LineasListado(plano);
  StringGrid1->setColCount(2);
  StringGrid1->setColWidths(0, 50);
  StringGrid1->setColWidths(1, 390);
  StringGrid1->setCells(0, 0, QStringLiteral("Codi"));
  StringGrid1->setCells(1, 0, QStringLiteral("Recerca o Desenvolupament"));
  // Only the list's own rows: whatever a copied grid left behind goes.
  StringGrid1->setRowCount(2);
  StringGrid1->Datos()->VaciarFila(1);
  StringGrid1->setRowCount(qMax(2, int(lineas.size())));
  const QFontMetrics fm(font());
  for (qsizetype i = 1; i < lineas.size(); ++i) {
    const QString& l = lineas.at(i);
    const qsizetype tab = l.indexOf(u'\t');
    const QString c = tab < 0 ? QString() : l.left(tab);
    const QString t = tab < 0 ? l : l.mid(tab + 1);
    const int f = int(i);
    StringGrid1->Datos()->VaciarFila(f);
    StringGrid1->setCells(0, f, c);
    StringGrid1->setCells(1, f, t);
    const int h0 = fm.boundingRect(QRect(0, 0, 50, 100000), Qt::TextWordWrap, c).height();
    const int h1 = fm.boundingRect(QRect(0, 0, 370, 100000), Qt::TextWordWrap, t).height();
    StringGrid1->setRowHeights(f, qMax(h0, h1) + 2);
  }
}

void TFGridCopia::aceptarExecute() {
  const int f = StringGrid1->Row();
  if (f < 1 || f >= StringGrid1->RowCount()) return;
  codigo = StringGrid1->Cells(0, f);
  descripcion = StringGrid1->Cells(1, f);
  fila = f;
  accept();
}

void TFGridCopia::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  StringGrid1->setFocus();
}

bool TFGridCopia::eventFilter(QObject* o, QEvent* e) {
  if (o == StringGrid1 && e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      aceptarExecute();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace vorda
