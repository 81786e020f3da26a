// sondix: the system check. One argument, the request file; without one it only says so.
//
// SONDIX_PRUEBA_INFORME (tests only): no waits, and once the check has run the report
// goes to the standard output and the window closes.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <exception>

#include "foundation/components/UDialogos.h"
#include "syscheck/UFSondix.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("sondix"));
  vorda::FijarTituloMensajes(QStringLiteral("Sondix"));  // window captions stay whole

  const QStringList argumentos = QApplication::arguments();
  if (argumentos.size() < 2) {
    vorda::MensajeInformacion(nullptr, QString(), QStringLiteral("No se encuentra el fichero de checkeo."));
    return 0;
  }

  vorda::TFConfig ventana;
  try {
    ventana.Cargar(argumentos.at(1));
  } catch (const std::exception& e) {
    vorda::MensajeError(nullptr, QString(),
                        QStringLiteral("Error al cargar el fichero de checkeo ") + ventana.fichero +
                            QStringLiteral(":\n") + QString::fromUtf8(e.what()));
    return 1;
  }

  if (qEnvironmentVariableIsSet("SONDIX_PRUEBA_INFORME")) {
    ventana.EstablecerEsperas(0, 0);
    QObject::connect(&ventana, &vorda::TFConfig::comprobacionTerminada, &ventana, [&ventana] {
      std::fputs(ventana.TextoInforme().toUtf8().constData(), stdout);
      std::fputs("\n", stdout);
      std::fflush(stdout);
      ventana.close();
    });
  }
  ventana.show();
  return app.exec();
}
