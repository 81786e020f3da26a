// The company data of the agency's lookup (an `empreses` document) copied into the
// applicant page of the form or into the participant frame: one rule for both, told
// apart by the names of the controls they fill. The copied amounts and staff go through
// the fields' exit checks (UReglasComunes.h).
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "exchange/xml/UXMLDadesEmpreses.h"
#include "form/UReglasComunes.h"  // the exit checks the copied values go through
#include "foundation/components/UCampo.h"

class QObject;
class QWidget;

namespace vorda {

class TStringAlignGrid;

namespace zek {

// The controls one side fills.
struct DestinoDatosEmpresa {
  const char* nom;
  const char* nif;  // null: the typed tax number stays
  const char* sigla;
  const char* adreca;
  const char* cp;
  const char* municipi;
  const char* comarca;
  const char* formjurid;
  const char* activitat;
  const char* ccae;
  const char* iae;
  const char* telefon;
  const char* fax;
  const char* web;
  const char* anyfund;
  const char* animSi;
  const char* animNo;
  const char* any;
  const char* facturacio;
  const char* actiu;
  const char* plantilla;
  const char* capital;
};
extern const DestinoDatosEmpresa kDestinoMarco;       // the participant frame
extern const DestinoDatosEmpresa kDestinoSolicitante;  // the applicant page

// What the copy needs of its side.
struct LadoDatosEmpresa {
  QWidget* padre = nullptr;                              // of the message boxes
  std::function<QObject*(const QString&)> buscar;        // a control by name
  std::function<void(const QString&)> comprobar;         // runs a field's exit check
  std::function<void(TStringAlignGrid*)> limpiarRejilla; // empties the capital grid
  std::function<void(TStringAlignGrid*)> ajustarRejilla; // fits its rows
};

// No document, or one without a company: the warning, nothing changed. Otherwise the
// values (amounts with "." read as the decimal point, then checked by their fields'
// rules); every capital value is read before a row is filled, so a bad one leaves the
// grid cleared and shows the conversion message instead of the success message.
// Returns true when the success message was shown.
bool CargarDatosEmpresa(const LadoDatosEmpresa& lado, const DestinoDatosEmpresa& destino,
                        const std::optional<empreses::TXMLEmpresesType>& datos);

}  // namespace zek
}  // namespace vorda
