// The check-box field. alPulsar is its click rule (OnClick): it runs on every change of
// the tick, by the user or by code, as the forms expect.
#pragma once

#include <QCheckBox>
#include <QPointer>

#include "foundation/components/GrupoEx.h"
#include "foundation/components/UCampo.h"

namespace vorda {

class TGrupoEx;

class TCheckBoxEx : public QCheckBox, public TCampo {
  Q_OBJECT
 public:
  explicit TCheckBoxEx(QWidget* padre = nullptr);
  explicit TCheckBoxEx(const QString& texto, QWidget* padre = nullptr);

  TGrupoEx* Grupo() const { return grupo_; }
  void setGrupo(TGrupoEx* g);
  bool Checked() const { return isChecked(); }
  void setChecked(bool v) { QCheckBox::setChecked(v); }

  QColor Color() const override;
  void setColor(const QColor& c) override;
  // A box's text for the rules: "1" when ticked.
  QString TextoCampo() const override { return isChecked() ? QStringLiteral("1") : QString(); }

 signals:
  void alPulsar();
  void entrado();
  void salido();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void Entrado() override { emit entrado(); }
  void Salido() override { emit salido(); }
  void Vaciar() override { setChecked(false); }

 private:
  QPointer<TGrupoEx> grupo_;
};

}  // namespace vorda
