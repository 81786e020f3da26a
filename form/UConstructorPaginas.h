// Builds the pages of a window from its catalogue (UCatalogoZEK.h): the page controls,
// their tab pages and scroll boxes, and on each scroll box its fields with their labels,
// check-box groups, amount tables, grids with their tool buttons, and buttons. Every
// control is registered by name in the owner's components, in catalogue order, which is
// the order in which the fields are written to the file.
#pragma once

#include <QHash>
#include <QScrollArea>
#include <QString>
#include <QTabWidget>
#include <QWidget>
#include <functional>

#include "form/UCatalogoZEK.h"
#include "shell/document/UFControles.h"

class QAction;
class QHBoxLayout;

namespace vorda {

class TStringAlignGrid;

namespace zek {

// A scroll box of the form: its content widget grows with what it holds, so the wheel
// and the bar reach the end of a page of any height.
QScrollArea* CrearCaja(QWidget* padre, const QString& nombre);

struct Paginas {
  // Page controls, tab pages and scroll boxes by name.
  QHash<QString, QTabWidget*> controles;
  QHash<QString, QWidget*> paginas;
  QHash<QString, QScrollArea*> cajas;
  // The grids' add, delete and edit actions: "<grid>_nuevo", "_eliminar", "_editar".
  QHash<QString, QAction*> acciones;
};

// Creates the page controls and pages of the catalogue. The first page control named is
// placed into `raiz` (a layout is made for it); nested ones into their page. Scroll
// boxes named in `externas` are created by the caller and only looked up there.
Paginas ConstruirPaginas(const Catalogo& cat, QWidget* raiz, TComponentes& comp,
                         const QHash<QString, QScrollArea*>& externas = {});

// Fills the scroll boxes with the catalogue's elements. `accion(grid, kind)` runs when a
// grid's tool button or action fires; `seleccion(field)` when a pick button is pressed.
void ConstruirElementos(const Catalogo& cat, Paginas& paginas, QObject* duenyo, TComponentes& comp,
                        std::function<void(const QString&, const QString&)> accion,
                        std::function<void(const QString&)> seleccion);

// The line above a grid that holds its title and tool buttons (null for a grid not
// built from a catalogue).
QHBoxLayout* LineaTituloRejilla(TStringAlignGrid* g);

// Shows or hides a tab page of its page control.
void MostrarTab(const Paginas& p, const QString& pagina, bool visible);
bool TabVisible(const Paginas& p, const QString& pagina);

// Headers (row 0) and widths of a grid; "ID" into the key column's header cell.
void AplicarCabeceras(TStringAlignGrid* g, const QStringList& cabeceras, const QList<int>& anchos);

}  // namespace zek
}  // namespace vorda
