// Whole-form validation of the application: the rules over a snapshot of the form, and
// TFZEK::ValidarSolicitud, which takes the snapshot and reports into the error panel.
#include "form/UZEKValidacion.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <exception>
#include <optional>

#include "form/UZEK.h"
#include "form/UZEKEmpresas.h"
#include "form/UZEKMemoria.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/validation/UFuncion.h"
#include "shell/document/FicheroDatos.h"
#include "shell/document/UFControles.h"

namespace vorda {
namespace zek {

// Checks a filled-in application and turns each broken rule into a row with a message, the name of
// the control to point at and, for some rules, a grid row. ValidarSolicitud copies the form into
// one DatosValidacion through Instantanea, runs the page rules box by box, then the rules that
// span several pages. The rules read that copy instead of the widgets, and AgregarErrores turns
// the target names back into controls. Row 0 of a copied grid holds its titles, so data starts at
// row 1, and an unused grid shows as a blank first data row. Text that cannot be converted becomes
// an error row and does not stop the run.
QString DatosValidacion::Celda(const QString& rejilla, int columna, int fila) const {
  const auto it = rejillas.constFind(rejilla);
  // An unknown grid or a row out of range reads as an empty cell. The rules depend on this when
  // they probe row 1 without first checking the size of the grid.
  if (it == rejillas.constEnd() || fila < 0 || fila >= it->size()) return {};
  const QStringList& f = it->at(fila);
  return columna >= 0 && columna < f.size() ? f.at(columna) : QString();
}

// The names of the boxes in the order they are validated, which is also the order their errors
// reach the panel. A page rule in ValidarPagina runs only if its box is listed here.
const QStringList& CajasValidadas() {
  static const QStringList k{
      QStringLiteral("sc1"),         QStringLiteral("sc2"),         QStringLiteral("ScrollBox8"),
      QStringLiteral("ScrollBox3"),  QStringLiteral("sc3"),         QStringLiteral("ScrollBox4"),
      QStringLiteral("ScrollBox10"), QStringLiteral("ScrollBox5"),  QStringLiteral("ScrollBox1"),
      QStringLiteral("ScrollBox12"), QStringLiteral("ScrollBox2"),  QStringLiteral("ScrollBox6"),
      QStringLiteral("ScrollBox9"),  QStringLiteral("ScrollBox7"),  QStringLiteral("sc5"),
      QStringLiteral("sc7"),         QStringLiteral("sc6c"),        QStringLiteral("sc6b"),
      QStringLiteral("ScrollBox11"), QStringLiteral("sc8"),         QStringLiteral("ScrollBox13")};
  return k;
}

namespace {

// An amount as the rules read it (empty: 0); nullopt when it is no amount.
std::optional<double> Importe(const QString& texto) {
  try {
    return CifraAReal(texto);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// TextoAFecha can fail by throwing or by giving an invalid date. Both end as nullopt, so callers
// have a single failure case to test.
std::optional<QDate> Fecha(const QString& texto) {
  try {
    const QDate d = TextoAFecha(texto);
    if (d.isValid()) return d;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// A value the rules could not read: its own row, so the user sees why the rule was not
// applied, and the validation goes on.
FilaError NoLegible(const QString& valor, const QString& que, const QString& objetivo, int fila = -1) {
  return {QStringLiteral("El valor \"") + valor + QStringLiteral("\" ") + que +
              QStringLiteral(" no és vàlid i no s'ha pogut comprovar."),
          objetivo, fila};
}

}  // namespace

// Adds up column 3 of the data rows and skips blank cells. A cell that is no number makes
// CifraAReal throw; the exception is left to the caller, and ValidarParticipantes turns it into an
// error row.
double SumarParticipacionCapital(const QVector<QStringList>& filas) {
  double suma = 0;
  for (int f = 1; f < filas.size(); ++f) {
    // value(3) gives an empty string when the row has fewer than four cells, so a short row adds
    // nothing.
    const QString t = filas.at(f).value(3);
    if (!t.isEmpty()) suma += CifraAReal(t);
  }
  // Fifteen significant digits take away the noise of the additions.
  return suma > 0 ? CifraAReal(RealATexto(suma)) : suma;
}

// Two independent checks, so one form can get both errors: with 120000 requested and a cost of
// 100000, the request exceeds the cost and the cost is also under 150000.
QList<FilaError> ValidarImportes(const DatosValidacion& d) {
  QList<FilaError> out;
  const QString import = d.Campo(QStringLiteral("solimport"));
  const QString invpre = d.Campo(QStringLiteral("solinvpre"));
  const std::optional<double> vImport = Importe(import);
  const std::optional<double> vInvpre = Importe(invpre);
  // The comparison needs both fields filled in. Since an empty text reads as 0, without this test
  // an empty cost would be reported as lower than the amount requested.
  if (!import.isEmpty() && !invpre.isEmpty()) {
    // Only an unreadable request is reported here. An unreadable cost just skips the comparison,
    // because the check below reports it once.
    if (!vImport)
      out << NoLegible(import, QStringLiteral("de l'import sol·licitat"), QStringLiteral("solimport"));
    else if (vInvpre && *vInvpre < *vImport)
      out << FilaError{QStringLiteral("L'import sol·licitat no pot ser superior al consignat al camp \"cost "
                                      "subvencionable previst\""),
                       QStringLiteral("solimport")};
  }
  // This runs even when the field is empty: the cost then counts as 0 and gets the minimum-cost
  // error. Exactly 150000 passes.
  if (!vInvpre)
    out << NoLegible(invpre, QStringLiteral("del cost total subvencionable"), QStringLiteral("solinvpre"));
  else if (*vInvpre < 150000)
    out << FilaError{QStringLiteral("El cost total subvencionable del projecte ha de ser més gran o igual a 150.000 € "
                                    "per poder ser susceptible d'aquests ajuts."),
                     QStringLiteral("solinvpre")};
  return out;
}

QList<FilaError> ValidarParticipantes(const DatosValidacion& d) {
  QList<FilaError> out;
  const QString capital = QStringLiteral("GridCapital");
  const QVector<QStringList> filasCapital = d.Rejilla(capital);
  // Two rows are the titles plus one data row, and a blank column 1 there means that nothing was
  // entered. That case gets its own message instead of the one about not reaching 100%.
  if (filasCapital.size() == 2 && d.Celda(capital, 1, 1).isEmpty()) {
    out << FilaError{QStringLiteral("El camp \"distribució de capital\" no pot estar buit."), capital};
  } else {
    // The exact comparison with 100 works because the sum comes back already rounded. Shares of 60
    // and 40 pass, while 60 and 30 give 90 and an error.
    try {
      if (SumarParticipacionCapital(filasCapital) != 100)
        out << FilaError{QStringLiteral("Ha de reomplir el quadre de la distribució del capital fins que s'especifiqui "
                                        "el 100% de participació."),
                         capital};
    } catch (const std::exception&) {
      out << FilaError{QStringLiteral("El quadre de la distribució del capital conté un percentatge que no és vàlid."),
                       capital};
    }
  }
  if (d.Rejilla(QStringLiteral("maa")).size() == 2 && d.Celda(QStringLiteral("maa"), 1, 1).isEmpty())
    out << FilaError{QStringLiteral("El camp \"membres de l'agrupació internacional\" no pot estar buit."),
                     QStringLiteral("maa")};
  // An empty count is not reported by this rule; the comparison is made only when a number was
  // declared.
  const QString nemp = d.Campo(QStringLiteral("dadgnemp"));
  if (!nemp.isEmpty()) {
    bool ok = false;
    // EliminarPuntos is applied first because toLongLong does not accept thousands separators. The
    // grid must then have n + 2 rows, so a declared 3 needs 5 rows, the title row included.
    const qint64 n = EliminarPuntos(nemp).toLongLong(&ok);
    if (!ok)
      out << NoLegible(nemp, QStringLiteral("del nombre d'empreses participants"), QStringLiteral("dadgnemp"));
    else if (d.Rejilla(QStringLiteral("empresaspp")).size() != n + 2)
      out << FilaError{QStringLiteral("S'ha introduït un nombre d'empreses participants diferent al que s'ha consignat "
                                      "al camp \"nombre d'empreses participants\" de la pàgina 3."),
                       QStringLiteral("dadgnemp")};
  }
  // The total is compared as text, with empty and "0,00" both counting as no budget. The error
  // points at a1 because totcostsub is not typed in directly: it is the sum of a1, a2 and a3.
  const QString total = d.Campo(QStringLiteral("totcostsub"));
  if (total.isEmpty() || total == QLatin1String("0,00"))
    out << FilaError{QStringLiteral("El pressupost subvencionable del projecte ha de ser més gran que zero."),
                     QStringLiteral("a1")};
  return out;
}

// Only checks that a path was given. Whether the file exists is checked by ReglaArchivoMemoria,
// which in turn ignores an empty path, so a missing attachment is reported once.
QList<FilaError> ValidarMemoria(const DatosValidacion& d) {
  if (!d.Campo(QStringLiteral("ruta")).isEmpty()) return {};
  return {FilaError{QStringLiteral("El camp \"adjuntar memòria\" dins de la pestanya \"Memòria\" no pot estar buit."),
                    QStringLiteral("bt_ruta")}};
}

// Boxes without a rule of their own return an empty list, so ValidarSolicitud can call this for
// each box it walks.
QList<FilaError> ValidarPagina(const QString& caja, const DatosValidacion& d) {
  if (caja == QLatin1String("sc1")) return ValidarImportes(d);
  if (caja == QLatin1String("sc2")) return ValidarParticipantes(d);
  if (caja == QLatin1String("sc8")) return ValidarMemoria(d);
  return {};
}

// Gives "1" for an amount and an empty string for none: "1.500,00" gives "1", while "0,00" and an
// empty text give an empty string.
QString BanderaImporte(const QString& importe) {
  return importe.isEmpty() || importe == QLatin1String("0,00") ? QString() : QStringLiteral("1");
}

namespace {

// The list has one flag per activity, counted from 0, while the message numbers them from 1: a
// false flag at index 2 is reported as activity 3. CalcularResumenActividades replaces the flags
// only when its calculation succeeds.
void ReglaActividades(const DatosValidacion& d, QList<FilaError>& out) {
  for (int i = 0; i < d.actividadesConGasto.size(); ++i)
    if (!d.actividadesConGasto.at(i))
      out << FilaError{QStringLiteral("Com a mínim ha de consignar per l'activitat ") + QString::number(i + 1) +
                           QStringLiteral(" una despesa dins dels diferents desglossaments de les despeses del "
                                          "sol·licitant i/o participant"),
                       QStringLiteral("gridResumActivitats")};
}

void ReglaEmpresas(const DatosValidacion& d, QList<FilaError>& out) {
  const QString lista = QStringLiteral("empresaspp");
  const int filas = int(d.Rejilla(lista).size());
  for (int r = 1; r < filas; ++r) {
    // The row labelled kNovaEmpresa is judged only by unsaved data: it gives an error when it is
    // the current row and the company was modified. Its state in column 2 is not looked at.
    if (d.Celda(lista, 0, r) == kNovaEmpresa) {
      if (r == d.filaEmpresaActual && d.empresaModificada)
        out << FilaError{QStringLiteral("Ha emplenat dades d'una nova empresa que no han estat guardades. Revise "
                                        "aquestes dades."),
                         lista};
    } else if (d.Celda(lista, 2, r) == QLatin1String("No validada")) {
      out << FilaError{QStringLiteral("No s'ha validat l'entitat participant número \"") + QString::number(r) + u'"',
                       lista};
    }
  }
}

void ReglaFechasActividades(const DatosValidacion& d, QList<FilaError>& out) {
  const QString ini = d.Campo(QStringLiteral("dginiral"));
  const QString fin = d.Campo(QStringLiteral("dgfinral"));
  const QString act = QStringLiteral("act");
  // Without both project dates there is no range to compare with, and a blank first row means
  // there are no activities. Either way the rule ends without an error.
  if (ini.isEmpty() || fin.isEmpty() || d.Celda(act, 0, 1).isEmpty()) return;
  const std::optional<QDate> dIni = Fecha(ini), dFin = Fecha(fin);
  if (!dIni) out << NoLegible(ini, QStringLiteral("de la data d'inici del projecte"), QStringLiteral("dginiral"));
  if (!dFin) out << NoLegible(fin, QStringLiteral("de la data d'acabament del projecte"), QStringLiteral("dgfinral"));
  // Both project dates are tried before leaving, so two unreadable dates give two errors in the
  // same run.
  if (!dIni || !dFin) return;
  const int filas = int(d.Rejilla(act).size());
  for (int r = 1; r < filas; ++r) {
    const QString num = d.Celda(act, 0, r);
    const QString tIni = d.Celda(act, 2, r), tFin = d.Celda(act, 3, r);
    // An empty date is the row editor's to ask for; it has nothing to compare.
    if (!tIni.isEmpty()) {
      // The limits are inclusive: an activity that starts on the project's first day passes. An
      // unreadable date is reported with its grid row, and the end date of the same row is still
      // checked.
      if (const std::optional<QDate> a = Fecha(tIni); !a)
        out << NoLegible(tIni, QStringLiteral("de la data d'inici de l'activitat ") + num, act, r);
      else if (*a < *dIni)
        out << FilaError{QStringLiteral("La data d'inici de l'activitat ") + num +
                             QStringLiteral(" no pot ser anterior a la data d'inici del projecte"),
                         QStringLiteral("BitBtn1")};
    }
    if (!tFin.isEmpty()) {
      if (const std::optional<QDate> b = Fecha(tFin); !b)
        out << NoLegible(tFin, QStringLiteral("de la data d'acabament de l'activitat ") + num, act, r);
      else if (*b > *dFin)
        out << FilaError{QStringLiteral("La data d'acabament de l'activitat ") + num +
                             QStringLiteral(" no pot ser posterior a la data d'acabament del projecte."),
                         QStringLiteral("BitBtn1")};
    }
  }
}

// Ticking a declaration obliges the user to fill in its sheet. Three of the boxes lead to a grid
// that needs a first row, and sol4_2 leads to a group of check boxes.
void ReglaDeclaraciones(const DatosValidacion& d, QList<FilaError>& out) {
  // Ties a check box to the grid it makes compulsory and to the title quoted in the message. The
  // grid is also the target of the error. The titles contain non-ASCII letters, so they are read
  // with fromUtf8.
  struct Declaracion {
    const char* casilla;
    const char* rejilla;
    const char* quadre;
  };
  static constexpr Declaracion kDeclaraciones[] = {
      {"sol2", "mem2_5", "Full adjunt de la declaració de les ajudes rebudes/sol·licitades per a les mateixes despeses"},
      {"sol4", "mem2_6", "Full adjunt de la declaració de les ajudes rebudes/sol·licitades en concepte de minimis"},
      {"sol4_1", "mem2_7",
       "Full adjunt de la declaració de les ajudes rebudes/sol·licitades en concepte de minimis en el sector "
       "pesquer"},
  };
  for (const Declaracion& k : kDeclaraciones) {
    const QString g = QString::fromLatin1(k.rejilla);
    // A grid with fewer than two rows has no data row to test and is skipped; the error needs an
    // existing first data row with column 1 blank.
    if (d.Marcada(QString::fromLatin1(k.casilla)) && d.Rejilla(g).size() >= 2 && d.Celda(g, 1, 1).isEmpty())
      out << FilaError{QStringLiteral("Ha d'introduir almenys un ajut rebut/sol·licitat dins del quadre \"") +
                           QString::fromUtf8(k.quadre) + u'"',
                       g};
  }
  if (d.Marcada(QStringLiteral("sol4_2"))) {
    bool alguna = false;
    // Looks through mesura1 to mesura10 and stops at the first one ticked, since one is enough.
    for (int m = 1; m <= 10 && !alguna; ++m) alguna = d.Marcada(QStringLiteral("mesura") + QString::number(m));
    if (!alguna)
      out << FilaError{QStringLiteral("Ha d'introduir almenys un mitjà adoptat dins del \"Full adjunt de la declaració "
                                      "dels mitjans adoptats  per prevenir i detectar casos d'assetjament sexual i "
                                      "d'assetjament per raó de sexe en el cas de disposar d'una plantilla igual o "
                                      "superior a 25 treballadors\""),
                       QStringLiteral("mesura1")};
  }
}

// Tells whether a data row has exactly this name in column 0. Case and spaces count, so the name
// must be written the same in both grids.
bool TieneFilaCon(const DatosValidacion& d, const QString& rejilla, const QString& nombre) {
  const int filas = int(d.Rejilla(rejilla).size());
  for (int r = 1; r < filas; ++r)
    if (d.Celda(rejilla, 0, r) == nombre) return true;
  return false;
}

void ReglaPersonal(const DatosValidacion& d, QList<FilaError>& out) {
  const QString per = QStringLiteral("per");
  if (d.Celda(per, 0, 1).isEmpty()) return;
  const int filas = int(d.Rejilla(per).size());
  for (int r = 1; r < filas; ++r) {
    const QString nombre = d.Celda(per, 0, r);
    // Adds an error when the given column of the current person is blank. It captures r by
    // reference, so it is created anew inside the loop and the error carries that person's row.
    auto vacia = [&](int col, const char* camp) {
      if (d.Celda(per, col, r).isEmpty())
        out << FilaError{QStringLiteral("El camp \"") + QString::fromUtf8(camp) +
                             QStringLiteral("\" de les dades addicionals de la persona \"") + nombre +
                             QStringLiteral("\" no pot estar buit."),
                         per, r};
    };
    vacia(2, "nova contractació");
    vacia(3, "total d'hores anuals");
    vacia(4, "breu curriculum vitae");
    // One line in either breakdown is enough, dpc or dpcp. The error appears only when the person
    // is in neither of them.
    if (!TieneFilaCon(d, QStringLiteral("dpc"), nombre) && !TieneFilaCon(d, QStringLiteral("dpcp"), nombre))
      out << FilaError{QStringLiteral("Ha d'introduir almenys un desglossament per al personal intern ") + nombre +
                           u'.',
                       QStringLiteral("dpc")};
  }
}

// Every line of the breakdown needs a filled-in role for the same person and activity.
// ReglasSolicitud runs it once for each pair of breakdown and role grids, and tipo only changes
// the wording.
void ReglaRoles(const DatosValidacion& d, const QString& desglose, const QString& roles, const char* tipo,
                QList<FilaError>& out) {
  if (d.Celda(desglose, 0, 1).isEmpty()) return;
  const QString per = QStringLiteral("per");
  const int filas = int(d.Rejilla(desglose).size());
  const int filasRoles = int(d.Rejilla(roles).size());
  const int filasPer = int(d.Rejilla(per).size());
  for (int r = 1; r < filas; ++r) {
    const QString persona = d.Celda(desglose, 0, r);
    const QString actividad = d.Celda(desglose, 3, r);
    // The role grid holds the activity in column 0, the person in column 1 and the role in column
    // 2. All three must fit: a matching row with a blank role does not count.
    bool conRol = false;
    for (int k = 1; k < filasRoles && !conRol; ++k)
      conRol = d.Celda(roles, 1, k) == persona && d.Celda(roles, 0, k) == actividad &&
               !d.Celda(roles, 2, k).isEmpty();
    if (conRol) continue;
    int fila = qMax(1, filasPer);
    // The error goes to the per grid, not to the breakdown where the gap was found, so the person
    // is looked up there. The first row with the name is used.
    for (int k = 1; k < filasPer; ++k)
      if (d.Celda(per, 0, k) == persona) {
        fila = k;
        break;
      }
    out << FilaError{QStringLiteral("Ha d'introduir el rol en l'activitat ") + actividad +
                         QStringLiteral(" de les despesses de ") + QString::fromUtf8(tipo) +
                         QStringLiteral(" per a les dades addicionals de la persona ") + persona + u'.',
                     per, fila};
  }
}

void ReglaArchivoMemoria(const DatosValidacion& d, QList<FilaError>& out) {
  const QString ruta = d.Campo(QStringLiteral("ruta"));
  if (ruta.isEmpty()) return;
  // Only the last part of the path is looked up, because the file is expected in the application's
  // folder: "C:\docs\memoria.pdf" is searched as "memoria.pdf". Backslashes are changed first so
  // that a single separator has to be split.
  QString nombre = ruta;
  nombre.replace(u'\\', u'/');
  nombre = nombre.section(u'/', -1);
  // If the snapshot carries no lookup function, the file counts as not found. The test also avoids
  // calling an empty std::function, which would throw.
  if (d.existeEnCarpeta && d.existeEnCarpeta(nombre)) return;
  out << FilaError{QStringLiteral("El arxiu ") + ruta + QStringLiteral(" no es troba al directori de treball."),
                   QStringLiteral("ruta")};
}

}  // namespace

// Runs the rules that do not belong to a single box. They share one output list, so the order of
// the calls is the order in which the errors are shown.
QList<FilaError> ReglasSolicitud(const DatosValidacion& d) {
  QList<FilaError> out;
  ReglaActividades(d, out);
  ReglaEmpresas(d, out);
  if (d.Marcada(QStringLiteral("prop1")) && d.Celda(QStringLiteral("ppp"), 0, 1).isEmpty())
    out << FilaError{QStringLiteral("Ha d'introduir almenys les dades corresponents al desenvolupament d'un prototipus "
                                    "o planta pilot"),
                     QStringLiteral("prop1")};
  ReglaFechasActividades(d, out);
  ReglaDeclaraciones(d, out);
  ReglaPersonal(d, out);
  ReglaRoles(d, QStringLiteral("dpc"), QStringLiteral("rolActivitat"), "personal propi", out);
  ReglaRoles(d, QStringLiteral("dpcp"), QStringLiteral("rolActivitatGes"), "personal de gestió", out);
  ReglaArchivoMemoria(d, out);
  return out;
}

}  // namespace zek

// ---------------------------------------------------------------------------------------
// The form's side

namespace {

// Copies the form by component name: texts of edits and memos, names of ticked boxes, and whole
// grids. A control of another type is not copied, so a rule that needs one must have it added
// here.
zek::DatosValidacion Instantanea(const TFZEK& f) {
  zek::DatosValidacion d;
  for (QObject* o : const_cast<TFZEK&>(f).Componentes().Lista()) {
    const QString n = o->objectName();
    if (auto* e = qobject_cast<TPBEditEx*>(o))
      d.campos.insert(n, e->text());
    else if (auto* m = qobject_cast<TMemoEx*>(o))
      d.campos.insert(n, m->toPlainText());
    else if (auto* k = qobject_cast<TCheckBoxEx*>(o)) {
      // Only ticked boxes are stored, so an unticked one leaves no trace in the set.
      if (k->isChecked()) d.marcadas.insert(n);
    } else if (auto* g = qobject_cast<TStringAlignGrid*>(o)) {
      QVector<QStringList> filas;
      // The title row is copied too, which keeps row numbers equal to those of the real grid. A
      // row reported by a rule can therefore be passed on without adjustment.
      for (int r = 0; r < g->RowCount(); ++r) {
        QStringList celdas;
        for (int c = 0; c < g->ColCount(); ++c) celdas << g->Cells(c, r);
        filas << celdas;
      }
      d.rejillas.insert(n, filas);
    }
  }
  d.actividadesConGasto = f.ActividadesConGasto;
  if (TStringAlignGrid* lista = f.Rejilla(QStringLiteral("empresaspp"))) d.filaEmpresaActual = lista->Row();
  d.empresaModificada = f.EmpresaModificada;
  const QString carpeta = RutaCarpetaSolicitud(f.NombreDocumento());
  // The same file the memory's buttons and the check on opening look for.
  d.existeEnCarpeta = [carpeta](const QString& nombre) {
    const QString ruta = zek::memoria::RutaAdjunto(carpeta, nombre);
    return !ruta.isEmpty() && QFileInfo(ruta).isFile();
  };
  return d;
}

}  // namespace

// Looks first among the registered components, then among the child widgets with that name. The
// second search leaves out the frame and everything inside it, so a control of the same name there
// is not taken for the form's own.
QWidget* TFZEK::ControlDeError(const QString& nombre) const {
  if (auto* w = qobject_cast<QWidget*>(BuscarComponente(nombre))) return w;
  for (QWidget* c : findChildren<QWidget*>(nombre))
    if (!frame_ || (c != frame_ && !frame_->isAncestorOf(c))) return c;
  return nullptr;
}

// Does nothing when there is no error list. A target that is not found is passed as a null
// control, and its message is still added.
void TFZEK::AgregarErrores(const QList<zek::FilaError>& filas) {
  IListaErrores* lista = ListaErrores();
  if (!lista) return;
  for (const zek::FilaError& e : filas) lista->AgregarError(NombreDocumento(), e.mensaje, ControlDeError(e.objetivo), e.fila);
}

void TFZEK::ValidarSolicitud() {
  // The copy is taken once, before anything is written. The flags and grid titles set further down
  // are therefore not seen by the rules, which all judge the same state of the form.
  zek::DatosValidacion datos = Instantanea(*this);
  for (const QString& caja : zek::CajasValidadas()) {
    // Each box gets its check of compulsory fields just before its own page rules, so the errors
    // of one page stay together in the panel.
    ComprobarObligatorios(ObtenerControlesContenedores({caja}));
    AgregarErrores(zek::ValidarPagina(caja, datos));
  }
  // The flags of the amounts are stored with the other fields.
  if (auto* c = Edit(QStringLiteral("C_700"))) c->setText(zek::BanderaImporte(datos.Campo(QStringLiteral("a1"))));
  if (auto* c = Edit(QStringLiteral("C_710"))) c->setText(zek::BanderaImporte(datos.Campo(QStringLiteral("a2"))));
  if (TStringAlignGrid* per = Rejilla(QStringLiteral("per"))) {
    // Sets the titles of columns 2 to 4, the ones ReglaPersonal requires for each person. Only row
    // 0 is written, so the data of the grid is not affected.
    per->setCells(2, 0, QStringLiteral("Nova contractació"));
    per->setCells(3, 0, QStringLiteral("Hores anuals totals"));
    per->setCells(4, 0, QStringLiteral("Breu curriculum vitae"));
  }
  // The cross-page rules come last, so their errors follow those of the separate boxes.
  AgregarErrores(zek::ReglasSolicitud(datos));
}

}  // namespace vorda
