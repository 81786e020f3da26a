/*
 * Builds the about box on top of the general text box TAvisoTexto. The constructor takes the
 * base's text control and layout and rearranges them: picture and text go into a white panel
 * placed first in the dialog. The text itself comes from Texto(), which Parrafos() hands over as a
 * single paragraph.
 */
#include "shell/UQuant.h"

#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "shell/UImagenPrograma.h"

namespace vorda {

QString TFQuant::Texto() {
  return QStringLiteral(
      "Aplicació per complimentar l'Imprès de sol·licitud d'ajuts per a projectes en forma de "
      "nuclis de recerca i desenvolupament experimental de component internacional emmarcades "
      "en el Programa Marc de Recerca i Innovació de la Unió Europea Horizon 2020. Programa "
      "bilateral i unilateral");
}

TFQuant::TFQuant(QWidget* owner) : TAvisoTexto(owner) {
  setObjectName(QStringLiteral("FQuant"));
  setWindowTitle(QStringLiteral("Quant a l'aplicació..."));
  // System menu only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  justificado_ = false;

  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  // A child widget does not paint its own background by default; without this the white set below
  // would not show.
  Panel2->setAutoFillBackground(true);
  QPalette p = Panel2->palette();
  p.setColor(QPalette::Window, Qt::white);
  Panel2->setPalette(p);
  Image1 = new QLabel(Panel2);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(ImagenPrograma(QSize(321, 150)));
  Image1->setAlignment(Qt::AlignCenter);
  Memo->setParent(Panel2);
  Memo->setFixedSize(321, 135);
  Memo->setFrameShape(QFrame::NoFrame);
  auto* lp = new QVBoxLayout(Panel2);
  // The side margins complete the fixed width: 34 + 321 + 34 = 389.
  lp->setContentsMargins(34, 16, 34, 10);
  lp->addWidget(Image1, 0, Qt::AlignHCenter);
  lp->addWidget(Memo, 0, Qt::AlignHCenter);
  lp->addStretch();
  // The cast relies on the base class having installed a QVBoxLayout.
  auto* l = static_cast<QVBoxLayout*>(layout());
  l->insertWidget(0, Panel2, 1);
  setFixedSize(389, 340);
}

}  // namespace vorda
