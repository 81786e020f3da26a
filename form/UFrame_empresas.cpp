#include "form/UFrame_empresas.h"

#include <QVBoxLayout>

#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/Uoperaciones_grids.h"

namespace vorda {

namespace zek {
int LineasFilaColumnas(const TStringAlignGrid* g, int fila, int columnas) {
  if (!g) return 0;
  const int n = columnas < 0 ? g->ColCount() : qMin(columnas, g->ColCount());
  int r = 0;
  for (int c = 0; c < n; ++c) {
    const int ancho = g->ColWidths(c);
    if (ancho <= 0) continue;
    r = qMax(r, LineasTexto(g->Cells(c, fila), CaracteresPorLinea(ancho) + 1));
  }
  return r;
}
}  // namespace zek

TFrame_empresas::TFrame_empresas(QWidget* padre) : TFrame_base(padre) {
  const zek::Catalogo& cat = zek::CatalogoMarco();
  paginas_ = zek::ConstruirPaginas(cat, this, Componentes());
  // The frame's grid and pick actions belong to the form, which installs them.
  zek::ConstruirElementos(cat, paginas_, this, Componentes(), {}, {});
  if (auto* v = Edit(QStringLiteral("validada"))) v->setText(QStringLiteral("NO"));
  for (const zek::Elemento* e : cat.DeClase(zek::Clase::FilaMatriz))
    for (const QString& n : e->campos)
      if (auto* ed = Edit(n)) ed->setText(QStringLiteral("0,00"));
  for (const char* n : {"Imp2", "Imp3", "Imp4", "Imp5", "Imp6", "Imp7", "Imp8", "total_ppcp", "total_cep",
                        "total_aep", "total_adp", "total_aud", "total_resActPar", "total_dgp",
                        "total_dvp", "total_indp", "mem2_7_11_4", "mem2_7_11_6", "mem2_7_11_7",
                        "mem2_7_11_8", "mem2_7_11_9", "mem2_8_11_2", "mem2_8_11_3", "mem2_8_11_4",
                        "mem2_8_11_5", "mem2_9_11_2", "mem2_9_11_3", "mem2_9_11_4", "mem2_9_11_5"})
    if (auto* ed = Edit(QString::fromLatin1(n))) ed->setText(QStringLiteral("0,00"));
}

void TFrame_empresas::LimpiarControles() { TFrame_base::LimpiarControles(); }

TPBEditEx* TFrame_empresas::Edit(const QString& n) const {
  return qobject_cast<TPBEditEx*>(BuscarComponente(n));
}
TCheckBoxEx* TFrame_empresas::Casilla(const QString& n) const {
  return qobject_cast<TCheckBoxEx*>(BuscarComponente(n));
}
TStringAlignGrid* TFrame_empresas::Rejilla(const QString& n) const {
  return qobject_cast<TStringAlignGrid*>(BuscarComponente(n));
}

int TFrame_empresas::LineasFila(TStringAlignGrid* grid, int fila) const {
  return zek::LineasFilaColumnas(grid, fila, -1);
}

namespace {
void Ajustar(const TFrame_empresas& f, TStringAlignGrid* g, int columnaWrap) {
  if (!g) return;
  TDatosRejilla* d = g->Datos();
  for (int r = 0; r < d->RowCount(); ++r) {
    d->setWordWrapFila(r, true);
    d->setWordWrapCelda(columnaWrap, r, true);
    d->setRowHeights(r, f.LineasFila(g, r) * kAltoLinea);
  }
  d->setFontColor(Qt::black);
}
}  // namespace

void TFrame_empresas::AjustarFilasMem2_7() { Ajustar(*this, Rejilla(QStringLiteral("mem2_7")), 2); }
void TFrame_empresas::AjustarFilasGrid(TStringAlignGrid* g) { Ajustar(*this, g, 1); }

}  // namespace vorda
