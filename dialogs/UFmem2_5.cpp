/*
 * Edits one row of the declaration of aid for the same costs and keeps the column totals in step.
 * Accepting checks the required fields, writes the row and only then sums, because the totals are
 * read back from the grid cells. When adding, the dialog stays open on a fresh row; when editing,
 * it closes.
 */
#include "dialogs/UFmem2_5.h"

#include <QGroupBox>

#include "dialogs/UFormularioEditores.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"

namespace vorda {

TFmem2_5::TFmem2_5(QWidget* owner)
    : TFDialogoFilaGrid(owner, QStringLiteral("Fmem2_5"),
                        QStringLiteral("Declaració de les ajudes rebudes/solicitades  per a les mateixes despeses"),
                        QStringLiteral("Declaració de les ajudes rebudes/solicitades  per a les mateixes despeses"),
                        11) {
  captionAgregar_ = QStringLiteral("&Afegir");
  const auto S = TTeclasCampo::Siguiente;
  organisme = NuevoTexto(QStringLiteral("organisme"), QStringLiteral("Organisme atorgant:"), 50, {}, 0, S);
  expedient = NuevoTexto(QStringLiteral("expedient"), QStringLiteral("Núm. Expedient:"), 70, {}, 1, S);
  titol = NuevoTexto(QStringLiteral("titol"), QStringLiteral("Títol projecte o programa al qual s'acull:"), 80, {}, 2, S);
  datasol = NuevaFecha(QStringLiteral("datasol"), QStringLiteral("Data sol·licitud:"), 10, {}, 3, S);
  costprev = NuevoNumero(QStringLiteral("costprev"), QStringLiteral("Cost previst:"), 15, {}, 4, S);
  datacon = NuevaFecha(QStringLiteral("datacon"), QStringLiteral("Data concessió:"), 10, {}, 5, S);
  costatorgat = NuevoNumero(QStringLiteral("costatorgat"), QStringLiteral("Cost subvencionable atorgat:"), 14, {}, 6, S);
  import = NuevoNumero(QStringLiteral("import"), QStringLiteral("Import subvenció atorgat:"), 13, {}, 7, S);
  costcredit = NuevoNumero(QStringLiteral("costcredit"), QStringLiteral("Cost crèdit atorgat:"), 14, {}, 8, S);
  importcredit = NuevoNumero(QStringLiteral("importcredit"), QStringLiteral("Import crèdit atorgat:"), 14, {}, 9, S);
  observacions = NuevoTexto(QStringLiteral("observacions"), QStringLiteral("Observacions:"), 80, {}, 10,
                            TTeclasCampo::Aceptar);
  setCampoFoco(GroupBox1);
}

// The name alone does not identify the grid, since the form has a mem2_7 of its own for another
// declaration; hence the test for the frame. The field name is prefix plus column: column 6 goes
// to mem2_5_11_6 in the form and to mem2_7_11_6 in the frame. Other grids leave the totals alone.
void TFmem2_5::Totales() {
  IFormularioEditores* f = Formulario();
  if (!f || !grid) return;
  const bool marco = EsRejillaDelMarco(f, grid);
  const QString n = NombreRejilla(grid);
  QString prefijo;
  if (!marco && n == QStringLiteral("mem2_5")) prefijo = QStringLiteral("mem2_5_11_");
  if (marco && n == QStringLiteral("mem2_7")) prefijo = QStringLiteral("mem2_7_11_");
  if (prefijo.isEmpty()) return;
  // Column 5 is skipped because it holds the concession date, not an amount.
  for (int c : {4, 6, 7, 8, 9})
    f->EscribirCampoTotal(marco, prefijo + QString::number(c), ImporteATexto(f->SumarColumna(grid, c)));
}

void TFmem2_5::AceptarExecute() {
  const QString s = QStringLiteral(" del full adjunt de la declaració d'ajuts per a les mateixes despeses");
  QList<QPair<TPBEditEx*, QString>> req = {{organisme, QStringLiteral("organisme atorgant") + s},
                                           {titol, QStringLiteral("títol del projecte") + s},
                                           {datasol, QStringLiteral("data sol·licitud") + s},
                                           {costprev, QStringLiteral("cost previst") + s}};
  // A concession date means the aid was granted, so the four granted amounts become required too.
  // Without it, a pending request can be saved with those amounts empty.
  if (!datacon->text().isEmpty())
    req << qMakePair(costatorgat, QStringLiteral("cost subvencionable atorgat") + s)
        << qMakePair(import, QStringLiteral("import subvenció atorgat") + s)
        << qMakePair(costcredit, QStringLiteral("cost crèdit atorgat") + s)
        << qMakePair(importcredit, QStringLiteral("import crèdit atorgat") + s);
  if (!Requeridos(req)) return;
  if (!PasoFoco(GroupBox1)) return;
  if (!EscribirActual()) return;
  Totales();
  if (modoEdicion == 0) {
    // The next blank row is made before the fields are emptied, and typing resumes at the first
    // field.
    NuevaFilaVacia(2);
    VaciarCampos();
    organisme->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The flag is set first so that it already holds while the dialog closes. accept() returns here,
  // so the row heights and the repaint still follow.
  aceptado = true;
  accept();
  AjustarFilas();
  grid->viewport()->update();
}

}  // namespace vorda
