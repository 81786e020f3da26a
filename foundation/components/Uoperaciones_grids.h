// The row operations of the forms' grids: the only way the program adds, changes,
// deletes, numbers, sorts, totals and sizes rows (conventions in StringAlignGrid.h).
// Each works on the grid's data, so it runs with or without a widget; the overloads
// taking the widget do the same on its data. A "failure" result is true when the
// operation could not be completed (no grid, a row outside it).
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>

#include "foundation/components/StringAlignGrid.h"

namespace vorda {

// Pixels of one text line of a row, and of one character of a column's width.
inline constexpr int kAltoLinea = 18;

bool GridVacio(const TDatosRejilla* grid);
bool AgregarFila(TDatosRejilla* grid, const QStringList& valores);
bool ModificarFila(TDatosRejilla* grid, int fila, const QStringList& valores);
void BorrarFila(TDatosRejilla* grid, int fila);
void BorrarFilasPorClave(TDatosRejilla* grid, const QString& clave);
void BorrarFilasPorColumna(TDatosRejilla* grid, const QString& valor, int columna);
bool ActualizarColumnaPorClave(TDatosRejilla* grid, const QString& clave, int columna, const QString& texto);
void NumerarFilas(TDatosRejilla* grid);
// Every whole number greater than n in the column goes down by one; cells that are
// empty or not whole numbers are skipped.
bool DecrementarNumeros(TDatosRejilla* grid, int n, int columna);
// Sum of the amounts of the column's non-empty data cells, in amount notation
// ("1.300,00"). A cell that is not an amount throws EConversion "1001".
QString TotalColumna(const TDatosRejilla* grid, int columna);
void VaciarGrid(TDatosRejilla* grid);
// Ascending by the lower-case text of the column (8-bit character codes), stable. Whole
// rows move, keys and row heights with them.
void OrdenarGrid(TDatosRejilla* grid, int columna);
void AjustarAlturaFilas(TDatosRejilla* grid);
int CalcularLineasFila(const TDatosRejilla* grid, int fila);
// Lines a cell text takes when wrapped at m characters (breaks after blank , - .).
int LineasTexto(const QString& texto, int m);
// Characters of a column's line: the whole part of width / 7.2.
int CaracteresPorLinea(int anchoPixeles);

// The same on the widget.
inline TDatosRejilla* DatosDe(TStringAlignGrid* g) { return g ? g->Datos() : nullptr; }
inline bool GridVacio(std::nullptr_t) { return true; }
inline bool GridVacio(const TStringAlignGrid* g) { return GridVacio(g ? g->Datos() : nullptr); }
inline bool AgregarFila(TStringAlignGrid* g, const QStringList& v) { return AgregarFila(DatosDe(g), v); }
inline bool ModificarFila(TStringAlignGrid* g, int f, const QStringList& v) { return ModificarFila(DatosDe(g), f, v); }
inline void BorrarFila(TStringAlignGrid* g, int f) { BorrarFila(DatosDe(g), f); }
inline void BorrarFilasPorClave(TStringAlignGrid* g, const QString& k) { BorrarFilasPorClave(DatosDe(g), k); }
inline void BorrarFilasPorColumna(TStringAlignGrid* g, const QString& v, int c) {
  BorrarFilasPorColumna(DatosDe(g), v, c);
}
inline bool ActualizarColumnaPorClave(TStringAlignGrid* g, const QString& k, int c, const QString& t) {
  return ActualizarColumnaPorClave(DatosDe(g), k, c, t);
}
inline void NumerarFilas(TStringAlignGrid* g) { NumerarFilas(DatosDe(g)); }
inline bool DecrementarNumeros(TStringAlignGrid* g, int n, int c) { return DecrementarNumeros(DatosDe(g), n, c); }
inline QString TotalColumna(const TStringAlignGrid* g, int c) { return TotalColumna(g ? g->Datos() : nullptr, c); }
inline void VaciarGrid(TStringAlignGrid* g) { VaciarGrid(DatosDe(g)); }
inline void OrdenarGrid(TStringAlignGrid* g, int c) { OrdenarGrid(DatosDe(g), c); }
inline void AjustarAlturaFilas(TStringAlignGrid* g) { AjustarAlturaFilas(DatosDe(g)); }
inline int CalcularLineasFila(const TStringAlignGrid* g, int f) { return CalcularLineasFila(g ? g->Datos() : nullptr, f); }

}  // namespace vorda
