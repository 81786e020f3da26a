// Text and number routines of the PDF library, and its exception classes.
// All text here is 8-bit (Windows-1252 for user text); std::string holds bytes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorda::pdf {

// Every failure of the library; what() is the message for the user.
class EPDF : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// End of input met by the lexer.
class TEEof : public EPDF {
 public:
  using EPDF::EPDF;
};

// Failures of the hash tables (messages in English).
class EHashTableError : public EPDF {
 public:
  using EPDF::EPDF;
};

// text preceded by as many "0" as make it `ancho` characters long.
std::string rellenarCeros(std::string_view texto, size_t ancho);
inline std::string rellenarCeros(int64_t n, size_t ancho) { return rellenarCeros(std::to_string(n), ancho); }
inline void escribirCadena(std::string_view texto, std::string& flujo) { flujo.append(texto); }

// Literal string "(...)" with the escapes and the Windows-1252 to PDFDocEncoding remapping.
std::string codificarCadenaPDF(std::string_view texto);
// Reverse escaping of a literal string; a hexadecimal string comes back unchanged.
std::string decodificarCadenaPDF(std::string_view escrita);
// Name body: letters and digits stay, every other byte becomes #XX.
std::string codificarNombrePDF(std::string_view texto);
// #XX sequences of a name body turned back into bytes (for comparing names).
std::string decodificarNombrePDF(std::string_view nombre);

// Integer part of a float read from a file, clamped so that hostile values stay defined.
int64_t enteroDe(double v);

int64_t mascaraBit(int n);
bool bitActivo(int64_t valor, int n);
int64_t cambiarBit(int64_t valor, int n, bool activo);

// Shortest decimal text (at most 15 significant digits, "." separator, never an exponent).
std::string numeroATexto(double valor);
// Appends numeroATexto(valor) to s (the writer's hot path).
void anadirNumero(std::string& s, double valor);

}  // namespace vorda::pdf
