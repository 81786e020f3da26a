// bench_pdf gen OUT PAGES   writes a document of that many pages (text, a font, an image)
// bench_pdf run IN OUT REPS loads IN, appends it to itself, saves OUT; prints the best time
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pdf/ULibPDF.h"

using vorda::pdf::TLibPDF;

namespace {

// Builds the whole PDF in memory and writes it in one go. The object at index i of objs gets
// number i + 1, so the order of the push_back calls fixes every reference: 1 catalog, 2 page tree,
// 3 font, 4 image, then each page followed by its content. With n = 2 the pages are objects 5 and
// 7 and their contents 6 and 8.
int generar(const char* out, int n) {
  std::vector<std::string> objs;
  objs.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int i = 0; i < n; ++i) kids += std::to_string(5 + 2 * i) + " 0 R ";
  // Page size and resources sit on the page tree node, from which the pages inherit them; the page
  // objects below give neither.
  objs.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) +
                 " /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> /XObject << /Im0 4 0 R >> >> >>");
  objs.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  std::string img(64 * 64 * 3, '\x7f');
  objs.push_back("<< /Type /XObject /Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                 std::to_string(img.size()) + " >>\nstream\n" + img + "\nendstream");
  for (int i = 0; i < n; ++i) {
    std::string c = "q 64 0 0 64 40 40 cm /Im0 Do Q BT /F1 11 Tf 40 800 Td 14 TL\n";
    // The ' operator moves down by the leading of 14 and then shows the text, so the 40 lines run
    // from y = 786 to y = 240.
    for (int l = 0; l < 40; ++l) c += "(Pagina " + std::to_string(i + 1) + ", linia " + std::to_string(l + 1) + " del document de prova) '\n";
    c += "ET";
    objs.push_back("<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(6 + 2 * i) + " 0 R /Annots [] /Rotate 0 >>");
    objs.push_back("<< /Length " + std::to_string(c.size()) + " >>\nstream\n" + c + "\nendstream");
  }
  std::string s = "%PDF-1.4\n";
  std::vector<size_t> off;
  for (size_t i = 0; i < objs.size(); ++i) {
    // Taken before the object is appended: the cross-reference table must point at its first byte.
    off.push_back(s.size());
    s += std::to_string(i + 1) + " 0 obj\n" + objs[i] + "\nendobj\n";
  }
  const size_t x = s.size();
  s += "xref\n0 " + std::to_string(objs.size() + 1) + "\n0000000000 65535 f \n";
  char b[32];
  for (size_t o : off) {
    // An entry must be exactly 20 bytes: ten digits, the generation, the letter n, a blank and the
    // line end.
    std::snprintf(b, sizeof b, "%010zu 00000 n \n", o);
    s += b;
  }
  s += "trailer\n<< /Size " + std::to_string(objs.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(x) + "\n%%EOF\n";
  FILE* f = std::fopen(out, "wb");
  if (!f) return 1;
  std::fwrite(s.data(), 1, s.size(), f);
  std::fclose(f);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string(argv[1]) == "gen") return generar(argv[2], std::atoi(argv[3]));
    if (argc == 5 && std::string(argv[1]) == "run") {
      double mejor = 1e30;
      int paginas = 0;
      // A count of 0 still gives one run. Loading, appending and saving are timed; reading the
      // page count is not.
      for (int r = 0; r < std::max(1, std::atoi(argv[4])); ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        TLibPDF pdf(argv[2]);
        pdf.adjuntarPDF(pdf, 1, false);
        pdf.guardarArchivo(argv[3]);
        const auto t1 = std::chrono::steady_clock::now();
        mejor = std::min(mejor, std::chrono::duration<double, std::milli>(t1 - t0).count());
        paginas = pdf.numeroPaginas();
      }
      std::printf("%.1f %d\n", mejor, paginas);
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "us: bench_pdf gen SORTIDA PAGINES | bench_pdf run ENTRADA SORTIDA REPETICIONS\n");
  return 2;
}
