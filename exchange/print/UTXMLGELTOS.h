// The GELTOS container: the print document of one application, an ordered list of form
// documents (one "gelto" element per filled page template) and of attachments (a file name
// with its content already encoded as text). Its text goes to the agency inside the
// submission and is exact to the byte: Windows-1252, CR LF line ends.
//
// All XML texts here are Windows-1252 bytes (QByteArray); names and labels are QString
// and go through the Windows-1252 codec.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vorda {

// Every failure of the container; what() is UTF-8.
class ErrorGeltos : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr char kDeclaracionGeltos[] = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";

// One form document.
class TDocumento {
 public:
  // Parses the text (with the Windows-1252 declaration put in front when it does not hold
  // it); the stored text loses every copy of that declaration, and becomes the first
  // "gelto" element when the text was a whole container. Throws ErrorGeltos
  // ("Error al abrir el XML del proceso: " + the parser's reason).
  explicit TDocumento(const QByteArray& xml);

  // CR LF, the stored text, CR LF.
  QByteArray obtenerXML() const;

  const QByteArray& xml() const { return xml_; }
  const QString& nombre() const { return nombre_; }     // gelto/name
  const QString& etiqueta() const { return etiqueta_; }  // gelto/label

 private:
  QByteArray xml_;
  QString nombre_;
  QString etiqueta_;
};

// One attachment. Format 1 = "B64" (Base64 of the content), 3 = "ZLIB_B64" (Base64 of its
// zlib stream); other values are kept as they are and written without a format line.
class TAnexo {
 public:
  static constexpr quint8 kB64 = 1;
  static constexpr quint8 kZlibB64 = 3;

  TAnexo(QString nombre, QByteArray datos, quint8 formato);
  // From the markup of one "attachment" element. Throws ErrorGeltos.
  static std::unique_ptr<TAnexo> CreateXML(const QByteArray& xml);

  // The TAB-indented lines of the attachment, each ended by CR LF.
  QByteArray obtenerXML() const;
  // The decoded content: nothing for empty data; format 1 the Base64 decoding, format 3 that
  // inflated (throws ErrorZLib "Error al descomprimir cadena ZLIB:..."), other formats empty.
  std::optional<QByteArray> obtenerStream() const;

  const QByteArray& xml() const { return xml_; }
  quint8 formato() const { return formato_; }
  const QByteArray& datos() const { return datos_; }
  const QString& nombre() const { return nombre_; }

 private:
  TAnexo() = default;
  QByteArray xml_;
  quint8 formato_ = kZlibB64;
  QByteArray datos_;
  QString nombre_;
};

// The "instance" section of a container that was read; never written back.
class TInstancia {
 public:
  explicit TInstancia(QByteArray xml) : xml_(std::move(xml)) {}
  const QByteArray& xml() const { return xml_; }

 private:
  QByteArray xml_;
};

// How a conversion tells the user the converter's notice (a response of state "1" with
// error code "0"; the default shows it in an information box, UDialogos), and how long
// each converter run may take: past the limit, or when cancelar says so (asked every
// 100 ms while the events are processed), the run is ended and the print fails.
struct OpcionesConversion {
  std::function<void(const QString&)> aviso;
  std::function<bool()> cancelar;
  int limiteMs = 5 * 60 * 1000;
};

class TXMLGELTOS {
 public:
  // An empty container.
  TXMLGELTOS();
  // A container read from its text (output mode 0). Throws ErrorGeltos:
  // "Error al abrir el XML del proceso: " + reason, or
  // "El XML no se corresponde con un XML GELTOS.".
  explicit TXMLGELTOS(const QByteArray& texto);
  // The same from the bytes of one output mode (0 to 3). Throws ErrorGeltos, ErrorZLib.
  static std::unique_ptr<TXMLGELTOS> leer(const QByteArray& bytes, quint8 modo);
  // The text of a mode back to mode 0. Throws ErrorGeltos for an unknown mode, ErrorZLib.
  static QByteArray decodificarModo(const QByteArray& bytes, quint8 modo);

  TXMLGELTOS(TXMLGELTOS&&) noexcept;
  TXMLGELTOS& operator=(TXMLGELTOS&&) noexcept;
  ~TXMLGELTOS();

  // The container text: declaration, documents in order, the empty procedure, workflow and
  // instance sections, the attachments, the security section.
  QByteArray obtenerXML() const;
  // 0 the text, 1 its Base64, 2 its zlib stream, 3 the zlib stream in Base64; other modes
  // give an empty text.
  QByteArray obtenerXMLModo(quint8 modo) const;
  // Writes obtenerXMLModo(modo) to the file, nothing else, through a temporary file and a
  // rename. An empty path throws ErrorGeltos("guardar:debe indicar una ruta"); a write
  // failure throws ErrorFichero.
  void guardar(const QString& ruta, quint8 modo) const;

  // Appends a document; on a parse error (ErrorGeltos) the container is unchanged.
  void agregarDocumento(const QByteArray& xml);
  int numDocumentos() const { return static_cast<int>(documentos_.size()); }
  const TDocumento* documento(int indice) const;  // nullptr out of range
  QByteArray xmlDocumento(int indice) const;      // empty out of range

  // Appends an attachment whose data the caller has already encoded.
  void agregarAnexo(const QString& nombre, const QByteArray& datos, quint8 formato);
  void agregarAnexoXML(const QByteArray& xml);
  int numAnexos() const { return static_cast<int>(anexos_.size()); }
  const TAnexo* anexo(int indice) const;  // nullptr out of range
  // The decoded content of an attachment; nothing out of range or for empty data.
  std::optional<QByteArray> streamAnexo(int indice) const;

  const TInstancia* instancia() const { return instancia_.get(); }

  // The print pipeline (UConvertirPDF.h): turns the documents into the PDF `salida` with
  // our converter program `conversor` (RutaConversor()), working in `carpetaTrabajo`
  // (CarpetaJava(): the java/ folder with the ".xtf" templates). `codigo` is the text the
  // headers show ("VORDA " + registration code); empty makes a draft, marked on every
  // page. With `adjuntarAnexos`, the attachments whose names hold ".pdf" or ".PDF" are
  // appended after the pages. Throws ErrorConversion with the message for the user;
  // when it returns, `salida` exists and holds the whole print.
  void convertirPDF(const QString& conversor, const QString& carpetaTrabajo, const QString& salida,
                    bool adjuntarAnexos, const QString& codigo, const OpcionesConversion& opciones = {}) const;

 private:
  void cargar();

  QByteArray xml_;
  std::vector<std::unique_ptr<TDocumento>> documentos_;
  std::vector<std::unique_ptr<TAnexo>> anexos_;
  std::unique_ptr<TInstancia> instancia_;
};

}  // namespace vorda
