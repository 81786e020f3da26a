// The lexer's tokens and error offsets, and the parser on well-formed, odd, truncated and
// hostile files.
#include <gtest/gtest.h>

#include <functional>

#include "PdfFixtures.h"
#include "pdf/UALexPDF.h"
#include "pdf/ULibPDF.h"

using namespace vorda::pdf;
using pdftest::construirPdf;

namespace {

// Tokens of the input, written one per entry as kind:text-or-value.
std::vector<std::string> tokens(std::string_view in, int64_t longitud = 0, bool comentarios = false) {
  // The lexer takes a string_view, so the bytes of the input must outlive it. Here they belong to
  // the caller and last for the whole call.
  TALexPDF lx(in);
  lx.reiniciar(0);
  lx.comentarios = comentarios;
  lx.longitudStream = longitud;
  std::vector<std::string> out;
  try {
    for (;;) {
      // The loop has no exit of its own: it ends when token() throws TEEof at the end of the
      // input, and what was gathered until then is returned. An error of another kind is not
      // caught here and fails the calling test. Each token is turned into text before the next
      // call, so nothing depends on the reference staying valid.
      TToken& t = lx.token();
      std::string s = std::to_string(static_cast<int>(t.tipo)) + ":";
      // Numbers are compared by value and not by spelling, so "5." gives 4:5 and "-.5" gives
      // 4:-0.5. A reference prints its object number and then valor, so "12 0 R" gives 20:12,0.
      if (t.tipo == TTipoToken::Numero) s += numeroATexto(t.valor);
      else if (t.tipo == TTipoToken::Referencia) s += numeroATexto(t.numeroObjeto) + "," + numeroATexto(t.valor);
      else if (t.tipo == TTipoToken::Stream) s += t.datos ? *t.datos : "?";
      else s += t.texto;
      out.push_back(s);
    }
  } catch (const TEEof&) {
  }
  return out;
}

// Reads tokens until one throws and returns the message. Nothing is returned after the loop, since
// only an exception leaves it.
std::string error(std::string_view in, int64_t longitud = 0) {
  TALexPDF lx(in);
  lx.guardarEstado(0);  // direct: the end of input is not taken as the end of a fold
  lx.longitudStream = longitud;
  try {
    for (;;) lx.token();
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Folds both outcomes into one string, "OK " plus the page count or the exception's message, so a
// test can compare either with a plain string search. The size is passed explicitly, so zero bytes
// and empty input reach the parser as they are.
std::string carga(const QByteArray& pdf) {
  try {
    auto l = TLibPDF::CreateDesdeStream(std::string_view(pdf.constData(), size_t(pdf.size())));
    return "OK " + std::to_string(l->numeroPaginas());
  } catch (const std::exception& e) {
    return e.what();
  }
}

using V = std::vector<std::string>;

}  // namespace

TEST(PdfLexer, Tokens) {
  // The figure before each colon is the integer value of TTipoToken, so renumbering that enum
  // breaks these expectations. Two numbers merge into a reference only when R follows: "12 0 obj"
  // stays as two numbers and a keyword, and a lone R is a token of its own. A second point starts
  // a new number, so "1.5.5" reads as 1.5 and 0.5.
  const std::pair<std::string, V> casos[] = {
      {"12 0 R", {"20:12,0"}},
      {"12 0 obj", {"4:12", "4:0", "14:obj"}},
      {"[1 2]", {"7:", "4:1", "4:2", "8:"}},
      {"<</A 1 0 R>>", {"9:", "6:A", "20:1,0", "10:"}},
      {"<41 4 2>", {"5:<41 4 2>"}},
      {"/ /A#20B/C", {"6:", "6:A#20B", "6:C"}},
      {"true false null obj endobj R xref trailer startxref n f endstream",
       {"2:true", "3:false", "13:null", "14:obj", "15:endobj", "16:R", "17:xref", "18:trailer", "19:startxref",
        "21:n", "21:f", "12:endstream"}},
      {"-5 +3 5. -.5 .25 - 1.5.5", {"4:-5", "4:3", "4:5", "4:-0.5", "4:0.25", "4:0", "4:1.5", "4:0.5"}},
      {"(a(b)c) (x\\)y) (z\\\\) (q)", {"5:(a(b)c)", "5:(x\\)y)", "5:(z\\\\)", "5:(q)"}},
      {"%c\n1 %%EOF", {"4:1"}},
      {"%%EOF\n/Parent", {"6:Parent"}},  // a skipped comment leaves nothing in the next token
      {"7", {"4:7"}},       // the last token of the input still comes out
      {"1 2", {"4:1", "4:2"}},
  };
  for (const auto& [in, esperado] : casos) EXPECT_EQ(tokens(in), esperado) << in;
  // With comments on they come out as tokens, and the line end that closes one is not part of its
  // text.
  EXPECT_EQ(tokens("%PDF-1.7\r\n%%EOF 5", 0, true), (V{"1:%PDF-1.7", "1:%%EOF", "4:5"}));
  // A right Length takes exactly that many bytes, whether "endstream" follows at once, as here, or
  // after a line end, as in the next case.
  EXPECT_EQ(tokens("<<>>stream\r\nabcdendstream", 4), (V{"9:", "10:", "11:abcd", "12:endstream"}));
  EXPECT_EQ(tokens("<<>>stream\nabcd\nendstream", 4), (V{"9:", "10:", "11:abcd", "12:endstream"}));
  EXPECT_EQ(tokens("<<>>stream\nendstream", 0), (V{"9:", "10:", "11:", "12:endstream"}));
  // A wrong Length: the data runs to "endstream".
  EXPECT_EQ(tokens("<<>>stream\nabcdef\nendstream", 3), (V{"9:", "10:", "11:abcdef", "12:endstream"}));
  // A Length beyond the end of the input also falls back to the search for "endstream", and the
  // CRLF before that word is left out of the data.
  EXPECT_EQ(tokens("<<>>stream\r\nabcdef\r\nendstream", 50), (V{"9:", "10:", "11:abcdef", "12:endstream"}));
}

TEST(PdfLexer, ErroresConDesplazamiento) {
  // The offset counts the bytes consumed, including the one that revealed the error. In "  foo "
  // the word ends at byte 5, but the space that closes it has been read too, so the message says
  // 6. An unclosed string reports the end of the file without an offset; in the last case the
  // escaped parenthesis does not close it.
  const std::pair<std::string, std::string> casos[] = {
      {">x", "Error en desplazamiento: 2. Fin de diccionario erróneo."},
      {"  foo ", "Error en desplazamiento: 6. Palabra no reconocida: foo"},
      {"1 )", "Error en desplazamiento: 3. Caracter no válido."},
      {"{", "Error en desplazamiento: 1. Caracter no válido."},
      {"<4%1>", "Error en desplazamiento: 3. Cadena hexadecimal no válida."},
      {"\x80", "Error en desplazamiento: 1. Caracter no válido."},
      {"stream\rX", "Error en desplazamiento: 8. Error en comienzo de stream."},
      {"stream x", "Error en desplazamiento: 7. Error en comienzo de stream."},
      {"(abc", "Fin de fichero alcanzado leyendo cadena PDF."},
      {"(abc\\)", "Fin de fichero alcanzado leyendo cadena PDF."},
  };
  for (const auto& [in, m] : casos) EXPECT_EQ(error(in), m) << in;
  // Offset 7 is where the data starts, just after "stream" and its line end. With no "endstream"
  // to fall back on, a Length that is too long is an error.
  EXPECT_EQ(error("stream\nabc", 10), "Error en desplazamiento: 7. No se han podido leer 10 bytes del Stream.");

  TALexPDF lx(std::string_view("startxref\n1234\n%%EOF\n"));
  EXPECT_EQ(lx.buscarStartxref(), 1234);
  TALexPDF sin(std::string_view("nada aqui\n%%EOF"));
  try {
    sin.buscarStartxref();
    FAIL();
  } catch (const EPDF& e) {
    EXPECT_NE(std::string(e.what()).find("Deberia estar el desplazamiento a la tabla de referencia final."),
              std::string::npos);
  }
}

TEST(PdfParser, MensajesDeCarga) {
  const QByteArray pagina = "<< /Type /Pages /Kids [] /Count 0 >>";
  const std::pair<QByteArray, std::string> casos[] = {
      {"1 0 obj", "No se encuentra la version del PDF."},
      {construirPdf({"<< /Type /Catalog >>"}, "", "%PDF-1.4"), "Error: No hay paginas en el documento."},
      {construirPdf({"<< /Type /Catalog /Pages 2 0 R >>", pagina}).replace("/Root 1 0 R", "/Root 1    "),
       "No se encuentra el objeto \"Root\"."},
      {construirPdf({"[1 2]"}), "El objeto \"Root\" no es un diccionario."},
      {construirPdf({"<< /Pages 2 0 R >>", pagina}).replace("2 0 obj", "3 0 obj"),
       "El numero de objeto indirecto no se corresponde con su referencia."},
      {construirPdf({"<< /Pages 2 0 R >>", pagina}).replace("2 0 obj", "2 1 obj"),
       "El numero de generacion de objeto indirecto no se corresponde con su referencia."},
      {construirPdf({"<< /Pages 2 0 R >>", pagina}).replace("2 0 obj", "2 0 job"), "Palabra no reconocida: job"},
      {construirPdf({"<< /Pages 2 0 R >>", "<< /A 1 >> junk"}), "Palabra no reconocida: junk"},
      {construirPdf({"<< /Pages 2 0 R >>", pagina}).replace("/Size 3", "       "),
       "No hay en el diccionario un numero con el nombre: Size"},
      {construirPdf({"<< /Pages 2 0 R >>", pagina}, "/Encrypt << /Filter /Standard >>"),
       "El PDF está cifrado y no se puede leer."},
  };
  // Most cases damage a good file with replacements of equal length, such as "2 0 obj" by "3 0
  // obj", so the offsets in the table still hold and the load reaches the intended check.
  for (const auto& [pdf, m] : casos) EXPECT_NE(carga(pdf).find(m), std::string::npos) << carga(pdf) << "\n" << m;

  // The trailer dictionary must not be a stream.
  QByteArray t = construirPdf({"<< /Pages 2 0 R >>", pagina});
  // The addition goes after the trailer dictionary, behind the table, so the position given by
  // startxref stays right.
  t.replace(">>\nstartxref", ">>\nstream\nendstream\nstartxref");
  EXPECT_NE(carga(t).find("El trailer debe tener un diccionario"), std::string::npos) << carga(t);
  // Modes other than 0 and 1.
  TSemPDF s;
  try {
    s.leerStream(std::string_view(t.constData(), size_t(t.size())), 2);
  } catch (const std::exception&) {
  }
  const QByteArray bueno = construirPdf({"<< /Pages 2 0 R >>", pagina});
  try {
    // The same parser object is used again after the call above, whatever its outcome. With a
    // well-formed file the mode is the only thing left to reject.
    s.leerStream(std::string_view(bueno.constData(), size_t(bueno.size())), 2);
    FAIL();
  } catch (const EPDF& e) {
    EXPECT_STREQ(e.what(), "Modo de obtencion de PDF no valido.");
  }
  // The same bytes load normally, which shows that the mode caused the error. Kids is empty, hence
  // zero pages.
  EXPECT_EQ(carga(bueno), "OK 0");
}

TEST(PdfParser, LongitudesIndirectasYReferencias) {
  const QByteArray pag = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
  // A Length object placed after its stream is read out of order.
  const QByteArray ok = construirPdf({"<< /Pages 2 0 R >>", pag, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>",
                                      "<< /Length 5 0 R >>\nstream\nBT ET\nendstream", "5",
                                      "<< /A 99 0 R /B [6 0 R] >>"});
  EXPECT_EQ(carga(ok), "OK 1");
  // A Length that is wrong is mended on write.
  QByteArray largo = ok;
  largo.replace("9 0 obj\n5\nendobj", "9 0 obj\n9\nendobj");
  // Nine bytes from the start of the data would run through "BT ET", the line end and "end", so
  // the Length cannot be right. Swapping one digit for another leaves the table's offsets valid.
  largo.replace("5 0 obj\n5\nendobj", "5 0 obj\n9\nendobj");
  EXPECT_EQ(carga(largo), "OK 1");
  const std::string reparado = TLibPDF::CreateDesdeStream(std::string_view(largo.constData(), size_t(largo.size())))->generar();
  // The written Length is the real count, 5, as a direct number in place of the reference to
  // object 5.
  EXPECT_NE(reparado.find("/Length\n5\n>>\nstream\nBT ET\nendstream"), std::string::npos) << reparado;
  auto l = TLibPDF::CreateDesdeStream(std::string_view(ok.constData(), size_t(ok.size())));
  const std::string escrito = l->generar();
  EXPECT_NE(escrito.find("stream\nBT ET\nendstream"), std::string::npos);
  EXPECT_NE(escrito.find("/A\nnull\n"), std::string::npos);  // a reference to nothing is null

  // A trailer reference to an object that is not in the table is written as null; mode 1
  // keeps the file's numbers, mode 0 numbers the objects 1, 2, ... in table order.
  QByteArray info = ok;
  info.replace("/Root 1 0 R", "/Root 1 0 R /Info 77 0 R");
  EXPECT_NE(TLibPDF::CreateDesdeStream(std::string_view(info.constData(), size_t(info.size())))->generar().find("/Info\nnull\n"),
            std::string::npos);
  QByteArray libre = ok;
  libre.replace("0000000015 00000 n", "0000000015 00000 f");  // object 1 freed
  TSemPDF sem;
  // The Root entry is still in the trailer, so the complaint is about its type and not about its
  // absence.
  EXPECT_NE(carga(libre).find("El objeto \"Root\" no es un diccionario."), std::string::npos) << carga(libre);
  auto guardado = sem.leerStream(std::string_view(info.constData(), size_t(info.size())), 1);
  // Six objects plus entry 0 make seven; the reference to object 77 adds no entry.
  EXPECT_EQ(guardado->tabla->cuenta(), 7u);
  EXPECT_EQ(guardado->tabla->entrada(1)->numero, 1);

  // A Length that refers to its own object, or a loop of them, fails with a message.
  const QByteArray propio = construirPdf({"<< /Pages 2 0 R >>", pag, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>",
                                          "<< /Length 4 0 R >>\nstream\nBT ET\nendstream"});
  // Object 4 needs its own Length before it can be read in full, so following the reference can
  // never finish.
  EXPECT_NE(carga(propio).find("Error obteniendo objeto de longitud de stream"), std::string::npos) << carga(propio);
  const QByteArray texto = construirPdf({"<< /Pages 2 0 R >>", pag, "<< /Type /Page /Parent 2 0 R >>",
                                         "<< /Length 5 0 R >>\nstream\nBT ET\nendstream", "(cinco)"});
  EXPECT_NE(carga(texto).find("La longitud del stream no es un numero."), std::string::npos) << carga(texto);
}

TEST(PdfParser, ArchivosHostilesFallanConMensaje) {
  const QByteArray pag = "<< /Type /Pages /Kids [] /Count 0 >>";
  std::vector<QByteArray> casos;
  // Arrays opened and never closed: the parser has to stop at a nesting limit, with the message
  // checked below, before recursion uses up the stack.
  casos.push_back(construirPdf({"<< /Pages 2 0 R >>", QByteArray(200000, '[')}));
  casos.push_back(construirPdf({"<< /Pages 2 0 R >>", QByteArray(100000, '<').replace(0, 0, "")}));
  QByteArray enorme = construirPdf({"<< /Pages 2 0 R >>", pag});
  // The section announces four thousand million entries where three follow, so the count must be
  // refused before it drives a reservation or a loop.
  enorme.replace("xref\n0 3", "xref\n0 4000000000");
  casos.push_back(enorme);
  QByteArray size = construirPdf({"<< /Pages 2 0 R >>", pag});
  size.replace("/Size 3", "/Size 9000000000000000");
  casos.push_back(size);
  QByteArray lejos = construirPdf({"<< /Pages 2 0 R >>", pag});
  // The offset of object 1 now points far beyond the end of the file.
  lejos.replace("0000000015 00000 n", "9999999999 00000 n");
  casos.push_back(lejos);
  QByteArray negativo = construirPdf({"<< /Pages 2 0 R >>", pag});
  negativo.replace("/Size 3", "/Size -3");
  casos.push_back(negativo);
  for (const auto& c : casos) {
    const std::string r = carga(c);
    EXPECT_FALSE(r.empty());
  }
  // This relies on the nested arrays having been pushed first.
  EXPECT_NE(carga(casos[0]).find("Demasiados niveles"), std::string::npos) << carga(casos[0]);
  EXPECT_NE(carga(enorme).find("Numero de entradas de la seccion no valido."), std::string::npos);
  EXPECT_EQ(carga(size), "OK 0");  // a huge Size reserves nothing unbounded

  // A Prev chain that comes back to itself ends.
  QByteArray bucle = construirPdf({"<< /Pages 2 0 R >>", pag});
  // Prev will point at the file's only table, the one just read. Taking the position before the
  // edit is fine, since the text is inserted in the trailer, after the table.
  const QByteArray sx = QByteArray::number(pdftest::ultimoStartxref(bucle));
  bucle.replace("/Root 1 0 R", "/Root 1 0 R /Prev " + sx);
  EXPECT_EQ(carga(bucle), "OK 0");

  // Every truncation of a real file fails with a message (or loads), never crashes.
  const QByteArray form = pdftest::formulario();
  int fallos = 0;
  // The cuts run from the empty file to one byte short of the whole.
  for (qsizetype n = 0; n < form.size(); ++n) {
    const std::string r = carga(form.left(n));
    EXPECT_FALSE(r.empty());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // result begins with "OK".
    if (r.rfind("OK", 0) != 0) ++fallos;
  }
  EXPECT_GT(fallos, form.size() / 2);
  // Bytes flipped one at a time across the file.
  for (qsizetype i = 0; i < form.size(); i += 3) {
    QByteArray m = form;
    // The mask is not zero, so the byte always changes, and each round starts from a fresh copy,
    // so only one byte is wrong at a time. A load and a message are both accepted.
    m[i] = char(m[i] ^ 0x5A);
    EXPECT_FALSE(carga(m).empty());
  }
}
