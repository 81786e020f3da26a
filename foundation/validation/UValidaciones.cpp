#include "foundation/validation/UValidaciones.h"

#include <limits>

namespace vorda {
namespace {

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

}  // namespace

bool vTelefono(const QString& texto, QString& mensaje) { return Digitos(texto, 9, "2003", mensaje); }
bool vFax(const QString& texto, QString& mensaje) { return Digitos(texto, 9, "2016", mensaje); }
bool vCodigoPostal(const QString& texto, QString& mensaje) {
  return Digitos(texto, 5, "2010", mensaje);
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
  if (texto.indexOf(u'@', arroba + 1) >= 0) {
    mensaje = QString::fromUtf8(kMensajeVariosMail);
    return false;
  }
  return true;
}

bool vAnio(const QString& texto, int maximo, QString& mensaje) {
  mensaje.clear();
  int anio = 0;
  // Digits only: a sign or blanks are no part of a year, nor is year 0.
  const bool entero = EnteroSinSigno(texto, anio);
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

}  // namespace vorda
