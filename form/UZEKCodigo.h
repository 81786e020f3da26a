// Registration code of a presented application (the code labels of every page, the
// barcode of the first page, the main window's "Editar") and the lock that keeps a
// presented application from being edited until the user reopens it.
//
//   MostrarCodigoRegistro(f, "1234");   // "VORDA 1234" on the 21 labels, barcode QMX18-1234
//   BloquearFormulario(f);              // everything read-only but the pages and bt_visor
//   f.BteditarClick();                  // reopen: the code goes from the file, form unlocked
//
// The print documents take the label text and the barcode picture from CodigoRegistro,
// the same source the form shows, so the two can never disagree.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace vorda {

class TFZEK;

// The code as shown and printed: `etiqueta` is "VORDA " + code (the text of every code
// label and of the printed label), `textoBarras` is the application code + "-" + code
// ("QMX18-1234") and `barras` its Code 128 picture of `tamano` (white, the symbol at the
// top left), the same picture IcodKESTA_S_1 shows.
struct TCodigoRegistro {
  QString etiqueta;
  QString textoBarras;
  QImage barras;
};
inline QSize TamanoCodigoBarras() { return {300, 37}; }
TCodigoRegistro CodigoRegistro(const QString& codigo, const QSize& tamano = TamanoCodigoBarras());

// Code labels codKESTA_S_1 … codKESTA_S_21 and the picture IcodKESTA_S_1 (form).
void MostrarCodigoRegistro(TFZEK& f, const QString& codigo);
// A provisional code: the same labels, the picture left alone.
void MostrarCodigoRegistroSinBarras(TFZEK& f, const QString& codigo);
void OcultarCodigoRegistro(TFZEK& f);
// Locks the form and its participant frame by control kind; pages stay browsable and the
// attached memory can still be viewed (bt_visor).
void BloquearFormulario(TFZEK& f);

namespace zek {
// Builds the code picture above codKESTA_S_1, the window's code label and wires Bteditar
// (called once by the form's construction).
void PrepararCodigoRegistro(TFZEK& f);
// The main window's hook that hides the code of an application window.
void InstalarAccionesCodigo();
}  // namespace zek

}  // namespace vorda
