/*
 * Finds a Java runtime through the registry layer, lets the user correct its path and stores it in
 * the configuration, and opens the download pages. FormCreate fills the fields from the
 * configuration, BbuscarClick replaces the path with what BuscarJava finds, and BitBtn1Click
 * checks it and writes it back before closing the window. BuscarJava settles on one product key,
 * then on the greatest version under it, then on an executable that can be run. Addresses go
 * through AbrirDireccion, whose opener is shared by the whole program.
 */
#include "shell/UFJava.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QVariant>

#include <exception>

#include "foundation/UProgramFolder.h"
#include "foundation/UUtilidades.h"
#include "foundation/Uxmlini.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/UDialogos.h"

namespace vorda {
namespace {

const QString kJavaSoft = QStringLiteral("\\SOFTWARE\\JavaSoft");
const QString kJre = QStringLiteral("Java Runtime Environment");
const QString kJdk = QStringLiteral("Java Development Kit");

// A static inside the function is built on first use, so the opener can be set or called during
// start-up whatever the order in which the source files are initialised.
AbridorDirecciones& Abridor() {
  static AbridorDirecciones a;
  return a;
}

// isFile matters because a folder usually carries the execute permission too.
bool EsEjecutable(const QString& ruta) {
  const QFileInfo fi(ruta);
  return fi.isFile() && fi.isExecutable();
}

// "1.8.0_201-b09" -> "1.8.0.201.9": update and build numbers count as parts.
QString PartesNumericas(const QString& version) {
  // A whole run of other characters becomes one dot, so "-b" does not leave an empty part. A name
  // such as "jdk-17" first gives ".17"; the loops below drop dots at either end and leave "17".
  static const QRegularExpression noDigitos(QStringLiteral("[^0-9]+"));
  QString r = version;
  r.replace(noDigitos, QStringLiteral("."));
  while (r.startsWith(QLatin1Char('.'))) r.remove(0, 1);
  while (r.endsWith(QLatin1Char('.'))) r.chop(1);
  return r;
}

QString TextoError(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

QString RutaConvertidor() { return CarpetaPrograma() + QStringLiteral("converter"); }

bool ConvertidorDisponible() { return EsEjecutable(RutaConvertidor()); }

QString MensajeSinJava() {
  return QStringLiteral(
      "No disposa de l'aplicació Java, que és necessari per a poder visualitzar aquests "
      "formularis;sense aquest producte l'aplicació no pot generar els formularis. Vostè ha "
      "d'anar en Configuració y polsar en Instal·lar Java.");
}

bool AvisarFaltaJava(QWidget* padre) {
  if (ConvertidorDisponible()) return false;
  MensajeInformacion(padre, QString(), MensajeSinJava());
  return true;
}

void EstablecerAbridorDirecciones(AbridorDirecciones abridor) { Abridor() = std::move(abridor); }

bool AbrirDireccion(const QUrl& direccion) {
  if (!direccion.isValid() || direccion.isEmpty()) return false;
  // An empty function tests false, and the address then goes to the desktop.
  if (const auto& a = Abridor()) return a(direccion);
  return QDesktopServices::openUrl(direccion);
}

QString DireccionDescargaAcrobatPorDefecto() {
  return QStringLiteral("https://get.adobe.com/es/reader/otherversions/");
}
QString DireccionDescargaJavaPorDefecto() { return QStringLiteral("https://www.java.com/es/download/"); }

TFJava::TFJava(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FJava"));
  setSizeGripEnabled(true);
  resize(548, 286);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont negrita = Label1->font();
  negrita.setBold(true);
  Label1->setFont(negrita);
  Label1->setWordWrap(true);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));

  Bbuscar = new QPushButton(this);
  Bbuscar->setObjectName(QStringLiteral("Bbuscar"));
  // Buttons in a dialog are auto-default unless told otherwise, and Enter in the edit field would
  // press one of them. With this off for all five, Enter neither searches nor closes the window.
  Bbuscar->setAutoDefault(false);

  MemoEx1 = new TMemoEx(this);
  MemoEx1->setObjectName(QStringLiteral("MemoEx1"));
  MemoEx1->setReadOnly(true);
  MemoEx1->setEnabled(false);
  MemoEx1->setFrameShape(QFrame::NoFrame);
  MemoEx1->setFont(negrita);
  // A notice, not a field: the window's colours, readable although disabled.
  MemoEx1->setColor(palette().color(QPalette::Window));
  // Taken after setColor, so the copy starts from the colours already set and changes only the
  // disabled state.
  QPalette aviso = MemoEx1->palette();
  aviso.setColor(QPalette::Disabled, QPalette::Text, palette().color(QPalette::WindowText));
  aviso.setColor(QPalette::Disabled, QPalette::Base, palette().color(QPalette::Window));
  MemoEx1->setPalette(aviso);

  Badobe = new QPushButton(this);
  Badobe->setObjectName(QStringLiteral("Badobe"));
  Badobe->setAutoDefault(false);
  BJava = new QPushButton(this);
  BJava->setObjectName(QStringLiteral("BJava"));
  BJava->setAutoDefault(false);
  BitBtn1 = new QPushButton(this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  BitBtn2 = new QPushButton(this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setAutoDefault(false);

  auto* ruta = new QHBoxLayout;
  ruta->addWidget(Edit1, 1);
  auto* buscar = new QHBoxLayout;
  buscar->addStretch(1);
  buscar->addWidget(Bbuscar);
  auto* descargas = new QHBoxLayout;
  descargas->addStretch(1);
  descargas->addWidget(Badobe);
  descargas->addWidget(BJava);
  descargas->addStretch(1);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BitBtn1);
  botones->addWidget(BitBtn2);

  auto* principal = new QVBoxLayout(this);
  principal->addWidget(Label1);
  principal->addLayout(ruta);
  principal->addLayout(buscar);
  principal->addWidget(MemoEx1, 1);
  principal->addLayout(descargas);
  principal->addLayout(botones);

  connect(Bbuscar, &QPushButton::clicked, this, &TFJava::BbuscarClick);
  connect(BitBtn1, &QPushButton::clicked, this, &TFJava::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TFJava::BitBtn2Click);
  connect(Badobe, &QPushButton::clicked, this, &TFJava::BadobeClick);
  connect(BJava, &QPushButton::clicked, this, &TFJava::BJavaClick);

  // Last, because it writes into the widgets made above.
  FormCreate();
}

// Sets the texts and reads the stored values. When reading fails the user is told and the window
// still opens with whatever had been read by then; download addresses left empty make Direccion
// fall back to the defaults.
void TFJava::FormCreate() {
  Label1->setText(QStringLiteral("Ruta de la màquina virtual Java (comando java.exe). Versió 1.4 mínim."));
  Bbuscar->setText(QStringLiteral("Cercar &ruta de la màquina virtual Java"));
  MemoEx1->setText(QStringLiteral(
      "Per a un correcte funcionament de l'aplicació, és necessari tenir instal·lat un visor PDF "
      "i l'aplicació Java, a continuació estan els enllaços a les pàgines oficials per a "
      "descarregar-se les aplicacions."));
  Badobe->setText(QStringLiteral("&Instal·lar Acrobat"));
  BJava->setText(QStringLiteral("Instal·lar &Java"));
  BitBtn1->setText(QStringLiteral("&Acceptar"));
  BitBtn2->setText(QStringLiteral("&Cancel·lar"));

  try {
    std::optional<DocumentoIni> doc = LeerConfiguracion();
    if (!doc) return;  // no configuration: the field stays empty
    ini::TXMLIniType raiz = doc->Getini();
    Edit1->setText(raiz.Get_java().Get_valor());
    // Blanks and line breaks around the text of an XML element are not part of the address, which
    // Direccion parses strictly.
    descargaAcrobat_ = raiz.Get_descargas().Get_acrobat().trimmed();
    descargaJava_ = raiz.Get_descargas().Get_java().trimmed();
  } catch (const std::exception& e) {
    MensajeError(this, QString(),
                 QStringLiteral("ERROR al leer el fichero de configuración:\n") + TextoError(e));
  }
}

// Equal versions give false in both directions, which ObtenerVersionMayor relies on.
bool TFJava::VersionMayor(const QString& a, const QString& b) {
  return CompararVersiones(PartesNumericas(a), PartesNumericas(b)) > 0;
}

QString TFJava::ObtenerVersionMayor(const QStringList& nombres) {
  if (nombres.isEmpty()) return {};
  QString mayor = nombres.first();
  // The strict comparison keeps the earlier of two equal names. For 1.8, 1.10, 1.9 the best goes
  // from 1.8 to 1.10 and stays there.
  for (qsizetype k = 1; k < nombres.size(); ++k)
    if (VersionMayor(nombres[k], mayor)) mayor = nombres[k];
  return mayor;
}

// Each step that finds nothing ends the search with an empty string. Once a runtime key exists the
// development kit is not tried, even if the runtime turns out to be unusable, and no lower version
// is tried when the greatest one fails.
QString TFJava::BuscarJava(const UbicacionesSistema& u) {
  const auto raiz = RaizRegistro::LocalMachine;
  if (!ExisteClaveRegistro(raiz, kJavaSoft, u)) return {};
  // A development kit is looked at only when there is no runtime key at all.
  QString familia;
  if (ExisteClaveRegistro(raiz, kJavaSoft + QLatin1Char('\\') + kJre, u))
    familia = kJre;
  else if (ExisteClaveRegistro(raiz, kJavaSoft + QLatin1Char('\\') + kJdk, u))
    familia = kJdk;
  else
    return {};
  const QString clave = QStringLiteral("\\Software\\JavaSoft\\") + familia;
  const std::optional<QStringList> versiones = ListarSubclaves(raiz, clave, u);
  // No value (the key could not be listed) and an empty list are treated alike.
  if (!versiones || versiones->isEmpty()) return {};
  // This is the name as it is spelt in the registry, not its numeric form, because it becomes part
  // of the next key path.
  const QString v = ObtenerVersionMayor(*versiones);
  const QString claveVersion = clave + QLatin1Char('\\') + v + QLatin1Char('\\');
  // A runtime without a home folder or without its executable is no runtime to us: the
  // result is empty, never a bare "/bin/java".
  const QString carpeta = LeerValorRegistro(raiz, claveVersion, QStringLiteral("JavaHome"), u).toString();
  if (!carpeta.isEmpty()) {
    const QString java = carpeta + QStringLiteral("/bin/java");
    if (EsEjecutable(java)) return java;
  }
  // The executable the runtime was found by, when bin/java is a link to another name.
  const QString exe = LeerValorRegistro(raiz, claveVersion, QStringLiteral("JavaExe"), u).toString();
  return !exe.isEmpty() && EsEjecutable(exe) ? exe : QString();
}

// Places set through EstablecerUbicaciones win over those of the environment. A search without
// result leaves the field as it was, and AvisarFaltaJava speaks up only if the converter is
// missing as well.
void TFJava::BbuscarClick() {
  const QString java = BuscarJava(ubicaciones_ ? *ubicaciones_ : UbicacionesSistema::DelEntorno());
  if (!java.isEmpty()) {
    Edit1->setText(java);
    return;
  }
  AvisarFaltaJava(this);
}

// Stores the path and closes the window. Every failure returns before accept, so an accepted
// dialog means that the configuration was written.
void TFJava::BitBtn1Click() {
  const QString ruta = Edit1->text();
  // The bare command name stands for the runtime found on the search path.
  const bool nombreSolo = ruta == QLatin1String("java.exe") || ruta == QLatin1String("java");
  // The two bare names skip the file test, since they do not name a file by its full path. Any
  // other relative path is refused even if it exists, as its meaning would depend on the current
  // folder.
  if (!nombreSolo && !(QFileInfo(ruta).isAbsolute() && EsEjecutable(ruta))) {
    MensajeInformacion(this, QString(), QStringLiteral("Introduce una ruta completa correcta."));
    return;
  }
  try {
    // The lambda changes this one value and leaves the rest of the configuration to
    // CambiarConfiguracion.
    const bool escrito =
        CambiarConfiguracion([&](ini::TXMLIniType& raiz) { raiz.Get_java().Set_valor(ruta); });
    if (!escrito) return;  // no configuration to store it in: the window stays open
  } catch (const std::exception& e) {
    MensajeError(this, QString(),
                 QStringLiteral("ERROR al leer el fichero de configuración:\n") + TextoError(e));
    return;
  }
  accept();
}

void TFJava::BitBtn2Click() { reject(); }

QString TFJava::Direccion(const QString& configurada, const QString& porDefecto) const {
  // Only web pages: the configuration must not make a button start a local file.
  const QUrl url(configurada, QUrl::StrictMode);
  // An address without a scheme has no host either, since its text is parsed as a path, so it
  // yields the default; so do an empty setting and a file address.
  const QString esquema = url.scheme().toLower();
  if (url.isValid() && !url.host().isEmpty() &&
      (esquema == QLatin1String("https") || esquema == QLatin1String("http")))
    return configurada;
  return porDefecto;
}

void TFJava::BadobeClick() {
  AbrirDireccion(QUrl(Direccion(descargaAcrobat_, DireccionDescargaAcrobatPorDefecto())));
}

void TFJava::BJavaClick() {
  AbrirDireccion(QUrl(Direccion(descargaJava_, DireccionDescargaJavaPorDefecto())));
}

}  // namespace vorda
