// TLibPDF: the one entry point of the PDF library for the rest of the program. It loads a
// PDF, fills and colours form fields, appends other PDFs and saves the result.
//
// Texts (field names and values) are 8-bit Windows-1252 bytes in std::string; file names
// are local 8-bit paths (QFile::encodeName). Every failure is an EPDF (std::runtime_error)
// whose what() is the message.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/UPDF.h"
#include "pdf/USemPDF.h"

namespace vorda::pdf {

class TLibPDF {
 public:
  // Loads the file (mode 0). A file that is no readable PDF throws.
  explicit TLibPDF(const std::string& archivo);
  // Loads a PDF held in memory; the bytes stay the caller's and are only read here.
  static std::unique_ptr<TLibPDF> CreateDesdeStream(std::string_view datos);
  ~TLibPDF();

  void cargarArchivo(const std::string& archivo, int modo);
  void cargarStream(std::string_view datos, int modo);
  // Writes a new file: a temporary file in the same folder, renamed over the old one.
  void guardarArchivo(const std::string& archivo);
  // The bytes guardarArchivo would write.
  std::string generar();
  void valorCampo(const std::string& campo, const std::string& valor);
  void fondoColor(const std::string& campo, double r, double g, double b);
  // `veces` copies of otro's pages go before (antes) or after this document's pages; their
  // fields take the suffix "_1", "_2", ... . otro is not changed.
  void adjuntarPDF(const TLibPDF& otro, int veces, bool antes);

  // The pages in reading order (the leaves of the page tree).
  std::vector<TDiccionario*> paginas() const;
  // The page's MediaBox, inherited from the tree when the page has none: x0, y0, x1, y1
  // (A4 when no box is found at all).
  std::array<double, 4> cajaPagina(const TDiccionario* pagina) const;
  // Adds content to a page without touching its own: `debajo` is drawn before it and
  // `encima` after it, each in its own saved graphics state. `fuentes` pairs a resource
  // name with one of the standard Type 1 fonts (Helvetica, Helvetica-Bold, ...), used with
  // WinAnsiEncoding, so the operators can show Windows-1252 text with them.
  void agregarContenido(TDiccionario* pagina, const std::string& debajo, const std::string& encima,
                        const std::vector<std::pair<std::string, std::string>>& fuentes);

  TPDF& documento() { return *pdf_; }
  const TPDF& documento() const { return *pdf_; }
  int numeroPaginas() const { return pdf_->numeroPaginas(); }

 private:
  TLibPDF() = default;
  std::unique_ptr<TPDF> pdf_;
};

}  // namespace vorda::pdf
