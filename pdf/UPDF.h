// A loaded PDF document: table, trailer, catalog, page tree, fields, images and signature
// slots; it writes itself as a new file and appends copies of another document.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pdf/HashTables.h"
#include "pdf/UCamposPDF.h"
#include "pdf/UTablaRefCru.h"

namespace vorda::pdf {

// An image stream found in the table, with a name and size for lookup. It owns neither flujo nor
// entrada, so it must not be used after the objects they point to are gone.
class TInfoImagenPDF final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::InfoImagen;
  TInfoImagenPDF(TFlujo* flujo, TReferencia* entrada) : TObjetoPDF(kClase), flujo(flujo), entrada(entrada) {}
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru& tabla) const override;
  void leerDimensiones();

  std::string nombre;
  // Both sizes stay at -1 until leerDimensiones finds a usable number.
  int ancho = -1;
  int alto = -1;
  TFlujo* flujo;
  TReferencia* entrada;
};

// The vector owns the images and keeps their order; the index only points to them, so both must be
// filled together through agregar.
class TImagenesPDF {
 public:
  void agregar(std::unique_ptr<TInfoImagenPDF> imagen);
  void adjuntar(TImagenesPDF& otro);
  // The cast holds because agregar is the one place that fills the index, always with this type.
  TInfoImagenPDF* buscar(const std::string& nombre) { return static_cast<TInfoImagenPDF*>(indice_.obtener(nombre)); }
  size_t cuenta() const { return imagenes_.size(); }
  TInfoImagenPDF* imagen(size_t i) const { return imagenes_[i].get(); }

 private:
  std::vector<std::unique_ptr<TInfoImagenPDF>> imagenes_;
  THashObj indice_;
};

// A named signature slot over a dictionary it does not own. The name is read once, on
// construction, while leerContenido looks in the dictionary at every call.
class TInfoFirma final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::InfoFirma;
  TInfoFirma(TDiccionario* dic, TReferencia* entrada);
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru& tabla) const override;
  std::string leerNombre() const;
  std::string leerContenido() const;

  std::string nombre;
  TDiccionario* diccionario;
  TReferencia* entrada;
};

// Owns the slots and keeps their names unique; agregar throws on a repeated one.
class TFirmasPDF {
 public:
  void agregar(std::unique_ptr<TInfoFirma> firma);
  TInfoFirma* buscar(const std::string& nombre) { return static_cast<TInfoFirma*>(indice_.obtener(nombre)); }
  void adjuntarVacias(TFirmasPDF& otro);
  size_t cuenta() const { return firmas_.size(); }
  TInfoFirma* firma(size_t i) const { return firmas_[i].get(); }

 private:
  std::vector<std::unique_ptr<TInfoFirma>> firmas_;
  THashObj indice_;
};

class TPDF final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::Documento;
  TPDF(std::unique_ptr<TTablaRefCru> tabla, std::unique_ptr<TTrailer> trailer);
  ~TPDF() override;

  void escribir(std::string& flujo) const override;
  // A whole document brings its own table along, so the one passed in is not used.
  PObjeto clonar(TTablaRefCru& ignorada) const override { return clonarPDF(); }
  std::unique_ptr<TPDF> clonarPDF() const;
  void adjuntar(const TPDF& otro, int veces, bool antes) { adjuntarConPrefijo(otro, veces, std::string(), antes); }
  void adjuntarConPrefijo(const TPDF& otro, int veces, const std::string& prefijo, bool antes);

  // Number of pages of the page tree (its leaves, counted by walking it).
  int numeroPaginas() const;

  // Written as the first line of the file; the constructor leaves it empty, so whoever builds the
  // document must set it.
  std::string version;
  // Declared before the trailer and the collections, so it is destroyed after them.
  std::unique_ptr<TTablaRefCru> tabla;
  std::unique_ptr<TTrailer> trailer;
  TDiccionario* catalogo = nullptr;
  // Null when the document has no form.
  TDiccionario* acroForm = nullptr;
  // Not null once construction succeeds, since leerCatalogo throws without a page tree.
  TDiccionario* paginas = nullptr;
  TCamposPDF campos;
  TImagenesPDF imagenes;
  TFirmasPDF firmas;

 private:
  void leerCatalogo();
  void leerCampos();
  void hijosCampo(std::vector<TDiccionario*>& lista, const TVector& kids);
  void leerCampo(TObjetoPDF* ref, const std::string& padre, std::vector<TDiccionario*>& ancestros,
                 TDiccionario* raiz, std::string nombreRaiz, int profundidad);
  void tomarAcroForm(TPDF& copia);
  void mezclarRecursos(TPDF& copia);
  void fijarHeredados(TDiccionario* nodo, std::array<const TObjetoPDF*, 4> heredados,
                      std::set<const TDiccionario*>& vistos, int profundidad);
};

}  // namespace vorda::pdf
