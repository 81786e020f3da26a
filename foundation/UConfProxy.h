// The proxy the system names. On this platform the system setting is the environment
// (http_proxy, https_proxy, or their upper-case forms), turned into the list form the
// rest of the program reads: "host:port" for every protocol, or "http=a:80;https=b:443".
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace vorda {

// The list from the environment, or "" when no proxy is set. Schemes ("http://"),
// credentials ("user:pw@") and paths are stripped; a missing port is that of the scheme
// (443 for https://, else 80). Equal http and https proxies give the single "host:port".
QString ObtenerListaProxy();
QString ObtenerListaProxy(const QProcessEnvironment& entorno);

// Host and port for the protocol out of a list: a per-protocol list gives its entry for
// the protocol, or host "" and port 0 when it has none; a list without '=' serves every
// protocol. Host before the first ':', port after it (0 when not a number 1..65535);
// without ':' host "" and port 0.
void AnalizarListaProxy(const QString& lista, const QString& protocolo, QString& host, int& puerto);

// AnalizarListaProxy of ObtenerListaProxy(). An empty host means no proxy.
void ObtenerProxy(const QString& protocolo, QString& host, int& puerto);
void ObtenerProxyHTTP(QString& host, int& puerto);

}  // namespace vorda
