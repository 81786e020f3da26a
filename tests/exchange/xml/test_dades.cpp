/*
 * Checks the typed view of the dades document by building small trees through Add, Get_ and Set_
 * calls and comparing the serialized bytes with literal XML. The wrappers are handles on one
 * shared tree, so a value set through a nested one appears in the text of the root. Filling empty
 * leaves with RellenarVacios is a separate step that a test runs before it takes the text. The
 * last tests cover wrapping an already parsed document and saving to disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "exchange/xml/UXML2012.h"
#include "support/TestSupport.h"

using namespace vorda::dades;

namespace {

// The declaration ends in CRLF, and the text closes with another one. cuerpo removes both so that
// most tests can compare the elements alone.
const QByteArray kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

QByteArray cuerpo(const TXMLDadesType& raiz) {
  QByteArray t = TextoDades(raiz);
  EXPECT_TRUE(t.startsWith(kDecl));
  EXPECT_TRUE(t.endsWith("\r\n"));
  // The 2 is the closing CRLF. The checks above do not stop the test, so a wrong frame is reported
  // there and the cut still happens.
  return t.mid(kDecl.size(), t.size() - kDecl.size() - 2);
}

TEST(Dades, EmptyBlankAndAbsentLeaves) {
  auto raiz = NuevoDocumentoDades();
  auto p = raiz.Add();
  auto doc = p.Get_docs().Add();
  doc.Set_tipdoc("");     // created but empty: becomes "-"
  doc.Set_refdoc(" ");    // a blank is not empty
  auto act = p.Get_activitats().Add();
  act.Set_numact("1");
  (void)act.Get_nomact();  // read without writing: an element without children
  // Changes the tree itself, so the doc handle taken earlier reads "-" straight away. nomact has
  // no text node at all and stays as an element without content.
  RellenarVacios(raiz.DOMElement());
  EXPECT_EQ(doc.Get_tipdoc(), "-");
  EXPECT_EQ(doc.Get_refdoc(), " ");
  EXPECT_EQ(cuerpo(raiz),
            "<dades><projecte><docs><doc><tipdoc>-</tipdoc><refdoc> </refdoc></doc></docs>"
            "<activitats><activitat><numact>1</numact><nomact/></activitat></activitats>"
            "</projecte></dades>");
}

// No schema order is imposed: breudesc ends up after empreses only because it was set later. Code
// that builds a document must therefore make its calls in the order the receiver expects.
TEST(Dades, OrderIsFirstTouchAndRewritesKeepPlace) {
  auto raiz = NuevoDocumentoDades();
  auto p = raiz.Add();
  p.Set_titolproj("T");
  p.Set_codipls("VORDA");
  p.Set_titolproj("T2");  // rewriting keeps the element where it was
  auto e = p.Get_empreses().Add();
  e.Set_nom("N");
  p.Set_breudesc("a");
  EXPECT_EQ(cuerpo(raiz),
            "<dades><projecte><titolproj>T2</titolproj><codipls>VORDA</codipls>"
            "<empreses><empresa><nom>N</nom></empresa></empreses><breudesc>a</breudesc>"
            "</projecte></dades>");
}

// The tag pressupost has two shapes: a plain text under empresa and a collection of catcon under
// fase. Both are filled here to show that neither disturbs the other.
TEST(Dades, CatconWithThreeLeavesAndSameNamesUnderOtherParents) {
  auto raiz = NuevoDocumentoDades();
  auto e = raiz.Add().Get_empreses().Add();
  e.Set_pressupost("-");
  e.Set_activitat("Fusteria");
  auto fase = e.Get_fases().Add();
  fase.Set_nomfase("2018");
  auto cc = fase.Get_pressupost().Add();
  cc.Set_categoria("Recerca");
  cc.Set_concepte("Despeses de personal");
  cc.Set_costsubvenprevist("0,00");
  auto cc2 = fase.Get_pressupost().Add();
  cc2.Set_categoria("Genèric");
  cc2.Set_concepte("Despeses d'auditoria");
  cc2.Set_costsubvenprevist("1.000,00");
  auto det = cc2.Get_detallscostos().Add();
  // Markup characters are passed raw and escaped on writing, so callers must not escape them
  // beforehand.
  det.Set_descdetall("Auditor <extern> & associats");
  det.Set_detallact("4");
  // Read after the fase has its own pressupost, so a lookup that searched deeper than the direct
  // children could give a wrong answer here.
  EXPECT_EQ(e.Get_pressupost(), "-");
  EXPECT_EQ(fase.Get_pressupost().Count(), 2);
  EXPECT_EQ(QString::fromUtf8(cuerpo(raiz)),
            QString::fromUtf8(
                "<dades><projecte><empreses><empresa><pressupost>-</pressupost>"
                "<activitat>Fusteria</activitat><fases><fase><nomfase>2018</nomfase><pressupost>"
                "<catcon><categoria>Recerca</categoria><concepte>Despeses de personal</concepte>"
                "<costsubvenprevist>0,00</costsubvenprevist></catcon>"
                "<catcon><categoria>Genèric</categoria><concepte>Despeses d'auditoria</concepte>"
                "<costsubvenprevist>1.000,00</costsubvenprevist><detallscostos><detallcost>"
                "<descdetall>Auditor &lt;extern&gt; &amp; associats</descdetall>"
                "<detallact>4</detallact></detallcost></detallscostos></catcon>"
                "</pressupost></fase></fases></empresa></empreses></projecte></dades>"));
}

TEST(Dades, TextIsUtf8AndKeepsCrLfInsideValues) {
  auto raiz = NuevoDocumentoDades();
  auto p = raiz.Add();
  p.Set_titolproj(QString::fromUtf8("Sol·licitud «R+D» 2 €"));
  p.Set_breudesc("primera\r\nsegona\r\n");
  p.Set_tipussol(QString(QChar(0x01)) + "x");  // a control XML cannot carry is left out
  const QByteArray t = TextoDades(raiz);
  // Compares the whole text, frame included, byte by byte: the euro sign must be the three bytes
  // e2 82 ac. Carriage returns inside a value stay raw and are not turned into character
  // references.
  EXPECT_EQ(t, kDecl + "<dades><projecte><titolproj>Sol\xc2\xb7licitud \xc2\xab"
                       "R+D\xc2\xbb 2 \xe2\x82\xac</titolproj>"
                       "<breudesc>primera\r\nsegona\r\n</breudesc><tipussol>x</tipussol>"
                       "</projecte></dades>\r\n");
}

TEST(Dades, FillRuleOnlyTouchesSingleEmptyTextNodes) {
  auto raiz = NuevoDocumentoDades();
  auto p = raiz.Add();
  EXPECT_EQ(raiz.Count(), 1);
  p.Set_sap("");
  auto c = p.Get_empreses().Add().Get_contactes().Add();
  c.Set_contnif("");
  c.Set_carrec("-");
  c.Set_contemail("");
  c.Set_contemail("a@b.cat");  // written empty, then a value: not filled
  RellenarVacios(raiz.DOMElement());
  // The first pass leaves "-" where there was nothing, and a value that is not empty is no longer
  // a candidate, so the second pass changes nothing.
  RellenarVacios(raiz.DOMElement());  // idempotent
  EXPECT_EQ(cuerpo(raiz),
            "<dades><projecte><sap>-</sap><empreses><empresa><contactes><contacte>"
            "<contnif>-</contnif><carrec>-</carrec><contemail>a@b.cat</contemail>"
            "</contacte></contactes></empresa></empreses></projecte></dades>");
}

TEST(Dades, CollectionsInsertDeleteAndRange) {
  auto raiz = NuevoDocumentoDades();
  auto acts = raiz.Add().Get_activitats();
  acts.Add().Set_numact("1");
  acts.Add().Set_numact("3");
  // Positions count from zero and the new item goes before the one that was there: inserting at 1
  // puts "2" between "1" and "3".
  acts.Insert(1).Set_numact("2");
  ASSERT_EQ(acts.Count(), 3);
  EXPECT_EQ(acts.Get_activitat(1).Get_numact(), "2");
  EXPECT_EQ(acts.Get_activitat(2).Get_numact(), "3");
  EXPECT_THROW(acts.Get_activitat(3), vorda::xml::ErrorXML);
  EXPECT_THROW(acts.Get_activitat(-1), vorda::xml::ErrorXML);
  // With three items, 5 lies beyond the end. It is refused with an exception and not taken as an
  // append.
  EXPECT_THROW(acts.Insert(5), vorda::xml::ErrorXML);
  // Remove takes the item and returns 0, the position it had. Two are left, Delete(0) then drops
  // "2", and "3" is the one that remains.
  EXPECT_EQ(acts.Remove(acts.Get_activitat(0)), 0);
  acts.Delete(0);
  ASSERT_EQ(acts.Count(), 1);
  EXPECT_EQ(acts.Get_activitat(0).Get_numact(), "3");
  acts.Clear();
  EXPECT_EQ(acts.Count(), 0);
}

TEST(Dades, GetdadesTakesOnlyADadesRoot) {
  QString err;
  auto doc = vorda::xml::ParsearXML("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<dades>\r\n</dades>", &err);
  ASSERT_TRUE(doc) << err.toStdString();
  auto raiz = Getdades(doc);
  // The line break inside the root is not counted as an item, and it does not appear in the text
  // written below either.
  EXPECT_EQ(raiz.Count(), 0);
  raiz.Add();
  EXPECT_EQ(raiz.Count(), 1);
  EXPECT_EQ(cuerpo(raiz), "<dades><projecte/></dades>");

  auto otro = vorda::xml::ParsearXML("<empreses/>");
  ASSERT_TRUE(otro);
  // Well-formed XML is not enough: a root with another name is refused with an exception and not
  // replaced.
  EXPECT_THROW(Getdades(otro), vorda::xml::ErrorXML);
  auto vacio = std::make_shared<QDomDocument>();
  // A document without a root is the one case where the root is created.
  EXPECT_EQ(Getdades(vacio).NodeName(), "dades");
}

TEST(Dades, SavedFileHoldsTheSameBytes) {
  vorda::test::ProgramFolder pf;
  auto raiz = NuevoDocumentoDades();
  raiz.Add().Set_codipls("VORDA");
  const QString ruta = pf.file("xml_envio.xml");
  vorda::test::WriteFile(ruta, "old, longer content that must go");
  GuardarDades(raiz, ruta);
  // Exact equality would reveal any remains of the earlier content, and the listing below shows
  // that no helper file stays in the folder.
  EXPECT_EQ(vorda::test::ReadFile(ruta), TextoDades(raiz));
  EXPECT_EQ(QDir(pf.path()).entryList(QDir::Files), QStringList{"xml_envio.xml"});
}

}  // namespace
