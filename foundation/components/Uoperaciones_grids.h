// The row operations of the forms' grids: the only way the program adds, changes,
// deletes, numbers, sorts, totals and sizes rows (conventions in DatosRejilla.h).
// Each works on the grid's data, so it runs without a widget (and without QtWidgets); the overloads
// taking the widget do the same on its data. A "failure" result is true when the
// operation could not be completed (no grid, a row outside it).
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>

#include "foundation/components/DatosRejilla.h"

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

// The same on the widget (defined with the view, StringAlignGrid.cpp; callers that pass
// a TStringAlignGrid include StringAlignGrid.h for it anyway).
class TStringAlignGrid;
TDatosRejilla* DatosDe(TStringAlignGrid* g);
inline bool GridVacio(std::nullptr_t) { return true; }
bool GridVacio(const TStringAlignGrid* g);
bool AgregarFila(TStringAlignGrid* g, const QStringList& v);
bool ModificarFila(TStringAlignGrid* g, int f, const QStringList& v);
void BorrarFila(TStringAlignGrid* g, int f);
void BorrarFilasPorClave(TStringAlignGrid* g, const QString& k);
void BorrarFilasPorColumna(TStringAlignGrid* g, const QString& v, int c);
bool ActualizarColumnaPorClave(TStringAlignGrid* g, const QString& k, int c, const QString& t);
void NumerarFilas(TStringAlignGrid* g);
bool DecrementarNumeros(TStringAlignGrid* g, int n, int c);
QString TotalColumna(const TStringAlignGrid* g, int c);
void VaciarGrid(TStringAlignGrid* g);
void OrdenarGrid(TStringAlignGrid* g, int c);
void AjustarAlturaFilas(TStringAlignGrid* g);
int CalcularLineasFila(const TStringAlignGrid* g, int f);

}  // namespace vorda
