// Whole-form validation of the application: the required fields over the scroll boxes,
// the page checks and the form's rules, reported into the error panel.
//
// The rules need no window: they read a snapshot of the form (field texts, ticked boxes,
// grid cells) and return the rows the panel gets, each naming the control it leads to.
// TFZEK::ValidarSolicitud takes the snapshot, runs the required-field check of each
// scroll box with the page checks after their boxes, then the rules, and adds the rows.
//
//   zek::DatosValidacion d;
//   d.campos["solinvpre"] = "149.999,99";
//   for (const zek::FilaError& e : zek::ValidarImportes(d)) ...
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace vorda {

class TFZEK;

namespace zek {

// One row of the error panel: message, the control a double click leads to, grid row.
struct FilaError {
  QString mensaje;
  QString objetivo;
  int fila = -1;
  bool operator==(const FilaError&) const = default;
};

// What the rules read of the form.
struct DatosValidacion {
  QHash<QString, QString> campos;               // edits and memos, by name
  QSet<QString> marcadas;                       // check boxes that are ticked
  QHash<QString, QVector<QStringList>> rejillas; // every row, the header row first
  QList<bool> actividadesConGasto;              // one flag per activity
  int filaEmpresaActual = 0;                    // the current row of `empresaspp`
  bool empresaModificada = false;
  // True when the work folder holds a file of that bare name.
  std::function<bool(const QString&)> existeEnCarpeta;

  QString Campo(const QString& n) const { return campos.value(n); }
  bool Marcada(const QString& n) const { return marcadas.contains(n); }
  // The grid's rows (empty when there is no such grid) and one cell ("" when missing).
  QVector<QStringList> Rejilla(const QString& n) const { return rejillas.value(n); }
  QString Celda(const QString& rejilla, int columna, int fila) const;
};

// The scroll boxes whose required fields are checked, in this order.
const QStringList& CajasValidadas();

// The page checks run right after the required-field check of their scroll box.
QList<FilaError> ValidarImportes(const DatosValidacion& d);      // sc1
QList<FilaError> ValidarParticipantes(const DatosValidacion& d); // sc2
QList<FilaError> ValidarMemoria(const DatosValidacion& d);       // sc8
// The page check of a scroll box (none for the others).
QList<FilaError> ValidarPagina(const QString& caja, const DatosValidacion& d);

// The sum of the percentages of `GridCapital` (column 3, non-empty cells), rounded to
// fifteen significant digits. Throws the conversion error of an unreadable cell.
double SumarParticipacionCapital(const QVector<QStringList>& filasCapital);

// The rules after the pages, in order: an expense per activity, the companies, the
// prototypes, the activity dates, the declaration grids, the staff's additional data and
// roles, the memory file. A value that cannot be read gives a row of its own and the
// rules go on.
QList<FilaError> ReglasSolicitud(const DatosValidacion& d);

// The hidden flags `C_700` and `C_710`: "1" when `a1` (`a2`) holds an amount other than
// "0,00", else empty.
QString BanderaImporte(const QString& importe);

}  // namespace zek

}  // namespace vorda
