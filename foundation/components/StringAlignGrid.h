// The string grid of the forms' tables: TStringAlignGrid shows a TDatosRejilla
// (DatosRejilla.h, the cells and their conventions, no widget).
// - Cells are drawn through the grid's delegate: an owner-drawing callback
//   (setDibujoCelda) gets every cell, header row included, and says whether it drew it.
#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "foundation/components/DatosRejilla.h"

namespace vorda {

// What an owner-drawing callback learns of the cell.
struct EstadoCelda {
  bool seleccionada = false;  // in the current (selected) row
  bool enfocada = false;      // the current cell
  bool fija = false;          // the header row
};
using DibujoCelda =
    std::function<bool(QPainter& p, int col, int fila, const QRect& rect, const EstadoCelda& estado)>;

class TStringAlignGrid;

class TDelegadoRejilla : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TDelegadoRejilla(TStringAlignGrid* rejilla);
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;

 private:
  TStringAlignGrid* rejilla_;
};

class TCabeceraRejilla : public QHeaderView {
  Q_OBJECT
 public:
  explicit TCabeceraRejilla(TStringAlignGrid* rejilla);

 protected:
  void paintSection(QPainter* p, const QRect& r, int seccion) const override;

 private:
  TStringAlignGrid* rejilla_;
};

class TStringAlignGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TStringAlignGrid(QWidget* padre = nullptr, int colCount = 5, int rowCount = 2);

  TDatosRejilla* Datos() const { return datos_; }

  int ColCount() const { return datos_->ColCount(); }
  void setColCount(int n) { datos_->setColCount(n); }
  int RowCount() const { return datos_->RowCount(); }
  void setRowCount(int n) { datos_->setRowCount(n); }
  QString Cells(int col, int fila) const { return datos_->Cells(col, fila); }
  void setCells(int col, int fila, const QString& t) { datos_->setCells(col, fila, t); }
  int ColWidths(int col) const { return datos_->ColWidths(col); }
  void setColWidths(int col, int ancho) { datos_->setColWidths(col, ancho); }
  int RowHeights(int fila) const { return datos_->RowHeights(fila); }
  void setRowHeights(int fila, int alto) { datos_->setRowHeights(fila, alto); }
  // The stored height: the vertical header lays every row out from it in one pass.
  int sizeHintForRow(int fila) const override { return datos_->RowHeights(fila + 1); }

  // The current data row (1 .. RowCount-1), selected whole.
  int Row() const;
  void setRow(int fila);
  int Col() const;

  void setDibujoCelda(DibujoCelda d) { dibujo_ = std::move(d); viewport()->update(); }
  const DibujoCelda& DibujoCeldaActual() const { return dibujo_; }

 signals:
  void filaCambiada(int fila);
  void dobleClic(int col, int fila);

 private:
  void AplicarAlturas();
  void AplicarAnchos();

  TDatosRejilla* datos_;
  DibujoCelda dibujo_;
  bool aplicando_ = false;
};

}  // namespace vorda
