// The PDF object tree: names, numbers, strings, booleans, null, dictionaries, arrays and
// streams, the owning list that holds them, and the exact bytes each one writes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/UUtilPDF.h"

namespace vorda::pdf {

class TTablaRefCru;

// Concrete class of an object, for cheap type tests without RTTI lookups.
enum class TClase : uint8_t {
  Nombre, Numero, Cadena, Booleano, Null, Diccionario, Vector, Flujo,
  Referencia, Ref, RefNoEn, Trailer, Tabla, InfoCampo, InfoImagen, InfoFirma, Documento
};

class TObjetoPDF {
 public:
  explicit TObjetoPDF(TClase c) : clase_(c) {}
  virtual ~TObjetoPDF() = default;
  TObjetoPDF(const TObjetoPDF&) = delete;
  TObjetoPDF& operator=(const TObjetoPDF&) = delete;

  // Appends the object in PDF syntax to the output (whose size is the position).
  virtual void escribir(std::string& flujo) const = 0;
  // A new, independent deep copy whose references point into `tabla`.
  virtual std::unique_ptr<TObjetoPDF> clonar(TTablaRefCru& tabla) const = 0;

  TClase clase() const { return clase_; }
  template <class T> T* comoTipo() { return clase_ == T::kClase ? static_cast<T*>(this) : nullptr; }
  template <class T> const T* comoTipo() const { return clase_ == T::kClase ? static_cast<const T*>(this) : nullptr; }

 private:
  TClase clase_;
};

using PObjeto = std::unique_ptr<TObjetoPDF>;

template <class T> T* como(TObjetoPDF* o) { return o ? o->template comoTipo<T>() : nullptr; }
template <class T> const T* como(const TObjetoPDF* o) { return o ? o->template comoTipo<T>() : nullptr; }

class TNombre final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::Nombre;
  explicit TNombre(std::string texto) : TObjetoPDF(kClase), texto(std::move(texto)) {}
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru&) const override { return std::make_unique<TNombre>(texto); }
  std::string texto;  // without "/", #xx kept as read
};

class TNumero final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::Numero;
  explicit TNumero(double valor) : TObjetoPDF(kClase), valor(valor) {}
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru&) const override { return std::make_unique<TNumero>(valor); }
  double valor;
};

class TCadena final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::Cadena;
  explicit TCadena(std::string escrita) : TObjetoPDF(kClase), escrita(std::move(escrita)) {}
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru&) const override { return std::make_unique<TCadena>(escrita); }
  std::string escrita;  // written form, delimiters included
};

class TBooleano final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::Booleano;
  explicit TBooleano(bool valor) : TObjetoPDF(kClase), valor(valor) {}
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru&) const override { return std::make_unique<TBooleano>(valor); }
  bool valor;
};

class TNull final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::Null;
  TNull() : TObjetoPDF(kClase) {}
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru&) const override { return std::make_unique<TNull>(); }
};

// Ordered list that owns its elements; a slot may hold null while its content moves.
class TListaObj {
 public:
  size_t agregar(PObjeto o);
  TObjetoPDF* obtener(size_t i) const { return i < elems_.size() ? elems_[i].get() : nullptr; }
  void reemplazar(size_t i, PObjeto o);
  // Puts o at i and hands back the old element (null detaches a slot).
  PObjeto poner(size_t i, PObjeto o);
  void eliminar(size_t i);
  PObjeto quitar(size_t i);
  size_t cuenta() const { return elems_.size(); }
  void capacidad(size_t n);
  void limpiar() { elems_.clear(); }
  TListaObj clonar(TTablaRefCru& tabla) const;

  std::vector<PObjeto>& elementos() { return elems_; }
  const std::vector<PObjeto>& elementos() const { return elems_; }

 private:
  std::vector<PObjeto> elems_;
};

class TDiccionario final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::Diccionario;
  TDiccionario() : TObjetoPDF(kClase) {}
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru& tabla) const override;
  std::unique_ptr<TDiccionario> clonarDic(TTablaRefCru& tabla) const;

  bool existe(std::string_view nombre) const { return indice(nombre) >= 0; }
  TObjetoPDF* obtener(std::string_view nombre) const;
  double obtenerNumero(std::string_view nombre) const;
  void asignar(std::string_view nombre, PObjeto o);
  void eliminar(std::string_view nombre);
  PObjeto quitar(std::string_view nombre);
  bool esNombre(std::string_view nombre, std::string_view texto) const;
  // Appends a pair as read (any key object).
  void agregarPar(PObjeto clave, PObjeto valor);
  long indice(std::string_view nombre) const;

  TListaObj claves;
  TListaObj valores;
};

class TVector final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::Vector;
  TVector() : TObjetoPDF(kClase) {}
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru& tabla) const override;

  long indiceCadena(std::string_view texto) const;
  void agregarVector(TVector& otro);
  void anteponerVector(TVector& otro);
  void asignarEnHijos(std::string_view nombre, const TObjetoPDF& obj, TTablaRefCru& tabla);

  TListaObj elementos;
};

class TFlujo final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::Flujo;
  TFlujo(std::unique_ptr<TDiccionario> dic, std::string datos)
      : TObjetoPDF(kClase), diccionario(std::move(dic)), datos(std::move(datos)) {}
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru& tabla) const override;
  bool esImagen() const;
  bool esFormulario() const;

  std::unique_ptr<TDiccionario> diccionario;
  std::string datos;  // the Length bytes as read; filters are never applied
};

}  // namespace vorda::pdf
