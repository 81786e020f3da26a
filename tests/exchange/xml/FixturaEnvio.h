// A full application with two participant companies for the exchange document's tests:
// the same values feed a fake source (exchange tests) and a loaded form (form tests), and
// both must give the golden document golden/dades_completa.txt (one element a line).
#pragma once

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QMap>
#include <QSet>

#include "exchange/xml/UGenerarXML.h"
#include "support/TestSupport.h"

namespace vorda::test {

using dades::AnexoEnvio;
using dades::TablaAnexoEnvio;

// A plain value type that needs no form or window: names map to texts, memo lines and grid rows,
// and marcados holds the names that count as ticked. A default-constructed one is a valid empty
// form, and the exchange tests use it that way.
struct FixturaEnvio {
  QMap<QString, QString> textos;
  QSet<QString> marcados;
  QMap<QString, QStringList> memos;
  QMap<QString, QVector<QStringList>> rejillas;
  QVector<AnexoEnvio> anexos;
};

// Builds fresh values on each call and returns them by value, so a test can change its own without
// touching another's. Amounts are written with a dot for thousands and a comma for decimals, dates
// as day/month/year. The golden document is derived from these values, so a change here may call
// for regenerating it.
inline FixturaEnvio FixturaCompleta() {
  FixturaEnvio f;
  // Person names differ in case and blanks between entries: solnombre is "Anna Puig Roca" while
  // dadespersocont is "ANNA PUIG ROCA", and dadesConTecnic has a blank at each end. Tidying them
  // would remove the cases where the same person is written in two ways.
  f.textos = {
      {"solproject", "Sensors d'humitat per a vinyes"},
      {"dadgnemp", "2"},
      {"dginiral", "01/02/2018"},
      {"dgfinral", "31/12/2019"},
      {"tipus_projecte", "Projecte unilateral"},
      {"codi_sic_xml", "3.2"},
      {"ambit_sec", "Agroalimentació"},
      {"tecnologia", "Sensors"},
      {"solimport", "120.000,00"},
      {"solinvpre", "250.000,00"},
      {"ruta", "memoria.pdf"},
      {"total_dv", "0,00"},
      {"total_da", "1.500,00"},
      {"solemp", "VINYES DEL PRIORAT SL"},
      {"solnif", "B12345674"},
      {"dadesdirecc", "C/ Major, 3"},
      {"dadescp", "43730"},
      {"dadesmunici", "Falset"},
      {"dadescomarca", "Priorat"},
      {"dadgdirecc", "Polígon Sud, 8"},
      {"dadgcp", "43730"},
      {"dadgmunici", "Falset"},
      {"dadgcomarca", "Priorat"},
      {"dadessigla", "VDP"},
      {"dadestipus", "Societat limitada"},
      {"dadesmida", "mitjana"},
      {"dadescorreo", "info@vdp.cat"},
      {"dadestelfmobil", "600111222"},
      {"dadesweb", "www.vdp.cat"},
      {"dadestel1", "977000111"},
      {"anyf", "1999"},
      {"dadescnae", "0121"},
      {"dadesact1", "viticultura"},
      {"dadesiae", "011"},
      {"dadesexertanc", "2017"},
      {"dadesfac", "3.000.000,00"},
      {"dadesplantilla", "45"},
      {"dadesact", "2.500.000,00"},
      {"dadesdespesard", "80.000,00"},
      {"dadesfactinter", "10"},
      {"dadesgdimensio", "Zones rurals (poc poblades)"},
      {"solnombre", "Anna Puig Roca"},
      {"dadesreplegal", "Anna Puig Roca"},
      {"dadesreplegalnom", "Anna"},
      {"dadesreplegalcognom1", "Puig"},
      {"dadesreplegalcognom2", "Roca"},
      {"soldni", "12345678Z"},
      {"dadescorreoreplegal", "anna@vdp.cat"},
      {"dadescarrec", "Gerent"},
      {"dadespersocont", "ANNA PUIG ROCA"},
      {"dadespersocontnom", "ANNA"},
      {"dadespersocontcognom1", "PUIG"},
      {"dadespersocontcognom2", "ROCA"},
      {"dadesConTecnic", " Pere Vidal Mas "},
      {"dadesConTecnicnom", " Pere"},
      {"dadesConTecniccognom1", "Vidal "},
      {"dadesConTecniccognom2", "Mas"},
      {"dadesEmailTecnic", "pere@vdp.cat"},
      {"persrecercasol", "1.000,00"},
      {"persdesensol", "0,00"},
      {"colrecercasol", "0"},
      {"adqdesensol", "2.000,00"},
      {"altrecercasol", "300,00"},
      {"desdesensol", "150,00"},
      {"desperrecercasol", "400,00"},
      {"audgensol", "1.500,00"},
  };
  // Membership is the whole state: a name that is not in the set reads as unticked, so no entry is
  // needed to say "no".
  f.marcados = {"anim1", "sol2", "sol4", "lopd", "innovacio_si"};
  // The full-document test counts the line breaks of the XML as 2 + 2, the second pair coming from
  // these two lines. A third line here would break that count.
  f.memos = {{"dadgmem", {"Primera línia", "Segona línia"}}};
  // Where a row carries units and a price, the last cell is their product: 100 x 30,00 gives
  // 3.000,00 for the first dpc row. The act rows run on from each other and together span dginiral
  // to dgfinral. The trailing blank in "R " and the empty cells at the end of the third act row
  // are cases of their own and should stay.
  f.rejillas = {
      {"act",
       {{"1", "Disseny", "01/02/2018", "30/06/2018", "x", "Disseny dels sensors", "Prototip"},
        {"2", "Proves", "01/07/2018", "31/12/2018", "x", "Proves de camp", "Informe"},
        {"3", "Difusió", "01/01/2019", "31/12/2019", "x", "", ""}}},
      {"GridCapital", {{"Família Puig", "", "", "100"}}},
      {"mem2_5",
       {{"ACCIÓ", "EXP-1", "Projecte anterior", "01/01/2017", "50.000,00", "01/03/2017",
         "40.000,00", "10.000,00", "", "", "Cap"}}},
      {"mem2_6",
       {{"MIN-7", "Fira", "", "2.000,00", "1.000,00", "", "900,00", "01/05/2016",
         "01/06/2016", "Diputació", ""}}},
      {"dpc",
       {{"Jordi Camps", "Enginyer", "R", "1", "100", "30,00", "3.000,00"},
        {"Laia Serra", "Tècnica", "D", "2", "50", "20,00", "1.000,00"},
        {"Marc Pons", "Becari", "R ", "1", "10", "10,00", "100,00"}}},
      {"dcd2", {{"UPC", "Assaigs", "R", "2", "10", "500,00"}}},
      {"dmi", {{"Estació meteo", "Amortització", "D", "2", "12", "2.000,00"}}},
      {"dad", {{"Fungibles", "R", "1", "300,00"}, {"Viatges", "D", "2", "99,00"}}},
      {"ddg", {{"Gestoria", "D", "3", "150,00"}}},
      {"dpcp", {{"Rosa Gil", "Administrativa", "R", "3", "20", "20,00", "400,00"}}},
      {"daud", {{"Auditoria del compte", "", "1.500,00"}}},
  };

  // This annex spells the key FITXEMNIF in capitals and a2 spells it in small letters, so a lookup
  // by exact case would find it in only one of the two.
  AnexoEnvio a1;
  a1.id = "1";
  a1.campos = {
      {"fitxempnom", "Sensòrica Catalana SA"}, {"FITXEMNIF", "A08123456"},
      {"fitxempdirecc", "Av. Diagonal 1"}, {"fitxempcp", "08019"},
      {"fitxempmuni", "Barcelona"}, {"fitxempcomar", "Barcelonès"},
      {"fitxempsigla", "SCSA"}, {"fitxemptipus", "Societat anònima"},
      {"fitxempsoltip", "4"}, {"fitxempcorreo", "hola@scsa.cat"},
      {"fitxempweb", "scsa.cat"}, {"fitxemptel", "930000000"},
      {"fitxempanyf", "2005"}, {"fitxempcnae", "2651"}, {"fitxempact1", "Instruments"},
      {"fitxempiae", "391"}, {"fsol2", "S"}, {"fsol4", "S"}, {"fsol7", "N"},
      {"flopd", "S"}, {"fsol5", "N"}, {"fitxemptanc", "2017"},
      {"fitxempfac", "9.000.000,00"}, {"fitxemplantilla", "120"},
      {"fitxempact", "7.000.000,00"}, {"fitxempdadesdespesard", "500.000,00"},
      {"fitxempdadesfactinter", "40"}, {"fitxempinnovacio_si", "S"},
      {"dimensio_par", "Grans zones urbanes (densament poblades > 50.000)"},
      {"fitxempsenyor", "Joan Ferrer"}, {"fitxemprepresentant", "Joan Ferrer"},
      {"fitxemprepresentantnom", "Joan"}, {"fitxemprepresentantcognom1", "Ferrer"},
      {"fitxempdni", "87654321X"}, {"fitxempemailrepresentant", "joan@scsa.cat"},
      {"fitxempcarrec", "Conseller delegat"}, {"fitxemppersocon", "Marta Soler"},
      {"fitxemppersoconnom", "Marta"}, {"fitxemppersoconcognom1", "Soler"},
      {"fitxempConTecnic", "marta soler"}, {"fitxempConTecnicnom", " Marta"},
      {"fitxempEmailTecnic", "marta@scsa.cat"},
      {"persrecerca", "2.000,00"}, {"coldesen", "800,00"}, {"altdesen", ""},
      {"audgen", "600,00"},
  };
  // GridCapital_par, mem2_8, dcd3 and daud2 end in a row of empty cells, and mem2_7 has nothing
  // but such a row. In dpc2 a row with an empty first cell stands before one that has a name,
  // which shows whether reading stops at the gap or jumps over it.
  a1.tablas = {
      {"GridCapital_par", {{"Grup X", "300", "40.000.000,00", "60"}, {"", "", "", ""}}},
      {"mem2_7", {{"", "", "", ""}}},
      {"mem2_8",
       {{"MIN-9", "Estudi", "", "3.000,00", "1.500,00", "", "1.400,00", "02/02/2017", "",
         "Ajuntament", "Nota"},
        {"X", "", "", "", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", "", "", "", ""}}},
      {"dpc2",
       {{"Eva Font", "Doctora", "R", "1", "40", "50,00", "2.000,00"},
        {"", "Buit", "R", "1", "1", "1,00", "1,00"},
        {"Fila de més", "", "R", "", "", "", ""}}},
      {"dcd3",
       {{"Lab A", "Calibratge", "D", "", "5", "800,00"},
        {"Lab B", "Mesures", "D", "2", "4", "800,00"},
        {"", "", "", "", "", ""}}},
      {"daud2", {{"Auditoria SCSA", "", "600,00"}, {"", "", ""}}},
  };

  // An annex whose id is not a plain number and whose own text says it is no company. The exchange
  // tests expect three empresa elements from this fixture, the applicant plus a1 and a2, so this
  // one must add none.
  AnexoEnvio pag;
  pag.id = "pag3";
  pag.campos = {{"fitxempnom", "No és empresa"}};

  AnexoEnvio a2;
  a2.id = "2";
  // The key fitxempnom comes twice, and the text of the second says it does not count: the first
  // entry has to win. Many fields that a1 fills are missing here, so this annex also covers absent
  // values.
  a2.campos = {
      {"fitxempnom", "Cellers Units SCCL"}, {"fitxemnif", "F43000001"},
      {"fitxempsoltip", "1"}, {"fitxempact", "900.000,00"}, {"fsol2", "N"},
      {"fitxempsenyor", "Núria Bosch"}, {"fitxemppersocon", "NÚRIA BOSCH"},
      {"fitxempConTecnic", "núria bosch"}, {"fitxempemailrepresentant", "nuria@cu.cat"},
      {"fitxempnom", "Segon nom, no compta"},
  };
  // The daud2 row has a name and an amount, but campos has no audgen entry, whereas a1 has 600,00
  // there.
  a2.tablas = {{"GridCapital_par", {{"", "", "", ""}}},
               {"daud2", {{"Ignorada", "", "1,00"}, {"", "", ""}}}};

  // The annex that is no company sits between the two that are, so leaving it out must not end the
  // walk before a2.
  f.anexos = {a1, pag, a2};
  return f;
}

// Answers the source interface from memory. Unknown names give an empty text, an unticked mark or
// no rows instead of an error, so a test lists only the fields it cares about.
class FuenteFixtura : public dades::IFuenteDatosEnvio {
 public:
  explicit FuenteFixtura(FixturaEnvio f) : f_(std::move(f)) {}
  // Gives access to the live values, not a copy: a change made here shows in the next document
  // built from the same source, which lets one test try several values in a row.
  FixturaEnvio& datos() { return f_; }
  QString Texto(const QString& n) const override { return f_.textos.value(n); }
  bool Marcado(const QString& n) const override { return f_.marcados.contains(n); }
  QStringList LineasMemo(const QString& n) const override { return f_.memos.value(n); }
  QVector<dades::FilaRejillaEnvio> FilasRejilla(const QString& n) const override {
    QVector<dades::FilaRejillaEnvio> out;
    // Each row is paired with an empty string as its second member, since the fixture keeps only
    // cells. An unknown grid name runs the loop zero times.
    for (const QStringList& r : f_.rejillas.value(n)) out.append({r, QString()});
    return out;
  }
  QVector<AnexoEnvio> Anexos() const override { return f_.anexos; }

 private:
  FixturaEnvio f_;
};

// One line per element, "path = text" for leaves (the text between '[' ']'), "path" for
// elements holding elements, in document order.
inline void Aplanar(const QDomElement& e, const QString& camino, QStringList& out) {
  // The root starts the path without a slash, so a company name reads
  // dades/projecte/empreses/empresa/nom. Siblings with the same tag share one path, and only their
  // order in the list tells them apart.
  const QString aqui = camino.isEmpty() ? e.tagName() : camino + '/' + e.tagName();
  bool hijos = false;
  for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) hijos = true;
  if (!hijos) {
    // Line breaks become visible escapes so that one value stays on one line, which the golden
    // file's line-by-line format depends on. The CRLF pair is replaced first: the other order
    // would leave a bare carriage return in front of the escape.
    out << aqui + " = [" + e.text().replace("\r\n", "\\r\\n").replace("\n", "\\n") + ']';
    return;
  }
  out << aqui;
  for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
    Aplanar(c, aqui, out);
}

inline QStringList Elementos(const QByteArray& xml) {
  QDomDocument d;
  // EXPECT is used because ASSERT cannot return from a function that yields a value. If the text
  // does not parse, the test is marked as failed and the null root still gives a single line, " =
  // []".
  EXPECT_TRUE(bool(d.setContent(xml)));
  QStringList out;
  Aplanar(d.documentElement(), QString(), out);
  return out;
}

// Points into the source tree, so a rewrite changes the golden file itself and not a copy in a
// build folder.
inline QString RutaGolden() { return SourceDir() + "/tests/exchange/xml/golden/dades_completa.txt"; }

// Element by element against the golden document; VORDA_REHACER_GOLDEN=1 rewrites it.
inline void CompararConGolden(const QByteArray& xml) {
  const QStringList obtenidos = Elementos(xml);
  // Only the presence of the variable counts, so setting it to 0 rewrites the file as well. The
  // function returns before comparing, so such a run checks nothing against the golden document.
  if (qEnvironmentVariableIsSet("VORDA_REHACER_GOLDEN")) {
    WriteFile(RutaGolden(), (obtenidos.join('\n') + '\n').toUtf8());
    return;
  }
  // Dropping empty parts removes the piece after the final line break, which would otherwise count
  // as one more element.
  const QStringList esperados =
      QString::fromUtf8(ReadFile(RutaGolden())).split('\n', Qt::SkipEmptyParts);
  const qsizetype n = std::min(esperados.size(), obtenidos.size());
  // Stops at the first difference, because one added or missing element shifts all those after it
  // and would fill the output with noise. Numbering starts at 1 to match the lines of the golden
  // file.
  for (qsizetype i = 0; i < n; ++i)
    ASSERT_EQ(obtenidos[i].toStdString(), esperados[i].toStdString()) << "element " << i + 1;
  // Reached only when the common part is equal, so it catches a document that ends early or goes
  // on too long.
  EXPECT_EQ(obtenidos.size(), esperados.size());
}

}  // namespace vorda::test
