// The print pipeline (TXMLGELTOS::convertirPDF): work file names, the three runs' command
// lines, how their results are judged, cleanup, attachments, and a whole print through
// our converter program.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include "exchange/print/UConvertirPDF.h"
#include "foundation/DIMime.h"
#include "foundation/UFicheros.h"
#include "foundation/UUtilB64.h"
#include "foundation/UUtilShell.h"
#include "pdf/PdfFixtures.h"
#include "support/TestSupport.h"

using namespace vorda;

namespace {

// ---- names

TEST(NombresConversion, BaseNameNumbersAndWorkFiles) {
  // The folder goes first, whether it ends in "/", "\" or a drive colon, and the rest is cut at
  // its first dot, not its last: "Esborrany_a.b.pdf" gives "Esborrany_a". Spaces stay.
  EXPECT_EQ(NombreBaseConversion("/p/VORDA2018/PDF/Esborrany_a.b.pdf"), "Esborrany_a");
  EXPECT_EQ(NombreBaseConversion("C:\\X\\PDF\\Esborrany_a.b.pdf"), "Esborrany_a");
  EXPECT_EQ(NombreBaseConversion("D:nom"), "nom");
  EXPECT_EQ(NombreBaseConversion("/p/PDF/Sol licitud"), "Sol licitud");
  // Numbers are padded to at least two digits and never cut, so 9 gives "09" and 100 keeps its
  // three digits.
  const std::pair<int, const char*> numeros[] = {{0, "00"}, {9, "09"}, {10, "10"}, {11, "11"}, {100, "100"}};
  for (const auto& [i, t] : numeros) EXPECT_EQ(NumeroDocumentoConversion(i), t);

  // The folder may come with or without its final slash; both must give the same paths, with no
  // doubled slash.
  for (const QString carpeta : {"/w/temporals/x", "/w/temporals/x/"}) {
    const NombresConversion n(carpeta, "/p/PDF/Esborrany_a.b.pdf");
    // The suffix follows the base name with nothing between them, hence "Esborrany_a" +
    // "temp00.xml". A page file differs from its document file only in the extension.
    EXPECT_EQ(n.documento(0), "/w/temporals/x/Esborrany_atemp00.xml");
    EXPECT_EQ(n.pagina(11), "/w/temporals/x/Esborrany_atemp11.pdf");
    EXPECT_EQ(n.mensaje(), "/w/temporals/x/Esborrany_acomunicacion.xml");
    EXPECT_EQ(n.unido(), "/w/temporals/x/Esborrany_atempTotal.pdf");
  }
}

// LF, CRLF and a lone CR all end a line and are written as CRLF. A last line without an end gets
// one, as "quarta" does, but an empty file stays empty.
TEST(ReemplazarEnFichero, LinesOfAnyEndAreWrittenWithCrLfAndEveryPlaceholderReplaced) {
  QTemporaryDir d;
  const struct {
    QByteArray origen, esperado;
  } casos[] = {
      {"a #c# b\nsegona #c##c#\r\ntercera\rquarta", "a V 1 b\r\nsegona V 1V 1\r\ntercera\r\nquarta\r\n"},
      {"#C# #c#\r\n", "#C# V 1\r\n"},  // case-sensitive; no line added after the last end
      {"\n", "\r\n"},
      {"", ""},
  };
  for (const auto& c : casos) {
    test::WriteFile(d.filePath("o.xtf"), c.origen);
    // The same two files serve every case, so the output must be replaced each time; text left
    // from a longer case would break the comparison.
    ReemplazarEnFichero(d.filePath("o.xtf"), d.filePath("t.xtf"), "#c#", "V 1");
    EXPECT_EQ(test::ReadFile(d.filePath("t.xtf")), c.esperado) << c.origen.toStdString();
  }
  EXPECT_THROW(ReemplazarEnFichero(d.filePath("cap.xtf"), d.filePath("t.xtf"), "#c#", ""), ErrorFichero);
}

// ---- the pipeline with a scripted converter

QByteArray gelto(int i) {
  // \xe0 is "à" as a single byte, since these documents are not UTF-8. A hex escape in C++
  // swallows every hex digit that follows it; this one ends properly because "g" is not one.
  return "<gelto><name>pag" + QByteArray::number(i) + "</name><html><body><p>P\xe0gina " + QByteArray::number(i) +
         "</p></body></html></gelto>";
}

// A work folder with the templates and the stand-in converter's page.
struct Entorno {
  // The folder and all that the runs leave in it vanish with the object, so each Entorno starts
  // from a known state.
  QTemporaryDir dir;
  QString W() const { return dir.path() + "/java/"; }
  // The dot inside the name is deliberate test data: work files must be called "Esborrany_sol...",
  // cut at the first dot, while the output keeps its full name. The PDF folder is not created
  // here.
  QString salida() const { return dir.path() + "/PDF/Esborrany_sol.1.pdf"; }
  QString conversor = QStringLiteral(VORDA_CONVERSOR_FALSO);
  Entorno(const QByteArray& modo = "ok") {
    QDir().mkpath(W());
    // This template has several lines ending in LF, and the other two have no line end at all, so
    // the copies show whether the ends were rewritten.
    test::WriteFile(W() + "xml_p_ini_codigo.xtf", "<xtf>\n<text>INI #codigoKESTA#</text>\n</xtf>\n");
    test::WriteFile(W() + "xml_p_par_codigo.xtf", "<xtf><text>PAR #codigoKESTA#</text></xtf>");
    test::WriteFile(W() + "xml_p_imp_codigo.xtf", "<xtf><text>IMP #codigoKESTA#</text></xtf>");
    test::WriteFile(W() + "pagina.pdf", pdftest::documento(1, "Cos"));
    modoConversor(modo);
  }
  // The scripted converter is steered through this file in the work folder, so a test can choose
  // its behaviour without changing the command line under test.
  void modoConversor(const QByteArray& m) const { test::WriteFile(W() + "modo", m); }
  QString leer(const QString& n) const { return QString::fromUtf8(test::ReadFile(W() + n)); }
  QStringList args(const QString& run) const {
    QStringList a = leer("args-" + run + ".txt").split('\n', Qt::SkipEmptyParts);
    // Each recorded argument is wrapped in one character on either side, which is removed here. An
    // empty argument thus still fills a line of two characters and survives SkipEmptyParts; the
    // third run depends on that.
    for (QString& s : a) s = s.mid(1, s.size() - 2);
    return a;
  }
  // What is left in temporals/ (the private work folders must be gone).
  QStringList temporales() const { return QDir(W() + "temporals").entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

TEST(ConvertirPDF, FinalPrintRunsTheThreeConvertersWithTheirFilesAndCleansUp) {
  Entorno e;
  TXMLGELTOS g;
  // Twelve documents go past number 9, so the order and the two-digit numbering are tested where
  // sorting plain numbers as text would go wrong.
  for (int i = 0; i < 12; ++i) g.agregarDocumento(gelto(i));
  // The work folder is passed without its final slash, and the code holds a "<" so that the
  // escaping in the templates can be seen.
  g.convertirPDF(e.conversor, e.dir.path() + "/java", e.salida(), false, "VORDA 12<3");

  ASSERT_TRUE(QFileInfo(e.salida()).isFile());
  EXPECT_EQ(pdftest::texto(e.salida()), "Cos 1");
  EXPECT_TRUE(e.temporales().isEmpty()) << e.temporales().join(' ').toStdString();
  for (const char* run : {"pdfConv", "PdfMerge", "PostProcesoCabsPies"})
    EXPECT_EQ(e.leer(QString("cwd-") + run + ".txt").trimmed() + "/", e.W()) << run;

  // Run 1: the message, in a private folder of temporals/, lists the twelve documents.
  const QStringList a1 = e.args("pdfConv");
  ASSERT_EQ(a1.size(), 3);
  // The private folder is the base name, a dash and six characters that change from print to
  // print, so they are matched by pattern. The whole path is anchored at both ends.
  const QRegularExpression privada("^" + QRegularExpression::escape(e.W()) + "temporals/Esborrany_sol-[^/]{6}/$");
  // P is read back from the recorded arguments because the random part is not known beforehand;
  // all later paths are built on it.
  const QString P = QFileInfo(a1[1]).path() + "/";
  EXPECT_TRUE(privada.match(P).hasMatch()) << P.toStdString();
  EXPECT_EQ(a1[1], P + "Esborrany_solcomunicacion.xml");
  EXPECT_EQ(a1[2], DirectorioFuentes());
  const QStringList entradas = e.leer("entradas.txt").split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(entradas.size(), 12);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(entradas[i], P + "Esborrany_soltemp" + NumeroDocumentoConversion(i) + ".xml");
  // The work files are gone by now, so the check uses the copy of document 10 kept in the work
  // folder. It must be the declaration, a CRLF and the document's XML.
  EXPECT_EQ(test::ReadFile(e.W() + "doc-10.xml"),
            QByteArray(kDeclaracionGeltos) + "\r\n" + g.xmlDocumento(10));

  // Run 2: the listed page files, in order.
  const QStringList a2 = e.args("PdfMerge");
  // Three leading arguments, namely the operation, the private folder and the joined file, and
  // then one page file per document: 3 + 12 = 15.
  ASSERT_EQ(a2.size(), 15);
  EXPECT_EQ(a2[0], "PdfMerge");
  EXPECT_EQ(a2[1] + "/", P);
  EXPECT_EQ(a2[2], P + "Esborrany_soltempTotal.pdf");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(a2[3 + i], P + "Esborrany_soltemp" + NumeroDocumentoConversion(i) + ".pdf");

  // Run 3: no draft template, the three made templates with the code (escaped for XML).
  const QStringList a3 = e.args("PostProcesoCabsPies");
  // The empty strings are real arguments that hold their place; leaving one out would shift all
  // that follow. The first of them is the slot of the draft template, empty in a final print.
  const QStringList esperado{"PostProcesoCabsPies", "", "", "", "", P + "ini_t.xtf", P + "par_t.xtf", P + "imp_t.xtf",
                             "2.5", "1", "0", P + "Esborrany_soltempTotal.pdf", e.salida(), DirectorioFuentes()};
  EXPECT_EQ(a3, esperado);
  // The "<" of the code arrives as "&lt;", without which the template would no longer be
  // well-formed XML, and the LF ends of the original have become CRLF.
  EXPECT_EQ(e.leer("ini-copia.xtf"), "<xtf>\r\n<text>INI VORDA 12&lt;3</text>\r\n</xtf>\r\n");
  EXPECT_EQ(e.leer("imp-copia.xtf"), "<xtf><text>IMP VORDA 12&lt;3</text></xtf>\r\n");
}

TEST(ConvertirPDF, DraftPassesTheDraftTemplateAndAnEmptyCodeAndMakesTheFolders) {
  Entorno e;
  // Neither folder may exist beforehand, so their presence after the print shows that convertirPDF
  // makes them itself.
  QDir(e.W() + "temporals").removeRecursively();
  QDir(e.dir.path() + "/PDF").removeRecursively();
  TXMLGELTOS g;
  g.agregarDocumento(gelto(0));
  g.convertirPDF(e.conversor, e.W(), e.salida(), true, QString());
  EXPECT_TRUE(QFileInfo(e.salida()).isFile());
  EXPECT_TRUE(QFileInfo(e.W() + "temporals").isDir());
  // value(1) gives an empty string if the list is too short, so a missing argument fails the
  // comparison instead of reading past the end.
  EXPECT_EQ(e.args("PostProcesoCabsPies").value(1), "xml_borrador.xtf");
  // An empty code removes the placeholder and nothing more, so the space before it stays.
  EXPECT_EQ(e.leer("ini-copia.xtf"), "<xtf>\r\n<text>INI </text>\r\n</xtf>\r\n");
}

TEST(ConvertirPDF, EveryFailureStopsWithAMessageLeavesNoOutputAndNoWorkFiles) {
  // The modes make the work break off at different points: no pages, a page missing, the join, and
  // the final output. The text expected is the converter's own where it gives one, otherwise a
  // general message of the pipeline.
  const struct {
    const char* modo;
    const char* mensaje;
  } casos[] = {
      {"error", "Error greu"},
      {"muda", "El convertidor no ha pogut generar les pàgines del PDF."},
      {"salida3", "El convertidor no ha pogut generar les pàgines del PDF."},
      {"sinpdf", "El convertidor no ha generat la pàgina 1 del PDF."},
      {"nomerge", "unió impossible"},
      {"txt", "Un altre error"},
      {"sinsalida", "El convertidor no ha generat el fitxer"},
  };
  for (const auto& c : casos) {
    Entorno e(c.modo);
    QDir().mkpath(e.dir.path() + "/PDF");
    // An old print and an old error file are planted first. Both must be gone after the failure,
    // or the user could open the former print as if it were the new one.
    test::WriteFile(e.salida(), "una impressió antiga");
    test::WriteFile(e.salida() + ".txt", "un error antic");
    TXMLGELTOS g;
    g.agregarDocumento(gelto(0));
    g.agregarDocumento(gelto(1));
    try {
      g.convertirPDF(e.conversor, e.W(), e.salida(), false, "VORDA 1");
      ADD_FAILURE() << c.modo << ": no error";
    } catch (const ErrorConversion& x) {
      // Only a part of the message is compared, so the pipeline is free to put more text around
      // it.
      EXPECT_TRUE(QString::fromUtf8(x.what()).contains(QString::fromUtf8(c.mensaje))) << c.modo << ": " << x.what();
    }
    EXPECT_FALSE(QFileInfo::exists(e.salida())) << c.modo << ": the old print passed for the new one";
    EXPECT_FALSE(QFileInfo::exists(e.salida() + ".txt")) << c.modo;
    EXPECT_TRUE(e.temporales().isEmpty()) << c.modo << ": " << e.temporales().join(' ').toStdString();
  }
}

TEST(ConvertirPDF, OutputInUseGivesTheCatalanMessageNamingIt) {
  Entorno e("enuso");
  TXMLGELTOS g;
  g.agregarDocumento(gelto(0));
  try {
    g.convertirPDF(e.conversor, e.W(), e.salida(), false, "VORDA 1");
    ADD_FAILURE() << "no error";
  } catch (const ErrorConversion& x) {
    // The message breaks its lines with a lone CR, and the comparison is exact, so changing that
    // to LF would fail here.
    EXPECT_EQ(QString::fromUtf8(x.what()), "Comprovi que l'arxiu\r'" + e.salida() + "'\rno estiga sent utilitzat.");
  }
  EXPECT_FALSE(QFileInfo::exists(e.salida() + ".txt"));
}

TEST(ConvertirPDF, ANoticeOfTheConverterIsShownOnceAndThePrintGoesOn) {
  // Both modes must end in a finished PDF, but only "aviso" brings a text to show; "ok0desc" must
  // pass without calling the notice function.
  for (const char* modo : {"aviso", "ok0desc"}) {
    Entorno e(modo);
    TXMLGELTOS g;
    g.agregarDocumento(gelto(0));
    QStringList avisos;
    OpcionesConversion o;
    o.aviso = [&](const QString& t) { avisos << t; };
    g.convertirPDF(e.conversor, e.W(), e.salida(), false, "VORDA 1", o);
    EXPECT_TRUE(QFileInfo(e.salida()).isFile()) << modo;
    // Comparing the whole list also checks the count: a notice repeated by a later run would make
    // it longer.
    if (QByteArray(modo) == "aviso") EXPECT_EQ(avisos, QStringList{QString::fromUtf8("Avís del convertidor")});
    else EXPECT_TRUE(avisos.isEmpty());
  }
}

TEST(ConvertirPDF, AHungConverterIsStoppedAtTheLimitOrOnCancel) {
  Entorno e("cuelga");
  TXMLGELTOS g;
  g.agregarDocumento(gelto(0));
  OpcionesConversion o;
  // The limit is in milliseconds. 300 keeps the test short, while the converter in this mode would
  // hang on.
  o.limiteMs = 300;
  try {
    g.convertirPDF(e.conversor, e.W(), e.salida(), false, "VORDA 1", o);
    ADD_FAILURE();
  } catch (const ErrorConversion& x) {
    EXPECT_EQ(QString::fromUtf8(x.what()), "El convertidor no ha acabat a temps (pdfConv) i s'ha aturat.");
  }
  // The converter leaves its process number in a file, so the test can check that the process was
  // really ended and not just abandoned.
  const QString pid = e.leer("colgado.pid").trimmed();
  // The number may have been given to another process meanwhile, so a live entry in /proc counts
  // only if its command line starts with "sleep".
  EXPECT_FALSE(QFileInfo::exists("/proc/" + pid + "/cmdline") &&
               test::ReadFile("/proc/" + pid + "/cmdline").startsWith("sleep"))
      << "the stopped converter still runs";
  int preguntas = 0;
  // A limit of -1 means no limit, so in this second run only the cancel function can end the wait.
  o.limiteMs = -1;
  // The function is asked again and again during the wait and says yes on the third question
  // alone, so a single yes must be enough to stop the run.
  o.cancelar = [&] { return ++preguntas == 3; };
  try {
    g.convertirPDF(e.conversor, e.W(), e.salida(), false, "VORDA 1", o);
    ADD_FAILURE();
  } catch (const ErrorConversion& x) {
    EXPECT_EQ(QString::fromUtf8(x.what()), QString::fromUtf8("S'ha cancel·lat la generació del PDF."));
  }
  EXPECT_FALSE(QFileInfo::exists(e.salida()));
  EXPECT_TRUE(e.temporales().isEmpty());
}

TEST(ConvertirPDF, AMissingConverterOrWorkFolderIsAnError) {
  Entorno e;
  TXMLGELTOS g;
  g.agregarDocumento(gelto(0));
  try {
    g.convertirPDF(e.W() + "no-hi-es", e.W(), e.salida(), false, "VORDA 1");
    ADD_FAILURE();
  } catch (const ErrorConversion& x) {
    EXPECT_STREQ(x.what(), "Error ejecutando comando.");
  }
  EXPECT_TRUE(e.temporales().isEmpty());
  // A plain file stands where the work folder should be, so no folder can be made beneath it.
  test::WriteFile(e.dir.path() + "/fitxer", "x");
  try {
    g.convertirPDF(e.conversor, e.dir.path() + "/fitxer", e.salida(), false, "VORDA 1");
    ADD_FAILURE();
  } catch (const ErrorConversion& x) {
    EXPECT_TRUE(QString::fromUtf8(x.what()).contains("No s'ha pogut crear la carpeta de treball")) << x.what();
  }
  // A missing template: the file system's error.
  QFile::remove(e.W() + "xml_p_par_codigo.xtf");
  try {
    g.convertirPDF(e.conversor, e.W(), e.salida(), false, "VORDA 1");
    ADD_FAILURE();
  } catch (const ErrorConversion& x) {
    // The missing template reaches the caller as ErrorConversion like the other failures, and its
    // text names the file.
    EXPECT_TRUE(QString::fromUtf8(x.what()).contains("xml_p_par_codigo.xtf")) << x.what();
  }
  EXPECT_FALSE(QFileInfo::exists(e.salida()));
  EXPECT_TRUE(e.temporales().isEmpty());
}

TEST(ConvertirPDF, PdfAttachmentsAreAppendedInContainerOrderOnlyWhenAsked) {
  Entorno e;
  TXMLGELTOS g;
  g.agregarDocumento(gelto(0));
  // The contents must match the declared kind: kZlibB64 is compressed and then put in Base64,
  // while kB64 is Base64 only. Both kinds are mixed here to show that each is undone properly.
  g.agregarAnexo("memoria.PDF", ComprimirCadenaB64(pdftest::documento(1, "Memoria")), TAnexo::kZlibB64);
  g.agregarAnexo("xmlkesta.xml", ComprimirCadenaB64("<dades/>"), TAnexo::kZlibB64);
  g.agregarAnexo("plan.Pdf", ComprimirCadenaB64(pdftest::documento(1, "Pla")), TAnexo::kZlibB64);
  g.agregarAnexo("annex.pdf", pdftest::documento(2, "Annex").toBase64(), TAnexo::kB64);
  g.convertirPDF(e.conversor, e.W(), e.salida(), true, QString());
  EXPECT_TRUE(pdftest::qpdfCheck(e.salida()));
  // The attachments keep the order in which they were added. "memoria.PDF" and "annex.pdf" are
  // taken, but "plan.Pdf" is not, so the extension counts in all capitals or all small letters and
  // not mixed. The XML file is left out too.
  EXPECT_EQ(pdftest::texto(e.salida()), "Cos 1|Memoria 1|Annex 1|Annex 2");
  // The same container printed with the flag false gives the body alone, so the attachments follow
  // that flag. This also replaces the longer PDF of the first print.
  g.convertirPDF(e.conversor, e.W(), e.salida(), false, QString());
  EXPECT_EQ(pdftest::texto(e.salida()), "Cos 1");

  // An attachment that is no PDF: the library's error; the print stays without it.
  TXMLGELTOS h;
  h.agregarDocumento(gelto(0));
  h.agregarAnexo("roto.pdf", QByteArray("no és PDF").toBase64(), TAnexo::kB64);
  // The error comes after the print itself is finished, so unlike the failures of the three runs
  // this one leaves a usable output of one page.
  EXPECT_THROW(h.convertirPDF(e.conversor, e.W(), e.salida(), true, QString()), ErrorConversion);
  EXPECT_EQ(pdftest::texto(e.salida()), "Cos 1");
  EXPECT_TRUE(e.temporales().isEmpty());
}

// ---- a whole print through our converter

QByteArray jpegB64() {
  // 300 by 37 pixels is the size that the page's img tag asks for and that the list of embedded
  // pictures is later searched for.
  QImage im(300, 37, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so the white background has to be painted before the
  // bars.
  im.fill(Qt::white);
  for (int x = 0; x < 300; x += 6)
    for (int y = 0; y < 37; ++y) im.setPixelColor(x, y, Qt::black);
  QByteArray b;
  QBuffer buf(&b);
  // QImage::save needs a device open for writing; the bytes end up in b.
  buf.open(QIODevice::WriteOnly);
  im.save(&buf, "JPG");
  return b.toBase64();
}

QByteArray paginaUno() {
  // The picture travels inside the document: the name in resources must equal the src of the img
  // tag, or the converter could not connect them. "\xb7" is the single byte for the Catalan middle
  // dot.
  return "<gelto><name>formulari_pag1</name><label>Sol\xb7licitud</label><html><head><style>"
         ".titol{font-size:16pt;font-weight:bold;}.etiq{background-color:#EFEFEF;}</style></head><body>"
         "<p class=\"titol\">SOL\xb7LICITUD D'AJUT VORDA 2018</p>"
         "<table border=\"1\" cellpadding=\"3\" width=\"100%\"><tr><td class=\"etiq\">Empresa</td>"
         "<td>Talls i Plecs, SL</td></tr><tr><td class=\"etiq\">NIF</td><td>B12345678</td></tr></table>"
         "<p>Codi de barres:</p><p><img src=\"codigobarras.jpg\" width=\"300\" height=\"37\"/></p>"
         "</body></html><resources><resource><name>codigobarras.jpg</name>\r\n<content>" + jpegB64() +
         "</content></resource></resources></gelto>";
}

QByteArray paginaDos() {
  QByteArray cos;
  // Seventy paragraphs are more than one page holds, so this single document has to flow over a
  // page break.
  for (int i = 1; i <= 70; ++i) cos += "<p>Activitat " + QByteArray::number(i) + ": descripci\xf3 de la feina.</p>";
  return "<gelto><name>formulari_pag2-4</name><html><body><p>PRESSUPOST I ACTIVITATS</p>" + cos +
         "<p>FI DEL DOCUMENT</p></body></html></gelto>";
}

// Works with the built converter and its real templates, copied to a temporary folder so that
// printing leaves no work files in the program's own java folder.
struct Impresion {
  QTemporaryDir dir;
  QString W() const { return dir.path() + "/java/"; }
  Impresion() {
    QDir().mkpath(W());
    for (const char* t : {"xml_p_ini_codigo.xtf", "xml_p_par_codigo.xtf", "xml_p_imp_codigo.xtf", "xml_borrador.xtf"})
      QFile::copy(test::BuiltProgramFolder() + "java/" + t, W() + t);
  }
  QStringList imprimir(const QString& salida, const QString& codigo) const {
    TXMLGELTOS g;
    g.agregarDocumento(paginaUno());
    g.agregarDocumento(paginaDos());
    // An empty code doubles as the request for a draft, so the two can't disagree.
    g.convertirPDF(test::BuiltProgramFolder() + "java/conversor", W(), salida, codigo.isEmpty(), codigo);
    QString informe;
    EXPECT_TRUE(pdftest::qpdfCheck(salida, &informe)) << informe.toStdString();
    // Kept for a look at the pages (pdftoppm) when asked.
    const QString guardar = qEnvironmentVariable("VORDA_GUARDAR_PDF");
    if (!guardar.isEmpty()) {
      // QFile::copy refuses to overwrite, so a page kept from an earlier run has to be removed
      // first.
      QFile::remove(guardar + "/" + QFileInfo(salida).fileName());
      QFile::copy(salida, guardar + "/" + QFileInfo(salida).fileName());
    }
    // The text has "|" between pages, so each entry of the list is one page; the tests count on
    // that when they compare sizes and page numbers.
    return pdftest::texto(salida).split('|');
  }
};

void enOrden(const QStringList& paginas) {
  const QString todo = paginas.join('\n');
  qsizetype pos = 0;
  for (const char* t : {"SOL·LICITUD D'AJUT VORDA 2018", "Talls i Plecs, SL", "B12345678", "PRESSUPOST I ACTIVITATS",
                        "Activitat 1: descripció", "Activitat 70: descripció", "FI DEL DOCUMENT"}) {
    // Each search starts where the last text was found, so a text that appears only earlier gives
    // -1 and fails. If one is missing, pos stays and the others are still checked.
    const qsizetype p = todo.indexOf(QString::fromUtf8(t), pos);
    EXPECT_GE(p, pos) << t;
    if (p >= 0) pos = p;
  }
  EXPECT_TRUE(paginas.value(0).contains("B12345678"));
  // The first document must keep its page to itself: the heading of the second has to start on a
  // new page, even with room left.
  EXPECT_FALSE(paginas.value(0).contains("PRESSUPOST"));
}

TEST(ImpresionCompleta, FinalPrintShowsBothPagesInOrderAndTheCodeOnEveryPage) {
  Impresion i;
  const QString salida = i.dir.path() + "/PDF/sol.pdf";
  const QStringList p = i.imprimir(salida, "VORDA 4815162342");
  ASSERT_GE(p.size(), 3) << "the second page document runs over two pages";
  enOrden(p);
  for (int k = 0; k < p.size(); ++k) {
    EXPECT_TRUE(p[k].contains("VORDA 4815162342")) << "page " << k + 1 << ": " << p[k].toStdString();
    // Page numbers start at 1 and the total counts the pages of both documents, so with three
    // pages the first reads "Pàgina 1 de 3".
    EXPECT_TRUE(p[k].contains(QString::fromUtf8("Pàgina %1 de %2").arg(k + 1).arg(p.size()))) << p[k].toStdString();
    EXPECT_FALSE(p[k].contains("ESBORRANY"));
  }
  // The embedded picture is on the first page.
  const auto r = pdftest::ejecutar("pdfimages", {"-list", salida});
  // The pattern wants a row for page 1, a running number, the type "image", and then width 300 and
  // height 37, which means the picture was embedded at its own resolution.
  EXPECT_TRUE(QString::fromUtf8(r.salida).contains(QRegularExpression("\\n\\s*1\\s+\\d+\\s+image\\s+300\\s+37\\s")))
      << r.salida.toStdString();
  EXPECT_TRUE(QDir(i.W() + "temporals").isEmpty());
}

TEST(ImpresionCompleta, DraftShowsTheDraftMarkOnEveryPageAndNoCode) {
  Impresion i;
  const QString salida = i.dir.path() + "/PDF/Esborrany_sol.pdf";
  const QStringList p = i.imprimir(salida, QString());
  ASSERT_GE(p.size(), 3);
  enOrden(p);
  const QStringList crudo = pdftest::textoSinBlancos(salida);
  // The loop below indexes both lists with the same k, so they must have the same length.
  ASSERT_EQ(crudo.size(), p.size());
  for (int k = 0; k < p.size(); ++k) {
    EXPECT_TRUE(p[k].contains("ESBORRANY - Document sense validesa")) << "page " << k + 1 << ": " << p[k].toStdString();
    // The count uses text without blanks, so a mark whose letters are extracted apart is still
    // found. One hit comes from the line checked above and the other from the diagonal mark.
    EXPECT_EQ(crudo[k].count("ESBORRANY"), 2) << "the diagonal mark too: " << crudo[k].toStdString();
    EXPECT_FALSE(p[k].contains("VORDA 4815162342"));
  }
}

}  // namespace
