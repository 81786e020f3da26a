/*
 * Works on grid data whose row 0 is the heading and whose data starts at row 1; an empty grid
 * still keeps one blank data row, so GridVacio and AgregarFila treat that row as free space. The
 * row key sits one column past the last counted one, at index ColCount(), which is how the key
 * operations find their rows. Operations that change cell text or the row count end in
 * AjustarAlturaFilas, which measures the rows again through CalcularLineasFila and LineasTexto.
 * Sorting only swaps rows and leaves their heights alone.
 */
#include "foundation/components/Uoperaciones_grids.h"

#include <QList>

#include "foundation/UCadenas.h"
#include "foundation/UCodepage.h"
#include "foundation/validation/UFuncion.h"

namespace vorda {

namespace {

// Amount of one cell, in the program's notation. The points are not stripped first:
// CifraAReal reads them as thousands separators and refuses "12.5", which stripping
// would turn into 125.
double Importe(const QString& celda) { return CifraAReal(celda); }
QString TextoImporte(double v) { return FormatearImporte(v); }

bool EsSalto(QChar c) { return c == u' ' || c == u',' || c == u'-' || c == u'.'; }

// Data rows whose cell in the column equals the text, top to bottom.
QList<int> FilasCon(const TDatosRejilla* g, int col, const QString& valor) {
  QList<int> r;
  for (int f = 1; f < g->RowCount(); ++f)
    if (g->Cells(col, f) == valor) r << f;
  return r;
}

bool EscribirFila(TDatosRejilla* g, int fila, const QStringList& valores) {
  // Writes from column 0 on; columns beyond the end of the list keep their contents.
  for (int i = 0; i < valores.size(); ++i) g->setCells(i, fila, valores[i]);
  return false;
}

}  // namespace

bool GridVacio(const TDatosRejilla* g) {
  if (!g || g->RowCount() < 2) return true;
  if (g->RowCount() > 2) return false;
  // With a single data row, one filled cell is enough for the grid to count as not empty.
  for (int c = 0; c < g->ColCount(); ++c)
    if (!g->Cells(c, 1).isEmpty()) return false;
  return true;
}

bool AgregarFila(TDatosRejilla* g, const QStringList& valores) {
  if (!g) return true;
  int fila = 1;
  if (!GridVacio(g)) {
    // The old row count is the index of the new last row: with 4 rows (0 to 3), the new one is row
    // 4.
    fila = g->RowCount();
    g->setRowCount(fila + 1);
  }
  const bool fallo = EscribirFila(g, fila, valores);
  AjustarAlturaFilas(g);
  return fallo;
}

bool ModificarFila(TDatosRejilla* g, int fila, const QStringList& valores) {
  if (!g) return true;
  // A request for the heading row writes nothing, yet counts as done.
  if (fila == 0) return false;
  if (fila < 0 || fila >= g->RowCount()) return true;
  const bool fallo = EscribirFila(g, fila, valores);
  AjustarAlturaFilas(g);
  return fallo;
}

void BorrarFila(TDatosRejilla* g, int fila) {
  if (!g || fila < 1 || fila >= g->RowCount()) return;
  // The last remaining data row is blanked instead of removed, so deleting leaves the heading and
  // one data row in place.
  if (fila == 1 && g->RowCount() == 2) {
    g->VaciarFila(1);
  } else {
    g->EliminarFila(fila);
  }
  AjustarAlturaFilas(g);
}

void BorrarFilasPorClave(TDatosRejilla* g, const QString& clave) {
  if (!g) return;
  const QList<int> filas = FilasCon(g, g->ColCount(), clave);
  // Goes bottom up because removing a row shifts those below it: for matches 2 and 4, deleting 2
  // first would move the other to 3.
  for (auto i = filas.crbegin(); i != filas.crend(); ++i) BorrarFila(g, *i);
}

void BorrarFilasPorColumna(TDatosRejilla* g, const QString& valor, int columna) {
  if (!g) return;
  const QList<int> filas = FilasCon(g, columna, valor);
  for (auto i = filas.crbegin(); i != filas.crend(); ++i) BorrarFila(g, *i);
}

bool ActualizarColumnaPorClave(TDatosRejilla* g, const QString& clave, int columna, const QString& texto) {
  if (!g) return true;
  for (int f : FilasCon(g, g->ColCount(), clave)) g->setCells(columna, f, texto);
  AjustarAlturaFilas(g);
  return false;
}

void NumerarFilas(TDatosRejilla* g) {
  if (!g) return;
  // The number is the row's position, so a row skipped for an empty column 1 still uses up its
  // number.
  for (int f = 1; f < g->RowCount(); ++f)
    if (!g->Cells(1, f).isEmpty()) g->setCells(0, f, QString::number(f));
  AjustarAlturaFilas(g);
}

bool DecrementarNumeros(TDatosRejilla* g, int n, int columna) {
  if (!g) return true;
  // An empty cell in the first data row ends the call as a success, without looking at the rows
  // below.
  if (g->Cells(columna, 1).isEmpty()) return false;
  for (int f = 1; f < g->RowCount(); ++f) {
    bool ok = false;
    const int v = g->Cells(columna, f).trimmed().toInt(&ok);
    // With n = 2, the cells 1, 3, 4 become 1, 2, 3, closing the gap left by number 2.
    if (ok && v > n) g->setCells(columna, f, QString::number(v - 1));
  }
  AjustarAlturaFilas(g);
  return false;
}

QString TotalColumna(const TDatosRejilla* g, int columna) {
  double total = 0;
  if (g) {
    for (int f = 1; f < g->RowCount(); ++f) {
      const QString c = g->Cells(columna, f);
      if (!c.isEmpty()) total += Importe(c);
    }
  }
  return TextoImporte(total);
}

void VaciarGrid(TDatosRejilla* g) {
  if (!g) return;
  g->setRowCount(2);
  g->VaciarFila(1);
  AjustarAlturaFilas(g);
}

void OrdenarGrid(TDatosRejilla* g, int columna) {
  if (!g) return;
  const int n = g->RowCount();
  QList<QByteArray> claves(n);
  for (int f = 1; f < n; ++f) claves[f] = win1252::encode(AplicarCaracteres(g->Cells(columna, f), tcMinusculas));
  auto mayor = [](const QByteArray& a, const QByteArray& b) {
    // By unsigned character code: accented letters after the plain alphabet.
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                        [](char x, char y) { return uchar(x) < uchar(y); });
  };
  for (int pasada = 0; pasada < n - 1; ++pasada) {
    bool cambio = false;
    for (int f = 1; f + 1 < n; ++f) {
      // Equal keys are not swapped, which keeps the sort stable. Keys and rows move together, so
      // claves[f] still belongs to row f.
      if (mayor(claves[f], claves[f + 1])) {
        claves.swapItemsAt(f, f + 1);
        g->IntercambiarFilas(f, f + 1);
        cambio = true;
      }
    }
    if (!cambio) break;
  }
}

int CaracteresPorLinea(int ancho) { return ancho <= 0 ? 0 : ancho * 5 / 36; }  // ancho / 7.2

int LineasTexto(const QString& t, int m) {
  const qsizetype n = t.size();
  if (n == 0) return 1;
  int lineas = 0;
  qsizetype i = 0;
  bool saltoDuro = false;
  while (i < n) {
    const qsizetype inicio = i;
    qsizetype ultimo = -1;
    saltoDuro = false;
    while (i < n) {
      const QChar c = t[i];
      if (c == u'\r' || c == u'\n') {
        i += (c == u'\r' && i + 1 < n && t[i + 1] == u'\n') ? 2 : 1;
        saltoDuro = true;
        break;
      }
      if (EsSalto(c)) ultimo = i;
      ++i;
      // The line ends after its last break character once m is reached; a longer word runs on to
      // the next one. With m = 4, "ab cd ef" gives "ab ", "cd ", "ef": 3 lines.
      if (i - inicio >= m && ultimo > inicio) {
        i = ultimo + 1;
        break;
      }
    }
    ++lineas;
  }
  if (saltoDuro) ++lineas;  // a text ending in a line break shows an empty last line
  return lineas;
}

int CalcularLineasFila(const TDatosRejilla* g, int fila) {
  if (!g) return 0;
  QList<int> columnas;
  const QString nombre = g->Nombre().toLower();
  // For these grid names only the listed columns decide the height; longer text elsewhere does not
  // enlarge the row.
  if (nombre == QLatin1String("aep")) {
    columnas = {0};
  } else if (nombre == QLatin1String("act") || nombre == QLatin1String("per") || nombre == QLatin1String("perp")) {
    columnas = {0, 1};
  } else {
    for (int c = 0; c < g->ColCount(); ++c) columnas << c;
  }
  int lineas = 0;
  for (int c : columnas) {
    if (c >= g->ColCount()) continue;
    // A width of 64 gives 64 * 5 / 36 = 8 characters, so the text wraps at 9.
    const int m = CaracteresPorLinea(g->ColWidths(c)) + 1;
    lineas = qMax(lineas, LineasTexto(g->Cells(c, fila), m));
  }
  return lineas;
}

void AjustarAlturaFilas(TDatosRejilla* g) {
  if (!g) return;
  for (int f = 0; f < g->RowCount(); ++f) {
    g->setWordWrapFila(f, true);
    g->setRowHeights(f, CalcularLineasFila(g, f) * kAltoLinea);
  }
  g->setFontColor(Qt::black);
}

}  // namespace vorda
