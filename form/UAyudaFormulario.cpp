/*
 * Opens help texts for empty fields and for pressed buttons. ConectarBotonesAyuda wires the
 * buttons, and each click goes to AbrirAyudaBoton, which picks file and size; AyudaCampo does the
 * same for a field. Both end in AbrirAyuda.
 */
#include "form/UAyudaFormulario.h"

#include <QAbstractButton>
#include <QAction>
#include <QVariant>

#include "form/UCatalogoZEK.h"
#include "foundation/components/UCampo.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/kit/UAyuda00.h"

namespace vorda::zek {

void AbrirAyuda(const QString& fichero, int alto, int ancho) {
  try {
    if (!ExisteAyuda(fichero)) return;
    TFAyuda00 ayuda(nullptr);
    ayuda.setWindowTitle(QStringLiteral("Ajuda"));
    ayuda.Action1->setText(QStringLiteral("&Accepta"));
    ayuda.CargarAyuda(alto, ancho, fichero);
    EjecutarModal(ayuda);
  } catch (...) {
    // A help window that fails opens nothing.
  }
}

void AyudaCampo(QWidget* campo, QSize (*tamano)(int)) {
  auto* c = dynamic_cast<TCampo*>(campo);
  // A null widget and one that is no TCampo both give null here and leave.
  if (!c || qobject_cast<QAbstractButton*>(campo)) return;
  const int n = c->HelpContext();
  if (n == 0 || !c->TextoCampo().isEmpty()) return;
  const QSize t = tamano(n);
  AbrirAyuda(QStringLiteral("ajuda") + QString::number(n) + QStringLiteral(".rvf"), t.height(), t.width());
}

void AbrirAyudaBoton(const QObject* boton, std::span<const AyudaFija> fijos, QSize (*porNumero)(int)) {
  if (!boton) return;
  // A fixed file wins over the button's own help number.
  for (const AyudaFija& f : fijos)
    if (boton->objectName() == QLatin1String(f.boton))
      return AbrirAyuda(QString::fromLatin1(f.fichero), f.alto, f.ancho);
  // A button without the property reads as 0, the value for no help.
  const int n = boton->property("ayuda").toInt();
  if (n == 0) return;
  const QSize t = porNumero(n);
  // Number 12 gives "Ajuda12.rvf" here but "ajuda12.rvf" in AyudaCampo, which differ on a
  // case-sensitive file system.
  AbrirAyuda(QStringLiteral("Ajuda") + QString::number(n) + QStringLiteral(".rvf"), t.height(), t.width());
}

void ConectarBotonesAyuda(QObject* contexto, const Catalogo& catalogo,
                          const std::function<QObject*(const QString&)>& buscar, std::span<const AyudaFija> fijos,
                          QSize (*porNumero)(int)) {
  for (const Elemento* e : catalogo.DeClase(Clase::Boton)) {
    bool fijo = false;
    for (const AyudaFija& f : fijos) fijo = fijo || e->nombre == QLatin1String(f.boton);
    if (!fijo && e->ayuda == 0) continue;
    auto* b = qobject_cast<QAbstractButton*>(buscar(e->nombre));
    if (!b) continue;
    // The span is copied but not its entries, so the array behind fijos must outlive the
    // connection. A second call for the same buttons would connect them twice.
    QObject::connect(b, &QAbstractButton::clicked, contexto, [b, fijos, porNumero] { AbrirAyudaBoton(b, fijos, porNumero); });
  }
}

}  // namespace vorda::zek
