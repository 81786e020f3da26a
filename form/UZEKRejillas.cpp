// The form's grids: line counts, row fitting, layouts and clearing to an empty grid.
// The grid actions (add, delete, edit rows) come here too.
#include "form/UZEKRejillas.h"

#include "form/UZEK.h"
#include "form/UZEKEmpresas.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/Uoperaciones_grids.h"
#include "foundation/validation/UFuncion.h"
#include "shell/document/UConstantes.h"

namespace vorda {

namespace {
// The columns a row's lines are counted over: `aep` its first, `act`, `per` and `perp`
// their first two, any other grid all.
int ColumnasContadas(const TStringAlignGrid* g) {
  // A null grid gives an empty name, which matches none of the cases and ends in -1.
  const QString n = g ? g->objectName() : QString();
  if (n == QLatin1String("aep")) return 1;
  if (n == QLatin1String("act") || n == QLatin1String("per") || n == QLatin1String("perp")) return 2;
  // -1 stands for all the columns; LineasFila and both AjustarFilas wrappers pass it on as it is.
  return -1;
}
}  // namespace

// A null grid has 0 lines. Otherwise the count goes over the columns ColumnasContadas allows for
// that grid, so long text in another column of `act` or `per` does not count.
int TFZEK::LineasFila(int fila, TStringAlignGrid* g) const {
  if (!g) return 0;
  return zek::LineasFilaColumnas(g, fila, ColumnasContadas(g));
}

// Counts lines over the same columns as AjustarFilasGrid; the two differ in the second argument, 2
// here and 1 there.
void TFZEK::AjustarFilasColumna2(TStringAlignGrid* g) { zek::AjustarFilas(g, 2, ColumnasContadas(g)); }

void TFZEK::AjustarFilasGrid(TStringAlignGrid* g) { zek::AjustarFilas(g, 1, ColumnasContadas(g)); }

// The capital grid exists twice, on the form and in the participant frame, and both are fitted
// together.
void TFZEK::AjustarFilasCapital() {
  AjustarFilasGrid(Rejilla(QStringLiteral("GridCapital")));
  frame_->AjustarFilasGrid(frame_->Rejilla(QStringLiteral("GridCapital_par")));
}

// Goes through the layout table. Each entry says whether its grid belongs to the frame, and an
// entry whose grid is not found is skipped. Captions and widths are applied before the rows are
// fitted.
void TFZEK::ConfigurarGrids() {
  for (const zek::Disposicion& d : zek::DisposicionesRejillas()) {
    TStringAlignGrid* g = d.delMarco ? frame_->Rejilla(d.rejilla) : Rejilla(d.rejilla);
    if (!g) continue;
    zek::AplicarCabeceras(g, d.cabeceras, d.anchos);
    AjustarFilasColumna2(g);
  }
}

// Empties a grid and, for the three declaration grids of the form, puts their total fields back to
// zero, since emptying the grid does not touch those fields. A null grid is ignored.
void TFZEK::LimpiarGrid(TStringAlignGrid* g) {
  if (!g) return;
  // The frame's grids keep their own totals.
  if (frame_ && frame_->isAncestorOf(g)) return frame_->LimpiarGrid(g);
  VaciarGrid(g);
  const QString n = g->objectName();
  struct Totales {
    const char* rejilla;
    QList<int> columnas;
    const char* prefijo;
  };
  // Each entry holds the grid, its summed columns and the prefix of the total fields' names.
  static const Totales kTotales[] = {{"mem2_5", {4, 6, 7, 8, 9}, "mem2_5_11_"},
                                     {"mem2_6", {3, 4, 5, 6}, "mem2_6_11_"},
                                     {"mem2_7", {3, 4, 5, 6}, "mem2_7_11_"}};
  for (const Totales& t : kTotales) {
    if (n != QLatin1String(t.rejilla)) continue;
    // The total fields are numbered in two ways. For mem2_5 the suffix is the column itself:
    // columns 4, 6, 7, 8, 9 give mem2_5_11_4, mem2_5_11_6 and so on to mem2_5_11_9. For the other
    // two it runs on from 2: columns 3, 4, 5, 6 of mem2_6 give mem2_6_11_2 to mem2_6_11_5.
    int i = n == QLatin1String("mem2_5") ? 0 : 2;
    for (int c : t.columnas) {
      const int sufijo = n == QLatin1String("mem2_5") ? c : i++;
      if (auto* e = Edit(QString::fromLatin1(t.prefijo) + QString::number(sufijo)))
        e->setText(FormatearImporte(0));
    }
  }
}

}  // namespace vorda

// ----- Grid actions
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "dialogs/UFCapital.h"
#include "dialogs/UFGridActivitats.h"
#include "dialogs/UFGridAltres.h"
#include "dialogs/UFGridColaboracion.h"
#include "dialogs/UFGridDetallPersonal.h"
#include "dialogs/UFGridDifAud.h"
#include "dialogs/UFGridEntidad.h"
#include "dialogs/UFGridLliurables.h"
#include "dialogs/UFGridMembres.h"
#include "dialogs/UFGridPersonalPropi.h"
#include "dialogs/UFGridPersonalSimple.h"
#include "dialogs/UFGridPlantes.h"
#include "dialogs/UFGridmaterial.h"
#include "dialogs/UFmem2_5.h"
#include "dialogs/UFmem2_6.h"
#include "dialogs/UFmem2_7.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/UDialogos.h"

namespace vorda::zek {

// Each entry holds the grid, the column with the activity number, the amount column and the total
// field: dpc names its activity in column 3, and its column 6 adds up into Imp2. The role grids
// carry no amount, hence -1 and an empty field name, and BorrarDesgloses writes no total for them.
const QList<DesgloseActividad>& DesglosesSolicitante() {
  // The last four also name an activity; they follow it too (their rows would otherwise
  // point at a removed or renumbered activity).
  static const QList<DesgloseActividad> k = {
      {"dpc", 3, 6, "Imp2"},  {"dcd2", 3, 5, "Imp3"}, {"dmi", 3, 5, "Imp6"},
      {"dad", 2, 3, "Imp4"},  {"ddg", 2, 3, "Imp5"},  {"dpcp", 3, 6, "Imp_gesper"},
      {"daud", 1, 2, "Imp8"}, {"ddv1", 1, 2, "Imp7"}, {"rolActivitat", 0, -1, ""},
      {"rolActivitatGes", 0, -1, ""}};
  return k;
}

// The participant's counterpart, laid out the same way. The total fields do not match the
// applicant's one for one: collaborations go to Imp5 here (dcd3) but to Imp3 there (dcd2), and
// dad3 goes to Imp3 while ddg goes to Imp5.
const QList<DesgloseActividad>& DesglosesParticipante() {
  static const QList<DesgloseActividad> k = {
      {"dpc2", 3, 6, "Imp2"},  {"dcd3", 3, 5, "Imp5"}, {"dmi2", 3, 5, "Imp6"},
      {"dad2", 2, 3, "Imp4"},  {"dad3", 2, 3, "Imp3"}, {"daud2", 1, 2, "Imp8"},
      {"ddv", 1, 2, "Imp7"},   {"rolActivitatp", 0, -1, ""}, {"rolActivitatGesp", 0, -1, ""}};
  return k;
}

}  // namespace vorda::zek

namespace vorda {

namespace {

// The three refusals AccionRejilla shows when a row is to be added before its pre-condition is
// met.
const QString kSinActividades = QStringLiteral(
    "Per tal de poder introduir aquest quadre, primerament cal que consigni l'apartat \"Activitats\"");
const QString kSinPersonal = QStringLiteral(
    "Per tal de poder introduir aquest desglossament, primerament cal que consigni l'apartat \"Personal intern\"");
const QString kNoLider = QStringLiteral(
    "Per tal de poder introduir aquest quadre, ha de ser l'empresa líder del projecte presentat a la convocatòria ERANET");

// Which summaries follow a change in the grid. Participante also stores the company shown; Ninguno
// recomputes nothing, and a frame grid is then just marked as changed.
enum class Recalculo { Ninguno, Solicitante, Participante };

// One grid served by the common steps: its editor, caption, pre-conditions (activities,
// staff grid, leader), totals and what is recomputed afterwards.
struct Servicio {
  // Looked up together with `marco`, so an entry answers for its own side alone.
  const char* rejilla;
  bool marco;
  // Makes a new dialog at each call; the caller owns it.
  std::function<TFEditorFila*(QWidget*)> editor;
  // When empty, the dialog keeps the title it has by itself.
  QString titulo;
  // This and the next two conditions are checked when adding, not when editing or deleting.
  bool necesitaActividades;
  const char* personal;  // the staff grid that must hold rows, or null
  // The `sieranet` box must be ticked.
  bool necesitaLider;
  // Pairs of total field and summed column, written again after each add, edit or delete.
  QList<QPair<const char*, int>> totales;
  Recalculo recalculo;
  int columnaEditar = 0;  // the cell (c, 1) "Editar" needs
  int columnaActividad = -1;  // -1: cell (0, 1) of act; else cell (c, 1)
};

// Wraps the constructor of T so that dialogs of different classes fit one table. The raw pointer
// it returns must be taken over by the caller, as `ejecutar` does with a unique_ptr.
template <class T>
std::function<TFEditorFila*(QWidget*)> Crear() {
  return [](QWidget* w) -> TFEditorFila* { return new T(w); };
}

// Built on first use and constant afterwards, so the pointers BuscarServicio hands out stay valid.
// Entries that stop before the last two members take their defaults, 0 and -1; dcd2 and dcd3 set
// both to 3.
const QList<Servicio>& Servicios() {
  static const QList<Servicio> k = {
      {"dpc", false, Crear<TFGridPersonalPropi>(), {}, true, "per", false, {{"Imp2", 6}}, Recalculo::Solicitante},
      {"dpcp", false, Crear<TFGridPersonalPropi>(),
       QStringLiteral("Desglossament de les despeses derivades de la gestió del projecte (Personal)"), true, "per",
       true, {{"Imp_gesper", 6}}, Recalculo::Solicitante},
      {"dad", false, Crear<TFGridAltres>(), QStringLiteral("Desglossament de les altres despeses"), true, nullptr,
       false, {{"Imp4", 3}}, Recalculo::Solicitante},
      {"ddg", false, Crear<TFGridAltres>(),
       QStringLiteral("Desglossament de les despeses derivades de la gestió del projecte"), true, nullptr, true,
       {{"Imp5", 3}}, Recalculo::Solicitante},
      {"daud", false, Crear<TFGridDifAud>(), QStringLiteral("Desglossament de les despeses d'auditoria del projecte"),
       false, nullptr, false, {{"Imp8", 2}}, Recalculo::Solicitante},
      {"ddv1", false, Crear<TFGridDifAud>(),
       QStringLiteral("Desglossament de les despeses de campanyes de comunicació i difusió dels resultats del projecte"),
       false, nullptr, false, {{"Imp7", 2}}, Recalculo::Solicitante},
      {"dcd2", false, Crear<TFGridColaboracion>(), {}, true, nullptr, false, {{"Imp3", 5}}, Recalculo::Solicitante, 3,
       3},
      {"dmi", false, Crear<TFGridmaterial>(),
       QStringLiteral("Despeses d'adquisició d'equipaments, instrumental i material inventariable"), true, nullptr,
       false, {{"Imp6", 5}}, Recalculo::Solicitante},
      {"dpc2", true, Crear<TFGridPersonalPropi>(), {}, true, "perp", false, {{"Imp2", 6}}, Recalculo::Participante},
      {"dad2", true, Crear<TFGridAltres>(), QStringLiteral("Desglossament de les altres despeses del participant"), true,
       nullptr, false, {{"Imp4", 3}}, Recalculo::Participante},
      {"dad3", true, Crear<TFGridAltres>(),
       QStringLiteral("Desglossament de les despeses derivades de la gestió del projecte"), true, nullptr, false,
       {{"Imp3", 3}}, Recalculo::Participante},
      {"daud2", true, Crear<TFGridDifAud>(),
       QStringLiteral("Desglossament de les despeses d'auditoria del participant"), false, nullptr, false,
       {{"Imp8", 2}}, Recalculo::Participante},
      {"ddv", true, Crear<TFGridDifAud>(),
       QStringLiteral(
           "Desglossament de les despeses de campanyes de comunicació i difusió dels resultats del participant"),
       false, nullptr, false, {{"Imp7", 2}}, Recalculo::Participante},
      {"dcd3", true, Crear<TFGridColaboracion>(), {}, true, nullptr, false, {{"Imp5", 5}}, Recalculo::Participante, 3,
       3},
      {"dmi2", true, Crear<TFGridmaterial>(),
       QStringLiteral(
           "Despeses d'adquisició d'equipaments, instrumental i material inventariable del participant"),
       true, nullptr, false, {{"Imp6", 5}}, Recalculo::Participante},
      {"ppp", false, Crear<TFGridPlantes>(), QStringLiteral("Desenvolupament de prototipus o plantes pilot"), false,
       nullptr, false, {{"edt_totppp_1", 2}, {"edt_totppp_2", 3}}, Recalculo::Ninguno},
      {"lliu", false, Crear<TFGridLliurables>(), {}, false, nullptr, false, {}, Recalculo::Ninguno},
      {"maa", false, Crear<TFGridMembres>(), {}, false, nullptr, false, {}, Recalculo::Ninguno},
      {"per", false, Crear<TFGridPersonalSimple>(), {}, false, nullptr, false, {}, Recalculo::Ninguno},
      {"perp", true, Crear<TFGridPersonalSimple>(), {}, false, nullptr, false, {}, Recalculo::Ninguno},
  };
  return k;
}

// Returns null for a grid without an entry, such as `act` or `aep`, which AccionRejilla serves in
// branches of their own.
const Servicio* BuscarServicio(const QString& rejilla, bool marco) {
  for (const Servicio& s : Servicios())
    if (marco == s.marco && rejilla == QLatin1String(s.rejilla)) return &s;
  return nullptr;
}

// An empty grid still keeps one blank row under its header, so the row count alone does not tell.
// Row 1 is looked at instead, in the given column; a null grid or one with just a header counts as
// empty too.
bool Vacia(const TStringAlignGrid* g, int columna = 0) {
  return !g || g->RowCount() < 2 || g->Cells(columna, 1).trimmed().isEmpty();
}

// Enter on a grid runs its edit-or-add action.
class TeclaEnterRejilla : public QObject {
 public:
  // The filter is a child of `padre`, the grid it watches, and is destroyed with it. The form is
  // referred to, not owned.
  TeclaEnterRejilla(TFZEK* f, QString rejilla, bool marco, QObject* padre)
      : QObject(padre), f_(f), rejilla_(std::move(rejilla)), marco_(marco) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(e)->key();
      if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        f_->EditarONuevo(rejilla_, marco_);
        // The key is used up here, so the grid does not handle it as well.
        return true;
      }
    }
    return QObject::eventFilter(o, e);
  }

 private:
  TFZEK* f_;
  QString rejilla_;
  bool marco_;
};

}  // namespace

// Null while there is no frame, and callers test for that.
TStringAlignGrid* TFZEK::RejillaMarco(const QString& nombre) const {
  return frame_ ? frame_->Rejilla(nombre) : nullptr;
}

// This and the two getters below give an empty text when the field does not exist.
QString TFZEK::FechaInicioProyecto() const {
  auto* e = Edit(QStringLiteral("dginiral"));
  return e ? e->text() : QString();
}
QString TFZEK::FechaFinProyecto() const {
  auto* e = Edit(QStringLiteral("dgfinral"));
  return e ? e->text() : QString();
}
QString TFZEK::DuracionProyecto() const {
  auto* e = Edit(QStringLiteral("projdurada"));
  return e ? e->text() : QString();
}

void TFZEK::AjustarFilasDeclaracion(TStringAlignGrid* g) {
  if (!g) return;
  // The frame's grids are the frame's business.
  if (frame_ && frame_->isAncestorOf(g))
    frame_->AjustarFilasGrid(g);
  else
    AjustarFilasGrid(g);
}

// Names such as Imp2 exist on both the form and the frame, so `enMarco` decides which one is
// written. Returns false when the field, or the frame, is missing.
bool TFZEK::EscribirCampoTotal(bool enMarco, const QString& nombre, const QString& texto) {
  if (enMarco) return frame_ && frame_->EscribirCampoTotal(true, nombre, texto);
  TPBEditEx* e = Edit(nombre);
  if (!e) return false;
  e->setText(texto);
  return true;
}

// Turns one gesture into two actions: with row 1 blank in `columna` it adds a row, otherwise it
// edits. The read-only check and the pre-conditions are left to AccionRejilla.
void TFZEK::EditarONuevo(const QString& rejilla, bool enMarco, int columna) {
  TStringAlignGrid* g = enMarco ? RejillaMarco(rejilla) : Rejilla(rejilla);
  if (!g) return;
  AccionRejilla(rejilla, Vacia(g, columna) ? QStringLiteral("nuevo") : QStringLiteral("editar"), enMarco);
}

namespace {
// A double click on a collaboration grid tells an empty grid by its activity column.
int ColumnaDobleClic(const QString& rejilla) {
  // Column 3 is also the columnaEditar of these two grids in Servicios, so a double click asks for
  // an edit just when AccionRejilla would accept one.
  return rejilla == QLatin1String("dcd2") || rejilla == QLatin1String("dcd3") ? 3 : 0;
}
}  // namespace

// Runs `paso` on one company after another by making each the current row of the list, so the step
// finds that company in the frame. With `guardar` each is stored before the next is selected.
// `incluir` narrows the walk by the company's stored annex; without it all listed companies are
// taken.
void TFZEK::RecorrerEmpresas(const std::function<void()>& paso, bool guardar,
                             const std::function<bool(const TXMLAnexoType&)>& incluir) {
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  // The header and the last row are not companies: a list of 5 rows walks rows 1, 2 and 3, and one
  // under 3 rows has nothing to walk.
  if (!lista || lista->RowCount() < 3) return;
  // The company shown may have unsaved changes: they are asked about once, before the
  // walk, never lost to it.
  PreguntarGuardarEmpresa();
  // The rows are picked before the walk starts, so what the steps and saves change does not alter
  // the choice.
  QList<int> filas;
  for (int r = 1; r < lista->RowCount() - 1; ++r)
    if (!incluir || incluir(zek::AnexoEmpresa(AnexosEmpresas, r))) filas << r;
  if (filas.isEmpty()) return;
  // Moving from company to company would otherwise ask about changes each time. The old value
  // returns when the method ends, after the final selection too.
  QScopedValueRollback<bool> sinPreguntar(PreguntarCambiosEmpresa, false);
  const int antes = lista->Row();
  // Making a row current runs the list's click; the row already current is clicked.
  auto seleccionar = [this, lista](int r) {
    if (lista->Row() == r)
      empresasppClick();
    else
      lista->setRow(r);
  };
  for (int r : filas) {
    seleccionar(r);
    paso();
    if (guardar) GuardarExecute(false);
  }
  // Back to the company the user was on, or to row 1 if that row is no longer in range.
  seleccionar(antes > 0 && antes < lista->RowCount() ? antes : 1);
}

// Leaving the leader role empties the two management grids, ddg and dpcp, after asking. It acts
// when `noeranet` is ticked or when the user unticks `sieranet`; clicks during a load are ignored,
// so that opening an application asks nothing.
void TFZEK::sieranetClick(TCheckBoxEx* pulsada) {
  if (!pulsada || Cargando || CargandoSolicitud) return;
  TCheckBoxEx* si = Casilla(QStringLiteral("sieranet"));
  const bool noLider = pulsada->objectName() == QLatin1String("noeranet") && pulsada->isChecked();
  // Unticked by the group rule (not the user's own box) asks nothing.
  const bool quitado = pulsada == si && !si->isChecked() && si->hasFocus();
  if (!noLider && !quitado) return;
  TStringAlignGrid* ddg = Rejilla(QStringLiteral("ddg"));
  TStringAlignGrid* dpcp = Rejilla(QStringLiteral("dpcp"));
  // With both grids empty there is nothing to lose, hence no question.
  if (Vacia(ddg) && Vacia(dpcp)) return;
  if (MensajeInformacion(this, QString(),
                         QStringLiteral("Aquest canvi suposa esborrar les dades de les taules Desglossament de les "
                                        "despeses derivades de la gestió del projecte, desitja continuar?"),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    // On refusal the leader box is ticked again and both grids keep their rows.
    if (si) si->setChecked(true);
    return;
  }
  // Their editors leave every key empty: the rows of the current one's key are all rows.
  for (TStringAlignGrid* g : {ddg, dpcp})
    if (g) BorrarFilasPorClave(g, g->Datos()->Clave(qMax(1, g->Row())));
  // The totals are written from the grids after the deletion and before the summaries are
  // recomputed.
  EscribirCampoTotal(false, QStringLiteral("Imp5"), TotalColumna(ddg, 3));
  EscribirCampoTotal(false, QStringLiteral("Imp_gesper"), TotalColumna(dpcp, 6));
  CalcularResumenSolicitante();
  CalcularResumenActividades();
}

void TFZEK::BorrarDesgloseActividad(int n) { BorrarDesgloses(n, false); }

void TFZEK::BorrarDesgloseActividadParticipante(int n) { BorrarDesgloses(n, true); }

// Carries the removal of activity n into the breakdown grids of one side. With activities 1, 2, 3
// and n = 2, the rows of 2 go, those of 3 become 2 and those of 1 stay, which matches what
// NumerarFilas does to `act`.
void TFZEK::BorrarDesgloses(int n, bool enMarco) {
  for (const zek::DesgloseActividad& d : enMarco ? zek::DesglosesParticipante() : zek::DesglosesSolicitante()) {
    const QString nombre = QString::fromLatin1(d.rejilla);
    TStringAlignGrid* g = enMarco ? RejillaMarco(nombre) : Rejilla(nombre);
    if (!g) continue;
    // Deleting must come before renumbering: the other way round, the rows of activity 3 would
    // already read 2 and be deleted too.
    BorrarFilasPorColumna(g, QString::number(n), d.columnaActividad);
    DecrementarNumeros(g, n, d.columnaActividad);
    // An empty name marks a grid without a total, such as the role grids.
    if (*d.total) EscribirCampoTotal(enMarco, QString::fromLatin1(d.total), TotalColumna(g, d.columnaImporte));
  }
}

// Entry point of the grid actions: "nuevo", "editar", "eliminar" and, for staff, "addicional".
// Activities, entities, capital and declaration grids have branches that return on their own.
// Staff grids have one for deleting and one for "addicional"; adding and editing staff fall
// through to the common steps driven by Servicios. Nothing happens in read-only mode.
void TFZEK::AccionRejilla(const QString& rejilla, const QString& tipo, bool enMarco) {
  if (SoloLectura()) return;
  TStringAlignGrid* g = enMarco ? RejillaMarco(rejilla) : Rejilla(rejilla);
  if (!g) return;
  const bool nuevo = tipo == QLatin1String("nuevo");
  const bool editar = tipo == QLatin1String("editar");
  const bool eliminar = tipo == QLatin1String("eliminar");
  TStringAlignGrid* act = Rejilla(QStringLiteral("act"));
  auto mensaje = [this](const QString& t) { MensajeInformacion(this, QString(), t); };
  auto pregunta = [this](const QString& t) {
    return MensajeInformacion(this, QString(), t, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  // The frame answers its own grids' editors (it asks the form for what is the form's).
  IFormularioEditores* duenyoDatos = enMarco ? static_cast<IFormularioEditores*>(frame_) : this;
  // Takes ownership of the dialog and frees it once closed. The owner, grid and mode are set
  // before it runs; mode 0 adds a row and mode 1 edits the current one.
  auto ejecutar = [duenyoDatos](TFEditorFila* ed, TStringAlignGrid* grid, int modo, const QString& titulo) {
    std::unique_ptr<TFEditorFila> e(ed);
    e->formulario = duenyoDatos;
    e->AsignarGrid(grid);
    e->AsignarModo(modo);
    if (!titulo.isEmpty()) e->setWindowTitle(titulo);
    EjecutarModal(e.get());
  };
  // Unlike the applicant's recalculation, this one ends by storing the company shown.
  auto resumenParticipante = [this] {
    CalcularResumenParticipante();
    CalcularResumenActividades();
    GuardarExecute(false);
  };

  // ----- Activities
  if (!enMarco && rejilla == QLatin1String("act")) {
    if (nuevo) {
      ejecutar(new TFGridActivitats(this), g, 0, {});
      CalcularResumenActividades();
      CalcularResumenSolicitante();
      // A new activity also changes each company's summary, so each is recomputed and stored.
      RecorrerEmpresas([this] { CalcularResumenParticipante(); }, true);
    } else if (editar) {
      // Emptiness is judged by column 1, as column 0 holds the activity number.
      if (Vacia(g, 1)) return;
      ejecutar(new TFGridActivitats(this), g, 1, {});
      // The step is empty on purpose: selecting and storing each company is all that is needed
      // here.
      RecorrerEmpresas([] {}, true);
      CalcularResumenActividades();
    } else if (eliminar) {
      const int fila = g->Row();
      if (fila <= 0) return;
      bool ok = false;
      const int n = g->Cells(0, fila).trimmed().toInt(&ok);
      // The blank row of an empty grid names no activity: it is only blanked again.
      if (!ok) return BorrarFila(g, fila);
      if (!pregunta(QStringLiteral("Aquest canvi suposa esborrar les dades introduides a l'activitat ") +
                    g->Cells(0, fila) + QStringLiteral(" i els seus desglossaments associats, desitja continuar?")))
        return;
      // The number was read before anything moved. The applicant's breakdowns go first, then those
      // of each company, and the activity's own row last.
      BorrarDesgloseActividad(n);
      RecorrerEmpresas(
          [this, n] {
            BorrarDesgloseActividadParticipante(n);
            CalcularResumenParticipante();
          },
          true);
      BorrarFila(g, fila);
      // Closes the gap in the numbers: after deleting 2 out of 4 the rest read 1, 2, 3, the
      // numbers the breakdown rows were already moved to.
      NumerarFilas(g);
      CalcularResumenActividades();
      CalcularResumenSolicitante();
      CalcularFinanciacionParticipantes();
    }
    return;
  }

  // ----- External entities: renaming and deleting follow into every collaboration row
  if (!enMarco && rejilla == QLatin1String("aep")) {
    TStringAlignGrid* dcd2 = Rejilla(QStringLiteral("dcd2"));
    // The row's key is kept one column past the last one shown: in a grid of 6 columns it is at
    // index 6.
    const int clave = g->ColCount();
    if (nuevo) {
      ejecutar(new TFGridEntidad(nullptr), g, 0, {});
    } else if (editar) {
      if (Vacia(g)) return;
      const int fila = g->Row();
      // The name is kept before the dialog opens, to tell afterwards whether it was changed.
      const QString antes = fila > 0 ? g->Cells(0, fila) : QString();
      ejecutar(new TFGridEntidad(nullptr), g, 1, {});
      const QString nombre = g->Cells(0, fila), k = g->Cells(clave, fila);
      // Nothing to carry when the name stayed; only the companies whose collaborations
      // name the entity are stored, each once.
      if (nombre == antes || k.isEmpty()) return;
      // Rows are found by key and not by name, so those still carrying the old name are reached.
      // Column 0 holds the entity's name.
      ActualizarColumnaPorClave(dcd2, k, 0, nombre);
      TStringAlignGrid* dcd3 = RejillaMarco(QStringLiteral("dcd3"));
      // The fallback of 6 serves when the frame's grid is missing.
      const int columnaClave = dcd3 ? dcd3->ColCount() : 6;
      RecorrerEmpresas([this, k, nombre] { ActualizarColumnaPorClave(RejillaMarco(QStringLiteral("dcd3")), k, 0, nombre); },
                       true, [k, columnaClave](const TXMLAnexoType& a) {
                         return zek::AnexoTieneClave(a, QStringLiteral("dcd3"), columnaClave, k);
                       });
    } else if (eliminar) {
      const int fila = g->Row();
      if (fila <= 0) return;
      if (!pregunta(QStringLiteral("Aquest canvi suposa esborrar les dades introduïdes al desglossament de "
                                   "col·laboracions externes per aquesta entitat, desitja continuar?")))
        return;
      const QString k = g->Cells(clave, fila);
      // Rows are removed by key, and an empty key would match the rows that have none, so in that
      // case just the entity's own row goes.
      if (!k.isEmpty()) {
        BorrarFilasPorClave(dcd2, k);
        EscribirCampoTotal(false, QStringLiteral("Imp3"), TotalColumna(dcd2, 5));
        // In each company the rows go first, then the total is taken from what is left, then the
        // summary is recomputed; the walk stores the result.
        RecorrerEmpresas(
            [this, k] {
              TStringAlignGrid* dcd3 = RejillaMarco(QStringLiteral("dcd3"));
              BorrarFilasPorClave(dcd3, k);
              EscribirCampoTotal(true, QStringLiteral("Imp5"), TotalColumna(dcd3, 5));
              CalcularResumenParticipante();
            },
            true);
      }
      BorrarFila(g, fila);
      CalcularResumenActividades();
      CalcularResumenSolicitante();
      CalcularFinanciacionParticipantes();
    }
    return;
  }

  // ----- Capital distribution
  if (rejilla == QLatin1String("GridCapital") || rejilla == QLatin1String("GridCapital_par")) {
    const bool marco = rejilla == QLatin1String("GridCapital_par");
    const int filasAntes = g->RowCount();
    if (nuevo) {
      // An empty grid already has a blank row 1, which is used as it is. The grid grows when row 1
      // is taken: with 3 rows it becomes 4 and the new row is 3.
      if (g->RowCount() > 1 && !g->Cells(1, 1).isEmpty()) g->setRowCount(g->RowCount() + 1);
      // The dialog is given the grid but no row number, so the new row is made the current one
      // first.
      g->setRow(g->RowCount() - 1);
      TFCapital d(marco ? static_cast<QWidget*>(frame_) : this);
      d.formulario = duenyoDatos;
      d.grid = g;
      // When the dialog is cancelled, the row added for it is taken away again if still blank. The
      // test for more than 2 rows keeps the single blank row of an empty grid.
      if (!d.NuevaFila() && g->RowCount() > 2 && g->Cells(1, g->RowCount() - 1).isEmpty())
        g->setRowCount(g->RowCount() - 1);
      if (marco && g->RowCount() != filasAntes) frame_->MarcarCambio();
    } else if (eliminar) {
      const int fila = g->Row();
      // With several rows the current one is deleted. With a single data row, that row is cleared
      // if it holds anything, whichever row is current.
      if (g->RowCount() > 2 && fila > 0)
        BorrarFila(g, fila);
      else if (g->RowCount() == 2 && !g->Cells(1, 1).isEmpty())
        BorrarFila(g, 1);
      if (marco) frame_->MarcarCambio();
    } else if (editar) {
      const int fila = g->Row();
      if (fila <= 0 || g->Cells(1, fila).isEmpty()) return;
      TFCapital d(marco ? static_cast<QWidget*>(frame_) : this);
      d.formulario = duenyoDatos;
      d.grid = g;
      if (d.EditarFila() && marco) frame_->MarcarCambio();
    }
    return;
  }

  // ----- Declaration grids (other aids, de minimis, measures)
  if (rejilla.startsWith(QLatin1String("mem2_"))) {
    // The name mem2_7 exists on both sides with different layouts: the frame's is edited with
    // TFmem2_5, the form's with TFmem2_6.
    const bool es5 = enMarco ? rejilla == QLatin1String("mem2_7") : rejilla == QLatin1String("mem2_5");
    const bool medidas = rejilla == QLatin1String("mem2_7_1") || rejilla == QLatin1String("mem2_5_1");
    // The column that tells a filled row: 2 for the grids edited with TFmem2_5, 1 for the others.
    const int prueba = es5 || medidas ? (medidas ? 1 : 2) : 1;
    QWidget* duenyo = enMarco ? static_cast<QWidget*>(frame_) : this;
    auto crear = [&]() -> std::unique_ptr<TFDialogoFilaGrid> {
      if (medidas) return std::make_unique<TFmem2_7>(duenyo);
      if (es5) return std::make_unique<TFmem2_5>(duenyo);
      return std::make_unique<TFmem2_6>(duenyo);
    };
    // The totals are not reached through the common base class, so the concrete dialog is looked
    // for here.
    auto totales = [&](TFDialogoFilaGrid* d) {
      if (auto* a = dynamic_cast<TFmem2_5*>(d)) a->Totales();
      if (auto* b = dynamic_cast<TFmem2_6*>(d)) b->Totales();
    };
    // Created for deletions too, although it is not shown then, because its Totales is what
    // recomputes the figures.
    std::unique_ptr<TFDialogoFilaGrid> d = crear();
    d->formulario = duenyoDatos;
    d->grid = g;
    if (nuevo) {
      if (g->RowCount() > 1 && !g->Cells(prueba, 1).isEmpty()) g->setRowCount(g->RowCount() + 1);
      g->setRow(g->RowCount() - 1);
      // As with the capital grid, a cancelled add takes its blank row back.
      if (!d->NuevaFila() && g->RowCount() > 2 && g->Cells(prueba, g->RowCount() - 1).isEmpty())
        g->setRowCount(g->RowCount() - 1);
    } else if (eliminar) {
      const int fila = g->Row();
      if (g->RowCount() > 2 && fila > 0)
        BorrarFila(g, fila);
      else if (g->RowCount() == 2 && !g->Cells(prueba, 1).isEmpty())
        BorrarFila(g, 1);
    } else if (editar) {
      const int fila = g->Row();
      if (fila <= 0 || g->Cells(prueba, fila).isEmpty()) return;
      d->EditarFila();
    }
    // Adding, editing and deleting all end here; an edit without a filled row has returned before.
    totales(d.get());
    AjustarFilasDeclaracion(g);
    if (enMarco) frame_->MarcarCambio();
    return;
  }

  // ----- Staff: deleting a person deletes their breakdown rows and roles
  if (eliminar && (rejilla == QLatin1String("per") || rejilla == QLatin1String("perp"))) {
    const int fila = g->Row();
    if (fila <= 0) return;
    if (!pregunta(QStringLiteral("Aquest canvi suposa esborrar les dades introduides de la persona i els seus "
                                 "desglossaments associats, desitja continuar?")))
      return;
    // The name links a person to the breakdowns, so it is read before the row goes. It stands in
    // column 0 of the cost grids and in column 1 of the role grids.
    const QString nombre = g->Cells(0, fila);
    if (!enMarco) {
      TStringAlignGrid* dpc = Rejilla(QStringLiteral("dpc"));
      TStringAlignGrid* dpcp = Rejilla(QStringLiteral("dpcp"));
      BorrarFilasPorColumna(dpc, nombre, 0);
      EscribirCampoTotal(false, QStringLiteral("Imp2"), TotalColumna(dpc, 6));
      BorrarFilasPorColumna(dpcp, nombre, 0);
      EscribirCampoTotal(false, QStringLiteral("Imp_gesper"), TotalColumna(dpcp, 6));
      BorrarFilasPorColumna(Rejilla(QStringLiteral("rolActivitat")), nombre, 1);
      BorrarFilasPorColumna(Rejilla(QStringLiteral("rolActivitatGes")), nombre, 1);
      // The person's own row goes after the dependent rows, and the summaries are computed once
      // all of them are gone.
      BorrarFila(g, fila);
      CalcularResumenActividades();
      CalcularResumenSolicitante();
    } else {
      TStringAlignGrid* dpc2 = RejillaMarco(QStringLiteral("dpc2"));
      BorrarFilasPorColumna(dpc2, nombre, 0);
      EscribirCampoTotal(true, QStringLiteral("Imp2"), TotalColumna(dpc2, 6));
      BorrarFilasPorColumna(RejillaMarco(QStringLiteral("rolActivitatp")), nombre, 1);
      BorrarFila(g, fila);
      CalcularResumenActividades();
      CalcularResumenParticipante();
      // The company is marked as changed here, not stored.
      frame_->MarcarCambio();
    }
    CalcularFinanciacionParticipantes();
    return;
  }
  // Opens the additional details of the current person in edit mode. No total depends on them, so
  // nothing is recomputed.
  if (tipo == QLatin1String("addicional") && (rejilla == QLatin1String("per") || rejilla == QLatin1String("perp"))) {
    if (Vacia(g, 1)) return;
    ejecutar(new TFGridDetallPersonal(nullptr), g, 1, {});
    return;
  }

  // ----- The common steps
  const Servicio* s = BuscarServicio(rejilla, enMarco);
  if (!s) return;
  if (nuevo) {
    // The activities belong to the form, so `act` is tested for the frame's grids as well. A
    // columnaActividad of -1 means column 0; dcd2 and dcd3 look at cell (3, 1) instead.
    if (s->necesitaActividades && Vacia(act, s->columnaActividad < 0 ? 0 : s->columnaActividad))
      return mensaje(kSinActividades);
    // The staff grid is taken from the same side as the breakdown: `per` for dpc, `perp` for dpc2.
    if (s->personal) {
      TStringAlignGrid* p = enMarco ? RejillaMarco(QString::fromLatin1(s->personal))
                                    : Rejilla(QString::fromLatin1(s->personal));
      if (Vacia(p)) return mensaje(kSinPersonal);
    }
    if (s->necesitaLider) {
      auto* c = Casilla(QStringLiteral("sieranet"));
      if (!c || !c->isChecked()) return mensaje(kNoLider);
    }
    ejecutar(s->editor(this), g, 0, s->titulo);
  } else if (editar) {
    // Without a filled first row there is nothing to edit, and the totals are left alone.
    if (Vacia(g, s->columnaEditar)) return;
    ejecutar(s->editor(this), g, 1, s->titulo);
  } else if (eliminar) {
    if (g->Row() <= 0) return;
    BorrarFila(g, g->Row());
  } else {
    // Any other action on these grids changes nothing, so totals and summaries are skipped.
    return;
  }
  // The totals are summed afresh from the grid and not adjusted by a difference, so passing here
  // after a cancelled dialog gives the same figure. They are written before the summaries run.
  for (const auto& [campo, columna] : s->totales)
    EscribirCampoTotal(enMarco, QString::fromLatin1(campo), TotalColumna(g, columna));
  if (s->recalculo == Recalculo::Solicitante) {
    CalcularResumenSolicitante();
    CalcularResumenActividades();
  } else if (s->recalculo == Recalculo::Participante) {
    resumenParticipante();
  } else if (enMarco) {
    // Reached by `perp`, which has no summary of its own but still leaves the company with unsaved
    // changes.
    frame_->MarcarCambio();
  }
}

namespace {

// A declaration page: its scroll box and grid, the speed buttons that fire the owner's
// Action1..Action3 from it, and the form's actions on the page's tool bar that press them.
struct PaginaDeclaracion {
  bool marco;
  const char* caja;
  const char* rejilla;
  const char* botones[3];
  bool botonesVisibles;  // else the tool bar serves
  // Null on the pages whose speed buttons are visible; those have no `reenvios` either.
  const char* barra;
  const char* reenvios[3];
};
// SpeedButton1 to SpeedButton6 and the grid name mem2_7 occur on both sides, so `marco` is needed
// to tell the entries apart.
constexpr PaginaDeclaracion kPaginasDeclaracion[] = {
    {false, "sc7", "mem2_5", {"SpeedButton1", "SpeedButton2", "SpeedButton3"}, false, "M_mem2_5",
     {"Action4", "Action5", "Action6"}},
    {false, "sc6", "mem2_6", {"SpeedButton4", "SpeedButton5", "SpeedButton6"}, false, "M_mem2_6",
     {"mem2_6_Afegir", "mem2_6_Eliminar", "mem2_6_Editar"}},
    {false, "sc6b", "mem2_7", {"SpeedButton10", "SpeedButton11", "SpeedButton12"}, true, nullptr, {}},
    {true, "sc9", "mem2_7", {"SpeedButton7", "SpeedButton8", "SpeedButton9"}, false, "M_mem2_7",
     {"Action7", "Action8", "Action9"}},
    {true, "sc5", "mem2_8", {"SpeedButton1", "SpeedButton2", "SpeedButton3"}, false, "M_mem2_8",
     {"mem2_8_Afegir", "mem2_8_Eliminar", "mem2_8_Editar"}},
    {true, "sc5b", "mem2_9", {"SpeedButton4", "SpeedButton5", "SpeedButton6"}, true, nullptr, {}},
};
// The order of `botones` and `reenvios` follows this one: for mem2_5, SpeedButton2 and Action5
// both delete.
const char* const kTiposDeclaracion[3][2] = {{"nuevo", "Afegir"}, {"eliminar", "Eliminar"}, {"editar", "Editar"}};

// The scroll box a widget lies in.
QScrollArea* CajaDe(QObject* o) {
  // Climbs from the widget itself through its parents to the nearest scroll area. A null object,
  // or one that is not a widget, gives null.
  for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
    if (auto* s = qobject_cast<QScrollArea*>(w)) return s;
  return nullptr;
}

}  // namespace

// Finds the grid from whatever fired the action: the grid itself on a double click, otherwise the
// page the button lies in. SpeedButton7 lies in sc9 of the frame, which leads to the frame's
// mem2_7.
void TFZEK::AccionDeclaracion(const QString& tipo, QObject* emisor, bool enMarco) {
  QString rejilla;
  if (auto* g = qobject_cast<TStringAlignGrid*>(emisor)) {
    rejilla = g->objectName();
  } else if (QScrollArea* caja = CajaDe(emisor)) {
    for (const PaginaDeclaracion& p : kPaginasDeclaracion)
      if (p.marco == enMarco && caja->objectName() == QLatin1String(p.caja)) rejilla = QString::fromLatin1(p.rejilla);
  }
  // Fired from anywhere else: no grid.
  if (rejilla.isEmpty()) return;
  AccionRejilla(rejilla, tipo, enMarco);
}

// Wires the declaration pages as a chain: a tool bar action clicks a hidden speed button, the
// button fires Action1, Action2 or Action3 with itself as sender, and AccionDeclaracion works out
// the grid. The frame and the pages must exist by now.
void TFZEK::InstalarAccionesDeclaraciones() {
  // Action1..Action3 of the form and of the frame; a speed button hands itself over as
  // the component that fired them.
  QHash<QString, QAction*> propias[2];
  // Index 0 is the form and 1 the frame. Each side registers its actions with its own components,
  // so Action1 can exist in both.
  for (int m = 0; m < 2; ++m) {
    const bool marco = m == 1;
    TComponentes& comp = marco ? frame_->Componentes() : Componentes();
    for (int t = 0; t < 3; ++t) {
      auto* a = new QAction(QString::fromUtf8(kTiposDeclaracion[t][1]), marco ? static_cast<QObject*>(frame_) : this);
      a->setObjectName(QStringLiteral("Action") + QString::number(t + 1));
      comp.AgregarObjeto(a);
      const QString tipo = QString::fromLatin1(kTiposDeclaracion[t][0]);
      // The sender is read when the action fires. Triggered directly, without `disparar`, it is
      // null and AccionDeclaracion does nothing.
      connect(a, &QAction::triggered, this, [this, a, tipo, marco] {
        AccionDeclaracion(tipo, a->property("emisor").value<QObject*>(), marco);
      });
      propias[m].insert(tipo, a);
    }
  }
  // The handler runs inside trigger(), so the sender can be cleared right after it. Left in place,
  // it would send a later direct trigger to the wrong grid.
  auto disparar = [](QAction* a, QObject* emisor) {
    a->setProperty("emisor", QVariant::fromValue(emisor));
    a->trigger();
    a->setProperty("emisor", QVariant());
  };
  for (const PaginaDeclaracion& p : kPaginasDeclaracion) {
    TComponentes& comp = p.marco ? frame_->Componentes() : Componentes();
    TStringAlignGrid* g = p.marco ? RejillaMarco(QString::fromLatin1(p.rejilla)) : Rejilla(QString::fromLatin1(p.rejilla));
    QScrollArea* caja = (p.marco ? frame_->Paginas() : paginas_).cajas.value(QString::fromLatin1(p.caja));
    QHBoxLayout* linea = zek::LineaTituloRejilla(g);
    // A page lacking its grid, scroll box or title line gets no buttons, tool bar or double click.
    if (!g || !caja || !linea) continue;
    QToolBar* barra = nullptr;
    if (p.barra) {
      barra = comp.Agregar(new QToolBar(g->parentWidget()), p.barra);
      barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
      linea->addWidget(barra);
    }
    for (int t = 0; t < 3; ++t) {
      QAction* accion = propias[p.marco ? 1 : 0].value(QString::fromLatin1(kTiposDeclaracion[t][0]));
      // A hidden button is made a child of the scroll box's content, because CajaDe climbs from it
      // to find the page. A visible one goes beside its grid.
      auto* b = new QToolButton(p.botonesVisibles ? g->parentWidget() : caja->widget());
      comp.Agregar(b, p.botones[t]);
      b->setText(accion->text());
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
      connect(b, &QToolButton::clicked, this, [disparar, accion, b] { disparar(accion, b); });
      if (p.botonesVisibles)
        linea->addWidget(b);
      else
        b->setVisible(false);
      if (!barra) continue;
      // The tool bar's action presses the hidden speed button.
      auto* r = new QAction(accion->text(), this);
      r->setObjectName(QString::fromLatin1(p.reenvios[t]));
      // Registered with the form even for the frame's pages, which works because the names in
      // `reenvios` are not repeated between the two sides.
      Componentes().AgregarObjeto(r);
      paginas_.acciones.insert(r->objectName(), r);
      // Going through click() means that a disabled speed button also stops its tool bar action.
      connect(r, &QAction::triggered, b, &QToolButton::click);
      barra->addAction(r);
    }
    // A double click edits the row (Action3 with the grid itself).
    QAction* editar = propias[p.marco ? 1 : 0].value(QStringLiteral("editar"));
    // This asks for "editar" directly and not through EditarONuevo, so a double click on an empty
    // declaration grid adds nothing.
    connect(g, &TStringAlignGrid::dobleClic, this, [disparar, editar, g](int, int) { disparar(editar, g); });
  }
}

// Finds the grids by the names of their actions, "<grid>_editar", and gives them the Enter key.
// The frame's grids get their double click here as well; of the form's, dcd2 alone is rewired.
void TFZEK::InstalarTeclasRejillas() {
  for (auto it = paginas_.acciones.cbegin(); it != paginas_.acciones.cend(); ++it) {
    // The comparison is case-sensitive, so declaration actions such as mem2_6_Editar do not match.
    if (!it.key().endsWith(QLatin1String("_editar"))) continue;
    // "_editar" has 7 characters: "dpc_editar" leaves "dpc".
    const QString n = it.key().chopped(7);
    if (auto* g = Rejilla(n)) g->installEventFilter(new TeclaEnterRejilla(this, n, false, g));
  }
  // The collaborations' double click in place of the grid's generic one.
  if (auto* g = Rejilla(QStringLiteral("dcd2"))) {
    // Drops whatever was connected to this signal, so it must run after the generic double click
    // is connected; otherwise one double click would run two actions.
    disconnect(g, &TStringAlignGrid::dobleClic, nullptr, nullptr);
    connect(g, &TStringAlignGrid::dobleClic, this,
            [this](int, int) { EditarONuevo(QStringLiteral("dcd2"), false, ColumnaDobleClic(QStringLiteral("dcd2"))); });
  }
  for (QObject* o : frame_->Componentes().Lista()) {
    auto* a = qobject_cast<QAction*>(o);
    if (!a || !a->objectName().endsWith(QLatin1String("_editar"))) continue;
    const QString n = a->objectName().chopped(7);
    if (auto* g = frame_->Rejilla(n)) {
      g->installEventFilter(new TeclaEnterRejilla(this, n, true, g));
      // `n` is captured by value, as it ends with each turn of the loop. For dcd3 an empty grid is
      // told by column 3, for the others by column 0.
      connect(g, &TStringAlignGrid::dobleClic, this, [this, n](int, int) { EditarONuevo(n, true, ColumnaDobleClic(n)); });
    }
  }
}

}  // namespace vorda
