#include "shell/document/UXmlDeterminista.h"

#include <QByteArrayView>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/UCodepage.h"
#include "foundation/UParalelo.h"

namespace vorda {
namespace {

// ---------------------------------------------------------------------------------------
// Writing

bool esBlanco(QStringView t) {
  for (QChar c : t)
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return false;
  return true;
}

// Characters written as they are; the rest go through the cases of escapar.
bool esLlano(char16_t u) {
  return u >= 0x20 && u != u'&' && u != u'<' && u != u'>' && (u < 0xD800 || u > 0xDFFF) &&
         u < 0xFFFE;
}

void escapar(QStringView t, QString& out) {
  qsizetype llano = 0;  // start of the run of plain characters not yet written
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    const char16_t u = c.unicode();
    if (esLlano(u)) continue;
    out.append(t.sliced(llano, i - llano));
    llano = i + 1;
    if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
      out += c;
      out += t[++i];
      llano = i + 1;
      continue;
    }
    switch (u) {
      case u'&': out += QLatin1String("&amp;"); break;
      case u'<': out += QLatin1String("&lt;"); break;
      case u'>': out += QLatin1String("&gt;"); break;
      case u'\r': out += QLatin1String("&#13;"); break;
      case u'\t':
      case u'\n': out += c; break;
      default: out += QLatin1Char(win1252::kSubstitute);  // controls, non-characters, lone halves
    }
  }
  out.append(t.sliced(llano));
}

class Serializador {
 public:
  // Without a receiver everything stays in texto().
  Serializador(const std::function<void(QStringView)>* receptor, const ElementosAnadidos& anadidos,
               const QStringList& divisibles = {}, const QDomElement& marca = {})
      : receptor_(receptor), anadidos_(anadidos), divisibles_(divisibles), marca_(marca) {
    if (receptor_) out_.reserve(kTrozo + kTrozo / 4);
  }

  // The text so far and the elements left for later, in output order: an element of
  // a divisible name (other than the first one written) is not written but stands
  // between the pieces of text before and after it.
  struct Segmento {
    QString texto;
    QDomElement elemento;  // null for a piece of text
  };
  std::vector<Segmento>& Segmentos() {
    if (!out_.isEmpty()) segmentos_.push_back({std::move(out_), {}});
    out_ = QString();
    return segmentos_;
  }

  // Where the marked element's text starts: the segment and the position in it (-1, -1
  // while it has not been written outside an element left for later).
  qsizetype segmentoMarca = -1, posicionMarca = -1;

  void Elemento(const QDomElement& e) {
    if (!marca_.isNull() && e == marca_) {
      segmentoMarca = qsizetype(segmentos_.size());
      posicionMarca = out_.size();
    }
    const QString nombre = e.tagName();
    if (profundidad_ > 0 && !divisibles_.isEmpty() && divisibles_.contains(nombre)) {
      if (!out_.isEmpty()) segmentos_.push_back({std::move(out_), {}});
      out_ = QString();
      segmentos_.push_back({QString(), e});
      return;
    }
    ++profundidad_;
    struct Salir {
      int& p;
      ~Salir() { --p; }
    } salir{profundidad_};
    const bool conAnadidos = !anadidos_.elementos.isEmpty() && e == anadidos_.destino;
    // One walk tells a leaf and gathers its text; only an element with element children
    // is walked again.
    bool conElementos = conAnadidos;
    QString texto;
    for (QDomNode n = e.firstChild(); !conElementos && !n.isNull(); n = n.nextSibling()) {
      if (n.isElement())
        conElementos = true;
      else if (n.isText())  // CDATA sections are text nodes too
        texto += n.nodeValue();  // a single text node is shared, not copied
    }
    out_ += u'<';
    out_ += nombre;
    if (!conElementos) {
      if (texto.isEmpty()) {
        out_ += QLatin1String("/>");
        return;
      }
      out_ += u'>';
      escapar(texto, out_);
    } else {
      out_ += u'>';
      for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement()) {
          Elemento(n.toElement());
        } else if (n.isText()) {
          const QString t = n.nodeValue();
          if (!esBlanco(t)) escapar(t, out_);
        }
      }
      if (conAnadidos)
        for (const QDomElement& a : anadidos_.elementos) Elemento(a);
    }
    out_ += QLatin1String("</");
    out_ += nombre;
    out_ += u'>';
    // A piece ends with a '>', never inside a surrogate pair.
    if (receptor_ && out_.size() >= kTrozo) Volcar();
  }

  // Hands over what is left.
  void Terminar() {
    if (receptor_) Volcar();
  }

  QString& texto() { return out_; }

 private:
  static constexpr qsizetype kTrozo = 1 << 16;

  void Volcar() {
    if (!out_.isEmpty()) (*receptor_)(out_);
    out_.resize(0);  // keeps the capacity
  }

  const std::function<void(QStringView)>* receptor_;
  const ElementosAnadidos& anadidos_;
  const QStringList divisibles_;
  const QDomElement marca_;
  int profundidad_ = 0;
  QString out_;
  std::vector<Segmento> segmentos_;
};

[[noreturn]] void fallo(const QString& msg) { throw ErrorXml(msg.toStdString()); }

// ---------------------------------------------------------------------------------------
// The direct reader

// Exactly what our writer produces: valid UTF-8, our declaration or none, elements with
// ASCII names and no attributes, text with the references the writer uses, whitespace
// around the root. Everything else, including every error, is left to the general reader,
// so this one only has to give the tree the general reader gives for what it accepts: one
// element per tag and one text node per run of text between two tags.
class LectorDirecto {
 public:
  // Elements of the divisible names whose content is large are read on other threads.
  explicit LectorDirecto(QByteArrayView texto, const QStringList& divisibles = {})
      : p_(texto.data()), fin_(texto.data() + texto.size()), texto_(texto) {
    for (const QString& d : divisibles) divisibles_.push_back(d.toStdString());
    proximas_.assign(divisibles_.size(), nullptr);
  }

  std::optional<QDomDocument> Leer() {
    if (!LeerArbol()) return {};
    if (!LeerPiezas()) return {};
    return doc_;
  }

 private:
  static constexpr QByteArrayView kDeclaracion = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  static constexpr qsizetype kPiezaMinima = 64 * 1024;

  // An element whose content is read apart: from its start tag's end through its end tag.
  struct Pieza {
    QDomElement elemento;
    std::string_view nombre;
    QByteArrayView texto;
    int profundidad;  // open elements above its children, itself included
  };

  bool LeerArbol() {
    if (texto_.startsWith(kDeclaracion)) p_ += kDeclaracion.size();
    SaltarBlancos();
    if (p_ == fin_ || *p_ != '<') return false;
    while (p_ < fin_) {
      if (*p_ != '<') {
        if (!Texto()) return false;
      } else if (p_ + 1 < fin_ && p_[1] == '/') {
        if (!Cierre()) return false;
        if (pila_.empty()) break;
      } else {
        if (!Apertura()) return false;
        if (pila_.empty()) break;  // the root was "<x/>"
      }
    }
    if (!pila_.empty()) return false;
    SaltarBlancos();
    return p_ == fin_;
  }

  // The content of one element read into a document of its own, as if in place: the
  // element is open at the given depth and the text ends with its end tag.
  bool LeerContenido(std::string_view nombre, int profundidad) {
    profundidadBase_ = profundidad - 1;
    QDomElement raiz = doc_.createElement(QString::fromLatin1(nombre.data(), qsizetype(nombre.size())));
    doc_.appendChild(raiz);
    pila_.push_back({raiz, nombre});
    while (p_ < fin_ && !pila_.empty()) {
      if (*p_ != '<') {
        if (!Texto()) return false;
      } else if (p_ + 1 < fin_ && p_[1] == '/') {
        if (!Cierre()) return false;
      } else if (!Apertura()) {
        return false;
      }
    }
    return pila_.empty() && p_ == fin_;
  }

  // The pieces side by side, each into its own document, whose children then move into
  // the element left empty in this one. Any piece failing fails the whole read.
  bool LeerPiezas() {
    if (piezas_.empty()) return true;
    std::vector<QDomDocument> documentos(piezas_.size());
    std::atomic<bool> bien{true};
    EnParalelo(int(piezas_.size()), [&](int i) {
      const Pieza& pz = piezas_[size_t(i)];
      LectorDirecto l(pz.texto);
      if (l.LeerContenido(pz.nombre, pz.profundidad))
        documentos[size_t(i)] = l.doc_;
      else
        bien = false;
    });
    if (!bien) return false;
    for (size_t i = 0; i < piezas_.size(); ++i) {
      const QDomElement raiz = documentos[i].documentElement();
      for (QDomNode c = raiz.firstChild(); !c.isNull(); c = raiz.firstChild())
        piezas_[i].elemento.appendChild(c);
    }
    return true;
  }

  struct Abierto {
    QDomElement elemento;
    std::string_view nombre;
  };

  // Byte classes, looked up once per byte.
  enum Clase : unsigned char { kOtro = 0, kInicioNombre = 1, kNombre = 2, kParada = 4 };
  static constexpr std::array<unsigned char, 256> kClases = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
      const bool inicio = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
      if (inicio) t[size_t(c)] |= kInicioNombre | kNombre;
      if ((c >= '0' && c <= '9') || c == '-' || c == '.') t[size_t(c)] |= kNombre;
      // Where a run of plain text stops: a tag, a reference, a byte of another
      // character, a control, '>'.
      if ((c < 0x20 && c != '\t' && c != '\n') || c == '<' || c == '&' || c == '>' || c >= 0x80)
        t[size_t(c)] |= kParada;
    }
    return t;
  }();
  static bool es(char c, Clase k) { return (kClases[static_cast<unsigned char>(c)] & k) != 0; }

  void SaltarBlancos() {
    while (p_ < fin_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }

  std::string_view Nombre() {
    const char* inicio = p_;
    if (p_ < fin_ && es(*p_, kInicioNombre))
      while (++p_ < fin_ && es(*p_, kNombre)) {
      }
    return std::string_view(inicio, p_ - inicio);
  }

  // One QString per distinct name, shared by every element of that name. A document holds
  // a few dozen names at most: a short list is quicker than hashing every tag.
  const QString& NombreElemento(std::string_view n) {
    for (size_t i = nombres_.size(); i-- > 0;)
      if (nombres_[i].first == n) return nombres_[i].second;
    nombres_.emplace_back(n, QString::fromLatin1(n.data(), qsizetype(n.size())));
    return nombres_.back().second;
  }

  bool Apertura() {
    ++p_;  // '<'
    const std::string_view n = Nombre();
    if (n.empty()) return false;  // comments, processing instructions, CDATA, odd names
    const bool vacio = p_ < fin_ && *p_ == '/';
    if (vacio) ++p_;
    if (p_ == fin_ || *p_ != '>') return false;  // attributes or blanks inside the tag
    ++p_;
    if (profundidadBase_ + int(pila_.size()) >= kProfundidadMaximaXml) return false;
    // An element joins its parent once it is whole (an empty or set-aside one at once),
    // so each insertion finds its document in one step instead of walking up the tree.
    // Children still join in their order, each closing before the next one opens.
    if (vacio && !pila_.empty()) {
      pila_.back().elemento.appendChild(doc_.createElement(NombreElemento(n)));
      return true;
    }
    pila_.push_back({doc_.createElement(NombreElemento(n)), n});  // the handle made in place
    const QDomElement& e = pila_.back().elemento;
    if (pila_.size() == 1) {
      doc_.appendChild(e);
      if (vacio) pila_.pop_back();
    } else if (const int d = Divisible(n); d >= 0 && Apartar(e, n, d)) {
      pila_[pila_.size() - 2].elemento.appendChild(e);
      pila_.pop_back();
    }
    return true;
  }

  // Its place among the divisible names, or -1.
  int Divisible(std::string_view n) const {
    for (size_t i = 0; i < divisibles_.size(); ++i)
      if (n == divisibles_[i]) return int(i);
    return -1;
  }

  // A large element of a divisible name is left empty here and its content, up to the
  // first end tag of that name, becomes a piece; the reading goes on after that tag. (An
  // element of that name inside it would leave the piece unbalanced: its reading fails,
  // and with it this reader's.) One that holds elements of a later divisible name is read
  // here instead and its large ones become the pieces: smaller pieces, shared out more
  // evenly among the threads.
  bool Apartar(const QDomElement& e, std::string_view n, int indice) {
    // The first later start tag bounds the search for the end tag: an end tag before it
    // means none is inside, and none before it means one is (found without scanning the
    // whole element).
    // Each later start tag found is kept until the reading passes it, so the text is
    // searched for it once in all.
    size_t limite = size_t(fin_ - p_);
    for (size_t i = size_t(indice) + 1; i < divisibles_.size(); ++i) {
      if (!proximas_[i] || proximas_[i] < p_) {
        const std::string apertura = '<' + divisibles_[i] + '>';
        const void* a = memmem(p_, size_t(fin_ - p_), apertura.data(), apertura.size());
        proximas_[i] = a ? static_cast<const char*>(a) : fin_;
      }
      limite = std::min(limite, size_t(proximas_[i] - p_));
    }
    const std::string cierre = "</" + std::string(n) + '>';
    const void* hallado = memmem(p_, limite, cierre.data(), cierre.size());
    if (!hallado) return false;
    const qsizetype fin = static_cast<const char*>(hallado) - p_;
    if (fin < kPiezaMinima) return false;
    const qsizetype largo = fin + qsizetype(cierre.size());
    piezas_.push_back({e, n, QByteArrayView(p_, largo), int(pila_.size())});  // itself open there
    p_ += largo;
    return true;
  }

  bool Cierre() {
    p_ += 2;  // "</"
    // Only the open element's name followed by '>' closes it.
    if (pila_.empty()) return false;
    const std::string_view n = pila_.back().nombre;
    if (size_t(fin_ - p_) <= n.size() || std::memcmp(p_, n.data(), n.size()) != 0 || p_[n.size()] != '>')
      return false;
    p_ += qsizetype(n.size()) + 1;
    if (pila_.size() > 1) pila_[pila_.size() - 2].elemento.appendChild(pila_.back().elemento);
    pila_.pop_back();
    return true;
  }

  bool Texto() {
    if (pila_.empty()) return false;
    QString texto;
    const char* llano = p_;  // start of the run not yet decoded
    bool ascii = true;       // only text holds other bytes: it is where UTF-8 is checked
    auto decodificar = [&] {
      const QByteArrayView run(llano, p_ - llano);
      if (!ascii && !run.isValidUtf8()) return false;
      texto += QString::fromUtf8(run);
      return true;
    };
    for (;;) {
      while (p_ < fin_ && !es(*p_, kParada)) ++p_;
      if (p_ == fin_ || *p_ == '<') break;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '&') {
        if (!decodificar() || !Referencia(texto)) return false;
        llano = p_;
        ascii = true;
        continue;
      }
      if (c >= 0x80) ascii = false;
      // CR is normalised by XML readers, '>' may start "]]>", controls are not XML: all
      // of them are the general reader's, and the writer never leaves them bare.
      if ((c < 0x20 && c != '\t' && c != '\n') || c == '>') return false;
      // U+FFFE and U+FFFF are not XML characters either.
      if (c == 0xEF && fin_ - p_ >= 3 && static_cast<unsigned char>(p_[1]) == 0xBF &&
          static_cast<unsigned char>(p_[2]) >= 0xBE)
        return false;
      ++p_;
    }
    if (p_ == fin_ || !decodificar()) return false;
    pila_.back().elemento.appendChild(doc_.createTextNode(texto));
    return true;
  }

  bool Referencia(QString& texto) {
    static constexpr struct {
      std::string_view referencia;
      char16_t caracter;
    } kReferencias[] = {{"&amp;", u'&'},  {"&lt;", u'<'},   {"&gt;", u'>'},
                        {"&quot;", u'"'}, {"&apos;", u'\''}, {"&#13;", u'\r'}};
    const std::string_view resto(p_, fin_ - p_);
    for (const auto& r : kReferencias) {
      if (resto.substr(0, r.referencia.size()) == r.referencia) {
        texto += QChar(r.caracter);
        p_ += r.referencia.size();
        return true;
      }
    }
    return false;
  }

  const char* p_;
  const char* const fin_;
  const QByteArrayView texto_;
  std::vector<std::string> divisibles_;
  std::vector<const char*> proximas_;  // where each one's next start tag is, once searched
  int profundidadBase_ = 0;
  QDomDocument doc_;
  std::vector<Abierto> pila_;
  std::vector<Pieza> piezas_;
  std::vector<std::pair<std::string_view, QString>> nombres_;
};

QDomDocument analizarGeneral(const QByteArray& texto) {
  QXmlStreamReader r(texto);
  r.setNamespaceProcessing(false);
  QDomDocument doc;
  QDomNode actual;  // null at document level (the document's own handle is created lazily)
  int profundidad = 0;
  bool raiz = false;
  while (!r.atEnd()) {
    switch (r.readNext()) {
      case QXmlStreamReader::StartElement: {
        if (++profundidad > kProfundidadMaximaXml)
          fallo(QStringLiteral(u"El document XML té massa nivells d'elements."));
        QDomElement e = doc.createElement(r.qualifiedName().toString());
        if (actual.isNull())
          doc.appendChild(e);
        else
          actual.appendChild(e);
        actual = e;
        raiz = true;
        break;
      }
      case QXmlStreamReader::EndElement:
        actual = --profundidad > 0 ? actual.parentNode() : QDomNode();
        break;
      case QXmlStreamReader::Characters:
        if (profundidad > 0) actual.appendChild(doc.createTextNode(r.text().toString()));
        break;
      case QXmlStreamReader::DTD:
        fallo(QStringLiteral(u"El document XML conté una declaració de tipus (DOCTYPE), que no s'admet."));
      case QXmlStreamReader::EntityReference:
        fallo(QStringLiteral(u"El document XML conté una referència a una entitat, que no s'admet."));
      default:
        break;  // declaration, comments and processing instructions carry no data
    }
  }
  if (r.hasError())
    fallo(QStringLiteral(u"El document XML no és vàlid (línia %1, columna %2).")
              .arg(r.lineNumber())
              .arg(r.columnNumber()));
  if (!raiz) fallo(QStringLiteral(u"El document XML no té cap element."));
  return doc;
}

}  // namespace

QString SerializarElemento(const QDomElement& elemento) {
  const ElementosAnadidos ninguno;
  Serializador s(nullptr, ninguno);
  if (!elemento.isNull()) s.Elemento(elemento);
  return std::move(s.texto());
}

void SerializarElemento(const QDomElement& elemento,
                        const std::function<void(QStringView)>& receptor,
                        const ElementosAnadidos& anadidos) {
  Serializador s(&receptor, anadidos);
  if (!elemento.isNull()) s.Elemento(elemento);
  s.Terminar();
}

std::vector<QString> SerializarEnPiezas(const QDomElement& elemento, const ElementosAnadidos& anadidos,
                                        const QStringList& divisibles, const QDomElement& marca,
                                        qsizetype* pieza, qsizetype* posicion) {
  if (pieza) *pieza = -1;
  if (posicion) *posicion = -1;
  std::vector<QString> piezas;
  if (elemento.isNull()) return piezas;
  Serializador s(nullptr, anadidos, divisibles, marca);
  s.Elemento(elemento);
  std::vector<Serializador::Segmento>& segmentos = s.Segmentos();
  piezas.resize(segmentos.size());
  // Only reads of the tree run side by side: those touch nothing but reference counts,
  // which are atomic.
  EnParalelo(int(segmentos.size()), [&](int i) {
    Serializador::Segmento& g = segmentos[size_t(i)];
    if (g.elemento.isNull()) {
      piezas[size_t(i)] = std::move(g.texto);
    } else {
      Serializador parte(nullptr, anadidos);
      parte.Elemento(g.elemento);
      piezas[size_t(i)] = std::move(parte.texto());
    }
    g = {};
  });
  if (pieza) *pieza = s.segmentoMarca;
  if (posicion) *posicion = s.posicionMarca;
  return piezas;
}

QByteArray CodificarPiezas(const std::vector<QString>& piezas, QByteArray (*codificar)(QStringView)) {
  std::vector<QByteArray> bytes(piezas.size());
  EnParalelo(int(piezas.size()), [&](int i) { bytes[size_t(i)] = codificar(piezas[size_t(i)]); });
  qsizetype total = 0;
  for (const QByteArray& b : bytes) total += b.size();
  QByteArray out;
  out.reserve(total);
  for (const QByteArray& b : bytes) out += b;
  return out;
}

QByteArray SerializarCodificado(const QDomElement& elemento, QByteArray (*codificar)(QStringView),
                                const ElementosAnadidos& anadidos, const QStringList& divisibles) {
  return CodificarPiezas(SerializarEnPiezas(elemento, anadidos, divisibles), codificar);
}

QString TextoElemento(const QDomElement& elemento) {
  QString t;
  for (QDomNode n = elemento.firstChild(); !n.isNull(); n = n.nextSibling())
    if (n.isText()) t += n.nodeValue();
  return t;
}

void FijarTextoElemento(QDomElement& elemento, const QString& texto) {
  while (!elemento.firstChild().isNull()) elemento.removeChild(elemento.firstChild());
  if (!texto.isEmpty()) elemento.appendChild(elemento.ownerDocument().createTextNode(texto));
}

QDomDocument AnalizarXml(const QByteArray& texto, const QStringList& divisibles) {
  if (std::optional<QDomDocument> doc = LectorDirecto(texto, divisibles).Leer()) return *std::move(doc);
  return analizarGeneral(texto);
}

}  // namespace vorda
