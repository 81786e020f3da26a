/*
 * Builds the frame of a lookup dialog and turns a double click or Enter on its grid into an
 * accepted row. Both go to aceptarExecute, which closes the dialog only if the subclass's
 * TomarFila returns true. A subclass must call PonerRejilla before the dialog is shown or
 * accepted, since those steps use StringGrid1 unchecked, and must keep filasDatos_ current: at its
 * initial 0 no row is accepted.
 */
#include "dialogs/UDialogoBusqueda.h"

#include <QEvent>
#include <QVBoxLayout>

#include "dialogs/URejillaListas.h"
#include "foundation/components/StringAlignGrid.h"

namespace vorda {

TDialogoBusqueda::TDialogoBusqueda(QWidget* owner, const QString& nombre, const QString& titulo)
    : QDialog(owner) {
  setObjectName(nombre);
  if (!titulo.isEmpty()) setWindowTitle(titulo);
  columna_ = new QVBoxLayout(this);
  columna_->setContentsMargins(0, 0, 0, 0);
  columna_->setSpacing(0);
}

QWidget* TDialogoBusqueda::PonerMargenSuperior(int alto) {
  auto* arriba = new QWidget(this);
  arriba->setObjectName(QStringLiteral("Panel1"));
  arriba->setFixedHeight(alto);
  columna_->addWidget(arriba);
  return arriba;
}

void TDialogoBusqueda::PonerRejilla(int columnas, int filas, Qt::Alignment alineacion) {
  StringGrid1 = new TStringAlignGrid(this, columnas, filas);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  columna_->addWidget(StringGrid1, 1, alineacion);
  connect(StringGrid1, &TStringAlignGrid::dobleClic, this, [this] { aceptarExecute(); });
  StringGrid1->installEventFilter(this);
}

void TDialogoBusqueda::FijarAcciones(QAction* a, QAction* c) {
  aceptar = a;
  cancelar = c;
}

void TDialogoBusqueda::CentrarEnPropietario(QWidget* owner) {
  // Without an owner the dialog keeps its position.
  if (QWidget* principal = owner ? owner->window() : nullptr)
    move(principal->geometry().center() - rect().center());
}

void TDialogoBusqueda::aceptarExecute() {
  const int f = StringGrid1->Row();
  // No data row, nothing to hand back (never the header's texts).
  if (f < 1 || f > UltimaFila()) return;
  if (TomarFila(f)) accept();
}

void TDialogoBusqueda::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (enfocarRejilla_) StringGrid1->setFocus();
}

bool TDialogoBusqueda::eventFilter(QObject* o, QEvent* e) {
  if (o == StringGrid1) {
    // Enter is consumed here, so QDialog does not also apply it to a default button.
    if (EsIntro(e)) {
      aceptarExecute();
      return true;
    }
    if (e->type() == QEvent::FocusOut && previo_) setTabOrder(previo_, StringGrid1);
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace vorda
