/*
 * Stores a grid's texts, sizes, alignment and wrapping, and serves them to Qt views as a table
 * model. Grid row 0 is the header, so grid row f is model row f - 1 and views see one row fewer
 * than RowCount(). A change updates the store and then emits a signal, after which views fetch the
 * new state through data() and headerData(). The grid keeps at least one column and two rows: the
 * header and one data row.
 */
#include "foundation/components/DatosRejilla.h"

#include <QSize>

namespace vorda {

TDatosRejilla::TDatosRejilla(int colCount, int rowCount, QObject* padre)
    : QAbstractTableModel(padre), colCount_(qMax(1, colCount)) {
  filas_.resize(qMax(2, rowCount));
  anchos_.fill(kAnchoColumna, colCount_);
}

void TDatosRejilla::setColCount(int n) {
  n = qMax(1, n);
  if (n == colCount_) return;
  beginResetModel();
  // Widths are only added and row texts are not cut, so columns hidden by a smaller count come
  // back later with their old contents.
  colCount_ = n;
  while (anchos_.size() < n) anchos_ << kAnchoColumna;
  endResetModel();
}

void TDatosRejilla::setRowCount(int n) {
  n = qMax(2, n);
  const int antes = RowCount();
  if (n > antes) {
    // Model rows trail grid rows by one: growing from 3 to 5 inserts model rows 2 to 3, and
    // shrinking from 5 to 3 removes the same two.
    beginInsertRows({}, antes - 1, n - 2);
    filas_.resize(n);
    endInsertRows();
  } else if (n < antes) {
    beginRemoveRows({}, n - 1, antes - 2);
    filas_.resize(n);
    endRemoveRows();
  }
}

QString TDatosRejilla::Cells(int col, int fila) const {
  if (!FilaValida(fila) || col < 0) return {};
  const QStringList& c = filas_[fila].celdas;
  return col < c.size() ? c[col] : QString();
}

void TDatosRejilla::setCells(int col, int fila, const QString& texto) {
  if (!FilaValida(fila) || col < 0) return;
  QStringList& c = filas_[fila].celdas;
  if (col >= c.size()) {
    // A row may hold fewer cells than there are columns. An empty text past its end already reads
    // as empty, so nothing is added; a text for column 5 of a two-cell row pads it to six cells.
    if (texto.isEmpty()) return;
    while (c.size() <= col) c << QString();
  }
  if (c[col] == texto) return;
  c[col] = texto;
  AvisarCelda(col, fila);
}

void TDatosRejilla::AvisarCelda(int col, int fila) {
  // A cell beyond the current columns keeps its text but has no model index to announce.
  if (col >= colCount_) return;
  if (fila == 0) {
    emit headerDataChanged(Qt::Horizontal, col, col);
  } else {
    const QModelIndex i = index(fila - 1, col);
    emit dataChanged(i, i);
  }
}

QStringList TDatosRejilla::Fila(int fila) const {
  return FilaValida(fila) ? filas_[fila].celdas : QStringList();
}

void TDatosRejilla::setFila(int fila, const QStringList& celdas) {
  if (!FilaValida(fila)) return;
  // The list replaces the whole row whatever its length; height and wrapping stay.
  filas_[fila].celdas = celdas;
  if (fila == 0) {
    emit headerDataChanged(Qt::Horizontal, 0, colCount_ - 1);
  } else {
    emit dataChanged(index(fila - 1, 0), index(fila - 1, colCount_ - 1));
  }
}

void TDatosRejilla::VaciarFila(int fila) { setFila(fila, {}); }

void TDatosRejilla::EliminarFila(int fila) {
  // The header and the last remaining data row cannot be removed.
  if (fila < 1 || !FilaValida(fila) || RowCount() <= 2) return;
  beginRemoveRows({}, fila - 1, fila - 1);
  filas_.removeAt(fila);
  endRemoveRows();
  emit alturasCambiadas();
}

void TDatosRejilla::IntercambiarFilas(int a, int b) {
  if (a == b || a < 1 || b < 1 || !FilaValida(a) || !FilaValida(b)) return;
  // Whole row records change places, so height and wrapping travel with the texts, and both rows
  // need the height signal as well.
  filas_.swapItemsAt(a, b);
  for (int f : {a, b}) {
    emit dataChanged(index(f - 1, 0), index(f - 1, colCount_ - 1));
    emit alturaFilaCambiada(f);
  }
}

int TDatosRejilla::ColWidths(int col) const {
  if (col < 0) return 0;
  return col < anchos_.size() ? anchos_[col] : kAnchoColumna;
}

void TDatosRejilla::setColWidths(int col, int ancho) {
  if (col < 0) return;
  ancho = qMax(0, ancho);
  while (anchos_.size() <= col) anchos_ << kAnchoColumna;
  if (anchos_[col] == ancho) return;
  anchos_[col] = ancho;
  emit anchoColumnaCambiado(col);
}

int TDatosRejilla::RowHeights(int fila) const { return FilaValida(fila) ? filas_[fila].alto : 0; }

void TDatosRejilla::setRowHeights(int fila, int alto) {
  if (!FilaValida(fila)) return;
  alto = qMax(0, alto);
  if (filas_[fila].alto == alto) return;
  filas_[fila].alto = alto;
  emit alturaFilaCambiada(fila);
}

void TDatosRejilla::setRowHeights(const QList<int>& altos) {
  // Surplus heights are ignored and rows past the end of the list keep theirs; a single signal
  // covers all the changes.
  const qsizetype n = qMin<qsizetype>(altos.size(), filas_.size());
  bool cambio = false;
  for (qsizetype f = 0; f < n; ++f) {
    const int alto = qMax(0, altos[f]);
    if (filas_[f].alto == alto) continue;
    filas_[f].alto = alto;
    cambio = true;
  }
  if (cambio) emit alturasCambiadas();
}

bool TDatosRejilla::WordWrapFila(int fila) const { return FilaValida(fila) && filas_[fila].wrap; }

void TDatosRejilla::setWordWrapFila(int fila, bool v) {
  if (!FilaValida(fila) || filas_[fila].wrap == v) return;
  filas_[fila].wrap = v;
  emit aparienciaCambiada();
}

bool TDatosRejilla::WordWrapCelda(int col, int fila) const { return wrapCelda_.value(Llave(col, fila), false); }

void TDatosRejilla::setWordWrapCelda(int col, int fila, bool v) {
  if (col < 0 || fila < 0) return;
  wrapCelda_.insert(Llave(col, fila), v);
  emit aparienciaCambiada();
}

Qt::Alignment TDatosRejilla::AlineacionCelda(int col, int fila) const {
  // The cell's own setting wins, then its column's, then left and vertically centred. Header cells
  // follow the same order as row 0.
  auto i = alineacion_.constFind(Llave(col, fila));
  if (i != alineacion_.constEnd()) return *i;
  auto c = alineacionColumna_.constFind(col);
  if (c != alineacionColumna_.constEnd()) return *c;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

void TDatosRejilla::setAlineacionCelda(int col, int fila, Qt::Alignment a) {
  if (col < 0 || fila < 0) return;
  alineacion_.insert(Llave(col, fila), a);
  emit aparienciaCambiada();
}

void TDatosRejilla::setAlineacionColumna(int col, Qt::Alignment a) {
  alineacionColumna_.insert(col, a);
  emit aparienciaCambiada();
}

void TDatosRejilla::setFontColor(const QColor& c) {
  if (c == colorFuente_) return;
  colorFuente_ = c;
  emit aparienciaCambiada();
}

int TDatosRejilla::rowCount(const QModelIndex& padre) const {
  // A table has no child rows, so a valid parent gets 0.
  return padre.isValid() ? 0 : RowCount() - 1;
}

int TDatosRejilla::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : colCount_; }

QVariant TDatosRejilla::data(const QModelIndex& i, int rol) const {
  if (!i.isValid()) return {};
  const int col = i.column(), fila = i.row() + 1;
  switch (rol) {
    case Qt::DisplayRole:
      return Cells(col, fila);
    case Qt::TextAlignmentRole:
      return int(AlineacionCelda(col, fila));
    case Qt::ForegroundRole:
      return colorFuente_;
    default:
      return {};
  }
}

QVariant TDatosRejilla::headerData(int seccion, Qt::Orientation o, int rol) const {
  if (o == Qt::Vertical) {
    if (rol == Qt::DisplayRole) return seccion + 1;
    if (rol == Qt::SizeHintRole) return QSize(0, RowHeights(seccion + 1));
    return {};
  }
  switch (rol) {
    case Qt::DisplayRole:
      return Cells(seccion, 0);
    case Qt::TextAlignmentRole: {
      int a = int(AlineacionCelda(seccion, 0));
      // Qt::TextWordWrap is a text flag and not an alignment, so the two are combined as an int.
      // Wrapping set for the whole header row or for this cell alone turns it on.
      if (WordWrapFila(0) || WordWrapCelda(seccion, 0)) a |= Qt::TextWordWrap;
      return a;
    }
    default:
      return {};
  }
}

Qt::ItemFlags TDatosRejilla::flags(const QModelIndex& i) const {
  return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace vorda
