/*
 * Lets the user pick one folder, from a tree or by typing, and reports whether the choice was
 * confirmed. A change of the current tree item copies its path into Ruta; typing there does not
 * move the tree, so the edit's text is the result. AcceptaExecute validates that text before it
 * ends the dialog, while cancelling or closing the window clears aceptado_. The caller reads both
 * once the dialog has ended.
 */
#include "shell/USelDir.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "foundation/components/UDialogos.h"

namespace vorda {

TSelDir::TSelDir(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("SelDir"));
  setWindowTitle(QStringLiteral("Exportar"));
  resize(314, 423);

  Modelo = new QFileSystemModel(this);
  Modelo->setObjectName(QStringLiteral("Modelo"));
  Modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  // No watchers are placed on the file system, so a folder made elsewhere while the dialog is open
  // need not show up.
  Modelo->setOption(QFileSystemModel::DontWatchForChanges, true);
  Modelo->setRootPath(QString());  // the whole computer

  ArbolDir = new QTreeView(this);
  ArbolDir->setObjectName(QStringLiteral("ArbolDir"));
  ArbolDir->setModel(Modelo);
  ArbolDir->setHeaderHidden(true);
  for (int c = 1; c < Modelo->columnCount(); ++c) ArbolDir->hideColumn(c);
  ArbolDir->setRootIsDecorated(false);
  ArbolDir->setSelectionMode(QAbstractItemView::SingleSelection);
  // Mouse presses over the items go to the viewport and not to the tree itself, so the filter has
  // to sit there.
  ArbolDir->viewport()->installEventFilter(this);
  // Start where the user's own folders are, with nothing chosen yet.
  const QModelIndex casa = Modelo->index(QDir::homePath());
  // Scrolling leaves the current index alone, so Ruta stays empty.
  if (casa.isValid()) ArbolDir->scrollTo(casa);

  Ruta = new QLineEdit(this);
  Ruta->setObjectName(QStringLiteral("Ruta"));

  Accepta = new QAction(QStringLiteral("Accepta"), this);
  Accepta->setObjectName(QStringLiteral("Accepta"));
  cancelar2 = new QAction(QStringLiteral(u"Cancel·la"), this);
  cancelar2->setObjectName(QStringLiteral("cancelar2"));
  cancelar2->setToolTip(QStringLiteral(u"Cancel·la"));
  Barra = new QToolBar(this);
  Barra->setObjectName(QStringLiteral("Barra"));
  Barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Barra->setMovable(false);
  Barra->addAction(Accepta);
  Barra->addAction(cancelar2);

  auto* l = new QVBoxLayout(this);
  l->addWidget(ArbolDir, 1);
  l->addWidget(Ruta);
  l->addWidget(Barra, 0, Qt::AlignRight);

  // The path edit has the focus first: a tree that gets it takes its first folder as
  // chosen, and the dialog starts with none.
  setFocusProxy(Ruta);
  Ruta->setFocus();

  connect(ArbolDir->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TSelDir::ArbolDirChange);
  connect(Accepta, &QAction::triggered, this, &TSelDir::AcceptaExecute);
  connect(cancelar2, &QAction::triggered, this, &TSelDir::cancelar2Execute);
  aceptado_ = false;
}

void TSelDir::ArbolDirChange() {
  const QModelIndex i = ArbolDir->currentIndex();
  // An invalid index, as when nothing is current, leaves a typed path as it is.
  if (i.isValid()) Ruta->setText(QDir::toNativeSeparators(Modelo->filePath(i)));
}

void TSelDir::AcceptaExecute() {
  aceptado_ = true;
  // The close query: only an existing folder may be accepted.
  const QString r = Ruta->text();
  // A path to an ordinary file fails like a missing one, and a relative path is tested against the
  // working directory. The dialog stays open and keeps the text for correction.
  if (r.isEmpty() || !QFileInfo(QDir::fromNativeSeparators(r)).isDir()) {
    aceptado_ = false;
    MensajeInformacion(this, QString(), QStringLiteral(u"La ruta especificada no hi és vàlida."));
    return;
  }
  done(QDialog::Accepted);
}

void TSelDir::cancelar2Execute() {
  aceptado_ = false;
  done(QDialog::Rejected);
}

void TSelDir::closeEvent(QCloseEvent* e) {
  aceptado_ = false;
  QDialog::closeEvent(e);
}

bool TSelDir::eventFilter(QObject* objeto, QEvent* evento) {
  // A right click selects the folder under the pointer.
  if (objeto == ArbolDir->viewport() && evento->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(evento);
    if (m->button() == Qt::RightButton) {
      const QModelIndex i = ArbolDir->indexAt(m->position().toPoint());
      // Making it current triggers ArbolDirChange, so Ruta gets the path too.
      if (i.isValid()) ArbolDir->setCurrentIndex(i);
    }
  }
  // The press is passed on, so the tree still handles it.
  return QDialog::eventFilter(objeto, evento);
}

}  // namespace vorda
