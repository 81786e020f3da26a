// The code request and the submission against the agency stand-in on loopback: the
// requests as sent (fields, order, encodings), the container the stand-in decodes, and
// every refusal and transport failure with the message it leaves.
#include <gtest/gtest.h>

#include "Ayudas.h"
#include "exchange/net/UEnvioDatos.h"
#include "exchange/net/UFSocket.h"
#include "exchange/print/UTXMLGELTOS.h"
#include "foundation/DIMime.h"
#include "foundation/UCodepage.h"
#include "foundation/UTCrypto.h"
#include "foundation/UUtilB64.h"
#include "tools/agency-stub/ServidorAgencia.h"

using vorda::envio::AjustesServicio;
using vorda::envio::Identificacion;
using vorda::envio::ObtenerErrorEnvio;
using vorda::stub::Guion;
using vorda::stub::PeticionRecibida;
using vorda::stub::ServidorAgencia;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class ServicioCodigo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(agencia.Escuchar());
    ajustes.servidor = QStringLiteral("http://127.0.0.1");
    ajustes.puerto = QString::number(agencia.Puerto());
    ajustes.modo = QStringLiteral("True");
    ajustes.rutaObtener = QStringLiteral("/servlet/obtener");
    ajustes.rutaProcesar = QStringLiteral("/servlet/procesar");
    ajustes.descargaPrograma = QStringLiteral("https://vorda.example/descarregues");
    vorda::envio::FijarErrorEnvio(QStringLiteral("d'abans"));
  }
  // A final print of one page document with a PDF attachment.
  static vorda::TXMLGELTOS Impreso() {
    vorda::TXMLGELTOS g;
    g.agregarDocumento("<gelto><page>Sol\xB7licitud</page></gelto>");
    g.agregarAnexo(QStringLiteral("imprès.pdf"), vorda::CadenaAB64("%PDF-1.4 imprès"), 1);
    return g;
  }
  ServidorAgencia agencia;
  AjustesServicio ajustes;
};

void ComprobarParametros(const PeticionRecibida& p, const QStringList& nombres, const QStringList& valores) {
  ASSERT_EQ(p.parametros.size(), nombres.size());
  for (int i = 0; i < nombres.size(); ++i) {
    EXPECT_EQ(p.parametros[i].first, nombres[i]);
    if (i < valores.size()) {
      EXPECT_EQ(p.parametros[i].second, valores[i]) << nombres[i].toStdString();
    }
  }
}

TEST_F(ServicioCodigo, CodigoObtenidoConLaPeticionEnOrden) {
  agencia.AsignarSiguienteCodigo(42);
  const auto r = vorda::envio::ObtenerCodigo(ajustes, Identificacion{}, QStringLiteral("8001232A"));
  EXPECT_EQ(r.resultado, 1);
  EXPECT_EQ(r.codigo, QStringLiteral("QMX18-000042"));
  EXPECT_TRUE(ObtenerErrorEnvio().isEmpty());
  ASSERT_EQ(agencia.Recibidas().size(), 1);
  const PeticionRecibida& p = agencia.Recibidas().first();
  EXPECT_EQ(p.metodo, "POST");
  EXPECT_EQ(p.ruta, "/servlet/obtener");
  EXPECT_EQ(p.tipo, PeticionRecibida::Tipo::Codigo);
  EXPECT_TRUE(p.codificacionValida);
  ComprobarParametros(p, {"proyecto", "aplicacion", "version", "origen"},
                      {"KESTA_2010", "QMX18", "1.0", "08001232A"});
}

TEST_F(ServicioCodigo, OrigenRellenoConCerosANueve) {
  const struct {
    const char* nif;
    const char* origen;
  } casos[] = {{"12345678", "012345678"}, {"", ""}, {"1234567890", "1234567890"}, {"B6541001", "0B6541001"}};
  for (const auto& c : casos) {
    agencia.LimpiarRecibidas();
    agencia.Encolar({.cuerpo = "OK\r\nX"});
    vorda::envio::ObtenerCodigo(ajustes, Identificacion{}, QString::fromLatin1(c.nif));
    ASSERT_EQ(agencia.Recibidas().size(), 1);
    EXPECT_EQ(agencia.Recibidas().first().Parametro(QStringLiteral("origen")), QString::fromLatin1(c.origen));
  }
}

TEST_F(ServicioCodigo, RespuestasDeLaPeticionDeCodigo) {
  const QString version =
      U("Vostè té instal·lada la versió 1.0 és necessari que es descarregui la darrera versió que trobarà a "
        "https://vorda.example/descarregues");
  const struct {
    QByteArray cuerpo;
    int resultado;
    QString codigo;
    QString error;
  } casos[] = {
      {"OK\r\nK-1", 1, "K-1", ""},
      {" \r\n OK\r\nK-1\r\nsegona\r\n\t", 1, "K-1\r\nsegona", ""},
      // "OK" with no code is no success.
      {"OK", 0, "", U("El servidor no ha retornat cap codi MIRVA.")},
      {"OK\r\n", 0, "", U("El servidor no ha retornat cap codi MIRVA.")},
      {"OK\nK-1", 0, "", U("S'ha produït el següent error:.OK\nK-1")},
      {"ok\r\nK-1", 0, "", U("S'ha produït el següent error:.ok\r\nK-1")},
      {"version", 0, "", version},
      {"version\r\nmés", 0, "", version},
      {"acceso", 0, "", U("Vosté no està autoritzat per a usar aquest servei.")},
      {"DECATEGORIA", 0, "", U("S'ha produït el següent error:.DECATEGORIA")},
      {win1252::encode(U("ERROR\r\nNo hi ha cap línia")), 0, "",
       U("S'ha produït el següent error:.ERROR\r\nNo hi ha cap línia")},
  };
  for (const auto& c : casos) {
    vorda::envio::FijarErrorEnvio(QStringLiteral("d'abans"));
    agencia.Encolar({.cuerpo = c.cuerpo});
    const auto r = vorda::envio::ObtenerCodigo(ajustes, Identificacion{}, QStringLiteral("B65410011"));
    EXPECT_EQ(r.resultado, c.resultado) << c.cuerpo.toStdString();
    EXPECT_EQ(r.codigo, c.codigo) << c.cuerpo.toStdString();
    EXPECT_EQ(ObtenerErrorEnvio(), c.error) << c.cuerpo.toStdString();
    EXPECT_EQ(r.error, c.error);
  }
  // The stand-in's own refusals: another version, another program.
  vorda::envio::FijarErrorEnvio(QStringLiteral("d'abans"));
  Identificacion vieja;
  vieja.version = QStringLiteral("0.9");
  EXPECT_EQ(vorda::envio::ObtenerCodigo(ajustes, vieja, QStringLiteral("1")).resultado, 0);
  EXPECT_TRUE(ObtenerErrorEnvio().startsWith(U("Vostè té instal·lada la versió 0.9 és necessari")));
  Identificacion otra;
  otra.aplicacion = QStringLiteral("ALTRA");
  EXPECT_EQ(vorda::envio::ObtenerCodigo(ajustes, otra, QStringLiteral("1")).resultado, 0);
  EXPECT_EQ(ObtenerErrorEnvio(), U("Vosté no està autoritzat per a usar aquest servei."));
}

// A transport failure is never read as a reply: "OK" in the body of a 500 is no code.
TEST_F(ServicioCodigo, FallosDeTransporteDejanSuMotivo) {
  struct Caso {
    Guion guion;
    QString error;  // empty: ends with " (0)"
  };
  const Caso casos[] = {
      {{.estado = 404}, U("No s'ha tobat la direcció indicada (404)")},
      {{.estado = 500, .cuerpo = "OK\r\nK-1"}, QString()},
      {{.corte = Guion::Corte::SinRespuesta}, QString()},
      {{.corte = Guion::Corte::AlConectar}, QString()},
      {{.corte = Guion::Corte::CuerpoCortado}, QString()},
  };
  for (const bool envio : {false, true}) {
    for (const Caso& c : casos) {
      vorda::envio::FijarErrorEnvio(QString());
      agencia.Encolar(c.guion);
      QString error;
      if (envio) {
        const auto r = vorda::envio::ProcesarSolicitud(ajustes, Identificacion{}, QStringLiteral("K-1"), "x");
        EXPECT_FALSE(r.aceptada);
        error = r.error;
      } else {
        const auto r = vorda::envio::ObtenerCodigo(ajustes, Identificacion{}, QStringLiteral("B65410011"));
        EXPECT_EQ(r.resultado, 0);
        EXPECT_TRUE(r.codigo.isEmpty());
        error = r.error;
      }
      EXPECT_EQ(error, ObtenerErrorEnvio());
      if (!c.error.isEmpty())
        EXPECT_EQ(error, c.error);
      else
        EXPECT_TRUE(error.endsWith(u')') && error.size() > 4) << error.toStdString();
      EXPECT_FALSE(error.contains(QStringLiteral("S'ha produït")));
    }
  }
  // Nobody listening.
  ajustes.puerto = QString::number(vorda::test::PuertoLibre());
  EXPECT_EQ(vorda::envio::ObtenerCodigo(ajustes, Identificacion{}, QStringLiteral("1")).resultado, 0);
  EXPECT_TRUE(ObtenerErrorEnvio().endsWith(QStringLiteral(" (0)"))) << ObtenerErrorEnvio().toStdString();
}

TEST_F(ServicioCodigo, EnvioAceptadoConElContenedorQueLaAgenciaDescodifica) {
  vorda::TXMLGELTOS g = Impreso();
  const QByteArray dades = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><dades><codi>K-7</codi></dades>";
  const QByteArray contenedor = vorda::envio::ContenedorEnvio(g, dades);
  const auto r = vorda::envio::ProcesarSolicitud(ajustes, Identificacion{}, QStringLiteral("K-7"), contenedor);
  EXPECT_TRUE(r.aceptada) << r.error.toStdString();
  EXPECT_TRUE(ObtenerErrorEnvio().isEmpty());

  ASSERT_EQ(agencia.Recibidas().size(), 1);
  const PeticionRecibida& p = agencia.Recibidas().first();
  EXPECT_EQ(p.ruta, "/servlet/procesar");
  EXPECT_EQ(p.tipo, PeticionRecibida::Tipo::Envio);
  EXPECT_TRUE(p.codificacionValida);
  ComprobarParametros(p, {"proyecto", "aplicacion", "version", "codKESTA", "xml", "comprobacion"},
                      {"KESTA_2010", "QMX18", "1.0", "K-7"});
  // The variant alphabet only: no "+", "/" or "=" travel.
  const QString xml = p.Parametro(QStringLiteral("xml"));
  EXPECT_FALSE(xml.contains(u'+') || xml.contains(u'/') || xml.contains(u'='));
  EXPECT_EQ(p.contenedor, contenedor);
  EXPECT_EQ(p.Parametro(QStringLiteral("comprobacion")), vorda::TCrypto::HashMD5(contenedor));
  EXPECT_EQ(p.comprobacionCalculada, p.Parametro(QStringLiteral("comprobacion")));
  // Mode 2: the zlib stream of the container text, with the page, the PDF and the XML.
  EXPECT_EQ(p.contenedorInflado, g.obtenerXML());
  EXPECT_EQ(p.documentos, 1);
  EXPECT_EQ(p.anexos, (QStringList{U("imprès.pdf"), QStringLiteral("xmlkesta.xml")}));
  EXPECT_EQ(p.xmlEnvio, dades);
  const auto leido = vorda::TXMLGELTOS::leer(contenedor, 2);
  ASSERT_EQ(leido->numAnexos(), 2);
  EXPECT_EQ(leido->streamAnexo(0).value_or(QByteArray()), QByteArray("%PDF-1.4 imprès"));
}

TEST_F(ServicioCodigo, RespuestasDelEnvio) {
  const struct {
    QByteArray cuerpo;
    bool aceptada;
    QString error;
  } casos[] = {
      {"DECATEGORIA", true, ""},
      {"\r\nDECATEGORIA\r\nres més\r\n", true, ""},
      {"version", false,
       U("Vostè té instal·lada la versió 1.0 és necessari que es descarregui la darrera versió en "
         "https://vorda.example/descarregues")},
      {"acceso", false,
       U("Vostè no està autoritzat per a usar aquest servei. Vostè ha de posar-se en contacte amb "
         "l'administrador, perquè li doni permís d'accés")},
      {"HASHROIN", false,
       U("Error al comprovar les dades amb el servidor, hi ha hagut una fallada quan s'estaven enviant les "
         "dades, per favor, torni a internar-lo més tard.")},
      {"OK\r\nK-1", false, U("Error al contactar amb el servidor, si us plau intenteu-ho més tard. Error: OK\r\nK-1")},
      {"decategoria", false,
       U("Error al contactar amb el servidor, si us plau intenteu-ho més tard. Error: decategoria")},
      {"BORRAR", false, U("Error al contactar amb el servidor, si us plau intenteu-ho més tard. Error: BORRAR")},
  };
  vorda::TXMLGELTOS g = Impreso();
  const QByteArray contenedor = vorda::envio::ContenedorEnvio(g, "<dades/>");
  for (const auto& c : casos) {
    vorda::envio::FijarErrorEnvio(QStringLiteral("d'abans"));
    agencia.Encolar({.cuerpo = c.cuerpo});
    const auto r = vorda::envio::ProcesarSolicitud(ajustes, Identificacion{}, QStringLiteral("K-1"), contenedor);
    EXPECT_EQ(r.aceptada, c.aceptada) << c.cuerpo.toStdString();
    EXPECT_EQ(ObtenerErrorEnvio(), c.error) << c.cuerpo.toStdString();
  }
  QStringList parametros = vorda::envio::ParametrosEnvio(QStringLiteral("K-1"), contenedor);
  EXPECT_EQ(parametros.at(2), QStringLiteral("comprobacion=") + vorda::TCrypto::HashMD5(contenedor));
  EXPECT_EQ(parametros.at(1), QStringLiteral("xml=") + QString::fromLatin1(vorda::CodificarB64Alt(contenedor)));
  // Each request is sent once: no resend after a refusal.
  agencia.LimpiarRecibidas();
  agencia.Encolar({.cuerpo = "HASHROIN"});
  vorda::envio::ProcesarSolicitud(ajustes, Identificacion{}, QStringLiteral("K-1"), contenedor);
  EXPECT_EQ(agencia.Recibidas().size(), 1);
}

}  // namespace
