// The folder dialog "Exportar": a tree of the folders of the computer and an edit with
// the chosen path, which the user may also type. It cannot be accepted with a path that
// is not an existing folder ("La ruta especificada no hi és vàlida.").
//
//   vorda::TSelDir d(this);
//   vorda::EjecutarModal(d);
//   if (d.Aceptado()) export into d.Ruta->text();
#pragma once

#include <QDialog>

class QAction;
class QFileSystemModel;
class QLineEdit;
class QToolBar;
class QTreeView;

namespace vorda {

class TSelDir : public QDialog {
  Q_OBJECT
 public:
  explicit TSelDir(QWidget* padre = nullptr);

  // Read by the caller after the dialog closed.
  bool Aceptado() const { return aceptado_; }

  QTreeView* ArbolDir = nullptr;
  QFileSystemModel* Modelo = nullptr;
  QLineEdit* Ruta = nullptr;
  QToolBar* Barra = nullptr;
  QAction* Accepta = nullptr;    // "Accepta"
  QAction* cancelar2 = nullptr;  // "Cancel·la"

 public slots:
  void ArbolDirChange();
  void AcceptaExecute();
  void cancelar2Execute();

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  bool aceptado_ = false;
};

}  // namespace vorda
