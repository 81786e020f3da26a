/*
 * Moves one application between its file and the controls of a form, and tracks the windows doing
 * so. AbrirSolicitud reuses an open window or creates, loads and hosts a new one; loading fills
 * the registered controls and keeps the digest from the file's header. Saving runs the other way,
 * controls to document to file, with the digest renewed last. The change test repeats the
 * controls-to-document step on a scratch document and compares digests, and closing depends on its
 * answer. The open-window list and the hooks are shared statics; document, digest and component
 * registry belong to each window.
 */
#include "shell/document/UFSolicitud.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>

#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UCampo.h"
#include "foundation/components/UDialogos.h"

namespace vorda {

namespace {
QList<QPointer<TFSolicitud>>& Abiertas() {
  static QList<QPointer<TFSolicitud>> v;
  return v;
}

void NegativaCierre(bool v) {
  if (EntornoSolicitudes().fijarNegativaCierre) EntornoSolicitudes().fijarNegativaCierre(v);
}
}  // namespace

TEntornoSolicitudes& EntornoSolicitudes() {
  static TEntornoSolicitudes e;
  return e;
}

// Returns a separate list, so a window opening or closing does not disturb a caller's loop. Its
// raw pointers are not guarded, though: one dangles once its window is freed.
QList<TFSolicitud*> VentanasSolicitud() {
  QList<TFSolicitud*> out;
  for (const auto& v : Abiertas())
    if (v) out << v.data();
  return out;
}

TFSolicitud* BuscarVentanaSolicitud(const QString& nombre) {
  for (TFSolicitud* v : VentanasSolicitud())
    if (v->NombreDocumento() == nombre) return v;
  return nullptr;
}

void AlojarVentanaSolicitud(TFSolicitud* ventana) {
  if (!ventana) return;
  if (EntornoSolicitudes().alojar)
    EntornoSolicitudes().alojar(ventana);
  else
    ventana->show();
  ventana->Mostrar();
}

namespace {

TFSolicitud* CrearVentana() {
  if (const auto& crear = EntornoSolicitudes().crear)
    if (TFSolicitud* v = crear()) return v;
  auto* v = new TFSolicitudGenerica();
  // The language starts at 0 (Spanish), so the generic window is switched to Catalan here, before
  // CargarSolicitud builds the title from it.
  v->FijarIdioma(1);
  return v;
}

}  // namespace

TFSolicitud* AbrirSolicitud(const QString& nombre) {
  if (TFSolicitud* v = BuscarVentanaSolicitud(nombre)) {
    v->Mostrar();
    return v;
  }
  TFSolicitud* v = CrearVentana();
  try {
    v->CargarSolicitud(nombre);
  } catch (...) {
    // A window the creator already hosted goes with its frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(v->parentWidget()))
      delete sub;
    else
      delete v;
    throw;
  }
  // A creation hook may already have given the window a parent; hosting is then skipped and the
  // window is only brought forward.
  if (!v->parentWidget())
    AlojarVentanaSolicitud(v);
  else
    v->Mostrar();
  return v;
}

// ---------------------------------------------------------------------------------------

TFSolicitud::TFSolicitud(QWidget* padre) : QWidget(padre) {
  setAttribute(Qt::WA_DeleteOnClose);
  resize(640, 450);
  Abiertas().append(this);
}

TFSolicitud::~TFSolicitud() {
  // The guarded pointer is not yet null while this destructor runs, so the window must also be
  // matched by address.
  Abiertas().removeIf([this](const QPointer<TFSolicitud>& p) { return p.isNull() || p == this; });
}

int TFSolicitud::CargarSolicitud(const QString& nombre) {
  nombre_ = nombre;
  setWindowTitle((idioma_ == 0 ? QStringLiteral("Expediente: ") : QStringLiteral("Sol·licitud: ")) +
                 nombre);
  documento_ = LeerFicheroSolicitud(nombre);
  // The digest comes from the file, not from the controls. If a control gives back a value other
  // than the one loaded into it, SinCambios can report a change before the user edits anything.
  hash_ = Raiz().Cabecera().Hash();
  TXMLDatosType datos = Raiz().Datos();
  CargarCampos(datos.Campos());
  CargarTablas(datos.Tablas());
  return 1;
}

void TFSolicitud::CargarCampos(TXMLCamposType campos) {
  for (const TXMLCampoType& campo : campos.Items()) {
    QObject* c = componentes_.Buscar(campo.Nombre());
    // A stored field with no bound control of its name is skipped without error.
    if (c && EsControlEnlazado(c)) FijarValorControl(c, campo.Valor());
  }
}

void TFSolicitud::CargarTablas(TXMLTablasType tablas) { CargarTablasEnRejillas(tablas, componentes_); }

// Both steps must come before the digest, which is computed from the document they fill. hash_
// stays as it was until ConfirmarGuardado, so calling this alone does not mark the window as
// saved.
QString TFSolicitud::VolcarControles(QByteArray* textoFichero) {
  TXMLDatosType datos = Raiz().Datos();
  GuardarCampos(datos.Campos());
  GuardarTablas(datos.Tablas());
  return textoFichero ? CalcularHashYTextoSolicitud(Raiz(), *textoFichero) : CalcularHashSolicitud(Raiz());
}

void TFSolicitud::GuardarSolicitud() {
  const QString h = VolcarControles();
  EscribirDocumento();
  ConfirmarGuardado(h);
}

void TFSolicitud::GuardarCampos(TXMLCamposType campos) {
  // Fields are rebuilt from the bound controls alone, so a stored field that CargarCampos skipped
  // does not survive a save.
  campos.Clear();
  for (QObject* c : componentes_.Lista()) {
    QString valor;
    if (ValorDeControl(c, &valor)) AgregarCampo(campos, c->objectName(), valor);
  }
}

void TFSolicitud::GuardarTablas(TXMLTablasType tablas) {
  for (QObject* c : componentes_.Lista()) {
    auto* g = qobject_cast<TStringAlignGrid*>(c);
    if (!g) continue;
    const QString id = g->objectName();
    // These two grids are left out of both the save and the change test, so edits in them alone do
    // not make the window count as changed.
    if (id == QLatin1String("empresaspp") || id == QLatin1String("mem2_8")) continue;
    GuardarRejilla(tablas, id, FilasDeRejilla(g), g->ColCount());
  }
}

bool TFSolicitud::SinCambios() {
  try {
    // Works on a scratch document, so asking about changes leaves documento_ as loaded or last
    // saved. An empty digest or an exception counts as changed, which makes FormClose ask rather
    // than discard.
    fresca_ = DocumentoComparacion(Raiz().Cabecera());
    TXMLDatosType datos = fresca_.Solicitud().Datos();
    GuardarCampos(datos.Campos());
    GuardarTablas(datos.Tablas());
    const QString h = CalcularHashSolicitud(fresca_.Solicitud());
    return !h.isEmpty() && h == hash_;
  } catch (...) {
    return false;
  }
}

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// argument.
quint8 TFSolicitud::ValidarCampoActivo() { return vorda::ValidarCampoActivo(this) ? 1 : 0; }

void TFSolicitud::ComprobarObligatorios(const VectorControles& controles) {
  ComprobarCamposObligatorios(controles, ListaErrores(), nombre_, Espanol(), false);
}

VectorControles TFSolicitud::ObtenerControlesOrdenados(QWidget* contenedor) {
  return ControlesOrdenados(contenedor);
}

VectorControles TFSolicitud::ObtenerControlesContenedores(const lista& nombres) {
  VectorControles out;
  // Unknown names and components that are not widgets add nothing. Naming both a container and one
  // nested in it lists the inner controls twice.
  for (const QString& n : nombres)
    if (auto* w = qobject_cast<QWidget*>(componentes_.Buscar(n))) out << ObtenerControlesOrdenados(w);
  return out;
}

void TFSolicitud::IrAControl(QWidget* control) { MostrarControl(control); }

void TFSolicitud::IrAControlPorNombre(const QString& nombre) {
  for (QObject* c : componentes_.Lista()) {
    // A component with its own registry is searched inside, and its own name is not compared. The
    // first match in creation order wins: a frame registered before the window's "nif" and holding
    // another "nif" gets the focus.
    if (TPropietarioComponentes* p = PropietarioDe(c)) {
      if (auto* w = qobject_cast<QWidget*>(p->Componentes().Buscar(nombre))) {
        IrAControl(w);
        return;
      }
      continue;
    }
    if (c->objectName() == nombre) {
      if (auto* w = qobject_cast<QWidget*>(c)) IrAControl(w);
      return;
    }
  }
}

void TFSolicitud::LimpiarDependientes(QWidget* control) {
  auto* e = qobject_cast<TPBEditEx*>(control);
  if (!e) return;
  e->clear();
  for (QObject* c : componentes_.Lista()) {
    if (auto* d = qobject_cast<TPBEditEx*>(c)) {
      // Only direct dependents are cleared here. If B depends on A and C on B, clearing A empties
      // A and B, but this loop does not go on to C.
      if (d->ObligadoSi() == control) d->clear();
    } else if (auto* m = qobject_cast<TMemoEx*>(c)) {
      if (m->ObligadoSi() == control) m->clear();
    }
  }
}

TXMLGELTOS* TFSolicitud::GenerarImpreso(bool, const QString&) { return nullptr; }
TXMLGELTOS* TFSolicitud::GenerarImpresoProvisional(bool, const QString&) { return nullptr; }

void TFSolicitud::Mostrar() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    if (sub->isMinimized()) sub->showNormal();
    sub->show();
    if (QMdiArea* a = sub->mdiArea()) a->setActiveSubWindow(sub);
    show();
    return;
  }
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// ---------------------------------------------------------------------------------------
// Events

void TFSolicitud::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Spontaneous show events come from the window system, such as a restore after minimising;
  // skipping them keeps the user's tab and scroll position.
  if (!e->spontaneous()) FormShow();
}

bool TFSolicitud::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && isWindow()) FormActivate();
  if (e->type() == QEvent::ParentChange) {
    // Inside the MDI area the activation is the sub-window's.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      // The unique connection keeps FormActivate from running twice per activation if the window
      // is parented to the same sub-window again.
      connect(sub, &QMdiSubWindow::aboutToActivate, this, &TFSolicitud::FormActivate,
              Qt::UniqueConnection);
    }
  }
  return QWidget::event(e);
}

void TFSolicitud::closeEvent(QCloseEvent* e) {
  if (FormClose())
    e->accept();
  else
    e->ignore();
}

void TFSolicitud::FormShow() {
  for (QScrollArea* s : findChildren<QScrollArea*>()) s->verticalScrollBar()->setValue(0);
  for (QTabWidget* t : findChildren<QTabWidget*>())
    if (t->count() > 0) t->setCurrentIndex(0);
}

void TFSolicitud::FormActivate() {
  if (EntornoSolicitudes().habilitarEditar)
    EntornoSolicitudes().habilitarEditar(etiquetaCodigo_ && !etiquetaCodigo_->text().isEmpty());
}

void TFSolicitud::AlCerrar() {
  // Resets the flag that an earlier refused close may have left set.
  NegativaCierre(false);
  if (IListaErrores* l = ListaErrores())
    if (l->Visible()) l->Ocultar();
}

bool TFSolicitud::FormClose() {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  QWidget* marco = sub ? static_cast<QWidget*>(sub) : this;
  if (marco->isMinimized()) marco->showMaximized();

  // Moving the focus to the main page control runs the exit check of the field being
  // edited; a refusal keeps the focus in the field.
  const bool salio = vorda::ValidarCampoActivo(this, paginaPrincipal_);

  // Tested after the exit check, which may itself alter the field. An unchanged window closes even
  // if the field refused to let go; salio counts only once the user declines to save.
  if (SinCambios()) {
    AlCerrar();
    return true;
  }
  const auto r = MensajeInformacion(
      this, TituloMensajes(),
      QStringLiteral("Desitja guardar les dades de ") + nombre_ + QStringLiteral("?"),
      QMessageBox::Yes | QMessageBox::No);
  if (r == QMessageBox::Yes) {
    try {
      GuardarSolicitud();
    } catch (const std::exception& ex) {
      // Closing would lose what the user asked to keep.
      MensajeError(this, TituloMensajes(),
                   QStringLiteral("No s'han pogut guardar les dades de ") + nombre_ +
                       QStringLiteral(".\n") + QString::fromUtf8(ex.what()));
      NegativaCierre(true);
      return false;
    }
    AlCerrar();
    return true;
  }
  if (salio) {
    AlCerrar();
    return true;
  }
  // Reached when saving was declined and the field kept the focus. An edit still holding "12"
  // refuses the close and sets the flag; an emptied one lets the window close; focus on another
  // kind of control leads to minimising.
  if (auto* e = qobject_cast<TPBEditEx*>(QApplication::focusWidget())) {
    if (!e->text().isEmpty()) {
      NegativaCierre(true);
      return false;
    }
    AlCerrar();
    return true;
  }
  // As a child window does by default: it is minimised, not closed.
  marco->showMinimized();
  return false;
}

}  // namespace vorda
