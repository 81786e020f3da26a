/*
 * Draws grid cells from a style record chosen by the grid's object name. InstalarDibujo looks the
 * style up once and gives the grid a callback holding a copy of it; each paint then reaches
 * DibujarCelda with the cell's text, its row and the scroll bar's state. The name must be set
 * before InstalarDibujo runs, and a name without a style leaves the grid's drawing untouched.
 */
#include "form/UZEKDibujo.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include "foundation/components/StringAlignGrid.h"

namespace vorda::zek {

namespace {

// Both ends count: Rango(2, 5) << 9 gives columns 2, 3, 4, 5 and 9.
QList<int> Rango(int a, int b) {
  QList<int> r;
  for (int i = a; i <= b; ++i) r << i;
  return r;
}

QFont Fuente(const char* familia, bool negrita) {
  QFont f{QString::fromLatin1(familia)};
  f.setPixelSize(11);
  f.setBold(negrita);
  return f;
}

}  // namespace

// The first matching line wins, and only the asked side's list is compared, so an empty list rules
// that side out. mem2_7 shows why enMarco matters: on the form its style also makes room for the
// scroll bar, in the frame it does not.
std::optional<EstiloRejilla> EstiloDe(const QString& n, bool enMarco) {
  auto es = [&](std::initializer_list<const char*> form, std::initializer_list<const char*> marco) {
    for (const char* x : enMarco ? marco : form)
      if (n == QLatin1String(x)) return true;
    return false;
  };
  const QColor s = kSombraFila;
  if (es({"dsp"}, {})) return EstiloRejilla{false, {10, 11}, Rango(1, 9), std::nullopt};
  if (es({"act", "rolActivitat", "rolActivitatGes", "gridImp", "gridImp2", "gridImp3"}, {}))
    return EstiloRejilla{false, {0, 11}, Rango(2, 5) << 9, s};
  if (es({"gridResumActivitats", "gridResActSol"}, {})) return EstiloRejilla{false, {0, 11}, Rango(1, 9), s};
  if (es({"ppp", "lliu"}, {})) return EstiloRejilla{false, {1, 11}, Rango(2, 5) << 9, s};
  if (es({"dad", "ddg"}, {"dad2", "dad3"})) return EstiloRejilla{false, {1, 2}, {3}, s};
  if (es({"maa", "per"}, {"perp"})) return EstiloRejilla{false, {2, 11}, Rango(3, 5) << 9, s};
  if (es({"ddv1", "daud"}, {"ddv", "daud2"})) return EstiloRejilla{false, {1}, {2, 3}, s};
  if (es({"dcd2"}, {"dcd3"})) return EstiloRejilla{false, {2, 3}, Rango(4, 6) << 9, s, false};
  if (es({"aep", "dpc", "dpcp"}, {"dpc2", "dmi2"})) return EstiloRejilla{false, {2, 3}, {4, 5, 6, 9}, s};
  if (es({"dmi"}, {})) return EstiloRejilla{false, {2, 3}, {4, 5}, s};
  if (es({"GridCapital"}, {"GridCapital_par"}))
    return EstiloRejilla{true, {7, 8}, Rango(1, 3), kSombraCapital, true, false};
  if (es({}, {"mem2_7", "mem2_8", "mem2_7_1", "mem2_9"}))
    return EstiloRejilla{true, {7, 8}, Rango(3, 6), kSombraCapital};
  // The form's declaration grids: dates centred, amounts right-aligned.
  if (es({"mem2_5"}, {})) return EstiloRejilla{true, {3, 5}, QList<int>{4} << Rango(6, 9), kSombraCapital};
  if (es({"mem2_6", "mem2_7", "mem2_5_1"}, {}))
    return EstiloRejilla{true, {7, 8}, Rango(3, 6), kSombraCapital, true, false, true};
  if (es({}, {"gridResActPar"})) return EstiloRejilla{false, {0, 11}, Rango(1, 7), s};
  return std::nullopt;
}

void DibujarCelda(QPainter& p, const EstiloRejilla& e, int col, int fila, const QRect& rect, const QString& texto,
                  bool actual, bool barraVertical) {
  p.save();
  // The black shows through wherever the inner rectangle is smaller: one pixel at the right and
  // bottom, one at the top of headers, and one at the left of column 0 when lineaIzquierda is set.
  p.fillRect(rect, Qt::black);
  const int izquierda = col == 0 && e.lineaIzquierda ? 1 : 0;
  p.setPen(Qt::black);
  if (fila == 0) {
    const QRect r = rect.adjusted(izquierda, 1, -1, -1);
    p.fillRect(r, kFondoCabecera);
    p.setFont(Fuente("Tahoma", true));
    p.drawText(r, Qt::TextWordWrap | Qt::AlignTop | (e.cabeceraCentrada ? Qt::AlignHCenter : Qt::AlignLeft), texto);
    p.restore();
    return;
  }
  // Shade and bold go together: a style without sombra, such as that of dsp, draws its current row
  // like the others.
  const bool sombreada = actual && e.sombra.has_value();
  const QRect r = rect.adjusted(izquierda, 0, -1, -1);
  p.fillRect(r, sombreada ? *e.sombra : QColor(Qt::white));
  const QFont f = Fuente(e.courier ? "Courier New" : "Arial", sombreada);
  p.setFont(f);
  const bool derecha = e.derecha.contains(col), centrada = !derecha && e.centradas.contains(col);
  if (derecha || centrada) {
    // A blank before the text, not counted in its width; one line, not clipped.
    const int w = QFontMetrics(f).horizontalAdvance(texto);
    // With r 99 wide and a text of 40, d is 49: right-aligned text starts 49 pixels in, centred
    // text 24. With apartaBarra set and the bar showing, they become 29 and 22.
    int d = r.width() - w - 10;
    // Room for the scroll bar over the last columns.
    if (e.apartaBarra && barraVertical) d -= derecha ? 20 : 5;
    const int x = r.left() + (derecha ? d : d / 2);
    p.drawText(QRect(x, r.top() + 2, w + 40, r.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               u' ' + texto);
  } else {
    p.drawText(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texto);
  }
  p.restore();
}

bool InstalarDibujo(TStringAlignGrid* g, bool enMarco) {
  if (!g) return false;
  const std::optional<EstiloRejilla> e = EstiloDe(g->objectName(), enMarco);
  if (!e) return false;
  g->setDibujoCelda([g, estilo = *e](QPainter& p, int col, int fila, const QRect& r, const EstadoCelda& s) {
    // Fixed cells are passed as row 0 to get the header look, while their text still comes from
    // the real row.
    DibujarCelda(p, estilo, col, s.fija ? 0 : fila, r, g->Cells(col, fila), !s.fija && fila == g->Row(),
                 g->verticalScrollBar()->isVisible());
    return true;
  });
  return true;
}

}  // namespace vorda::zek
