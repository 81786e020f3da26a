#include "foundation/UFicheros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorda {

namespace {

const QLatin1StringView kSufijoTemporal(".vorda-tmp");

QString Sistema(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

[[noreturn]] void Fallo(const char* que, const QString& ruta, int e) {
  throw ErrorFichero(QStringLiteral("%1 \"%2\": %3").arg(QLatin1StringView(que), ruta, Sistema(e))
                         .toStdString());
}

// ".<name>.<six letters>.vorda-tmp" beside the file.
QString NombreTemporal(const QString& nombre) {
  static const char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString r = QLatin1Char('.') + nombre + QLatin1Char('.');
  for (int i = 0; i < 6; ++i) r += QLatin1Char(kLetras[QRandomGenerator::global()->bounded(62)]);
  return r + kSufijoTemporal;
}

bool EscribirTodo(int fd, const QByteArray& contenido) {
  const char* p = contenido.constData();
  qsizetype queda = contenido.size();
  while (queda > 0) {
    const ssize_t n = ::write(fd, p, size_t(queda));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    p += n;
    queda -= n;
  }
  return true;
}

void SincronizarCarpeta(const QByteArray& carpeta) {
  const int fd = ::open(carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the new name survives a power loss
  ::close(fd);
}

}  // namespace

QByteArray LeerArchivoEntero(const QString& ruta, bool seguirEnlaces) {
  const QByteArray r = QFile::encodeName(ruta);
  struct stat st {};
  const int e = seguirEnlaces ? ::stat(r.constData(), &st) : ::lstat(r.constData(), &st);
  if (e != 0) Fallo("No es pot obrir el fitxer", ruta, errno);
  if (S_ISLNK(st.st_mode))
    throw ErrorFichero(QStringLiteral("El fitxer \"%1\" és un enllaç: no es llegeix a través d'ell.")
                           .arg(ruta).toStdString());
  // A FIFO, a device or a folder is never opened: reading it could block for ever.
  if (!S_ISREG(st.st_mode))
    throw ErrorFichero(QStringLiteral("\"%1\" no és un fitxer normal.").arg(ruta).toStdString());
  const int fd = ::open(r.constData(),
                        O_RDONLY | O_NONBLOCK | O_CLOEXEC | (seguirEnlaces ? 0 : O_NOFOLLOW));
  if (fd < 0) Fallo("No es pot obrir el fitxer", ruta, errno);
  // What was opened is what was looked at (it may have been swapped in between).
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw ErrorFichero(QStringLiteral("\"%1\" no és un fitxer normal.").arg(ruta).toStdString());
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Read straight into the result (a large application is not copied once more): room for
  // one byte past the size seen, so the end shows without growing; a file that grew since
  // is still read whole.
  QByteArray data;
  data.resize(qsizetype(st.st_size) + 1);
  qsizetype leido = 0;
  for (;;) {
    if (leido == data.size()) data.resize(data.size() + std::max<qsizetype>(data.size(), 65536));
    const ssize_t n = ::read(fd, data.data() + leido, size_t(data.size() - leido));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      Fallo("No es pot llegir el fitxer", ruta, err);
    }
    if (n == 0) break;
    leido += n;
  }
  ::close(fd);
  data.resize(leido);
  return data;
}

TipoEntrada TipoDeEntrada(const QString& ruta) {
  struct stat st {};
  if (ruta.isEmpty() || ::lstat(QFile::encodeName(ruta).constData(), &st) != 0) return TipoEntrada::Ninguna;
  if (S_ISLNK(st.st_mode)) return TipoEntrada::Enlace;
  if (S_ISREG(st.st_mode)) return TipoEntrada::Fichero;
  if (S_ISDIR(st.st_mode)) return TipoEntrada::Carpeta;
  return TipoEntrada::Especial;
}

bool EsTemporalDeEscritura(const QString& nombre) {
  static const QRegularExpression re(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.vorda-tmp$"));
  return re.match(nombre).hasMatch();
}

void EscribirArchivoAtomico(const QString& ruta, const QByteArray& contenido) {
  const QFileInfo info(ruta);
  const QString carpeta = info.absolutePath();
  const QByteArray destino = QFile::encodeName(info.absoluteFilePath());
  struct stat st {};
  const bool reemplaza = ::lstat(destino.constData(), &st) == 0 && S_ISREG(st.st_mode);

  QByteArray temporal;
  int fd = -1;
  for (int intento = 0; intento < 100 && fd < 0; ++intento) {
    temporal = QFile::encodeName(carpeta + QLatin1Char('/') + NombreTemporal(info.fileName()));
    fd = ::open(temporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) Fallo("No es pot crear el fitxer", ruta, errno);
  // Locked while it is written: the clean-up of abandoned ones leaves it alone.
  ::flock(fd, LOCK_EX);
  auto abandonar = [&](const char* que) {
    const int e = errno;
    ::close(fd);
    ::unlink(temporal.constData());
    Fallo(que, ruta, e);
  };
  if (!EscribirTodo(fd, contenido)) abandonar("No es pot escriure el fitxer");
  // The file replaced keeps its permissions; a new one gets the usual ones.
  if (reemplaza) ::fchmod(fd, st.st_mode & 07777);
  if (::fsync(fd) != 0) abandonar("No es pot desar el fitxer");
  // Renamed over the old entry: a link there is replaced, never written through.
  if (::rename(temporal.constData(), destino.constData()) != 0) abandonar("No es pot desar el fitxer");
  ::close(fd);
  SincronizarCarpeta(QFile::encodeName(carpeta));
}

int BorrarTemporalesAbandonados(const QString& carpeta, int edadMinima) {
  int borrados = 0;
  const QDir d(carpeta);
  const QStringList nombres =
      d.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  const time_t ahora = ::time(nullptr);
  for (const QString& n : nombres) {
    if (!EsTemporalDeEscritura(n)) continue;
    const QByteArray r = QFile::encodeName(d.filePath(n));
    const int fd = ::open(r.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A save still writing holds its lock; a fresh one may not have taken it yet.
    const bool abandonado = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                            ahora - st.st_mtime >= edadMinima &&
                            ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (abandonado && ::unlink(r.constData()) == 0) ++borrados;
    ::close(fd);
  }
  return borrados;
}

namespace {
constexpr char kMarcaEnUso[] = "/.en-us";
}  // namespace

TMarcaEnUso::TMarcaEnUso(const QString& carpeta) {
  const QByteArray r = QFile::encodeName(carpeta) + kMarcaEnUso;
  fd_ = ::open(r.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ >= 0) ::flock(fd_, LOCK_EX);
}

TMarcaEnUso::~TMarcaEnUso() {
  if (fd_ >= 0) ::close(fd_);
}

int BorrarCarpetasAbandonadas(const QString& carpeta, int edadMinima) {
  int borradas = 0;
  const QDir d(carpeta);
  const time_t ahora = ::time(nullptr);
  for (const QString& n : d.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    const QString ruta = d.filePath(n);
    const QByteArray r = QFile::encodeName(ruta);
    struct stat st {};
    if (::lstat(r.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || ahora - st.st_mtime < edadMinima) continue;
    const int fd = ::open((r + kMarcaEnUso).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A run still working holds its marker's lock.
    const bool libre = fd < 0 ? errno == ENOENT : ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    if (libre && QDir(ruta).removeRecursively()) ++borradas;
  }
  return borradas;
}

}  // namespace vorda
