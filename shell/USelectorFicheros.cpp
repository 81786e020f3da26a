/*
 * Answers a request for files either through an installed picker function or, when there is none,
 * through a modal QFileDialog set up from the request. The picker is shared by the whole program
 * through Selector(), and later calls use whichever was installed last.
 */
#include "shell/USelectorFicheros.h"

#include <QFileDialog>

#include "foundation/components/UDialogos.h"

namespace vorda {

namespace {

SelectorFicheros& Selector() {
  // Built on first use, hence ready even if a picker is installed during static initialisation.
  static SelectorFicheros s;
  return s;
}

QStringList DialogoFicheros(QWidget* padre, const TPeticionFicheros& p) {
  QFileDialog d(padre, p.titulo, p.carpeta, p.filtro);
  d.setObjectName(QStringLiteral("DialogoFicheros"));
  if (p.modo == TPeticionFicheros::Guardar) {
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    if (!p.sufijo.isEmpty()) d.setDefaultSuffix(p.sufijo);
  } else {
    d.setAcceptMode(QFileDialog::AcceptOpen);
    // AbrirVarios is the remaining case and allows several files.
    d.setFileMode(p.modo == TPeticionFicheros::AbrirUno ? QFileDialog::ExistingFile
                                                        : QFileDialog::ExistingFiles);
  }
  if (!p.nombre.isEmpty()) d.selectFile(p.nombre);
  if (EjecutarModal(d) != QDialog::Accepted) return {};
  return d.selectedFiles();
}

}  // namespace

void EstablecerSelectorFicheros(SelectorFicheros selector) { Selector() = std::move(selector); }

QStringList ElegirFicheros(QWidget* padre, const TPeticionFicheros& peticion) {
  if (const auto& s = Selector()) return s(padre, peticion);
  return DialogoFicheros(padre, peticion);
}

}  // namespace vorda
