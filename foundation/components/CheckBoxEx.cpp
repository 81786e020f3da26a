/*
 * Ties a check box to the field rules and holds the group logic that tells whether a required
 * group still lacks a tick. A change of the tick runs ValorCambiado() first and then emits
 * alPulsar; focus events go to Qt first and then to the field.
 */
#include "foundation/components/CheckBoxEx.h"

#include <QFocusEvent>

#include "foundation/components/CodPuntos.h"
#include "foundation/components/GrupoEx.h"

namespace vorda {

TCheckBoxEx::TCheckBoxEx(QWidget* padre) : TCheckBoxEx(QString(), padre) {}

TCheckBoxEx::TCheckBoxEx(const QString& texto, QWidget* padre) : QCheckBox(texto, padre), TCampo(this) {
  // The field colour is kept in the Window role, which shows behind the box only when its
  // background is filled.
  setAutoFillBackground(true);
  setColor(kColorCampo);
  connect(this, &QCheckBox::toggled, this, [this] {
    ValorCambiado();
    emit alPulsar();
  });
}

void TCheckBoxEx::setGrupo(TGrupoEx* g) {
  grupo_ = g;
  if (g) g->AgregarMiembro(this);
}

QColor TCheckBoxEx::Color() const { return palette().color(QPalette::Active, QPalette::Window); }

void TCheckBoxEx::setColor(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::Window, c);
  setPalette(p);
  update();
}

void TCheckBoxEx::focusInEvent(QFocusEvent* e) {
  QCheckBox::focusInEvent(e);
  EntrarCampo(e->reason());
}

void TCheckBoxEx::focusOutEvent(QFocusEvent* e) {
  QCheckBox::focusOutEvent(e);
  SalirCampo(e->reason());
}

// The group lives here: it needs the box's class.
void TGrupoEx::setCodPuntos(TCodPuntos* v) {
  codPuntos_ = v;
  if (v) v->AgregarMiembro(this);
}

QList<TCheckBoxEx*> TGrupoEx::Miembros() const {
  QList<TCheckBoxEx*> r;
  // A deleted box leaves a null QPointer in miembros_, which is skipped here.
  for (const auto& m : miembros_)
    if (m) r << m.data();
  return r;
}

TCheckBoxEx* TGrupoEx::PrimerMiembro() const {
  const auto m = Miembros();
  return m.isEmpty() ? nullptr : m.first();
}

void TGrupoEx::AgregarMiembro(TCheckBoxEx* caja) {
  if (caja) miembros_ << QPointer<TCheckBoxEx>(caja);
}

bool TGrupoEx::AlgunoMarcado() const {
  for (TCheckBoxEx* c : Miembros())
    if (c->isChecked()) return true;
  return false;
}

// A required group without living members does not count as lacking; one with three unticked boxes
// does, until one is ticked.
bool TGrupoEx::FaltaMarcar() const { return obligado_ && !Miembros().isEmpty() && !AlgunoMarcado(); }

}  // namespace vorda
