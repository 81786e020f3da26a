/*
 * Moves values between a panel's controls and the XML field and table lists its caller passes in.
 * Saving, loading and clearing all work from the controls registered in `componentes_`, matched to
 * stored entries by object name, so an unregistered control is left out of all three. The
 * required-field check starts from the widget itself instead.
 */
#include "shell/document/UFrame_base.h"

#include <QComboBox>
#include <QCheckBox>
#include <QPlainTextEdit>

#include "foundation/components/PBEdit.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/Uoperaciones_grids.h"

namespace vorda {

TFrame_base::TFrame_base(QWidget* padre) : QWidget(padre) { resize(320, 240); }

void TFrame_base::GuardarCampos(TXMLCamposType campos, bool limpiar) {
  if (limpiar) campos.Clear();
  for (QObject* c : componentes_.Lista()) {
    // Only an edit of this name is skipped; another kind of control so named is still offered for
    // saving, and CargarCampos has no such exception.
    if (qobject_cast<TPBEdit*>(c) && c->objectName() == QLatin1String("fitxempnum")) continue;
    QString valor;
    if (ValorDeControl(c, &valor)) AgregarCampo(campos, c->objectName(), valor);
  }
}

void TFrame_base::CargarCampos(TXMLCamposType campos) {
  const int n = campos.Count();
  for (int i = 0; i < n; ++i) {
    const TXMLCampoType campo = campos.Campo(i);
    // A stored name with no registered control is passed over silently. If a name occurs twice,
    // the later value is set last.
    QObject* c = componentes_.Buscar(campo.Nombre());
    if (c && EsControlEnlazado(c)) FijarValorControl(c, campo.Valor());
  }
}

void TFrame_base::GuardarTablas(TXMLTablasType tablas) {
  for (QObject* c : componentes_.Lista())
    if (auto* g = qobject_cast<TStringAlignGrid*>(c))
      GuardarRejilla(tablas, g->objectName(), FilasDeRejilla(g), g->ColCount());
}

void TFrame_base::CargarTablas(TXMLTablasType tablas) {
  // The last `fila` stands for the row past the end: it stays blank.
  CargarTablasEnRejillas(tablas, componentes_);
}

void TFrame_base::IrAControl(QWidget* control) { MostrarControl(control); }

void TFrame_base::LimpiarControles() {
  for (QObject* c : componentes_.Lista()) {
    if (auto* e = qobject_cast<TPBEdit*>(c))
      e->clear();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(c))
      m->clear();
    else if (auto* b = qobject_cast<QCheckBox*>(c))
      b->setChecked(false);
    else if (auto* k = qobject_cast<QComboBox*>(c))
      k->setCurrentIndex(-1);
    else if (auto* g = qobject_cast<TStringAlignGrid*>(c)) {
      // Calling an empty std::function would throw, hence the test before using the installed
      // clearing.
      if (limpiarRejilla_)
        limpiarRejilla_(g);
      else
        VaciarGrid(g);
    }
  }
}

bool TFrame_base::ComprobarObligatorios(IListaErrores* errores, const QString& documento) {
  // A null list counts as not Spanish.
  const bool espanol = errores && errores->Idioma() == QLatin1String("es");
  ComprobarCamposObligatorios(ControlesOrdenados(this), errores, documento, espanol, true);
  return true;
}

}  // namespace vorda
