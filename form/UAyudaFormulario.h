// The help windows of the application form and of its participant frame: the help text
// of an empty field on entering it, and the "AJUDA" buttons. One way to open a help text
// for both sides; each side keeps only its sizes and its buttons with a fixed file.
#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <span>

class QObject;
class QWidget;

namespace vorda::zek {

struct Catalogo;

// Opens the help text `fichero` of the help folder, alto x ancho pixels, in the window
// "Ajuda" with its "&Accepta" action, modally, owned by the application. A missing file
// opens nothing; a failure on the way is ignored.
void AbrirAyuda(const QString& fichero, int alto, int ancho);

// The help of a field on entering it: "ajuda" + its help number + ".rvf" at the size
// `tamano` gives for that number, only while the field is empty and has a number. A
// check box's text is its caption: it never asks.
void AyudaCampo(QWidget* campo, QSize (*tamano)(int numero));

// An "AJUDA" button with a file of its own.
struct AyudaFija {
  const char* boton;
  const char* fichero;
  int alto, ancho;
};

// A pressed "AJUDA" button: its own file when `fijos` names it, otherwise "Ajuda" + the
// button's help number + ".rvf" at the size `porNumero` gives. Nothing without either.
void AbrirAyudaBoton(const QObject* boton, std::span<const AyudaFija> fijos, QSize (*porNumero)(int numero));

// Binds every help button of a catalogue (a button with a help number or one `fijos`
// names) to AbrirAyudaBoton; `buscar` finds a control by name on that side.
void ConectarBotonesAyuda(QObject* contexto, const Catalogo& catalogo,
                          const std::function<QObject*(const QString&)>& buscar, std::span<const AyudaFija> fijos,
                          QSize (*porNumero)(int numero));

}  // namespace vorda::zek
