// Registration code and the lock of a presented application.
#include "form/UZEKCodigo.h"

#include <QAbstractButton>
#include <QAction>

#include "form/UZEK.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UCampo.h"

namespace vorda {

void TFZEK::AplicarSoloLectura(bool soloLectura) {
  soloLectura_ = soloLectura;
  auto aplicar = [&](TComponentes& comp) {
    for (QObject* o : comp.Lista()) {
      const QString n = o->objectName();
      if (n == QLatin1String("Bteditar") || n == QLatin1String("bt_visor")) continue;
      if (auto* a = qobject_cast<QAction*>(o)) {
        a->setEnabled(!soloLectura);
        continue;
      }
      auto* w = qobject_cast<QWidget*>(o);
      if (!w) continue;
      if (qobject_cast<TStringAlignGrid*>(w)) continue;  // still scrolls; nothing edits it
      const bool esCampo = CampoDe(w) == dynamic_cast<TCampo*>(w) && dynamic_cast<TCampo*>(w);
      if (!esCampo && !qobject_cast<QAbstractButton*>(w)) continue;
      // A field disabled by the catalogue stays disabled when the lock goes.
      const QVariant original = w->property("vorda_habilitado");
      if (soloLectura) {
        if (!original.isValid()) w->setProperty("vorda_habilitado", w->isEnabled());
        w->setEnabled(false);
      } else if (original.isValid()) {
        w->setEnabled(original.toBool());
      }
    }
  };
  aplicar(Componentes());
  aplicar(frame_->Componentes());
}

}  // namespace vorda
