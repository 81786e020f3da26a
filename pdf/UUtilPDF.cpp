/*
 * Converts strings, names and numbers to and from the text forms used in PDF syntax, and offers
 * bounded integer and bit helpers for numeric values. The functions keep no state between calls
 * and share only a constant byte table. Malformed string escapes and overlong padded fields throw
 * EPDF, whereas a malformed name escape is kept as literal text and out-of-range numbers are
 * clamped or written as zero.
 */
#include "pdf/UUtilPDF.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vorda::pdf {

// The width check must come first: the subtraction is unsigned and would wrap to a huge count.
// "42" at width 5 becomes "00042".
std::string rellenarCeros(std::string_view texto, size_t ancho) {
  if (texto.size() > ancho) throw EPDF("La cadena es mas ancha de lo permitido.");
  std::string r(ancho - texto.size(), '0');
  r.append(texto);
  return r;
}

namespace {

// Byte remapping of codificarCadenaPDF; 0 means "copied unchanged".
struct TablaCodificacion {
  unsigned char m[256] = {};
  TablaCodificacion() {
    const unsigned char pares[][2] = {
        {0x80, 0xA0}, {0x82, 0x91}, {0x83, 0x86}, {0x84, 0x8C}, {0x85, 0x83}, {0x86, 0x81},
        {0x87, 0x82}, {0x88, 0x1A}, {0x89, 0x8B}, {0x8B, 0x88}, {0x91, 0x8F}, {0x92, 0x90},
        {0x93, 0x8D}, {0x94, 0x8E}, {0x95, 0x80}, {0x96, 0x85}, {0x97, 0x84}, {0x98, 0x1F},
        {0x99, 0x92}, {0x9A, 0x9D}, {0x9B, 0x89}, {0xA0, 0x20}, {0xFF, 0x2D}};
    // Zero marks an unmapped byte, so no pair may map a byte to 0. decodificarCadenaPDF does not
    // reverse these pairs: 0x80 is written as 0xA0 and read back as 0xA0.
    for (auto& p : pares) m[p[0]] = p[1];
  }
};
const TablaCodificacion kTabla;

bool esOctal(unsigned char c) { return c >= '0' && c <= '7'; }

}  // namespace

std::string codificarCadenaPDF(std::string_view texto) {
  std::string r;
  r.reserve(texto.size() + 2);
  r.push_back('(');
  for (size_t i = 0; i < texto.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(texto[i]);
    switch (c) {
      case 0x08: r += "\\b"; break;
      case 0x09: r += "\\t"; break;
      // A Windows line break (CR LF) is one break, written as \r; a lone LF (the line break
      // of texts typed on this platform) survives as \n.
      case 0x0A:
        // The preceding CR has already produced \r, so its LF is dropped; decoding turns \r back
        // into CR LF.
        if (i == 0 || texto[i - 1] != '\r') r += "\\n";
        break;
      case 0x0C: r += "\\f"; break;
      case 0x0D: r += "\\r"; break;
      case '(': r += "\\("; break;
      case ')': r += "\\)"; break;
      case '\\': r += "\\\\"; break;
      default:
        r.push_back(static_cast<char>(kTabla.m[c] ? kTabla.m[c] : c));
    }
  }
  r.push_back(')');
  return r;
}

std::string decodificarCadenaPDF(std::string_view escrita) {
  // Text without both parentheses is returned unchanged rather than rejected.
  if (escrita.size() < 2 || escrita.front() != '(' || escrita.back() != ')') return std::string(escrita);
  const std::string_view in = escrita.substr(1, escrita.size() - 2);
  std::string r;
  r.reserve(in.size());
  try {
    for (size_t i = 0; i < in.size(); ++i) {
      const char c = in[i];
      if (c != '\\') {
        r.push_back(c);
        continue;
      }
      if (i + 1 >= in.size()) throw EPDF("Codigo de cadena PDF no reconocido: " + std::string(in));
      const unsigned char e = static_cast<unsigned char>(in[++i]);
      switch (e) {
        case '(': case ')': case '\\': r.push_back(static_cast<char>(e)); break;
        case 'r': r += "\r\n"; break;
        case 'n': r.push_back('\n'); break;
        case 't': r.push_back('\t'); break;
        case 'b': r.push_back('\b'); break;
        case 'f': r.push_back('\f'); break;
        // A backslash before a line break continues the string on the next line, so neither is
        // kept; CR LF counts as one break.
        case '\r':
          if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
          break;
        case '\n': break;
        default:
          if (esOctal(e)) {
            int v = e - '0';
            // Takes at most two more octal digits, so \101 gives 65 and a following digit is
            // ordinary text. \777 is 511, which the mask cuts to 255.
            for (int k = 0; k < 2 && i + 1 < in.size() && esOctal(static_cast<unsigned char>(in[i + 1])); ++k)
              v = v * 8 + (in[++i] - '0');
            r.push_back(static_cast<char>(v & 0xFF));
          } else {
            throw EPDF("Codigo de cadena PDF no reconocido: " + std::string(in));
          }
      }
    }
  } catch (const EPDF& e) {
    throw EPDF(std::string("Error decodificando cadena PDF. ") + e.what());
  }
  return r;
}

// No leading slash is added, and one inside the text becomes #2F. The unsigned loop variable keeps
// both hex indexes within 0 to 15.
std::string codificarNombrePDF(std::string_view texto) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  r.reserve(texto.size());
  for (unsigned char c : texto) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      r.push_back(static_cast<char>(c));
    } else {
      r.push_back('#');
      r.push_back(hex[c >> 4]);
      r.push_back(hex[c & 15]);
    }
  }
  return r;
}

std::string decodificarNombrePDF(std::string_view nombre) {
  auto val = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string r;
  r.reserve(nombre.size());
  for (size_t i = 0; i < nombre.size(); ++i) {
    // Both digits must lie inside the name and be valid hex; otherwise the # is copied as it
    // stands. "A#20B" gives "A B", while "A#2" stays the same.
    if (nombre[i] == '#' && i + 2 < nombre.size()) {
      const int a = val(nombre[i + 1]), b = val(nombre[i + 2]);
      if (a >= 0 && b >= 0) {
        r.push_back(static_cast<char>(a * 16 + b));
        i += 2;
        continue;
      }
    }
    r.push_back(nombre[i]);
  }
  return r;
}

// NaN gives 0 and large magnitudes stop at 2^62, because converting a double outside the integer
// range is undefined. Other values truncate toward zero: -2.9 gives -2.
int64_t enteroDe(double v) {
  if (!(v == v)) return 0;
  constexpr double kMax = 4611686018427387904.0;  // 2^62
  if (v >= kMax) return int64_t(1) << 62;
  if (v <= -kMax) return -(int64_t(1) << 62);
  return static_cast<int64_t>(v);
}

// Bits count from 1, so n = 3 gives 4. Zero and negative positions fall back to bit 1; above 63
// the mask is empty, so bitActivo reports false and cambiarBit changes nothing.
int64_t mascaraBit(int n) { return n <= 0 ? 1 : (n > 63 ? 0 : int64_t(1) << (n - 1)); }
bool bitActivo(int64_t valor, int n) { return (valor & mascaraBit(n)) != 0; }
int64_t cambiarBit(int64_t valor, int n, bool activo) {
  return activo ? (valor | mascaraBit(n)) : (valor & ~mascaraBit(n));
}

void anadirNumero(std::string& s, double v) {
  // Integral values in the ordinary range: the fast, exact path.
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    char b[24];
    // The limit of 1e15 keeps the cast in range, and going through an integer writes negative zero
    // as plain 0.
    auto [p, ec] = std::to_chars(b, b + sizeof b, static_cast<int64_t>(v));
    (void)ec;
    s.append(b, p);
    return;
  }
  if (!std::isfinite(v)) {
    s.push_back('0');
    return;
  }
  // Large enough for the biggest double in fixed form, which has 309 digits before the point.
  char b[400];
  // 15 significant digits; the general form switches to an exponent outside about
  // 1e-5 .. 1e15, which PDF syntax lacks, so those magnitudes are written fixed.
  auto [p, ec] = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 15);
  (void)ec;
  std::string_view t(b, p - b);
  if (t.find('e') == std::string_view::npos) {
    s.append(t);
    return;
  }
  // Round to 15 significant digits first, then print fixed. from_chars reads '.' whatever
  // the locale (strtod would stop at it under a comma-decimal LC_NUMERIC).
  double r = 0;
  std::from_chars(t.data(), t.data() + t.size(), r);
  if (std::fabs(r) < 1e-15) {
    s.push_back('0');
    return;
  }
  const int exponente = static_cast<int>(std::floor(std::log10(std::fabs(r))));
  // Leaves 15 significant digits after the leading zeros: 0.00001234 has exponent -5, so 19
  // decimals are printed and the trailing zeros trimmed. Large values need no decimals.
  const int decimales = exponente < 0 ? 14 - exponente : 0;
  auto [q, ec2] = std::to_chars(b, b + sizeof b, r, std::chars_format::fixed, decimales);
  (void)ec2;
  std::string f(b, q - b);
  // Trimming is limited to text with a point; without this test 1e20 would lose its integer zeros
  // and shrink to 1.
  if (f.find('.') != std::string::npos) {
    while (!f.empty() && f.back() == '0') f.pop_back();
    if (!f.empty() && f.back() == '.') f.pop_back();
  }
  if (f == "-0") f = "0";
  s.append(f);
}

std::string numeroATexto(double valor) {
  std::string s;
  anadirNumero(s, valor);
  return s;
}

}  // namespace vorda::pdf
