/*
 * Holds a multi-line text field to a length limit and the Windows-1252 character set, and ties it
 * to TCampo. Typed keys and pasted text are filtered first, then measured against Cabe, and only
 * then reach the editor; input-method commits go through the same character filter. Text changes
 * and focus moves are passed on to TCampo.
 */
#include "foundation/components/MemoEx.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include "foundation/UCodepage.h"

namespace vorda {

namespace {

// Each line feed counts twice: "a\nb" has 3 characters and gives 4.
qsizetype Longitud(const QString& t) { return t.size() + t.count(QLatin1Char('\n')); }

}  // namespace

TMemoEx::TMemoEx(QWidget* padre) : QPlainTextEdit(padre), TCampo(this) {
  setColor(kColorCampo);
  setTabChangesFocus(true);  // Tab moves on, as in every other field
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    ValorCambiado();
    emit alCambiar();
  });
}

QColor TMemoEx::Color() const { return palette().color(QPalette::Active, QPalette::Base); }

void TMemoEx::setColor(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::Base, c);
  setPalette(p);
  viewport()->update();
}

qsizetype TMemoEx::Cabe() const {
  if (maxLongitud_ <= 0) return -1;
  // selectedText separates lines with U+2029; unless turned into line feeds they would count once,
  // not twice. With a limit of 10, a text of 8 and 3 selected, 5 fit.
  const QString sel = textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
  return qMax<qsizetype>(0, maxLongitud_ - Longitud(toPlainText()) + Longitud(sel));
}

void TMemoEx::keyPressEvent(QKeyEvent* e) {
  QString t = e->text();
  if (!t.isEmpty() && !win1252::representable(t)) {
    // Only what the file's code page holds is typed: the change test digests that.
    const QString queda = win1252::retained(t);
    if (queda.isEmpty()) {
      e->accept();
      return;
    }
    QKeyEvent otra(e->type(), e->key(), e->modifiers(), queda, e->isAutoRepeat());
    // The second pass applies the limit to the filtered text; it recurses no further, since what
    // is left is representable.
    keyPressEvent(&otra);
    e->setAccepted(otra.isAccepted());
    return;
  }
  // Return is measured as a line feed, so it needs room for two.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) t = QStringLiteral("\n");
  const bool escribe = !t.isEmpty() && (t.at(0).isPrint() || t == QLatin1String("\n")) &&
                       !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (escribe) {
    const qsizetype cabe = Cabe();
    if (cabe >= 0 && Longitud(t) > cabe) {
      e->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(e);
}

void TMemoEx::insertFromMimeData(const QMimeData* datos) {
  if (!datos->hasText()) return;  // rich or other content has no place in a plain field
  const qsizetype cabe = Cabe();
  QString t = win1252::retained(datos->text());
  // Done before measuring, because a CR LF pair left as it is would count as three.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // With room for 3, "ab\nc" (5) loses "c" (4), then the break, leaving "ab".
  if (cabe >= 0)
    while (Longitud(t) > cabe) t.chop(1);
  if (!t.isEmpty()) insertPlainText(t);
}

void TMemoEx::inputMethodEvent(QInputMethodEvent* e) {
  if (win1252::representable(e->commitString())) {
    QPlainTextEdit::inputMethodEvent(e);
    return;
  }
  QInputMethodEvent otra(e->preeditString(), e->attributes());
  otra.setCommitString(win1252::retained(e->commitString()), e->replacementStart(),
                       e->replacementLength());
  QPlainTextEdit::inputMethodEvent(&otra);
  e->setAccepted(otra.isAccepted());
}

void TMemoEx::focusInEvent(QFocusEvent* e) {
  QPlainTextEdit::focusInEvent(e);
  EntrarCampo(e->reason());
}

void TMemoEx::focusOutEvent(QFocusEvent* e) {
  QPlainTextEdit::focusOutEvent(e);
  SalirCampo(e->reason());
}

}  // namespace vorda
