/*
 * Shows the cells of a TDatosRejilla in a table view, with an optional callback that draws cells
 * in place of the style. The data counts the header as row 0, while the view numbers its rows from
 * the first one below it, so code crossing between them adds or subtracts 1. Binding the view to
 * the data happens once, in Preparar; after it, signals of the data resize and repaint the view,
 * and a column dragged by the user is written back to the data. Code here calls QTableView's own
 * accessors by qualified name, because the class's versions bind the view first.
 */
#include "foundation/components/StringAlignGrid.h"

#include <QApplication>
#include <QPainter>

#include "foundation/components/Uoperaciones_grids.h"

namespace vorda {

// ---- drawing ----

TDelegadoRejilla::TDelegadoRejilla(TStringAlignGrid* rejilla) : QStyledItemDelegate(rejilla), rejilla_(rejilla) {}

void TDelegadoRejilla::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
  const int col = i.column(), fila = i.row() + 1;
  if (const DibujoCelda& dibujo = rejilla_->DibujoCeldaActual()) {
    EstadoCelda e;
    e.seleccionada = o.state & QStyle::State_Selected;
    e.enfocada = o.state & QStyle::State_HasFocus;
    // The callback may change pen, font or clipping and still return false; restoring the painter
    // keeps that out of the default drawing below.
    p->save();
    const bool hecho = dibujo(*p, col, fila, o.rect, e);
    p->restore();
    if (hecho) return;
  }
  QStyleOptionViewItem op(o);
  initStyleOption(&op, i);
  const TDatosRejilla* d = rejilla_->Datos();
  // The view itself has wrapping off, so the flag is set here per cell, when either its row or the
  // cell asks for it.
  if (d->WordWrapFila(fila) || d->WordWrapCelda(col, fila)) {
    op.features |= QStyleOptionViewItem::WrapText;
    op.textElideMode = Qt::ElideNone;
  }
  QStyle* s = op.widget ? op.widget->style() : QApplication::style();
  s->drawControl(QStyle::CE_ItemViewItem, &op, p, op.widget);
}

TCabeceraRejilla::TCabeceraRejilla(TStringAlignGrid* rejilla)
    : QHeaderView(Qt::Horizontal, rejilla), rejilla_(rejilla) {}

// The header counterpart of the delegate's paint: the callback sees fila 0 and fija true, with the
// selected and focused marks left false.
void TCabeceraRejilla::paintSection(QPainter* p, const QRect& r, int seccion) const {
  if (const DibujoCelda& dibujo = rejilla_->DibujoCeldaActual()) {
    EstadoCelda e;
    e.fija = true;
    p->save();
    const bool hecho = dibujo(*p, seccion, 0, r, e);
    p->restore();
    if (hecho) return;
  }
  QHeaderView::paintSection(p, r, seccion);
}

// ---- TStringAlignGrid ----

TStringAlignGrid::TStringAlignGrid(QWidget* padre, int colCount, int rowCount, Vista vista)
    : QTableView(padre), datos_(new TDatosRejilla(colCount, rowCount, this)) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);  // rows and cells say whether they wrap
  setTextElideMode(Qt::ElideNone);
  // The class's own verticalHeader() would bind the view here and defeat Vista::AlMostrar.
  QHeaderView* vertical = QTableView::verticalHeader();
  vertical->hide();
  vertical->setMinimumSectionSize(0);
  vertical->setSectionResizeMode(QHeaderView::Fixed);

  // Connected outside Preparar, so a name given before the view is bound reaches the data too.
  connect(this, &QObject::objectNameChanged, datos_, &TDatosRejilla::setNombre);
  if (vista == Vista::Inmediata) Preparar();
}

void TStringAlignGrid::PrepararVista() const { const_cast<TStringAlignGrid*>(this)->Preparar(); }

void TStringAlignGrid::Preparar() {
  if (preparada_) return;
  // Set before the work: the calls below can reach overrides such as visualRect or indexAt, which
  // call Preparar again and must find it done.
  preparada_ = true;
  auto* cab = new TCabeceraRejilla(this);
  cab->setSectionsClickable(false);
  cab->setHighlightSections(false);
  cab->setMinimumSectionSize(0);
  cab->setStretchLastSection(false);
  setHorizontalHeader(cab);
  // Made after its grid may have been shown: it shows as the one it replaces did.
  cab->show();
  setModel(datos_);
  setItemDelegate(new TDelegadoRejilla(this));
  // Connected once the model is bound, after the view's own slots: the rows and header
  // sections exist when heights and widths are applied.
  connect(datos_, &TDatosRejilla::alturaFilaCambiada, this, [this](int f) {
    // Data row 0 is the header's height; data row 3 is section 2 of the vertical header.
    if (f == 0) {
      QTableView::horizontalHeader()->setFixedHeight(datos_->RowHeights(0));
    } else if (f < datos_->RowCount()) {
      QTableView::verticalHeader()->resizeSection(f - 1, datos_->RowHeights(f));
    }
  });
  connect(datos_, &TDatosRejilla::alturasCambiadas, this, [this] { AplicarAlturas(); });
  connect(datos_, &TDatosRejilla::anchoColumnaCambiado, this, [this](int c) {
    if (c >= datos_->ColCount()) return;
    // Showing or resizing a section emits sectionResized, and the flag keeps the handler below
    // from storing that as a user's change. For a column going from 0 to 120 that was 80 wide
    // before it was hidden, showing it first brings back 80, which must not reach the data.
    aplicando_ = true;
    const int w = datos_->ColWidths(c);
    QTableView::setColumnHidden(c, w == 0);
    if (w > 0) QTableView::horizontalHeader()->resizeSection(c, w);
    aplicando_ = false;
  });
  connect(datos_, &TDatosRejilla::aparienciaCambiada, this, [this] {
    viewport()->update();
    QTableView::horizontalHeader()->viewport()->update();
  });
  connect(datos_, &QAbstractItemModel::modelReset, this, [this] {
    AplicarAnchos();
    AplicarAlturas();
  });
  // New rows come in with the header's default size, so the stored heights are applied again.
  connect(datos_, &QAbstractItemModel::rowsInserted, this, [this] { AplicarAlturas(); });
  connect(cab, &QHeaderView::sectionResized, this, [this](int c, int, int nuevo) {
    // Hiding a section reports size 0, which is not a width to store.
    if (!aplicando_ && nuevo > 0) datos_->setColWidths(c, nuevo);
  });
  // Needs the selection model that setModel created above; a model set later would bring another
  // one, without this connection.
  connect(QTableView::selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& i) { emit filaCambiada(i.isValid() ? i.row() + 1 : 1); });
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& i) { emit dobleClic(i.column(), i.row() + 1); });
  // Sizes set before binding sent their signals while nothing here was connected, so all of them
  // are applied now.
  AplicarAnchos();
  AplicarAlturas();
}

bool TStringAlignGrid::event(QEvent* e) {
  // Polished with its window: bound if it is on a page that shows (a grab of a window not
  // shown polishes it too); a grid on a hidden page waits for its show.
  if (e->type() == QEvent::Polish && !preparada_ && window() && isVisibleTo(window())) Preparar();
  return QTableView::event(e);
}

void TStringAlignGrid::showEvent(QShowEvent* e) {
  // Bound before the base class handles the show, so the header, model and sizes are already in
  // place.
  Preparar();
  QTableView::showEvent(e);
}

void TStringAlignGrid::AplicarAnchos() {
  aplicando_ = true;
  for (int c = 0; c < datos_->ColCount(); ++c) {
    const int w = datos_->ColWidths(c);
    // Width 0 means hidden. The column is shown again before it is resized, since a hidden section
    // would not take the size on screen.
    QTableView::setColumnHidden(c, w == 0);
    if (w > 0) QTableView::horizontalHeader()->resizeSection(c, w);
  }
  aplicando_ = false;
}

void TStringAlignGrid::AplicarAlturas() {
  QTableView::horizontalHeader()->setFixedHeight(datos_->RowHeights(0));
  // One pass over the rows from their size hints (the stored heights); resizing the rows
  // one by one recomputes every row position each time.
  QTableView::verticalHeader()->resizeSections(QHeaderView::ResizeToContents);
}

// The answer is 1 both for the first data row and for no current row, so it does not prove that a
// row is selected.
int TStringAlignGrid::Row() const {
  // A view not bound yet has no current row.
  const QModelIndex i = QTableView::currentIndex();
  return i.isValid() ? i.row() + 1 : 1;
}

int TStringAlignGrid::Col() const {
  const QModelIndex i = QTableView::currentIndex();
  return i.isValid() ? i.column() : 0;
}

void TStringAlignGrid::setRow(int fila) {
  // Row 0 is the header and cannot be current; a row out of range changes nothing and does not
  // bind the view.
  if (fila < 1 || fila >= RowCount()) return;
  Preparar();
  // Keeps the current column: with column 2 current, setRow(5) goes to view row 4, column 2.
  const QModelIndex i = datos_->index(fila - 1, qBound(0, Col(), ColCount() - 1));
  QTableView::selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// ---- row operations on the view: the same on its data ----

TDatosRejilla* DatosDe(TStringAlignGrid* g) { return g ? g->Datos() : nullptr; }
// DatosDe takes a non-const grid, so the const overloads do the null test themselves. A null grid
// is passed on as null data.
bool GridVacio(const TStringAlignGrid* g) { return GridVacio(g ? g->Datos() : nullptr); }
// The argument is a TDatosRejilla pointer, so the call picks the overload for the data and does
// not recurse. Datos() does not bind the view, so these work on a grid not shown yet.
bool AgregarFila(TStringAlignGrid* g, const QStringList& v) { return AgregarFila(DatosDe(g), v); }
bool ModificarFila(TStringAlignGrid* g, int f, const QStringList& v) { return ModificarFila(DatosDe(g), f, v); }
void BorrarFila(TStringAlignGrid* g, int f) { BorrarFila(DatosDe(g), f); }
void BorrarFilasPorClave(TStringAlignGrid* g, const QString& k) { BorrarFilasPorClave(DatosDe(g), k); }
void BorrarFilasPorColumna(TStringAlignGrid* g, const QString& v, int c) { BorrarFilasPorColumna(DatosDe(g), v, c); }
bool ActualizarColumnaPorClave(TStringAlignGrid* g, const QString& k, int c, const QString& t) {
  return ActualizarColumnaPorClave(DatosDe(g), k, c, t);
}
void NumerarFilas(TStringAlignGrid* g) { NumerarFilas(DatosDe(g)); }
bool DecrementarNumeros(TStringAlignGrid* g, int n, int c) { return DecrementarNumeros(DatosDe(g), n, c); }
QString TotalColumna(const TStringAlignGrid* g, int c) { return TotalColumna(g ? g->Datos() : nullptr, c); }
void VaciarGrid(TStringAlignGrid* g) { VaciarGrid(DatosDe(g)); }
void OrdenarGrid(TStringAlignGrid* g, int c) { OrdenarGrid(DatosDe(g), c); }
void AjustarAlturaFilas(TStringAlignGrid* g) { AjustarAlturaFilas(DatosDe(g)); }
int CalcularLineasFila(const TStringAlignGrid* g, int f) { return CalcularLineasFila(g ? g->Datos() : nullptr, f); }

}  // namespace vorda
