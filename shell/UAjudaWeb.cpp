/*
 * Builds a fixed-size help window with a picture header, a browser view and a bar with one closing
 * action, and loads its page on request. The constructor leaves the view empty and the title
 * unset, so CargarAyuda(1) has to be called before the window is shown.
 */
#include "shell/UAjudaWeb.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/components/kit/UAyuda00.h"
#include "shell/UImagenPrograma.h"
#include "shell/document/UConstantes.h"

namespace vorda {

TFAjudaWeb::TFAjudaWeb() : QDialog(nullptr) {
  setObjectName(QStringLiteral("FAjudaWeb"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(IconoPrograma());

  auto* cabecera = new QWidget(this);
  cabecera->setObjectName(QStringLiteral("Panel1"));
  cabecera->setFixedHeight(70);
  Image1 = new QLabel(cabecera);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(ImagenPrograma(QSize(674, 70)));
  Image1->setGeometry(0, 0, 674, 70);
  Label5 = new QLabel(cabecera);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->hide();
  // Created after Image1 under the same parent, so it is stacked above the picture and stays
  // visible.
  Label6 = new QLabel(QStringLiteral("Versión: ") + ObtenerVersion(), cabecera);
  Label6->setObjectName(QStringLiteral("Label6"));
  Label6->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  Label6->adjustSize();
  // The header has no layout, so the label is placed by hand, and adjustSize() must run first. A
  // label 100 wide and 16 high lands at x = 674 - 100 - 12 = 562, y = 70 - 16 - 6 = 48.
  Label6->move(674 - Label6->width() - 12, 70 - Label6->height() - 6);

  web = new QTextBrowser(this);
  web->setObjectName(QStringLiteral("web"));
  // Links with a scheme other than file or qrc go to the desktop's browser; local pages open in
  // this view.
  web->setOpenExternalLinks(true);

  auto* pie = new QWidget(this);
  pie->setFixedHeight(40);
  ActionToolBar1 = new QToolBar(pie);
  ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
  ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Action1 = new QAction(QStringLiteral("Accepta"), this);
  Action1->setObjectName(QStringLiteral("Action1"));
  ActionToolBar1->addAction(Action1);
  connect(Action1, &QAction::triggered, this, &QDialog::accept);
  auto* lp = new QHBoxLayout(pie);
  lp->addStretch();
  lp->addWidget(ActionToolBar1);
  lp->addStretch();

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  l->addWidget(cabecera);
  // The only stretching row: it gets 521 - 70 - 40 = 411 pixels of height.
  l->addWidget(web, 1);
  l->addWidget(pie);
  setFixedSize(674, 521);
}

void TFAjudaWeb::CargarAyuda(int modo) {
  if (modo != 1) return;
  const QString ruta = RutaAyuda(QStringLiteral("Ayuda.htm"));
  if (ruta.isEmpty())
    web->setHtml(QStringLiteral("<p>No s'ha trobat la pàgina d'ajuda Ayuda.htm a la carpeta "
                                "Ajuda del programa.</p>"));
  else
    web->setSource(QUrl::fromLocalFile(ruta));
  // The captions are set whether or not the page was found.
  Label5->setText(QStringLiteral("AJUDA MIRVA 2018"));
  setWindowTitle(QStringLiteral("Ajuda MIRVA 2018"));
}

}  // namespace vorda
