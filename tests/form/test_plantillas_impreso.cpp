// The template engine of the printed application, without windows.
#include <gtest/gtest.h>

#include "form/UPlantillasImpreso.h"
#include "foundation/UUtilB64.h"

using namespace vorda;
using namespace vorda::zek;

TEST(PlantillasImpreso, OnePassNeverRescansInsertedValues) {
  // The value of solnif itself contains #solemp#, a key of the same list, so a second pass over
  // the output would turn it into EMPRESA.
  const ValoresImpreso exactos = {{"solnif", ValorImpreso("#solemp# & <b>")}, {"solemp", "EMPRESA"},
                                  {"S1", "S"}};
  // A value holding a placeholder prints literally ('#' as a character reference).
  EXPECT_EQ(SustituirMarcadores("<p>#solnif#|#solemp#</p>", exactos),
            "<p>&#35;solemp&#35; &amp; &lt;b&gt;|EMPRESA</p>");
  // Unknown placeholders and stray '#' stay; a closing '#' may open the next placeholder.
  EXPECT_EQ(SustituirMarcadores("#nada# &#160;#solemp## #solemp", exactos), "#nada# &#160;EMPRESA# #solemp");
  // The unknown #nada stays as text, and the '#' that ends it serves as the start of #solemp#, so
  // that '#' goes with the replaced placeholder.
  EXPECT_EQ(SustituirMarcadores("x#nada#solemp#y", exactos), "x#nadaEMPRESAy");
  // Any case only where asked.
  EXPECT_EQ(SustituirMarcadores("#SOLEMP#", exactos), "#SOLEMP#");
  // The second list is keyed in lower case and matched in any case. #SOLEMP# misses the exact list
  // and is found there as E, #s1# is in neither form and stays, and #S1# is an exact key.
  EXPECT_EQ(SustituirMarcadores("#SOLEMP#|#s1#|#S1#", exactos, EnMinusculas({{"solemp", "E"}})), "E|#s1#|S");
}

TEST(PlantillasImpreso, StyleBlockAndGreyCells) {
  // The rule of texto10 stands before that of texto1, so a search for the bare prefix would colour
  // the wrong rule first. The cells c, d and e cover no class, a rule with no background and a
  // class with no rule.
  const QString plantilla =
      "<html><head><style>.texto10{background-color:#FFFFFF;}\n.texto1{border:1px;background-color:#FFFFFF;color:#000}"
      "\n.sin{color:red}</style></head><body><table><tr><td class=\"texto1\">#a#</td>"
      "<td class=\"texto10\">#b#</td><td>#c#</td><td class=\"sin\">#d#</td><td class=\"nada\">#e#</td></tr></table>"
      "</body></html>";
  // The block comes back with its own tags. The colouring below looks up the cell's class in the
  // template but changes only this copy of the style.
  const QString estilo = ObtenerEstilo(plantilla);
  ASSERT_TRUE(estilo.startsWith("<style>") && estilo.endsWith("</style>"));
  QString s = estilo;
  ColorearCeldasVacias(s, plantilla, "#a#");
  // Only the rule of texto1, whole-name match; the other declarations stay.
  EXPECT_TRUE(s.contains(".texto1{border:1px;background-color:#EFEFEF;color:#000}")) << s.toStdString();
  EXPECT_TRUE(s.contains(".texto10{background-color:#FFFFFF;}"));
  ColorearCeldasVacias(s, plantilla, "#a#");  // twice: the same text
  EXPECT_EQ(s.count("#EFEFEF"), 1);
  ColorearCeldasVacias(s, plantilla, "#b#");
  EXPECT_TRUE(s.contains(".texto10{background-color:#EFEFEF;}"));
  // No class, a rule without background, a class without rule, a marker not there.
  for (const char* m : {"#c#", "#d#", "#e#", "#zz#"}) {
    // A fresh copy for each marker, so that one marker's change could not hide behind another's.
    QString t = estilo;
    ColorearCeldasVacias(t, plantilla, QString::fromLatin1(m));
    EXPECT_EQ(t, estilo) << m;
  }
  // The result is the whole template with its style block swapped, and it overwrites what the
  // variable held. With no style block in the template the variable keeps its old text, hence the
  // recognisable starting values.
  QString resultado = "sin cambios";
  ReemplazarEstilo(plantilla, "<style>X</style>", resultado);
  EXPECT_TRUE(resultado.startsWith("<html><head><style>X</style></head><body>"));
  resultado = "igual";
  ReemplazarEstilo("<p>sense estil</p>", "<style>X</style>", resultado);
  EXPECT_EQ(resultado, "igual");
  // An opening tag without its closing one counts as no style at all.
  EXPECT_TRUE(ObtenerEstilo("<style> sense final").isEmpty());
}

TEST(PlantillasImpreso, PictureIsWrittenIntoItsResource) {
  const QString plantilla = "<r><name>codigobarras.jpg</name>\n<content>VELL</content></r>";
  QString r;
  // The length 6 is given because the bytes are binary: two escapes plus the four letters. The old
  // content VELL is replaced by their Base64 text, and the line break between name and content
  // comes out as CR LF.
  IncrustarImagen(plantilla, "codigobarras.jpg", QByteArray("\xff\xd8JPEG", 6), r);
  EXPECT_EQ(r, "<r><name>codigobarras.jpg</name>\r\n<content>" + QString::fromLatin1(CadenaAB64(QByteArray("\xff\xd8JPEG", 6))) +
                   "</content></r>");
  // A name with no content element after it leaves the output variable as it was.
  r = "igual";
  IncrustarImagen("<name>codigobarras.jpg</name> sense contingut", "codigobarras.jpg", "x", r);
  EXPECT_EQ(r, "igual");
}

TEST(PlantillasImpreso, MultiLineTextPrintsOneParagraphPerLine) {
  const QString t = "<p class=\"m\"><span class=\"texto0\">#memo#</span></p><p>després</p>";
  QString a = t;
  // The whole paragraph, class and span included, is copied for each line, with a space on either
  // side of the text. The third line is the marker itself and must come out escaped, or it could
  // be taken for a placeholder again.
  RellenarParrafosLineas({"u", "d<", "#memo#"}, "memo", a);
  EXPECT_EQ(a,
            "<p class=\"m\"><span class=\"texto0\"> u </span></p>"
            "<p class=\"m\"><span class=\"texto0\"> d&lt; </span></p>"
            "<p class=\"m\"><span class=\"texto0\"> &#35;memo&#35; </span></p><p>després</p>");
  // With no lines the paragraph is kept once with a single space, so the marker does not reach the
  // print.
  QString b = t;
  RellenarParrafosLineas({}, "memo", b);
  EXPECT_EQ(b, "<p class=\"m\"><span class=\"texto0\"> </span></p><p>després</p>");
  // More text follows the marker before the paragraph closes, and the template comes back
  // unchanged.
  QString c = "<p>#memo# no acaba el paràgraf</p>";
  RellenarParrafosLineas({"x"}, "memo", c);
  EXPECT_EQ(c, "<p>#memo# no acaba el paràgraf</p>");
  // CR LF is one break, while a lone CR and a lone LF are one each: four lines, with no empty one
  // between a and b.
  EXPECT_EQ(LineasDeTexto("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
}

TEST(PlantillasImpreso, TableRowsRepeatPerDataRow) {
  const QString t = "<table><tr><td>Cap</td></tr>\n<tr class=\"f\"><td>#dpc_1#</td><td>#dpc_2#</td></tr></table>#dpc_1#";
  QString a = t;
  // The row that holds the marker is the pattern: column n of the data fills #dpc_n#, counted from
  // 1. The heading row and the same marker after the table stay, and a line break inside a cell
  // becomes a br tag.
  RellenarFilasTabla("dpc", {{"u", "1"}, {"d&", "l1\nl2"}}, "#dpc_1#", a);
  EXPECT_EQ(a,
            "<table><tr><td>Cap</td></tr>\n<tr class=\"f\"><td>u</td><td>1</td></tr>"
            "<tr class=\"f\"><td>d&amp;</td><td>l1<br/>l2</td></tr></table>#dpc_1#");
  // No data removes the pattern row but keeps the line break before it and the rest of the table.
  QString b = t;
  RellenarFilasTabla("dpc", {}, "#dpc_1#", b);
  EXPECT_EQ(b, "<table><tr><td>Cap</td></tr>\n</table>#dpc_1#");
  QString c = t;
  RellenarFilasTabla("dpc", {{"x"}}, "#altre_1#", c);
  EXPECT_EQ(c, t);
}

TEST(PlantillasImpreso, GridBlockIsReplacedThroughTheEndOfItsEndMarker) {
  const QString t =
      "<p>abans</p><p class=\"m\">#inicio_act#</p><h1>#act_1# #act_2#</h1>"
      "<p class=\"d\"><span class=\"texto0\">#act_6#</span></p><p class=\"m\">#fin_act#</p>X<p>després</p>";
  // The block is what lies between the two marker paragraphs, without them.
  EXPECT_EQ(ObtenerBloque("act", t), "<h1>#act_1# #act_2#</h1><p class=\"d\"><span class=\"texto0\">#act_6#</span></p>");
  QString a = t;
  // The 6 names the column printed as one paragraph per line. The second row has only two cells,
  // so its #act_6# stays, and its value #act_1# is escaped rather than filled in.
  RellenarBloqueGrid("act", {{"1", "Disseny", "", "", "", "línia 1\nlínia 2"}, {"2", "#act_1#"}}, a, {6});
  EXPECT_EQ(a,
            "<p>abans</p><h1>1 Disseny</h1><p class=\"d\"><span class=\"texto0\"> línia 1 </span></p>"
            "<p class=\"d\"><span class=\"texto0\"> línia 2 </span></p>"
            "<h1>2 &#35;act_1&#35;</h1><p class=\"d\"><span class=\"texto0\">#act_6#</span></p>"
            "X<p>després</p>");
  QString b = t;
  ReemplazarBloque("[J]", "act", b);
  EXPECT_EQ(b, "<p>abans</p>[J]X<p>després</p>");
  // Without the end marker nothing is replaced, so the text after the start marker is not lost.
  QString c = "<p>#inicio_act#</p> sense final";
  ReemplazarBloque("[J]", "act", c);
  EXPECT_EQ(c, "<p>#inicio_act#</p> sense final");
  EXPECT_EQ(ObtenerParrafo("#fin_act#", t), "<p class=\"m\">#fin_act#</p>");
  EXPECT_TRUE(ObtenerParrafo("#cap#", t).isEmpty());
}

TEST(PlantillasImpreso, StaffDedication) {
  // Hours hold activity, person and hours; roles hold activity, person and role. Repeated rows are
  // there on purpose.
  const FilasImpreso horas = {{"1", "Anna", "100"}, {"1", "Anna", "50"}, {"2", "Anna", "0"}, {"1", "Pere", "9"},
                              {"3", "Anna", "30"}};
  const FilasImpreso roles = {{"1", "Anna", "Cap"}, {"1", "Anna", "Directora"}, {"3", "Pere", "X"}};
  // 150 / (2 x 1000) x 100 = 7.5; 30 / 2000 x 100 = 1.5; 9 / 2000 x 100 = 0.45.
  DedicacionPersona d = CalcularDedicacion("Anna", "1000", {"1", "2", "3"}, horas, roles, "2");
  // Activity 1 adds 100 + 50 and takes the last of Anna's two roles. Activity 2 has zero hours and
  // gets no row; in activity 3 the only role is Pere's, so hers is empty.
  EXPECT_EQ(d.filas, (FilasImpreso{{"1", "Directora", "150", "7,5"}, {"3", "", "30", "1,5"}}));
  EXPECT_EQ(d.horas, "180");
  EXPECT_EQ(d.dedicacion, "9");
  // Here the duration is 3 and the annual hours 3000: 9 / (3 x 3000) x 100 = 0.1. The roles of
  // activity 1 are Anna's, so Pere's is empty.
  d = CalcularDedicacion("Pere", "3000", {"1"}, horas, roles, "3");
  EXPECT_EQ(d.filas, (FilasImpreso{{"1", "", "9", "0,1"}}));
  // A zero or empty duration, or no annual hours: empty dedication, no failure.
  for (const char* durada : {"", "0"}) {
    // The hours are still added up and listed; only the percentage is blank, and its total is a
    // plain 0.
    d = CalcularDedicacion("Anna", "1000", {"1"}, horas, roles, QString::fromLatin1(durada));
    EXPECT_EQ(d.filas, (FilasImpreso{{"1", "Directora", "150", ""}})) << durada;
    EXPECT_EQ(d.dedicacion, "0");
  }
  d = CalcularDedicacion("Anna", "", {"1"}, horas, roles, "2");
  EXPECT_EQ(d.filas.first().value(3), "");
  // Nobody's hours: no rows, totals "0".
  d = CalcularDedicacion("Joan", "1000", {"1", "2"}, horas, roles, "2");
  EXPECT_TRUE(d.filas.isEmpty());
  EXPECT_EQ(d.horas, "0");
  // Hours that are not a number are refused instead of counting as zero.
  EXPECT_THROW(CalcularDedicacion("Anna", "1000", {"1"}, {{"1", "Anna", "molt"}}, {}, "2"), std::exception);
}
