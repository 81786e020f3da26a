/*
 * Copies one company record into the set of controls that a table of names selects, so the same
 * code serves both destinations. Controls are reached by name through the caller's functions, and
 * a text field whose name finds nothing is skipped. Plain texts go first, then a pair of check
 * boxes, then the amounts with their checks, and the capital grid last. A grid value that cannot
 * be converted therefore stops the copy when the other fields have already been changed.
 */
#include "form/UDatosEmpresa.h"

#include "form/UReglasComunes.h"

#include <QCheckBox>
#include <exception>

#include "foundation/UCodepage.h"
#include "dialogs/Upobl.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/validation/UFuncion.h"
#include "foundation/validation/UMensajes.h"
#include "foundation/validation/UValidaciones.h"

namespace vorda::zek {

// Entries are matched by position to the members of the struct, so a member added there needs its
// name at the same place in both tables.
const DestinoDatosEmpresa kDestinoMarco = {
    "fitxempnom",  nullptr,       "fitxempsigla", "fitxempdirecc", "fitxempcp",    "fitxempmuni",
    "fitxempcomar", "fitxemptipus", "fitxempact1", "fitxempcnae",  "fitxempiae",   "fitxemptel",
    "fitxempfax",  "fitxempweb",  "fitxempanyf", "fitxempanim1", "fitxempanim2", "fitxemptanc",
    "fitxempfac",  "fitxempact",  "fitxemplantilla", "GridCapital_par"};
const DestinoDatosEmpresa kDestinoSolicitante = {
    "solemp", "solnif",  "dadessigla", "dadesdirecc", "dadescp",    "dadesmunici", "dadescomarca", "dadestipus",
    "dadesact1", "dadescnae", "dadesiae", "dadestel1", "dadesfax", "dadesweb", "anyf", "anim1", "anim2",
    "dadesexertanc", "dadesfac", "dadesact", "dadesplantilla", "GridCapital"};

namespace {
// The program's texts are 8-bit: what the code page lacks does not come in.
QString Texto8Bits(const QString& s) { return win1252::decode(win1252::encode(s)); }
}  // namespace

bool CargarDatosEmpresa(const LadoDatosEmpresa& lado, const DestinoDatosEmpresa& d,
                        const std::optional<empreses::TXMLEmpresesType>& datos) {
  // The optional is tested first because the second test already reads through it.
  if (!datos || datos->DOMElement().firstChildElement(QStringLiteral("empresa")).isNull()) {
    MensajeAviso(lado.padre, QString(), QStringLiteral("Les dades de l'empresa no s'han carregat correctament."));
    return false;
  }
  // Gives null for a null name, an unknown one, or a control of another class, and the writers
  // below then do nothing.
  auto edit = [&](const char* n) { return n ? qobject_cast<TPBEditEx*>(lado.buscar(QString::fromLatin1(n))) : nullptr; };
  auto poner = [&](const char* n, const QString& valor) {
    if (auto* e = edit(n)) e->setText(Texto8Bits(valor));
  };
  const empreses::TXMLEmpresaType e = datos->Get_empresa();
  poner(d.nom, e.Get_nom());
  poner(d.nif, e.Get_nif());
  poner(d.sigla, e.Get_sigla());
  poner(d.adreca, e.Get_adreca());
  poner(d.cp, e.Get_cp());
  poner(d.municipi, e.Get_municipi());
  poner(d.comarca, e.Get_comarca());
  poner(d.formjurid, e.Get_formjurid());
  poner(d.activitat, e.Get_activitat());
  poner(d.ccae, e.Get_ccae());
  poner(d.iae, e.Get_iae());
  poner(d.telefon, e.Get_telefon());
  poner(d.fax, e.Get_fax());
  poner(d.web, e.Get_web());
  poner(d.anyfund, e.Get_anyfund());
  // Only an exact "S" ticks the first box; any other value, even an empty one, ticks the second.
  // Both are set each time, so no earlier tick survives.
  const bool si = e.Get_animlucre() == QLatin1String("S");
  if (auto* k = qobject_cast<QCheckBox*>(lado.buscar(QString::fromLatin1(d.animSi)))) k->setChecked(si);
  if (auto* k = qobject_cast<QCheckBox*>(lado.buscar(QString::fromLatin1(d.animNo)))) k->setChecked(!si);
  const empreses::TXMLExerciciType ex = e.Get_dadeseco().Get_exercici();
  poner(d.any, ex.Get_any());
  // Amounts come with "." before the decimals; each field's exit rule checks and
  // rewrites them, or empties the field with its message.
  auto importe = [&](const char* n, QString valor) {
    if (!edit(n)) return;
    // "1234.50" becomes "1234,50". The text must be in the field before the check runs, because
    // the check receives only the field's name.
    poner(n, valor.replace(u'.', u','));
    if (lado.comprobar) lado.comprobar(QString::fromLatin1(n));
  };
  importe(d.facturacio, ex.Get_facturacio());
  importe(d.actiu, ex.Get_actiu());
  importe(d.plantilla, ex.Get_plantilla());

  auto* capital = qobject_cast<TStringAlignGrid*>(lado.buscar(QString::fromLatin1(d.capital)));
  // Clearing does not depend on the new record having rows, so those of a previous company do not
  // stay behind.
  if (capital && lado.limpiarRejilla) lado.limpiarRejilla(capital);
  const empreses::TXMLDistribcapType dist = ex.Get_distribcap();
  const int k = dist.Count();
  if (k > 0 && capital) {
    QList<QStringList> filas;
    try {
      for (int i = 0; i < k; ++i) {
        const empreses::TXMLAccionistaType a = dist.Get_accionista(i);
        // A row is the name followed by three converted numbers, which makes the four columns that
        // the writing loop counts on.
        QStringList f{Texto8Bits(a.Get_anom())};
        for (QString v : {a.Get_aplant(), a.Get_afact(), a.Get_apercent()})
          f << FormatearImporte(CifraAReal(v.replace(u'.', u',')));
        filas << f;
      }
    } catch (const std::exception& error) {
      MensajeInformacion(lado.padre, QString(), TextoCodigo(QString::fromUtf8(error.what())));
      return false;
    }
    // Row 0 is the header: three records give four rows, and record 0 goes to row 1.
    capital->setRowCount(k + 1);
    for (int i = 0; i < k; ++i)
      for (int c = 0; c < 4; ++c) capital->setCells(c, i + 1, filas[i][c]);
    if (lado.ajustarRejilla) lado.ajustarRejilla(capital);
  }
  MensajeInformacion(lado.padre, QString(), QStringLiteral("Les dades de l'empresa s'han carregat correctament."));
  return true;
}

}  // namespace vorda::zek
