// The configuration document (root "ini") and the two ways the program uses conf.bd.
//
// conf.bd, in the program folder, is the only copy: it is deciphered in memory and
// rewritten enciphered through a temporary file and a rename, so no plain conf.xml ever
// lies beside it and a failed write leaves the old configuration whole.
//
// The typed binding: every value is the text of an element. Reading an absent element
// adds it, empty; writing one adds it. Texts are kept exactly as written.
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace vorda {

// A configuration that does not parse, or whose root is not "ini". what() is UTF-8.
class ErrorConfiguracion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace ini {

using DocumentoXML = std::shared_ptr<QDomDocument>;

// A handle onto one element; the document lives as long as any handle onto it.
class TXMLNodoIni {
 public:
  TXMLNodoIni() = default;
  TXMLNodoIni(DocumentoXML doc, QDomElement elemento)
      : doc_(std::move(doc)), elemento_(std::move(elemento)) {}
  bool isNull() const { return elemento_.isNull(); }
  const QDomElement& DOMElement() const { return elemento_; }

 protected:
  QDomElement Hijo(const QString& nombre) const;  // first child of that name, added when absent
  QString Valor(const QString& nombre) const;
  void FijarValor(const QString& nombre, const QString& valor);

  DocumentoXML doc_;
  QDomElement elemento_;
};

#define VORDA_INI_HOJA(n)                                                  \
  QString Get_##n() const { return Valor(QStringLiteral(#n)); }           \
  void Set_##n(const QString& valor) { FijarValor(QStringLiteral(#n), valor); }

class TXMLProxyType : public TXMLNodoIni {
 public:
  using TXMLNodoIni::TXMLNodoIni;
  VORDA_INI_HOJA(activo)           // "si": through the proxy; "no": direct
  VORDA_INI_HOJA(server)
  VORDA_INI_HOJA(pport)
  VORDA_INI_HOJA(autentificacion)  // "si" / "no"
  VORDA_INI_HOJA(user)
  VORDA_INI_HOJA(pwd)
};

class TXMLServletType : public TXMLNodoIni {
 public:
  using TXMLNodoIni::TXMLNodoIni;
  VORDA_INI_HOJA(servidor)
  VORDA_INI_HOJA(puerto)
  VORDA_INI_HOJA(obtener)       // path of the code request
  VORDA_INI_HOJA(procesar)      // path of the submission
  VORDA_INI_HOJA(registrar)
  VORDA_INI_HOJA(datosempresa)  // path of the company lookup
  VORDA_INI_HOJA(modo)          // "True": http; "False": https
};

class TXMLAcrobatType : public TXMLNodoIni {
 public:
  using TXMLNodoIni::TXMLNodoIni;
  VORDA_INI_HOJA(valor)
};

class TXMLJavaType : public TXMLNodoIni {
 public:
  using TXMLNodoIni::TXMLNodoIni;
  VORDA_INI_HOJA(valor)  // full path of the Java runtime's executable
};

// Addresses the settings windows open in the desktop's browser.
class TXMLDescargasType : public TXMLNodoIni {
 public:
  using TXMLNodoIni::TXMLNodoIni;
  VORDA_INI_HOJA(acrobat)   // download page of the PDF viewer
  VORDA_INI_HOJA(java)      // download page of the Java runtime
  VORDA_INI_HOJA(programa)  // where a newer version of this program is published
};

#undef VORDA_INI_HOJA

class TXMLIniType : public TXMLNodoIni {
 public:
  using TXMLNodoIni::TXMLNodoIni;
  TXMLProxyType Get_proxy() const { return {doc_, Hijo(QStringLiteral("proxy"))}; }
  TXMLServletType Get_servlet() const { return {doc_, Hijo(QStringLiteral("servlet"))}; }
  TXMLAcrobatType Get_acrobat() const { return {doc_, Hijo(QStringLiteral("acrobat"))}; }
  TXMLJavaType Get_java() const { return {doc_, Hijo(QStringLiteral("java"))}; }
  TXMLDescargasType Get_descargas() const { return {doc_, Hijo(QStringLiteral("descargas"))}; }
};

}  // namespace ini

// A parsed configuration with the declaration it was read with, which it keeps on saving.
class DocumentoIni {
 public:
  // Throws ErrorConfiguracion when the bytes are not well-formed XML or hold a DOCTYPE.
  // The encoding comes from the declaration (windows-1252 or UTF-8; UTF-8 without one).
  static DocumentoIni Analizar(const QByteArray& xml);
  // An empty document (it gets its "ini" root on the first Getini).
  DocumentoIni();

  // The root bound to the typed binding; adds "ini" to a document without a root.
  // Throws ErrorConfiguracion when the root has another name.
  ini::TXMLIniType Getini();
  // The bytes of the document in its declared encoding (characters the code page lacks
  // as character references).
  QByteArray Serializar() const;

  const ini::DocumentoXML& Documento() const { return doc_; }

 private:
  ini::DocumentoXML doc_;
  QString declaracion_;
  bool win1252_ = false;
};

inline ini::TXMLIniType Getini(DocumentoIni& documento) { return documento.Getini(); }

// CarpetaPrograma() + "conf.bd".
QString RutaConfiguracion();

// Reading: nullopt when the file does not exist; otherwise the deciphered document.
// Throws ErrorCrypto/ErrorFichero when it cannot be read and ErrorConfiguracion when it
// does not parse.
std::optional<DocumentoIni> LeerConfiguracion(const QString& ruta = RutaConfiguracion());

// Changing: false (and nothing written) when the file does not exist; otherwise reads
// it, lets cambio set the values and writes it back enciphered with a new salt and IV,
// atomically. Throws as LeerConfiguracion, and ErrorCrypto/ErrorFichero when the write
// fails, which leaves the old file as it was.
bool CambiarConfiguracion(const std::function<void(ini::TXMLIniType&)>& cambio,
                          const QString& ruta = RutaConfiguracion());

// Writes a document over the file (enciphered, atomically).
void GuardarConfiguracion(const DocumentoIni& documento, const QString& ruta = RutaConfiguracion());

}  // namespace vorda
