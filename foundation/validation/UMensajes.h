// The text of a validation message by its number ("2003", "1001"), in the user's language.
// Catalan texts come from the message library beside the program; Spanish has none.
#pragma once

#include <QString>

namespace vorda {

// File names of the message libraries in the program folder.
inline constexpr char kBibliotecaMensajesCat[] = "libFalcor_ca.so";
inline constexpr char kBibliotecaMensajesEs[] = "libFalcor_sp.so";

// The entry point for every caller; the program passes the language "cat".
// "es" and "cat" first need their library in the program folder (fixed texts otherwise);
// any other language gives "Idioma no definido.". A number the library does not hold
// gives an empty text. A code that is not a decimal integer raises EConversion "1001".
QString ObtenerMensajeError(const QString& codigo, const QString& idioma);

// The inner step: "No Definido" unless the language is "cat", then the library's text,
// copied at once and decoded from Windows-1252.
QString ObtenerMensajeDLL(const QString& codigo, const QString& idioma);

}  // namespace vorda
