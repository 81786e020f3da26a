// The budget arithmetic of the application form: the applicant's and the participant's
// summaries by expense kind, the participants' financing table, the activity summaries
// with the project budget table, the capital participation sum and the project's
// duration. Widget-free: it reads grids as plain row tables and companies from the
// annexes of the `solicitud` document, and returns what is to be written, so the form
// (UZEKResumenes.cpp) only copies its grids and fields in and the results out.
//
// Amounts are texts in the fixed notation ("1.234,56") read with CifraAReal and written
// with FormatearImporte. A text that is not a number throws EConversion "1001"; nothing
// has been written then, as every routine computes its whole result first.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include "shell/document/FicheroDatos.h"

namespace vorda::resumenes {

// A grid as its cells: its visible columns and its data rows (grid rows 1 ..), each the
// row's cells with the hidden key past the visible ones, as the grids hold them.
struct Tabla {
  int columnas = 0;
  QVector<QStringList> filas;
  // Cell of data row `fila` (0 = grid row 1); empty outside the row.
  QString Celda(int fila, int columna) const {
    const QStringList& f = filas[fila];
    return columna < f.size() ? f[columna] : QString();
  }
};

// What a routine reads: grids and fields by component name.
struct Entrada {
  QHash<QString, Tabla> rejillas;
  QHash<QString, QString> campos;
  const Tabla* Rejilla(const QString& nombre) const;  // null when there is no such grid
  QString Campo(const QString& nombre) const { return campos.value(nombre); }
};

// What a routine writes: fields in the order they are written, and grids whose data
// rows are all replaced (each row: visible cells, then the key).
struct Salida {
  QList<QPair<QString, QString>> campos;
  QList<QPair<QString, QVector<QStringList>>> rejillas;
  void Escribir(const QString& campo, const QString& texto) { campos.append({campo, texto}); }
  // The last text written into the field (null when none), and a grid's rows (null).
  QString Campo(const QString& nombre) const;
  const QVector<QStringList>* Rejilla(const QString& nombre) const;
};

// The grids and fields each routine reads of the form (or of the participant frame).
struct Lecturas {
  QStringList rejillas;
  QStringList campos;
};
Lecturas LecturasSolicitante();     // of the form
Lecturas LecturasParticipante();    // of the frame (plus the form's `act`)
Lecturas LecturasFinanciacion();    // of the form
Lecturas LecturasActividades();     // of the form (plus the frame's `gridResActPar`)

// Sums of a breakdown grid by research type.
struct PorTipo {
  QString recerca;
  QString desarrollo;
  QString total;
};
// Amounts of the rows typed exactly "R" and exactly "D" (any other type counts nowhere).
// Without the grid, or with a column past its last, all three are "0,00".
PorTipo SumarPorTipo(const Tabla* rejilla, int columnaTipo, int columnaImporte);

// Sum of the non-empty cells of a column over the data rows, in amount notation.
QString TotalColumna(const QVector<QStringList>& filas, int columna);

// The applicant's summary fields (`persrecercasol` .. `audtotalsol`, `a1`, `a2`, `a3`,
// `totcostsub`) from the grids dpc, dcd2, dmi, dad, ddg, dpcp and the total `Imp8`.
Salida CalcularResumenSolicitante(const Entrada& formulario);

// The participant's summary fields (`persrecerca` .. `audtotal`, `ea1` .. `ea5`) and its
// activity grid `gridResActPar`, from the frame's grids dpc2, dcd3, dmi2, dad2, dad3 and
// totals Imp7, Imp8, with one row per activity of the form's grid `act`.
Salida CalcularResumenParticipante(const Entrada& marco, const Tabla* act);

// The financing table `dsp` (the applicant's row, then one row per company annex) and its
// totals `finperstotal` .. `fintotal`.
Salida CalcularFinanciacionParticipantes(const Entrada& formulario, const TXMLAnexosType& anexos);

struct ResumenActividades {
  Salida formulario;          // gridResumActivitats, gridResActSol, their totals, the table
  Salida marco;               // the totals under the frame's gridResActPar
  QList<bool> actividadesConGasto;  // one per data row of `act`; empty without activities
};
// The activity summaries of the applicant and of the whole project (applicant and every
// company annex), their totals and the project budget table by kind.
ResumenActividades CalcularResumenActividades(const Entrada& formulario, const Tabla* gridResActPar,
                                              const TXMLAnexosType& anexos);

// The "% Participació" column (3) of a capital grid summed over its non-empty cells and
// kept to 15 significant digits, so that shares adding up to 100 give exactly 100; 0
// when the sum is not positive.
double SumarParticipacionCapital(const Tabla* capital);

// The text of `projdurada`: the years from the start date to the end date, or empty when
// either date is empty.
QString CalcularDuracionProyecto(const QString& inicio, const QString& fin);

}  // namespace vorda::resumenes

namespace vorda::zek {

// The "% Participació" cells of a capital grid's data rows summed, the empty ones
// skipped, and kept to 15 significant digits so that shares adding up to 100 give
// exactly 100; 0 when the sum is not positive. Throws EConversion "1001" for a cell that
// is not a number.
double SumarParticipacionCapital(const QStringList& porcentajes);

}  // namespace vorda::zek
