#include "dialogs/URejillaListas.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include "foundation/components/StringAlignGrid.h"

namespace vorda {

QColor ColorCaraBoton() { return QApplication::palette().color(QPalette::Button); }

void RellenarCelda(QPainter& p, const QRect& rect, int col, const QColor& color) {
  p.fillRect(rect, Qt::black);
  QRect dentro = rect.adjusted(col == 0 ? 1 : 0, 0, -1, -1);
  p.fillRect(dentro, color);
}

void EscribirCelda(QPainter& p, const QRect& rect, const QString& texto, const QFont& fuente,
                   int dx, int dy, bool ajustar) {
  p.setFont(fuente);
  p.setPen(Qt::black);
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

void IrAFila(TStringAlignGrid* rejilla, int fila, bool arriba) {
  if (fila < 1 || fila >= rejilla->RowCount()) return;
  rejilla->setRow(fila);
  const QModelIndex i = rejilla->model()->index(fila - 1, 0);
  rejilla->scrollTo(i, arriba ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
}

QString SinUltimo(const QString& texto) { return texto.isEmpty() ? texto : texto.left(texto.size() - 1); }

}  // namespace vorda
