/*
 * Checks the message box helpers and EjecutarModal with a GuionDialogos answering in place of the
 * user. A test queues box answers with Responder and dialog drivers or result codes with
 * AlDialogo, and must do so before the call that consumes them. The helpers are never handed the
 * script: they find it because it exists, so its scope decides which calls it answers. Afterwards
 * the test reads back the boxes, dialog titles and errors it recorded.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "foundation/components/UDialogos.h"

using namespace vorda;

namespace {

// A small dialog that refuses OK while its field is empty, telling the user why.
class DialogoNombre : public QDialog {
 public:
  DialogoNombre() {
    setWindowTitle("Nom");
    auto* l = new QVBoxLayout(this);
    campo = new QLineEdit(this);
    // The scripted driver finds the field by this name.
    campo->setObjectName("nombre");
    l->addWidget(campo);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    l->addWidget(bb);
    ok = bb->button(QDialogButtonBox::Ok);
    cancelar = bb->button(QDialogButtonBox::Cancel);
    // The accepted signal goes through this check instead of straight to accept(), so the early
    // return leaves the dialog open. Cancel skips the check.
    connect(bb, &QDialogButtonBox::accepted, this, [this] {
      if (campo->text().isEmpty()) {
        MensajeInformacion(this, "Nom", "El camp \"Nom\" no pot estar buit.");
        return;
      }
      accept();
    });
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
  }
  void showEvent(QShowEvent*) override { ++mostrado; }
  QLineEdit* campo;
  QPushButton* ok;
  QPushButton* cancelar;
  int mostrado = 0;
};

}  // namespace

TEST(Dialogos, ScriptedBoxesAnswerInOrderAndAreRecorded) {
  GuionDialogos guion;
  guion.Responder(QMessageBox::No);
  guion.Responder(QMessageBox::Cancel);

  EXPECT_EQ(MensajePregunta(nullptr, "VORDA", "Vol desar?"), QMessageBox::No);
  EXPECT_EQ(MensajeAviso(nullptr, "Atenció", "Segur?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
            QMessageBox::Cancel);
  ASSERT_EQ(guion.Mensajes().size(), 2);
  EXPECT_EQ(guion.Mensajes()[0].icono, QMessageBox::Question);
  EXPECT_EQ(guion.Mensajes()[0].titulo, "VORDA");
  EXPECT_EQ(guion.Mensajes()[0].texto, "Vol desar?");
  EXPECT_EQ(guion.Mensajes()[0].botones, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(guion.Mensajes()[1].icono, QMessageBox::Warning);
  EXPECT_TRUE(guion.Errores().isEmpty());
  EXPECT_EQ(guion.RespuestasPendientes(), 0);
}

TEST(Dialogos, UnscriptedOrUnofferedAnswersAreReported) {
  GuionDialogos guion;
  // Nothing queued: the default button, else the escape-like one.
  EXPECT_EQ(MensajePregunta(nullptr, "", "a"), QMessageBox::No);
  EXPECT_EQ(MensajePregunta(nullptr, "", "b", QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
            QMessageBox::Yes);
  EXPECT_EQ(MensajeError(nullptr, "", "c"), QMessageBox::Ok);
  // Each of the three calls still got an answer, but each also counts as an error.
  EXPECT_EQ(guion.Errores().size(), 3);
  // Empties the recorded boxes as well as the errors, so index 0 below is box "d".
  guion.LimpiarRegistro();
  guion.Responder(QMessageBox::Yes);
  MensajeInformacion(nullptr, "", "d");  // OK only: Yes was never offered
  EXPECT_EQ(guion.Errores().size(), 1);
  EXPECT_EQ(guion.Mensajes()[0].titulo, QCoreApplication::applicationName());
  FijarTituloMensajes("VORDA 2018");
  MensajeInformacion(nullptr, "", "e");
  EXPECT_EQ(guion.Mensajes()[1].titulo, "VORDA 2018");
  // The title is set by a free function and does not belong to guion, so it is put back for later
  // tests.
  FijarTituloMensajes(QString());
}

TEST(Dialogos, ScriptedDialogIsDrivenWithNestedBox) {
  GuionDialogos guion;
  DialogoNombre d;
  // Runs inside EjecutarModal, once the dialog is visible. The cast holds because the only dialog
  // run here is a DialogoNombre.
  guion.AlDialogo([&guion](QDialog& dlg) {
    auto& n = static_cast<DialogoNombre&>(dlg);
    EXPECT_TRUE(n.isVisible());
    // Must be queued before the click, because the click opens the box and needs its answer before
    // returning.
    guion.Responder(QMessageBox::Ok);
    QTest::mouseClick(n.ok, Qt::LeftButton);  // refused: empty, a box is shown
    EXPECT_TRUE(n.isVisible());
    n.findChild<QLineEdit*>("nombre")->setText("Anna");
    QTest::mouseClick(n.ok, Qt::LeftButton);
  });
  EXPECT_EQ(EjecutarModal(d), QDialog::Accepted);
  EXPECT_EQ(d.mostrado, 1);
  EXPECT_FALSE(d.isVisible());
  ASSERT_EQ(guion.Mensajes().size(), 1);
  EXPECT_EQ(guion.Mensajes()[0].texto, "El camp \"Nom\" no pot estar buit.");
  // The nested box is recorded among the messages only; this list holds the dialog's window title.
  EXPECT_EQ(guion.Dialogos(), QStringList{"Nom"});
  EXPECT_TRUE(guion.Errores().isEmpty());
}

TEST(Dialogos, ResultCodesOpenDialogsAndDeleteOnClose) {
  GuionDialogos guion;
  DialogoNombre a;
  guion.AlDialogo(7);
  EXPECT_EQ(EjecutarModal(a), 7);

  guion.AlDialogo([](QDialog&) {});  // left open: hidden and rejected
  EXPECT_EQ(EjecutarModal(a), QDialog::Rejected);
  EXPECT_FALSE(a.isVisible());

  // Allocated on the heap because closing deletes it. QPointer turns null at that moment, which is
  // how the deletion is seen.
  QPointer<QDialog> b = new DialogoNombre;
  b->setAttribute(Qt::WA_DeleteOnClose);
  guion.AlDialogo([](QDialog& d) { d.accept(); });
  EXPECT_EQ(EjecutarModal(b.data()), QDialog::Accepted);
  EXPECT_TRUE(b.isNull());

  EXPECT_EQ(EjecutarModal(a), QDialog::Rejected);  // no script left
  EXPECT_EQ(guion.Errores().size(), 1);
}

TEST(Dialogos, WithoutScriptOffscreenDoesNotBlock) {
  EXPECT_EQ(MensajePregunta(nullptr, "", "x"), QMessageBox::No);
  DialogoNombre d;
  EXPECT_EQ(EjecutarModal(d), QDialog::Rejected);
}

TEST(Dialogos, TheNewestScriptAnswersUntilItGoes) {
  GuionDialogos exterior;
  exterior.Responder(QMessageBox::Yes);
  {
    GuionDialogos interior;
    interior.Responder(QMessageBox::No);
    // The outer script still has a Yes waiting; it is neither used nor told about this box, so its
    // first record is "e".
    EXPECT_EQ(MensajePregunta(nullptr, "", "i"), QMessageBox::No);
    EXPECT_EQ(interior.Mensajes().size(), 1);
  }
  EXPECT_EQ(MensajePregunta(nullptr, "", "e"), QMessageBox::Yes);
  ASSERT_EQ(exterior.Mensajes().size(), 1);
  EXPECT_EQ(exterior.Mensajes()[0].texto, "e");
}
