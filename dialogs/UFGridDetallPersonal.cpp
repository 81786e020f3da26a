/*
 * Edits the extra data of one person and shows, per activity, the hours budgeted, the role and the
 * share of annual time. Entering mode 1 loads the row and then builds the breakdown by matching
 * activity number and person name across the form's grids. The shares depend on the annual hours
 * field and the project duration, so they are recomputed after each load and whenever the annual
 * hours field is left. Management hours have a second breakdown, which is hidden for the grid
 * `perp`.
 */
#include "dialogs/UFGridDetallPersonal.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <cfenv>
#include <cmath>

#include "dialogs/UFGridRolActivitat.h"
#include "dialogs/UFormularioEditores.h"
#include "foundation/UCadenas.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/GrupoEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/Uoperaciones_grids.h"
#include "foundation/validation/UFuncion.h"

namespace vorda {

namespace {
// Text that cannot be converted counts as 0, so one bad cell does not stop a sum or a share.
double Cifra(const QString& t) {
  try {
    return CifraAReal(t);
  } catch (const std::exception&) {
    return 0;
  }
}
}  // namespace

TFGridDetallPersonal::TFGridDetallPersonal(QWidget* owner)
    : TFEditorFila(owner, QStringLiteral("FGridDetallPersonal"),
                   QStringLiteral("Dades addicionals sobre el personal dedicat al projecte"),
                   QStringLiteral(" Dades addicionals sobre el personal dedicat al projecte"), 8) {
  Persona = NuevoSoloLectura(QStringLiteral("Persona"), QStringLiteral("Nom:"), 80, QStringLiteral("Nom"), 0);
  NuevaClave(5);
  carrec = NuevoSoloLectura(QStringLiteral("carrec"), QStringLiteral("Càrrec:"), 80, QStringLiteral("Càrrec"), 1);
  curriculum = NuevoMemo(QStringLiteral("curriculum"),
                         QStringLiteral("Breu curriculum vitae (màxim 1000 caràcters amb referència a "
                                        "l'experiència clau per al projecte)"),
                         1000, QString(), 4);
  LimitarLineas(curriculum, 6);

  contracta = new TGrupoEx(this);
  contracta->setObjectName(QStringLiteral("contracta"));
  nova_cont_s = new TCheckBoxEx(QStringLiteral("Sí"), GroupBox1);
  nova_cont_s->setObjectName(QStringLiteral("nova_cont_s"));
  nova_cont_n = new TCheckBoxEx(QStringLiteral("No"), GroupBox1);
  nova_cont_n->setObjectName(QStringLiteral("nova_cont_n"));
  auto* cajas = new QWidget(GroupBox1);
  auto* cl = new QHBoxLayout(cajas);
  cl->setContentsMargins(0, 0, 0, 0);
  // Both boxes move into one container to share a form row. The common group is what lets
  // nova_cont_sClick find the other box. No field is tied to column 2, so CargarFila and
  // RecogerFila carry this answer by hand.
  for (TCheckBoxEx* c : {nova_cont_s, nova_cont_n}) {
    c->setParent(cajas);
    c->setGrupo(contracta);
    cl->addWidget(c);
    connect(c, &TCheckBoxEx::alPulsar, this, [this, c] { nova_cont_sClick(c); });
  }
  cl->addStretch(1);
  AgregarFilaFormulario(new QLabel(QStringLiteral("Nova contractació:"), GroupBox1), cajas);

  Horas = NuevoNumero(QStringLiteral("Horas"), QStringLiteral("Hores anuals totals:"), 7, QString(), 3,
                      TTeclasCampo::Siguiente);
  Horas->setContextMenuPolicy(Qt::NoContextMenu);
  // Drops every handler already connected to this signal, so that only the cleaning below runs on
  // entry. It has to come after NuevoNumero and before the new connection, which it would
  // otherwise remove too.
  Horas->disconnect(Horas, &TPBEditEx::entrado, nullptr, nullptr);
  connect(Horas, &TPBEditEx::entrado, Horas, [this] { Horas->setText(LimpiarCifra(Horas->text())); });
  Horas->setComprobacionSalida([this](QWidget*) {
    const ResultadoSalida r = ComprobarNumeroCampo(Horas);
    // A refused value is emptied: the shares follow the emptied field at once.
    if (!r.aceptado) Horas->clear();
    // Runs for accepted and refused values alike, since the annual hours divide the shares of both
    // sub-grids.
    CalcularDedicacion();
    CalcularDedicacionGestion();
    return r;
  });

  gridResDesPer = NuevaSubrejilla(QStringLiteral("gridResDesPer"), QStringLiteral("Despeses de personal propi:"));
  tot1 = NuevoSoloLectura(QStringLiteral("tot1"), QStringLiteral("Total"), 20, QString(), -1);
  tot1->setText(QStringLiteral("0,00"));
  gridResDesPerGes =
      NuevaSubrejilla(QStringLiteral("gridResDesPerGes"), QStringLiteral("Despeses de personal de gestió:"));
  tot3 = NuevoSoloLectura(QStringLiteral("tot3"), QStringLiteral("Total"), 20, QString(), -1);
  tot3->setText(QStringLiteral("0,00"));
  // Gathers the management grid, its total and their labels, so AsignarModo can hide them
  // together.
  gestion_ << gridResDesPerGes << EtiquetaDe(gridResDesPerGes) << tot3 << EtiquetaDe(tot3);
  // The totals are shown, never collected nor emptied with the row.
  campos_.removeAll(tot1);
  campos_.removeAll(tot3);

  BitBtn2 = new QPushButton(QStringLiteral("AJUDA"), GroupBox1);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setAutoDefault(false);
  AgregarFilaFormulario(nullptr, BitBtn2);
  connect(BitBtn2, &QPushButton::clicked, this, &TFGridDetallPersonal::BitBtn2Click);
  setCampoFoco(nova_cont_s);
  resize(734, 561);
}

// Builds a breakdown grid with a header and one data row, and the columns activity, role, hours
// and share. CargarDesglose and Dedicar rely on this column order.
TStringAlignGrid* TFGridDetallPersonal::NuevaSubrejilla(const QString& nombre, const QString& etiqueta) {
  auto* g = new TStringAlignGrid(GroupBox1, 4, 2);
  g->setObjectName(nombre);
  g->Datos()->setNombre(nombre);
  g->setFocusPolicy(Qt::NoFocus);
  // The four column widths plus 4 pixels: 670 + 4 = 674.
  g->setMinimumSize(40 + 400 + 115 + 115 + 4, 110);
  const int anchos[] = {40, 400, 115, 115};
  const char* cabeceras[] = {"Act.", "Rol en l'activitat", "Hores dedicació", "% dedicació al projecte"};
  for (int c = 0; c < 4; ++c) {
    g->setColWidths(c, anchos[c]);
    g->setCells(c, 0, QString::fromUtf8(cabeceras[c]));
  }
  AjustarAlturaFilas(g);
  g->setDibujoCelda([g](QPainter& p, int col, int f, const QRect& r, const EstadoCelda& e) {
    return gridResDesPerDrawCell(g, p, col, f, r, e);
  });
  auto* l = new QLabel(etiqueta, GroupBox1);
  l->setObjectName(QStringLiteral("lbl_") + nombre);
  etiquetas_.insert(g, l);
  AgregarFilaFormulario(l, g);
  connect(g, &TStringAlignGrid::dobleClic, this, [this, g] { gridResDesPerDblClick(g); });
  return g;
}

bool TFGridDetallPersonal::gridResDesPerDrawCell(TStringAlignGrid* g, QPainter& p, int col, int f,
                                                 const QRect& r, const EstadoCelda& e) {
  p.save();
  // The cell is painted black first and the inner area over it, so the uncovered pixel at the
  // right and bottom remains as the grid line. Column 0 also leaves one at the left.
  p.fillRect(r, Qt::black);
  QRect in = r.adjusted(col == 0 ? 1 : 0, 0, -1, -1);
  const QString texto = g->Cells(col, f);
  if (f == 0 || e.fija) {
    in.adjust(0, 1, 0, 0);
    p.fillRect(in, QColor(0xF0, 0xF0, 0xF0));
    QFont fuente(QStringLiteral("Tahoma"));
    fuente.setPointSize(8);
    fuente.setBold(true);
    p.setFont(fuente);
    p.setPen(Qt::black);
    p.drawText(in, Qt::AlignCenter | Qt::TextWordWrap, texto);
    p.restore();
    return true;
  }
  const bool actual = e.seleccionada;
  p.fillRect(in, actual ? QColor(0xE6, 0xE3, 0xFB) : col == 1 ? kColorCampo : QColor(Qt::white));
  QFont fuente(QStringLiteral("Arial"));
  fuente.setPointSize(8);
  fuente.setBold(actual);
  p.setFont(fuente);
  p.setPen(Qt::black);
  const QFontMetrics fm(fuente);
  if (col == 1) {
    p.drawText(in.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto);
  } else {
    const QString t = col == 0 ? u' ' + texto : texto;
    const int tw = fm.horizontalAdvance(t);
    // Numbers end 10 pixels before the right edge. Column 0 is centred in the width less those 10
    // pixels: in 38 pixels, a text of 8 starts at (38 - 8 - 10) / 2 = 10.
    const int x = col == 0 ? in.left() + (in.width() - tw - 10) / 2 : in.right() - tw - 10;
    p.drawText(QPoint(x, in.top() + 2 + fm.ascent()), t);
  }
  p.restore();
  return true;
}

void TFGridDetallPersonal::CargarFila() {
  TFEditorFila::CargarFila();
  if (!grid) return;
  const QString n = grid->Cells(2, fila);
  // Any value other than "S" or "N", including an empty cell, leaves both boxes unticked.
  nova_cont_s->setChecked(n == QStringLiteral("S"));
  nova_cont_n->setChecked(n == QStringLiteral("N"));
}

// The base goes first because the breakdowns need the person's name and annual hours already in
// their fields. Other modes load no breakdown.
void TFGridDetallPersonal::AsignarModo(int modo) {
  TFEditorFila::AsignarModo(modo);
  if (modo != 1 || !grid) return;
  const QString n = NombreRejilla(grid);
  if (n == QStringLiteral("per")) {
    CargarDesglosePersonal();
    CargarDesglosePersonalGestion();
  } else if (n == QStringLiteral("perp")) {
    CargarDesglosePersonal();
    for (QWidget* w : gestion_)
      if (w) w->hide();
  }
}

void TFGridDetallPersonal::RecogerFila() {
  // Read before the base collects the row; the boxes are then cleared by hand, as they are not
  // among the base's fields.
  const QString nueva = nova_cont_s->isChecked() ? QStringLiteral("S")
                        : nova_cont_n->isChecked() ? QStringLiteral("N")
                                                   : QString();
  TFEditorFila::RecogerFila();
  // Set after the base call, so that collecting the fields cannot overwrite the answer.
  valores[2] = nueva;
  nova_cont_s->setChecked(false);
  nova_cont_n->setChecked(false);
}

// Rebuilds one breakdown from the activities of the form, the budget rows and the role rows. Hours
// of several budget rows for the same activity and person are added up: rows of 100 and 50 give
// one line of 150. If several role rows match, the last one wins. The share column is left empty
// for Dedicar to fill.
void TFGridDetallPersonal::CargarDesglose(TStringAlignGrid* sub, TStringAlignGrid* horas,
                                          TStringAlignGrid* roles, TPBEditEx* total) {
  VaciarGrid(sub);
  IFormularioEditores* f = Formulario();
  // While the form is loading, the sub-grid stays empty and the total keeps its previous text.
  if (!f || f->CargandoFormulario()) return;
  TStringAlignGrid* act = f->RejillaFormulario(QStringLiteral("act"));
  const QString persona = Persona->text();
  double suma = 0;
  for (int a = 1; act && a < act->RowCount(); ++a) {
    const QString n = act->Cells(0, a);
    if (n.isEmpty()) continue;
    double h = 0;
    // Persons are matched by exact name, not by key, so a name spelt differently in the budget
    // contributes no hours.
    for (int r = 1; horas && r < horas->RowCount(); ++r)
      if (horas->Cells(3, r) == n && horas->Cells(0, r) == persona) h += Cifra(horas->Cells(4, r));
    QString rol;
    for (int r = 1; roles && r < roles->RowCount(); ++r)
      if (roles->Cells(0, r) == n && roles->Cells(1, r) == persona) rol = roles->Cells(2, r);
    // Tested on the formatted text: activities without hours for this person get no line.
    if (RealATexto(h) == QStringLiteral("0")) continue;
    AgregarFila(sub, {n, rol, RealATexto(h), QString()});
    suma += h;
  }
  total->setText(RealATexto(suma));
}

// For `perp` the hours and roles come from the participant frame, yet CargarDesglose takes the
// activities from the form in both cases.
void TFGridDetallPersonal::CargarDesglosePersonal() {
  IFormularioEditores* f = Formulario();
  const bool marco = NombreRejilla(grid) == QStringLiteral("perp");
  TStringAlignGrid* horas = !f ? nullptr
                            : marco ? f->RejillaMarco(QStringLiteral("dpc2"))
                                    : f->RejillaFormulario(QStringLiteral("dpc"));
  TStringAlignGrid* roles = !f ? nullptr
                            : marco ? f->RejillaMarco(QStringLiteral("rolActivitatp"))
                                    : f->RejillaFormulario(QStringLiteral("rolActivitat"));
  CargarDesglose(gridResDesPer, horas, roles, tot1);
  // Must follow the load, which adds its lines with no share.
  CalcularDedicacion();
}

void TFGridDetallPersonal::CargarDesglosePersonalGestion() {
  IFormularioEditores* f = Formulario();
  CargarDesglose(gridResDesPerGes, f ? f->RejillaFormulario(QStringLiteral("dpcp")) : nullptr,
                 f ? f->RejillaFormulario(QStringLiteral("rolActivitatGes")) : nullptr, tot3);
  CalcularDedicacionGestion();
}

// With 300 hours, 1500 annual hours and 2 years, the share is 300 / (2 x 1500) x 100 = 10. Missing
// or zero annual hours, or a duration that is not positive, give an empty text.
QString TFGridDetallPersonal::Dedicacion(double horas, const QString& horasAnuales, const QString& duracion) {
  if (horasAnuales.isEmpty()) return {};
  const double anuales = Cifra(horasAnuales);
  // No project duration (empty or zero) gives no share, rather than a division by zero.
  const double anios = duracion.trimmed().isEmpty() ? 0 : Cifra(duracion);
  if (anuales == 0 || anios <= 0) return {};
  const double v = horas / (anios * anuales) * 100;
  // The rounding mode belongs to the whole thread, so it is saved here and put back after use.
  // Ties go to the even digit: 12.125 becomes 1212.5, then 1212, and so 12.12.
  const int antes = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v * 100) / 100;  // half to even
  std::fesetround(antes);
  return RealATexto(r);
}

// Rewrites the share of every line that has hours. When Dedicacion has no value it returns an
// empty text, which also wipes a share left from earlier annual hours.
void TFGridDetallPersonal::Dedicar(TStringAlignGrid* sub) {
  IFormularioEditores* f = Formulario();
  const QString duracion = f ? f->DuracionProyecto() : QString();
  for (int r = 1; r < sub->RowCount(); ++r) {
    const QString h = sub->Cells(2, r);
    // Skips the blank data row of an empty breakdown.
    if (h.isEmpty()) continue;
    sub->setCells(3, r, Dedicacion(Cifra(h), Horas->text(), duracion));
  }
}

void TFGridDetallPersonal::CalcularDedicacion() { Dedicar(gridResDesPer); }
void TFGridDetallPersonal::CalcularDedicacionGestion() { Dedicar(gridResDesPerGes); }

void TFGridDetallPersonal::nova_cont_sClick(TCheckBoxEx* caja) {
  // Only ticking clears the other box. Unticking changes nothing else, so the question can be left
  // unanswered.
  if (!caja->isChecked()) return;
  for (TCheckBoxEx* otra : contracta->Miembros())
    if (otra != caja) otra->setChecked(false);
}

void TFGridDetallPersonal::AceptarExecute() { AceptarSoloEdicion(); }

void TFGridDetallPersonal::gridResDesPerDblClick(TStringAlignGrid* sub) {
  // An empty first activity cell means there is no breakdown line to edit.
  if (sub->Cells(0, 1).isEmpty()) return;
  TFGridRolActivitat rol(this);
  // The role dialog gets a pointer to this editor. It lives on the stack and runs modally, so it
  // ends before this editor can go away.
  rol.detallPersonal = this;
  rol.AsignarGrid(sub, NombreRejilla(grid));
  rol.AsignarModo(1);
  EjecutarModal(rol);
}

void TFGridDetallPersonal::BitBtn2Click() { MostrarAyuda(QStringLiteral("Ajuda49.rvf"), 300, 500); }

}  // namespace vorda
