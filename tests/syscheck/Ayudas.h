// Fixtures of the system-check tests: a registry table of the test's own, a request file
// written from a few values, and a process environment with no proxy of the machine's.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "syscheck/UDeteccion.h"

namespace vorda::test {

// Keys compare without regard to case or to the separators at either end.
class RegistroFalso : public vorda::FuenteRegistro {
 public:
  void Valor(const QString& clave, const QString& nombre, const QString& valor);
  void Subclave(const QString& clave, const QString& nombre);
  // Every read throws this message from now on.
  void Fallar(const QString& mensaje) { fallo_ = mensaje; }

  bool Existe(const QString& clave) const override;
  QVariant Leer(const QString& clave, const QString& nombre) const override;
  std::optional<QStringList> Subclaves(const QString& clave) const override;

 private:
  struct Clave {
    QMap<QString, QString> valores;
    QStringList subclaves;
  };
  static QString Normal(const QString& clave);
  void Comprobar() const;
  QMap<QString, Clave> claves_;
  QString fallo_;
};

// One url of a request.
struct UrlPrueba {
  QString servidor, port, ssl, ruta, metodo, descripcion;
  QStringList parametros;  // "nombre=valor"
};

struct PeticionPrueba {
  QString idioma = QStringLiteral("cat");
  QString acrobat = QStringLiteral("N"), java = QStringLiteral("N");
  QString versionAcrobat = QStringLiteral("5.0"), versionJava = QStringLiteral("1.4");
  QString proxy = QStringLiteral("N"), proxyServidor, proxyPort, proxyUsuario, proxyPassword;
  QList<UrlPrueba> urls;
  int certificados = 0;
  QByteArray Xml() const;
};

// Removes the proxy and CA variables of the environment (the machine's must not apply).
void SinProxyDelEntorno();

}  // namespace vorda::test
