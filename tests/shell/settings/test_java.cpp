// The Java runtime search over a fake tree of runtimes, and the Java settings window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "foundation/UTCrypto.h"
#include "foundation/Uxmlini.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/UDialogos.h"
#include "shell/UFJava.h"
#include "support/TestSupport.h"

using namespace vorda;

namespace {

// Makes a file that can be run, creating its parent folders first. setPermissions replaces the
// whole permission set, so only the owner may read, write or run it. Without the execute bit a
// java file does not count as a runtime, which NoRuntimeGivesEmpty relies on.
void EscribirEjecutable(const QString& ruta, const QByteArray& contenido) {
  QDir().mkpath(QFileInfo(ruta).absolutePath());
  test::WriteFile(ruta, contenido);
  QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A runtime laid out as the real ones: bin/java that prints its version as a runtime
// does, and the release file. An empty version writes no release file.
void CrearRuntime(const QString& home, const QString& version) {
  // The script prints to the error stream with the version in double quotes, so CrearRuntime(home,
  // "1.9") gives a program that says: openjdk version "1.9".
  EscribirEjecutable(home + "/bin/java",
                     "#!/bin/sh\necho 'openjdk version \"" + version.toUtf8() + "\"' >&2\n");
  if (!version.isEmpty())
    test::WriteFile(home + "/release", "IMPLEMENTOR=\"x\"\nJAVA_VERSION=\"" + version.toUtf8() + "\"\n");
}

// Nothing of the real system: no JAVA_HOME, an empty PATH, no jvm folder.
UbicacionesSistema Vacias() { return UbicacionesSistema{}; }

// The plain configuration from the source tree. EscribirConf enciphers it, so the window tests
// start from a full set of settings and not from an empty document.
QByteArray ConfEnvio() { return test::ReadFile(test::SourceDir() + "data/conf/conf.xml"); }

}  // namespace

TEST(JavaVersiones, GreatestByNumbersFirstOfEqual) {
  // When one name continues the other, the longer wins in either order: 1.6.0_45 beats 1.6.
  // Missing parts count as zero, so 17 and 17.0.0 are equal and the first listed is kept. In
  // 17.0.2+8 against 17.0.10 the third number decides, 10 over 2, before the +8 matters. An empty
  // list gives an empty name.
  struct Caso {
    QStringList nombres;
    QString mayor;
  } casos[] = {
      {{"1.6", "1.6.0_45"}, "1.6.0_45"},
      {{"1.6.0_45", "1.6"}, "1.6.0_45"},
      {{"1.9", "1.10"}, "1.10"},  // a text comparison takes 1.9
      {{"1.8.0_45", "1.8.0_201"}, "1.8.0_201"},
      {{"1.8.0_201", "11.0.2", "1.8"}, "11.0.2"},
      {{"17.0.2+8", "17.0.10"}, "17.0.10"},
      {{"17", "17.0.0"}, "17"},
      {{"1.5"}, "1.5"},
      {{}, ""},
  };
  for (const auto& c : casos) EXPECT_EQ(TFJava::ObtenerVersionMayor(c.nombres), c.mayor) << c.nombres.join(' ').toStdString();
}

class JavaBusqueda : public ::testing::Test {
 protected:
  QString Raiz() const { return dir_.path(); }
  QTemporaryDir dir_;
};

// Each place is first searched alone, to show that it can supply a runtime without help from the
// others, and then all together, so that the version has to decide.
TEST_F(JavaBusqueda, EachPlaceIsSearchedAndTheGreatestVersionWins) {
  const QString jh = Raiz() + "/casa/jdk8";
  const QString dePath = Raiz() + "/opt/java-9";
  const QString jvm = Raiz() + "/jvm";
  CrearRuntime(jh, "1.8.0_201");
  CrearRuntime(dePath, "1.9");
  CrearRuntime(jvm + "/a-java", "1.10");
  CrearRuntime(jvm + "/b-java", "1.9.0_4");

  UbicacionesSistema soloHome = Vacias();
  soloHome.javaHome = jh;
  EXPECT_EQ(TFJava::BuscarJava(soloHome), jh + "/bin/java");

  UbicacionesSistema soloPath = Vacias();
  // The first PATH entry does not exist. The search has to pass over it and go on to the next.
  soloPath.path = {Raiz() + "/nada", dePath + "/bin"};
  EXPECT_EQ(TFJava::BuscarJava(soloPath), dePath + "/bin/java");

  UbicacionesSistema soloJvm = Vacias();
  soloJvm.carpetasJvm = {jvm};
  // Both runtimes lie in the same folder: 1.10 beats 1.9.0_4 because 10 is greater than 9,
  // although a comparison by text would choose b-java.
  EXPECT_EQ(TFJava::BuscarJava(soloJvm), jvm + "/a-java/bin/java");

  UbicacionesSistema todas = Vacias();
  todas.javaHome = jh;
  todas.path = {dePath + "/bin"};
  todas.carpetasJvm = {jvm};
  EXPECT_EQ(TFJava::BuscarJava(todas), jvm + "/a-java/bin/java");

  // The greatest wins wherever it was found.
  CrearRuntime(jh, "11.0.2");
  // The same locations are searched again after the release file and script under jh were
  // rewritten. The answer moves from 1.10 to 11.0.2, so a result kept from the earlier search
  // would fail here.
  EXPECT_EQ(TFJava::BuscarJava(todas), jh + "/bin/java");
}

// Three ways of finding nothing at once: a home folder that does not exist, a PATH folder with no
// java directly inside it, and a jvm entry whose bin/java lacks the execute bit.
TEST_F(JavaBusqueda, NoRuntimeGivesEmpty) {
  UbicacionesSistema u = Vacias();
  u.javaHome = Raiz() + "/no-such";
  u.path = {Raiz()};
  u.carpetasJvm = {Raiz() + "/jvm"};
  QDir().mkpath(Raiz() + "/jvm/empty/bin");
  test::WriteFile(Raiz() + "/jvm/empty/bin/java", "not executable");
  EXPECT_EQ(TFJava::BuscarJava(u), QString());
}

TEST_F(JavaBusqueda, RuntimeWithoutUsablePathGivesEmptyNotBinJava) {
  // A version the registry lists but whose key cannot be opened (a '/' splits the key
  // name), so it has no home folder to read.
  CrearRuntime(Raiz() + "/jvm/raro", "9/9");
  UbicacionesSistema u = Vacias();
  u.carpetasJvm = {Raiz() + "/jvm"};
  // Shows that the listing itself succeeds, so the empty result below comes from the version that
  // cannot be opened and not from a failed listing.
  ASSERT_TRUE(ListarSubclaves(RaizRegistro::LocalMachine, "SOFTWARE\\JavaSoft\\Java Runtime Environment", u));
  EXPECT_EQ(TFJava::BuscarJava(u), QString());
}

// PATH holds only a link called java whose target has another file name. The expected result is
// the canonical path of the target, java-real, and not that of the link.
TEST_F(JavaBusqueda, ExecutableLinkedToAnotherNameIsFound) {
  EscribirEjecutable(Raiz() + "/real/bin/java-real", "#!/bin/sh\necho 'java version \"1.8.0_1\"' >&2\n");
  QDir().mkpath(Raiz() + "/usr/bin");
  ASSERT_TRUE(QFile::link(Raiz() + "/real/bin/java-real", Raiz() + "/usr/bin/java"));
  UbicacionesSistema u = Vacias();
  u.path = {Raiz() + "/usr/bin"};
  EXPECT_EQ(TFJava::BuscarJava(u), QFileInfo(Raiz() + "/real/bin/java-real").canonicalFilePath());
}

// ---- the window ----

class VentanaJava : public ::testing::Test {
 protected:
  // Replaces the opener of web addresses with one that records them and reports success, so no
  // browser starts. The lambda holds this fixture's pointer, so TearDown must take it out before
  // the fixture is destroyed.
  void SetUp() override {
    abiertas_.clear();
    EstablecerAbridorDirecciones([this](const QUrl& u) {
      abiertas_ << u.toString();
      return true;
    });
  }
  void TearDown() override { EstablecerAbridorDirecciones({}); }

  // Writes the enciphered configuration afresh, dropping earlier changes, and then applies the
  // optional change through the program's own CambiarConfiguracion. Call it before building a
  // TFJava, which reads the settings in its constructor. A failed ASSERT here leaves only this
  // helper; the test goes on.
  void EscribirConf(const std::function<void(ini::TXMLIniType&)>& cambio = {}) {
    EscribirArchivoCifrado(RutaConfiguracion(), ConfEnvio());
    if (cambio) {
      ASSERT_TRUE(CambiarConfiguracion(cambio));
    }
  }
  // Reads the configuration again on each call, so the tests compare what was stored and not what
  // the window still holds.
  QString JavaGuardado() { return LeerConfiguracion()->Getini().Get_java().Get_valor(); }
  void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

  test::ProgramFolder pf_;
  GuionDialogos guion_;
  QStringList abiertas_;
  QTemporaryDir arbol_;
};

TEST_F(VentanaJava, ShowsStoredPathAndItsCaptions) {
  EscribirConf([](ini::TXMLIniType& r) { r.Get_java().Set_valor("/opt/j/bin/java"); });
  TFJava w;
  EXPECT_EQ(w.Edit1->text(), "/opt/j/bin/java");
  EXPECT_EQ(w.Bbuscar->text(), "Cercar &ruta de la màquina virtual Java");
  EXPECT_EQ(w.BitBtn1->text(), "&Acceptar");
  EXPECT_EQ(w.BitBtn2->text(), "&Cancel·lar");
  EXPECT_FALSE(w.MemoEx1->isEnabled());
  EXPECT_TRUE(guion_.Mensajes().isEmpty());
}

TEST_F(VentanaJava, SearchThenAcceptStoresThePathInConfBd) {
  EscribirConf();
  CrearRuntime(arbol_.path() + "/jvm/java-1.9", "1.9");
  CrearRuntime(arbol_.path() + "/jvm/java-1.10", "1.10");
  UbicacionesSistema u = Vacias();
  u.carpetasJvm = {arbol_.path() + "/jvm"};
  const QByteArray antes = test::ReadFile(RutaConfiguracion());

  TFJava w;
  // Must come before the click on Bbuscar, so that the result depends on the fake tree and not on
  // the Java installed on the machine.
  w.EstablecerUbicaciones(u);
  w.show();
  Click(w.Bbuscar);
  const QString esperado = arbol_.path() + "/jvm/java-1.10/bin/java";
  EXPECT_EQ(w.Edit1->text(), esperado);
  Click(w.BitBtn1);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(JavaGuardado(), esperado);
  // Re-enciphered (new salt), the other settings kept, no plain copy left beside it.
  EXPECT_NE(test::ReadFile(RutaConfiguracion()).left(24), antes.left(24));
  // Accepting changes one value inside the whole document, so a setting from another section must
  // survive the rewrite.
  EXPECT_EQ(LeerConfiguracion()->Getini().Get_servlet().Get_procesar(), "/servlet/procesar");
  EXPECT_FALSE(QFile::exists(pf_.file("conf.xml")));
  EXPECT_TRUE(guion_.Mensajes().isEmpty());
}

TEST_F(VentanaJava, NoJavaNoticeOnlyWithoutTheConverter) {
  EscribirConf([](ini::TXMLIniType& r) { r.Get_java().Set_valor("java.exe"); });
  TFJava w;
  w.EstablecerUbicaciones(Vacias());
  // The notice depends on the converter being absent. This stops the test early if the program
  // folder already has one.
  ASSERT_FALSE(ConvertidorDisponible());
  // The reply is queued before the click because the message box opens, and has to be answered,
  // while the click is being handled.
  guion_.Responder(QMessageBox::Ok);
  Click(w.Bbuscar);
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_EQ(guion_.Mensajes()[0].texto, MensajeSinJava());
  EXPECT_TRUE(guion_.Mensajes()[0].texto.startsWith("No disposa de l'aplicació Java"));
  // A search that finds nothing leaves the path in the box as it was.
  EXPECT_EQ(w.Edit1->text(), "java.exe");

  // Our converter prints without Java: no notice.
  EscribirEjecutable(RutaConvertidor(), "#!/bin/sh\nexit 0\n");
  EXPECT_TRUE(ConvertidorDisponible());
  // Empties the list of messages, so the check after the second click cannot see the notice from
  // the first.
  guion_.LimpiarRegistro();
  Click(w.Bbuscar);
  EXPECT_TRUE(guion_.Mensajes().isEmpty());
  EXPECT_FALSE(AvisarFaltaJava(nullptr));
  EXPECT_TRUE(guion_.Errores().isEmpty()) << guion_.Errores().join('\n').toStdString();
}

TEST_F(VentanaJava, PathCheck) {
  EscribirConf();
  const QString exe = arbol_.path() + "/bin/java";
  EscribirEjecutable(exe, "#!/bin/sh\n");
  const QString noExe = arbol_.path() + "/plain";
  test::WriteFile(noExe, "x");
  struct Caso {
    QString ruta;
    bool aceptada;
  } casos[] = {
      {"", false},
      {"/no/such/java", false},
      {"bin/java", false},         // not a complete path
      {arbol_.path(), false},      // a folder
      {noExe, false},              // cannot be run
      {" java.exe", false},
      {"java.exe", true},          // the bare command name is kept as it is
      {"java", true},
      {exe, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ruta.toStdString());
    // Each case starts again from the stored value "anterior" and a new window, so a path accepted
    // in one case cannot pass for the result of the next.
    EscribirConf([](ini::TXMLIniType& r) { r.Get_java().Set_valor("anterior"); });
    TFJava w;
    w.show();
    w.Edit1->clear();
    QTest::keyClicks(w.Edit1, c.ruta);
    // Only a refused path opens a message box, so a reply is queued only then.
    if (!c.aceptada) guion_.Responder(QMessageBox::Ok);
    guion_.LimpiarRegistro();
    Click(w.BitBtn1);
    if (c.aceptada) {
      EXPECT_EQ(w.result(), QDialog::Accepted);
      EXPECT_TRUE(guion_.Mensajes().isEmpty());
      EXPECT_EQ(JavaGuardado(), c.ruta);
    } else {
      EXPECT_TRUE(w.isVisible());
      ASSERT_EQ(guion_.Mensajes().size(), 1);
      EXPECT_EQ(guion_.Mensajes()[0].texto, "Introduce una ruta completa correcta.");
      // A refusal keeps the window open for correction and leaves the earlier path stored.
      EXPECT_EQ(JavaGuardado(), "anterior");
    }
  }
  EXPECT_TRUE(guion_.Errores().isEmpty()) << guion_.Errores().join('\n').toStdString();
}

// With no configuration to change, accepting must not create one: the window stays open without a
// message, and Cancel still closes it as rejected.
TEST_F(VentanaJava, WithoutConfBdNothingIsShownOrWritten) {
  TFJava w;
  w.show();
  EXPECT_EQ(w.Edit1->text(), "");
  QTest::keyClicks(w.Edit1, "java.exe");
  Click(w.BitBtn1);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(QFile::exists(RutaConfiguracion()));
  EXPECT_FALSE(QFile::exists(pf_.file("conf.xml")));
  Click(w.BitBtn2);
  EXPECT_EQ(w.result(), QDialog::Rejected);
  EXPECT_TRUE(guion_.Mensajes().isEmpty());
}

TEST_F(VentanaJava, DamagedConfBdIsReportedAndKept) {
  // The text is enciphered properly but lacks the closing ini tag, so the failure comes from
  // reading the XML and not from deciphering.
  test::WriteFile(RutaConfiguracion(), TCrypto().EncriptarStream("<ini><java><valor>x</valor>"));
  const QByteArray antes = test::ReadFile(RutaConfiguracion());
  guion_.Responder(QMessageBox::Ok);
  TFJava w;
  // The constructor itself reports the damage, which is why the reply is queued before the window
  // is built.
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_TRUE(guion_.Mensajes()[0].texto.startsWith("ERROR al leer el fichero de configuración:\n"));
  EXPECT_EQ(w.Edit1->text(), "");
  guion_.Responder(QMessageBox::Ok);
  w.Edit1->setText("java.exe");
  Click(w.BitBtn1);
  // The count is cumulative: one message from opening and one from trying to accept. The file must
  // stay identical byte for byte, since saving over it would lose what could still be recovered.
  EXPECT_EQ(guion_.Mensajes().size(), 2);
  EXPECT_EQ(test::ReadFile(RutaConfiguracion()), antes);
}

TEST_F(VentanaJava, DownloadButtonsOpenTheConfiguredPages) {
  EscribirConf([](ini::TXMLIniType& r) {
    r.Get_descargas().Set_acrobat("https://visor.example/baixar");
    r.Get_descargas().Set_java("https://java.example/baixar");
  });
  {
    // The window lives only in this block. The second half needs a new one, built after the
    // configuration has been rewritten.
    TFJava w;
    Click(w.Badobe);
    Click(w.BJava);
  }
  EXPECT_EQ(abiertas_, (QStringList{"https://visor.example/baixar", "https://java.example/baixar"}));

  // Nothing configured, or something that is not a web page: the built-in pages.
  abiertas_.clear();
  EscribirConf([](ini::TXMLIniType& r) {
    r.Get_descargas().Set_acrobat("");
    r.Get_descargas().Set_java("file:///etc/passwd");
  });
  {
    TFJava w;
    Click(w.Badobe);
    Click(w.BJava);
  }
  // The file address is replaced by the built-in Java page and never reaches the opener. The order
  // follows the clicks, Acrobat first.
  EXPECT_EQ(abiertas_, (QStringList{DireccionDescargaAcrobatPorDefecto(), DireccionDescargaJavaPorDefecto()}));
  EXPECT_TRUE(guion_.Mensajes().isEmpty());
}
