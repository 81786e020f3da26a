/*
 * Edits one row of the de minimis aid declaration for four grids, two in the form and two in the
 * frame. The grid's name selects the sector wording of titles and messages, and also the total
 * fields to fill. Accepting validates, writes the row and then sums the columns, in that order
 * because the sums read the grid. Dates are checked separately, as each date field is left.
 */
#include "dialogs/UFmem2_6.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "dialogs/UFormularioEditores.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"

namespace vorda {

namespace {
// Kept apart from the window so that NuevaFila can rebuild the titles from the bare text;
// appending to the current title would repeat the suffix.
const QString kTitulo = QStringLiteral("Declaració de les ajudes rebudes/solicitades  en concepte de mínimis");
const QString kGrupo = QStringLiteral("Declaració de les ajudes rebudes/solicitades en concepte de mínimis");
}  // namespace

TFmem2_6::TFmem2_6(QWidget* owner) : TFDialogoFilaGrid(owner, QStringLiteral("Fmem2_6"), kTitulo, kGrupo, 11) {
  captionAgregar_ = QStringLiteral("&Afegir");
  const auto S = TTeclasCampo::Siguiente;
  expedient = NuevoTexto(QStringLiteral("expedient"), QStringLiteral("Núm. Expedient:"), 60, {}, 0, S);
  titol = NuevoTexto(QStringLiteral("titol"), QStringLiteral("Títol projecte:"), 80, {}, 1, S);
  tajut = NuevoOculto(QStringLiteral("tajut"), 2, QStringLiteral("Tipus ajut:"));
  BitBtntajut = new QPushButton(QStringLiteral("V"), GroupBox1);
  BitBtntajut->setObjectName(QStringLiteral("BitBtntajut"));
  BitBtntajut->hide();
  cost = NuevoNumero(QStringLiteral("cost"), QStringLiteral("Cost subvencionable sol·licitat/atorgat:"), 14, {}, 3, S);
  import = NuevoNumero(QStringLiteral("import"), QStringLiteral("Import ajut sol·licitat/atorgat:"), 13, {}, 4, S);
  import_credit = NuevoNumero(QStringLiteral("import_credit"), QStringLiteral("Import crèdit atorgat:"), 14, {}, 5, S);
  subvencio = NuevoNumero(QStringLiteral("subvencio"), QStringLiteral("Subvenció Bruta Equivalent (SBE):"), 13, {}, 6, S);
  datasol = NuevaFecha(QStringLiteral("datasol"), QStringLiteral("Data sol·licitud:"), 10, {}, 7, S);
  datacon = NuevaFecha(QStringLiteral("datacon"), QStringLiteral("Data concessió:"), 10, {}, 8, S);
  // Each check captures its own field pointer by value, so it outlives the loop variable.
  for (TPBEditEx* d : {datasol, datacon})
    d->setComprobacionSalida([this, d](QWidget*) { return ComprobarFecha2000(d); });
  organisme = NuevoTexto(QStringLiteral("organisme"), QStringLiteral("Organisme Atorgant:"), 54, {}, 9, S);
  observacions = NuevoTexto(QStringLiteral("observacions"), QStringLiteral("Observacions:"), 66, {}, 10,
                            TTeclasCampo::Aceptar);
  setCampoFoco(GroupBox1);
}

// An empty date passes here because only AceptarExecute decides whether one is required. A valid
// date is written back from t, the text as the validator leaves it. Code 2007 marks a date that is
// too early and gets its own message.
ResultadoSalida TFmem2_6::ComprobarFecha2000(TPBEditEx* campo) {
  QString t = campo->text(), codigo;
  if (t.isEmpty()) return ResultadoSalida::Aceptar();
  if (ValidarFecha2000(t, codigo)) {
    campo->setText(t);
    return ResultadoSalida::Aceptar();
  }
  // A date before 2000 has its own text; a text that is no date gets the library's.
  if (codigo == QStringLiteral("2007"))
    return ResultadoSalida::Rechazar(QStringLiteral("La data ha de ser posterior a 01/01/2000"));
  return ResultadoSalida::Rechazar(TextoCodigoValidacion(codigo));
}

// Only the name is examined, so this holds for grids this dialog serves; the frame's mem2_7
// belongs to a different declaration.
QString TFmem2_6::Sufijo() const {
  const QString n = NombreRejilla(grid);
  return n == QStringLiteral("mem2_7") || n == QStringLiteral("mem2_9") ? QStringLiteral(" en el sector pesquer")
                                                                         : QString();
}

// The suffix needs the grid, which the constructor does not have yet, so the titles are set here.
bool TFmem2_6::NuevaFila() {
  setWindowTitle(kTitulo + Sufijo());
  GroupBox1->setTitle(kGrupo + Sufijo());
  return TFDialogoFilaGrid::NuevaFila();
}

// The total fields are numbered one below their column: column 3 of mem2_6 goes to mem2_6_11_2 and
// column 6 to mem2_6_11_5. The owner is checked with the name because mem2_7 exists in both form
// and frame, and only the form's is summed here.
void TFmem2_6::Totales() {
  IFormularioEditores* f = Formulario();
  if (!f || !grid) return;
  const QString n = NombreRejilla(grid);
  const bool marco = EsRejillaDelMarco(f, grid);
  const bool servida = marco ? (n == QStringLiteral("mem2_8") || n == QStringLiteral("mem2_9"))
                             : (n == QStringLiteral("mem2_6") || n == QStringLiteral("mem2_7"));
  if (!servida) return;
  const int columnas[] = {3, 4, 5, 6};
  for (int i = 0; i < 4; ++i)
    f->EscribirCampoTotal(marco, n + QStringLiteral("_11_") + QString::number(i + 2),
                          ImporteATexto(f->SumarColumna(grid, columnas[i])));
}

void TFmem2_6::AceptarExecute() {
  const QString s = QStringLiteral(" del full adjunt de la declaració d'ajuts en concepte de minimis") + Sufijo();
  QList<QPair<TPBEditEx*, QString>> req = {{titol, QStringLiteral("Títol projecte") + s},
                                           {datasol, QStringLiteral("Data sol·licitud") + s},
                                           {organisme, QStringLiteral("Organisme atorgant") + s}};
  // Once a concession date is given, the cost and the aid amount are required as well.
  if (!datacon->text().isEmpty())
    req << qMakePair(cost, QStringLiteral("Cost subvencionable sol·licitat/atorgat") + s)
        << qMakePair(import, QStringLiteral("Import d'ajut atorgat") + s);
  if (!Requeridos(req)) return;
  if (!PasoFoco(GroupBox1)) return;
  if (!EscribirActual()) return;
  Totales();
  if (modoEdicion == 0) {
    NuevaFilaVacia(1);
    VaciarCampos();
    expedient->setFocus(Qt::OtherFocusReason);
    return;
  }
  aceptado = true;
  accept();
  IFormularioEditores* f = Formulario();
  // After an edit the row heights are adjusted from here only for grids of the form, while the
  // repaint is done for either owner.
  if (f && !EsRejillaDelMarco(f, grid)) AjustarFilas();
  grid->viewport()->update();
}

void TFmem2_6::TrasCancelar() {
  AjustarFilas();
  if (grid) grid->viewport()->update();
}

}  // namespace vorda
