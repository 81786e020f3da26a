// The grid's data and its row operations, built and run without QtWidgets: no widget
// header may reach this file (the check below), and the test links only the grid's data
// library.
#include <gtest/gtest.h>

#include "foundation/UErrores.h"
#include "foundation/components/DatosRejilla.h"
#include "foundation/components/Uoperaciones_grids.h"

#if defined(QWIDGET_H) || defined(QTABLEVIEW_H) || defined(QABSTRACTITEMVIEW_H)
#error "the grid's data and row operations must not need widget headers"
#endif

using namespace vorda;

namespace {

// Visible cells of a data row followed by its key.
QStringList Fila(const TDatosRejilla& g, int f) {
  QStringList r;
  for (int c = 0; c <= g.ColCount(); ++c) r << g.Cells(c, f);
  return r;
}

// A grid of 3 visible columns and a key, with four keyed rows.
class Rejilla : public ::testing::Test {
 protected:
  void SetUp() override {
    g.setNombre("dpc");
    for (int c = 0; c < 3; ++c) g.setCells(c, 0, QString("H%1").arg(c));
    ASSERT_FALSE(AgregarFila(&g, {"Bernat", "Tec", "2,00", "20"}));
    ASSERT_FALSE(AgregarFila(&g, {"Anna", "Cap", "1.200,50", "10"}));
    ASSERT_FALSE(AgregarFila(&g, {"carla", "", "99,50", "30"}));
    ASSERT_FALSE(AgregarFila(&g, {QString::fromUtf8("Àlex"), "Tec", "", "10"}));
  }
  TDatosRejilla g{3, 2};
};

}  // namespace

TEST(RejillaVacia, AnEmptyGridIsAHeaderAndOneBlankRow) {
  TDatosRejilla g(3, 2);
  EXPECT_TRUE(GridVacio(nullptr));
  EXPECT_TRUE(GridVacio(&g));
  g.setRowCount(1);  // never below 2
  EXPECT_EQ(g.RowCount(), 2);
  g.setClave(1, "7");  // a key alone is not data
  EXPECT_TRUE(GridVacio(&g));
  EXPECT_FALSE(AgregarFila(&g, {"a", "b", "c"}));
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(Fila(g, 1), (QStringList{"a", "b", "c", "7"}));  // only the values given are written
  EXPECT_FALSE(GridVacio(&g));
  EXPECT_FALSE(AgregarFila(&g, {"d", "e", "f", "K"}));
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(g.Clave(2), "K");
  EXPECT_TRUE(AgregarFila(static_cast<TDatosRejilla*>(nullptr), {"x"}));
}

TEST_F(Rejilla, ModifyRows) {
  EXPECT_FALSE(ModificarFila(&g, 0, {"X", "Y"}));  // the header is never written
  EXPECT_EQ(g.Cells(0, 0), "H0");
  EXPECT_FALSE(ModificarFila(&g, 2, {"Anna M.", "Cap"}));
  EXPECT_EQ(Fila(g, 2), (QStringList{"Anna M.", "Cap", "1.200,50", "10"}));
  EXPECT_TRUE(ModificarFila(&g, 9, {"Z"}));
  EXPECT_EQ(g.RowCount(), 5);
}

TEST_F(Rejilla, DeleteRowsMovesKeysUp) {
  BorrarFila(&g, 3);
  EXPECT_EQ(g.RowCount(), 4);
  EXPECT_EQ(Fila(g, 3), (QStringList{QString::fromUtf8("Àlex"), "Tec", "", "10"}));
  EXPECT_EQ(g.Clave(2), "10");
  BorrarFila(&g, 0);  // not a data row
  BorrarFila(&g, 4);  // past the end
  EXPECT_EQ(g.RowCount(), 4);

  TDatosRejilla una(3, 2);
  AgregarFila(&una, {"a", "b", "c", "1"});
  BorrarFila(&una, 1);
  EXPECT_EQ(una.RowCount(), 2);
  EXPECT_EQ(Fila(una, 1), (QStringList{"", "", "", ""}));
}

TEST_F(Rejilla, DeleteByKeyAndByColumn) {
  BorrarFilasPorClave(&g, "10");
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(g.Cells(0, 1), "Bernat");
  EXPECT_EQ(g.Cells(0, 2), "carla");
  BorrarFilasPorClave(&g, "1");  // exact match only
  EXPECT_EQ(g.RowCount(), 3);
  BorrarFilasPorColumna(&g, "Tec", 1);
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.Cells(0, 1), "carla");
  BorrarFilasPorClave(&g, "30");  // every row: the grid ends empty
  EXPECT_TRUE(GridVacio(&g));
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.Clave(1), "");
}

TEST_F(Rejilla, UpdateColumnByKeyAndNumberRows) {
  EXPECT_FALSE(ActualizarColumnaPorClave(&g, "10", 1, "Director"));
  EXPECT_EQ(g.Cells(1, 2), "Director");
  EXPECT_EQ(g.Cells(1, 4), "Director");
  EXPECT_EQ(g.Cells(1, 1), "Tec");
  NumerarFilas(&g);  // row 3 has an empty column 1: left as it is
  EXPECT_EQ(g.Cells(0, 1), "1");
  EXPECT_EQ(g.Cells(0, 2), "2");
  EXPECT_EQ(g.Cells(0, 3), "carla");
  EXPECT_EQ(g.Cells(0, 4), "4");
}

TEST(RejillaNumeros, DecrementNumbersSkipsWhatIsNotAWholeNumber) {
  struct Caso {
    QStringList antes;
    int n;
    QStringList despues;
  };
  const Caso casos[] = {
      {{"1", "2", "3", "4"}, 2, {"1", "2", "2", "3"}},
      {{"1", "", "x", "4", "3,5", "5"}, 2, {"1", "", "x", "3", "3,5", "4"}},
      {{"", "3", "4"}, 0, {"", "3", "4"}},  // row 1 empty: nothing happens
      {{"7"}, 7, {"7"}},
  };
  for (const Caso& k : casos) {
    TDatosRejilla g(2, 2);
    for (const QString& v : k.antes) AgregarFila(&g, {"x", v});
    if (k.antes.first().isEmpty()) g.setCells(1, 1, "");
    EXPECT_FALSE(DecrementarNumeros(&g, k.n, 1));
    QStringList r;
    for (int f = 1; f < g.RowCount(); ++f) r << g.Cells(1, f);
    EXPECT_EQ(r, k.despues) << k.antes.join('|').toStdString();
  }
}

TEST_F(Rejilla, ColumnTotals) {
  EXPECT_EQ(TotalColumna(&g, 2), "1.302,00");
  TDatosRejilla t(1, 2);
  EXPECT_EQ(TotalColumna(&t, 0), "0,00");
  AgregarFila(&t, {"1.200,50"});
  AgregarFila(&t, {"99,50"});
  EXPECT_EQ(TotalColumna(&t, 0), "1.300,00");
  // Not amounts: letters, and a point that does not group thousands (not 125).
  for (const char* mala : {"abc", "12.5"}) {
    TDatosRejilla m(1, 2);
    AgregarFila(&m, {"1.200,50"});
    AgregarFila(&m, {mala});
    try {
      TotalColumna(&m, 0);
      ADD_FAILURE() << mala << ": no conversion error";
    } catch (const EConversion& e) {
      EXPECT_STREQ(e.what(), "1001") << mala;
    }
  }
}

TEST_F(Rejilla, EmptyingKeepsTheHeader) {
  VaciarGrid(&g);
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(Fila(g, 1), (QStringList{"", "", "", ""}));
  EXPECT_EQ(g.Cells(2, 0), "H2");
}

TEST_F(Rejilla, SortingMovesKeysAndHeightsWithTheirRows) {
  g.setRowHeights(3, 54);  // "carla"
  AgregarFila(&g, {"anna", "dup", "", "50"});  // equal to "Anna" in lower case
  g.setRowHeights(3, 54);
  OrdenarGrid(&g, 0);
  QStringList nombres, claves;
  for (int f = 1; f < g.RowCount(); ++f) {
    nombres << g.Cells(0, f);
    claves << g.Clave(f);
  }
  EXPECT_EQ(nombres, (QStringList{"Anna", "anna", "Bernat", "carla", QString::fromUtf8("Àlex")}));
  EXPECT_EQ(claves, (QStringList{"10", "50", "20", "30", "10"}));
  EXPECT_EQ(g.RowHeights(4), 54);
  EXPECT_EQ(g.Cells(2, 4), "99,50");
}

TEST(RejillaLineas, LineCountTable) {
  EXPECT_EQ(CaracteresPorLinea(72), 10);
  EXPECT_EQ(CaracteresPorLinea(7), 0);
  EXPECT_EQ(CaracteresPorLinea(8), 1);
  EXPECT_EQ(CaracteresPorLinea(36), 5);
  struct Caso {
    const char* texto;
    int m;
    int lineas;
  };
  const Caso casos[] = {
      {"", 11, 1},
      {"abcd efgh ijkl mnop", 11, 2},
      {"abcdefghijklmnopqrstuvwxyz", 11, 1},  // never split inside a word
      {"ab cd ef", 1, 3},                     // W = 0: a word a line
      {"un,dos-tres.quatre", 4, 4},
      {"abc\r\ndef", 20, 2},
      {"abc\ndef\n", 20, 3},
      {"a b c d e f g h i j k l", 11, 3},
      {" abcdefghijklmnop", 3, 1},           // a blank at the start is no break
  };
  for (const Caso& k : casos) EXPECT_EQ(LineasTexto(k.texto, k.m), k.lineas) << k.texto << " @" << k.m;
}

TEST(RejillaLineas, RowHeightsFollowTheMeasuredColumns) {
  for (const char* nombre : {"aep", "act", "dmi"}) {
    TDatosRejilla g(3, 2);
    g.setNombre(nombre);
    for (int c = 0; c < 3; ++c) g.setColWidths(c, 72);
    g.setCells(0, 0, "Nom de l'entitat");
    // Column 1 takes 3 lines at 72 px, column 2 takes 4.
    AgregarFila(&g, {"curt", "aaaa bbbb cccc dddd eeee ffff", "aaaa bbbb cccc dddd eeee ffff gggg hhhh", "key"});
    const int esperado = QString(nombre) == "aep" ? 1 : QString(nombre) == "act" ? 3 : 4;
    EXPECT_EQ(CalcularLineasFila(&g, 1), esperado) << nombre;
    EXPECT_EQ(g.RowHeights(1), esperado * 18) << nombre;  // AgregarFila fits the rows
    EXPECT_EQ(g.RowHeights(0), 2 * 18) << nombre;         // the header too
    EXPECT_TRUE(g.WordWrapFila(0));
    EXPECT_TRUE(g.WordWrapFila(1));
  }
  TDatosRejilla estrecha(1, 2);
  estrecha.setColWidths(0, 5);
  AgregarFila(&estrecha, {"una dues tres"});
  EXPECT_EQ(estrecha.RowHeights(1), 3 * 18);
  estrecha.setFontColor(Qt::red);
  AjustarAlturaFilas(&estrecha);
  EXPECT_EQ(estrecha.FontColor(), QColor(Qt::black));
}
