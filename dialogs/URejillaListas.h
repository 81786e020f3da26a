// What the lookup dialogs share: their colours, the way they draw a cell (black lines of
// one pixel left between cells) and moving a grid to a row.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace vorda {

class TStringAlignGrid;

inline const QColor kColorFilaPalida{0xFF, 0xFB, 0xF0};   // #FFFBF0
inline const QColor kColorFilaActual{0xD8, 0xD5, 0xF9};   // #D8D5F9
inline const QColor kColorFilaSeccion{0xE3, 0xCF, 0xCE};  // #E3CFCE
// The header rows' button-face colour.
QColor ColorCaraBoton();

// Fills the cell black, then its inner part (one pixel less on the right and bottom, and
// on the left in the first column) with the colour.
void RellenarCelda(QPainter& p, const QRect& rect, int col, const QColor& color);
// The cell's text at (dx, dy) from its top left, in the font, black, word-wrapped or not.
void EscribirCelda(QPainter& p, const QRect& rect, const QString& texto, const QFont& fuente,
                   int dx, int dy, bool ajustar);
// Size-8 fonts of the lists.
QFont FuenteCabecera();             // bold Tahoma
QFont FuenteDatos(bool negrita);    // Courier New
QFont FuenteSeccion();              // bold Tahoma

// Makes the data row current and the top row of the view (rows from 1).
void IrAFila(TStringAlignGrid* rejilla, int fila, bool arriba = true);
// The text without its last character (the blank the lists append).
QString SinUltimo(const QString& texto);

}  // namespace vorda
