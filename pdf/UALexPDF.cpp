/*
 * Turns PDF bytes into tokens, one byte of lookahead at a time. siguienteToken does the scanning,
 * and actual_ with pendiente_ carries the byte that ended one token over to the next. In normal
 * use token() goes through a queue of up to three tokens, so that two numbers and an R come out as
 * one reference; between guardarEstado and restaurarEstado it reads singly and leaves that queue
 * alone. Both ways return the same propio_ object, which the next call overwrites. The caller must
 * set longitudStream before asking for a token that may be a stream.
 */
#include "pdf/UALexPDF.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vorda::pdf {

namespace {

// Whitespace and delimiter classes of PDF syntax.
struct Clases {
  bool blanco[256] = {};
  bool delim[256] = {};
  Clases() {
    for (unsigned char c : {0x00, 0x09, 0x0A, 0x0C, 0x0D, 0x20}) blanco[c] = true;
    for (unsigned char c : std::string_view("%()/<>[]{}")) delim[c] = true;
  }
};
const Clases kClases;

// Plain ASCII ranges, so the result does not depend on the locale as isalpha would.
inline bool esLetra(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool esDigito(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- TCanal

void TCanal::irA(int64_t d) {
  if (d < 0) d = 0;
  if (d > static_cast<int64_t>(datos_.size())) d = static_cast<int64_t>(datos_.size());
  pos_ = static_cast<size_t>(d);
}

// The nesting level starts at 1 for the parenthesis already read: after it, "a(b)c) x" gives
// "a(b)c)" and leaves the channel before the blank. Escapes are kept as written, and an unclosed
// string ends in the exception of leerCaracter.
std::string TCanal::leerCadena() {
  std::string r;
  int nivel = 1;
  for (;;) {
    const unsigned char c = leerCaracter();
    r.push_back(static_cast<char>(c));
    if (c == '\\') {
      // A backslash escapes exactly the next byte, whatever it is.
      r.push_back(static_cast<char>(leerCaracter()));
    } else if (c == '(') {
      ++nivel;
    } else if (c == ')') {
      if (nivel == 1) return r;
      --nivel;
    }
  }
}

std::string TCanal::leerBytes(int64_t n) {
  // Comparing with what remains, rather than adding n to pos_, cannot overflow for a huge n.
  if (n < 0 || n > static_cast<int64_t>(datos_.size() - pos_))
    throw EPDF("No se han podido leer " + std::to_string(n) + " bytes del Stream.");
  std::string r(datos_.substr(pos_, static_cast<size_t>(n)));
  pos_ += static_cast<size_t>(n);
  return r;
}

TCanalArchivo::TCanalArchivo(const std::string& archivo) {
  FILE* f = std::fopen(archivo.c_str(), "rb");
  if (!f) throw EPDF("No se puede abrir el archivo \"" + archivo + "\": " + std::strerror(errno));
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) contenido_.append(buf, n);
  // The error flag must be read before fclose, which ends the life of f.
  const bool mal = std::ferror(f);
  std::fclose(f);
  if (mal) throw EPDF("No se puede leer el archivo \"" + archivo + "\".");
  // The view is taken only now because each append may have moved the buffer.
  datos_ = contenido_;
}

// ---- TToken

void TToken::copiar(TToken& o) {
  tipo = o.tipo;
  // The source is changed too: it receives the old text of this token and loses its stream data.
  texto.swap(o.texto);
  valor = o.valor;
  numeroObjeto = o.numeroObjeto;
  datos = std::move(o.datos);
}

// ---- TALexPDF

TALexPDF::TALexPDF(std::string_view datos) : canal_(std::make_unique<TCanalMemoria>(datos)) {}

void TALexPDF::error(const std::string& m) const {
  throw EPDF("Error en desplazamiento: " + std::to_string(canal_->posicion()) + ". " + m);
}

// Drops the queued tokens and the lookahead byte, which belong to the old position. comentarios
// also goes back to false, so a caller that wants comments must set it afterwards.
void TALexPDF::reiniciar(int64_t d) {
  canal_->irA(d);
  pila_.vaciar();
  propio_.liberarFlujo();
  pendiente_ = false;
  actual_ = ' ';
  comentarios = false;
  directo_ = false;
}

// Makes a side trip to another offset, for instance to look something up halfway through an
// object. There is a single saved state, so a second call before restaurarEstado would lose the
// first. propio_ is not saved: whatever is still needed from the current token must be taken out
// beforehand.
void TALexPDF::guardarEstado(int64_t d) {
  estado_ = {canal_->posicion(), pendiente_, actual_};
  canal_->irA(d);
  pendiente_ = false;
  actual_ = ' ';
  directo_ = true;
}

void TALexPDF::restaurarEstado() {
  canal_->irA(estado_.posicion);
  pendiente_ = estado_.pendiente;
  actual_ = estado_.actual;
  directo_ = false;
}

void TALexPDF::leerCaracter() {
  if (!canal_->hayMas()) throw TEEof("Fin de fichero alcanzado.");
  actual_ = canal_->leerCaracter();
}

// Reads the next byte of a run; at the end of the input the run simply ends there.
bool TALexPDF::leerSiHay() {
  if (!canal_->hayMas()) {
    actual_ = ' ';
    return false;
  }
  actual_ = canal_->leerCaracter();
  return true;
}

void TALexPDF::leerNumero(TToken& t) {
  t.tipo = TTipoToken::Numero;
  double v = 0;
  bool negativo = false;
  pendiente_ = true;
  if (actual_ == '-' || actual_ == '+') {
    negativo = actual_ == '-';
    if (!leerSiHay()) {
      pendiente_ = false;
      t.valor = 0;
      return;
    }
  }
  bool hay = true;
  while (esDigito(actual_)) {
    v = v * 10 + (actual_ - '0');
    if (!(hay = leerSiHay())) break;
  }
  if (hay && actual_ == '.') {
    double frac = 0, div = 1;
    while ((hay = leerSiHay()) && esDigito(actual_)) {
      // Further decimals are read but ignored once div reaches 1e300, which keeps both frac and
      // div finite.
      if (div < 1e300) {
        frac = frac * 10 + (actual_ - '0');
        div *= 10;
      }
    }
    v += frac / div;
  }
  if (!hay) pendiente_ = false;
  t.valor = negativo ? -v : v;
}

// Skips blanks and, unless comentarios is set, comments. Running out of input before a token
// begins raises TEEof, while malformed input goes through error(). Fields are reset first because
// the token objects are reused.
void TALexPDF::siguienteToken(TToken& t) {
  t.tipo = TTipoToken::Ninguno;
  t.texto.clear();
  t.valor = 0;
  t.datos.reset();
  if (pendiente_) pendiente_ = false;
  else leerCaracter();
  while (t.tipo == TTipoToken::Ninguno) {
    const unsigned char c = actual_;
    if (kClases.blanco[c]) {
      leerCaracter();
      continue;
    }
    if (c == '%') {
      t.texto.clear();
      bool hay = true;
      while (actual_ != '\r' && actual_ != '\n') {
        t.texto.push_back(static_cast<char>(actual_));
        if (t.texto == "%%EOF") break;
        if (!(hay = leerSiHay())) break;
      }
      if (comentarios) {
        t.tipo = TTipoToken::Comentario;
        // After %%EOF actual_ still holds its F, already part of the text, so it must not be read
        // again; otherwise the line end stays pending.
        pendiente_ = hay && t.texto != "%%EOF";
        return;
      }
      const bool eof = t.texto == "%%EOF";
      t.texto.clear();
      if (!hay || eof) leerCaracter();
      continue;
    }
    if (esLetra(c)) {
      std::string& w = t.texto;
      bool hay = true;
      while (esLetra(actual_)) {
        w.push_back(static_cast<char>(actual_));
        if (!(hay = leerSiHay())) break;
      }
      pendiente_ = hay;
      switch (w.size()) {
        case 1:
          if (w == "R") t.tipo = TTipoToken::R;
          else if (w == "n" || w == "f") t.tipo = TTipoToken::TipoReferencia;
          break;
        case 3: if (w == "obj") t.tipo = TTipoToken::Obj; break;
        case 4:
          if (w == "true") t.tipo = TTipoToken::True;
          else if (w == "null") t.tipo = TTipoToken::Null;
          else if (w == "xref") t.tipo = TTipoToken::Xref;
          break;
        case 5: if (w == "false") t.tipo = TTipoToken::False; break;
        case 6:
          if (w == "endobj") t.tipo = TTipoToken::EndObj;
          else if (w == "stream") t.tipo = TTipoToken::Stream;
          break;
        case 7: if (w == "trailer") t.tipo = TTipoToken::Trailer; break;
        case 9:
          if (w == "endstream") t.tipo = TTipoToken::EndStream;
          else if (w == "startxref") t.tipo = TTipoToken::StartXref;
          break;
        default: break;
      }
      if (t.tipo == TTipoToken::Ninguno) error("Palabra no reconocida: " + w);
      if (t.tipo == TTipoToken::Stream) {
        if (!hay) error("Error en comienzo de stream.");
        // The data starts right after the line end, either LF or CR LF; a CR alone is rejected.
        // From here the channel stands on the first data byte.
        if (actual_ == '\r') leerCaracter();
        if (actual_ != '\n') error("Error en comienzo de stream.");
        leerDatosStream(t);
        pendiente_ = false;
      }
      return;
    }
    switch (c) {
      case '(':
        t.tipo = TTipoToken::Cadena;
        try {
          // The text keeps its parentheses and escapes, so decoding is left to whoever uses the
          // token.
          t.texto = "(" + canal_->leerCadena();
        } catch (const EPDF&) {
          throw TEEof("Fin de fichero alcanzado leyendo cadena PDF.");
        }
        return;
      case '+': case '-': case '.':
      case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9':
        leerNumero(t);
        return;
      case '/': {
        t.tipo = TTipoToken::Nombre;
        bool hay = leerSiHay();
        // The slash is left out and the name stays undecoded. The blank or delimiter that ends it
        // is kept pending, as in "/Type/Page", where the second slash starts the next name.
        while (hay && !kClases.blanco[actual_] && !kClases.delim[actual_]) {
          t.texto.push_back(static_cast<char>(actual_));
          hay = leerSiHay();
        }
        pendiente_ = hay;
        return;
      }
      case '<':
        leerCaracter();
        if (actual_ == '<') {
          t.tipo = TTipoToken::IniDiccionario;
          return;
        }
        t.tipo = TTipoToken::Cadena;
        t.texto.push_back('<');
        while (actual_ != '>') {
          // Only hexadecimal digits and whitespace: anything else would not survive a write.
          if (!std::isxdigit(actual_) && !kClases.blanco[actual_]) error("Cadena hexadecimal no válida.");
          t.texto.push_back(static_cast<char>(actual_));
          leerCaracter();
        }
        t.texto.push_back('>');
        return;
      case '>':
        leerCaracter();
        if (actual_ != '>') error("Fin de diccionario erróneo.");
        t.tipo = TTipoToken::FinDiccionario;
        return;
      case '[': t.tipo = TTipoToken::IniVector; return;
      case ']': t.tipo = TTipoToken::FinVector; return;
      default: error("Caracter no válido.");
    }
  }
}

// The Length bytes after "stream". When they are not followed by "endstream" (a wrong
// Length, common in files written by hand or patched), the data runs up to the next
// "endstream" instead, as other readers do.
void TALexPDF::leerDatosStream(TToken& t) {
  const std::string_view d = canal_->datos();
  const int64_t inicio = canal_->posicion();
  const int64_t n = longitudStream;
  auto terminaBien = [&](int64_t fin) {
    size_t p = static_cast<size_t>(fin);
    while (p < d.size() && kClases.blanco[static_cast<unsigned char>(d[p])]) ++p;
    return d.substr(p, 9) == "endstream";
  };
  // Rules out a negative or oversized Length before terminaBien uses it as an offset.
  const bool cabe = n >= 0 && n <= static_cast<int64_t>(d.size()) - inicio;
  if (cabe && terminaBien(inicio + n)) {
    t.datos = std::make_unique<std::string>(canal_->leerBytes(n));
    return;
  }
  const size_t q = d.find("endstream", static_cast<size_t>(inicio));
  if (q == std::string_view::npos) {
    if (!cabe) error("No se han podido leer " + std::to_string(n) + " bytes del Stream.");
    t.datos = std::make_unique<std::string>(canal_->leerBytes(n));
    return;
  }
  size_t fin = q;
  // One line end before the keyword is not data: "abc", CR, LF, "endstream" gives "abc". The test
  // against inicio keeps an empty stream from reaching back before its start.
  if (fin > static_cast<size_t>(inicio) && d[fin - 1] == '\n') --fin;
  if (fin > static_cast<size_t>(inicio) && d[fin - 1] == '\r') --fin;
  t.datos = std::make_unique<std::string>(d.substr(static_cast<size_t>(inicio), fin - static_cast<size_t>(inicio)));
  // Stops on the keyword itself, so that it comes out as the next token, just as when Length is
  // right.
  canal_->irA(static_cast<int64_t>(q));
}

TToken& TALexPDF::tokenDirecto() {
  siguienteToken(propio_);
  return propio_;
}

// Claims the queue slot before reading into it, so each failure has to give it back. Only the end
// of the input becomes false; other errors pass on to the caller.
bool TALexPDF::leerEnPila() {
  TToken& t = pila_.nuevo();
  try {
    siguienteToken(t);
  } catch (const TEEof&) {
    pila_.devolverUltimo();
    return false;
  } catch (...) {
    pila_.devolverUltimo();
    throw;
  }
  return true;
}

// Reads ahead only while the queue holds nothing but one or two numbers. "12 0 R" becomes one
// reference with numeroObjeto 12 and valor 0, whereas "12 0 obj" comes out as 12, then 0, then obj
// over three calls. The channel may therefore already be past the token returned. At the end of
// the input, numbers still queued are handed out before TEEof is thrown.
TToken& TALexPDF::tokenPlegado() {
  if (pila_.cuenta() == 0) leerEnPila();
  for (;;) {
    const int n = pila_.cuenta();
    const bool seguir = (n == 1 && pila_.en(0).tipo == TTipoToken::Numero) ||
                        (n == 2 && pila_.en(0).tipo == TTipoToken::Numero && pila_.en(1).tipo == TTipoToken::Numero);
    if (!seguir || !leerEnPila()) break;
  }
  if (pila_.cuenta() == 3 && pila_.en(0).tipo == TTipoToken::Numero && pila_.en(1).tipo == TTipoToken::Numero &&
      pila_.en(2).tipo == TTipoToken::R) {
    propio_.tipo = TTipoToken::Referencia;
    propio_.texto.clear();
    propio_.datos.reset();
    propio_.numeroObjeto = pila_.en(0).valor;
    propio_.valor = pila_.en(1).valor;
    pila_.vaciar();
    return propio_;
  }
  if (pila_.cuenta() == 0) throw TEEof("Fin de fichero alcanzado.");
  propio_.copiar(pila_.sacar());
  return propio_;
}

// Walks back from the end to the last run of digits: in "startxref 1234 %%EOF" it passes over the
// marker, stops before the 1 and reads 1234 as a normal token.
int64_t TALexPDF::buscarStartxref() {
  const std::string_view d = canal_->datos();
  int64_t p = static_cast<int64_t>(d.size()) - 1;
  while (p >= 0 && !esDigito(static_cast<unsigned char>(d[static_cast<size_t>(p)]))) --p;
  if (p < 0) error("Deberia estar el desplazamiento a la tabla de referencia final.");
  while (p >= 0 && esDigito(static_cast<unsigned char>(d[static_cast<size_t>(p)]))) --p;
  canal_->irA(p + 1);
  // A lookahead byte left from the old position would otherwise be taken as the start of the
  // number.
  pendiente_ = false;
  try {
    siguienteToken(propio_);
  } catch (const TEEof&) {
    error("Deberia estar el desplazamiento a la tabla de referencia final.");
  }
  if (propio_.tipo != TTipoToken::Numero) error("Deberia estar el desplazamiento a la tabla de referencia final.");
  return enteroDe(propio_.valor);
}

}  // namespace vorda::pdf
