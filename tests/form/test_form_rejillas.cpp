// The form's grids: layouts after a load and the lines and heights of rows.
#include <gtest/gtest.h>

#include <functional>

#include "form/UFrame_empresas.h"
#include "form/UZEK.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/Uoperaciones_grids.h"
#include "shell/document/UConstantes.h"
#include "tests/form/Formulario.h"

using namespace vorda;
using vorda::test::Formulario;

TEST_F(Formulario, GridLayoutsAfterLoad) {
  auto f = Abrir();
  TStringAlignGrid* per = f->Rejilla(QStringLiteral("per"));
  EXPECT_EQ(per->Cells(0, 0), QStringLiteral("Nom"));
  EXPECT_EQ(per->Cells(5, 0), QStringLiteral("ID"));
  EXPECT_EQ(per->ColWidths(2), 0);
  EXPECT_TRUE(per->isColumnHidden(2));
  TStringAlignGrid* dmi2 = f->Frame()->Rejilla(QStringLiteral("dmi2"));
  EXPECT_EQ(dmi2->Cells(5, 0), QStringLiteral("Import(€)"));
  EXPECT_EQ(dmi2->Cells(6, 0), QStringLiteral("ID"));
  EXPECT_EQ(f->Rejilla(QStringLiteral("GridCapital"))->Cells(3, 0), QStringLiteral("% Participació"));
  EXPECT_EQ(f->Frame()->Rejilla(QStringLiteral("GridCapital_par"))->ColWidths(0), 349);
  EXPECT_EQ(f->Rejilla(QStringLiteral("mem2_6"))->ColWidths(2), 0);
  EXPECT_EQ(f->Rejilla(QStringLiteral("gridResActSol"))->Cells(6, 0),
            QStringLiteral("Despeses de gestió personal(€)"));
  TStringAlignGrid* l = f->Rejilla(QStringLiteral("empresaspp"));
  EXPECT_EQ(l->RowCount(), 2);
  EXPECT_EQ(l->Cells(0, 0), QStringLiteral("NIF"));
  EXPECT_EQ(l->Cells(0, 1), QStringLiteral("<nova empresa>"));
}

TEST_F(Formulario, LinesOfARow) {
  auto f = Abrir();
  TStringAlignGrid* m = f->Rejilla(QStringLiteral("mem2_5"));
  // 95 pixels: 13 characters a line (wrapped at 14).
  QString llarg;
  while (llarg.size() < 300) llarg += QStringLiteral("paraula ");
  m->setCells(1, 1, llarg);
  const int n = f->LineasFila(1, m);
  EXPECT_EQ(n, LineasTexto(llarg, CaracteresPorLinea(95) + 1));
  EXPECT_GE(n, 300 / 14);
  f->AjustarFilasMem2_5();
  EXPECT_EQ(m->RowHeights(1), n * 18);
  // `act` counts only its first two columns; `aep` only its first.
  TStringAlignGrid* act = f->Rejilla(QStringLiteral("act"));
  act->setColWidths(5, 72);
  act->setCells(5, 1, llarg);
  act->setCells(1, 1, QStringLiteral("curt"));
  EXPECT_EQ(f->LineasFila(1, act), 1);
  TStringAlignGrid* aep = f->Rejilla(QStringLiteral("aep"));
  aep->setColWidths(1, 72);
  aep->setCells(1, 1, llarg);
  EXPECT_EQ(f->LineasFila(1, aep), 1);
  // A column of one pixel shows nothing and counts for nothing.
  TStringAlignGrid* dcd2 = f->Rejilla(QStringLiteral("dcd2"));
  dcd2->setColWidths(2, 1);
  dcd2->setCells(2, 1, llarg);
  EXPECT_EQ(f->LineasFila(1, dcd2), 1);
  // Three lines make a 54-pixel row.
  TStringAlignGrid* lliu = f->Rejilla(QStringLiteral("lliu"));
  lliu->setColWidths(0, 72);
  lliu->setCells(0, 1, QStringLiteral("aaaa bbbb cccc dddd eeee ffff"));
  f->AjustarFilasColumna2(lliu);
  EXPECT_EQ(lliu->RowHeights(1), 54);
}

// The frame's grids are fitted by the same routine as the form's: each row as high as its
// lines over every column, the row and its wrapped cell set to wrap, in long grids too.
TEST_F(Formulario, FrameGridRowsFitTheirText) {
  auto f = Abrir();
  TFrame_empresas* marco = f->Frame();
  const struct {
    const char* rejilla;
    int columnaWrap;
    std::function<void(TStringAlignGrid*)> ajustar;
  } casos[] = {{"mem2_7", 2, [&](TStringAlignGrid*) { marco->AjustarFilasMem2_7(); }},
               {"mem2_8", 1, [&](TStringAlignGrid* g) { marco->AjustarFilasGrid(g); }},
               {"GridCapital_par", 1, [&](TStringAlignGrid*) { f->AjustarFilasCapital(); }}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.rejilla);
    TStringAlignGrid* g = marco->Rejilla(QString::fromLatin1(c.rejilla));
    ASSERT_TRUE(g);
    // Past one stretch of counted rows: row r holds r % 4 + 1 lines in its last column.
    const int filas = 600, ultima = g->ColCount() - 1;
    g->setRowCount(filas);
    g->setColWidths(ultima, 72);
    const QString palabra = QStringLiteral("aaaa ");
    for (int r = 1; r < filas; ++r) g->setCells(ultima, r, palabra.repeated(2 * (r % 4) + 1).trimmed());
    c.ajustar(g);
    for (int r = 1; r < filas; ++r) {
      ASSERT_EQ(zek::LineasFilaColumnas(g, r), r % 4 + 1) << r;
      EXPECT_EQ(g->RowHeights(r), (r % 4 + 1) * kAltoLinea) << r;
      EXPECT_TRUE(g->Datos()->WordWrapFila(r)) << r;
      EXPECT_TRUE(g->Datos()->WordWrapCelda(c.columnaWrap, r)) << r;
    }
  }
}
