// The form's steps of the code request and the submission.
#include "form/UZEKEnvio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>

#include "form/UZEK.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UCampo.h"

namespace vorda::zek {

QString TFuenteDatosZEK::Texto(const QString& nombre) const {
  QObject* c = v_.Componente(nombre);
  if (qobject_cast<QCheckBox*>(c)) return {};
  if (auto* w = qobject_cast<QWidget*>(c)) return TextoDeControl(w);
  return {};
}

bool TFuenteDatosZEK::Marcado(const QString& nombre) const {
  auto* c = qobject_cast<QCheckBox*>(v_.Componente(nombre));
  return c && c->isChecked();
}

QStringList TFuenteDatosZEK::LineasMemo(const QString& nombre) const {
  auto* m = qobject_cast<QPlainTextEdit*>(v_.Componente(nombre));
  if (!m) return {};
  QString t = m->toPlainText();
  if (t.isEmpty()) return {};
  if (t.endsWith('\n')) t.chop(1);  // a final line break starts no line of its own
  return t.split('\n');
}

QVector<dades::FilaRejillaEnvio> TFuenteDatosZEK::FilasRejilla(const QString& nombre) const {
  QVector<dades::FilaRejillaEnvio> out;
  const TStringAlignGrid* g = v_.Rejilla(nombre);
  if (!g) return out;
  for (int r = 1; r < g->RowCount(); ++r) {
    dades::FilaRejillaEnvio f;
    for (int c = 0; c < g->ColCount(); ++c) f.celdas << g->Cells(c, r);
    f.clave = g->Datos()->Clave(r);
    out.append(f);
  }
  return out;
}

QVector<dades::AnexoEnvio> TFuenteDatosZEK::Anexos() const {
  QSet<QString> campos;  // the frame's edits, combo boxes and check boxes, lower case
  if (const TFrame_empresas* fr = v_.Frame()) {
    for (QObject* o : fr->Componentes().Lista())
      if (qobject_cast<QLineEdit*>(o) || qobject_cast<QComboBox*>(o) || qobject_cast<QCheckBox*>(o))
        campos.insert(o->objectName().toLower());
  }
  QVector<dades::AnexoEnvio> out;
  for (const TXMLAnexoType& a : v_.Raiz().Datos().Anexos().Items()) {
    dades::AnexoEnvio e;
    e.id = a.Id();
    const TXMLDatos_anexoType datos = a.Datos_anexo();
    for (const TXMLCampoType& c : datos.Campos().Items())
      if (campos.contains(c.Nombre().toLower())) e.campos.append({c.Nombre(), c.Valor()});
    for (const TXMLTablaType& t : datos.Tablas().Items()) {
      dades::TablaAnexoEnvio tabla;
      tabla.id = t.Id();
      for (const TXMLFilaType& f : t.Filas().Items()) tabla.filas.append(f.Columnas());
      e.tablas.append(tabla);
    }
    out.append(e);
  }
  return out;
}

}  // namespace vorda::zek
