// Field rules and handlers of the application form.
#include "form/UZEKReglas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <exception>

#include "dialogs/CodiSIC/UCodiSic.h"
#include "dialogs/UCnae.h"
#include "dialogs/UFseleccion.h"
#include "dialogs/UMeses.h"
#include "dialogs/Upobl.h"
#include "form/UAyudaFormulario.h"
#include "form/UCatalogoZEK.h"
#include "form/UDatosEmpresa.h"
#include "form/UReglasComunes.h"
#include "form/UZEK.h"
#include "form/UZEKEmpresas.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/GrupoEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/Uoperaciones_grids.h"
#include "foundation/validation/UFuncion.h"
#include "foundation/validation/UValidaciones.h"

namespace vorda {

namespace zek {

// Compares the trimmed text with the four full wordings, accents and case included. Empty text or
// any other wording gives Otra, so a change to these strings in the TipoEmpresa list must be
// repeated here or the dependent fields stop reacting.
TipoEntidad ClasificarTipoEntidad(const QString& tipo) {
  const QString t = tipo.trimmed();
  if (t == QString::fromUtf8("Agrupació amb personalitat jurídica pròpia (Constituïda)") ||
      t == QString::fromUtf8("Agrupació amb personalitat jurídica pròpia (en fase constitució)"))
    return TipoEntidad::Agrupacion;
  if (t == QString::fromUtf8("Acord contractual sense personalitat jurídica pròpia (Formalitzat)") ||
      t == QString::fromUtf8("Acord contractual sense personalitat jurídica pròpia (en fase formalització)"))
    return TipoEntidad::Acuerdo;
  return TipoEntidad::Otra;
}

// A text with at most `maximo` lines comes back untouched. A trailing line break counts as one
// more, empty line: "a\nb\n" with a limit of 2 splits into three parts and returns "a\nb".
QString PrimerasLineas(const QString& texto, int maximo) {
  QStringList l = texto.split(u'\n');
  if (l.size() <= maximo) return texto;
  return l.mid(0, maximo).join(u'\n');
}

// The tests run from top to bottom and both ends of a range are included, so 33 and 34 both give
// 328 x 260, while 35 matches no range and gets the last size.
QSize TamanoAyudaCampo(int n) {
  auto en = [n](std::initializer_list<std::pair<int, int>> tramos) {
    for (const auto& [a, b] : tramos)
      if (n >= a && n <= b) return true;
    return false;
  };
  // Width x height: the table reads height x width.
  if (en({{15, 15}, {23, 23}, {33, 34}, {81, 83}})) return {328, 260};
  if (en({{16, 16}, {20, 20}})) return {450, 250};
  if (en({{17, 17}, {26, 26}})) return {450, 300};
  if (n == 22) return {500, 300};
  if (en({{40, 44}})) return {800, 700};
  // 11-14, 18, 19, 21, 24, 25, 27-30, 51, 52, 54, 61, 80, 84-88, and any other.
  return {328, 205};
}

// Empty text is accepted, so a date can be left blank. Otherwise the general date check runs first
// and the year limits after it: a start in 2019 passes and one in 2020 fails, while an end in 2020
// passes and one in 2017 fails.
ResultadoFecha ComprobarFechaProyecto(const QString& texto, bool inicio) {
  ResultadoFecha r{true, texto, {}};
  if (texto.isEmpty()) return r;
  QString codigo;
  // The check works on the copy in `r.texto`, which is what the caller receives and writes back
  // when it differs from the typed text. A rejected date returns no text, only the message.
  if (!ValidarFecha1900(r.texto, codigo)) return {false, {}, TextoCodigo(codigo)};
  // The year is read from the last four characters, which relies on the text ending in a
  // four-digit year once the date check has passed. Unreadable digits would give 0 and fall under
  // the 2018 limit.
  const int anio = r.texto.right(4).toInt();
  const QString mInicio = QStringLiteral("La data d'inici ha de ser dins de l'any 2018 o 2019.");
  if (anio < 2018)
    return {false, {}, inicio ? mInicio : QStringLiteral("La data d'acabament no pot ser anterior a aquest any 2018.")};
  // Only the start date has an upper limit; an end date may lie in any year from 2018 on.
  if (inicio && anio >= 2020) return {false, {}, mInicio};
  return r;
}

}  // namespace zek

namespace {

using zek::TextoCodigo;

using zek::AplicarGrupo;
using zek::SoloDigitos;
using zek::SoloImporte;

// Binds this form's size table to the shared help function, so the handlers below need to pass
// only the field.
void AyudaCampo(QWidget* c) { zek::AyudaCampo(c, &zek::TamanoAyudaCampo); }

// The "AJUDA" buttons with a file of their own; the others open "Ajuda" + their number.
constexpr zek::AyudaFija kAyudasFijas[] = {
    {"BG1", "Ajuda_titol.rvf", 300, 500},      {"BitBtn_1_sol", "Ajuda66.rvf", 350, 450},
    {"BitBtn6", "Ajuda58.rvf", 300, 350},      {"BitBtn7", "Ajuda38.rvf", 350, 600},
    {"BitBtn18", "Ajuda78.rvf", 350, 300},     {"BitBtn16", "Ajuda71.rvf", 800, 850},
    {"BitBtn8", "Ajuda28.rvf", 350, 600},      {"BitBtn14", "Ajuda68.rvf", 400, 400},
    {"BitBtn1", "Ajuda43.rvf", 250, 500},      {"BtnMinimis", "Ajuda92.rvf", 250, 350},
    {"btnMinimsPesca", "Ajuda93.rvf", 250, 350}, {"BitBtn2", "Ajuda55.rvf", 350, 600},
    {"BitBtn5", "Ajuda27.rvf", 350, 600},      {"BtnMateixes", "Ajuda31.rvf", 410, 450},
};

// The window of a numbered "AJUDA" button (height, width).
QSize TamanoAyudaBoton(int n) {
  // The pair is height first, the reverse of TamanoAyudaCampo, so sizes cannot be moved from one
  // function to the other without swapping them.
  if (n == 57) return {800, 775};
  if (n == 62) return {400, 250};
  if (n == 64 || n == 73) return {350, 200};
  return {500, 300};  // 48, 60, 70
}

// The wheel over a combo box of the first page neither scrolls nor changes it.
class FiltroRuedaCombo : public QObject {
 public:
  using QObject::QObject;
  // Returning true swallows the event. The test looks at the widget holding the keyboard focus,
  // not at the object the event was sent to, so while a combo box has the focus the wheel is also
  // stopped over the page's viewport. Everything that is not a wheel event passes.
  bool eventFilter(QObject*, QEvent* e) override {
    return e->type() == QEvent::Wheel && qobject_cast<TComboBoxExt*>(QApplication::focusWidget());
  }
};

// A field shown or hidden with its label and pick button (the legal form's panel).
void MostrarCampo(TFZEK& f, QWidget* w, bool visible) {
  // A null widget is ignored, so a caller can hand over the result of a lookup as it is.
  if (!w) return;
  w->setVisible(visible);
  // The label is recognised by its buddy, not by its name, and is searched for only among the
  // direct children of the field's own parent. A label placed in another container, or without a
  // buddy, would stay visible.
  if (QWidget* p = w->parentWidget())
    for (QLabel* l : p->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      if (l->buddy() == w) l->setVisible(visible);
  if (auto* e = qobject_cast<TPBEditEx*>(w))
    if (QAbstractButton* b = e->CompoFoco()) b->setVisible(visible);
  (void)f;
}

// Holds the rules that make one field follow another, on top of a reference to the form. It is
// used in two ways: one long-lived object per form runs Instalar, whose handlers keep `this`, and
// short-lived ones only apply rules to the current values. Calling Instalar on a temporary would
// leave handlers pointing at a dead object.
class Reglas {
 public:
  explicit Reglas(TFZEK& f) : f_(f) {}

  // Fields are looked up by name on each call and the result can be null, which is why the rules
  // test it before use. M also gives null when the component exists but is not a memo.
  TPBEditEx* E(const char* n) const { return f_.Edit(QString::fromLatin1(n)); }
  TCheckBoxEx* K(const char* n) const { return f_.Casilla(QString::fromLatin1(n)); }
  TMemoEx* M(const char* n) const { return qobject_cast<TMemoEx*>(f_.Componente(QString::fromLatin1(n))); }

  // A name without a field is skipped silently, so a mistyped name shows up only as a check that
  // never runs.
  void Comprobar(const char* n, ComprobacionSalida c) const {
    if (auto* e = E(n)) e->setComprobacionSalida(std::move(c));
  }

  void Instalar();
  void ReglaDeclaracion(int i, TCheckBoxEx* pulsada);
  void ReglaPrototipos(TCheckBoxEx* pulsada);
  void ReglaTipoEntidad();
  void AjustarObligatoriosPorTipo();
  void ReglaVinculos();
  void ReglaMedidas();
  void DependientesAccionista(TPBEditEx* accionista);
  void ReglaFechas(TPBEditEx* campo);
  // Writes into the shown company and every company annex without marking it changed.
  void PropagarAEmpresas(const QList<QPair<QString, QString>>& valores);

  // A reference, not ownership: the form has to outlive the object.
  TFZEK& f_;
};

// One row per yes/no declaration, tying its two boxes to the page that the "yes" box opens. The
// position in the table is the index given to ReglaDeclaracion. A null `control` means there is no
// hidden field to set.
struct Declaracion {
  const char* no;
  const char* si;
  const char* pagina;
  const char* rejilla;  // null: the measures
  const char* control;  // the hidden field set while the page is shown
  const char* pregunta;
};
constexpr Declaracion kDeclaraciones[] = {
    {"sol1", "sol2", "pagina6", "mem2_5", "C_152",
     "Ha modificat la declaració de les ajudes rebudes/sol·licitades per a les mateixes despeses, això pot afectar "
     "a les dades descrites al full adjunt, desitja continuar?"},
    {"sol3", "sol4", "pagina7_minimis", "mem2_6", nullptr,
     "Ha modificat la declaració de les ajudes rebudes/sol·licitades en concepte de minimis, això pot afectar a les "
     "dades descrites al full adjunt, desitja continuar?"},
    {"sol3_1", "sol4_1", "pagina7b_minimis", "mem2_7", "C_153",
     "Ha modificat la declaració de les ajudes rebudes/sol·licitades en concepte de minimis en el sector pesquer, "
     "això pot afectar a les dades descrites al full adjunt, desitja continuar?"},
    {"sol3_2", "sol4_2", "AdvTabSheet6", nullptr, nullptr,
     "Ha modificat la declaració dels mitjans adoptats per prevenir i detectar casos d'assetjament sexual i "
     "d'assetjament per raó de sexe, això pot afectar a les dades descrites al full adjunt, desitja continuar?"},
};

// Runs for either box of a declaration. With "yes" unticked it closes the page and empties what
// the page held, after a question to the user; with "yes" ticked it opens the page. The second
// half reads the box again, since the first half may have ticked it back.
void Reglas::ReglaDeclaracion(int i, TCheckBoxEx* pulsada) {
  const Declaracion& d = kDeclaraciones[i];
  TCheckBoxEx* si = K(d.si);
  if (!si) return;
  const QString pagina = QString::fromLatin1(d.pagina);
  // Read before the group rule runs, so this holds the state of "yes" as the handler found it.
  const bool marcado = si->isChecked();
  AplicarGrupo(pulsada);
  if (!marcado) {
    // A page that is not shown has nothing to lose, so ticking "no" on an untouched form asks no
    // question.
    if (!f_.PaginaVisible(pagina)) return;
    // A stored application only follows its boxes.
    const bool dejar = f_.CargandoSolicitud ||
                       MensajeInformacion(&f_, QString(), QString::fromUtf8(d.pregunta),
                                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    // During a load the `||` above stops at its first operand, so the question is not shown and
    // the page closes at once.
    if (dejar) {
      f_.MostrarPagina(pagina, false);
      if (d.control)
        if (auto* c = E(d.control)) c->clear();
      if (d.rejilla) {
        // The grid is emptied before its rows are adjusted, so that the row count is worked out
        // from the cleared contents.
        TStringAlignGrid* g = f_.Rejilla(QString::fromLatin1(d.rejilla));
        f_.LimpiarGrid(g);
        f_.AjustarFilasGrid(g);
        if (g) g->viewport()->update();
      } else {
        // The declaration without a grid keeps its data in the boxes mesura1 to mesura10. The
        // group must stop being required as well, because its page is no longer there to be filled
        // in.
        if (auto* grupo = qobject_cast<TGrupoEx*>(f_.Componente(QStringLiteral("mesures")))) grupo->setObligado(false);
        for (int m = 1; m <= 10; ++m)
          if (auto* k = f_.Casilla(QStringLiteral("mesura") + QString::number(m))) k->setChecked(false);
      }
    } else {
      // The user chose to keep the data: "yes" is ticked again, and the block below then leaves
      // the page shown and its hidden field at "1".
      si->setChecked(true);
    }
  }
  if (si->isChecked()) {
    // The help opens only when the page is about to appear, so this test must come before
    // MostrarPagina; after it the page would already count as visible. A help context of 31 opens
    // "ajuda31.rvf"; 0 means no help.
    if (si->HelpContext() != 0 && !f_.PaginaVisible(pagina) && !f_.CargandoSolicitud)
      zek::AbrirAyuda(QStringLiteral("ajuda") + QString::number(si->HelpContext()) + QStringLiteral(".rvf"), 200, 350);
    f_.MostrarPagina(pagina, true);
    if (d.control)
      if (auto* c = E(d.control)) c->setText(QStringLiteral("1"));
    if (!d.rejilla)
      if (auto* grupo = qobject_cast<TGrupoEx*>(f_.Componente(QStringLiteral("mesures")))) grupo->setObligado(true);
  }
}

// Keeps the grid ppp and its tool bar M_ppp in step with the boxes prop1 and prop2. prop1 alone
// enables them and ends the rule. In the other cases a user's click may delete the grid's rows,
// after a question, before it is disabled.
void Reglas::ReglaPrototipos(TCheckBoxEx* pulsada) {
  AplicarGrupo(pulsada);
  TCheckBoxEx* p1 = K("prop1");
  TCheckBoxEx* p2 = K("prop2");
  TStringAlignGrid* ppp = f_.Rejilla(QStringLiteral("ppp"));
  QWidget* barra = qobject_cast<QWidget*>(f_.Componente(QStringLiteral("M_ppp")));
  if (!p1 || !ppp) return;
  auto habilitar = [&](bool on) {
    ppp->setEnabled(on);
    if (barra) barra->setEnabled(on);
  };
  // With both boxes ticked the rule goes on, since prop2 then asks for the grid to be closed
  // although prop1 has not been unticked.
  if (p1->isChecked()) {
    habilitar(true);
    if (!p2 || !p2->isChecked()) return;
  }
  // A tick from the program (a load) leaves the grid as it was.
  if (!pulsada || !pulsada->hasFocus()) {
    if (!p1->isChecked()) habilitar(false);
    return;
  }
  // An empty first cell in row 1 is taken as an empty table: there is nothing to delete, so the
  // grid is disabled without a question.
  if (!ppp->Cells(0, 1).isEmpty()) {
    if (MensajeInformacion(&f_, QString(),
                           QStringLiteral("Aquest canvi suposa esborrar les dades de la taula Desenvolupament de "
                                          "prototips o plantes pilot, desitja continuar?"),
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
      // The key comes from the current row, but never from row 0, the heading. The two totals are
      // worked out from columns 2 and 3 afterwards, so they reflect the grid without the deleted
      // rows.
      BorrarFilasPorClave(ppp, ppp->Datos()->Clave(qMax(1, ppp->Row())));
      if (auto* t = E("edt_totppp_1")) t->setText(TotalColumna(ppp, 2));
      if (auto* t = E("edt_totppp_2")) t->setText(TotalColumna(ppp, 3));
    } else {
      // The user answered "No", so prop1 is ticked again and receives the focus, and the rows
      // stay.
      p1->setChecked(true);
      p1->setFocus();
      // Prototypes stay: the grid and its tool bar with them.
      habilitar(true);
      return;
    }
  }
  habilitar(false);
}

// Shows at most one of two fields: dadesnatu for a grouping, dadesempresa for a contractual
// agreement, neither for any other legal form. Each is touched only if its own ObligadoSi link
// points to dadestipus. The required flags of the economic fields are brought up to date at the
// end.
void Reglas::ReglaTipoEntidad() {
  TPBEditEx* tipo = E("dadestipus");
  const zek::TipoEntidad t = zek::ClasificarTipoEntidad(tipo ? tipo->text() : QString());
  if (auto* natu = E("dadesnatu"); natu && natu->ObligadoSi() == tipo) {
    const bool on = t == zek::TipoEntidad::Agrupacion;
    zek::ActivarDependiente(natu, on, kColorNoDisponible);
    MostrarCampo(f_, natu, on);
  }
  if (auto* emp = E("dadesempresa"); emp && emp->ObligadoSi() == tipo) {
    const bool on = t == zek::TipoEntidad::Acuerdo;
    // Only its list may fill it.
    emp->setEnabled(false);
    emp->setColor(on ? kColorSoloLectura : kColorNoDisponible);
    emp->setObligado(on);
    if (!on) emp->clear();
    if (QAbstractButton* b = emp->CompoFoco()) b->setEnabled(on);
    MostrarCampo(f_, emp, on);
  }
  AjustarObligatoriosPorTipo();
}

// Also runs on its own when dadesmida changes, which is why it classifies the legal form again
// instead of receiving it. The seven fields below are optional for a grouping and required for
// every other form.
void Reglas::AjustarObligatoriosPorTipo() {
  TPBEditEx* tipo = E("dadestipus");
  const zek::TipoEntidad t = zek::ClasificarTipoEntidad(tipo ? tipo->text() : QString());
  static const char* const kEconomicos[] = {"dadesexertanc", "dadesfac",  "dadesact", "dadesplantilla",
                                            "dadescnae",     "dadesiae", "dadesact1"};
  for (const char* n : kEconomicos) {
    // The seven fields need not share a widget class; the required flag belongs to the TCampo
    // base, reached by a cross-cast from the widget. A missing name gives null through both casts
    // and is skipped.
    auto* c = dynamic_cast<TCampo*>(qobject_cast<QWidget*>(f_.Componente(QString::fromLatin1(n))));
    if (!c) continue;
    // Any other legal form: the design's flags, where all seven are required.
    c->setObligado(t != zek::TipoEntidad::Agrupacion);
  }
  // From here on the code concerns only groupings and agreements. The button BitBtniae is for
  // groupings alone; the four fitxempac fields are opened for both.
  if (t == zek::TipoEntidad::Otra) return;
  if (auto* b = qobject_cast<QWidget*>(f_.Componente(QStringLiteral("BitBtniae"))); b && t == zek::TipoEntidad::Agrupacion)
    b->setEnabled(true);
  for (int i = 1; i <= 4; ++i)
    if (auto* a = f_.Edit(QStringLiteral("fitxempac") + QString::number(i))) {
      a->setEnabled(true);
      a->setColor(kColorCampo);
    }
}

// The memo observacions1 can be used only while sol41 is ticked. Its colour when unavailable is
// the read-only one, unlike that of altres_mesures in ReglaMedidas.
void Reglas::ReglaVinculos() {
  TMemoEx* m = M("observacions1");
  TCheckBoxEx* si = K("sol41");
  if (!m || !si) return;
  zek::ActivarDependiente(m, si->isChecked(), kColorSoloLectura);
}

// The memo altres_mesures depends on the tenth measure alone; the other nine boxes do not affect
// it.
void Reglas::ReglaMedidas() {
  TMemoEx* m = M("altres_mesures");
  TCheckBoxEx* k = K("mesura10");
  if (!m || !k) return;
  zek::ActivarDependiente(m, k->isChecked(), kColorNoDisponible);
}

// Searches for the dependents at each call. The handlers wired in Instalar do the same adjustment
// with a list found once, when they are connected.
void Reglas::DependientesAccionista(TPBEditEx* accionista) {
  zek::AjustarDependientes(zek::BuscarDependientes(f_.Componentes().Lista(), accionista), accionista);
}

// Copies project data into every company: first into the stored annexes, then into the fields on
// screen. Writing to those fields can look like an edit by the user, so the modified flag, the
// validation mark and the row's status are saved beforehand.
void Reglas::PropagarAEmpresas(const QList<QPair<QString, QString>>& valores) {
  TFrame_empresas* marco = f_.Frame();
  TStringAlignGrid* lista = f_.Rejilla(QStringLiteral("empresaspp"));
  // These values must be read before any field is written, because afterwards they could already
  // show the effect of the copy.
  TPBEditEx* validada = marco ? marco->Edit(QStringLiteral("validada")) : nullptr;
  const QString validadaAntes = validada ? validada->text() : QString();
  const int fila = lista ? lista->Row() : -1;
  const QString estadoAntes = lista ? lista->Cells(2, fila) : QString();
  const bool modificadaAntes = f_.EmpresaModificada;
  // The form's annexes are not all companies; the others are passed over. Only fields already
  // present in an annex receive a value, none is added.
  for (const TXMLAnexoType& a : f_.AnexosEmpresas.Items()) {
    if (!zek::EsAnexoEmpresa(a)) continue;
    for (const TXMLCampoType& c : a.Datos_anexo().Campos().Items())
      for (const auto& [nombre, valor] : valores)
        if (c.Nombre() == nombre) const_cast<TXMLCampoType&>(c).SetValor(valor);
  }
  // Without a company frame the annexes are already up to date and there is nothing on screen to
  // follow.
  if (!marco) return;
  for (const auto& [nombre, valor] : valores)
    if (auto* e = marco->Edit(nombre)) e->setText(valor);
  // While loading or filling a company the marks belong to that process and are left alone. A row
  // count of 1 means only the heading, so there is no shown company.
  if (f_.Cargando || f_.RellenandoEmpresa || !lista || lista->RowCount() <= 1) return;
  // The shown company did not change by it.
  f_.EmpresaModificada = modificadaAntes && lista->Cells(0, fila) == zek::kNovaEmpresa;
  // For a company already in the list, the validation mark and the status in column 2 return to
  // the values saved at the top.
  if (lista->Cells(0, fila) != zek::kNovaEmpresa) {
    f_.EmpresaModificada = false;
    if (validada) validada->setText(validadaAntes);
    lista->setCells(2, fila, estadoAntes);
  }
}

// Checks one project date, then its order against the other date, and last sends both to the
// companies. An empty date skips the checks but is still sent, so clearing a date here clears it
// in the companies too.
void Reglas::ReglaFechas(TPBEditEx* campo) {
  TPBEditEx* ini = E("dginiral");
  TPBEditEx* fin = E("dgfinral");
  const bool inicio = campo == ini;
  if (!campo->text().isEmpty()) {
    const zek::ResultadoFecha r = zek::ComprobarFechaProyecto(campo->text(), inicio);
    if (!r.aceptada) {
      // The field is emptied and given the focus before the message opens, so the user comes back
      // to a blank field ready for a new date.
      campo->clear();
      f_.IrAControl(campo);
      MensajeInformacion(&f_, QString(), r.mensaje);
      return;
    }
    // Written only when the check changed the text, which avoids a needless change signal to the
    // fields that copy this one.
    if (r.texto != campo->text()) campo->setText(r.texto);
    // Only dginiral and dgfinral are compared, and only when both are filled. It is the end date
    // that gets cleared, whichever of the two was left: a start of 02/03/2019 with an end of
    // 01/03/2019 empties the end.
    if (ini && fin && (campo == ini || campo == fin) && !ini->text().isEmpty() && !fin->text().isEmpty()) {
      const QDate a = QDate::fromString(ini->text(), QStringLiteral("dd/MM/yyyy"));
      const QDate b = QDate::fromString(fin->text(), QStringLiteral("dd/MM/yyyy"));
      if (a.isValid() && b.isValid() && a > b) {
        fin->clear();
        f_.IrAControl(fin);
        MensajeInformacion(&f_, QString(), QStringLiteral("La data d'acabament ha de ser posterior a la data d'inici."));
        return;
      }
    }
  }
  if (!ini || !fin) return;
  // The duration is the summaries' (UZEKResumenes).
  PropagarAEmpresas({{QStringLiteral("fitxempdginiral"), ini->text()}, {QStringLiteral("fitxempdgfinral"), fin->text()}});
}

// Connects every rule to its field: checks on leaving, key filters, help on entering, copies
// between fields, dependents, box groups and help buttons. It must run once per form, since a
// second run would connect the signals twice. The last step applies the dependent rules to the
// current values.
void Reglas::Instalar() {
  // The cast is unchecked. It holds because these two helpers are used only in checks that were
  // installed on a TPBEditEx.
  auto texto = [](QWidget* w) { return static_cast<TPBEditEx*>(w)->text(); };
  auto poner = [](QWidget* w, const QString& t) { static_cast<TPBEditEx*>(w)->setText(t); };
  TFZEK& f = f_;

  // ----- Leaving a field
  for (const auto& [n, cif] : {std::pair{"soldni", false}, std::pair{"solnif", true}})
    Comprobar(n, [cif = cif](QWidget* w) { return zek::ComprobarNif(w, cif); });
  // The names are copied into the lambda because it outlives the loop; the town and county fields
  // themselves are looked up when the postal code is left.
  for (const auto& [cp, mu, co] : {std::tuple{"dadescp", "dadesmunici", "dadescomarca"},
                                   std::tuple{"dadgcp", "dadgmunici", "dadgcomarca"}})
    Comprobar(cp, [this, texto, mu = mu, co = co](QWidget* w) {
      return zek::ComprobarCodigoPostalCompleto(&f_, texto(w), E(mu), E(co));
    });
  for (const char* n : {"dadescorreo", "dadesEmailTecnic", "dadescorreoreplegal"})
    Comprobar(n, [texto](QWidget* w) { return zek::ComprobarCorreo(texto(w)); });
  for (const char* n : {"dadestel1", "dadestelfmobil"}) Comprobar(n, &zek::ComprobarTelefono);
  // An empty fax number is accepted. On rejection `m` carries a code, which TextoCodigo turns into
  // the message shown.
  Comprobar("dadesfax", [texto](QWidget* w) {
    QString m;
    if (texto(w).isEmpty() || vFax(texto(w), m)) return ResultadoSalida::Aceptar();
    return ResultadoSalida::Rechazar(TextoCodigo(m));
  });
  for (const auto& [n, anio] : {std::pair{"dadesexertanc", 2017}, std::pair{"anyf", 2018}})
    Comprobar(n, [anio = anio](QWidget* w) { return zek::ComprobarAnio(w, anio); });
  for (const char* n : {"importremuneracio", "dadesfac", "dadesact", "dadesdespesard", "dadesfactinter",
                        "fitxempacfact1", "fitxempacfact2", "fitxempacfact3", "fitxempacfact4"})
    Comprobar(n, &zek::ComprobarImporte);
  // These amounts must also fit the field's maximum length once rewritten, which the amounts in
  // the list above are not tested for here.
  const QStringList importesLongitud{
      "solimport",   "indicador1", "indicador2", "indicador3",    "indicador4",   "indicador5",  "indicador6",
      "indicador8",  "indicador9", "indicador11", "indicador12", "prestotproj", "indrecercasol", "inddesensol"};
  for (const QString& n : importesLongitud)
    if (auto* e = f.Edit(n))
      e->setComprobacionSalida([texto, poner](QWidget* w) {
        QString t = texto(w), m;
        if (t.isEmpty()) return ResultadoSalida::Aceptar();
        if (!vImporte(t, m)) return ResultadoSalida::Rechazar(TextoCodigo(m));
        poner(w, t);
        // The length is measured on the text already put into the field, so a rejected amount
        // stays visible for correction. Here `m` goes out as it is, without TextoCodigo, unlike
        // the message of vImporte.
        if (!vLongitudMaxima(t, static_cast<TPBEditEx*>(w)->MaxLength(), m)) return ResultadoSalida::Rechazar(m);
        return ResultadoSalida::Aceptar();
      });
  Comprobar("dadesplantilla", &zek::ComprobarPlantilla);
  for (int i = 1; i <= 4; ++i)
    if (auto* e = f.Edit(QStringLiteral("fitxempacplan") + QString::number(i)))
      e->setComprobacionSalida([texto, poner](QWidget* w) {
        QString t = texto(w), m;
        if (t.isEmpty()) return ResultadoSalida::Aceptar();
        if (!vImporteDecimales(t, m)) return ResultadoSalida::Rechazar(TextoCodigo(m));
        // Only a text with a decimal comma is written back; a whole number stays as typed.
        if (t.contains(u',')) poner(w, t);
        return ResultadoSalida::Aceptar();
      });
  for (int i = 1; i <= 4; ++i)
    if (auto* e = f.Edit(QStringLiteral("fitxempacpar") + QString::number(i)))
      e->setComprobacionSalida([this, texto, poner](QWidget* w) {
        QString t = texto(w), m;
        if (t.isEmpty()) return ResultadoSalida::Aceptar();
        if (!vPorcentaje(t, m)) return ResultadoSalida::Rechazar(TextoCodigo(m));
        // The percentage is turned into a number and written back in the common amount format
        // before the total is looked at.
        poner(w, FormatearImporte(CifraAReal(t)));
        // Stays 0 if adding up throws, in which case the limit below does not hold the user in the
        // field.
        double suma = 0;
        try {
          // The grid is copied, every row and column of it, into plain lists of text, so the
          // adding function needs no widget. The inner lambda is called on the spot.
          suma = zek::SumarParticipacionCapital([this] {
            QVector<QStringList> filas;
            if (TStringAlignGrid* g = f_.Rejilla(QStringLiteral("GridCapital")))
              for (int r = 0; r < g->RowCount(); ++r) {
                QStringList c;
                for (int k = 0; k < g->ColCount(); ++k) c << g->Cells(k, r);
                filas << c;
              }
            return filas;
          }());
        } catch (const std::exception&) {
        }
        // Exactly 100 is allowed: 60 and 40 pass, 60 and 41 do not.
        if (suma > 100) return ResultadoSalida::Rechazar(QStringLiteral("No pot superar el 100% de la participació."));
        return ResultadoSalida::Aceptar();
      });
  // The four day fields share the month field solmesf, looked up once here and kept by the lambda.
  for (const char* n : {"soldiaf", "C_700", "C_710", "C_152"})
    Comprobar(n, [mes = E("solmesf")](QWidget* w) { return zek::ComprobarDia(w, mes); });
  // The project dates check themselves once the focus has left (their rule shows its own
  // message and may send the focus to the end date).
  for (const char* n : {"dginiral", "dgfinral", "dginiral2", "dgfinral2"})
    if (auto* e = E(n)) QObject::connect(e, &TPBEditEx::salido, &f, [this, e] { ReglaFechas(e); });
  Comprobar("dadgnemp", [texto, poner](QWidget* w) {
    const QString t = texto(w);
    if (t.isEmpty()) return ResultadoSalida::Aceptar();
    bool ok = false;
    // The separators have to go first because toLongLong does not accept them: "1.234" must be
    // read as 1234. A text that is still no number is accepted and left as typed.
    const qint64 n = EliminarPuntos(t).toLongLong(&ok);
    if (ok) poner(w, EnteroATexto(n));
    return ResultadoSalida::Aceptar();
  });
  // A percentage that stands by itself: it is validated and formatted like the shareholders' ones,
  // but takes part in no total.
  Comprobar("indicador7", [texto, poner](QWidget* w) {
    QString m;
    const QString t = texto(w);
    if (t.isEmpty()) return ResultadoSalida::Aceptar();
    if (!vPorcentaje(t, m)) return ResultadoSalida::Rechazar(TextoCodigo(m));
    poner(w, FormatearImporte(CifraAReal(t)));
    return ResultadoSalida::Aceptar();
  });

  // ----- Keys
  QStringList importes{"solimport",     "importremuneracio", "dadesplantilla", "dadesfac",    "dadesact",
                       "dadesdespesard", "dadesfactinter",   "indicador1",     "indicador2",  "indicador3",
                       "indicador4",    "indicador5",        "indicador6",     "indicador7",  "indicador8",
                       "indicador9",    "indicador11",       "indicador12",    "prestotproj", "indrecercasol",
                       "inddesensol"};
  // Adds twelve names, from fitxempacplan1 to fitxempacpar4.
  for (const char* base : {"fitxempacplan", "fitxempacfact", "fitxempacpar"})
    for (int i = 1; i <= 4; ++i) importes << QString::fromLatin1(base) + QString::number(i);
  // The filter receives the typed character by reference, so it can change it before the field
  // does, and the field itself, so it can take the present text into account.
  for (const QString& n : importes)
    if (auto* e = f.Edit(n)) e->setAlPulsarTecla([e](QChar& c) { SoloImporte(e, c); });
  for (const char* n : {"soldiaf", "C_700", "C_710", "C_152", "dadescp", "dadestel1", "dadesfax", "anyf",
                        "dadesexertanc", "dadestelfmobil", "dadgnemp", "dadgcp"})
    if (auto* e = E(n)) e->setAlPulsarTecla(&SoloDigitos);

  // ----- Entering a field: help, and amounts edited as plain numbers
  QStringList ayudas{"solnombre",          "solemp",          "dginiral",           "dgfinral",
                     "dginiral2",          "dgfinral2",       "dadessigla",         "dadespersocont",
                     "dadesexertanc",      "dadesConTecnic",  "dadesEmailTecnic",   "dadesnatu",
                     "dadesreplegalnom",   "dadesreplegalcognom1", "dadesreplegalcognom2", "dadespersocontnom",
                     "dadespersocontcognom1", "dadespersocontcognom2", "dadesConTecnicnom", "dadesConTecniccognom1",
                     "dadesConTecniccognom2", "dadgdirecc",   "solproject",         "projdescrip",
                     "projdescrip2",       "dadescorreo",     "dadescorreoreplegal"};
  for (int i = 1; i <= 12; ++i) ayudas << QStringLiteral("obsindicador") + QString::number(i);
  // The list mixes edits and memos, so both types are tried. An unknown name matches neither and
  // is skipped. The form is the context object of each connection, which ends the connection with
  // the form.
  for (const QString& n : ayudas) {
    QObject* o = f.Componente(n);
    if (auto* e = qobject_cast<TPBEditEx*>(o))
      QObject::connect(e, &TPBEditEx::entrado, &f, [e] { AyudaCampo(e); });
    else if (auto* m = qobject_cast<TMemoEx*>(o))
      QObject::connect(m, &TMemoEx::entrado, &f, [m] { AyudaCampo(m); });
  }
  for (const char* n : {"observacions1", "dadgmem"})
    if (auto* m = M(n)) QObject::connect(m, &TMemoEx::entrado, &f, [m] { AyudaCampo(m); });
  QStringList cifras{"solimport",   "dadesplantilla", "dadesact1",     "dadesact",    "dadesdespesard",
                     "dadesfactinter", "indicador1",  "indicador2",    "indicador3",  "indicador4",
                     "indicador5",  "indicador6",     "indicador7",    "indicador8",  "indicador9",
                     "indicador11", "indicador12",    "prestotproj",   "indrecercasol", "inddesensol",
                     "importremuneracio", "dadesfac", "dadgnemp"};
  // The shareholders' percentages, fitxempacpar, are not added: on entry they keep their formatted
  // text.
  for (const char* base : {"fitxempacplan", "fitxempacfact"})
    for (int i = 1; i <= 4; ++i) cifras << QString::fromLatin1(base) + QString::number(i);
  // Entering strips the formatting and the check on leaving puts it back where there is one. A
  // field added here without such a check would keep the stripped text.
  for (const QString& n : cifras)
    if (auto* e = f.Edit(n))
      QObject::connect(e, &TPBEditEx::entrado, &f, [e] {
        AyudaCampo(e);
        // The activity text is no amount: only its help.
        if (e->objectName() != QLatin1String("dadesact1")) e->setText(LimpiarCifra(e->text()));
      });

  // ----- Changes: copies and composed names
  auto copiar = [this, &f](const char* de, const char* a) {
    // The copy goes one way and is made at each change of the source, so whatever was typed in the
    // target is overwritten at the next change. Both fields must exist for the connection to be
    // made.
    TPBEditEx* o = E(de);
    TPBEditEx* d = E(a);
    if (o && d) QObject::connect(o, &TPBEdit::alCambiar, &f, [o, d] { d->setText(o->text()); });
  };
  copiar("solemp", "dadesnom");
  copiar("solnif", "dadesdni");
  copiar("solnombre", "dadesreplegal");
  copiar("dginiral", "dginiral2");
  copiar("dgfinral", "dgfinral2");
  // The three parts are found by adding a suffix to the base name: "dadespersocont" gives
  // dadespersocontnom, dadespersocontcognom1 and dadespersocontcognom2.
  auto componer = [this, &f](const char* base, QList<TPBEditEx*> destinos) {
    const QString b = QString::fromLatin1(base);
    zek::ComponerNombre(&f, {f.Edit(b + QStringLiteral("nom")), f.Edit(b + QStringLiteral("cognom1")),
                             f.Edit(b + QStringLiteral("cognom2"))}, destinos);
  };
  // The legal representative's name has two targets, the signatory's field and its own; the other
  // two names are composed only into their own field.
  componer("dadesreplegal", {E("solnombre"), E("dadesreplegal")});
  componer("dadespersocont", {E("dadespersocont")});
  componer("dadesConTecnic", {E("dadesConTecnic")});
  for (const char* n : {"solemp", "totcostsub", "a1", "a2", "a3", "perstotalsol", "coltotalsol", "adqtotalsol",
                        "alttotalsol", "destotalsol", "despertotalsol", "indtotalsol"})
    if (auto* e = E(n))
      QObject::connect(e, &TPBEdit::alCambiar, &f, [&f] {
        // A load computes the table once its fields are all filled.
        if (!f.Cargando) f.CalcularFinanciacionParticipantes();
      });
  if (auto* mes = E("solmesf"))
    QObject::connect(mes, &TPBEdit::alCambiar, &f, [this, mes] {
      // A day accepted for one month may not exist in another, so changing the month checks
      // soldiaf again. This is skipped during a load, where fields are still being filled and the
      // focus must not jump.
      if (!f_.Cargando) zek::ComprobarMesFirma(&f_, E("soldiaf"), mes, [this](QWidget* w) { f_.IrAControl(w); });
    });
  // The project's title reaches every participant.
  for (const char* n : {"solproject", "projdescrip"})
    if (auto* e = E(n))
      QObject::connect(e, &TPBEditEx::salido, &f, [this] {
        // Whichever of the two fields is left, the text sent is that of solproject.
        if (TPBEditEx* t = E("solproject")) PropagarAEmpresas({{QStringLiteral("fitxempproj"), t->text()}});
      });

  // ----- Dependent fields and memos
  for (int i = 1; i <= 4; ++i)
    if (auto* a = f.Edit(QStringLiteral("fitxempac") + QString::number(i)))
      QObject::connect(a, &TPBEdit::alCambiar, &f,
                       [a, d = zek::BuscarDependientes(f.Componentes().Lista(), a)] { zek::AjustarDependientes(d, a); });
  if (auto* t = E("dadestipus")) QObject::connect(t, &TPBEdit::alCambiar, &f, [this] { ReglaTipoEntidad(); });
  // Another choice in this combo box sets the required flags again, so that they keep matching the
  // legal form.
  if (auto* c = qobject_cast<TComboBoxExt*>(f.Componente(QStringLiteral("dadesmida"))))
    QObject::connect(c, &QComboBox::currentIndexChanged, &f, [this] { AjustarObligatoriosPorTipo(); });
  zek::LimitarLineas(M("dadgmem"), 15);
  for (const char* n : {"observacions1", "altres_mesures"}) zek::LimitarLineas(M(n), 2);
  if (auto* k = K("mesura10")) QObject::connect(k, &TCheckBoxEx::alPulsar, &f, [this] { ReglaMedidas(); });

  // ----- Groups and declarations
  for (const char* n : {"sol7", "sol8", "sol9", "sol43", "sol44", "sol45", "sol46", "lopd", "innovacio_si",
                        "innovacio_no", "anim1", "anim2", "circu1", "circu2", "solicita1", "solicita2", "ajutaddi_si",
                        "ajutaddi_no"})
    if (auto* k = K(n)) QObject::connect(k, &TCheckBoxEx::alPulsar, &f, [k] { AplicarGrupo(k); });
  // The leader boxes: then the question on the management breakdowns (UZEKRejillas).
  for (const char* n : {"sieranet", "noeranet"})
    if (auto* k = K(n))
      QObject::connect(k, &TCheckBoxEx::alPulsar, &f, [&f, k] {
        // The group is settled first, so that sieranetClick finds the final state of the boxes.
        AplicarGrupo(k);
        f.sieranetClick(k);
      });
  for (const char* n : {"sol41", "sol42"})
    if (auto* k = K(n))
      QObject::connect(k, &TCheckBoxEx::alPulsar, &f, [this, k] {
        // The order matters: ReglaVinculos reads sol41, which the group rule may just have changed
        // through a click on sol42.
        AplicarGrupo(k);
        ReglaVinculos();
      });
  for (const char* n : {"prop1", "prop2"})
    if (auto* k = K(n)) QObject::connect(k, &TCheckBoxEx::alPulsar, &f, [this, k] { ReglaPrototipos(k); });
  // Both boxes of a row share one handler; the captured `k` tells the rule which was pressed, and
  // the captured index selects the row.
  for (int i = 0; i < int(std::size(kDeclaraciones)); ++i)
    for (const char* n : {kDeclaraciones[i].no, kDeclaraciones[i].si})
      if (auto* k = K(n)) QObject::connect(k, &TCheckBoxEx::alPulsar, &f, [this, i, k] { ReglaDeclaracion(i, k); });

  // ----- Help buttons
  zek::ConectarBotonesAyuda(
      &f, zek::CatalogoFormulario(), [&f](const QString& n) { return f.Componente(n); }, kAyudasFijas,
      &TamanoAyudaBoton);

  // ----- The wheel over a combo box of the first page
  if (auto* s = qobject_cast<QScrollArea*>(f.Componente(QStringLiteral("sc1")))) {
    // The scroll area is the parent, so the filter is deleted together with it.
    auto* filtro = new FiltroRuedaCombo(s);
    s->viewport()->installEventFilter(filtro);
    // A wheel turned over the combo box itself reaches it first.
    for (TComboBoxExt* c : s->findChildren<TComboBoxExt*>()) c->installEventFilter(filtro);
  }

  // Runs after the wiring so that the form starts with its dependent fields already matching their
  // values, without waiting for a first change.
  AplicarReglasDependientes(f);
}

}  // namespace

void InstalarReglasCampos(TFZEK& f) {
  // One set of rules per form, alive as long as the form.
  auto* r = new Reglas(f);
  // Reglas is not a QObject and cannot be given a parent, so the form's destroyed signal frees it.
  // This is connected before Instalar, so the object is freed with the form even if the
  // installation is cut short.
  QObject::connect(&f, &QObject::destroyed, [r] { delete r; });
  r->Instalar();
}

// Brings the dependent fields into line with the values now in the form, for instance after these
// were set by the program. It makes no connections, so it can be repeated freely, and the
// temporary Reglas is enough.
void AplicarReglasDependientes(TFZEK& f) {
  Reglas r(f);
  for (int i = 1; i <= 4; ++i)
    if (auto* a = f.Edit(QStringLiteral("fitxempac") + QString::number(i))) r.DependientesAccionista(a);
  // The legal form's fields keep their values when they apply.
  r.ReglaTipoEntidad();
  r.ReglaVinculos();
  r.ReglaMedidas();
  // Prototypes ticked: their grid and tool bar usable (only the user's "No" turns them off).
  if (TCheckBoxEx* p1 = f.Casilla(QStringLiteral("prop1")); p1 && p1->isChecked()) {
    // This only enables. With prop1 unticked the grid is left as it is here, and ReglaPrototipos
    // is what disables it.
    if (auto* g = f.Rejilla(QStringLiteral("ppp"))) g->setEnabled(true);
    if (auto* b = qobject_cast<QWidget*>(f.Componente(QStringLiteral("M_ppp")))) b->setEnabled(true);
  }
}

// Opens the picker that belongs to the named field and writes the choice into it. The simple lists
// come from a table; month, activity codes and the SIC code have dialogs of their own. A name with
// no field, or a field with no picker, does nothing.
void Seleccionar(TFZEK& f, const QString& campo) {
  TPBEditEx* e = f.Edit(campo);
  if (!e) return;
  struct Lista {
    const char* campo;
    const char* lista;
  };
  // Pairs each field with the name of its list; dadestipus and dadesempresa choose from the same
  // one.
  static constexpr Lista kListas[] = {{"dadestipus", "TipoEmpresa"},     {"dadesempresa", "TipoEmpresa"},
                                      {"ambit_sec", "AmbitSectorial"},    {"tecnologia", "Tecnologies"},
                                      {"dadesgdimensio", "dimensio"},     {"tipus_projecte", "tipus_projecte"}};
  for (const Lista& l : kListas)
    if (campo == QLatin1String(l.campo)) {
      if (campo == QLatin1String("dadesempresa")) e->setObligado(true);
      // The list is read in memory; no plain copy of it is ever written.
      QString valor = e->text();
      // `valor` goes in as the present text and comes back as the choice. It is written only when
      // the dialog reports a selection, so cancelling leaves the field untouched.
      if (TFseleccion::Seleccionar(&f, QString::fromLatin1(l.lista), valor)) e->setText(valor);
      return;
    }
  if (campo == QLatin1String("solmesf")) return zek::ElegirMes(&f, e);
  // Both activity codes share one picker; the last argument is true for dadesiae.
  if (campo == QLatin1String("dadescnae") || campo == QLatin1String("dadesiae"))
    return zek::ElegirCodigoActividad(&f, e, campo == QLatin1String("dadesiae"));
  // An exception raised while the code table is loaded or the dialog is used ends up as a message,
  // and the form stays open.
  try {
    if (campo == QLatin1String("codi_sic")) {
      TFCodiSic d;
      d.cargarDatosSIC();
      TPBEditEx* bare = f.Edit(QStringLiteral("codi_sic_xml"));
      // The search wants the bare code, not the shown "code - description".
      const QString codigo = bare && !bare->text().isEmpty() ? bare->text() : e->text().section(QStringLiteral(" - "), 0, 0);
      // A code already chosen is searched for before the dialog opens. The option and the text are
      // set first, and the search is then started by an explicit call.
      if (!e->text().isEmpty()) {
        d.a1->setChecked(true);
        d.abuscar->setText(codigo);
        d.abuscarChange();
      }
      d.MostrarNota(QStringLiteral("En aquest camp ha de triar l'àmbit tecnològic més rellevant del projecte."));
      EjecutarModal(d);
      // Both fields are written together, so the shown text and the bare code stay in agreement.
      // The " - " separator is the one the cut above relies on.
      if (d.aceptado) {
        e->setText(d.codigo + QStringLiteral(" - ") + d.descripcion);
        if (bare) bare->setText(d.codigo);
      }
    }
  } catch (const std::exception& ex) {
    MensajeInformacion(&f, QString(), QString::fromUtf8(ex.what()));
  }
}

}  // namespace vorda
