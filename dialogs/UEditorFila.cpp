/*
 * Implements the shared behaviour of the modal row editors: building labelled fields, checking
 * them, and moving their texts to and from a grid row. The field builders record each field in
 * campos_ and its value position in vinculos_, and these two lists drive loading, validation,
 * collection and emptying; the key field Cargo is handled apart. AsignarGrid has to come before
 * AsignarModo, because edit mode reads the current row at once. Accepting moves the focus so that
 * the active field is checked, tests the required fields, gathers valores and writes them to the
 * grid.
 */
#include "dialogs/UEditorFila.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "dialogs/UFormularioEditores.h"
#include "dialogs/UGridCopia.h"
#include "foundation/components/kit/UAyuda00.h"
#include "foundation/UCadenas.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/Uoperaciones_grids.h"
#include "foundation/validation/UMensajes.h"
#include "foundation/validation/UValidaciones.h"

namespace vorda {

QString TextoCodigoValidacion(const QString& codigo) {
  try {
    return ObtenerMensajeError(codigo, QStringLiteral("cat"));
  } catch (const std::exception&) {
    // A failed lookup must not escape from an exit check, so the rejection then shows the bare
    // code.
    return codigo;
  }
}

// An empty text passes here, because ValidarFila decides whether a field may be empty. The field
// is changed only when both tests pass, so a rejected entry stays as it was typed.
ResultadoSalida ComprobarNumeroCampo(TPBEditEx* campo) {
  QString t = campo->text();
  if (t.isEmpty()) return ResultadoSalida::Aceptar();
  QString m;
  if (!vImporte(t, m)) return ResultadoSalida::Rechazar(TextoCodigoValidacion(m));
  // The length is tested after vImporte has rewritten the amount: with a MaxLength of 4, "12" can
  // be typed but its two-decimal form is too long. The test works on a copy, so the text put back
  // is the one vImporte left.
  QString l = t;
  if (!vLongitudMaxima(l, campo->MaxLength(), m)) return ResultadoSalida::Rechazar(m);
  campo->setText(t);
  return ResultadoSalida::Aceptar();
}

// Same pattern as the number check: empty passes, and the field receives the rewritten date only
// once it is valid.
ResultadoSalida ComprobarFechaCampo(TPBEditEx* campo) {
  QString t = campo->text();
  if (t.isEmpty()) return ResultadoSalida::Aceptar();
  QString codigo;
  if (!ValidarFecha1900(t, codigo)) return ResultadoSalida::Rechazar(TextoCodigoValidacion(codigo));
  campo->setText(t);
  return ResultadoSalida::Aceptar();
}

// A key is refused by setting c to a null QChar and let through by leaving c alone; QChar(8) is
// backspace. After "12,5" a second comma is dropped.
void FiltrarTeclaNumero(const QString& texto, QChar& c) {
  const bool digito = c >= u'0' && c <= u'9';
  if (digito || c == QChar(8)) return;
  if (c == u',' && !texto.contains(u',')) return;
  c = QChar();
}

void FiltrarTeclaFecha(const QString& texto, QChar& c) {
  const bool digito = c >= u'0' && c <= u'9';
  if (digito || c == QChar(8)) return;
  if ((c == u'/' || c == u'-') && !texto.contains(u',')) return;
  c = QChar();
}

QString TextoCampoVacio(const QString& nombre) {
  return QStringLiteral("El camp \"") + nombre + QStringLiteral("\" no pot estar buit.");
}

// Counts laid-out lines, not paragraphs: three paragraphs with one of them wrapped in two give 4.
// A block that has no layout yet counts as one line.
int LineasMemo(const TMemoEx* memo) {
  int n = 0;
  for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
    const QTextLayout* l = b.layout();
    n += (l && l->lineCount() > 0) ? l->lineCount() : 1;
  }
  return n;
}

void LimitarLineasMemo(TMemoEx* memo, int limite) {
  if (LineasMemo(memo) <= limite) return;
  int n = 0, corte = -1;
  for (QTextBlock b = memo->document()->begin(); b.isValid() && corte < 0; b = b.next()) {
    const QTextLayout* l = b.layout();
    const int lineas = (l && l->lineCount() > 0) ? l->lineCount() : 1;
    if (n + lineas >= limite) {
      if (l && l->lineCount() > 0) {
        const QTextLine linea = l->lineAt(limite - n - 1);
        corte = b.position() + linea.textStart() + linea.textLength();
      } else {
        // length() includes the block separator, so one less puts the cut at the end of the
        // block's text.
        corte = b.position() + b.length() - 1;
      }
    }
    n += lineas;
  }
  if (corte < 0) return;
  QTextCursor c(memo->document());
  c.setPosition(corte);
  c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  c.removeSelectedText();
}

TFEditorFila::TFEditorFila(QWidget* owner, const QString& nombreVentana, const QString& titulo,
                           const QString& tituloGrupo, int longitud)
    : QDialog(owner), longitud_(longitud) {
  setObjectName(nombreVentana);
  setWindowTitle(titulo);
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* lay = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox(tituloGrupo, this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  // Click focus makes the box a neutral place to send the focus to on accepting, so that the field
  // being left runs its exit check, while Tab still skips the box.
  GroupBox1->setFocusPolicy(Qt::ClickFocus);
  formLayout_ = new QFormLayout(GroupBox1);
  lay->addWidget(GroupBox1, 1);

  auto* barra = new QWidget(this);
  barra->setObjectName(QStringLiteral("Panel1"));
  auto* bl = new QHBoxLayout(barra);
  Aceptar = new QAction(QStringLiteral("Accepta"), this);
  Aceptar->setObjectName(QStringLiteral("Aceptar"));
  Cancelar = new QAction(QStringLiteral("Cancel·la"), this);
  Cancelar->setObjectName(QStringLiteral("Cancelar"));
  M1 = new QToolBar(barra);
  M1->setObjectName(QStringLiteral("M1"));
  M1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  M1->addAction(Aceptar);
  M2 = new QToolBar(barra);
  M2->setObjectName(QStringLiteral("M2"));
  M2->setToolButtonStyle(Qt::ToolButtonTextOnly);
  M2->addAction(Cancelar);
  bl->addStretch(1);
  bl->addWidget(M1);
  bl->addWidget(M2);
  lay->addWidget(barra);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

  // The lambdas call virtual methods, so a derived editor's own accept or cancel runs without
  // connecting anything again.
  connect(Aceptar, &QAction::triggered, this, [this] { AceptarExecute(); });
  connect(Cancelar, &QAction::triggered, this, [this] { CancelarExecute(); });
  valores.resize(longitud_);
}

TFEditorFila::~TFEditorFila() = default;

void TFEditorFila::AgregarFilaFormulario(QWidget* izquierda, QWidget* derecha) {
  formLayout_->addRow(izquierda, derecha);
}

namespace {
// Puts the pair into one container so that it fills a single cell of the form row. The field is
// then no longer a direct child of GroupBox1, but Edit and Control still find it, since findChild
// searches recursively.
QWidget* ConBoton(QWidget* padre, QWidget* campo, QWidget* boton) {
  auto* w = new QWidget(padre);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  campo->setParent(w);
  boton->setParent(w);
  l->addWidget(campo, 1);
  l->addWidget(boton);
  return w;
}
}  // namespace

// NuevoNumero, NuevaFecha and NuevoSoloLectura build on this. obligadoComo does two jobs: it is
// the name shown in the empty-field message, and a non-empty one makes the field required. The
// order of the calls sets both the form rows and the order in which ValidarFila reports.
TPBEditEx* TFEditorFila::NuevoTexto(const QString& nombre, const QString& etiqueta, int maximo,
                                    const QString& obligadoComo, int columna, TTeclasCampo teclas) {
  auto* e = new TPBEditEx(GroupBox1);
  e->setObjectName(nombre);
  e->setMaxLength(maximo);
  e->setColor(kColorCampo);
  e->setNombreCampo(obligadoComo);
  e->setObligado(!obligadoComo.isEmpty());
  auto* l = new QLabel(etiqueta, GroupBox1);
  l->setObjectName(QStringLiteral("lbl_") + nombre);
  etiquetas_.insert(e, l);
  AgregarFilaFormulario(l, e);
  campos_ << e;
  vinculos_ << Vinculo{e, columna};
  Teclas(e, teclas);
  return e;
}

TPBEditEx* TFEditorFila::NuevoNumero(const QString& nombre, const QString& etiqueta, int maximo,
                                     const QString& obligadoComo, int columna, TTeclasCampo teclas) {
  TPBEditEx* e = NuevoTexto(nombre, etiqueta, maximo, obligadoComo, columna, teclas);
  e->setAlignment(Qt::AlignRight);
  e->setAlPulsarTecla([e](QChar& c) { FiltrarTeclaNumero(e->text(), c); });
  // Entering the field passes the text through LimpiarImporte, and leaving it rewrites the amount
  // in ComprobarNumeroCampo, so the text may look different while it is being edited.
  connect(e, &TPBEditEx::entrado, e, [e] { e->setText(LimpiarImporte(e->text())); });
  e->setComprobacionSalida([e](QWidget*) { return ComprobarNumeroCampo(e); });
  return e;
}

TPBEditEx* TFEditorFila::NuevaFecha(const QString& nombre, const QString& etiqueta, int maximo,
                                    const QString& obligadoComo, int columna, TTeclasCampo teclas) {
  TPBEditEx* e = NuevoTexto(nombre, etiqueta, maximo, obligadoComo, columna, teclas);
  e->setAlPulsarTecla([e](QChar& c) { FiltrarTeclaFecha(e->text(), c); });
  e->setComprobacionSalida([e](QWidget*) { return ComprobarFechaCampo(e); });
  return e;
}

// Disabling only keeps the user out: the field is still loaded, validated and collected like the
// others, and code can fill it.
TPBEditEx* TFEditorFila::NuevoSoloLectura(const QString& nombre, const QString& etiqueta, int maximo,
                                          const QString& obligadoComo, int columna) {
  TPBEditEx* e = NuevoTexto(nombre, etiqueta, maximo, obligadoComo, columna);
  e->setEnabled(false);
  e->setColor(kColorSoloLectura);
  return e;
}

TPBEditEx* TFEditorFila::NuevaEleccion(const QString& nombre, const QString& etiqueta,
                                       const QString& nombreBoton, const QString& obligadoComo,
                                       int columna) {
  auto* e = new TPBEditEx(GroupBox1);
  e->setObjectName(nombre);
  e->setEnabled(false);
  e->setColor(kColorSoloLectura);
  e->setNombreCampo(obligadoComo);
  e->setObligado(!obligadoComo.isEmpty());
  auto* b = new QPushButton(QStringLiteral("V"), GroupBox1);
  b->setObjectName(nombreBoton);
  b->setAutoDefault(false);
  b->setFixedWidth(24);
  // The disabled field cannot take the focus, so ValidarFila sends it to this button when the
  // choice is missing.
  e->setCompoFoco(b);
  auto* l = new QLabel(etiqueta, GroupBox1);
  l->setObjectName(QStringLiteral("lbl_") + nombre);
  etiquetas_.insert(e, l);
  AgregarFilaFormulario(l, ConBoton(GroupBox1, e, b));
  campos_ << e;
  vinculos_ << Vinculo{e, columna};
  // Escape is watched on the button, as the disabled field receives no keys.
  Teclas(b, TTeclasCampo::Escape);
  return e;
}

// Stays out of the form layout and so takes no row, but being in campos_ and vinculos_ it is
// loaded, collected and emptied with the rest.
TPBEditEx* TFEditorFila::NuevoOculto(const QString& nombre, int columna, const QString& etiqueta) {
  auto* e = new TPBEditEx(GroupBox1);
  e->setObjectName(nombre);
  e->setEnabled(false);
  e->hide();
  if (!etiqueta.isEmpty()) {
    auto* l = new QLabel(etiqueta, GroupBox1);
    l->setObjectName(QStringLiteral("lbl_") + nombre);
    l->hide();
    etiquetas_.insert(e, l);
  }
  campos_ << e;
  vinculos_ << Vinculo{e, columna};
  return e;
}

TMemoEx* TFEditorFila::NuevoMemo(const QString& nombre, const QString& etiqueta, int maximo,
                                 const QString& obligadoComo, int columna) {
  auto* m = new TMemoEx(GroupBox1);
  m->setObjectName(nombre);
  m->setMaxLength(maximo);
  m->setColor(kColorCampo);
  m->setNombreCampo(obligadoComo);
  m->setObligado(!obligadoComo.isEmpty());
  m->setTabChangesFocus(true);
  auto* l = new QLabel(etiqueta, GroupBox1);
  l->setObjectName(QStringLiteral("lbl_") + nombre);
  l->setWordWrap(true);
  etiquetas_.insert(m, l);
  // Two full-width rows place the label above the memo instead of beside it.
  formLayout_->addRow(l);
  formLayout_->addRow(m);
  campos_ << m;
  vinculos_ << Vinculo{m, columna};
  Teclas(m, TTeclasCampo::Escape);
  return m;
}

// Cargo is kept out of campos_ and vinculos_ because its grid column is not a value position:
// CargarFila reads it from column ColCount(), one past the last counted column, and RecogerFila
// places it in valores separately.
void TFEditorFila::NuevaClave(int posicion) {
  Cargo = new TPBEditEx(GroupBox1);
  Cargo->setObjectName(QStringLiteral("Cargo"));
  Cargo->setEnabled(false);
  Cargo->hide();
  posicionClave_ = posicion;
}

// Ninguna removes only the entry. The event filter stays installed, because LimitarLineas may need
// it on the same control. Installing it twice does no harm, as Qt keeps a filter object once per
// target.
void TFEditorFila::Teclas(QWidget* control, TTeclasCampo teclas) {
  if (teclas == TTeclasCampo::Ninguna) {
    teclas_.remove(control);
    return;
  }
  teclas_.insert(control, teclas);
  control->installEventFilter(this);
}

// Two mechanisms share the work: the event filter refuses Enter at the limit, and textChanged
// trims what still goes over it, such as pasted text or a line that wraps.
void TFEditorFila::LimitarLineas(TMemoEx* memo, int limite) {
  limites_.insert(memo, limite);
  memo->installEventFilter(this);
  connect(memo, &QPlainTextEdit::textChanged, this, [memo, limite] {
    // Trimming emits textChanged again, and the flag stops that nested call. Being static, it is
    // shared by the memos limited through here.
    static bool recortando = false;
    if (recortando) return;
    recortando = true;
    LimitarLineasMemo(memo, limite);
    recortando = false;
  });
}

// Without a form or its act grid the picker still opens, with nothing copied in. The field changes
// only when the picker is accepted.
void TFEditorFila::ElegirRecerca(TPBEditEx* campo) {
  IFormularioEditores* f = Formulario();
  TStringAlignGrid* act = f ? f->RejillaFormulario(QStringLiteral("act")) : nullptr;
  TFGridCopia d;
  if (act) d.CopiarGrid(act, 2);
  try {
    d.CargarTipoRecerca();
  } catch (const std::exception&) {
    // An unreadable list leaves the picker empty.
  }
  d.StringGrid1->setColWidths(0, 60);
  d.StringGrid1->setColWidths(1, 580);
  if (EjecutarModal(d) == QDialog::Accepted) campo->setText(d.codigo);
}

// Works like ElegirRecerca but skips loading the research types, so the rows offered are the ones
// copied from act.
void TFEditorFila::ElegirActividad(TPBEditEx* campo) {
  IFormularioEditores* f = Formulario();
  TStringAlignGrid* act = f ? f->RejillaFormulario(QStringLiteral("act")) : nullptr;
  TFGridCopia d;
  if (act) d.CopiarGrid(act, 2);
  d.StringGrid1->setColCount(2);
  d.StringGrid1->setColWidths(0, 60);
  d.StringGrid1->setColWidths(1, 580);
  d.setWindowTitle(QStringLiteral("Activitat"));
  if (EjecutarModal(d) == QDialog::Accepted) campo->setText(d.codigo);
}

void TFEditorFila::MostrarAyuda(const QString& fichero, int alto, int ancho) {
  if (!ExisteAyuda(fichero)) return;
  TFAyuda00 ayuda(this);
  ayuda.setWindowTitle(QStringLiteral("Ajuda"));
  if (ayuda.Action1) ayuda.Action1->setText(QStringLiteral("&Accepta"));
  ayuda.CargarAyuda(alto, ancho, fichero);
  EjecutarModal(ayuda);
}

// Runs before the control sees the key, so returning true keeps the key from it. The line limit is
// tested first: Enter in a full memo is swallowed whatever its entry in teclas_ says.
bool TFEditorFila::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* w = qobject_cast<QWidget*>(o);
    if (auto it = limites_.constFind(w); it != limites_.constEnd()) {
      auto* k = static_cast<QKeyEvent*>(e);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
          LineasMemo(static_cast<TMemoEx*>(w)) == *it)
        return true;
    }
    const auto it = teclas_.constFind(w);
    if (it != teclas_.constEnd()) {
      auto* k = static_cast<QKeyEvent*>(e);
      const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
      if (k->key() == Qt::Key_Escape) {
        CancelarExecute();
        return true;
      }
      if (enter && *it == TTeclasCampo::Siguiente) {
        focusNextChild();
        return true;
      }
      if (enter && *it == TTeclasCampo::Aceptar) {
        AceptarExecute();
        return true;
      }
    }
  }
  return QDialog::eventFilter(o, e);
}

void TFEditorFila::keyPressEvent(QKeyEvent* e) {
  // No default button and no cancel key for the window: only the fields' own handlers.
  // Enter on a focused button presses it (the buttons are not auto-default, so that Enter
  // in a field never presses a "V" button).
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // An Escape that gets this far is swallowed, so it cancels only from controls that have an
    // entry in teclas_.
    auto* boton = qobject_cast<QPushButton*>(focusWidget());
    if (e->key() != Qt::Key_Escape && boton && boton->isEnabled() && boton->isVisible()) boton->click();
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

// rect() is relative to the window, so subtracting its centre gives the top-left corner: a 400x300
// window on a 1920x1040 area at the origin goes to 959 - 199 = 760, 519 - 149 = 370.
void TFEditorFila::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Centred on the screen, whoever opened it.
  if (QScreen* pantalla = screen()) move(pantalla->availableGeometry().center() - rect().center());
}

QWidget* TFEditorFila::Control(const QString& nombre) const { return findChild<QWidget*>(nombre); }
TPBEditEx* TFEditorFila::Edit(const QString& nombre) const { return findChild<TPBEditEx*>(nombre); }

IFormularioEditores* TFEditorFila::Formulario() const {
  if (formulario) return formulario;
  return FormularioDeRejilla(grid);
}

void TFEditorFila::AsignarGrid(TStringAlignGrid* g) { grid = g; }

void TFEditorFila::AsignarModo(int modo) {
  modoEdicion = modo;
  if (modo == 0) {
    Aceptar->setText(QStringLiteral("Afegir"));
  } else {
    // The row is fixed here, so moving the grid's current row later does not change which one is
    // overwritten. Without a grid it is -1 and nothing is loaded.
    fila = grid ? grid->Row() : -1;
    CargarFila();
  }
}

namespace {
// Memo line breaks are LF in the widget and CR LF in the collected values; PonerTexto makes the
// reverse change.
QString TextoDe(QWidget* campo) {
  if (auto* m = qobject_cast<TMemoEx*>(campo)) {
    QString t = m->toPlainText();
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
  }
  if (auto* e = qobject_cast<TPBEditEx*>(campo)) return e->text();
  return {};
}
void PonerTexto(QWidget* campo, const QString& texto) {
  if (auto* m = qobject_cast<TMemoEx*>(campo)) {
    QString t = texto;
    // The pair goes first, since replacing the lone CR before it would turn each CR LF into two
    // breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    m->setPlainText(t);
  } else if (auto* e = qobject_cast<TPBEditEx*>(campo)) {
    e->setText(texto);
  }
}
}  // namespace

void TFEditorFila::CargarFila() {
  if (!grid) return;
  for (const Vinculo& v : vinculos_)
    if (v.columna >= 0) PonerTexto(v.campo, grid->Cells(v.columna, fila));
  if (Cargo) Cargo->setText(grid->Cells(grid->ColCount(), fila));
}

// Later steps override earlier ones: linked fields, then fixed texts, then the key, which edit
// mode keeps from Cargo and add mode takes from SiguienteNumero. The fields are emptied last, once
// their texts are in valores, so code running after this must read valores and not the fields.
void TFEditorFila::RecogerFila() {
  valores = QStringList();
  valores.resize(longitud_);
  for (const Vinculo& v : vinculos_)
    if (v.columna >= 0 && v.columna < longitud_) valores[v.columna] = TextoDe(v.campo);
  for (auto it = fijos_.cbegin(); it != fijos_.cend(); ++it)
    if (it.key() < longitud_) valores[it.key()] = it.value();
  if (posicionClave_ >= 0 && posicionClave_ < longitud_)
    valores[posicionClave_] = modoEdicion == 1 ? Cargo->text() : SiguienteNumero();
  for (QWidget* c : campos_) PonerTexto(c, QString());
  if (Cargo) Cargo->clear();
}

void TFEditorFila::AvisoCampoVacio(const QString& nombre) { Mensaje(TextoCampoVacio(nombre)); }

// Stops at the first empty required field, so the user gets one message at a time.
bool TFEditorFila::ValidarFila() {
  for (QWidget* c : campos_) {
    auto* campo = dynamic_cast<TCampo*>(c);
    if (!campo || !campo->Obligado() || !campo->TextoCampo().isEmpty()) continue;
    AvisoCampoVacio(campo->NombreCampo());
    QWidget* foco = c;
    if (auto* e = qobject_cast<TPBEditEx*>(c); e && e->CompoFoco()) foco = e->CompoFoco();
    if (foco->isEnabled() && foco->isVisible()) foco->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

// Row 0 is skipped, and keys that are empty or not numeric do not count. Keys 3, 7 and an empty
// one give 8, leaving the gaps below 7 unfilled; no keys or no grid gives 1.
QString TFEditorFila::SiguienteNumero() const {
  qint64 mayor = 0;
  if (grid) {
    const int k = grid->ColCount();
    for (int f = 1; f < grid->RowCount(); ++f) {
      bool ok = false;
      const qint64 n = grid->Cells(k, f).trimmed().toLongLong(&ok);
      if (ok && n > mayor) mayor = n;
    }
  }
  return QString::number(mayor + 1);
}

bool TFEditorFila::PasoFoco(QWidget* foco) {
  if (!ValidarCampoActivo(this, foco)) return false;
  // A field that could not be left keeps the focus.
  QWidget* actual = focusWidget();
  // An exit check that refuses the value leaves the focus in its field, which Dentro() reveals,
  // and the accept stops. If foco is disabled or hidden, the focus could not have moved there, so
  // the test is skipped. An editor must name its focus field beforehand, because foco is
  // dereferenced here.
  if (actual && actual != foco && foco->isEnabled() && foco->isVisible()) {
    if (TCampo* c = CampoDe(actual); c && c->Dentro()) return false;
  }
  return true;
}

bool TFEditorFila::EscribirFila() {
  // Both helpers return true on failure. The row index matters only when editing.
  const bool fallo = modoEdicion == 1 ? ModificarFila(grid, fila, valores) : AgregarFila(grid, valores);
  if (fallo) {
    Mensaje(QStringLiteral("No s'ha pogut escriure la fila a la taula."));
    return false;
  }
  return true;
}

void TFEditorFila::Mensaje(const QString& texto) { MensajeInformacion(this, QString(), texto); }

void TFEditorFila::AceptarExecute() {
  // The focus step comes first because the exit check may still rewrite or refuse the active
  // field, and the values are tested and collected after that.
  if (!PasoFoco(focoAceptar_)) return;
  if (!ValidarFila()) return;
  RecogerFila();
  if (!EscribirFila()) return;
  if (modoEdicion == 1) accept();
}

void TFEditorFila::AceptarSoloEdicion() {
  if (!PasoFoco(focoAceptar_)) return;
  if (!ValidarFila()) return;
  RecogerFila();
  // Switched only after RecogerFila, which has therefore chosen the key by the original mode.
  // AsignarModo(0) does not set fila, so it must already point to the row to overwrite.
  modoEdicion = 1;
  if (!EscribirFila()) return;
  accept();
}

void TFEditorFila::CancelarExecute() { reject(); }

}  // namespace vorda
