// Field rules and handlers of the application form: exit checks, key filters, help on
// entering a field, copies and composed names, dependent fields and memos, the radio
// behaviour of groups, the declaration pages and their questions, the legal-form rules,
// and the pick buttons of looked-up fields.
//
// InstalarReglasCampos binds them once, when the form is built. AplicarReglasDependientes
// puts every control a rule enables or disables back in the state its master field asks
// for (after a load, or when the read-only lock is lifted).
#pragma once

#include <QSize>
#include <QString>

namespace vorda {

class TFZEK;

void InstalarReglasCampos(TFZEK& f);
// The pick button of a looked-up field of the form (named after the field it fills).
// Fields of the participant frame have their own pickers: nothing here.
void Seleccionar(TFZEK& f, const QString& campo);
// Every dependent-field rule applied again over the whole form: the shareholders'
// figures, the legal form's fields, the links memo, the other-measures memo and the
// prototypes grid while prototypes are ticked. The unlock after "Editar" ends with it.
void AplicarReglasDependientes(TFZEK& f);

namespace zek {

// The legal forms that change the company fields.
enum class TipoEntidad { Otra, Agrupacion, Acuerdo };
// Compared trimmed and exactly.
TipoEntidad ClasificarTipoEntidad(const QString& tipo);

// The first `maximo` lines of a text (lines split at '\n').
QString PrimerasLineas(const QString& texto, int maximo);

// The size of the help window of a field's help number.
QSize TamanoAyudaCampo(int numero);

// The project-date rule on leaving dginiral (inicio) or an end date: the text normalised
// as dd/mm/yyyy, or the refusal's message (the field is then emptied).
struct ResultadoFecha {
  bool aceptada = true;
  QString texto;
  QString mensaje;
};
ResultadoFecha ComprobarFechaProyecto(const QString& texto, bool inicio);

}  // namespace zek

}  // namespace vorda
