// Pages of a loaded document and content added over (or under) them.
#include <set>

#include "pdf/ULibPDF.h"

namespace vorda::pdf {

namespace {

constexpr int kProfundidad = 64;

void recogerPaginas(TDiccionario* nodo, std::vector<TDiccionario*>& lista, std::set<const TDiccionario*>& vistos,
                    int profundidad) {
  if (!nodo || profundidad > kProfundidad || !vistos.insert(nodo).second) return;
  TVector* kids = resolverComo<TVector>(nodo->obtener("Kids"));
  if (!kids || nodo->esNombre("Type", "Page")) {
    lista.push_back(nodo);
    return;
  }
  for (const auto& k : kids->elementos.elementos())
    recogerPaginas(resolverComo<TDiccionario>(k.get()), lista, vistos, profundidad + 1);
}

// The value of an inheritable page attribute: the page's own, else its ancestors'.
TObjetoPDF* heredado(const TDiccionario* pagina, std::string_view clave) {
  std::set<const TDiccionario*> vistos;
  for (const TDiccionario* n = pagina; n && vistos.insert(n).second && vistos.size() < kProfundidad;
       n = resolverComo<TDiccionario>(n->obtener("Parent")))
    if (TObjetoPDF* v = n->obtener(clave)) return v;
  return nullptr;
}

PObjeto nuevoFlujo(TTablaRefCru& tabla, const std::string& datos) {
  auto dic = std::make_unique<TDiccionario>();
  dic->asignar("Length", std::make_unique<TNumero>(static_cast<double>(datos.size())));
  return std::make_unique<TRef>(tabla.nuevoObjeto(std::make_unique<TFlujo>(std::move(dic), datos)));
}

}  // namespace

std::vector<TDiccionario*> TLibPDF::paginas() const {
  std::vector<TDiccionario*> lista;
  std::set<const TDiccionario*> vistos;
  TVector* kids = resolverComo<TVector>(pdf_->paginas->obtener("Kids"));
  if (!kids) return lista;
  vistos.insert(pdf_->paginas);
  for (const auto& k : kids->elementos.elementos())
    recogerPaginas(resolverComo<TDiccionario>(k.get()), lista, vistos, 1);
  return lista;
}

std::array<double, 4> TLibPDF::cajaPagina(const TDiccionario* pagina) const {
  std::array<double, 4> caja{0, 0, 595.28, 841.89};
  const TVector* v = resolverComo<TVector>(heredado(pagina, "MediaBox"));
  if (!v || v->elementos.cuenta() != 4) return caja;
  for (size_t i = 0; i < 4; ++i) {
    const TNumero* n = resolverComo<TNumero>(v->elementos.obtener(i));
    if (!n) return {0, 0, 595.28, 841.89};
    caja[i] = n->valor;
  }
  return caja;
}

void TLibPDF::agregarContenido(TDiccionario* pagina, const std::string& debajo, const std::string& encima,
                               const std::vector<std::pair<std::string, std::string>>& fuentes) {
  TTablaRefCru& tabla = *pdf_->tabla;

  // Resources: the page's own dictionary (an inherited one is copied onto the page first,
  // so the page keeps everything it used and gains only our fonts).
  TDiccionario* recursos = resolverComo<TDiccionario>(pagina->obtener("Resources"));
  if (!recursos) {
    const TObjetoPDF* h = heredado(pagina, "Resources");
    const TDiccionario* hd = resolverComo<TDiccionario>(const_cast<TObjetoPDF*>(h));
    auto nuevo = hd ? hd->clonarDic(tabla) : std::make_unique<TDiccionario>();
    recursos = nuevo.get();
    pagina->asignar("Resources", std::move(nuevo));
  }
  if (!fuentes.empty()) {
    TDiccionario* fonts = resolverComo<TDiccionario>(recursos->obtener("Font"));
    if (!fonts) {
      auto nuevo = std::make_unique<TDiccionario>();
      fonts = nuevo.get();
      recursos->asignar("Font", std::move(nuevo));
    }
    for (const auto& [nombre, base] : fuentes) {
      auto f = std::make_unique<TDiccionario>();
      f->asignar("Type", std::make_unique<TNombre>("Font"));
      f->asignar("Subtype", std::make_unique<TNombre>("Type1"));
      f->asignar("BaseFont", std::make_unique<TNombre>(base));
      f->asignar("Encoding", std::make_unique<TNombre>("WinAnsiEncoding"));
      fonts->asignar(nombre, std::move(f));
    }
  }

  // Contents: [under + q] own contents [Q + over]. The own streams stay as they are.
  auto contenidos = std::make_unique<TVector>();
  contenidos->elementos.agregar(nuevoFlujo(tabla, "q\n" + debajo + "\nQ\nq\n"));
  TObjetoPDF* propio = pagina->obtener("Contents");
  // Only references to streams are content; a dangling one (a freed object) is left out.
  auto agregarPropio = [&](TObjetoPDF* e) {
    if (como<TRef>(e) && resolverComo<TFlujo>(e)) contenidos->elementos.agregar(e->clonar(tabla));
  };
  if (TVector* v = resolverComo<TVector>(propio)) {
    for (const auto& e : v->elementos.elementos()) agregarPropio(e.get());
  } else {
    agregarPropio(propio);
  }
  contenidos->elementos.agregar(nuevoFlujo(tabla, "\nQ\nq\n" + encima + "\nQ\n"));
  pagina->asignar("Contents", std::move(contenidos));
}

}  // namespace vorda::pdf
