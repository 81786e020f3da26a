// Construction of the application form: its pages from the catalogue, the companies
// page with its splitter and the participant frame, and the frame's actions handed to
// the form.
#include "form/UZEK.h"
#include "form/UZEKDibujo.h"

#include <QAbstractButton>
#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include "form/UZEKCodigo.h"
#include "form/UZEKEmpresas.h"
#include "form/UZEKMemoria.h"
#include "form/UZEKReglas.h"
#include "form/UZEKRejillas.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"

namespace vorda {

using zek::kNovaEmpresa;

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

  // The scroll box gets an empty holder and the frame goes into its layout: handing it the
  // built frame would size every field of the frame now, for a page that may never show.
  auto* soporte = new QWidget;
  auto* ls = new QVBoxLayout(soporte);
  ls->setContentsMargins(0, 0, 0, 0);
  ls->setSpacing(0);
  sc13->setWidget(soporte);
  frame_ = Componentes().Agregar(new TFrame_empresas, "Frame_empresas1");
  frame_->setMinimumHeight(520);
  ls->addWidget(frame_);

  zek::ConstruirElementos(
      cat, paginas_, this, Componentes(),
      [this](const QString& g, const QString& t) { AccionRejilla(g, t); },
      [this](const QString& c) { Seleccionar(*this, c); });

  // The frame's grid actions and pick buttons are the form's.
  for (QObject* o : frame_->Componentes().Lista()) {
    if (auto* a = qobject_cast<QAction*>(o)) {
      const QString g = a->property("rejilla").toString(), t = a->property("tipo").toString();
      if (g.isEmpty()) continue;
      connect(a, &QAction::triggered, this, [this, g, t] { AccionRejilla(g, t, true); });
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
      // The frame's pick and help buttons are the frame's own (its field rules).
      const QString n = b->objectName();
      if (n.startsWith(QLatin1String("btnCapital"))) {
        // Afegir / Eliminar / Editar of the company's capital distribution.
        const QString t = n.contains(QLatin1String("Afegir"))     ? QStringLiteral("nuevo")
                          : n.contains(QLatin1String("Eliminar")) ? QStringLiteral("eliminar")
                                                                  : QStringLiteral("editar");
        connect(b, &QAbstractButton::clicked, this,
                [this, t] { AccionRejilla(QStringLiteral("GridCapital_par"), t, true); });
      }
      // The frame's pick buttons are its own (UFrame_empresasReglas).
    }
  }
  InstalarTeclasRejillas();
  InstalarAccionesDeclaraciones();
  for (QObject* o : Componentes().Lista())
    if (auto* g = qobject_cast<TStringAlignGrid*>(o)) zek::InstalarDibujo(g, false);
  for (QObject* o : frame_->Componentes().Lista())
    if (auto* g = qobject_cast<TStringAlignGrid*>(o)) zek::InstalarDibujo(g, true);

  if (auto* g = Rejilla(QStringLiteral("empresaspp"))) {
    g->setRowCount(2);
    g->setCells(0, 1, kNovaEmpresa);
    g->setCells(1, 1, kNovaEmpresa);
  }
  // Totals read "0,00" until they are computed: the declaration grids' and the
  // breakdowns' (as the frame's do).
  for (const zek::Elemento& e : cat.Campos()) {
    if (e.nombre.startsWith(QLatin1String("mem2_")) && e.nombre.contains(QLatin1String("_11_")))
      if (auto* ed = Edit(e.nombre)) ed->setText(QStringLiteral("0,00"));
  }
  for (const char* n : {"Imp2", "Imp3", "Imp4", "Imp5", "Imp6", "Imp7", "Imp8", "Imp_gesper", "edt_totppp_1",
                        "edt_totppp_2"})
    if (auto* ed = Edit(QString::fromLatin1(n))) ed->setText(QStringLiteral("0,00"));
  zek::PrepararCodigoRegistro(*this);
  zek::PrepararMemoria(*this);
}

}  // namespace vorda
