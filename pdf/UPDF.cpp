/*
 * Holds a parsed PDF as a graph of objects and rewrites, clones or extends it. The constructor
 * finds the catalog, walks the form fields, then collects images and signature slots from the
 * table; the dictionary pointers kept on the way refer to objects that other objects own.
 * Appending works on a clone of the source, so the source is left unchanged: the clone's table
 * entries move to the host first, and then its pages, fields, form, images and empty signature
 * slots are spliced in. Field names, form data and page attributes are adjusted so that both
 * documents can share one tree.
 */
#include "pdf/UPDF.h"

#include <array>
#include <set>

namespace vorda::pdf {

// ---- images

void TInfoImagenPDF::escribir(std::string&) const { throw EPDF("Error: imprimiendo un infoImagenPDF."); }
PObjeto TInfoImagenPDF::clonar(TTablaRefCru&) const { throw EPDF("Error: copiar de TInfoImagenPDF prohibido."); }

// A key that is absent, or whose value is not a number, gives -1, and so does a number outside the
// range of int.
void TInfoImagenPDF::leerDimensiones() {
  auto dim = [&](std::string_view k) {
    const TNumero* n = como<TNumero>(flujo->diccionario->obtener(k));
    if (!n) return -1;
    const int64_t v = enteroDe(n->valor);
    return (v < INT32_MIN || v > INT32_MAX) ? -1 : static_cast<int>(v);
  };
  ancho = dim("Width");
  alto = dim("Height");
}

// The name comes from the count before insertion, so the first image is im0 and the next im1; a
// name it had before is overwritten. The index keeps a plain pointer, which stays valid as the
// vector grows because only the unique_ptr moves.
void TImagenesPDF::agregar(std::unique_ptr<TInfoImagenPDF> im) {
  im->nombre = "im" + std::to_string(imagenes_.size());
  im->leerDimensiones();
  indice_.agregar(im->nombre, im.get());
  imagenes_.push_back(std::move(im));
}

// Going through agregar renames the images: a host with im0 to im2 that receives two more calls
// them im3 and im4.
void TImagenesPDF::adjuntar(TImagenesPDF& otro) {
  for (auto& im : otro.imagenes_) agregar(std::move(im));
  otro.imagenes_.clear();
}

// ---- signature slots

TInfoFirma::TInfoFirma(TDiccionario* dic, TReferencia* entrada) : TObjetoPDF(kClase), diccionario(dic), entrada(entrada) {
  nombre = leerNombre();
  // TFirmasPDF indexes slots by name, so one without a name is refused here.
  if (nombre.empty()) throw EPDF("Error en nombre de la firma. El nombre es vacio.");
}

void TInfoFirma::escribir(std::string&) const { throw EPDF("Imprimir de TInfoFirma prohibido."); }
PObjeto TInfoFirma::clonar(TTablaRefCru&) const { throw EPDF("Copiar de TInfoFirma prohibido."); }

// A missing key gives an empty string, which the constructor then rejects; a value of another type
// throws here.
std::string TInfoFirma::leerNombre() const {
  const TObjetoPDF* o = diccionario->obtener("Nombre");
  if (!o) return std::string();
  const TCadena* c = como<TCadena>(o);
  if (!c) throw EPDF("Error en nombre de firma.");
  return decodificarCadenaPDF(c->escrita);
}

// An empty result marks a slot not signed yet, whether the key is absent or holds an empty string.
// adjuntarVacias chooses by this.
std::string TInfoFirma::leerContenido() const {
  const TObjetoPDF* o = diccionario->obtener("Contenido");
  if (!o) return std::string();
  const TCadena* c = como<TCadena>(o);
  if (!c) throw EPDF("Error en contenido de firma.");
  return decodificarCadenaPDF(c->escrita);
}

void TFirmasPDF::agregar(std::unique_ptr<TInfoFirma> f) {
  // The check comes before both insertions, so a duplicate name leaves the list and the index as
  // they were.
  if (indice_.obtener(f->nombre)) throw EPDF("El nombre de firma ya existe.");
  indice_.agregar(f->nombre, f.get());
  firmas_.push_back(std::move(f));
}

// Only slots with empty contents change owner; the filled ones are dropped from otro by the final
// clear. One name already present in the host stops the append with an error.
void TFirmasPDF::adjuntarVacias(TFirmasPDF& otro) {
  for (auto& f : otro.firmas_) {
    if (!f || !f->leerContenido().empty()) continue;
    try {
      agregar(std::move(f));
    } catch (const EPDF& e) {
      throw EPDF(std::string("Error adjuntando firmas vacias: ") + e.what());
    }
  }
  otro.firmas_.clear();
}

// ---- TPDF

TPDF::TPDF(std::unique_ptr<TTablaRefCru> t, std::unique_ptr<TTrailer> tr)
    : TObjetoPDF(kClase), tabla(std::move(t)), trailer(std::move(tr)) {
  // The catalog must come first: leerCampos does nothing unless acroForm has been set.
  leerCatalogo();
  leerCampos();
  tabla->recogerImagenes(imagenes);
  tabla->recogerFirmas(firmas);
}

TPDF::~TPDF() = default;

void TPDF::leerCatalogo() {
  const TRef* root = como<TRef>(trailer->diccionario->obtener("Root"));
  if (!root) throw EPDF("No se encuentra el objeto \"Root\".");
  catalogo = como<TDiccionario>(root->destino());
  if (!catalogo) throw EPDF("El objeto \"Root\" no es un diccionario.");
  // An AcroForm written inline in the catalog counts as well as a referenced one.
  TObjetoPDF* af = catalogo->obtener("AcroForm");
  acroForm = como<TRef>(af) ? como<TDiccionario>(resolver(af)) : como<TDiccionario>(af);
  // Asks viewers to build the field appearances again. It is set on loading, so even a document
  // that is only read and written back carries it.
  if (acroForm) acroForm->asignar("NeedAppearances", std::make_unique<TBooleano>(true));
  paginas = resolverComo<TDiccionario>(catalogo->obtener("Pages"));
  if (!paginas) throw EPDF("Error: No hay paginas en el documento.");
}

// Each kid either adds one dictionary or throws, so position i of the list matches position i of
// kids. leerCampo relies on that when it descends.
void TPDF::hijosCampo(std::vector<TDiccionario*>& lista, const TVector& kids) {
  for (const auto& e : kids.elementos.elementos()) {
    const TRef* r = como<TRef>(e.get());
    if (!r) throw EPDF("El hijo del campo no es una referencia.");
    TDiccionario* d = como<TDiccionario>(r->destino());
    if (!d) throw EPDF("El hijo del campo no es una referencia a diccionario.");
    lista.push_back(d);
  }
}

namespace {
// Shared by the field and page walks. A field nested deeper raises an error, while page nodes
// beyond it are skipped.
constexpr int kProfundidadMaxima = 64;

std::string errorCampo(const TRef* r) {
  const int64_t n = r && r->entrada ? r->entrada->numero : 0;
  const int64_t g = r && r->entrada ? r->entrada->generacion : 0;
  return "Error en referencia: " + std::to_string(n) + " " + std::to_string(g) +
         "No es una referencia a diccionario de campo.";
}
}  // namespace

void TPDF::leerCampos() {
  if (!acroForm) return;
  const TVector* fields = resolverComo<TVector>(acroForm->obtener("Fields"));
  if (!fields) return;
  // Each top-level field starts with no ancestors and a null raiz, which makes leerCampo take it
  // as its own root.
  for (const auto& e : fields->elementos.elementos()) {
    std::vector<TDiccionario*> ancestros;
    leerCampo(e.get(), std::string(), ancestros, nullptr, std::string(), 0);
  }
}

// A field of the tree: a parent passes its name and inheritable attributes to its kids
// that are fields (those with a T of their own); the others are its widgets.
void TPDF::leerCampo(TObjetoPDF* o, const std::string& padre, std::vector<TDiccionario*>& ancestros,
                     TDiccionario* raiz, std::string nombreRaiz, int profundidad) {
  const TRef* r = como<TRef>(o);
  if (!r) throw EPDF("El campo no es una referencia.");
  TDiccionario* d = como<TDiccionario>(r->destino());
  if (!d) throw EPDF(errorCampo(r));
  if (profundidad > kProfundidadMaxima) throw EPDF("Error: arbol de campos demasiado profundo.");
  // Only the path from the root to this node is compared, which is enough to stop endless descent.
  for (TDiccionario* a : ancestros)
    if (a == d) return;  // a loop in the field tree

  const TCadena* t = como<TCadena>(resolver(d->obtener("T")));
  const std::string parte = t ? decodificarCadenaPDF(t->escrita) : std::string();
  // With padre "a.b" and T "c" the full name is "a.b.c"; a node without T keeps its parent's name.
  const std::string nombre = !t ? padre : (padre.empty() ? parte : padre + "." + parte);
  if (!raiz) {
    raiz = d;
    nombreRaiz = parte;
  }
  std::vector<TDiccionario*> hijos;
  const TVector* kids = resolverComo<TVector>(d->obtener("Kids"));
  if (kids) hijosCampo(hijos, *kids);
  // One kid with a T is enough to make this node a mere group: it is not added as a field, and
  // kids without T are passed over. If no kid has one, the kids are the widgets of this field.
  bool hayCampos = false;
  for (TDiccionario* h : hijos)
    if (h->existe("T")) hayCampos = true;

  if (hayCampos) {
    // The nearest ancestor goes to the front, so the search for FT below meets the closest value
    // first. The entry is removed after the loop because siblings share the vector.
    ancestros.insert(ancestros.begin(), d);
    for (size_t i = 0; i < hijos.size(); ++i)
      if (hijos[i]->existe("T"))
        leerCampo(kids->elementos.obtener(i), nombre, ancestros, raiz, nombreRaiz, profundidad + 1);
    ancestros.erase(ancestros.begin());
    return;
  }

  // A final field needs a T of its own; a name passed down by its parent is not enough.
  if (!t || nombre.empty()) throw EPDF("El campo no tiene nombre \"T\"");
  const TNombre* ft = como<TNombre>(resolver(d->obtener("FT")));
  for (size_t i = 0; !ft && i < ancestros.size(); ++i) ft = como<TNombre>(resolver(ancestros[i]->obtener("FT")));
  if (!ft) throw EPDF("El campo no tiene tipo \"FT\"");

  auto c = std::make_unique<TInfoCampoPDF>();
  c->nombre = nombre;
  c->tipo = ft->texto;
  c->diccionario = d;
  // The list is empty when the field has no Kids.
  c->widgets = std::move(hijos);
  c->ancestros = ancestros;
  c->raiz = raiz;
  c->nombreRaiz = nombreRaiz;
  campos.agregar(std::move(c));
}

void TPDF::escribir(std::string& s) const {
  s.append(version);
  s.append("\n%\xE2\xE3\xCF\xD3\n");
  tabla->escribirObjetos(s);
  // The table begins where the objects end. The offset counts from the start of s, so s has to be
  // empty on entry for it to be a true file position.
  trailer->startxref = static_cast<int64_t>(s.size());
  TDiccionario& d = *trailer->diccionario;
  d.asignar("Size", std::make_unique<TNumero>(static_cast<double>(tabla->cuenta())));
  // Prev and XRefStm are byte offsets in the file that was read and would point at nonsense in the
  // new one, which has a single table.
  d.eliminar("Prev");
  d.eliminar("ID");
  d.eliminar("XRefStm");
  tabla->escribir(s);
  trailer->escribir(s);
}

// The table is cloned first because the trailer's clone is made against it. The constructor then
// reads catalog, fields, images and signatures again, so the copy's pointers lead to its own
// objects; version is not set there and is copied by hand.
std::unique_ptr<TPDF> TPDF::clonarPDF() const {
  auto t = tabla->clonarTabla();
  auto tr = trailer->clonarTrailer(*t);
  auto p = std::make_unique<TPDF>(std::move(t), std::move(tr));
  p->version = version;
  return p;
}

namespace {
int contarPaginas(const TDiccionario* nodo, std::set<const TDiccionario*>& vistos, int profundidad) {
  if (!nodo || profundidad > kProfundidadMaxima || !vistos.insert(nodo).second) return 0;
  const TVector* kids = resolverComo<TVector>(nodo->obtener("Kids"));
  // A node without Kids counts as a page whatever its Type, and a node of Type Page counts as one
  // even if it has Kids.
  if (!kids || nodo->esNombre("Type", "Page")) return 1;
  int n = 0;
  for (const auto& k : kids->elementos.elementos())
    n += contarPaginas(resolverComo<TDiccionario>(k.get()), vistos, profundidad + 1);
  return n;
}
}  // namespace

// The root is handled apart from contarPaginas, which would count a root without Kids as one page;
// here it gives 0. Marking it as seen keeps a kid that points back to it from adding anything.
int TPDF::numeroPaginas() const {
  std::set<const TDiccionario*> vistos;
  vistos.insert(nullptr);
  const TVector* kids = resolverComo<TVector>(paginas->obtener("Kids"));
  if (!kids) return 0;
  vistos.insert(paginas);
  int n = 0;
  for (const auto& k : kids->elementos.elementos()) n += contarPaginas(resolverComo<TDiccionario>(k.get()), vistos, 1);
  return n;
}

void TPDF::tomarAcroForm(TPDF& copia) {
  if (acroForm || !copia.acroForm) return;
  acroForm = copia.acroForm;
  // With the copy's pointer cleared, adjuntarConPrefijo skips merging Fields and DR, which would
  // otherwise join the form to itself.
  copia.acroForm = nullptr;
  catalogo->asignar("AcroForm", copia.catalogo->quitar("AcroForm"));
}

// The default resources of both forms: fonts the appended fields name stay reachable.
void TPDF::mezclarRecursos(TPDF& copia) {
  if (!acroForm || !copia.acroForm) return;
  TObjetoPDF* suyo = copia.acroForm->obtener("DR");
  if (!suyo) return;
  TDiccionario* dr = resolverComo<TDiccionario>(acroForm->obtener("DR"));
  if (!dr) {
    // With no DR in the host the copy's is moved whole. A host DR that is present but does not
    // resolve to a dictionary is left alone.
    if (!acroForm->existe("DR")) acroForm->asignar("DR", copia.acroForm->quitar("DR"));
    return;
  }
  const TDiccionario* drCopia = resolverComo<TDiccionario>(suyo);
  if (!drCopia || drCopia == dr) return;
  for (size_t i = 0; i < drCopia->claves.cuenta(); ++i) {
    const TNombre* k = como<TNombre>(drCopia->claves.obtener(i));
    if (!k) continue;
    // The merge goes two levels down, category and then resource name, and the host wins a clash:
    // Font {Helv} joined with Font {Helv, F1} keeps the host's Helv and gains F1.
    TDiccionario* mio = resolverComo<TDiccionario>(dr->obtener(k->texto));
    const TDiccionario* otro = resolverComo<TDiccionario>(drCopia->valores.obtener(i));
    if (!dr->existe(k->texto)) {
      dr->asignar(k->texto, drCopia->valores.obtener(i)->clonar(*tabla));
    } else if (mio && otro && mio != otro) {
      for (size_t j = 0; j < otro->claves.cuenta(); ++j) {
        const TNombre* kk = como<TNombre>(otro->claves.obtener(j));
        if (kk && !mio->existe(kk->texto)) mio->asignar(kk->texto, otro->valores.obtener(j)->clonar(*tabla));
      }
    }
  }
}

namespace {
constexpr std::array<const char*, 4> kHeredables = {"Resources", "MediaBox", "CropBox", "Rotate"};
}  // namespace

// Down the page tree from nodo: each page gets, as its own, every inheritable attribute it
// lacks, from the nearest node above it that has one, else the value the host root's
// would otherwise stand in for (no rotation, no resources, the crop box its media box).
void TPDF::fijarHeredados(TDiccionario* nodo, std::array<const TObjetoPDF*, 4> heredados,
                          std::set<const TDiccionario*>& vistos, int profundidad) {
  if (!nodo || profundidad > kProfundidadMaxima || !vistos.insert(nodo).second) return;
  // heredados is passed by value, so what this node overrides reaches its own kids but not its
  // siblings.
  for (size_t a = 0; a < kHeredables.size(); ++a)
    if (const TObjetoPDF* v = nodo->obtener(kHeredables[a])) heredados[a] = v;
  const TVector* kids = resolverComo<TVector>(nodo->obtener("Kids"));
  if (kids && !nodo->esNombre("Type", "Page")) {
    for (const auto& k : kids->elementos.elementos())
      fijarHeredados(resolverComo<TDiccionario>(k.get()), heredados, vistos, profundidad + 1);
    return;
  }
  // The order of kHeredables matters: MediaBox is settled before CropBox, whose fallback copies
  // the page's own MediaBox. The fallbacks apply only to keys the host root has; under a root with
  // Rotate 90, an appended page without rotation gets an explicit 0.
  for (size_t a = 0; a < kHeredables.size(); ++a) {
    const char* clave = kHeredables[a];
    if (nodo->existe(clave)) continue;
    if (heredados[a]) {
      nodo->asignar(clave, heredados[a]->clonar(*tabla));
    } else if (paginas->existe(clave)) {
      const std::string_view n(clave);
      if (n == "Rotate") nodo->asignar(clave, std::make_unique<TNumero>(0));
      else if (n == "Resources") nodo->asignar(clave, std::make_unique<TDiccionario>());
      else if (n == "CropBox")
        if (const TObjetoPDF* mb = nodo->obtener("MediaBox")) nodo->asignar(clave, mb->clonar(*tabla));
    }
  }
}

// Each round appends one more copy and gives its fields their own prefix: "a" with two rounds
// yields "a_1" and "a_2", and an empty prefix "_1" and "_2". With antes, each copy goes in front
// of the previous ones. Zero or negative veces does nothing.
void TPDF::adjuntarConPrefijo(const TPDF& otro, int veces, const std::string& prefijo, bool antes) {
  for (int i = 1; i <= veces; ++i) {
    // A fresh clone each round, since the steps below move its parts into the host.
    std::unique_ptr<TPDF> copia = otro.clonarPDF();
    tabla->tomarEntradas(*copia->tabla);
    TVector* kidsCopia = resolverComo<TVector>(copia->paginas->obtener("Kids"));
    if (!kidsCopia) throw EPDF("Error adjuntando PDF: no existe Kids.");
    TVector* kids = resolverComo<TVector>(paginas->obtener("Kids"));
    if (!kids) throw EPDF("Error adjuntando PDF: no existe Kids en pdf anfitrión.");

    // The parent of the appended kids is this document's page-tree root.
    const TRef* padre = como<TRef>(catalogo->obtener("Pages"));
    if (!padre || padre->destino() != paginas) {
      padre = como<TRef>(kids->elementos.obtener(0));
      if (padre)
        if (const TDiccionario* p = como<TDiccionario>(padre->destino()))
          if (const TRef* pp = como<TRef>(p->obtener("Parent"))) padre = pp;
    }
    if (!padre) throw EPDF("No hay referencia padre de páginas.");

    // Every appended page takes what it inherited in its own tree, through every level of
    // it, and the host root's own values are not inherited in their place.
    for (const auto& k : kidsCopia->elementos.elementos()) {
      std::array<const TObjetoPDF*, kHeredables.size()> heredados{};
      // The walk starts at the kids of the copy's root, so the root's own values are supplied
      // here; that root does not join the host tree.
      for (size_t a = 0; a < kHeredables.size(); ++a) heredados[a] = copia->paginas->obtener(kHeredables[a]);
      std::set<const TDiccionario*> vistos{copia->paginas};
      fijarHeredados(resolverComo<TDiccionario>(k.get()), heredados, vistos, 1);
    }
    kidsCopia->asignarEnHijos("Parent", *padre, *tabla);
    if (antes) kids->anteponerVector(*kidsCopia);
    else kids->agregarVector(*kidsCopia);

    const TNumero* cuentaCopia = resolverComo<TNumero>(copia->paginas->obtener("Count"));
    if (!cuentaCopia) throw EPDF("Error adjuntando PDF: no existe Count.");
    TNumero* cuenta = resolverComo<TNumero>(paginas->obtener("Count"));
    if (!cuenta) throw EPDF("Error adjuntando PDF: no existe Count en pdf anfitrión.");
    // Only the host root's total changes: 10 pages plus 3 give 13. Nodes below keep their own
    // Count, as their subtrees are the same.
    cuenta->valor = static_cast<double>(enteroDe(cuenta->valor) + enteroDe(cuentaCopia->valor));

    campos.adjuntar(copia->campos, prefijo + "_" + std::to_string(i));
    tomarAcroForm(*copia);
    if (copia->acroForm && acroForm) {
      TVector* suyos = resolverComo<TVector>(copia->acroForm->obtener("Fields"));
      TVector* mios = resolverComo<TVector>(acroForm->obtener("Fields"));
      if (suyos && !mios) {
        // A host form without a Fields array still gets the appended fields.
        auto nuevo = std::make_unique<TVector>();
        // The pointer is taken before the move because acroForm owns the array afterwards.
        mios = nuevo.get();
        acroForm->asignar("Fields", std::move(nuevo));
      }
      if (suyos && mios != suyos) mios->agregarVector(*suyos);
      mezclarRecursos(*copia);
    }
    imagenes.adjuntar(copia->imagenes);
    firmas.adjuntarVacias(copia->firmas);
  }
}

}  // namespace vorda::pdf
