// The converter program: runs without a display (offscreen platform, whatever DISPLAY says).
// Its standard error carries only its own reasons, which the print pipeline shows.
#include <QGuiApplication>

#include "converter/UConversor.h"

namespace {
void silenciar(QtMsgType, const QMessageLogContext&, const QString&) {}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(silenciar);
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments();
  args.removeFirst();
  return vorda::conversor::EjecutarConversor(args);
}
