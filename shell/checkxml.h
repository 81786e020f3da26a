// The request of the system check (root "Sondix"): what the check program is to test.
// The main program writes it, the check program reads it; both use this binding.
//
// Every value is the text of an element; no attributes. Text getters return "" for an
// absent element and never add it; getters of an element child add it when absent, so
// writing values in turn also fixes the order of the elements in the file.
//
//   vorda::checkxml::DocumentoSondix doc = vorda::checkxml::DocumentoSondix::Nuevo();
//   auto raiz = doc.GetSondix();
//   raiz.Set_idioma("cat");
//   auto url = raiz.Get_urls().Add();
//   url.Set_servidor("agencia.example");
//   QByteArray xml = doc.Serializar();
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <memory>
#include <stdexcept>

namespace vorda::checkxml {

// A request that does not parse, or whose root is not "Sondix". what() is UTF-8.
class ErrorPeticionSondix : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using DocumentoXML = std::shared_ptr<QDomDocument>;

// A handle onto one element; the document lives as long as any handle onto it.
class TXMLNodoSondix {
 public:
  TXMLNodoSondix() = default;
  TXMLNodoSondix(DocumentoXML doc, QDomElement elemento)
      : doc_(std::move(doc)), elemento_(std::move(elemento)) {}
  bool isNull() const { return elemento_.isNull(); }
  const QDomElement& DOMElement() const { return elemento_; }

 protected:
  QDomElement Hijo(const QString& nombre) const;  // first child of that name, added when absent
  QString Valor(const QString& nombre) const;     // "" when absent
  void FijarValor(const QString& nombre, const QString& valor);

  DocumentoXML doc_;
  QDomElement elemento_;
};

// The items of a list element with the given item tag, in document order.
template <class Item>
class TXMLListaSondix : public TXMLNodoSondix {
 public:
  TXMLListaSondix() = default;
  TXMLListaSondix(DocumentoXML doc, QDomElement elemento, QString etiqueta)
      : TXMLNodoSondix(std::move(doc), std::move(elemento)), etiqueta_(std::move(etiqueta)) {}

  int Count() const;
  Item Get_Item(int indice) const;  // a null item when out of range
  Item Add();                       // a new item at the end
  Item Insert(int indice);          // a new item before the one at indice (at the end past it)
  void Delete(int indice);
  void Remove(const Item& item);
  void Clear();

 private:
  QList<QDomElement> Items() const;
  Item Nuevo();
  QString etiqueta_;
};

#define VORDA_SONDIX_HOJA(n)                                               \
  QString Get_##n() const { return Valor(QStringLiteral(#n)); }           \
  void Set_##n(const QString& valor) { FijarValor(QStringLiteral(#n), valor); }

class TXMLConf_internetType : public TXMLNodoSondix {
 public:
  using TXMLNodoSondix::TXMLNodoSondix;
  VORDA_SONDIX_HOJA(proxy)     // "S": use the proxy below
  VORDA_SONDIX_HOJA(servidor)
  VORDA_SONDIX_HOJA(port)
  VORDA_SONDIX_HOJA(usuario)
  VORDA_SONDIX_HOJA(password)
};

class TXMLParametroType : public TXMLNodoSondix {
 public:
  using TXMLNodoSondix::TXMLNodoSondix;
  VORDA_SONDIX_HOJA(nombre)
  VORDA_SONDIX_HOJA(valor)
};

class TXMLParametrosType : public TXMLListaSondix<TXMLParametroType> {
 public:
  TXMLParametrosType() = default;
  TXMLParametrosType(DocumentoXML doc, QDomElement e)
      : TXMLListaSondix(std::move(doc), std::move(e), QStringLiteral("parametro")) {}
  TXMLParametroType Get_parametro(int i) const { return Get_Item(i); }
};

class TXMLUrlType : public TXMLNodoSondix {
 public:
  using TXMLNodoSondix::TXMLNodoSondix;
  VORDA_SONDIX_HOJA(servidor)
  VORDA_SONDIX_HOJA(port)         // "" means 80
  VORDA_SONDIX_HOJA(ssl)          // "S": https
  VORDA_SONDIX_HOJA(ruta)
  VORDA_SONDIX_HOJA(metodo)       // "GET" / "POST" after upper-casing; "" means GET
  VORDA_SONDIX_HOJA(descripcion)  // shown instead of the address when set
  TXMLParametrosType Get_parametros() const { return {doc_, Hijo(QStringLiteral("parametros"))}; }
};

class TXMLUrlsType : public TXMLListaSondix<TXMLUrlType> {
 public:
  TXMLUrlsType() = default;
  TXMLUrlsType(DocumentoXML doc, QDomElement e)
      : TXMLListaSondix(std::move(doc), std::move(e), QStringLiteral("url")) {}
  TXMLUrlType Get_url(int i) const { return Get_Item(i); }
};

// Acrobat and Java: the same three texts.
class TXMLAcrobatType : public TXMLNodoSondix {
 public:
  using TXMLNodoSondix::TXMLNodoSondix;
  VORDA_SONDIX_HOJA(check)    // "S": make the test
  VORDA_SONDIX_HOJA(version)  // the minimum accepted, dotted
  VORDA_SONDIX_HOJA(ruta)     // not used by the check
};

class TXMLJavaType : public TXMLAcrobatType {
 public:
  using TXMLAcrobatType::TXMLAcrobatType;
};

class TXMLCertificadoType : public TXMLNodoSondix {
 public:
  using TXMLNodoSondix::TXMLNodoSondix;
  VORDA_SONDIX_HOJA(nombre)
  VORDA_SONDIX_HOJA(huella)
  VORDA_SONDIX_HOJA(nserie)
};

class TXMLCertificadosType : public TXMLListaSondix<TXMLCertificadoType> {
 public:
  TXMLCertificadosType() = default;
  TXMLCertificadosType(DocumentoXML doc, QDomElement e)
      : TXMLListaSondix(std::move(doc), std::move(e), QStringLiteral("certificado")) {}
  TXMLCertificadoType Get_certificado(int i) const { return Get_Item(i); }
};

#undef VORDA_SONDIX_HOJA

class TXMLSondixType : public TXMLNodoSondix {
 public:
  using TXMLNodoSondix::TXMLNodoSondix;
  QString Get_idioma() const { return Valor(QStringLiteral("idioma")); }
  TXMLConf_internetType Get_conf_internet() const { return {doc_, Hijo(QStringLiteral("conf_internet"))}; }
  TXMLUrlsType Get_urls() const { return {doc_, Hijo(QStringLiteral("urls"))}; }
  TXMLAcrobatType Get_Acrobat() const { return {doc_, Hijo(QStringLiteral("Acrobat"))}; }
  TXMLJavaType Get_Java() const { return {doc_, Hijo(QStringLiteral("Java"))}; }
  TXMLCertificadosType Get_Certificados() const { return {doc_, Hijo(QStringLiteral("Certificados"))}; }
  void Set_idioma(const QString& valor) { FijarValor(QStringLiteral("idioma"), valor); }
};

// The names the check's own code uses for the same classes.
using IXMLSondixType = TXMLSondixType;
using IXMLConf_internetType = TXMLConf_internetType;
using IXMLUrlsType = TXMLUrlsType;
using IXMLUrlType = TXMLUrlType;
using IXMLParametrosType = TXMLParametrosType;
using IXMLParametroType = TXMLParametroType;
using IXMLAcrobatType = TXMLAcrobatType;
using IXMLJavaType = TXMLJavaType;
using IXMLCertificadosType = TXMLCertificadosType;
using IXMLCertificadoType = TXMLCertificadoType;

// A request document.
class DocumentoSondix {
 public:
  // The three lines the writer starts from: the UTF-8 declaration and an empty root.
  static DocumentoSondix Nuevo();
  // Throws ErrorPeticionSondix when the bytes are not well-formed XML, hold a DOCTYPE,
  // or have a root other than "Sondix".
  static DocumentoSondix Analizar(const QByteArray& xml);
  // Analizar of the file's bytes; a file that cannot be read throws ErrorPeticionSondix.
  static DocumentoSondix Cargar(const QString& ruta);

  TXMLSondixType GetSondix() const;
  // UTF-8 bytes with the declaration <?xml version="1.0" encoding="UTF-8"?>.
  QByteArray Serializar() const;
  const DocumentoXML& Documento() const { return doc_; }

 private:
  DocumentoSondix() = default;
  DocumentoXML doc_;
};

inline TXMLSondixType GetSondix(const DocumentoSondix& documento) { return documento.GetSondix(); }

}  // namespace vorda::checkxml
