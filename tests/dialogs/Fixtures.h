// Small fixtures of the dialog tests: plain lists written enciphered into a throw-away
// program folder, and helpers to press a dialog's action bars.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

class QAction;
class QWidget;

namespace vorda {
class TStringAlignGrid;
}

namespace vorda::test {

// Lines joined with CR LF (each line ended by it), Windows-1252.
QByteArray Lista(const QStringList& lineas, bool finalConSalto = true);
// Writes the plain text enciphered as <program folder>/Llistats/<nombre>.
void EscribirLista(const QString& carpetaPrograma, const QString& nombre, const QByteArray& plano);
// Names of the files of a folder (to see that no plain copy was left).
QStringList Ficheros(const QString& carpeta);

// Clicks the tool button that shows the action.
void PulsarAccion(QAction* accion);
// The rectangle of a grid cell in its viewport (data rows from 1).
QRect RectCelda(vorda::TStringAlignGrid* g, int col, int fila);
// What the grid's viewport shows.
QImage Captura(vorda::TStringAlignGrid* g);
// The colour at the middle of the cell's left part (away from text), as drawn.
QColor ColorEnCelda(vorda::TStringAlignGrid* g, int col, int fila);
void ClicFila(vorda::TStringAlignGrid* g, int fila, bool doble = false);

}  // namespace vorda::test
