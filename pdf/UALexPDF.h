// The PDF lexer: bytes of a file or of a buffer in memory into tokens for the parser.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pdf/UUtilPDF.h"

namespace vorda::pdf {

// Input channel. Both kinds read from one contiguous buffer, so positions are exact byte
// offsets and seeking is free.
class TCanal {
 public:
  virtual ~TCanal() = default;
  void irA(int64_t desplazamiento);
  void irDesdeFinal(int64_t desplazamiento) { irA(static_cast<int64_t>(datos_.size()) + desplazamiento); }
  int64_t posicion() const { return static_cast<int64_t>(pos_); }
  int64_t tamano() const { return static_cast<int64_t>(datos_.size()); }
  unsigned char leerCaracter() {
    if (pos_ >= datos_.size()) throw EPDF("Fin de fichero alcanzado.");
    return static_cast<unsigned char>(datos_[pos_++]);
  }
  bool hayMas() const { return pos_ < datos_.size(); }
  // The rest of a literal string whose "(" has just been read, up to its closing ")".
  std::string leerCadena();
  std::string leerBytes(int64_t n);
  std::string_view datos() const { return datos_; }

 protected:
  std::string_view datos_;
  size_t pos_ = 0;
};

// A file, read whole into memory when the channel is made (and closed at once).
class TCanalArchivo final : public TCanal {
 public:
  explicit TCanalArchivo(const std::string& archivo);

 private:
  std::string contenido_;
};

// A caller-owned buffer; never released by the channel.
class TCanalMemoria final : public TCanal {
 public:
  explicit TCanalMemoria(std::string_view datos) { datos_ = datos; }
};

enum class TTipoToken : uint8_t {
  Ninguno = 0, Comentario = 1, True = 2, False = 3, Numero = 4, Cadena = 5, Nombre = 6,
  IniVector = 7, FinVector = 8, IniDiccionario = 9, FinDiccionario = 10, Stream = 11,
  EndStream = 12, Null = 13, Obj = 14, EndObj = 15, R = 16, Xref = 17, Trailer = 18,
  StartXref = 19, Referencia = 20, TipoReferencia = 21
};

class TToken {
 public:
  void liberarFlujo() { datos.reset(); }
  std::unique_ptr<std::string> tomarFlujo() { return std::move(datos); }
  void copiar(TToken& otro);

  TTipoToken tipo = TTipoToken::Ninguno;
  std::string texto;
  double valor = 0;
  double numeroObjeto = 0;
  std::unique_ptr<std::string> datos;
};

// First-in first-out ring of three reusable tokens.
class TPilaTokens {
 public:
  int cuenta() const { return cuenta_; }
  TToken& nuevo() { TToken& t = t_[(primero_ + cuenta_) % 3]; ++cuenta_; return t; }
  void devolverUltimo() { --cuenta_; }
  TToken& en(int i) { return t_[(primero_ + i) % 3]; }
  TToken& sacar() { TToken& t = t_[primero_]; primero_ = (primero_ + 1) % 3; --cuenta_; return t; }
  void vaciar() {
    for (auto& t : t_) t.liberarFlujo();
    primero_ = cuenta_ = 0;
  }

 private:
  TToken t_[3];
  int primero_ = 0;
  int cuenta_ = 0;
};

struct TEstadoAlexPDF {
  int64_t posicion = 0;
  bool pendiente = false;
  unsigned char actual = ' ';
};

class TALexPDF {
 public:
  // On a buffer in memory (caller-owned) or on the channel given.
  explicit TALexPDF(std::string_view datos);
  explicit TALexPDF(std::unique_ptr<TCanal> canal) : canal_(std::move(canal)) {}

  void reiniciar(int64_t desplazamiento);
  TToken& token() { return directo_ ? tokenDirecto() : tokenPlegado(); }
  TToken& tokenDirecto();
  TToken& tokenPlegado();
  void guardarEstado(int64_t desplazamiento);
  void restaurarEstado();
  int64_t buscarStartxref();
  int64_t posicion() const { return canal_->posicion(); }
  [[noreturn]] void error(const std::string& mensaje) const;
  TCanal& canal() { return *canal_; }

  bool comentarios = false;
  int64_t longitudStream = 0;

 private:
  void siguienteToken(TToken& t);
  void leerNumero(TToken& t);
  void leerDatosStream(TToken& t);
  void leerCaracter();
  bool leerSiHay();
  bool leerEnPila();

  TPilaTokens pila_;
  TToken propio_;
  std::unique_ptr<TCanal> canal_;
  bool pendiente_ = false;
  unsigned char actual_ = ' ';
  bool directo_ = false;
  TEstadoAlexPDF estado_;
};

}  // namespace vorda::pdf
