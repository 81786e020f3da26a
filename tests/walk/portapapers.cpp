// walk_portapapers: prints the text of the X clipboard of the display in DISPLAY, so the
// walk can read a message box from outside (Ctrl+C copies its caption and text).
#include <QClipboard>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  const QByteArray texto = QGuiApplication::clipboard()->text().toUtf8();
  std::fwrite(texto.constData(), 1, size_t(texto.size()), stdout);
  return 0;
}
