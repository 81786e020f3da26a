// How the form's and the frame's grids draw their cells: one scheme (black 1-pixel lines,
// a grey bold header, white data rows, amounts right-aligned, codes centred, long texts
// wrapped, the current row shaded and bold) with the differences of each grid as data.
//
//   zek::InstalarDibujo(grid);   // by the grid's name; grids without a style keep theirs
#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

class QPainter;

namespace vorda {
class TStringAlignGrid;
}

namespace vorda::zek {

struct EstiloRejilla {
  bool courier = false;              // data font Courier New, else Arial
  QList<int> centradas;              // centred columns
  QList<int> derecha;                // right-aligned columns
  std::optional<QColor> sombra;      // current row's shade; none: not shaded
  bool lineaIzquierda = true;        // column 0 gets the extra left pixel
  bool cabeceraCentrada = true;      // header text centred, else left
  bool apartaBarra = false;          // with a vertical scroll bar, amounts and dates move left
};

inline const QColor kFondoCabecera{0xF0, 0xF0, 0xF0};
inline const QColor kSombraFila{0xE6, 0xE3, 0xFB};     // pale blue of most grids
inline const QColor kSombraCapital{0xD8, 0xD5, 0xF9};  // capital and de minimis grids

// The style of a grid of the form (enMarco false) or of the frame; none when the grid
// draws otherwise.
std::optional<EstiloRejilla> EstiloDe(const QString& rejilla, bool enMarco);

// One cell by the scheme. `actual`: the cell is in the grid's current data row;
// `barraVertical`: the grid shows its vertical scroll bar.
void DibujarCelda(QPainter& p, const EstiloRejilla& e, int col, int fila, const QRect& rect,
                  const QString& texto, bool actual, bool barraVertical = false);

// Binds the style of the grid's name to its drawing; false when it has none.
bool InstalarDibujo(TStringAlignGrid* grid, bool enMarco);

}  // namespace vorda::zek
