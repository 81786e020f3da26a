// libFuzzer target: the lexer over raw bytes, then the whole library (load, fill, append to
// itself, write, load again). Only crashes, leaks and undefined behaviour are faults; any
// message is a correct answer to a bad file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pdf/UALexPDF.h"
#include "pdf/ULibPDF.h"

using namespace vorda::pdf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  try {
    TALexPDF lx(in);
    lx.reiniciar(0);
    lx.longitudStream = static_cast<int64_t>(size % 97);
    for (int i = 0; i < 4096; ++i) lx.token();
  } catch (const std::exception&) {
  }
  try {
    auto pdf = TLibPDF::CreateDesdeStream(in);
    auto& campos = pdf->documento().campos;
    if (campos.cuenta() > 0) {
      pdf->valorCampo(campos.campo(0)->nombre, "a\r\nb\nc(\\)");
      pdf->fondoColor(campos.campo(campos.cuenta() - 1)->nombre, 0.5, 0.25, 1.0);
    }
    pdf->adjuntarPDF(*pdf, 1, (size & 1) != 0);
    const std::string out = pdf->generar();
    // What we write must be well-formed: it may fail to load again only for what it means
    // (a garbage field or page tree stays garbage), never for its syntax or its table.
    try {
      auto again = TLibPDF::CreateDesdeStream(out);
    } catch (const std::exception& e) {
      const std::string_view m = e.what();
      if (m.rfind("Error en desplazamiento", 0) == 0 || m.rfind("Fin de fichero", 0) == 0 ||
          m.find("longitud de stream") != std::string_view::npos)
        std::abort();
    }
  } catch (const std::exception&) {
  }
  return 0;
}
