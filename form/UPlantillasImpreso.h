// The template engine of the printed application: plain text operations over the page
// templates (no widgets, no HTML parser; everything is found by position search).
//
// A template holds value placeholders "#name#", table rows holding "#grid_1#" ...
// "#grid_n#", grid blocks between the paragraphs "#inicio_grid#" and "#fin_grid#",
// multi-line placeholders "#name#</span></p>" ending their paragraph, a style block
// "<style>...</style>" and named resources (the barcode picture).
//
// Every value put into a page goes through ValorImpreso: XML-escaped and with its '#'
// written as "&#35;", so no later step can take text the user typed for a placeholder or a
// marker. Value placeholders are replaced in one left-to-right pass (SustituirMarcadores)
// that never looks at what it has inserted.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vorda::zek {

// Data rows of a grid as printed: the visible cells of each row (no header, no key).
using FilasImpreso = QList<QStringList>;
// Placeholder name -> printed value (already made with ValorImpreso, or "S"/"N").
using ValoresImpreso = QHash<QString, QString>;

// A value as it goes into a page.
QString ValorImpreso(const QString& texto);

// One left-to-right pass: each "#name#" whose name is in `exactos` (letters as written)
// or, ignoring letter case, in `cualquierCaso` (keys lower case, see EnMinusculas) becomes
// its value. Unknown placeholders stay as written. Inserted text is never searched again.
QString SustituirMarcadores(const QString& texto, const ValoresImpreso& exactos,
                            const ValoresImpreso& cualquierCaso = {});
// The keys of `valores` lower-cased, for the any-case values of SustituirMarcadores.
ValoresImpreso EnMinusculas(const ValoresImpreso& valores);

// The style block "<style>" ... "</style>"; empty when the template has none.
QString ObtenerEstilo(const QString& plantilla);
// `resultado` := the template with its style block replaced by `bloque`; left as it
// was when the template has no style block.
void ReemplazarEstilo(const QString& plantilla, const QString& bloque, QString& resultado);
// Greys (background-color:#EFEFEF;) the rule of the class of the table cell that holds
// the marker. A class name matches only whole (".texto1" is not ".texto10"); nothing
// changes when the cell, its class, its rule or the rule's background is missing.
void ColorearCeldasVacias(QString& estilo, const QString& plantilla, const QString& marcador);
// Writes the picture's Base64 as the content of the resource `nombre`:
// nombre + "</name>" ... "</content>" becomes nombre + "</name>" CR LF "<content>" + data
// + "</content>". Unchanged when the entry is not there.
void IncrustarImagen(const QString& plantilla, const QString& nombre, const QByteArray& jpeg,
                     QString& resultado);

// The paragraph ("<p " ... "</p>") holding the first occurrence of the marker; empty
// when none.
QString ObtenerParrafo(const QString& marcador, const QString& texto);
// The text between the paragraph of "#inicio_" + nombre + "#" and the paragraph of
// "#fin_" + nombre + "#"; empty when either is missing.
QString ObtenerBloque(const QString& nombre, const QString& texto);
// Replaces the block of that name, both marker paragraphs included (through the end of
// the end paragraph, not a character more), by `nuevo`. Nothing when the block is missing.
void ReemplazarBloque(const QString& nuevo, const QString& nombre, QString& texto);

// Multi-line printing: "#marker#</span></p>" becomes the first line ending the
// template's paragraph, each further line in a copy of that paragraph. No lines: an
// empty paragraph. Nothing when the text has no paragraph for the marker.
void RellenarParrafosLineas(const QStringList& lineas, const QString& nombre, QString& texto);

// Repeats the table row ("<tr" ... "</tr>") that holds `marcador` once per data row, its
// "#" + nombre + "_" + (c + 1) + "#" replaced by cell c. Nothing when the marker is absent.
void RellenarFilasTabla(const QString& nombre, const FilasImpreso& filas, const QString& marcador,
                        QString& texto);
// Repeats the grid's block once per data row; the columns in `multilinea` (1-based) are
// printed as paragraphs per line. Nothing when the block is missing or empty.
void RellenarBloqueGrid(const QString& nombre, const FilasImpreso& filas, QString& texto,
                        const QSet<int>& multilinea = {});

// The hours one person gives each activity, for the staff page: one row per activity with
// hours (activity, role, hours, dedication %) and the totals of hours and dedication.
// `horas` rows are (activity, person, hours), `roles` rows (activity, person, role); the
// dedication is hours / (duration in years x annual hours) x 100 to hundredths (halves to
// even), empty when the annual hours or the duration are empty or zero. Throws the
// number error "1001" for hours that are not numbers.
struct DedicacionPersona {
  FilasImpreso filas;
  QString horas;       // total hours
  QString dedicacion;  // total dedication
};
DedicacionPersona CalcularDedicacion(const QString& persona, const QString& horasAnuales,
                                     const QStringList& actividades, const FilasImpreso& horas,
                                     const FilasImpreso& roles, const QString& duracion);

// A cell's or a memo's text as lines (CR LF, CR or LF).
QStringList LineasDeTexto(const QString& texto);

}  // namespace vorda::zek
