// The help window "Ajuda": one help text of the program's Ajuda/ folder in a read-only
// view, closed with "Accepta" or Enter, Escape or space typed in the text.
//
// Help texts are HTML files. Callers keep asking for the names the windows always used
// ("ajuda42.rvf", "ajuda_sensecodi.rvf"): RutaAyuda maps such a name to the HTML file of
// the same base name, whatever its letter case, and both the callers' existence checks
// and CargarAyuda go through it.
//
//   if (vorda::ExisteAyuda("Ajuda42.rvf")) {
//     vorda::TFAyuda00 ayuda(this);
//     ayuda.CargarAyuda(250, 300, "Ajuda42.rvf");
//     vorda::EjecutarModal(ayuda);
//   }
#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QTextBrowser;
class QToolBar;
class QWidget;

namespace vorda {

// The help folder below the program folder, with a trailing '/'.
QString CarpetaAyuda();
// The file a help name stands for: Ajuda/<base name>.html (".rvf" and no extension map to
// ".html"; ".html" and ".htm" stay), found whatever the letter case. Empty when there is
// no such file or the name is not a plain file name (a path, "..").
QString RutaAyuda(const QString& nombre);
inline bool ExisteAyuda(const QString& nombre) { return !RutaAyuda(nombre).isEmpty(); }

class TFAyuda00 : public QDialog {
  Q_OBJECT
 public:
  explicit TFAyuda00(QWidget* owner = nullptr);

  // Sets the window's height and width, loads the help text (an empty view when the
  // file is missing or unreadable) and centres the button bar.
  void CargarAyuda(int alto, int ancho, const QString& fichero);
  void CentrarBotonera();

  QWidget* Panel2 = nullptr;        // the text's area
  QTextBrowser* Memo = nullptr;     // the read-only view
  QWidget* Panel1 = nullptr;        // the bottom bar, 45 pixels
  QToolBar* ActionToolBar1 = nullptr;
  QAction* Action1 = nullptr;       // "Accepta"

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;
  void resizeEvent(QResizeEvent* ev) override;
};

}  // namespace vorda
