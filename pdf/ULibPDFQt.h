// The Qt side of TLibPDF for the program's windows and pipelines: paths and texts as
// QString (texts go through the Windows-1252 codec), messages back as QString. Header only,
// so the library itself stays free of Qt; callers link vorda_foundation for the codec.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

#include "foundation/UCodepage.h"
#include "pdf/ULibPDF.h"

namespace vorda::pdf {

inline std::string rutaLocal(const QString& ruta) { return QFile::encodeName(ruta).toStdString(); }
inline std::string texto8(const QString& texto) { return win1252::encode(texto).toStdString(); }
// The message of a failure (the library writes its own texts in UTF-8).
inline QString mensaje(const std::exception& e) { return QString::fromUtf8(e.what()); }

inline std::unique_ptr<TLibPDF> abrirPDF(const QString& ruta) { return std::make_unique<TLibPDF>(rutaLocal(ruta)); }
inline std::unique_ptr<TLibPDF> abrirPDF(const QByteArray& datos) {
  return TLibPDF::CreateDesdeStream(std::string_view(datos.constData(), static_cast<size_t>(datos.size())));
}
inline void valorCampo(TLibPDF& pdf, const QString& campo, const QString& valor) {
  pdf.valorCampo(texto8(campo), texto8(valor));
}
inline void fondoColor(TLibPDF& pdf, const QString& campo, double r, double g, double b) {
  pdf.fondoColor(texto8(campo), r, g, b);
}
inline void guardarPDF(TLibPDF& pdf, const QString& ruta) { pdf.guardarArchivo(rutaLocal(ruta)); }

}  // namespace vorda::pdf
