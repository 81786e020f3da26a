// The checks run when the user leaves a field. Each returns whether the text is
// acceptable; when it is not, `mensaje` receives the number of the message to show, as
// text ("2003"), for ObtenerMensajeError, except where noted below (a ready text shown as
// it is). `mensaje` is cleared at entry. A text passed by non-const reference may come
// back rewritten into its normal form. An empty text is valid for all but vAnio.
// No validator throws or shows anything.
#pragma once

#include <QString>

namespace vorda {

// The ready texts of vEmail and vLongitudMaxima.
inline constexpr char kMensajeVariosMail[] = "No pot haver més d'un mail al camp mail";
inline constexpr char kMensajeErrorLongitud[] = "Error en la comprobación vLongitudMaxima";

// Exactly 9 digits ("2003").
bool vTelefono(const QString& texto, QString& mensaje);
// Exactly 9 digits ("2016").
bool vFax(const QString& texto, QString& mensaje);
// Exactly 5 digits ("2010").
bool vCodigoPostal(const QString& texto, QString& mensaje);

// A NIF (DNI digits and letter) or NIE (X/Y/Z, seven digits, letter), or the K/L/M forms,
// with its control letter; at most 9 characters. Upper-cased and cleaned of blanks and
// , - . / : ; \ _ ("2005").
bool vNIF(QString& texto, QString& mensaje);
// As vNIF, or a CIF (a letter and eight characters) with its control character ("2006").
bool vNIFCIF(QString& texto, QString& mensaje);

// A date not before 01/01/1900, rewritten as dd/mm/yyyy ("2008" unreadable, "2007" early).
bool vFecha(QString& texto, QString& mensaje);

// The shape name@domain.tld ("2009"); a second '@' gives kMensajeVariosMail.
bool vEmail(const QString& texto, QString& mensaje);

// Digits and ',' only, a number from 0 to 100 ("2011").
bool vPorcentaje(const QString& texto, QString& mensaje);

// A number not below 0, rewritten in amount notation with two decimals
// (1234,567 -> 1.234,57): "2021" for vImporte, "2024" for vImporteDecimales.
bool vImporte(QString& texto, QString& mensaje);
bool vImporteDecimales(QString& texto, QString& mensaje);

// Four digits, not above `maximo`: "2017" wrong length, "2018" too late (its text holds
// "#año", which the caller replaces by the largest year and '.'), "2019" not a year.
// The later failure's number wins. An empty text is invalid.
bool vAnio(const QString& texto, int maximo, QString& mensaje);

// A day from 1 to 31 ("2020").
bool vDia(const QString& texto, QString& mensaje);

// Day, month name and year make a real date ("1002"). `idioma` "es" (ENERO...) or "cat"
// ("Gener " ..., each name ends in a blank); names compared exactly. Valid when the day
// or the month is empty.
bool vFechaMes(const QString& dia, const QString& mes, const QString& anio,
               const QString& idioma, QString& mensaje);

// The number fits a field of `longitud` characters with two decimals (for 15:
// 999999999999,99). On failure the text is cleared and `mensaje` is a ready text.
bool vLongitudMaxima(QString& texto, int longitud, QString& mensaje);

}  // namespace vorda
