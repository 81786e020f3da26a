// The combo-box field. It counts as empty while its text is empty (no item chosen).
#pragma once

#include <QComboBox>

#include "foundation/components/UCampo.h"

namespace vorda {

class TComboBoxExt : public QComboBox, public TCampo {
  Q_OBJECT
 public:
  explicit TComboBoxExt(QWidget* padre = nullptr);

  QString text() const { return currentText(); }

  QColor Color() const override;
  void setColor(const QColor& c) override;
  QString TextoCampo() const override { return currentText(); }

 signals:
  void entrado();
  void salido();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void Entrado() override { emit entrado(); }
  void Salido() override { emit salido(); }
  void Vaciar() override;
};

}  // namespace vorda
