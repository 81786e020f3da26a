// Runs the PDF library on files, for tests, benchmarks and by hand.
//   pdftool test FILE                         load the file; prints its page count
//   pdftool append OUT BASE ADD... [--before] [--times N]
//   pdftool fill IN OUT NAME=VALUE...          set field values (bytes as given)
//   pdftool color IN OUT NAME R G B            field background
//   pdftool fields FILE                        one line per field: name, kind, type
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pdf/ULibPDF.h"

using vorda::pdf::TLibPDF;

namespace {

int uso() {
  std::fprintf(stderr,
               "us: pdftool test FITXER\n"
               "    pdftool append SORTIDA BASE AFEGIT... [--before] [--times N]\n"
               "    pdftool fill ENTRADA SORTIDA NOM=VALOR...\n"
               "    pdftool color ENTRADA SORTIDA NOM R G B\n"
               "    pdftool fields FITXER\n");
  return 2;
}

int executar(int argc, char** argv) {
  const std::string ordre = argv[1];
  if (ordre == "test" && argc == 3) {
    TLibPDF pdf(argv[2]);
    std::printf("OK %d\n", pdf.numeroPaginas());
    return 0;
  }
  if (ordre == "append" && argc >= 5) {
    bool antes = false;
    int veces = 1;
    std::vector<std::string> afegits;
    for (int i = 4; i < argc; ++i) {
      if (std::strcmp(argv[i], "--before") == 0) antes = true;
      else if (std::strcmp(argv[i], "--times") == 0 && i + 1 < argc) veces = std::atoi(argv[++i]);
      else afegits.emplace_back(argv[i]);
    }
    TLibPDF base(argv[3]);
    for (const auto& a : afegits) {
      TLibPDF otro(a);
      base.adjuntarPDF(otro, veces, antes);
    }
    base.guardarArchivo(argv[2]);
    std::printf("OK %d\n", base.numeroPaginas());
    return 0;
  }
  if (ordre == "fill" && argc >= 4) {
    TLibPDF pdf(argv[2]);
    for (int i = 4; i < argc; ++i) {
      const char* eq = std::strchr(argv[i], '=');
      if (!eq) return uso();
      pdf.valorCampo(std::string(argv[i], static_cast<size_t>(eq - argv[i])), eq + 1);
    }
    pdf.guardarArchivo(argv[3]);
    return 0;
  }
  if (ordre == "color" && argc == 8) {
    TLibPDF pdf(argv[2]);
    pdf.fondoColor(argv[4], std::atof(argv[5]), std::atof(argv[6]), std::atof(argv[7]));
    pdf.guardarArchivo(argv[3]);
    return 0;
  }
  if (ordre == "fields" && argc == 3) {
    TLibPDF pdf(argv[2]);
    const auto& campos = pdf.documento().campos;
    for (size_t i = 0; i < campos.cuenta(); ++i)
      std::printf("%s\t%s\t%s\n", campos.campo(i)->nombre.c_str(), campos.campo(i)->clase.c_str(),
                  campos.campo(i)->tipo.c_str());
    return 0;
  }
  return uso();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return uso();
  try {
    return executar(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
