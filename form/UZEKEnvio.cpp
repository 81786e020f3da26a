// The form's steps of the code request and the submission.
#include "form/UZEKEnvio.h"

#include <QDateTime>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <cmath>
#include <exception>
#include <memory>

#include "exchange/print/UTXMLGELTOS.h"
#include "form/UConUsuario.h"
#include "form/UPresentar.h"
#include "form/UZEK.h"
#include "form/UZEKCodigo.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UCampo.h"
#include "foundation/components/UDialogos.h"
#include "shell/UAccionesPendientes.h"
#include "shell/UFPrincipal.h"
#include "shell/USalir.h"
#include "shell/Uimprimir.h"
#include "shell/document/FicheroDatos.h"
#include "shell/document/UFSolicitud.h"
#include "shell/document/UFControles.h"

namespace vorda::zek {

namespace {

// `paso` is the subject of the sentence and must come capitalised with its article: "El bloqueig
// del formulari" gives "El bloqueig del formulari encara no està disponible en aquesta versió del
// programa."
QString NoDisponible(const QString& paso) {
  return paso + QStringLiteral(" encara no està disponible en aquesta versió del programa.");
}

// The code and state into a header, and the digest into the file's document.
QString MarcarDocumento(TDocumentoSolicitud& f, const QString& codigo, const QString& estado) {
  // Code and state go into the header before the digest is taken, so the digest belongs to the
  // document as GuardarCodigo then writes it.
  f.Solicitud().Cabecera().SetCodigoKESTA(codigo);
  f.Solicitud().Cabecera().SetEstado(estado);
  // CalcularHashSolicitud leaves `hash` empty when it fails; the file is written anyway.
  return CalcularHashSolicitud(f.Solicitud());
}

// The stored file of W with the code and state written into it (as last saved, not what
// the window holds now), then the same into W's document. Throws ErrorSolicitud.
void GuardarCodigo(TFSolicitud& w, const QString& codigo, const QString& estado) {
  // The window's document is touched after the write has succeeded. If reading or writing throws,
  // the window still holds no code, which is what ObtenerCodigo and ImprimirSinCodigo rely on when
  // they give up.
  TDocumentoSolicitud f = LeerFicheroSolicitud(w.NombreDocumento());
  const QString digest = MarcarDocumento(f, codigo, estado);
  EscribirFicheroSolicitud(f, w.NombreDocumento());
  w.Raiz().Cabecera().SetCodigoKESTA(codigo);
  w.Raiz().Cabecera().SetEstado(estado);
  // The digest kept by the window is that of the file just written, not of the window's own
  // document, which may hold edits not yet saved.
  w.setHashGuardado(digest);
}

// Null when there is no main window or it has no active application; the hooks in InstalarEnvio
// test for it.
TFSolicitud* VentanaActiva() {
  TFPrincipal* p = TFPrincipal::Actual();
  return p ? p->VentanaActiva() : nullptr;
}

// The form's wait window while the submission is made ready: up from before the stored
// file is read until the container is built, and down on every way out, before the
// connection window or any message.
class EsperaEnvio {
 public:
  // A window that is not a TFZEK leaves `z_` null, and the whole guard then does nothing.
  explicit EsperaEnvio(TFSolicitud& w) : z_(qobject_cast<TFZEK*>(&w)) {
    if (z_) z_->MostrarEspera(QStringLiteral("Processant abans de l'enviament"));
  }
  ~EsperaEnvio() { Cerrar(); }
  EsperaEnvio(const EsperaEnvio&) = delete;
  EsperaEnvio& operator=(const EsperaEnvio&) = delete;
  // Clearing `z_` makes a second call harmless: ProcesarSolicitud closes the wait window by hand
  // on the good road, and the destructor runs again at the end of the scope.
  void Cerrar() {
    if (z_) z_->OcultarEspera();
    z_ = nullptr;
  }

 private:
  // A QPointer turns null if the form is destroyed meanwhile, so closing does not reach a dead
  // window.
  QPointer<TFZEK> z_;
};

std::optional<envio::AjustesServicio> Ajustes() {
  QString motivo;
  // A provider placed in Entorno() wins over the stored settings. On failure the reason is already
  // in the last-error text, so callers just return.
  std::optional<envio::AjustesServicio> a =
      Entorno().ajustes ? Entorno().ajustes(&motivo) : envio::LeerAjustesServicio(&motivo);
  if (!a) envio::FijarErrorEnvio(motivo);
  return a;
}

}  // namespace

namespace {
PasosEnvio PasosPorDefecto() {
  PasosEnvio p;
  p.generarXMLEnvio = [](TFSolicitud& w) -> QByteArray {
    auto* z = qobject_cast<TFZEK*>(&w);
    // ProcesarSolicitud calls this step inside its try block, so the exception ends up as the
    // reason in the last-error text.
    if (!z) throw ErrorSolicitud("La finestra no és un formulari de sol·licitud.");
    return dades::GenerarXMLEnvio(TFuenteDatosZEK(*z));
  };
  p.generarPDFProvisional = [](TFSolicitud& w) { w.GenerarPDFProvisional(); };
  // The code display and the lock are the form's; another window gets neither.
  p.mostrarCodigoRegistro = [](TFSolicitud& w, const QString& c) {
    if (auto* z = qobject_cast<TFZEK*>(&w)) MostrarCodigoRegistro(*z, c);
  };
  p.mostrarCodigoSinBarras = [](TFSolicitud& w, const QString& c) {
    if (auto* z = qobject_cast<TFZEK*>(&w)) MostrarCodigoRegistroSinBarras(*z, c);
  };
  p.bloquearFormulario = [](TFSolicitud& w) {
    if (auto* z = qobject_cast<TFZEK*>(&w)) BloquearFormulario(*z);
  };
  return p;
}
}  // namespace

// Built on first use and handed out by reference, so a caller can replace or empty a single step;
// RestablecerPasos assigns the defaults back into the same object.
PasosEnvio& Pasos() {
  static PasosEnvio p = PasosPorDefecto();
  return p;
}

void RestablecerPasos() { Pasos() = PasosPorDefecto(); }

EntornoEnvio& Entorno() {
  static EntornoEnvio e;
  return e;
}

// Reports the first missing step in the order checked. ObtenerCodigo asks it as well as
// ProcesarSolicitud, although it runs none of these steps itself.
QString MotivoEnvioNoDisponible(TFSolicitud& w) {
  if (!Pasos().generarXMLEnvio) return NoDisponible(QStringLiteral("La generació de l'XML d'intercanvi"));
  if (!Pasos().mostrarCodigoRegistro) return NoDisponible(QStringLiteral("La presentació del codi MIRVA"));
  if (!Pasos().bloquearFormulario) return NoDisponible(QStringLiteral("El bloqueig del formulari"));
  (void)w;
  return QString();
}

// Checks the steps that ImprimirSinCodigo calls through Pasos(); the exchange XML step is not
// among them.
QString MotivoSinCodigoNoDisponible() {
  if (!Pasos().mostrarCodigoSinBarras) return NoDisponible(QStringLiteral("La presentació del codi provisional"));
  if (!Pasos().bloquearFormulario) return NoDisponible(QStringLiteral("El bloqueig del formulari"));
  if (!Pasos().generarPDFProvisional) return NoDisponible(QStringLiteral("La impressió sense codi"));
  return QString();
}

int ObtenerCodigo(TFSolicitud& w) {
  // The last-error text is emptied first, so a reason read after a 0 belongs to this call and not
  // to an earlier one.
  envio::FijarErrorEnvio(QString());
  // No code is asked for an application that could not be sent with it.
  if (const QString motivo = MotivoEnvioNoDisponible(w); !motivo.isEmpty()) {
    envio::FijarErrorEnvio(motivo);
    return 0;
  }
  std::optional<envio::AjustesServicio> ajustes = Ajustes();
  if (!ajustes) return 0;
  QString nif;
  // Without a "solnif" edit the number stays empty and the request is still made with it.
  if (auto* e = qobject_cast<QLineEdit*>(w.BuscarComponente(QStringLiteral("solnif")))) nif = e->text();
  const envio::ResultadoCodigo r = envio::ObtenerCodigo(*ajustes, Entorno().identificacion, nif);
  if (r.resultado != 1) return 0;
  try {
    // "Presentada" is stored together with the code, before anything is sent. The window's own
    // setEstado waits until ProcesarSolicitud gets an acceptance.
    GuardarCodigo(w, r.codigo, QStringLiteral("Presentada"));
  } catch (const std::exception& ex) {
    // A code the file does not hold must not be sent.
    envio::FijarErrorEnvio(QStringLiteral("No s'ha pogut desar el codi MIRVA obtingut: ") +
                           QString::fromUtf8(ex.what()));
    return 0;
  }
  return 1;
}

// Expects ObtenerCodigo to have run: the code is read back from the stored file, not passed in. A
// refusal or failure leaves through the last-error text, before the window is locked or its state
// set.
void ProcesarSolicitud(TFSolicitud& w) {
  envio::FijarErrorEnvio(QString());
  if (const QString motivo = MotivoEnvioNoDisponible(w); !motivo.isEmpty()) {
    envio::FijarErrorEnvio(motivo);
    return;
  }
  std::optional<envio::AjustesServicio> ajustes = Ajustes();
  if (!ajustes) return;
  QString codigo;
  QByteArray contenedor;
  EsperaEnvio espera(w);
  try {
    const TDocumentoSolicitud f = LeerFicheroSolicitud(w.NombreDocumento());
    codigo = f.Solicitud().Cabecera().CodigoKESTA();
    // GenerarImpreso hands over ownership of the print, hence the unique_ptr. Null means the
    // window has no final print to offer, and nothing is sent.
    std::unique_ptr<TXMLGELTOS> g(w.GenerarImpreso(false, codigo));
    if (!g) {
      envio::FijarErrorEnvio(NoDisponible(QStringLiteral("L'imprès definitiu de la sol·licitud")));
      return;
    }
    // The XML is generated here for the container, separately from the copy that the final print
    // already carries in its first page.
    contenedor = envio::ContenedorEnvio(*g, Pasos().generarXMLEnvio(w));
  } catch (const std::exception& ex) {
    envio::FijarErrorEnvio(QStringLiteral("No s'ha pogut preparar l'enviament: ") + QString::fromUtf8(ex.what()));
    return;
  }
  // The wait window keeps the form disabled while it is up, so it goes before the request and
  // before the messages that follow.
  espera.Cerrar();
  // On refusal the form stays unlocked and its state unset; the code remains in the file.
  if (!envio::ProcesarSolicitud(*ajustes, Entorno().identificacion, codigo, contenedor).aceptada) return;
  Pasos().mostrarCodigoRegistro(w, codigo);
  Pasos().bloquearFormulario(w);
  w.setEstado(QStringLiteral("Presentada"));
  w.GuardarSolicitud();
  MensajeInformacion(&w, QString(), QStringLiteral("Sol·licitud enviada amb èxit, ara pot imprimir la sol·licitud."));
}

// Both moduli drop the whole days and keep the time of day. With 45000.03125 (00:45) from both
// readings, A is 625 and B is 312500000, joined as "312500000625"; these 12 digits get "123",
// giving 15.
QString CodigoProvisional(const std::function<long double()>& reloj) {
  const long double n1 = reloj();
  const auto a = static_cast<unsigned long long>(std::trunc(n1 * 20000.0L)) % 20000ULL;
  const long double n2 = reloj();
  const auto b = static_cast<unsigned long long>(std::trunc(n2 * 10000000000.0L)) % 10000000000ULL;
  QString codigo = QString::number(b) + QString::number(a);
  // QString::number writes no leading zeros, so the length varies with the time of day; the fixed
  // tails bring 12, 13 and 14 digits up to 15.
  if (codigo.size() == 14)
    codigo += QLatin1Char('1');
  else if (codigo.size() == 13)
    codigo += QStringLiteral("12");
  else if (codigo.size() == 12)
    codigo += QStringLiteral("123");
  return codigo;
}

long double AhoraNumero() {
  // The clock is read once, so date and time belong to the same instant even around midnight. Noon
  // on 1 January 1900 gives 2.5.
  const QDateTime ahora = QDateTime::currentDateTime();
  return static_cast<long double>(QDate(1899, 12, 30).daysTo(ahora.date())) +
         static_cast<long double>(ahora.time().msecsSinceStartOfDay()) / 86400000.0L;
}

void ImprimirSinCodigo(TFSolicitud& w, const std::function<long double()>& reloj) {
  // Checked before a code is made or stored. Unlike ProcesarSolicitud, this road reports by
  // exception and leaves the last-error text alone.
  if (const QString motivo = MotivoSinCodigoNoDisponible(); !motivo.isEmpty()) throw ErrorSolicitud(motivo.toUtf8().toStdString());
  const QString codigo = CodigoProvisional(reloj);
  // Stored before the form is locked: a failed write leaves it editable and code-less.
  GuardarCodigo(w, codigo, QStringLiteral("PresentadaM"));
  w.setEstado(QStringLiteral("PresentadaM"));
  Pasos().mostrarCodigoSinBarras(w, codigo);
  Pasos().bloquearFormulario(w);
  w.GuardarSolicitud();
  MensajeInformacion(&w, QString(), QStringLiteral("Codi obtingut amb èxit, ara pot imprimir la sol·licitud."));
  MostrarAvisoPrivacidad(&w);
  MostrarAvisoImprimir(&w);
  // Comes last because the PDF takes its code from the document's header, which GuardarCodigo has
  // filled. If no PDF comes out, the code, the state and the lock stay.
  Pasos().generarPDFProvisional(w);
}

void InstalarEnvio() {
  TAccionesPendientes& a = AccionesPendientes();
  a.confirmarObtencionCodigo = [](QWidget* padre) { return ConfirmarObtencion(padre); };
  // The active window is looked up when the hook runs, not when it is installed; with none, the
  // answer is 0, the same as a failed request.
  a.obtenerCodigo = [] {
    TFSolicitud* w = VentanaActiva();
    return w ? ObtenerCodigo(*w) : 0;
  };
  a.procesarSolicitud = [] {
    if (TFSolicitud* w = VentanaActiva()) ProcesarSolicitud(*w);
  };
  a.mostrarErrorCodigo = [](TFSolicitud* w) { MostrarErrorCodigoVentana(w); };
}

// ---------------------------------------------------------------------------------------
// The exchange document


QString TFuenteDatosZEK::Texto(const QString& nombre) const {
  QObject* c = v_.Componente(nombre);
  // A check box's text is its caption, not data, so it counts as empty here; its value is asked
  // for through Marcado.
  if (qobject_cast<QCheckBox*>(c)) return {};
  if (auto* w = qobject_cast<QWidget*>(c)) return TextoDeControl(w);
  return {};
}

bool TFuenteDatosZEK::Marcado(const QString& nombre) const {
  auto* c = qobject_cast<QCheckBox*>(v_.Componente(nombre));
  return c && c->isChecked();
}

QStringList TFuenteDatosZEK::LineasMemo(const QString& nombre) const {
  auto* m = qobject_cast<QPlainTextEdit*>(v_.Componente(nombre));
  if (!m) return {};
  QString t = m->toPlainText();
  if (t.isEmpty()) return {};
  // One break is removed, no more: "a\nb\n" gives "a" and "b", while "a\n\n" gives "a" and an
  // empty line.
  if (t.endsWith('\n')) t.chop(1);  // a final line break starts no line of its own
  return t.split('\n');
}

QVector<dades::FilaRejillaEnvio> TFuenteDatosZEK::FilasRejilla(const QString& nombre) const {
  QVector<dades::FilaRejillaEnvio> out;
  // The row is taken by value because takeLast cuts the key off it; what remains are the visible
  // cells. Each row must therefore hold at least its key cell.
  for (QStringList c : FilasDeRejilla(v_.Rejilla(nombre))) {
    dades::FilaRejillaEnvio f;
    f.clave = c.takeLast();
    f.celdas = c;
    out.append(f);
  }
  return out;
}

QVector<dades::AnexoEnvio> TFuenteDatosZEK::Anexos() const {
  // Without a frame this set stays empty: the annexes then go out with their tables but with no
  // `campos`.
  QSet<QString> campos;  // the frame's edits, combo boxes and check boxes, lower case
  if (const TFrame_empresas* fr = v_.Frame()) {
    for (QObject* o : fr->Componentes().Lista())
      if (qobject_cast<QLineEdit*>(o) || qobject_cast<QComboBox*>(o) || qobject_cast<QCheckBox*>(o))
        campos.insert(o->objectName().toLower());
  }
  QVector<dades::AnexoEnvio> out;
  for (const TXMLAnexoType& a : v_.Raiz().Datos().Anexos().Items()) {
    dades::AnexoEnvio e;
    e.id = a.Id();
    const TXMLDatos_anexoType datos = a.Datos_anexo();
    for (const TXMLCampoType& c : datos.Campos().Items())
      if (campos.contains(c.Nombre().toLower())) e.campos.append({c.Nombre(), c.Valor()});
    for (const TXMLTablaType& t : datos.Tablas().Items()) {
      dades::TablaAnexoEnvio tabla;
      tabla.id = t.Id();
      // Rows go out whole as stored, with the key column and the last row, both of which the
      // print's FilasTabla leaves out.
      for (const TXMLFilaType& f : t.Filas().Items()) tabla.filas.append(f.Columnas());
      e.tablas.append(tabla);
    }
    out.append(e);
  }
  return out;
}

}  // namespace vorda::zek
