// What every data-entry field of the program shares: the field colours, the attributes
// the required-field rules read, and the "leave a field" protocol.
//
// Leaving a field. A field's exit check (setComprobacionSalida) runs when the focus moves
// to another control of the same window; a message box or another window taking the
// activation is not a leave, and the check runs later (or when an action asks for it
// with ValidarCampoActivo). The check returns a ResultadoSalida; when it refuses, the
// field takes the focus back at once (no other control sees it enter or leave), shows
// the refusal message in an information box with OK, and is emptied. A click that tried
// to move the focus elsewhere is swallowed, so a button is not pressed past a refused
// value. Changes made by the check itself are made inside the enter/exit marker. Taking
// the focus back does not announce a new enter (no `entrado`). A check that shows its
// own message returns Rechazar() without text; ResultadoSalida::foco sends the focus to
// another control instead of the field.
//
//   campo->setComprobacionSalida([](QWidget* w) {
//     auto* e = static_cast<TPBEditEx*>(w);
//     if (e->text().isEmpty()) return ResultadoSalida::Aceptar();
//     if (!Valido(e->text())) return ResultadoSalida::Rechazar(Mensaje(...));
//     e->setText(Normalizado(e->text()));
//     return ResultadoSalida::Aceptar();
//   });
//
// Main-window actions run ValidarCampoActivo(ventana) first and stop when it says false.
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "foundation/UCadenas.h"  // TTipoCaracter, AplicarCaracteres
#include "foundation/components/CodPuntos.h"

namespace vorda {

// Colours of the fields. Stored values elsewhere are 0x00BBGGRR (blue in the high byte).
inline const QColor kColorCampo{0xFE, 0xF4, 0xCD};        // a field's background
inline const QColor kColorEdicion{0xD8, 0xD5, 0xF9};      // while it has the focus
inline const QColor kColorNoDisponible{0xEF, 0xEF, 0xEF}; // its master field is empty
inline const QColor kColorSoloLectura{0xFF, 0xFF, 0xFF};  // read-only
QColor ColorDesdeBgr(quint32 bgr);
quint32 ColorABgr(const QColor& color);

// What an exit check decides.
struct ResultadoSalida {
  bool aceptado = true;
  QString mensaje;           // shown (information, OK) when refused; empty: nothing shown
  bool vaciar = true;        // empty the field when refused
  QWidget* foco = nullptr;   // takes the focus back when refused; the field when null

  static ResultadoSalida Aceptar() { return {}; }
  static ResultadoSalida Rechazar(const QString& mensaje = {}, bool vaciar = true,
                                  QWidget* foco = nullptr) {
    return {false, mensaje, vaciar, foco};
  }
};
using ComprobacionSalida = std::function<ResultadoSalida(QWidget* campo)>;

// The part every field class shares (mixed into the Qt widget classes).
class TCampo {
 public:
  virtual ~TCampo();

  QWidget* Widget() { return widget_; }
  const QWidget* Widget() const { return widget_; }

  bool Obligado() const { return obligado_; }
  void setObligado(bool v) { obligado_ = v; }
  QString NombreCampo() const { return nombreCampo_; }
  void setNombreCampo(const QString& v) { nombreCampo_ = v; }
  QString Apartado() const { return apartado_; }
  void setApartado(const QString& v) { apartado_ = v; }
  QWidget* ObligadoSi() const { return obligadoSi_; }
  void setObligadoSi(QWidget* v) { obligadoSi_ = v; }
  TCodPuntos* CodPuntos() const { return codPuntos_; }
  void setCodPuntos(TCodPuntos* v);
  int CodOrden() const { return codOrden_; }
  void setCodOrden(int v) { codOrden_ = v; }
  QColor ColorEdit() const { return colorEdit_; }
  void setColorEdit(const QColor& v) { colorEdit_ = v; }
  bool ColorActivo() const { return colorActivo_; }
  void setColorActivo(bool v) { colorActivo_ = v; }
  int HelpContext() const { return helpContext_; }
  void setHelpContext(int v) { helpContext_ = v; }

  // The background colour (the field colour from creation).
  virtual QColor Color() const = 0;
  virtual void setColor(const QColor& color) = 0;

  // The text the required-field rules look at.
  virtual QString TextoCampo() const = 0;
  bool Vacio() const { return TextoCampo().isEmpty(); }
  // Obligado, and while ObligadoSi is set, only while that control holds text.
  bool Requerido() const;

  void setComprobacionSalida(ComprobacionSalida c) { comprobacion_ = std::move(c); }
  bool TieneComprobacionSalida() const { return bool(comprobacion_); }
  // True between entering the field and leaving it (the check has not run yet).
  bool Dentro() const { return dentro_; }
  // True while the enter or exit steps (and the check) run.
  bool EnEntradaSalida() const { return enEntradaSalida_; }

  // Runs the pending exit check now, the focus staying where it is: true when the value
  // is accepted (or nothing was pending). A refusal is handled as on leaving.
  bool ComprobarSalida();

 protected:
  explicit TCampo(QWidget* widget);

  // To be called from focusInEvent / focusOutEvent.
  void EntrarCampo(Qt::FocusReason razon);
  void SalirCampo(Qt::FocusReason razon);
  // Any change of the value: a check that passed is pending again.
  void ValorCambiado() { comprobado_ = false; }

  // Hooks of the widget classes: the OnEnter / OnExit notifications, and emptying.
  virtual void Entrado() {}
  virtual void Salido() {}
  virtual void Vaciar() = 0;

 private:
  bool Rechazo(const ResultadoSalida& r, QWidget* nuevo, Qt::FocusReason razon);

  QWidget* widget_;
  bool obligado_ = false;
  QString nombreCampo_;
  QString apartado_;
  QPointer<QWidget> obligadoSi_;
  QPointer<TCodPuntos> codPuntos_;
  int codOrden_ = 0;
  QColor colorEdit_ = kColorEdicion;
  bool colorActivo_ = true;
  int helpContext_ = 0;

  QMetaObject::Connection vigilancia_;
  ComprobacionSalida comprobacion_;
  QColor colorGuardado_;
  bool dentro_ = false;
  bool enEntradaSalida_ = false;
  bool comprobando_ = false;
  bool comprobado_ = false;
};

// The field a widget belongs to (the widget itself or a parent inside its window), or null.
TCampo* CampoDe(QWidget* widget);
// The text of a control as the required-field rules read it: edits, memos, combo boxes
// (their text), buttons and check boxes (their caption); empty for anything else.
QString TextoDeControl(const QWidget* control);

// "Commit and check the field being edited": runs the pending exit check of the field
// that has the focus in the window and says whether the action may go on. With destino,
// the focus then moves there (as leaving the field would), once the value is accepted.
bool ValidarCampoActivo(QWidget* ventana, QWidget* destino = nullptr);

}  // namespace vorda
