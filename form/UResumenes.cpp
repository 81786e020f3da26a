/*
 * Computes the budget summaries as plain data: each calculation takes an Entrada of grids and
 * fields, in some cases the company annexes of the XML too, and returns the fields and grids to
 * write, touching no control. The Lecturas functions name what each calculation looks up. The
 * results feed one another: the applicant's summary writes totals such as "perstotalsol" and
 * "indtotalsol" that the financing and activity summaries read, and the participant's summary
 * makes the grid whose columns the activity summary totals. So the first two must be worked out,
 * and their fields put in place, before the others run.
 */
#include "form/UResumenes.h"

#include <QDomElement>
#include <QSet>
#include <iterator>
#include <vector>

#include "foundation/UParalelo.h"
#include "foundation/UUtilidades.h"
#include "foundation/validation/UFuncion.h"
#include "shell/document/UXmlDeterminista.h"

namespace vorda::resumenes {

namespace {

// The zero written into cells without an amount. It is also read back through Valor, so it must
// stay a text that CifraAReal accepts.
const QString kCero = QStringLiteral("0,00");

QString Fmt(double v) { return FormatearImporte(v); }
double Valor(const QString& texto) { return CifraAReal(texto); }

// A breakdown grid of one expense kind: type, activity and amount columns.
struct Fuente {
  // Name of the grid; for the participant's kinds it is also the id of the stored table in a
  // company annex. The columns that follow count from 0: "dpc" has its type in cell 2, activity in
  // 3 and amount in 6.
  const char* rejilla;
  int tipo;
  int actividad;
  int importe;
  const char* prefijo;
};

// The applicant's kinds, in the order of the summary (desper: management staff).
constexpr Fuente kSolicitante[] = {{"dpc", 2, 3, 6, "pers"}, {"dcd2", 2, 3, 5, "col"},
                                   {"dmi", 2, 3, 5, "adq"},  {"dad", 1, 2, 3, "alt"},
                                   {"ddg", 1, 2, 3, "des"},  {"dpcp", 2, 3, 6, "desper"}};
// The generic field of each applicant kind (management staff has its own spelling).
constexpr const char* kGenericoSolicitante[] = {"persgensol", "colgensol", "adqgensol",
                                                "altgensol",  "desgensol", "desgenpersol"};
// The participant's kinds, also the company tables of the project summary (ges: management).
constexpr Fuente kParticipante[] = {{"dpc2", 2, 3, 6, "pers"}, {"dcd3", 2, 3, 5, "col"},
                                    {"dmi2", 2, 3, 5, "adq"},  {"dad2", 1, 2, 3, "alt"},
                                    {"dad3", 1, 2, 3, "ges"}};
// Positions 0 to 4 of both tables share the same summary columns, so a company's kind k adds to
// the applicant's kind k; position 5 has rows from the applicant only. A kind added or moved in
// one table must be matched in the other and in the name lists that follow this order.
constexpr int kTiposApl = 6;  // pers col adq alt ges gesper

QString S(const char* a) { return QString::fromLatin1(a); }

QString Celda(const QStringList& fila, int columna) {
  // A row shorter than the grid reads as empty cells. The column must not be negative.
  return columna < fila.size() ? fila[columna] : QString();
}

// ---- Company annexes, read without creating anything in the document.

QDomElement HijoE(const QDomElement& e, const QString& nombre) { return e.firstChildElement(nombre); }

bool EsAnexoEmpresa(const QDomElement& anexo) {
  // The test is for "pag" anywhere in the id, not only at its start.
  return !TextoElemento(HijoE(anexo, QStringLiteral("id"))).contains(QLatin1String("pag"));
}

// The company annexes, in stored order (page annexes are not companies).
QList<QDomElement> AnexosEmpresa(const TXMLAnexosType& anexos) {
  // QDomElement is a handle on the node, so the list shares the annexes with the document and
  // copies none of their content.
  QList<QDomElement> r;
  for (QDomElement a = anexos.Elemento().firstChildElement(QStringLiteral("anexo")); !a.isNull();
       a = a.nextSiblingElement(QStringLiteral("anexo")))
    if (EsAnexoEmpresa(a)) r << a;
  return r;
}

template <class F>
void PorCampo(const QDomElement& anexo, F f) {
  // Asking a null element for a child gives another null element, so an annex without these parts
  // simply yields no calls.
  const QDomElement campos = HijoE(HijoE(anexo, QStringLiteral("datos_anexo")), QStringLiteral("campos"));
  for (QDomElement c = campos.firstChildElement(QStringLiteral("campo")); !c.isNull();
       c = c.nextSiblingElement(QStringLiteral("campo")))
    f(TextoElemento(HijoE(c, QStringLiteral("nombre"))), c);
}

QString ValorCampo(const QDomElement& campo) { return TextoElemento(HijoE(campo, QStringLiteral("valor"))); }

// The cells `a`, `b` and `c` of a stored row (empty when the row is shorter).
void Celdas(const QDomElement& fila, const int (&k)[3], QString (&celda)[3]) {
  // The walk stops once the highest wanted cell is read: for cells 2, 3 and 6 it ends after the
  // seventh. Cells it does not reach are not written, so celda must come in empty.
  const int ultima = qMax(k[0], qMax(k[1], k[2]));
  static const QString kColumna = QStringLiteral("columna");
  // Only `columna` elements are cells (plain sibling steps: this walk is the hot one).
  int i = 0;
  for (QDomNode c = fila.firstChild(); !c.isNull() && i <= ultima; c = c.nextSibling()) {
    if (!c.isElement() || c.nodeName() != kColumna) continue;
    for (int j = 0; j < 3; ++j)
      if (k[j] == i) celda[j] = TextoElemento(c.toElement());
    ++i;
  }
}

// Every stored row of a company table of the kinds that belongs to its grid (the last
// stored row lies past the grid's end), in stored order: f(kind index, type, activity,
// amount cell).
template <class F>
void PorFilaEmpresa(const QDomElement& anexo, F f) {
  const QDomElement tablas = HijoE(HijoE(anexo, QStringLiteral("datos_anexo")), QStringLiteral("tablas"));
  for (QDomElement t = tablas.firstChildElement(QStringLiteral("tabla")); !t.isNull();
       t = t.nextSiblingElement(QStringLiteral("tabla"))) {
    const QString id = TextoElemento(HijoE(t, QStringLiteral("id")));
    // Stays -1 for a table that is not one of the five breakdown grids, which is then skipped.
    int tipo = -1;
    for (int k = 0; k < int(std::size(kParticipante)); ++k)
      if (id == QLatin1String(kParticipante[k].rejilla)) tipo = k;
    if (tipo < 0) continue;
    const Fuente& fu = kParticipante[tipo];
    const int columnas[3] = {fu.tipo, fu.actividad, fu.importe};
    // Each row is taken once the next one is seen: the last is never taken.
    QDomElement previa;
    for (QDomElement e = HijoE(t, QStringLiteral("filas")).firstChildElement(QStringLiteral("fila"));
         !e.isNull(); e = e.nextSiblingElement(QStringLiteral("fila"))) {
      // With stored rows A, B and C, A is handed over on reaching B and B on reaching C; C is
      // dropped. A table with a single stored row gives nothing.
      if (!previa.isNull()) {
        QString celda[3];
        Celdas(previa, columnas, celda);
        f(tipo, celda[0], celda[1], celda[2]);
      }
      previa = e;
    }
  }
}

// One breakdown row that names an activity: its kind, type and amount text.
struct Linea {
  // Also the index into the suma arrays of the calculations, so it must be below their size.
  int tipo;  // index of the kind
  QString clase;
  // Kept as text and converted only when it is added up.
  QString importe;
};
using Lineas = QVector<Linea>;

}  // namespace

// ---------------------------------------------------------------------------------------

const Tabla* Entrada::Rejilla(const QString& nombre) const {
  // The pointer leads into this Entrada's own map, so it must not be kept after the Entrada is
  // gone or its grids change. Null means the grid was not supplied, which the calculations take as
  // no rows.
  const auto it = rejillas.constFind(nombre);
  return it == rejillas.constEnd() ? nullptr : &it.value();
}

QString Salida::Campo(const QString& nombre) const {
  // Searched from the end, so when a name was written twice the later value counts.
  for (qsizetype i = campos.size() - 1; i >= 0; --i)
    if (campos[i].first == nombre) return campos[i].second;
  return {};
}

const QVector<QStringList>* Salida::Rejilla(const QString& nombre) const {
  // From the end for the same reason as in Campo; the pointer belongs to this Salida and goes with
  // it.
  for (qsizetype i = rejillas.size() - 1; i >= 0; --i)
    if (rejillas[i].first == nombre) return &rejillas[i].second;
  return nullptr;
}

// Must keep step with CalcularResumenSolicitante: the six breakdown grids and the audit amount are
// all it looks up.
Lecturas LecturasSolicitante() {
  Lecturas l;
  for (const Fuente& f : kSolicitante) l.rejillas << S(f.rejilla);
  l.campos << QStringLiteral("Imp8");
  return l;
}

// The activities grid is not listed because CalcularResumenParticipante receives it as a separate
// argument.
Lecturas LecturasParticipante() {
  Lecturas l;
  for (const Fuente& f : kParticipante) l.rejillas << S(f.rejilla);
  l.campos << QStringLiteral("Imp7") << QStringLiteral("Imp8");
  return l;
}

Lecturas LecturasFinanciacion() {
  Lecturas l;
  // After the applicant's name come the nine totals that CalcularResumenSolicitante writes, in the
  // order of the columns of "dsp".
  l.campos = QStringList{QStringLiteral("solemp"),        QStringLiteral("perstotalsol"),
                         QStringLiteral("coltotalsol"),   QStringLiteral("adqtotalsol"),
                         QStringLiteral("alttotalsol"),   QStringLiteral("destotalsol"),
                         QStringLiteral("despertotalsol"), QStringLiteral("indtotalsol"),
                         QStringLiteral("audtotalsol"),   QStringLiteral("totcostsub")};
  return l;
}

// The participant's grid "gridResActPar" is missing from this list because it reaches
// CalcularResumenActividades as an argument.
Lecturas LecturasActividades() {
  Lecturas l;
  l.rejillas << QStringLiteral("act");
  for (const Fuente& f : kSolicitante) l.rejillas << S(f.rejilla);
  l.campos = QStringList{QStringLiteral("Imp7"), QStringLiteral("Imp8"), QStringLiteral("indrecercasol"),
                         QStringLiteral("inddesensol"), QStringLiteral("indtotalsol")};
  return l;
}

PorTipo SumarPorTipo(const Tabla* g, int columnaTipo, int columnaImporte) {
  // A grid without the columns sums nothing: all three are zero, the total too (it was
  // left as it stood, so an old figure outlived the grid it came from).
  if (!g || columnaTipo < 0 || columnaImporte < 0 || columnaTipo >= g->columnas ||
      columnaImporte >= g->columnas)
    return {kCero, kCero, kCero};
  // Rows of another type, or of none, count in neither sum nor in the total: R 100, D 50 and an
  // untyped 30 give 100, 50 and 150.
  double r = 0, d = 0;
  for (const QStringList& fila : g->filas) {
    const QString tipo = Celda(fila, columnaTipo);
    if (tipo == QLatin1String("R"))
      r += Valor(Celda(fila, columnaImporte));
    else if (tipo == QLatin1String("D"))
      d += Valor(Celda(fila, columnaImporte));
  }
  return {Fmt(r), Fmt(d), Fmt(r + d)};
}

QString TotalColumna(const QVector<QStringList>& filas, int columna) {
  double total = 0;
  for (const QStringList& f : filas) {
    const QString c = Celda(f, columna);
    // Empty cells are skipped and not converted, so columns left blank on purpose, such as column
    // 7 of the activity grids, come to zero.
    if (!c.isEmpty()) total += Valor(c);
  }
  return Fmt(total);
}

// ---------------------------------------------------------------------------------------

namespace {

// One kind's fields: prefix + "recerca" / "desen" + suffix, the generic field when it
// has one, prefix + "total" + suffix.
void EscribirTipo(Salida& s, const QString& prefijo, const QString& sufijo, const PorTipo& t,
                  const QString& generico = QString(), const QString& textoGenerico = kCero) {
  // The names are built from the parts: "pers" with "sol" gives "persrecercasol", "persdesensol"
  // and "perstotalsol". With no suffix, as for the participant, they are "persrecerca" and so on.
  s.Escribir(prefijo + QStringLiteral("recerca") + sufijo, t.recerca);
  s.Escribir(prefijo + QStringLiteral("desen") + sufijo, t.desarrollo);
  if (!generico.isEmpty()) s.Escribir(generico, textoGenerico);
  s.Escribir(prefijo + QStringLiteral("total") + sufijo, t.total);
}

// The column totals of a summary: research, development, generic and their sum.
void EscribirTotales(Salida& s, const char* const (&nombres)[4], double sr, double sd, double sg) {
  s.Escribir(S(nombres[0]), Fmt(sr));
  s.Escribir(S(nombres[1]), Fmt(sd));
  s.Escribir(S(nombres[2]), Fmt(sg));
  // With 100 of research, 50 of development and 20 generic, the last field gets 170.
  s.Escribir(S(nombres[3]), Fmt(sr + sd + sg));
}

}  // namespace

// One pass over the six kinds, then the indirect and audit lines, then the column totals. The
// three running sums are research, development and generic.
Salida CalcularResumenSolicitante(const Entrada& form) {
  static const QString kSol = QStringLiteral("sol");
  Salida s;
  double sr = 0, sd = 0, sg = 0;
  for (int k = 0; k < kTiposApl; ++k) {
    const Fuente& f = kSolicitante[k];
    const PorTipo t = SumarPorTipo(form.Rejilla(S(f.rejilla)), f.tipo, f.importe);
    EscribirTipo(s, S(f.prefijo), kSol, t, S(kGenericoSolicitante[k]));
    // Adds the amounts as formatted, not the unrounded sums, so the totals agree with the figures
    // shown above them.
    sr += Valor(t.recerca);
    sd += Valor(t.desarrollo);
  }
  // Indirect costs are not budgeted on this call.
  EscribirTipo(s, QStringLiteral("ind"), kSol, {kCero, kCero, Fmt(Valor(kCero) + Valor(kCero))},
               QStringLiteral("indgensol"));
  sr += Valor(kCero);
  sd += Valor(kCero);
  // The audit goes out as the text that came in, to the generic field and to the total, and counts
  // in the generic column only.
  const QString auditoria = form.Campo(QStringLiteral("Imp8"));
  EscribirTipo(s, QStringLiteral("aud"), kSol, {kCero, kCero, auditoria}, QStringLiteral("audgensol"), auditoria);
  sg += Valor(auditoria);
  EscribirTotales(s, {"a1", "a2", "a3", "totcostsub"}, sr, sd, sg);
  return s;
}

// Same course as the applicant's summary, with the five participant kinds, names without suffix
// and dissemination as one more generic line. It then adds a grid with the amounts per activity.
// act may be null or empty; the grid then has at most its row "0".
Salida CalcularResumenParticipante(const Entrada& marco, const Tabla* act) {
  Salida s;
  double sr = 0, sd = 0, sg = 0;
  for (const Fuente& f : kParticipante) {
    const PorTipo t = SumarPorTipo(marco.Rejilla(S(f.rejilla)), f.tipo, f.importe);
    EscribirTipo(s, S(f.prefijo), QString(), t);
    sr += Valor(t.recerca);
    sd += Valor(t.desarrollo);
  }
  const QString indirectos = Fmt(Valor(kCero) + Valor(kCero));
  EscribirTipo(s, QStringLiteral("ind"), QString(), {kCero, kCero, indirectos});
  sr += Valor(kCero);
  sd += Valor(kCero);
  const QString difusion = marco.Campo(QStringLiteral("Imp7"));
  EscribirTipo(s, QStringLiteral("viat"), QString(), {kCero, kCero, difusion}, QStringLiteral("viatgen"), difusion);
  sg += Valor(difusion);
  const QString auditoria = marco.Campo(QStringLiteral("Imp8"));
  EscribirTipo(s, QStringLiteral("aud"), QString(), {kCero, kCero, auditoria}, QStringLiteral("audgen"), auditoria);
  sg += Valor(auditoria);
  EscribirTotales(s, {"ea1", "ea2", "ea3", "ea5"}, sr, sd, sg);

  QVector<QStringList> filas;
  // Row "0" holds indirect and audit amounts, which belong to no activity, and goes before the
  // numbered rows.
  if (Valor(indirectos) + sg > 0)
    filas << QStringList{QStringLiteral("0"), kCero, kCero, kCero, kCero, indirectos, auditoria,
                         Fmt(Valor(indirectos) + Valor(auditoria)), QString()};
  if (act && !act->filas.isEmpty()) {
    // The frame's rows by activity number, each kind's in grid order; every type counts.
    QHash<QString, Lineas> porActividad;
    for (int k = 0; k < int(std::size(kParticipante)); ++k) {
      const Fuente& f = kParticipante[k];
      const Tabla* g = marco.Rejilla(S(f.rejilla));
      if (!g) continue;
      // The type is left empty since this grid does not separate research from development. Rows
      // are grouped by activity number once, so the loop below need not search the grids for each
      // activity.
      for (const QStringList& fila : g->filas)
        porActividad[Celda(fila, f.actividad)].append({k, QString(), Celda(fila, f.importe)});
    }
    for (const QStringList& a : act->filas) {
      const QString n = Celda(a, 0);
      // Rows of act without a number are passed over. A numbered activity with no expenses still
      // gets its row, all in zeros.
      if (n.isEmpty()) continue;
      double suma[std::size(kParticipante)] = {};
      for (const Linea& l : porActividad.value(n)) suma[l.tipo] += Valor(l.importe);
      filas << QStringList{n,    Fmt(suma[0]), Fmt(suma[1]), Fmt(suma[2]), Fmt(suma[3]), kCero, kCero,
                           Fmt(suma[0] + suma[1] + suma[2] + suma[3] + suma[4]), QString()};
    }
  }
  s.rejillas.append({QStringLiteral("gridResActPar"), filas});
  return s;
}

// Builds the grid "dsp", the applicant in the first row and one row for each company, and a total
// under each of its nine amount columns. The companies' figures are not recomputed: they are the
// stored fields that CalcularResumenParticipante names, such as "perstotal" and "ea5".
Salida CalcularFinanciacionParticipantes(const Entrada& form, const TXMLAnexosType& anexos) {
  // The order is that of columns 1 to 9 of the grid and of kTotales below; the three must change
  // together.
  static const char* const kTotalesSolicitante[] = {
      "perstotalsol", "coltotalsol", "adqtotalsol", "alttotalsol", "destotalsol",
      "despertotalsol", "indtotalsol", "audtotalsol", "totcostsub"};
  // Campos of a company and their columns.
  static const QHash<QString, int> kColumnas = {
      {QStringLiteral("perstotal"), 1}, {QStringLiteral("coltotal"), 2}, {QStringLiteral("adqtotal"), 3},
      {QStringLiteral("alttotal"), 4},  {QStringLiteral("gestotal"), 5}, {QStringLiteral("indtotal"), 7},
      {QStringLiteral("audtotal"), 8},  {QStringLiteral("ea5"), 9}};
  constexpr int kColumnasDsp = 10;
  constexpr int kLargoNombre = 43;

  QVector<QStringList> filas;
  // The name is cut to 43 characters, as the companies' names are below.
  QStringList solicitante{form.Campo(QStringLiteral("solemp")).left(kLargoNombre)};
  for (const char* c : kTotalesSolicitante) solicitante << form.Campo(S(c));
  solicitante << QString();
  filas << solicitante;
  // One row per company annex, in stored order: the rows follow the companies list,
  // which leaves the page annexes out, so they must not take a row of their own either.
  for (const QDomElement& a : AnexosEmpresa(anexos)) {
    // Eleven cells: the name, nine amounts and a last empty one, as in the applicant's row.
    QStringList fila(kColumnasDsp + 1);
    PorCampo(a, [&](const QString& nombre, const QDomElement& campo) {
      if (nombre == QLatin1String("fitxempnom")) {
        fila[0] = ValorCampo(campo).left(kLargoNombre);
      } else if (const auto it = kColumnas.constFind(nombre); it != kColumnas.constEnd()) {
        const QString v = ValorCampo(campo);
        // A field stored empty shows as zero; one not stored at all leaves its cell empty, which
        // TotalColumna skips.
        fila[it.value()] = v.isEmpty() ? kCero : v;
      }
      fila[6] = kCero;  // management staff: the applicant's only
    });
    filas << fila;
  }
  Salida s;
  s.rejillas.append({QStringLiteral("dsp"), filas});
  static const char* const kTotales[] = {"finperstotal", "fincoltotal",    "finadqtotal",
                                         "finalttotal",  "findertotal",    "finderpertotal",
                                         "finindtotal",  "finaudtotal",    "fintotal"};
  for (int c = 1; c <= 9; ++c) s.Escribir(S(kTotales[c - 1]), TotalColumna(filas, c));
  return s;
}

// Builds two activity grids, the whole project's and the applicant's alone, then their totals and
// the project budget table. The rows to write go to two places: formulario for the form and marco
// for the participant frame. Sums per kind and activity fill the grids, while pr and pd gather
// research and development per kind for the table.
ResumenActividades CalcularResumenActividades(const Entrada& form, const Tabla* gridResActPar,
                                              const TXMLAnexosType& anexos) {
  ResumenActividades r;
  QVector<QStringList> resum, sol;
  double v = Valor(form.Campo(QStringLiteral("Imp7")));
  double a = Valor(form.Campo(QStringLiteral("Imp8")));
  const double ir = Valor(form.Campo(QStringLiteral("indrecercasol")));
  const double id = Valor(form.Campo(QStringLiteral("inddesensol")));
  const double it = Valor(form.Campo(QStringLiteral("indtotalsol")));
  // Made before the companies are added to a, so it shows the applicant's audit alone. With 300
  // from the applicant and 200 from a company, this row carries 300 and the one for the project,
  // made after the loop, 500.
  if (it + a > 0)
    sol << QStringList{QStringLiteral("0"), kCero, kCero, kCero, kCero, kCero, kCero, QString(),
                       Fmt(a), Fmt(it + a), QString()};
  const QList<QDomElement> empresas = AnexosEmpresa(anexos);
  // Dissemination and audit of the whole project: the applicant's and each company's.
  for (const QDomElement& e : empresas)
    PorCampo(e, [&](const QString& nombre, const QDomElement& campo) {
      if (nombre == QLatin1String("Imp7"))
        v += Valor(ValorCampo(campo));
      else if (nombre == QLatin1String("Imp8"))
        a += Valor(ValorCampo(campo));
    });
  if (it + a > 0)
    resum << QStringList{QStringLiteral("0"), kCero, kCero, kCero, kCero, kCero, kCero, QString(),
                         Fmt(a), Fmt(it + a), QString()};
  // Kept as text because the budget table below reuses both, as fields and, read back, as amounts.
  const QString viatgentot = Fmt(v), audgentot = Fmt(a);
  r.formulario.Escribir(QStringLiteral("viatgentot"), viatgentot);
  r.formulario.Escribir(QStringLiteral("audgentot"), audgentot);

  // Research and development of the project per kind.
  double pr[kTiposApl] = {}, pd[kTiposApl] = {};
  const Tabla* act = form.Rejilla(QStringLiteral("act"));
  const int filasAct = act ? int(act->filas.size()) : 0;
  // A grid with one row and no number in it is an empty grid. When there is no activity,
  // actividadesConGasto stays an empty list, so its length must be checked before indexing.
  const bool hayActividad = filasAct > 1 || (filasAct == 1 && !act->Celda(0, 0).isEmpty());
  if (hayActividad) {
    // One flag for each row of act, at the same index, including rows without a number, whose flag
    // stays false.
    r.actividadesConGasto = QList<bool>(filasAct, false);
    QSet<QString> numeros;
    // Breakdown rows whose activity is not in this set are left out of all the sums below.
    for (const QStringList& f : act->filas)
      if (!Celda(f, 0).isEmpty()) numeros.insert(Celda(f, 0));
    // The breakdown rows of each activity, in the order the sums take them: the
    // applicant's kind by kind, then each company's tables as stored.
    QHash<QString, Lineas> aplicante, empresa;
    for (int k = 0; k < kTiposApl; ++k) {
      const Fuente& f = kSolicitante[k];
      const Tabla* g = form.Rejilla(S(f.rejilla));
      if (!g) continue;
      for (const QStringList& fila : g->filas) {
        const QString n = Celda(fila, f.actividad);
        if (numeros.contains(n)) aplicante[n].append({k, Celda(fila, f.tipo), Celda(fila, f.importe)});
      }
    }
    // The companies' tables are read side by side (reads only), each into its own list,
    // and then taken in stored order, so the sums add in the same order as ever.
    struct LineaEmpresa {
      QString actividad;
      Linea linea;
    };
    // Sized before the parallel run, one list per company, so each task writes only its own slot
    // and nothing is moved while others work.
    std::vector<std::vector<LineaEmpresa>> lineasEmpresa(size_t(empresas.size()));
    const QSet<QString>& buscadas = numeros;
    EnParalelo(int(empresas.size()), [&](int i) {
      std::vector<LineaEmpresa>& propias = lineasEmpresa[size_t(i)];
      PorFilaEmpresa(empresas[i], [&](int k, const QString& clase, const QString& n, const QString& importe) {
        if (buscadas.contains(n)) propias.push_back({n, {k, clase, importe}});
      });
    });
    // Run after all tasks are done. Sums of doubles can differ in the last digits with the order
    // of adding, which is why the lists are joined by company and not as they finish.
    for (const std::vector<LineaEmpresa>& propias : lineasEmpresa)
      for (const LineaEmpresa& l : propias) empresa[l.actividad].append(l.linea);
    for (int i = 0; i < filasAct; ++i) {
      const QString n = act->Celda(i, 0);
      if (n.isEmpty()) continue;
      double suma[kTiposApl] = {};
      auto contar = [&](const Lineas& lineas) {
        for (const Linea& l : lineas) {
          // Set for any breakdown row that names the activity, even one whose amount is zero.
          r.actividadesConGasto[i] = true;
          const double importe = Valor(l.importe);
          suma[l.tipo] += importe;
          // An amount with another type, or none, stays in the activity's row but enters neither
          // pr nor pd, so the grids can add up to more than the research and development of the
          // table.
          if (l.clase == QLatin1String("R"))
            pr[l.tipo] += importe;
          else if (l.clase == QLatin1String("D"))
            pd[l.tipo] += importe;
        }
      };
      // Reads suma at the moment of the call, so the same function gives the applicant's row first
      // and the project's row later.
      auto fila = [&] {
        return QStringList{n,
                           Fmt(suma[0]),
                           Fmt(suma[1]),
                           Fmt(suma[2]),
                           Fmt(suma[3]),
                           Fmt(suma[4]),
                           Fmt(suma[5]),
                           QString(),
                           kCero,
                           Fmt(suma[0] + suma[1] + suma[2] + suma[3] + suma[4] + suma[5]),
                           QString()};
      };
      // The order matters: the applicant's rows are counted, its row is taken, and only then do
      // the companies add to the same sums. With 100 from the applicant and 40 from a company, sol
      // shows 100 and resum 140.
      contar(aplicante.value(n));
      sol << fila();
      contar(empresa.value(n));
      resum << fila();
    }
  }
  r.formulario.rejillas.append({QStringLiteral("gridResumActivitats"), resum});
  r.formulario.rejillas.append({QStringLiteral("gridResActSol"), sol});

  // Totals under the grids.
  static const char* const kResum[] = {"total_ppc", "total_ce",  "total_ae",  "total_ad",
                                       "total_dg",  "total_dgper", "total_ind", "total_da",
                                       "total_resumActivitats"};
  static const char* const kSol[] = {"total_ppcs", "total_ces",  "total_aes", "total_ads",
                                     "total_dgs",  "total_dgpers", "total_inds", "total_das",
                                     "total_resActSol"};
  static const char* const kPar[] = {"total_ppcp", "total_cep", "total_aep",      "total_adp",
                                     "total_indp", "total_aud", "total_resActPar"};
  // Name c - 1 belongs to column c; column 0 is the activity number and has no total.
  for (int c = 1; c <= 9; ++c) r.formulario.Escribir(S(kResum[c - 1]), TotalColumna(resum, c));
  for (int c = 1; c <= 9; ++c) r.formulario.Escribir(S(kSol[c - 1]), TotalColumna(sol, c));
  // Without the participant's grid the seven totals are still written, as zeros, so no earlier
  // figures stay in the frame.
  const QVector<QStringList> par = gridResActPar ? gridResActPar->filas : QVector<QStringList>();
  for (int c = 1; c <= 7; ++c) r.marco.Escribir(S(kPar[c - 1]), TotalColumna(par, c));

  // The project budget table.
  const double R = pr[0] + pr[1] + pr[2] + pr[3] + pr[4] + pr[5];
  const double D = pd[0] + pd[1] + pd[2] + pd[3] + pd[4] + pd[5];
  Salida& s = r.formulario;
  static const char* const kRecerca[] = {"persrecercatot", "colrecercatot", "adqecercatot",
                                         "altrecercatot",  "desrecercatot", "desperrecercatot"};
  static const char* const kDesen[] = {"persdesentot", "coldesentot", "adqdesentot",
                                       "altdesentot",  "desdesentot", "desperdesentot"};
  static const char* const kTotal[] = {"perstot", "coltot", "adqtot", "alttot", "destot", "despertot"};
  // The three name lists follow the order of kSolicitante, which is the index of pr and pd. The
  // spellings are the names of the fields to write and must be kept as they are.
  for (int k = 0; k < kTiposApl; ++k) s.Escribir(S(kRecerca[k]), Fmt(pr[k]));
  s.Escribir(QStringLiteral("indrecercatot"), Fmt(ir));
  s.Escribir(QStringLiteral("viatrecercatot"), kCero);
  s.Escribir(QStringLiteral("audrecercatot"), kCero);
  s.Escribir(QStringLiteral("recercatot"), Fmt(R + ir));
  for (int k = 0; k < kTiposApl; ++k) s.Escribir(S(kDesen[k]), Fmt(pd[k]));
  s.Escribir(QStringLiteral("inddesentot"), Fmt(id));
  s.Escribir(QStringLiteral("viatdesentot"), kCero);
  s.Escribir(QStringLiteral("auddesentot"), kCero);
  s.Escribir(QStringLiteral("desentot"), Fmt(D + id));
  for (const char* g : {"persgentot", "colgentot", "adqgentot", "altgentot", "desgentot", "indgentot"})
    s.Escribir(S(g), kCero);
  // The generic column has amounts only for dissemination and audit, so its total is these two.
  s.Escribir(QStringLiteral("gentot"), Fmt(Valor(viatgentot) + Valor(audgentot)));
  for (int k = 0; k < kTiposApl; ++k) s.Escribir(S(kTotal[k]), Fmt(pr[k] + pd[k]));
  s.Escribir(QStringLiteral("indtot"), kCero);
  s.Escribir(QStringLiteral("viattot"), viatgentot);
  s.Escribir(QStringLiteral("audtot"), audgentot);
  s.Escribir(QStringLiteral("totaltot"), Fmt(Valor(kCero) + R + D + Valor(audgentot)));
  return r;
}

double SumarParticipacionCapital(const Tabla* capital) {
  if (!capital) return 0;
  QStringList porcentajes;
  // The percentage is cell 3; a shorter row gives an empty text, which the sum skips.
  for (const QStringList& f : capital->filas) porcentajes << Celda(f, 3);
  return zek::SumarParticipacionCapital(porcentajes);
}

QString CalcularDuracionProyecto(const QString& inicio, const QString& fin) {
  // Empty until both dates are there; the end is passed first, then the start.
  if (inicio.isEmpty() || fin.isEmpty()) return {};
  return DiferenciaAnios(fin, inicio);
}

}  // namespace vorda::resumenes

namespace vorda::zek {

// Empty texts are skipped, so an unfinished row counts as nothing. A sum that is not above zero
// returns 0 directly, without the pass through text.
double SumarParticipacionCapital(const QStringList& porcentajes) {
  double suma = 0;
  for (const QString& t : porcentajes)
    if (!t.isEmpty()) suma += CifraAReal(t);
  // Kept to 15 significant digits: 33,33 + 33,33 + 33,34 is then exactly 100.
  return suma > 0 ? CifraAReal(RealATexto(suma)) : 0;
}

}  // namespace vorda::zek
