/*
 * Builds the windows' controls from a Catalogo in two steps. ConstruirPaginas makes the tab
 * controls, the pages and their scroll boxes; ConstruirElementos then fills those boxes, so it
 * must run second and with the same catalogue. Each element goes to the builder for its Clase,
 * which gets the shared Obra and the Lamina that tracks the next free place in its box. Links
 * between controls are given by name and are resolved after all the elements exist, and the focus
 * order is applied last. The remaining functions adjust grids and show or hide tabs.
 */
#include "form/UConstructorPaginas.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/GrupoEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/PestanasDosLineas.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UCampo.h"

namespace vorda::zek {

namespace {

// In pixels; NuevaLinea gives this width to the label that opens a line, so the fields beside them
// align.
constexpr int kAnchoEtiqueta = 270;

// About 8 pixels a character plus 14 for the margins, held between 44 and 520: a maximum of 10
// gives 94, 3 gives 38 and so 44, and 100 gives 814 and so 520. Without a maximum the width is
// 170.
int AnchoEdit(int maximo) {
  if (maximo <= 0) return 170;
  return qBound(44, maximo * 8 + 14, 520);
}

QLabel* Etiqueta(QWidget* padre, const QString& texto, const QString& nombre) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QStringLiteral("lbl_") + nombre);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return l;
}

// One page's layout: column 0 the first label of each line, column 1 the line itself.
struct Lamina {
  QWidget* contenido = nullptr;
  QGridLayout* rejilla = nullptr;
  // Null when nothing can be placed beside the last element, as after a heading or a grid.
  QHBoxLayout* linea = nullptr;  // the current line
  int fila = 0;
  bool grupoAbierto = false;     // a check-box question waits for its first box

  // Ends the current line with a stretch, which keeps its widgets to the left, and opens the next
  // row. With a null label, column 0 stays empty and the line still starts in column 1.
  QHBoxLayout* NuevaLinea(QWidget* etiqueta) {
    if (linea) linea->addStretch(1);
    if (etiqueta) {
      // A fixed width lets a long label wrap into as many lines as it needs.
      etiqueta->setFixedWidth(kAnchoEtiqueta);
      // Reserves the height the wrapped text needs at that width, so the row does not cut it off.
      etiqueta->setMinimumHeight(etiqueta->heightForWidth(kAnchoEtiqueta));
      rejilla->addWidget(etiqueta, fila, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
    linea = new QHBoxLayout;
    linea->setSpacing(8);
    rejilla->addLayout(linea, fila, 1);
    ++fila;
    return linea;
  }
  // Puts a widget across both columns. Clearing `linea` makes a following "same line" element open
  // a new one, as there is no line to join.
  void Ancho(QWidget* w) {
    if (linea) linea->addStretch(1);
    linea = nullptr;
    rejilla->addWidget(w, fila++, 0, 1, 2);
  }
  // Called once, after the last element: the empty row below the content takes the spare height,
  // so the rows stay together at the top.
  void Cerrar() {
    if (linea) linea->addStretch(1);
    linea = nullptr;
    rejilla->setRowStretch(fila, 1);
    rejilla->setColumnStretch(1, 1);
  }
};

// Does nothing when `oculto` is false; it never shows a widget that is already hidden. The label
// may be null.
void Ocultar(QWidget* w, QLabel* l, bool oculto) {
  if (!oculto) return;
  w->setVisible(false);
  if (l) l->setVisible(false);
}

void PrepararCampo(TCampo* c, const Elemento& e) {
  c->setObligado(e.obligado);
  c->setNombreCampo(e.nombreCampo);
  c->setHelpContext(e.ayuda);
}

// What the builders of one catalogue share: where each control goes, the groups and
// controls made so far, and the links resolved once every control exists.
struct Obra {
  // `paginas` and `comp` are references to the caller's objects. An Obra lives only during one
  // call of ConstruirElementos, so handlers that outlive it must copy what they need.
  Paginas& paginas;
  QObject* duenyo;
  TComponentes& comp;
  std::function<void(const QString&, const QString&)> accion;
  std::function<void(const QString&)> seleccion;
  QHash<QString, Lamina> laminas;
  QHash<QString, TGrupoEx*> grupos;
  QHash<QString, QWidget*> creados;
  // Holds names and not pointers, because the control referred to may come later in the catalogue.
  struct Pendiente {
    TCampo* campo;
    QString obligadoSi, compoFoco;
  };
  QList<Pendiente> pendientes;
  // Groups with a box to show: only those show their question.
  QSet<QString> gruposConCasillas;

  // Creates the box's Lamina on first use. The box must already be in `paginas.cajas` and its
  // content must have a QGridLayout, as CrearCaja gives it; this holds for external boxes too. The
  // reference points into the hash, and a later insertion may move it, so it is used for one
  // element and not kept.
  Lamina& LaminaDe(const QString& caja) {
    auto it = laminas.find(caja);
    if (it == laminas.end()) {
      Lamina l;
      QScrollArea* s = paginas.cajas.value(caja);
      Q_ASSERT(s);
      l.contenido = s->widget();
      l.rejilla = qobject_cast<QGridLayout*>(l.contenido->layout());
      it = laminas.insert(caja, l);
    }
    return it.value();
  }
  void Enlazar(TCampo* campo, const Elemento& e) {
    if (!e.obligadoSi.isEmpty() || !e.compoFoco.isEmpty())
      pendientes << Pendiente{campo, e.obligadoSi, e.compoFoco};
  }
};

void ConstruirTitulo(Obra&, const Elemento& e, Lamina& lam) {
  auto* t = new QLabel(e.etiqueta, lam.contenido);
  QFont f = t->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() + 1);
  t->setFont(f);
  t->setWordWrap(true);
  t->setContentsMargins(0, 8, 0, 2);
  lam.Ancho(t);
  // A heading ends any question still waiting for its first box.
  lam.grupoAbierto = false;
}

// What edits, memos and combos share once made: the field's attributes, its label, its
// place on the line and its pick button.
void ColocarCampo(Obra& o, const Elemento& e, Lamina& lam, QWidget* w, TCampo* campo) {
  QWidget* padre = lam.contenido;
  PrepararCampo(campo, e);
  // The field cannot be edited but must still be readable, hence the black text on a disabled
  // edit.
  if (e.soloLectura) {
    w->setEnabled(false);
    campo->setColor(kColorSoloLectura);
    if (auto* ed = qobject_cast<TPBEditEx*>(w)) ed->setTextDisabled(Qt::black);
  }
  // Set after the read-only colour, so a field with both flags ends up with this one.
  if (e.gris) campo->setColor(kColorNoDisponible);
  QLabel* l = Etiqueta(padre, e.etiqueta, e.nombre);
  l->setBuddy(w);
  if (e.oculto) {
    // Hidden fields stay out of the lines, which keep their shape.
    Ocultar(w, l, true);
    if (e.fueraDeCaja) {
      // The scroll box's parent is the page itself.
      QWidget* pagina = o.paginas.cajas.value(e.contenedor)->parentWidget();
      w->setParent(pagina);
      l->setParent(pagina);
      // Hidden again after the change of parent, so that showing the page does not bring them up
      // with it.
      w->setVisible(false);
      l->setVisible(false);
    }
    o.creados.insert(e.nombre, w);
    o.Enlazar(campo, e);
    // The button of a hidden field is still created and registered, so a lookup by name finds it,
    // but it is in no layout and has no click handler.
    if (!e.boton.isEmpty()) {
      auto* b = o.comp.Agregar(new QToolButton(padre), e.boton);
      b->setText(QStringLiteral("V"));
      b->setVisible(false);
    }
    return;
  }
  QHBoxLayout* linea = nullptr;
  // Falls back to a new line when none is open, for instance when the previous element was a grid.
  if (e.mismaLinea && lam.linea) {
    linea = lam.linea;
    linea->addSpacing(10);
    l->setWordWrap(false);
    linea->addWidget(l);
  } else {
    linea = lam.NuevaLinea(l);
  }
  if (e.clase == Clase::Memo && !e.mismaLinea) {
    // A memo takes the line below its label, as wide as the page allows.
    linea->addWidget(w, 1);
  } else {
    linea->addWidget(w);
  }
  if (!e.boton.isEmpty()) {
    auto* b = o.comp.Agregar(new QToolButton(padre), e.boton);
    b->setText(QStringLiteral("V"));
    b->setToolTip(QStringLiteral("Seleccionar de la llista"));
    linea->addWidget(b);
    // The name and the callback are copied into the handler, since clicks come long after the Obra
    // is gone.
    const QString nombre = e.nombre;
    QObject::connect(b, &QToolButton::clicked, b, [seleccion = o.seleccion, nombre] {
      if (seleccion) seleccion(nombre);
    });
  }
  o.creados.insert(e.nombre, w);
  o.Enlazar(campo, e);
  lam.grupoAbierto = false;
}

void ConstruirEdit(Obra& o, const Elemento& e, Lamina& lam) {
  auto* ed = o.comp.Agregar(new TPBEditEx(lam.contenido), e.nombre);
  ed->setMaxLength(e.maximo);
  // The catalogue's 0, 1 and 2 are cast directly, so they must match the values of TTipoCaracter.
  ed->setCaracteres(TTipoCaracter(e.caso));
  // A value picked from a list is read whole (the longest legal form has 76 characters).
  ed->setFixedWidth(e.ancho ? 600 : AnchoEdit(e.maximo));
  // The same object is passed twice, once as a widget and once as a TCampo; memos and combos do
  // likewise.
  ColocarCampo(o, e, lam, ed, ed);
}

void ConstruirMemo(Obra& o, const Elemento& e, Lamina& lam) {
  auto* m = o.comp.Agregar(new TMemoEx(lam.contenido), e.nombre);
  m->setMaxLength(e.maximo);
  m->setMinimumWidth(520);
  // A maximum of 1000 gets the tall box, 999 the low one, as does 0.
  m->setFixedHeight(e.maximo >= 1000 ? 150 : 72);
  ColocarCampo(o, e, lam, m, m);
}

void ConstruirCombo(Obra& o, const Elemento& e, Lamina& lam) {
  auto* k = o.comp.Agregar(new TComboBoxExt(lam.contenido), e.nombre);
  k->addItems(e.campos);
  // Adding items to an empty combo selects the first one; this returns it to no choice.
  k->setCurrentIndex(-1);
  k->setFixedWidth(160);
  ColocarCampo(o, e, lam, k, k);
}

// The group object is made and stored even when its question is not shown, because its check boxes
// still have to join it. It must be built before them.
void ConstruirGrupo(Obra& o, const Elemento& e, Lamina& lam) {
  auto* g = new TGrupoEx(o.duenyo);
  o.comp.Agregar(g, e.nombre);
  g->setNombre(e.nombreCampo);
  g->setObligado(e.obligado);
  o.grupos.insert(e.nombre, g);
  // No question is laid out when there would be no visible box to answer it with.
  if (e.etiqueta.isEmpty() || e.oculto || !o.gruposConCasillas.contains(e.nombre)) return;
  QLabel* l = Etiqueta(lam.contenido, e.etiqueta, e.nombre);
  lam.NuevaLinea(l);
  l->setVisible(!e.oculto);
  lam.grupoAbierto = true;
}

// The first box after a question goes on the question's line. After that, a box marked for the
// same line joins the previous one, and an unmarked box opens a line with an empty label column.
void ConstruirCasilla(Obra& o, const Elemento& e, Lamina& lam) {
  auto* k = o.comp.Agregar(new TCheckBoxEx(e.etiqueta, lam.contenido), e.nombre);
  k->setHelpContext(e.ayuda);
  // A box whose group is empty or not yet built stays on its own.
  if (TGrupoEx* g = o.grupos.value(e.grupo)) k->setGrupo(g);
  if (e.soloLectura) k->setEnabled(false);
  o.creados.insert(e.nombre, k);
  if (e.oculto) {
    k->setVisible(false);
    return;
  }
  if (!(e.mismaLinea || lam.grupoAbierto) || !lam.linea) lam.NuevaLinea(nullptr);
  lam.linea->addWidget(k);
  lam.grupoAbierto = false;
}

void ConstruirMatriz(Obra&, const Elemento& e, Lamina& lam) {
  auto* w = new QWidget(lam.contenido);
  // ConstruirFilaMatriz finds the table by this name. It is made from the box alone, so a box can
  // have one matrix.
  w->setObjectName(e.contenedor + QStringLiteral("_taula"));
  auto* g = new QGridLayout(w);
  g->setContentsMargins(0, 0, 0, 0);
  g->setHorizontalSpacing(8);
  g->setVerticalSpacing(4);
  auto* t = new QLabel(e.etiqueta, w);
  QFont f = t->font();
  f.setBold(true);
  t->setFont(f);
  g->addWidget(t, 0, 0);
  for (int c = 0; c < e.cabeceras.size(); ++c) {
    auto* h = new QLabel(e.cabeceras[c], w);
    h->setFont(f);
    h->setWordWrap(true);
    h->setAlignment(Qt::AlignCenter);
    h->setFixedWidth(130);
    // Row 0 holds the headers, moved one column right because column 0 is for the title and the
    // row labels.
    g->addWidget(h, 0, c + 1, Qt::AlignHCenter | Qt::AlignBottom);
  }
  // The column after the last takes the spare width, which keeps the amounts close to their
  // labels.
  g->setColumnStretch(int(e.cabeceras.size()) + 1, 1);
  lam.Ancho(w);
  lam.grupoAbierto = false;
}

void ConstruirFilaMatriz(Obra& o, const Elemento& e, Lamina& lam) {
  // The matrix line must come before its rows in the catalogue, since the table is looked up and
  // not created here.
  QWidget* tabla = lam.contenido->findChild<QWidget*>(e.contenedor + QStringLiteral("_taula"),
                                                      Qt::FindDirectChildrenOnly);
  Q_ASSERT(tabla);
  auto* g = qobject_cast<QGridLayout*>(tabla->layout());
  // The first free row: with just the headers present the count is 1, so the first data row goes
  // to row 1.
  const int fila = g->rowCount();
  auto* l = new QLabel(e.etiqueta, tabla);
  l->setMinimumWidth(230);
  g->addWidget(l, fila, 0);
  if (e.oculto) l->setVisible(false);
  for (int c = 0; c < e.campos.size(); ++c) {
    // Each cell is registered under its own field name, but does not pass through ColocarCampo, so
    // it gets no required flag, message name or pick button.
    auto* ed = o.comp.Agregar(new TPBEditEx(tabla), e.campos[c]);
    ed->setMaxLength(15);
    ed->setFixedWidth(130);
    ed->setAlignment(Qt::AlignRight);
    ed->setAccessibleName(e.etiqueta + QStringLiteral(" (") + e.cabeceras.value(c) + u')');
    if (e.soloLectura) {
      ed->setEnabled(false);
      ed->setColor(kColorSoloLectura);
      ed->setTextDisabled(Qt::black);
    }
    if (e.oculto) ed->setVisible(false);
    g->addWidget(ed, fila, c + 1);
    o.creados.insert(e.campos[c], ed);
  }
}

// "Afegir", "Eliminar" and "Editar" of a grid: actions of the owner, shown on the grid's
// named tool bar when it has one, else as tool buttons on its title line; a double click
// adds into an empty grid and edits otherwise.
void ConstruirBotonesRejilla(Obra& o, const Elemento& e, TStringAlignGrid* g, QWidget* caja, QHBoxLayout* barra) {
  // Stays null when the grid names no tool bar; the loop below then makes a tool button for each
  // action.
  QToolBar* barraHerramientas = nullptr;
  if (!e.barra.isEmpty()) {
    barraHerramientas = o.comp.Agregar(new QToolBar(caja), e.barra);
    barraHerramientas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->addWidget(barraHerramientas);
  }
  // {name suffix, kind handed to the dispatcher, caption}
  static const char* const kTipos[][3] = {{"nuevo", "nuevo", "Afegir"},
                                          {"eliminar", "eliminar", "Eliminar"},
                                          {"editar", "editar", "Editar"},
                                          {"editar_addicional", "addicional", "Dades addicionals"}};
  for (const auto& tipo : kTipos) {
    const QString clase = QString::fromLatin1(tipo[1]);
    if (clase == QLatin1String("addicional") && !e.adicional) continue;
    auto* a = new QAction(QString::fromUtf8(tipo[2]), o.duenyo);
    // For a grid called "dpc" the first action is "dpc_nuevo". Name and kind differ for the extra
    // action: the name ends in "_editar_addicional" while the dispatcher receives "addicional".
    a->setObjectName(e.nombre + u'_' + QString::fromLatin1(tipo[0]));
    // Who serves it: the grid and the kind of action.
    a->setProperty("rejilla", e.nombre);
    a->setProperty("tipo", clase);
    o.comp.AgregarObjeto(a);
    o.paginas.acciones.insert(a->objectName(), a);
    const QString rejilla = e.nombre;
    // Captures copies, because both the Obra and the loop variables are gone by the time the
    // action is triggered. An empty callback makes the action do nothing.
    QObject::connect(a, &QAction::triggered, a, [accion = o.accion, rejilla, clase] {
      if (accion) accion(rejilla, clase);
    });
    if (barraHerramientas) {
      barraHerramientas->addAction(a);
      continue;
    }
    auto* b = new QToolButton(caja);
    // The capital grid's buttons keep the names the rules use.
    if (e.nombre == QLatin1String("GridCapital"))
      o.comp.Agregar(b, QStringLiteral("btnCapital") + QString::fromUtf8(tipo[2]));
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->addWidget(b);
  }
  const QString rejilla = e.nombre;
  // The cell clicked does not matter. The grid counts as empty when column 0 of row 1, the first
  // row under the headers, has no text.
  QObject::connect(g, &TStringAlignGrid::dobleClic, g, [g, accion = o.accion, rejilla](int, int) {
    if (accion) accion(rejilla, g->Cells(0, 1).isEmpty() ? QStringLiteral("nuevo") : QStringLiteral("editar"));
  });
}

void ConstruirRejilla(Obra& o, const Elemento& e, Lamina& lam) {
  auto* caja = new QWidget(lam.contenido);
  auto* v = new QVBoxLayout(caja);
  v->setContentsMargins(0, 6, 0, 2);
  v->setSpacing(3);
  auto* barra = new QHBoxLayout;
  auto* t = new QLabel(e.etiqueta, caja);
  t->setObjectName(QStringLiteral("lbl_") + e.nombre);
  QFont f = t->font();
  f.setBold(true);
  t->setFont(f);
  t->setWordWrap(true);
  barra->addWidget(t, 1);
  // Starts with two rows: the headers and one blank data row.
  auto* g = o.comp.Agregar(new TStringAlignGrid(caja, e.columnas, 2, TStringAlignGrid::Vista::AlMostrar), e.nombre);
  g->Datos()->setNombre(e.nombre);
  AplicarCabeceras(g, e.cabeceras, e.anchos);
  t->setBuddy(g);
  if (e.botones) ConstruirBotonesRejilla(o, e, g, caja, barra);
  v->addLayout(barra);
  // As wide as its columns (they change when the layouts are written).
  auto anchura = [g, caja] {
    int ancho = 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width() + 2;
    for (int c = 0; c < g->ColCount(); ++c) ancho += g->ColWidths(c);
    ancho = qBound(300, ancho, 1300);
    g->setFixedWidth(ancho);
    caja->setMaximumWidth(ancho + 20);
  };
  anchura();
  // With the grid as context the connection ends when the grid is destroyed, so the captured
  // pointers are not used after that.
  QObject::connect(g->Datos(), &TDatosRejilla::anchoColumnaCambiado, g, anchura);
  g->setMinimumHeight(e.nombre == QLatin1String("empresaspp") ? 110 : 150);
  g->setMaximumHeight(330);
  v->addWidget(g, 0, Qt::AlignLeft);
  lam.Ancho(caja);
  // Hides the whole box, so the title and the buttons go with the grid.
  if (e.oculto) caja->setVisible(false);
  o.creados.insert(e.nombre, g);
  lam.grupoAbierto = false;
}

void ConstruirBoton(Obra& o, const Elemento& e, Lamina& lam) {
  auto* b = o.comp.Agregar(new QPushButton(e.etiqueta, lam.contenido), e.nombre);
  // A help button's topic (its help context).
  if (e.ayuda) b->setProperty("ayuda", e.ayuda);
  if (!e.pista.isEmpty()) b->setToolTip(e.pista);
  // A hidden button is registered by name but is not entered in `creados`.
  if (e.oculto) {
    b->setVisible(false);
    // Kept out of the layout: a hidden button never shows.
    return;
  }
  if (e.mismaLinea && lam.linea)
    lam.linea->addWidget(b);
  else
    lam.NuevaLinea(nullptr)->addWidget(b);
  o.creados.insert(e.nombre, b);
}

using Constructor = void (*)(Obra&, const Elemento&, Lamina&);

// ConstruirElementos calls the result without a check, so a new Clase needs its case here. Leaving
// out a default lets the compiler warn when one is missing.
Constructor ConstructorDe(Clase c) {
  switch (c) {
    case Clase::Titulo: return ConstruirTitulo;
    case Clase::Edit: return ConstruirEdit;
    case Clase::Memo: return ConstruirMemo;
    case Clase::Combo: return ConstruirCombo;
    case Clase::Grupo: return ConstruirGrupo;
    case Clase::Casilla: return ConstruirCasilla;
    case Clase::Matriz: return ConstruirMatriz;
    case Clase::FilaMatriz: return ConstruirFilaMatriz;
    case Clase::Rejilla: return ConstruirRejilla;
    case Clase::Boton: return ConstruirBoton;
  }
  return nullptr;
}

}  // namespace

// Relies on the way ConstruirRejilla nests things: the grid's parent is its box, and the first
// item of the box's vertical layout is the title line. Returns null if the grid is null or any of
// these steps does not fit.
QHBoxLayout* LineaTituloRejilla(TStringAlignGrid* g) {
  QWidget* caja = g ? g->parentWidget() : nullptr;
  auto* v = caja ? qobject_cast<QVBoxLayout*>(caja->layout()) : nullptr;
  return v && v->count() > 0 ? qobject_cast<QHBoxLayout*>(v->itemAt(0)->layout()) : nullptr;
}

// The content is created without a parent because setWidget takes ownership of it. Its layout must
// stay a QGridLayout, as LaminaDe casts to that type.
QScrollArea* CrearCaja(QWidget* padre, const QString& nombre) {
  auto* s = new QScrollArea(padre);
  s->setObjectName(nombre);
  // Lets the content follow the width of the box, so the stretching columns have an effect.
  s->setWidgetResizable(true);
  s->setFrameShape(QFrame::NoFrame);
  auto* c = new QWidget;
  c->setObjectName(nombre + QStringLiteral("_contenido"));
  auto* g = new QGridLayout(c);
  g->setContentsMargins(14, 10, 14, 14);
  g->setHorizontalSpacing(12);
  g->setVerticalSpacing(7);
  s->setWidget(c);
  return s;
}

Paginas ConstruirPaginas(const Catalogo& cat, QWidget* raiz, TComponentes& comp,
                         const QHash<QString, QScrollArea*>& externas) {
  Paginas p;
  for (const Pagina& pg : cat.paginas) {
    QTabWidget* control = p.controles.value(pg.control);
    // The first page that names an unknown control creates it, along with the layout of `raiz`. A
    // widget takes one layout, so just one control can be made this way; a nested control must be
    // declared by its "=" page before the pages that lie in it.
    if (!control) {
      control = comp.Agregar(new QTabWidget(raiz), pg.control);
      control->setUsesScrollButtons(true);
      auto* l = new QVBoxLayout(raiz);
      l->setContentsMargins(0, 0, 0, 0);
      l->addWidget(control);
      p.controles.insert(pg.control, control);
    }
    auto* w = comp.Agregar(new QWidget, pg.nombre);
    p.paginas.insert(pg.nombre, w);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    const int i = control->addTab(w, pg.titulo);
    // The page is built in full even when its tab is hidden, so MostrarTab can show it later.
    if (pg.visibilidad != Visibilidad::Visible) control->setTabVisible(i, false);
    // "=x" puts a nested tab control called x in the page, while "a+b" stacks two scroll boxes in
    // it, a above b.
    if (pg.contenedor.startsWith(u'=')) {
      const QString n = pg.contenedor.mid(1);
      auto* anidado = comp.Agregar(new QTabWidget(w), n);
      anidado->setUsesScrollButtons(true);
      // Its long captions in two lines: the whole row of sub-pages fits the window.
      PestanasEnDosLineas(anidado);
      l->addWidget(anidado);
      p.controles.insert(n, anidado);
    } else {
      for (const QString& n : pg.contenedor.split(u'+')) {
        // A box supplied by the caller is recorded so that elements can go into it, but it is not
        // added to this page's layout.
        if (QScrollArea* s = externas.value(n)) {
          p.cajas.insert(n, s);
          continue;
        }
        QScrollArea* s = comp.Agregar(CrearCaja(w, n), n);
        l->addWidget(s);
        p.cajas.insert(n, s);
      }
    }
  }
  return p;
}

// Negative widths leave the column as it is: {341, -1, 0} sets columns 0 and 2 and skips 1.
// Entries beyond the grid's column count are ignored, and a null grid is accepted.
void AplicarCabeceras(TStringAlignGrid* g, const QStringList& cabeceras, const QList<int>& anchos) {
  if (!g) return;
  for (int c = 0; c < anchos.size() && c < g->ColCount(); ++c)
    if (anchos[c] >= 0) g->setColWidths(c, anchos[c]);
  for (int c = 0; c < cabeceras.size() && c < g->ColCount(); ++c) g->setCells(c, 0, cabeceras[c]);
  // Written one past the last counted column: in a grid of 3 columns, at index 3.
  g->setCells(g->ColCount(), 0, QStringLiteral("ID"));
}

namespace {

// The form order: each named field registered again at the end (the order of `campos`)
// and moved, with the containers it lies in and its pick button, along the focus chain.
void AplicarOrden(const Catalogo& cat, const Paginas& paginas, TComponentes& comp) {
  for (const auto& [caja, nombres] : cat.orden) {
    QScrollArea* s = paginas.cajas.value(caja);
    QWidget* contenido = s ? s->widget() : nullptr;
    QWidget* previo = nullptr;
    QSet<QWidget*> colocados;
    // Places each widget once per box. The second field inside the same container does not move
    // that container again, it just follows the previous field.
    auto colocar = [&](QWidget* w) {
      if (!w || colocados.contains(w)) return;
      if (previo) QWidget::setTabOrder(previo, w);
      colocados.insert(w);
      previo = w;
    };
    for (const QString& n : nombres) {
      QObject* c = comp.Buscar(n);
      if (!c) continue;
      // Taking the field out and adding it again puts it last, so after the loop the listed fields
      // stand in list order behind those not listed.
      comp.Quitar(c);
      comp.AgregarObjeto(c);
      auto* w = qobject_cast<QWidget*>(c);
      // Fields that lie outside the box keep their new place in the registration order but are
      // left out of the focus chain.
      if (!w || !contenido || !contenido->isAncestorOf(w)) continue;
      QList<QWidget*> camino;
      // Gathers the containers from the outermost to the control itself: for a matrix cell, first
      // the table and then the edit.
      for (QWidget* x = w; x && x != contenido; x = x->parentWidget()) camino.prepend(x);
      for (QWidget* x : camino) colocar(x);
      // The pick button comes right after its field, so Tab goes from one to the other.
      if (const Elemento* e = cat.Buscar(n); e && !e->boton.isEmpty())
        colocar(qobject_cast<QWidget*>(comp.Buscar(e->boton)));
    }
  }
}

}  // namespace

// Needs the boxes made by ConstruirPaginas. Runs in a fixed order: note the groups with visible
// boxes, build the elements, close the layouts, resolve the links and then apply the form order.
void ConstruirElementos(const Catalogo& cat, Paginas& paginas, QObject* duenyo, TComponentes& comp,
                        std::function<void(const QString&, const QString&)> accion,
                        std::function<void(const QString&)> seleccion) {
  Obra o{paginas, duenyo, comp, std::move(accion), std::move(seleccion)};
  // A separate pass, because a group's question is built before its boxes and must already know
  // whether one will be shown.
  for (const Elemento& e : cat.elementos)
    if (e.clase == Clase::Casilla && !e.oculto) o.gruposConCasillas.insert(e.grupo);
  for (const Elemento& e : cat.elementos) ConstructorDe(e.clase)(o, e, o.LaminaDe(e.contenedor));
  // Waits until the last element is placed, as the elements of one box need not be together in the
  // catalogue.
  for (Lamina& l : o.laminas) l.Cerrar();
  for (const Obra::Pendiente& p : o.pendientes) {
    // A name that was not built gives a null control here.
    if (!p.obligadoSi.isEmpty()) p.campo->setObligadoSi(o.creados.value(p.obligadoSi));
    // Only edits take a CompoFoco; the name is passed over for a memo.
    if (!p.compoFoco.isEmpty())
      if (auto* e = dynamic_cast<TPBEditEx*>(p.campo))
        e->setCompoFoco(qobject_cast<QAbstractButton*>(comp.Buscar(p.compoFoco)));
  }
  // Comes last because it looks up fields and pick buttons that must be registered by then.
  AplicarOrden(cat, paginas, comp);
}

// Searches all the tab controls, since a page may lie in a nested one. An unknown page changes
// nothing.
void MostrarTab(const Paginas& p, const QString& pagina, bool visible) {
  QWidget* w = p.paginas.value(pagina);
  if (!w) return;
  for (QTabWidget* t : p.controles) {
    const int i = t->indexOf(w);
    if (i >= 0) {
      t->setTabVisible(i, visible);
      return;
    }
  }
}

// Tells the state of the page's own tab: a page in a nested control counts as visible even while
// the tab of the outer page is hidden. An unknown page gives false.
bool TabVisible(const Paginas& p, const QString& pagina) {
  QWidget* w = p.paginas.value(pagina);
  if (!w) return false;
  for (QTabWidget* t : p.controles) {
    const int i = t->indexOf(w);
    if (i >= 0) return t->isTabVisible(i);
  }
  return false;
}

}  // namespace vorda::zek
