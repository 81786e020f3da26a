/*
 * Links the windows' controls to the application document: finds components by name, turns control
 * values into document text and back, moves grid rows and checks required fields. Loading looks up
 * each stored table's id in the component registry and fills the grid found there. The
 * required-field check takes a list of controls, such as ControlesOrdenados makes in tab order,
 * and reports the empty ones to an error list; MostrarControl brings a given control into view.
 * The registry and the current error panel are held through guarded pointers, so destroyed objects
 * read as null.
 */
#include "shell/document/UFControles.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QHash>
#include <algorithm>
#include <vector>

#include "foundation/UParalelo.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/GrupoEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEdit.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "shell/document/FicheroDatos.h"

namespace vorda {

// ---------------------------------------------------------------------------------------
// Registry

void TComponentes::AgregarObjeto(QObject* componente) {
  if (!componente) return;
  for (const auto& c : lista_)
    if (c == componente) return;
  // A repeated name only warns; the component is still added, and Buscar keeps answering the
  // earlier one. For a named component this call also builds the index if it is missing, which is
  // why the line after the append has to extend it.
  if (!componente->objectName().isEmpty() && Buscar(componente->objectName()))
    qWarning("Component name used twice in one owner: %s", qPrintable(componente->objectName()));
  lista_.append(componente);
  if (indexado_) indice_[componente->objectName()].append(lista_.size() - 1);
  // A renamed component is found under its new name too (the old entry no longer
  // matches its name, so it is passed over).
  QObject::connect(componente, &QObject::objectNameChanged, vigia_.get(), [this, componente](const QString& nombre) {
    if (!indexado_) return;
    for (qsizetype i = 0; i < lista_.size(); ++i) {
      if (lista_[i] != componente) continue;
      QList<qsizetype>& posiciones = indice_[nombre];
      // Positions stay in ascending order so that Buscar still prefers the earliest component. If
      // place 0 takes a name held by place 3, the list [3] becomes [0, 3]; a component returning
      // to a former name finds its position already there and is not entered twice.
      const auto it = std::lower_bound(posiciones.begin(), posiciones.end(), i);
      if (it == posiciones.end() || *it != i) posiciones.insert(it, i);
      return;
    }
  });
}

void TComponentes::Quitar(QObject* componente) {
  if (!componente) return;
  QObject::disconnect(componente, &QObject::objectNameChanged, vigia_.get(), nullptr);
  // Its place is emptied, not closed up: the positions of the index stay right.
  for (QPointer<QObject>& c : lista_)
    if (c == componente) c.clear();
}

void TComponentes::Indexar() const {
  indice_.clear();
  for (qsizetype i = 0; i < lista_.size(); ++i)
    if (lista_[i]) indice_[lista_[i]->objectName()].append(i);
  indexado_ = true;
}

QObject* TComponentes::Buscar(const QString& nombre) const {
  if (!indexado_) Indexar();
  const auto it = indice_.constFind(nombre);
  if (it == indice_.constEnd()) return nullptr;
  // In creation order; a component gone since is passed over.
  for (qsizetype i : it.value())
    if (const QPointer<QObject>& c = lista_[i]; c && c->objectName() == nombre) return c.data();
  return nullptr;
}

QList<QObject*> TComponentes::Lista() const {
  QList<QObject*> out;
  for (const auto& c : lista_)
    if (c) out.append(c.data());
  return out;
}

TPropietarioComponentes* PropietarioDe(QObject* componente) {
  return dynamic_cast<TPropietarioComponentes*>(componente);
}

namespace {
QPointer<QObject> g_listaObjeto;
IListaErrores* g_lista = nullptr;
}  // namespace

IListaErrores* ListaErrores() {
  // The panel is a widget: forget it once it is gone.
  if (g_lista && g_listaObjeto.isNull()) g_lista = nullptr;
  return g_lista;
}

void FijarListaErrores(IListaErrores* lista) {
  g_lista = lista;
  // A list that is not a QObject leaves this pointer null, and the next ListaErrores() then
  // forgets it; only QObject-based lists stay registered. Passing null clears both.
  g_listaObjeto = dynamic_cast<QObject*>(lista);
}

// ---------------------------------------------------------------------------------------
// Control values

namespace {
const QPlainTextEdit* ComoMemo(const QObject* c) { return qobject_cast<const QPlainTextEdit*>(c); }
}  // namespace

// Accepts the same four kinds as ValorDeControl and FijarValorControl; a kind added to one has to
// be added to the others.
bool EsControlEnlazado(const QObject* c) {
  return qobject_cast<const TPBEdit*>(c) || qobject_cast<const QCheckBox*>(c) || ComoMemo(c) ||
         qobject_cast<const QComboBox*>(c);
}

bool ValorDeControl(const QObject* c, QString* valor) {
  QString v;
  if (auto* e = qobject_cast<const TPBEdit*>(c))
    v = e->text();
  else if (auto* b = qobject_cast<const QCheckBox*>(c))
    v = ValorCasilla(b->isChecked());
  else if (auto* m = ComoMemo(c))
    v = ValorMemo(m->toPlainText());
  else if (auto* k = qobject_cast<const QComboBox*>(c))
    v = ValorCombo(k->currentIndex());
  else
    return false;
  if (valor) *valor = v;
  return true;
}

void FijarValorControl(QObject* c, const QString& valor) {
  if (auto* e = qobject_cast<TPBEdit*>(c))
    e->setText(valor);
  else if (auto* b = qobject_cast<QCheckBox*>(c))
    b->setChecked(CasillaMarcada(valor));
  else if (auto* m = qobject_cast<QPlainTextEdit*>(c))
    m->setPlainText(TextoMemo(valor));
  else if (auto* k = qobject_cast<QComboBox*>(c)) {
    // Text that is not a whole number throws out of here before the combo changes. A number
    // outside the list clears the selection: with 5 items, "4" selects the last one, while "5" and
    // "-3" give -1.
    const int i = IndiceCombo(valor);
    k->setCurrentIndex(i >= -1 && i < k->count() ? i : -1);
  }
}

// ---------------------------------------------------------------------------------------
// Grids

QVector<QStringList> FilasDeRejilla(const TStringAlignGrid* g) {
  QVector<QStringList> filas;
  if (!g) return filas;
  const int columnas = g->ColCount();
  for (int r = 1; r < g->RowCount(); ++r) {
    QStringList celdas;
    // Runs one past the last column to take in the hidden key cell: a grid with ColCount() 4 and
    // RowCount() 3 yields 2 rows of 5 cells.
    for (int c = 0; c <= columnas; ++c) celdas << g->Cells(c, r);
    filas.append(celdas);
  }
  return filas;
}

void CargarFilasEnRejilla(TStringAlignGrid* g, const QVector<QStringList>& filas,
                          int numeroFilas) {
  if (!g) return;
  // `numeroFilas` counts the header, so 4 stored `fila` make grid rows 1 to 3. The minimum of 2
  // keeps one data row, blank, even when the table has no `fila`.
  g->setRowCount(std::max(numeroFilas, 2));
  TDatosRejilla* d = g->Datos();
  for (int r = 1; r < g->RowCount(); ++r) {
    // Rows the file does not fill (a new grid) start blank. A row holds its cells up to
    // the last one with text, as setting them one by one leaves it.
    if (r - 1 >= filas.size()) {
      d->setFila(r, {});
      continue;
    }
    // Trimmed on a copy only when there is something to trim: the rows stay shared.
    const QStringList& leidas = filas[r - 1];
    qsizetype n = leidas.size();
    while (n > 0 && leidas[n - 1].isEmpty()) --n;
    d->setFila(r, n == leidas.size() ? leidas : leidas.first(n));
  }
}

void CargarTablasEnRejillas(const TXMLTablasType& tablas, const TComponentes& componentes) {
  struct Carga {
    TStringAlignGrid* rejilla;
    TXMLTablaType tabla;
    QVector<QStringList> filas;
    int numeroFilas = 0;
  };
  // What may add to the document (an absent `id` or `filas`) is read here, before the
  // rows are read side by side, which only read.
  std::vector<Carga> cargas;
  // Tables whose id matches no grid are passed over. If two share an id, both load in document
  // order and the later one remains in the grid, in line with BuscarTabla.
  for (const TXMLTablaType& t : tablas.Items())
    if (auto* g = qobject_cast<TStringAlignGrid*>(componentes.Buscar(t.Id()))) {
      t.Filas();
      cargas.push_back({g, t, {}, 0});
    }
  // Each task writes only its own element and the vector no longer grows, so the references hold.
  // Widgets are left out of the tasks and filled afterwards in the calling thread, since Qt does
  // not allow GUI objects to be touched from worker threads.
  EnParalelo(int(cargas.size()), [&](int i) {
    Carga& c = cargas[size_t(i)];
    c.filas = LeerFilas(c.tabla);
    c.numeroFilas = c.tabla.Filas().Count();
  });
  for (const Carga& c : cargas) CargarFilasEnRejilla(c.rejilla, c.filas, c.numeroFilas);
}

// ---------------------------------------------------------------------------------------
// Tab order

namespace {

// Position of every widget of the window in its focus chain.
QHash<const QWidget*, int> PosicionesFoco(QWidget* ventana) {
  QHash<const QWidget*, int> pos;
  int i = 0;
  QWidget* w = ventana;
  do {
    if (pos.contains(w)) break;
    pos.insert(w, i++);
    w = w->nextInFocusChain();
  } while (w && w != ventana);
  return pos;
}

// Controls whose children are their own inner parts.
bool EsCompuesto(const QWidget* w) {
  // Recoger lists these controls but does not go inside them, so a memo's viewport or a combo's
  // inner edit does not show up as a control of its own. QScrollArea is excepted because it holds
  // real form controls.
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w)) ||
         qobject_cast<const QTabBar*>(w);
}

// Walks depth first, placing a container before its contents. Tab pages follow their index, hidden
// ones included; the content widget of a scroll area is not listed itself, only what it holds.
void Recoger(QWidget* contenedor, const QHash<const QWidget*, int>& pos, VectorControles& out) {
  QList<QWidget*> hijos;
  if (auto* t = qobject_cast<QTabWidget*>(contenedor)) {
    for (int i = 0; i < t->count(); ++i) hijos << t->widget(i);
    for (QWidget* h : hijos) {
      out << h;
      Recoger(h, pos, out);
    }
    return;
  }
  if (auto* s = qobject_cast<QScrollArea*>(contenedor)) {
    if (s->widget()) Recoger(s->widget(), pos, out);
    return;
  }
  for (QObject* o : contenedor->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || qobject_cast<QLabel*>(w)) continue;
    hijos << w;
  }
  // Widgets missing from the focus chain sort last and, as the sort is stable, keep their child
  // order.
  std::stable_sort(hijos.begin(), hijos.end(), [&pos](QWidget* a, QWidget* b) {
    return pos.value(a, INT_MAX) < pos.value(b, INT_MAX);
  });
  for (QWidget* h : hijos) {
    out << h;
    if (!EsCompuesto(h)) Recoger(h, pos, out);
  }
}

}  // namespace

VectorControles ControlesOrdenados(QWidget* contenedor) {
  VectorControles out;
  if (!contenedor) return out;
  // Positions come from the whole window's chain, even when only part of it is collected;
  // `contenedor` itself is not in the result.
  Recoger(contenedor, PosicionesFoco(contenedor->window()), out);
  return out;
}

// ---------------------------------------------------------------------------------------
// Going to a control

void MostrarControl(QWidget* control) {
  if (!control) return;
  // The chain from the control up to its window.
  QList<QWidget*> cadena;
  for (QWidget* w = control; w; w = w->parentWidget()) {
    cadena.prepend(w);
    if (w->isWindow()) break;
  }
  QWidget* ventana = cadena.first();
  for (QWidget* w : cadena) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
      if (sub->isMinimized()) sub->showNormal();
      sub->show();
      if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    }
  }
  ventana->show();
  ventana->raise();
  ventana->activateWindow();
  // Pages are switched from the outermost tab widget inwards, and before scrolling and focusing,
  // because a control on a hidden page is not visible and would fail the test at the end.
  for (int i = 0; i + 1 < cadena.size(); ++i) {
    QWidget* w = cadena[i];
    if (auto* t = qobject_cast<QTabWidget*>(w)) {
      // Below a tab widget come its stack and then the page.
      for (int j = i + 1; j < cadena.size(); ++j) {
        const int indice = t->indexOf(cadena[j]);
        if (indice >= 0) {
          t->setCurrentIndex(indice);
          break;
        }
      }
    }
  }
  for (int i = 0; i + 1 < cadena.size(); ++i)
    if (auto* s = qobject_cast<QScrollArea*>(cadena[i])) s->ensureWidgetVisible(control);
  if (control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
    control->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------
// Required fields

QString MensajeCampoVacio(const QString& nombre, bool espanol) {
  return espanol ? QStringLiteral("El campo \"%1\" no puede estar vacío.").arg(nombre)
                 : QStringLiteral("El camp \"%1\" no pot estar buit.").arg(nombre);
}

namespace {
// Required, with the dependency on ObligadoSi: while it is set, only when that control
// holds text.
bool FaltaValor(const TCampo& c) {
  if (c.ObligadoSi() && TextoDeControl(c.ObligadoSi()).isEmpty()) return false;
  return c.TextoCampo().isEmpty();
}
}  // namespace

// Errors are added in the order of `controles`; entries already in the list are not removed here.
// Memos and combos are checked even when disabled, unlike edits.
void ComprobarCamposObligatorios(const VectorControles& controles, IListaErrores* errores,
                                 const QString& documento, bool espanol,
                                 bool editsDeshabilitados) {
  if (!errores) return;
  for (QWidget* w : controles) {
    if (!w) continue;
    if (auto* e = qobject_cast<TPBEditEx*>(w)) {
      if (!e->Obligado()) continue;
      const QString n = e->objectName();
      // A disabled edit is normally skipped, but one with a white background still counts, as do
      // the three named here; the names are compared with objectName exactly, so renaming one of
      // those edits changes whether it is checked.
      const bool mirar = editsDeshabilitados || e->isEnabled() || e->Color() == QColor(Qt::white) ||
                         n == QLatin1String("projambit") || n == QLatin1String("projsubsector") ||
                         n == QLatin1String("dadesempresa");
      if (mirar && FaltaValor(*e)) {
        QWidget* destino = e->CompoFoco() ? static_cast<QWidget*>(e->CompoFoco()) : e;
        errores->AgregarError(documento, MensajeCampoVacio(e->NombreCampo(), espanol), destino, -1);
      }
    } else if (auto* m = qobject_cast<TMemoEx*>(w)) {
      if (m->Obligado() && FaltaValor(*m))
        errores->AgregarError(documento, MensajeCampoVacio(m->NombreCampo(), espanol), m, -1);
    } else if (auto* k = qobject_cast<TComboBoxExt*>(w)) {
      if (k->Obligado() && FaltaValor(*k))
        errores->AgregarError(documento, MensajeCampoVacio(k->NombreCampo(), espanol), k, -1);
    } else if (auto* b = qobject_cast<TCheckBoxEx*>(w)) {
      TGrupoEx* g = b->Grupo();
      // The group is judged once, through its first member, so a group of three boxes gives at
      // most one message. A group whose first member is not in `controles` goes unchecked.
      if (!g || g->PrimerMiembro() != b) continue;
      if (g->FaltaMarcar())
        errores->AgregarError(documento, MensajeCampoVacio(g->Nombre(), espanol), b, -1);
    }
  }
}

}  // namespace vorda
