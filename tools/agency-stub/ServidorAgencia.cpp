#include "tools/agency-stub/ServidorAgencia.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QXmlStreamReader>
#include <exception>
#include <memory>

#include <sys/socket.h>

#include "exchange/xml/UXMLDadesEmpreses.h"
#include "foundation/DIMime.h"
#include "foundation/UCodepage.h"
#include "foundation/UTCrypto.h"
#include "foundation/UUtilB64.h"

namespace vorda::stub {

namespace {

// The header limit is 64 KiB, counted up to the blank line. The body limit is 256 MiB and is
// compared with the declared Content-Length, so an oversized request is refused without waiting
// for its body.
constexpr qsizetype kMaxCabecera = 64 * 1024;
constexpr qsizetype kMaxCuerpo = 256 * 1024 * 1024;

// Bytes that may appear unescaped in a form field. Anything else must arrive as '+' or as a %XX
// escape, or Decodificar marks the text as invalid.
bool Seguro(unsigned char b) {
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) return true;
  return QByteArrayView("$()*,-./:@_").contains(char(b));
}

// Returns the value of one hex digit, or -1. Lower case is accepted here so that Decodificar can
// still decode such an escape while flagging it.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes form encoding, then reads the bytes as windows-1252: "%E0+B" gives the bytes E0 20 42,
// which is "à B". Decoding continues after an error so that the record shows what arrived. valida
// is only ever lowered, so one flag can collect the result of many calls.
QString Decodificar(QByteArrayView texto, bool& valida) {
  QByteArray bytes;
  bytes.reserve(texto.size());
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%') {
      // The test i + 2 < size makes sure that both digits exist: in "%4" the result is -1 and
      // texto[i + 2] is never read.
      const int a = i + 2 < texto.size() ? Hex(texto[i + 1]) : -1;
      const int b = a >= 0 ? Hex(texto[i + 2]) : -1;
      // A broken escape keeps its '%' as a literal character, and the characters after it are
      // decoded as ordinary text.
      if (a < 0 || b < 0) {
        valida = false;
        bytes += c;
        continue;
      }
      // Upper-case hex digits only, as the client writes them.
      if (texto[i + 1] >= 'a' || texto[i + 2] >= 'a') valida = false;
      // For "%E0" this is 14 * 16 + 0 = 224. The two digits are then skipped here, and the loop's
      // own step passes the '%'.
      bytes += char(a * 16 + b);
      i += 2;
    } else {
      if (!Seguro(static_cast<unsigned char>(c))) valida = false;
      bytes += c;
    }
  }
  return win1252::decode(bytes);
}

QString Texto(const char* utf8) { return QString::fromUtf8(utf8); }

QByteArray Win(const QString& s) { return win1252::encode(s); }

// The variant alphabet of the submission: standard Base64 with "-*" for "+/" and "."
// for "=". Anything else in the text means the client did not use the variant.
std::optional<QByteArray> DecodificarVariante(const QString& texto) {
  // A standard '+' sent unescaped has already become a space in form decoding, so it fails the
  // alphabet test below. As an example, "QUI." becomes "QUI=" and decodes to "AB".
  QByteArray estandar = texto.toLatin1();
  for (char& c : estandar) {
    const bool alfanumerico = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (c == '-') c = '+';
    else if (c == '*') c = '/';
    else if (c == '.') c = '=';
    else if (!alfanumerico) return std::nullopt;
  }
  // Padding is required: text whose length is not a multiple of four is refused before the decoder
  // sees it.
  if (estandar.size() % 4 != 0) return std::nullopt;
  return vorda::DecodificarB64(estandar);
}

// Reads the GELTOS container text: documents, attachment names and the exchange XML.
QString LeerContenedor(PeticionRecibida& p) {
  // Returns an empty string on success and otherwise the reason, to which ResponderEnvio adds a
  // prefix and a full stop. The fields of p are filled along the way, so after a failure they
  // still hold what was read up to that point.
  QString texto = win1252::decode(p.contenedorInflado);
  // The text is already decoded: the reader must not act on the declared code page.
  if (texto.startsWith(QLatin1String("<?xml"))) {
    const qsizetype fin = texto.indexOf(QLatin1String("?>"));
    if (fin > 0) texto.remove(0, fin + 2);
  }
  QXmlStreamReader xml(texto);
  if (!xml.readNextStartElement() || xml.name() != QLatin1String("geltos"))
    return Texto("el contenidor no és un document geltos");
  QString nombre, formato, datos;
  QString envio;
  bool hayEnvio = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == QLatin1String("gelto")) {
        ++p.documentos;
      } else if (xml.name() == QLatin1String("attachment")) {
        // Cleared for each attachment, so that one without a name, format or data does not inherit
        // those of the attachment before it.
        nombre.clear();
        formato.clear();
        datos.clear();
      } else if (xml.name() == QLatin1String("name") || xml.name() == QLatin1String("format") ||
                 xml.name() == QLatin1String("data")) {
        const QString n = xml.name().toString();
        // readElementText also consumes the closing tag, so the name has to be copied first:
        // afterwards xml.name() no longer describes the opening element.
        const QString valor = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (n == QLatin1String("name")) nombre = valor;
        else if (n == QLatin1String("format")) formato = valor;
        else datos = valor;
      }
    } else if (xml.isEndElement() && xml.name() == QLatin1String("attachment")) {
      // The attachment is judged at its closing tag because its name, format and data may come in
      // any order. If xmlkesta.xml appears twice, the data of the last one is kept.
      p.anexos << nombre;
      if (nombre == QLatin1String("xmlkesta.xml")) {
        if (formato != QLatin1String("ZLIB_B64"))
          return Texto("l'annex xmlkesta.xml no té el format ZLIB_B64");
        envio = datos;
        hayEnvio = true;
      }
    }
  }
  // atEnd() also becomes true on a parse error, so the loop ends the same way for broken and
  // complete XML. This test has to come before the one for a missing attachment, or truncated XML
  // would be reported as lacking it.
  if (xml.hasError()) return Texto("el contenidor no és XML ben format: ") + xml.errorString();
  if (!hayEnvio) return Texto("el contenidor no porta l'annex xmlkesta.xml");
  // Both the Base64 decoding and the inflating happen inside the try, so a standard exception from
  // either one becomes the same message.
  try {
    p.xmlEnvio = vorda::DescomprimirCadena(vorda::DecodificarB64(envio.toLatin1()));
  } catch (const std::exception& e) {
    return Texto("l'annex xmlkesta.xml no es pot descomprimir");
  }
  // This pass only checks that the XML is well formed. Unlike the container, the content goes to
  // the reader as it was inflated, with its XML declaration still in place.
  QXmlStreamReader dades(p.xmlEnvio);
  if (!dades.readNextStartElement()) return Texto("l'XML d'intercanvi no és ben format");
  while (!dades.atEnd()) dades.readNext();
  if (dades.hasError()) return Texto("l'XML d'intercanvi no és ben format: ") + dades.errorString();
  return QString();
}

}  // namespace

// Splits "a=1&b=2" into pairs, keeping their order and any duplicates. Empty input gives an empty
// list and counts as valid. The caller may pass a null valida if it does not need the verdict.
QList<QPair<QString, QString>> DecodificarFormulario(const QByteArray& texto, bool* valida) {
  QList<QPair<QString, QString>> out;
  bool ok = true;
  if (!texto.isEmpty()) {
    for (const QByteArray& par : texto.split('&')) {
      const qsizetype igual = par.indexOf('=');
      if (igual < 0) {
        // A part without '=' makes the form invalid but is kept as a name with an empty value.
        // This includes the empty part between the two ampersands of "a=1&&b=2".
        ok = false;
        out.append({Decodificar(par, ok), QString()});
      } else {
        // Only the first '=' separates name from value. A second one stays in the value and marks
        // the form invalid, since '=' must be escaped there.
        out.append({Decodificar(QByteArrayView(par).first(igual), ok),
                    Decodificar(QByteArrayView(par).sliced(igual + 1), ok)});
      }
    }
  }
  if (valida) *valida = ok;
  return out;
}

// Header names match without regard to case and the first match wins. An absent header and an
// empty one both give an empty result.
QByteArray PeticionRecibida::Cabecera(const QByteArray& nombre) const {
  for (const auto& [n, v] : cabeceras)
    if (n.compare(nombre, Qt::CaseInsensitive) == 0) return v;
  return QByteArray();
}

// Parameter names are matched exactly, case included, and the first of several duplicates wins.
// Absent and empty look alike here, so use TieneParametro to tell them apart.
QString PeticionRecibida::Parametro(const QString& nombre) const {
  for (const auto& [n, v] : parametros)
    if (n == nombre) return v;
  return QString();
}

bool PeticionRecibida::TieneParametro(const QString& nombre) const {
  for (const auto& par : parametros)
    if (par.first == nombre) return true;
  return false;
}

// Also supplies the body of a rejected request. A script may set any status number, so the default
// keeps the status line complete for codes not listed.
QByteArray TextoEstado(int estado) {
  switch (estado) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
  }
}

bool CrearCertificado(const QString& certificado, const QString& clave, const QString& nombre,
                      const QStringList& alternativos, int dias, QString* error) {
  const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
  if (openssl.isEmpty()) {
    if (error) *error = Texto("no es troba el programa openssl");
    return false;
  }
  QProcess p;
  // openssl reports its errors on standard error. Merging the channels lets readAll() below pick
  // them up for the message.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                    QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"), clave, QStringLiteral("-out"), certificado, QStringLiteral("-days"),
                    QString::number(dias), QStringLiteral("-subj"), QStringLiteral("/CN=") + nombre,
                    QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + alternativos.join(u','),
                    QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE")});
  // waitForFinished also returns false when the program could not start or ran out of time, so one
  // test covers every failure, including a crash and a non-zero exit code.
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    if (error) *error = Texto("openssl ha fallat: ") + QString::fromLocal8Bit(p.readAll());
    return false;
  }
  return true;
}

// Builds the XML reply for one company. The text is encoded as windows-1252, to agree with the
// declaration put in front of it and with the content type that ResponderEmpresa sends.
QByteArray DocumentoEmpreses(const DatosEmpresa& e) {
  // Children appear in the order they are first reached: every leaf is set, in order.
  auto doc = std::make_shared<QDomDocument>();
  vorda::empreses::TXMLEmpresesType raiz = vorda::empreses::Getempreses(doc);
  vorda::empreses::TXMLEmpresaType empresa = raiz.Get_empresa();
  empresa.Set_nif(e.nif);
  empresa.Set_nom(e.nom);
  empresa.Set_sigla(e.sigla);
  empresa.Set_formjurid(e.formjurid);
  empresa.Set_adreca(e.adreca);
  empresa.Set_cp(e.cp);
  empresa.Set_municipi(e.municipi);
  empresa.Set_comarca(e.comarca);
  empresa.Set_web(e.web);
  empresa.Set_telefon(e.telefon);
  empresa.Set_fax(e.fax);
  empresa.Set_anyfund(e.anyfund);
  empresa.Set_activitat(e.activitat);
  empresa.Set_ccae(e.ccae);
  empresa.Set_iae(e.iae);
  empresa.Set_animlucre(e.animlucre);
  vorda::empreses::TXMLExerciciType exercici = empresa.Get_dadeseco().Get_exercici();
  exercici.Set_any(e.any);
  exercici.Set_plantilla(e.plantilla);
  exercici.Set_facturacio(e.facturacio);
  exercici.Set_export(e.exportacio);
  exercici.Set_actiu(e.actiu);
  exercici.Set_pressupost(e.pressupost);
  // Fetched only after the leaves of exercici are set, since the first access decides its place
  // among the children. One item is then added per shareholder, in list order.
  vorda::empreses::TXMLDistribcapType capital = exercici.Get_distribcap();
  for (const Accionista& a : e.accionistas) {
    vorda::empreses::TXMLAccionistaType item = capital.Add();
    item.Set_anom(a.anom);
    item.Set_aplant(a.aplant);
    item.Set_afact(a.afact);
    item.Set_apercent(a.apercent);
  }
  return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n") + Win(raiz.Xml()) +
         QByteArrayLiteral("\r\n");
}

// Three sample companies with different degrees of completeness. In the first two, the shareholder
// percentages add up to 100.00, for example 75.50 + 14.50 + 10.00.
QList<DatosEmpresa> EmpresasDemo() {
  DatosEmpresa a;
  a.nif = QStringLiteral("B65410011");
  a.nom = Texto("Tècniques Avançades del Vallès, S.L.");
  a.sigla = QStringLiteral("TAV");
  a.formjurid = Texto("Societat de responsabilitat limitada");
  a.adreca = Texto("Carrer de la Indústria, 112");
  a.cp = QStringLiteral("08206");
  a.municipi = QStringLiteral("Sabadell");
  a.comarca = Texto("Vallès Occidental");
  a.web = QStringLiteral("www.tav.example");
  a.telefon = QStringLiteral("937001122");
  a.fax = QStringLiteral("937001123");
  a.anyfund = QStringLiteral("1998");
  a.activitat = Texto("Enginyeria de control i automatització industrial");
  a.ccae = QStringLiteral("7112");
  a.iae = QStringLiteral("843.1");
  a.animlucre = QStringLiteral("S");
  a.any = QStringLiteral("2017");
  a.plantilla = QStringLiteral("42");
  a.facturacio = QStringLiteral("5230000.00");
  a.exportacio = QStringLiteral("1150000.00");
  a.actiu = QStringLiteral("3900000.00");
  a.pressupost = QStringLiteral("310000.00");
  a.accionistas = {{Texto("Jordi Puigverd i Solà"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("60.00")},
                   {Texto("Inversions Ripoll, S.A."), QStringLiteral("15"), QStringLiteral("2100000.00"), QStringLiteral("40.00")}};

  DatosEmpresa b;
  b.nif = QStringLiteral("A08001232");
  b.nom = Texto("Indústries Químiques del Llobregat, S.A.");
  b.sigla = QStringLiteral("IQL");
  b.formjurid = Texto("Societat anònima");
  b.adreca = Texto("Polígon Can Calderon, nau 7");
  b.cp = QStringLiteral("08830");
  b.municipi = Texto("Sant Boi de Llobregat");
  b.comarca = QStringLiteral("Baix Llobregat");
  b.telefon = QStringLiteral("936540011");
  b.anyfund = QStringLiteral("1974");
  b.activitat = Texto("Fabricació de productes químics bàsics");
  b.ccae = QStringLiteral("2014");
  b.iae = QStringLiteral("251.1");
  b.animlucre = QStringLiteral("S");
  b.any = QStringLiteral("2017");
  b.plantilla = QStringLiteral("230");
  b.facturacio = QStringLiteral("48700000.00");
  b.exportacio = QStringLiteral("21000000.00");
  b.actiu = QStringLiteral("61200000.00");
  b.pressupost = QStringLiteral("1800000.00");
  b.accionistas = {{Texto("Grup Químic Mediterrani, S.L."), QStringLiteral("120"), QStringLiteral("30000000.00"), QStringLiteral("75.50")},
                   {Texto("Montserrat Farré i Bosch"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("14.50")},
                   {QStringLiteral("Capital Risc BCN, SCR"), QStringLiteral("3"), QStringLiteral("450000.00"), QStringLiteral("10.00")}};

  // The sparse sample: it has no short name, web, phone, fax, turnover or shareholders, so it
  // shows how a client copes with empty elements.
  DatosEmpresa c;
  c.nif = QStringLiteral("G08654329");
  c.nom = Texto("Fundació Recerca i Innovació Tarragona");
  c.formjurid = Texto("Fundació");
  c.adreca = Texto("Rambla Nova, 45, 3r");
  c.cp = QStringLiteral("43001");
  c.municipi = QStringLiteral("Tarragona");
  c.comarca = Texto("Tarragonès");
  c.anyfund = QStringLiteral("2005");
  c.activitat = Texto("Recerca i desenvolupament en ciències naturals");
  c.ccae = QStringLiteral("7219");
  c.animlucre = QStringLiteral("N");
  c.any = QStringLiteral("2017");
  c.plantilla = QStringLiteral("12");
  return {a, b, c};
}

// One accepted connection: reads one request, answers it, closes.
class Conexion : public QObject {
 public:
  // The server is the parent of this object and this object is the parent of the socket, so
  // deleting either owner cleans up below it. In normal operation the object deletes itself when
  // the socket disconnects, or on an error that leaves the socket unconnected.
  Conexion(ServidorAgencia* servidor, QTcpSocket* socket, bool tls)
      : QObject(servidor), servidor_(servidor), socket_(socket) {
    peticion_.tls = tls;
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, &Conexion::Leer);
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(socket_, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
      if (socket_->state() == QAbstractSocket::UnconnectedState) deleteLater();
    });
  }

 private:
  // Runs whenever bytes arrive, in pieces of any size, and returns until the header and then the
  // whole body are in buffer_. terminada_ guarantees that a connection is answered once; later
  // bytes are read and dropped.
  void Leer() {
    if (terminada_) {
      socket_->readAll();
      return;
    }
    buffer_ += socket_->readAll();
    if (!cabeceraLista_) {
      const qsizetype fin = buffer_.indexOf("\r\n\r\n");
      // Without a blank line yet, waiting is fine up to 64 KiB. Past that, or when the blank line
      // itself lies beyond the limit, the request is refused with 431.
      if (fin < 0 || fin > kMaxCabecera) {
        if (fin > kMaxCabecera || buffer_.size() > kMaxCabecera) Rechazar(431);
        return;
      }
      if (!LeerCabecera(buffer_.left(fin))) return;
      // The four bytes are the blank line's CR LF CR LF. What remains is the start of the body,
      // which may have come in the same packet.
      buffer_.remove(0, fin + 4);
      cabeceraLista_ = true;
    }
    // longitud_ is 0 when there is no Content-Length, so a plain GET goes on at once. Bytes beyond
    // the declared length are discarded, so a second pipelined request is not served.
    if (buffer_.size() < longitud_) return;
    peticion_.cuerpo = buffer_.left(longitud_);
    buffer_.clear();
    terminada_ = true;
    Procesar();
  }

  // Fills peticion_ from the header block and sets longitud_. When it returns false, the refusal
  // has already been written and the caller must simply stop.
  bool LeerCabecera(const QByteArray& cabecera) {
    const QList<QByteArray> lineas = cabecera.split('\n');
    const QList<QByteArray> partes = lineas.value(0).trimmed().split(' ');
    if (partes.size() != 3 || !partes[2].startsWith("HTTP/")) {
      Rechazar(400);
      return false;
    }
    peticion_.metodo = partes[0];
    peticion_.destino = partes[1];
    peticion_.version = partes[2];
    QByteArray destino = partes[1];
    // The absolute form a proxy may forward.
    if (destino.startsWith("http://") || destino.startsWith("https://")) {
      const qsizetype barra = destino.indexOf('/', destino.indexOf("//") + 2);
      destino = barra < 0 ? QByteArray("/") : destino.mid(barra);
    }
    const qsizetype q = destino.indexOf('?');
    peticion_.ruta = q < 0 ? destino : destino.left(q);
    peticion_.consulta = q < 0 ? QByteArray() : destino.mid(q + 1);
    bool hayLongitud = false;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
      const QByteArray linea = lineas[i].trimmed();
      if (linea.isEmpty()) continue;
      const qsizetype dos = linea.indexOf(':');
      if (dos <= 0) {
        Rechazar(400);
        return false;
      }
      const QByteArray nombre = linea.left(dos).trimmed();
      const QByteArray valor = linea.mid(dos + 1).trimmed();
      peticion_.cabeceras.append({nombre, valor});
      if (nombre.compare("Content-Length", Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const qint64 n = valor.toLongLong(&ok);
        // A repeated Content-Length is tolerated only when both values agree, because two
        // different lengths leave the end of the body undefined.
        if (!ok || n < 0 || (hayLongitud && n != longitud_)) {
          Rechazar(400);
          return false;
        }
        hayLongitud = true;
        longitud_ = n;
      } else if (nombre.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
        // The body is measured by Content-Length alone, so a chunked or otherwise transfer-coded
        // request cannot be read and is refused.
        Rechazar(501);
        return false;
      }
    }
    if (longitud_ > kMaxCuerpo) {
      Rechazar(413);
      return false;
    }
    // Such a client holds its body back until it gets this interim reply. It is sent after all the
    // header checks, so a refused request receives only its final status.
    if (peticion_.Cabecera("Expect").compare("100-continue", Qt::CaseInsensitive) == 0)
      socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
    return true;
  }

  // Answers a request that could not be parsed. It is not recorded and uses up no script, and
  // since indice_ is still -1, Escribir leaves recibidas_ alone.
  void Rechazar(int estado) {
    terminada_ = true;
    Escribir(estado, TextoEstado(estado), "text/plain", {});
  }

  // Chooses the answer for a complete request, records it and then sends it, now or after a delay.
  void Procesar() {
    peticion_.parametros = DecodificarFormulario(
        peticion_.metodo == "GET" ? peticion_.consulta : peticion_.cuerpo, &peticion_.codificacionValida);
    // Every request that gets this far takes one script from the queue, whatever its type. The
    // hostile mode is considered only when the queue is empty, and it never touches company
    // lookups or unknown requests.
    std::optional<Guion> guion = servidor_->SiguienteGuion();
    if (!guion && !servidor_->hostil_.isEmpty()) {
      const PeticionRecibida::Tipo t = ServidorAgencia::Clasificar(peticion_);
      if ((t == PeticionRecibida::Tipo::Codigo || t == PeticionRecibida::Tipo::Envio) &&
          (!servidor_->hostilSolo_ || *servidor_->hostilSolo_ == t))
        guion = GuionHostil(servidor_->hostil_, t);
    }
    int estado = 200;
    QByteArray tipo = "text/plain; charset=windows-1252";
    QByteArray cuerpo;
    // A scripted body replaces the agency's answer, and its side effects (codes) too.
    if (guion && guion->cuerpo) {
      // Responder is skipped here, so the type has to be set separately for the record. An empty
      // scripted body still counts as a body; only an unset one lets the normal answer through.
      peticion_.tipo = ServidorAgencia::Clasificar(peticion_);
      cuerpo = *guion->cuerpo;
    } else {
      cuerpo = servidor_->Responder(peticion_, estado, tipo);
    }
    Cabeceras extra;
    Guion::Corte corte = Guion::Corte::Ninguno;
    int retraso = servidor_->retrasoPorDefecto_;
    // Company lookups are exempt from the default delay unless retrasoConsultas_ is set. A
    // script's own delay replaces the default altogether, even when it is 0.
    if (peticion_.tipo == PeticionRecibida::Tipo::Empresa && !servidor_->retrasoConsultas_) retraso = 0;
    if (guion) {
      if (guion->estado) estado = *guion->estado;
      if (!guion->tipoContenido.isEmpty()) tipo = guion->tipoContenido;
      extra = guion->cabeceras;
      corte = guion->corte;
      retraso = guion->retrasoMs;
      goteoMs_ = guion->goteoMs;
      sinLongitud_ = guion->sinLongitud;
    }
    // The index is kept because the reply, which may be sent much later, has to find this record
    // again.
    indice_ = servidor_->Registrar(peticion_);
    // The socket stays open and silent. This object then lives until the client gives up and
    // disconnects.
    if (corte == Guion::Corte::NoResponder) return;
    // With a delay, the client may leave and this object be deleted before the reply is due. The
    // guarded pointer is null in that case and the reply is dropped.
    QPointer<Conexion> yo(this);
    auto responder = [yo, estado, cuerpo, tipo, extra, corte] {
      if (!yo) return;
      if (corte == Guion::Corte::SinRespuesta || corte == Guion::Corte::Reinicio) {
        if (corte == Guion::Corte::Reinicio) {
          // No linger: closing sends a reset instead of the orderly end.
          const linger l{1, 0};
          ::setsockopt(int(yo->socket_->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
        // Nothing has been written at this point, so the client sees the connection end without a
        // response. The linger option has to be set before this call, while the descriptor still
        // exists.
        yo->socket_->abort();
        yo->deleteLater();
        return;
      }
      yo->Escribir(estado, cuerpo, tipo, extra, corte == Guion::Corte::CuerpoCortado);
    };
    if (retraso > 0)
      QTimer::singleShot(retraso, this, responder);
    else
      responder();
  }

  // Writes the whole response and notes it in the record. Headers in extra are added to the
  // standard ones and do not replace them; a different content type goes in through tipo.
  void Escribir(int estado, const QByteArray& cuerpo, const QByteArray& tipo, const Cabeceras& extra,
                bool cortar = false) {
    QByteArray r = "HTTP/1.1 " + QByteArray::number(estado) + ' ' + TextoEstado(estado) + "\r\n";
    r += "Server: agency-stub\r\n";
    r += "Content-Type: " + tipo + "\r\n";
    // The length is always that of the full body, even when the body is cut. "DECATEGORIA" cut in
    // half is sent as "DECAT" under Content-Length: 11, so the client can detect the loss. With
    // sinLongitud_ only the closing of the connection marks the end.
    if (!sinLongitud_) r += "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\n";
    r += "Connection: close\r\n";
    for (const auto& [n, v] : extra) r += n + ": " + v + "\r\n";
    r += "\r\n";
    r += cortar ? cuerpo.left(cuerpo.size() / 2) : cuerpo;
    // The index is -1 for rejected requests, and the upper bound covers a list that has become
    // shorter since. The stored body is the full one, even if only half of it is sent.
    if (indice_ >= 0 && indice_ < servidor_->recibidas_.size()) {
      servidor_->recibidas_[indice_].estadoRespondido = estado;
      servidor_->recibidas_[indice_].respuesta = cuerpo;
    }
    if (goteoMs_ > 0) {
      Gotear(r);
      return;
    }
    socket_->write(r);
    if (cortar) {
      socket_->flush();
      // abort() discards whatever is still waiting to be written, so the half body gets 50 ms to
      // leave before the connection is broken off.
      QTimer::singleShot(50, this, [this] { socket_->abort(); deleteLater(); });
    } else {
      // Unlike abort(), this closes only after the pending bytes have been written.
      socket_->disconnectFromHost();
    }
  }

  // The header at once, then the body one byte every goteoMs_ ms until all is out or the
  // client has gone.
  void Gotear(const QByteArray& todo) {
    auto* reloj = new QTimer(this);
    const qsizetype cabecera = todo.indexOf("\r\n\r\n") + 4;
    socket_->write(todo.left(cabecera));
    // The position is shared through a pointer because the lambda's captured copies are constant.
    // It starts just after the blank line, at the first byte of the body.
    auto enviados = std::make_shared<qsizetype>(cabecera);
    connect(reloj, &QTimer::timeout, this, [this, reloj, todo, enviados] {
      if (socket_->state() != QAbstractSocket::ConnectedState) {
        reloj->stop();
        return;
      }
      // The close comes one tick after the last byte. An empty body therefore closes on the first
      // tick.
      if (*enviados >= todo.size()) {
        reloj->stop();
        socket_->disconnectFromHost();
        return;
      }
      socket_->write(todo.mid((*enviados)++, 1));
      socket_->flush();
    });
    reloj->start(goteoMs_);
  }

  // goteoMs_ and sinLongitud_ change only when a script applies, so their defaults give a normal
  // reply, also for rejected requests.
  ServidorAgencia* servidor_;
  QTcpSocket* socket_;
  int goteoMs_ = 0;
  bool sinLongitud_ = false;
  QByteArray buffer_;
  bool cabeceraLista_ = false;
  bool terminada_ = false;
  qint64 longitud_ = 0;
  int indice_ = -1;
  PeticionRecibida peticion_;
};

ServidorAgencia::ServidorAgencia(QObject* parent) : QTcpServer(parent) {}
ServidorAgencia::~ServidorAgencia() = default;

// Listens on the loopback address only, so other machines cannot reach it. Port 0 lets the system
// choose a free port.
bool ServidorAgencia::Escuchar(quint16 puerto, QString* error) {
  if (listen(QHostAddress::LocalHost, puerto)) return true;
  if (error) *error = errorString();
  return false;
}

bool ServidorAgencia::ActivarTLS(const QString& certificado, const QString& clave, QString* error) {
  // FixedString makes Qt take the path literally, so characters such as '*' or '[' in it are not
  // treated as wildcards.
  const QList<QSslCertificate> certs = QSslCertificate::fromPath(certificado, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
  QFile f(clave);
  QSslKey key;
  if (f.open(QIODevice::ReadOnly)) key = QSslKey(f.readAll(), QSsl::Rsa, QSsl::Pem);
  // The key type is not known in advance, so RSA is tried first and then EC, which is what
  // CrearCertificado produces. The file has to be rewound because the first attempt read it to the
  // end.
  if (key.isNull()) {
    f.seek(0);
    key = QSslKey(&f, QSsl::Ec, QSsl::Pem);
  }
  if (certs.isEmpty() || key.isNull()) {
    if (error) *error = Texto("no es pot llegir el certificat o la clau");
    return false;
  }
  if (!QSslSocket::supportsSsl()) {
    if (error) *error = Texto("aquesta instal·lació de Qt no té TLS");
    return false;
  }
  // Stored only after every check has passed, so a failed call leaves the previous certificate and
  // key in use. Only the first certificate of the file is kept.
  certificado_ = certs.first();
  clave_ = key;
  return true;
}

// The key is trimmed and upper-cased just as ResponderEmpresa does with the requested NIF; the two
// must stay in step or lookups will miss. Adding the same NIF again replaces its document.
void ServidorAgencia::AgregarEmpresa(const DatosEmpresa& empresa) {
  empresas_.insert(empresa.nif.trimmed().toUpper(), DocumentoEmpreses(empresa));
}

void ServidorAgencia::AgregarEmpresas(const QList<DatosEmpresa>& empresas) {
  for (const DatosEmpresa& e : empresas) AgregarEmpresa(e);
}

// Stores ready-made bytes, which are sent unchanged as windows-1252 XML. This allows replies that
// DocumentoEmpreses would not produce.
void ServidorAgencia::AgregarEmpresaDocumento(const QString& nif, const QByteArray& documento) {
  empresas_.insert(nif.trimmed().toUpper(), documento);
}

// Scripts are used in the order they are queued, each one once.
void ServidorAgencia::Encolar(const Guion& guion) { guiones_.push_back(guion); }

// An empty mode switches hostile answers off. An unknown one returns false and leaves both
// settings as they were. Without solo the mode applies to code requests and submissions alike.
bool ServidorAgencia::AsignarHostil(const QString& modo, std::optional<PeticionRecibida::Tipo> solo) {
  if (!modo.isEmpty() && !ModosHostiles().contains(modo)) return false;
  hostil_ = modo;
  hostilSolo_ = solo;
  return true;
}

// Keep this list in step with the branches of GuionHostil: a mode named here without a branch
// there would be accepted and then produce the ordinary answer.
QStringList ModosHostiles() {
  return {QStringLiteral("paraula"), QStringLiteral("buit"), QStringLiteral("enorme"), QStringLiteral("llarg"),
          QStringLiteral("goteig"),  QStringLiteral("reinici"), QStringLiteral("xml"), QStringLiteral("html")};
}

// Builds the script for one hostile mode, or nothing for an unknown name. No mode sets a status,
// so each reply that is sent keeps the status it would have had, and the client must judge it by
// its content.
std::optional<Guion> GuionHostil(const QString& modo, PeticionRecibida::Tipo tipo) {
  const bool codigo = tipo == PeticionRecibida::Tipo::Codigo;
  // What acceptance would look like: a client that took a cut or oversized answer
  // for a whole one would read it as success.
  const QByteArray acepta = codigo ? QByteArrayLiteral("OK\r\nQMX18-999999") : QByteArrayLiteral("DECATEGORIA");
  Guion g;
  if (modo == QLatin1String("paraula")) {
    // The acceptance words in lower case, for a client that compares without regard to case.
    g.cuerpo = codigo ? QByteArrayLiteral("ok\r\nQMX18-999999") : QByteArrayLiteral("decategoria");
  } else if (modo == QLatin1String("buit")) {
    g.cuerpo = QByteArray();
  } else if (modo == QLatin1String("enorme")) {
    // The padding is 64 * 1,048,576 + 1 = 67,108,865 spaces, just over 64 MiB. No length is
    // announced, so the client can notice the size only while reading.
    g.cuerpo = acepta + QByteArray((qsizetype(64) << 20) + 1, ' ');
    g.sinLongitud = true;
  } else if (modo == QLatin1String("llarg")) {
    // An error page of megabytes, under the client's cap.
    g.cuerpo = QByteArrayLiteral("<html><body><pre>") + QByteArray(8 << 20, 'x') + QByteArrayLiteral("</pre></body></html>");
    g.tipoContenido = "text/html; charset=iso-8859-1";
  } else if (modo == QLatin1String("goteig")) {
    // One byte every 100 ms makes the 4000 spaces last 400 seconds. The connection never falls
    // idle for long, so a timeout that restarts with each byte would not end the wait.
    g.cuerpo = acepta + QByteArray(4000, ' ');
    g.goteoMs = 100;
  } else if (modo == QLatin1String("reinici")) {
    // No body is set, so Responder still runs: a code is issued or a submission is checked before
    // the connection is reset, and the client cannot know the outcome.
    g.corte = Guion::Corte::Reinicio;
  } else if (modo == QLatin1String("xml")) {
    // The last tag lacks its '>', so the text is not well-formed XML although it already contains
    // both "OK" and a code.
    g.cuerpo = QByteArrayLiteral("<?xml version=\"1.0\"?>\r\n<resposta><estat>OK</estat><codi>QMX18-999999</resposta");
    g.tipoContenido = "text/xml; charset=windows-1252";
  } else if (modo == QLatin1String("html")) {
    g.cuerpo = QByteArrayLiteral(
        "<!DOCTYPE html>\r\n<html><head><title>Error</title></head>"
        "<body><h1>Service Temporarily Unavailable</h1><p>OK</p></body></html>");
    g.tipoContenido = "text/html; charset=iso-8859-1";
  } else {
    return std::nullopt;
  }
  return g;
}

// Removes the script as it returns it, so a script cannot apply to two requests.
std::optional<Guion> ServidorAgencia::SiguienteGuion() {
  if (guiones_.empty()) return std::nullopt;
  Guion g = guiones_.front();
  guiones_.pop_front();
  return g;
}

// Directly connected slots run inside the emit, before the reply is sent, so they see the request
// without its response status and body.
int ServidorAgencia::Registrar(PeticionRecibida peticion) {
  recibidas_.append(std::move(peticion));
  const int i = int(recibidas_.size()) - 1;
  emit peticionRecibida(i);
  return i;
}

void ServidorAgencia::incomingConnection(qintptr descriptor) {
  // Counted before anything can fail, so connections dropped below are included.
  ++conexiones_;
  QTcpSocket* socket = nullptr;
  if (TLS()) {
    auto* s = new QSslSocket;
    if (!s->setSocketDescriptor(descriptor)) {
      delete s;
      return;
    }
    s->setLocalCertificate(certificado_);
    s->setPrivateKey(clave_);
    // The client is not asked for a certificate of its own.
    s->setPeerVerifyMode(QSslSocket::VerifyNone);
    socket = s;
  } else {
    socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
      delete socket;
      return;
    }
  }
  // This kind of script acts before any TLS handshake or request. Only the front of the queue is
  // examined, so one queued behind others waits its turn.
  if (!guiones_.empty() && guiones_.front().corte == Guion::Corte::AlConectar) {
    guiones_.pop_front();
    socket->abort();
    socket->deleteLater();
    return;
  }
  // The pointer need not be kept, since the object belongs to the server and deletes itself. It is
  // created before encryption starts so that its signal handlers are already in place during the
  // handshake.
  new Conexion(this, socket, TLS());
  if (auto* s = qobject_cast<QSslSocket*>(socket)) s->startServerEncryption();
}

// Returns the refusal text, or nothing when the request may go on. Project and application are
// checked before the version, and a missing parameter counts as empty.
std::optional<QByteArray> ServidorAgencia::ComprobarAcceso(const PeticionRecibida& p) const {
  if (p.Parametro(QStringLiteral("proyecto")) != proyecto_ ||
      p.Parametro(QStringLiteral("aplicacion")) != aplicacion_)
    return QByteArrayLiteral("acceso");
  if (p.Parametro(QStringLiteral("version")) != version_) return QByteArrayLiteral("version");
  return std::nullopt;
}

// The order of the tests decides when several of these fields are present: one with both codKESTA
// and cif is a submission. Only presence counts, so an empty codKESTA still leads to
// ResponderEnvio, which reports it.
PeticionRecibida::Tipo ServidorAgencia::Clasificar(const PeticionRecibida& p) {
  if (p.TieneParametro(QStringLiteral("codKESTA"))) return PeticionRecibida::Tipo::Envio;
  if (p.TieneParametro(QStringLiteral("origen"))) return PeticionRecibida::Tipo::Codigo;
  if (p.TieneParametro(QStringLiteral("cif"))) return PeticionRecibida::Tipo::Empresa;
  return PeticionRecibida::Tipo::Desconocida;
}

// Refusals by the three operations travel in the body with status 200. Only an unrecognised
// request other than GET gets a 404.
QByteArray ServidorAgencia::Responder(PeticionRecibida& p, int& estado, QByteArray& tipo) {
  estado = 200;
  p.tipo = Clasificar(p);
  switch (p.tipo) {
    case PeticionRecibida::Tipo::Envio: return ResponderEnvio(p);
    case PeticionRecibida::Tipo::Codigo: return ResponderCodigo(p);
    case PeticionRecibida::Tipo::Empresa: return ResponderEmpresa(p, tipo);
    case PeticionRecibida::Tipo::Desconocida: break;
  }
  if (p.metodo == "GET") {
    tipo = "text/html; charset=windows-1252";
    return Win(Texto("<html><body><p>Servei de l'agència (simulat).</p></body></html>"));
  }
  estado = 404;
  return Win(Texto("Operació desconeguda"));
}

QByteArray ServidorAgencia::ResponderCodigo(PeticionRecibida& p) {
  if (auto r = ComprobarAcceso(p)) return *r;
  if (p.Parametro(QStringLiteral("origen")).trimmed().isEmpty())
    return Win(Texto("ERROR\r\nCal indicar el NIF del sol·licitant."));
  // Pads the counter to six digits, so 42 yields "-000042" after the application name; above
  // 999999 the number simply grows longer. arg() acts on the literal alone, so a '%' in
  // aplicacion_ is left untouched.
  const QString codigo = aplicacion_ + QStringLiteral("-%1").arg(siguienteCodigo_++, 6, 10, QLatin1Char('0'));
  codigos_ << codigo;
  return "OK\r\n" + Win(codigo);
}

// Checks run from the outside in: access, code, Base64, checksum, zlib, XML. Each intermediate
// result is stored in p, so the record shows how far a failed submission got. The registration
// code only has to be non-blank; it is not looked up in codigos_.
QByteArray ServidorAgencia::ResponderEnvio(PeticionRecibida& p) {
  if (auto r = ComprobarAcceso(p)) return *r;
  if (p.Parametro(QStringLiteral("codKESTA")).trimmed().isEmpty())
    return Win(Texto("ERROR: la sol·licitud no porta codi de registre."));
  const std::optional<QByteArray> contenedor = DecodificarVariante(p.Parametro(QStringLiteral("xml")));
  if (!contenedor || contenedor->isEmpty())
    return Win(Texto("ERROR: el contingut no és Base64 de la variant \"-*.\"."));
  p.contenedor = *contenedor;
  // The checksum covers the decoded but still compressed bytes, neither the Base64 text nor the
  // inflated XML. The comparison is exact, so the case of the hex digits matters.
  p.comprobacionCalculada = TCrypto::HashMD5(p.contenedor);
  if (p.comprobacionCalculada != p.Parametro(QStringLiteral("comprobacion"))) return QByteArrayLiteral("HASHROIN");
  try {
    p.contenedorInflado = vorda::DescomprimirCadena(p.contenedor);
  } catch (const std::exception&) {
    return Win(Texto("ERROR: el contenidor no és un flux zlib."));
  }
  if (const QString fallo = LeerContenedor(p); !fallo.isEmpty())
    return Win(QStringLiteral("ERROR: ") + fallo + u'.');
  return QByteArrayLiteral("DECATEGORIA");
}

// Errors start with "wserror:" and keep the plain text type. The type changes to XML only once a
// company has been found.
QByteArray ServidorAgencia::ResponderEmpresa(PeticionRecibida& p, QByteArray& tipo) {
  if (auto r = ComprobarAcceso(p)) return *r;
  const QString nif = p.Parametro(QStringLiteral("cif")).trimmed().toUpper();
  if (nif.isEmpty()) return Win(Texto("wserror: Cal indicar el NIF de l'empresa."));
  const auto it = empresas_.constFind(nif);
  if (it == empresas_.constEnd())
    return Win(Texto("wserror: No consta cap empresa amb el NIF ") + nif + u'.');
  tipo = "text/xml; charset=windows-1252";
  return *it;
}

}  // namespace vorda::stub
