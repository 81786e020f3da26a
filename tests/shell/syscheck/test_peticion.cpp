// The request of the system check: written from a configuration and read back.
#include <gtest/gtest.h>

#include <QDomElement>

#include "foundation/Uxmlini.h"
#include "shell/UFConfcentral.h"
#include "shell/checkxml.h"

using namespace vorda;
using namespace vorda::checkxml;

namespace {

DocumentoIni Configuracion(const QString& activo, const QString& modo) {
  DocumentoIni doc;
  ini::TXMLIniType raiz = doc.Getini();
  ini::TXMLProxyType proxy = raiz.Get_proxy();
  proxy.Set_activo(activo);
  proxy.Set_server(QStringLiteral("proxy.empresa.cat"));
  proxy.Set_pport(QStringLiteral("3128"));
  proxy.Set_user(QStringLiteral("usuari"));
  proxy.Set_pwd(QStringLiteral("cl@u secreta"));
  ini::TXMLServletType servlet = raiz.Get_servlet();
  servlet.Set_servidor(QStringLiteral("agencia.example"));
  servlet.Set_puerto(QStringLiteral("8443"));
  servlet.Set_obtener(QStringLiteral("/servlet/Obtener"));
  servlet.Set_procesar(QStringLiteral("/servlet/Procesar"));
  servlet.Set_modo(modo);
  return doc;
}

// Names of the element children, in order.
QStringList Hijos(const QDomElement& e) {
  QStringList r;
  for (QDomElement h = e.firstChildElement(); !h.isNull(); h = h.nextSiblingElement()) r << h.tagName();
  return r;
}

}  // namespace

TEST(PeticionSondix, WrittenInOrderFromTheConfigurationAndReadBack) {
  DocumentoIni conf = Configuracion(QStringLiteral("si"), QStringLiteral("False"));
  const QByteArray xml = ConstruirPeticionSondix(conf.Getini()).Serializar();
  ASSERT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.toStdString();

  const DocumentoSondix leido = DocumentoSondix::Analizar(xml);
  const TXMLSondixType r = leido.GetSondix();
  EXPECT_EQ(Hijos(r.DOMElement()), QStringList({"idioma", "Acrobat", "Java", "conf_internet", "urls"}));
  EXPECT_EQ(r.Get_idioma(), "cat");
  EXPECT_EQ(Hijos(r.Get_Acrobat().DOMElement()), QStringList({"check", "version"}));  // no ruta
  EXPECT_EQ(r.Get_Acrobat().Get_check(), "S");
  EXPECT_EQ(r.Get_Acrobat().Get_version(), "5.0");
  EXPECT_EQ(r.Get_Java().Get_check(), "S");
  EXPECT_EQ(r.Get_Java().Get_version(), "1.4");
  const TXMLConf_internetType internet = r.Get_conf_internet();
  EXPECT_EQ(Hijos(internet.DOMElement()), QStringList({"proxy", "servidor", "port", "usuario", "password"}));
  EXPECT_EQ(internet.Get_proxy(), "S");
  EXPECT_EQ(internet.Get_servidor(), "proxy.empresa.cat");
  EXPECT_EQ(internet.Get_port(), "3128");
  EXPECT_EQ(internet.Get_usuario(), "usuari");
  EXPECT_EQ(internet.Get_password(), "cl@u secreta");

  const TXMLUrlsType urls = r.Get_urls();
  ASSERT_EQ(urls.Count(), 2);
  const QStringList descripciones{"Obtenir codi MIRVA", "Presentar Sol·licitud"};
  const QStringList rutas{"/servlet/Obtener", "/servlet/Procesar"};
  for (int i = 0; i < 2; ++i) {
    const TXMLUrlType u = urls.Get_url(i);
    EXPECT_EQ(Hijos(u.DOMElement()), QStringList({"servidor", "descripcion", "port", "ssl", "ruta", "metodo"}));
    EXPECT_EQ(u.Get_servidor(), "agencia.example");
    EXPECT_EQ(u.Get_port(), "8443");
    EXPECT_EQ(u.Get_ssl(), "S");  // modo "False" is the secure one
    EXPECT_EQ(u.Get_metodo(), "GET");
    EXPECT_EQ(u.Get_descripcion(), descripciones[i]);
    EXPECT_EQ(u.Get_ruta(), rutas[i]);
  }
  // Reading never adds what the writer left out.
  EXPECT_EQ(r.DOMElement().firstChildElement("Certificados").isNull(), true);
}

TEST(PeticionSondix, ProxyOffAndPlainServletCarryNoProxyData) {
  for (const QString& activo : {QStringLiteral("no"), QStringLiteral("Si"), QString()}) {
    DocumentoIni conf = Configuracion(activo, QStringLiteral("True"));
    const DocumentoSondix leido = DocumentoSondix::Analizar(ConstruirPeticionSondix(conf.Getini()).Serializar());
    const TXMLSondixType r = leido.GetSondix();
    EXPECT_EQ(Hijos(r.Get_conf_internet().DOMElement()), QStringList({"proxy"})) << activo.toStdString();
    EXPECT_EQ(r.Get_conf_internet().Get_proxy(), "N");
    EXPECT_EQ(r.Get_urls().Get_url(0).Get_ssl(), "N");
    EXPECT_EQ(r.Get_urls().Get_url(1).Get_ssl(), "N");
    EXPECT_FALSE(leido.Serializar().contains("cl@u"));
  }
}

TEST(PeticionSondix, ReaderFindsChildrenByNameAndKeepsBlankValues) {
  const DocumentoSondix d = DocumentoSondix::Analizar(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Sondix><urls><url><ruta>/a</ruta><servidor>h1</servidor></url><x/><url><servidor>h2</servidor>"
      "<parametros><parametro><valor>1</valor><nombre>a</nombre></parametro><parametro><nombre>b</nombre>"
      "<valor>2</valor></parametro></parametros></url></urls>"
      "<conf_internet><password>   </password></conf_internet><idioma>es</idioma>"
      "<Certificados><certificado/><certificado><nombre>c</nombre></certificado></Certificados></Sondix>");
  const TXMLSondixType r = d.GetSondix();
  EXPECT_EQ(r.Get_idioma(), "es");
  EXPECT_EQ(r.Get_conf_internet().Get_password(), "   ");
  EXPECT_EQ(r.Get_conf_internet().Get_proxy(), "");  // absent: no configured proxy
  ASSERT_EQ(r.Get_urls().Count(), 2);
  EXPECT_EQ(r.Get_urls().Get_url(0).Get_servidor(), "h1");
  EXPECT_EQ(r.Get_urls().Get_url(0).Get_port(), "");
  EXPECT_EQ(r.Get_urls().Get_url(0).Get_parametros().Count(), 0);
  const TXMLParametrosType p = r.Get_urls().Get_url(1).Get_parametros();
  ASSERT_EQ(p.Count(), 2);
  EXPECT_EQ(p.Get_parametro(0).Get_nombre(), "a");
  EXPECT_EQ(p.Get_parametro(0).Get_valor(), "1");
  EXPECT_EQ(r.Get_Certificados().Count(), 2);
  EXPECT_EQ(r.Get_Certificados().Get_certificado(1).Get_nombre(), "c");
  EXPECT_TRUE(r.Get_urls().Get_url(5).isNull());
  // No Acrobat element: no check.
  EXPECT_EQ(r.Get_Acrobat().Get_check(), "");
}

TEST(PeticionSondix, ListsAddInsertAndDelete) {
  DocumentoSondix d = DocumentoSondix::Nuevo();
  TXMLUrlsType urls = d.GetSondix().Get_urls();
  urls.Add().Set_servidor("a");
  urls.Add().Set_servidor("c");
  urls.Insert(1).Set_servidor("b");
  urls.Insert(9).Set_servidor("d");
  ASSERT_EQ(urls.Count(), 4);
  QStringList s;
  for (int i = 0; i < urls.Count(); ++i) s << urls.Get_url(i).Get_servidor();
  EXPECT_EQ(s, QStringList({"a", "b", "c", "d"}));
  urls.Delete(0);
  urls.Remove(urls.Get_url(2));
  EXPECT_EQ(urls.Count(), 2);
  EXPECT_EQ(urls.Get_url(0).Get_servidor(), "b");
  urls.Clear();
  EXPECT_EQ(urls.Count(), 0);
}

TEST(PeticionSondix, RefusesWhatIsNoRequest) {
  const char* malos[] = {
      "",
      "<ini/>",
      "<Sondix><idioma>cat</Sondix>",
      "<?xml version=\"1.0\"?><!DOCTYPE Sondix [<!ENTITY x \"y\">]><Sondix><idioma>&x;</idioma></Sondix>",
  };
  for (const char* m : malos) EXPECT_THROW(DocumentoSondix::Analizar(m), ErrorPeticionSondix) << m;
}
