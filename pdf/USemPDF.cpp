/*
 * Reads the bytes of a PDF into a TPDF. It follows the cross-reference sections from newest to
 * oldest to fill the table, links the trailer to it, loads the objects and retires those that
 * served only the old file layout. One lexer reads the objects in table order, but a stream length
 * given by reference, or an object packed in an object stream, sends the loader to another place
 * in the middle of a read; such detours use lexers of their own. The state of a reading lives in
 * members that leer clears at the end, so an instance handles one document at a time.
 */
#include "pdf/USemPDF.h"

#include <algorithm>

#include "pdf/UFiltros.h"

namespace vorda::pdf {

namespace {
// Bounds that keep hostile files from recursing or allocating without limit.
constexpr int kProfundidadMaxima = 100;  // nested arrays and dictionaries
constexpr int kNivelMaximo = 32;         // objects read out of order to find a stream length
}  // namespace

TSemPDF::TSemPDF() = default;
TSemPDF::~TSemPDF() = default;

std::unique_ptr<TPDF> TSemPDF::leerArchivo(const std::string& archivo, int modo) {
  return leer(std::make_unique<TALexPDF>(std::make_unique<TCanalArchivo>(archivo)), modo);
}

std::unique_ptr<TPDF> TSemPDF::leerStream(std::string_view datos, int modo) {
  return leer(std::make_unique<TALexPDF>(datos), modo);
}

std::unique_ptr<TPDF> TSemPDF::leer(std::unique_ptr<TALexPDF> lx, int modo) {
  lex_ = std::move(lx);
  datos_ = lex_->canal().datos();
  // Clears the members on a normal return and on a throw alike, so a failed reading leaves nothing
  // behind for the next one.
  struct Limpieza {
    TSemPDF* s;
    ~Limpieza() {
      s->streams_.clear();
      s->enCurso_.clear();
      s->decididos_.clear();
      s->tabla_.reset();
      s->trailer_.reset();
      s->lex_.reset();
      s->datos_ = {};
    }
  } limpieza{this};
  leerPDF();
  // Mode 0 numbers the objects again from 1 and mode 1 keeps the numbers of the file. Another
  // value is refused only after the whole document has been read.
  if (modo == 0) tabla_->renumerar(1);
  else if (modo != 1) throw EPDF("Modo de obtencion de PDF no valido.");
  // The cache is keyed by table entries, which leave with tabla_ on the next line.
  streams_.clear();
  auto pdf = std::make_unique<TPDF>(std::move(tabla_), std::move(trailer_));
  pdf->version = version_;
  return pdf;
}

// Checks the current token and then reads the next one, so it does not suit a token that may be
// the last of the input.
void TSemPDF::esperar(Cursor& c, TTipoToken tipo, const std::string& mensaje) {
  if (c.tok->tipo != tipo) c.lx->error(mensaje);
  c.avanzar();
}

void TSemPDF::leerPDF() {
  lex_->reiniciar(0);
  // Comments count as tokens just long enough to catch the version line at the start; from then on
  // the lexer passes over them.
  lex_->comentarios = true;
  TToken& t = lex_->token();
  if (t.tipo != TTipoToken::Comentario) lex_->error("No se encuentra la version del PDF.");
  version_ = t.texto;
  lex_->comentarios = false;

  const int64_t inicio = lex_->buscarStartxref();
  tabla_ = std::make_unique<TTablaRefCru>();
  leerSecciones(inicio);
  TDiccionario& dic = *trailer_->diccionario;
  // Tested after all the sections, because leerSecciones may bring Encrypt over from an older
  // trailer, and before an object is loaded.
  if (dic.existe("Encrypt")) throw EPDF("El PDF está cifrado y no se puede leer.");
  // Reserved from Size, but never beyond what a file of this length can hold.
  const int64_t reserva = enteroDe(1.2 * dic.obtenerNumero("Size"));
  tabla_->reservar(std::min<int64_t>(reserva, static_cast<int64_t>(datos_.size() / 8) + 64));
  // The trailer was read while the table was still incomplete, so its references are linked only
  // now.
  enlazarTrailer(&dic, 0);
  leerObjetos();
  retirarRestos();
}

// The chain of sections from the newest (at startxref) through Prev. Within one section
// the classic entries in use come first, then those of its XRefStm (hybrid files), then
// its free entries; an object decided by a newer section is never taken from an older one.
void TSemPDF::leerSecciones(int64_t desplazamiento) {
  std::set<int64_t> vistos;
  bool primera = true;
  // Each offset is visited once: a Prev that leads back to a section already read ends the walk
  // instead of looping.
  while (vistos.insert(desplazamiento).second) {
    lex_->reiniciar(desplazamiento);
    Cursor c{lex_.get(), &lex_->token()};
    std::vector<EntradaLeida> entradas;
    std::unique_ptr<TDiccionario> dic;
    if (c.tok->tipo == TTipoToken::Xref) {
      leerSeccionClasica(c, entradas);
      // While this is set, leerObjeto makes unlinked references instead of looking in the table.
      // It has to be cleared on a throw too, or later objects would keep unlinked ones.
      leyendoTrailer_ = true;
      std::unique_ptr<TTrailer> tr;
      try {
        tr = leerTrailer(c);
      } catch (...) {
        leyendoTrailer_ = false;
        throw;
      }
      leyendoTrailer_ = false;
      // Hybrid files mark as free in the classic table the objects that their XRefStm locates. If
      // object 12 is 'f' here and compressed there, applying the free entries last lets the
      // compressed one win.
      for (const auto& e : entradas)
        if (e.tipo == 'n') aplicar(e);
      if (const TNumero* x = como<TNumero>(tr->diccionario->obtener("XRefStm"))) {
        const int64_t off = enteroDe(x->valor);
        if (vistos.insert(off).second) {
          lex_->reiniciar(off);
          Cursor cx{lex_.get(), &lex_->token()};
          std::unique_ptr<TFlujo> f = leerFlujoXref(cx);
          std::vector<EntradaLeida> ocultas;
          entradasXref(*f, ocultas);
          for (const auto& e : ocultas) aplicar(e);
        }
      }
      for (const auto& e : entradas)
        if (e.tipo == 'f') aplicar(e);
      // The newest trailer is kept; an older one serves only for its Prev and for the keys the
      // newest lacks.
      if (primera) trailer_ = std::move(tr);
      else dic = std::move(tr->diccionario);
    } else if (c.tok->tipo == TTipoToken::Numero) {
      std::unique_ptr<TFlujo> f = leerFlujoXref(c);
      entradasXref(*f, entradas);
      for (const auto& e : entradas) aplicar(e);
      dic = std::move(f->diccionario);
      if (primera) {
        // The trailer of a cross-reference stream: its stream keys are not kept.
        auto t = std::make_unique<TDiccionario>();
        static const char* const kFuera[] = {"Type", "W", "Index", "Filter", "DecodeParms", "Length",
                                             "XRefStm", "F", "FFilter", "FDecodeParms", "DL"};
        for (size_t i = 0; i < dic->claves.cuenta(); ++i) {
          const TNombre* k = como<TNombre>(dic->claves.obtener(i));
          if (!k) continue;
          bool fuera = false;
          for (const char* n : kFuera) fuera = fuera || k->texto == n;
          // Pairs are moved out, leaving nulls in dic, which is dropped just below. Prev is not
          // among the excluded keys because the loop still has to read it from the new trailer.
          if (!fuera) t->agregarPar(dic->claves.poner(i, nullptr), dic->valores.poner(i, nullptr));
        }
        trailer_ = std::make_unique<TTrailer>(std::move(t));
        trailer_->startxref = desplazamiento;
        dic.reset();
      }
    } else {
      c.lx->error("Se esperaba un \"xref\".");
    }
    TDiccionario& actual = dic ? *dic : *trailer_->diccionario;
    if (dic) {
      // Keys an older trailer holds and the newest lacks still count.
      for (const char* k : {"Root", "Info", "Encrypt"})
        if (!trailer_->diccionario->existe(k) && dic->existe(k)) trailer_->diccionario->asignar(k, dic->quitar(k));
    }
    primera = false;
    // Taken from the section just read, not from the newest trailer, or the chain would not get
    // past its second section.
    const TNumero* prev = como<TNumero>(actual.obtener("Prev"));
    if (!prev) break;
    desplazamiento = enteroDe(prev->valor);
  }
}

void TSemPDF::leerSeccionClasica(Cursor& c, std::vector<EntradaLeida>& entradas) {
  esperar(c, TTipoToken::Xref, "Se esperaba un \"xref\".");
  while (c.tok->tipo != TTipoToken::Trailer) {
    if (c.tok->tipo != TTipoToken::Numero) c.lx->error("Se esperaba un \"numero de seccion primero\".");
    const int64_t primero = enteroDe(c.tok->valor);
    c.avanzar();
    if (c.tok->tipo != TTipoToken::Numero) c.lx->error("Se esperaba un \"numero de seccion segundo\".");
    const int64_t n = enteroDe(c.tok->valor);
    // Every entry takes at least a few bytes: a count beyond what is left is false.
    const int64_t quedan = c.lx->canal().tamano() - c.lx->posicion();
    // The limit comes before the reserve: with 400 bytes left, at most 101 entries are accepted.
    if (n < 0 || n > quedan / 4 + 1) c.lx->error("Numero de entradas de la seccion no valido.");
    entradas.reserve(entradas.size() + static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
      // Each pass advances before reading, so the loop ends on the last token of the subsection
      // and the avanzar after it moves to the next header or to the trailer. With n at 0, that
      // same step leaves the count behind.
      c.avanzar();
      if (c.tok->tipo != TTipoToken::Numero) c.lx->error("Se esperaba un \"numero de desplazamiento de referencia a objeto\".");
      const int64_t off = enteroDe(c.tok->valor);
      c.avanzar();
      if (c.tok->tipo != TTipoToken::Numero) c.lx->error("Se esperaba un \"numero de generacion de referencia a objeto\".");
      const int64_t gen = enteroDe(c.tok->valor);
      c.avanzar();
      if (c.tok->tipo != TTipoToken::TipoReferencia) c.lx->error("Se esperaba un \"tipo de referencia a objeto\".");
      // Numbers run on from the first: a subsection "5 3" describes objects 5, 6 and 7. A type
      // other than "f" is taken as in use.
      entradas.push_back({primero + i, off, gen, c.tok->texto == "f" ? 'f' : 'n'});
    }
    c.avanzar();
  }
}

std::unique_ptr<TFlujo> TSemPDF::leerFlujoXref(Cursor& c) {
  leyendoTrailer_ = true;
  PObjeto o;
  try {
    // No entry is passed, so the object's number and generation are not compared with anything;
    // the table is still being built.
    o = leerObjetoIndirecto(c, nullptr, 0);
  } catch (...) {
    leyendoTrailer_ = false;
    throw;
  }
  leyendoTrailer_ = false;
  TFlujo* f = como<TFlujo>(o.get());
  if (!f || !f->diccionario->esNombre("Type", "XRef")) c.lx->error("Se esperaba un \"xref\".");
  // The checks above throw while o still owns the object; only then is it handed over under its
  // real type.
  o.release();
  return std::unique_ptr<TFlujo>(f);
}

void TSemPDF::entradasXref(const TFlujo& f, std::vector<EntradaLeida>& entradas) {
  const TVector* w = como<TVector>(f.diccionario->obtener("W"));
  if (!w || w->elementos.cuenta() != 3) throw EPDF("Stream de referencias cruzadas sin \"W\" valido.");
  int ancho[3];
  for (size_t i = 0; i < 3; ++i) {
    const TNumero* n = como<TNumero>(w->elementos.obtener(i));
    // A width of at most 8 bytes keeps each field within the 64 bits that campo collects.
    if (!n || n->valor < 0 || n->valor > 8) throw EPDF("Stream de referencias cruzadas sin \"W\" valido.");
    ancho[i] = static_cast<int>(n->valor);
  }
  const size_t total = static_cast<size_t>(ancho[0] + ancho[1] + ancho[2]);
  if (total == 0) throw EPDF("Stream de referencias cruzadas sin \"W\" valido.");
  const int64_t size = enteroDe(f.diccionario->obtenerNumero("Size"));
  std::vector<std::pair<int64_t, int64_t>> indices;
  if (const TVector* ix = como<TVector>(f.diccionario->obtener("Index"))) {
    for (size_t i = 0; i + 1 < ix->elementos.cuenta(); i += 2) {
      const TNumero* a = como<TNumero>(ix->elementos.obtener(i));
      const TNumero* b = como<TNumero>(ix->elementos.obtener(i + 1));
      if (!a || !b) throw EPDF("Stream de referencias cruzadas con \"Index\" no valido.");
      indices.push_back({enteroDe(a->valor), enteroDe(b->valor)});
    }
  } else {
    // Without Index the stream describes the objects from 0 up to Size.
    indices.push_back({0, size});
  }
  const std::string d = decodificarFlujo(f);
  // Reads n bytes, the highest first, and moves p on: 01 2C gives 300, and a width of 0 gives 0.
  // The caller checks beforehand that a full row is left.
  auto campo = [&](size_t& p, int n) {
    int64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(d[p++]);
    return v;
  };
  size_t p = 0;
  for (auto [primero, cuenta] : indices) {
    for (int64_t k = 0; k < cuenta; ++k) {
      // Data that ends early closes the list without an error and keeps the rows read so far,
      // which also bounds a cuenta that is too large.
      if (p + total > d.size()) return;
      // A type field of width 0 means type 1, an object in use at an offset.
      const int64_t tipo = ancho[0] == 0 ? 1 : campo(p, ancho[0]);
      const int64_t a = campo(p, ancho[1]);
      const int64_t b = campo(p, ancho[2]);
      const int64_t num = primero + k;
      // The two values change meaning with the type: offset and generation for 'n', container
      // number and index for 'c'. With widths 1, 2, 1 the bytes 02 00 0A 03 say that the object is
      // number 3, counting from 0, in object stream 10.
      if (tipo == 0) entradas.push_back({num, a, b, 'f'});
      else if (tipo == 1) entradas.push_back({num, a, b, 'n'});
      else if (tipo == 2) entradas.push_back({num, a, b, 'c'});
      // other types are references to the null object
    }
  }
}

void TSemPDF::aplicar(const EntradaLeida& e) {
  // The first entry for a number decides it, and sections arrive newest first. Free entries are
  // recorded as well, so an object deleted by a later update does not come back from an older
  // section.
  if (!decididos_.insert(e.numero).second) return;
  if (e.tipo == 'f') return;
  if (e.tipo == 'c') {
    // Compressed objects have generation 0 and no offset of their own. A contenedor of 0 or more
    // is what sends cargarEntrada to the object stream.
    auto r = std::make_unique<TReferencia>(0, e.numero, 0, 'n');
    r->contenedor = e.a;
    r->indiceEnContenedor = e.b;
    tabla_->agregar(std::move(r));
  } else {
    tabla_->agregar(std::make_unique<TReferencia>(e.a, e.numero, e.b, 'n'));
  }
}

std::unique_ptr<TTrailer> TSemPDF::leerTrailer(Cursor& c) {
  esperar(c, TTipoToken::Trailer, "Se esperaba un \"trailer\".");
  if (c.tok->tipo != TTipoToken::IniDiccionario) c.lx->error("Se esperaba un diccionario de trailer.");
  PObjeto o = leerDiccionario(c, 0, 0);
  // leerDiccionario returns a stream when the dictionary is followed by stream data, so the type
  // has to be checked before the cast.
  if (!como<TDiccionario>(o.get())) c.lx->error("El trailer debe tener un diccionario");
  auto t = std::make_unique<TTrailer>(std::unique_ptr<TDiccionario>(static_cast<TDiccionario*>(o.release())));
  if (c.tok->tipo == TTipoToken::StartXref) {
    // The number after startxref may be the last thing in the input; running out there is
    // accepted, as leerSecciones does not use this value.
    try {
      c.avanzar();
      if (c.tok->tipo == TTipoToken::Numero) t->startxref = enteroDe(c.tok->valor);
    } catch (const TEEof&) {
    }
  }
  return t;
}

// References of the trailer, at any depth, are linked to the table read.
void TSemPDF::enlazarTrailer(TObjetoPDF* o, int profundidad) {
  if (profundidad > kProfundidadMaxima) return;
  auto enlazar = [&](TListaObj& l) {
    for (auto& e : l.elementos()) {
      if (const TRefNoEn* r = como<TRefNoEn>(e.get())) {
        TReferencia* ent = tabla_->buscar(r->numero, r->generacion);
        if (!ent) lex_->error("La referencia no enlazada apunta a un objeto que no existe en la tabla.");
        e = std::make_unique<TRef>(ent);
      } else {
        enlazarTrailer(e.get(), profundidad + 1);
      }
    }
  };
  if (TDiccionario* d = como<TDiccionario>(o)) enlazar(d->valores);
  else if (TVector* v = como<TVector>(o)) enlazar(v->elementos);
}

// Entries already loaded on demand, such as stream lengths and object streams, are skipped by
// cargarEntrada.
void TSemPDF::leerObjetos() {
  for (size_t i = 1; i < tabla_->cuenta(); ++i) cargarEntrada(tabla_->entrada(i), 0, lex_.get());
}

void TSemPDF::cargarEntrada(TReferencia* e, int nivel, TALexPDF* reusar) {
  if (!e || e->objeto || e->esLibre()) return;
  if (e->contenedor >= 0) {
    cargarComprimida(e, nivel);
    return;
  }
  if (nivel > kNivelMaximo) throw EPDF("Demasiados objetos encadenados para la longitud de un stream.");
  // Holds the objects whose reading is under way. If the stream of object 5 gives "5 0 R" as its
  // Length, the second attempt to read it fails here instead of recursing.
  if (!enCurso_.insert(e).second)
    throw EPDF("El objeto " + std::to_string(e->numero) + " se necesita a si mismo para leerse.");
  std::unique_ptr<TALexPDF> propio;
  TALexPDF* lx = reusar;
  // Without a lexer to reuse, the call comes from the middle of another object, whose lexer must
  // keep its position.
  if (!lx) {
    propio = std::make_unique<TALexPDF>(datos_);
    lx = propio.get();
  }
  lx->reiniciar(e->desplazamiento);
  Cursor c{lx, &lx->token()};
  PObjeto o = leerObjetoIndirecto(c, e, nivel);
  enCurso_.erase(e);
  if (!e->objeto) e->objeto = std::move(o);
}

// Decodes an object stream once and keeps its text with the list of numbers and offsets, since
// many entries usually share one container.
TSemPDF::StreamObjetos& TSemPDF::streamObjetos(TReferencia* cont, int nivel) {
  auto it = streams_.find(cont);
  if (it != streams_.end()) return it->second;
  cargarEntrada(cont, nivel + 1, nullptr);
  const TFlujo* f = como<TFlujo>(cont->objeto.get());
  if (!f || !f->diccionario->esNombre("Type", "ObjStm")) throw EPDF("El stream de objetos no es valido.");
  StreamObjetos so;
  so.datos = decodificarFlujo(*f);
  // The last object of the stream needs something after it to end on.
  so.datos.append("\nendobj\n");
  const int64_t n = enteroDe(f->diccionario->obtenerNumero("N"));
  so.primero = enteroDe(f->diccionario->obtenerNumero("First"));
  // N and First come from the file, so they are held against the decoded size before the substr
  // and the reserve use them.
  if (n < 0 || n > static_cast<int64_t>(so.datos.size()) || so.primero < 0 ||
      so.primero > static_cast<int64_t>(so.datos.size()))
    throw EPDF("El stream de objetos no es valido.");
  // The lexer sees only the part before First, which holds pairs of object number and offset. "11
  // 0 12 45" places object 11 at First and object 12 at First + 45.
  TALexPDF lx(std::string_view(so.datos).substr(0, static_cast<size_t>(so.primero)));
  lx.guardarEstado(0);
  so.objetos.reserve(static_cast<size_t>(n));
  try {
    // A header with fewer pairs than N is accepted as far as it goes; an object missing from it
    // raises an error only when cargarComprimida looks for it.
    for (int64_t i = 0; i < n; ++i) {
      TToken& a = lx.token();
      if (a.tipo != TTipoToken::Numero) break;
      const int64_t num = enteroDe(a.valor);
      TToken& b = lx.token();
      if (b.tipo != TTipoToken::Numero) break;
      so.objetos.push_back({num, enteroDe(b.valor)});
    }
  } catch (const TEEof&) {
  }
  return streams_.emplace(cont, std::move(so)).first->second;
}

void TSemPDF::cargarComprimida(TReferencia* e, int nivel) {
  if (nivel > kNivelMaximo) throw EPDF("Demasiados objetos encadenados para la longitud de un stream.");
  TReferencia* cont = tabla_->buscar(e->contenedor, 0);
  // An object stream has to lie directly in the file. Refusing a compressed container also rules
  // out chains of one stream inside another.
  if (!cont || cont->esLibre() || cont->contenedor >= 0 || cont == e)
    throw EPDF("El objeto " + std::to_string(e->numero) + " esta en un stream de objetos que no existe.");
  if (!enCurso_.insert(e).second)
    throw EPDF("El objeto " + std::to_string(e->numero) + " se necesita a si mismo para leerse.");
  StreamObjetos& so = streamObjetos(cont, nivel);
  int64_t off = -1;
  const auto idx = e->indiceEnContenedor;
  // The index from the table is tried first and trusted only if the number there agrees; otherwise
  // the list is searched by number.
  if (idx >= 0 && idx < static_cast<int64_t>(so.objetos.size()) && so.objetos[static_cast<size_t>(idx)].first == e->numero) {
    off = so.objetos[static_cast<size_t>(idx)].second;
  } else {
    for (const auto& [num, o] : so.objetos)
      if (num == e->numero) {
        off = o;
        break;
      }
  }
  // Offsets count from First. An off still at -1 means that the number was not found.
  if (off < 0 || so.primero + off >= static_cast<int64_t>(so.datos.size()))
    throw EPDF("El objeto " + std::to_string(e->numero) + " no esta en su stream de objetos.");
  TALexPDF lx{std::string_view(so.datos)};
  lx.reiniciar(so.primero + off);
  Cursor c{&lx, &lx.token()};
  // Objects in a stream have no "obj" and "endobj" around them, so the value is read directly.
  PObjeto o = leerObjeto(c, 0, nivel);
  if (como<TFlujo>(o.get())) lx.error("Un stream de objetos no puede contener streams.");
  enCurso_.erase(e);
  if (!e->objeto) e->objeto = std::move(o);
}

PObjeto TSemPDF::leerObjetoIndirecto(Cursor& c, TReferencia* e, int nivel) {
  if (c.tok->tipo != TTipoToken::Numero) c.lx->error("Se esperaba un numero de objeto indirecto.");
  // The table and the file must agree: an entry for object 7, generation 0, has to lead to "7 0
  // obj". For a cross-reference stream e is null and the check is skipped.
  if (e && enteroDe(c.tok->valor) != e->numero)
    c.lx->error("El numero de objeto indirecto no se corresponde con su referencia.");
  c.avanzar();
  if (c.tok->tipo != TTipoToken::Numero) c.lx->error("Se esperaba un numero de generacion de objeto indirecto.");
  if (e && enteroDe(c.tok->valor) != e->generacion)
    c.lx->error("El numero de generacion de objeto indirecto no se corresponde con su referencia.");
  c.avanzar();
  esperar(c, TTipoToken::Obj, "Se esperaba un \"obj\".");
  PObjeto o = leerObjeto(c, 0, nivel);
  // Nothing is read past endobj: the object may be the last thing in the input.
  if (c.tok->tipo != TTipoToken::EndObj) c.lx->error("Se esperaba un \"endobj\".");
  return o;
}

// Expects the cursor on the first token of the object and leaves it on the token after it;
// leerVector and leerDiccionario keep to the same rule, which lets them nest.
PObjeto TSemPDF::leerObjeto(Cursor& c, int profundidad, int nivel) {
  if (profundidad > kProfundidadMaxima) c.lx->error("Demasiados niveles de objetos anidados.");
  PObjeto o;
  switch (c.tok->tipo) {
    case TTipoToken::True: o = std::make_unique<TBooleano>(true); break;
    case TTipoToken::False: o = std::make_unique<TBooleano>(false); break;
    case TTipoToken::Numero: o = std::make_unique<TNumero>(c.tok->valor); break;
    case TTipoToken::Cadena: o = std::make_unique<TCadena>(std::move(c.tok->texto)); break;
    case TTipoToken::Nombre: o = std::make_unique<TNombre>(std::move(c.tok->texto)); break;
    case TTipoToken::Null: o = std::make_unique<TNull>(); break;
    case TTipoToken::IniVector: return leerVector(c, profundidad, nivel);
    case TTipoToken::IniDiccionario: return leerDiccionario(c, profundidad, nivel);
    case TTipoToken::Referencia: {
      const int64_t num = enteroDe(c.tok->numeroObjeto);
      const int64_t gen = enteroDe(c.tok->valor);
      if (leyendoTrailer_) {
        o = std::make_unique<TRefNoEn>(num, gen);
      } else {
        TReferencia* e = tabla_->buscar(num, gen);
        if (!e) c.lx->error("La referencia apunta a un objeto que no existe en la tabla.");
        o = std::make_unique<TRef>(e);
      }
      break;
    }
    default: c.lx->error("Objeto no válido.");
  }
  c.avanzar();
  return o;
}

// A token that cannot begin an object, such as a stray ">>", makes leerObjeto throw, so a missing
// "]" does not keep the loop going.
PObjeto TSemPDF::leerVector(Cursor& c, int profundidad, int nivel) {
  auto v = std::make_unique<TVector>();
  c.avanzar();
  while (c.tok->tipo != TTipoToken::FinVector) v->elementos.agregar(leerObjeto(c, profundidad + 1, nivel));
  c.avanzar();
  return v;
}

PObjeto TSemPDF::leerDiccionario(Cursor& c, int profundidad, int nivel) {
  auto d = std::make_unique<TDiccionario>();
  c.avanzar();
  while (c.tok->tipo != TTipoToken::FinDiccionario) {
    PObjeto clave = leerObjeto(c, profundidad + 1, nivel);
    PObjeto valor = leerObjeto(c, profundidad + 1, nivel);
    const TNombre* k = como<TNombre>(clave.get());
    // The lexer needs the length before it meets "stream", where it takes the data in one piece,
    // so the value is passed on as soon as the key is read. The dictionary is not yet known to
    // belong to a stream at this point.
    if (k && k->texto == "Length") {
      if (const TNumero* n = como<TNumero>(valor.get())) c.lx->longitudStream = enteroDe(n->valor);
      else if (const TRef* r = como<TRef>(valor.get())) c.lx->longitudStream = longitudStream(c, *r, nivel);
      else c.lx->error("Se esperaba un número o referencia para la longitud del stream.");
    }
    d->agregarPar(std::move(clave), std::move(valor));
  }
  c.avanzar();
  if (c.tok->tipo != TTipoToken::Stream) return d;
  std::unique_ptr<std::string> datos = c.tok->tomarFlujo();
  auto f = std::make_unique<TFlujo>(std::move(d), datos ? std::move(*datos) : std::string());
  // The data may have run to "endstream" past a wrong Length: the written Length is the true one.
  const TNumero* largo = como<TNumero>(f->diccionario->obtener("Length"));
  // If Length says 120 and 118 bytes were taken, 118 is stored. A Length given by reference also
  // becomes a plain number here.
  if (!largo || enteroDe(largo->valor) != static_cast<int64_t>(f->datos.size()))
    f->diccionario->asignar("Length", std::make_unique<TNumero>(static_cast<double>(f->datos.size())));
  c.avanzar();
  esperar(c, TTipoToken::EndStream, "Se esperaba un \"endstream\".");
  return f;
}

int64_t TSemPDF::longitudStream(Cursor& c, const TRef& ref, int nivel) {
  try {
    TReferencia* e = ref.entrada;
    if (!e || e->esLibre() || e->retirada) c.lx->error("La longitud del stream no es un numero.");
    // The lexer of c is halfway through a dictionary, so the length is loaded with a separate one
    // and a higher nivel. The loaded object stays in the table, and leerObjetos does not read it
    // again.
    if (!e->objeto) cargarEntrada(e, nivel + 1, nullptr);
    const TNumero* n = como<TNumero>(e->objeto.get());
    if (!n) c.lx->error("La longitud del stream no es un numero.");
    return enteroDe(n->valor);
  } catch (const EPDF& x) {
    throw EPDF(std::string("Error obteniendo objeto de longitud de stream: ") + x.what());
  }
}

// Cross-reference streams, object streams and the linearization leftovers have no place
// in a file written with one classic table.
void TSemPDF::retirarRestos() {
  std::vector<TReferencia*> fuera;
  std::set<int64_t> pistas;
  // A first pass collects the offsets of the hint streams, the first number in H, because such a
  // stream may stand in the table before the dictionary that names it.
  for (size_t i = 1; i < tabla_->cuenta(); ++i) {
    const TDiccionario* d = como<TDiccionario>(tabla_->entrada(i)->objeto.get());
    if (d && d->existe("Linearized"))
      if (const TVector* h = como<TVector>(d->obtener("H")))
        if (const TNumero* n = como<TNumero>(h->elementos.obtener(0))) pistas.insert(enteroDe(n->valor));
  }
  for (size_t i = 1; i < tabla_->cuenta(); ++i) {
    TReferencia* e = tabla_->entrada(i);
    const TObjetoPDF* o = e->objeto.get();
    if (const TFlujo* f = como<TFlujo>(o)) {
      if (f->diccionario->esNombre("Type", "XRef") || f->diccionario->esNombre("Type", "ObjStm") ||
          (e->contenedor < 0 && pistas.count(e->desplazamiento)))
        fuera.push_back(e);
    } else if (const TDiccionario* d = como<TDiccionario>(o)) {
      if (d->existe("Linearized")) fuera.push_back(e);
    }
  }
  // Removal waits until the walk is over, so the indices do not shift under the loop.
  tabla_->retirar(fuera);
}

}  // namespace vorda::pdf
