// The data of the forms' string grids: cells, keys, row heights and word wrap, column
// widths and alignments. No widget: plain logic and the row operations
// (Uoperaciones_grids.h) hold and change grid rows with it alone, and the view
// (StringAlignGrid.h) shows it. Conventions:
// - Row 0 is the header row (shown as the grid's header), rows 1 .. RowCount-1 are data.
//   RowCount is never below 2: an empty grid is the header and one blank row.
// - Columns 0 .. ColCount-1 are shown. The store keeps cells past them too, with each
//   row: column ColCount is the row's hidden key. Whole rows (key included) move when
//   rows are deleted or sorted.
// - Each row has its height and word-wrap setting; each column its width (0 hides it);
//   each cell may have its own alignment and word wrap.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>

namespace vorda {

class TDatosRejilla : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kAnchoColumna = 64;
  static constexpr int kAltoFila = 24;

  explicit TDatosRejilla(int colCount = 5, int rowCount = 2, QObject* padre = nullptr);

  // The component name the row-height rules look at ("aep", "act", "per", ...).
  QString Nombre() const { return nombre_; }
  void setNombre(const QString& n) { nombre_ = n; }

  int ColCount() const { return colCount_; }
  void setColCount(int n);
  int RowCount() const { return int(filas_.size()); }
  void setRowCount(int n);  // at least 2; new rows are blank, removed rows are gone

  // Any column from 0 (the key column and beyond included); "" outside the store.
  QString Cells(int col, int fila) const;
  void setCells(int col, int fila, const QString& texto);
  QString Clave(int fila) const { return Cells(colCount_, fila); }
  void setClave(int fila, const QString& clave) { setCells(colCount_, fila, clave); }

  // A whole row (every stored cell) and its setting.
  QStringList Fila(int fila) const;
  void setFila(int fila, const QStringList& celdas);
  void VaciarFila(int fila);
  // Removes a data row: the rows below move up, keys and heights with them.
  void EliminarFila(int fila);
  void IntercambiarFilas(int a, int b);

  int ColWidths(int col) const;
  void setColWidths(int col, int ancho);
  int RowHeights(int fila) const;
  void setRowHeights(int fila, int alto);
  // The heights of rows 0 .. altos.size() - 1 at once, with one signal: a grid of many
  // rows is laid out once, not once per row.
  void setRowHeights(const QList<int>& altos);
  bool WordWrapFila(int fila) const;
  void setWordWrapFila(int fila, bool v);
  bool WordWrapCelda(int col, int fila) const;
  void setWordWrapCelda(int col, int fila, bool v);

  // Alignment: the cell's own, else its column's, else left and centred vertically.
  Qt::Alignment AlineacionCelda(int col, int fila) const;
  void setAlineacionCelda(int col, int fila, Qt::Alignment a);
  void setAlineacionColumna(int col, Qt::Alignment a);

  QColor FontColor() const { return colorFuente_; }
  void setFontColor(const QColor& c);

  // QAbstractTableModel: model row i is grid row i + 1; the header is grid row 0.
  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
  QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& i) const override;

 signals:
  void alturaFilaCambiada(int fila);
  void alturasCambiadas();
  void anchoColumnaCambiado(int col);
  void aparienciaCambiada();

 private:
  struct Fila_ {
    QStringList celdas;
    int alto = kAltoFila;
    bool wrap = false;
  };
  static quint64 Llave(int col, int fila) { return (quint64(quint32(fila)) << 32) | quint32(col); }
  bool FilaValida(int f) const { return f >= 0 && f < filas_.size(); }
  void AvisarCelda(int col, int fila);

  QString nombre_;
  int colCount_;
  QList<Fila_> filas_;
  QList<int> anchos_;
  QHash<quint64, Qt::Alignment> alineacion_;
  QHash<int, Qt::Alignment> alineacionColumna_;
  QHash<quint64, bool> wrapCelda_;
  QColor colorFuente_ = Qt::black;
};

}  // namespace vorda
