// The field rules the applicant pages of the form and the participant frame share, each
// side with its own controls: the exit checks, the key filters of number fields, the
// radio behaviour of a group, the fields that follow a master field or box, the composed
// names, the memos capped in lines, and the month and activity-code pickers.
#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

#include "foundation/components/UCampo.h"

class QObject;
class QWidget;

namespace vorda {

class TCheckBoxEx;
class TMemoEx;
class TPBEditEx;

namespace zek {

// The library text of a validator's code (the code itself when there is none).
QString TextoCodigo(const QString& codigo);

// Exit checks on a TPBEditEx: the value rewritten as the validator normalised it, or the
// refusal with its message. An empty field is accepted.
ResultadoSalida ComprobarImporte(QWidget* campo);     // vImporte
ResultadoSalida ComprobarPlantilla(QWidget* campo);   // vImporteDecimales, above zero
ResultadoSalida ComprobarNif(QWidget* campo, bool cif);  // padded to 9; vNIFCIF or vNIF
ResultadoSalida ComprobarTelefono(QWidget* campo);    // vTelefono
// vAnio up to `maximo`; "#año" in the message (any case) becomes the year and a stop.
ResultadoSalida ComprobarAnio(QWidget* campo, int maximo);
// vDia, and while `mes` holds a month the day must fit it in 2018 (vFechaMes).
ResultadoSalida ComprobarDia(QWidget* campo, const TPBEditEx* mes);
// An e-mail address, and a postal code that completes its municipality and comarca
// edits (either may be null) when it has five digits.
ResultadoSalida ComprobarCorreo(const QString& texto);
ResultadoSalida ComprobarCodigoPostalCompleto(QWidget* duenyo, const QString& codigo, QWidget* municipio,
                                              QWidget* comarca);

// The month of the date of signature changed (not while a file is loaded): a day that
// does not fit it gets the focus back through `irA`, the message, and is emptied.
void ComprobarMesFirma(QWidget* duenyo, TPBEditEx* dia, const TPBEditEx* mes,
                       const std::function<void(QWidget*)>& irA);

// Key filters: digits and backspace; an amount also takes one ",".
void SoloDigitos(QChar& c);
void SoloImporte(const TPBEditEx* campo, QChar& c);

// A ticked box of a group unticks the other members (told apart by name).
void AplicarGrupo(TCheckBoxEx* casilla);

// A field switched by its master: on, enabled in the field colour and required; off,
// disabled in `apagado`, not required, emptied.
void ActivarDependiente(QWidget* campo, bool on, const QColor& apagado);
// The edits among `componentes` whose required-when field is `maestro`, in list order:
// found once when the rules are set up, not at every keystroke of the master.
using Dependientes = QList<QPointer<TPBEditEx>>;
Dependientes BuscarDependientes(const QList<QObject*>& componentes, const TPBEditEx* maestro);
// Each of them follows the master's text: with text, enabled in the field colour; without,
// disabled, greyed and emptied.
void AjustarDependientes(const Dependientes& dependientes, const TPBEditEx* maestro);

// Every change of one of the three parts (name, surname 1, surname 2) gives `destinos`
// the trimmed non-empty parts joined by single blanks.
void ComponerNombre(QObject* contexto, const std::array<TPBEditEx*, 3>& partes, const QList<TPBEditEx*>& destinos);

// A memo of at most `maximo` lines: Enter adds none past it, the rest is cut.
void LimitarLineas(TMemoEx* memo, int maximo);

// The pickers: the month dialog, and the CCAE (or IAE) dialog positioned on the current
// code, with its note. The chosen value goes into the field; a failure is shown.
void ElegirMes(QWidget* duenyo, TPBEditEx* campo);
void ElegirCodigoActividad(QWidget* duenyo, TPBEditEx* campo, bool iae);

}  // namespace zek
}  // namespace vorda
