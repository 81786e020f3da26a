// The help window that opens on entering an empty field, under a real X server with no
// window manager: once it is closed, the keys typed next reach the field and the field's
// exit check runs on leaving it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "FormularioPrueba.h"
#include "dialogs/UFCapital.h"
#include "foundation/components/PBEditEx.h"
#include "support/X11.h"

using namespace vorda;
using namespace vorda::test;

namespace {

// The dialogs really run modally here (no script): a user closes the help with a key.
class AyudaAlEntrarX11 : public ::testing::Test {
 protected:
  CarpetaConstruida carpeta;
  TFormularioPrueba form;
};

// The first shareholder, typed as a user: the workforce and the turnover open their help
// on entering them empty; each is closed with `cierre` and typing goes on at once.
void PrimerAccionista(TFCapital& ed, const QString& cierre) {
  ASSERT_TRUE(x11::Activar(&ed));
  ed.nom->setFocus(Qt::OtherFocusReason);
  x11::Escribir(QStringLiteral("Acme"));

  struct Paso {
    TPBEditEx* campo;
    QString tecleado, alSalir;
  };
  const Paso pasos[] = {{ed.plantilla, QStringLiteral("12"), QStringLiteral("12,00")},
                        {ed.facturacio, QStringLiteral("350000"), QStringLiteral("350.000,00")}};
  int vistas = 0;
  for (const Paso& p : pasos) {
    SCOPED_TRACE(p.campo->objectName().toStdString());
    x11::TeclaAlModal(QStringLiteral("TFAyuda00"), cierre, &vistas);
    x11::Teclas({QStringLiteral("Tab")});
    QTest::qWait(100);
    ASSERT_EQ(vistas, int(&p - pasos) + 1) << "its help opened";
    EXPECT_TRUE(ed.isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), p.campo);
    x11::Escribir(p.tecleado);
    EXPECT_EQ(p.campo->text(), p.tecleado);
  }
  x11::Teclas({QStringLiteral("Tab")});
  for (const Paso& p : pasos) EXPECT_EQ(p.campo->text(), p.alSalir) << p.campo->objectName().toStdString();
  EXPECT_EQ(QApplication::focusWidget(), ed.participacio);
}

TEST_F(AyudaAlEntrarX11, KeysAfterClosingTheHelpReachTheFieldAndItsCheckRuns) {
  VORDA_REQUIERE_X11();
  ASSERT_TRUE(x11::Activar(&form));
  for (const QString& cierre : {QStringLiteral("Return"), QStringLiteral("Escape"), QStringLiteral("space")}) {
    SCOPED_TRACE(cierre.toStdString());
    TStringAlignGrid* g = form.G(QStringLiteral("GridCapital"));
    g->setRowCount(2);
    for (int c = 0; c < g->ColCount(); ++c) g->setCells(c, 1, QString());
    TFCapital ed(&form);
    ed.formulario = &form;
    ed.grid = g;
    // As the form opens it: modally, over the form.
    QTimer::singleShot(0, &ed, [&] {
      PrimerAccionista(ed, cierre);
      ed.CancelarExecute();
    });
    ed.NuevaFila();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form, 3000)) << "the form is active again once the dialog is gone";
  }
}

}  // namespace
