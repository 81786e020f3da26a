// The field of every application form and dialog: a TPBEdit with the field attributes
// (UCampo.h), the case rule, the focus colour and the enter/exit protocol.
//
// Signals: alCambiar (OnChange, every change after the case rule), modificado
// (OnModificado: every change except those made while the field is entered or left,
// such as an exit check rewriting or emptying the value), entrado (OnEnter) and
// salido (OnExit, once the exit check, if any, accepted the value).
#pragma once

#include <QAbstractButton>
#include <QPointer>

#include "foundation/components/PBEdit.h"
#include "foundation/components/UCampo.h"

namespace vorda {

class TPBEditEx : public TPBEdit, public TCampo {
  Q_OBJECT
 public:
  explicit TPBEditEx(QWidget* padre = nullptr);

  // The control that takes the focus when the field is reported empty.
  QAbstractButton* CompoFoco() const { return compoFoco_; }
  void setCompoFoco(QAbstractButton* b) { compoFoco_ = b; }
  TTipoCaracter Caracteres() const { return caracteres_; }
  void setCaracteres(TTipoCaracter v) { caracteres_ = v; }
  // Text colour while disabled (read-only fields are disabled).
  QColor TextDisabled() const { return textDisabled_; }
  virtual void setTextDisabled(const QColor& c);

  QColor Color() const override;
  void setColor(const QColor& c) override;
  QString TextoCampo() const override { return text(); }

 signals:
  void modificado(vorda::TPBEditEx* campo);
  void entrado();
  void salido();

 protected:
  TTipoCaracter ReglaCaracteres() const override { return caracteres_; }
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void Entrado() override;
  void Salido() override { emit salido(); }
  void Vaciar() override { clear(); }

 private:
  QPointer<QAbstractButton> compoFoco_;
  TTipoCaracter caracteres_ = tcNormal;
  QColor textDisabled_ = Qt::black;
};

}  // namespace vorda
