// Bookkeeping of the participant companies over the `anexos` of an application
// (FicheroDatos.h): each company is one `anexo` whose `id` is its row number in the
// companies list `empresaspp` ("1", "2", …) and whose `datos_anexo` holds the frame's
// `campos` and `tablas`; annexes whose `id` contains "pag" belong to pages of the form.
// Plain logic over the document: no window is needed to call or test it. The form's side
// (frame ↔ annex, the list grid, the questions) is in UZEKEmpresas.cpp as TFZEK members.
//
//   for (const zek::FilaEmpresa& f : zek::FilasListaEmpresas(anexos)) ...
//   TXMLAnexoType a = zek::AnexoEmpresa(anexos, 2);
#pragma once

#include <QString>
#include <QVector>

#include "shell/document/FicheroDatos.h"

namespace vorda::zek {

// Columns 0 and 1 of the last row of the list: the company not yet saved.
inline const QString kNovaEmpresa = QStringLiteral("<nova empresa>");

// True for a company's annex (its `id` does not contain "pag").
bool EsAnexoEmpresa(const TXMLAnexoType& anexo);

// One row of the companies list: `campo` "fitxemnif", "fitxempnom", and the state,
// "No validada" when `campo` "validada" is exactly "NO", else "validada". A `campo` that
// is missing leaves its cell empty.
struct FilaEmpresa {
  QString nif;
  QString nombre;
  QString estado;
  bool operator==(const FilaEmpresa&) const = default;
};
// The rows of the company annexes in annex order (no header, no "<nova empresa>" row).
QVector<FilaEmpresa> FilasListaEmpresas(const TXMLAnexosType& anexos);

// The annex of the company of row `fila` (the last one of that `id`); null when none.
TXMLAnexoType AnexoEmpresa(const TXMLAnexosType& anexos, int fila);

// Where "Desa empresa" stores the frame: the annex of `actual`'s `id` when `actual` is set
// and still in `anexos`; otherwise a new annex appended with `id` `filaNueva` (the number
// of the "<nova empresa>" row, which the new company takes), `*nueva` then true. Its
// `campos` and `tablas` are emptied, ready for the frame to write.
TXMLAnexoType DestinoEmpresa(TXMLAnexosType anexos, const TXMLAnexoType& actual, int filaNueva,
                             bool* nueva = nullptr);

// Deletes the annex of the company of row `fila`; every company annex after it moves up
// one row (`id` − 1), the annexes of pages keep theirs. False, nothing changed, when no
// company has that row.
bool EliminarAnexoEmpresa(TXMLAnexosType anexos, int fila);

// True when the company's stored grid `tabla` holds a row whose cell `columna` (the key
// cell of a grid of that many columns) is `clave`. False for an empty key.
bool AnexoTieneClave(const TXMLAnexoType& anexo, const QString& tabla, int columna, const QString& clave);

// SHA-256 of the serialised `campos` followed by the serialised `tablas` of an annex: a
// company's data before and after the frame is written into it are compared by it.
QString DigestoAnexo(const TXMLAnexoType& anexo);

}  // namespace vorda::zek
