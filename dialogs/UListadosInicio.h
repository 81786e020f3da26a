// The three code lists read at program start and kept in memory until the end: the IAE
// headings, the CCAE activity codes and the technological-area codes. The activity-code
// lookup (TFCnae) shows the first two, the sector-code lookup (TFCodiSic) filters over
// the third.
//
// The program start calls CargarListadosInicio once, after the QApplication exists and
// before any window is created:
//
//   try {
//     vorda::CargarListadosInicio();
//   } catch (const vorda::ErrorListado& e) {   // Catalan message naming the file
//     vorda::MensajeError(nullptr, "VORDA 2018", QString::fromStdString(e.what()));
//     return 1;
//   }
//
// or, the same with the message box included, `if (!vorda::CargarListadosInicioAvisando())`.
//
// A list file (Llistats/<name>.bd, enciphered): a header line (ignored), then one entry a
// line, up to and including the last line: the code is the text before the first TAB, the
// description all after it (further TABs stay). A line without TAB is an entry with an
// empty code; an empty line an entry with both texts empty. Every text is held with one
// blank appended ("0111" is held as "0111 "), as the lookups expect.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "dialogs/UListas.h"

class QWidget;

namespace vorda {

struct registro {
  QString codigo;
  QString descripcion;
};
using L_registros = QList<registro>;

// The lists, filled by CargarListadosInicio (empty before it, and those after a failing one).
extern L_registros ListadoIAE98;     // "IAE98"
extern L_registros ListadoCnae;      // "cnae"
extern L_registros ListadoCodisSIC;  // "CodisSIC"

// The entries of a plain list text (no file involved).
L_registros LeerRegistros(const QByteArray& plano);

// Loads Llistats/<nombre>.bd into the list, replacing its content; the list is emptied
// first, so a failure leaves it empty. Throws ErrorListado.
void CargarListado(L_registros& lista, const QString& nombre);

// "IAE98", then "cnae", then "CodisSIC". A failing list stops the load (the ones before it
// stay loaded) and throws ErrorListado with a Catalan message.
void CargarListadosInicio();
// The same; a failure is shown in a Catalan error box and gives false.
bool CargarListadosInicioAvisando(QWidget* padre = nullptr);

}  // namespace vorda
