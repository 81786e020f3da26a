// Creating, loading and saving converter messages. None of these raises: a failure is
// only their result (nothing, or false); the caller decides what to tell the user.
#pragma once

#include <QString>
#include <optional>

#include "exchange/print/UxmlComApp.h"

namespace vorda::comapp {

// A new message holding only an empty comApp root.
std::optional<TXMLComAppType> CrearComApp();

// Reads the whole file into memory; with cifrado it is deciphered there first (the padded
// variant of the cipher when relleno is set too), never through a plain copy on disk.
// Nothing for a missing or unreadable file, a deciphering failure or text that is not
// well-formed XML (a DOCTYPE counts as not well-formed).
std::optional<TXMLComAppType> CargarComApp(const QString& ruta, bool cifrado, bool relleno);

// Writes the UTF-8 declaration and the root's markup, enciphered when asked (padded
// variant with relleno), through a temporary file and a rename. False on any failure.
bool GuardarComApp(const TXMLComAppType& raiz, const QString& ruta, bool cifrado, bool relleno);

}  // namespace vorda::comapp
