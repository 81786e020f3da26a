/*
 * Shows long tab captions on two lines without changing the text stored in the tabs. A proxy style
 * set on the tab bar splits the caption both when a tab is measured and when its label is drawn,
 * with the same threshold, so the space reserved matches what is painted.
 */
#include "foundation/components/PestanasDosLineas.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

namespace vorda {

// Tries each inner blank or slash and keeps the one whose longer line is shortest; on a tie the
// earlier wins. "Datos del cliente" costs 11 at the first blank and 9 at the second, so it becomes
// "Datos del" and "cliente". Captions that are short or have no break come back untouched, which
// sizeFromContents relies on to detect a split.
QString TextoEnDosLineas(const QString& texto, int desde) {
  const QString t = texto.trimmed();
  if (t.size() <= desde) return texto;
  int mejor = -1;
  qsizetype peor = t.size();
  for (int i = 1; i + 1 < t.size(); ++i) {
    if (t.at(i) != u' ' && t.at(i) != u'/') continue;
    // A '/' stays at the end of the first line; a blank goes.
    const qsizetype primera = t.at(i) == u'/' ? i + 1 : i;
    const qsizetype segunda = t.size() - i - 1;
    // A break after a '/' reads better: it wins by a character or two.
    const qsizetype coste = qMax(primera, segunda) - (t.at(i) == u'/' ? 2 : 0);
    if (coste < peor) {
      peor = coste;
      mejor = i;
    }
  }
  if (mejor < 0) return texto;
  const qsizetype corte = t.at(mejor) == u'/' ? mejor + 1 : mejor;
  return t.left(corte).trimmed() + u'\n' + t.mid(mejor + 1).trimmed();
}

namespace {

class EstiloPestanas : public QProxyStyle {
 public:
  // The base style is created anew from its name, because a QProxyStyle takes ownership of a style
  // object handed to it.
  EstiloPestanas(int desde, QObject* dueno) : QProxyStyle(QApplication::style()->name()), desde_(desde) {
    setParent(dueno);
  }

  QSize sizeFromContents(ContentsType tipo, const QStyleOption* opcion, const QSize& contenido,
                         const QWidget* w) const override {
    if (tipo == CT_TabBarTab && w) {
      if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opcion)) {
        const QString dos = TextoEnDosLineas(tab->text, desde_);
        if (dos != tab->text) {
          const QFontMetrics& fm = w->fontMetrics();
          const QSize una = fm.size(Qt::TextShowMnemonic, tab->text);
          const QSize partida = fm.size(Qt::TextShowMnemonic, dos);
          // The size received was measured for one line, so only the difference is added: from
          // 100x15 to 60x30 adds -40 and +15.
          return QProxyStyle::sizeFromContents(tipo, opcion, contenido + (partida - una), w);
        }
      }
    }
    return QProxyStyle::sizeFromContents(tipo, opcion, contenido, w);
  }

  void drawControl(ControlElement elemento, const QStyleOption* opcion, QPainter* p,
                   const QWidget* w) const override {
    if (elemento == CE_TabBarTabLabel) {
      if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opcion)) {
        QStyleOptionTab dos(*tab);
        dos.text = TextoEnDosLineas(tab->text, desde_);
        QProxyStyle::drawControl(elemento, &dos, p, w);
        return;
      }
    }
    QProxyStyle::drawControl(elemento, opcion, p, w);
  }

 private:
  int desde_;
};

}  // namespace

void PestanasEnDosLineas(QTabWidget* paginas, int desde) {
  QTabBar* barra = paginas->tabBar();
  barra->setElideMode(Qt::ElideNone);  // the whole caption, in its two lines
  // setStyle does not take ownership; the bar is also passed as parent, so the style is deleted
  // with it.
  barra->setStyle(new EstiloPestanas(desde, barra));
}

}  // namespace vorda
