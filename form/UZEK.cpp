#include "form/UZEK.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include "form/UCarpetaTrabajo.h"
#include "form/UFZEKPendiente.h"
#include "foundation/UTCrypto.h"
#include "foundation/UCodepage.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UCampo.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/Uoperaciones_grids.h"
#include "foundation/validation/UFuncion.h"
#include "shell/document/UConstantes.h"
#include "shell/document/UFControles.h"

namespace vorda {

namespace {
QPointer<TFZEK> gFormularioActual;
bool gComprobandoCambios = false;

const QString kNovaEmpresa = QStringLiteral("<nova empresa>");

struct ComprobandoGuard {
  ComprobandoGuard() { gComprobandoCambios = true; }
  ~ComprobandoGuard() { gComprobandoCambios = false; }
};

// The declaration boxes and the pages they show.
struct Declaracion {
  const char* casilla;
  const char* pagina;
};
constexpr Declaracion kDeclaracionesFormulario[] = {
    {"sol2", "pagina6"}, {"sol4", "pagina7_minimis"}, {"sol4_1", "pagina7b_minimis"},
    {"sol4_2", "AdvTabSheet6"}};
constexpr Declaracion kDeclaracionesMarco[] = {
    {"fsol2", "AdvTabSheet3"}, {"fsol4", "AdvTabSheet5"}, {"fsol4_1", "AdvTabSheet11"},
    {"fsol4_2", "AdvTabSheet8"}};

// The serialised `campos` and `tablas` of an annex, for the comparison of its digest.
QString DigestoAnexo(const TXMLAnexoType& a) {
  const TXMLDatos_anexoType d = a.Datos_anexo();
  const QString texto = d.Campos().XML() + d.Tablas().XML();
  return TCrypto::HashSHA256(win1252::encode(texto));
}
}  // namespace

TFZEK* CrearFZEK() {
  auto* f = new TFZEK();
  gFormularioActual = f;
  return f;
}

TFZEK* FormularioActual() { return gFormularioActual.data(); }
bool ComprobandoCambios() { return gComprobandoCambios; }

void InstalarFormularioSolicitud() {
  EntornoSolicitudes().crear = []() -> TFSolicitud* { return CrearFZEK(); };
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
  pendiente::InstalarReglasCampos(*this);
}

TFZEK::~TFZEK() = default;

void TFZEK::Construir() {
  const zek::Catalogo& cat = zek::CatalogoFormulario();

  // "Pressupost Participants": the companies list above a splitter, the frame below.
  QHash<QString, QScrollArea*> externas;
  auto* sc5 = Componentes().Agregar(zek::CrearCaja(nullptr, QStringLiteral("sc5")), "sc5");
  auto* sc13 = Componentes().Agregar(new QScrollArea, "sc13");
  sc13->setWidgetResizable(true);
  sc13->setFrameShape(QFrame::NoFrame);
  externas.insert(QStringLiteral("sc5"), sc5);
  externas.insert(QStringLiteral("sc13"), sc13);

  paginas_ = zek::ConstruirPaginas(cat, this, Componentes(), externas);
  principal_ = paginas_.controles.value(QStringLiteral("AdvPageControl1"));
  setPaginaPrincipal(principal_);
  principal_->setTabBarAutoHide(false);
  // Tabs in bold Tahoma (a font, not a style sheet: a sheet would restyle every field).
  for (QTabWidget* t : paginas_.controles) {
    QFont fuente(QStringLiteral("Tahoma"));
    fuente.setBold(true);
    t->tabBar()->setFont(fuente);
  }
  principal_->tabBar()->setCursor(Qt::PointingHandCursor);

  QWidget* p5 = paginas_.paginas.value(QStringLiteral("pagina5"));
  splitter_ = Componentes().Agregar(new QSplitter(Qt::Vertical, p5), "dfsSplitter1");
  auto* arriba = Componentes().Agregar(new QWidget, "panelarriba");
  auto* la = new QVBoxLayout(arriba);
  la->setContentsMargins(0, 0, 0, 0);
  la->addWidget(sc5);
  auto* abajo = Componentes().Agregar(new QWidget, "panelabajo");
  auto* lb = new QVBoxLayout(abajo);
  lb->setContentsMargins(0, 0, 0, 0);
  lb->addWidget(sc13);
  splitter_->addWidget(arriba);
  splitter_->addWidget(abajo);
  splitter_->setSizes({250, 560});
  p5->layout()->addWidget(splitter_);
  connect(splitter_, &QSplitter::splitterMoved, this, [sc5] { sc5->verticalScrollBar()->setValue(0); });

  frame_ = Componentes().Agregar(new TFrame_empresas, "Frame_empresas1");
  frame_->setMinimumHeight(520);
  sc13->setWidget(frame_);

  zek::ConstruirElementos(
      cat, paginas_, this, Componentes(),
      [this](const QString& g, const QString& t) { pendiente::AccionRejilla(*this, g, t); },
      [this](const QString& c) { pendiente::Seleccionar(*this, c); });

  // The frame's grid actions and pick buttons are the form's.
  for (QObject* o : frame_->Componentes().Lista()) {
    if (auto* a = qobject_cast<QAction*>(o)) {
      const QString n = a->objectName();
      const int i = n.lastIndexOf(u'_');
      const QString g = n.left(i), t = n.mid(i + 1);
      connect(a, &QAction::triggered, this, [this, g, t] { pendiente::AccionRejilla(*this, g, t); });
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
      const QString n = b->objectName();
      if (n.startsWith(QLatin1String("btnCapital"))) {
        // Afegir / Eliminar / Editar of the company's capital distribution.
        const QString t = n.contains(QLatin1String("Afegir"))     ? QStringLiteral("nuevo")
                          : n.contains(QLatin1String("Eliminar")) ? QStringLiteral("eliminar")
                                                                  : QStringLiteral("editar");
        connect(b, &QAbstractButton::clicked, this,
                [this, t] { pendiente::AccionRejilla(*this, QStringLiteral("GridCapital_par"), t); });
      } else {
        // The pick buttons of looked-up fields, named after the field they fill.
        QString campo;
        for (const zek::Elemento& e : zek::CatalogoMarco().Campos())
          if (e.compoFoco == n) campo = e.nombre;
        for (const zek::Elemento* e : zek::CatalogoMarco().DeClase(zek::Clase::Edit))
          if (e->compoFoco == n) campo = e->nombre;
        connect(b, &QAbstractButton::clicked, this, [this, campo] { pendiente::Seleccionar(*this, campo); });
      }
    }
  }

  if (auto* g = Rejilla(QStringLiteral("empresaspp"))) {
    g->setRowCount(2);
    g->setCells(0, 1, kNovaEmpresa);
    g->setCells(1, 1, kNovaEmpresa);
  }
  // Totals read "0,00" until they are computed.
  for (const zek::Elemento& e : cat.Campos()) {
    if (e.nombre.startsWith(QLatin1String("mem2_")) && e.nombre.contains(QLatin1String("_11_")))
      if (auto* ed = Edit(e.nombre)) ed->setText(QStringLiteral("0,00"));
  }
  setEtiquetaCodigo(nullptr);
}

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
  }
  auto accionEmpresa = [this](const char* boton, const QString& accion) {
    if (auto* b = qobject_cast<QAbstractButton*>(Componente(QString::fromLatin1(boton))))
      connect(b, &QAbstractButton::clicked, this, [this, accion] {
        if (accion == QLatin1String("Guardar"))
          GuardarExecute(true);
        else
          pendiente::AccionEmpresa(*this, accion);
      });
  };
  accionEmpresa("BAnyadir", QStringLiteral("Nova"));
  accionEmpresa("BEditar", QStringLiteral("Validar"));
  accionEmpresa("ActionToolBar1", QStringLiteral("Guardar"));
  accionEmpresa("BEliminar", QStringLiteral("Eliminar"));
  // Declaration pages follow their boxes.
  for (const Declaracion& d : kDeclaracionesFormulario)
    if (auto* k = Casilla(QString::fromLatin1(d.casilla)))
      connect(k, &TCheckBoxEx::alPulsar, this, &TFZEK::AplicarPaginasDeclaraciones);
  for (const Declaracion& d : kDeclaracionesMarco)
    if (auto* k = frame_->Casilla(QString::fromLatin1(d.casilla)))
      connect(k, &TCheckBoxEx::alPulsar, this, &TFZEK::AplicarPaginasDeclaracionesEmpresa);
  frame_->setLimpiarRejilla([this](TStringAlignGrid* g) { LimpiarGrid(g); });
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

void TFZEK::ValidarSolicitud() { pendiente::ValidarSolicitud(*this); }

void TFZEK::FormShow() {
  TFSolicitud::FormShow();
  if (principal_) principal_->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------------------
// Grids

int TFZEK::LineasFila(int fila, TStringAlignGrid* g) const {
  if (!g) return 0;
  const QString n = g->objectName();
  int columnas = -1;
  if (n == QLatin1String("aep"))
    columnas = 1;
  else if (n == QLatin1String("act") || n == QLatin1String("per") || n == QLatin1String("perp"))
    columnas = 2;
  return zek::LineasFilaColumnas(g, fila, columnas);
}

namespace {
template <class F>
void AjustarFilas(TStringAlignGrid* g, int columnaWrap, F lineas) {
  if (!g) return;
  TDatosRejilla* d = g->Datos();
  QList<int> altos(d->RowCount());
  for (int r = 0; r < d->RowCount(); ++r) {
    d->setWordWrapFila(r, true);
    d->setWordWrapCelda(columnaWrap, r, true);
    altos[r] = lineas(r) * kAltoLinea;
  }
  d->setRowHeights(altos);
  d->setFontColor(Qt::black);
  g->viewport()->update();
}
}  // namespace

void TFZEK::AjustarFilasColumna2(TStringAlignGrid* g) {
  AjustarFilas(g, 2, [&](int r) { return LineasFila(r, g); });
}

void TFZEK::AjustarFilasGrid(TStringAlignGrid* g) {
  AjustarFilas(g, 1, [&](int r) { return LineasFila(r, g); });
}

void TFZEK::AjustarFilasCapital() {
  AjustarFilasGrid(Rejilla(QStringLiteral("GridCapital")));
  frame_->AjustarFilasGrid(frame_->Rejilla(QStringLiteral("GridCapital_par")));
}

void TFZEK::ConfigurarGrids() {
  for (const zek::Disposicion& d : zek::DisposicionesRejillas()) {
    TStringAlignGrid* g = d.delMarco ? frame_->Rejilla(d.rejilla) : Rejilla(d.rejilla);
    if (!g) continue;
    zek::AplicarCabeceras(g, d.cabeceras, d.anchos);
    AjustarFilasColumna2(g);
  }
}

void TFZEK::LimpiarGrid(TStringAlignGrid* g) {
  if (!g) return;
  VaciarGrid(g);
  const QString n = g->objectName();
  struct Totales {
    const char* rejilla;
    QList<int> columnas;
    const char* prefijo;
  };
  // Only the form's own declaration grids keep totals here.
  if (frame_ && frame_->isAncestorOf(g)) return;
  static const Totales kTotales[] = {{"mem2_5", {4, 6, 7, 8, 9}, "mem2_5_11_"},
                                     {"mem2_6", {3, 4, 5, 6}, "mem2_6_11_"},
                                     {"mem2_7", {3, 4, 5, 6}, "mem2_7_11_"}};
  for (const Totales& t : kTotales) {
    if (n != QLatin1String(t.rejilla)) continue;
    int i = n == QLatin1String("mem2_5") ? 0 : 2;
    for (int c : t.columnas) {
      const int sufijo = n == QLatin1String("mem2_5") ? c : i++;
      if (auto* e = Edit(QString::fromLatin1(t.prefijo) + QString::number(sufijo)))
        e->setText(FormatearImporte(0));
    }
  }
}

// ---------------------------------------------------------------------------------------
// Load

QString TFZEK::CampoGuardado(const QString& nombre) {
  QString v;
  for (const TXMLCampoType& c : Raiz().Datos().Campos().Items())
    if (c.Nombre() == nombre) v = c.Valor();
  return v;
}

int TFZEK::CargarSolicitud(const QString& nombre) {
  struct Fin {
    TFZEK* f;
    ~Fin() {
      f->Cargando = false;
      f->CargandoSolicitud = false;
      f->RellenandoEmpresa = false;
    }
  } fin{this};
  // 1.
  Cargando = true;
  CargandoSolicitud = true;
  PreguntarCambiosEmpresa = true;
  // 2. Generic load; the frame starts empty.
  frame_->Limpiando = true;
  frame_->LimpiarControles();
  frame_->Limpiando = false;
  TFSolicitud::CargarSolicitud(nombre);
  // 3, 4. Declaration and capital grids: their layouts, then their rows fitted.
  for (const char* n : {"mem2_5", "mem2_6", "mem2_7"}) {
    const QString g = QString::fromLatin1(n);
    if (const zek::Elemento* e = zek::CatalogoFormulario().Buscar(g))
      zek::AplicarCabeceras(Rejilla(g), e->cabeceras, e->anchos);
    AjustarFilasGrid(Rejilla(g));
  }
  for (const char* n : {"mem2_7", "mem2_8", "mem2_9"}) {
    const QString g = QString::fromLatin1(n);
    if (const zek::Elemento* e = zek::CatalogoMarco().Buscar(g))
      zek::AplicarCabeceras(frame_->Rejilla(g), e->cabeceras, e->anchos);
  }
  frame_->AjustarFilasMem2_7();
  frame_->AjustarFilasGrid(frame_->Rejilla(QStringLiteral("mem2_8")));
  frame_->AjustarFilasGrid(frame_->Rejilla(QStringLiteral("mem2_9")));
  const QStringList capital{QStringLiteral("Nom de l'accionista"), QStringLiteral("Plantilla"),
                            QStringLiteral("Facturació (€)"), QStringLiteral("% Participació")};
  zek::AplicarCabeceras(Rejilla(QStringLiteral("GridCapital")), capital, {349, 100, 175, 100});
  zek::AplicarCabeceras(frame_->Rejilla(QStringLiteral("GridCapital_par")), capital, {349, 100, 175, 100});
  AjustarFilasCapital();
  // 5. (Kept enabled; the lock below disables everything of a presented application.)
  // 6.
  pendiente::CalcularResumenSolicitante(*this);
  // 7. Annexes of pages of the form (none of them is a company).
  TXMLAnexosType anexos = Raiz().Datos().Anexos();
  for (const TXMLAnexoType& a : anexos.Items()) {
    if (!a.Id().contains(QLatin1String("pag"))) continue;
    if (auto* f = qobject_cast<TFrame_base*>(BuscarComponente(a.Id())))
      f->CargarCampos(a.Datos_anexo().Campos());
  }
  // 8.
  FilaEmpresaActual = 0;
  AnexoActual = TXMLAnexoType();
  NuevaEmpresaEnCurso = false;
  AnexosEmpresas = anexos;
  EmpresaModificada = false;
  // 9.
  RellenandoEmpresa = true;
  CargarListaEmpresas();
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  if (lista->RowCount() > 2) {
    empresasppClick();
  } else {
    LimpiarFichaEmpresa();
  }
  ConfigurarGrids();
  RellenandoEmpresa = false;
  AplicarPaginasDeclaraciones();
  // 10.
  pendiente::ComprobarMemoriaAdjunta(*this);
  // 11. State, code and lock.
  const TXMLCabeceraType cab = Raiz().Cabecera();
  setEstado(cab.Estado());
  const bool presentada =
      Estado() == QLatin1String("Presentada") || Estado() == QLatin1String("PresentadaM");
  if (Estado() == QLatin1String("Presentada"))
    pendiente::MostrarCodigoRegistro(*this, cab.CodigoKESTA());
  else if (Estado() == QLatin1String("PresentadaM"))
    pendiente::MostrarCodigoRegistroSinBarras(*this, cab.CodigoKESTA());
  else
    pendiente::OcultarCodigoRegistro(*this);
  AplicarSoloLectura(presentada);
  // 12.
  pendiente::CalcularFinanciacionParticipantes(*this);
  pendiente::CalcularResumenActividades(*this);
  // 13.
  if (auto* e = Edit(QStringLiteral("projsubsector")))
    e->setProperty("tag", presentada && e->text().isEmpty() ? 5 : 0);
  // 14. (Fin)
  EmpresaModificada = false;
  return 1;
}

// ---------------------------------------------------------------------------------------
// Save

QStringList TFZEK::ComprobarIntegridadDirectorio() {
  return zek::ArchivosSobrantes(NombreDocumento(), CampoGuardado(QStringLiteral("ruta")));
}

QStringList TFZEK::ComprobarIntegridadDirectorioGuardar() {
  auto* r = Edit(QStringLiteral("ruta"));
  return zek::ArchivosSobrantes(NombreDocumento(), r ? r->text() : QString());
}

void TFZEK::GuardarSolicitud() {
  // 1, 2.
  Raiz().Cabecera().SetEstado(Estado());
  const QString h = VolcarControles();
  // 3. Throws, leaving the work folder alone and the window changed, when the file
  // cannot be written.
  EscribirFicheroSolicitud(Documento(), NombreDocumento());
  ConfirmarGuardado(h);
  // 4.
  auto* r = Edit(QStringLiteral("ruta"));
  zek::PodarCarpetaTrabajo(NombreDocumento(), r ? r->text() : QString());
  // 5, 6.
  if (EmpresaModificada) GuardarExecute(true);
  EmpresaModificada = false;
}

bool TFZEK::FormClose() {
  const QString nombre = NombreDocumento();
  const QString conservar = CampoGuardado(QStringLiteral("ruta"));
  if (!TFSolicitud::FormClose()) return false;
  // Only once the window really goes: a cancelled close keeps everything.
  zek::PodarCarpetaTrabajo(nombre, conservar);
  return true;
}

// ---------------------------------------------------------------------------------------
// Change test

bool TFZEK::SinCambios() {
  try {
    TDocumentoSolicitud fresca = DocumentoComparacion(Raiz().Cabecera());
    TXMLDatosType datos = fresca.Solicitud().Datos();
    GuardarCampos(datos.Campos());
    GuardarTablas(datos.Tablas());
    TXMLAnexosType anexosFrescos = datos.Anexos();
    anexosFrescos.Clear();
    {
      ComprobandoGuard g;
      TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
      if (lista->RowCount() >= 2) {
        const int fila = FilaEmpresaActual > 0 ? FilaEmpresaActual : 1;
        if (lista->Cells(2, fila) == QLatin1String("validada"))
          GuardarExecute(false);
        else if (EmpresaModificada)
          GuardarExecute(true);
      }
    }
    // The loaded annexes, in order, digested where their copies would go.
    const QString h = CalcularHashSolicitud(fresca.Solicitud(), Raiz().Datos().Anexos());
    return !h.isEmpty() && h == HashGuardado();
  } catch (...) {
    gComprobandoCambios = false;
    return false;
  }
}

// ---------------------------------------------------------------------------------------
// Companies

void TFZEK::CargarListaEmpresas() {
  TStringAlignGrid* g = Rejilla(QStringLiteral("empresaspp"));
  const bool previo = RellenandoEmpresa;
  RellenandoEmpresa = true;
  TDatosRejilla* d = g->Datos();
  for (int r = 1; r < d->RowCount(); ++r) d->VaciarFila(r);
  d->setRowCount(2);
  int fila = 1;
  for (const TXMLAnexoType& a : AnexosEmpresas.Items()) {
    if (a.Id().contains(QLatin1String("pag"))) continue;
    QString nif, nom, val;
    int hallados = 0;
    for (const TXMLCampoType& c : a.Datos_anexo().Campos().Items()) {
      if (hallados == 3) break;
      const QString n = c.Nombre();
      if (n == QLatin1String("fitxemnif")) {
        nif = c.Valor();
        ++hallados;
      } else if (n == QLatin1String("fitxempnom")) {
        nom = c.Valor();
        ++hallados;
      } else if (n == QLatin1String("validada")) {
        val = c.Valor();
        ++hallados;
      }
    }
    d->setCells(0, fila, nif);
    d->setCells(1, fila, nom);
    d->setCells(2, fila, val == QLatin1String("NO") ? QStringLiteral("No validada")
                                                    : QStringLiteral("validada"));
    ++fila;
    d->setRowCount(fila + 1);
  }
  d->setCells(0, fila, kNovaEmpresa);
  d->setCells(1, fila, kNovaEmpresa);
  d->setCells(2, fila, QString());
  g->setRow(FilaEmpresaActual > 0 && FilaEmpresaActual < d->RowCount() ? FilaEmpresaActual : 1);
  RellenandoEmpresa = previo;
}

void TFZEK::CargarEmpresaDeAnexo(TXMLAnexoType anexo) {
  const bool previoR = RellenandoEmpresa, previoC = Cargando;
  RellenandoEmpresa = true;
  Cargando = true;
  frame_->CargarCampos(anexo.Datos_anexo().Campos());
  frame_->CargarTablas(anexo.Datos_anexo().Tablas());
  AplicarPaginasDeclaracionesEmpresa();
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  if (auto* e = frame_->Edit(QStringLiteral("fitxempnum"))) e->setText(QString::number(lista->Row()));
  pendiente::AplicarTipoSolicitante(*frame_);
  pendiente::AplicarTipoEmpresa(*frame_);
  pendiente::CalcularResumenParticipante(*this);
  pendiente::CalcularResumenActividades(*this);
  RellenandoEmpresa = previoR;
  Cargando = previoC;
  EmpresaModificada = false;
}

void TFZEK::GuardarEmpresaEnAnexo(TXMLAnexoType anexo) {
  if (auto* v = frame_->Edit(QStringLiteral("validada")))
    if (v->text().isEmpty()) {
      const bool previo = RellenandoEmpresa;
      RellenandoEmpresa = true;
      v->setText(QStringLiteral("NO"));
      RellenandoEmpresa = previo;
    }
  TXMLDatos_anexoType d = anexo.Datos_anexo();
  d.Tablas().Clear();
  frame_->GuardarCampos(d.Campos(), true);
  frame_->GuardarTablas(d.Tablas());
  EmpresaModificada = false;
}

void TFZEK::LimpiarFichaEmpresa() {
  const bool previo = RellenandoEmpresa;
  RellenandoEmpresa = true;
  frame_->Limpiando = true;
  frame_->LimpiarControles();
  frame_->Limpiando = false;
  for (const Declaracion& d : kDeclaracionesMarco)
    frame_->MostrarPagina(QString::fromLatin1(d.pagina), false);
  QStringList ceros;
  for (const char* raiz : {"pers", "col", "adq", "alt", "ges", "ind", "viat", "aud"})
    for (const char* fin : {"recerca", "desen", "gen", "total"})
      ceros << QString::fromLatin1(raiz) + QString::fromLatin1(fin);
  for (const char* n : {"ea1", "ea2", "ea3", "ea5", "Imp2", "Imp3", "Imp4", "Imp5", "Imp6", "Imp7", "Imp8",
                        "total_ppcp", "total_cep", "total_aep", "total_adp", "total_dgp", "total_indp",
                        "total_dvp", "total_aud", "total_resActPar", "mem2_7_11_4", "mem2_7_11_6",
                        "mem2_7_11_7", "mem2_7_11_8", "mem2_7_11_9", "mem2_8_11_2", "mem2_8_11_3",
                        "mem2_8_11_4", "mem2_8_11_5", "mem2_9_11_2", "mem2_9_11_3", "mem2_9_11_4",
                        "mem2_9_11_5"})
    ceros << QString::fromLatin1(n);
  for (const QString& n : ceros)
    if (auto* e = frame_->Edit(n)) e->setText(QStringLiteral("0,00"));
  if (auto* v = frame_->Edit(QStringLiteral("validada"))) v->setText(QStringLiteral("NO"));
  if (auto* p = frame_->Edit(QStringLiteral("fitxempproj")))
    if (auto* s = Edit(QStringLiteral("solproject"))) p->setText(s->text());
  RellenandoEmpresa = previo;
}

void TFZEK::PreguntarGuardarEmpresa() {
  if (!AnexoActual.EsNulo()) {
    QDomElement elemento = AnexosEmpresas.Elemento();
    const QDomNode copia = elemento.cloneNode(true);
    const QString a = DigestoAnexo(AnexoActual);
    TXMLDatos_anexoType d = AnexoActual.Datos_anexo();
    d.Tablas().Clear();
    frame_->GuardarCampos(d.Campos(), true);
    frame_->GuardarTablas(d.Tablas());
    const QString b = DigestoAnexo(AnexoActual);
    if (a != b && PreguntarCambiosEmpresa) {
      const auto r = MensajeInformacion(this, QString(),
                                        QStringLiteral("Les dades de l'empresa ") + AnexoActual.Id() +
                                            QStringLiteral(" han canviat. ¿Desitja guardar els canvis?"),
                                        QMessageBox::Yes | QMessageBox::No);
      if (r == QMessageBox::Yes) {
        GuardarExecute(true);
      } else {
        // Every annex back as it was.
        const QString id = AnexoActual.Id();
        QDomNode padre = elemento.parentNode();
        padre.replaceChild(copia, elemento);
        AnexosEmpresas = Raiz().Datos().Anexos();
        AnexoActual = BuscarAnexo(AnexosEmpresas, id);
        EmpresaModificada = false;
      }
    }
    return;
  }
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  if (lista->RowCount() > 2 && NuevaEmpresaEnCurso && EmpresaModificada) {
    const auto r = MensajeInformacion(
        this, QString(), QStringLiteral("Ha emplenat dades d'una nova empresa. Desitja guardar els canvis?"),
        QMessageBox::Yes | QMessageBox::No);
    if (r == QMessageBox::Yes)
      GuardarExecute(true);
    else
      EmpresaModificada = false;
  }
}

void TFZEK::empresasppClick() {
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  const int fila = lista->Row();
  const bool previo = RellenandoEmpresa;
  if (fila < 1) return;
  if (lista->Cells(0, fila) == kNovaEmpresa) {
    PreguntarGuardarEmpresa();
    FilaEmpresaActual = lista->Row();
    AnexoActual = TXMLAnexoType();
    RellenandoEmpresa = true;
    LimpiarFichaEmpresa();
    if (lista->RowCount() > 2) NuevaEmpresaEnCurso = true;
    if (auto* e = frame_->Edit(QStringLiteral("fitxempnum"))) e->setText(QString::number(FilaEmpresaActual));
    RellenandoEmpresa = previo;
    EmpresaModificada = false;
    return;
  }
  PreguntarGuardarEmpresa();
  lista->setRow(fila);
  FilaEmpresaActual = fila;
  TXMLAnexoType a = BuscarAnexo(AnexosEmpresas, QString::number(fila));
  if (a.EsNulo()) {
    LimpiarFichaEmpresa();
    return;
  }
  if (a.Datos_anexo().Campos().Count() == 0) {
    LimpiarFichaEmpresa();
  } else {
    NuevaEmpresaEnCurso = false;
    RellenandoEmpresa = true;
    LimpiarGrid(frame_->Rejilla(QStringLiteral("GridCapital_par")));
    RellenandoEmpresa = previo;
    CargarEmpresaDeAnexo(a);
    const struct {
      const char* marco;
      const char* form;
    } copias[] = {{"fitxempproj", "solproject"}, {"fitxempdginiral", "dginiral"}, {"fitxempdgfinral", "dgfinral"}};
    for (const auto& c : copias) {
      auto* m = frame_->Edit(QString::fromLatin1(c.marco));
      auto* f = Edit(QString::fromLatin1(c.form));
      if (m && f && m->text() != f->text()) m->setText(f->text());
    }
  }
  AnexoActual = a;
}

void TFZEK::GuardarExecute(bool conEmisor) {
  vorda::ValidarCampoActivo(this, principal_);
  TXMLAnexoType destino;
  if (!AnexoActual.EsNulo()) destino = BuscarAnexo(AnexosEmpresas, AnexoActual.Id());
  if (destino.EsNulo()) {
    TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
    destino = AnexosEmpresas.Add();
    destino.SetId(QString::number(lista->RowCount() - 1));
    FilaEmpresaActual = lista->RowCount() - 1;
  }
  destino.Datos_anexo().Campos().Clear();
  destino.Datos_anexo().Tablas().Clear();
  if (conEmisor) {
    if (auto* v = frame_->Edit(QStringLiteral("validada"))) {
      const bool previo = RellenandoEmpresa;
      RellenandoEmpresa = true;
      if (v->text() != QStringLiteral("SÍ")) v->setText(QStringLiteral("NO"));
      RellenandoEmpresa = previo;
    }
  }
  NuevaEmpresaEnCurso = false;
  GuardarEmpresaEnAnexo(destino);
  AnexoActual = destino;
  CargarListaEmpresas();
  pendiente::CalcularFinanciacionParticipantes(*this);
  if (!gComprobandoCambios) GuardarSolicitud();
  pendiente::CalcularResumenActividades(*this);
}

void TFZEK::MarcarEmpresaNoValidada() {
  if (RellenandoEmpresa || Cargando) return;
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  if (lista->RowCount() < 2) return;
  EmpresaModificada = true;
  const int fila = lista->Row();
  if (lista->Cells(0, fila) != kNovaEmpresa) {
    RellenandoEmpresa = true;
    if (auto* v = frame_->Edit(QStringLiteral("validada"))) v->setText(QStringLiteral("NO"));
    lista->setCells(2, fila, QStringLiteral("No validada"));
    RellenandoEmpresa = false;
  }
}

// ---------------------------------------------------------------------------------------

void TFZEK::AplicarSoloLectura(bool soloLectura) {
  soloLectura_ = soloLectura;
  auto aplicar = [&](TComponentes& comp) {
    for (QObject* o : comp.Lista()) {
      const QString n = o->objectName();
      if (n == QLatin1String("Bteditar") || n == QLatin1String("bt_visor")) continue;
      if (auto* a = qobject_cast<QAction*>(o)) {
        a->setEnabled(!soloLectura);
        continue;
      }
      auto* w = qobject_cast<QWidget*>(o);
      if (!w) continue;
      if (qobject_cast<TStringAlignGrid*>(w)) continue;  // still scrolls; nothing edits it
      const bool esCampo = CampoDe(w) == dynamic_cast<TCampo*>(w) && dynamic_cast<TCampo*>(w);
      if (!esCampo && !qobject_cast<QAbstractButton*>(w)) continue;
      // A field disabled by the catalogue stays disabled when the lock goes.
      const QVariant original = w->property("vorda_habilitado");
      if (soloLectura) {
        if (!original.isValid()) w->setProperty("vorda_habilitado", w->isEnabled());
        w->setEnabled(false);
      } else if (original.isValid()) {
        w->setEnabled(original.toBool());
      }
    }
  };
  aplicar(Componentes());
  aplicar(frame_->Componentes());
}

}  // namespace vorda
