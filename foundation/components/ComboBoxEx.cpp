/*
 * Connects a combo box to the field rules: text changes reach ValorCambiado(), and focus events go
 * to Qt first, then to the field.
 */
#include "foundation/components/ComboBoxEx.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace vorda {

TComboBoxExt::TComboBoxExt(QWidget* padre) : QComboBox(padre), TCampo(this) {
  setColor(kColorCampo);
  connect(this, &QComboBox::currentTextChanged, this, [this] { ValorCambiado(); });
}

QColor TComboBoxExt::Color() const { return palette().color(QPalette::Active, QPalette::Base); }

void TComboBoxExt::setColor(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Button, c);
  setPalette(p);
  update();
}

void TComboBoxExt::Vaciar() {
  setCurrentIndex(-1);
  // An editable box holds its text in a line edit, which is cleared besides the index.
  if (isEditable()) clearEditText();
}

void TComboBoxExt::focusInEvent(QFocusEvent* e) {
  QComboBox::focusInEvent(e);
  EntrarCampo(e->reason());
}

void TComboBoxExt::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  SalirCampo(e->reason());
}

}  // namespace vorda
