// Registration code of a presented application (labels, barcode, the main window's edit
// action) and the lock that makes it read-only (TFZEK::AplicarSoloLectura,
// UZEKCodigo.cpp).
#pragma once

#include <QString>

namespace vorda {

class TFZEK;

namespace pendiente {
// Placeholders until the operation is built (each does nothing and reports nothing; see
// UFZEKPendiente.h).
inline void MostrarCodigoRegistro(TFZEK&, const QString& /*codigo*/) {}
inline void MostrarCodigoRegistroSinBarras(TFZEK&, const QString& /*codigo*/) {}
inline void OcultarCodigoRegistro(TFZEK&) {}

}  // namespace pendiente

}  // namespace vorda
