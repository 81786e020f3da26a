/*
 * Implements how PDF objects are written, copied and edited as an owned tree. Writing recurses
 * from containers into their children, appending to one string and ending tokens with a newline so
 * that neighbours stay apart. Copying recurses the same way and passes the target reference table
 * down. Dictionaries keep keys and values in two parallel lists, so an edit must touch both at the
 * same index. Lookups hand out borrowed pointers, while the quitar and poner methods transfer
 * ownership to the caller.
 */
#include "pdf/UObjetoPDF.h"

#include "pdf/UTablaRefCru.h"

namespace vorda::pdf {

void TNombre::escribir(std::string& s) const {
  s.push_back('/');
  // Appended without escaping, so texto must already be in its written form.
  s.append(texto);
  s.push_back('\n');
}

void TNumero::escribir(std::string& s) const {
  anadirNumero(s, valor);
  s.push_back('\n');
}

void TCadena::escribir(std::string& s) const {
  s.append(escrita);
  s.push_back('\n');
}

void TBooleano::escribir(std::string& s) const { s.append(valor ? "true\n" : "false\n"); }
void TNull::escribir(std::string& s) const { s.append("null\n"); }

// ---- TListaObj

size_t TListaObj::agregar(PObjeto o) {
  elems_.push_back(std::move(o));
  return elems_.size() - 1;
}

void TListaObj::reemplazar(size_t i, PObjeto o) {
  // Out of range, the list stays as it was and o is destroyed on return.
  if (i < elems_.size()) elems_[i] = std::move(o);
}

PObjeto TListaObj::poner(size_t i, PObjeto o) {
  // An index out of range hands o itself back, so the caller keeps the object instead of losing
  // it.
  if (i >= elems_.size()) return o;
  PObjeto viejo = std::move(elems_[i]);
  elems_[i] = std::move(o);
  return viejo;
}

void TListaObj::eliminar(size_t i) {
  if (i < elems_.size()) elems_.erase(elems_.begin() + static_cast<long>(i));
}

PObjeto TListaObj::quitar(size_t i) {
  if (i >= elems_.size()) return nullptr;
  PObjeto o = std::move(elems_[i]);
  // Later elements move down one place, unlike poner with null, which keeps the slot and their
  // indices.
  elems_.erase(elems_.begin() + static_cast<long>(i));
  return o;
}

void TListaObj::capacidad(size_t n) {
  if (n > elems_.size() && n > elems_.capacity()) elems_.reserve(n);
}

TListaObj TListaObj::clonar(TTablaRefCru& tabla) const {
  TListaObj r;
  r.elems_.reserve(elems_.size());
  // Empty slots are copied as empty, which keeps a dictionary's keys and values aligned in the
  // copy.
  for (const auto& e : elems_) r.elems_.push_back(e ? e->clonar(tabla) : nullptr);
  return r;
}

// ---- TDiccionario

void TDiccionario::escribir(std::string& s) const {
  s.append("<<\n");
  const auto& k = claves.elementos();
  const auto& v = valores.elementos();
  for (size_t i = 0; i < k.size(); ++i) {
    if (k[i]) k[i]->escribir(s);
    // A missing value is written as null so that keys and values keep alternating.
    if (i < v.size() && v[i]) v[i]->escribir(s);
    else s.append("null\n");
  }
  s.append(">>\n");
}

std::unique_ptr<TDiccionario> TDiccionario::clonarDic(TTablaRefCru& tabla) const {
  auto d = std::make_unique<TDiccionario>();
  d->claves = claves.clonar(tabla);
  d->valores = valores.clonar(tabla);
  return d;
}

PObjeto TDiccionario::clonar(TTablaRefCru& tabla) const { return clonarDic(tabla); }

// Linear search that returns the first match, so a later duplicate key stays hidden until the
// first is removed. Names are compared in their written form, and keys that are not names are
// skipped.
long TDiccionario::indice(std::string_view nombre) const {
  const auto& k = claves.elementos();
  for (size_t i = 0; i < k.size(); ++i) {
    const TNombre* n = como<TNombre>(k[i].get());
    if (n && n->texto == nombre) return static_cast<long>(i);
  }
  return -1;
}

TObjetoPDF* TDiccionario::obtener(std::string_view nombre) const {
  const long i = indice(nombre);
  return i < 0 ? nullptr : valores.obtener(static_cast<size_t>(i));
}

double TDiccionario::obtenerNumero(std::string_view nombre) const {
  // A reference to a number does not count as one here: como tests the object itself and follows
  // nothing.
  const TNumero* n = como<TNumero>(obtener(nombre));
  if (!n) throw EPDF("No hay en el diccionario un numero con el nombre: " + std::string(nombre));
  return n->valor;
}

void TDiccionario::asignar(std::string_view nombre, PObjeto o) {
  const long i = indice(nombre);
  if (i >= 0) {
    // The key keeps its place in the written order; the old value is destroyed, so pointers
    // obtained from obtener for it become invalid.
    valores.reemplazar(static_cast<size_t>(i), std::move(o));
  } else {
    claves.agregar(std::make_unique<TNombre>(std::string(nombre)));
    valores.agregar(std::move(o));
  }
}

void TDiccionario::eliminar(std::string_view nombre) {
  const long i = indice(nombre);
  if (i < 0) return;
  claves.eliminar(static_cast<size_t>(i));
  valores.eliminar(static_cast<size_t>(i));
}

PObjeto TDiccionario::quitar(std::string_view nombre) {
  const long i = indice(nombre);
  if (i < 0) return nullptr;
  claves.eliminar(static_cast<size_t>(i));
  return valores.quitar(static_cast<size_t>(i));
}

bool TDiccionario::esNombre(std::string_view nombre, std::string_view texto) const {
  const TNombre* n = como<TNombre>(obtener(nombre));
  return n && n->texto == texto;
}

// Does no duplicate check, unlike asignar; both lists grow together to stay parallel.
void TDiccionario::agregarPar(PObjeto clave, PObjeto valor) {
  claves.agregar(std::move(clave));
  valores.agregar(std::move(valor));
}

// ---- TVector

void TVector::escribir(std::string& s) const {
  s.append("[\n");
  for (const auto& e : elementos.elementos())
    if (e) e->escribir(s);
  s.append("]\n");
}

PObjeto TVector::clonar(TTablaRefCru& tabla) const {
  auto v = std::make_unique<TVector>();
  v->elementos = elementos.clonar(tabla);
  return v;
}

long TVector::indiceCadena(std::string_view texto) const {
  const std::string buscada = codificarCadenaPDF(texto);
  const auto& e = elementos.elementos();
  // Searches from the end, so the last of several equal strings wins. The index is signed so that
  // the loop can stop below zero. Only identical written forms match.
  for (long i = static_cast<long>(e.size()) - 1; i >= 0; --i) {
    const TCadena* c = como<TCadena>(e[static_cast<size_t>(i)].get());
    if (c && c->escrita == buscada) return i;
  }
  return -1;
}

// Moves the elements, so the objects keep their addresses and otro ends up empty. It must be a
// different vector, since the final clear would otherwise empty this one.
void TVector::agregarVector(TVector& otro) {
  auto& mios = elementos.elementos();
  auto& suyos = otro.elementos.elementos();
  mios.reserve(mios.size() + suyos.size());
  for (auto& e : suyos) mios.push_back(std::move(e));
  suyos.clear();
}

void TVector::anteponerVector(TVector& otro) {
  auto& mios = elementos.elementos();
  auto& suyos = otro.elementos.elementos();
  // A fresh list gives the order directly: otro's A, B before this vector's C yields A, B, C.
  std::vector<PObjeto> nuevo;
  nuevo.reserve(mios.size() + suyos.size());
  for (auto& e : suyos) nuevo.push_back(std::move(e));
  for (auto& e : mios) nuevo.push_back(std::move(e));
  mios = std::move(nuevo);
  suyos.clear();
}

void TVector::asignarEnHijos(std::string_view nombre, const TObjetoPDF& obj, TTablaRefCru& tabla) {
  for (const auto& e : elementos.elementos()) {
    const TRef* r = como<TRef>(e.get());
    // Only children held by reference are updated; a dictionary stored directly in the array is
    // skipped.
    if (!r || !r->entrada) continue;
    TDiccionario* d = como<TDiccionario>(r->entrada->objeto.get());
    // Each child gets its own clone, because a dictionary owns its values and cannot share one.
    if (d) d->asignar(nombre, obj.clonar(tabla));
  }
}

// ---- TFlujo

void TFlujo::escribir(std::string& s) const {
  // The dictionary goes out as it stands: Length is not recomputed, so code that changes datos
  // must also update that entry. The newline before endstream is not part of datos.
  diccionario->escribir(s);
  s.append("stream\n");
  s.append(datos);
  s.append("\nendstream\n");
}

PObjeto TFlujo::clonar(TTablaRefCru& tabla) const {
  return std::make_unique<TFlujo>(diccionario->clonarDic(tabla), datos);
}

bool TFlujo::esImagen() const {
  // Both entries must be present as direct names; a stream without Type gives false.
  return diccionario->esNombre("Subtype", "Image") && diccionario->esNombre("Type", "XObject");
}

bool TFlujo::esFormulario() const {
  return diccionario->esNombre("Subtype", "Form") && diccionario->esNombre("Type", "XObject");
}

}  // namespace vorda::pdf
