// The exchange document "dades" of one application, built from what the form shows and
// from the companies stored in the application (UXML2012.h is the binding).
//
// The exchange layer never sees the form: the generator reads through IFuenteDatosEnvio,
// which the form implements over its controls and grids (form/UZEKEnvio.h). Amounts are
// read as the form shows them (its summaries fill the totals), so no sum is made here.
//
//   QString error;
//   QByteArray xml = dades::GenerarXMLEnvio(fuente, &error);  // error: side copy not written
#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vorda::dades {

// One data row of a grid: its cells from column 0, and the hidden key column.
struct FilaRejillaEnvio {
  QStringList celdas;
  QString clave;
};

// One stored table of a company annex: `id` and every stored row (the row past the end,
// which a stored grid always carries, included).
struct TablaAnexoEnvio {
  QString id;
  QVector<QStringList> filas;
};

// One `anexo` of the application as stored: its `id`, the `campos` that are edit fields,
// combo boxes or check boxes of the participant frame (stored order), and its `tablas`.
struct AnexoEnvio {
  QString id;
  QVector<QPair<QString, QString>> campos;
  QVector<TablaAnexoEnvio> tablas;
};

class IFuenteDatosEnvio {
 public:
  virtual ~IFuenteDatosEnvio() = default;
  // The text of the control of that name exactly as shown; empty when there is none.
  virtual QString Texto(const QString& nombre) const = 0;
  // Whether the check box of that name is ticked; false when there is none.
  virtual bool Marcado(const QString& nombre) const = 0;
  // The lines of the memo of that name (none when it is empty or missing).
  virtual QStringList LineasMemo(const QString& nombre) const = 0;
  // The data rows of the grid of that name (the heading row left out); none when missing.
  virtual QVector<FilaRejillaEnvio> FilasRejilla(const QString& nombre) const = 0;
  // Every annex of the application in stored order (pages' annexes included: the
  // generator leaves out those whose `id` holds "pag").
  virtual QVector<AnexoEnvio> Anexos() const = 0;
};

// The document's text: the UTF-8 declaration and the whole `dades` element, each line
// ended by CR LF. Writes nothing. Throws when a total is not a number ("1001") or the
// number of companies is not an integer.
QByteArray ConstruirXMLEnvio(const IFuenteDatosEnvio& fuente);

// ConstruirXMLEnvio, then the side copy xml_envio.xml in the program folder (temporary file
// renamed over the old one). A copy that cannot be written does not stop anything: the text
// is returned all the same and *errorCopia (when given) receives the reason, else it is
// cleared.
QByteArray GenerarXMLEnvio(const IFuenteDatosEnvio& fuente, QString* errorCopia = nullptr);

// Where the side copy goes.
QString RutaXMLEnvio();

}  // namespace vorda::dades
