// The lock of a presented application and the state written back on save.
#include <gtest/gtest.h>

#include "form/UZEK.h"
#include "tests/form/Formulario.h"
#include "tests/form/Relleno.h"

using namespace vorda;
using vorda::test::FijarEstado;
using vorda::test::Formulario;

TEST_F(Formulario, StateIsWrittenAndPresentedApplicationsOpenReadOnly) {
  for (const char* estado : {"Presentada", "PresentadaM"}) {
    SCOPED_TRACE(estado);
    {
      auto f = Abrir();
      test::AgregarEmpresa(*f, 1, 1);
    }
    FijarEstado(QStringLiteral("Prova"), QString::fromLatin1(estado));
    auto f = Abrir();
    EXPECT_EQ(f->Estado(), QString::fromLatin1(estado));
    EXPECT_TRUE(f->SoloLectura());
    EXPECT_FALSE(f->Edit(QStringLiteral("solproject"))->isEnabled());
    EXPECT_FALSE(f->Casilla(QStringLiteral("lopd"))->isEnabled());
    EXPECT_FALSE(f->Frame()->Edit(QStringLiteral("fitxempnom"))->isEnabled());
    EXPECT_FALSE(f->Accion(QStringLiteral("act_nuevo"))->isEnabled());
    EXPECT_FALSE(qobject_cast<QWidget*>(f->Componente(QStringLiteral("ActionToolBar1")))->isEnabled());
    EXPECT_TRUE(qobject_cast<QWidget*>(f->Componente(QStringLiteral("bt_visor")))->isEnabled());
    EXPECT_EQ(f->Edit(QStringLiteral("projsubsector"))->property("tag").toInt(), 5);
    f->GuardarSolicitud();
    EXPECT_EQ(LeerFicheroSolicitud(QStringLiteral("Prova")).Solicitud().Cabecera().Estado(),
              QString::fromLatin1(estado));
    // Reopened editable, the lock goes and designed read-only fields stay so.
    f->AplicarSoloLectura(false);
    EXPECT_TRUE(f->Edit(QStringLiteral("solproject"))->isEnabled());
    EXPECT_FALSE(f->Edit(QStringLiteral("solnombre"))->isEnabled());
    FijarEstado(QStringLiteral("Prova"), QString());
  }
  auto f = Abrir();
  EXPECT_FALSE(f->SoloLectura());
  EXPECT_TRUE(f->Edit(QStringLiteral("solproject"))->isEnabled());
}
