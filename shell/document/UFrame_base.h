// The generic frame: a reusable panel of fields that a form embeds and whose values live
// in an annex of the application file (`datos_anexo`) rather than in the form's `datos`.
//
// A derived frame registers the controls it binds in its own components, as a window
// does (names need only be unique within the frame). The frame itself is registered in
// the window's components, so the window's searches by name walk into it.
#pragma once

#include <QWidget>
#include <functional>

#include "shell/document/FicheroDatos.h"
#include "shell/document/UFControles.h"

namespace vorda {

class TStringAlignGrid;

class TFrame_base : public QWidget, public TPropietarioComponentes {
  Q_OBJECT
 public:
  explicit TFrame_base(QWidget* padre = nullptr);

  TComponentes& Componentes() override { return componentes_; }
  using TPropietarioComponentes::Componentes;
  QObject* BuscarComponente(const QString& nombre) const { return componentes_.Buscar(nombre); }

  // Frame controls -> `campos`. With `limpiar` every `campo` goes first; without it the
  // new ones are appended. An edit named "fitxempnum" is never written.
  virtual void GuardarCampos(TXMLCamposType campos, bool limpiar);
  // `campos` -> frame controls. Throws ErrorSolicitud for a combo-box value that is not a
  // number.
  virtual void CargarCampos(TXMLCamposType campos);
  // Every grid of the frame -> its `tabla` (the last of that id, else a new one).
  virtual void GuardarTablas(TXMLTablasType tablas);
  virtual void CargarTablas(TXMLTablasType tablas);
  virtual void IrAControl(QWidget* control);
  // Empties every edit and memo, unticks check boxes, clears combo selections and
  // empties every grid (header kept and one blank row) through LimpiarRejilla.
  virtual void LimpiarControles();
  // The required-field check of the frame into the given list under the document name;
  // a disabled required edit is checked too. Always true: the rows are the outcome.
  virtual bool ComprobarObligatorios(IListaErrores* errores, const QString& documento);

  // How a grid is emptied: the application form installs its own grid clearing; until
  // then the grid row operation empties it.
  void setLimpiarRejilla(std::function<void(TStringAlignGrid*)> f) { limpiarRejilla_ = std::move(f); }

 private:
  TComponentes componentes_;
  std::function<void(TStringAlignGrid*)> limpiarRejilla_;
};

}  // namespace vorda
