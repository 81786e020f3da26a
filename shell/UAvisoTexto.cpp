/*
 * Provides the window frame that notices derive from: the subclass supplies the paragraphs and may
 * alter the look, and this class lays them out. Each show event runs Rellenar, which rebuilds the
 * text from Parrafos() and the current font, colour, margin and alignment, so changes to those
 * fields appear at the next showing. The Accepta action and Enter in the text both end in
 * accept().
 */
#include "shell/UAvisoTexto.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

namespace vorda {

// {"a", "b"} becomes {"", "a", "", "b"}; an empty list stays empty.
QStringList ConParrafosVacios(const QStringList& parrafos) {
  QStringList r;
  for (const QString& p : parrafos) r << QString() << p;
  return r;
}

TAvisoTexto::TAvisoTexto(QWidget* owner) : QDialog(owner) {
  // Single border with the help icon only: no minimise, maximise or resize.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowContextHelpButtonHint);
  fuente_ = QFont(QStringLiteral("Tahoma"), 9);

  Memo = new QTextBrowser(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  Memo->setOpenLinks(false);
  // The view has the keyboard focus, so Enter reaches it before the dialog; the filter sees the
  // key first.
  Memo->installEventFilter(this);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(40);
  ActionToolBar1 = new QToolBar(Panel1);
  ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
  ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Action1 = new QAction(QStringLiteral("&Accepta"), this);
  Action1->setObjectName(QStringLiteral("Action1"));
  ActionToolBar1->addAction(Action1);
  connect(Action1, &QAction::triggered, this, &QDialog::accept);
  auto* barra = new QHBoxLayout(Panel1);
  barra->addStretch();
  barra->addWidget(ActionToolBar1);
  barra->addStretch();

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  l->addWidget(Memo, 1);
  l->addWidget(Panel1);
}

// Calls the pure virtual Parrafos(), so it must not run from this class's constructor.
void TAvisoTexto::Rellenar() {
  Memo->clear();
  QTextCursor c(Memo->document());
  QTextBlockFormat bloque;
  bloque.setAlignment(justificado_ ? Qt::AlignJustify : Qt::AlignLeft);
  bloque.setLeftMargin(margen_);
  bloque.setRightMargin(margen_);
  QTextCharFormat letra;
  letra.setFont(fuente_);
  letra.setForeground(color_);
  const QStringList parrafos = Parrafos();
  for (int i = 0; i < parrafos.size(); ++i) {
    // The cleared document still has one block. The first paragraph formats that one; inserting
    // here would leave an extra blank line on top.
    if (i == 0)
      c.setBlockFormat(bloque);
    else
      c.insertBlock(bloque);
    c.setBlockCharFormat(letra);
    c.insertText(parrafos[i], letra);
  }
  // Moving the cursor back to the start makes the view open at the top of a long text.
  c.movePosition(QTextCursor::Start);
  Memo->setTextCursor(c);
}

QStringList TAvisoTexto::ParrafosMostrados() const {
  QStringList r;
  for (QTextBlock b = Memo->document()->begin(); b.isValid(); b = b.next()) r << b.text();
  return r;
}

void TAvisoTexto::showEvent(QShowEvent* e) {
  Rellenar();
  QDialog::showEvent(e);
  Memo->setFocus();
}

bool TAvisoTexto::eventFilter(QObject* obj, QEvent* ev) {
  if (obj == Memo && ev->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(ev)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      accept();
      // Returning true consumes the key, so neither the view nor the dialog handles the same Enter
      // again.
      return true;
    }
  }
  return QDialog::eventFilter(obj, ev);
}

}  // namespace vorda
