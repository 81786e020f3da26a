// The application form's budget summaries: the grids and fields go into the arithmetic
// of UResumenes.h and its results back into the form, and the change events that chain
// one summary to the next. The control sums keep totcostsub and the frame's ea5.
#include <QSet>

#include "form/UResumenes.h"
#include "form/UZEK.h"
#include "foundation/UErrores.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/Uoperaciones_grids.h"
#include "foundation/validation/UFuncion.h"
#include "foundation/validation/UMensajes.h"

namespace vorda {

namespace {

// The fields of a form or frame, as the control sums read and write them.
template <class Duenyo>
class CamposDe : public ICamposFormulario {
 public:
  explicit CamposDe(Duenyo* d) : d_(d) {}
  bool LeerCampo(const QString& nombre, QString& texto) const override {
    TPBEditEx* e = d_->Edit(nombre);
    if (!e) return false;
    texto = e->text();
    return true;
  }
  bool EscribirCampo(const QString& nombre, const QString& texto) override {
    TPBEditEx* e = d_->Edit(nombre);
    if (!e) return false;
    e->setText(texto);
    return true;
  }

 private:
  Duenyo* d_;
};

resumenes::Tabla TablaDe(const TStringAlignGrid* g) {
  resumenes::Tabla t;
  if (!g) return t;
  const TDatosRejilla* d = g->Datos();
  t.columnas = d->ColCount();
  t.filas.reserve(d->RowCount() - 1);
  for (int r = 1; r < d->RowCount(); ++r) t.filas << d->Fila(r);
  return t;
}

template <class Duenyo>
resumenes::Entrada Leer(const Duenyo* d, const resumenes::Lecturas& l) {
  resumenes::Entrada e;
  for (const QString& n : l.rejillas)
    if (const TStringAlignGrid* g = d->Rejilla(n)) e.rejillas.insert(n, TablaDe(g));
  for (const QString& n : l.campos)
    if (const TPBEditEx* c = d->Edit(n)) e.campos.insert(n, c->text());
  return e;
}

// The grid emptied and then given the rows, as emptying it and adding them one by one
// would leave it, with the row heights worked out once at the end.
void PonerFilas(TStringAlignGrid* g, const QVector<QStringList>& filas) {
  if (!g) return;
  TDatosRejilla* d = g->Datos();
  d->setRowCount(2);
  d->VaciarFila(1);
  d->setRowCount(qMax(2, int(filas.size()) + 1));
  for (int i = 0; i < filas.size(); ++i) d->setFila(i + 1, filas[i]);
}

template <class Duenyo>
void EscribirCampos(Duenyo* d, const resumenes::Salida& s) {
  for (const auto& c : s.campos)
    if (TPBEditEx* e = d->Edit(c.first)) e->setText(c.second);
}

// Fields whose change refreshes the financing table, and the applicant's indirect costs.
const QStringList& CamposFinanciacion() {
  static const QStringList l{QStringLiteral("totcostsub"),    QStringLiteral("a1"),
                             QStringLiteral("a2"),            QStringLiteral("a3"),
                             QStringLiteral("perstotalsol"),  QStringLiteral("coltotalsol"),
                             QStringLiteral("adqtotalsol"),   QStringLiteral("alttotalsol"),
                             QStringLiteral("destotalsol"),   QStringLiteral("despertotalsol"),
                             QStringLiteral("indtotalsol")};
  return l;
}

}  // namespace

// What the summaries keep between runs: the control sums and the change events that
// arrived while a summary was writing its results (they run once it has finished).
struct TFZEK::EstadoResumenes {
  explicit EstadoResumenes(TFZEK* f) : campos(f), camposMarco(f->Frame()), funcion1(&campos), funcion2(&camposMarco) {
    // totcostsub = a1 + a2 + a3 and ea5 = ea1 + ea2 + ea3: the summaries' totals, which
    // include the generic column (audit costs), kept as their parts change.
    for (const char* c : {"a1", "a2", "a3"}) funcion1.AgregarCampo(QString::fromLatin1(c));
    funcion1.AgregarCampo(QStringLiteral("totcostsub"), true);
    for (const char* c : {"ea1", "ea2", "ea3"}) funcion2.AgregarCampo(QString::fromLatin1(c));
    funcion2.AgregarCampo(QStringLiteral("ea5"), true);
  }
  CamposDe<TFZEK> campos;
  CamposDe<TFrame_empresas> camposMarco;
  TFuncion funcion1;
  TFuncion funcion2;
  int escribiendo = 0;
  bool financiacion = false;  // CalcularFinanciacionParticipantes is due
  bool indirectos = false;    // the applicant's indirect costs changed
  bool indirectosMarco = false;
};

void TFZEK::EscribirResumen(const std::function<void()>& escribir) {
  struct Cuenta {
    int& n;
    ~Cuenta() { --n; }
  };
  {
    Cuenta c{++resumenes_->escribiendo};
    escribir();
  }
  if (resumenes_->escribiendo == 0) EjecutarPendientes();
}

void TFZEK::EjecutarPendientes() {
  // Each run writes what it owns; another is due only when one of its inputs changed, so
  // this ends (a run whose inputs did not change marks nothing).
  EstadoResumenes& e = *resumenes_;
  while (e.escribiendo == 0 && (e.financiacion || e.indirectos || e.indirectosMarco)) {
    if (e.indirectos) {
      e.indirectos = false;
      CalcularResumenSolicitante();
      CalcularResumenActividades();
    } else if (e.indirectosMarco) {
      e.indirectosMarco = false;
      CalcularResumenParticipante();
      CalcularResumenActividades();
    } else {
      e.financiacion = false;
      CalcularFinanciacionParticipantes();
    }
  }
}

void TFZEK::ConectarResumenes() {
  resumenes_ = std::make_shared<EstadoResumenes>(this);
  auto alCambiar = [this](TPBEditEx* e, auto accion) {
    if (e) connect(e, &TPBEdit::alCambiar, this, accion);
  };
  // The control sums.
  for (const char* c : {"a1", "a2", "a3"})
    alCambiar(Edit(QString::fromLatin1(c)), [this] { CalcularSuma(resumenes_->funcion1); });
  for (const char* c : {"ea1", "ea2", "ea3"})
    alCambiar(frame_->Edit(QString::fromLatin1(c)), [this] { CalcularSuma(resumenes_->funcion2); });
  // Chains. While a file or a company is being loaded nothing chains: the load runs
  // every summary itself once the controls are filled.
  for (const QString& c : CamposFinanciacion())
    alCambiar(Edit(c), [this] {
      if (Cargando) return;
      resumenes_->financiacion = true;
      EjecutarPendientes();
    });
  alCambiar(Edit(QStringLiteral("solemp")), [this] {
    if (!Cargando) CalcularFinanciacionParticipantes();
  });
  for (const char* c : {"indrecercasol", "inddesensol"})
    alCambiar(Edit(QString::fromLatin1(c)), [this] {
      if (Cargando) return;
      resumenes_->indirectos = true;
      EjecutarPendientes();
    });
  alCambiar(frame_->Edit(QStringLiteral("indrecerca")), [this] {
    if (Cargando) return;
    resumenes_->indirectosMarco = true;
    EjecutarPendientes();
  });
  // The project's subsidisable cost on the first page is the financing total.
  alCambiar(Edit(QStringLiteral("fintotal")), [this] {
    if (auto* s = Edit(QStringLiteral("solinvpre")))
      if (auto* t = Edit(QStringLiteral("fintotal"))) s->setText(t->text());
  });
  for (const char* c : {"dginiral", "dgfinral"})
    if (auto* e = Edit(QString::fromLatin1(c))) connect(e, &TPBEditEx::salido, this, &TFZEK::CalcularDuracionProyecto);
}

void TFZEK::CalcularSuma(TFuncion& suma) {
  try {
    suma.Calcular();
  } catch (const EConversion&) {
    // A part that is not an amount leaves the total as it was; the summaries say why.
  }
}

bool TFZEK::Resumir(const std::function<void()>& calculo) {
  try {
    calculo();
    return true;
  } catch (const EConversion& e) {
    MensajeAviso(this, QString(),
                 QStringLiteral("No s'han pogut calcular els imports del pressupost: ") +
                     ObtenerMensajeError(QString::fromLatin1(e.what()), QStringLiteral("cat")) +
                     QStringLiteral(". Revisi els imports dels desglossaments."));
    return false;
  }
}

void TFZEK::CalcularResumenSolicitante() {
  resumenes::Salida s;
  if (!Resumir([&] { s = resumenes::CalcularResumenSolicitante(Leer(this, resumenes::LecturasSolicitante())); }))
    return;
  EscribirResumen([&] { EscribirCampos(this, s); });
}

void TFZEK::CalcularResumenParticipante() {
  resumenes::Salida s;
  if (!Resumir([&] {
        resumenes::Entrada marco = Leer(frame_, resumenes::LecturasParticipante());
        const resumenes::Tabla act = TablaDe(Rejilla(QStringLiteral("act")));
        s = resumenes::CalcularResumenParticipante(marco, &act);
      }))
    return;
  EscribirResumen([&] {
    EscribirCampos(frame_, s);
    for (const auto& g : s.rejillas) {
      TStringAlignGrid* rejilla = frame_->Rejilla(g.first);
      PonerFilas(rejilla, g.second);
      AjustarAlturaFilas(rejilla);
    }
  });
}

void TFZEK::CalcularFinanciacionParticipantes() {
  resumenes::Salida s;
  if (!Resumir([&] {
        s = resumenes::CalcularFinanciacionParticipantes(Leer(this, resumenes::LecturasFinanciacion()),
                                                         Raiz().Datos().Anexos());
      }))
    return;
  EscribirResumen([&] {
    for (const auto& g : s.rejillas) {
      TStringAlignGrid* rejilla = Rejilla(g.first);
      PonerFilas(rejilla, g.second);
      AjustarFilasColumna2(rejilla);
    }
    EscribirCampos(this, s);
  });
}

void TFZEK::CalcularResumenActividades() {
  resumenes::ResumenActividades r;
  if (!Resumir([&] {
        const resumenes::Tabla par = TablaDe(frame_->Rejilla(QStringLiteral("gridResActPar")));
        r = resumenes::CalcularResumenActividades(Leer(this, resumenes::LecturasActividades()), &par,
                                                  Raiz().Datos().Anexos());
      }))
    return;
  ActividadesConGasto = r.actividadesConGasto;
  EscribirResumen([&] {
    for (const auto& g : r.formulario.rejillas) {
      TStringAlignGrid* rejilla = Rejilla(g.first);
      PonerFilas(rejilla, g.second);
      AjustarAlturaFilas(rejilla);
    }
    EscribirCampos(this, r.formulario);
    EscribirCampos(frame_, r.marco);
  });
}

double TFZEK::SumarParticipacionCapital() {
  const resumenes::Tabla capital = TablaDe(Rejilla(QStringLiteral("GridCapital")));
  return resumenes::SumarParticipacionCapital(&capital);
}

void TFZEK::CalcularDuracionProyecto() {
  auto* inicio = Edit(QStringLiteral("dginiral"));
  auto* fin = Edit(QStringLiteral("dgfinral"));
  auto* durada = Edit(QStringLiteral("projdurada"));
  if (!inicio || !fin || !durada) return;
  durada->setText(resumenes::CalcularDuracionProyecto(inicio->text(), fin->text()));
}

}  // namespace vorda
