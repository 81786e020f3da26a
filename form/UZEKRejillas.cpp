// The form's grids: line counts, row fitting, layouts and clearing to an empty grid.
// The grid actions (add, delete, edit rows) come here too.
#include "form/UZEKRejillas.h"

#include "form/UZEK.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/Uoperaciones_grids.h"
#include "foundation/validation/UFuncion.h"
#include "shell/document/UConstantes.h"

namespace vorda {

int TFZEK::LineasFila(int fila, TStringAlignGrid* g) const {
  if (!g) return 0;
  const QString n = g->objectName();
  int columnas = -1;
  if (n == QLatin1String("aep"))
    columnas = 1;
  else if (n == QLatin1String("act") || n == QLatin1String("per") || n == QLatin1String("perp"))
    columnas = 2;
  return zek::LineasFilaColumnas(g, fila, columnas);
}

namespace {
template <class F>
void AjustarFilas(TStringAlignGrid* g, int columnaWrap, F lineas) {
  if (!g) return;
  TDatosRejilla* d = g->Datos();
  QList<int> altos(d->RowCount());
  for (int r = 0; r < d->RowCount(); ++r) {
    d->setWordWrapFila(r, true);
    d->setWordWrapCelda(columnaWrap, r, true);
    altos[r] = lineas(r) * kAltoLinea;
  }
  d->setRowHeights(altos);
  d->setFontColor(Qt::black);
  g->viewport()->update();
}
}  // namespace

void TFZEK::AjustarFilasColumna2(TStringAlignGrid* g) {
  AjustarFilas(g, 2, [&](int r) { return LineasFila(r, g); });
}

void TFZEK::AjustarFilasGrid(TStringAlignGrid* g) {
  AjustarFilas(g, 1, [&](int r) { return LineasFila(r, g); });
}

void TFZEK::AjustarFilasCapital() {
  AjustarFilasGrid(Rejilla(QStringLiteral("GridCapital")));
  frame_->AjustarFilasGrid(frame_->Rejilla(QStringLiteral("GridCapital_par")));
}

void TFZEK::ConfigurarGrids() {
  for (const zek::Disposicion& d : zek::DisposicionesRejillas()) {
    TStringAlignGrid* g = d.delMarco ? frame_->Rejilla(d.rejilla) : Rejilla(d.rejilla);
    if (!g) continue;
    zek::AplicarCabeceras(g, d.cabeceras, d.anchos);
    AjustarFilasColumna2(g);
  }
}

void TFZEK::LimpiarGrid(TStringAlignGrid* g) {
  if (!g) return;
  // The frame's grids keep their own totals.
  if (frame_ && frame_->isAncestorOf(g)) return frame_->LimpiarGrid(g);
  VaciarGrid(g);
  const QString n = g->objectName();
  struct Totales {
    const char* rejilla;
    QList<int> columnas;
    const char* prefijo;
  };
  static const Totales kTotales[] = {{"mem2_5", {4, 6, 7, 8, 9}, "mem2_5_11_"},
                                     {"mem2_6", {3, 4, 5, 6}, "mem2_6_11_"},
                                     {"mem2_7", {3, 4, 5, 6}, "mem2_7_11_"}};
  for (const Totales& t : kTotales) {
    if (n != QLatin1String(t.rejilla)) continue;
    int i = n == QLatin1String("mem2_5") ? 0 : 2;
    for (int c : t.columnas) {
      const int sufijo = n == QLatin1String("mem2_5") ? c : i++;
      if (auto* e = Edit(QString::fromLatin1(t.prefijo) + QString::number(sufijo)))
        e->setText(FormatearImporte(0));
    }
  }
}

}  // namespace vorda
