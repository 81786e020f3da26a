/*
 * Lays out the form for one activity and adds its number, date rules and duration to the base row
 * editor. Both date fields share one exit check, which reads the project's dates from the owning
 * form and may empty either field. The duration is derived from the two dates and is blank while
 * one is missing. The number comes from the grid's row count, so it is set on entering mode 0 and
 * again after a row is collected.
 */
#include "dialogs/UFGridActivitats.h"

#include "dialogs/UFormularioEditores.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"

namespace vorda {

TFGridActivitats::TFGridActivitats(QWidget* owner)
    : TFEditorFila(owner, QStringLiteral("FGridActivitats"), QStringLiteral("Activitats"),
                   QStringLiteral(" Activitats"), 8) {
  Persona = NuevoTexto(QStringLiteral("Persona"), QStringLiteral("Nom:"), 80, QStringLiteral("Nom"), 1,
                       TTeclasCampo::Siguiente);
  NuevaClave(7);
  Teclas(Cargo, TTeclasCampo::Siguiente);
  num = NuevoSoloLectura(QStringLiteral("num"), QStringLiteral("Núm:"), 2, QString(), 0);
  num->setCaracteres(tcMayusculas);
  datainici = NuevaFecha(QStringLiteral("datainici"), QStringLiteral("Data inici:"), 10,
                         QStringLiteral("Data inici"), 2, TTeclasCampo::Siguiente);
  datafi = NuevaFecha(QStringLiteral("datafi"), QStringLiteral("Data fi:"), 10, QStringLiteral("Data fi"), 3,
                      TTeclasCampo::Siguiente);
  descripcio = NuevoMemo(QStringLiteral("descripcio"), QStringLiteral("Descripció:"), 4000,
                         QStringLiteral("Descripció"), 5);
  resultat = NuevoMemo(QStringLiteral("resultat"), QStringLiteral("Resultat / Lliurables:"), 4000,
                       QStringLiteral("Resultat / Lliurables"), 6);
  durada = NuevoSoloLectura(QStringLiteral("durada"), QStringLiteral("Durada:"), 10, QString(), 4);
  for (TMemoEx* m : {descripcio, resultat}) {
    m->setFixedWidth(667);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  }
  LimitarLineas(descripcio, 12);
  LimitarLineas(resultat, 6);
  descripcio->setFixedHeight(184);
  resultat->setFixedHeight(99);
  for (TPBEditEx* d : {datainici, datafi})
    d->setComprobacionSalida([this, d](QWidget*) { return datainiciExit(d); });
  setCampoFoco(Persona);
  resize(786, 559);
}

bool TFGridActivitats::SoloFilaEnBlanco() const {
  // Row 0 is the header, so two rows with no name in the first data row mean that there are no
  // activities yet.
  return grid && grid->RowCount() == 2 && grid->Cells(1, 1).isEmpty();
}

void TFGridActivitats::AsignarModo(int modo) {
  TFEditorFila::AsignarModo(modo);
  // The header makes the row count equal to the next number: three activities give 4 rows, so the
  // new one is 4. The blank grid has 2 rows and needs the exception to start at 1.
  if (modo == 0 && grid) num->setText(QString::number(SoloFilaEnBlanco() ? 1 : grid->RowCount()));
}

void TFGridActivitats::RecogerFila() {
  // Kept before the base collects the row, so that an edited activity gets its own number back
  // afterwards.
  const QString numero = num->text();
  TFEditorFila::RecogerFila();
  // The collected row is not yet in the grid, so the next number is one further: with three
  // activities the pending row is 4 and the field shows 5. On a blank grid the pending row is 1
  // and the field shows 2.
  if (modoEdicion == 0 && grid)
    num->setText(QString::number(SoloFilaEnBlanco() ? grid->RowCount() : grid->RowCount() + 1));
  else
    num->setText(numero);
}

ResultadoSalida TFGridActivitats::datainiciExit(TPBEditEx* campo) {
  if (campo->text().isEmpty()) {
    calculadurada();
    return ResultadoSalida::Aceptar();
  }
  QString t = campo->text(), codigo;
  if (!ValidarFecha1900(t, codigo)) {
    const QString texto = TextoCodigoValidacion(codigo);
    campo->clear();
    calculadurada();
    return ResultadoSalida::Rechazar(texto);
  }
  campo->setText(t);
  IFormularioEditores* f = Formulario();
  const QString ini = f ? f->FechaInicioProyecto() : QString();
  const QString fin = f ? f->FechaFinProyecto() : QString();
  // Without both project dates there is nothing to check against, so both fields are emptied and
  // the start date is named for the focus.
  if (ini.isEmpty() || fin.isEmpty()) {
    datainici->clear();
    datafi->clear();
    return ResultadoSalida::Rechazar(
        QStringLiteral("Primerament han de introduir les dates d'inici i fi del projecte ."), true, datainici);
  }
  auto fecha = [](const QString& s) {
    try {
      return TextoAFecha(s);
    } catch (const std::exception&) {
      return QDate();
    }
  };
  const QDate dIni = fecha(ini), dFin = fecha(fin);
  // Each broken rule is told at once; the last one decides where the focus stays.
  TPBEditEx* vaciado = nullptr;
  auto romper = [&](TPBEditEx* c, const QString& texto) {
    c->clear();
    vaciado = c;
    Mensaje(texto);
  };
  if (!datainici->text().isEmpty() && dIni.isValid() && fecha(datainici->text()) < dIni)
    romper(datainici, QStringLiteral("La data d'inici ha de ser posterior a la data d'inici del projecte."));
  if (!datafi->text().isEmpty() && dFin.isValid() && fecha(datafi->text()) > dFin)
    romper(datafi, QStringLiteral("La data de fi ha de ser anterior a la data de fi del projecte."));
  // Reads the fields again, so a date emptied by a rule above skips this comparison. Equal dates
  // pass.
  if (!datainici->text().isEmpty() && !datafi->text().isEmpty() &&
      fecha(datainici->text()) > fecha(datafi->text()))
    romper(datafi, QStringLiteral("La data de fi ha de ser posterior a data d'inici."));
  calculadurada();
  // The message is empty because romper has already shown each text.
  if (vaciado) return ResultadoSalida::Rechazar(QString(), false, vaciado);
  return ResultadoSalida::Aceptar();
}

void TFGridActivitats::calculadurada() {
  if (datainici->text().isEmpty() || datafi->text().isEmpty()) {
    durada->clear();
    return;
  }
  durada->setText(DiferenciaAnios(datafi->text(), datainici->text()));
}

}  // namespace vorda
