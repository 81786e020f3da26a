// Cross-reference entries, references, the trailer and the cross-reference table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdf/HashTables.h"
#include "pdf/UObjetoPDF.h"

namespace vorda::pdf {

class TImagenesPDF;
class TFirmasPDF;

// One indirect object of a document and its xref line.
class TReferencia final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::Referencia;
  TReferencia() : TObjetoPDF(kClase) {}
  TReferencia(int64_t desplazamiento, int64_t numero, int64_t generacion, char tipo)
      : TObjetoPDF(kClase), desplazamiento(desplazamiento), numero(numero), generacion(generacion), tipo(tipo) {}

  void escribir(std::string& flujo) const override;  // the 20-byte xref line
  PObjeto clonar(TTablaRefCru& tabla) const override;
  void escribirObjeto(std::string& flujo);
  bool esLibre() const { return tipo == 'f'; }
  PObjeto clonarObjeto(TTablaRefCru& tabla) const { return objeto ? objeto->clonar(tabla) : nullptr; }
  void asignarObjeto(PObjeto o) { objeto = std::move(o); }
  std::string clave() const { return claveDe(numero, generacion); }
  static std::string claveDe(int64_t numero, int64_t generacion);

  int64_t desplazamiento = 0;
  int64_t numero = 0;
  int64_t generacion = 0;
  char tipo = 'n';
  PObjeto objeto;
  // Objects kept in an object stream: the stream's object number and the index inside it.
  int64_t contenedor = -1;
  int64_t indiceEnContenedor = 0;
  // Set when the entry left its table (dropped leftovers); references to it write null.
  bool retirada = false;
};

class TRef final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::Ref;
  explicit TRef(TReferencia* entrada) : TObjetoPDF(kClase), entrada(entrada) {}
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru& tabla) const override;
  // The referenced object, or null for a reference to nothing.
  TObjetoPDF* destino() const { return entrada && !entrada->retirada ? entrada->objeto.get() : nullptr; }
  bool colgante() const { return !entrada || entrada->retirada || entrada->esLibre(); }
  TReferencia* entrada;  // not owned
};

// The object itself, or the object a reference points to (null for a reference to nothing).
inline TObjetoPDF* resolver(TObjetoPDF* o) {
  const TRef* r = como<TRef>(o);
  return r ? r->destino() : o;
}
template <class T> T* resolverComo(TObjetoPDF* o) { return como<T>(resolver(o)); }

class TRefNoEn final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::RefNoEn;
  TRefNoEn(int64_t numero, int64_t generacion) : TObjetoPDF(kClase), numero(numero), generacion(generacion) {}
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru&) const override { return std::make_unique<TRefNoEn>(numero, generacion); }
  int64_t numero;
  int64_t generacion;
};

class TTrailer final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::Trailer;
  explicit TTrailer(std::unique_ptr<TDiccionario> dic) : TObjetoPDF(kClase), diccionario(std::move(dic)) {}
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru& tabla) const override;
  std::unique_ptr<TTrailer> clonarTrailer(TTablaRefCru& tabla) const;
  std::unique_ptr<TDiccionario> diccionario;
  int64_t startxref = 0;
};

class TTablaRefCru final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::Tabla;
  TTablaRefCru();
  ~TTablaRefCru() override;

  void reservar(int64_t n);
  // Takes the entry when it is in use and its key is new; otherwise destroys it.
  void agregar(std::unique_ptr<TReferencia> entrada);
  // A new indirect object numbered after the last entry (tables read in mode 0 number
  // their entries 1, 2, ..., so the number stays the entry's place).
  TReferencia* nuevoObjeto(PObjeto objeto);
  bool existe(const TReferencia& entrada);
  TReferencia* buscar(int64_t numero, int64_t generacion);
  void renumerar(int64_t primero);
  void escribir(std::string& flujo) const override;  // the xref section
  void escribirObjetos(std::string& flujo);
  PObjeto clonar(TTablaRefCru&) const override { return clonarTabla(); }
  std::unique_ptr<TTablaRefCru> clonarTabla() const;
  void tomarEntradas(TTablaRefCru& otra);
  void recogerImagenes(TImagenesPDF& imagenes);
  void recogerFirmas(TFirmasPDF& firmas);
  // Takes the entries out of the table; references to them stay valid and write null.
  void retirar(const std::vector<TReferencia*>& entradas);

  size_t cuenta() const { return entradas_.size(); }
  TReferencia* entrada(size_t i) const { return static_cast<TReferencia*>(entradas_[i].get()); }

 private:
  void nuevoIndice(int64_t reserva);
  std::vector<std::unique_ptr<TReferencia>> entradas_;
  std::unique_ptr<THashObj> indice_;
  std::vector<std::unique_ptr<TReferencia>> retiradas_;
};

}  // namespace vorda::pdf
