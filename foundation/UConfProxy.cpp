/*
 * Finds the proxy for a protocol in two steps: the environment variables are reduced to host:port
 * and joined into a list, then the list is searched for the protocol asked for. The list is
 * rebuilt from the environment on each lookup, with nothing cached. Results come back through the
 * host and port arguments, which are cleared first, so a failed lookup leaves no old values.
 */
#include "foundation/UConfProxy.h"

#include <QStringList>

namespace vorda {
namespace {

// The name as given wins; the upper-case form is read only when that one is unset or blank.
QString variable(const QProcessEnvironment& e, const QString& nombre) {
  const QString v = e.value(nombre).trimmed();
  return v.isEmpty() ? e.value(nombre.toUpper()).trimmed() : v;
}

// "scheme://user:pw@host:port/path" -> "host:port".
QString hostPuerto(QString v) {
  QString puertoPorDefecto = QStringLiteral("80");
  const qsizetype esquema = v.indexOf(QLatin1String("://"));
  if (esquema >= 0) {
    if (v.left(esquema).compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
      puertoPorDefecto = QStringLiteral("443");
    // The scheme must go before the cut at the first '/', which would otherwise hit the slashes of
    // "://".
    v = v.mid(esquema + 3);
  }
  const qsizetype barra = v.indexOf(QLatin1Char('/'));
  if (barra >= 0) v.truncate(barra);
  const qsizetype arroba = v.lastIndexOf(QLatin1Char('@'));
  if (arroba >= 0) v = v.mid(arroba + 1);
  if (v.isEmpty() || v.startsWith(QLatin1Char(':'))) return {};
  if (!v.contains(QLatin1Char(':'))) v += QLatin1Char(':') + puertoPorDefecto;
  return v;
}

}  // namespace

QString ObtenerListaProxy(const QProcessEnvironment& entorno) {
  const QString http = hostPuerto(variable(entorno, QStringLiteral("http_proxy")));
  const QString https = hostPuerto(variable(entorno, QStringLiteral("https_proxy")));
  if (!http.isEmpty() && http == https) return http;
  QStringList entradas;
  if (!http.isEmpty()) entradas << QStringLiteral("http=") + http;
  if (!https.isEmpty()) entradas << QStringLiteral("https=") + https;
  return entradas.join(QLatin1Char(';'));
}

QString ObtenerListaProxy() { return ObtenerListaProxy(QProcessEnvironment::systemEnvironment()); }

void AnalizarListaProxy(const QString& lista, const QString& protocolo, QString& host, int& puerto) {
  host.clear();
  puerto = 0;
  if (lista.trimmed().isEmpty()) return;
  QString elegido;
  if (lista.contains(QLatin1Char('='))) {
    const QStringList entradas = lista.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& e : entradas) {
      const qsizetype igual = e.indexOf(QLatin1Char('='));
      // The first entry that matches decides, even with an empty value, which then means a direct
      // connection.
      if (igual > 0 && e.left(igual).trimmed().compare(protocolo, Qt::CaseInsensitive) == 0) {
        elegido = e.mid(igual + 1).trimmed();
        break;
      }
    }
    if (elegido.isEmpty()) return;  // no entry for this protocol: direct
  } else {
    elegido = lista.trimmed();
  }
  const qsizetype dosPuntos = elegido.indexOf(QLatin1Char(':'));
  if (dosPuntos < 0) return;
  host = elegido.left(dosPuntos);
  bool ok = false;
  const int p = elegido.mid(dosPuntos + 1).toInt(&ok, 10);
  // A bad port does not clear the host: "h:99999" gives host "h" and port 0, so callers must check
  // both.
  puerto = ok && p > 0 && p <= 65535 ? p : 0;
}

void ObtenerProxy(const QString& protocolo, QString& host, int& puerto) {
  AnalizarListaProxy(ObtenerListaProxy(), protocolo, host, puerto);
}

void ObtenerProxyHTTP(QString& host, int& puerto) { ObtenerProxy(QStringLiteral("http"), host, puerto); }

}  // namespace vorda
