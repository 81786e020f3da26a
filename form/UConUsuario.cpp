/*
 * Shows a fixed-size modal window with an explanatory text and two actions, and reports whether
 * the user accepted. Both actions, and the keys caught by the event filter, end in AceptarExecute
 * or CancelarExecute, which close the dialog. The answer is kept in `aceptado_`, which starts
 * false and is set on acceptance alone, so closing the window in another way counts as a refusal.
 */
#include "form/UConUsuario.h"

#include <QAction>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/components/UDialogos.h"
#include "shell/UImagenPrograma.h"

namespace vorda {

// The empty strings are blank lines in the window; the constructor gives them visible height.
QStringList TFConfirmacion::Parrafos() {
  return {QString(),
          QStringLiteral("Cal que s'asseguri de que les informacions i dades emplenades són correctes."),
          QString(),
          QStringLiteral("Si desitja connectar-se i obtenir l'identificador premi \"Acceptar\". En el cas que en "
                         "aquest moment no desitgi obtenir el codi, premi \"Cancel·lar\". "),
          QString(),
          QStringLiteral("Una vegada que hagi obtingut el codi MIRVA el formulari quedarà bloquejat. Si desitja "
                         "fer alguna modificació, caldrà prémer el botó \"Editar\" i s'esborrarà el codi assignat. "
                         "Un cop fets els canvis oportuns premi el botó \"Obtenir codi MIRVA\"")};
}

TFConfirmacion::TFConfirmacion(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FConfirmacion"));
  setWindowTitle(QStringLiteral("Confirmació d'obtenció del codi MIRVA."));
  // The fixed size is what allows the tool bars below to be placed at fixed positions.
  setFixedSize(452, 283);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(215);
  auto* c1 = new QVBoxLayout(Panel1);
  ayuda = new QTextBrowser(Panel1);
  ayuda->setObjectName(QStringLiteral("ayuda"));
  ayuda->setReadOnly(true);
  ayuda->setFont(QFont(QStringLiteral("Tahoma")));
  QString html;
  // An empty paragraph would collapse, so it gets a non-breaking space. The others are escaped,
  // which keeps characters such as '&' from being read as markup.
  for (const QString& p : Parrafos())
    html += QStringLiteral("<p align=\"justify\" style=\"margin:0\">") +
            (p.isEmpty() ? QStringLiteral("&nbsp;") : p.toHtmlEscaped()) + QStringLiteral("</p>");
  ayuda->setHtml(html);
  // Key presses aimed at the text reach this dialog first, so Enter and Escape answer the question
  // while the text has the focus.
  ayuda->installEventFilter(this);
  c1->addWidget(ayuda);
  capa->addWidget(Panel1);

  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Aceptar = new QAction(QStringLiteral("Acceptar"), this);
  Aceptar->setObjectName(QStringLiteral("Aceptar"));
  Cancelar = new QAction(QStringLiteral("Cancel·lar"), this);
  Cancelar->setObjectName(QStringLiteral("Cancelar"));
  Aceptar->setIcon(ImagenPrincipal(29));
  Cancelar->setIcon(ImagenPrincipal(25));
  ActionToolBar1 = new QToolBar(Panel2);
  ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
  ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ActionToolBar1->addAction(Aceptar);
  ActionToolBar1->move(106, 16);
  ActionToolBar2 = new QToolBar(Panel2);
  ActionToolBar2->setObjectName(QStringLiteral("ActionToolBar2"));
  ActionToolBar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ActionToolBar2->addAction(Cancelar);
  ActionToolBar2->move(242, 16);
  capa->addWidget(Panel2, 1);
  connect(Aceptar, &QAction::triggered, this, &TFConfirmacion::AceptarExecute);
  connect(Cancelar, &QAction::triggered, this, &TFConfirmacion::CancelarExecute);
}

// The flag is set before accept() so that it already holds when the dialog finishes.
void TFConfirmacion::AceptarExecute() {
  aceptado_ = true;
  accept();
}

void TFConfirmacion::CancelarExecute() { reject(); }

// Returning true consumes the key, so the text view never handles it; other events go on as usual.
bool TFConfirmacion::eventFilter(QObject* obj, QEvent* ev) {
  if (obj == ayuda && ev->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(ev)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      AceptarExecute();
      return true;
    }
    if (k == Qt::Key_Escape) {
      CancelarExecute();
      return true;
    }
  }
  return QDialog::eventFilter(obj, ev);
}

// The dialog lives on the stack, so the answer is read after the modal call returns and before it
// is destroyed.
bool ConfirmarObtencion(QWidget* padre) {
  TFConfirmacion f(padre);
  EjecutarModal(f);
  return f.Aceptado();
}

}  // namespace vorda
