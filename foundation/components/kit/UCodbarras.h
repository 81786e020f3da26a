// The registration-code barcode: Code 128 drawn with 1-pixel modules, 30 pixels high,
// its top-left corner at (1, 1) of a white picture as large as the image control.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QLabel;

namespace vorda {

enum class TBarcodeType { bcCode128A };

inline constexpr int kAltoBarras = 30;
inline constexpr int kAnchoModulo = 1;

// Remembers the text, clears the image control's picture and draws the text into it.
// The image control is a QLabel whose pixmap is the picture; its size is the label's.
// False when some character had no symbol character and was drawn as a blank.
bool DibujarCodigoBarras(QLabel* imagen, const QString& texto);
// Draws the remembered text into the image control's (fresh, white) picture.
void PintarCodigoBarras(QLabel* imagen, TBarcodeType tipo = TBarcodeType::bcCode128A);
// The text DibujarCodigoBarras remembered last.
QString TextoCodigoBarras();

// The same drawing without a control: a white picture of `tamano` with the symbol.
QImage ImagenCodigoBarras(const QSize& tamano, const QString& texto);

// The picture as JPEG bytes (what the printed application embeds as "codigobarras.jpg").
QByteArray CodigoBarrasJPG(const QImage& imagen);
// Writes the picture as JPEG through a temporary file renamed over `ruta`; false on failure.
bool GuardarCodigoBarrasJPG(const QImage& imagen, const QString& ruta);

}  // namespace vorda
