// The string grid of the forms' tables: TStringAlignGrid shows a TDatosRejilla
// (DatosRejilla.h, the cells and their conventions, no widget).
// - Cells are drawn through the grid's delegate: an owner-drawing callback
//   (setDibujoCelda) gets every cell, header row included, and says whether it drew it.
// - A grid made with Vista::AlMostrar binds its view (its header, the model, the delegate,
//   the column widths and row heights laid out) only when it is first shown or polished on
//   a visible page, or when someone asks the view itself (the accessors below): a form
//   builds dozens of grids on pages that may never be shown. Everything set before lives
//   in the data and is applied then; view-only settings (hidden rows) bind it first.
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
  enum class Vista { Inmediata, AlMostrar };
  explicit TStringAlignGrid(QWidget* padre = nullptr, int colCount = 5, int rowCount = 2,
                            Vista vista = Vista::Inmediata);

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

  // Binds the data to the view now, if it is not bound yet.
  void PrepararVista() const;
  bool VistaPreparada() const { return preparada_; }

  // What is read of the view itself binds it first, so it always reflects the data.
  QAbstractItemModel* model() const { PrepararVista(); return QTableView::model(); }
  QItemSelectionModel* selectionModel() const { PrepararVista(); return QTableView::selectionModel(); }
  QModelIndex currentIndex() const { PrepararVista(); return QTableView::currentIndex(); }
  QHeaderView* horizontalHeader() const { PrepararVista(); return QTableView::horizontalHeader(); }
  QHeaderView* verticalHeader() const { PrepararVista(); return QTableView::verticalHeader(); }
  int columnWidth(int c) const { PrepararVista(); return QTableView::columnWidth(c); }
  int rowHeight(int r) const { PrepararVista(); return QTableView::rowHeight(r); }
  bool isColumnHidden(int c) const { PrepararVista(); return QTableView::isColumnHidden(c); }
  QRect visualRect(const QModelIndex& i) const override { PrepararVista(); return QTableView::visualRect(i); }
  QModelIndex indexAt(const QPoint& p) const override { PrepararVista(); return QTableView::indexAt(p); }
  int rowAt(int y) const { PrepararVista(); return QTableView::rowAt(y); }
  int columnAt(int x) const { PrepararVista(); return QTableView::columnAt(x); }
  int rowViewportPosition(int r) const { PrepararVista(); return QTableView::rowViewportPosition(r); }
  int columnViewportPosition(int c) const { PrepararVista(); return QTableView::columnViewportPosition(c); }
  bool isRowHidden(int r) const { PrepararVista(); return QTableView::isRowHidden(r); }
  void setRowHidden(int r, bool oculta) { PrepararVista(); QTableView::setRowHidden(r, oculta); }
  void setColumnHidden(int c, bool oculta) { PrepararVista(); QTableView::setColumnHidden(c, oculta); }

 signals:
  void filaCambiada(int fila);
  void dobleClic(int col, int fila);

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Preparar();
  void AplicarAlturas();
  void AplicarAnchos();

  TDatosRejilla* datos_;
  DibujoCelda dibujo_;
  bool aplicando_ = false;
  bool preparada_ = false;
};

}  // namespace vorda
