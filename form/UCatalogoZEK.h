// The catalogue of the application form and of its participant frame: every page, scroll
// box, field, check-box group, grid and button, declared as data. The windows are built
// from it (UConstructorPaginas.h); nothing else lists the controls one by one.
//
// Field names are the `campo` names of the application file and are fixed; labels are
// what the user reads beside the field.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace vorda::zek {

enum class Clase {
  Edit,      // TPBEditEx
  Memo,      // TMemoEx
  Combo,     // TComboBoxExt
  Casilla,   // TCheckBoxEx
  Grupo,     // TGrupoEx (a question with its boxes)
  Rejilla,   // TStringAlignGrid
  Titulo,    // a heading inside a page
  Matriz,    // a table of amount edits: column headers, then rows
  FilaMatriz,
  Boton,     // a hidden or plain push button
};

enum class Visibilidad { Visible, PorRegla, Nunca };

struct Pagina {
  QString nombre;      // the tab page
  QString titulo;      // its caption
  QString control;     // the page control that holds it
  QString contenedor;  // its scroll box, or the nested page control
  Visibilidad visibilidad = Visibilidad::Visible;
};

struct Elemento {
  Clase clase = Clase::Edit;
  QString nombre;
  QString contenedor;   // the scroll box it lies on
  bool obligado = false;
  bool soloLectura = false;  // disabled
  bool oculto = false;
  bool mismaLinea = false;   // beside the previous element
  bool fueraDeCaja = false;  // a hidden field lying on the page, outside its scroll box
  bool gris = false;         // drawn in the colour of an unavailable field
  bool ancho = false;        // as wide as the longest value of its list
  int caso = 0;              // 0 normal, 1 upper, 2 lower
  int maximo = 0;
  int ayuda = 0;
  QString nombreCampo;  // its name in messages
  QString etiqueta;     // the visible label
  QString compoFoco;    // the pick button reported instead of the field
  QString boton;        // the field's pick button (the CompoFoco unless said otherwise)
  QString obligadoSi;   // required while this control holds text
  QString grupo;        // check boxes: their group
  QString pista;        // buttons: their hint
  // Grids: column count, widths (-1 keeps the default) and headers; buttons flag.
  int columnas = 0;
  QList<int> anchos;
  QStringList cabeceras;
  bool botones = false;
  bool adicional = false;  // a fourth action, "Dades addicionals" (grid + "_editar_addicional")
  QString barra;        // the name of the grid's tool bar, when it has one
  // Matrices: column headers (Matriz) or the row's fields (FilaMatriz).
  QStringList campos;
};

struct Catalogo {
  QList<Pagina> paginas;
  QList<Elemento> elementos;
  // The form order of scroll boxes (their fields, then their check boxes): the order of
  // the fields in `campos` and the tab order. The elements' order only places them.
  QList<QPair<QString, QStringList>> orden;

  const Elemento* Buscar(const QString& nombre) const;
  // Elements of one kind, in catalogue order (matrix rows expanded into their edits).
  QList<const Elemento*> DeClase(Clase c) const;
  // Every data field (edit, memo, combo, check box), matrices expanded.
  QList<Elemento> Campos() const;
};

// The application form's catalogue and the participant frame's.
const Catalogo& CatalogoFormulario();
const Catalogo& CatalogoMarco();

// The layouts of the grids that ConfigurarGrids writes, in its order.
struct Disposicion {
  QString rejilla;
  bool delMarco = false;
  QStringList cabeceras;
  QList<int> anchos;
};
const QList<Disposicion>& DisposicionesRejillas();

}  // namespace vorda::zek
