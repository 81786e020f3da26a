// The company lookup against the agency stand-in on loopback: the request as sent, the
// company data it returns, and every reply it refuses with the reason it keeps.
#include <gtest/gtest.h>

#include "Ayudas.h"
#include "exchange/net/UEnvioDatos.h"
#include "exchange/net/UFSocket.h"
#include "foundation/UCodepage.h"
#include "tools/agency-stub/ServidorAgencia.h"

using vorda::envio::AjustesServicio;
using vorda::envio::Identificacion;
using vorda::envio::ObtenerDatosEmpresa;
using vorda::envio::ObtenerErrorEnvio;
using vorda::stub::Guion;
using vorda::stub::PeticionRecibida;
using vorda::stub::ServidorAgencia;

namespace {

// Reply bodies are compared and queued as raw bytes, so a UTF-8 literal goes through QString into
// Windows-1252 here, while the expected texts stay QString.
QByteArray Win(const char* utf8) { return win1252::encode(QString::fromUtf8(utf8)); }

// Each test gets its own listening server and settings pointing at it, so a test may change a
// setting or queue a reply without affecting the next one.
class ConsultaEmpresa : public ::testing::Test {
 protected:
  void SetUp() override {
    // Listening comes first because Puerto() is read below to fill in the settings. A fatal
    // failure in SetUp makes gtest skip the test body.
    ASSERT_TRUE(agencia.Escuchar());
    agencia.AgregarEmpresas(vorda::stub::EmpresasDemo());
    ajustes.servidor = QStringLiteral("http://127.0.0.1");
    ajustes.puerto = QString::number(agencia.Puerto());
    // "True" selects plain HTTP, which is why p.tls is expected to be false; the table in
    // AjustesDeLaConfiguracion shows that "False" is the value that turns SSL on.
    ajustes.modo = QStringLiteral("True");
    ajustes.rutaDatosEmpresa = QStringLiteral("/servlet/datosempresa");
    // This address ends the text kept for a "version" reply, so it must match the one written out
    // in RespuestasQueNoSonDatosDejanSuMotivo.
    ajustes.descargaPrograma = QStringLiteral("https://vorda.example/descarregues");
    // The last error outlives a call, so a stale text is planted to prove that an expected empty
    // error was really cleared.
    vorda::envio::FijarErrorEnvio(QStringLiteral("d'abans"));
  }
  ServidorAgencia agencia;
  AjustesServicio ajustes;
};

TEST_F(ConsultaEmpresa, DevuelveLosDatosDeLaEmpresaYEnviaLaPeticionEnOrden) {
  const auto r = ObtenerDatosEmpresa(ajustes, Identificacion{}, QStringLiteral("A08001232"));
  // This must be fatal, because r.datos is dereferenced below.
  ASSERT_TRUE(r.datos.has_value()) << r.detalle.toStdString();
  EXPECT_TRUE(r.error.isEmpty());
  EXPECT_TRUE(ObtenerErrorEnvio().isEmpty()) << "an answer clears the last error";
  const auto e = r.datos->Get_empresa();
  EXPECT_EQ(e.Get_nom(), QString::fromUtf8("Indústries Químiques del Llobregat, S.A."));
  EXPECT_EQ(e.Get_dadeseco().Get_exercici().Get_distribcap().Count(), 3);

  ASSERT_EQ(agencia.Recibidas().size(), 1);
  const PeticionRecibida& p = agencia.Recibidas().first();
  EXPECT_EQ(p.metodo, "POST");
  EXPECT_EQ(p.ruta, "/servlet/datosempresa");
  EXPECT_FALSE(p.tls);
  EXPECT_EQ(p.tipo, PeticionRecibida::Tipo::Empresa);
  // The loop below indexes four pairs, so a wrong count has to end the test here. Names and values
  // are compared by position, which fixes their order as well.
  ASSERT_EQ(p.parametros.size(), 4);
  const QStringList nombres{QStringLiteral("proyecto"), QStringLiteral("aplicacion"), QStringLiteral("version"),
                            QStringLiteral("cif")};
  const QStringList valores{QStringLiteral("KESTA_2010"), QStringLiteral("QMX18"), QStringLiteral("1.0"),
                            QStringLiteral("A08001232")};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.parametros[i].first, nombres[i]);
    EXPECT_EQ(p.parametros[i].second, valores[i]);
  }
}

TEST_F(ConsultaEmpresa, RespuestasQueNoSonDatosDejanSuMotivo) {
  const QString version = QString::fromUtf8(
      "Vostè té instal·lada la versió 1.0 és necessari que es descarregui la darrera versió que trobarà a "
      "https://vorda.example/descarregues");
  // An empty error means that neither place keeps a reason. In the wserror row both markers are
  // removed and the outer blanks trimmed, leaving "No consta l'empresa indicada." The words are
  // matched by case: "acceso" has a reason, "Acceso" has none.
  const struct {
    QByteArray cuerpo;
    QString error;
  } casos[] = {
      {"version", version},
      {" \r\nversion\r\n", version},
      {"acceso", QString::fromUtf8("Vosté no està autoritzat per a usar aquest servei.")},
      {"wsacceso", QString::fromUtf8("No s'ha pogut contactar amb el servei de càrrega de dades.")},
      {Win("wserror: No consta l'empresa wserror:indicada. "), QString::fromUtf8("No consta l'empresa indicada.")},
      // Not company data: nothing, and no reason kept.
      {"<empreses><empresa>", QString()},
      {"Acceso", QString()},
      {"<dades/>", QString()},
      {"<!DOCTYPE empreses [<!ENTITY x \"y\">]><empreses/>", QString()},
  };
  for (const auto& c : casos) {
    // The previous case replaced the stale text, so it is planted again; otherwise a row expecting
    // no reason could pass merely because the row before it left the error empty.
    vorda::envio::FijarErrorEnvio(QStringLiteral("d'abans"));
    agencia.Encolar({.cuerpo = c.cuerpo});
    const auto r = ObtenerDatosEmpresa(ajustes, Identificacion{}, QStringLiteral("B65410011"));
    EXPECT_FALSE(r.datos.has_value()) << c.cuerpo.toStdString();
    // The reason is kept twice, in the shared last error and in the returned result, and both must
    // agree.
    EXPECT_EQ(ObtenerErrorEnvio(), c.error) << c.cuerpo.toStdString();
    EXPECT_EQ(r.error, c.error);
  }
  // The stand-in's own refusal of an unknown company.
  const auto r = ObtenerDatosEmpresa(ajustes, Identificacion{}, QStringLiteral("X1234567L"));
  // Nothing was queued for this request, so the server answers from the companies loaded in SetUp,
  // where this identifier is not found.
  EXPECT_FALSE(r.datos.has_value());
  EXPECT_EQ(ObtenerErrorEnvio(), QStringLiteral("No consta cap empresa amb el NIF X1234567L."));
  // A reply with blanks around it is still company data.
  agencia.Encolar({.cuerpo = "\r\n  " + vorda::stub::DocumentoEmpreses(vorda::stub::EmpresasDemo().first()) + "\r\n"});
  EXPECT_TRUE(ObtenerDatosEmpresa(ajustes, Identificacion{}, QStringLiteral("B65410011")).datos.has_value());
}

TEST_F(ConsultaEmpresa, FalloDeTransporteGuardaTextoYCodigo) {
  agencia.Encolar({.estado = 404});
  auto r = ObtenerDatosEmpresa(ajustes, Identificacion{}, QStringLiteral("B65410011"));
  EXPECT_FALSE(r.datos.has_value());
  EXPECT_EQ(ObtenerErrorEnvio(), QStringLiteral("No s'ha tobat la direcció indicada (404)"));

  // The connection ends without any HTTP status, so the code reported is "0".
  agencia.Encolar({.corte = Guion::Corte::SinRespuesta});
  r = ObtenerDatosEmpresa(ajustes, Identificacion{}, QStringLiteral("B65410011"));
  EXPECT_FALSE(r.datos.has_value());
  // The expected text is built from TextoResultado because the entry for "0" ends in a blank; with
  // " (0)" appended, two blanks stand before the bracket.
  EXPECT_EQ(ObtenerErrorEnvio(), vorda::TFSocket::TextoResultado(QStringLiteral("0"), QStringLiteral("cat")) +
                                     QStringLiteral(" (0)"));

  // Nobody listening.
  ajustes.puerto = QString::number(vorda::test::PuertoLibre());
  r = ObtenerDatosEmpresa(ajustes, Identificacion{}, QStringLiteral("B65410011"));
  EXPECT_FALSE(r.datos.has_value());
  // Only the ending is fixed here, so the test does not depend on the wording that precedes the
  // code.
  EXPECT_TRUE(ObtenerErrorEnvio().endsWith(QStringLiteral(" (0)"))) << ObtenerErrorEnvio().toStdString();
}

// ConexionServicio only builds the connection record from the settings, so no server is needed and
// the host names are never contacted.
TEST(ConexionServicio, AjustesDeLaConfiguracion) {
  AjustesServicio a;
  a.servidor = QStringLiteral("agencia.example");
  a.puerto = QStringLiteral("8443");
  a.rutaDatosEmpresa = QStringLiteral("/d");
  a.proxyServidor = QStringLiteral("proxy.example");
  a.proxyPuerto = QStringLiteral("3128");
  a.proxyUsuario = QStringLiteral("u");
  a.proxyClave = QStringLiteral("k");
  // SSL needs exactly "False" and the proxy exactly "si"; "false" and "Si" count as off.
  // Credentials need both the proxy and a user name, as the second row shows with its empty user.
  const struct {
    const char* modo;
    const char* activo;
    const char* usuario;
    bool ssl;
    bool proxy;
    bool credenciales;
  } casos[] = {
      {"False", "si", "u", true, true, true},   {"false", "si", "", false, true, false},
      {"True", "Si", "u", false, false, false}, {"", "no", "u", false, false, false},
  };
  for (const auto& c : casos) {
    a.modo = QString::fromLatin1(c.modo);
    a.proxyActivo = QString::fromLatin1(c.activo);
    // The user changes per row while proxyClave stays "k", so an empty password in the result
    // means it was withheld, not that none was configured.
    a.proxyUsuario = QString::fromLatin1(c.usuario);
    const vorda::tfConexion x =
        vorda::envio::ConexionServicio(a, a.rutaDatosEmpresa, Identificacion{}, {QStringLiteral("cif=1")}, 1800);
    EXPECT_EQ(x.ssl, c.ssl) << c.modo;
    EXPECT_EQ(x.metodo, QStringLiteral("POST"));
    EXPECT_EQ(x.ruta, QStringLiteral("/d"));
    EXPECT_EQ(x.timeoutRecepcion, 1800);
    EXPECT_EQ(x.proxy.servidor.isEmpty(), !c.proxy) << c.activo;
    EXPECT_EQ(x.proxy.usuario.isEmpty(), !c.credenciales);
    EXPECT_EQ(x.proxy.password.isEmpty(), !c.credenciales);
    // The three identification parameters come first and the caller's own follow, the same order
    // the server sees in the first test.
    EXPECT_EQ(x.parametros, (QStringList{QStringLiteral("proyecto=KESTA_2010"), QStringLiteral("aplicacion=QMX18"),
                                          QStringLiteral("version=1.0"), QStringLiteral("cif=1")}));
  }
  // Blanks and control bytes are cut at both ends, down to the final 0x01, but the line break
  // inside the reply stays. A reply of blanks alone becomes empty.
  EXPECT_EQ(vorda::envio::TextoRespuesta(" \t\r\nOK\r\nX \x01"), QByteArray("OK\r\nX"));
  EXPECT_EQ(vorda::envio::TextoRespuesta("\r\n "), QByteArray());
}

}  // namespace
