// The configuration panel: its buttons, and the check that writes the request, starts
// sondix with it, waits for it and removes it. A stand-in sondix (a shell script in the
// program folder) records what it was given.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include "foundation/UProgramFolder.h"
#include "foundation/Uxmlini.h"
#include "foundation/components/UDialogos.h"
#include "shell/UFConfcentral.h"
#include "shell/checkxml.h"
#include "support/TestSupport.h"

using namespace vorda;

namespace {

QStringList CarpetasDeCheck() {
  return QDir(QDir::tempPath()).entryList({QStringLiteral("vorda-sondix-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

class Confcentral : public ::testing::Test {
 protected:
  void SetUp() override {
    salida = carpeta.file(QStringLiteral("salida"));
    QDir().mkpath(salida);
    // A temporary folder of this test's own: other tests running at the same time make
    // request folders too, and the checks below count them.
    tmpAnterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmpPropio.path()));
  }
  void TearDown() override {
    if (tmpAnterior.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpAnterior);
  }
  QByteArray tmpAnterior;
  QTemporaryDir tmpPropio;  // made before TMPDIR points at it, outside the program folder

  void EscribirConfiguracion() {
    DocumentoIni doc;
    ini::TXMLIniType raiz = doc.Getini();
    raiz.Get_proxy().Set_activo(QStringLiteral("si"));
    raiz.Get_proxy().Set_server(QStringLiteral("proxy.local"));
    raiz.Get_proxy().Set_pport(QStringLiteral("8080"));
    raiz.Get_proxy().Set_user(QStringLiteral("u"));
    raiz.Get_proxy().Set_pwd(QStringLiteral("secret"));
    raiz.Get_servlet().Set_servidor(QStringLiteral("127.0.0.1"));
    raiz.Get_servlet().Set_puerto(QStringLiteral("9"));
    raiz.Get_servlet().Set_obtener(QStringLiteral("/o"));
    raiz.Get_servlet().Set_procesar(QStringLiteral("/p"));
    raiz.Get_servlet().Set_modo(QStringLiteral("True"));
    GuardarConfiguracion(doc);
  }

  // A sondix that notes its arguments, folder, the request's permissions and content.
  void EscribirSondix() {
    const QByteArray d = QFile::encodeName(salida);
    const QByteArray guion =
        "#!/bin/sh\n"
        "d='" + d + "'\n"
        "printf '%s\\n' \"$#\" \"$1\" \"$(pwd)\" > \"$d/args\"\n"
        "stat -c '%a' \"$1\" > \"$d/perm\"\n"
        "stat -c '%a' \"$(dirname \"$1\")\" > \"$d/dirperm\"\n"
        "cat \"$1\" > \"$d/copy\"\n"
        "ls -a \"$(pwd)\" > \"$d/ls\"\n"
        "sleep 0.4\n";
    test::WriteFile(RutaSondix(), guion);
    QFile::setPermissions(RutaSondix(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  QString Leido(const QString& nombre) const {
    return QString::fromUtf8(test::ReadFile(salida + u'/' + nombre)).trimmed();
  }

  test::ProgramFolder carpeta;
  QString salida;
  GuionDialogos guion;
};

}  // namespace

TEST_F(Confcentral, PanelButtonsAndWindow) {
  TFConfcentral panel;
  EXPECT_EQ(panel.windowTitle(), "Panell de configuració");
  EXPECT_EQ(panel.size(), QSize(370, 264));
  EXPECT_EQ(panel.Bcomprovar->text(), "Comprovar configuració");
  EXPECT_EQ(panel.BConfInt->text(), "Configurar Internet");
  EXPECT_EQ(panel.BConfImp->text(), "Configurar Impressió");
  EXPECT_EQ(panel.BCancelar->text(), "Sortir");

  QStringList titulos;
  guion.AlDialogo([&](QDialog& d) { titulos << d.windowTitle(); });
  guion.AlDialogo([&](QDialog& d) { titulos << d.windowTitle(); });
  QTest::mouseClick(panel.BConfImp, Qt::LeftButton);
  QTest::mouseClick(panel.BConfInt, Qt::LeftButton);
  ASSERT_EQ(titulos.size(), 2);
  EXPECT_EQ(titulos[0], "Configuració");
  EXPECT_EQ(panel.findChildren<QDialog*>().size(), 0);  // each made for the use and freed

  panel.show();
  QTest::keyClick(&panel, Qt::Key_Escape);
  EXPECT_FALSE(panel.isVisible());
  panel.show();
  QTest::mouseClick(panel.BCancelar, Qt::LeftButton);
  EXPECT_FALSE(panel.isVisible());
}

TEST_F(Confcentral, CheckWritesAPrivateRequestWaitsForSondixAndRemovesIt) {
  EscribirConfiguracion();
  EscribirSondix();
  const QStringList antes = CarpetasDeCheck();
  TFConfcentral panel;
  panel.show();
  bool habilitadoDurante = true;
  QTimer::singleShot(200, &panel, [&] { habilitadoDurante = panel.isEnabled() || panel.Bcomprovar->isEnabled(); });
  QTest::mouseClick(panel.Bcomprovar, Qt::LeftButton);

  EXPECT_FALSE(habilitadoDurante);
  EXPECT_TRUE(panel.isEnabled());
  EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().value(0).texto.toStdString();

  const QStringList args = Leido("args").split(u'\n');
  ASSERT_EQ(args.size(), 3);
  EXPECT_EQ(args[0], "1");
  const QString peticion = args[1];
  EXPECT_TRUE(QDir::isAbsolutePath(peticion));
  EXPECT_FALSE(peticion.startsWith(carpeta.path()));  // not beside the program
  EXPECT_EQ(QDir(args[2]).canonicalPath(), QDir(carpeta.path()).canonicalPath());
  EXPECT_EQ(Leido("perm"), "600");
  EXPECT_EQ(Leido("dirperm"), "700");
  // Sondix ended: the request and its folder are gone, and no plain configuration was
  // ever put beside conf.bd.
  EXPECT_FALSE(QFile::exists(peticion));
  EXPECT_FALSE(QDir(QFileInfo(peticion).path()).exists());
  EXPECT_EQ(CarpetasDeCheck(), antes);
  EXPECT_FALSE(Leido("ls").contains("conf.xml"));
  EXPECT_FALSE(Leido("ls").contains("check.xml"));

  const checkxml::DocumentoSondix leido = checkxml::DocumentoSondix::Analizar(test::ReadFile(salida + "/copy"));
  const checkxml::TXMLSondixType r = leido.GetSondix();
  EXPECT_EQ(r.Get_conf_internet().Get_proxy(), "S");
  EXPECT_EQ(r.Get_conf_internet().Get_password(), "secret");
  EXPECT_EQ(r.Get_urls().Count(), 2);
  EXPECT_EQ(r.Get_urls().Get_url(1).Get_ruta(), "/p");
}

TEST_F(Confcentral, MissingSondixOrConfigurationIsAnErrorAndLeavesNothing) {
  const QStringList antes = CarpetasDeCheck();
  TFConfcentral panel;
  // No conf.bd: nothing is started.
  EscribirSondix();
  guion.Responder(QMessageBox::Ok);
  panel.BcomprovarClick();
  ASSERT_EQ(guion.Mensajes().size(), 1);
  EXPECT_EQ(guion.Mensajes()[0].icono, QMessageBox::Critical);
  EXPECT_TRUE(guion.Mensajes()[0].texto.startsWith("Error:No es troba el fitxer")) << guion.Mensajes()[0].texto.toStdString();
  EXPECT_FALSE(QFile::exists(salida + "/args"));
  guion.LimpiarRegistro();

  // No program to start.
  EscribirConfiguracion();
  QFile::remove(RutaSondix());
  guion.Responder(QMessageBox::Ok);
  panel.BcomprovarClick();
  ASSERT_EQ(guion.Mensajes().size(), 1);
  EXPECT_EQ(guion.Mensajes()[0].texto, "Error:Error ejecutando comando.");
  EXPECT_TRUE(panel.isEnabled());
  EXPECT_EQ(CarpetasDeCheck(), antes);
  EXPECT_FALSE(QFile::exists(carpeta.file("conf.xml")));
  EXPECT_FALSE(QFile::exists(carpeta.file("check.xml")));
}
