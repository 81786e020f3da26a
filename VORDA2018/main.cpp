// The program: the start-up code lists, the main window, the dialogs the program keeps
// for its whole run, and the message loop.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <exception>
#include <memory>

#include "dialogs/UListadosInicio.h"
#include "foundation/components/UDialogos.h"
#include "dialogs/Upobl.h"
#include "form/UZEK.h"
#include "shell/UAccionesPendientes.h"
#include "shell/UFPrincipal.h"
#include "shell/UPanel.h"
#include "shell/UImagenPrograma.h"
#include "shell/USalir.h"
#include "shell/Uimprimir.h"

namespace {

// An exception that escapes an event handler is shown in Catalan and the program goes
// on: nothing may unwind through the toolkit's event dispatch.
class TAplicacion : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receptor, QEvent* evento) override {
    try {
      return QApplication::notify(receptor, evento);
    } catch (...) {
      vorda::MostrarExcepcion(activeWindow(), std::current_exception());
      return false;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  TAplicacion app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VORDA2018"));
  // Each window's caption is its own whole (no application display name, which the xcb
  // platform appends to every caption); untitled boxes read the program's name.
  vorda::FijarTituloMensajes(QStringLiteral("VORDA 2018"));
  QApplication::setApplicationVersion(vorda::TFPrincipal::ObtenerVersion());
  QApplication::setWindowIcon(vorda::IconoPrograma());
  // The toolkit's own texts (the buttons of the message boxes, the file dialogs) in
  // Catalan when the system has them; English otherwise.
  QTranslator textosQt;
  if (textosQt.load(QLocale(QLocale::Catalan, QLocale::Spain), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&textosQt);

  if (!vorda::CargarListadosInicioAvisando()) return 1;

  // The list of applications and the new-application dialog behind "Panell de control"
  // and "Nova".
  vorda::AccionesPendientes().mostrarListaSolicitudes = vorda::MostrarPanelSolicitudes;
  vorda::AccionesPendientes().nuevaSolicitud = vorda::NuevaSolicitudYPanel;
  // Applications open in the application form (from the list and from the error panel).
  vorda::InstalarFormularioSolicitud();

  // The first window made is the main window; its creation runs FormCreate.
  vorda::TFPrincipal principal;
  principal.FijarVentanasMaximizadas(true);

  // The dialogs the program keeps for the whole run, in their fixed order, owned by the
  // main window: the municipality picker and the two notices. The row editors, lookups,
  // settings windows and the configuration panel are made for each use and freed after.
  new vorda::TFpobl(&principal);  // becomes TFpobl::Instancia()
  auto guardar = [](auto*& global, auto* dialogo) {
    global = dialogo;
    QObject::connect(dialogo, &QObject::destroyed, [&global] { global = nullptr; });
  };
  guardar(vorda::FSalir, new vorda::TFSalir(&principal));
  guardar(vorda::Fimprimir, new vorda::TFimprimir(&principal));

  // The whole screen also where no window manager maximises it.
  if (const QScreen* pantalla = QGuiApplication::primaryScreen())
    principal.setGeometry(pantalla->availableGeometry());
  principal.showMaximized();
  // Ask for the focus: without a window manager nothing else activates the window, and
  // its first activation opens the list of applications.
  principal.activateWindow();

  // For the program's own start-up test only: end the run after that many milliseconds,
  // without the close query.
  bool ok = false;
  const int salirMs = qEnvironmentVariableIntValue("VORDA_PRUEBA_SALIR_MS", &ok);
  if (ok && salirMs >= 0) QTimer::singleShot(salirMs, &app, [] { QCoreApplication::exit(0); });

  return app.exec();
}
