#include "shell/document/UXmlDeterminista.h"

#include <QByteArrayView>
#include <QXmlStreamReader>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/UCodepage.h"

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
  Serializador(const std::function<void(QStringView)>* receptor, const ElementosAnadidos& anadidos)
      : receptor_(receptor), anadidos_(anadidos) {
    if (receptor_) out_.reserve(kTrozo + kTrozo / 4);
  }

  void Elemento(const QDomElement& e) {
    const QString nombre = e.tagName();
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
  QString out_;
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
  explicit LectorDirecto(QByteArrayView texto)
      : p_(texto.data()), fin_(texto.data() + texto.size()), texto_(texto) {}

  std::optional<QDomDocument> Leer() {
    if (!texto_.isValidUtf8()) return {};
    if (texto_.startsWith(kDeclaracion)) p_ += kDeclaracion.size();
    SaltarBlancos();
    if (p_ == fin_ || *p_ != '<') return {};
    while (p_ < fin_) {
      if (*p_ != '<') {
        if (!Texto()) return {};
      } else if (p_ + 1 < fin_ && p_[1] == '/') {
        if (!Cierre()) return {};
        if (pila_.empty()) break;
      } else {
        if (!Apertura()) return {};
        if (pila_.empty()) break;  // the root was "<x/>"
      }
    }
    if (!pila_.empty()) return {};
    SaltarBlancos();
    if (p_ != fin_) return {};
    return doc_;
  }

 private:
  static constexpr QByteArrayView kDeclaracion = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

  struct Abierto {
    QDomElement elemento;
    std::string_view nombre;
  };

  static bool esInicioNombre(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  }
  static bool esNombre(char c) {
    return esInicioNombre(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }

  void SaltarBlancos() {
    while (p_ < fin_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }

  std::string_view Nombre() {
    const char* inicio = p_;
    if (p_ < fin_ && esInicioNombre(*p_))
      while (++p_ < fin_ && esNombre(*p_)) {
      }
    return std::string_view(inicio, p_ - inicio);
  }

  // One QString per distinct name, shared by every element of that name.
  const QString& NombreElemento(std::string_view n) {
    auto it = nombres_.find(n);
    if (it == nombres_.end())
      it = nombres_.emplace(n, QString::fromLatin1(n.data(), qsizetype(n.size()))).first;
    return it->second;
  }

  bool Apertura() {
    ++p_;  // '<'
    const std::string_view n = Nombre();
    if (n.empty()) return false;  // comments, processing instructions, CDATA, odd names
    const bool vacio = p_ < fin_ && *p_ == '/';
    if (vacio) ++p_;
    if (p_ == fin_ || *p_ != '>') return false;  // attributes or blanks inside the tag
    ++p_;
    if (int(pila_.size()) >= kProfundidadMaximaXml) return false;
    QDomElement e = doc_.createElement(NombreElemento(n));
    if (pila_.empty())
      doc_.appendChild(e);
    else
      pila_.back().elemento.appendChild(e);
    if (!vacio) pila_.push_back({std::move(e), n});
    return true;
  }

  bool Cierre() {
    p_ += 2;  // "</"
    const std::string_view n = Nombre();
    if (pila_.empty() || n != pila_.back().nombre || p_ == fin_ || *p_ != '>') return false;
    ++p_;
    pila_.pop_back();
    return true;
  }

  bool Texto() {
    if (pila_.empty()) return false;
    QString texto;
    const char* llano = p_;  // start of the run not yet decoded
    while (p_ < fin_ && *p_ != '<') {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '&') {
        texto += QString::fromUtf8(llano, p_ - llano);
        if (!Referencia(texto)) return false;
        llano = p_;
        continue;
      }
      // CR is normalised by XML readers, '>' may start "]]>", controls are not XML: all
      // of them are the general reader's, and the writer never leaves them bare.
      if ((c < 0x20 && c != '\t' && c != '\n') || c == '>') return false;
      // U+FFFE and U+FFFF are not XML characters either.
      if (c == 0xEF && fin_ - p_ >= 3 && static_cast<unsigned char>(p_[1]) == 0xBF &&
          static_cast<unsigned char>(p_[2]) >= 0xBE)
        return false;
      ++p_;
    }
    if (p_ == fin_) return false;
    texto += QString::fromUtf8(llano, p_ - llano);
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
  QDomDocument doc_;
  std::vector<Abierto> pila_;
  std::unordered_map<std::string_view, QString> nombres_;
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

QDomDocument AnalizarXml(const QByteArray& texto) {
  if (std::optional<QDomDocument> doc = LectorDirecto(texto).Leer()) return *std::move(doc);
  return analizarGeneral(texto);
}

}  // namespace vorda
