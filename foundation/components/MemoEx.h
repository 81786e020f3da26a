// The multi-line field. No CompoFoco: a memo reported empty takes the focus itself.
// MaxLength counts a line break as two characters (CR LF, as the text is stored) and,
// as in the edits, limits typing and pasting only. Typing and pasting keep only the
// characters Windows-1252 holds, as the edits do.
#pragma once

#include <QPlainTextEdit>

#include "foundation/components/UCampo.h"

namespace vorda {

class TMemoEx : public QPlainTextEdit, public TCampo {
  Q_OBJECT
 public:
  explicit TMemoEx(QWidget* padre = nullptr);

  QString text() const { return toPlainText(); }
  void setText(const QString& t) { setPlainText(t); }
  int MaxLength() const { return maxLongitud_; }
  void setMaxLength(int n) { maxLongitud_ = n < 0 ? 0 : n; }  // 0: no limit

  QColor Color() const override;
  void setColor(const QColor& c) override;
  QString TextoCampo() const override { return toPlainText(); }

 signals:
  void alCambiar();
  void entrado();
  void salido();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void insertFromMimeData(const QMimeData* datos) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void Entrado() override { emit entrado(); }
  void Salido() override { emit salido(); }
  void Vaciar() override { clear(); }

 private:
  // Characters that may still be typed in place of the selection (-1: no limit).
  qsizetype Cabe() const;

  int maxLongitud_ = 0;
};

}  // namespace vorda
