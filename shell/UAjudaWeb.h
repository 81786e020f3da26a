// The help window "Ajuda MIRVA 2018": the page Ajuda/Ayuda.htm of the program folder in
// a browser view, under a header with the program's picture and version. A top-level
// window with its own taskbar entry (it has no owner).
//
//   vorda::TFAjudaWeb ayuda;
//   ayuda.CargarAyuda(1);
//   vorda::EjecutarModal(ayuda);
#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QTextBrowser;
class QToolBar;

namespace vorda {

class TFAjudaWeb : public QDialog {
  Q_OBJECT
 public:
  TFAjudaWeb();

  // Mode 1: loads Ajuda/Ayuda.htm and sets the captions; any other mode does nothing.
  // A missing page leaves the view with a short Catalan note.
  void CargarAyuda(int modo);

  QLabel* Image1 = nullptr;
  QLabel* Label5 = nullptr;  // hidden
  QLabel* Label6 = nullptr;  // "Versión: 1.0"
  QTextBrowser* web = nullptr;
  QToolBar* ActionToolBar1 = nullptr;
  QAction* Action1 = nullptr;  // "Accepta"
};

}  // namespace vorda
