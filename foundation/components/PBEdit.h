// The plain edit of the program (search boxes use it as it is; every form field is the
// TPBEditEx built on it).
//
// Keyboard: Enter never inserts anything and leaves the key to the window (its default
// button; a beep when there is none); Escape likewise (the dialog's cancel); a typed euro
// sign is discarded with a beep. Every other typed character goes through AlPulsarTecla
// (the key-press hook: it may change the character or discard it by making it null);
// editing keys (Delete, Backspace, arrows, Home/End) never do, whatever text they carry.
//
// Typing and pasting keep only the characters Windows-1252 holds (the stored texts'
// code page); the others are dropped.
//
// MaxLength limits typing and pasting only: a text set by the program is never cut.
// (QLineEdit::setMaxLength would cut it, so this class hides that one.)
//
// The edit's QValidator is its own (it applies the case rule and the typing limit to
// every change): do not replace it; filter keys with setAlPulsarTecla instead.
#pragma once

#include <QLineEdit>
#include <functional>

#include "foundation/components/UCampo.h"

namespace vorda {

class TPBEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TPBEdit(QWidget* padre = nullptr);

  // sizeHint().height(), worked out once for each font and style: the same for every
  // field made with them, and asking it of each one polishes every field at build.
  int AltoNatural() const;

  // Alignment is QLineEdit's alignment()/setAlignment(); left by default.
  bool AutoSelect() const { return autoSelect_; }
  void setAutoSelect(bool v) { autoSelect_ = v; }
  // Always "6.00.00.00"; writing it has no effect.
  QString Version() const { return QStringLiteral("6.00.00.00"); }
  void setVersion(const QString&) {}

  int maxLength() const { return maxLongitud_; }
  void setMaxLength(int n) { maxLongitud_ = n < 0 ? 0 : n; }  // 0: no limit
  int MaxLength() const { return maxLongitud_; }

  // The key-press hook (the character typed; null it to discard).
  void setAlPulsarTecla(std::function<void(QChar&)> f) { alPulsarTecla_ = std::move(f); }

  // Called by the internal validator: cuts what typing added past MaxLength and applies
  // the case rule of the derived field.
  void AjustarEntrada(QString& texto, int& pos) const;

 signals:
  // Every change of the text, typed or set by code, after the case rule (OnChange).
  void alCambiar();

 protected:
  virtual TTipoCaracter ReglaCaracteres() const { return tcNormal; }
  // Tells the window has a default button to take Enter.
  static bool HayBotonPorDefecto(QWidget* ventana);

  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;

  // TPBEditEx replaces the entering step.
  bool seleccionPorRaton_ = true;

 private:
  void TextoCambiado(const QString& t);

  bool autoSelect_ = true;
  bool entradoConRaton_ = false;
  int maxLongitud_ = 0;
  bool edicionUsuario_ = false;
  QString previo_;
  std::function<void(QChar&)> alPulsarTecla_;
};

}  // namespace vorda
