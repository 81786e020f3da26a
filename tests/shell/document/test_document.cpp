#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "foundation/UCodepage.h"
#include "foundation/UTCrypto.h"
#include "shell/document/FicheroDatos.h"
#include "shell/document/UConstantes.h"
#include "shell/document/UXmlDeterminista.h"
#include "support/TestSupport.h"
#include "../../foundation/LimiteEscritura.h"

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace vorda;
using vorda::test::ProgramFolder;

namespace {

const QString kDecl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
const QString kCabeceraNueva = QStringLiteral(
    "<cabecera><versionform>QMX18</versionform><versionproy>15/05/2018</versionproy>"
    "<version>1.0</version><hash/><estado/><codigoKESTA/></cabecera>");

QString sha(const QString& text) { return TCrypto::HashSHA256(win1252::encode(text)); }

// An application with fields of every kind, a grid with keys and an annex.
TDocumentoSolicitud Ejemplo() {
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  TXMLDatosType datos = doc.Solicitud().Datos();
  TXMLCamposType campos = datos.Campos();
  AgregarCampo(campos, "nif", "B12345678");
  AgregarCampo(campos, "acepta", ValorCasilla(true));
  AgregarCampo(campos, "memoria", ValorMemo("línia 1\nlínia 2 & <3>"));
  AgregarCampo(campos, "espai", " ");
  AgregarCampo(campos, "tipus", ValorCombo(2));
  GuardarRejilla(datos.Tablas(), "personal", {{"Anna", "Enginyera", "40", "K1"}, {"Pere", "Tècnic", "20", "K2"}}, 3);
  TXMLAnexoType a = datos.Anexos().Add();
  a.SetId("1");
  AgregarCampo(a.Datos_anexo().Campos(), "empresa", "Acme, SL");
  GuardarRejilla(a.Datos_anexo().Tablas(), "socis", {{"x", "y"}}, 2);
  return doc;
}

}  // namespace

TEST(Constantes, ValuesAndApplicationsFolder) {
  ProgramFolder pf;
  EXPECT_EQ(ObtenerCarpetaAyuda(), "Ajuda/");
  EXPECT_EQ(ObtenerCarpetaListados(), "Llistats/");
  EXPECT_EQ(ObtenerCarpetaSolicitudes(), QString::fromUtf8("Sol·licituds/"));
  EXPECT_EQ(ObtenerCarpetaSolicitudes().size(), 13);  // the middle dot is one character
  EXPECT_EQ(ObtenerRutaSolicitudes(), pf.path() + QString::fromUtf8("Sol·licituds/"));
  EXPECT_TRUE(QFileInfo(ObtenerRutaSolicitudes()).isDir());
  EXPECT_EQ(ObtenerExtension(), ".kst");
  EXPECT_EQ(ObtenerProyecto(), "KESTA_2010");
  EXPECT_EQ(ObtenerAplicacion(), "QMX18");
  EXPECT_EQ(ObtenerFechaVersion(), "15/05/2018");
  EXPECT_EQ(ObtenerVersion(), "1.0");
  EXPECT_TRUE(CifrarFicheros());
}

TEST(Solicitud, NewFileHoldsExactlyTheHeaderEnciphered) {
  ProgramFolder pf;
  CrearFicheroSolicitud("Prova");
  const QString ruta = RutaFicheroSolicitud("Prova");
  EXPECT_EQ(ruta, pf.path() + QString::fromUtf8("Sol·licituds/Prova.kst"));
  EXPECT_TRUE(QFileInfo(RutaCarpetaSolicitud("Prova")).isDir());

  const QByteArray plano = (kDecl + "<solicitud>" + kCabeceraNueva + "</solicitud>").toUtf8();
  const QByteArray disco = vorda::test::ReadFile(ruta);
  EXPECT_EQ(disco.size(), plano.size() + TCrypto::kCabecera);
  EXPECT_FALSE(disco.contains("solicitud"));
  EXPECT_EQ(LeerArchivoCifrado(ruta), plano);

  const TDocumentoSolicitud doc = LeerFicheroSolicitud("Prova");
  EXPECT_TRUE(doc.Documento().documentElement().firstChildElement("datos").isNull());
  EXPECT_EQ(doc.Solicitud().Cabecera().Hash(), "");
  EXPECT_EQ(ComprobarCabeceraDocumento(doc), kCabeceraAceptada);
  EXPECT_EQ(ComprobarCabeceraFicheroDocumento(doc), kCabeceraAceptada);

  // A second file of that name is refused and the first stays as it was.
  EXPECT_THROW(CrearFicheroSolicitud("Prova"), ErrorSolicitud);
  EXPECT_EQ(vorda::test::ReadFile(ruta), disco);
}

TEST(Solicitud, ReadingAddsAbsentElementsEmptyAtTheEnd) {
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  TXMLSolicitudType s = doc.Solicitud();
  EXPECT_EQ(s.Cabecera().Cdnumrefdocum(), "");
  s.Datos().Campos();
  EXPECT_EQ(s.XML(), "<solicitud><cabecera><versionform>QMX18</versionform><versionproy>15/05/2018"
                     "</versionproy><version>1.0</version><hash/><estado/><codigoKESTA/>"
                     "<cdnumrefdocum/></cabecera><datos><campos/></datos></solicitud>");
  // The same element is found, not added again.
  s.Datos().Campos();
  EXPECT_EQ(doc.Documento().documentElement().elementsByTagName("campos").size(), 1);
}

TEST(Solicitud, DigestSurvivesWriteAndReadAndFollowsChanges) {
  ProgramFolder pf;
  TDocumentoSolicitud doc = Ejemplo();
  const QString h = CalcularHashSolicitud(doc.Solicitud());
  ASSERT_EQ(h.size(), 64);
  EXPECT_EQ(h, h.toUpper());
  EXPECT_EQ(doc.Solicitud().Cabecera().Hash(), h);
  // Recomputing with the hash set gives the same digest: the old value is emptied first.
  EXPECT_EQ(CalcularHashSolicitud(doc.Solicitud()), h);

  EscribirFicheroSolicitud(doc, "Prova");
  TDocumentoSolicitud leido = LeerFicheroSolicitud("Prova");
  EXPECT_EQ(leido.Solicitud().Cabecera().Hash(), h);
  EXPECT_EQ(CalcularHashSolicitud(leido.Solicitud()), h);
  // Values come back exactly: CR LF, a lone blank, markup characters.
  TXMLCamposType campos = leido.Solicitud().Datos().Campos();
  ASSERT_EQ(campos.Count(), 5);
  EXPECT_EQ(campos.Campo(2).Valor(), QString::fromUtf8("línia 1\r\nlínia 2 & <3>"));
  EXPECT_EQ(campos.Campo(3).Valor(), " ");

  // Saving twice without changes gives the same file content.
  EscribirFicheroSolicitud(leido, "Prova");
  EXPECT_EQ(LeerArchivoCifrado(RutaFicheroSolicitud("Prova")), TextoFicheroSolicitud(doc));

  campos.Campo(0).SetValor("B12345679");
  const QString h2 = CalcularHashSolicitud(leido.Solicitud());
  EXPECT_NE(h2, h);
  EXPECT_EQ(h2.size(), 64);
}

TEST(Solicitud, DigestIsSha256OfTheSerialisationWithEmptyHash) {
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  doc.Solicitud().Cabecera().SetHash("ABC");
  AgregarCampo(doc.Solicitud().Datos().Campos(), "a", QString::fromUtf8("€ y\r\n"));
  const QString esperado = "<solicitud>" + kCabeceraNueva +
                           QString::fromUtf8("<datos><campos><campo><nombre>a</nombre><valor>€ y&#13;\n"
                                             "</valor></campo></campos></datos></solicitud>");
  EXPECT_EQ(CalcularHashSolicitud(doc.Solicitud()), sha(esperado));
  // The euro sign is hashed as its Windows-1252 byte 0x80.
  EXPECT_TRUE(win1252::encode(esperado).contains('\x80'));
}

TEST(Solicitud, LayoutOfTheReadFileDoesNotChangeTheDigest) {
  // Indentation between elements is dropped; the text of a leaf is kept exactly.
  const QByteArray bonito =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- c -->\r\n<solicitud>\r\n  <cabecera>\r\n"
      "    <versionform>QMX18</versionform>\r\n    <versionproy>15/05/2018</versionproy>\r\n"
      "    <version>1.0</version>\r\n    <hash></hash>\r\n    <estado/>\r\n"
      "    <codigoKESTA><![CDATA[]]></codigoKESTA>\r\n  </cabecera>\r\n  <datos><campos><campo>"
      "<nombre>x</nombre><valor>  </valor></campo></campos></datos>\r\n</solicitud>\r\n";
  TDocumentoSolicitud a = AnalizarFicheroSolicitud(bonito);
  TDocumentoSolicitud b = NuevoDocumentoSolicitud();
  AgregarCampo(b.Solicitud().Datos().Campos(), "x", "  ");
  EXPECT_EQ(a.Solicitud().XML(), b.Solicitud().XML());
  EXPECT_EQ(CalcularHashSolicitud(a.Solicitud()), CalcularHashSolicitud(b.Solicitud()));
}

TEST(Solicitud, GridRowsAndKeyCells) {
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  TXMLTablasType tablas = doc.Solicitud().Datos().Tablas();
  // 1 header + 2 data rows, 3 columns; the fourth cell of each row is the hidden key.
  const QVector<QStringList> filas = {{"a", "b", "c", "K1"}, {"d", "", "f", "K2"}};
  TXMLTablaType t = GuardarRejilla(tablas, "grid", filas, 3);
  TXMLFilasType f = t.Filas();
  ASSERT_EQ(f.Count(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(f.Fila(k).Count(), 4) << k;
  EXPECT_EQ(f.Fila(2).Columnas(), QStringList({"", "", "", ""}));
  EXPECT_EQ(f.Fila(0).Columna(3), "K1");
  EXPECT_EQ(LeerFilas(t), filas);

  // Header-only grid: one `fila` of empty cells. Short rows are padded, long ones cut.
  GuardarRejilla(tablas, "vacia", {}, 2);
  EXPECT_EQ(BuscarTabla(tablas, "vacia").Filas().Count(), 1);
  EXPECT_EQ(BuscarTabla(tablas, "vacia").Filas().Fila(0).Columnas(), QStringList({"", "", ""}));
  EXPECT_TRUE(LeerFilas(BuscarTabla(tablas, "vacia")).isEmpty());
  GuardarRejilla(tablas, "curta", {{"x"}, {"1", "2", "3", "4"}}, 2);
  EXPECT_EQ(LeerFilas(BuscarTabla(tablas, "curta")),
            QVector<QStringList>({{"x", "", ""}, {"1", "2", "3"}}));

  // Rewriting a grid replaces its rows in the same `tabla` and keeps the others.
  GuardarRejilla(tablas, "grid", {{"z", "z", "z", "K9"}}, 3);
  EXPECT_EQ(tablas.Count(), 3);
  EXPECT_EQ(tablas.Tabla(0).Id(), "grid");
  EXPECT_EQ(LeerFilas(tablas.Tabla(0)), QVector<QStringList>({{"z", "z", "z", "K9"}}));
  EXPECT_TRUE(BuscarTabla(tablas, "cap").EsNulo());
}

TEST(Solicitud, GridKeysAndEmptyKeysSurviveTheFile) {
  ProgramFolder pf;
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  TXMLTablasType tablas = doc.Solicitud().Datos().Tablas();
  GuardarRejilla(tablas, "amb", {{"a", "1"}, {"b", "2"}}, 1);
  GuardarRejilla(tablas, "sense", {{"a", ""}, {"b", ""}}, 1);
  EscribirFicheroSolicitud(doc, "G");
  TDocumentoSolicitud r = LeerFicheroSolicitud("G");
  TXMLTablasType rt = r.Solicitud().Datos().Tablas();
  EXPECT_EQ(LeerFilas(BuscarTabla(rt, "amb")), QVector<QStringList>({{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(LeerFilas(BuscarTabla(rt, "sense")), QVector<QStringList>({{"a", ""}, {"b", ""}}));
}

TEST(Solicitud, ControlValues) {
  EXPECT_EQ(ValorCasilla(true), "S");
  EXPECT_EQ(ValorCasilla(false), "N");
  for (const char* v : {"S"}) EXPECT_TRUE(CasillaMarcada(v));
  for (const char* v : {"s", "Sí", "", "N", " S", "SS"}) EXPECT_FALSE(CasillaMarcada(QString::fromUtf8(v))) << v;

  struct { const char* in; const char* out; } memos[] = {
      {"a\nb", "a\r\nb"}, {"a\rb", "a\r\nb"}, {"a\r\nb", "a\r\nb"},
      {"\n\n", "\r\n\r\n"}, {"a\r\n\nb\r", "a\r\n\r\nb\r\n"}, {"", ""}};
  for (const auto& m : memos) {
    EXPECT_EQ(TextoMemo(m.in), m.out) << m.in;
    EXPECT_EQ(ValorMemo(m.in), m.out) << m.in;
  }

  EXPECT_EQ(ValorCombo(-1), "-1");
  EXPECT_EQ(ValorCombo(-5), "-1");
  EXPECT_EQ(ValorCombo(12), "12");
  EXPECT_EQ(IndiceCombo("-1"), -1);
  EXPECT_EQ(IndiceCombo("7"), 7);
  for (const char* v : {"", "x", "1.5", "2a", "99999999999"}) {
    try {
      IndiceCombo(v);
      ADD_FAILURE() << v;
    } catch (const ErrorSolicitud& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8("vàlid"))) << e.what();
    }
  }
}

TEST(Solicitud, Annexes) {
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  TXMLAnexosType anexos = doc.Solicitud().Datos().Anexos();
  for (const char* id : {"1", "pag2", "3"}) {
    TXMLAnexoType a = anexos.Add();
    a.SetId(id);
    AgregarCampo(a.Datos_anexo().Campos(), "nom", QString("empresa ") + id);
  }
  anexos.Delete(2);
  EXPECT_EQ(anexos.Count(), 2);
  TXMLAnexoType p = BuscarAnexo(anexos, "pag2");
  ASSERT_FALSE(p.EsNulo());
  EXPECT_EQ(p.Datos_anexo().Campos().Campo(0).Valor(), "empresa pag2");
  EXPECT_TRUE(BuscarAnexo(anexos, "3").EsNulo());
  anexos.Insert(0).SetId("0");
  EXPECT_EQ(anexos.Anexo(0).Id(), "0");
  EXPECT_EQ(anexos.Anexo(1).Id(), "1");

  // Of two annexes with one id the last counts; an annex without `id` is searched
  // without gaining one, so a search leaves the digest alone.
  anexos.Add().SetId("1");
  AgregarCampo(anexos.Anexo(anexos.Count() - 1).Datos_anexo().Campos(), "nom", "segona");
  anexos.Add();
  const QString hash = CalcularHashSolicitud(doc.Solicitud());
  EXPECT_EQ(BuscarAnexo(anexos, "1").Datos_anexo().Campos().Campo(0).Valor(), "segona");
  EXPECT_TRUE(BuscarAnexo(anexos, "x").EsNulo());
  EXPECT_EQ(CalcularHashSolicitud(doc.Solicitud()), hash);
}

TEST(Solicitud, FailedWriteLeavesTheOldFileIntact) {
  ProgramFolder pf;
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  EscribirFicheroSolicitud(doc, "Vella");
  const QString ruta = RutaFicheroSolicitud("Vella");
  const QByteArray antes = vorda::test::ReadFile(ruta);

  AgregarCampo(doc.Solicitud().Datos().Campos(), "gran", QString(200000, u'x'));
  {
    const vorda::test::LimiteEscritura limite(4096);
    EXPECT_THROW(EscribirFicheroSolicitud(doc, "Vella"), ErrorSolicitud);
  }

  EXPECT_EQ(vorda::test::ReadFile(ruta), antes);
  EXPECT_EQ(ComprobarCabeceraDocumento(LeerFicheroSolicitud("Vella")), kCabeceraAceptada);
  EXPECT_EQ(QDir(ObtenerRutaSolicitudes()).entryList(QDir::Files), QStringList{"Vella.kst"});
}

TEST(Solicitud, ReadingLeavesNoPlainCopy) {
  ProgramFolder pf;
  EscribirFicheroSolicitud(NuevoDocumentoSolicitud(), "X");
  TDocumentoSolicitud altra = Ejemplo();
  EscribirFicheroSolicitud(altra, "t_X");
  const QByteArray tx = vorda::test::ReadFile(RutaFicheroSolicitud("t_X"));
  LeerFicheroSolicitud("X");
  EXPECT_EQ(vorda::test::ReadFile(RutaFicheroSolicitud("t_X")), tx);
  QStringList ficheros = QDir(ObtenerRutaSolicitudes()).entryList(QDir::Files);
  ficheros.sort();
  EXPECT_EQ(ficheros, QStringList({"X.kst", "t_X.kst"}));
}

TEST(Solicitud, UnknownElementsAreKeptThroughARewrite) {
  ProgramFolder pf;
  const QByteArray plano =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<solicitud><cabecera><versionform>QMX18</versionform>"
      "<versionproy>15/05/2018</versionproy><version>1.0</version><hash/><estado>Presentada</estado>"
      "<codigoKESTA>QMX18-0001</codigoKESTA><cdnumrefdocum>R-77</cdnumrefdocum>"
      "<fcregistro>01/06/2018</fcregistro><dsdestino>Agència</dsdestino>"
      "<codigoSeguro>CS9</codigoSeguro><altre>?</altre></cabecera><datos><campos/>"
      "<anexos><anexo><id>pag1</id><datos_anexo><campos><campo><nombre>n</nombre><valor>v</valor>"
      "</campo></campos></datos_anexo></anexo></anexos></datos><extra>e</extra></solicitud>";
  EscribirArchivoCifrado(RutaFicheroSolicitud("Antiga"), plano);

  TDocumentoSolicitud doc = LeerFicheroSolicitud("Antiga");
  AgregarCampo(doc.Solicitud().Datos().Campos(), "nou", "1");
  CalcularHashSolicitud(doc.Solicitud());
  EscribirFicheroSolicitud(doc, "Antiga");

  TDocumentoSolicitud r = LeerFicheroSolicitud("Antiga");
  TXMLCabeceraType c = r.Solicitud().Cabecera();
  EXPECT_EQ(c.Cdnumrefdocum(), "R-77");
  EXPECT_EQ(c.Fcregistro(), "01/06/2018");
  EXPECT_EQ(c.Dsdestino(), QString::fromUtf8("Agència"));
  EXPECT_EQ(c.CodigoSeguro(), "CS9");
  EXPECT_EQ(c.Estado(), "Presentada");
  EXPECT_EQ(c.CodigoKESTA(), "QMX18-0001");
  EXPECT_EQ(r.Documento().documentElement().firstChildElement("extra").text(), "e");
  EXPECT_EQ(c.Elemento().firstChildElement("altre").text(), "?");
  EXPECT_EQ(BuscarAnexo(r.Solicitud().Datos().Anexos(), "pag1").Datos_anexo().Campos().Campo(0).Valor(), "v");
  EXPECT_EQ(r.Solicitud().Datos().Campos().Campo(0).Nombre(), "nou");
}

TEST(Solicitud, NotAnApplicationGivesACatalanError) {
  ProgramFolder pf;
  const QString dir = ObtenerRutaSolicitudes();
  struct { const char* nombre; QByteArray bytes; bool cifrar; } casos[] = {
      {"buit", "", false},
      {"curt", "0123456789", false},
      {"pla", "<?xml version=\"1.0\"?><solicitud/>", false},  // not enciphered
      {"brossa", QByteArray(5000, '\x5A'), false},
      {"text", "aixo no es XML", true},
      {"tallat", "<solicitud><cabecera>", true},
      {"doctype",
       "<?xml version=\"1.0\"?><!DOCTYPE solicitud [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
       "<solicitud>&e;</solicitud>", true},
      {"bomba",
       "<!DOCTYPE s [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
       "<solicitud>&b;</solicitud>", true},
      {"profund", QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300), true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString ruta = dir + c.nombre + ".kst";
    if (c.cifrar)
      EscribirArchivoCifrado(ruta, c.bytes);
    else
      vorda::test::WriteFile(ruta, c.bytes);
    try {
      LeerFicheroSolicitud(c.nombre);
      ADD_FAILURE() << "read without error";
    } catch (const ErrorSolicitud& e) {
      const QString msg = QString::fromUtf8(e.what());
      EXPECT_TRUE(msg.contains(QString::fromUtf8("sol·licitud"))) << e.what();
    }
    // Nothing is left beside the file.
    EXPECT_FALSE(QFileInfo::exists(dir + "t_" + c.nombre + ".kst"));
  }
  EXPECT_THROW(LeerFicheroSolicitud("inexistent"), ErrorSolicitud);
}

TEST(Solicitud, CharactersOutsideTheCodePageNeverFail) {
  ProgramFolder pf;
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  const QString valor = QString::fromUtf8("Ωmega 😀 \x01 fi") + QChar(0xD800);  // lone surrogate too
  AgregarCampo(doc.Solicitud().Datos().Campos(), QString::fromUtf8("nom"), valor);
  GuardarRejilla(doc.Solicitud().Datos().Tablas(), "g", {{valor, valor}}, 1);
  const QString h = CalcularHashSolicitud(doc.Solicitud());
  ASSERT_EQ(h.size(), 64);
  ASSERT_NO_THROW(EscribirFicheroSolicitud(doc, "U"));
  TDocumentoSolicitud r = LeerFicheroSolicitud("U");
  EXPECT_EQ(CalcularHashSolicitud(r.Solicitud()), h);
  // Characters UTF-8 can carry come back as typed; those XML cannot carry become '?'.
  EXPECT_EQ(r.Solicitud().Datos().Campos().Campo(0).Valor(), QString::fromUtf8("Ωmega 😀 ? fi?"));
}

TEST(Solicitud, HeaderChecks) {
  struct { const char* form; const char* proy; int lista; int importa; } casos[] = {
      {"QMX18", "15/05/2018", 0, 0},
      {"QMX18", "06/02/2005", 0, 1},
      {"QMX18", "01/01/2017", 1, 1},
      {"OTRA", "01/01/2017", 1, 1},
      {"OTRA", "15/05/2018", -1, -1},
      {"OTRA", "06/02/2005", -1, 1},
      {"qmx18", "15/05/2018", -1, -1},
      {"", "15/05/2018", -1, -1},
      {"QMX18", "", -1, -1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.form) + " " + c.proy);
    EXPECT_EQ(ComprobarVersionesCabecera(c.form, c.proy), c.lista);
    EXPECT_EQ(ComprobarVersionesCabeceraFichero(c.form, c.proy), c.importa);
  }

  TDocumentoSolicitud sinProy = AnalizarFicheroSolicitud(
      "<solicitud><cabecera><versionform>QMX18</versionform></cabecera></solicitud>");
  EXPECT_EQ(ComprobarCabeceraDocumento(sinProy), kCabeceraAjena);
  EXPECT_EQ(ComprobarCabeceraFicheroDocumento(sinProy), kCabeceraAjena);
  // The check adds nothing to the document it looks at.
  EXPECT_TRUE(sinProy.Documento().documentElement().firstChildElement("cabecera")
                  .firstChildElement("versionproy").isNull());
  TDocumentoSolicitud otraRaiz = AnalizarFicheroSolicitud(
      "<ini><cabecera><versionform>QMX18</versionform><versionproy>15/05/2018</versionproy>"
      "</cabecera></ini>");
  EXPECT_EQ(ComprobarCabeceraDocumento(otraRaiz), kCabeceraAjena);
  EXPECT_EQ(ComprobarCabeceraFicheroDocumento(otraRaiz), kCabeceraAjena);
}

TEST(Solicitud, NamesStayInsideTheApplicationsFolder) {
  ProgramFolder pf;
  for (const char* n : {"", ".", "..", "../fora", "a/b", "a\\b"}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(NombreSolicitudValido(n));
    EXPECT_THROW(RutaFicheroSolicitud(n), ErrorSolicitud);
    EXPECT_THROW(CrearFicheroSolicitud(n), ErrorSolicitud);
    EXPECT_THROW(LeerFicheroSolicitud(n), ErrorSolicitud);
  }
  EXPECT_FALSE(QFileInfo::exists(pf.path() + "fora.kst"));
  EXPECT_TRUE(NombreSolicitudValido(QString::fromUtf8("Sol·licitud 1, còpia")));
}

TEST(Solicitud, CloneSharesNothing) {
  TDocumentoSolicitud a = Ejemplo();
  TDocumentoSolicitud b = a.Clonar();
  b.Solicitud().Cabecera().SetEstado("Presentada");
  EXPECT_EQ(a.Solicitud().Cabecera().Estado(), "");
  EXPECT_EQ(b.Solicitud().Cabecera().Estado(), "Presentada");
  // A node keeps its tree alive after the document object is gone.
  TXMLCamposType campos = TDocumentoSolicitud(Ejemplo()).Solicitud().Datos().Campos();
  EXPECT_EQ(campos.Campo(0).Valor(), "B12345678");
}

TEST(Solicitud, ChangeTestDocumentMatchesAnUnchangedSave) {
  // A window saves fields and grids, then rebuilds them into the comparison document.
  auto omplir = [](TXMLSolicitudType s, const QString& nif) {
    TXMLCamposType campos = s.Datos().Campos();
    campos.Clear();
    AgregarCampo(campos, "nif", nif);
    GuardarRejilla(s.Datos().Tablas(), "g", {{"a", "k"}}, 1);
  };
  TDocumentoSolicitud guardat = NuevoDocumentoSolicitud();
  guardat.Solicitud().Cabecera().SetEstado("Presentada");
  guardat.Solicitud().Cabecera().SetCodigoKESTA("QMX18-7");
  omplir(guardat.Solicitud(), "B1");
  const QString h = CalcularHashSolicitud(guardat.Solicitud());

  TDocumentoSolicitud igual = DocumentoComparacion(guardat.Solicitud().Cabecera());
  omplir(igual.Solicitud(), "B1");
  EXPECT_EQ(CalcularHashSolicitud(igual.Solicitud()), h);
  TDocumentoSolicitud canviat = DocumentoComparacion(guardat.Solicitud().Cabecera());
  omplir(canviat.Solicitud(), "B2");
  EXPECT_NE(CalcularHashSolicitud(canviat.Solicitud()), h);
}

namespace {

// The tree as nodes of every kind, for comparing two readings.
void Arbol(const QDomNode& n, QString& out, int nivel) {
  out += QString(nivel, u' ') + QString::number(n.nodeType()) + u' ' + n.nodeName() + u'[' +
         n.nodeValue() + QStringLiteral("]\n");
  for (QDomNode c = n.firstChild(); !c.isNull(); c = c.nextSibling()) Arbol(c, out, nivel + 1);
}

QString ArbolDe(const QByteArray& texto) {
  QString out;
  Arbol(AnalizarXml(texto), out, 0);
  return out;
}

// A comment after the declaration: the same document for any reader, but one only the
// general reader takes.
QByteArray ConComentario(QByteArray texto) {
  const QByteArray decl = kDeclaracionXml;
  const qsizetype en = texto.startsWith(decl) ? decl.size() : 0;
  return texto.insert(en, "<!---->");
}

}  // namespace

TEST(Solicitud, FileTextAndDigestOfASmallApplicationArePinned) {
  // Every existing file's digest depends on these exact bytes.
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  TXMLDatosType datos = doc.Solicitud().Datos();
  AgregarCampo(datos.Campos(), "text", QString::fromUtf8("a & b < c > d \"e\" 'f' €"));
  AgregarCampo(datos.Campos(), "memo", ValorMemo("l1\nl2\tt"));
  AgregarCampo(datos.Campos(), "blanc", " ");
  AgregarCampo(datos.Campos(), "buit", "");
  AgregarCampo(datos.Campos(), "fora", QString::fromUtf8("Ω😀\x01") + QChar(0xDC00));
  GuardarRejilla(datos.Tablas(), "g", {{"x", "K1"}}, 1);
  TXMLAnexoType a = datos.Anexos().Add();
  a.SetId("1");
  AgregarCampo(a.Datos_anexo().Campos(), "n", "v");

  const QString cos = QString::fromUtf8(
      "<datos><campos><campo><nombre>text</nombre><valor>a &amp; b &lt; c &gt; d \"e\" 'f' €</valor>"
      "</campo><campo><nombre>memo</nombre><valor>l1&#13;\nl2\tt</valor></campo><campo><nombre>blanc"
      "</nombre><valor> </valor></campo><campo><nombre>buit</nombre><valor/></campo><campo><nombre>"
      "fora</nombre><valor>Ω😀??</valor></campo></campos><tablas><tabla><id>g</id><filas><fila>"
      "<columna>x</columna><columna>K1</columna></fila><fila><columna/><columna/></fila></filas>"
      "</tabla></tablas><anexos><anexo><id>1</id><datos_anexo><campos><campo><nombre>n</nombre>"
      "<valor>v</valor></campo></campos></datos_anexo></anexo></anexos></datos></solicitud>");
  const QString sinHash = "<solicitud>" + kCabeceraNueva + cos;
  EXPECT_EQ(doc.Solicitud().XML(), sinHash);
  EXPECT_EQ(TextoFicheroSolicitud(doc), (kDecl + sinHash).toUtf8());

  const QString h = CalcularHashSolicitud(doc.Solicitud());
  EXPECT_EQ(h, sha(sinHash));
  EXPECT_EQ(h, "D10B1207103DB1576AF72AFD17F17545BFAD5A09504D062405E6ABECE8A7B761");
  QString conHash = kDecl + "<solicitud>" + kCabeceraNueva + cos;
  conHash.replace("<hash/>", "<hash>" + h + "</hash>");
  EXPECT_EQ(TextoFicheroSolicitud(doc), conHash.toUtf8());
}

TEST(Solicitud, LargeDocumentsGiveTheSameBytesWhenEncodedInPieces) {
  // Far more than one piece of the streamed serialisation, with characters of two UTF-16
  // units, markup and text outside the code page all through it.
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  QVector<QStringList> filas;
  for (int i = 0; i < 20000; ++i)
    filas.append({QString::fromUtf8("😀 fila %1 & <Ω> €").arg(i), QString::number(i)});
  GuardarRejilla(doc.Solicitud().Datos().Tablas(), "gran", filas, 1);
  AgregarCampo(doc.Solicitud().Datos().Campos(), "llarg", QString(200000, QChar(0x263A)));
  const QString xml = doc.Solicitud().XML();
  ASSERT_GT(xml.size(), 1000000);
  EXPECT_EQ(TextoFicheroSolicitud(doc), (kDecl + xml).toUtf8());
  EXPECT_EQ(CalcularHashSolicitud(doc.Solicitud()), sha(xml));
}

TEST(Solicitud, DirectAndGeneralReadersGiveTheSameTree) {
  TDocumentoSolicitud doc = Ejemplo();
  AgregarCampo(doc.Solicitud().Datos().Campos(), "fora", QString::fromUtf8("Ω😀 \x7f\xc2\x80 &#13; \r\n"));
  CalcularHashSolicitud(doc.Solicitud());
  QVector<QByteArray> textos = {
      TextoFicheroSolicitud(doc),
      "<a>x&amp;y&lt;z&gt;w&quot;&apos;&#13;</a>",
      "<a>\n  <b/>\n  t1 <c/>t2&amp;</a>\n",
      "<a>  </a>",
      "<a></a>",
      "<a><b></b><b/>\t</a>\r\n",
      "<A-1.b_><_x>t</_x></A-1.b_>",
      "\n<a>\xf0\x9f\xbf\xbe\xef\xb7\x90</a>",
  };
  // Nested as deep as accepted.
  QByteArray hondo;
  for (int i = 0; i < kProfundidadMaximaXml; ++i) hondo += "<n" + QByteArray::number(i) + ">t";
  for (int i = kProfundidadMaximaXml - 1; i >= 0; --i) hondo += "</n" + QByteArray::number(i) + ">";
  textos << hondo;
  for (const QByteArray& t : textos) {
    SCOPED_TRACE(t.left(60).toStdString());
    EXPECT_EQ(ArbolDe(t), ArbolDe(ConComentario(t)));
  }
  // What the general reader refuses stays refused, with its message.
  for (const char* t : {"<a>x</b>", "<a>x", "<a>a]]>b</a>", "<a>\x01</a>", "<a>\xef\xbf\xbe</a>",
                        "<a>\xff</a>", "<a>&#1;</a>", "<a>&e;</a>", "<a/><b/>", "<a/>x"}) {
    SCOPED_TRACE(t);
    std::string directo, general;
    try {
      AnalizarXml(t);
    } catch (const ErrorXml& e) {
      directo = e.what();
    }
    try {
      AnalizarXml(ConComentario(t));
    } catch (const ErrorXml& e) {
      general = e.what();
    }
    EXPECT_FALSE(directo.empty());
    EXPECT_FALSE(general.empty());
  }
  EXPECT_THROW(AnalizarXml(QByteArray("<a>").repeated(kProfundidadMaximaXml + 1) +
                           QByteArray("</a>").repeated(kProfundidadMaximaXml + 1)),
               ErrorXml);
}

TEST(Solicitud, DigestWithAnotherDocumentsAnnexesEqualsTheDigestOfTheirCopies) {
  TDocumentoSolicitud cargada = Ejemplo();
  TXMLAnexosType anexos = cargada.Solicitud().Datos().Anexos();
  anexos.Add().SetId("pag2");
  // Only `anexo` children are annexes.
  QDomElement ajeno = cargada.Documento().createElement("altre");
  anexos.Elemento().appendChild(ajeno);

  auto fresca = [&] {
    TDocumentoSolicitud d = DocumentoComparacion(cargada.Solicitud().Cabecera());
    AgregarCampo(d.Solicitud().Datos().Campos(), "nif", "B1");
    d.Solicitud().Datos().Anexos().Clear();
    return d;
  };
  TDocumentoSolicitud copia = fresca();
  QDomElement destino = copia.Solicitud().Datos().Anexos().Elemento();
  for (const TXMLAnexoType& a : anexos.Items())
    destino.appendChild(copia.Documento().importNode(a.Elemento(), true));
  const QString h = CalcularHashSolicitud(copia.Solicitud());

  TDocumentoSolicitud sinCopia = fresca();
  EXPECT_EQ(CalcularHashSolicitud(sinCopia.Solicitud(), anexos), h);
  EXPECT_EQ(sinCopia.Solicitud().Cabecera().Hash(), h);
  // Nothing was copied into it.
  EXPECT_EQ(sinCopia.Solicitud().Datos().Anexos().Count(), 0);

  // No annexes: an empty `anexos`.
  TDocumentoSolicitud vacia = fresca();
  TDocumentoSolicitud sinAnexos = NuevoDocumentoSolicitud();
  EXPECT_EQ(CalcularHashSolicitud(vacia.Solicitud(), sinAnexos.Solicitud().Datos().Anexos()),
            CalcularHashSolicitud(fresca().Solicitud()));
}

namespace {

QString ArbolDe(const QByteArray& texto, const QStringList& divisibles) {
  QString out;
  Arbol(AnalizarXml(texto, divisibles), out, 0);
  return out;
}

// An application large enough that its annexes and grids are read and written on
// several threads: big grids with every kind of text, large annexes and a small one.
TDocumentoSolicitud Grande() {
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  TXMLDatosType datos = doc.Solicitud().Datos();
  AgregarCampo(datos.Campos(), "nif", "B12345678");
  auto filas = [](int n, int semilla) {
    QVector<QStringList> f;
    for (int i = 0; i < n; ++i)
      f.append({QString::fromUtf8("😀 fila %1 & <Ω> € \r\n%2").arg(i).arg(semilla), QStringLiteral(" "),
                QString(), QString::number(i)});
    return f;
  };
  GuardarRejilla(datos.Tablas(), "gran", filas(3000, 0), 3);
  GuardarRejilla(datos.Tablas(), "petita", filas(2, 0), 3);
  for (int e = 1; e <= 5; ++e) {
    TXMLAnexoType a = datos.Anexos().Add();
    a.SetId(QString::number(e));
    AgregarCampo(a.Datos_anexo().Campos(), "empresa", QString::fromUtf8("Empresa %1, SL · ☺").arg(e));
    GuardarRejilla(a.Datos_anexo().Tablas(), "socis", filas(e == 3 ? 3 : 2000, e), 3);
  }
  return doc;
}

}  // namespace

TEST(Solicitud, LargeAnnexesAndGridsOnSeveralThreadsGiveTheSameTreeAndBytes) {
  TDocumentoSolicitud doc = Grande();
  const QString sinHash = doc.Solicitud().XML();  // written in one walk
  ASSERT_GT(sinHash.size(), 1000000);
  EXPECT_EQ(CalcularHashSolicitud(doc.Solicitud()), sha(sinHash));
  // (Megabytes apart: compared whole, a failure's diff would take ages.)
  const QByteArray texto = TextoFicheroSolicitud(doc);
  EXPECT_TRUE(texto == (kDecl + doc.Solicitud().XML()).toUtf8());
  EXPECT_TRUE(SerializarCodificado(doc.Solicitud().Elemento(), &win1252::encode, {}, {"anexo", "tabla"}) ==
              win1252::encode(doc.Solicitud().XML()));

  const QStringList divisibles{"anexo", "tabla"};
  const QString arbol = ArbolDe(ConComentario(texto));  // the general reader's tree
  EXPECT_TRUE(ArbolDe(texto, divisibles) == arbol);
  EXPECT_TRUE(ArbolDe(texto) == arbol);
  // What is read back writes the same bytes.
  EXPECT_TRUE(TextoFicheroSolicitud(AnalizarFicheroSolicitud(texto)) == texto);

  // A piece the direct reader cannot take sends the whole text to the general reader,
  // which gives its tree or its refusal, as without pieces.
  const qsizetype tercero = texto.indexOf("<anexo><id>4</id>");
  ASSERT_GT(tercero, 0);
  // Inside a large grid of that annex (the annex itself is read in place, its grids apart).
  const qsizetype fila = texto.indexOf("<fila>", texto.indexOf("<tabla>", tercero) + 1000);
  ASSERT_GT(fila, tercero);
  struct Caso {
    const char* nombre;
    QByteArray texto;
  };
  const Caso casos[] = {
      {"comment inside an annex", QByteArray(texto).insert(tercero + 17, "<!-- x -->")},
      {"annex inside an annex", QByteArray(texto).insert(tercero + 17, "<anexo><id>9</id></anexo>")},
      {"blanks between elements", QByteArray(texto).insert(tercero + 17, "\n  ")},
      {"references the writer never uses", QByteArray(texto).insert(tercero + 17, "&quot;&apos;")},
      {"comment inside a grid of an annex", QByteArray(texto).insert(fila, "<!-- x -->")},
      {"grid inside a grid of an annex", QByteArray(texto).insert(fila, "<tabla><id>t</id></tabla>")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_TRUE(ArbolDe(c.texto, divisibles) == ArbolDe(ConComentario(c.texto)));
  }
  for (const QByteArray& malo : {QByteArray(texto).insert(tercero + 17, "\xff"),
                                 QByteArray(texto).insert(tercero + 17, "<x>"),
                                 QByteArray(texto).insert(tercero + 17, "</anexo>"),
                                 QByteArray(texto).insert(fila, "\xff"),
                                 QByteArray(texto).insert(fila, "</tabla>")}) {
    EXPECT_THROW(AnalizarXml(malo, divisibles), ErrorXml);
    EXPECT_THROW(AnalizarXml(malo), ErrorXml);
  }
  // The depth limit counts the levels above a piece.
  auto hondo = [&](int niveles) {
    return QByteArray(texto).insert(tercero + 17, QByteArray("<n>").repeated(niveles) +
                                                      QByteArray("</n>").repeated(niveles));
  };
  const int cabe = kProfundidadMaximaXml - 4;  // below solicitud, datos, anexos, anexo
  EXPECT_TRUE(ArbolDe(hondo(cabe), divisibles) == ArbolDe(ConComentario(hondo(cabe))));
  EXPECT_THROW(AnalizarXml(hondo(cabe + 1), divisibles), ErrorXml);
  EXPECT_THROW(AnalizarXml(hondo(cabe + 1)), ErrorXml);
  // And inside a grid of an annex, which is read apart.
  int abiertos = 0;
  for (qsizetype i = texto.indexOf("<solicitud>"); i < fila; i = texto.indexOf('<', i + 1)) {
    const qsizetype fin = texto.indexOf('>', i);
    if (texto[i + 1] == '/') --abiertos;
    else if (texto[fin - 1] != '/') ++abiertos;
  }
  ASSERT_GT(abiertos, 6);
  auto hondoEnFila = [&](int niveles) {
    return QByteArray(texto).insert(fila, QByteArray("<n>").repeated(niveles) + QByteArray("</n>").repeated(niveles));
  };
  const int cabeEnFila = kProfundidadMaximaXml - abiertos;
  EXPECT_TRUE(ArbolDe(hondoEnFila(cabeEnFila), divisibles) == ArbolDe(ConComentario(hondoEnFila(cabeEnFila))));
  EXPECT_THROW(AnalizarXml(hondoEnFila(cabeEnFila + 1), divisibles), ErrorXml);
  EXPECT_THROW(AnalizarXml(hondoEnFila(cabeEnFila + 1)), ErrorXml);
}

TEST(Solicitud, DigestAndFileTextFromOneSerialisationEqualTheTwoMadeApart) {
  // The large application, the pinned small one, one with an element named like the
  // digest's before it, and one whose header comes after its data.
  std::vector<TDocumentoSolicitud> docs;
  docs.push_back(Grande());
  docs.push_back(Ejemplo());
  TDocumentoSolicitud otroHash = Ejemplo();
  {
    QDomElement version = otroHash.Solicitud().Cabecera().Elemento().firstChildElement("versionform");
    version.appendChild(otroHash.Documento().createElement("hash"));
  }
  docs.push_back(otroHash);
  TDocumentoSolicitud alReves = Ejemplo();
  {
    QDomElement raiz = alReves.Solicitud().Elemento();
    raiz.appendChild(raiz.firstChildElement("cabecera"));
  }
  docs.push_back(alReves);
  for (size_t i = 0; i < docs.size(); ++i) {
    SCOPED_TRACE(i);
    TDocumentoSolicitud aparte = docs[i].Clonar();
    const QString h = CalcularHashSolicitud(aparte.Solicitud());
    const QByteArray texto = TextoFicheroSolicitud(aparte);
    QByteArray junto;
    EXPECT_EQ(CalcularHashYTextoSolicitud(docs[i].Solicitud(), junto), h);
    EXPECT_EQ(docs[i].Solicitud().Cabecera().Hash(), h);
    EXPECT_TRUE(junto == texto);
    // And once more over the digest now stored.
    EXPECT_EQ(CalcularHashYTextoSolicitud(docs[i].Solicitud(), junto), h);
    EXPECT_TRUE(junto == texto);
  }
}

TEST(Solicitud, WritingRowsAgainLeavesExactlyWhatAFirstWriteLeaves) {
  const QVector<QStringList> filas = {{"a", "", "K1"}, {"b & c", "2", "K2"}};
  auto fresca = [&] {
    TDocumentoSolicitud d = NuevoDocumentoSolicitud();
    GuardarRejilla(d.Solicitud().Datos().Tablas(), "g", filas, 2);
    return d.Solicitud().XML();
  };
  const QString esperado = fresca();
  // Stored rows that read back the same but are not what a write leaves: each is
  // written again, never kept.
  struct Caso {
    const char* nombre;
    std::function<void(TDocumentoSolicitud&, QDomElement filasE)> estropear;
  };
  const Caso casos[] = {
      {"as written", [](TDocumentoSolicitud&, QDomElement) {}},
      {"a cell in CDATA", [](TDocumentoSolicitud& d, QDomElement f) {
         QDomElement c = f.firstChildElement().firstChildElement();
         c.replaceChild(d.Documento().createCDATASection("a"), c.firstChild());
       }},
      {"a cell in two texts", [](TDocumentoSolicitud& d, QDomElement f) {
         QDomElement c = f.firstChildElement().firstChildElement();
         c.firstChild().setNodeValue("");
         c.appendChild(d.Documento().createTextNode("a"));
       }},
      {"an empty text in an empty cell", [](TDocumentoSolicitud& d, QDomElement f) {
         f.firstChildElement().firstChildElement().nextSiblingElement().appendChild(d.Documento().createTextNode(""));
       }},
      {"a cell too many", [](TDocumentoSolicitud& d, QDomElement f) {
         f.firstChildElement().appendChild(d.Documento().createElement("columna"));
       }},
      {"a row too many", [](TDocumentoSolicitud& d, QDomElement f) {
         f.appendChild(d.Documento().createElement("fila"));
       }},
      {"blanks between the rows", [](TDocumentoSolicitud& d, QDomElement f) {
         f.insertBefore(d.Documento().createTextNode("\n  "), f.firstChild());
       }},
      {"another element among the rows", [](TDocumentoSolicitud& d, QDomElement f) {
         f.insertBefore(d.Documento().createElement("nota"), f.lastChild());
       }},
      {"another element in a cell", [](TDocumentoSolicitud& d, QDomElement f) {
         f.firstChildElement().firstChildElement().appendChild(d.Documento().createElement("b"));
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TDocumentoSolicitud d = NuevoDocumentoSolicitud();
    TXMLTablaType t = GuardarRejilla(d.Solicitud().Datos().Tablas(), "g", filas, 2);
    c.estropear(d, t.Filas().Elemento());
    TDocumentoSolicitud copia = d.Clonar();
    GuardarRejilla(d.Solicitud().Datos().Tablas(), "g", filas, 2);
    // What writing into a copy of the same document gives when every stored row goes first.
    TXMLFilasType f = BuscarTabla(copia.Solicitud().Datos().Tablas(), "g").Filas();
    f.Clear();
    GuardarRejilla(copia.Solicitud().Datos().Tablas(), "g", filas, 2);
    QString arbol, arbolCopia;
    Arbol(d.Documento(), arbol, 0);
    Arbol(copia.Documento(), arbolCopia, 0);
    EXPECT_EQ(arbol, arbolCopia);
    EXPECT_EQ(LeerFilas(BuscarTabla(d.Solicitud().Datos().Tablas(), "g")),
              QVector<QStringList>({{"a", "", "K1"}, {"b & c", "2", "K2"}}));
  }
  EXPECT_EQ(fresca(), esperado);
}
