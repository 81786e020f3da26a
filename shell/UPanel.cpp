/*
 * Shows the application files of one folder as a modal two-column list and runs the user's
 * commands on them. Each command is a QAction wired to an Execute slot; the slot asks and reports
 * through message boxes and leaves the file work to functions such as DuplicarSolicitud and
 * ExportarSolicitud. Those answer with a result that is done, refused or failed, which decides
 * what is shown and whether the list is read again. RefrescarLista rebuilds the rows from disk, so
 * a row holds nothing that must survive. Header clicks reorder the existing rows without reading
 * the disk, steered by marcas_ and ascendente_.
 */
#include "shell/UPanel.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

#include "foundation/UCodepage.h"
#include "foundation/UFicheros.h"
#include "foundation/UProgramFolder.h"
#include "foundation/components/UDialogos.h"
#include "shell/UDialogosNombre.h"
#include "shell/UOperacionesSolicitud.h"
#include "shell/USelDir.h"
#include "shell/USelectorFicheros.h"
#include "shell/document/FicheroDatos.h"
#include "shell/document/UConstantes.h"
#include "shell/document/UFSolicitud.h"

namespace vorda {

namespace {

void Informar(QWidget* padre, const QString& texto) { MensajeInformacion(padre, QString(), texto); }

// The list's questions are information boxes with Yes and No.
bool Preguntar(QWidget* padre, const QString& texto) {
  return MensajeInformacion(padre, QString(), texto, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

const QString kSeleccionar = QStringLiteral(u"Ha de seleccionar almenys un document.");
const QString kAjena = QStringLiteral(u"Esta sol·licitud no pertany a este programa.");

}  // namespace

void MostrarPanelSolicitudes(QWidget* padre) {
  TUPanel panel(padre);
  EjecutarModal(panel);
}

// The panel is only built here; its rows are read when it is shown, so whatever the dialog has
// just created is in the list. The inner block destroys the dialog before the list opens.
void NuevaSolicitudYPanel(QWidget* padre) {
  TUPanel panel(padre);
  bool creada = false;
  {
    TNsolicitud nueva(padre);
    creada = EjecutarModal(nueva) == QDialog::Accepted;
  }
  if (creada) EjecutarModal(panel);
}

// ---------------------------------------------------------------------------------------
// The list

void TListaSolicitudes::mouseDoubleClickEvent(QMouseEvent* e) {
  // The base class goes first because it updates the selection, which ObrirExecute, connected to
  // DobleClic, reads at once.
  QTreeWidget::mouseDoubleClickEvent(e);
  emit DobleClic();
}

void TListaSolicitudes::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // Accepting the key keeps it from travelling on to the dialog, where Enter could press a
    // default button. Both the main Enter key and the keypad one come through here.
    e->accept();
    emit DobleClic();
    return;
  }
  QTreeWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------
// The window

namespace {

// The panel is the action's parent and frees it. The object name is the identifier in the code,
// not the visible Catalan text, so changing a caption leaves lookups by name intact.
QAction* Accion(TUPanel* panel, const char* nombre, const QString& texto, const QString& pista,
                void (TUPanel::*manejador)()) {
  auto* a = new QAction(texto, panel);
  a->setObjectName(QString::fromLatin1(nombre));
  a->setToolTip(pista);
  QObject::connect(a, &QAction::triggered, panel, manejador);
  return a;
}

// A toolbar shows actions without owning them: they stay children of the panel, and the bar can be
// restyled afterwards, as BarraLateral is.
QToolBar* Barra(QWidget* padre, const char* nombre, std::initializer_list<QAction*> acciones,
                Qt::Orientation o = Qt::Horizontal) {
  auto* b = new QToolBar(padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setOrientation(o);
  b->setMovable(false);
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  for (QAction* a : acciones) b->addAction(a);
  return b;
}

constexpr int kColumnaNombre = 0;
constexpr int kColumnaFecha = 1;
// The date column keeps the real QDateTime under this role beside the displayed text;
// OrdenarPorFecha compares the former.
constexpr int kRolFecha = Qt::UserRole;

}  // namespace

TUPanel::TUPanel(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("UPanel"));
  setWindowTitle(QStringLiteral(u"Sol·licituds"));
  resize(515, 406);

  auto* estilo = style();
  Nova = Accion(this, "Nova", QStringLiteral("Nova"), QStringLiteral("Nova"), &TUPanel::NovaExecute);
  Nova->setIcon(estilo->standardIcon(QStyle::SP_FileIcon));
  Obrir = Accion(this, "Obrir", QStringLiteral("Obrir"), QStringLiteral("Obrir"), &TUPanel::ObrirExecute);
  Obrir->setIcon(estilo->standardIcon(QStyle::SP_DialogOpenButton));
  Eliminar = Accion(this, "Eliminar", QStringLiteral("Suprimir"), QStringLiteral("Suprimir"),
                    &TUPanel::EliminarExecute);
  Eliminar->setIcon(estilo->standardIcon(QStyle::SP_TrashIcon));
  Importar = Accion(this, "Importar", QStringLiteral("Importar"), QStringLiteral("Importar"),
                    &TUPanel::ImportarExecute);
  Importar->setIcon(estilo->standardIcon(QStyle::SP_ArrowDown));
  Exportar = Accion(this, "Exportar", QStringLiteral("Exportar"), QStringLiteral("Exportar"),
                    &TUPanel::ExportarExecute);
  Exportar->setIcon(estilo->standardIcon(QStyle::SP_ArrowUp));
  Salir = Accion(this, "Salir", QStringLiteral("Surt"), QStringLiteral("Surt"), &TUPanel::SalirExecute);
  Salir->setIcon(estilo->standardIcon(QStyle::SP_DialogCloseButton));
  Renombrar = Accion(this, "Renombrar", QStringLiteral("Renombra"),
                     QStringLiteral(u"Renombra una sol·licitud"), &TUPanel::RenombrarExecute);
  Duplicar = Accion(this, "Duplicar", QStringLiteral("Duplica"),
                    QStringLiteral(u"Duplica una sol·licitud"), &TUPanel::DuplicarExecute);

  Barra1 = Barra(this, "Barra1", {Nova, Obrir, Eliminar});
  Barra2 = Barra(this, "Barra2", {Importar, Exportar});
  BarraSalir = Barra(this, "BarraSalir", {Salir});
  BarraLateral = Barra(this, "BarraLateral", {Renombrar, Duplicar}, Qt::Vertical);
  BarraLateral->setToolButtonStyle(Qt::ToolButtonTextOnly);

  cuadro = new TListaSolicitudes(this);
  cuadro->setObjectName(QStringLiteral("cuadro"));
  cuadro->setColumnCount(2);
  cuadro->setHeaderLabels({QStringLiteral(u"Sol·licituds"), QStringLiteral(u"Data modificació")});
  cuadro->headerItem()->setTextAlignment(kColumnaFecha, Qt::AlignCenter);
  cuadro->setRootIsDecorated(false);
  cuadro->setItemsExpandable(false);
  cuadro->setUniformRowHeights(true);
  cuadro->setAllColumnsShowFocus(true);
  cuadro->setSelectionMode(QAbstractItemView::SingleSelection);
  cuadro->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The view's own sorting stays off: it would compare the displayed text, and a date written day
  // first does not sort by time. The panel orders the rows itself from cuadroColumnClick, and the
  // header arrow is only a drawing.
  cuadro->setSortingEnabled(false);
  // Grid lines; a style sheet on the items draws the selection itself, so it names the
  // palette's selection colours (else the selected row is white on near-white).
  cuadro->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid palette(mid);"
                                       " border-bottom: 1px solid palette(mid); }"
                                       " QTreeView::item:selected { background: palette(highlight);"
                                       " color: palette(highlighted-text); }"));
  QHeaderView* cab = cuadro->header();
  // With sorting off a tree's header does not react to clicks by itself; without this,
  // sectionClicked would never reach cuadroColumnClick.
  cab->setSectionsClickable(true);
  cab->setSectionsMovable(false);
  cab->setStretchLastSection(false);
  cab->setSortIndicatorShown(true);
  cuadro->setColumnWidth(kColumnaNombre, 265);
  cuadro->setColumnWidth(kColumnaFecha, 135);
  connect(cab, &QHeaderView::sectionClicked, this, &TUPanel::cuadroColumnClick);
  connect(cuadro, &TListaSolicitudes::DobleClic, this, &TUPanel::ObrirExecute);
  // The row count can change by insertion, removal or a reset (clear() resets the model), so all
  // three signals lead to the width adjustment in cuadroChange.
  QAbstractItemModel* m = cuadro->model();
  connect(m, &QAbstractItemModel::rowsInserted, this, &TUPanel::cuadroChange);
  connect(m, &QAbstractItemModel::rowsRemoved, this, &TUPanel::cuadroChange);
  connect(m, &QAbstractItemModel::modelReset, this, &TUPanel::cuadroChange);

  auto* grupoTotal = new QGroupBox(QStringLiteral(u"Nº Sol·licituds"), this);
  grupoTotal->setObjectName(QStringLiteral("GrupoTotal"));
  auto* etiqueta = new QLabel(QStringLiteral("Totals:"), grupoTotal);
  Ltotales = new QLabel(QStringLiteral("0"), grupoTotal);
  Ltotales->setObjectName(QStringLiteral("Ltotales"));
  auto* lt = new QHBoxLayout(grupoTotal);
  lt->addWidget(etiqueta);
  lt->addWidget(Ltotales, 1);

  auto* grupoAyuda = new QGroupBox(QStringLiteral("Ajuda"), this);
  Ayuda = new QTextBrowser(grupoAyuda);
  Ayuda->setObjectName(QStringLiteral("Ayuda"));
  Ayuda->setFocusPolicy(Qt::NoFocus);
  // Tall enough for its whole text at the width it gets: both steps show without scrolling.
  connect(Ayuda->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, Ayuda,
          [this](const QSizeF& t) { Ayuda->setMinimumHeight(qCeil(t.height()) + 2 * Ayuda->frameWidth()); });
  (new QVBoxLayout(grupoAyuda))->addWidget(Ayuda);

  auto* barras = new QHBoxLayout;
  barras->addWidget(Barra1);
  barras->addWidget(Barra2);
  barras->addStretch(1);
  barras->addWidget(BarraSalir);

  auto* lateral = new QVBoxLayout;
  lateral->addWidget(BarraLateral);
  lateral->addWidget(grupoTotal);
  lateral->addStretch(1);

  auto* centro = new QHBoxLayout;
  centro->addWidget(cuadro, 1);
  centro->addLayout(lateral);

  // Room for both columns whole; the side panel takes the rest.
  cuadro->setMinimumWidth(265 + 135 + 2 * cuadro->frameWidth() + 2);
  // With no horizontal scroll bar a column pushed past the edge could not be reached, hence the
  // minimum width above: 265 + 135 = 400 pixels, plus the frame on both sides and 2 spare.
  cuadro->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grupoTotal->setMaximumWidth(100);
  BarraLateral->setMaximumWidth(100);

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(4, 4, 4, 4);
  l->setSpacing(4);
  centro->setSpacing(4);
  l->addLayout(barras);
  l->addLayout(centro, 3);
  l->addWidget(grupoAyuda, 2);

  // Both calls come last because they use controls built above: FijarMarcas needs the list's
  // header, and the help text set by FormCreate must find the size handler already connected so
  // that the box grows to fit it.
  FijarMarcas(MarcaAscendente, SinMarca);
  FormCreate();
}

// The list's model goes with its view, emitting as it goes: no width change then.
TUPanel::~TUPanel() { cuadro->model()->disconnect(this); }

void TUPanel::FormCreate() {
  Ayuda->setHtml(QStringLiteral(
      u"<p><b>Per tal d'omplir un imprès de sol·licitud, cal que efectueu els següents passos:</b></p>"
      u"<p></p>"
      u"<p>1. Crear un imprès de sol·licitud prement la icona \"Nova\" i donant-li un nom que "
      u"no ha de contenir ni punts ni comes o d'altres</p>"
      u"<p>2. Obrir l'imprès de sol·licitud fent doble clic sobre la sol·licitud creada o "
      u"seleccionar-la i prémer obrir</p>"));
}

void TUPanel::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A spontaneous show comes from the window system, for instance when a minimised window is
  // restored. Only a show made by the program reads the folder again.
  if (e->spontaneous()) return;
  ascendente_ = true;
  RefrescarLista();
}

void TUPanel::cuadroChange() {
  // From 14 rows on, the name column gives up 18 pixels (265 to 247), which leaves a vertical
  // scroll bar room beside the date column.
  cuadro->setColumnWidth(kColumnaNombre, cuadro->topLevelItemCount() < 14 ? 265 : 247);
}

// ----- Listing

void BorrarRestosAbandonados() {
  // The exchange XML's side copy, the prints and their work folders, the attachments.
  const QString programa = CarpetaPrograma();
  // The folder names are appended straight to this path, so it has to end with a separator.
  BorrarTemporalesAbandonados(programa);
  BorrarTemporalesAbandonados(programa + QStringLiteral("PDF"));
  const QString temporales = programa + QStringLiteral("java/temporals");
  BorrarTemporalesAbandonados(temporales);
  BorrarCarpetasAbandonadas(temporales);
  // Each application's work folder is cleaned one level deep. The listing also returns links to
  // folders; they are skipped so that the cleaning never deletes files in a place outside the
  // applications folder.
  for (const QFileInfo& fi : QDir(ObtenerRutaSolicitudes()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (!fi.isSymLink()) BorrarTemporalesAbandonados(fi.absoluteFilePath());
}

void TUPanel::RefrescarLista() {
  // Clearing deletes the items and with them the selection: callers take the selected name before
  // they refresh. The immediate repaint shows the empty list while the disk work below runs.
  cuadro->clear();
  cuadro->repaint();

  // What a killed save left behind is never an application: it goes.
  BorrarTemporalesAbandonados(ObtenerRutaSolicitudes());
  BorrarRestosAbandonados();
  // Only the top level: application files inside work folders are attachments, not
  // applications of this list.
  QStringList lista;
  BuscarFicheros(ObtenerRutaSolicitudes(), QStringLiteral("*") + ObtenerExtension(), false, lista);
  // From here on the entries are bare names, the form in which the other operations take an
  // application; RutaFicheroSolicitud turns a name back into its path.
  QuitarRutaYExtension(lista);
  // A file whose name the program would not accept for an application is left out, and the total
  // below, taken after this filter, does not count it.
  lista.removeIf([](const QString& n) { return !NombreSolicitudValido(n); });
  // The first order follows the user's language rules, so "alfa" comes before "Zeta". A click on
  // the header sorts by bytes instead, where "Zeta" comes first.
  std::stable_sort(lista.begin(), lista.end(), [](const QString& a, const QString& b) {
    return QString::localeAwareCompare(a, b) < 0;
  });
  Ltotales->setText(QString::number(lista.size()));

  const QLocale local;
  // The locale's long time without its time zone: the column is 135 pixels wide.
  QString formatoHora = local.timeFormat(QLocale::LongFormat);
  // Removes the zone letters with the blanks and brackets around them: "HH:mm:ss (t)" becomes
  // "HH:mm:ss". Trimming then covers a format that starts with the zone.
  formatoHora.remove(QRegularExpression(QStringLiteral(u"\\s*\\(?t+\\)?")));
  formatoHora = formatoHora.trimmed();
  QList<QTreeWidgetItem*> filas;
  for (const QString& n : lista) {
    auto* fila = new QTreeWidgetItem;
    fila->setText(kColumnaNombre, n);
    const QDateTime t = QFileInfo(RutaFicheroSolicitud(n)).lastModified();
    fila->setText(kColumnaFecha, local.toString(t.date(), QLocale::ShortFormat) + u' ' +
                                     local.toString(t.time(), formatoHora));
    // The real time is kept for sorting. As text, "02/10/24" would come before "15/01/23" although
    // it is the later date.
    fila->setData(kColumnaFecha, kRolFecha, t);
    fila->setTextAlignment(kColumnaFecha, Qt::AlignCenter);
    filas << fila;
  }
  // The rows go in with a single call, in the order of the sorted names, and from then on the list
  // owns them.
  cuadro->addTopLevelItems(filas);
}

int TUPanel::ContarSeleccionadas() const { return int(cuadro->selectedItems().size()); }

// The list allows a single selection, so the first selected item is the only one. The empty string
// stands for no selection, and the commands test for it.
QString TUPanel::Seleccionada() const {
  const auto sel = cuadro->selectedItems();
  return sel.isEmpty() ? QString() : sel.first()->text(kColumnaNombre);
}

QStringList TUPanel::Nombres() const {
  QStringList out;
  for (int i = 0; i < cuadro->topLevelItemCount(); ++i)
    out << cuadro->topLevelItem(i)->text(kColumnaNombre);
  return out;
}

// ----- Sorting

void TUPanel::FijarMarcas(Marca nombre, Marca fecha) {
  // marcas_ is the panel's own record and the header arrow is drawn from it. A header has one
  // arrow, so a name mark takes precedence over a date mark, and section -1 shows no arrow.
  marcas_[0] = nombre;
  marcas_[1] = fecha;
  QHeaderView* cab = cuadro->header();
  if (nombre != SinMarca)
    cab->setSortIndicator(kColumnaNombre,
                          nombre == MarcaAscendente ? Qt::AscendingOrder : Qt::DescendingOrder);
  else if (fecha != SinMarca)
    cab->setSortIndicator(kColumnaFecha,
                          fecha == MarcaAscendente ? Qt::AscendingOrder : Qt::DescendingOrder);
  else
    cab->setSortIndicator(-1, Qt::AscendingOrder);
}

// Reorders the rows by taking them all out, sorting the pointers and putting the same items back.
// Taking an item out hands its ownership to this function without deleting it, so the pointer to
// the selected row stays valid; the selection itself is lost on the way and has to be set again at
// the end.
template <class Menor>
void TUPanel::Ordenar(Menor menor) {
  QTreeWidgetItem* seleccionada = nullptr;
  const auto sel = cuadro->selectedItems();
  if (!sel.isEmpty()) seleccionada = sel.first();
  QList<QTreeWidgetItem*> filas;
  while (cuadro->topLevelItemCount() > 0) filas << cuadro->takeTopLevelItem(0);
  // Stable: rows with equal keys keep their order, as the adjacent swaps did.
  std::stable_sort(filas.begin(), filas.end(), menor);
  cuadro->addTopLevelItems(filas);
  if (seleccionada) {
    seleccionada->setSelected(true);
    cuadro->setCurrentItem(seleccionada);
  }
}

void TUPanel::OrdenarPorNombre(bool ascendente) {
  // The marks are set before the row count is tested, so the arrow follows the click even when
  // there are fewer than two rows to sort.
  FijarMarcas(ascendente ? MarcaAscendente : MarcaDescendente, SinMarca);
  if (cuadro->topLevelItemCount() < 2) return;
  // Byte by byte in the code page: upper-case letters before lower-case ones.
  auto bytes = [](const QTreeWidgetItem* f) { return win1252::encode(f->text(kColumnaNombre)); };
  auto menor = [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    // The bytes are compared as unsigned: "É" is 0xC9 in this code page and must come after "z",
    // 0x7A. As a signed char it would be negative and sort before every plain letter.
    const QByteArray x = bytes(a), y = bytes(b);
    return std::lexicographical_compare(
        x.begin(), x.end(), y.begin(), y.end(),
        [](char p, char q) { return static_cast<unsigned char>(p) < static_cast<unsigned char>(q); });
  };
  if (ascendente)
    Ordenar(menor);
  else
    Ordenar([&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return menor(b, a); });
}

// Ascending puts the oldest change first. Descending swaps the arguments rather than negating the
// result, because a negated "less" would call equal dates smaller than each other, which a sort
// does not allow.
void TUPanel::OrdenarPorFecha(bool ascendente) {
  FijarMarcas(SinMarca, ascendente ? MarcaAscendente : MarcaDescendente);
  if (cuadro->topLevelItemCount() < 2) return;
  auto fecha = [](const QTreeWidgetItem* f) { return f->data(kColumnaFecha, kRolFecha).toDateTime(); };
  if (ascendente)
    Ordenar([&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return fecha(a) < fecha(b); });
  else
    Ordenar([&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return fecha(b) < fecha(a); });
}

// A click on an unmarked column sorts it ascending; a click on the marked one reverses the last
// direction. On a new panel the name is marked ascending, so a click on the name sorts descending,
// a click on the date then ascending, and a second click on the date descending.
void TUPanel::cuadroColumnClick(int columna) {
  const int c = columna == kColumnaNombre ? 0 : 1;
  const bool direccion = marcas_[c] == SinMarca ? true : !ascendente_;
  ascendente_ = direccion;
  if (c == 0)
    OrdenarPorNombre(direccion);
  else
    OrdenarPorFecha(direccion);
}

// ----- Opening

void TUPanel::ObrirExecute() {
  // Starting as accepted lets two cases skip the checks and reach the final test: nothing
  // selected, and an application whose window is already open. There the list closes if some
  // application window exists; otherwise the user is told to select one.
  int ultimo = kCabeceraAceptada;
  try {
    const QString n = Seleccionada();
    if (!n.isEmpty() && !BuscarVentanaSolicitud(n)) {
      // Replaced by a link or a special file since the list was read.
      if (const QString m = MotivoFicheroSolicitudNoNormal(n); !m.isEmpty()) {
        Informar(this, m);
        RefrescarLista();
        return;
      }
      // The header is checked before opening. A foreign file or one of an earlier version gets its
      // own message, and the list stays open and is read again, since only the accepted value
      // reaches accept().
      ultimo = ComprobarCabeceraSolicitud(n);
      if (ultimo == kCabeceraAceptada) {
        AbrirSolicitud(n);
      } else if (ultimo == kCabeceraAjena) {
        Informar(this, kAjena);
        RefrescarLista();
      } else {
        Informar(this, QStringLiteral(u"Esta sol·licitud pertany a una versió anterior de l'aplicació"));
        RefrescarLista();
      }
    }
    if (ultimo == kCabeceraAceptada) {
      if (VentanasSolicitud().isEmpty())
        Informar(this, QStringLiteral(u"Ha de seleccionar una sol·licitud per poder-la obrir."));
      else
        accept();
    }
  } catch (...) {
    // Whatever opening throws ends here, because Qt does not support exceptions that leave a slot.
    // The list stays open.
    Informar(this, QStringLiteral(u"No s'ha pogut obrir el fitxer. Comprovi que el fitxer existeix "
                                  u"i té permisos d'accés."));
  }
}

void TUPanel::SalirExecute() { close(); }

// ----- New and delete

void TUPanel::NovaExecute() {
  {
    // The list is read again even when the dialog is cancelled.
    TNsolicitud d(this);
    EjecutarModal(d);
  }
  RefrescarLista();
}

void TUPanel::EliminarExecute() {
  if (ContarSeleccionadas() == 0) {
    Informar(this, kSeleccionar);
    return;
  }
  if (!Preguntar(this, QStringLiteral(u"Està segur que vol eliminar les sol·licituds seleccionades?")))
    return;
  if (!EliminarSeleccionadas())
    Informar(this, QStringLiteral(u"Alguna de les sol·licituds no han estat esborrades. Comprovi que "
                                  u"existeix el fitxer o té permisos d'accés."));
}

// True means only that there is no failure left for the caller to report: it is also the answer
// when nothing is selected and when an open window prevents the deletion, which is explained right
// here.
bool TUPanel::EliminarSeleccionadas() {
  const QString n = Seleccionada();
  if (n.isEmpty()) return true;
  if (BuscarVentanaSolicitud(n)) {
    Informar(this, QStringLiteral(u"No es pot eliminar una sol·licitud mentre estigui oberta."));
    return true;
  }
  const bool hecha = EliminarSolicitud(n).Hecha();
  RefrescarLista();
  return hecha;
}

// ----- Duplicate and rename

void TUPanel::DuplicarExecute() {
  const QString n = Seleccionada();
  if (n.isEmpty()) {
    Informar(this, kSeleccionar);
    return;
  }
  const TResultadoOperacion r = DuplicarSolicitud(n);
  if (!r.Hecha()) Informar(this, r.mensaje);
  // A refused file may have changed meanwhile; a failed copy leaves the list as it was.
  if (!r.Fallida()) RefrescarLista();
}

void TUPanel::RenombrarExecute() {
  const QString n = Seleccionada();
  if (n.isEmpty()) {
    Informar(this, kSeleccionar);
    return;
  }
  // Tested before asking for a new name, so the user does not type one for a file that cannot be
  // renamed. A refusal ends here; a failure skips the dialog and is shown at the end, after the
  // refresh.
  TResultadoOperacion r = ComprobarRenombrable(n);
  if (r.Rechazada()) {
    Informar(this, r.mensaje);
    RefrescarLista();
    return;
  }
  if (r.Hecha()) {
    TFRenombre d(this);
    d.FijarNombreAnterior(n);
    EjecutarModal(d);
    if (!d.Aceptado()) {
      RefrescarLista();
      return;
    }
    const QString m = d.nombre->text();
    r = RenombrarSolicitud(n, m);
    // Windows open on the renamed application must take the new name too, or they would go on
    // working under one that no longer exists.
    if (r.Hecha())
      for (TFSolicitud* v : VentanasSolicitud())
        if (v->NombreDocumento() == n) {
          v->FijarNombreDocumento(m);
          v->setWindowTitle(QStringLiteral(u"Sol·licitud-") + m);
        }
  }
  RefrescarLista();
  if (!r.Hecha()) Informar(this, r.mensaje);
}

// ----- Import

bool TUPanel::NombreDestinoImportacion(const QString& base, QString& destino, bool& detener) {
  // Asks for another name and leaves it in destino. False means the user cancelled, which skips
  // this file alone.
  auto pedir = [this, &destino] {
    TForm4 d(this);
    EjecutarModal(d);
    if (d.Cancelado()) return false;
    destino = d.Edit1->text();
    return true;
  };
  destino = base;
  // Every newly typed name passes through all the tests again from the top. If "Alfa" exists and
  // the user declines to overwrite it and types "Beta", then "Beta" is checked for validity, an
  // open window and an existing file before it is returned.
  for (;;) {
    if (const QString motivo = MotivoNombreNoValido(destino); !motivo.isEmpty()) {
      Informar(this, motivo);
      if (!pedir()) return false;
      continue;
    }
    // An open window keeps its own copy and would write it back over the import.
    if (BuscarVentanaSolicitud(destino)) {
      Informar(this, QStringLiteral(u"No es pot sobreescriure una sol·licitud mentre estigui oberta."));
      // This is the only exit that stops the whole import; the other false returns skip just the
      // current file.
      detener = true;
      return false;
    }
    if (ExisteEntrada(RutaFicheroSolicitud(destino))) {
      if (Preguntar(this, QStringLiteral(u"Ja hi ha una sol·licitud amb el nom '") + destino +
                              QStringLiteral(u"'. Desitja sobreescriure-la?")))
        return true;
      if (!pedir()) return false;
      continue;
    }
    return true;
  }
}

void TUPanel::ImportarExecute() {
  if (const TResultadoOperacion r = ImportarFicheros(); r.Fallida()) Informar(this, r.mensaje);
}

TResultadoOperacion TUPanel::ImportarFicheros() {
  TPeticionFicheros p;
  p.modo = TPeticionFicheros::AbrirVarios;
  p.titulo = QStringLiteral("Importar");
  p.carpeta = CarpetaPrograma();
  // Both cases are listed because export writes the extension in capitals, and some file systems
  // tell "*.kst" from "*.KST".
  p.filtro = QStringLiteral("Fitxers KESTA (*%1 *%2)").arg(ObtenerExtension(), ObtenerExtension().toUpper());
  const QStringList ficheros = ElegirFicheros(this, p);
  if (ficheros.isEmpty()) return {};

  TResultadoOperacion resultado;
  for (const QString& f : ficheros) {
    // The source is checked before any question about its target name.
    TResultadoOperacion r = ComprobarImportable(f);
    if (r.Hecha()) {
      const QString nombreFichero = QFileInfo(f).fileName();
      // Only the last extension is cut: "a.b.kst" proposes "a.b", which must then pass the name
      // test.
      const qsizetype punto = nombreFichero.lastIndexOf(u'.');
      const QString base = punto >= 0 ? nombreFichero.left(punto) : nombreFichero;
      QString t;
      bool detener = false;
      if (!NombreDestinoImportacion(base, t, detener)) {
        if (detener) break;
        continue;
      }
      r = ImportarSolicitud(f, t);
    }
    // A refusal is shown at once and a failure is handed to the caller; either one ends the loop.
    // Files imported before it stay, and the refresh below brings them into the list.
    if (r.Rechazada()) {
      Informar(this, r.mensaje);
      break;
    }
    if (r.Fallida()) {
      // The caller shows it once the list is up to date.
      resultado = r;
      break;
    }
  }
  RefrescarLista();
  return resultado;
}

// ----- Export

void TUPanel::ExportarExecute() {
  if (ContarSeleccionadas() == 0) {
    Informar(this, kSeleccionar);
    return;
  }
  if (const TResultadoOperacion r = ExportarFicheros(); r.Fallida()) Informar(this, r.mensaje);
}

TResultadoOperacion TUPanel::ExportarSeleccionada(const QString& nombre, const QString& fichero,
                                                  const QString& carpeta) {
  return ExportarSolicitud(nombre, fichero, carpeta, [this](const QString& destino) {
    return Preguntar(this, QStringLiteral(u"La carpeta ") + QDir::toNativeSeparators(destino) +
                               QStringLiteral(u" ja existeix. Desitja substituir-la?"));
  });
}

TResultadoOperacion TUPanel::ExportarFicheros() {
  TSelDir sel(this);
  EjecutarModal(sel);
  if (!sel.Aceptado()) return {};
  // One slash is guaranteed at the end, also for a root folder, whose path may already finish with
  // it, so that the name can simply be appended.
  QString r = SinBarraFinal(QDir::fromNativeSeparators(sel.Ruta->text()));
  if (!r.endsWith(u'/')) r += u'/';
  const QString x = ObtenerExtension().toUpper();

  // Its refusal is shown before any question about the files standing there.
  auto permitido = [this](const QString& fichero, const QString& carpeta) {
    const TResultadoOperacion r = ComprobarDestinoExportacion(fichero, carpeta);
    if (!r.Hecha()) Informar(this, r.mensaje);
    return r.Hecha();
  };

  const QString n = Seleccionada();
  // Tested here as well because this public method can be called without passing through
  // ExportarExecute. An empty result counts as done, so the caller shows nothing.
  if (n.isEmpty()) return {};
  // With the folder "D:/out" and the application "Alfa", the file is "D:/out/Alfa.KST" and the
  // work folder "D:/out/Alfa".
  const QString fichero = r + n + x;
  const QString carpeta = r + n;
  if (!permitido(fichero, carpeta)) return {};
  TResultadoOperacion hecho;
  if (!ExisteEntrada(fichero) ||
      Preguntar(this, QDir::toNativeSeparators(fichero) +
                          QStringLiteral(u" ja existeix. Desitja sobreescriure'l?"))) {
    hecho = ExportarSeleccionada(n, fichero, carpeta);
  } else {
    // Declining to overwrite does not cancel the export: the user may choose another file, and
    // only leaving that dialog without a choice ends it.
    TPeticionFicheros p;
    p.modo = TPeticionFicheros::Guardar;
    p.titulo = QStringLiteral("Exportar");
    p.carpeta = r;
    p.filtro = QStringLiteral("Fitxers KESTA (*%1)").arg(x);
    p.sufijo = x.mid(1);
    const QStringList triats = ElegirFicheros(this, p);
    if (triats.isEmpty()) return {};
    const QString s = QFileInfo(triats.first()).absoluteFilePath();
    // The file takes the upper-case extension; the work folder the name without it,
    // never the file's own path.
    const QFileInfo fs(s);
    // "Beta.kst" gives the base "Beta", hence the file "Beta.KST" and the folder "Beta". A dot in
    // first position is not taken as an extension: cutting there would leave an empty name, and
    // the base would be the chosen folder itself.
    const qsizetype punto = fs.fileName().lastIndexOf(u'.');
    const QString base =
        fs.absolutePath() + u'/' + (punto > 0 ? fs.fileName().left(punto) : fs.fileName());
    const QString otroFichero = base + x;
    // The new destination has not been checked yet; the earlier test covered only the first one.
    if (!permitido(otroFichero, base)) return {};
    // The dialog asked about the name it was given; ask again for the one written.
    if (otroFichero != s && ExisteEntrada(otroFichero) &&
        !Preguntar(this, QDir::toNativeSeparators(otroFichero) +
                             QStringLiteral(u" ja existeix. Desitja sobreescriure'l?")))
      return {};
    hecho = ExportarSeleccionada(n, otroFichero, base);
  }
  // Refusals are shown here and failures by ExportarExecute, so neither message appears twice.
  if (hecho.Rechazada()) Informar(this, hecho.mensaje);
  return hecho;
}

}  // namespace vorda
