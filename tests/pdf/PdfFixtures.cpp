/*
 * Builds small PDF files as bytes and asks command-line tools what a finished file contains, so
 * tests can compare the library's output with an independent reading. The builders end in
 * construirPdf, which numbers objects by their place in the vector and computes the table offsets;
 * references inside the object texts must follow that order. The readers call ejecutar and parse
 * the text or JSON that comes back. A tool that cannot run yields empty output, which they turn
 * into an empty result or -1. Objects read from qpdf's JSON go back to PDF syntax through aPdf,
 * ready to be embedded in a new file.
 */
#include "PdfFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

#include <zlib.h>

namespace pdftest {

// The first object must be the catalog, because the trailer names 1 0 R as Root.
QByteArray construirPdf(const std::vector<QByteArray>& objetos, const QByteArray& trailerExtra,
                        const QByteArray& cabecera) {
  QByteArray out = cabecera + "\n%\xE2\xE3\xCF\xD3\n";
  std::vector<qsizetype> offs;
  for (size_t i = 0; i < objetos.size(); ++i) {
    // The offset is taken before the "N 0 obj" header is added, since a table entry has to point
    // at that header, counted from the first byte of the file.
    offs.push_back(out.size());
    out += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objetos[i] + "\nendobj\n";
  }
  const qsizetype x = out.size();
  // One entry more than there are objects: number 0 is the head of the free list.
  out += "xref\n0 " + QByteArray::number(qulonglong(objetos.size() + 1)) + "\n0000000000 65535 f \n";
  // An entry must be exactly 20 bytes (10 digits, blank, 5 digits, blank, letter, blank, line
  // break), because readers jump to an entry by multiplication.
  for (qsizetype o : offs) out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
  out += "trailer\n<< /Size " + QByteArray::number(qulonglong(objetos.size() + 1)) + " /Root 1 0 R " + trailerExtra +
         " >>\nstartxref\n" + QByteArray::number(x) + "\n%%EOF\n";
  return out;
}

QByteArray flujo(const QByteArray& dic, const QByteArray& datos) {
  // Length covers just the data; the line break before endstream stays outside the count.
  return "<< " + dic + " /Length " + QByteArray::number(datos.size()) + " >>\nstream\n" + datos + "\nendstream";
}

QByteArray contenido(const QByteArray& texto) {
  return flujo("", "BT /F1 20 Tf 30 100 Td (" + texto + ") Tj ET");
}

QByteArray formulario(const QByteArray& prefijo, const QByteArray& raizExtra) {
  // The numbers in the references are places in this list: the pages are 3 and 8, the fields 6 and
  // 7, the form 12. Inserting an object in the middle means renumbering those after it. raizExtra
  // goes into the page-tree root, so both pages inherit it.
  return construirPdf({
      "<< /Type /Catalog /Pages 2 0 R /AcroForm 12 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 8 0 R] /Count 2 /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> " +
          raizExtra + " >>",
      "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots [6 0 R 7 0 R] >>",
      contenido(prefijo + " uno"),
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /FT /Tx /T (Nombre) /Type /Annot /Subtype /Widget /Rect [72 600 300 620] /P 3 0 R /DA (/F1 12 Tf 0 g) >>",
      "<< /FT /Btn /T (Acepto) /Type /Annot /Subtype /Widget /Rect [72 560 92 580] /P 3 0 R /V /Off /AS /Off "
      "/AP << /N << /S 10 0 R /Off 11 0 R >> >> >>",
      "<< /Type /Page /Parent 2 0 R /Contents 9 0 R /MediaBox [0 0 300 400] >>",
      contenido(prefijo + " dos"),
      flujo("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 1 rg 0 0 20 20 re f"),
      flujo("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", ""),
      "<< /Fields [6 0 R 7 0 R] /DA (/F1 0 Tf 0 g) /DR << /Font << /F1 5 0 R >> >> >>",
  });
}

QByteArray documento(int n, const QByteArray& texto) {
  std::vector<QByteArray> objs;
  objs.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  QByteArray kids;
  // Three fixed objects come first, then a page and its content by turns: for n = 3 the pages are
  // 4, 6 and 8 and the contents 5, 7 and 9.
  for (int i = 0; i < n; ++i) kids += QByteArray::number(4 + 2 * i) + " 0 R ";
  objs.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(n) +
                 " /MediaBox [0 0 200 200] /Resources << /Font << /F1 3 0 R >> >> >>");
  objs.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int i = 0; i < n; ++i) {
    objs.push_back("<< /Type /Page /Parent 2 0 R /Contents " + QByteArray::number(5 + 2 * i) + " 0 R >>");
    objs.push_back(contenido(texto + " " + QByteArray::number(i + 1)));
  }
  return construirPdf(objs);
}

Resultado ejecutar(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  Resultado r;
  // Also false when the program could not be started. The result then keeps code -1 and empty
  // outputs.
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.salida = p.readAllStandardOutput();
  r.error = p.readAllStandardError();
  return r;
}

QString Carpeta::escribir(const QString& nombre, const QByteArray& datos) const {
  QFile f(ruta(nombre));
  f.open(QIODevice::WriteOnly);
  f.write(datos);
  return f.fileName();
}

QString Carpeta::qpdf(const QString& entrada, const QString& salida, const QStringList& opciones) const {
  QStringList args = opciones;
  args << entrada << ruta(salida);
  const Resultado r = ejecutar("qpdf", args);
  // qpdf ends with 3 when it wrote the file but had warnings. Other failures give an empty path,
  // which callers can test.
  if (r.codigo != 0 && r.codigo != 3) return QString();
  return ruta(salida);
}

std::string local(const QString& ruta) { return QFile::encodeName(ruta).toStdString(); }

QByteArray leer(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

bool qpdfCheck(const QString& ruta, QString* informe) {
  const Resultado r = ejecutar("qpdf", {"--check", ruta});
  if (informe) *informe = QString::fromUtf8(r.salida + r.error);
  return r.codigo == 0 && !r.error.contains("WARNING");
}

int paginas(const QString& ruta) {
  const Resultado r = ejecutar("pdfinfo", {ruta});
  const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(r.salida));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList tamanosPagina(const QString& ruta) {
  const int n = paginas(ruta);
  // pdfinfo prints numbered "Page N size" lines, the form matched below, when it is given a page
  // range.
  const Resultado r = ejecutar("pdfinfo", {"-f", "1", "-l", QString::number(n), ruta});
  QStringList out;
  const QRegularExpression re("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)");
  for (auto it = re.globalMatch(QString::fromUtf8(r.salida)); it.hasNext();) {
    const auto m = it.next();
    out << m.captured(1) + "x" + m.captured(2);
  }
  return out;
}

QString texto(const QString& ruta) {
  const Resultado r = ejecutar("pdftotext", {"-layout", ruta, "-"});
  QStringList pags = QString::fromUtf8(r.salida).split('\f');
  // pdftotext ends a page with a form feed, so the split leaves one empty piece too many. Just
  // that one is dropped: a blank second page still shows, as in "Pagina nueva|".
  if (!pags.isEmpty() && pags.last().trimmed().isEmpty()) pags.removeLast();
  for (auto& p : pags) p = p.simplified();
  return pags.join('|');
}

QStringList textoSinBlancos(const QString& ruta) {
  QStringList pags = QString::fromUtf8(ejecutar("pdftotext", {"-raw", ruta, "-"}).salida).split('\f');
  if (!pags.isEmpty() && pags.last().trimmed().isEmpty()) pags.removeLast();
  static const QRegularExpression blanco("\\s");
  for (QString& p : pags) p.remove(blanco);
  return pags;
}

QJsonObject camposJson(const QString& ruta) {
  const Resultado r = ejecutar("qpdf", {"--json", "--json-key=acroform", ruta});
  QJsonObject out;
  const auto campos = QJsonDocument::fromJson(r.salida).object().value("acroform").toObject().value("fields").toArray();
  for (const auto& c : campos) out.insert(c.toObject().value("fullname").toString(), c.toObject());
  return out;
}

namespace {
QByteArray aPdf(const QJsonValue& v) {
  if (v.isBool()) return v.toBool() ? "true" : "false";
  if (v.isNull()) return "null";
  if (v.isDouble()) return QByteArray::number(v.toDouble(), 'g', 15);
  if (v.isArray()) {
    QByteArray s = "[ ";
    for (const auto& e : v.toArray()) s += aPdf(e) + " ";
    return s + "]";
  }
  if (v.isObject()) {
    QByteArray s = "<< ";
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) s += it.key().toUtf8() + " " + aPdf(it.value()) + " ";
    return s + ">>";
  }
  const QString t = v.toString();
  // qpdf marks text strings with "u:". They become hexadecimal UTF-16, high byte first, after the
  // FE FF mark; a character beyond 16 bits goes out as its two surrogates.
  if (t.startsWith("u:")) {
    QByteArray be = "\xFE\xFF";
    for (QChar ch : t.mid(2)) be += char(ch.unicode() >> 8), be += char(ch.unicode() & 0xFF);
    return "<" + be.toHex() + ">";
  }
  if (t.startsWith("b:")) return "<" + t.mid(2).toLatin1() + ">";
  return t.toLatin1();  // names and references are written as they stand
}
}  // namespace

QByteArray objetoQpdf(const QString& ruta, const QString& objeto) {
  const Resultado r = ejecutar("qpdf", {"--json", "--json-key=qpdf", "--json-object=" + objeto, ruta});
  const auto qp = QJsonDocument::fromJson(r.salida).object().value("qpdf").toArray();
  // The "qpdf" value is an array whose second element maps object names to objects. As a single
  // object was requested, its first entry is the one wanted.
  if (qp.size() < 2) return {};
  const QJsonObject o = qp.at(1).toObject();
  if (o.isEmpty()) return {};
  return aPdf(o.begin().value().toObject().value("value"));
}

QStringList paginasQpdf(const QString& ruta, QStringList* contenidos) {
  const Resultado r = ejecutar("qpdf", {"--json", "--json-key=pages", ruta});
  QStringList out;
  for (const auto& p : QJsonDocument::fromJson(r.salida).object().value("pages").toArray()) {
    out << p.toObject().value("object").toString();
    if (contenidos) contenidos->append(p.toObject().value("contents").toArray().at(0).toString());
  }
  return out;
}

qint64 ultimoStartxref(const QByteArray& pdf) {
  const qsizetype i = pdf.lastIndexOf("startxref");
  if (i < 0) return -1;
  // 9 is the length of "startxref"; from "startxref\n1234\n%%EOF" the result is 1234.
  return pdf.mid(i + 9).trimmed().split('\n').first().trimmed().toLongLong();
}

// The Up predictor stores the difference from the byte above, modulo 256, after a filter byte 2.
// With two columns, rows 1 5 and 1 7 become 2 1 5 and 2 0 2. The row above the first counts as
// zeros, and a short last row is padded. columnas must be positive or the loop would not advance.
QByteArray comprimirPng(const QByteArray& datos, int columnas) {
  QByteArray filas;
  QByteArray previa(columnas, '\0');
  for (qsizetype p = 0; p < datos.size(); p += columnas) {
    const QByteArray fila = datos.mid(p, columnas).leftJustified(columnas, '\0');
    filas += char(2);
    for (int i = 0; i < columnas; ++i) filas += char(fila[i] - previa[i]);
    previa = fila;
  }
  // n goes in as the worst-case size and comes back from compress2 as the real one, so the buffer
  // must be cut to it.
  uLongf n = compressBound(uLong(filas.size()));
  QByteArray out(qsizetype(n), '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(filas.constData()),
            uLong(filas.size()), Z_DEFAULT_COMPRESSION);
  out.truncate(qsizetype(n));
  return out;
}

}  // namespace pdftest
