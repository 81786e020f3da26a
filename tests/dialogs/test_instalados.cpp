// The lists the build ships, read from the built program folder as the program reads them.
// The code lists hold every entry of the public data sets kept in data/public.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "dialogs/UListadosInicio.h"
#include "dialogs/UXMLseleccion.h"
#include "dialogs/Upobl.h"
#include "foundation/UProgramFolder.h"
#include "support/TestSupport.h"

using namespace vorda;

namespace {

// Data lines of a text file (its lines less the header), -1 when it is missing.
int LineasDeDatos(const QString& ruta) {
  // A header plus three rows and a blank line gives n = 4 and returns 3. Blank lines are skipped
  // wherever they stand, so a closing empty line does not change the result.
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  int n = 0;
  while (!f.atEnd()) {
    const QByteArray l = f.readLine();
    if (!l.trimmed().isEmpty()) ++n;
  }
  // An empty file also ends here as 0 - 1 = -1, the same value as a missing one.
  return n - 1;
}

// Expected entries: the data lines of the public data set, plus the rows the list adds.
int Esperadas(const char* tsv, int extra) {
  // A missing file comes back as -1 and fails the check below. That check is not fatal, so the sum
  // is still returned and the caller's own comparison runs as well.
  const int n = LineasDeDatos(test::SourceDir() + QStringLiteral("data/public/") + QString::fromLatin1(tsv));
  EXPECT_GT(n, 1000) << tsv << ": the public data set is missing or cut short";
  return n + extra;
}

// Points VORDA_HOME at the built program folder for the length of a test and puts the environment
// back afterwards. OlvidarCarpetaPrograma follows both changes of the variable, so keep that order
// when editing either method.
class Instalados : public ::testing::Test {
 protected:
  void SetUp() override {
    // Whether the variable existed is kept apart from its value, because qgetenv returns an empty
    // array both for an unset variable and for an empty one.
    hadHome_ = qEnvironmentVariableIsSet("VORDA_HOME");
    oldHome_ = qgetenv("VORDA_HOME");
    qputenv("VORDA_HOME", QFile::encodeName(vorda::test::BuiltProgramFolder()));
    OlvidarCarpetaPrograma();
  }
  void TearDown() override {
    if (hadHome_)
      qputenv("VORDA_HOME", oldHome_);
    else
      qunsetenv("VORDA_HOME");
    OlvidarCarpetaPrograma();
    // The three lists are globals that outlive the fixture; without clearing, the shipped entries
    // would still be there for the next test.
    ListadoIAE98.clear();
    ListadoCnae.clear();
    ListadoCodisSIC.clear();
  }
  bool hadHome_ = false;
  QByteArray oldHome_;
};

// The document is handed out through doc, so it stays with the caller while the returned form is
// being read.
seleccion::TXMLFormType Seleccion(const QString& nombre, QDomDocument& doc) {
  doc = seleccion::LeerDocumentoSeleccion(LeerListadoCifrado(nombre + ".bd"));
  return seleccion::Getform(doc);
}

// As a set, the values lose their order and repeats, so the checks depend on which values a list
// has and not on how its rows are sorted.
QSet<QString> PrimeraColumna(const seleccion::TXMLFormType& f) {
  QSet<QString> s;
  for (int i = 0; i < f.Datos().Count(); ++i) s.insert(f.Datos().Fila(i).Col(0));
  return s;
}

}  // namespace

TEST_F(Instalados, StartUpListsLoadWithTheirEntries) {
  CargarListadosInicio();
  // IAE98: every heading plus the three section rows.
  EXPECT_EQ(ListadoIAE98.size(), Esperadas("iae.tsv", 3));
  // Codes carry the blank that the reader appends, hence "1 " and not "1".
  EXPECT_EQ(ListadoIAE98.first().codigo, "1 ");
  int secciones = 0;
  // Each comparison adds 0 or 1, so a section row missing or present twice moves the total away
  // from 3.
  for (const registro& r : ListadoIAE98) secciones += r.codigo == "1 " || r.codigo == "2 " || r.codigo == "3 ";
  EXPECT_EQ(secciones, 3);
  EXPECT_EQ(ListadoCnae.size(), Esperadas("cnae2009.tsv", 0));
  // CodisSIC: its closing empty line counts as an entry here.
  EXPECT_EQ(ListadoCodisSIC.size(), LineasDeDatos(test::SourceDir() + "data/llistats/CodisSIC.txt") + 1);
  // An empty line has an empty code, and the appended blank turns it into " ".
  EXPECT_EQ(ListadoCodisSIC.last().codigo, " ");
  bool hayCereals = false;
  for (const registro& r : ListadoCnae) hayCereals |= r.codigo == "0111 ";
  EXPECT_TRUE(hayCereals);
}

TEST_F(Instalados, PostalCodesMonthsAndResearchTypes) {
  const auto cp = LeerCodigosPostales(LeerListadoCifrado("cp.bd"));
  EXPECT_EQ(cp.size(), Esperadas("postal_codes_catalonia.tsv", 0));
  QString m, c;
  // The lookup reports through the global NumCoincidencias and fills m and c when exactly one line
  // matches.
  BuscarCodigoPostal("08001", m, c);
  EXPECT_EQ(NumCoincidencias, 1);
  EXPECT_EQ(m, "Barcelona");
  EXPECT_EQ(c, QString::fromUtf8("Barcelonès"));
  int n = 0;
  // Counted over the list and not looked up, because BuscarCodigoPostal opens the municipality
  // picker when several lines match.
  for (const auto& l : cp) n += l.codigo == "17469";
  EXPECT_EQ(n, 5);  // a code shared by several municipalities

  const QStringList mesos = LineasListado(LeerListadoCifrado("mesos.bd"));
  // Fatal, since the indexes below reach 13. The header keeps index 0, so month n stands at index
  // n.
  ASSERT_EQ(mesos.size(), 14);  // header, twelve months, closing empty line
  EXPECT_EQ(mesos.at(1), "01\tGener");
  EXPECT_EQ(mesos.at(12), "12\tDesembre");
  EXPECT_EQ(mesos.at(13), "");

  const L_registros tipos = LeerRegistros(LeerListadoCifrado("Tiporecerca.bd"));
  // The header is dropped and this list has no closing empty line, which would otherwise count as
  // a third entry.
  ASSERT_EQ(tipos.size(), 2);
  EXPECT_EQ(tipos[0].codigo, "R ");
  EXPECT_EQ(tipos[1].codigo, "D ");
}

TEST_F(Instalados, SelectionListsParseWithTheirValues) {
  for (const char* nombre : {"TipoEmpresa", "tipuajutminimis", "tipus_projecte", "AmbitSectorial", "Tecnologies", "dimensio"}) {
    QDomDocument doc;
    const seleccion::TXMLFormType f = Seleccion(nombre, doc);
    EXPECT_FALSE(f.Config().Caption().isEmpty()) << nombre;
    EXPECT_GT(f.Datos().Count(), 0) << nombre;
    const auto cols = f.Config().Columnas();
    // Fatal, because the next check reads column 0; a list without columns therefore ends the
    // whole test, not just its own turn of the loop.
    ASSERT_GT(cols.Count(), 0) << nombre;
    EXPECT_EQ(cols.Columna(0).Exportacion(), "S") << nombre;
    for (int i = 0; i < cols.Count(); ++i) EXPECT_GT(cols.Columna(i).Ancho(), 0) << nombre;
  }
  QDomDocument doc;
  const QSet<QString> empresa = PrimeraColumna(Seleccion("TipoEmpresa", doc));
  for (const char* t : {"Agrupació amb personalitat jurídica pròpia (Constituïda)",
                        "Agrupació amb personalitat jurídica pròpia (en fase constitució)",
                        "Acord contractual sense personalitat jurídica pròpia (Formalitzat)",
                        "Acord contractual sense personalitat jurídica pròpia (en fase formalització)",
                        "Societat anònima (S.A.)", "Societat limitada (S.L.)", "Societat cooperativa",
                        "Fundació", "Associació", "Universitat pública", "Centre de recerca"})
    EXPECT_TRUE(empresa.contains(QString::fromUtf8(t))) << t;
  // Equality of sets: one value more or less in the list fails here, while the company types above
  // may have further values.
  EXPECT_EQ(PrimeraColumna(Seleccion("dimensio", doc)),
            QSet<QString>({"Grans zones urbanes (densament poblades > 50.000)",
                           "Petites zones urbanes (mitjanament poblades > 5.000)", "Zones rurals (poc poblades)"}));
  bool unilateral = false;
  for (const QString& t : PrimeraColumna(Seleccion("tipus_projecte", doc))) unilateral |= t.contains("Unilateral");
  EXPECT_TRUE(unilateral);
  // QString::size counts UTF-16 units, so a precomposed accented letter counts as one and not as
  // its two UTF-8 bytes.
  for (const QString& t : PrimeraColumna(Seleccion("Tecnologies", doc))) EXPECT_LE(t.size(), 50) << t.toStdString();
}
