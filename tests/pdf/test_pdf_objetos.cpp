// Exact bytes of objects and sections, the text and number routines, the hash tables and
// the cross-reference table.
#include <gtest/gtest.h>

#include <functional>

#include "pdf/HashTables.h"
#include "pdf/UObjetoPDF.h"
#include "pdf/UTablaRefCru.h"

using namespace vorda::pdf;

namespace {

// Checks the PDF object classes by comparing what they write, byte for byte, with expected text,
// then covers the string, name, bit and number routines, the hash tables and the cross-reference
// table. Every object is turned into text by the first helper, and every expected failure into its
// message by the second, so most checks are plain string comparisons. The table tests build
// entries, renumber them and then write them, in that order, because references print the number
// their entry has at the time of writing.
std::string escrito(const TObjetoPDF& o) {
  std::string s;
  o.escribir(s);
  return s;
}

// Runs the callable and returns the text of what it throws. The fixed text returned when nothing
// is thrown makes a missing exception fail the comparison with a readable difference, so one
// EXPECT_EQ checks both that it throws and what it says.
std::string mensaje(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(sin error)";
}

}  // namespace

TEST(PdfObjetos, EscribenSusBytesExactos) {
  auto catalogo = std::make_unique<TDiccionario>();
  catalogo->asignar("Type", std::make_unique<TNombre>("Catalog"));
  auto vec = std::make_unique<TVector>();
  vec->elementos.agregar(std::make_unique<TNumero>(1));
  vec->elementos.agregar(std::make_unique<TNombre>("A#20B"));
  vec->elementos.agregar(std::make_unique<TCadena>("(s)"));
  vec->elementos.agregar(std::make_unique<TCadena>("<41 42>"));
  auto vacio = std::make_unique<TFlujo>(std::make_unique<TDiccionario>(), std::string());
  vacio->diccionario->asignar("Length", std::make_unique<TNumero>(0));
  // The length is passed explicitly, so the stream holds exactly five bytes with the line feed
  // among them. Its dictionary stays empty, and the expected text shows that writing a stream adds
  // no Length of its own.
  auto datos = std::make_unique<TFlujo>(std::make_unique<TDiccionario>(), std::string("ab\ncd", 5));

  const std::pair<const TObjetoPDF*, std::string> casos[] = {
      {new TNombre("Type"), "/Type\n"},
      {new TNumero(612), "612\n"},
      {new TNumero(-1.25), "-1.25\n"},
      {new TCadena("(a\\)b)"), "(a\\)b)\n"},
      {new TBooleano(true), "true\n"},
      {new TBooleano(false), "false\n"},
      {new TNull(), "null\n"},
      {new TDiccionario(), "<<\n>>\n"},
      {new TVector(), "[\n]\n"},
      {catalogo.get(), "<<\n/Type\n/Catalog\n>>\n"},
      {vec.get(), "[\n1\n/A#20B\n(s)\n<41 42>\n]\n"},
      {vacio.get(), "<<\n/Length\n0\n>>\nstream\n\nendstream\n"},
      {datos.get(), "<<\n>>\nstream\nab\ncd\nendstream\n"},
  };
  for (const auto& [o, esperado] : casos) EXPECT_EQ(escrito(*o), esperado);
  // The first nine rows were made with new and belong to the array, while the last four only
  // borrow from the unique_ptrs above. A new row made with new must go before the borrowed ones,
  // and the 9 must grow with it, or it leaks or something is freed twice.
  for (size_t i = 0; i < 9; ++i) delete casos[i].first;
}

TEST(PdfObjetos, DiccionarioAsignarQuitarEliminar) {
  TDiccionario d;
  d.asignar("A", std::make_unique<TNumero>(1));
  d.asignar("B", std::make_unique<TNumero>(2));
  d.asignar("A", std::make_unique<TNombre>("X"));  // keeps its place
  EXPECT_EQ(escrito(d), "<<\n/A\n/X\n/B\n2\n>>\n");
  EXPECT_TRUE(d.esNombre("A", "X"));
  EXPECT_FALSE(d.esNombre("B", "X"));
  EXPECT_EQ(d.obtenerNumero("B"), 2);
  // A holds a name and Z is absent, yet both give the same message: a value of another type counts
  // as no number at all.
  EXPECT_EQ(mensaje([&] { d.obtenerNumero("A"); }), "No hay en el diccionario un numero con el nombre: A");
  EXPECT_EQ(mensaje([&] { d.obtenerNumero("Z"); }), "No hay en el diccionario un numero con el nombre: Z");
  PObjeto b = d.quitar("B");  // the value survives, now the caller's
  ASSERT_TRUE(b);
  EXPECT_EQ(escrito(*b), "2\n");
  d.eliminar("A");
  d.eliminar("nada");
  EXPECT_EQ(escrito(d), "<<\n>>\n");
  // Keys are matched as names only, exactly and case-sensitively.
  d.agregarPar(std::make_unique<TCadena>("(K)"), std::make_unique<TNumero>(1));
  d.asignar("k", std::make_unique<TNumero>(2));
  EXPECT_FALSE(d.existe("K"));
  EXPECT_EQ(d.obtenerNumero("k"), 2);
}

TEST(PdfObjetos, VectoresYClonado) {
  TVector v;
  v.elementos.agregar(std::make_unique<TCadena>("(B)"));
  v.elementos.agregar(std::make_unique<TCadena>("(A)"));
  v.elementos.agregar(std::make_unique<TCadena>("(B)"));
  // The search takes the decoded text, without the parentheses the elements are written with. B
  // stands at positions 0 and 2 and the answer is 2, so a duplicate resolves to the later element.
  EXPECT_EQ(v.indiceCadena("B"), 2);  // the last one
  EXPECT_EQ(v.indiceCadena("A"), 1);
  EXPECT_EQ(v.indiceCadena("C"), -1);
  TVector otro;
  otro.elementos.agregar(std::make_unique<TNumero>(7));
  // The elements are moved and not copied, which leaves the source empty and ready to be filled
  // again for the append below.
  v.anteponerVector(otro);
  EXPECT_EQ(otro.elementos.cuenta(), 0u);
  otro.elementos.agregar(std::make_unique<TNumero>(8));
  v.agregarVector(otro);
  EXPECT_EQ(escrito(v), "[\n7\n(B)\n(A)\n(B)\n8\n]\n");

  TTablaRefCru t;
  auto f = std::make_unique<TFlujo>(std::make_unique<TDiccionario>(), std::string("xyz"));
  f->diccionario->asignar("Length", std::make_unique<TNumero>(3));
  PObjeto copia = f->clonar(t);
  // Both the data and the dictionary of the source change after cloning. The copy still writes xyz
  // and 3, so neither part is shared between the two.
  f->datos[0] = 'Q';
  f->diccionario->asignar("Length", std::make_unique<TNumero>(9));
  EXPECT_EQ(escrito(*copia), "<<\n/Length\n3\n>>\nstream\nxyz\nendstream\n");
}

// Parentheses and backslashes gain a backslash, and control characters become their letter
// escapes. The literal with 0xA0 is split in two because a hexadecimal escape in C++ takes every
// hexadecimal digit that follows, so the b would otherwise join it.
TEST(PdfTexto, CodificarCadena) {
  const std::pair<std::string, std::string> casos[] = {
      {"abc", "(abc)"},
      {"a(b)c\\", "(a\\(b\\)c\\\\)"},
      {"\b\t\f", "(\\b\\t\\f)"},
      {"l1\r\nl2", "(l1\\rl2)"},        // a Windows line break is one \r
      {"l1\rl2", "(l1\\rl2)"},
      {"l1\nl2", "(l1\\nl2)"},          // a lone LF survives
      {"\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8B", "(\xA0\x91\x86\x8C\x83\x81\x82\x1A\x8B\x88)"},
      {"\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B", "(\x8F\x90\x8D\x8E\x80\x85\x84\x1F\x92\x9D\x89)"},
      {"\x8A\x8C\x8E\x9C\x9E\x9F", "(\x8A\x8C\x8E\x9C\x9E\x9F)"},  // not in the table
      {"a\xA0" "b\xFF", "(a b-)"},
      {"Sol\xB7licitud \xE0", "(Sol\xB7licitud \xE0)"},
      {"", "()"},
  };
  for (const auto& [in, out] : casos) EXPECT_EQ(codificarCadenaPDF(in), out) << in;
}

// Mostly the inverse of the encoder, except that an escaped \r opens into the pair \r\n. A lone CR
// therefore comes back as two characters, which is why the round trip at the end tries only CRLF
// and LF. In the octal rows \061 is 49, the digit 1, and the 3 after it is plain text.
TEST(PdfTexto, DecodificarCadena) {
  const std::pair<std::string, std::string> casos[] = {
      {"(abc)", "abc"},
      {"(a\\(b\\)\\\\)", "a(b)\\"},
      {"(l1\\rl2)", "l1\r\nl2"},
      {"(l1\\nl2)", "l1\nl2"},
      {"(\\t\\b\\f)", "\t\b\f"},
      {"(\\101)", "A"},
      {"(\\1011)", "A1"},          // three digits at most, the fourth is plain
      {"(\\7)", "\x07"},
      {"(\\0613)", "13"},
      {"(a\\\r\nb)", "ab"},        // line continuations
      {"(a\\\nb)", "ab"},
      {"(a\\\rb)", "ab"},
      {"<414243>", "<414243>"},    // hexadecimal strings come back as written
      {"sin", "sin"},
  };
  for (const auto& [in, out] : casos) EXPECT_EQ(decodificarCadenaPDF(in), out) << in;
  EXPECT_EQ(mensaje([] { decodificarCadenaPDF("(a\\qb)"); }),
            "Error decodificando cadena PDF. Codigo de cadena PDF no reconocido: a\\qb");
  // Once the outer parentheses are taken off, the backslash is the last character and has nothing
  // to escape. That is an error too, and the message quotes the text without its parentheses.
  EXPECT_EQ(mensaje([] { decodificarCadenaPDF("(a\\)"); }),
            "Error decodificando cadena PDF. Codigo de cadena PDF no reconocido: a\\");
  // Windows and platform line breaks both travel through a document.
  for (std::string t : {"x\r\ny", "x\ny", "(p)\\"}) EXPECT_EQ(decodificarCadenaPDF(codificarCadenaPDF(t)), t);
}

TEST(PdfTexto, CodificarNombreYBits) {
  const std::pair<std::string, std::string> casos[] = {
      {"Abc09xyz", "Abc09xyz"}, {"a b", "a#20b"}, {"S\xED", "S#ED"}, {"\t", "#09"}, {"#/", "#23#2F"}, {"", ""}};
  for (const auto& [in, out] : casos) {
    EXPECT_EQ(codificarNombrePDF(in), out);
    EXPECT_EQ(decodificarNombrePDF(out), in);
  }
  // Bits are numbered from 1, so the mask of bit n is 2 to the power n-1: bit 17 gives 65536, and
  // 4096 is bit 13. Position 0 gives the same mask as position 1.
  EXPECT_EQ(mascaraBit(0), 1);
  EXPECT_EQ(mascaraBit(1), 1);
  EXPECT_EQ(mascaraBit(17), 65536);
  EXPECT_TRUE(bitActivo(4096, 13));
  EXPECT_FALSE(bitActivo(4096, 12));
  EXPECT_EQ(cambiarBit(0, 22, true), 1 << 21);
  EXPECT_EQ(cambiarBit((1 << 21) | 3, 22, false), 3);
  EXPECT_EQ(cambiarBit(3, 22, false), 3);
}

// Numbers keep fifteen significant digits and lose trailing zeros: 123456789.123456789 has nine
// digits before the point, so six remain after it. An exponent is not written even for 1.5e16, a
// value as small as 1e-20 becomes 0, and negative zero loses its sign.
TEST(PdfTexto, NumeroATexto) {
  const std::pair<double, std::string> casos[] = {
      {612, "612"}, {0, "0"}, {-0.0, "0"}, {0.5, "0.5"}, {-1.25, "-1.25"}, {1.0 / 3, "0.333333333333333"},
      {0.1 + 0.2, "0.3"}, {-7, "-7"}, {100, "100"}, {595.276, "595.276"}, {123456789.123456789, "123456789.123457"},
      {0.000001, "0.000001"}, {1e15, "1000000000000000"}, {1.5e16, "15000000000000000"}, {1e-20, "0"},
      {2147483648.0, "2147483648"},
  };
  for (const auto& [v, t] : casos) EXPECT_EQ(numeroATexto(v), t) << v;
}

TEST(PdfTexto, RellenarCeros) {
  EXPECT_EQ(rellenarCeros("12", 5), "00012");
  // Ten digits exactly fill a width of ten. One character too many throws instead of being cut,
  // which keeps the fixed-width columns of the cross-reference table from shifting.
  EXPECT_EQ(rellenarCeros(int64_t(1234567890), 10), "1234567890");
  EXPECT_EQ(mensaje([] { rellenarCeros("123456", 5); }), "La cadena es mas ancha de lo permitido.");
}

TEST(PdfHash, TablaEntera) {
  THashTable t;
  EXPECT_EQ(t.Hash(0), 0);
  EXPECT_EQ(mensaje([&] { t.Hash(-1); }), "Keys must be positive");
  // Only the addresses of these integers matter, as distinct pointers to store and compare; their
  // values are not read.
  int valores[300];
  // The keys run up to 1421, well past the 256 slots, so the lookups after the doubling also show
  // that each key was placed anew for the larger size.
  for (int i = 0; i < 204; ++i) t.Insert(i * 7, &valores[i]);
  EXPECT_EQ(t.Size(), 256);
  t.Insert(5000, &valores[204]);  // the 205th doubles the table first
  EXPECT_EQ(t.Size(), 512);
  for (int i = 0; i < 204; ++i) ASSERT_EQ(t.Get(i * 7), &valores[i]);
  EXPECT_EQ(t.Get(5000), &valores[204]);
  EXPECT_EQ(t.Get(3), nullptr);
  // Asking for less than the present 512 slots is refused and leaves the table as it was, while
  // asking for the same size is accepted and keeps the 205 entries.
  EXPECT_EQ(mensaje([&] { t.SetCapacity(256); }), "Invalid capacity");
  EXPECT_EQ(t.Size(), 512);
  t.SetCapacity(512);
  EXPECT_EQ(t.Count(), 205);
  EXPECT_EQ(mensaje([&] { t.SetCapacity(0x4000000); }), "Invalid capacity");

  // A removed slot keeps probing alive for the keys stored beyond it.
  THashTable u;
  int a, b;
  u.Insert(0, &a);
  u.Insert(0 + 256 * 0, &b);  // same slot: goes to the next one
  EXPECT_EQ(u.Remove(0), &a);
  EXPECT_EQ(u.Count(), 1);
  EXPECT_EQ(u.Get(0), &b);
  // Put on a key that is present replaces its value, unlike Insert, which added a second entry
  // under key 0 above. The walk below therefore meets one value. The walk ends at the first null
  // pointer it is given.
  u.Put(0, &a);
  EXPECT_EQ(u.Get(0), &a);
  int n = 0;
  for (void* v = u.First(); v; v = u.Next()) ++n;
  EXPECT_EQ(n, 1);
}

TEST(PdfHash, TablaDeTextos) {
  // Two texts with one hash: 'B'*131+1 == 'A'*131+132.
  const std::string x("B\x01", 2), y("A\x84", 2);
  // Both sides come to 8647: 66*131+1 and 65*131+132. This holds only if the byte 0x84 counts as
  // 132 and not as a negative char.
  ASSERT_EQ(TStringTable::HashString(x), TStringTable::HashString(y));
  TStringTable t;
  int a, b, c;
  t.Add(x, &a);
  t.Add(y, &b);
  EXPECT_EQ(t.GetValue(x), &a);
  EXPECT_EQ(t.GetValue(y), &b);
  EXPECT_EQ(t.GetValue("zz"), nullptr);
  t.Add(x, &c);  // a second node of an equal text; the first met wins
  EXPECT_EQ(t.GetValue(x), &a);
  THashObj h;
  h.reservar(1000);
  EXPECT_EQ(h.tabla().Size(), 1000);
  // Five times the reserved number of entries go in, so the table has to grow. The pointer is an
  // integer's address in disguise and may only be compared, not followed.
  for (int i = 0; i < 5000; ++i) h.agregar("k" + std::to_string(i), reinterpret_cast<TObjetoPDF*>(&a));
  EXPECT_NE(h.obtener("k4999"), nullptr);
  EXPECT_EQ(h.obtener("k5000"), nullptr);
}

TEST(PdfTabla, SeccionesEscritas) {
  TTablaRefCru t;
  EXPECT_EQ(escrito(t), "xref\n0 1\n0000000000 65535 f \n");
  EXPECT_EQ(t.buscar(7, 0), t.entrada(0));  // absent: the free head, before renumbering
  t.agregar(std::make_unique<TReferencia>(15, 4, 0, 'n'));
  t.agregar(std::make_unique<TReferencia>(99, 4, 0, 'n'));  // same key: the first stays
  t.agregar(std::make_unique<TReferencia>(30, 9, 0, 'f'));  // free: not taken
  t.agregar(std::make_unique<TReferencia>(40, 50000, 0, 'n'));
  ASSERT_EQ(t.cuenta(), 3u);
  EXPECT_EQ(t.buscar(4, 0)->desplazamiento, 15);
  // 64-bit keys: 50000 * 100000 does not wrap onto another object.
  EXPECT_EQ(t.buscar(50000, 0)->desplazamiento, 40);
  // The key is the object number times 100000 plus the generation, as text. For object 50000 that
  // is above the 32-bit range.
  EXPECT_EQ(TReferencia::claveDe(50000, 0), "5000000000");

  auto dic = std::make_unique<TDiccionario>();
  dic->asignar("Next", std::make_unique<TRef>(t.buscar(50000, 0)));
  t.buscar(4, 0)->asignarObjeto(std::move(dic));
  t.buscar(50000, 0)->asignarObjeto(std::make_unique<TNumero>(5));
  t.renumerar(1);
  EXPECT_EQ(t.buscar(7, 0), nullptr);
  // Offsets count from the start of the string being appended to, so the four bytes of HEAD put
  // the first object at 4. That object takes 33 bytes, which puts the second at 37. The objects
  // must be written before the table, since writing them is what fills in the offsets.
  std::string s = "HEAD";
  t.escribirObjetos(s);
  EXPECT_EQ(s, "HEAD1 0 obj\n<<\n/Next\n2 0 R\n>>\nendobj\n2 0 obj\n5\nendobj\n");
  EXPECT_EQ(escrito(t),
            "xref\n0 3\n0000000000 65535 f \n0000000004 00000 n \n0000000037 00000 n \n");

  TTrailer tr(std::make_unique<TDiccionario>());
  tr.diccionario->asignar("Size", std::make_unique<TNumero>(3));
  tr.startxref = 1234;
  EXPECT_EQ(escrito(tr), "trailer\n<<\n/Size\n3\n>>\nstartxref\n1234\n%%EOF\n");
  EXPECT_EQ(mensaje([] { std::string x; TRefNoEn(1, 0).escribir(x); }), "Error: imprimiendo una referencia no enlazada.");
  // The offset has eleven digits and its column ten, so writing the entry fails instead of
  // producing a misaligned row.
  TReferencia ancha(12345678901, 1, 0, 'n');
  EXPECT_EQ(mensaje([&] { std::string x; ancha.escribir(x); }), "La cadena es mas ancha de lo permitido.");
}

TEST(PdfTabla, ClonarYTomarEntradas) {
  TTablaRefCru grande;
  for (int i = 1; i < 10; ++i) grande.agregar(std::make_unique<TReferencia>(0, i, 0, 'n'));
  grande.renumerar(1);
  TTablaRefCru otra;
  for (int i = 1; i < 5; ++i) otra.agregar(std::make_unique<TReferencia>(0, i, 0, 'n'));
  otra.renumerar(1);
  // Object 1 refers to 4, and to an object that does not exist (a dangling reference).
  auto d = std::make_unique<TDiccionario>();
  d->asignar("A", std::make_unique<TRef>(otra.buscar(4, 0)));
  // Entry 0 is the free head, which is what a search for an absent object returned before
  // renumbering. A reference to it stands for one with no target.
  d->asignar("B", std::make_unique<TRef>(otra.entrada(0)));
  otra.buscar(1, 0)->asignarObjeto(std::move(d));

  auto copia = otra.clonarTabla();
  ASSERT_EQ(copia->cuenta(), 5u);
  const TDiccionario* cd = como<TDiccionario>(copia->buscar(1, 0)->objeto.get());
  ASSERT_TRUE(cd);
  EXPECT_EQ(como<TRef>(cd->obtener("A"))->entrada, copia->buscar(4, 0));  // linked into the copy
  EXPECT_TRUE(como<TNull>(cd->obtener("B")));  // dangling: a null, never a crash

  // The head of the copy is not taken, so 10 entries and 4 more make 14. The newcomers get the
  // numbers 10 to 13: object 1 becomes 10, and its reference to object 4 prints as 13 because it
  // follows the entry and not the old number.
  grande.tomarEntradas(*copia);
  EXPECT_EQ(grande.cuenta(), 14u);
  for (size_t i = 10; i < 14; ++i) EXPECT_EQ(grande.entrada(i)->numero, static_cast<int64_t>(i));
  EXPECT_EQ(escrito(grande).substr(0, 10), "xref\n0 14\n");
  const TDiccionario* movido = como<TDiccionario>(grande.buscar(10, 0)->objeto.get());
  EXPECT_EQ(escrito(*movido), "<<\n/A\n13 0 R\n/B\nnull\n>>\n");
}
