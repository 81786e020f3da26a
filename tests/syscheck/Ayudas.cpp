#include "Ayudas.h"

#include <gtest/gtest.h>

#include "shell/checkxml.h"

namespace vorda::test {

namespace {

class EntornoSinProxy : public ::testing::Environment {
 public:
  void SetUp() override { SinProxyDelEntorno(); }
};
[[maybe_unused]] ::testing::Environment* const kEntorno = ::testing::AddGlobalTestEnvironment(new EntornoSinProxy);

}  // namespace

void SinProxyDelEntorno() {
  for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                        "no_proxy", "NO_PROXY", "VORDA_CA_CERTS", "SONDIX_SERVIDOR_PRUEBA"})
    qunsetenv(v);
}

QString RegistroFalso::Normal(const QString& clave) {
  QString k = QString(clave).replace(u'/', u'\\').toLower();
  while (k.startsWith(u'\\')) k.remove(0, 1);
  while (k.endsWith(u'\\')) k.chop(1);
  return k;
}

void RegistroFalso::Comprobar() const {
  if (!fallo_.isEmpty()) throw std::runtime_error(fallo_.toStdString());
}

void RegistroFalso::Valor(const QString& clave, const QString& nombre, const QString& valor) {
  claves_[Normal(clave)].valores.insert(nombre.toLower(), valor);
}

void RegistroFalso::Subclave(const QString& clave, const QString& nombre) {
  claves_[Normal(clave)].subclaves << nombre;
  claves_[Normal(clave + u'\\' + nombre)];
}

bool RegistroFalso::Existe(const QString& clave) const {
  Comprobar();
  return claves_.contains(Normal(clave));
}

QVariant RegistroFalso::Leer(const QString& clave, const QString& nombre) const {
  Comprobar();
  const auto it = claves_.constFind(Normal(clave));
  if (it == claves_.constEnd() || !it->valores.contains(nombre.toLower())) return {};
  return it->valores.value(nombre.toLower());
}

std::optional<QStringList> RegistroFalso::Subclaves(const QString& clave) const {
  Comprobar();
  const auto it = claves_.constFind(Normal(clave));
  if (it == claves_.constEnd() || it->subclaves.isEmpty()) return std::nullopt;
  return it->subclaves;
}

QByteArray PeticionPrueba::Xml() const {
  checkxml::DocumentoSondix d = checkxml::DocumentoSondix::Nuevo();
  checkxml::TXMLSondixType r = d.GetSondix();
  r.Set_idioma(idioma);
  r.Get_Acrobat().Set_check(acrobat);
  r.Get_Acrobat().Set_version(versionAcrobat);
  r.Get_Java().Set_check(java);
  r.Get_Java().Set_version(versionJava);
  checkxml::TXMLConf_internetType c = r.Get_conf_internet();
  c.Set_proxy(proxy);
  c.Set_servidor(proxyServidor);
  c.Set_port(proxyPort);
  c.Set_usuario(proxyUsuario);
  c.Set_password(proxyPassword);
  checkxml::TXMLUrlsType lista = r.Get_urls();
  for (const UrlPrueba& u : urls) {
    checkxml::TXMLUrlType x = lista.Add();
    x.Set_servidor(u.servidor);
    x.Set_port(u.port);
    x.Set_ssl(u.ssl);
    x.Set_ruta(u.ruta);
    x.Set_metodo(u.metodo);
    x.Set_descripcion(u.descripcion);
    for (const QString& p : u.parametros) {
      checkxml::TXMLParametroType q = x.Get_parametros().Add();
      q.Set_nombre(p.section(u'=', 0, 0));
      q.Set_valor(p.section(u'=', 1));
    }
  }
  for (int i = 0; i < certificados; ++i) r.Get_Certificados().Add().Set_nombre(QStringLiteral("c%1").arg(i));
  return d.Serializar();
}

}  // namespace vorda::test
