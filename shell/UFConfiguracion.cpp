/*
 * Edits the proxy settings of the stored configuration in a dialog and carries the servlet
 * settings along in a hidden group. The constructor builds the widgets, connects them and then
 * calls FormCreate, which sets texts and starting state and ends in Cargar. From then on the
 * option buttons and boxes hold the state: their toggled signals enable, fill or empty the
 * dependent fields, whether the user or the code changed them. Because of this, the order in which
 * Cargar sets options and texts matters. Nothing is stored until BitBtn1Click has checked the
 * fields and written them all in one change.
 */
#include "shell/UFConfiguracion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

#include "foundation/UConfProxy.h"
#include "foundation/UFicheros.h"
#include "foundation/UProgramFolder.h"
#include "foundation/Uxmlini.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/kit/UAyuda00.h"
#include "shell/document/UConstantes.h"

namespace vorda {
namespace {

// Looked for by Action3Execute, which does nothing when this help is not there.
const QString kAyuda = QStringLiteral("ajuda_sensecodi.rvf");

bool EsEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// Port fields take digits only, at most five: whatever else an edit (a paste) brought in
// is dropped. Values set by the program are left as they are.
void SoloDigitos(QLineEdit* e) {
  // textEdited is emitted for the user's edits and not for setText, so the correction below does
  // not call this handler again.
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& texto) {
    QString limpio;
    // The cursor moves back by one for each character dropped before it. Pasting "8o80" into an
    // empty field leaves the cursor at 4; the "o" at position 1 goes, so the text becomes "880"
    // and the cursor 3.
    int cursor = e->cursorPosition();
    for (int k = 0; k < texto.size(); ++k) {
      if (texto[k] >= QLatin1Char('0') && texto[k] <= QLatin1Char('9'))
        limpio += texto[k];
      else if (k < e->cursorPosition())
        --cursor;
    }
    // The cut is made at the end: typing 9 after the 1 of "12345" gives "192345" and then "19234".
    // The cursor is limited to the new length for the same reason.
    limpio.truncate(5);
    if (limpio != texto) {
      e->setText(limpio);
      e->setCursorPosition(qMin(cursor, int(limpio.size())));
    }
  });
}

}  // namespace

namespace {

// The entry of the folder with that name whatever its letter case (the program's files
// came from a system that did not tell case apart); the name itself when there is none.
QString SinMayusculas(const QString& carpeta, const QString& nombre, QDir::Filters filtro) {
  // An exact match wins over entries that differ in case. The folder must come with its final
  // slash, since the name is simply appended.
  if (QFileInfo::exists(carpeta + nombre)) return nombre;
  // The list is sorted by name, so the same entry is chosen each time when several differ only in
  // case.
  const QStringList hallados = QDir(carpeta).entryList(filtro | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& h : hallados)
    if (h.compare(nombre, Qt::CaseInsensitive) == 0) return h;
  return nombre;
}

}  // namespace

// Both the folder and the file are looked up without regard to case. If the lists folder is "abc/"
// and the disk holds "ABC" with "Primera.BD" in it, the result is the program folder followed by
// "ABC/Primera.BD". When nothing matches, the plain names are used and the path points to no file.
QString RutaMarcaPrimeraVez() {
  QString listados = ObtenerCarpetaListados();
  // Directory entries carry no slash, so it has to go before the comparison; it is added again
  // when the path is put together.
  if (listados.endsWith(QLatin1Char('/'))) listados.chop(1);
  const QString carpeta =
      CarpetaPrograma() + SinMayusculas(CarpetaPrograma(), listados, QDir::Dirs) + QLatin1Char('/');
  return carpeta + SinMayusculas(carpeta, QStringLiteral("primera.bd"), QDir::Files);
}

TFConexionInternet::TFConexionInternet(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FConexionInternet"));

  // Heading on a white band.
  auto* banda = new QFrame(this);
  banda->setObjectName(QStringLiteral("Panel1"));
  // A child widget normally lets its parent's background show through; without this the white of
  // the palette would not be painted.
  banda->setAutoFillBackground(true);
  QPalette blanco = banda->palette();
  blanco.setColor(QPalette::Window, Qt::white);
  blanco.setColor(QPalette::WindowText, Qt::black);
  banda->setPalette(blanco);
  auto* imagen = new QLabel(banda);
  imagen->setObjectName(QStringLiteral("Image1"));
  imagen->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
  Titulo = new QLabel(banda);
  Titulo->setObjectName(QStringLiteral("Label1"));
  QFont negrita = Titulo->font();
  negrita.setBold(true);
  Titulo->setFont(negrita);
  auto* lBanda = new QHBoxLayout(banda);
  lBanda->setContentsMargins(8, 4, 8, 4);
  lBanda->addWidget(imagen);
  lBanda->addWidget(Titulo, 1);

  Btobtenir = new QPushButton(this);
  Btobtenir->setObjectName(QStringLiteral("Btobtenir"));
  RadioButton1 = new QRadioButton(this);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton2 = new QRadioButton(this);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));

  GroupBox2 = new QGroupBox(this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  LabelServidor = new QLabel(GroupBox2);
  LabelServidor->setObjectName(QStringLiteral("Label2"));
  LabelPort = new QLabel(GroupBox2);
  LabelPort->setObjectName(QStringLiteral("Label3"));
  LabelUsuario = new QLabel(GroupBox2);
  LabelUsuario->setObjectName(QStringLiteral("Label4"));
  LabelPassword = new QLabel(GroupBox2);
  LabelPassword->setObjectName(QStringLiteral("Label5"));
  Edit1 = new QLineEdit(GroupBox2);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2 = new QLineEdit(GroupBox2);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setMaximumWidth(80);
  CheckBox1 = new QCheckBox(GroupBox2);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  usuario = new QLineEdit(GroupBox2);
  usuario->setObjectName(QStringLiteral("usuario"));
  password = new QLineEdit(GroupBox2);
  password->setObjectName(QStringLiteral("password"));
  password->setEchoMode(QLineEdit::Password);
  password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*", not the style's dot
  LabelServidor->setBuddy(Edit1);
  LabelPort->setBuddy(Edit2);
  LabelUsuario->setBuddy(usuario);
  LabelPassword->setBuddy(password);

  auto* lProxy = new QGridLayout(GroupBox2);
  lProxy->addWidget(LabelServidor, 0, 0);
  lProxy->addWidget(Edit1, 0, 1);
  lProxy->addWidget(LabelPort, 0, 2);
  lProxy->addWidget(Edit2, 0, 3);
  lProxy->addWidget(CheckBox1, 1, 0, 1, 4);
  lProxy->addWidget(LabelUsuario, 2, 0);
  lProxy->addWidget(usuario, 2, 1, 1, 3);
  lProxy->addWidget(LabelPassword, 3, 0);
  lProxy->addWidget(password, 3, 1, 1, 3);

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ActionToolBar1"));
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The actions start with an empty text because FormCreate gives them theirs, as it does for most
  // of the visible widgets.
  Action1 = ToolBar->addAction(style()->standardIcon(QStyle::SP_DialogOkButton), QString());
  Action1->setObjectName(QStringLiteral("Action1"));
  Action2 = ToolBar->addAction(style()->standardIcon(QStyle::SP_DialogCancelButton), QString());
  Action2->setObjectName(QStringLiteral("Action2"));
  Action3 = ToolBar->addAction(style()->standardIcon(QStyle::SP_DialogHelpButton), QString());
  Action3->setObjectName(QStringLiteral("Action3"));

  // The agency's server: carried, never shown.
  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* lModo = new QLabel(GroupBox1);
  lModo->setObjectName(QStringLiteral("LabelModo"));
  estandard = new QCheckBox(GroupBox1);
  estandard->setObjectName(QStringLiteral("estandard"));
  segur = new QCheckBox(GroupBox1);
  segur->setObjectName(QStringLiteral("segur"));
  auto* lServidor = new QLabel(GroupBox1);
  lServidor->setObjectName(QStringLiteral("LabelServlet"));
  auto* lPuerto = new QLabel(GroupBox1);
  lPuerto->setObjectName(QStringLiteral("LabelPuerto"));
  servidor = new QLineEdit(GroupBox1);
  servidor->setObjectName(QStringLiteral("servidor"));
  puerto = new QLineEdit(GroupBox1);
  puerto->setObjectName(QStringLiteral("puerto"));
  ruta = new QLineEdit(GroupBox1);
  ruta->setObjectName(QStringLiteral("ruta"));
  obtener_proxy = new QPushButton(GroupBox1);
  obtener_proxy->setObjectName(QStringLiteral("obtener_proxy"));
  obtener_proxy->setAutoDefault(false);
  auto* lServlet = new QGridLayout(GroupBox1);
  lServlet->addWidget(lModo, 0, 0);
  lServlet->addWidget(estandard, 0, 1);
  lServlet->addWidget(segur, 0, 2);
  lServlet->addWidget(lServidor, 1, 0);
  lServlet->addWidget(servidor, 1, 1, 1, 2);
  lServlet->addWidget(lPuerto, 2, 0);
  lServlet->addWidget(puerto, 2, 1);
  lServlet->addWidget(ruta, 3, 0, 1, 3);
  lServlet->addWidget(obtener_proxy, 4, 0, 1, 3);
  lModo->setText(QStringLiteral("Mode de connexió"));
  lServidor->setText(QStringLiteral("Servidor:"));
  lPuerto->setText(QStringLiteral("Port"));
  // The hidden fields still work: Cargar fills them and BitBtn1Click writes them back. Removing
  // them, or leaving them unfilled, would change the stored server settings on every accept.
  GroupBox1->setVisible(false);

  // An auto-default button with the focus would take Enter for itself. Without it the key reaches
  // keyPressEvent, which accepts the dialog.
  for (QPushButton* b : {Btobtenir, obtener_proxy}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  auto* lOpciones = new QVBoxLayout;
  lOpciones->setContentsMargins(12, 0, 12, 0);
  auto* lObtenir = new QHBoxLayout;
  lObtenir->addStretch(1);
  lObtenir->addWidget(Btobtenir);
  lOpciones->addLayout(lObtenir);
  lOpciones->addWidget(RadioButton1);
  lOpciones->addWidget(RadioButton2);
  lOpciones->addWidget(GroupBox2);

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  principal->addWidget(banda);
  principal->addLayout(lOpciones);
  principal->addStretch(1);
  principal->addWidget(ToolBar);

  // Clicks and changes made by the program run the same handlers; setting an option to
  // the state it already has runs nothing.
  connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RadioButton1Click();
  });
  connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RadioButton2Click();
  });
  connect(CheckBox1, &QCheckBox::toggled, this, &TFConexionInternet::CheckBox1Click);
  connect(estandard, &QCheckBox::toggled, this, &TFConexionInternet::estandardClick);
  connect(segur, &QCheckBox::toggled, this, &TFConexionInternet::segurClick);
  connect(Btobtenir, &QPushButton::clicked, this, &TFConexionInternet::BtobtenirClick);
  connect(obtener_proxy, &QPushButton::clicked, this, &TFConexionInternet::obtener_proxyClick);
  connect(Action1, &QAction::triggered, this, &TFConexionInternet::BitBtn1Click);
  connect(Action2, &QAction::triggered, this, &TFConexionInternet::BitBtn2Click);
  connect(Action3, &QAction::triggered, this, &TFConexionInternet::Action3Execute);
  // The two guards complete each other: eventFilter stops a wrong key before it reaches the field,
  // and SoloDigitos cleans what comes in another way, such as a paste.
  for (QLineEdit* e : {Edit2, puerto}) {
    e->installEventFilter(this);
    SoloDigitos(e);
  }

  setFixedSize(449, 326);
  // This must come last, because loading the configuration relies on the widgets and on the
  // connections made above.
  FormCreate();
}

void TFConexionInternet::FormCreate() {
  setWindowTitle(QStringLiteral("Assistent de configuració del servidor"));
  Titulo->setText(QStringLiteral("CONFIGURACIÓ DEL SERVIDOR PROXY"));
  Btobtenir->setText(QStringLiteral("Obtenir Configuració Internet"));
  RadioButton1->setText(QStringLiteral("Connexió directa a internet"));
  RadioButton2->setText(QStringLiteral("Accés mitjançant servidor PROXY"));
  GroupBox2->setTitle(QStringLiteral("Configuració del PROXY"));
  LabelServidor->setText(QStringLiteral("Servidor:"));
  LabelPort->setText(QStringLiteral("Port:"));
  LabelUsuario->setText(QStringLiteral("Usuari:"));
  LabelPassword->setText(QStringLiteral("Contrasenya:"));
  CheckBox1->setText(QStringLiteral("Es requereix autenticació mitjançant usuari i contrasenya"));
  Action1->setText(QStringLiteral("Accepta"));
  Action2->setText(QStringLiteral("Cancel·la"));
  Action3->setText(QStringLiteral("A&juda"));
  GroupBox1->setTitle(QStringLiteral("Adreça d'enviament de dades"));
  estandard->setText(QStringLiteral("Estàndard"));
  segur->setText(QStringLiteral("Segur (https)"));
  obtener_proxy->setText(QStringLiteral("&Obtenir configuració"));

  // The state the window starts from, set before any handler is connected to matter:
  // direct connection, proxy group off, no authentication, standard mode.
  {
    // The handlers are already connected, so the signals are blocked to set this state silently.
    // One effect matters later: RadioButton1 is already on, and switching it on again emits
    // nothing.
    const QSignalBlocker b1(RadioButton1), b2(estandard);
    RadioButton1->setChecked(true);
    estandard->setChecked(true);
  }
  GroupBox2->setEnabled(false);
  // These four are disabled one by one, besides the group. A widget disabled by itself stays so
  // when its parent is enabled, so choosing the proxy does not open them before CheckBox1 is
  // ticked.
  for (QWidget* w : {static_cast<QWidget*>(LabelUsuario), static_cast<QWidget*>(LabelPassword),
                     static_cast<QWidget*>(usuario), static_cast<QWidget*>(password)})
    w->setEnabled(false);

  Cargar();
}

void TFConexionInternet::MostrarErrorConfiguracion(const QString& mensaje) {
  MensajeInformacion(this, QString(),
                     QStringLiteral("ERROR al leer el fichero de configuración:\n") + mensaje);
}

// Runs once, from the constructor, so an error message appears before the window does. After an
// error the controls keep whatever was set up to that point, which is the starting state if the
// file could not be read. The servlet fields are loaded in both branches, also when the system's
// proxy replaces the stored one.
void TFConexionInternet::Cargar() {
  const QString marca = RutaMarcaPrimeraVez();
  const bool primeraVez = QFile::exists(marca);
  try {
    std::optional<DocumentoIni> doc = LeerConfiguracion();
    if (!doc)
      throw ErrorFichero(
          QStringLiteral("No es troba el fitxer \"%1\".").arg(RutaConfiguracion()).toStdString());
    ini::TXMLIniType raiz = doc->Getini();
    if (primeraVez) {
      // The system's proxy is proposed in place of the stored one.
      BtobtenirClick();
    } else {
      ini::TXMLProxyType proxy = raiz.Get_proxy();
      // Anything other than "no" counts as a proxy here, an empty value included; the same holds
      // for the authentication below.
      if (proxy.Get_activo() != QLatin1String("no")) {
        // Switching this on runs RadioButton2Click, which fills server and port from the system.
        // The stored values must therefore be set after it, or they would be overwritten.
        RadioButton2->setChecked(true);
        Edit1->setText(proxy.Get_server());
        Edit2->setText(proxy.Get_pport());
        if (proxy.Get_autentificacion() != QLatin1String("no")) {
          // A box that is already ticked emits no signal, so its handler is called directly to
          // enable the user and password fields.
          if (CheckBox1->isChecked())
            CheckBox1Click();
          else
            CheckBox1->setChecked(true);
          usuario->setText(proxy.Get_user());
          password->setText(proxy.Get_pwd());
        } else {
          CheckBox1->setChecked(false);
          usuario->clear();
          password->clear();
        }
      } else {
        // RadioButton1 has been on since FormCreate and setChecked would do nothing, so the
        // handler is called to empty and disable the proxy fields.
        RadioButton1Click();
      }
    }
    ini::TXMLServletType servlet = raiz.Get_servlet();
    servidor->setText(servlet.Get_servidor());
    puerto->setText(servlet.Get_puerto());
    ruta->setText(servlet.Get_obtener());
    // Ticking segur unticks estandard through segurClick. Another stored value leaves the standard
    // mode chosen in FormCreate.
    if (servlet.Get_modo() == QLatin1String("False")) segur->setChecked(true);
  } catch (const std::exception& e) {
    MostrarErrorConfiguracion(QString::fromUtf8(e.what()));
  }
  // The marker is used once, whatever happened.
  if (primeraVez) QFile::remove(marca);
}

// Checks first and writes afterwards: a refused field gets the focus and leaves both window and
// file as they were. The dialog closes as accepted only once the configuration has been written.
void TFConexionInternet::BitBtn1Click() {
  // Server and port are required only with a proxy. If both are empty the focus goes to the
  // server, the first to fill in.
  if (!RadioButton1->isChecked() && (Edit1->text().isEmpty() || Edit2->text().isEmpty())) {
    MensajeInformacion(this, QString(),
                       QStringLiteral("Los campos servidor y puerto en la configuración del PROXY no "
                                      "pueden estar vacíos."));
    (Edit1->text().isEmpty() ? Edit1 : Edit2)->setFocus();
    return;
  }
  if (CheckBox1->isChecked() && (usuario->text().isEmpty() || password->text().isEmpty())) {
    MensajeInformacion(this, QString(),
                       QStringLiteral("Los campos usuario y contraseña en la configuración del "
                                      "PROXY no pueden estar vacíos."));
    (usuario->text().isEmpty() ? usuario : password)->setFocus();
    return;
  }
  const bool directa = RadioButton1->isChecked();
  const bool autentificacion = CheckBox1->isChecked();
  try {
    // The changes are made on the tree that CambiarConfiguracion hands over, so settings not named
    // here, such as the path read with Get_procesar, are not touched by this code. A false result
    // is treated as a missing file.
    const bool escrito = CambiarConfiguracion([&](ini::TXMLIniType& raiz) {
      ini::TXMLProxyType proxy = raiz.Get_proxy();
      proxy.Set_activo(directa ? QStringLiteral("no") : QStringLiteral("si"));
      // With a direct connection these two are stored empty, because RadioButton1Click has cleared
      // the fields.
      proxy.Set_server(Edit1->text());
      proxy.Set_pport(Edit2->text());
      proxy.Set_autentificacion(autentificacion ? QStringLiteral("si") : QStringLiteral("no"));
      // User and password are stored only with authentication; otherwise empty texts replace the
      // ones stored before.
      proxy.Set_user(autentificacion ? usuario->text() : QString());
      proxy.Set_pwd(autentificacion ? password->text() : QString());
      ini::TXMLServletType servlet = raiz.Get_servlet();
      servlet.Set_servidor(servidor->text());
      servlet.Set_puerto(puerto->text());
      servlet.Set_obtener(ruta->text());
      // This must agree with its readers: Cargar and ConstruirPeticionSondix both take "False" as
      // https.
      servlet.Set_modo(estandard->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    });
    if (!escrito)
      throw ErrorFichero(
          QStringLiteral("No es troba el fitxer \"%1\".").arg(RutaConfiguracion()).toStdString());
  } catch (const std::exception& e) {
    // The old configuration is intact; the window stays open so nothing typed is lost.
    MostrarErrorConfiguracion(QString::fromUtf8(e.what()));
    return;
  }
  accept();
}

// Nothing has to be undone, since the fields are written only on accept.
void TFConexionInternet::BitBtn2Click() { reject(); }

void TFConexionInternet::Action3Execute() {
  if (!ExisteAyuda(kAyuda)) return;
  TFAyuda00 ayuda(this);
  ayuda.setWindowTitle(QStringLiteral("Ajuda"));
  ayuda.Action1->setText(QStringLiteral("&Accepta"));
  ayuda.CargarAyuda(450, 450, kAyuda);
  EjecutarModal(ayuda);
}

// The test makes a call harmless while the proxy option is on, so the fields are emptied only for
// a direct connection.
void TFConexionInternet::RadioButton1Click() {
  if (!RadioButton1->isChecked()) return;
  GroupBox2->setEnabled(false);
  // Each of these is disabled by itself as well as through the group, which is why
  // RadioButton2Click has to enable them one by one.
  LabelServidor->setEnabled(false);
  LabelPort->setEnabled(false);
  Edit1->setEnabled(false);
  Edit2->setEnabled(false);
  Edit1->clear();
  Edit2->clear();
  CheckBox1->setEnabled(false);
  // If the box was ticked, this runs CheckBox1Click, which also empties and disables user and
  // password. If it was not, they are already empty.
  CheckBox1->setChecked(false);
}

// Choosing the proxy always proposes the system's values, replacing what server and port held.
// Code that wants other values there must set them after this has run.
void TFConexionInternet::RadioButton2Click() {
  if (RadioButton2->isChecked()) {
    GroupBox2->setEnabled(true);
    LabelServidor->setEnabled(true);
    LabelPort->setEnabled(true);
    Edit1->setEnabled(true);
    Edit2->setEnabled(true);
    CheckBox1->setEnabled(true);
  }
  obtener_proxyClick();
}

// Asks the system for its HTTP proxy and copies it into the fields, even when there is none: an
// empty host clears the server. It does not change the chosen option, unlike BtobtenirClick.
void TFConexionInternet::obtener_proxyClick() {
  QString host;
  int port = 0;
  ObtenerProxyHTTP(host, port);
  Edit1->setText(host);
  // Port 0 stands for "none" and is shown as an empty field, which BitBtn1Click then refuses; 8080
  // is shown as "8080".
  Edit2->setText(port == 0 ? QString() : QString::number(port));
}

// Lets the system's proxy decide the option too: a host selects the proxy, no host selects the
// direct connection.
void TFConexionInternet::BtobtenirClick() {
  QString host;
  int port = 0;
  ObtenerProxyHTTP(host, port);
  if (!host.isEmpty()) {
    // The texts are set here because RadioButton2 may already be on, and then no handler runs. If
    // it was off, its handler asks the system again and fills the same two fields.
    Edit1->setText(host);
    Edit2->setText(port == 0 ? QString() : QString::number(port));
    RadioButton2->setChecked(true);
  } else {
    RadioButton1->setChecked(true);
  }
}

// Unticking discards both texts, so ticking the box again starts from empty fields. Texts for them
// must therefore be set while the box is ticked.
void TFConexionInternet::CheckBox1Click() {
  const bool on = CheckBox1->isChecked();
  LabelUsuario->setEnabled(on);
  LabelPassword->setEnabled(on);
  usuario->setEnabled(on);
  password->setEnabled(on);
  if (!on) {
    usuario->clear();
    password->clear();
  }
}

// This and segurClick keep exactly one of the two boxes on. Ticking segur unticks estandard, which
// comes back here and asks to tick segur; it is ticked already, no signal follows and the chain
// ends. Unticking a box ticks the other in the same way.
void TFConexionInternet::estandardClick(bool marcado) { segur->setChecked(!marcado); }

void TFConexionInternet::segurClick(bool marcado) { estandard->setChecked(!marcado); }

bool TFConexionInternet::eventFilter(QObject* obj, QEvent* ev) {
  if ((obj == Edit2 || obj == puerto) && ev->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(ev);
    // The key is consumed here. A line edit passes Enter on to the dialog, so without this
    // keyPressEvent would run BitBtn1Click a second time.
    if (EsEnter(k)) {
      BitBtn1Click();
      return true;
    }
    // Typed characters other than digits are dropped; editing keys (arrows, Delete,
    // Backspace, Tab) and shortcuts keep working.
    const QString t = k->text();
    // With Ctrl, Alt or Meta held the key is taken as a command, so Ctrl+V goes through whatever
    // text it carries.
    const bool atajo = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Only printable non-digits are stopped: "a" is dropped, "7" passes, and so does Backspace,
    // whose text is a control character.
    if (!atajo && !t.isEmpty() && t.at(0).isPrint() && !(t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9')))
      return true;
  }
  return QDialog::eventFilter(obj, ev);
}

void TFConexionInternet::keyPressEvent(QKeyEvent* ev) {
  // The keypad's Enter carries KeypadModifier, so that flag alone is allowed; Enter with Shift or
  // Ctrl goes to QDialog. The text fields without the event filter are accepted through here.
  if (EsEnter(ev) && !(ev->modifiers() & ~Qt::KeypadModifier)) {
    BitBtn1Click();
    return;
  }
  QDialog::keyPressEvent(ev);
}

void TFConexionInternet::showEvent(QShowEvent* ev) {
  QDialog::showEvent(ev);
  // Without a parent the window is centred on its screen each time it is shown; with one, the
  // usual placing of dialogs is left alone.
  if (!parentWidget()) {
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  }
}

}  // namespace vorda
