/*
 * Keeps the list of problems in a four-column grid, of which the user sees the first column, and
 * leads from a row to the control it is about. Callers empty the list and then add rows;
 * AgregarFila writes the cells and keeps the control itself in objetivos_, a vector as long as the
 * grid has rows. IrAError reads both back, opens the application and moves to the control. The
 * constructor registers the panel as the program's error list and the destructor withdraws it.
 * Changes of rows or width end in AjustarFilas, which recomputes heights and stripes.
 */
#include "shell/UFErrores.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QTableWidget>
#include <QTextDocument>
#include <cmath>

#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "shell/document/UFSolicitud.h"
#include "foundation/UTexto.h"

namespace vorda {

THintConFont::THintConFont(QWidget* padre)
    : QLabel(padre, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("HintConFont"));
  QFont f(QStringLiteral("Arial"), 10);
  f.setItalic(true);
  setFont(f);
  setAutoFillBackground(true);
  setMargin(2);
  setFrameShape(QFrame::Box);
  temporizador_.setSingleShot(true);
  connect(&temporizador_, &QTimer::timeout, this, &QWidget::hide);
}

void THintConFont::Mostrar(const QString& texto, const QPoint& global, const QColor& color, int ms) {
  QPalette p = palette();
  p.setColor(QPalette::Window, color);
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  setText(texto);
  adjustSize();
  move(global);
  show();
  // Starting a running timer begins its count again, so a hint shown twice stays for the full time
  // of the second call.
  temporizador_.start(ms);
}

// ---------------------------------------------------------------------------------------

namespace {
const QColor kColorPar(0xFF, 0xFB, 0xF0);  // 0x00F0FBFF
}

TFErrores::TFErrores(QWidget* owner) : TDockableForm(owner) {
  setObjectName(QStringLiteral("FErrores"));
  setWindowTitle(QStringLiteral("Errors"));
  UpdateCaptionPanel();
  resize(487, 228);

  grid_ = new QTableWidget(1, 4, this);
  grid_->setObjectName(QStringLiteral("grid"));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionsMovable(true);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Row heights are multiples of kAltoLinea (15); the low minimum keeps the style's own section
  // minimum from overriding them.
  grid_->verticalHeader()->setMinimumSectionSize(1);
  grid_->verticalHeader()->setDefaultSectionSize(20);
  grid_->setColumnWidth(0, 471);
  for (int c = 1; c <= 3; ++c) grid_->setColumnHidden(c, true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setWordWrap(true);
  grid_->setShowGrid(true);
  QFont f(QStringLiteral("Courier New"), 8);
  f.setBold(true);
  grid_->setFont(f);
  grid_->viewport()->setCursor(Qt::PointingHandCursor);
  // Tool tip events of a scroll area arrive at its viewport, so the filter sits there and not on
  // the table.
  grid_->viewport()->installEventFilter(this);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) {
    grid_->setCurrentCell(fila, 0);
    gridDblClick();
  });
  setWidget(grid_);
  objetivos_.resize(1);
  // Floating, the list stays above the application windows.
  connect(this, &QDockWidget::topLevelChanged, this, [this](bool flotando) { SobrePuesta(flotando); });
  // topLevelChanged reports changes only, so the state the panel starts in is applied by hand.
  SobrePuesta(isFloating());
  FijarListaErrores(this);
}

TFErrores::~TFErrores() {
  // Another panel may have registered itself since; its registration is left alone.
  if (ListaErrores() == this) FijarListaErrores(nullptr);
}

void TFErrores::SobrePuesta(bool flotando) {
  // Changing a window flag hides the window, so nothing is touched when the flag already fits, and
  // a panel that was visible is shown again afterwards.
  if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == flotando) return;
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, flotando);
  if (visible) show();
}

QString TFErrores::Marcador() const {
  return idioma_ == QLatin1String("es") ? QStringLiteral("-Solicitud: ")
                                         : QStringLiteral("-Sol·licitud: ");
}

bool TFErrores::TieneErrores() const { return !Celda(0, kColTexto).isEmpty(); }

int TFErrores::NumeroFilas() const { return grid_->rowCount(); }

QString TFErrores::Celda(int fila, int columna) const {
  const QTableWidgetItem* i = grid_->item(fila, columna);
  return i ? i->text() : QString();
}

void TFErrores::AgregarError(const QString& documento, const QString& mensaje, QWidget* control,
                             int fila) {
  AgregarFila(documento, mensaje, control ? control->objectName() : QString(), control, fila);
}

void TFErrores::AgregarError(const QString& documento, const QString& mensaje,
                             const QString& control, int fila) {
  AgregarFila(documento, mensaje, control, nullptr, fila);
}

// Adds one row at index r. The empty list already has one blank row, which is reused: the first
// error goes to r = 0 with the row count still 1, and the next finds one full row, so r = 1 and
// the count becomes 2.
void TFErrores::AgregarFila(const QString& documento, const QString& mensaje,
                            const QString& control, QWidget* objetivo, int fila) {
  int r = 0;
  if (!(grid_->rowCount() == 1 && !TieneErrores())) {
    r = grid_->rowCount();
    grid_->setRowCount(r + 1);
  }
  // Must follow the row count, or objetivos_[r] below would lie outside the vector.
  objetivos_.resize(grid_->rowCount());
  auto poner = [this, r](int c, const QString& t) {
    auto* i = new QTableWidgetItem(t);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The table takes ownership of the item and deletes the one it replaces.
    grid_->setItem(r, c, i);
  };
  // The marker follows the language set at this moment. ExtraerNombreSolicitud looks for the
  // marker of the current language, so it finds nothing in rows added under the other one.
  poner(kColTexto, QStringLiteral("[Error] ") + mensaje + Marcador() + documento);
  poner(kColControl, control);
  poner(kColFila, QString::number(fila));
  poner(kColDocumento, documento);
  objetivos_[r] = objetivo;
  AjustarFilas();
}

void TFErrores::VaciarRejilla() {
  for (int r = 0; r < grid_->rowCount(); ++r)
    for (int c = 0; c < grid_->columnCount(); ++c) delete grid_->takeItem(r, c);
  grid_->setRowCount(1);
  // Clears the entry of row 0, which survives the resize; the resize alone would leave the old
  // control attached to the blank row.
  objetivos_.fill(nullptr);
  objetivos_.resize(1);
  AjustarFilas();
}

// A character is taken as 7.2 pixels wide and 25 pixels are set aside. With a grid 487 wide, 462 /
// 7.2 = 64.17, so n = 64 and the text is wrapped at 65 columns.
int TFErrores::CalcularLineas(int fila) const {
  const int n = int(std::floor((grid_->width() - 25) / 7.2));
  QString texto = Celda(fila, kColTexto);
  // Quotation marks would keep a quoted passage from breaking.
  texto.replace(QLatin1Char('\''), QLatin1Char('#')).replace(QLatin1Char('"'), QLatin1Char('#'));
  return LineasEnvueltas(texto, n + 1);
}

// Gives each row 15 pixels per wrapped line (three lines make 45) and its stripe by index. It also
// fills missing cells with empty items, because a cell without an item has nothing to carry the
// background.
void TFErrores::AjustarFilas() {
  for (int r = 0; r < grid_->rowCount(); ++r) {
    grid_->setRowHeight(r, kAltoLinea * CalcularLineas(r));
    const QColor color = r % 2 == 0 ? kColorPar : QColor(Qt::white);
    for (int c = 0; c < grid_->columnCount(); ++c) {
      QTableWidgetItem* i = grid_->item(r, c);
      if (!i) {
        i = new QTableWidgetItem();
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid_->setItem(r, c, i);
      }
      i->setBackground(color);
    }
  }
}

// For "[Error] X-Sol·licitud: Y" in "cat" the result is "Y"; without a marker it is empty. For a
// language other than the two, the result is a notice text and not a name.
QString TFErrores::ExtraerNombreSolicitud(const QString& texto) const {
  QString marcador;
  if (idioma_ == QLatin1String("cat"))
    marcador = QStringLiteral("-Sol·licitud: ");
  else if (idioma_ == QLatin1String("es"))
    marcador = QStringLiteral("-Solicitud: ");
  else
    return QStringLiteral("Idioma no válido");
  const qsizetype p = texto.indexOf(marcador);
  return p < 0 ? QString() : texto.mid(p + marcador.size());
}

void TFErrores::FormResize() {
  // Narrow panels keep the last column width; the row heights are recomputed in either case.
  if (width() > 300) grid_->setColumnWidth(0, grid_->width() - 25);
  AjustarFilas();
  grid_->viewport()->update();
}

void TFErrores::resizeEvent(QResizeEvent* e) {
  TDockableForm::resizeEvent(e);
  FormResize();
}

void TFErrores::gridDblClick() {
  const int fila = grid_->currentRow();
  if (fila >= 0) IrAError(fila);
}

void TFErrores::IrAError(int fila) {
  // The blank row of an empty list is a valid index, hence the extra test for errors.
  if (!TieneErrores() || fila < 0 || fila >= grid_->rowCount()) return;
  // The name kept with the row: a message may itself hold the marker.
  // Everything is read first: loading an application may clear the list.
  const QString documento = Celda(fila, kColDocumento);
  const QString control = Celda(fila, kColControl);
  bool ok = false;
  const int filaRejilla = Celda(fila, kColFila).toInt(&ok);
  QWidget* objetivo = objetivos_.value(fila);
  TFSolicitud* ventana = nullptr;
  try {
    ventana = AbrirSolicitud(documento);
  } catch (const std::exception&) {
    MensajeInformacion(this, QString(),
                       QStringLiteral("No s'ha pogut obrir el fitxer. Comprovi que el fitxer "
                                      "existeix i té permisos d'accés."));
    return;
  }
  if (!ventana) return;

  // The row's own control while it lives in that window; else the control by name.
  if (objetivo && !ventana->isAncestorOf(objetivo)) objetivo = nullptr;
  if (objetivo)
    ventana->IrAControl(objetivo);
  else
    ventana->IrAControlPorNombre(control);

  // The control has been reached by now; what follows concerns only errors with a grid row.
  if (!ok || filaRejilla == -1) return;
  QObject* hallado = objetivo;
  if (!hallado) {
    // A component that owns others (a frame) is searched inside and its own name is not compared;
    // the rest are compared by name. The first match ends the search.
    for (QObject* c : ventana->Componentes().Lista()) {
      if (TPropietarioComponentes* p = PropietarioDe(c)) {
        if ((hallado = p->Componentes().Buscar(control))) break;
      } else if (c->objectName() == control) {
        hallado = c;
        break;
      }
    }
  }
  if (auto* g = qobject_cast<TStringAlignGrid*>(hallado)) {
    // The row is set first, so that currentIndex below already points at it. The clicked signal
    // then makes the grid's listeners react as they would to the mouse.
    g->setRow(filaRejilla);
    const QModelIndex i = g->currentIndex();
    if (i.isValid()) {
      g->scrollTo(i);
      emit g->clicked(i);
    }
  }
}

QString TFErrores::HtmlLista() const {
  QString html = QStringLiteral(
      "<html><head><meta charset=\"utf-8\"></head><body>"
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
  for (int r = 0; r < grid_->rowCount(); ++r)
    html += QStringLiteral("<tr><td>") + Celda(r, kColTexto).toHtmlEscaped() +
            QStringLiteral("</td></tr>");
  html += QStringLiteral("</table></body></html>");
  return html;
}

bool TFErrores::ImprimirLista(QPrinter& impresora) {
  try {
    QPrintDialog dialogo(&impresora, this);
    // A cancelled dialog gives false, the same result as a failed print.
    if (EjecutarModal(dialogo) != QDialog::Accepted) return false;
    QTextDocument documento;
    documento.setHtml(HtmlLista());
    documento.print(&impresora);
    return true;
  } catch (...) {
    return false;
  }
}

void TFErrores::Imprimir1Click() {
  QPrinter impresora(QPrinter::HighResolution);
  ImprimirLista(impresora);
}

bool TFErrores::eventFilter(QObject* obj, QEvent* ev) {
  if (obj == grid_->viewport() && ev->type() == QEvent::ToolTip) {
    auto* he = static_cast<QHelpEvent*>(ev);
    // The event's position is in viewport coordinates, which is what rowAt expects; it gives -1
    // below the last row.
    const int fila = grid_->rowAt(he->pos().y());
    if (fila >= 0 && !Celda(fila, kColTexto).isEmpty()) {
      if (!hint_) hint_ = new THintConFont(this);
      hint_->Mostrar(idioma_ == QLatin1String("es")
                         ? QStringLiteral("Haga doble click para ir al error.")
                         : QStringLiteral("Faci doble click per anar a l'error."),
                     he->globalPos() + QPoint(10, 20), QColor(0xFF, 0xFF, 0x00), 150000);
    } else if (hint_) {
      hint_->hide();
    }
    // Consumed even when no hint is shown, so the table never puts up its own tool tip.
    return true;
  }
  return TDockableForm::eventFilter(obj, ev);
}

}  // namespace vorda
