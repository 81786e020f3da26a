// The main window's status bar, which carries child controls (a label).
#pragma once

#include <QStatusBar>

namespace vorda {

class TAceptStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit TAceptStatusBar(QWidget* padre = nullptr) : QStatusBar(padre) {}
};

}  // namespace vorda
