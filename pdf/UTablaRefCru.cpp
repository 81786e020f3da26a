/*
 * Holds a document's indirect objects and turns them into PDF syntax: object bodies, the xref
 * section and the trailer. The table owns its entries, while a hash index points at them by key;
 * renumbering and retiring rebuild that index. A reference holds a pointer to its entry rather
 * than a number, so it picks up a new number when it is written. Bodies must be written before the
 * xref section, because escribirObjeto records the offsets that the xref lines print. Copying
 * fills and numbers a whole new table first and clones the objects afterwards, since a cloned
 * reference looks up its target there.
 */
#include "pdf/UTablaRefCru.h"

#include <charconv>

#include "pdf/UPDF.h"

namespace vorda::pdf {

namespace {
// The buffer cannot run out: the longest 64-bit value, -9223372036854775808, takes 20 of the 24
// characters.
void anadirEntero(std::string& s, int64_t v) {
  char b[24];
  auto [p, ec] = std::to_chars(b, b + sizeof b, v);
  (void)ec;
  s.append(b, p);
}
}  // namespace

// ---- TReferencia

std::string TReferencia::claveDe(int64_t numero, int64_t generacion) {
  // 64-bit: object numbers above 21474 would overflow a 32-bit key.
  std::string s;
  // Unsigned arithmetic: hostile numbers wrap instead of overflowing.
  anadirEntero(s, static_cast<int64_t>(static_cast<uint64_t>(numero) * 100000u + static_cast<uint64_t>(generacion)));
  // Number 12 with generation 3 gives "1200003". Keys stay distinct as long as generations lie
  // between 0 and 99999 and the product does not wrap.
  return s;
}

void TReferencia::escribir(std::string& s) const {
  s.append(rellenarCeros(desplazamiento, 10));
  s.push_back(' ');
  s.append(rellenarCeros(generacion, 5));
  s.push_back(' ');
  s.push_back(tipo);
  s.append(" \n");
}

// Copies the xref fields only; the object stays behind, and clonarTabla attaches object copies
// itself through clonarObjeto.
PObjeto TReferencia::clonar(TTablaRefCru&) const {
  return std::make_unique<TReferencia>(desplazamiento, numero, generacion, tipo);
}

// The buffer must hold the file from its first byte, because its current length becomes this
// object's offset.
void TReferencia::escribirObjeto(std::string& s) {
  desplazamiento = static_cast<int64_t>(s.size());
  anadirEntero(s, numero);
  s.push_back(' ');
  anadirEntero(s, generacion);
  s.append(" obj\n");
  if (objeto) objeto->escribir(s);
  else s.append("null\n");
  s.append("endobj\n");
}

// ---- TRef, TRefNoEn

void TRef::escribir(std::string& s) const {
  // A reference to nothing (missing object, free or dropped entry) is the null object.
  if (colgante()) {
    s.append("null\n");
    return;
  }
  anadirEntero(s, entrada->numero);
  s.push_back(' ');
  anadirEntero(s, entrada->generacion);
  s.append(" R\n");
}

// The lookup uses the source entry's number and generation, so the target table must already be
// filled and numbered like the source. buscar can answer an unknown key with the free head entry,
// hence the free test beside the null test.
PObjeto TRef::clonar(TTablaRefCru& tabla) const {
  if (colgante()) return std::make_unique<TNull>();
  TReferencia* e = tabla.buscar(entrada->numero, entrada->generacion);
  if (!e || e->esLibre()) return std::make_unique<TNull>();
  return std::make_unique<TRef>(e);
}

void TRefNoEn::escribir(std::string&) const { throw EPDF("Error: imprimiendo una referencia no enlazada."); }

// ---- TTrailer

void TTrailer::escribir(std::string& s) const {
  s.append("trailer\n");
  diccionario->escribir(s);
  s.append("startxref\n");
  anadirEntero(s, startxref);
  s.append("\n%%EOF\n");
}

std::unique_ptr<TTrailer> TTrailer::clonarTrailer(TTablaRefCru& tabla) const {
  auto t = std::make_unique<TTrailer>(diccionario->clonarDic(tabla));
  // The offset is copied unchanged and still describes the source's bytes, so a copy written out
  // with a different layout needs a new value.
  t->startxref = startxref;
  return t;
}

PObjeto TTrailer::clonar(TTablaRefCru& tabla) const { return clonarTrailer(tabla); }

// ---- TTablaRefCru

TTablaRefCru::TTablaRefCru() : TObjetoPDF(kClase), indice_(std::make_unique<THashObj>()) {
  // The free head takes slot 0, so loops over real objects start at 1. Indexing it gives buscar an
  // entry to return for unknown keys.
  auto cabeza = std::make_unique<TReferencia>(0, 0, 65535, 'f');
  indice_->agregar(cabeza->clave(), cabeza.get());
  entradas_.push_back(std::move(cabeza));
}

TTablaRefCru::~TTablaRefCru() = default;

void TTablaRefCru::nuevoIndice(int64_t reserva) {
  indice_ = std::make_unique<THashObj>();
  indice_->reservar(reserva);
}

void TTablaRefCru::reservar(int64_t n) {
  if (n <= 0) return;
  // A hostile Size must not reserve without bound; the lists grow on demand anyway.
  if (n > (int64_t(1) << 22)) n = int64_t(1) << 22;
  entradas_.reserve(static_cast<size_t>(n));
  indice_->reservar(n);
}

// The first entry with a key wins, so the order of calls decides which duplicate survives. A raw
// pointer to a rejected entry is dead after the call.
void TTablaRefCru::agregar(std::unique_ptr<TReferencia> e) {
  if (!e || e->esLibre()) return;
  const std::string k = e->clave();
  if (indice_->obtener(k)) return;
  indice_->agregar(k, e.get());
  entradas_.push_back(std::move(e));
}

// The slot index becomes the number: with the head and four objects present, the new one is 5.
TReferencia* TTablaRefCru::nuevoObjeto(PObjeto objeto) {
  auto e = std::make_unique<TReferencia>(0, static_cast<int64_t>(entradas_.size()), 0, 'n');
  e->objeto = std::move(objeto);
  TReferencia* r = e.get();
  indice_->agregar(r->clave(), r);
  entradas_.push_back(std::move(e));
  return r;
}

bool TTablaRefCru::existe(const TReferencia& e) { return indice_->obtener(e.clave()) != nullptr; }

// An unknown key yields the head entry while that is indexed, and null after renumerar, which
// leaves the head out. Callers have to handle both.
TReferencia* TTablaRefCru::buscar(int64_t numero, int64_t generacion) {
  if (auto* o = indice_->obtener(TReferencia::claveDe(numero, generacion))) return static_cast<TReferencia*>(o);
  return static_cast<TReferencia*>(indice_->obtener(TReferencia::claveDe(0, 65535)));
}

// Keys depend on the numbers, so the old index is discarded before entries change. Slot 0 keeps
// its number and empty slots use none up: with primero 1 and slot 2 empty, slots 1 and 3 become 1
// and 2.
void TTablaRefCru::renumerar(int64_t primero) {
  nuevoIndice(static_cast<int64_t>(1.2 * static_cast<double>(entradas_.size())));
  for (size_t i = 1; i < entradas_.size(); ++i) {
    TReferencia* e = entradas_[i].get();
    if (!e) continue;
    e->numero = primero++;
    e->generacion = 0;
    indice_->agregar(e->clave(), e);
  }
}

void TTablaRefCru::escribir(std::string& s) const {
  s.append("xref\n0 ");
  anadirEntero(s, static_cast<int64_t>(entradas_.size()));
  s.push_back('\n');
  for (const auto& e : entradas_)
    if (e) e->escribir(s);
}

void TTablaRefCru::escribirObjetos(std::string& s) {
  for (size_t i = 1; i < entradas_.size(); ++i)
    if (entradas_[i]) entradas_[i]->escribirObjeto(s);
}

std::unique_ptr<TTablaRefCru> TTablaRefCru::clonarTabla() const {
  auto t = std::make_unique<TTablaRefCru>();
  // The loop copies the source's own head, so the constructor's head has to go or the slots would
  // shift by one.
  t->entradas_.clear();
  t->entradas_.reserve(entradas_.size());
  for (const auto& e : entradas_) {
    if (!e) continue;
    auto c = std::make_unique<TReferencia>(e->desplazamiento, e->numero, e->generacion, e->tipo);
    t->entradas_.push_back(std::move(c));
  }
  // Numbering comes before cloning so that references between objects, even circular ones, find
  // their targets already in the copy.
  t->renumerar(1);
  // Pair each copy with its source by position (nulls were skipped in both).
  size_t j = 1;
  for (size_t i = 1; i < entradas_.size(); ++i) {
    if (!entradas_[i]) continue;
    t->entradas_[j++]->objeto = entradas_[i]->clonarObjeto(*t);
  }
  return t;
}

// Numbers the other table's objects to continue this one: with 5 entries here, head included, they
// become 5, 6 and so on. Entries move without changing address, so references to them remain
// valid.
void TTablaRefCru::tomarEntradas(TTablaRefCru& otra) {
  otra.renumerar(static_cast<int64_t>(entradas_.size()));
  if (!otra.entradas_.empty()) otra.entradas_[0].reset();
  entradas_.reserve(entradas_.size() + otra.entradas_.size());
  for (size_t i = 1; i < otra.entradas_.size(); ++i) {
    if (!otra.entradas_[i]) continue;
    indice_->agregar(otra.entradas_[i]->clave(), otra.entradas_[i].get());
    entradas_.push_back(std::move(otra.entradas_[i]));
  }
  // Retired entries move too, because references in the adopted objects may still point at them.
  for (auto& r : otra.retiradas_) retiradas_.push_back(std::move(r));
  otra.retiradas_.clear();
}

void TTablaRefCru::recogerImagenes(TImagenesPDF& imagenes) {
  for (size_t i = 1; i < entradas_.size(); ++i) {
    TReferencia* e = entradas_[i].get();
    if (!e) continue;
    TFlujo* f = como<TFlujo>(e->objeto.get());
    if (f && f->esImagen()) imagenes.agregar(std::make_unique<TInfoImagenPDF>(f, e));
  }
}

void TTablaRefCru::recogerFirmas(TFirmasPDF& firmas) {
  for (size_t i = 1; i < entradas_.size(); ++i) {
    TReferencia* e = entradas_[i].get();
    if (!e) continue;
    TDiccionario* d = como<TDiccionario>(e->objeto.get());
    if (d && d->esNombre("Firma", "Libre")) firmas.agregar(std::make_unique<TInfoFirma>(d, e));
  }
}

void TTablaRefCru::retirar(const std::vector<TReferencia*>& quitar) {
  if (quitar.empty()) return;
  for (TReferencia* e : quitar) e->retirada = true;
  // renumerar leaves the head unindexed, so its state is remembered and restored below; buscar
  // then treats unknown keys as it did before.
  const bool cabezaIndexada = indice_->obtener(TReferencia::claveDe(0, 65535)) != nullptr;
  std::vector<std::unique_ptr<TReferencia>> quedan;
  quedan.reserve(entradas_.size());
  for (size_t i = 0; i < entradas_.size(); ++i) {
    if (i > 0 && entradas_[i] && entradas_[i]->retirada) {
      // Only the object is freed. The entry itself is kept, since a TRef may still point at it and
      // has to read its retirada flag.
      entradas_[i]->objeto.reset();
      retiradas_.push_back(std::move(entradas_[i]));
    } else {
      quedan.push_back(std::move(entradas_[i]));
    }
  }
  entradas_ = std::move(quedan);
  // Lookups must no longer find a retired entry.
  nuevoIndice(static_cast<int64_t>(1.2 * static_cast<double>(entradas_.size())) + 1);
  for (size_t j = 0; j < entradas_.size(); ++j) {
    if (!entradas_[j]) continue;
    if (j == 0 && !cabezaIndexada) continue;
    indice_->agregar(entradas_[j]->clave(), entradas_[j].get());
  }
}

}  // namespace vorda::pdf
