// The grid's view: what it shows of its data, and the row heights it lays out.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QtTest/QTest>

#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/Uoperaciones_grids.h"

using namespace vorda;

TEST(RejillaWidget, ShowsTheDataWithHeaderHiddenKeyAndRowSelection) {
  TStringAlignGrid grid(nullptr, 3, 2);
  grid.setObjectName("act");
  EXPECT_EQ(grid.Datos()->Nombre(), "act");
  grid.setCells(0, 0, "Núm");
  grid.setCells(1, 0, "Nom");
  grid.setColWidths(0, 30);
  grid.setColWidths(1, 72);
  grid.setColWidths(2, 0);
  AgregarFila(&grid, {"1", "aaaa bbbb cccc dddd", "oculta", "K1"});
  AgregarFila(&grid, {"2", "b", "", "K2"});
  grid.resize(300, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

  QAbstractItemModel* m = grid.model();
  EXPECT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->columnCount(), 3);  // the key is not shown
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Nom");
  EXPECT_EQ(m->index(0, 1).data().toString(), "aaaa bbbb cccc dddd");
  EXPECT_TRUE(grid.isColumnHidden(2));
  EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), 72);
  EXPECT_EQ(grid.verticalHeader()->sectionSize(0), 36);
  EXPECT_EQ(grid.verticalHeader()->sectionSize(1), 18);
  EXPECT_EQ(grid.horizontalHeader()->height(), 18);

  grid.setRow(2);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(m->index(0, 1)).center());
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_TRUE(grid.selectionModel()->isRowSelected(0, {}));

  grid.horizontalHeader()->resizeSection(1, 144);  // the user widens a column
  EXPECT_EQ(grid.ColWidths(1), 144);

  grid.Datos()->setAlineacionCelda(0, 1, Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_EQ(m->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

  // Owner drawing gets the header row and the data cells.
  QSet<QPair<int, int>> dibujadas;
  grid.setDibujoCelda([&](QPainter& p, int c, int f, const QRect& r, const EstadoCelda& e) {
    dibujadas.insert({c, f});
    p.fillRect(r, e.fija ? Qt::gray : Qt::white);
    return true;
  });
  grid.grab();
  EXPECT_TRUE(dibujadas.contains({0, 0}));
  EXPECT_TRUE(dibujadas.contains({1, 0}));
  EXPECT_TRUE(dibujadas.contains({1, 2}));
  EXPECT_FALSE(dibujadas.contains({2, 1}));  // hidden column

  BorrarFila(&grid, 1);
  EXPECT_EQ(m->rowCount(), 1);
  EXPECT_EQ(grid.Datos()->Clave(1), "K2");
}

// The view lays its rows out from the stored heights: set one by one, all at once, or
// moved by a removal, a swap or new rows.
TEST(RejillaAlturas, TheViewShowsTheStoredHeights) {
  TStringAlignGrid v(nullptr, 3, 2);
  TDatosRejilla* d = v.Datos();
  d->setRowCount(1001);
  auto iguales = [&] {
    for (int f = 1; f < d->RowCount(); ++f)
      if (v.rowHeight(f - 1) != d->RowHeights(f)) return ::testing::AssertionFailure() << "row " << f;
    return v.horizontalHeader()->height() == d->RowHeights(0)
               ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure() << "header";
  };
  EXPECT_TRUE(iguales());
  QList<int> altos(d->RowCount());
  for (int f = 0; f < altos.size(); ++f) altos[f] = 18 * (1 + f % 4);
  altos[7] = 0;
  QSignalSpy una(d, &TDatosRejilla::alturasCambiadas);
  d->setRowHeights(altos);
  EXPECT_EQ(una.count(), 1);
  EXPECT_EQ(d->RowHeights(7), 0);
  EXPECT_TRUE(iguales());
  EXPECT_EQ(v.rowViewportPosition(10) - v.rowViewportPosition(9), d->RowHeights(10));
  d->setRowHeights(QList<int>(d->RowCount(), 18) << 99);  // past the last row: ignored
  EXPECT_EQ(d->RowHeights(1000), 18);
  d->setRowHeights(altos);
  d->setRowHeights(5, 90);
  d->EliminarFila(2);
  EXPECT_EQ(d->RowHeights(4), 90);
  EXPECT_TRUE(iguales());
  d->IntercambiarFilas(1, 4);
  EXPECT_TRUE(iguales());
  d->setRowCount(1200);
  EXPECT_EQ(d->RowHeights(1100), TDatosRejilla::kAltoFila);
  EXPECT_TRUE(iguales());
}
