/*
 * Finds the Java runtime and the PDF viewer through a registry source and keeps the enciphered
 * log. Each detection takes the minimum version in and hands back a version and a path, where an
 * empty path means nothing suitable was found. The overloads without a source build a
 * RegistroSistema for that one call. Errors the detections catch go to EscribirLog, which reads
 * the whole log back, adds a line and writes the file again.
 */
#include "syscheck/UDeteccion.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

#include "foundation/UCodepage.h"
#include "foundation/UFicheros.h"
#include "foundation/UProgramFolder.h"
#include "foundation/UTCrypto.h"
#include "foundation/UUtilidades.h"
#include "shell/UFJava.h"

namespace vorda {

namespace {

// The two Java keys end in a backslash, so a version can be appended straight to them; the Adobe
// keys do not, and the code below inserts one.
const QString kJre = QStringLiteral("\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\");
const QString kJdk = QStringLiteral("\\SOFTWARE\\JavaSoft\\Java Development Kit\\");
const QString kVisor = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe");
const QString kReader = QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat Reader");
const QString kAcrobat = QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat");
const QString kAdobeAcrobat = QStringLiteral("\\SOFTWARE\\Adobe\\Adobe Acrobat");

QString TextoExcepcion(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The version of a family when it is at least the minimum, with the path of its home.
bool BuscarFamilia(const FuenteRegistro& fuente, const QString& familia, const QString& minimo,
                   QString& version, QString& ruta) {
  // version is overwritten even when the answer is false, so the caller is left with the last
  // version read, or an empty text when the key is absent.
  if (!LeerCadenaRegistro(fuente, familia, QStringLiteral("CurrentVersion"), version)) return false;
  if (CompararVersionesJava(version, minimo) < 0) return false;
  QString home;
  // A fitting version without a JavaHome still counts as found: the result is true and ruta stays
  // as it was.
  if (LeerCadenaRegistro(fuente, familia + version, QStringLiteral("JavaHome"), home) && !home.isEmpty())
    ruta = home + QStringLiteral("/bin/java");
  return true;
}

// The highest subkey version above the minimum, or the minimum.
QString VersionMasAlta(const FuenteRegistro& fuente, const QString& clave, const QString& minimo) {
  // Starting from the minimum keeps older subkeys out: with minimum 5.0 and subkeys 4.0, 7.0 and
  // 6.0 the result is 7.0.
  QString v = minimo;
  if (const std::optional<QStringList> subclaves = fuente.Subclaves(clave))
    for (const QString& s : *subclaves)
      if (CompararVersiones(s, v) > 0) v = s;
  return v;
}

}  // namespace

bool RegistroSistema::Existe(const QString& clave) const {
  return ExisteClaveRegistro(RaizRegistro::LocalMachine, clave, u_);
}

QVariant RegistroSistema::Leer(const QString& clave, const QString& nombre) const {
  return LeerValorRegistro(RaizRegistro::LocalMachine, clave, nombre, u_);
}

std::optional<QStringList> RegistroSistema::Subclaves(const QString& clave) const {
  return ListarSubclaves(RaizRegistro::LocalMachine, clave, u_);
}

bool LeerCadenaRegistro(const FuenteRegistro& fuente, const QString& clave, const QString& nombre,
                        QString& valor) {
  valor.clear();
  try {
    if (!fuente.Existe(clave)) return false;
    const QVariant v = fuente.Leer(clave, nombre);
    if (v.isValid()) valor = v.toString();
    return true;
  } catch (...) {
    valor.clear();
    return false;
  }
}

int CompararVersionesJava(const QString& a, const QString& b) {
  // VersionMayor is asked both ways; two versions of which neither is greater count as equal.
  if (TFJava::VersionMayor(a, b)) return 1;
  if (TFJava::VersionMayor(b, a)) return -1;
  return 0;
}

void ObtenerRutaJava(QString& version, QString& ruta, const FuenteRegistro& fuente) {
  ruta.clear();
  try {
    const QString minimo = version;
    QString v;
    // The development kit is looked at only when the runtime is there but too old.
    if (LeerCadenaRegistro(fuente, kJre, QStringLiteral("CurrentVersion"), v) &&
        !BuscarFamilia(fuente, kJre, minimo, v, ruta))
      BuscarFamilia(fuente, kJdk, minimo, v, ruta);
    // With minimum 1.6, a runtime at 1.4 and a kit at 1.7, v ends as 1.7; without the runtime key
    // it ends empty.
    version = v;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Error en ObtenerRutaJava: ") + TextoExcepcion(e), QStringLiteral("log.bd"));
    ruta.clear();
  }
}

void ObtenerRutaJava(QString& version, QString& ruta) { ObtenerRutaJava(version, ruta, RegistroSistema()); }

void ObtenerRutaAcrobat(QString& version, QString& ruta, const FuenteRegistro& fuente) {
  if (version.isEmpty()) version = QStringLiteral("0.0");
  ruta.clear();
  try {
    // The first key that exists settles the search: a viewer key without a Path leaves ruta empty
    // and the other places are not tried.
    if (fuente.Existe(kVisor)) {
      // The registered viewer: its folder ("Path") and, on this system, its executable as
      // the key's default value.
      const QString carpeta = fuente.Leer(kVisor, QStringLiteral("Path")).toString();
      if (!carpeta.isEmpty()) {
        const QString ejecutable = fuente.Leer(kVisor, QString()).toString();
        ruta = !ejecutable.isEmpty() ? ejecutable : carpeta + QStringLiteral("AcroRd32.exe");
      }
    } else if (fuente.Existe(kReader)) {
      version = VersionMasAlta(fuente, kReader, version);
      const QString carpeta =
          fuente.Leer(kReader + QLatin1Char('\\') + version + QStringLiteral("\\Installer\\"), QStringLiteral("Path")).toString();
      if (!carpeta.isEmpty()) ruta = carpeta + QStringLiteral("Reader/AcroRd32.exe");
    } else if (fuente.Existe(kAcrobat) && fuente.Existe(kAdobeAcrobat)) {
      // Versions are listed under one key and the folder is read under the other, which is why
      // both have to exist.
      version = VersionMasAlta(fuente, kAcrobat, version);
      const QString carpeta =
          fuente.Leer(kAdobeAcrobat + QLatin1Char('\\') + version + QStringLiteral("\\InstallPath\\"), QString()).toString();
      if (!carpeta.isEmpty()) ruta = carpeta + QStringLiteral("/Acrobat.exe");
    }
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Error en ObtenerRutaAcrobat: ") + TextoExcepcion(e), QStringLiteral("log.bd"));
    ruta.clear();
  }
}

void ObtenerRutaAcrobat(QString& version, QString& ruta) { ObtenerRutaAcrobat(version, ruta, RegistroSistema()); }

QString RutaLog(const QString& nombre) { return CarpetaPrograma() + QStringLiteral("log/") + nombre; }

QString LeerLog(const QString& nombre) {
  const QString ruta = RutaLog(nombre);
  if (!QFile::exists(ruta)) return {};
  const QByteArray cifrado = LeerArchivoEntero(ruta);
  // A file too short to hold even the salt and IV has no text: the log starts afresh.
  if (cifrado.size() < TCrypto::kCabecera) return {};
  return win1252::decode(TCrypto().DesencriptarStream(cifrado));
}

bool EscribirLog(const QString& mensaje, const QString& nombre) {
  try {
    if (nombre.isEmpty() || nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) ||
        nombre == QLatin1String(".") || nombre == QLatin1String(".."))
      return false;
    if (!QDir().mkpath(CarpetaPrograma() + QStringLiteral("log"))) return false;
    // A throw from LeerLog comes before anything is written, so the old file is left as it was.
    QString texto = LeerLog(nombre);
    // The limit is tested before the new line is added: a text of exactly 262912 characters still
    // grows, one of 262913 is dropped.
    if (texto.size() > kLimiteLog) texto.clear();
    const QString linea =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(": ") + mensaje;
    texto = texto.isEmpty() ? linea : texto + QStringLiteral("\r\n") + linea;
    EscribirArchivoCifrado(RutaLog(nombre), win1252::encode(texto));
    return true;
  } catch (...) {
    // Nothing may escape, since the detections call this from their own catch blocks, where a
    // throw would reach their caller.
    return false;
  }
}

}  // namespace vorda
