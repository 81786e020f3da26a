// The fixture of the application form's tests: a throw-away program folder with the
// application "Prova", a dialog script, and the form opened on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "form/UZEK.h"
#include "foundation/components/UDialogos.h"
#include "shell/document/FicheroDatos.h"
#include "support/TestSupport.h"

namespace vorda::test {

class Formulario : public ::testing::Test {
 protected:
  void SetUp() override { CrearFicheroSolicitud(QStringLiteral("Prova")); }

  std::unique_ptr<TFZEK> Abrir(const QString& nombre = QStringLiteral("Prova")) {
    std::unique_ptr<TFZEK> f(CrearFZEK());
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->CargarSolicitud(nombre);
    return f;
  }
  QString Carpeta(const QString& nombre = QStringLiteral("Prova")) {
    return RutaCarpetaSolicitud(nombre);
  }
  void Escribir(const QString& ruta, const QByteArray& b = "x") { WriteFile(ruta, b); }

  ProgramFolder programa_;
  GuionDialogos guion_;
};

// Gives the stored application a state and a registration code.
inline void FijarEstado(const QString& nombre, const QString& estado) {
  TDocumentoSolicitud d = LeerFicheroSolicitud(nombre);
  d.Solicitud().Cabecera().SetEstado(estado);
  d.Solicitud().Cabecera().SetCodigoKESTA(QStringLiteral("QMX18-000123"));
  EscribirFicheroSolicitud(d, nombre);
}

}  // namespace vorda::test
