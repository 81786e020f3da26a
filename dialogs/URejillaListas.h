// What the lookup dialogs share: their colours, the way they draw a cell (black lines of
// one pixel left between cells), their action bars and bottom panel, and moving a grid
// to a row.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <initializer_list>

#include "foundation/components/StringAlignGrid.h"

class QAction;
class QDialog;
class QEvent;
class QObject;
class QPainter;
class QPushButton;
class QToolBar;
class QWidget;

namespace vorda {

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

// A data row's colour: the current row's, else pale for even rows and white for odd ones.
QColor ColorFilaLista(int fila, bool actual);
// A header cell: button face, " " + the text in bold Tahoma at (dx, 2).
void DibujarCabeceraLista(QPainter& p, const QRect& rect, int col, const QString& texto, int dx);
// A data cell: ColorFilaLista, the text in Courier New (bold in the current row) at
// (dx, 2), word-wrapped.
void DibujarFilaLista(QPainter& p, const QRect& rect, int col, int fila, const QString& texto,
                      bool actual, int dx);
// The whole drawing of the small pick dialogs: the header 5 pixels in, data 10 pixels in,
// the cell's text as it stands or without its last character (the lists' blank).
DibujoCelda DibujoLista(const TStringAlignGrid* rejilla, bool sinUltimo);

// A named action, and a text-only bar that holds actions.
QAction* AccionLista(QObject* padre, const QString& texto, const char* nombre);
QToolBar* BarraAcciones(QWidget* padre, const char* nombre, std::initializer_list<QAction*> acciones);

// The bottom panel ("Panel2", 45 pixels) of the pick dialogs that close through two
// hidden buttons: bttAceptF2 (the dialog connects it to its accept) and bttSalirF2 (which
// rejects the dialog), pressed by the actions aceptar and cancelar of the action bars
// ("ActionToolBar1" and "ActionToolBar2", or both actions on ActionToolBar1 with
// unaBarra), centred.
struct PanelBotonesLista {
  QWidget* panel = nullptr;
  QPushButton* bttAceptF2 = nullptr;
  QPushButton* bttSalirF2 = nullptr;
  QAction* aceptar = nullptr;
  QAction* cancelar = nullptr;
  QToolBar* barra1 = nullptr;
  QToolBar* barra2 = nullptr;  // none with unaBarra
};
PanelBotonesLista CrearPanelBotones(QDialog* dialogo, const QString& textoAceptar,
                                    const QString& textoSalir, bool unaBarra);

// Empties the grid down to its header and one blank row.
void VaciarRejillaLista(TStringAlignGrid* rejilla);
// The first data row (1 .. filas) whose cell in the column starts with the text, letter
// case ignored; -1 when there is none.
int BuscarPrefijo(const TStringAlignGrid* rejilla, int col, int filas, const QString& texto);
// A key press of Return or Enter.
bool EsIntro(const QEvent* e);

// Makes the data row current and the top row of the view (rows from 1).
void IrAFila(TStringAlignGrid* rejilla, int fila, bool arriba = true);
// The text without its last character (the blank the lists append).
QString SinUltimo(const QString& texto);

}  // namespace vorda
