// Conversions between texts and numbers or dates in the program's one fixed notation:
// ',' decimals, '.' between thousands (1.234.567,89), dates "dd/mm/yyyy". Nothing here
// looks at the user's locale or changes any process-wide setting.
//
// Conversion failures throw EConversion (foundation/UErrores.h) whose what() is "1001"
// (not a number) or "1002" (not a date).
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/UErrores.h"

namespace vorda {

// The identity-number control letter: "TRWAGMYFPDXBNJZSQVHLCKET"[n mod 23].
QChar LetraDNI(qint64 n);

// "dd/mm/yyyy".
QString FechaATexto(const QDate& fecha);

// Reads a number: blanks around it, an optional sign, digits with at most one ',' and an
// optional exponent. '.' is accepted only as the thousands separator between groups of
// three digits ("1.234,5"), never after a leading 0; anything else ("12.5", "1.23",
// "0.500", "abc", "1,2,3") throws "1001".
// An empty text gives 0.
double TextoAReal(const QString& texto);

// General notation with up to 15 significant digits, ',' decimals, no thousands
// separators, trailing zeros dropped: "1234,5", "2", "-0,25"; scientific ("1,5E-7",
// "1E20") below 0,00001 or from 15 integer digits on.
QString RealATexto(double valor);

// Two decimals (half away from zero, after keeping 15 significant digits), '.' thousands:
// 1234567.891 gives "1.234.567,89", 0.005 gives "0,01", -5 gives "-5,00".
QString ImporteATexto(double valor);

// Thousands separators, no decimals: 1234567 gives "1.234.567".
QString EnteroATexto(qint64 valor);

// The clock that TextoAFecha uses for the current year (two-digit years and day/month
// texts). Tests set a fixed one; an empty function restores the system clock.
using RelojFechas = std::function<QDate()>;
void EstablecerRelojFechas(RelojFechas reloj);
QDate FechaActual();

// Reads "d/m/y" ('-' also accepted as separator): a year of one or two digits lies in the
// hundred years that begin 50 years before the current year; "d/m" takes the current
// year; one trailing '/' and blanks may follow. Throws "1002" for anything else or a day
// that does not exist.
QDate TextoAFecha(const QString& texto);
// The same with the current date given.
QDate TextoAFecha(const QString& texto, const QDate& hoy);

// '0' added in front up to the width; a longer or empty text is unchanged.
QString RellenarCeros(const QString& texto, int ancho);

// The years from inicio to fin (both "dd/mm/yyyy") with at most two decimals, in the
// notation of RealATexto ("3,5", "2", "0,08"); "-1" when a date is empty or invalid.
QString DiferenciaAnios(const QString& fin, const QString& inicio);

// True when the text is empty or a valid date not before 01/01/1900 (2000). Otherwise
// False with codigo "2008" (not a date) or "2007" (too early). A date text is rewritten
// as "dd/mm/yyyy" (also when too early). Never throws.
bool ValidarFecha1900(QString& texto, QString& codigo);
bool ValidarFecha2000(QString& texto, QString& codigo);

// Adds the full path of each file (not folder) of carpeta matching the mask, hidden files
// included, sorted by name. "*.*" matches every file, as on the original platform.
void ListarFicheros(const QString& carpeta, const QString& mascara, QStringList& lista);
// Each item reduced to its part after the last '/' (or '\').
void QuitarRutas(QStringList& lista);

// Exactly four decimal number texts; a missing or non-numeric part gives "0", parts after
// the fourth are ignored.
QStringList DividirVersion(const QString& version);
// -1, 0 or 1, comparing the four parts as numbers (1.10 > 1.9; 2 == 2.0.0.0).
int CompararVersiones(const QString& a, const QString& b);

// The trimmed name and each non-empty surname (trimmed) joined by single blanks.
QString ComponerNombreCompleto(const QString& nombre, const QString& apellido1,
                               const QString& apellido2);

}  // namespace vorda
