/*
 * Prepares folders for the dialog tests and acts on their widgets. The list helpers build a
 * Windows-1252 text and store it enciphered, and the directory listing shows what is on disk
 * afterwards. The grid helpers share one cell lookup: the colour probe and the row click both
 * start from the rectangle it gives.
 */
#include "Fixtures.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

#include "foundation/UCodepage.h"
#include "foundation/UTCrypto.h"
#include "foundation/components/StringAlignGrid.h"

namespace vorda::test {

// {"a", "b"} gives "a\r\nb\r\n", or "a\r\nb" without the final break. An empty list gives no bytes
// in either case.
QByteArray Lista(const QStringList& lineas, bool finalConSalto) {
  QByteArray b;
  for (int i = 0; i < lineas.size(); ++i) {
    b += win1252::encode(lineas.at(i));
    if (i + 1 < lineas.size() || finalConSalto) b += "\r\n";
  }
  return b;
}

// The folder must end in a separator, because the subfolder name is appended to it directly.
void EscribirLista(const QString& carpetaPrograma, const QString& nombre, const QByteArray& plano) {
  QDir().mkpath(carpetaPrograma + QStringLiteral("Llistats"));
  EscribirArchivoCifrado(carpetaPrograma + QStringLiteral("Llistats/") + nombre, plano);
}

// Hidden files count too, so a leftover with a hidden name still shows up; sorting by name keeps
// comparisons stable.
QStringList Ficheros(const QString& carpeta) {
  return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Stops at the first tool button so the action fires once; an action without a button is triggered
// directly.
void PulsarAccion(QAction* accion) {
  const QList<QObject*> usos = accion->associatedObjects();
  for (QObject* o : usos)
    if (auto* b = qobject_cast<QToolButton*>(o)) {
      QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
  accion->trigger();
}

// Row 1 of the grid is row 0 of the model, hence the subtraction.
QRect RectCelda(TStringAlignGrid* g, int col, int fila) {
  return g->visualRect(g->model()->index(fila - 1, col));
}

QImage Captura(TStringAlignGrid* g) {
  g->viewport()->repaint();
  return g->viewport()->grab().toImage();
}

// The rectangle is in logical pixels and the image in device pixels: with a left edge of 10 and a
// ratio of 2, column 22 is read.
QColor ColorEnCelda(TStringAlignGrid* g, int col, int fila) {
  const QRect r = RectCelda(g, col, fila);
  const QImage img = Captura(g);
  const qreal dpr = img.devicePixelRatio();
  // One pixel in from the top left corner: inside the cell lines, above any text.
  return img.pixelColor(int((r.left() + 1) * dpr), int((r.top() + 1) * dpr));
}

void ClicFila(TStringAlignGrid* g, int fila, bool doble) {
  const QRect r = RectCelda(g, 0, fila);
  // A double click as the platform sends it: a click, then the second press.
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
  if (doble) QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace vorda::test
