// AcroForm fields: the field record with its kind, value and colour writing, and the set
// of fields of a document indexed by name.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "pdf/HashTables.h"
#include "pdf/UObjetoPDF.h"

namespace vorda::pdf {

class TInfoCampoPDF final : public TObjetoPDF {
 public:
  static constexpr TClase kClase = TClase::InfoCampo;
  TInfoCampoPDF() : TObjetoPDF(kClase) {}
  void escribir(std::string& flujo) const override;
  PObjeto clonar(TTablaRefCru& tabla) const override;

  static int64_t leerFf(const TDiccionario& d);
  static void ponerFf(TDiccionario& d, int64_t valor);
  void calcularTipo();
  bool esSoloIcono() const;
  void asignarValor(const std::string& valor);
  // The export name for `valor` in an Opt value, or empty for none.
  std::string valorOpcion(const TObjetoPDF* opt, const std::string& valor) const;
  void asignarFondo(double r, double g, double b);
  static void ponerFondo(TDiccionario& d, double r, double g, double b);
  void renombrar(const std::string& nuevo);
  void quitarAparicion();
  // A field attribute, looked up in the field and then its ancestors (inheritable ones).
  TObjetoPDF* heredado(std::string_view clave) const;

  std::string nombre;  // fully qualified, decoded
  std::string tipo;    // FT
  std::string clase;   // "Texto", "Memo", "Combo", ...
  std::array<double, 4> rectangulo{-1, -1, -1, -1};
  TDiccionario* diccionario = nullptr;     // not owned
  std::vector<TDiccionario*> widgets;      // not owned
  std::vector<TDiccionario*> ancestros;    // parents, nearest first (not owned)
  // The top field of its hierarchy (itself for a flat field) and that field's own name.
  TDiccionario* raiz = nullptr;
  std::string nombreRaiz;
};

class TCamposPDF {
 public:
  void agregar(std::unique_ptr<TInfoCampoPDF> campo);
  TInfoCampoPDF* buscar(const std::string& nombre);
  void valorCampo(const std::string& nombre, const std::string& valor);
  void fondoColor(const std::string& nombre, double r, double g, double b);
  void adjuntar(TCamposPDF& otro, const std::string& sufijo);

  size_t cuenta() const { return campos_.size(); }
  TInfoCampoPDF* campo(size_t i) const { return campos_[i].get(); }

 private:
  std::vector<std::unique_ptr<TInfoCampoPDF>> campos_;
  THashObj indice_;
};

}  // namespace vorda::pdf
