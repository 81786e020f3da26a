/*
 * Builds a participant's frame from its catalogue, gives the amount fields their starting zeros,
 * and then serves its grids, totals, mandatory checks and company data by control name. The free
 * functions at the top measure and fit grid rows and do not depend on the frame. Questions about
 * the project or about grids outside the frame are passed to the enclosing form, found through the
 * parent widgets; without one the answers are null, empty or false, or the frame's own window.
 * Changes are signalled by flipping the text of one field, except while the form is loading.
 */
#include "form/UFrame_empresas.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <vector>

#include "exchange/net/UEnvioDatos.h"
#include "form/UDatosEmpresa.h"
#include "form/UResumenes.h"
#include "form/UZEK.h"
#include "foundation/UCodepage.h"
#include "foundation/UErrores.h"
#include "foundation/UParalelo.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/Uoperaciones_grids.h"
#include "foundation/validation/UFuncion.h"
#include "foundation/validation/UMensajes.h"
#include "shell/document/UConstantes.h"

namespace vorda {

namespace zek {
// The tallest cell decides the result. A negative `columnas` means all columns and a larger one is
// cut to the grid's count; a null grid, or one with only skipped columns, gives 0.
int LineasFilaColumnas(const TStringAlignGrid* g, int fila, int columnas) {
  if (!g) return 0;
  const int n = columnas < 0 ? g->ColCount() : qMin(columnas, g->ColCount());
  int r = 0;
  for (int c = 0; c < n; ++c) {
    const int ancho = g->ColWidths(c);
    // A column narrower than one character (the key-like columns of width 1) shows no
    // text: counting it would make a row as many lines high as its text is long.
    if (CaracteresPorLinea(ancho) < 1) continue;
    r = qMax(r, LineasTexto(g->Cells(c, fila), CaracteresPorLinea(ancho) + 1));
  }
  return r;
}

void AjustarFilas(TStringAlignGrid* g, int columnaWrap, int columnas) {
  if (!g) return;
  TDatosRejilla* d = g->Datos();
  const int n = d->RowCount();
  for (int r = 0; r < n; ++r) {
    d->setWordWrapFila(r, true);
    d->setWordWrapCelda(columnaWrap, r, true);
  }
  // Counting the lines only reads the cells: a long grid is counted in stretches side by side.
  constexpr int kTramo = 256;
  // There is one slot per row and each stretch writes only its own, so the stretches share no
  // element. The grid gets all the heights in one call afterwards.
  std::vector<int> altos(static_cast<size_t>(n));
  // The division rounds up: 600 rows give 3 stretches, the last covering rows 512 to 599, and 0
  // rows give none.
  EnParalelo((n + kTramo - 1) / kTramo, [&](int t) {
    for (int r = t * kTramo; r < std::min(n, (t + 1) * kTramo); ++r)
      altos[size_t(r)] = LineasFilaColumnas(g, r, columnas) * kAltoLinea;
  });
  d->setRowHeights(QList<int>(altos.begin(), altos.end()));
  d->setFontColor(Qt::black);
  g->viewport()->update();
}

// Only the document is passed on, so a caller can tell whether there is one but not why it is
// absent.
std::optional<empreses::TXMLEmpresesType> ConsultarEmpresa(const QString& nif) {
  envio::Identificacion id;
  id.proyecto = ObtenerProyecto();
  id.aplicacion = ObtenerAplicacion();
  id.version = ObtenerVersion();
  return envio::ObtenerDatosEmpresa(id, nif).datos;
}

// Row 0, the header, is included, so whoever adds up the list has to leave out its first entry.
QStringList TextosColumna(const TStringAlignGrid* g, int columna) {
  QStringList r;
  if (!g) return r;
  for (int f = 0; f < g->RowCount(); ++f) r << g->Cells(columna, f);
  return r;
}
}  // namespace zek

namespace {
// The declaration grids and the columns their totals add up.
struct TotalesDeclaracion {
  const char* rejilla;
  int columnas[5];
  const char* totales[5];
};
// Column i of an entry feeds total i, and a null name ends the list. The number ending a name is
// not always the column: in mem2_8, column 3 feeds "mem2_8_11_2".
constexpr TotalesDeclaracion kTotales[] = {
    {"mem2_7", {4, 6, 7, 8, 9}, {"mem2_7_11_4", "mem2_7_11_6", "mem2_7_11_7", "mem2_7_11_8", "mem2_7_11_9"}},
    {"mem2_8", {3, 4, 5, 6, -1}, {"mem2_8_11_2", "mem2_8_11_3", "mem2_8_11_4", "mem2_8_11_5", nullptr}},
    {"mem2_9", {3, 4, 5, 6, -1}, {"mem2_9_11_2", "mem2_9_11_3", "mem2_9_11_4", "mem2_9_11_5", nullptr}},
};
}  // namespace

// The order matters: the pages supply the scroll boxes that the elements are placed in, and the
// starting texts can only be written once the fields are registered by name.
TFrame_empresas::TFrame_empresas(QWidget* padre) : TFrame_base(padre) {
  const zek::Catalogo& cat = zek::CatalogoMarco();
  paginas_ = zek::ConstruirPaginas(cat, this, Componentes());
  // The frame's grid actions belong to the form, which installs them.
  zek::ConstruirElementos(cat, paginas_, this, Componentes(), {}, {});
  if (auto* v = Edit(QStringLiteral("validada"))) v->setText(QStringLiteral("NO"));
  for (const zek::Elemento* e : cat.DeClase(zek::Clase::FilaMatriz))
    for (const QString& n : e->campos)
      if (auto* ed = Edit(n)) ed->setText(QStringLiteral("0,00"));
  for (const char* n : {"Imp2", "Imp3", "Imp4", "Imp5", "Imp6", "Imp7", "Imp8", "total_ppcp", "total_cep",
                        "total_aep", "total_adp", "total_aud", "total_resActPar", "total_dgp",
                        "total_dvp", "total_indp", "mem2_7_11_4", "mem2_7_11_6", "mem2_7_11_7",
                        "mem2_7_11_8", "mem2_7_11_9", "mem2_8_11_2", "mem2_8_11_3", "mem2_8_11_4",
                        "mem2_8_11_5", "mem2_9_11_2", "mem2_9_11_3", "mem2_9_11_4", "mem2_9_11_5"})
    if (auto* ed = Edit(QString::fromLatin1(n))) ed->setText(QStringLiteral("0,00"));
  // Clearing requested through the base class also goes through LimpiarGrid, so the totals below a
  // grid are renewed with it.
  setLimpiarRejilla([this](TStringAlignGrid* g) { LimpiarGrid(g); });
  InstalarReglas();
}

void TFrame_empresas::LimpiarControles() { TFrame_base::LimpiarControles(); }

// Null when the name is unknown or belongs to another kind of control; the same holds for the two
// lookups below.
TPBEditEx* TFrame_empresas::Edit(const QString& n) const {
  return qobject_cast<TPBEditEx*>(BuscarComponente(n));
}
TCheckBoxEx* TFrame_empresas::Casilla(const QString& n) const {
  return qobject_cast<TCheckBoxEx*>(BuscarComponente(n));
}
TStringAlignGrid* TFrame_empresas::Rejilla(const QString& n) const {
  return qobject_cast<TStringAlignGrid*>(BuscarComponente(n));
}

int TFrame_empresas::LineasFila(TStringAlignGrid* grid, int fila) const {
  return zek::LineasFilaColumnas(grid, fila, -1);
}

// This grid wraps its column 2, while the general version below wraps column 1.
void TFrame_empresas::AjustarFilasMem2_7() { zek::AjustarFilas(Rejilla(QStringLiteral("mem2_7")), 2); }
void TFrame_empresas::AjustarFilasGrid(TStringAlignGrid* g) { zek::AjustarFilas(g, 1); }

// Starts at 1 to pass over the header, and empty cells add nothing. Points are thousands
// separators here and go before the conversion: "1.234,50" is read as 1234.5. A conversion error
// is not caught and reaches the caller.
double TFrame_empresas::SumarColumna(const QStringList& textos) {
  double suma = 0;
  for (int i = 1; i < textos.size(); ++i)
    if (!textos[i].isEmpty()) suma += CifraAReal(EliminarPuntos(textos[i]));
  return suma;
}

void TFrame_empresas::LimpiarGrid(TStringAlignGrid* g) {
  if (!g) return;
  VaciarGrid(g);
  // Totals are recomputed from the cells left after emptying, so this must follow VaciarGrid. A
  // grid without an entry in the table is just emptied.
  for (const TotalesDeclaracion& t : kTotales) {
    if (g->objectName() != QLatin1String(t.rejilla)) continue;
    for (int i = 0; i < 5 && t.totales[i]; ++i)
      if (auto* e = Edit(QString::fromLatin1(t.totales[i])))
        e->setText(FormatearImporte(SumarColumna(zek::TextosColumna(g, t.columnas[i]))));
  }
  g->viewport()->update();
}

double TFrame_empresas::SumarParticipacionCapital() const {
  QStringList columna = zek::TextosColumna(Rejilla(QStringLiteral("GridCapital_par")), 3);
  if (!columna.isEmpty()) columna.removeFirst();  // the header
  // The qualifier is needed: without it the name would find this method, which takes no arguments,
  // instead of the shared sum.
  return zek::SumarParticipacionCapital(columna);
}

// Does not stop at the first failure, so the capital and the contribution can each add an error.
// With a null list nothing is recorded and only the result tells.
bool TFrame_empresas::ComprobarObligatorios(IListaErrores* errores, const QString& documento) {
  bool limpio = true;
  auto error = [&](const QString& texto, QWidget* control) {
    limpio = false;
    if (errores) errores->AgregarError(documento, texto, control, -1);
  };
  TStringAlignGrid* capital = Rejilla(QStringLiteral("GridCapital_par"));
  double participacion = 0;
  bool legible = true;
  // A percentage that cannot be read is kept as a flag and reported below like a sum other than
  // 100.
  try {
    participacion = SumarParticipacionCapital();
  } catch (const std::exception&) {
    legible = false;
  }
  // Two rows are the header and one data row, so an empty cell in that row means the table was not
  // filled in. Otherwise the shares must reach 100: 60 and 40 pass, 60 and 30 do not.
  if (capital && capital->RowCount() == 2 && capital->Cells(1, 1).isEmpty())
    error(QStringLiteral("El camp \"distribució de capital\" no pot estar buit."), capital);
  else if (!legible || participacion != 100)
    error(QStringLiteral("Ha de reomplir el quadre de la distribució del capital fins que s'especifiqui el 100% "
                         "de participació."),
          capital);
  // By value: "0" fails as "0,00" does.
  const QString ea5 = Edit(QStringLiteral("ea5")) ? Edit(QStringLiteral("ea5"))->text() : QString();
  // Stays false for a missing field, an empty text, a zero or negative amount and a text that
  // cannot be converted.
  bool positiva = false;
  try {
    positiva = !ea5.isEmpty() && CifraAReal(ea5) > 0;
  } catch (const std::exception&) {
    positiva = false;
  }
  // The error points to the grid dcd3, although the value tested comes from the field ea5.
  if (!positiva)
    error(QStringLiteral("La contribució al pressupost del projecte de l'empresa/entitat participant ha de ser "
                         "més gran que zero."),
          Rejilla(QStringLiteral("dcd3")));
  return limpio;
}

void TFrame_empresas::CargarDatosEmpresa(const std::optional<empreses::TXMLEmpresesType>& datos) {
  zek::LadoDatosEmpresa lado;
  lado.padre = this;
  lado.buscar = [this](const QString& n) { return BuscarComponente(n); };
  lado.comprobar = [this](const QString& n) { EjecutarComprobacion(n); };
  lado.limpiarRejilla = [this](TStringAlignGrid* g) { LimpiarGrid(g); };
  // Runs once the capital rows are written, since the heights depend on their texts.
  lado.ajustarRejilla = [this](TStringAlignGrid* g) {
    AjustarFilasGrid(g);
    MarcarCambio();
  };
  zek::CargarDatosEmpresa(lado, zek::kDestinoMarco, datos);
}

// The search begins at the parent, so a question goes outwards and does not come back to this
// frame.
IFormularioEditores* TFrame_empresas::FormularioExterior() const {
  return parentWidget() ? FormularioDeRejilla(parentWidget()) : nullptr;
}

TStringAlignGrid* TFrame_empresas::RejillaFormulario(const QString& nombre) const {
  IFormularioEditores* f = FormularioExterior();
  return f ? f->RejillaFormulario(nombre) : nullptr;
}

QString TFrame_empresas::FechaInicioProyecto() const {
  IFormularioEditores* f = FormularioExterior();
  return f ? f->FechaInicioProyecto() : QString();
}

QString TFrame_empresas::FechaFinProyecto() const {
  IFormularioEditores* f = FormularioExterior();
  return f ? f->FechaFinProyecto() : QString();
}

QString TFrame_empresas::DuracionProyecto() const {
  IFormularioEditores* f = FormularioExterior();
  return f ? f->DuracionProyecto() : QString();
}

QWidget* TFrame_empresas::VentanaFormulario() {
  IFormularioEditores* f = FormularioExterior();
  return f ? f->VentanaFormulario() : window();
}

// A grid inside this frame is fitted here; any other is left to the enclosing form, and without a
// form nothing happens.
void TFrame_empresas::AjustarFilasDeclaracion(TStringAlignGrid* g) {
  if (!g) return;
  if (isAncestorOf(g)) return AjustarFilasGrid(g);
  if (IFormularioEditores* f = FormularioExterior()) f->AjustarFilasDeclaracion(g);
}

// With `enMarco` false the field belongs to the form and the request is handed on. The result is
// false when there is no form or no such field, so the caller knows that nothing was written.
bool TFrame_empresas::EscribirCampoTotal(bool enMarco, const QString& nombre, const QString& texto) {
  if (!enMarco) {
    IFormularioEditores* f = FormularioExterior();
    return f && f->EscribirCampoTotal(false, nombre, texto);
  }
  TPBEditEx* e = Edit(nombre);
  if (!e) return false;
  e->setText(texto);
  return true;
}

// A supplied link takes precedence. Otherwise the nearest enclosing TFZEK decides, and a frame
// without one counts as not loading.
bool TFrame_empresas::FormularioCargando() const {
  if (enlaces_.cargando) return enlaces_.cargando();
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<TFZEK*>(w)) return f->Cargando;
  return false;
}

void TFrame_empresas::MarcarCambio() {
  if (FormularioCargando()) return;
  // "0" becomes "1" and any other text, an empty one included, becomes "0", so the text differs
  // after each call.
  if (auto* v = Edit(QStringLiteral("validat")))
    v->setText(v->text() == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0"));
}

namespace {
// The field, its button and its label are shown or hidden together. Hiding also lifts the
// obligation, so an unseen field is not demanded, and erases the text, which showing it again does
// not bring back.
void MostrarIAE(TFrame_empresas& f, bool visible) {
  auto* iae = f.Edit(QStringLiteral("fitxempiae"));
  if (!iae) return;
  iae->setObligado(visible);
  if (!visible) iae->clear();
  iae->setVisible(visible);
  if (auto* b = qobject_cast<QWidget*>(f.BuscarComponente(QStringLiteral("BitBtnfitxempiae"))))
    b->setVisible(visible);
  if (QWidget* p = iae->parentWidget())
    if (auto* l = p->findChild<QWidget*>(QStringLiteral("lbl_fitxempiae"))) l->setVisible(visible);
}
}  // namespace

void TFrame_empresas::AplicarTipoEmpresa() { MostrarIAE(*this, true); }

// Only the exact text "Org.Intermedi" hides the field; if the combo box is not found, it stays
// visible and mandatory.
void TFrame_empresas::AplicarTipoSolicitante() {
  auto* tipo = qobject_cast<QComboBox*>(BuscarComponente(QStringLiteral("fitxempsoltip")));
  MostrarIAE(*this, !(tipo && tipo->currentText() == QLatin1String("Org.Intermedi")));
}

}  // namespace vorda
