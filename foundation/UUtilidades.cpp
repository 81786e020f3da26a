/*
 * Converts numbers, amounts, dates and versions between text and values, and offers small helpers
 * for names and file lists. Number output goes through a 15-digit decimal form, which hides binary
 * noise before rounding or trimming. Date input depends on a replaceable clock, shared by the
 * whole process and guarded by a mutex. The date validators and the year difference both build on
 * the same date reader and turn its exceptions into codes or "-1".
 */
#include "foundation/UUtilidades.h"

#include <QDir>
#include <QFileInfo>
#include <QVarLengthArray>

#include <cmath>
#include <limits>
#include <mutex>

#include "foundation/UCadenas.h"

namespace vorda {
namespace {

bool esDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The value in 15 significant digits: x = d[0].d[1..14] * 10^exp (d has 15 digits).
void digitos15(double x, QByteArray& d, int& exp) {
  // One digit before the point and 14 after make 15. For 1234.5 the text is
  // "1.23450000000000e+03", giving d = "123450000000000" and exp = 3. The sign is dropped here, so
  // callers put it back.
  const QByteArray e = QByteArray::number(std::fabs(x), 'e', 14);  // "d.ddddde+XX", never locale
  const qsizetype pe = e.indexOf('e');
  d = e.left(1) + e.mid(2, pe - 2);
  exp = e.mid(pe + 1).toInt();
}

QString noFinito(double x) {
  if (std::isnan(x)) return QStringLiteral("NAN");
  return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Integer digit text with '.' between groups of three.
QString agrupar(const QByteArray& digitos) {
  QString r;
  const qsizetype n = digitos.size();
  r.reserve(n + n / 3);
  for (qsizetype i = 0; i < n; ++i) {
    // A separator goes in wherever the digits still to come are a multiple of three: 1234567 gets
    // one before the 2 and one before the 5.
    if (i > 0 && (n - i) % 3 == 0) r += QLatin1Char('.');
    r += QLatin1Char(digitos[i]);
  }
  return r;
}

// Adds one to a decimal digit text.
void incrementar(QByteArray& digitos) {
  // The carry runs leftwards through the nines: "1299" becomes "1300", and "999" becomes "000" and
  // then gains a leading 1.
  for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
    if (digitos[i] < '9') {
      ++digitos[i];
      return;
    }
    digitos[i] = '0';
  }
  digitos.prepend('1');
}

std::mutex& mutexReloj() {
  static std::mutex m;
  return m;
}
RelojFechas& relojActual() {
  static RelojFechas r;
  return r;
}

[[noreturn]] void noEsNumero() { throw EConversion(kErrorNumero); }
[[noreturn]] void noEsFecha() { throw EConversion(kErrorFecha); }

bool validarFechaDesde(QString& texto, QString& codigo, const QDate& limite) {
  codigo.clear();
  if (texto.isEmpty()) return true;
  QDate f;
  try {
    f = TextoAFecha(texto);
  } catch (const EConversion&) {
    codigo = QStringLiteral("2008");
    return false;
  }
  // Rewritten before the limit is tested, so a date that is too early also comes back in the fixed
  // notation. A text that is not a date stays as typed.
  texto = FechaATexto(f);
  if (f < limite) {
    codigo = QStringLiteral("2007");
    return false;
  }
  return true;
}

}  // namespace

QChar LetraDNI(qint64 n) {
  static const char kLetras[] = "TRWAGMYFPDXBNJZSQVHLCKET";
  // The remainder takes the sign of n in C++, so a negative one is moved into 0..22 before it
  // indexes the letters. 12345678 leaves 14, which is 'Z'; -1 leaves 22, which is 'E'.
  qint64 r = n % 23;
  if (r < 0) r += 23;
  return QLatin1Char(kLetras[r]);
}

QString FechaATexto(const QDate& fecha) {
  return QStringLiteral("%1/%2/%3")
      .arg(fecha.day(), 2, 10, QLatin1Char('0'))
      .arg(fecha.month(), 2, 10, QLatin1Char('0'))
      .arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

double TextoAReal(const QString& texto) {
  if (texto.isEmpty()) return 0;
  const QChar* p = texto.constData();
  const qsizetype n = texto.size();
  qsizetype i = 0;
  while (i < n && p[i] == QLatin1Char(' ')) ++i;
  // The number in C notation, for the texts the exact quotient below does not cover.
  QVarLengthArray<char, 64> c;
  bool negativo = false;
  if (i < n && (p[i] == QLatin1Char('+') || p[i] == QLatin1Char('-'))) {
    negativo = p[i] == QLatin1Char('-');
    if (negativo) c.append('-');
    ++i;
  }
  // Integer part: plain digits, or 1-3 digits followed by groups ".ddd".
  quint64 mantisa = 0;  // every digit, the decimals included, while there are at most 15
  // enGrupo counts the digits since the last '.', and decimales the digits after the comma.
  // "1.234,5" ends with mantisa 12345 and decimales 1, so the result is 12345 / 10.
  int enGrupo = 0, decimales = 0;
  bool hayPuntos = false;
  QChar primero;
  qsizetype digitos = 0;
  while (i < n && (esDigito(p[i]) || p[i] == QLatin1Char('.'))) {
    if (p[i] == QLatin1Char('.')) {
      // A point is refused when no digit precedes it, when the group it closes after an earlier
      // point is not three digits long, or when the first group is longer than three.
      if (enGrupo == 0 || (hayPuntos && enGrupo != 3) || (!hayPuntos && enGrupo > 3)) noEsNumero();
      hayPuntos = true;
      enGrupo = 0;
    } else {
      if (digitos == 0) primero = p[i];
      c.append(char(p[i].unicode()));
      // A very long number wraps round here without harm, because mantisa is used only when there
      // are at most 15 digits; longer texts are converted from c.
      mantisa = mantisa * 10 + (p[i].unicode() - u'0');
      ++enGrupo;
      ++digitos;
    }
    ++i;
  }
  // The last group has no point after it to check it, so it is checked here. This is what refuses
  // "12.5".
  if (hayPuntos && enGrupo != 3) noEsNumero();
  // Grouped digits never begin with 0: "0.500" is a mistyped 0,5, not 500.
  if (hayPuntos && primero == QLatin1Char('0')) noEsNumero();
  if (i < n && p[i] == QLatin1Char(',')) {
    c.append('.');
    ++i;
    while (i < n && esDigito(p[i])) {
      c.append(char(p[i].unicode()));
      mantisa = mantisa * 10 + (p[i].unicode() - u'0');
      ++decimales;
      ++digitos;
      ++i;
    }
  }
  // Digits on one side of the comma are enough: "5," and ",5" are accepted, while a lone sign or
  // comma is not.
  if (digitos == 0) noEsNumero();
  bool exponente = false;
  if (i < n && (p[i] == QLatin1Char('e') || p[i] == QLatin1Char('E'))) {
    exponente = true;
    c.append('e');
    ++i;
    if (i < n && (p[i] == QLatin1Char('+') || p[i] == QLatin1Char('-'))) {
      c.append(char(p[i].unicode()));
      ++i;
    }
    qsizetype exp = 0;
    while (i < n && esDigito(p[i])) {
      c.append(char(p[i].unicode()));
      ++exp;
      ++i;
    }
    if (exp == 0) noEsNumero();
  }
  while (i < n && p[i] == QLatin1Char(' ')) ++i;
  // Whatever is left after the closing blanks, such as a second comma or a letter, makes the whole
  // text invalid.
  if (i != n) noEsNumero();
  // Up to 15 digits the mantissa and the power of ten are exact doubles, so their quotient,
  // rounded once, is the nearest double to the decimal: what the general conversion gives,
  // without it (the amounts of every grid are read here).
  if (!exponente && digitos <= 15) {
    static constexpr double kPotencias[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // decimales cannot exceed digitos, so the index stays within the 16 powers.
    const double v = double(mantisa) / kPotencias[decimales];
    return negativo ? -v : v;
  }
  bool ok = false;
  const double v = QByteArray(c.constData(), c.size()).toDouble(&ok);  // never the locale
  // An exponent too large for a double, as in "1e999", is reported as not a number instead of
  // giving infinity.
  if (!ok || !std::isfinite(v)) noEsNumero();
  return v;
}

QString RealATexto(double valor) {
  if (!std::isfinite(valor)) return noFinito(valor);
  // Zero is handled apart because it has no leading significant digit; negative zero also comes
  // out without a sign.
  if (valor == 0) return QStringLiteral("0");
  QByteArray d;
  int exp = 0;
  digitos15(valor, d, exp);
  while (d.size() > 1 && d.endsWith('0')) d.chop(1);
  QString r = valor < 0 ? QStringLiteral("-") : QString();
  if (exp >= -5 && exp <= 14) {
    if (exp >= 0) {
      // The first exp + 1 digits form the integer part. Trailing zeros have been trimmed by now,
      // so 100 arrives as "1" with exp 2 and gets its two zeros back.
      QByteArray entera = d.left(exp + 1);
      while (entera.size() < exp + 1) entera += '0';
      r += QLatin1String(entera);
      const QByteArray frac = d.mid(exp + 1);
      if (!frac.isEmpty()) r += QLatin1Char(',') + QLatin1String(frac);
    } else {
      // The first significant digit stands -exp places after the comma, so -exp - 1 zeros go
      // before it: 0.05 has exp -2 and gives "0,05".
      r += QLatin1String("0,") + QString(-exp - 1, QLatin1Char('0')) + QLatin1String(d);
    }
  } else {
    r += QLatin1Char(d[0]);
    if (d.size() > 1) r += QLatin1Char(',') + QLatin1String(d.mid(1));
    r += QLatin1Char('E') + QString::number(exp);
  }
  return r;
}

// The hundredths of an amount within 1e-5 of a whole number of cents under 1e10: its
// 15-digit form then differs from that number of cents by less than half a cent in the
// third decimal, so the rounding below gives those cents (the sums of the budget grids
// are all such amounts). -1 for any other value.
static qint64 centimosExactos(double valor) {
  const double y = std::fabs(valor) * 100;
  // The negated comparison also rejects values that compare false, and the bound keeps the
  // conversion to qint64 in range.
  if (!(y < 1e12)) return -1;
  const double n = std::floor(y + 0.5);
  return std::fabs(y - n) < 1e-3 ? qint64(n) : -1;
}

QString ImporteATexto(double valor) {
  if (!std::isfinite(valor)) return noFinito(valor);
  if (valor == 0) return QStringLiteral("0,00");
  if (const qint64 c = centimosExactos(valor); c >= 0) {
    // A tiny negative amount rounds to zero cents and is returned here, before any minus sign is
    // written.
    if (c == 0) return QStringLiteral("0,00");
    char digitos[24];
    int n = 0;
    // At least three digits are produced so that the units place exists: 5 cents are stored as 5,
    // 0, 0 and read back as "0,05".
    for (qint64 v = c; v > 0 || n < 3; v /= 10) digitos[n++] = char('0' + v % 10);
    // digitos holds the number backwards, at least three digits.
    char16_t out[40];
    int k = 0;
    if (valor < 0) out[k++] = u'-';
    // Indexes 0 and 1 are the cents, so the units are at index 2 and grouping counts from there.
    // For 123456 cents the point follows index 5, giving "1.234" before the comma; the test i > 2
    // keeps a point from landing next to it.
    for (int i = n - 1; i >= 2; --i) {
      out[k++] = char16_t(digitos[i]);
      if (i > 2 && (i - 2) % 3 == 0) out[k++] = u'.';
    }
    out[k++] = u',';
    out[k++] = char16_t(digitos[1]);
    out[k++] = char16_t(digitos[0]);
    return QString(reinterpret_cast<const QChar*>(out), k);
  }
  QByteArray d;
  int exp = 0;
  digitos15(valor, d, exp);
  // Hundredths, rounded half away from zero on the 15-digit decimal form.
  const int k = exp + 3;
  QByteArray centesimas;
  // k is how many leading digits of d make up the whole hundredths. Beyond 15 the known digits run
  // out and zeros fill the rest.
  if (k > 15) {
    centesimas = d + QByteArray(k - 15, '0');
  } else if (k > 0) {
    centesimas = d.left(k);
    // The first dropped digit decides the rounding. 0.125 has k = 2, keeps "12", sees '5' and
    // becomes "13", so the result is "0,13". With k = 15 no digit is dropped.
    if (k < 15 && d[k] >= '5') incrementar(centesimas);
  } else if (k == 0 && d[0] >= '5') {
    // With k = 0 the first digit is in the thousandths, so 0.005 rounds up to one cent. Smaller
    // values leave the text empty and end as "0,00".
    centesimas = "1";
  }
  while (centesimas.size() > 1 && centesimas.startsWith('0')) centesimas.remove(0, 1);
  if (centesimas.isEmpty() || centesimas == "0") return QStringLiteral("0,00");
  while (centesimas.size() < 3) centesimas.prepend('0');
  QString r = valor < 0 ? QStringLiteral("-") : QString();
  r += agrupar(centesimas.left(centesimas.size() - 2));
  r += QLatin1Char(',') + QLatin1String(centesimas.right(2));
  return r;
}

QString EnteroATexto(qint64 valor) {
  // The negation is done in unsigned arithmetic because the lowest qint64 has no positive
  // counterpart.
  const quint64 a = valor < 0 ? quint64(0) - quint64(valor) : quint64(valor);
  const QString r = agrupar(QByteArray::number(a));
  return valor < 0 ? QLatin1Char('-') + r : r;
}

void EstablecerRelojFechas(RelojFechas reloj) {
  std::lock_guard<std::mutex> l(mutexReloj());
  relojActual() = std::move(reloj);
}

QDate FechaActual() {
  std::lock_guard<std::mutex> l(mutexReloj());
  // The clock function runs while the lock is held, so it must not itself call FechaActual or
  // EstablecerRelojFechas.
  return relojActual() ? relojActual()() : QDate::currentDate();
}

QDate TextoAFecha(const QString& texto) { return TextoAFecha(texto, FechaActual()); }

QDate TextoAFecha(const QString& texto, const QDate& hoy) {
  QString s = texto;
  if (s.contains(QLatin1Char('-'))) s.replace(QLatin1Char('-'), QLatin1Char('/'));
  const qsizetype n = s.size();
  qsizetype pos = 0;
  auto blancos = [&] {
    while (pos < n && s[pos] == QLatin1Char(' ')) ++pos;
  };
  auto numero = [&](int& valor, int& cifras) {
    blancos();
    valor = 0;
    cifras = 0;
    // Reading stops once the value has reached four digits, which prevents overflow. A fifth digit
    // stays unread and makes the text invalid later.
    while (pos < n && esDigito(s[pos]) && valor < 1000) {
      valor = valor * 10 + (s[pos].unicode() - '0');
      ++cifras;
      ++pos;
    }
    return cifras > 0;
  };
  auto barra = [&] {
    blancos();
    if (pos < n && s[pos] == QLatin1Char('/')) {
      ++pos;
      return true;
    }
    return false;
  };
  int dia = 0, mes = 0, anio = 0, l1 = 0, l2 = 0, l3 = 0;
  if (!(numero(dia, l1) && barra() && numero(mes, l2))) noEsFecha();
  if (barra()) {
    if (!numero(anio, l3)) noEsFecha();
    // The count of typed digits decides, not the value, so "024" is the year 24. With 2025 as the
    // current year base is 1975: 80 becomes 1980, while 30 first becomes 1930, lies before base
    // and moves to 2030.
    if (l3 <= 2) {
      const int base = hoy.year() - 50;
      anio += base / 100 * 100;
      if (anio < base) anio += 100;
    }
  } else {
    anio = hoy.year();
  }
  // The result is ignored because a closing slash is optional. Anything still unread after it is
  // an error.
  barra();
  blancos();
  if (pos != n) noEsFecha();
  if (anio < 1 || anio > 9999) noEsFecha();
  // QDate knows the month lengths and leap years, so 31/02 gives an invalid date and is refused
  // below.
  const QDate f(anio, mes, dia);
  if (!f.isValid()) noEsFecha();
  return f;
}

QString RellenarCeros(const QString& texto, int ancho) {
  if (texto.isEmpty() || texto.size() >= ancho) return texto;
  return QString(ancho - texto.size(), QLatin1Char('0')) + texto;
}

bool ValidarFecha1900(QString& texto, QString& codigo) {
  return validarFechaDesde(texto, codigo, QDate(1900, 1, 1));
}

bool ValidarFecha2000(QString& texto, QString& codigo) {
  return validarFechaDesde(texto, codigo, QDate(2000, 1, 1));
}

QString DiferenciaAnios(const QString& fin, const QString& inicio) {
  if (fin.isEmpty() || inicio.isEmpty()) return QStringLiteral("-1");
  QString f = fin, i = inicio, codigo;
  // Both copies are rewritten with four-digit years here, so the second reading below no longer
  // depends on the current year.
  if (!ValidarFecha1900(f, codigo) || !ValidarFecha1900(i, codigo)) return QStringLiteral("-1");
  QDate df, di;
  try {
    df = TextoAFecha(f);
    di = TextoAFecha(i);
  } catch (const EConversion&) {
    return QStringLiteral("-1");
  }
  int anios = df.year() - di.year();
  int meses = 0;
  // Borrows a year when the end month comes earlier. From 01/10/2020 to 16/03/2024 this gives 3
  // years and 5 months; the 15 extra days then add a month, and the result is "3,5".
  if (df.month() < di.month()) {
    meses = df.month() + 12 - di.month();
    anios -= 1;
  } else {
    meses = df.month() - di.month();
  }
  const int dias = df.day() - di.day();
  if (dias >= 15)
    meses += 1;
  else if (dias < -15)
    meses -= 1;
  // The months can reach 12 or fall to -1 after the day adjustment. The sum still holds: 12 months
  // add almost exactly 1, which the rounding completes.
  const double valor = anios + meses * 0.08333333333;
  return RealATexto(std::nearbyint(valor * 100) / 100);  // ties to even
}

void ListarFicheros(const QString& carpeta, const QString& mascara, QStringList& lista) {
  // An empty folder name would otherwise turn into "/" below and list the root folder.
  if (carpeta.isEmpty()) return;
  QString base = carpeta;
  if (!base.endsWith(QLatin1Char('/')) && !base.endsWith(QLatin1Char('\\'))) base += QLatin1Char('/');
  QString m = mascara.isEmpty() ? QStringLiteral("*") : mascara;
  // QDir would take "*.*" literally and leave out names without a point.
  if (m == QLatin1String("*.*")) m = QStringLiteral("*");
  const QDir dir(base);
  const QStringList nombres =
      dir.entryList({m}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDir::Name | QDir::IgnoreCase);
  for (const QString& nombre : nombres) lista.append(base + nombre);
}

void QuitarRutas(QStringList& lista) {
  for (QString& item : lista) {
    // A missing separator gives -1, so the larger position is the last separator of either kind,
    // and a bare name is left alone.
    const qsizetype p = qMax(item.lastIndexOf(QLatin1Char('/')), item.lastIndexOf(QLatin1Char('\\')));
    if (p >= 0) item = item.mid(p + 1);
  }
}

QStringList DividirVersion(const QString& version) {
  QStringList r{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
  if (version.isEmpty()) return r;
  const QStringList partes = version.split(QLatin1Char('.'));
  for (int k = 0; k < 4 && k < partes.size(); ++k) {
    bool ok = false;
    const qlonglong v = partes[k].trimmed().toLongLong(&ok, 10);
    // The number is written back in plain form, so "007" becomes "7". A part such as "0_201" is
    // not a number and keeps its "0".
    if (ok && !partes[k].trimmed().isEmpty()) r[k] = QString::number(v);
  }
  return r;
}

int CompararVersiones(const QString& a, const QString& b) {
  const QStringList va = DividirVersion(a), vb = DividirVersion(b);
  for (int k = 0; k < 4; ++k) {
    const qlonglong x = va[k].toLongLong(), y = vb[k].toLongLong();
    if (x < y) return -1;
    if (x > y) return 1;
  }
  return 0;
}

QString ComponerNombreCompleto(const QString& nombre, const QString& apellido1,
                               const QString& apellido2) {
  QString r = nombre.trimmed();
  for (const QString* ap : {&apellido1, &apellido2}) {
    if (ap->isEmpty()) continue;
    // The blank is added only after existing text, so an empty name does not leave one at the
    // front.
    if (!r.isEmpty()) r += QLatin1Char(' ');
    r += ap->trimmed();
  }
  return r;
}

}  // namespace vorda
