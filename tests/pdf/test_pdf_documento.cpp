// Load, fill, append and save through TLibPDF, checked with qpdf, pdfinfo and pdftotext on
// files made by qpdf, by Qt and by hand (incremental updates and hybrid files).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <functional>

#include "PdfFixtures.h"
#include "pdf/ULibPDF.h"
#include "pdf/ULibPDFQt.h"

#include <clocale>
#include <locale>

using namespace vorda::pdf;
using namespace pdftest;

namespace {

// Turns an expected exception into text that can be compared. When nothing is thrown the result is
// "(sin error)", so a missing error shows up as a mismatch, and the same helper can state that a
// load must succeed.
std::string mensaje(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(sin error)";
}

QString qtPdf(const Carpeta& c, const QString& nombre, int paginas) {
  const QString ruta = c.ruta(nombre);
  QPdfWriter w(ruta);
  w.setPageSize(QPageSize(QPageSize::A5));
  // At 72 dots an inch one unit is one point, so the coordinates below are points and an A5 page
  // measures 420x595.
  w.setResolution(72);
  QPainter p(&w);
  p.setFont(QFont("DejaVu Sans", 18));
  for (int i = 1; i <= paginas; ++i) {
    if (i > 1) w.newPage();
    p.drawText(40, 80, QString("Qt %1").arg(i));
  }
  // Ending the painter completes the document on disk; the path is returned to callers that open
  // the file at once.
  p.end();
  return ruta;
}

// An update section appended to a qpdf-made classic file: page 1 gets new contents, and
// page 2's contents are freed (so they are gone, whatever the older table says).
QString incremental(const Carpeta& c) {
  // The base is rewritten by qpdf, which may renumber the objects. That is why the numbers of the
  // page and its contents are asked for below and not taken from formulario.
  const QString base = c.qpdf(c.escribir("f.pdf", formulario()), "incbase.pdf", {"--static-id"});
  QByteArray b = leer(base);
  QStringList contenidos;
  const QStringList pags = paginasQpdf(base, &contenidos);
  const int p1 = pags[0].split(' ')[0].toInt();
  const int c2 = contenidos[1].split(' ')[0].toInt();
  QByteArray pagina = objetoQpdf(base, pags[0]);
  // Size is one more than the highest object number in use, so it is the first free number and
  // serves for the new contents.
  const int nuevo = QString(objetoQpdf(base, "trailer")).section("/Size ", 1).section(' ', 0, 0).toInt();
  // The copied page keeps its other entries and changes one reference, so its size and fields must
  // survive the update.
  pagina.replace(contenidos[0].toLatin1(), QByteArray::number(nuevo) + " 0 R");
  const qint64 prev = ultimoStartxref(b);
  // The new object's offset is taken from the end of the bytes, so the line break is added before
  // measuring.
  if (!b.endsWith('\n')) b += '\n';
  const qint64 o1 = b.size();
  b += QByteArray::number(p1) + " 0 obj\n" + pagina + "\nendobj\n";
  const qint64 o2 = b.size();
  b += QByteArray::number(nuevo) + " 0 obj\n" + contenido("Pagina nueva") + "\nendobj\n";
  const qint64 x = b.size();
  // Produces the fixed 20-byte table entry: offset padded to 10 digits, generation to 5, then the
  // letter.
  auto linea = [](qint64 off, int gen, char t) {
    return QByteArray::number(off).rightJustified(10, '0') + " " + QByteArray::number(gen).rightJustified(5, '0') + " " + t + " \n";
  };
  // Four subsections, with one entry in each, because the numbers need not be consecutive. The old
  // contents of page 2 become free with generation 1, so a reader that obeys the newest section
  // finds no text on that page.
  b += "xref\n0 1\n" + linea(0, 65535, 'f') + QByteArray::number(p1) + " 1\n" + linea(o1, 0, 'n') +
       QByteArray::number(c2) + " 1\n" + linea(0, 1, 'f') + QByteArray::number(nuevo) + " 1\n" + linea(o2, 0, 'n');
  // Prev leads to the older table for the objects not listed here. Size grows by one for the
  // single new number.
  b += "trailer\n<< /Size " + QByteArray::number(nuevo + 1) + " /Root " + QString(objetoQpdf(base, "trailer")).section("/Root ", 1).section(" R", 0, 0).toLatin1() +
       " R /Prev " + QByteArray::number(prev) + " >>\nstartxref\n" + QByteArray::number(x) + "\n%%EOF\n";
  return c.escribir("incremental.pdf", b);
}

// A hybrid update of a qpdf-made file with object streams: page 2 is replaced by a copy
// (500x500) kept in a new object stream, listed by an XRefStm compressed with FlateDecode and
// the PNG Up predictor; the classic part lists only the new streams.
QString hibrido(const Carpeta& c, bool libreEnTabla) {
  const QString base = c.qpdf(c.escribir("f.pdf", formulario()), "hibbase.pdf", {"--object-streams=generate"});
  QByteArray b = leer(base);
  const QStringList pags = paginasQpdf(base);
  const int p2 = pags[1].split(' ')[0].toInt();
  QByteArray pagina = objetoQpdf(base, pags[1]);
  // The search text has the blanks that aPdf puts around array elements. If that format changed,
  // nothing would be replaced, and the page would keep 300x400 where the cases expect 500x500.
  pagina.replace("[ 0 0 300 400 ]", "[ 0 0 500 500 ]");
  const QByteArray tr = objetoQpdf(base, "trailer");
  const int n = QString(tr).section("/Size ", 1).section(' ', 0, 0).toInt();
  const QByteArray root = QString(tr).section("/Root ", 1).section(" R", 0, 0).toLatin1() + " R";
  const qint64 prev = ultimoStartxref(b);
  if (!b.endsWith('\n')) b += '\n';
  // The header of an object stream is made of pairs of object number and offset, the offset
  // counted from First. The page is alone in the stream, so its offset is 0 and First is the
  // header's length: "12 0 " gives 5.
  const QByteArray cab = QByteArray::number(p2) + " 0 ";
  const qint64 oStm = b.size();
  b += QByteArray::number(n) + " 0 obj\n" +
       flujo("/Type /ObjStm /N 1 /First " + QByteArray::number(cab.size()), cab + pagina) + "\nendobj\n";
  const qint64 oX = b.size();
  QByteArray filas;  // W [1 4 2]: type 2, in stream n, index 0
  filas += char(2);
  // The empty QByteArray turns the + into joining of bytes; without it the characters would be
  // added as integers. For n = 300 the four bytes are 0, 0, 1 and 44, high byte first.
  filas += char(n >> 24) + QByteArray() + char(n >> 16) + char(n >> 8) + char(n);
  filas += char(0) + QByteArray() + char(0);
  // Columns must equal the row width 1+4+2=7, the same value given to comprimirPng, or the
  // predictor would be undone at the wrong places. Index limits the stream to the one object it
  // hides from the classic table.
  b += QByteArray::number(n + 1) + " 0 obj\n" +
       flujo("/Type /XRef /Size " + QByteArray::number(n + 2) + " /W [1 4 2] /Index [" + QByteArray::number(p2) +
                 " 1] /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 7 >>",
             comprimirPng(filas, 7)) +
       "\nendobj\n";
  // startxref must lead to the classic table that begins here, while XRefStm carries the offset of
  // the compressed one. Both belong to the same section, so a reader has to merge them before
  // following Prev.
  const qint64 x = b.size();
  auto linea = [](qint64 off, int gen, char t) {
    return QByteArray::number(off).rightJustified(10, '0') + " " + QByteArray::number(gen).rightJustified(5, '0') + " " + t + " \n";
  };
  b += "xref\n0 1\n" + linea(0, 65535, 'f');
  // Some writers also list the hidden object as free in the classic part; the XRefStm of the
  // same section still wins over that.
  if (libreEnTabla) b += QByteArray::number(p2) + " 1\n" + linea(0, 1, 'f');
  // The object stream n and the cross-reference stream n+1 are consecutive and share one
  // subsection of two entries.
  b += QByteArray::number(n) + " 2\n" + linea(oStm, 0, 'n') + linea(oX, 0, 'n');
  b += "trailer\n<< /Size " + QByteArray::number(n + 2) + " /Root " + root + " /Prev " + QByteArray::number(prev) +
       " /XRefStm " + QByteArray::number(oX) + " >>\nstartxref\n" + QByteArray::number(x) + "\n%%EOF\n";
  return c.escribir("hibrido.pdf", b);
}

// One kind of input file: hacer writes it into the test's folder and returns its path, texto is
// the expected text with pages joined by '|', and tamanos has one size per page and so also gives
// the page count.
struct Caso {
  const char* nombre;
  std::function<QString(const Carpeta&)> hacer;
  QString texto;
  QStringList tamanos;
};

// The five cases made directly from formulario, or from it through qpdf, have the same text and
// sizes and differ in how the file stores its objects. The two hybrid cases expect the 500x500
// page, which proves that the newer copy in the object stream was used.
std::vector<Caso> casos() {
  const QString dos = "Pagina uno|Pagina dos";
  const QStringList t2 = {"612x792", "300x400"};
  return {
      {"propio", [](const Carpeta& c) { return c.escribir("a.pdf", formulario()); }, dos, t2},
      {"qpdf", [](const Carpeta& c) { return c.qpdf(c.escribir("a.pdf", formulario()), "q.pdf", {}); }, dos, t2},
      {"objstm",
       [](const Carpeta& c) { return c.qpdf(c.escribir("a.pdf", formulario()), "o.pdf", {"--object-streams=generate"}); },
       dos, t2},
      {"linealizado",
       [](const Carpeta& c) { return c.qpdf(c.escribir("a.pdf", formulario()), "l.pdf", {"--linearize"}); }, dos, t2},
      {"linealizado_objstm",
       [](const Carpeta& c) {
         return c.qpdf(c.escribir("a.pdf", formulario()), "lo.pdf", {"--linearize", "--object-streams=generate"});
       },
       dos, t2},
      {"incremental", incremental, "Pagina nueva|", t2},
      {"hibrido", [](const Carpeta& c) { return hibrido(c, false); }, dos, {"612x792", "500x500"}},
      {"hibrido_libre", [](const Carpeta& c) { return hibrido(c, true); }, dos, {"612x792", "500x500"}},
      {"qt", [](const Carpeta& c) { return qtPdf(c, "qt.pdf", 3); }, "Qt 1|Qt 2|Qt 3", {"420x595", "420x595", "420x595"}},
  };
}

}  // namespace

// Every kind of file loads, takes two copies of a form after its pages and saves to a file
// the independent tools accept, in the right page order and with renamed fields.
TEST(PdfDocumento, CargarAdjuntarGuardarCadaTipoDeArchivo) {
  for (const Caso& caso : casos()) {
    SCOPED_TRACE(caso.nombre);
    Carpeta c;
    const QString host = caso.hacer(c);
    // Carpeta::qpdf returns an empty path when qpdf fails, so a broken fixture stops the test here
    // and is not blamed on the library.
    ASSERT_FALSE(host.isEmpty());
    // The fixture itself is what poppler reads (poppler still shows an object that a newer
    // section frees, and lets a free classic entry hide the XRefStm one, so those two cases
    // are judged on our output alone).
    const bool propioJuicio = std::string(caso.nombre) == "incremental" || std::string(caso.nombre) == "hibrido_libre";
    if (!propioJuicio) {
      ASSERT_EQ(texto(host), caso.texto);
      ASSERT_EQ(tamanosPagina(host), caso.tamanos);
    }

    TLibPDF pdf(local(host));
    const int n = caso.tamanos.size();
    EXPECT_EQ(pdf.numeroPaginas(), n);
    const QString anexo = c.escribir("anexo.pdf", formulario("Anexo"));
    TLibPDF otro(local(anexo));
    // Two copies of a two-page form give the n + 4 pages expected below. Copy 1 gets fields ending
    // in _1 and copy 2 in _2, while the host's own "Nombre" keeps its name.
    pdf.adjuntarPDF(otro, 2, false);
    const QString out = c.ruta("out.pdf");
    pdf.guardarArchivo(local(out));

    QString informe;
    EXPECT_TRUE(qpdfCheck(out, &informe)) << informe.toStdString();
    EXPECT_EQ(paginas(out), n + 4);
    EXPECT_EQ(texto(out), caso.texto + "|Anexo uno|Anexo dos|Anexo uno|Anexo dos");
    EXPECT_EQ(tamanosPagina(out), caso.tamanos + QStringList({"612x792", "300x400", "612x792", "300x400"}));
    const QJsonObject campos = camposJson(out);
    for (const char* f : {"Nombre_1", "Acepto_1", "Nombre_2", "Acepto_2"}) EXPECT_TRUE(campos.contains(f)) << f;
    // The Qt file has no form, so the host's own field is looked for just in the cases built from
    // formulario.
    if (caso.texto.startsWith("Pagina")) {
      EXPECT_TRUE(campos.contains("Nombre"));
    }
    // One xref section, no Prev, ID or XRefStm, Size matching the section.
    const QByteArray bytes = leer(out);
    // The line break in front matters: "startxref" also ends in "xref", but there a 't' comes
    // before it.
    EXPECT_EQ(bytes.count("\nxref\n"), 1);
    EXPECT_EQ(bytes.count("startxref"), 1);
    for (const char* k : {"/Prev", "/ID", "/XRefStm", "/Linearized", "/ObjStm", "/XRef\n"}) EXPECT_FALSE(bytes.contains(k)) << k;
    const qsizetype x = bytes.lastIndexOf("\nxref\n0 ");
    // 8 is the length of "\nxref\n0 ", so the number read is the entry count of the section that
    // starts at object 0. It must match both the entries written and the Size in the trailer.
    const int size = bytes.mid(x + 8).split('\n').first().toInt();
    EXPECT_EQ(bytes.mid(x).count(" n \n") + bytes.mid(x).count(" f \n"), size);
    EXPECT_TRUE(bytes.mid(bytes.lastIndexOf("trailer")).contains("/Size\n" + QByteArray::number(size) + "\n"));
  }
}

// Content added under and over every page of every kind of file: each page keeps its own
// text, size and fields and shows ours, with the standard font named for it.
TEST(PdfDocumento, ContenidoAgregadoEnCadaPagina) {
  for (const Caso& caso : casos()) {
    SCOPED_TRACE(caso.nombre);
    Carpeta c;
    const QString host = caso.hacer(c);
    TLibPDF pdf(local(host));
    const auto pags = pdf.paginas();
    ASSERT_EQ(int(pags.size()), caso.tamanos.size());
    for (size_t i = 0; i < pags.size(); ++i) {
      // The box holds two corners, so width and height are differences; a box that does not start
      // at 0 0 would otherwise be measured wrongly.
      const auto caja = pdf.cajaPagina(pags[i]);
      EXPECT_EQ(QString("%1x%2").arg(caja[2] - caja[0]).arg(caja[3] - caja[1]), caso.tamanos[int(i)]);
      const std::string n = std::to_string(i + 1);
      // The first text goes under the page's own content and the second over it. Both use the name
      // FX, which the last argument ties to Helvetica, and the page number in the text reveals
      // content placed on the wrong page.
      pdf.agregarContenido(pags[i], "BT /FX 8 Tf 5 5 Td (Sota" + n + ") Tj ET",
                           "BT /FX 8 Tf 5 20 Td (Sobre" + n + ") Tj ET", {{"FX", "Helvetica"}});
    }
    const QString out = c.ruta("out.pdf");
    pdf.guardarArchivo(local(out));
    QString informe;
    EXPECT_TRUE(qpdfCheck(out, &informe)) << informe.toStdString();
    EXPECT_EQ(tamanosPagina(out), caso.tamanos);
    const QStringList propio = caso.texto.split('|'), ahora = texto(out).split('|');
    ASSERT_EQ(ahora.size(), propio.size());
    // The three texts are searched for separately, since their order in the output follows their
    // position on the page. The page with freed contents has an empty own text, which is contained
    // in whatever is found.
    for (int i = 0; i < ahora.size(); ++i) {
      for (const QString& t : {propio[i], QString("Sota%1").arg(i + 1), QString("Sobre%1").arg(i + 1)})
        EXPECT_TRUE(ahora[i].contains(t)) << ahora[i].toStdString() << " lacks " << t.toStdString();
    }
    if (caso.texto.startsWith("Pagina")) EXPECT_TRUE(camposJson(out).contains("Nombre"));
  }
}

TEST(PdfDocumento, CabeceraAntesYHerencia) {
  Carpeta c;
  const QString host = c.escribir("h.pdf", formulario());
  TLibPDF pdf(local(host));
  const std::string s = pdf.generar();
  // 15 bytes: nine for the version line with its line break, and six for the comment with four
  // high bytes that marks the file as binary.
  EXPECT_EQ(s.substr(0, 15), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");

  // A document whose root carries MediaBox 200x200 and Resources, appended before; the host
  // root's /Rotate must not turn the appended pages.
  QByteArray otro = documento(2, "Otro");
  const QString rot = c.escribir("rot.pdf", formulario("Pagina", "/Rotate 90"));
  TLibPDF conRot(local(rot));
  auto add = TLibPDF::CreateDesdeStream(std::string_view(otro.constData(), size_t(otro.size())));
  // One copy placed before the host's pages. The new pages take MediaBox and Resources from their
  // own root, and now sit in a file whose root says Rotate 90.
  conRot.adjuntarPDF(*add, 1, true);
  const QString out = c.ruta("antes.pdf");
  conRot.guardarArchivo(local(out));
  EXPECT_TRUE(qpdfCheck(out));
  EXPECT_EQ(texto(out), "Otro 1|Otro 2|Pagina uno|Pagina dos");
  EXPECT_EQ(tamanosPagina(out), (QStringList{"200x200", "200x200", "612x792", "300x400"}));
  // Page 1 is the first appended one and must show 0; page 3 is the host's first and keeps the 90
  // of its root.
  const Resultado info = ejecutar("pdfinfo", {"-f", "1", "-l", "4", out});
  const QString rots = QString::fromUtf8(info.salida);
  EXPECT_TRUE(rots.contains(QRegularExpression("Page\\s+1 rot:\\s+0"))) << rots.toStdString();
  EXPECT_TRUE(rots.contains(QRegularExpression("Page\\s+3 rot:\\s+90")));

  // times 0 changes nothing; appending a document to itself doubles it.
  TLibPDF mismo(local(host));
  // The whole output is compared, so zero copies may not even renumber an object or rename a
  // field.
  const std::string antes = mismo.generar();
  mismo.adjuntarPDF(mismo, 0, false);
  EXPECT_EQ(mismo.generar(), antes);
  // Source and target are one object here, so the append must work from the pages as they were at
  // the start and not run over those it is adding.
  mismo.adjuntarPDF(mismo, 1, false);
  const QString doble = c.ruta("doble.pdf");
  mismo.guardarArchivo(local(doble));
  EXPECT_EQ(texto(doble), "Pagina uno|Pagina dos|Pagina uno|Pagina dos");
  EXPECT_TRUE(qpdfCheck(doble));
}

TEST(PdfDocumento, ValoresDeCampos) {
  Carpeta c;
  QByteArray f = formulario();
  TLibPDF pdf(local(c.escribir("f.pdf", f)));
  EXPECT_EQ(pdf.documento().campos.buscar("Nombre")->clase, "Texto");
  EXPECT_EQ(pdf.documento().campos.buscar("Acepto")->clase, "Check");
  // The pair \r\n is stored as a single \r, while a lone \n stays as it is. \xE0 is an 'à' in one
  // byte, which qpdf reads back below as the proper letter.
  pdf.valorCampo("Nombre", "Linea 1\r\nLinea 2\nFi (\xE0)");
  // "S" is the name of the box's checked appearance in the fixture. Both the value and the
  // appearance state must take it, or a viewer would draw the old state.
  pdf.valorCampo("Acepto", "S");
  // A field name that does not exist is passed over: an exception here or in fondoColor would fail
  // the test.
  pdf.valorCampo("NoExiste", "x");
  pdf.fondoColor("Nombre", 0.9, 0.9, 0.9);
  pdf.fondoColor("NoExiste", 0, 0, 1);
  // The limits 0 and 1 are themselves allowed, as the green fill of "Acepto" shows. The two
  // refused calls must leave the grey set before, which is looked for in the output below.
  EXPECT_EQ(mensaje([&] { pdf.fondoColor("Nombre", 1.01, 0, 0); }),
            "fondoColor: Debe indicar una componente de color entre 0.0 y 1.0");
  EXPECT_EQ(mensaje([&] { pdf.fondoColor("Nombre", 0, -0.01, 0); }),
            "fondoColor: Debe indicar una componente de color entre 0.0 y 1.0");
  pdf.fondoColor("Acepto", 0.0, 1.0, 0.0);
  const QString out = c.ruta("lleno.pdf");
  pdf.guardarArchivo(local(out));
  EXPECT_TRUE(qpdfCheck(out));
  const QJsonObject campos = camposJson(out);
  EXPECT_EQ(campos["Nombre"].toObject()["value"].toString(), QString::fromUtf8("u:Linea 1\rLinea 2\nFi (à)"));
  EXPECT_EQ(campos["Acepto"].toObject()["value"].toString(), "/S");
  EXPECT_EQ(campos["Acepto"].toObject()["annotation"].toObject()["appearancestate"].toString(), "/S");
  const std::string s = pdf.generar();
  // The output has one token a line. Control characters and parentheses are escaped, and the
  // accented letter remains a single raw byte.
  EXPECT_NE(s.find("/V\n(Linea 1\\rLinea 2\\nFi \\(\xE0\\))\n"), std::string::npos);
  EXPECT_NE(s.find("/MK\n<<\n/BG\n[\n0.9\n0.9\n0.9\n]\n>>\n"), std::string::npos);
  EXPECT_NE(s.find("/MK\n<<\n/BG\n[\n0\n1\n0\n]\n>>\n"), std::string::npos);
  // This flag tells a viewer to build the fields' appearance from their values.
  EXPECT_NE(s.find("/NeedAppearances\ntrue\n"), std::string::npos);

  // Back to Off: the appearance state follows.
  pdf.valorCampo("Acepto", "");
  pdf.guardarArchivo(local(out));
  EXPECT_EQ(camposJson(out)["Acepto"].toObject()["annotation"].toObject()["appearancestate"].toString(), "/Off");
  // Loading what we wrote gives the same value back.
  TLibPDF otra(local(out));
  EXPECT_EQ(otra.documento().campos.buscar("Nombre")->clase, "Texto");
}

TEST(PdfDocumento, ClasesDeCamposYOpciones) {
  // Ff decides between classes of one type: 4096 is bit 13 (several lines), 131072 bit 18 (combo),
  // 32768 bit 16 (radio) and 65536 bit 17 (push button). Objects 11 to 14 form a hierarchy: "nom"
  // has no FT and takes Tx from "persona", while "x" brings its own Btn.
  const QByteArray pdf = construirPdf({
      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 11 0 R] >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>",
      "<< /Type /Page /Parent 2 0 R >>",
      "<< /FT /Tx /T (Memo) /Ff 4096 /Kids [10 0 R] >>",
      "<< /FT /Ch /T (Combo) /Ff 131072 /I [1] /TI 0 /Opt [(a) (b)] /V (a) >>",
      "<< /FT /Ch /T (Lista) /Ff 2097152 >>",
      "<< /FT /Btn /T (Radio) /Ff 32768 /Opt [(A) (B) (B)] >>",
      "<< /FT /Btn /T (Boton) /Ff 65536 /V /X >>",
      "<< /FT /Sig /T (Firma) >>",
      "<< /Subtype /Widget /Rect [1 2 3 4] /AP << /N 12 0 R >> >>",
      "<< /T (persona) /FT /Tx /Kids [12 0 R 13 0 R] >>",
      "<< /T (nom) /Parent 11 0 R >>",
      "<< /T (sub) /Parent 11 0 R /Kids [14 0 R] >>",
      "<< /T (x) /Parent 13 0 R /FT /Btn >>",
  });
  auto l = TLibPDF::CreateDesdeStream(std::string_view(pdf.constData(), size_t(pdf.size())));
  auto& campos = l->documento().campos;
  const std::pair<const char*, const char*> clases[] = {
      {"Memo", "Memo"}, {"Combo", "Combo"}, {"Lista", "Lista"}, {"Radio", "Radio"}, {"Boton", "Boton"},
      {"Firma", "Firma"}, {"persona.nom", "Texto"}, {"persona.sub.x", "Check"}};
  for (const auto& [n, k] : clases) {
    ASSERT_TRUE(campos.buscar(n)) << n;
    EXPECT_EQ(campos.buscar(n)->clase, k) << n;
  }
  // The field has no Rect of its own; the 4 comes from its widget, object 10.
  EXPECT_EQ(campos.buscar("Memo")->rectangulo[3], 4);
  l->valorCampo("Memo", "a\r\nb");
  l->valorCampo("Combo", "b");
  l->valorCampo("Lista", "z");
  l->valorCampo("Radio", "B");
  l->valorCampo("Boton", "Y");
  l->valorCampo("persona.nom", "Anna");
  auto texto = [](const TDiccionario* d) {
    std::string s;
    d->escribir(s);
    return s;
  };
  EXPECT_EQ(texto(campos.buscar("Memo")->diccionario), "<<\n/FT\n/Tx\n/T\n(Memo)\n/Ff\n4096\n/Kids\n[\n10 0 R\n]\n/V\n(a\\rb)\n>>\n");
  // Setting the value removed AP from the widget, so no drawing of the old value remains; the
  // value itself stands in the field's dictionary and not here.
  EXPECT_EQ(texto(campos.buscar("Memo")->widgets[0]), "<<\n/Subtype\n/Widget\n/Rect\n[\n1\n2\n3\n4\n]\n>>\n");
  EXPECT_EQ(texto(campos.buscar("Combo")->diccionario),
            "<<\n/FT\n/Ch\n/T\n(Combo)\n/Ff\n131072\n/Opt\n[\n(a)\n(b)\n]\n/V\n(b)\n/DV\n(b)\n>>\n");
  EXPECT_EQ(campos.buscar("Lista")->diccionario->obtenerNumero("Ff"), 0);  // bit 22 cleared
  // The options are A, B, B and the state is named by its place counted from 0. "B" matches at 1
  // and 2, and the expected name is the last match, 2.
  EXPECT_TRUE(campos.buscar("Radio")->diccionario->esNombre("V", "2"));
  // A push button holds no value, so X stays although "Y" was given.
  EXPECT_TRUE(campos.buscar("Boton")->diccionario->esNombre("V", "X"));
  // A check box state is a name, and a byte outside ASCII is written in a name as '#' and two
  // hexadecimal digits.
  l->valorCampo("persona.sub.x", "S\xED");
  EXPECT_TRUE(campos.buscar("persona.sub.x")->diccionario->esNombre("V", "S#ED"));

  // Appending renames the top of a hierarchy once; full names follow.
  auto host = TLibPDF::CreateDesdeStream(std::string_view(pdf.constData(), size_t(pdf.size())));
  // l was filled above, so the copy brings its values along. The suffix goes to the top name
  // alone: "persona" becomes "persona_1", and its children follow through their full names.
  host->adjuntarPDF(*l, 1, false);
  EXPECT_TRUE(host->documento().campos.buscar("persona_1.nom"));
  EXPECT_TRUE(host->documento().campos.buscar("persona_1.sub.x"));
  EXPECT_TRUE(host->documento().campos.buscar("Memo_1"));
  Carpeta c;
  const QString out = c.ruta("h.pdf");
  host->guardarArchivo(local(out));
  EXPECT_TRUE(qpdfCheck(out));
  TLibPDF leido(local(out));
  for (const char* n : {"persona.nom", "persona_1.nom", "persona_1.sub.x", "Radio_1", "Memo"})
    EXPECT_TRUE(leido.documento().campos.buscar(n)) << n;
  // The value survives the append, the save and a fresh load, in the form in which it stands in
  // the file.
  EXPECT_EQ(leido.documento().campos.buscar("persona_1.nom")->diccionario->obtener("V")->comoTipo<TCadena>()->escrita, "(Anna)");
}

TEST(PdfDocumento, FirmasEImagenes) {
  // Builds a one-page file with free signature slots, given as text separated by '|', and some
  // images. No page refers to these objects, so they are found just if the load looks at the
  // file's objects one by one.
  auto doc = [](const QByteArray& firmas, int imagenes) {
    std::vector<QByteArray> o = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"};
    for (const auto& f : firmas.split('|'))
      if (!f.isEmpty()) o.push_back("<< /Firma /Libre " + f + " >>");
    for (int i = 0; i < imagenes; ++i)
      o.push_back(flujo("/Type /XObject /Subtype /Image /Width " + QByteArray::number(4 + i) + " /Height 2", "abcdefgh"));
    o.push_back(flujo("/Subtype /Image /Width 1 /Height 1", "x"));  // no Type: not an image
    return construirPdf(o);
  };
  auto carga = [](const QByteArray& b) { return TLibPDF::CreateDesdeStream(std::string_view(b.constData(), size_t(b.size()))); };
  // The bytes are a temporary that is gone after this statement, so the loaded document may not
  // keep a view into them.
  auto host = carga(doc("/Nombre (A)", 2));
  // A reference, not a copy: the checks after the append see the host's updated list through it.
  auto& im = host->documento().imagenes;
  ASSERT_EQ(im.cuenta(), 2u);
  EXPECT_EQ(im.imagen(0)->nombre, "im0");
  // Widths start at 4 and grow by one, so the second image has width 5, which tells the two apart.
  EXPECT_EQ(im.imagen(1)->ancho, 5);
  EXPECT_EQ(host->documento().firmas.cuenta(), 1u);

  host->adjuntarPDF(*carga(doc("/Nombre (B)|/Nombre (C) /Contenido (firmado)", 1)), 1, false);
  // The numbering of image names goes on from the host's two, which makes the appended one "im2".
  EXPECT_EQ(im.cuenta(), 3u);
  EXPECT_EQ(im.imagen(2)->nombre, "im2");
  EXPECT_TRUE(host->documento().firmas.buscar("B"));
  EXPECT_FALSE(host->documento().firmas.buscar("C"));  // a slot with content is dropped
  // The same clash is reported in two ways: during an append the message gets a prefix, while two
  // equal names within one file are refused by the load itself.
  EXPECT_EQ(mensaje([&] { host->adjuntarPDF(*carga(doc("/Nombre (A)", 0)), 1, false); }),
            "Error adjuntando firmas vacias: El nombre de firma ya existe.");
  EXPECT_EQ(mensaje([&] { carga(doc("/Nombre (A)|/Nombre (A)", 0)); }), "El nombre de firma ya existe.");
  EXPECT_EQ(mensaje([&] { carga(doc("/Nombre ()", 0)); }), "Error en nombre de la firma. El nombre es vacio.");
  EXPECT_EQ(mensaje([&] { carga(doc("/Nombre 5", 0)); }), "Error en nombre de firma.");
}

TEST(PdfDocumento, AcroFormEnLineaYErroresDeCampos) {
  const QByteArray pag = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
  const QByteArray hoja = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>";
  auto carga = [](const QByteArray& b) { return TLibPDF::CreateDesdeStream(std::string_view(b.constData(), size_t(b.size()))); };
  // An AcroForm written inside the catalog is read, and joins a host without one.
  const QByteArray enLinea = construirPdf({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>", pag, hoja,
                                           "<< /FT /Tx /T (Dins) >>"});
  auto a = carga(enLinea);
  ASSERT_TRUE(a->documento().campos.buscar("Dins"));
  auto sinForm = carga(construirPdf({"<< /Type /Catalog /Pages 2 0 R >>", pag, hoja}));
  EXPECT_EQ(sinForm->documento().campos.cuenta(), 0u);
  // The suffix is added even though the host has no field to clash with. The host's missing
  // AcroForm must be created, or the field would be lost on saving.
  sinForm->adjuntarPDF(*a, 1, false);
  ASSERT_TRUE(sinForm->documento().campos.buscar("Dins_1"));
  Carpeta c;
  const QString out = c.ruta("e.pdf");
  sinForm->guardarArchivo(local(out));
  EXPECT_TRUE(TLibPDF(local(out)).documento().campos.buscar("Dins_1"));
  EXPECT_TRUE(qpdfCheck(out));

  // The first column becomes object 4, the single entry in Fields. In the fourth row the children
  // include the field itself, so the walk through Kids must end and not follow the circle.
  const std::pair<QByteArray, std::string> malos[] = {
      {"<< /FT /Tx >>", "El campo no tiene nombre \"T\""},
      {"<< /T (x) >>", "El campo no tiene tipo \"FT\""},
      {"<< /T (x) /FT /Tx /Kids [5] >>", "El hijo del campo no es una referencia."},
      {"<< /T (x) /FT /Tx /Kids [3 0 R 2 0 R 1 0 R 4 0 R] >>", "(sin error)"},
      {"<< /T (x) /FT /Tx /Kids [0 0 R] >>", "El hijo del campo no es una referencia a diccionario."},
      {"[1]", "Error en referencia: 4 0No es una referencia a diccionario de campo."},
  };
  for (const auto& [campo, m] : malos) {
    const QByteArray b = construirPdf({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>", pag, hoja, campo});
    EXPECT_EQ(mensaje([&] { carga(b); }), m) << campo.constData();
  }
  // Here Fields holds a number and not a reference, so the load must stop before it looks for an
  // object.
  EXPECT_EQ(mensaje([&] {
              carga(construirPdf({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [7] >> >>", pag, hoja}));
            }),
            "El campo no es una referencia.");
}

TEST(PdfDocumento, GuardarEsAtomico) {
  Carpeta c;
  const QString ruta = c.escribir("doc.pdf", formulario());
  TLibPDF pdf(local(ruta));
  TLibPDF otro(local(ruta));
  pdf.adjuntarPDF(otro, 1, false);
  // The target is also the source of both loaded documents. The four pages counted next show that
  // the old contents were not cut off before the new ones were complete.
  pdf.guardarArchivo(local(ruta));  // over the very file it was loaded from
  EXPECT_EQ(paginas(ruta), 4);
  EXPECT_EQ(QFileInfo(ruta).permissions() & QFile::ReadOwner, QFile::ReadOwner);

  // A save that cannot finish leaves the old file whole and no temporary file behind.
  const QByteArray antes = leer(ruta);
  QDir(c.ruta("")).mkdir("ro");
  const QString ro = c.ruta("ro/doc.pdf");
  QFile::copy(ruta, ro);
  // Without write permission on the folder, no new file can be created in it or renamed over the
  // old one, even though the old file itself may be writable.
  QFile::setPermissions(c.ruta("ro"), QFile::ReadOwner | QFile::ExeOwner);
  const std::string m = mensaje([&] { pdf.guardarArchivo(local(ro)); });
  // The permission comes back before the checks, so that the temporary folder can be removed at
  // the end even if one of them fails.
  QFile::setPermissions(c.ruta("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (m != "(sin error)") {  // root may write anywhere
    // rfind with position 0 matches at the beginning and nowhere else, so this is a test for the
    // prefix; the rest depends on the system's error.
    EXPECT_EQ(m.rfind("Error generando PDF: ", 0), 0u) << m;
    EXPECT_EQ(leer(ro), antes);
  }
  // Hidden files are counted too, since a temporary file could have a name that starts with a dot.
  EXPECT_EQ(QDir(c.ruta("ro")).entryList(QDir::Files | QDir::Hidden).size(), 1);
  // The target is now an existing folder, so the save must fail and leave no temporary file beside
  // it; the patterns on the next check look for one.
  const std::string dir = mensaje([&] { pdf.guardarArchivo(local(c.ruta("ro"))); });
  EXPECT_EQ(dir.rfind("Error generando PDF: ", 0), 0u) << dir;
  EXPECT_EQ(QDir(c.ruta("")).entryList(QStringList{".*XXXX*", ".ro.*"}, QDir::Files | QDir::Hidden).size(), 0);

  EXPECT_NE(mensaje([&] { TLibPDF x(local(c.ruta("no-existe.pdf"))); }).find("No such file"), std::string::npos);
  // Encrypted files are refused with a clear message.
  const QString cif = c.qpdf(ruta, "cifrado.pdf", {"--encrypt", "u", "o", "256", "--"});
  EXPECT_EQ(mensaje([&] { TLibPDF x(local(cif)); }), "El PDF está cifrado y no se puede leer.");
}

TEST(PdfDocumento, HerramientaPdftool) {
  const QString tool = qEnvironmentVariable("VORDA_BINARY_DIR") + "/tools/pdftool";
  // The tool is a separate program of the build; where it was not built the test is skipped and
  // not failed.
  if (!QFileInfo(tool).isExecutable()) GTEST_SKIP() << "pdftool not built";
  Carpeta c;
  const QString a = c.escribir("a.pdf", formulario());
  const QString b = c.escribir("b.pdf", documento(3, "Annex"));
  // The number after OK is the page count: two for the form, and five below for its two pages plus
  // the three of the annex.
  EXPECT_EQ(ejecutar(tool, {"test", a}).salida, "OK 2\n");
  const Resultado mal = ejecutar(tool, {"test", c.escribir("x.pdf", "no")});
  EXPECT_EQ(mal.codigo, 1);
  EXPECT_FALSE(mal.error.isEmpty());
  // The output comes first, then the host, then the file to add; --before puts the annex ahead of
  // the host's pages.
  EXPECT_EQ(ejecutar(tool, {"append", c.ruta("o.pdf"), a, b, "--before"}).salida, "OK 5\n");
  EXPECT_EQ(texto(c.ruta("o.pdf")), "Annex 1|Annex 2|Annex 3|Pagina uno|Pagina dos");
  EXPECT_EQ(ejecutar(tool, {"fill", a, c.ruta("f.pdf"), "Nombre=Joan", "Acepto=S"}).codigo, 0);
  EXPECT_EQ(camposJson(c.ruta("f.pdf"))["Nombre"].toObject()["value"].toString(), "u:Joan");
  // One line per field, separated by tabs: full name, class and the type as written in FT.
  EXPECT_EQ(ejecutar(tool, {"fields", a}).salida, "Nombre\tTexto\tTx\nAcepto\tCheck\tBtn\n");
}

namespace {
struct Coma : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};
}  // namespace

// QString paths and Windows-1252 texts through the Qt bridge; numbers keep "." whatever the
// process locale says, and saving leaves the locale as it was.
TEST(PdfDocumento, PuenteQtYLocale) {
  Carpeta c;
  QDir().mkpath(c.ruta("Sol·licituds"));
  const QString ruta = c.ruta("Sol·licituds/formulari à.pdf");
  QFile::copy(c.escribir("a.pdf", formulario()), ruta);
  auto pdf = abrirPDF(ruta);
  // In Windows-1252 the en dash is 0x96 and the euro 0x80, but PDFDocEncoding has them at 0x85 and
  // 0xA0. The middle dot and 'ú' have the same byte in both.
  valorCampo(*pdf, "Nombre", QString::fromUtf8("Sol·licitud núm. 1 – €"));
  fondoColor(*pdf, "Nombre", 0.25, 0.5, 0.75);
  // The locale takes ownership of the facet, so it is not deleted here. A locale built this way
  // has no name, so the C locale stays untouched and just the C++ side turns to commas.
  const std::locale antes = std::locale::global(std::locale(std::locale::classic(), new Coma));
  // Kept as a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string cAntes = std::setlocale(LC_NUMERIC, nullptr);
  guardarPDF(*pdf, ruta);
  EXPECT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
  EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), cAntes);
  std::locale::global(antes);
  EXPECT_NE(pdf->generar().find("/BG\n[\n0.25\n0.5\n0.75\n]"), std::string::npos);
  // PDFDocEncoding on the page: the middle dot stays, the en dash and the euro move.
  EXPECT_NE(pdf->generar().find("(Sol\xB7licitud n\xFAm. 1 \x85 \xA0)"), std::string::npos);
  try {
    // The argument is the content of a file, not a path: three bytes that are no PDF must raise an
    // exception whose text can be shown.
    abrirPDF(QByteArray("res"));
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_FALSE(mensaje(e).isEmpty());
  }
}

// Number text is the same under a comma-decimal C locale (which a QCoreApplication takes
// from the environment), both when it is read and when it is written.
TEST(PdfDocumento, NumerosIgualesEnCualquierLocale) {
  const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* nombre : {"ca_ES.UTF-8", "de_DE.UTF-8"}) {
    if (!std::setlocale(LC_NUMERIC, nombre)) {
      // A missing locale is reported as a failure, because a silent skip would leave the comma
      // case untested.
      ADD_FAILURE() << nombre << " is not installed (tools/install-deps.sh installs locales-all)";
      continue;
    }
    // Confirms that the locale really has a decimal comma; with a point the checks below would
    // prove nothing.
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    // Small values must come out without an exponent, which PDF numbers do not allow. The double
    // holds 2.5e15 + 0.5 exactly, but the expected text drops the half.
    const std::pair<double, std::string> casos[] = {
        {1.52587890625e-05, "0.0000152587890625"}, {0.000015, "0.000015"}, {-3.5e-7, "-0.00000035"},
        {1e-5, "0.00001"}, {0.5, "0.5"}, {595.276, "595.276"}, {2.5e15 + 0.5, "2500000000000000"}};
    for (const auto& [v, t] : casos) EXPECT_EQ(numeroATexto(v), t) << nombre << " " << v;

    // A page's small scale factors and fractional colour come back as they were read.
    const QByteArray pdf = construirPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612.5 792] >>",
        "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /XObject << /X1 5 0 R >> >> >>",
        flujo("", "/X1 Do"),
        flujo("/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Matrix [0.000015 0 0 0.000015 10 10] "
              "/Leyenda [-0.25 .75 -.5]",
              "0.5 0.25 0 rg 0 0 20 20 re f"),
    });
    auto doc = TLibPDF::CreateDesdeStream(std::string_view(pdf.constData(), size_t(pdf.size())));
    const std::string s = doc->generar();
    EXPECT_NE(s.find("/MediaBox\n[\n0\n0\n612.5\n792\n]"), std::string::npos) << nombre;
    EXPECT_NE(s.find("/Matrix\n[\n0.000015\n0\n0\n0.000015\n10\n10\n]"), std::string::npos) << nombre << "\n" << s;
    // The file had .75 and -.5 without the leading zero; they come back as the same values in the
    // writer's full form.
    EXPECT_NE(s.find("/Leyenda\n[\n-0.25\n0.75\n-0.5\n]"), std::string::npos) << nombre;
  }
  std::setlocale(LC_NUMERIC, antes.c_str());
}

// A document with a nested page tree (boxes on the leaves, a rotation half-way down)
// appended to a host whose root gives every page a crop box and a rotation: each appended
// page keeps what its own tree gave it.
TEST(PdfDocumento, HerenciaEnArbolesDePaginasAnidados) {
  // Node 5 turns its two leaves by 90, while object 10 hangs from node 3 and stays at 0. Just the
  // second leaf has a crop box, so its visible size is 500x700. The font is defined at the root,
  // two or three levels above the pages that use it.
  const QByteArray anidado = construirPdf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 3 /Resources << /Font << /F1 4 0 R >> >> >>",
      "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 10 0 R] /Count 3 >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Type /Pages /Parent 3 0 R /Kids [6 0 R 8 0 R] /Count 2 /Rotate 90 >>",
      "<< /Type /Page /Parent 5 0 R /MediaBox [0 0 595 842] /Contents 7 0 R >>",
      contenido("Fulla 1"),
      "<< /Type /Page /Parent 5 0 R /MediaBox [0 0 595 842] /CropBox [0 0 500 700] /Contents 9 0 R >>",
      contenido("Fulla 2"),
      "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 420 595] /Contents 11 0 R >>",
      contenido("Fulla 3"),
  });
  Carpeta c;
  const QString host = c.escribir("h.pdf", formulario("Pagina", "/CropBox [0 0 300 300] /Rotate 180"));
  for (const bool antes : {false, true}) {
    // The host is loaded again for each order, so the pages added in the first round do not count
    // in the second.
    TLibPDF pdf(local(host));
    auto add = TLibPDF::CreateDesdeStream(std::string_view(anidado.constData(), size_t(anidado.size())));
    pdf.adjuntarPDF(*add, 2, antes);
    const QString out = c.ruta(antes ? "antes.pdf" : "despres.pdf");
    pdf.guardarArchivo(local(out));
    ASSERT_TRUE(qpdfCheck(out));
    const QStringList propias = {"595x842", "500x700", "420x595", "595x842", "500x700", "420x595"};
    const QStringList anfitrion = {"300x300", "300x300"};
    // pdfinfo reports the crop box as the page size, which makes the host's own pages 300x300. An
    // appended page showing that size would have picked up the crop box of the host's root.
    EXPECT_EQ(tamanosPagina(out), antes ? propias + anfitrion : anfitrion + propias) << antes;
    // Eight pages in all: two of the host and two copies of the three nested ones.
    const QString info = QString::fromUtf8(ejecutar("pdfinfo", {"-f", "1", "-l", "8", out}).salida);
    QStringList giros;
    const QRegularExpression re("Page\\s+\\d+ rot:\\s+(\\d+)");
    for (auto it = re.globalMatch(info); it.hasNext();) giros << it.next().captured(1);
    const QStringList propios = {"90", "90", "0", "90", "90", "0"};
    const QStringList delAnfitrion = {"180", "180"};
    EXPECT_EQ(giros, antes ? propios + delAnfitrion : delAnfitrion + propios) << antes;
    EXPECT_EQ(texto(out).count("Fulla"), 6);
  }
}
