// The grid's view: what it shows of its data, and the row heights it lays out.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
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

// A grid whose view waits for its show (the form's grids on pages not shown) reads and
// draws as one bound at once, whatever was set before it was bound; its page shown later
// binds it, and what is set afterwards goes on reaching the view.
TEST(RejillaVistaAlMostrar, ReadsAndDrawsAsAGridBoundAtOnce) {
  auto preparar = [](TStringAlignGrid& g) {
    g.setObjectName("act");
    for (int c = 0; c < 4; ++c) g.setCells(c, 0, QString("Col %1").arg(c));
    g.setColWidths(0, 40);
    g.setColWidths(1, 120);
    g.setColWidths(2, 0);  // hidden
    g.setColWidths(3, 77);
    for (int r = 1; r <= 30; ++r) AgregarFila(&g, {QString::number(r), QString("fila %1").arg(r), "x", "y", "K"});
    QList<int> altos(g.RowCount());
    for (int f = 0; f < altos.size(); ++f) altos[f] = 18 * (1 + f % 3);
    g.Datos()->setRowHeights(altos);
    g.setRowHeights(4, 50);
    BorrarFila(&g, 2);
    g.Datos()->setWordWrapFila(3, true);
    g.setDibujoCelda([](QPainter& p, int c, int f, const QRect& r, const EstadoCelda& e) {
      p.fillRect(r, e.fija ? QColor(200, 200, 200) : e.seleccionada ? QColor(0, 0, 120) : QColor(255, 255, 240));
      p.drawText(r, QString("%1,%2").arg(c).arg(f));
      return true;
    });
  };
  using Lectura = std::function<QString(TStringAlignGrid&)>;
  const std::pair<const char*, Lectura> lecturas[] = {
      {"column widths and hidden columns",
       [](TStringAlignGrid& g) {
         QString s;
         for (int c = 0; c < 4; ++c) s += QString("%1:%2 ").arg(g.columnWidth(c)).arg(g.isColumnHidden(c));
         return s;
       }},
      {"row heights and places",
       [](TStringAlignGrid& g) {
         QString s;
         for (int r = 0; r < g.model()->rowCount(); ++r) s += QString("%1@%2 ").arg(g.rowHeight(r)).arg(g.rowViewportPosition(r));
         return s;
       }},
      {"header height and sections",
       [](TStringAlignGrid& g) {
         return QString("%1 %2 %3").arg(g.horizontalHeader()->height()).arg(g.horizontalHeader()->count())
             .arg(g.horizontalHeader()->sectionSize(3));
       }},
      {"cell places",
       [](TStringAlignGrid& g) {
         const QRect r = g.visualRect(g.model()->index(3, 1));
         return QString("%1 %2 %3 %4 %5").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(g.rowAt(r.center().y()));
       }},
      {"current row, set before the view was bound",
       [](TStringAlignGrid& g) {
         g.setRow(5);
         return QString("%1 %2").arg(g.Row()).arg(g.selectionModel()->selectedRows().size());
       }},
  };
  for (const auto& [que, leer] : lecturas) {
    TStringAlignGrid ya(nullptr, 4, 2), luego(nullptr, 4, 2, TStringAlignGrid::Vista::AlMostrar);
    preparar(ya);
    preparar(luego);
    EXPECT_FALSE(luego.VistaPreparada()) << que;
    EXPECT_EQ(luego.Row(), 1) << que;  // no current row yet, as a bound view without one
    EXPECT_EQ(leer(luego), leer(ya)) << que;
    EXPECT_TRUE(luego.VistaPreparada()) << que;
  }

  // On a page not shown it stays unbound through its window's show; showing the page binds
  // it, and it draws what the other draws.
  QTabWidget ventana;
  auto* primera = new QWidget;
  auto* segunda = new QWidget;
  auto* ya = new TStringAlignGrid(primera, 4, 2);
  auto* enVista = new TStringAlignGrid(primera, 4, 2, TStringAlignGrid::Vista::AlMostrar);
  auto* luego = new TStringAlignGrid(segunda, 4, 2, TStringAlignGrid::Vista::AlMostrar);
  for (TStringAlignGrid* g : {ya, enVista, luego}) {
    preparar(*g);
    g->setGeometry(0, 0, 360, 260);
  }
  enVista->move(0, 270);
  ventana.addTab(primera, "u");
  ventana.addTab(segunda, "dos");
  ventana.resize(420, 600);
  ventana.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
  EXPECT_TRUE(enVista->VistaPreparada());  // on the page shown
  EXPECT_FALSE(luego->VistaPreparada());
  ventana.setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(luego->VistaPreparada());
  ya->setRow(3);
  luego->setRow(3);
  QApplication::processEvents();
  EXPECT_EQ(luego->grab().toImage(), ya->grab().toImage());
  // Changes after binding reach the view as they reach the other.
  for (TStringAlignGrid* g : {ya, luego}) {
    g->setColWidths(3, 30);
    g->setRowHeights(1, 61);
    AgregarFila(g, {"n", "nova", "", "", "K9"});
  }
  for (const auto& [que, leer] : lecturas) EXPECT_EQ(leer(*luego), leer(*ya)) << que << ", after binding";
  EXPECT_EQ(luego->columnWidth(3), 30);
  EXPECT_EQ(luego->model()->rowCount(), luego->RowCount() - 1);
  luego->horizontalHeader()->resizeSection(1, 90);  // the user widens a column
  EXPECT_EQ(luego->ColWidths(1), 90);
}
