#include <gtest/gtest.h>

#include <QApplication>
#include "foundation/UArranque.h"

int main(int argc, char** argv) {
  vorda::PrepararProceso();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
