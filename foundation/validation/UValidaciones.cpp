/*
 * Checks the texts of form fields and rewrites some of them into normal form. The public
 * validators clear the message, let most empty texts pass and hand the real work to shared helpers
 * for digits, identity numbers, amounts and months. Conversions that can throw EConversion are
 * caught in LeerReal and vFechaMes, so that bad input ends as a message. Amounts, percentages and
 * length limits are all read through LeerReal.
 */
#include "foundation/validation/UValidaciones.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/UCadenas.h"
#include "foundation/UErrores.h"
#include "foundation/UUtilidades.h"

namespace vorda {
namespace {

// ASCII digits only: the callers subtract '0' to get the value, which would be wrong for digits of
// other scripts.
bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }

bool SoloDigitos(QStringView texto) {
  if (texto.isEmpty()) return false;
  for (QChar c : texto)
    if (!EsDigito(c)) return false;
  return true;
}

// A run of decimal digits that fits a 32-bit integer; no sign, no blanks.
bool EnteroSinSigno(QStringView texto, int& valor) {
  if (!SoloDigitos(texto)) return false;
  qint64 v = 0;
  for (QChar c : texto) {
    v = v * 10 + (c.unicode() - u'0');
    // Tested after each digit, so v stays far below the 64-bit limit however long the text is.
    if (v > std::numeric_limits<int>::max()) return false;
  }
  valor = static_cast<int>(v);
  return true;
}

bool Digitos(const QString& texto, qsizetype cuantos, const char* numero, QString& mensaje) {
  mensaje.clear();
  if (texto.isEmpty()) return true;
  if (texto.size() == cuantos && SoloDigitos(texto)) return true;
  mensaje = QLatin1StringView(numero);
  return false;
}


bool EsLetraAZ(QChar c) { return c >= u'A' && c <= u'Z'; }

// The number, control letter and length rules of a NIF or NIE on a cleaned, upper-case,
// non-empty text. At most 9 characters: the code request pads the tax number to 9, and a
// longer text would hide characters behind a matching prefix.
bool NIFValido(const QString& t) {
  if (t.size() > 9) return false;
  const QChar primero = t.front();
  QString numero;
  if (EsDigito(primero)) {
    // Everything but the last character is the number. A lone digit leaves it empty, which
    // EnteroSinSigno refuses.
    numero = t.left(t.size() - 1);
  } else if (primero == u'X' || primero == u'Y' || primero == u'Z') {
    // Everything between the letters must be digits, not only the seven read.
    if (!SoloDigitos(QStringView(t).mid(1, t.size() - 2))) return false;
    // X, Y and Z stand for a leading 0, 1 and 2: "Y1234567" and its letter are checked as
    // 11234567.
    numero = QChar(u'0' + (primero.unicode() - u'X')) + t.mid(1, 7);
  } else if (primero == u'K' || primero == u'L' || primero == u'M') {
    numero = t.mid(1, t.size() - 2);
  } else {
    return false;
  }
  int n = 0;
  if (!EnteroSinSigno(numero, n)) return false;
  return t.back() == LetraDNI(n);
}

// A letter and eight characters. Control rules only for the first letters that have one;
// any other nine-character text that begins with a letter passes.
bool CIFValido(const QString& t) {
  // The caller must have made sure of nine characters, as t[1] to t[8] are read unchecked. For
  // "A1234567" the sum is 2+2+6+4+1+6+5 = 26, so resto is 6.
  int suma = 0;
  for (int i = 1; i <= 7; ++i) {  // positions 2 to 8
    if (!EsDigito(t[i])) return false;
    const int d = t[i].unicode() - u'0';
    if (i % 2 == 0)
      suma += d;  // positions 3, 5, 7
    else
      suma += (2 * d) % 10 + (2 * d) / 10;  // positions 2, 4, 6, 8
  }
  const QChar primero = t[0];
  const QChar control = t[8];
  const int resto = suma % 10;
  // The control letter runs backwards from J (74) for resto 0 to A for 9; resto 6 asks for D.
  if (QStringView(u"ABCDEFGHJKLMNPQRSUVW").contains(primero) && EsLetraAZ(control))
    return control.unicode() == 74 - resto;
  // The control digit completes the sum to a multiple of ten: resto 6 asks for 4. First letters in
  // both lists may carry either form.
  if (QStringView(u"ABCDEFGHJUV").contains(primero) && EsDigito(control))
    return control.unicode() - u'0' == (resto == 0 ? 0 : 10 - resto);
  return true;
}

QString LimpiarIdentificador(const QString& texto) { return LimpiarNIF(texto.toUpper()); }

// TextoAReal without throwing.
bool LeerReal(const QString& texto, double& valor) {
  try {
    valor = TextoAReal(texto);
  } catch (const EConversion&) {
    return false;
  }
  // Infinities and NaN count as unreadable, since comparisons with a limit would not catch NaN.
  return std::isfinite(valor);
}

bool Importe(QString& texto, const char* numero, QString& mensaje) {
  mensaje.clear();
  if (texto.isEmpty()) return true;
  double x = 0;
  if (!LeerReal(texto, x) || x < 0) {
    mensaje = QLatin1StringView(numero);
    return false;
  }
  // Cents, half to even; + 0.0 turns a -0 into 0.
  const double redondeado = std::nearbyint(x / 0.01) * 0.01 + 0.0;
  texto = ImporteATexto(redondeado);
  return true;
}

const QStringView kMesesEs[12] = {u"ENERO", u"FEBRERO", u"MARZO", u"ABRIL",
                                  u"MAYO", u"JUNIO", u"JULIO", u"AGOSTO",
                                  u"SEPTIEMBRE", u"OCTUBRE", u"NOVIEMBRE", u"DICIEMBRE"};
const QStringView kMesesCat[12] = {u"Gener ", u"Febrer ", u"Març ", u"Abril ",
                                   u"Maig ", u"Juny ", u"Juliol ", u"Agost ",
                                   u"Setembre ", u"Octubre ", u"Novembre ", u"Desembre "};

// 1 to 12, or 0 for a name (or language) without a month.
int NumeroMes(const QString& mes, const QString& idioma) {
  const QStringView* tabla = idioma == u"es" ? kMesesEs : idioma == u"cat" ? kMesesCat : nullptr;
  if (!tabla) return 0;
  for (int i = 0; i < 12; ++i)
    if (tabla[i] == mes) return i + 1;
  return 0;
}

QString DosCifras(const QString& texto) {
  int v = 0;
  // "5" becomes "05", while "05" is left as it is. A text that is no number also passes unchanged,
  // for the date conversion to judge.
  if (EnteroSinSigno(texto, v) && v < 10 && texto.size() < 2) return u'0' + texto;
  return texto;
}

}  // namespace

bool vTelefono(const QString& texto, QString& mensaje) { return Digitos(texto, 9, "2003", mensaje); }
bool vFax(const QString& texto, QString& mensaje) { return Digitos(texto, 9, "2016", mensaje); }
bool vCodigoPostal(const QString& texto, QString& mensaje) {
  return Digitos(texto, 5, "2010", mensaje);
}

bool vNIF(QString& texto, QString& mensaje) {
  mensaje.clear();
  if (texto.isEmpty()) return true;
  // The cleaned text reaches the caller even when the check fails. One made only of separators
  // becomes empty and is valid.
  texto = LimpiarIdentificador(texto);
  if (texto.isEmpty() || NIFValido(texto)) return true;
  mensaje = QStringLiteral("2005");
  return false;
}

bool vNIFCIF(QString& texto, QString& mensaje) {
  mensaje.clear();
  texto = LimpiarIdentificador(texto);
  if (texto.isEmpty()) return true;
  const QChar primero = texto.front();
  bool valido = false;
  // K, L and M are routed here before the CIF test, so a nine-character text beginning with them
  // must satisfy the NIF rules.
  if (EsDigito(primero) || QStringView(u"XYZKLM").contains(primero))
    valido = NIFValido(texto);
  else if (EsLetraAZ(primero) && texto.size() == 9)
    valido = CIFValido(texto);
  if (valido) return true;
  mensaje = QStringLiteral("2006");
  return false;
}

bool vFecha(QString& texto, QString& mensaje) {
  mensaje.clear();
  return ValidarFecha1900(texto, mensaje);
}

bool vEmail(const QString& texto, QString& mensaje) {
  mensaje.clear();
  if (texto.isEmpty()) return true;
  const qsizetype arroba = texto.indexOf(u'@');
  bool forma = arroba > 0;
  if (forma) {
    const qsizetype punto = texto.indexOf(u'.', arroba);
    forma = punto > arroba + 1 && punto < texto.size() - 1;
  }
  if (!forma) {
    mensaje = QStringLiteral("2009");
    return false;
  }
  // Looked for after the shape, so a malformed text with two '@' reports "2009".
  if (texto.indexOf(u'@', arroba + 1) >= 0) {
    mensaje = QString::fromUtf8(kMensajeVariosMail);
    return false;
  }
  return true;
}

bool vPorcentaje(const QString& texto, QString& mensaje) {
  mensaje.clear();
  if (texto.isEmpty()) return true;
  bool valido = true;
  // This filter refuses signs, blanks and grouping points that the number conversion might accept;
  // misplaced commas are left to LeerReal.
  for (QChar c : texto)
    if (!EsDigito(c) && c != u',') valido = false;
  double x = 0;
  if (valido) valido = LeerReal(texto, x) && x >= 0 && x <= 100;
  if (!valido) mensaje = QStringLiteral("2011");
  return valido;
}

bool vImporte(QString& texto, QString& mensaje) { return Importe(texto, "2021", mensaje); }
bool vImporteDecimales(QString& texto, QString& mensaje) {
  return Importe(texto, "2024", mensaje);
}

bool vAnio(const QString& texto, int maximo, QString& mensaje) {
  mensaje.clear();
  int anio = 0;
  // Digits only: a sign or blanks are no part of a year, nor is year 0.
  const bool entero = EnteroSinSigno(texto, anio);
  // The order of these tests sets the priority: "12345" with maximo 2030 gets "2017", then "2018".
  // An empty or overflowing text is not an integer here and ends as "2019".
  if (texto.size() != 4) mensaje = QStringLiteral("2017");
  if (entero && anio > maximo) mensaje = QStringLiteral("2018");
  if (!entero || anio == 0) mensaje = QStringLiteral("2019");
  return mensaje.isEmpty();
}

bool vDia(const QString& texto, QString& mensaje) {
  mensaje.clear();
  if (texto.isEmpty()) return true;
  int dia = 0;
  if (EnteroSinSigno(texto, dia) && dia >= 1 && dia <= 31) return true;
  mensaje = QStringLiteral("2020");
  return false;
}

bool vFechaMes(const QString& dia, const QString& mes, const QString& anio,
               const QString& idioma, QString& mensaje) {
  mensaje.clear();
  if (dia.isEmpty() || mes.isEmpty()) return true;
  const int numero = NumeroMes(mes, idioma);
  // "5", "Gener " and "2024" in "cat" give "05/01/2024".
  const QString fecha = DosCifras(dia) + u'/' + QString::number(numero).rightJustified(2, u'0') +
                        u'/' + anio;
  try {
    // An unknown month leaves numero at 0 and skips the conversion; that case and a rejected date
    // both fall through to "1002".
    if (numero > 0) {
      TextoAFecha(fecha);
      return true;
    }
  } catch (const EConversion&) {
  }
  mensaje = QStringLiteral("1002");
  return false;
}

bool vLongitudMaxima(QString& texto, int longitud, QString& mensaje) {
  mensaje.clear();
  if (texto.isEmpty() || longitud == 0) return true;
  double valor = 0;
  double limite = 0;
  // Three characters go to the comma and two decimals, the rest are nines: longitud 6 gives
  // "999,99". A longitud of 3 or less leaves ",99", and 0 has already returned as no limit.
  const QString limiteTexto = QString(std::max(0, longitud - 3), u'9') + QStringLiteral(",99");
  if (!LeerReal(texto, valor) || !LeerReal(limiteTexto, limite)) {
    texto.clear();
    mensaje = QString::fromUtf8(kMensajeErrorLongitud);
    return false;
  }
  if (valor <= limite) return true;
  // The field is emptied on purpose of the contract, so a caller that needs the rejected text must
  // keep its own copy.
  texto.clear();
  mensaje = QStringLiteral("El valor introduït ha de ser menor o igual que ") +
            ImporteATexto(limite) + u'.';
  return false;
}

}  // namespace vorda
