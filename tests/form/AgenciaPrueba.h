// The agency stand-in of the form's tests: started on a free loopback port with the demo
// companies, and the program's conf.bd pointing at it (plain HTTP).
#pragma once

#include <QFile>
#include <QString>

#include "exchange/net/UEnvioDatos.h"
#include "foundation/Uxmlini.h"
#include "foundation/validation/UMensajes.h"
#include "support/TestSupport.h"
#include "tools/agency-stub/ServidorAgencia.h"

namespace vorda::test {

// Writes the configuration of the current program folder for a service on that port.
inline void ConfigurarAgencia(quint16 puerto) {
  DocumentoIni ini;
  ini::TXMLIniType r = ini.Getini();
  r.Get_servlet().Set_servidor(QStringLiteral("127.0.0.1"));
  r.Get_servlet().Set_puerto(QString::number(puerto));
  r.Get_servlet().Set_datosempresa(QStringLiteral("/servlet/datosempresa"));
  r.Get_servlet().Set_modo(QStringLiteral("True"));
  GuardarConfiguracion(ini);
}

// The requests' settings for a service on that port (plain HTTP), as the code-flow tests
// put them in through zek::Entorno().
inline envio::AjustesServicio AjustesAgencia(quint16 puerto) {
  envio::AjustesServicio a;
  a.servidor = QStringLiteral("127.0.0.1");
  a.puerto = QString::number(puerto);
  a.rutaObtener = QStringLiteral("/servlet/obtener");
  a.rutaProcesar = QStringLiteral("/servlet/procesar");
  a.descargaPrograma = QStringLiteral("https://vorda.example/d");
  return a;
}

// The message library beside the program, for the texts of the validators' codes.
inline bool CopiarBibliotecaMensajes(const ProgramFolder& programa) {
  return QFile::copy(BuiltProgramFolder() + QLatin1String(kBibliotecaMensajesCat),
                     programa.file(QLatin1String(kBibliotecaMensajesCat)));
}

}  // namespace vorda::test
