// The application form's window and its wiring. The other concerns of the form live in
// files of their own (see UZEK.h): construction UZEKConstruccion.cpp, load and save
// UZEKCarga.cpp, companies UZEKEmpresas.cpp, grids UZEKRejillas.cpp, lock UZEKCodigo.cpp,
// summaries UZEKResumenes.cpp.
#include "form/UZEK.h"
#include "form/UZEKEnvio.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>

#include "form/UZEKCodigo.h"
#include "form/UZEKDeclaraciones.h"
#include "form/UZEKReglas.h"
#include "form/UZEKValidacion.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "shell/document/UFControles.h"

namespace vorda {

using zek::Declaracion;
using zek::kDeclaracionesFormulario;
using zek::kDeclaracionesMarco;

namespace {
QPointer<TFZEK> gFormularioActual;
}  // namespace

TFZEK* CrearFZEK() {
  auto* f = new TFZEK();
  gFormularioActual = f;
  return f;
}

TFZEK* FormularioActual() { return gFormularioActual.data(); }

void InstalarFormularioSolicitud() {
  EntornoSolicitudes().crear = []() -> TFSolicitud* { return CrearFZEK(); };
  zek::InstalarAccionesCodigo();
  // The main window's "Obtenir codi MIRVA" road.
  zek::InstalarEnvio();
}

// ---------------------------------------------------------------------------------------

TFZEK::TFZEK(QWidget* padre) : TFSolicitud(padre) {
  setWindowTitle(QStringLiteral("Sol·licitud"));
  resize(1064, 772);
  // FormCreate: Catalan, mode 0.
  FijarIdioma(1);
  FijarModo(0);
  Construir();
  Conectar();
  ConectarResumenes();
  InstalarReglasCampos(*this);
}

TFZEK::~TFZEK() = default;

void TFZEK::Conectar() {
  // Every frame edit but "validada" marks the company as changed.
  for (QObject* o : frame_->Componentes().Lista()) {
    auto* e = qobject_cast<TPBEditEx*>(o);
    if (!e || e->objectName() == QLatin1String("validada")) continue;
    connect(e, &TPBEdit::alCambiar, this, &TFZEK::MarcarEmpresaNoValidada);
  }
  // A click selects a company.
  if (auto* g = Rejilla(QStringLiteral("empresaspp"))) {
    connect(g, &TStringAlignGrid::filaCambiada, this, [this](int) {
      if (!RellenandoEmpresa && !Cargando) empresasppClick();
    });
    empresasppDrawCell(g);
  }
  // The company actions, on their buttons and on their keys while the page
  // "Pressupost Participants" has the focus.
  QWidget* pagina = paginas_.paginas.value(QStringLiteral("pagina5"));
  auto accionEmpresa = [this, pagina](const char* nombre, const char* boton, const QKeySequence& tecla, auto cuerpo) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(nombre));
    a->setShortcut(tecla);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    if (pagina) pagina->addAction(a);
    connect(a, &QAction::triggered, this, cuerpo);
    if (auto* b = qobject_cast<QAbstractButton*>(Componente(QString::fromLatin1(boton)))) {
      a->setText(b->text());
      connect(b, &QAbstractButton::clicked, a, &QAction::trigger);
    }
  };
  accionEmpresa("Nova", "BAnyadir", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NovaExecute(); });
  accionEmpresa("Validar", "BEditar", QKeySequence(Qt::CTRL | Qt::Key_A), [this] { ValidarExecute(true); });
  accionEmpresa("Guardar", "ActionToolBar1", QKeySequence(Qt::CTRL | Qt::Key_D), [this] { GuardarExecute(true); });
  accionEmpresa("Eliminar", "BEliminar", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { EliminarExecute(); });
  // The form's declaration pages follow their boxes through their rules (UZEKReglas).
  // The frame's own rules show its declaration pages (asking before one is dropped) and
  // clear its grids with their totals; it reads the form's loading flag and has the
  // summaries recomputed.
  TFrame_empresas::Enlaces enlaces;
  enlaces.cargando = [this] { return Cargando; };
  enlaces.recalcularResumenes = [this] {
    CalcularResumenParticipante();
    CalcularResumenActividades();
  };
  frame_->setEnlaces(std::move(enlaces));
  // The applicant's tax number: its value on entering; the lookup once a change is left.
  if (auto* nif = Edit(QStringLiteral("solnif"))) {
    connect(nif, &TPBEditEx::entrado, this, [this, nif] { NIFAlEntrar = nif->text(); });
    connect(nif, &TPBEditEx::salido, this, &TFZEK::solnifExit);
  }
}

// ---------------------------------------------------------------------------------------
// Lookup

TPBEditEx* TFZEK::Edit(const QString& n) const { return qobject_cast<TPBEditEx*>(BuscarComponente(n)); }
TCheckBoxEx* TFZEK::Casilla(const QString& n) const {
  return qobject_cast<TCheckBoxEx*>(BuscarComponente(n));
}
TStringAlignGrid* TFZEK::Rejilla(const QString& n) const {
  return qobject_cast<TStringAlignGrid*>(BuscarComponente(n));
}
QAction* TFZEK::Accion(const QString& n) const { return paginas_.acciones.value(n); }

void TFZEK::MostrarPagina(const QString& pagina, bool visible) {
  for (const zek::Pagina& p : zek::CatalogoFormulario().paginas)
    if (p.nombre == pagina && p.visibilidad == zek::Visibilidad::Nunca) return;
  zek::MostrarTab(paginas_, pagina, visible);
}

void TFZEK::AplicarPaginasDeclaraciones() {
  for (const Declaracion& d : kDeclaracionesFormulario)
    if (auto* k = Casilla(QString::fromLatin1(d.casilla)))
      MostrarPagina(QString::fromLatin1(d.pagina), k->isChecked());
}

void TFZEK::AplicarPaginasDeclaracionesEmpresa() {
  for (const Declaracion& d : kDeclaracionesMarco)
    if (auto* k = frame_->Casilla(QString::fromLatin1(d.casilla)))
      frame_->MostrarPagina(QString::fromLatin1(d.pagina), k->isChecked());
}

VectorControles TFZEK::ObtenerControlesContenedores(const lista& nombres) {
  VectorControles out;
  for (const QString& n : nombres) {
    QWidget* w = qobject_cast<QWidget*>(BuscarComponente(n));
    if (!w) {
      // Any widget of the form of that name, the frame's own left out.
      for (QWidget* c : findChildren<QWidget*>(n)) {
        if (frame_ && (c == frame_ || frame_->isAncestorOf(c))) continue;
        w = c;
        break;
      }
    }
    if (w) out << ObtenerControlesOrdenados(w);
  }
  return out;
}

quint8 TFZEK::ValidarCampoActivo() {
  if (!vorda::ValidarCampoActivo(this, principal_)) return 0;
  principal_->setFocus(Qt::OtherFocusReason);
  // Off screen the focus can't be observed; the accepted exit check decides.
  return (principal_->hasFocus() || !isActiveWindow()) ? 1 : 0;
}

void TFZEK::FormShow() {
  TFSolicitud::FormShow();
  if (principal_) principal_->setCurrentIndex(0);
}

}  // namespace vorda
