// The PDF parser: a whole file into a cross-reference table and a trailer, handed to a new
// document. Reads classic tables, cross-reference streams, hybrid files and object streams.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/UALexPDF.h"
#include "pdf/UPDF.h"

namespace vorda::pdf {

class TSemPDF {
 public:
  TSemPDF();
  ~TSemPDF();
  // Mode 0 renumbers the objects 1, 2, ... (what the writer needs); mode 1 keeps the file's.
  std::unique_ptr<TPDF> leerArchivo(const std::string& archivo, int modo);
  std::unique_ptr<TPDF> leerStream(std::string_view datos, int modo);

 private:
  struct Cursor {
    TALexPDF* lx;
    TToken* tok;
    void avanzar() { tok = &lx->token(); }
  };
  struct EntradaLeida {
    int64_t numero;
    int64_t a;  // offset, or the object stream's number
    int64_t b;  // generation, or the index in the object stream
    char tipo;  // 'n', 'f' or 'c' (compressed)
  };
  struct StreamObjetos {
    std::string datos;
    std::vector<std::pair<int64_t, int64_t>> objetos;  // number, offset from First
    int64_t primero = 0;
  };

  std::unique_ptr<TPDF> leer(std::unique_ptr<TALexPDF> lx, int modo);
  void leerPDF();
  void leerSecciones(int64_t desplazamiento);
  void leerSeccionClasica(Cursor& c, std::vector<EntradaLeida>& entradas);
  std::unique_ptr<TFlujo> leerFlujoXref(Cursor& c);
  void entradasXref(const TFlujo& f, std::vector<EntradaLeida>& entradas);
  void aplicar(const EntradaLeida& e);
  std::unique_ptr<TTrailer> leerTrailer(Cursor& c);
  void enlazarTrailer(TObjetoPDF* o, int profundidad);
  void leerObjetos();
  void cargarEntrada(TReferencia* e, int nivel, TALexPDF* reusar);
  void cargarComprimida(TReferencia* e, int nivel);
  StreamObjetos& streamObjetos(TReferencia* contenedor, int nivel);
  PObjeto leerObjetoIndirecto(Cursor& c, TReferencia* e, int nivel);
  PObjeto leerObjeto(Cursor& c, int profundidad, int nivel);
  PObjeto leerVector(Cursor& c, int profundidad, int nivel);
  PObjeto leerDiccionario(Cursor& c, int profundidad, int nivel);
  int64_t longitudStream(Cursor& c, const TRef& ref, int nivel);
  void esperar(Cursor& c, TTipoToken tipo, const std::string& mensaje);
  void retirarRestos();

  std::unique_ptr<TALexPDF> lex_;
  std::string_view datos_;
  std::string version_;
  std::unique_ptr<TTablaRefCru> tabla_;
  std::unique_ptr<TTrailer> trailer_;
  bool leyendoTrailer_ = false;
  std::unordered_set<int64_t> decididos_;
  std::set<TReferencia*> enCurso_;
  std::map<TReferencia*, StreamObjetos> streams_;
};

}  // namespace vorda::pdf
