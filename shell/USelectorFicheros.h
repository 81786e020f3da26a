// The file pickers of the list of applications (import and export), in one place so
// that tests put their own answer in place of the file dialog.
//
//   vorda::TPeticionFicheros p;
//   p.titulo = "Importar"; p.carpeta = vorda::CarpetaPrograma();
//   p.filtro = "Fitxers KESTA (*.kst)";
//   QStringList triats = vorda::ElegirFicheros(this, p);   // empty: cancelled
//
//   vorda::EstablecerSelectorFicheros([](QWidget*, const vorda::TPeticionFicheros& p) {
//     return QStringList{"/tmp/a.kst"};                     // in a test
//   });
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vorda {

struct TPeticionFicheros {
  enum Modo {
    AbrirVarios,  // existing files, several may be chosen
    Guardar,      // one file name; the dialog asks before replacing an existing file
    AbrirUno      // one existing file
  };
  Modo modo = AbrirVarios;
  QString titulo;
  QString carpeta;  // where the dialog starts
  QString nombre;   // the file name preset in it
  QString filtro;   // "Fitxers KESTA (*.kst)"
  QString sufijo;   // added to a typed name without extension (Guardar), without dot
};

// The files chosen, in the dialog's order; empty when cancelled.
using SelectorFicheros = std::function<QStringList(QWidget* padre, const TPeticionFicheros&)>;
// Puts another picker in place; an empty function restores the file dialog.
void EstablecerSelectorFicheros(SelectorFicheros selector);
QStringList ElegirFicheros(QWidget* padre, const TPeticionFicheros& peticion);

}  // namespace vorda
