// The converter program: page documents, its three runs as a process (exit codes, the
// response in the message, the ".txt" error file) and what the pages look like.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include "converter/UErrorConversor.h"
#include "converter/UPaginaHTML.h"
#include "exchange/print/UUtilXMLComApp.h"
#include "pdf/PdfFixtures.h"
#include "support/TestSupport.h"

using namespace vorda;
using vorda::conversor::ErrorConversor;
using vorda::conversor::LeerPaginaHTML;

namespace {

// The tests start the built program as a process, so it must have been built into this folder
// before they run.
QString programa() { return test::BuiltProgramFolder() + "java/conversor"; }

// A 120 by 40 picture of one colour, encoded in memory. Tests put these bytes in Base64 into a
// page's resources.
QByteArray jpeg(const QColor& color) {
  QImage im(120, 40, QImage::Format_RGB32);
  im.fill(color);
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  im.save(&buf, "JPG");
  return b;
}

// Wraps a body into a complete page document. The declared windows-1252 means accented letters in
// the arguments must be single bytes, such as \xe0 for à. extra goes after the closing html tag
// but inside gelto, the place where the resources belong.
QByteArray pagina(const QByteArray& nombre, const QByteArray& cuerpo, const QByteArray& extra = {}) {
  return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<gelto><name>" + nombre +
         "</name><html><head><style>.t{font-size:12pt;}</style></head><body>" + cuerpo + "</body></html>" + extra +
         "</gelto>";
}

// A temporary folder for one test, removed with everything in it when the object goes out of
// scope. The merge and stamping tests use pdftest::Carpeta instead.
struct Carpeta {
  QTemporaryDir dir;
  QString ruta(const QString& n) const { return dir.filePath(n); }
  QString escribir(const QString& n, const QByteArray& d) const {
    test::WriteFile(ruta(n), d);
    return ruta(n);
  }
  // A message listing the files.
  QString mensaje(const QStringList& entradas) const {
    // The message is saved as m.xml on each call, so a second run in the same test starts from a
    // fresh message and cannot pass on the answer of the run before it.
    auto m = comapp::CrearComApp();
    for (const QString& e : entradas) m->Get_workPaths().Get_inFiles().Add(e);
    comapp::GuardarComApp(*m, ruta("m.xml"), false, false);
    return ruta("m.xml");
  }
};

struct Respuesta {
  QString estado, codigo, descripcion;
};
// Reads back the answer the program wrote into the message file. A file that cannot be loaded
// gives the state "(ilegible)", which equals neither "0" nor "1" and so fails the comparison with
// a readable value instead of a crash.
Respuesta respuesta(const QString& mensaje) {
  auto m = comapp::CargarComApp(mensaje, false, false);
  if (!m) return {"(ilegible)", {}, {}};
  return {m->Get_response().Get_state(), m->Get_response().Get_error().Get_code(),
          m->Get_response().Get_error().Get_description()};
}

pdftest::Resultado correr(const QStringList& args) { return pdftest::ejecutar(programa(), args); }

// ---- page documents

TEST(PaginaHTML, ReadsNameResourcesPageSettingsAndKeepsTheMarkupAsWritten) {
  // The image bytes are kept so that the decoded resource can be compared with them below.
  const QByteArray img = jpeg(Qt::red);
  const auto p = LeerPaginaHTML(
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<gelto><name>formulari_pag1</name><label>Sol\xb7licitud</label>"
      "<page size=\"A4\" orientation=\"landscape\" margins=\"10 12 14 16\"/>"
      "<html><body><p><span>a</span> <span>b</span></p><img src=\"codigobarras.jpg\"/></body></html>"
      "<resources><resource><name>codigobarras.jpg</name>\r\n<content>" + img.toBase64() + "</content></resource>"
      "</resources></gelto>");
  EXPECT_EQ(p.nombre, "formulari_pag1");
  EXPECT_EQ(p.etiqueta, QString::fromUtf8("Sol·licitud"));
  EXPECT_EQ(p.orientacion, QPageLayout::Landscape);
  // The document lists margins as top, right, bottom, left, while QMarginsF takes left, top,
  // right, bottom: "10 12 14 16" becomes (16, 10, 12, 14).
  EXPECT_EQ(p.margenes, QMarginsF(16, 10, 12, 14));
  ASSERT_TRUE(p.recursos.contains("codigobarras.jpg"));
  EXPECT_EQ(p.recursos["codigobarras.jpg"], img);
  // The blank between the two spans is part of the text.
  EXPECT_TRUE(p.html.contains("<span>a</span> <span>b</span>")) << p.html.toStdString();
}

TEST(PaginaHTML, HtmlInACdataSectionAndClassesHiddenByTheStyleBlock) {
  // The hidden class is the second of two on the element, so the class list has to be split to
  // match it. The hidden div holds another div: if its removal ended at the first closing tag,
  // "<p>x</p>" would survive. The text after it must stay, and its \xe9 byte must read as é
  // although no encoding is declared.
  const auto p = LeerPaginaHTML(
      "<gelto><name>x</name><html><![CDATA[<style>.buttonimprimir{display:none;color:red;}</style>"
      "<p>abans</p><div class=\"boto buttonimprimir\"><div>Imprimir</div><p>x</p></div><p>despr\xe9s</p>]]></html></gelto>");
  EXPECT_TRUE(p.html.contains("abans"));
  EXPECT_TRUE(p.html.contains(QString::fromUtf8("després")));
  EXPECT_FALSE(p.html.contains("Imprimir")) << p.html.toStdString();
  EXPECT_FALSE(p.html.contains("<p>x</p>"));
}

TEST(PaginaHTML, RefusesWhatIsNoPageDocument) {
  // Each row breaks one rule, and mensaje is a fragment the error text must contain. The rows
  // about resources, margins and size carry an html element, so they fail for their own reason and
  // not for lacking one. &nbsp; is refused because XML knows no such entity without a declaration.
  const struct {
    const char* xml;
    const char* mensaje;
  } casos[] = {
      {"<geltos><gelto/></geltos>", "ha de ser \"gelto\""},
      {"<!DOCTYPE gelto [<!ENTITY a \"b\">]><gelto><name>x</name></gelto>", "DOCTYPE"},
      {"<gelto><name>x</name><html><body>&nbsp;</body></html></gelto>", "no és vàlid"},
      {"<gelto><name>x</name><html><body><p>a</body></html></gelto>", "no és vàlid"},
      {"<gelto><name>x</name></gelto>", "no té cap element html"},
      {"<gelto><name>x</name><html/><resources><resource><name>i.jpg</name><content>@@@</content></resource></resources></gelto>",
       "no és Base64"},
      {"<gelto><name>x</name><page margins=\"1 2 3\"/><html><body/></html></gelto>", "marges"},
      {"<gelto><name>x</name><page size=\"Letter\"/><html><body/></html></gelto>", "mida"},
  };
  for (const auto& c : casos) {
    try {
      LeerPaginaHTML(c.xml);
      // Reached just when nothing was thrown. An exception of another type is not caught here and
      // makes the test fail as well.
      ADD_FAILURE() << "accepted: " << c.xml;
    } catch (const ErrorConversor& e) {
      EXPECT_TRUE(e.mensaje().contains(QString::fromUtf8(c.mensaje))) << c.xml << " -> " << e.what();
    }
  }
}

// ---- run 1: pdfConv

TEST(PdfConv, RendersEveryListedPageAndAnswersStateZero) {
  // The blank in the file names checks that paths pass whole through the command line and the
  // message. The PDF is expected beside its input, with the suffix changed from .xml to .pdf.
  Carpeta c;
  const QString a = c.escribir("a temp00.xml", pagina("p1", "<p class=\"t\">Primera p\xe0gina</p>"));
  const QString b = c.escribir("a temp01.xml",
                               pagina("p2", "<p>Amb imatge</p><img src=\"logo.jpg\" width=\"120\" height=\"40\"/>",
                                      "<resources><resource><name>logo.jpg</name><content>" +
                                          jpeg(Qt::blue).toBase64() + "</content></resource></resources>"));
  const auto r = correr({"pdfConv", c.mensaje({a, b}), "/usr/share/fonts/"});
  EXPECT_EQ(r.codigo, 0) << r.error.toStdString();
  // The answer is written into the same m.xml that carried the request.
  const Respuesta resp = respuesta(c.ruta("m.xml"));
  EXPECT_EQ(resp.estado, "0");
  EXPECT_EQ(resp.codigo, "0");
  EXPECT_TRUE(resp.descripcion.isEmpty());
  for (const QString& f : {c.ruta("a temp00.pdf"), c.ruta("a temp01.pdf")}) {
    QString informe;
    EXPECT_TRUE(pdftest::qpdfCheck(f, &informe)) << informe.toStdString();
  }
  EXPECT_EQ(pdftest::texto(c.ruta("a temp00.pdf")), QString::fromUtf8("Primera pàgina"));
  EXPECT_EQ(pdftest::texto(c.ruta("a temp01.pdf")), "Amb imatge");
  // The image is in the page file.
  EXPECT_TRUE(pdftest::leer(c.ruta("a temp01.pdf")).contains("/DCTDecode") ||
              pdftest::leer(c.ruta("a temp01.pdf")).contains("/Subtype /Image"));
}

TEST(PdfConv, AFailureIsAnsweredInTheMessageWithExitCodeOne) {
  // A row with empty contenido stands for an input that is a folder; the others are written as the
  // file e.xml. Each failure must give exit code 1, state and code "1" in the message, and no PDF.
  const struct {
    const char* caso;
    QByteArray contenido;  // of the one input; empty: the input is a folder
    const char* mensaje;
  } casos[] = {
      {"not a page document", "<p>hola</p>", "ha de ser \"gelto\""},
      {"image not among the resources", pagina("p9", "<img src=\"falta.jpg\"/>"), "La imatge 'falta.jpg' de la pàgina 'p9'"},
      {"image that is no picture", pagina("p9", "<img src=\"x.jpg\"/>", "<resources><resource><name>x.jpg</name><content>" +
                                                                            QByteArray("no és cap imatge").toBase64() +
                                                                            "</content></resource></resources>"),
       "no es pot llegir"},
      {"unreadable input (a folder)", {}, "No es pot llegir el fitxer d'entrada"},
  };
  for (const auto& k : casos) {
    Carpeta c;
    QString entrada = c.ruta("e.xml");
    // A folder of that name exists but cannot be read as a file, which brings up a different
    // message from that of a missing input.
    if (k.contenido.isEmpty()) QDir().mkpath(entrada);
    else c.escribir("e.xml", k.contenido);
    const auto r = correr({"pdfConv", c.mensaje({entrada}), "/usr/share/fonts/"});
    EXPECT_EQ(r.codigo, 1) << k.caso;
    const Respuesta resp = respuesta(c.ruta("m.xml"));
    EXPECT_EQ(resp.estado, "1") << k.caso;
    EXPECT_EQ(resp.codigo, "1") << k.caso;
    EXPECT_TRUE(resp.descripcion.contains(QString::fromUtf8(k.mensaje))) << k.caso << ": " << resp.descripcion.toStdString();
    EXPECT_FALSE(QFileInfo::exists(c.ruta("e.pdf"))) << k.caso;
  }
}

TEST(PdfConv, ManyPagesEachGetTheirOwnTextAndTheFirstFailureInOrderIsAnswered) {
  // The pages are drawn side by side: each file must hold its own page, images included.
  Carpeta c;
  QStringList entradas;
  // Twelve pages whose number appears in the name, the text and the hue, from 0 to 330 in steps of
  // 30, so that content mixed up between pages can be noticed.
  for (int i = 0; i < 12; ++i)
    entradas << c.escribir(QString("p%1.xml").arg(i),
                           pagina("p" + QByteArray::number(i),
                                  "<p class=\"t\">P\xe0gina " + QByteArray::number(i) + "</p><img src=\"l.jpg\"/>",
                                  "<resources><resource><name>l.jpg</name><content>" +
                                      jpeg(QColor::fromHsv(i * 30, 200, 200)).toBase64() + "</content></resource></resources>"));
  const auto r = correr({"pdfConv", c.mensaje(entradas), "/usr/share/fonts/"});
  ASSERT_EQ(r.codigo, 0) << r.error.toStdString();
  for (int i = 0; i < 12; ++i) {
    // The whole text is compared, not searched, so "Pàgina 11" cannot pass for "Pàgina 1".
    EXPECT_EQ(pdftest::texto(c.ruta(QString("p%1.pdf").arg(i))), QString::fromUtf8("Pàgina %1").arg(i));
    EXPECT_TRUE(pdftest::qpdfCheck(c.ruta(QString("p%1.pdf").arg(i))));
  }

  // Pages 4 and 8 fail, 4 with a missing image, 8 as no page document at all: page 4's
  // reason and file are answered, whichever finished first.
  c.escribir("p4.xml", pagina("p4", "<img src=\"falta.jpg\"/>"));
  // Both files are rewritten under their old names, so entradas still lists the same twelve paths
  // in the same order.
  c.escribir("p8.xml", "<p>hola</p>");
  EXPECT_EQ(correr({"pdfConv", c.mensaje(entradas), "/usr/share/fonts/"}).codigo, 1);
  auto m = comapp::CargarComApp(c.ruta("m.xml"), false, false);
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->Get_response().Get_error().Get_description().contains("La imatge 'falta.jpg' de la pàgina 'p4'"))
      << m->Get_response().Get_error().Get_description().toStdString();
  // The detail carries the path of the failing input. The pages are numbered from 0, so page 4 is
  // entradas[4].
  EXPECT_EQ(m->Get_response().Get_error().Get_detail(), entradas[4]);
}

TEST(PdfConv, MissingInputUnwritablePageAndEmptyListFail) {
  Carpeta c;
  // The input itself is valid, so the failure can come just from the output name taken by the
  // folder made next.
  const QString a = c.escribir("a.xml", pagina("p1", "<p>x</p>"));
  QDir().mkpath(c.ruta("a.pdf"));  // the page file cannot be made: a folder holds its name
  EXPECT_EQ(correr({"pdfConv", c.mensaje({a}), ""}).codigo, 1);
  EXPECT_TRUE(respuesta(c.ruta("m.xml")).descripcion.contains("No es pot crear el fitxer"));

  EXPECT_EQ(correr({"pdfConv", c.mensaje({c.ruta("cap.xml")}), ""}).codigo, 1);
  EXPECT_TRUE(respuesta(c.ruta("m.xml")).descripcion.contains("No es troba el fitxer d'entrada"));

  // A message without input files is an error, not an empty success.
  EXPECT_EQ(correr({"pdfConv", c.mensaje({}), ""}).codigo, 1);
  EXPECT_TRUE(respuesta(c.ruta("m.xml")).descripcion.contains("cap fitxer d'entrada"));
}

TEST(PdfConv, ABadMessageIsReplacedByOneThatSaysSo) {
  Carpeta c;
  // The file exists but holds no XML. The program has to write a new, readable message in its
  // place, which respuesta then loads; "(ilegible)" would mean it was left as it was.
  c.escribir("m.xml", "no és XML");
  const auto r = correr({"pdfConv", c.ruta("m.xml"), ""});
  EXPECT_EQ(r.codigo, 1);
  const Respuesta resp = respuesta(c.ruta("m.xml"));
  EXPECT_EQ(resp.estado, "1");
  EXPECT_TRUE(resp.descripcion.contains("no és un missatge comApp")) << resp.descripcion.toStdString();
  // Nowhere to answer: exit code 3.
  EXPECT_EQ(correr({"pdfConv", c.ruta("no/hi/es/m.xml"), ""}).codigo, 3);
}

TEST(Conversor, WrongArgumentsGiveExitCodeTwo) {
  // The rows cover no arguments, a run name in the wrong letter case, and each of the three runs
  // with too few arguments. The run names are therefore case-sensitive.
  for (const QStringList& args : {QStringList{}, QStringList{"pdfconv", "m.xml"}, QStringList{"pdfConv"},
                                  QStringList{"PdfMerge", "dir"}, QStringList{"PostProcesoCabsPies", "a", "b"}}) {
    const auto r = correr(args);
    EXPECT_EQ(r.codigo, 2) << args.join(' ').toStdString();
    // The UTF-8 bytes of "Ús:", the start of the usage text on the error output.
    EXPECT_TRUE(r.error.contains("\xc3\x9as:")) << r.error.toStdString();
  }
}

// ---- run 2: PdfMerge

TEST(PdfMerge, JoinsTheListedPagesInTheirOrder) {
  pdftest::Carpeta c;
  c.escribir("b.pdf", pdftest::documento(1, "Bee"));
  c.escribir("a.pdf", pdftest::documento(2, "Aa"));
  c.escribir("z.pdf", pdftest::documento(1, "Zz"));
  const QString dir = QFileInfo(c.ruta("a.pdf")).absolutePath();
  // The list mixes a bare name, looked up in dir, with a full path. It puts b before a to show
  // that the given order counts and not the alphabet, and z.pdf is not listed, so it must not
  // appear. The expected text separates pages with a bar: one page of Bee, then two of Aa.
  auto r = correr({"PdfMerge", dir, c.ruta("tot.pdf"), "b.pdf", c.ruta("a.pdf")});
  ASSERT_EQ(r.codigo, 0) << r.error.toStdString();
  EXPECT_TRUE(pdftest::qpdfCheck(c.ruta("tot.pdf")));
  EXPECT_EQ(pdftest::texto(c.ruta("tot.pdf")), "Bee 1|Aa 1|Aa 2");
  // Without a list: every PDF of the folder by name, the merged file left out.
  r = correr({"PdfMerge", dir, c.ruta("tot.pdf")});
  ASSERT_EQ(r.codigo, 0) << r.error.toStdString();
  EXPECT_EQ(pdftest::texto(c.ruta("tot.pdf")), "Aa 1|Aa 2|Bee 1|Zz 1");
}

TEST(PdfMerge, AMissingOrBrokenPageFailsAndLeavesNoMergedFile) {
  pdftest::Carpeta c;
  c.escribir("a.pdf", pdftest::documento(1, "Aa"));
  // It starts like a PDF but has no objects behind the header, so a check of the first bytes alone
  // would accept it.
  c.escribir("roto.pdf", "%PDF-1.4\nno\n");
  const QString dir = QFileInfo(c.ruta("a.pdf")).absolutePath();
  // The first page is good and the second is missing, so the program fails after it already has
  // something to merge.
  auto r = correr({"PdfMerge", dir, c.ruta("tot.pdf"), "a.pdf", "cap.pdf"});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_TRUE(r.error.contains("No es troba la p\xc3\xa0gina")) << r.error.toStdString();
  r = correr({"PdfMerge", dir, c.ruta("tot.pdf"), "a.pdf", "roto.pdf"});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_TRUE(r.error.contains("no \xc3\xa9s un PDF v\xc3\xa0lid")) << r.error.toStdString();
  // Checked after both runs, so neither failure may have left a partial file behind.
  EXPECT_FALSE(QFileInfo::exists(c.ruta("tot.pdf")));
}

// ---- run 3: PostProcesoCabsPies

QStringList argsCabsPies(const QString& borrador, const QString& ini, const QString& par, const QString& imp,
                         const QString& unido, const QString& salida) {
  // The arguments by position: the draft template at 1, the templates for the first, even and odd
  // pages at 5 to 7, the merged file at 11 and the output at 12. Tests rely on that last position,
  // so an argument added before it shifts the index they use.
  return {"PostProcesoCabsPies", borrador, "", "", "", ini, par, imp, "2.5", "1", "0", unido, salida, "/usr/share/fonts/"};
}

TEST(PostProcesoCabsPies, StampsFirstEvenAndOddTemplatesAndTheDraftMarkOnEveryPage) {
  pdftest::Carpeta c;
  // Four pages are the fewest that show the whole choice: page 1 takes the first-page template, 2
  // and 4 the even one, and 3 the odd one, since page 1 is odd but already has its own.
  c.escribir("unit.pdf", pdftest::documento(4, "Cos"));
  c.escribir("ini.xtf", "<xtf><text place=\"header\" align=\"right\">INI #pagina#/#paginas#</text></xtf>");
  c.escribir("par.xtf", "<xtf><text place=\"footer\" align=\"left\">PAR #pagina#</text></xtf>");
  // The header with nothing but blanks must not make the run fail.
  c.escribir("imp.xtf", "<xtf><text place=\"footer\" align=\"center\">IMP #pagina#</text>"
                        "<text place=\"header\">   </text></xtf>");
  c.escribir("esb.xtf", "<xtf><text place=\"background\" size=\"60\" angle=\"45\" gray=\"0.8\">MARCA</text></xtf>");
  const auto r = correr(argsCabsPies(c.ruta("esb.xtf"), c.ruta("ini.xtf"), c.ruta("par.xtf"), c.ruta("imp.xtf"),
                                     c.ruta("unit.pdf"), c.ruta("sortida.pdf")));
  ASSERT_EQ(r.codigo, 0) << r.error.toStdString();
  QString informe;
  EXPECT_TRUE(pdftest::qpdfCheck(c.ruta("sortida.pdf"), &informe)) << informe.toStdString();
  const QStringList pags = pdftest::texto(c.ruta("sortida.pdf")).split('|');
  ASSERT_EQ(pags.size(), 4);
  const QStringList crudo = pdftest::textoSinBlancos(c.ruta("sortida.pdf"));
  ASSERT_EQ(crudo.size(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(pags[i].contains(QString("Cos %1").arg(i + 1))) << pags[i].toStdString();
    // Exactly one mark per page: the draft template is applied to all four, whichever of the other
    // templates the page gets, and not twice.
    EXPECT_EQ(crudo[i].count("MARCA"), 1) << crudo[i].toStdString();
  }
  // #pagina# becomes the page's number and #paginas# the total, so the first page of four reads
  // 1/4.
  EXPECT_TRUE(pags[0].contains("INI 1/4"));
  EXPECT_TRUE(pags[1].contains("PAR 2"));
  EXPECT_TRUE(pags[2].contains("IMP 3"));
  EXPECT_TRUE(pags[3].contains("PAR 4"));
  EXPECT_FALSE(pags[1].contains("INI"));
  // The error file belongs to failed runs; a success must not leave one.
  EXPECT_FALSE(QFileInfo::exists(c.ruta("sortida.pdf.txt")));
}

TEST(PostProcesoCabsPies, FailuresGoToTheTxtFileAndLeaveNoOutput) {
  pdftest::Carpeta c;
  c.escribir("unit.pdf", pdftest::documento(1, "Cos"));
  c.escribir("ok.xtf", "<xtf><text>VORDA 1</text></xtf>");
  c.escribir("mala.xtf", "<xtf><text place=\"lateral\">x</text></xtf>");
  const QString ok = c.ruta("ok.xtf");
  // A folder under the output's name stands in for a file that cannot be replaced.
  QDir().mkpath(c.ruta("ocupat.pdf"));  // the output cannot replace what holds its name
  // Each row has one thing wrong and the rest in order. An empty first argument means no draft
  // template. In the first row the error file is ocupat.pdf.txt, beside the folder, and can still
  // be written.
  const struct {
    const char* caso;
    QStringList args;
    const char* mensaje;
  } casos[] = {
      {"output in use", argsCabsPies("", ok, ok, ok, c.ruta("unit.pdf"), c.ruta("ocupat.pdf")), "El proceso no tiene acceso"},
      {"missing merged file", argsCabsPies("", ok, ok, ok, c.ruta("cap.pdf"), c.ruta("s.pdf")), "No es troba el fitxer"},
      {"missing template", argsCabsPies(c.ruta("cap.xtf"), ok, ok, ok, c.ruta("unit.pdf"), c.ruta("s.pdf")),
       "No es pot llegir la plantilla"},
      {"bad template", argsCabsPies("", c.ruta("mala.xtf"), ok, ok, c.ruta("unit.pdf"), c.ruta("s.pdf")), "lloc desconegut"},
  };
  for (const auto& k : casos) {
    // Position 12 of argsCabsPies is the output; the error file is that path with ".txt" added.
    const QString salida = k.args[12];
    const auto r = correr(k.args);
    EXPECT_EQ(r.codigo, 1) << k.caso;
    ASSERT_TRUE(QFileInfo::exists(salida + ".txt")) << k.caso;
    EXPECT_TRUE(QString::fromUtf8(pdftest::leer(salida + ".txt")).contains(QString::fromUtf8(k.mensaje)))
        << k.caso << ": " << pdftest::leer(salida + ".txt").toStdString();
    // isFile and not exists, because in the first row a folder of that name is there by design.
    EXPECT_FALSE(QFileInfo(salida).isFile()) << k.caso;
    // The other three rows share s.pdf as output, so a leftover error file would let a later row
    // pass the existence check without having written its own.
    QFile::remove(salida + ".txt");
  }
}

}  // namespace
