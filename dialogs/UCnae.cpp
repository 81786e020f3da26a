/*
 * Shows a list of codes in a grid, lets the user search it and hands back the row accepted.
 * cargarDatos copies the list into registros and Rellenar turns entries into rows, setting
 * filasDatos_, the bound that the searches and row checks share. buscaExecute filters registros
 * and not the visible rows, so each search starts from the whole list. Accepting runs through the
 * base class to TomarFila, which fills codigo, descripcion, fila and aceptado. With modoIAE on,
 * section rows are skipped by FilaActualCambiada and by the wheel handling in eventFilter.
 */
#include "dialogs/UCnae.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "dialogs/URejillaListas.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/UTexto.h"

namespace vorda {

namespace {

constexpr int kAnchoRejilla = 743;
// Height of one text line; AjustarFilas makes each row a multiple of it.
constexpr int kAltoFila = 18;

}  // namespace

TFCnae::TFCnae(QWidget* owner)
    : TDialogoBusqueda(owner, QStringLiteral("FCnae"), QStringLiteral("CNAE")) {
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  Panel1 = PonerMargenSuperior(41);
  auto* arriba = new QHBoxLayout(Panel1);
  arriba->setContentsMargins(8, 4, 8, 4);
  Label1 = new QLabel(QStringLiteral("Text a buscar"), Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  abuscar = new TPBEditEx(Panel1);
  abuscar->setObjectName(QStringLiteral("abuscar"));
  abuscar->setMaxLength(52);
  abuscar->setFixedWidth(260);
  a1 = new QRadioButton(QStringLiteral("Per codi"), Panel1);
  a1->setObjectName(QStringLiteral("a1"));
  // Checked though hidden: BuscarFila reads it to choose the column, so searches go by code until
  // a caller checks a2.
  a1->setChecked(true);
  a1->hide();
  a2 = new QRadioButton(QStringLiteral("Per activitat"), Panel1);
  a2->setObjectName(QStringLiteral("a2"));
  a2->hide();
  Button1 = new QPushButton(QStringLiteral("Cerca"), Panel1);
  Button1->setObjectName(QStringLiteral("Button1"));
  // Push buttons in a QDialog are auto-default, which would let Enter press this one.
  Button1->setAutoDefault(false);
  Button1->hide();
  busca = AccionLista(this, QStringLiteral("&Cerca"), "busca");
  BarraBusca = BarraAcciones(Panel1, "ActionToolBar3", {busca});
  arriba->addWidget(Label1);
  arriba->addWidget(abuscar);
  arriba->addWidget(a1);
  arriba->addWidget(a2);
  arriba->addWidget(Button1);
  arriba->addWidget(BarraBusca);
  arriba->addStretch(1);

  Panel4 = new QWidget(this);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel4->setFixedHeight(59);
  auto* nota = new QVBoxLayout(Panel4);
  nota->setContentsMargins(4, 2, 4, 2);
  RichView1 = new QTextEdit(Panel4);
  RichView1->setObjectName(QStringLiteral("RichView1"));
  RichView1->setReadOnly(true);
  RichView1->setFocusPolicy(Qt::NoFocus);
  nota->addWidget(RichView1);
  Panel4->hide();
  Columna()->addWidget(Panel4);

  // The column stacks panels in the order they are added, so the grid has to come after Panel4 and
  // before the buttons.
  PonerRejilla(2, 2);
  StringGrid1->setFixedWidth(kAnchoRejilla);
  StringGrid1->setColWidths(0, 64);
  StringGrid1->setColWidths(1, 655);
  StringGrid1->setRowHeights(0, kAltoFila);
  StringGrid1->setRowHeights(1, kAltoFila);
  StringGrid1->setCells(0, 0, QStringLiteral("Codi"));
  StringGrid1->setCells(1, 0, QStringLiteral("Activitat"));

  PanelBotones = new QWidget(this);
  PanelBotones->setObjectName(QStringLiteral("Panel2"));
  PanelBotones->setFixedHeight(45);
  auto* abajo = new QHBoxLayout(PanelBotones);
  // FijarAcciones sets the members aceptar and cancelar, which the two bars and the connections
  // below use, so it must run first.
  FijarAcciones(AccionLista(this, QStringLiteral("&Accepta"), "aceptar"),
                AccionLista(this, QStringLiteral("&Cancel·la"), "cancelar"));
  BarraAceptar = BarraAcciones(PanelBotones, "ActionToolBar1", {aceptar});
  BarraCancelar = BarraAcciones(PanelBotones, "ActionToolBar2", {cancelar});
  abajo->addStretch(1);
  abajo->addWidget(BarraAceptar);
  abajo->addSpacing(8);
  abajo->addWidget(BarraCancelar);
  abajo->addStretch(1);
  Columna()->addWidget(PanelBotones);

  connect(aceptar, &QAction::triggered, this, &TFCnae::aceptarExecute);
  connect(cancelar, &QAction::triggered, this, &TFCnae::cancelarExecute);
  connect(busca, &QAction::triggered, this, &TFCnae::buscaExecute);
  connect(Button1, &QPushButton::clicked, this, &TFCnae::buscaExecute);
  connect(StringGrid1, &TStringAlignGrid::filaCambiada, this, &TFCnae::FilaActualCambiada);
  // Wheel events reach the viewport, not the grid itself, so it needs its own filter besides the
  // one PonerRejilla installs.
  StringGrid1->viewport()->installEventFilter(this);
  RejillaTrasDe(abuscar);
  abuscar->installEventFilter(this);
  // The lambda calls the virtual DibujarCelda, so a subclass's drawing is used without setting
  // another callback.
  StringGrid1->setDibujoCelda([this](QPainter& p, int c, int f, const QRect& r, const EstadoCelda& e) {
    return DibujarCelda(p, c, f, r, e);
  });

  // The size has to be set before the move, which centres by rect().
  resize(kAnchoRejilla, 560);
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TFCnae::cargarDatosCNAE() { cargarDatos(ListadoCnae); }

void TFCnae::cargarDatosIAE() {
  setWindowTitle(QStringLiteral("Epígraf IAE"));
  Panel4->hide();
  // Set before cargarDatos, which checks it at the end to move off a section row.
  modoIAE = true;
  cargarDatos(ListadoIAE98);
}

void TFCnae::cargarDatos(const L_registros& lista) {
  StringGrid1->setCells(0, 0, QStringLiteral("Codi"));
  StringGrid1->setCells(1, 0, QStringLiteral("Activitat"));
  registros = lista;
  Rellenar(registros);
  AjustarFilas();
  StringGrid1->viewport()->update();
  // The row that is current after filling may be a section row, so the check is made here without
  // waiting for a row change.
  if (modoIAE) FilaActualCambiada(StringGrid1->Row());
}

void TFCnae::Rellenar(const L_registros& lista, int filas) {
  // A negative filas means all entries, and a larger one is cut to the list's size. For ten
  // entries, filas = 9 gives nine data rows and a row count of 10 with the header.
  const int n = filas < 0 ? int(lista.size()) : qMin(filas, int(lista.size()));
  filasDatos_ = n;
  VaciarRejillaLista(StringGrid1);
  StringGrid1->setRowCount(n + 1);
  for (int i = 0; i < n; ++i) RellenarFila(i + 1, lista.at(i));
}

void TFCnae::RellenarFila(int f, const registro& r) {
  StringGrid1->setCells(0, f, r.codigo);
  StringGrid1->setCells(1, f, r.descripcion);
}

bool TFCnae::comparar(const QString& celda, const QString& buscado) {
  return celda.startsWith(buscado, Qt::CaseInsensitive);
}

// Searches the codes when a1 is checked and the descriptions otherwise, within the filled data
// rows only.
int TFCnae::BuscarFila(const QString& texto) const {
  return BuscarPrefijo(StringGrid1, a1->isChecked() ? 0 : 1, filasDatos_, texto);
}

void TFCnae::abuscarChange() {
  const QString t = abuscar->text();
  if (t.isEmpty()) return;
  const int f = BuscarFila(t);
  if (f > 0) IrAFila(StringGrid1, f);
}

void TFCnae::buscaExecute() {
  const QString t = abuscar->text();
  const QString tm = MayusculasListado(t);
  L_registros halladas;
  // Every string contains the empty one, so without this test an empty text would match all
  // entries. Instead halladas stays empty, the full list returns through FilasSinFiltro, and the
  // message below is not shown.
  if (!t.isEmpty())
    for (const registro& r : registros)
      if (MayusculasListado(r.codigo).contains(tm) || MayusculasListado(r.descripcion).contains(tm))
        halladas.append(r);
  if (!halladas.isEmpty()) {
    StringGrid1->hide();
    Rellenar(halladas);
    StringGrid1->show();
  } else {
    Rellenar(registros, FilasSinFiltro());
  }
  // Heights belong to row positions, and the rows now hold other descriptions, so they are
  // measured again.
  AjustarFilas();
  IrAFila(StringGrid1, 1);
  StringGrid1->viewport()->update();
  if (!t.isEmpty() && halladas.isEmpty())
    MensajeInformacion(this, QString(), QStringLiteral("No s'ha trobat cap codi amb aquesta numeració."));
}

// The result is cut to a whole number: a grid 743 wide with a first column of 64 gives (743 - 64 -
// 25) / 7.2 = 90.8, so 90.
int TFCnae::CaracteresPorLinea(int anchoRejilla, int anchoColumna0) {
  return int((anchoRejilla - anchoColumna0 - 25) / 7.2);
}

int TFCnae::LineasEnvueltas(const QString& texto, int longitud) {
  // The same wrap as the error panel's rows; quotation marks replaced first, so that a
  // quoted passage never holds the wrapping back.
  QString t = texto;
  // Each mark is replaced by a single character, so the text keeps its length.
  t.replace(u'\'', u'@');
  t.replace(u'"', u'#');
  // The qualifier is needed: the plain name would find this class's own static method and call it
  // again. A length below 1 is raised to 1.
  return vorda::LineasEnvueltas(t, qMax(1, longitud));
}

int TFCnae::LineasFila(int f) const {
  const int n = CaracteresPorLinea(StringGrid1->width(), StringGrid1->ColWidths(0));
  return LineasEnvueltas(StringGrid1->Cells(1, f), n + 1);
}

void TFCnae::AjustarFilas() {
  TDatosRejilla* d = StringGrid1->Datos();
  for (int f = 0; f < StringGrid1->RowCount(); ++f) {
    d->setWordWrapFila(f, true);
    d->setWordWrapCelda(1, f, true);
    // Runs for the header too. A description that wraps into three lines gives a height of 3 * 18
    // = 54.
    StringGrid1->setRowHeights(f, LineasFila(f) * kAltoFila);
  }
}

void TFCnae::MostrarNota(const QString& nota) {
  Panel4->show();
  RichView1->clear();
  QTextCursor c(RichView1->document());
  QTextCharFormat negrita;
  negrita.setFontWeight(QFont::Bold);
  c.insertText(QStringLiteral("NOTA: "), negrita);
  QTextBlockFormat justificado;
  justificado.setAlignment(Qt::AlignJustify);
  // The empty character format ends the bold, which the new paragraph would otherwise carry on.
  c.insertBlock(justificado, QTextCharFormat());
  c.insertText(nota);
}

bool TFCnae::EsFilaSeccion(int f) const {
  if (f < 1 || f > filasDatos_) return false;
  const QString c = StringGrid1->Cells(0, f);
  // The closing blank is part of the comparison: "1 " is a section row, while "1" and "11 " are
  // not.
  return c == QLatin1String("1 ") || c == QLatin1String("2 ") || c == QLatin1String("3 ");
}

// Does nothing outside IAE mode, on ordinary rows, or while moviendo_ says that the class itself
// is moving the row.
void TFCnae::FilaActualCambiada(int f) {
  if (!modoIAE || moviendo_ || !EsFilaSeccion(f)) return;
  // A section row never stays current: the next heading takes its place, or the one
  // above when the section row is the last (or all below are section rows).
  int destino = -1;
  for (int i = f + 1; i <= filasDatos_; ++i)
    if (!EsFilaSeccion(i)) {
      destino = i;
      break;
    }
  if (destino < 0)
    for (int i = f - 1; i >= 1; --i)
      if (!EsFilaSeccion(i)) {
        destino = i;
        break;
      }
  if (destino < 0) return;
  // A filaCambiada raised by this setRow comes back to this method, and the flag makes it return
  // at once.
  moviendo_ = true;
  StringGrid1->setRow(destino);
  moviendo_ = false;
}

bool TFCnae::TomarFila(int f) {
  if (modoIAE && EsFilaSeccion(f)) return false;
  codigo = SinUltimo(StringGrid1->Cells(0, f));
  descripcion = SinUltimo(StringGrid1->Cells(1, f));
  aceptado = true;
  fila = f;
  return true;
}

void TFCnae::cancelarExecute() {
  aceptado = false;
  reject();
}

void TFCnae::showEvent(QShowEvent* e) {
  TDialogoBusqueda::showEvent(e);
  if (abuscar->isVisibleTo(this) && abuscar->isEnabled()) abuscar->setFocus();
  // Clears the result of an earlier showing, so a reused dialog closed without accepting does not
  // report the old choice.
  aceptado = false;
}

// Enter in abuscar searches and is consumed, so it does not go on to the dialog; Enter on the grid
// is left to the base class, which accepts.
bool TFCnae::eventFilter(QObject* o, QEvent* e) {
  if (EsIntro(e) && o == abuscar) {
    buscaExecute();
    return true;
  }
  if (e->type() == QEvent::Wheel && o == StringGrid1->viewport() && modoIAE) {
    const auto* w = static_cast<QWheelEvent*>(e);
    const int actual = StringGrid1->Row();
    if (w->angleDelta().y() > 0) {
      if (actual >= 2) {
        // Going up must step over section rows here, because FilaActualCambiada looks downwards
        // first: from row 5 with a section row at 4 it would send the selection back to 5.
        int destino = actual - 1;
        while (destino >= 1 && EsFilaSeccion(destino)) --destino;
        // Past the section rows at the top there is only the header: stay.
        if (destino >= 1) {
          moviendo_ = true;
          IrAFila(StringGrid1, destino, false);
          moviendo_ = false;
        }
      }
    } else if (w->angleDelta().y() < 0 && actual < filasDatos_) {
      // moviendo_ stays off, so if the next row is a section row, FilaActualCambiada carries the
      // selection past it.
      IrAFila(StringGrid1, actual + 1, false);
    }
    // Consumed even when the row did not move, so the grid does not also handle the wheel.
    return true;
  }
  return TDialogoBusqueda::eventFilter(o, e);
}

bool TFCnae::DibujarCelda(QPainter& p, int col, int f, const QRect& r, const EstadoCelda& e) {
  const QString texto = StringGrid1->Cells(col, f);
  if (f == 0 || e.fija) {
    DibujarCabeceraLista(p, r, col, texto, 10);
    return true;
  }
  // A section row gets its colour in every column but its text only in column 1; its code is not
  // drawn.
  if (modoIAE && EsFilaSeccion(f)) {
    RellenarCelda(p, r, col, kColorFilaSeccion);
    if (col == 1) EscribirCelda(p, r, SinUltimo(texto), FuenteSeccion(), 4, 2, true);
    return true;
  }
  DibujarFilaLista(p, r, col, f, SinUltimo(texto), e.seleccionada, modoIAE ? 10 : 2);
  return true;
}

}  // namespace vorda
