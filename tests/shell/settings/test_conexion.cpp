// The connection settings window driven by keys and clicks, read back from conf.bd.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include "foundation/UCodepage.h"
#include "foundation/UTCrypto.h"
#include "foundation/Uxmlini.h"
#include "foundation/components/UDialogos.h"
#include "shell/UFConfiguracion.h"
#include "support/TestSupport.h"

using namespace vorda;

namespace {

// The proxy variables of the environment, cleared for the test and put back after it.
class EntornoProxy {
 public:
  // Only variables that were set go into the map, so one that was set but empty is later told
  // apart from one that never existed.
  EntornoProxy() {
    for (const char* n : kNombres) {
      if (qEnvironmentVariableIsSet(n)) antes_.insert(n, qgetenv(n));
      qunsetenv(n);
    }
  }
  // A name absent from the map is unset again, which also removes a value a test gave through Http
  // and keeps it from reaching the next test.
  ~EntornoProxy() {
    for (const char* n : kNombres) {
      if (antes_.contains(n))
        qputenv(n, antes_.value(n));
      else
        qunsetenv(n);
    }
  }
  // Changes the whole process's environment. Tests call it before or after opening the window,
  // depending on when the window should find the value; the destructor undoes it because the name
  // is in kNombres.
  void Http(const QByteArray& valor) { qputenv("http_proxy", valor); }

 private:
  // Both spellings are listed because variable names are case-sensitive on Unix. A name added here
  // is cleared and restored with the others.
  static constexpr const char* kNombres[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"};
  QMap<QByteArray, QByteArray> antes_;
};

// A flat copy of the settings for comparison. Leer fills it by position and every field is a
// QString, so reordering fields here without reordering them there would still compile and mix up
// the values.
struct Valores {
  QString activo, server, pport, autentificacion, user, pwd;
  QString servidor, puerto, obtener, procesar, registrar, datosempresa, modo, java;
};

Valores Leer() {
  ini::TXMLIniType r = LeerConfiguracion()->Getini();
  auto p = r.Get_proxy();
  auto s = r.Get_servlet();
  return {p.Get_activo(),   p.Get_server(),       p.Get_pport(),   p.Get_autentificacion(),
          p.Get_user(),     p.Get_pwd(),          s.Get_servidor(), s.Get_puerto(),
          s.Get_obtener(),  s.Get_procesar(),     s.Get_registrar(), s.Get_datosempresa(),
          s.Get_modo(),     r.Get_java().Get_valor()};
}

// GoogleTest builds a new fixture for each test, so each one begins with its own program folder,
// cleared proxy variables and an empty dialog script.
class Conexion : public ::testing::Test {
 protected:
  // Enciphers the sample conf.xml into place, then gives the servlet and Java fields recognisable
  // values that EsperarServletIntacto later looks for. The proxy part stays as the sample has it,
  // so tests that depend on it call Proxy first.
  void SetUp() override {
    EscribirArchivoCifrado(RutaConfiguracion(),
                           test::ReadFile(test::SourceDir() + "data/conf/conf.xml"));
    Cambiar([](ini::TXMLIniType& r) {
      auto s = r.Get_servlet();
      s.Set_servidor("agencia.example");
      s.Set_puerto("8443");
      s.Set_obtener("/srv/obtener");
      s.Set_procesar("/srv/procesar");
      s.Set_registrar("/srv/registrar");
      s.Set_datosempresa("/srv/empresa");
      // The window shows "False" as segur checked and estandard unchecked.
      s.Set_modo("False");
      r.Get_java().Set_valor("/opt/java/bin/java");
    });
  }
  // Runs while the members still exist, so the folder can be inspected for a plain conf.xml left
  // beside the enciphered file.
  void TearDown() override {
    EXPECT_TRUE(guion_.Errores().isEmpty()) << guion_.Errores().join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(pf_.file("conf.xml")));
  }

  // ASSERT_TRUE needs a function returning void, and on failure leaves only this helper: the test
  // is marked as failed but its next lines still run.
  static void Cambiar(const std::function<void(ini::TXMLIniType&)>& f) {
    ASSERT_TRUE(CambiarConfiguracion(f));
  }
  // Writes all six fields, so nothing survives from an earlier call; the defaults mean no
  // credentials. It bypasses the window's own checks, which lets tests store odd values such as an
  // empty activo.
  static void Proxy(const QString& activo, const QString& server, const QString& pport,
                    const QString& aut = "no", const QString& user = "", const QString& pwd = "") {
    Cambiar([&](ini::TXMLIniType& r) {
      auto p = r.Get_proxy();
      p.Set_activo(activo);
      p.Set_server(server);
      p.Set_pport(pport);
      p.Set_autentificacion(aut);
      p.Set_user(user);
      p.Set_pwd(pwd);
    });
  }

  // Opens with show(), which returns at once, so the test can go on to drive the window. Waiting
  // for activation matters because later checks read the focus widget. The caller owns the window,
  // so result() can still be read after it closes.
  std::unique_ptr<TFConexionInternet> Abrir() {
    auto w = std::make_unique<TFConexionInternet>();
    w->show();
    QApplication::setActiveWindow(w.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    return w;
  }
  // Clicks on the indicator, where a click toggles it.
  static void Marcar(QAbstractButton* b) {
    // For a button 20 pixels high the click lands at (8, 10). The default centre of a wide button
    // could fall beyond its text, where a click need not count.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
  }
  // Replaces the content through key events rather than setText, so the field's own input rules
  // apply to every character.
  static void Escribir(QLineEdit* e, const QString& texto) {
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    Teclear(e, texto);
  }
  // Typed character by character, as key events that carry their text (also letters
  // QTest has no key code for).
  static void Teclear(QWidget* w, const QString& texto) {
    for (const QChar c : texto) {
      // With Key_unknown the text alone says what to insert, which is how a letter such as ò gets
      // through.
      QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      // sendEvent delivers before it returns, so events living on the stack are enough and the
      // field is already updated for the next character.
      QApplication::sendEvent(w, &pulsa);
      QApplication::sendEvent(w, &suelta);
    }
  }
  // Does not check the outcome, since saving may be refused; callers look at result() or at the
  // messages.
  static void Accepta(TFConexionInternet& w) {
    QTest::mouseClick(w.ToolBar->widgetForAction(w.Action1), Qt::LeftButton);
  }
  static void Cancela(TFConexionInternet& w) {
    QTest::mouseClick(w.ToolBar->widgetForAction(w.Action2), Qt::LeftButton);
  }

  // Members are destroyed in reverse order: the dialog script first, then the environment is
  // restored, and the folder goes last.
  test::ProgramFolder pf_;
  EntornoProxy entorno_;
  GuionDialogos guion_;
};

// The proxy as stored in conf.bd.
void EsperarProxyGuardado(const Valores& v, const QString& activo, const QString& server, const QString& pport,
                          const QString& aut, const QString& user, const QString& pwd) {
  // EXPECT rather than ASSERT, so one wrong field does not hide the others.
  EXPECT_EQ(v.activo, activo);
  EXPECT_EQ(v.server, server);
  EXPECT_EQ(v.pport, pport);
  EXPECT_EQ(v.autentificacion, aut);
  EXPECT_EQ(v.user, user);
  EXPECT_EQ(v.pwd, pwd);
}

// The window in proxy mode with credentials, showing these values.
void EsperarVentanaProxy(const TFConexionInternet& w, const QString& server, const QString& pport,
                         const QString& user, const QString& pwd) {
  EXPECT_TRUE(w.RadioButton2->isChecked());
  EXPECT_EQ(w.Edit1->text(), server);
  EXPECT_EQ(w.Edit2->text(), pport);
  EXPECT_TRUE(w.CheckBox1->isChecked());
  EXPECT_EQ(w.usuario->text(), user);
  EXPECT_EQ(w.password->text(), pwd);
}

// The literals repeat those of SetUp and must change with them. The mode is a parameter because
// saving can rewrite it, as "https" becomes "True".
void EsperarServletIntacto(const Valores& v, const QString& modo) {
  EXPECT_EQ(v.servidor, "agencia.example");
  EXPECT_EQ(v.puerto, "8443");
  EXPECT_EQ(v.obtener, "/srv/obtener");
  EXPECT_EQ(v.procesar, "/srv/procesar");
  EXPECT_EQ(v.registrar, "/srv/registrar");
  EXPECT_EQ(v.datosempresa, "/srv/empresa");
  EXPECT_EQ(v.modo, modo);
  EXPECT_EQ(v.java, "/opt/java/bin/java");
}

}  // namespace

// The hidden servlet fields are still loaded, which matters because saving writes them back.
TEST_F(Conexion, OpensWithCaptionsAndTheServletHidden) {
  Proxy("no", "", "");
  auto w = Abrir();
  EXPECT_EQ(w->windowTitle(), "Assistent de configuració del servidor");
  EXPECT_EQ(w->Titulo->text(), "CONFIGURACIÓ DEL SERVIDOR PROXY");
  EXPECT_EQ(w->RadioButton1->text(), "Connexió directa a internet");
  EXPECT_TRUE(w->RadioButton1->isChecked());
  EXPECT_FALSE(w->GroupBox2->isEnabled());
  // isVisible() is false for any child of a window not yet shown, so this says something only
  // because Abrir has shown it.
  EXPECT_FALSE(w->GroupBox1->isVisible());
  EXPECT_FALSE(w->servidor->isVisible());
  EXPECT_EQ(w->servidor->text(), "agencia.example");
  EXPECT_EQ(w->ruta->text(), "/srv/obtener");
  EXPECT_TRUE(w->segur->isChecked());
  EXPECT_FALSE(w->estandard->isChecked());
  EXPECT_EQ(w->password->echoMode(), QLineEdit::Password);
  // Three characters must give three asterisks; counted as UTF-8 bytes, "ab€" would give five.
  w->password->setText(QStringLiteral(u"ab€"));
  EXPECT_EQ(w->password->displayText(), "***");
  w->password->clear();
  EXPECT_EQ(w->size(), QSize(449, 326));
  EXPECT_TRUE(guion_.Mensajes().isEmpty());
}

// Choosing the direct connection empties the fields at once, before anything is saved; accepting
// then stores those empty values over the old proxy.
TEST_F(Conexion, DirectConnectionSavedEmptiesTheProxy) {
  Proxy("si", "viejo.proxy", "3128", "si", "ana", "clau");
  auto w = Abrir();
  EsperarVentanaProxy(*w, "viejo.proxy", "3128", "ana", "clau");
  EXPECT_NE(w->password->displayText(), "clau");

  Marcar(w->RadioButton1);
  ASSERT_TRUE(w->RadioButton1->isChecked());
  EXPECT_FALSE(w->GroupBox2->isEnabled());
  EXPECT_FALSE(w->CheckBox1->isChecked());
  EXPECT_EQ(w->Edit1->text(), "");
  EXPECT_EQ(w->usuario->text(), "");
  Accepta(*w);
  EXPECT_EQ(w->result(), QDialog::Accepted);

  const Valores v = Leer();
  EsperarProxyGuardado(v, "no", "", "", "no", "", "");
  EsperarServletIntacto(v, "False");
}

TEST_F(Conexion, ProxyWithCredentialsTypedAndSavedWithEnter) {
  Proxy("no", "", "");
  // Set before the proxy option is chosen, since that click is what reads it. Only host and port
  // are taken from the URL: scheme, credentials and final slash are dropped.
  entorno_.Http("http://usr:pw@10.1.2.3:3128/");
  auto w = Abrir();
  Marcar(w->RadioButton2);
  ASSERT_TRUE(w->RadioButton2->isChecked());
  EXPECT_TRUE(w->GroupBox2->isEnabled());
  // Choosing the proxy proposes the system's.
  EXPECT_EQ(w->Edit1->text(), "10.1.2.3");
  EXPECT_EQ(w->Edit2->text(), "3128");
  EXPECT_FALSE(w->usuario->isEnabled());

  Escribir(w->Edit1, "proxy.empresa.local");
  Escribir(w->Edit2, "8a0:8x0");  // letters and signs in a port have no effect
  EXPECT_EQ(w->Edit2->text(), "8080");
  QApplication::clipboard()->setText("80x81234");  // a paste keeps five digits at most
  w->Edit2->clear();
  // Confirms that the clipboard took the text, so a wrong result below points at the field and not
  // at the clipboard.
  ASSERT_EQ(QApplication::clipboard()->text(), "80x81234");
  QTest::keyClick(w->Edit2, Qt::Key_V, Qt::ControlModifier);
  // Dropping the x from 80x81234 leaves 8081234, and the first five digits are 80812.
  EXPECT_EQ(w->Edit2->text(), "80812");
  Escribir(w->Edit2, "8080");
  Marcar(w->CheckBox1);
  ASSERT_TRUE(w->CheckBox1->isChecked());
  EXPECT_TRUE(w->usuario->isEnabled());
  EXPECT_TRUE(w->password->isEnabled());
  QTest::keyClicks(w->usuario, "joan");
  // The space, slash, capital and accented letter check that the password survives enciphering and
  // XML unchanged.
  Teclear(w->password, "Pa ss/wòrd");
  QTest::keyClick(w->Edit2, Qt::Key_Return);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_FALSE(w->isVisible());

  const Valores v = Leer();
  EsperarProxyGuardado(v, "si", "proxy.empresa.local", "8080", "si", "joan", "Pa ss/wòrd");
  EsperarServletIntacto(v, "False");

  // Opened again: all of it comes back, the stored proxy rather than the system's.
  auto w2 = Abrir();
  EsperarVentanaProxy(*w2, "proxy.empresa.local", "8080", "joan", "Pa ss/wòrd");

  // Credentials off: user and password go.
  Marcar(w2->CheckBox1);
  EXPECT_FALSE(w2->CheckBox1->isChecked());
  EXPECT_FALSE(w2->password->isEnabled());
  EXPECT_EQ(w2->password->text(), "");
  QTest::keyClick(w2->Edit1, Qt::Key_Return);  // Enter in the window saves too
  EXPECT_EQ(w2->result(), QDialog::Accepted);
  const Valores v2 = Leer();
  EXPECT_EQ(v2.activo, "si");
  EXPECT_EQ(v2.server, "proxy.empresa.local");
  EXPECT_EQ(v2.autentificacion, "no");
  EXPECT_EQ(v2.user, "");
  EXPECT_EQ(v2.pwd, "");
  EsperarServletIntacto(v2, "False");
}

// Only the exact text "no" means a direct connection; the comparison is case-sensitive, so even
// "No" opens in proxy mode.
TEST_F(Conexion, StoredActivoOtherThanNoOpensInProxyMode) {
  for (const QString activo : {"si", "", "SI", "No", "x"}) {
    SCOPED_TRACE(activo.toStdString());
    Proxy(activo, "p.local", "81");
    auto w = Abrir();
    EXPECT_TRUE(w->RadioButton2->isChecked());
    EXPECT_EQ(w->Edit1->text(), "p.local");
    EXPECT_EQ(w->Edit2->text(), "81");
    EXPECT_FALSE(w->CheckBox1->isChecked());
  }
  Proxy("no", "p.local", "81");
  auto w = Abrir();
  EXPECT_TRUE(w->RadioButton1->isChecked());
  // The stored p.local is not shown in direct mode.
  EXPECT_EQ(w->Edit1->text(), "");
}

// Only the exact text "False" is kept. "false", for instance, opens with estandard checked and is
// saved as "True".
TEST_F(Conexion, ServletModeWrittenBackTrueUnlessFalse) {
  struct Caso {
    QString guardado, escrito;
  } casos[] = {{"False", "False"}, {"True", "True"}, {"", "True"}, {"false", "True"}, {"https", "True"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.guardado.toStdString());
    Proxy("no", "", "");
    // Needed in each round because the previous round's save rewrote the mode.
    Cambiar([&](ini::TXMLIniType& r) { r.Get_servlet().Set_modo(c.guardado); });
    auto w = Abrir();
    EXPECT_EQ(w->segur->isChecked(), c.escrito == "False");
    EXPECT_NE(w->segur->isChecked(), w->estandard->isChecked());
    Accepta(*w);
    ASSERT_EQ(w->result(), QDialog::Accepted);
    EsperarServletIntacto(Leer(), c.escrito);
  }
}

// Each step changes one box and reads the other, covering both unchecking and checking.
TEST_F(Conexion, ModeBoxesKeepExactlyOneChecked) {
  auto w = Abrir();
  ASSERT_TRUE(w->segur->isChecked());
  w->segur->setChecked(false);
  EXPECT_TRUE(w->estandard->isChecked());
  w->segur->setChecked(true);
  EXPECT_FALSE(w->estandard->isChecked());
  w->estandard->setChecked(true);
  EXPECT_FALSE(w->segur->isChecked());
  Cancela(*w);
}

TEST_F(Conexion, EmptyFieldsRefuseTheSaving) {
  Proxy("no", "", "");
  // Raw enciphered bytes, compared after the refusals and again after cancelling.
  const QByteArray antes = test::ReadFile(RutaConfiguracion());
  auto w = Abrir();
  Marcar(w->RadioButton2);  // no system proxy: both fields empty
  EXPECT_EQ(w->Edit1->text(), "");

  // The answer must be ready before the click, because the message box appears while the click is
  // being handled.
  guion_.Responder(QMessageBox::Ok);
  Accepta(*w);
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_EQ(guion_.Mensajes()[0].texto,
            "Los campos servidor y puerto en la configuración del PROXY no pueden estar vacíos.");
  EXPECT_EQ(QApplication::focusWidget(), w->Edit1);

  QTest::keyClicks(w->Edit1, "proxy");
  guion_.Responder(QMessageBox::Ok);
  Accepta(*w);
  EXPECT_EQ(guion_.Mensajes().size(), 2);
  // The server is now filled, so the focus goes to the port, the first field still empty.
  EXPECT_EQ(QApplication::focusWidget(), w->Edit2);

  QTest::keyClicks(w->Edit2, "3128");
  Marcar(w->CheckBox1);
  QTest::keyClicks(w->usuario, "u");
  guion_.Responder(QMessageBox::Ok);
  Accepta(*w);
  ASSERT_EQ(guion_.Mensajes().size(), 3);
  EXPECT_EQ(guion_.Mensajes()[2].texto,
            "Los campos usuario y contraseña en la configuración del PROXY no pueden estar vacíos.");
  EXPECT_EQ(QApplication::focusWidget(), w->password);
  // With user and password both empty the focus goes to the user, the first of the two.
  w->usuario->clear();
  guion_.Responder(QMessageBox::Ok);
  Accepta(*w);
  EXPECT_EQ(QApplication::focusWidget(), w->usuario);

  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(test::ReadFile(RutaConfiguracion()), antes);
  Cancela(*w);
  EXPECT_EQ(w->result(), QDialog::Rejected);
  EXPECT_EQ(test::ReadFile(RutaConfiguracion()), antes);
}

TEST_F(Conexion, ObtainButtonProposesTheSystemProxy) {
  Proxy("no", "", "");
  auto w = Abrir();
  // Set after the window opened, so the button has to read the environment at the click. The value
  // has no scheme and still splits into host and port.
  entorno_.Http("sys.proxy:8081");
  QTest::mouseClick(w->Btobtenir, Qt::LeftButton);
  EXPECT_TRUE(w->RadioButton2->isChecked());
  EXPECT_EQ(w->Edit1->text(), "sys.proxy");
  EXPECT_EQ(w->Edit2->text(), "8081");
  qunsetenv("http_proxy");
  // With no system proxy the button goes back to the direct connection and clears the fields.
  QTest::mouseClick(w->Btobtenir, Qt::LeftButton);
  EXPECT_TRUE(w->RadioButton1->isChecked());
  EXPECT_EQ(w->Edit1->text(), "");
  Cancela(*w);
}

TEST_F(Conexion, FirstRunProposesTheSystemProxyAndConsumesTheMarker) {
  // Stored and system values differ in every field, so the checks below can tell which source was
  // shown.
  Proxy("si", "guardat.proxy", "9999", "si", "u", "p");
  const QByteArray antes = test::ReadFile(RutaConfiguracion());
  test::WriteFile(RutaMarcaPrimeraVez(), "x");
  entorno_.Http("http://10.0.0.7:8080");
  auto w = Abrir();
  // The marker goes on opening, not on saving, so the second opening shows the stored proxy
  // although the first was cancelled.
  EXPECT_FALSE(QFile::exists(RutaMarcaPrimeraVez()));
  EXPECT_TRUE(w->RadioButton2->isChecked());
  EXPECT_EQ(w->Edit1->text(), "10.0.0.7");
  EXPECT_EQ(w->Edit2->text(), "8080");
  EXPECT_FALSE(w->CheckBox1->isChecked());  // the stored values are not shown
  EXPECT_EQ(w->usuario->text(), "");
  EXPECT_EQ(w->servidor->text(), "agencia.example");
  Cancela(*w);
  EXPECT_EQ(test::ReadFile(RutaConfiguracion()), antes);  // nothing saved unless accepted

  // Later openings show the stored values again.
  auto w2 = Abrir();
  EXPECT_EQ(w2->Edit1->text(), "guardat.proxy");
  Cancela(*w2);
}

TEST_F(Conexion, FirstRunWithoutSystemProxyOpensDirect) {
  Proxy("si", "guardat.proxy", "9999");
  test::WriteFile(pf_.file("Llistats/Primera.BD"), "x");  // as an installer may write it
  auto w = Abrir();
  EXPECT_FALSE(QFile::exists(pf_.file("Llistats/Primera.BD")));
  // The stored guardat.proxy is ignored on a first run, and accepting replaces it with an empty
  // direct configuration.
  EXPECT_TRUE(w->RadioButton1->isChecked());
  EXPECT_EQ(w->Edit1->text(), "");
  Accepta(*w);
  const Valores v = Leer();
  EXPECT_EQ(v.activo, "no");
  EXPECT_EQ(v.server, "");
  EsperarServletIntacto(v, "False");
}

TEST_F(Conexion, MarkerGoesEvenWhenReadingFails) {
  QFile::remove(RutaConfiguracion());
  test::WriteFile(RutaMarcaPrimeraVez(), "x");
  // Queued before Abrir because the read error is reported while the window opens.
  guion_.Responder(QMessageBox::Ok);
  auto w = Abrir();
  EXPECT_FALSE(QFile::exists(RutaMarcaPrimeraVez()));
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_TRUE(guion_.Mensajes()[0].texto.startsWith("ERROR al leer el fichero de configuración:\n"));
  // Saving reports the missing file too and keeps the window open.
  guion_.Responder(QMessageBox::Ok);
  Accepta(*w);
  EXPECT_EQ(guion_.Mensajes().size(), 2);
  EXPECT_TRUE(w->isVisible());
  // A failed save must not create a new configuration file.
  EXPECT_FALSE(QFile::exists(RutaConfiguracion()));
  Cancela(*w);
}

TEST_F(Conexion, DamagedConfigurationIsReportedAndLeftAlone) {
  // The enciphering is valid but the XML inside has unclosed elements, so the failure comes from
  // parsing.
  test::WriteFile(RutaConfiguracion(), TCrypto().EncriptarStream("<ini><proxy>"));
  const QByteArray antes = test::ReadFile(RutaConfiguracion());
  guion_.Responder(QMessageBox::Ok);
  auto w = Abrir();
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_TRUE(guion_.Mensajes()[0].texto.startsWith("ERROR al leer el fichero de configuración:\n"));
  EXPECT_TRUE(w->RadioButton1->isChecked());
  guion_.Responder(QMessageBox::Ok);
  Accepta(*w);
  EXPECT_EQ(guion_.Mensajes().size(), 2);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(test::ReadFile(RutaConfiguracion()), antes);
  Cancela(*w);
}

TEST_F(Conexion, PasswordNeverInPlainTextOnDisk) {
  Proxy("no", "", "");
  const QString clave = "Xq7-zona-Secreta";
  auto w = Abrir();
  Marcar(w->RadioButton2);
  QTest::keyClicks(w->Edit1, "p.local");
  QTest::keyClicks(w->Edit2, "3128");
  Marcar(w->CheckBox1);
  QTest::keyClicks(w->usuario, "joan");
  QTest::keyClicks(w->password, clave);
  Accepta(*w);
  ASSERT_EQ(w->result(), QDialog::Accepted);
  // Stops here if the password was not saved, since the search below would then pass without
  // proving anything.
  ASSERT_EQ(Leer().pwd, clave);  // it is stored, enciphered

  // The forms searched are UTF-8, Windows-1252 and UTF-16 in the machine's byte order. The last
  // takes two bytes per character: 16 characters give 32 bytes.
  const QList<QByteArray> formas = {clave.toUtf8(), win1252::encode(clave),
                                    QByteArray(reinterpret_cast<const char*>(clave.utf16()),
                                               clave.size() * 2)};
  int ficheros = 0;
  // Hidden files and subfolders are included so that a temporary or backup copy would be found
  // too.
  QDirIterator it(pf_.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    ++ficheros;
    const QByteArray datos = test::ReadFile(f);
    for (const QByteArray& forma : formas) EXPECT_FALSE(datos.contains(forma)) << f.toStdString();
  }
  // Guards against a pass where the loop met no files.
  EXPECT_GE(ficheros, 1);
}

TEST_F(Conexion, HelpOpensTheHelpTextWhenItIsThere) {
  auto w = Abrir();
  QTest::mouseClick(w->ToolBar->widgetForAction(w->Action3), Qt::LeftButton);
  EXPECT_TRUE(guion_.Dialogos().isEmpty());  // no help file: nothing happens

  // Copied while the window is open; the next click finds it, so the file is looked for at each
  // click.
  QFile::copy(test::SourceDir() + "data/Ajuda/ajuda_sensecodi.html", pf_.file("Ajuda/ajuda_sensecodi.html"));
  QString boton;
  // Registered before the click, since it has to run while the help dialog is open. It only notes
  // the button's text, which is checked afterwards.
  guion_.AlDialogo([&](QDialog& d) {
    const auto acciones = d.findChildren<QAction*>();
    for (QAction* a : acciones)
      if (a->objectName() == "Action1") boton = a->text();
  });
  QTest::mouseClick(w->ToolBar->widgetForAction(w->Action3), Qt::LeftButton);
  EXPECT_EQ(guion_.Dialogos(), QStringList{"Ajuda"});
  EXPECT_EQ(boton, "&Accepta");
  EXPECT_TRUE(w->isVisible());
  Cancela(*w);
}
