/*
 * Describes the form fields of a PDF and edits them in place. Each record points at its field's
 * dictionary, its ancestors and its widgets; changes are written to those dictionaries, and the
 * appearance state or stream is adjusted so that it does not contradict the new value. The
 * collection owns the records and finds them by full name through a hash index. Fields enter
 * through agregar, which classifies them first, because asignarValor relies on that class.
 */
#include "pdf/UCamposPDF.h"

#include <set>

#include "pdf/UTablaRefCru.h"

namespace vorda::pdf {

// The record sits in the index as a TObjetoPDF but is no object of the file, so it can be neither
// written nor cloned.
void TInfoCampoPDF::escribir(std::string&) const { throw EPDF("Error: imprimiendo un infoCampoPDF."); }
PObjeto TInfoCampoPDF::clonar(TTablaRefCru&) const { throw EPDF("Error: copiar de TInfoCampoPDF prohibido."); }

int64_t TInfoCampoPDF::leerFf(const TDiccionario& d) {
  const TNumero* n = como<TNumero>(d.obtener("Ff"));
  return n ? enteroDe(n->valor) : 0;
}

void TInfoCampoPDF::ponerFf(TDiccionario& d, int64_t valor) {
  d.asignar("Ff", std::make_unique<TNumero>(static_cast<double>(valor)));
}

// The field's own entry wins, then the first ancestor that has one, so ancestros must run from the
// nearest parent upwards. The result may still be a reference, which callers resolve.
TObjetoPDF* TInfoCampoPDF::heredado(std::string_view clave) const {
  if (TObjetoPDF* o = diccionario->obtener(clave)) return o;
  for (TDiccionario* a : ancestros)
    if (TObjetoPDF* o = a->obtener(clave)) return o;
  return nullptr;
}

// Needs tipo, ancestros and widgets already filled in. The bit numbers are the flag positions of
// the PDF standard, counted from 1: 17 pushbutton, 16 radio, 18 combo, 13 multiline.
void TInfoCampoPDF::calcularTipo() {
  const TNumero* nf = resolverComo<TNumero>(heredado("Ff"));
  const int64_t ff = nf ? enteroDe(nf->valor) : 0;
  if (tipo == "Btn") {
    if (bitActivo(ff, 17)) clase = esSoloIcono() ? "BotonSoloIcono" : "Boton";
    else if (bitActivo(ff, 16)) clase = "Radio";
    else clase = "Check";
  } else if (tipo == "Ch") {
    clase = bitActivo(ff, 18) ? "Combo" : "Lista";
  } else if (tipo == "Tx") {
    clase = bitActivo(ff, 13) ? "Memo" : "Texto";
  } else if (tipo == "Sig") {
    clase = "Firma";
  } else {
    clase.clear();
  }
  // Four times -1 means no usable rectangle; it stays so unless all four numbers are found, and a
  // partial one is never stored.
  rectangulo = {-1, -1, -1, -1};
  const TVector* r = resolverComo<TVector>(diccionario->obtener("Rect"));
  if (!r && !widgets.empty()) r = resolverComo<TVector>(widgets.front()->obtener("Rect"));
  if (r && r->elementos.cuenta() == 4) {
    std::array<double, 4> v{};
    for (size_t i = 0; i < 4; ++i) {
      const TNumero* n = como<TNumero>(r->elementos.obtener(i));
      if (!n) return;
      v[i] = n->valor;
    }
    rectangulo = v;
  }
}

bool TInfoCampoPDF::esSoloIcono() const {
  auto icono = [](TDiccionario* d) {
    const TDiccionario* mk = d ? resolverComo<TDiccionario>(d->obtener("MK")) : nullptr;
    if (!mk) return false;
    const TRef* i = como<TRef>(mk->obtener("I"));
    const TFlujo* f = i ? como<TFlujo>(i->destino()) : nullptr;
    return f && f->esFormulario();
  };
  if (icono(diccionario)) return true;
  return !widgets.empty() && icono(widgets.front());
}

// With an Opt list the state of a button is named by the option's index, not its text. A single
// string counts as option 0, and an empty result means not found.
std::string TInfoCampoPDF::valorOpcion(const TObjetoPDF* opt, const std::string& valor) const {
  if (const TVector* v = como<TVector>(opt)) {
    const long i = v->indiceCadena(valor);
    return i < 0 ? std::string() : std::to_string(i);
  }
  if (const TCadena* c = como<TCadena>(opt)) return c->escrita == codificarCadenaPDF(valor) ? "0" : std::string();
  return std::string();
}

void TInfoCampoPDF::asignarValor(const std::string& valor) {
  if (tipo == "Ch" || tipo == "Tx") {
    diccionario->asignar("V", std::make_unique<TCadena>(codificarCadenaPDF(valor)));
    if (tipo == "Ch") {
      diccionario->asignar("DV", std::make_unique<TCadena>(codificarCadenaPDF(valor)));
      // The selected indices would still describe the old choice. The multiple selection flag (bit
      // 22) goes as well, since one value is set; the inherited flags are copied into the field's
      // own Ff, leaving the parent untouched.
      diccionario->eliminar("I");
      diccionario->eliminar("TI");
      const TNumero* nf = resolverComo<TNumero>(heredado("Ff"));
      ponerFf(*diccionario, cambiarBit(nf ? enteroDe(nf->valor) : 0, 22, false));
    }
    // The stored appearance still draws the old text.
    quitarAparicion();
    return;
  }
  if (clase != "Radio" && clase != "Check") return;
  std::string estado;
  if (TObjetoPDF* opt = resolver(heredado("Opt"))) {
    estado = valorOpcion(opt, valor);
    if (estado.empty()) estado = "Off";
  } else {
    estado = valor.empty() ? "Off" : codificarNombrePDF(valor);
  }
  diccionario->asignar("V", std::make_unique<TNombre>(estado));
  // The appearance state follows the value, so viewers show what V says.
  const std::string buscado = decodificarNombrePDF(estado);
  // Names are compared decoded because one name can be written in several ways, such as "A#42" and
  // "AB"; AS then takes the spelling of the key in N. A widget without that state turns Off, which
  // clears the other buttons of a radio group.
  auto ponerAS = [&](TDiccionario* w) {
    const TDiccionario* ap = resolverComo<TDiccionario>(w->obtener("AP"));
    const TDiccionario* n = ap ? resolverComo<TDiccionario>(ap->obtener("N")) : nullptr;
    std::string as = "Off";
    if (!n) {
      if (!w->existe("AS")) return;
      as = estado;
    } else {
      for (const auto& k : n->claves.elementos()) {
        const TNombre* kn = como<TNombre>(k.get());
        if (kn && decodificarNombrePDF(kn->texto) == buscado) {
          as = kn->texto;
          break;
        }
      }
    }
    w->asignar("AS", std::make_unique<TNombre>(as));
  };
  // Without separate widgets the field dictionary is the widget itself.
  if (widgets.empty()) ponerAS(diccionario);
  else
    for (TDiccionario* w : widgets) ponerAS(w);
}

void TInfoCampoPDF::ponerFondo(TDiccionario& d, double r, double g, double b) {
  auto bg = std::make_unique<TVector>();
  bg->elementos.agregar(std::make_unique<TNumero>(r));
  bg->elementos.agregar(std::make_unique<TNumero>(g));
  bg->elementos.agregar(std::make_unique<TNumero>(b));
  // An existing MK is extended so that its other entries, such as the icon, survive.
  if (TDiccionario* mk = resolverComo<TDiccionario>(d.obtener("MK"))) {
    mk->asignar("BG", std::move(bg));
  } else {
    auto nuevo = std::make_unique<TDiccionario>();
    nuevo->asignar("BG", std::move(bg));
    d.asignar("MK", std::move(nuevo));
  }
}

void TInfoCampoPDF::asignarFondo(double r, double g, double b) {
  if (widgets.empty()) ponerFondo(*diccionario, r, g, b);
  else
    for (TDiccionario* w : widgets) ponerFondo(*w, r, g, b);
}

void TInfoCampoPDF::renombrar(const std::string& nuevo) {
  nombre = nuevo;
  diccionario->asignar("T", std::make_unique<TCadena>(codificarCadenaPDF(nuevo)));
}

void TInfoCampoPDF::quitarAparicion() {
  if (widgets.empty()) diccionario->eliminar("AP");
  else
    for (TDiccionario* w : widgets) w->eliminar("AP");
}

// ---- TCamposPDF

void TCamposPDF::agregar(std::unique_ptr<TInfoCampoPDF> c) {
  c->calcularTipo();
  // The index holds a plain pointer, which stays good as campos_ grows because only the unique_ptr
  // moves. It must be taken before the move empties c.
  indice_.agregar(c->nombre, c.get());
  campos_.push_back(std::move(c));
}

TInfoCampoPDF* TCamposPDF::buscar(const std::string& nombre) {
  return static_cast<TInfoCampoPDF*>(indice_.obtener(nombre));
}

void TCamposPDF::valorCampo(const std::string& nombre, const std::string& valor) {
  if (TInfoCampoPDF* c = buscar(nombre)) c->asignarValor(valor);
}

void TCamposPDF::fondoColor(const std::string& nombre, double r, double g, double b) {
  if (TInfoCampoPDF* c = buscar(nombre)) c->asignarFondo(r, g, b);
}

void TCamposPDF::adjuntar(TCamposPDF& otro, const std::string& sufijo) {
  // A flat field takes the suffix itself; in a hierarchy only the top field is renamed,
  // once, and the full names below it follow.
  std::set<TDiccionario*> renombradas;
  for (auto& c : otro.campos_) {
    if (!c->raiz || c->raiz == c->diccionario) {
      c->renombrar(c->nombre + sufijo);
      c->nombreRaiz = c->nombre;
    } else {
      // With root "form", name "form.city" and suffix "_2", the rest is ".city" and the new name
      // "form_2.city".
      const std::string resto = c->nombre.substr(std::min(c->nombreRaiz.size(), c->nombre.size()));
      const std::string raiz = c->nombreRaiz + sufijo;
      // Fields under one root share its dictionary, so its T is written only the first time.
      if (renombradas.insert(c->raiz).second)
        c->raiz->asignar("T", std::make_unique<TCadena>(codificarCadenaPDF(raiz)));
      c->nombre = raiz + resto;
      c->nombreRaiz = raiz;
    }
    // Comes after the renaming because the index files the field under its current name.
    agregar(std::move(c));
  }
  otro.campos_.clear();
}

}  // namespace vorda::pdf
