/*
 * Draws and equips the grids of the pick dialogs. The function DibujoLista returns picks, for each
 * cell, the header or the data drawer; both first call RellenarCelda for the background and lines,
 * then EscribirCelda for the text, and this order matters because the fill would cover the text.
 * CrearPanelBotones builds the bottom panel, where an action presses a hidden button and the
 * button's click reaches the dialog. The remaining helpers work on grid rows, where row 0 is the
 * header and data starts at row 1.
 */
#include "dialogs/URejillaListas.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QToolBar>

namespace vorda {

QColor ColorCaraBoton() { return QApplication::palette().color(QPalette::Button); }

// Paints black first and leaves part of it uncovered, which becomes the lines. A 100 by 20 cell
// keeps a 99 by 19 inner part, or 98 by 19 in column 0, which has no neighbour on its left to
// supply that line.
void RellenarCelda(QPainter& p, const QRect& rect, int col, const QColor& color) {
  p.fillRect(rect, Qt::black);
  QRect dentro = rect.adjusted(col == 0 ? 1 : 0, 0, -1, -1);
  p.fillRect(dentro, color);
}

void EscribirCelda(QPainter& p, const QRect& rect, const QString& texto, const QFont& fuente,
                   int dx, int dy, bool ajustar) {
  p.setFont(fuente);
  p.setPen(Qt::black);
  // The right and bottom margins keep the text off the lines: with dx 5 and dy 2, a 100 by 20 cell
  // leaves 93 by 17 for the text.
  const QRect r = rect.adjusted(dx, dy, -2, -1);
  int flags = Qt::AlignLeft | Qt::AlignTop;
  flags |= ajustar ? Qt::TextWordWrap : Qt::TextSingleLine;
  p.drawText(r, flags, texto);
}

static QFont Fuente(const char* familia, bool negrita) {
  QFont f{QString::fromLatin1(familia)};
  f.setPointSize(8);
  f.setBold(negrita);
  return f;
}

QFont FuenteCabecera() { return Fuente("Tahoma", true); }
QFont FuenteDatos(bool negrita) { return Fuente("Courier New", negrita); }
QFont FuenteSeccion() { return Fuente("Tahoma", true); }

// The current row's colour wins over the stripes. Row 1, the first data row, is white, row 2 pale,
// and so on.
QColor ColorFilaLista(int fila, bool actual) {
  if (actual) return kColorFilaActual;
  return fila % 2 == 0 ? kColorFilaPalida : QColor(Qt::white);
}

void DibujarCabeceraLista(QPainter& p, const QRect& rect, int col, const QString& texto, int dx) {
  RellenarCelda(p, rect, col, ColorCaraBoton());
  EscribirCelda(p, rect, u' ' + texto, FuenteCabecera(), dx, 2, false);
}

void DibujarFilaLista(QPainter& p, const QRect& rect, int col, int fila, const QString& texto,
                      bool actual, int dx) {
  RellenarCelda(p, rect, col, ColorFilaLista(fila, actual));
  EscribirCelda(p, rect, texto, FuenteDatos(actual), dx, 2, true);
}

// The returned function keeps the bare grid pointer, so the grid must outlive it. With sinUltimo
// the last character is dropped from data cells, never from header texts.
DibujoCelda DibujoLista(const TStringAlignGrid* rejilla, bool sinUltimo) {
  return [rejilla, sinUltimo](QPainter& p, int col, int f, const QRect& r, const EstadoCelda& e) {
    const QString texto = rejilla->Cells(col, f);
    if (f == 0 || e.fija)
      DibujarCabeceraLista(p, r, col, texto, 5);
    else
      DibujarFilaLista(p, r, col, f, sinUltimo ? SinUltimo(texto) : texto, e.seleccionada, 10);
    return true;
  };
}

QAction* AccionLista(QObject* padre, const QString& texto, const char* nombre) {
  auto* a = new QAction(texto, padre);
  a->setObjectName(QString::fromLatin1(nombre));
  return a;
}

// The bar shows the actions but does not own them; they belong to the parent given to AccionLista.
// Its size is adjusted after they are added, so that it fits them.
QToolBar* BarraAcciones(QWidget* padre, const char* nombre, std::initializer_list<QAction*> acciones) {
  auto* b = new QToolBar(padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setMovable(false);
  b->setFloatable(false);
  for (QAction* a : acciones) b->addAction(a);
  b->adjustSize();
  return b;
}

PanelBotonesLista CrearPanelBotones(QDialog* dialogo, const QString& textoAceptar,
                                    const QString& textoSalir, bool unaBarra) {
  PanelBotonesLista p;
  p.panel = new QWidget(dialogo);
  p.panel->setObjectName(QStringLiteral("Panel2"));
  p.panel->setFixedHeight(45);
  auto boton = [&p](const QString& texto, const char* nombre) {
    auto* b = new QPushButton(texto, p.panel);
    b->setObjectName(QString::fromLatin1(nombre));
    // Keeps the dialog from making these buttons its default ones, which Return would press.
    b->setAutoDefault(false);
    // The buttons stand behind the action bars, which press them.
    b->hide();
    return b;
  };
  p.bttAceptF2 = boton(textoAceptar, "bttAceptF2");
  p.bttSalirF2 = boton(textoSalir, "bttSalirF2");
  p.aceptar = AccionLista(dialogo, QStringLiteral("&Accepta"), "aceptar");
  p.cancelar = AccionLista(dialogo, QStringLiteral("&Cancel·la"), "cancelar");
  auto* l = new QHBoxLayout(p.panel);
  l->addStretch(1);
  l->addWidget(p.bttAceptF2);
  l->addWidget(p.bttSalirF2);
  // With one bar, barra2 stays null, so callers must test it before use. The stretches before and
  // after the bars keep them centred in both layouts.
  if (unaBarra) {
    p.barra1 = BarraAcciones(p.panel, "ActionToolBar1", {p.aceptar, p.cancelar});
    l->addWidget(p.barra1);
  } else {
    p.barra1 = BarraAcciones(p.panel, "ActionToolBar1", {p.aceptar});
    p.barra2 = BarraAcciones(p.panel, "ActionToolBar2", {p.cancelar});
    l->addWidget(p.barra1);
    l->addSpacing(8);
    l->addWidget(p.barra2);
  }
  l->addStretch(1);
  QObject::connect(p.bttSalirF2, &QPushButton::clicked, dialogo, &QDialog::reject);
  // A hidden button still answers click(), but a disabled one does not, so disabling the button
  // also stops its action.
  QObject::connect(p.aceptar, &QAction::triggered, p.bttAceptF2, &QPushButton::click);
  QObject::connect(p.cancelar, &QAction::triggered, p.bttSalirF2, &QPushButton::click);
  return p;
}

void VaciarRejillaLista(TStringAlignGrid* rejilla) {
  rejilla->setRowCount(2);
  // Cutting the grid to two rows leaves the old text in row 1, so that row is emptied as well.
  // RowCount stays 2 with no data, which is why callers count their data rows separately.
  rejilla->Datos()->VaciarFila(1);
}

// Takes the number of data rows instead of RowCount, so the blank row of an empty grid is not
// matched. An empty text matches row 1 when there is data.
int BuscarPrefijo(const TStringAlignGrid* rejilla, int col, int filas, const QString& texto) {
  for (int f = 1; f <= filas; ++f)
    if (rejilla->Cells(col, f).startsWith(texto, Qt::CaseInsensitive)) return f;
  return -1;
}

bool EsIntro(const QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const int k = static_cast<const QKeyEvent*>(e)->key();
  return k == Qt::Key_Return || k == Qt::Key_Enter;
}

void IrAFila(TStringAlignGrid* rejilla, int fila, bool arriba) {
  // Rows outside the grid, the header included, are ignored.
  if (fila < 1 || fila >= rejilla->RowCount()) return;
  rejilla->setRow(fila);
  // The model's rows leave out the header: grid row 1 is model row 0.
  const QModelIndex i = rejilla->model()->index(fila - 1, 0);
  rejilla->scrollTo(i, arriba ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
}

// Drops the last character whatever it is: "Gener " gives "Gener". An empty text comes back
// unchanged.
QString SinUltimo(const QString& texto) { return texto.isEmpty() ? texto : texto.left(texto.size() - 1); }

}  // namespace vorda
