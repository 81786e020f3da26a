// The one way files are written: a recognisable temporary file beside the target, renamed
// over it; and the clean-up of the temporary files a killed write leaves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "LimiteEscritura.h"
#include "foundation/UFicheros.h"

using namespace vorda;

namespace {

QByteArray Leer(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void Escribir(const QString& ruta, const QByteArray& b) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(b);
}

// Sets the modification time that many seconds back.
void Envejecer(const QString& ruta, int segundos) {
  const time_t t = ::time(nullptr) - segundos;
  utimbuf u{t, t};
  ASSERT_EQ(::utime(QFile::encodeName(ruta).constData(), &u), 0);
}

QStringList Entradas(const QString& carpeta) {
  QStringList l = QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                          QDir::NoDotAndDotDot);
  l.sort();
  return l;
}

}  // namespace

// A whole-file read gives every byte at sizes around its read steps, and a file whose
// size as seen is not its length (the kernel's files say 0) is still read to its end.
TEST(Ficheros, WholeFileReadGivesEveryByteWhateverTheSizeSeen) {
  QTemporaryDir dir;
  for (const qsizetype n : {qsizetype{0}, qsizetype{1}, qsizetype{65535}, qsizetype{65536},
                            qsizetype{65537}, qsizetype{(3 << 20) + 5}}) {
    QByteArray b(n, '\0');
    for (qsizetype i = 0; i < n; ++i) b[i] = char((i * 131 + i / 7) & 0xFF);
    const QString ruta = dir.filePath(QStringLiteral("f%1").arg(n));
    Escribir(ruta, b);
    const QByteArray leido = LeerArchivoEntero(ruta);
    EXPECT_EQ(leido.size(), n);
    EXPECT_TRUE(leido == b) << n;
  }
  const QByteArray estado = LeerArchivoEntero(QStringLiteral("/proc/self/status"), true);
  EXPECT_TRUE(estado.startsWith("Name:")) << estado.left(40).constData();
  EXPECT_TRUE(estado.contains("\nPid:"));
  EXPECT_TRUE(estado.endsWith('\n'));
}

TEST(Ficheros, AtomicWriteReplacesTheEntryAndLeavesNothingElse) {
  QTemporaryDir d;
  const QString ruta = d.filePath("A.kst");
  EscribirArchivoAtomico(ruta, "primer");
  EXPECT_EQ(Leer(ruta), "primer");
  ::chmod(QFile::encodeName(ruta).constData(), 0640);
  EscribirArchivoAtomico(ruta, "segon");
  EXPECT_EQ(Leer(ruta), "segon");
  EXPECT_EQ(QFileInfo(ruta).permissions() & 0x7777,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                QFileDevice::WriteUser | QFileDevice::ReadGroup);
  EXPECT_EQ(Entradas(d.path()), QStringList{"A.kst"});

  // A link in the file's place is replaced by the file: what it points to is untouched.
  const QString fuera = d.filePath("fora.txt");
  Escribir(fuera, "de fora");
  ASSERT_TRUE(QFile::link(fuera, d.filePath("B.kst")));
  EscribirArchivoAtomico(d.filePath("B.kst"), "nou");
  EXPECT_EQ(Leer(fuera), "de fora");
  EXPECT_FALSE(QFileInfo(d.filePath("B.kst")).isSymLink());
  EXPECT_EQ(Leer(d.filePath("B.kst")), "nou");

  // A failed write leaves the old file and no temporary file.
  {
    const test::LimiteEscritura limite(4096);
    EXPECT_THROW(EscribirArchivoAtomico(ruta, QByteArray(100000, 'x')), ErrorFichero);
  }
  EXPECT_EQ(Leer(ruta), "segon");
  EXPECT_EQ(Entradas(d.path()), QStringList({"A.kst", "B.kst", "fora.txt"}));
  EXPECT_THROW(EscribirArchivoAtomico(d.filePath("no/hi/es.kst"), "x"), ErrorFichero);
}

TEST(Ficheros, TemporaryFilesAreRecognisedAndAbandonedOnesRemoved) {
  EXPECT_TRUE(EsTemporalDeEscritura(".A.kst.aB3xYz.vorda-tmp"));
  for (const char* n : {"A.kst", "A.kst.aB3xYz", ".A.kst.aB3xY.vorda-tmp", "..aB3xYz.vorda-tmp2",
                        ".vorda-tmp", "A.kst.aB3xYz.vorda-tmp"})
    EXPECT_FALSE(EsTemporalDeEscritura(QString::fromLatin1(n))) << n;

  QTemporaryDir d;
  // What a save killed between writing and renaming leaves, a minute ago.
  const QString muerto = d.filePath(".Prova.kst.k1ll3d.vorda-tmp");
  Escribir(muerto, "complet i xifrat");
  Envejecer(muerto, 60);
  // A save still running holds its lock; one just begun may not have taken it yet.
  const QString vivo = d.filePath(".Prova.kst.aL1ve0.vorda-tmp");
  Escribir(vivo, "a mitges");
  Envejecer(vivo, 60);
  const int fd = ::open(QFile::encodeName(vivo).constData(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const QString nuevo = d.filePath(".Prova.kst.n0uNou.vorda-tmp");
  Escribir(nuevo, "acabat de crear");
  // Nothing else is touched, links and folders of that form included.
  for (const char* n : {"Prova.kst", "Prova.kst.k1ll3d", ".amagat"}) {
    Escribir(d.filePath(n), "x");
    Envejecer(d.filePath(n), 60);
  }
  ASSERT_TRUE(QDir(d.path()).mkdir(".Carpeta.kst.abcdef.vorda-tmp"));
  ASSERT_TRUE(QFile::link(d.filePath("Prova.kst"), d.filePath(".Enllac.kst.abcdef.vorda-tmp")));

  EXPECT_EQ(BorrarTemporalesAbandonados(d.path()), 1);
  EXPECT_EQ(Entradas(d.path()),
            QStringList({".Carpeta.kst.abcdef.vorda-tmp", ".Enllac.kst.abcdef.vorda-tmp",
                         ".Prova.kst.aL1ve0.vorda-tmp", ".Prova.kst.n0uNou.vorda-tmp", ".amagat",
                         "Prova.kst", "Prova.kst.k1ll3d"}));
  ::close(fd);
  EXPECT_EQ(BorrarTemporalesAbandonados(d.path()), 1);  // its save is gone
  EXPECT_FALSE(QFileInfo::exists(vivo));
  EXPECT_TRUE(QFileInfo::exists(nuevo));
}

// The work folders of prints: a killed one goes with all it holds; one still marked in
// use, one just made, a file and a link to a folder stay, and the link's target is never
// entered.
TEST(Ficheros, AbandonedWorkFoldersGoAndThoseInUseStay) {
  QTemporaryDir d, fuera;
  auto carpeta = [&](const char* n) {
    const QString r = d.filePath(QString::fromLatin1(n));
    EXPECT_TRUE(QDir().mkpath(r + QStringLiteral("/dins")));
    Escribir(r + QStringLiteral("/dins/pagina.pdf"), "x");
    return r;
  };
  const QString muerta = carpeta("Esborrany_Prova-k1ll3d");
  { const TMarcaEnUso marca(muerta); }  // its print died: the marker is there, unheld
  const QString sinMarca = carpeta("Esborrany_Prova-n0mark");
  const QString viva = carpeta("Esborrany_Prova-aL1ve0");
  auto marca = std::make_unique<TMarcaEnUso>(viva);
  const QString nueva = carpeta("Esborrany_Prova-n0uNou");
  Escribir(d.filePath("fitxer"), "x");
  Escribir(fuera.filePath("res.pdf"), "x");
  ASSERT_TRUE(QFile::link(fuera.path(), d.filePath("enllac")));
  for (const QString& r : {muerta, sinMarca, viva, d.filePath("fitxer")}) Envejecer(r, 60);

  EXPECT_EQ(BorrarCarpetasAbandonadas(d.path()), 2);
  EXPECT_EQ(Entradas(d.path()),
            QStringList({"Esborrany_Prova-aL1ve0", "Esborrany_Prova-n0uNou", "enllac", "fitxer"}));
  EXPECT_TRUE(QFileInfo::exists(fuera.filePath("res.pdf")));
  marca.reset();  // the print ended without removing it
  Envejecer(viva, 60);
  EXPECT_EQ(BorrarCarpetasAbandonadas(d.path()), 1);
  EXPECT_FALSE(QFileInfo::exists(viva));
  EXPECT_TRUE(QFileInfo::exists(nueva));
}
