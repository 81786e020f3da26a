/*
 * Draws a text as a Code 128 bar code into an image or a label, and turns such images into JPG
 * data or files. DibujarCodigoBarras stores its text in g_texto, shared by all labels, and
 * PintarCodigoBarras draws whatever was stored last.
 */
#include "foundation/components/kit/UCodbarras.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>

#include "foundation/components/kit/UCode128.h"

namespace vorda {

namespace {

QString g_texto;  // the last text given to DibujarCodigoBarras

void Dibujar(QImage& img, const QString& texto) {
  const QVector<bool> modulos = code128::Modulos(code128::Codificar(texto));
  QPainter p(&img);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // Black modules side by side join into one wider bar, since no pen adds an outline. Bars beyond
  // the image edge are cut off.
  for (int i = 0; i < modulos.size(); ++i)
    if (modulos[i]) p.drawRect(1 + i * kAnchoModulo, 1, kAnchoModulo, kAltoBarras);
}

}  // namespace

QImage ImagenCodigoBarras(const QSize& tamano, const QString& texto) {
  QImage img(tamano.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  img.fill(Qt::white);
  Dibujar(img, texto);
  return img;
}

bool DibujarCodigoBarras(QLabel* imagen, const QString& texto) {
  // Stored before painting, which reads it back, and also when there is no label.
  g_texto = texto;
  if (imagen) {
    imagen->clear();
    PintarCodigoBarras(imagen, TBarcodeType::bcCode128A);
  }
  return code128::Codificar(texto).completo;
}

void PintarCodigoBarras(QLabel* imagen, TBarcodeType) {
  if (!imagen) return;
  imagen->setPixmap(QPixmap::fromImage(ImagenCodigoBarras(imagen->size(), g_texto)));
}

QString TextoCodigoBarras() { return g_texto; }

QByteArray CodigoBarrasJPG(const QImage& imagen) {
  QByteArray datos;
  QBuffer buf(&datos);
  buf.open(QIODevice::WriteOnly);
  if (!imagen.save(&buf, "JPG")) return {};
  return datos;
}

bool GuardarCodigoBarrasJPG(const QImage& imagen, const QString& ruta) {
  QSaveFile f(ruta);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (!imagen.save(&f, "JPG")) {
    // Drops the partial data; an existing file at ruta is replaced only by a successful commit.
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

}  // namespace vorda
