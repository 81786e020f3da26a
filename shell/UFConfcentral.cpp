/*
 * Builds the configuration panel and runs its check by an outside program. The check reads the
 * stored configuration afresh, turns it into a request document, writes that to a temporary file
 * and waits for the program to end. Each failure on the way is thrown and reported in one place,
 * in BcomprovarClick. The other buttons open a settings dialog that works on its own, so the panel
 * keeps no copy of the settings and a later check sees what was last saved.
 */
#include "shell/UFConfcentral.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <optional>

#include "foundation/UFicheros.h"
#include "foundation/UProgramFolder.h"
#include "foundation/UUtilShell.h"
#include "foundation/components/UDialogos.h"
#include "shell/UFConfiguracion.h"
#include "shell/UFJava.h"
#include "shell/UImagenPrograma.h"

namespace vorda {

namespace {

// The request holds the proxy password: only its owner may read it, and the folder it
// lies in is private too.
void EscribirPeticionPrivada(const QString& ruta, const QByteArray& contenido) {
  // The permissions are narrowed before the first byte is written, so the content never lies in a
  // file with wider ones. The file appears under its final name only at commit(); when an earlier
  // step fails, the unfinished file is discarded.
  QSaveFile f(ruta);
  if (!f.open(QIODevice::WriteOnly) ||
      !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      f.write(contenido) != contenido.size() || !f.commit())
    throw ErrorFichero(
        (QStringLiteral("No es pot escriure la petició de comprovació: ") + f.errorString()).toStdString());
}

}  // namespace

QString RutaSondix() { return CarpetaPrograma() + QStringLiteral("sondix"); }

// Fills a new document from the configuration and touches no file or window. The language and the
// Acrobat and Java versions are fixed here, the rest is copied from the proxy and servlet
// sections.
checkxml::DocumentoSondix ConstruirPeticionSondix(const ini::TXMLIniType& configuracion) {
  checkxml::DocumentoSondix doc = checkxml::DocumentoSondix::Nuevo();
  checkxml::TXMLSondixType raiz = doc.GetSondix();
  raiz.Set_idioma(QStringLiteral("cat"));

  checkxml::TXMLAcrobatType acrobat = raiz.Get_Acrobat();
  acrobat.Set_check(QStringLiteral("S"));
  acrobat.Set_version(QStringLiteral("5.0"));
  checkxml::TXMLJavaType java = raiz.Get_Java();
  java.Set_check(QStringLiteral("S"));
  java.Set_version(QStringLiteral("1.4"));

  const ini::TXMLProxyType proxy = configuracion.Get_proxy();
  checkxml::TXMLConf_internetType internet = raiz.Get_conf_internet();
  // Only the exact value "si" sends the proxy data. With another value the request says "N" and
  // carries no server, user or password.
  if (proxy.Get_activo() == QLatin1String("si")) {
    internet.Set_proxy(QStringLiteral("S"));
    internet.Set_servidor(proxy.Get_server());
    internet.Set_port(proxy.Get_pport());
    internet.Set_usuario(proxy.Get_user());
    internet.Set_password(proxy.Get_pwd());
  } else {
    internet.Set_proxy(QStringLiteral("N"));
  }

  const ini::TXMLServletType servlet = configuracion.Get_servlet();
  // The stored mode answers "is it standard?", so "False" means https. It is the value
  // TFConexionInternet writes when its box estandard is off.
  const bool seguro = servlet.Get_modo() == QLatin1String("False");
  checkxml::TXMLUrlsType urls = raiz.Get_urls();
  // Both addresses share server, port and ssl flag and differ in description and path. With modo
  // "False", for example, each of them gets ssl "S".
  const auto agregar = [&](const QString& descripcion, const QString& ruta) {
    checkxml::TXMLUrlType url = urls.Add();
    url.Set_servidor(servlet.Get_servidor());
    url.Set_descripcion(descripcion);
    url.Set_port(servlet.Get_puerto());
    url.Set_ssl(seguro ? QStringLiteral("S") : QStringLiteral("N"));
    url.Set_ruta(ruta);
    url.Set_metodo(QStringLiteral("GET"));
  };
  agregar(QStringLiteral("Obtenir codi MIRVA"), servlet.Get_obtener());
  agregar(QStringLiteral("Presentar Sol·licitud"), servlet.Get_procesar());
  return doc;
}

TFConfcentral::TFConfcentral(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FConfcentral"));
  setWindowTitle(QStringLiteral("Panell de configuració"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(370, 264);
  setStyleSheet(QStringLiteral("QDialog#FConfcentral { background: white; }"));

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(12, 10, 12, 12);
  Imagen = new QLabel(this);
  Imagen->setObjectName(QStringLiteral("Imagen"));
  Imagen->setAlignment(Qt::AlignCenter);
  Imagen->setPixmap(ImagenPrograma(QSize(340, 80)));
  principal->addWidget(Imagen);

  const auto boton = [this](const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nombre));
    // Without auto-default no button becomes the dialog's default, so Enter does not start a check
    // or open a window by accident.
    b->setAutoDefault(false);
    b->setMinimumHeight(30);
    return b;
  };
  Bcomprovar = boton("Bcomprovar", QStringLiteral("Comprovar configuració"));
  BConfInt = boton("BConfInt", QStringLiteral("Configurar Internet"));
  BConfImp = boton("BConfImp", QStringLiteral("Configurar Impressió"));
  BCancelar = boton("BCancelar", QStringLiteral("Sortir"));
  for (QPushButton* b : {Bcomprovar, BConfInt, BConfImp}) principal->addWidget(b);
  principal->addStretch(1);
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  pie->addWidget(BCancelar);
  principal->addLayout(pie);

  connect(Bcomprovar, &QPushButton::clicked, this, &TFConfcentral::BcomprovarClick);
  connect(BConfInt, &QPushButton::clicked, this, &TFConfcentral::BConfIntClick);
  connect(BConfImp, &QPushButton::clicked, this, &TFConfcentral::BConfImpClick);
  connect(BCancelar, &QPushButton::clicked, this, &TFConfcentral::BCancelarClick);

  // The size was fixed above, so rect() is already the final one and the window lands in the
  // middle of the area left free by taskbars.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

// The whole panel is disabled while the program runs, so a second check or a settings window
// cannot be started from it meanwhile.
void TFConfcentral::BcomprovarClick() {
  setEnabled(false);
  try {
    // conf.bd is deciphered in memory: no plain copy lies beside it during the check.
    std::optional<DocumentoIni> configuracion = LeerConfiguracion();
    if (!configuracion)
      throw ErrorFichero(QStringLiteral("No es troba el fitxer \"%1\".").arg(RutaConfiguracion()).toStdString());
    const checkxml::DocumentoSondix peticion = ConstruirPeticionSondix(configuracion->Getini());

    // The folder and the request in it go when this scope ends, also on an error.
    QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/vorda-sondix-XXXXXX"));
    if (!carpeta.isValid())
      throw ErrorFichero(
          (QStringLiteral("No es pot crear la carpeta temporal de la comprovació: ") + carpeta.errorString()).toStdString());
    const QString ruta = carpeta.filePath(QStringLiteral("check.xml"));
    EscribirPeticionPrivada(ruta, peticion.Serializar());

    // The call has to wait for the program: carpeta is destroyed at the end of this block, and a
    // program still running would lose its request.
    const QString programa = programa_.isEmpty() ? RutaSondix() : programa_;
    EjecutarYEsperar(programa, {ruta}, CarpetaPrograma(), ModoVentana::Normal);
  } catch (const std::exception& e) {
    // The panel is enabled before the message opens, so it is usable again once the message is
    // closed. The call after the block serves the normal path and changes nothing here.
    setEnabled(true);
    MensajeError(this, QString(), QStringLiteral("Error:") + QString::fromUtf8(e.what()));
  }
  setEnabled(true);
}

// The dialog reads the configuration in its constructor, so a new one is made for each click. It
// is deleted by hand because, as a child of the panel, it would otherwise live until the panel
// goes.
void TFConfcentral::BConfIntClick() {
  auto* ventana = new TFConexionInternet(this);
  EjecutarModal(ventana);
  delete ventana;
}

void TFConfcentral::BConfImpClick() {
  auto* ventana = new TFJava(this);
  ventana->setWindowTitle(QStringLiteral("Configuració"));
  EjecutarModal(ventana);
  delete ventana;
}

void TFConfcentral::BCancelarClick() { close(); }

// Escape takes the same way out as the button BCancelar; other keys keep the usual dialog
// behaviour.
void TFConfcentral::keyPressEvent(QKeyEvent* ev) {
  if (ev->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(ev);
}

}  // namespace vorda
