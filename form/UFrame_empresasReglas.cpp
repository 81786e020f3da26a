// The field rules of the participant frame: exit checks, key filters, help on entering,
// copied and composed names, dependent fields, the declaration pages and their
// questions, the measures memo, the month and code pickers and the help buttons.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <exception>
#include <iterator>
#include <utility>

#include "dialogs/UCnae.h"
#include "dialogs/UFseleccion.h"
#include "dialogs/UMeses.h"
#include "dialogs/Upobl.h"
#include "exchange/net/UEnvioDatos.h"
#include "form/UAyudaFormulario.h"
#include "form/UDatosEmpresa.h"
#include "form/UReglasComunes.h"
#include "form/UFrame_empresas.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/GrupoEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/validation/UFuncion.h"
#include "foundation/validation/UMensajes.h"
#include "foundation/validation/UValidaciones.h"

namespace vorda {

namespace {

// The help sizes of the fields, by help number (height, width).
QSize TamanoAyudaCampo(int n) {
  // Each number in neither list and not 15 or 16 falls to the last line: 13 gives {350, 220}, 34
  // gives {350, 300} and 40 gives {450, 300}. Since 15 and 16 are in neither list, the order of
  // the tests does not matter; a number added to both lists would take the smaller window.
  if (n == 15) return {350, 200};
  if (n == 16) return {750, 600};
  static const QList<int> pequenos{11, 12, 13, 14, 18, 19, 32, 33, 51, 52, 53, 54, 56, 61, 65};
  static const QList<int> medianos{20, 21, 22, 34, 55, 62, 63, 64, 66};
  if (pequenos.contains(n)) return {350, 220};
  if (medianos.contains(n)) return {350, 300};
  return {450, 300};
}

// The "AJUDA" buttons with a file of their own; the others open "Ajuda" + their number.
constexpr zek::AyudaFija kAyudasFijas[] = {{"BitBtn3", "Ajuda55.rvf", 410, 450},
                                           {"BitBtn8", "Ajuda69.rvf", 450, 500},
                                           {"BtnMateixes2", "Ajuda31.rvf", 410, 450},
                                           {"BtnMinimis", "Ajuda92.rvf", 250, 350},
                                           {"BitBtn10", "Ajuda93.rvf", 250, 350}};

// The window of a numbered "AJUDA" button.
QSize TamanoAyudaBoton(int n) {
  // A numbered button without a case here opens at {500, 300}, so a new one needs an entry only
  // when its text wants another size.
  if (n == 57 || n == 89) return {800, 775};
  if (n == 60 || n == 70) return {400, 300};
  if (n == 62) return {400, 250};
  if (n == 64) return {350, 200};
  return {500, 300};  // 48
}

// One yes/no pair of boxes with the page that holds its details. ReglaDeclaracion is driven by
// these rows alone: a grid name makes it clear that grid when the declaration is withdrawn, a null
// one makes it untick the fmesura boxes instead.
struct Declaracion {
  const char* no;
  const char* si;
  const char* pagina;
  const char* rejilla;  // null: the measures
  const char* pregunta;
  bool ayudaConFoco;    // help only when the yes box has the focus
  bool ayudaSinCarga;   // help only while the form is not loading
};
// The position counts: ReglaDeclaracion gets the index and treats index 0 as the mem2_7 grid,
// whose rows are fitted by a method of its own. Put new declarations at the end, and keep mem2_7
// first.
constexpr Declaracion kDeclaraciones[] = {
    {"fsol1", "fsol2", "AdvTabSheet3", "mem2_7",
     "Ha modificat la declaració d'ajudes rebudes i/o sol·licitades pel mateix projecte, això pot afectar a les "
     "dades descrites al full adjunt, desitja continuar?",
     false, true},
    {"fsol3", "fsol4", "AdvTabSheet5", "mem2_8",
     "Ha modificat la declaració de les ajudes rebudes/sol·licitades en concepte de minimis, això pot afectar a "
     "les dades descrites al full adjunt, desitja continuar?",
     true, true},
    {"fsol3_1", "fsol4_1", "AdvTabSheet11", "mem2_9",
     "Ha modificat la declaració de les ajudes rebudes/sol·licitades en concepte de minimis en el sector pesquer, "
     "això pot afectar a les dades descrites al full adjunt, desitja continuar?",
     true, true},
    {"fsol3_2", "fsol4_2", "AdvTabSheet8", nullptr,
     "Ha modificat la declaració dels mitjans adoptats per prevenir i detectar casos d'assetjament sexual i "
     "d'assetjament per raó de sexe, això pot afectar a les dades descrites al full adjunt, desitja continuar?",
     true, false},
};

using zek::SoloDigitos;
using zek::SoloImporte;

// The wheel never changes the company type.
class FiltroRueda : public QObject {
 public:
  using QObject::QObject;
  // Returning true ends the handling of the event here, so the combo never sees a wheel turn;
  // keyboard, mouse clicks and all the rest return false and reach it as usual.
  bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Wheel; }
};

}  // namespace

// Runs the check that InstalarReglas stored under this name, the same one it set on the edit, so a
// check by code and one by leaving the field judge alike. A name without a rule yields an empty
// function and counts as accepted, as does a rule whose control cannot be found.
bool TFrame_empresas::EjecutarComprobacion(const QString& campo) {
  const ComprobacionSalida c = comprobaciones_.value(campo);
  auto* w = qobject_cast<QWidget*>(BuscarComponente(campo));
  if (!c || !w) return true;
  // The check may rewrite the field as well as judge it: the one of fimportremuneracio puts the
  // amount back in its checked form. Callers should read the text again after this.
  const ResultadoSalida r = c(w);
  if (r.aceptado) return true;
  // A check may name another control as the one to correct; without one, the focus returns to the
  // field itself. The field is emptied only after the message, so the refused text stays in it
  // until then.
  IrAControl(r.foco ? r.foco : w);
  if (!r.mensaje.isEmpty()) MensajeInformacion(this, QString(), r.mensaje);
  if (r.vaciar)
    if (auto* e = qobject_cast<TPBEditEx*>(w)) e->clear();
  return false;
}

void TFrame_empresas::MostrarAyudaCampo(QWidget* campo) { zek::AyudaCampo(campo, &TamanoAyudaCampo); }

void TFrame_empresas::BotonAyuda(const QString& boton) {
  zek::AbrirAyudaBoton(BuscarComponente(boton), kAyudasFijas, &TamanoAyudaBoton);
}

// Works as a pair with the entry handler in InstalarReglas, which stores the text in NifAnterior.
// Entering with A and leaving with A ends at the comparison; leaving with B stores B and looks it
// up. The number is stored before the lookup, so a lookup without data, or a "No" to the question,
// is not repeated for the same number.
void TFrame_empresas::fitxemnifExit() {
  auto* e = Edit(QStringLiteral("fitxemnif"));
  if (!e || e->text().isEmpty()) return;
  const QString valor = e->text();
  if (valor == NifAnterior) return;
  // Leaving again without a change makes no new lookup.
  NifAnterior = valor;
  // The form's own lookup is used when it set one in Enlaces, the program's otherwise. Either may
  // come back without data, and then the method ends with no message and the frame as it was.
  std::optional<empreses::TXMLEmpresesType> datos =
      enlaces_.consultarEmpresa ? enlaces_.consultarEmpresa(valor) : zek::ConsultarEmpresa(valor);
  if (!datos) return;
  // Asked before anything is written, because the load puts the looked-up data into the frame's
  // fields; any other answer keeps what the user has typed.
  if (MensajePregunta(this, QString(), QStringLiteral("Vol carregar les dades de l'empresa amb NIF ") + valor +
                                           u'?') == QMessageBox::Yes)
    CargarDatosEmpresa(datos);
}

void TFrame_empresas::BitBtn_entjurClick() {
  auto* e = Edit(QStringLiteral("fitxemptipus"));
  if (!e) return;
  // The list is read in memory; no plain copy of it is ever written.
  QString valor = e->text();
  // The current text goes in as the starting value and the choice comes back in the same variable.
  // It is written to the field only when the dialog reports a choice, so otherwise the field keeps
  // its text.
  if (TFseleccion::Seleccionar(this, QStringLiteral("TipoEmpresa"), valor)) e->setText(valor);
}

void TFrame_empresas::BitBtnfitxempcnaeClick() {
  // The last argument tells the shared picker which code list to offer: false for the CCAE here,
  // true for the IAE below.
  zek::ElegirCodigoActividad(this, Edit(QStringLiteral("fitxempcnae")), false);
}

void TFrame_empresas::BitBtnfitxempiaeClick() {
  zek::ElegirCodigoActividad(this, Edit(QStringLiteral("fitxempiae")), true);
}

void TFrame_empresas::BitBtnMes2Click() { zek::ElegirMes(this, Edit(QStringLiteral("fmesf"))); }

void TFrame_empresas::AplicarGrupo(TCheckBoxEx* k) { zek::AplicarGrupo(k); }

// Runs on a click of either box of pair i. With the yes box off, it hides the page and clears its
// data, after a question when the page was showing; with it on, it opens the help if due and shows
// the page. The clearing cannot be undone, so each condition before it matters.
void TFrame_empresas::ReglaDeclaracion(int i, TCheckBoxEx* pulsada) {
  const Declaracion& d = kDeclaraciones[i];
  auto* si = Casilla(QString::fromLatin1(d.si));
  if (!si) return;
  const QString pagina = QString::fromLatin1(d.pagina);
  // Read before the group rule runs, so the test below sees the yes box as the click left it. The
  // box is read again further down, because the group rule or a refused question may have changed
  // it by then.
  const bool marcado = si->isChecked();
  AplicarGrupo(pulsada);
  // While a document loads, the stored data must not be questioned or wiped, so this whole branch
  // is skipped then.
  if (!marcado && !FormularioCargando()) {
    // A hidden page means the declaration was not in force: there is nothing to clear and no
    // reason to ask, only the change to report.
    if (!PaginaVisible(pagina)) {
      MarcarCambio();
      return;
    }
    // When the form empties the frame to show another company, the answer is taken as yes;
    // otherwise the user would be asked about each declaration of the company being put away.
    bool dejar = Limpiando;
    if (!dejar)
      dejar = MensajeInformacion(this, QString(), QString::fromUtf8(d.pregunta), QMessageBox::Yes | QMessageBox::No) ==
              QMessageBox::Yes;
    if (dejar) {
      MostrarPagina(pagina, false);
      if (d.rejilla) {
        TStringAlignGrid* g = Rejilla(QString::fromLatin1(d.rejilla));
        // The grid goes back to its header and one blank row, so the row heights must be fitted
        // again afterwards. mem2_7 wraps its column 2 and the other grids column 1, hence the two
        // methods.
        LimpiarGrid(g);
        if (i == 0)
          AjustarFilasMem2_7();
        else
          AjustarFilasGrid(g);
        if (g) g->viewport()->update();
      } else {
        // The measures have no grid: their data are the ten boxes fmesura1 to fmesura10. The group
        // stops being required along with them, since its page is hidden and the user could not
        // fill it in.
        if (auto* grupo = qobject_cast<TGrupoEx*>(BuscarComponente(QStringLiteral("fmesures")))) grupo->setObligado(false);
        for (int m = 1; m <= 10; ++m)
          if (auto* k = Casilla(QStringLiteral("fmesura") + QString::number(m))) k->setChecked(false);
      }
    } else {
      // The user chose to keep the data, so the yes box is ticked again. The block below then
      // finds it checked with its page still visible, and so opens no help.
      si->setChecked(true);
    }
  }
  if (si->isChecked()) {
    // Must be worked out before the page is shown, since it asks whether the page is still hidden:
    // help comes up only when the declaration is newly made. For fsol4, for example, a loading
    // form or a box without focus suppresses it, while fsol2 needs no focus. A help number of 0
    // means there is no file to open.
    const bool condicion = !PaginaVisible(pagina) && si->HelpContext() != 0 && (!d.ayudaConFoco || si->hasFocus()) &&
                           (!d.ayudaSinCarga || !FormularioCargando());
    if (condicion)
      zek::AbrirAyuda(QStringLiteral("ajuda") + QString::number(si->HelpContext()) + QStringLiteral(".rvf"), 200, 350);
    MostrarPagina(pagina, true);
  }
  // Reached whether the declaration was made, withdrawn or kept; the early return above makes the
  // same call itself, so each run that finds the yes box reports one change.
  MarcarCambio();
}

// Wires the rules to the controls by name. A name that finds no control is skipped silently, so a
// misspelt one shows up only as a rule that does not act. Where two slots hang on one signal, Qt
// calls them in the order they are connected here.
void TFrame_empresas::InstalarReglas() {
  auto edit = [this](const char* n) { return Edit(QString::fromLatin1(n)); };
  // Stores the check twice: on the edit, for the user leaving it, and in comprobaciones_, for
  // EjecutarComprobacion. Setting a check on an edit directly would leave the second way without
  // it.
  auto comprobar = [this](const char* n, ComprobacionSalida c) {
    if (auto* e = Edit(QString::fromLatin1(n))) {
      comprobaciones_.insert(e->objectName(), c);
      e->setComprobacionSalida(c);
    }
  };
  // These casts are unchecked and rely on comprobar installing checks on TPBEditEx controls alone.
  auto texto = [](QWidget* w) { return static_cast<TPBEditEx*>(w)->text(); };
  auto poner = [](QWidget* w, const QString& t) { static_cast<TPBEditEx*>(w)->setText(t); };

  // 1. Exit checks.
  for (const char* n : {"fitxemptel", "fitxempdadestelfmobil"}) comprobar(n, &zek::ComprobarTelefono);
  // The municipality and comarca edits are looked up each time the check runs, not once at
  // installation as fmesf is for the day check.
  comprobar("fitxempcp", [this, texto](QWidget* w) {
    return zek::ComprobarCodigoPostalCompleto(this, texto(w), Edit(QStringLiteral("fitxempmuni")),
                                              Edit(QStringLiteral("fitxempcomar")));
  });
  for (const char* n : {"fitxempcorreo", "fitxempEmailTecnic", "fitxempemailrepresentant"})
    comprobar(n, [texto](QWidget* w) { return zek::ComprobarCorreo(texto(w)); });
  // The year is copied into the lambda by an explicit initialiser because a structured binding
  // cannot be captured by plain name before C++20.
  for (const auto& [n, anio] : {std::pair{"fitxemptanc", 2017}, std::pair{"fitxempanyf", 2018}})
    comprobar(n, [anio = anio](QWidget* w) { return zek::ComprobarAnio(w, anio); });
  comprobar("fitxempdni", [](QWidget* w) { return zek::ComprobarNif(w, false); });
  comprobar("fitxemnif", [](QWidget* w) { return zek::ComprobarNif(w, true); });
  for (const char* n : {"fitxempfac", "fitxempact", "fitxempdadesdespesard", "fitxempdadesfactinter"})
    comprobar(n, &zek::ComprobarImporte);
  comprobar("fitxemplantilla", &zek::ComprobarPlantilla);
  // An empty amount is accepted. Otherwise vImporte works on t itself, and the result is written
  // back before the length is measured, so the limit applies to the text the field really holds
  // afterwards.
  comprobar("fimportremuneracio", [texto, poner](QWidget* w) {
    QString t = texto(w), m;
    if (t.isEmpty()) return ResultadoSalida::Aceptar();
    if (!vImporte(t, m)) return ResultadoSalida::Rechazar(zek::TextoCodigo(m));
    poner(w, t);
    const int n = static_cast<TPBEditEx*>(w)->MaxLength();
    QString copia = t;
    if (!vLongitudMaxima(copia, n, m)) {
      // Turns the field's length into the largest amount it can show, keeping three places for the
      // comma and two decimals: a length of 10 gives seven nines and ",99", that is 9999999,99.
      // qMax keeps the count of nines from going negative for lengths under 3.
      const double maximo = CifraAReal(QString(qMax(0, n - 3), u'9') + QStringLiteral(",99"));
      return ResultadoSalida::Rechazar(
          QStringLiteral("El valor introduït ha de ser menor o igual que ") + FormatearImporte(maximo) + u'.', false);
    }
    return ResultadoSalida::Aceptar();
  });
  // The month edit is found once, here, and may be null if the frame lacks it; its text is still
  // current when the day is checked, as the control and not its text is captured.
  comprobar("fdiaf", [mes = edit("fmesf")](QWidget* w) { return zek::ComprobarDia(w, mes); });
  if (auto* mes = edit("fmesf"))
    connect(mes, &TPBEdit::alCambiar, this, [this, mes] {
      // A stored date is shown as it is.
      if (!FormularioCargando())
        zek::ComprobarMesFirma(this, Edit(QStringLiteral("fdiaf")), mes, [this](QWidget* w) { IrAControl(w); });
    });

  // 7 (tax number). The value on entering; the lookup once the check accepted a change.
  if (auto* nif = edit("fitxemnif")) {
    // Taken at every entry, because the field may have been filled by a load since the last visit.
    // Without it an untouched number would look changed on leaving and start a lookup.
    connect(nif, &TPBEditEx::entrado, this, [this, nif] { NifAnterior = nif->text(); });
    connect(nif, &TPBEditEx::salido, this, &TFrame_empresas::fitxemnifExit);
  }

  // 2. Key filters.
  for (const char* n : {"fitxempcp", "fitxemptel", "fdiaf", "fitxempanyf", "fitxemptanc", "fitxempdadestelfmobil"})
    if (auto* e = edit(n)) e->setAlPulsarTecla(&SoloDigitos);
  QStringList importes{QStringLiteral("fitxemplantilla"), QStringLiteral("fitxempfac"), QStringLiteral("fitxempact"),
                       QStringLiteral("fimportremuneracio"), QStringLiteral("fitxempdadesdespesard"),
                       QStringLiteral("fitxempdadesfactinter")};
  // The matrix row fields come from the catalogue, so a row added there gets the amount filter
  // without a change here.
  for (const zek::Elemento* e : zek::CatalogoMarco().DeClase(zek::Clase::FilaMatriz)) importes << e->campos;
  for (const QString& n : importes)
    if (auto* e = Edit(n)) e->setAlPulsarTecla([e](QChar& c) { SoloImporte(e, c); });

  // 3. Help on entering an empty field; the amounts are edited as plain numbers.
  for (const char* n : {"fitxempsigla", "fitxemppersocon", "fitxemptanc", "fitxempConTecnic", "fitxempdginiral",
                        "fitxempdgfinral", "fitxemprepresentant", "fitxempcarrec", "fitxemprepresentantnom",
                        "fitxemprepresentantcognom1", "fitxemprepresentantcognom2", "fitxemppersoconnom",
                        "fitxemppersoconcognom1", "fitxemppersoconcognom2", "fitxempConTecnicnom",
                        "fitxempConTecniccognom1", "fitxempConTecniccognom2", "dadgdirecc_par", "fitxempnom",
                        "fitxempcorreo", "fitxempEmailTecnic", "fitxempemailrepresentant", "fitxempsenyor",
                        "fobservacions", "fitxempact1"})
    if (auto* e = edit(n)) connect(e, &TPBEditEx::entrado, this, [this, e] { MostrarAyudaCampo(e); });
  // The memo is not an edit, so the loop above cannot reach it and it gets its own connection.
  if (auto* m = qobject_cast<TMemoEx*>(BuscarComponente(QStringLiteral("fobservacions1"))))
    connect(m, &TMemoEx::entrado, this, [this, m] { MostrarAyudaCampo(m); });
  for (const char* n : {"fitxemplantilla", "fitxempfac", "fitxempact", "fimportremuneracio", "fitxempdadesdespesard",
                        "fitxempdadesfactinter"})
    if (auto* e = edit(n))
      connect(e, &TPBEditEx::entrado, this, [this, e] {
        // The help goes first because it depends on the field being empty, and the next line
        // rewrites the text. None of these six names is in the list above, so one entry does not
        // open the help twice.
        MostrarAyudaCampo(e);
        e->setText(LimpiarCifra(e->text()));
      });

  // 4. Copies and composed names.
  auto copiar = [this, edit](const char* de, const char* a) {
    // A one-way copy: each change of the source overwrites the target, also while a document
    // loads, and an edit made in the target does not flow back. Both controls must exist, or
    // nothing is connected.
    auto* o = edit(de);
    auto* d = edit(a);
    if (o && d) connect(o, &TPBEdit::alCambiar, this, [o, d] { d->setText(o->text()); });
  };
  copiar("fitxempnom", "fitxempempresa");
  copiar("fitxempsenyor", "fitxemprepresentant");
  copiar("ea5", "fitxempinvpre");
  // The three parts are found by suffix, so the base must be their exact prefix: "fitxemppersocon"
  // reads fitxemppersoconnom, fitxemppersoconcognom1 and fitxemppersoconcognom2.
  auto componer = [this](const char* base, QList<TPBEditEx*> destinos) {
    const QString b = QString::fromLatin1(base);
    zek::ComponerNombre(this, {Edit(b + QStringLiteral("nom")), Edit(b + QStringLiteral("cognom1")),
                               Edit(b + QStringLiteral("cognom2"))}, destinos);
  };
  componer("fitxemprepresentant", {edit("fitxempsenyor"), edit("fitxemprepresentant")});
  componer("fitxemppersocon", {edit("fitxemppersocon")});
  componer("fitxempConTecnic", {edit("fitxempConTecnic")});

  // 5. Dependent fields.
  for (int i = 1; i <= 4; ++i)
    if (auto* a = Edit(QStringLiteral("accionista") + QString::number(i)))
      connect(a, &TPBEdit::alCambiar, this,
              [a, d = zek::BuscarDependientes(Componentes().Lista(), a)] { zek::AjustarDependientes(d, a); });
  if (auto* k = Casilla(QStringLiteral("fmesura10")))
    connect(k, &TCheckBoxEx::alPulsar, this, [this, k] {
      zek::ActivarDependiente(qobject_cast<QWidget*>(BuscarComponente(QStringLiteral("faltres_mesures"))),
                              k->isChecked(), kColorNoDisponible);
    });
  for (const char* n : {"fsol39", "fsol40"})
    if (auto* k = Casilla(QString::fromLatin1(n)))
      connect(k, &TCheckBoxEx::alPulsar, this, [this, k] {
        // The group rule must run first, since a click on one box may change the other. The state
        // is then read from fsol39 whichever box was clicked, so that fobservacions1 follows the
        // yes answer and not the clicked box.
        AplicarGrupo(k);
        if (auto* si = Casilla(QStringLiteral("fsol39")))
          zek::ActivarDependiente(qobject_cast<QWidget*>(BuscarComponente(QStringLiteral("fobservacions1"))),
                                  si->isChecked(), kColorSoloLectura);
      });

  // 6. Group rule with the change mark.
  for (const char* n : {"fsol5", "fsol6", "fsol7", "fsol8", "fsol43", "fitxempinnovacio_si", "fitxempinnovacio_no",
                        "flopd", "fajutaddi_no", "fajutaddi_si"})
    if (auto* k = Casilla(QString::fromLatin1(n)))
      connect(k, &TCheckBoxEx::alPulsar, this, [this, k] {
        AplicarGrupo(k);
        MarcarCambio();
      });

  // 7. Declarations with their pages.
  for (int i = 0; i < int(std::size(kDeclaraciones)); ++i)
    for (const char* n : {kDeclaraciones[i].no, kDeclaraciones[i].si})
      if (auto* k = Casilla(QString::fromLatin1(n)))
        connect(k, &TCheckBoxEx::alPulsar, this, [this, i, k] { ReglaDeclaracion(i, k); });

  // 8. At most two lines of other measures.
  zek::LimitarLineas(qobject_cast<TMemoEx*>(BuscarComponente(QStringLiteral("faltres_mesures"))), 2);

  // 10, 9. Pickers.
  auto boton = [this](const char* n, void (TFrame_empresas::*f)()) {
    if (auto* b = qobject_cast<QAbstractButton*>(BuscarComponente(QString::fromLatin1(n))))
      connect(b, &QAbstractButton::clicked, this, f);
  };
  boton("BitBtn_entjur", &TFrame_empresas::BitBtn_entjurClick);
  boton("BitBtnfitxempcnae", &TFrame_empresas::BitBtnfitxempcnaeClick);
  boton("BitBtnfitxempiae", &TFrame_empresas::BitBtnfitxempiaeClick);
  boton("BitBtnMes2", &TFrame_empresas::BitBtnMes2Click);

  // 11. The wheel over the company type.
  if (auto* k = qobject_cast<QComboBox*>(BuscarComponente(QStringLiteral("fitxempsoltip"))))
    k->installEventFilter(new FiltroRueda(k));

  // 12. Help buttons.
  zek::ConectarBotonesAyuda(
      this, zek::CatalogoMarco(), [this](const QString& n) { return BuscarComponente(n); }, kAyudasFijas,
      &TamanoAyudaBoton);

  // 13. Other changes.
  if (auto* k = qobject_cast<QComboBox*>(BuscarComponente(QStringLiteral("fitxempsoltip"))))
    connect(k, &QComboBox::currentIndexChanged, this, [this] { MarcarCambio(); });
  if (auto* e = edit("indrecerca"))
    connect(e, &TPBEdit::alCambiar, this, [this] {
      // The link is tested when the field changes, not at installation, so the form may call
      // setEnlaces after these rules are in place.
      if (enlaces_.recalcularResumenes) enlaces_.recalcularResumenes();
    });
}

}  // namespace vorda
