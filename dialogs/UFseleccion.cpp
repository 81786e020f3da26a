/*
 * Fills a modal pick list from an XML selection document and hands back the texts of the chosen
 * row's export columns. The load functions end in Cargar, which rebuilds columns, button texts,
 * search bar, rows and colours, so it can run again on the same dialog. Buscar, ElegirBusqueda and
 * UbicarValor move the current row through IrAFila; TomarFila copies a row into resultado and
 * raises aceptado. Row 0 of StringGrid1 is the header and data rows run from 1 to filasDatos_.
 * Callers must look at aceptado before resultado, since cancelling leaves earlier texts in place.
 */
#include "dialogs/UFseleccion.h"

#include <QAction>
#include <QDomDocument>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include "dialogs/UListas.h"
#include "dialogs/URejillaListas.h"
#include "dialogs/UXMLseleccion.h"
#include "foundation/UCodepage.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"

namespace vorda {

namespace {

constexpr int kAltoBusqueda = 41;
constexpr int kAltoBotones = 45;
constexpr int kAnchoBusqueda = 200;

// Texts handed to the dialog are the program's 8-bit texts.
QString Ocho(const QString& t) { return win1252::decode(win1252::encode(t)); }

}  // namespace

TFseleccion::TFseleccion(QWidget* owner)
    : TDialogoBusqueda(owner, QStringLiteral("Fseleccion"), QString()) {
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  Panel1 = PonerMargenSuperior(kAltoBusqueda);
  Label1 = new QLabel(Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  abuscar = new TPBEditEx(Panel1);
  abuscar->setObjectName(QStringLiteral("abuscar"));
  abuscar->setMaxLength(52);
  abuscar->resize(kAnchoBusqueda, 21);
  a1 = new QRadioButton(QStringLiteral("Per codi"), Panel1);
  a1->setObjectName(QStringLiteral("a1"));
  a1->setChecked(true);
  a2 = new QRadioButton(QStringLiteral("Per activitat"), Panel1);
  a2->setObjectName(QStringLiteral("a2"));

  PonerRejilla(1, 2);
  StringGrid1->setFont(QFont(QStringLiteral("Arial")));
  StringGrid1->setRowHeights(0, 18);
  StringGrid1->setRowHeights(1, 18);

  PanelBotones = new QWidget(this);
  PanelBotones->setObjectName(QStringLiteral("Panel2"));
  PanelBotones->setFixedHeight(kAltoBotones);
  FijarAcciones(AccionLista(this, QStringLiteral("&Accepta"), "aceptar"),
                AccionLista(this, QStringLiteral("&Cancel·la"), "cancelar"));
  BarraAceptar = BarraAcciones(PanelBotones, "ActionToolBar1", {aceptar});
  BarraCancelar = BarraAcciones(PanelBotones, "ActionToolBar2", {cancelar});
  Columna()->addWidget(PanelBotones);

  connect(aceptar, &QAction::triggered, this, &TFseleccion::aceptarExecute);
  connect(cancelar, &QAction::triggered, this, &TFseleccion::cancelarExecute);
  connect(abuscar, &TPBEdit::alCambiar, this, [this] { Buscar(); });
  connect(a1, &QRadioButton::clicked, this, [this] { ElegirBusqueda(0); });
  connect(a2, &QRadioButton::clicked, this, [this] { ElegirBusqueda(1); });
  RejillaTrasDe(abuscar);

  StringGrid1->setDibujoCelda([this](QPainter& p, int col, int fila, const QRect& r,
                                     const EstadoCelda& e) {
    const QString texto = StringGrid1->Cells(col, fila);
    if (e.fija) {
      p.fillRect(r, ColorCaraBoton());
      p.setPen(Qt::gray);
      p.drawRect(r.adjusted(0, 0, -1, -1));
      EscribirCelda(p, r, texto, StringGrid1->font(), 3, 2, false);
      return true;
    }
    const QColor fondo = e.seleccionada ? StringGrid1->palette().color(QPalette::Highlight) : ColorFila(fila);
    p.fillRect(r, fondo);
    // A run of equal first-column values shows only its first occurrence.
    if (col == 0 && fila > 1 && texto == StringGrid1->Cells(0, fila - 1)) return true;
    p.setFont(StringGrid1->font());
    p.setPen(e.seleccionada ? StringGrid1->palette().color(QPalette::HighlightedText) : QColor(Qt::black));
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texto);
    return true;
  });

  Panel1->hide();
  resize(400, 500);
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TFseleccion::cargarDatosXML(const QString& ruta) {
  try {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
      throw seleccion::ErrorSeleccion(
          QStringLiteral("No s'ha pogut obrir la llista de selecció %1.").arg(ruta).toStdString());
    Cargar(seleccion::LeerDocumentoSeleccion(f.readAll()));
  } catch (const std::exception& e) {
    MostrarMensaje(this, QMessageBox::NoIcon, QString(), QString::fromUtf8(e.what()));
  }
}

void TFseleccion::cargarDocumento(const QByteArray& documento) {
  try {
    Cargar(seleccion::LeerDocumentoSeleccion(documento));
  } catch (const std::exception& e) {
    MostrarMensaje(this, QMessageBox::NoIcon, QString(), QString::fromUtf8(e.what()));
  }
}

void TFseleccion::cargarLista(const QString& nombre) {
  cargarDocumento(LeerListadoCifrado(nombre + QStringLiteral(".bd")));
}

// Getform runs before anything is changed, so a document it rejects by throwing leaves the
// previous list intact. From there on the contents are overwritten in order: columns, texts,
// layout, rows, colours.
void TFseleccion::Cargar(const QDomDocument& doc) {
  const seleccion::TXMLFormType form = seleccion::Getform(doc);
  StringGrid1->setUpdatesEnabled(false);
  // The destructor turns repainting back on however the function is left, an exception included;
  // without it a failed load would leave the grid frozen.
  struct Redibujar {
    TStringAlignGrid* g;
    ~Redibujar() {
      g->setUpdatesEnabled(true);
      g->viewport()->update();
    }
  } redibujar{StringGrid1};

  const seleccion::TXMLConfigType config = form.Config();
  const seleccion::TXMLColumnasType columnas = config.Columnas();
  const int ncol = columnas.Count();
  StringGrid1->setColCount(qMax(1, ncol));
  columnasExportacion.clear();
  resultado.clear();
  columnasBusqueda.clear();
  Panel1->hide();
  setWindowTitle(Ocho(config.Caption()));

  int suma = 0;
  for (int i = 0; i < ncol; ++i) {
    const seleccion::TXMLColumnaType c = columnas.Columna(i);
    StringGrid1->setCells(i, 0, Ocho(c.Nombre()));
    // Any text but N or n, an empty one included, hides the column by giving it zero width. It
    // keeps its index and cells, so it can still be exported or searched, and it adds nothing to
    // the dialog's width.
    if (c.Oculto().toUpper() != QLatin1String("N")) {
      StringGrid1->setColWidths(i, 0);
    } else {
      const int ancho = c.Ancho();
      StringGrid1->setColWidths(i, ancho);
      suma += ancho;
    }
    // One empty slot is added to resultado for each export column, so TomarFila can assign by
    // position and the two lists keep the same length.
    if (c.Exportacion().toUpper() == QLatin1String("S")) {
      columnasExportacion.append(i);
      resultado.append(QString());
    }
    if (c.Busqueda().toUpper() == QLatin1String("S")) columnasBusqueda.append(i);
  }

  const QString idioma = config.Idioma();
  if (idioma == QLatin1String("es")) {
    aceptar->setText(QStringLiteral("&Aceptar"));
    cancelar->setText(QStringLiteral("&Cancelar"));
  } else if (idioma == QLatin1String("cat")) {
    aceptar->setText(QStringLiteral("&Accepta"));
    cancelar->setText(QStringLiteral("&Cancel·la"));
  }
  BarraAceptar->adjustSize();
  BarraCancelar->adjustSize();

  const int ancho = suma + 25;
  resize(ancho, height());
  // Widths of 201 and over get a fortieth as separation: visible columns adding up to 375 give a
  // dialog 400 wide and sep_ 10. The resize above may already have placed the buttons with the old
  // sep_, hence the explicit call below.
  sep_ = ancho < 201 ? -5 : ancho / 40;
  ColocarBotones();

  if (!columnasBusqueda.isEmpty()) {
    const QString cab1 = StringGrid1->Cells(columnasBusqueda.at(0), 0);
    if (columnasBusqueda.size() == 1) {
      a1->hide();
      a2->hide();
    } else {
      const QString cab2 = StringGrid1->Cells(columnasBusqueda.at(1), 0);
      const QString por = idioma == QLatin1String("es")    ? QStringLiteral("Por ")
                          : idioma == QLatin1String("cat") ? QStringLiteral("Per ")
                                                            : QString();
      a1->setText(por.isEmpty() ? QString() : por + cab1);
      a2->setText(por.isEmpty() ? QString() : por + cab2);
      a1->show();
      a2->show();
    }
    Label1->setText(cab1 + u':');
    Panel1->show();
    ColocarBusqueda();
  }
  busquedaActiva_ = 0;

  const seleccion::TXMLDatosType datos = form.Datos();
  filasDatos_ = datos.Count();
  StringGrid1->setRowCount(filasDatos_ + 1);
  // Cells are blanked first because a row of the document may have fewer cells than the grid has
  // columns, and text of an earlier list would show through.
  for (int f = 1; f < StringGrid1->RowCount(); ++f)
    for (int c = 0; c <= ncol; ++c) StringGrid1->setCells(c, f, QString());
  for (int r = 0; r < filasDatos_; ++r) {
    const seleccion::TXMLFilaType fila = datos.Fila(r);
    const int n = fila.Count();
    for (int k = 0; k < n; ++k) StringGrid1->setCells(k, r + 1, Ocho(fila.Col(k)));
    StringGrid1->setRowHeights(r + 1, 18);
  }
  // The grid keeps a blank row when it has no data: a list without rows shows the header only.
  StringGrid1->setRowHidden(0, filasDatos_ == 0);

  colores_.clear();
  const bool rayas = config.Duplicados().toUpper() == QLatin1String("S");
  // With Duplicados S the rows alternate, row 1 white and row 2 pale. Otherwise a row is pale when
  // its first cell differs from the one above, so A, A, B under another title gives pale, white,
  // pale and marks where each group begins. Row 1 is compared with the header.
  for (int f = 1; f <= filasDatos_; ++f) {
    bool palida;
    if (rayas)
      palida = f % 2 == 0;
    else
      palida = StringGrid1->Cells(0, f) != StringGrid1->Cells(0, f - 1);
    colores_.append(palida ? kColorFilaPalida : QColor(Qt::white));
  }
}

QColor TFseleccion::ColorFila(int fila) const {
  if (fila < 1 || fila > colores_.size()) return Qt::white;
  return colores_.at(fila - 1);
}

void TFseleccion::Rayar() {
  for (int f = 1; f <= colores_.size(); ++f)
    colores_[f - 1] = f % 2 == 0 ? kColorFilaPalida : QColor(Qt::white);
  StringGrid1->viewport()->update();
}

// Sets the bars on either side of the panel's centre, hueco pixels from it. With a panel 400 wide
// and sep_ 10, medio is 200 and hueco 14, so the accept bar ends at 186 and the cancel bar starts
// at 214.
void TFseleccion::ColocarBotones() {
  const int medio = PanelBotones->width() / 2;
  const int hueco = sep_ + 4;
  const int alto = BarraAceptar->sizeHint().height();
  const int y = (kAltoBotones - alto) / 2;
  const int wa = BarraAceptar->sizeHint().width();
  BarraAceptar->setGeometry(medio - hueco - wa, y, wa, alto);
  BarraCancelar->setGeometry(medio + hueco, y, BarraCancelar->sizeHint().width(), alto);
}

// Centres label, edit and, with two search columns, both radio buttons as one row. With a label of
// 40 and captions giving w1 80 and w2 90, total is 40+4+200+8+80+4+90 = 426; in a panel of 500 the
// label starts at 37, the edit at 81, a1 at 289 and a2 at 373.
void TFseleccion::ColocarBusqueda() {
  const QFontMetrics fm(font());
  Label1->adjustSize();
  int total = Label1->width() + 4 + abuscar->width();
  const bool dos = columnasBusqueda.size() >= 2;
  int w1 = 0, w2 = 0;
  if (dos) {
    w1 = fm.horizontalAdvance(a1->text()) + 25;
    w2 = fm.horizontalAdvance(a2->text()) + 25;
    total += 8 + w1 + 4 + w2;
  }
  int x = (Panel1->width() - total) / 2;
  const int y = (kAltoBusqueda - abuscar->height()) / 2;
  Label1->move(x, y + (abuscar->height() - Label1->height()) / 2);
  x += Label1->width() + 4;
  abuscar->move(x, y);
  x += abuscar->width();
  if (dos) {
    x += 8;
    a1->setGeometry(x, y, w1, abuscar->height());
    x += w1 + 4;
    a2->setGeometry(x, y, w2, abuscar->height());
  }
}

void TFseleccion::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  ColocarBotones();
  if (Panel1->isVisibleTo(this)) ColocarBusqueda();
}

int TFseleccion::ColumnaBusqueda() const {
  if (columnasBusqueda.isEmpty()) return -1;
  return columnasBusqueda.at(qMin(busquedaActiva_, int(columnasBusqueda.size()) - 1));
}

// Takes a position in columnasBusqueda, not a grid column. It goes back to row 1, swaps any group
// colours for plain stripes until the next Cargar, and does not search again for text already
// typed; that waits for the next change in abuscar.
void TFseleccion::ElegirBusqueda(int cual) {
  if (cual >= columnasBusqueda.size()) return;
  busquedaActiva_ = cual;
  Label1->setText(StringGrid1->Cells(columnasBusqueda.at(cual), 0) + u':');
  ColocarBusqueda();
  Rayar();
  IrAFila(StringGrid1, 1);
}

bool TFseleccion::comparar(const QString& celda, const QString& buscado) {
  return celda.startsWith(buscado, Qt::CaseInsensitive);
}

void TFseleccion::Buscar() {
  const QString t = abuscar->text();
  const int col = ColumnaBusqueda();
  if (t.isEmpty() || col < 0) return;
  const int f = BuscarPrefijo(StringGrid1, col, filasDatos_, t);
  if (f > 0) IrAFila(StringGrid1, f);
}

bool TFseleccion::UbicarValor(const QString& valor) {
  for (int f = 1; f <= filasDatos_; ++f)
    if (StringGrid1->Cells(0, f).compare(valor, Qt::CaseInsensitive) == 0) {
      IrAFila(StringGrid1, f);
      return true;
    }
  return false;
}

bool TFseleccion::TomarFila(int fila) {
  for (int k = 0; k < columnasExportacion.size(); ++k) {
    const QString t = StringGrid1->Cells(columnasExportacion.at(k), fila);
    // The cell text "(vacio)" stands for an empty value: export cells "A1" and "(vacio)" give
    // resultado "A1" and an empty string.
    resultado[k] = t == QLatin1String("(vacio)") ? QString() : t;
  }
  aceptado = true;
  return true;
}

void TFseleccion::cancelarExecute() {
  aceptado = false;
  reject();
}

void TFseleccion::showEvent(QShowEvent* e) {
  TDialogoBusqueda::showEvent(e);
  if (Panel1->isVisibleTo(this)) abuscar->setFocus();
  // Each showing starts as not accepted, so a dialog reused after an acceptance and then closed by
  // other means does not report the old one.
  aceptado = false;
}

bool TFseleccion::Seleccionar(QWidget* owner, const QString& nombre, QString& valor) {
  try {
    // The list is read before the dialog exists, so an unreadable file leaves only a warning in
    // the log and nothing opens.
    const QByteArray doc = LeerListadoCifrado(nombre + QStringLiteral(".bd"));
    TFseleccion d(owner);
    d.cargarDocumento(doc);
    d.resize(d.width(), 500);
    if (!valor.isEmpty()) d.UbicarValor(valor);
    EjecutarModal(d);
    // A document without export columns has an empty resultado and counts as not accepted; valor
    // is then left as it came.
    if (!d.aceptado || d.resultado.isEmpty()) return false;
    valor = d.resultado.first();
    return true;
  } catch (const std::exception& e) {
    qWarning("selection list %s: %s", qPrintable(nombre), e.what());
    return false;
  }
}

}  // namespace vorda
