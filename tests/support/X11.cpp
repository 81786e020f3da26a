#include "support/X11.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vorda::test::x11 {

namespace {

bool EsModificador(int tecla) {
  switch (tecla) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
      return true;
    default:
      return false;
  }
}

// Counts the key and button releases Qt delivers from the X server. They are counted at
// the window (QWindow) they reach first, so a key a widget passes on to its parents is
// counted once.
class Contador : public QObject {
 public:
  Contador() { qApp->installEventFilter(this); }
  ~Contador() override { qApp->removeEventFilter(this); }
  int teclas = 0;
  int botones = 0;
  int ruedas = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!o->isWindowType() || !e->spontaneous()) return false;
    if (e->type() == QEvent::KeyRelease && !EsModificador(static_cast<QKeyEvent*>(e)->key())) ++teclas;
    if (e->type() == QEvent::MouseButtonRelease) ++botones;
    if (e->type() == QEvent::Wheel) ++ruedas;
    return false;
  }
};

void Xdotool(const QStringList& argumentos) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("xdotool"), argumentos);
  if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    ADD_FAILURE() << "xdotool " << argumentos.join(u' ').toStdString() << ": "
                  << p.readAll().toStdString();
}

// Runs xdotool and waits until Qt has delivered the releases it caused (or 10 s: a suite
// run side by side on a loaded machine delays them for seconds), then lets what they
// posted (focus changes, repaints) run.
void Enviar(const QStringList& argumentos, int teclas, int botones, int ruedas = 0) {
  Contador c;
  Xdotool(argumentos);
  QDeadlineTimer plazo(10000);
  auto faltan = [&] { return c.teclas < teclas || c.botones < botones || c.ruedas < ruedas; };
  while (faltan() && !plazo.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (faltan())
    ADD_FAILURE() << "the X server did not deliver " << argumentos.join(u' ').toStdString();
  QTest::qWait(30);
}

QPoint Global(QWidget* w, QPoint p) {
  if (p == QPoint(-1, -1)) p = w->rect().center();
  return w->mapToGlobal(p);
}

}  // namespace

QString Ausente() {
  const QString ausente = qEnvironmentVariable("VORDA_X11_AUSENTE");
  if (!ausente.isEmpty()) return ausente;
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return QStringLiteral("the platform is %1, not xcb (register the test with vorda_add_x11_test)")
        .arg(QGuiApplication::platformName());
  return {};
}

bool Activar(QWidget* ventana) {
  QWidget* w = ventana->window();
  w->show();
  w->raise();
  w->activateWindow();
  if (!QTest::qWaitForWindowExposed(w, 5000)) return false;
  if (!QTest::qWaitForWindowActive(w, 5000)) return false;
  QTest::qWait(20);
  return true;
}

void Teclas(const QStringList& teclas) {
  Enviar(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("15")} + teclas,
         int(teclas.size()), 0);
}

void Escribir(const QString& texto) {
  Enviar({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), texto}, int(texto.size()), 0);
}

namespace {
void Pulsar(QWidget* widget, QPoint punto, int veces) {
  const QPoint g = Global(widget, punto);
  Enviar({QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y()),
          QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(veces),
          QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")},
         0, veces);
}
}  // namespace

void Clic(QWidget* widget, QPoint punto) { Pulsar(widget, punto, 1); }
void DobleClic(QWidget* widget, QPoint punto) { Pulsar(widget, punto, 2); }

void Rueda(QWidget* widget, int pasos, QPoint punto) {
  if (pasos == 0) return;
  const QPoint g = Global(widget, punto);
  // X buttons 4 and 5 are the wheel's steps up and down.
  Enviar({QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y()), QStringLiteral("click"),
          QStringLiteral("--repeat"), QString::number(qAbs(pasos)), QStringLiteral("--delay"), QStringLiteral("60"),
          pasos > 0 ? QStringLiteral("5") : QStringLiteral("4")},
         0, 0, qAbs(pasos));
}

void TeclaAlModal(const QString& nombre, const QString& tecla, int* vistas) {
  auto* t = new QTimer(qApp);
  t->setInterval(20);
  QObject::connect(t, &QTimer::timeout, [t, nombre, tecla, vistas, plazo = QDeadlineTimer(10000)] {
    if (plazo.hasExpired()) return t->deleteLater();  // it never came: the test sees vistas
    QWidget* a = QApplication::activeModalWidget();
    if (!a || a->objectName() != nombre || !a->isActiveWindow()) return;
    t->stop();
    t->deleteLater();
    ++*vistas;
    QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("key"), tecla});
  });
  t->start();
}

QStringList Ventanas() {
  QProcess p;
  p.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--name"), QStringLiteral(".")});
  p.waitForFinished(10000);
  QStringList nombres;
  for (const QByteArray& id : p.readAllStandardOutput().split('\n')) {
    if (id.trimmed().isEmpty()) continue;
    QProcess n;
    n.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::fromLatin1(id.trimmed())});
    n.waitForFinished(10000);
    nombres << QString::fromUtf8(n.readAllStandardOutput()).chopped(1);
  }
  return nombres;
}

bool EsperarVentana(const QString& titulo, int ms) {
  QDeadlineTimer plazo(ms);
  while (!plazo.hasExpired()) {
    if (Ventanas().contains(titulo)) return true;
    QTest::qWait(100);
  }
  return false;
}

QImage Pantalla() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

QImage Captura(const QWidget* widget) {
  const QPoint g = widget->mapToGlobal(QPoint(0, 0));
  return QGuiApplication::primaryScreen()->grabWindow(0, g.x(), g.y(), widget->width(), widget->height()).toImage();
}

void Guardar(const QImage& imagen, const QString& nombre) {
  const QString carpeta = qEnvironmentVariable("VORDA_X11_CAPTURAS");
  if (carpeta.isEmpty()) return;
  QDir().mkpath(carpeta);
  imagen.save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

}  // namespace vorda::test::x11
