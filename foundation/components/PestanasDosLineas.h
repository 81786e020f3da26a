// Tab captions in two lines: a page control whose long captions would push its row of tabs
// past the window shows them broken at a '/' or a blank near their middle, so the whole row
// is seen at once. The texts stay whole (tabText is unchanged); only their drawing and the
// tabs' size change.
#pragma once

#include <QString>

class QTabWidget;

namespace vorda {

// Captions of more than `desde` characters take two lines in this page control.
void PestanasEnDosLineas(QTabWidget* paginas, int desde = 24);

// The caption as drawn: broken where its two lines are the most even; the text itself when
// it is not longer than `desde` characters or has no place to break.
QString TextoEnDosLineas(const QString& texto, int desde = 24);

}  // namespace vorda
