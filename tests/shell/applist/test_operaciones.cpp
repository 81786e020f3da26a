// The widget-free operations behind the list of applications, on a throw-away program
// folder: each one's effect on the files and its outcome (done, refused, failed) with
// the message the list shows.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include <sys/stat.h>

#include "AyudasSolicitudes.h"
#include "shell/UOperacionesSolicitud.h"
#include "shell/document/FicheroDatos.h"
#include "shell/document/UConstantes.h"
#include "support/TestSupport.h"

using namespace vorda;
using namespace vorda::test::solicitudes;
using vorda::test::ProgramFolder;
using vorda::test::ReadFile;
using vorda::test::WriteFile;

namespace {

// Runs each operation against real files in a program folder of the test's own, then checks two
// things: the outcome it returns and what is left on disk. Most scenarios start with
// CrearSolicitud and CrearCarpeta, which put files where Kst, Carpeta and Apps point. Where an
// operation must leave something alone, a Foto is taken after the set-up and compared again at the
// end. EsperarRechazo and EsperarFallo keep refused apart from failed, since some operations show
// the same message for both. GoogleTest builds a new fixture for each test, so no files carry
// over.
class Operaciones : public ::testing::Test {
 protected:
  // Built before the test body and destroyed after it. Kst, Carpeta and Apps take no folder
  // argument, so this object has to exist before a test uses them.
  ProgramFolder programa;
};

// The leading space matters: the tests append this to the operation's own sentence, as in "No s'ha
// pogut duplicar el fitxer." followed by this text.
const QString kFalloAcceso = U(" Comprovi que el fitxer existeix i té permisos d'accés.");

// Uses EXPECT, so a wrong state still lets the message be compared and the caller's later checks
// run. The state is printed as a number when it is not the refused one.
void EsperarRechazo(const TResultadoOperacion& r, const QString& mensaje) {
  EXPECT_TRUE(r.Rechazada()) << int(r.estado);
  EXPECT_EQ(r.mensaje, mensaje);
}

// Checking the message alone would not be enough: renaming gives one text both for a taken name
// (refused) and for a missing file (failed).
void EsperarFallo(const TResultadoOperacion& r, const QString& mensaje) {
  EXPECT_TRUE(r.Fallida()) << int(r.estado);
  EXPECT_EQ(r.mensaje, mensaje);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Names, header checks and whole folders

TEST_F(Operaciones, NameCheckTable) {
  // The expected answer comes from the name itself. Only "..a-no" begins with a dot and must be
  // rejected; a dot at the end or in the middle, an asterisk and outer spaces are all accepted.
  for (const char* bo : {"Projecte", "Copia (2) de X", "a*b", "a.b", "x.", "Sol·licitud 2018",
                         " espai ", "..a-no", "a..b"}) {
    const QString n = QString::fromUtf8(bo);
    if (n.startsWith('.'))
      EXPECT_FALSE(NombreNuevoValido(n)) << bo;
    else
      EXPECT_TRUE(NombreNuevoValido(n)) << bo;
  }
  // Trimming takes control characters as well as white space, mixed in any order at both ends: tab
  // and \x01 in front, \x02 and the newline behind.
  EXPECT_EQ(RecortarNombre(QString::fromUtf8(" \t\x01 nom \x02\n")), "nom");
  // The eight characters a name may not hold. The asterisk is not among them, which agrees with
  // "a*b" passing in the table above.
  for (QChar c : QStringLiteral("\"/:<>?\\|")) EXPECT_TRUE(CaracterRechazadoNombre(c));
  EXPECT_FALSE(CaracterRechazadoNombre('*'));
}

// The list's own check and the import's differ: the import tests the date first and
// does not take "06/02/2005".
TEST_F(Operaciones, HeaderCheckOfTheListAgainstTheImport) {
  // In both result columns 0 is a current file, 1 an earlier version and -1 a foreign one. The row
  // "OTRA" with "06/02/2005" shows the order of the tests: the list accepts that date and then
  // rejects the program name, giving -1, while the import stops at the date and gives 1. An empty
  // date counts as foreign, not as old.
  struct Caso {
    QString vf, vp;
    int lista, importacion;
  } casos[] = {
      {kApp, kFecha, 0, 0},
      {kApp, "06/02/2005", 0, 1},
      {"OTRA", "06/02/2005", -1, 1},
      {"OTRA", kFecha, -1, -1},
      {kApp, "01/01/2010", 1, 1},
      {"OTRA", "01/01/2010", 1, 1},
      {"qmx18", kFecha, -1, -1},
      {kApp, "15/5/2018", 1, 1},
      {"", kFecha, -1, -1},
      {kApp, "", -1, -1},
      {QString(), kFecha, -1, -1},
      {kApp, QString(), -1, -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(("[" + c.vf + "][" + c.vp + "]").toStdString());
    // Every row overwrites the same application "H", so both checks read the header just written.
    CrearSolicitud("H", c.vf, c.vp);
    EXPECT_EQ(ComprobarCabeceraSolicitud("H"), c.lista);
    EXPECT_EQ(ComprobarCabeceraImportacion(Kst("H")), c.importacion);
  }
  // Deciphered in memory: no plain copy is left anywhere.
  EXPECT_FALSE(QFileInfo::exists(Apps() + "t_H.kst"));
  EXPECT_FALSE(QFileInfo::exists(Kst("H") + "_t"));
  // A missing file is reported by an exception, so none of the three result codes can be mistaken
  // for it.
  EXPECT_THROW(ComprobarCabeceraSolicitud("no-hi-es"), ErrorSolicitud);
}

TEST_F(Operaciones, WholeFolderHelpers) {
  QTemporaryDir t;
  const QString a = t.path() + "/a", b = t.path() + "/b";
  CrearCarpeta(a);
  QDir().mkpath(t.path() + "/fora");
  WriteFile(t.path() + "/fora/f", "f");
  // A link leading out of the tree, planted for two later checks: the copy must leave it out, and
  // deleting the tree must remove the link without emptying the folder it points to.
  ASSERT_TRUE(QFile::link(t.path() + "/fora", a + "/sub/l"));
  // The destination comes first and the source second; 0 means success. Swapping them would still
  // compile, as both are strings.
  EXPECT_EQ(CopiarArbol(b, a), 0);
  EXPECT_EQ(ReadFile(b + "/sub/annex.txt"), "adjunt-sub");
  EXPECT_FALSE(ExisteEntrada(b + "/sub/l"));
  EXPECT_NE(CopiarArbol(b, a), 0);            // the target exists
  EXPECT_NE(CopiarArbol(a + "/sub/x", a), 0);  // into itself
  EXPECT_EQ(ReemplazarCarpeta(b + "/sub", b), 1);  // would delete its own source
  EXPECT_TRUE(QFileInfo::exists(b + "/sub/annex.txt"));
  // A result of 0 therefore does not prove that the target was replaced: with no source the old
  // folder stays as it was.
  EXPECT_EQ(ReemplazarCarpeta(b, t.path() + "/cap"), 0);  // no source: nothing
  EXPECT_TRUE(QFileInfo::exists(b + "/memoria.pdf"));
  EXPECT_TRUE(BorrarArbol(a));
  EXPECT_FALSE(ExisteEntrada(a));
  EXPECT_TRUE(QFileInfo::exists(t.path() + "/fora/f"));
  EXPECT_TRUE(BorrarArbol(a));  // nothing there

  // Overlap means equal or one inside the other, whichever is given first. Paths are compared by
  // whole components, so "b" and "bb" do not overlap although one string begins with the other. A
  // trailing slash, ".." and a tail that does not exist make no difference.
  struct Caso {
    QString x, y;
    bool solapadas;
  } casos[] = {
      {b, b, true},          {b, b + "/sub", true},       {b + "/sub/", b, true},
      {b, t.path() + "/bb", false}, {b + "/no/hi/es", b, true}, {b + "/../b", b, true},
      {t.path() + "/fora", b, false},
  };
  for (const Caso& c : casos) EXPECT_EQ(RutasSolapadas(c.x, c.y), c.solapadas) << c.x.toStdString() << " " << c.y.toStdString();
  // Comparing the text of the paths would miss this one: "lb/sub" has to be resolved through the
  // link to "b/sub" before the overlap shows.
  ASSERT_TRUE(QFile::link(b, t.path() + "/lb"));
  EXPECT_TRUE(RutasSolapadas(t.path() + "/lb/sub", b));

  // X was never created, so the answer depends on the path and not on what is on disk. Exactly one
  // name below the applications folder is accepted, with or without a final slash.
  EXPECT_TRUE(DirectamenteEnSolicitudes(Apps() + "X"));
  EXPECT_TRUE(DirectamenteEnSolicitudes(Apps() + "X/"));
  EXPECT_FALSE(DirectamenteEnSolicitudes(Apps() + "X/Y"));
  EXPECT_FALSE(DirectamenteEnSolicitudes(Apps() + ".."));
  EXPECT_FALSE(DirectamenteEnSolicitudes(Apps() + "../X"));
  EXPECT_FALSE(DirectamenteEnSolicitudes(Apps()));
}

// ---------------------------------------------------------------------------------------
// Duplicate

TEST_F(Operaciones, DuplicateWritesAnEditableCopyWithItsFolder) {
  // The state and number are filled in so that the test can see them emptied in the copy while the
  // original keeps its state.
  CrearSolicitud("X", kApp, kFecha, "Presentada", "QMX18-0042");
  CrearCarpeta(Carpeta("X"));
  // Takes the first name a copy would get, so the operation has to move on to "Copia (2) de X".
  CrearSolicitud("Copia de X");
  QString copia;
  const TResultadoOperacion r = DuplicarSolicitud("X", &copia);
  ASSERT_TRUE(r.Hecha()) << r.mensaje.toStdString();
  EXPECT_TRUE(r.mensaje.isEmpty());
  EXPECT_EQ(copia, "Copia (2) de X");
  TXMLCabeceraType c = LeerFicheroSolicitud(copia).Solicitud().Cabecera();
  EXPECT_TRUE(c.CodigoKESTA().isEmpty());
  EXPECT_TRUE(c.Estado().isEmpty());
  EXPECT_EQ(ReadFile(Carpeta(copia) + "/sub/annex.txt"), "adjunt-sub");
  EXPECT_EQ(LeerFicheroSolicitud("X").Solicitud().Cabecera().Estado(), "Presentada");
}

TEST_F(Operaciones, DuplicateAndRenameRefuseForeignOrOldFilesAndFailUnreadableOnes) {
  CrearSolicitud("Vella", kApp, "01/01/2010");
  CrearSolicitud("Aliena", "ALTRA", kFecha);
  // This content cannot be deciphered, so there is no header to judge. That makes it a failure,
  // whereas the two readable files above are refused.
  WriteFile(Kst("Trencada"), "brossa");
  const auto antes = Foto(Apps());
  const QString anterior = U("Esta sol·licitud pertany a una versió anterior de l'aplicació.");
  const QString aliena = U("Esta sol·licitud no pertany a este programa.");
  EsperarRechazo(DuplicarSolicitud("Vella"), anterior);
  EsperarRechazo(ComprobarRenombrable("Vella"), anterior);
  EsperarRechazo(DuplicarSolicitud("Aliena"), aliena);
  EsperarRechazo(ComprobarRenombrable("Aliena"), aliena);
  EsperarFallo(DuplicarSolicitud("Trencada"), U("No s'ha pogut duplicar el fitxer.") + kFalloAcceso);
  EsperarFallo(ComprobarRenombrable("Trencada"), U("No s'ha pogut renombrar el fitxer.") + kFalloAcceso);
  EsperarFallo(DuplicarSolicitud("no-hi-es"), U("No s'ha pogut duplicar el fitxer.") + kFalloAcceso);
  EXPECT_EQ(Foto(Apps()), antes);
  // The counterpart of the refusals: a current file of this program passes the same check.
  CrearSolicitud("Bona");
  EXPECT_TRUE(ComprobarRenombrable("Bona").Hecha());
}

// ---------------------------------------------------------------------------------------
// Rename

TEST_F(Operaciones, RenameMovesTheFileUnchangedAndTheFolder) {
  CrearSolicitud("Antic", kApp, kFecha, "Presentada", "QMX18-7");
  CrearCarpeta(Carpeta("Antic"));
  // Read beforehand because the old file is gone after the rename. Equal bytes show that the file
  // is moved and not written anew, so unlike a duplicate it keeps its state and number.
  const QByteArray bytes = ReadFile(Kst("Antic"));
  ASSERT_TRUE(RenombrarSolicitud("Antic", "Nou").Hecha());
  EXPECT_FALSE(ExisteEntrada(Kst("Antic")));
  EXPECT_FALSE(ExisteEntrada(Carpeta("Antic")));
  EXPECT_EQ(ReadFile(Kst("Nou")), bytes);
  EXPECT_EQ(ReadFile(Carpeta("Nou") + "/memoria.pdf"), "adjunt");

  // A linked work folder: the link itself moves, its target stays.
  QTemporaryDir fuera;
  CrearCarpeta(fuera.path() + "/d", "extern");
  const auto fora = Foto(fuera.path());
  CrearSolicitud("L");
  ASSERT_TRUE(QFile::link(fuera.path() + "/d", Carpeta("L")));
  ASSERT_TRUE(RenombrarSolicitud("L", "L2").Hecha());
  // Had the rename copied the folder's content, a real folder would stand here instead of a link.
  EXPECT_TRUE(QFileInfo(Carpeta("L2")).isSymLink());
  EXPECT_FALSE(ExisteEntrada(Carpeta("L")));
  EXPECT_EQ(Foto(fuera.path()), fora);
}

TEST_F(Operaciones, RenameRefusesTakenOrBadNamesAndFailsAMissingFile) {
  CrearSolicitud("A");
  CrearCarpeta(Carpeta("A"));
  CrearSolicitud("B");
  const auto antes = Foto(programa.path());
  const QString mensaje = U("No s'ha pogut renombrar el fitxer.") + kFalloAcceso;
  // "B" is taken, and the application's own name "A" counts as taken too. The rest are an empty
  // name, a leading dot, two that contain a path and one with a rejected character.
  for (const char* nuevo : {"B", "A", "", ".x", "../fora", "a/b", "c:d"})
    EsperarRechazo(RenombrarSolicitud("A", QString::fromUtf8(nuevo)), mensaje);
  // The whole program folder is compared, not just the applications folder, because "../fora"
  // would land outside the latter.
  EXPECT_EQ(Foto(programa.path()), antes);
  // "C" is free and valid, so only the missing source can stop this rename; the outcome changes
  // from refused to failed while the text stays the same.
  EsperarFallo(RenombrarSolicitud("no-hi-es", "C"), mensaje);
  EXPECT_FALSE(ExisteEntrada(Kst("C")));
}

// ---------------------------------------------------------------------------------------
// Delete

TEST_F(Operaciones, DeleteRemovesFileAndFolderButNeverALinksTarget) {
  QTemporaryDir fuera;
  CrearCarpeta(fuera.path() + "/d", "extern");
  const auto fora = Foto(fuera.path());
  CrearSolicitud("E");
  CrearCarpeta(Carpeta("E"));
  CrearSolicitud("L");
  // The application's work folder is a link to a folder outside. Deleting must remove the link
  // alone, which the later comparison of the outside folder confirms.
  ASSERT_TRUE(QFile::link(fuera.path() + "/d", Carpeta("L")));
  EXPECT_TRUE(EliminarSolicitud("E").Hecha());
  EXPECT_TRUE(EliminarSolicitud("L").Hecha());
  for (const char* n : {"E", "L"}) {
    EXPECT_FALSE(ExisteEntrada(Kst(n))) << n;
    EXPECT_FALSE(ExisteEntrada(Carpeta(n))) << n;
  }
  EXPECT_EQ(Foto(fuera.path()), fora);
  // The file gone: failed, and its folder is kept.
  QDir().mkpath(Carpeta("Sola"));
  EsperarFallo(EliminarSolicitud("Sola"),
               U("Alguna de les sol·licituds no han estat esborrades. Comprovi que existeix el "
                 "fitxer o té permisos d'accés."));
  EXPECT_TRUE(EsCarpetaReal(Carpeta("Sola")));
}

// ---------------------------------------------------------------------------------------
// Import

TEST_F(Operaciones, ImportChecksTheFileThenCopiesItAndReplacesTheFolder) {
  QTemporaryDir usuario;
  const auto O = [&](const char* n) { return usuario.path() + "/" + n; };
  CrearSolicitud("a", kApp, "06/02/2005", {}, {}, O("Antiga.KST"));
  CrearSolicitud("b", "ALTRA", kFecha, {}, {}, O("Aliena.kst"));
  // The content is a valid, current application, so the refusal can only come from the extension.
  // "Antiga.KST" above shows that upper case is accepted.
  CrearSolicitud("c", kApp, kFecha, {}, {}, O("Text.txt"));
  WriteFile(O("Brossa.kst"), "x");
  const QString aliena = U("El fitxer no és un fitxer de dades de l'aplicació VORDA 2018.");
  EXPECT_TRUE(ComprobarImportable(O("Antiga.KST")).Hecha());  // an earlier version is taken
  EsperarRechazo(ComprobarImportable(O("Aliena.kst")), aliena);
  EsperarRechazo(ComprobarImportable(O("Text.txt")), aliena);
  EsperarFallo(ComprobarImportable(O("Brossa.kst")), U("Ha ocorregut un error important els documents."));
  EsperarFallo(ComprobarImportable(O("no-hi-es.kst")), U("Ha ocorregut un error important els documents."));

  CrearCarpeta(O("Antiga"), "nou");
  CrearSolicitud("Desti");
  CrearCarpeta(Carpeta("Desti"), "vell");
  // Present only in the old folder, so finding it after the import would mean that the two folders
  // had been merged.
  WriteFile(Carpeta("Desti") + "/nomes-vell.txt", "v");
  ASSERT_TRUE(ImportarSolicitud(O("Antiga.KST"), "Desti").Hecha());
  // The bytes are the same as the source's, so an earlier version keeps its old header date after
  // being imported.
  EXPECT_EQ(ReadFile(Kst("Desti")), ReadFile(O("Antiga.KST")));
  EXPECT_EQ(ReadFile(Carpeta("Desti") + "/memoria.pdf"), "nou");
  EXPECT_FALSE(QFileInfo::exists(Carpeta("Desti") + "/nomes-vell.txt"));  // replaced, not merged
  // The user's folder still has its three entries: it was copied, not moved.
  EXPECT_EQ(Foto(O("Antiga")).size(), 3u);
  EsperarFallo(ImportarSolicitud(O("no-hi-es.kst"), "Nou"), U("Ha ocorregut un error important els documents."));
  EXPECT_FALSE(ExisteEntrada(Kst("Nou")));
}

TEST_F(Operaciones, ImportOverItselfIsRefusedAndChangesNothing) {
  CrearSolicitud("Propia");
  CrearCarpeta(Carpeta("Propia"));
  // An importable file with its own folder, both lying inside the work folder of "Propia".
  // Importing it onto "Propia" would replace that work folder and so delete the source during the
  // operation.
  CrearSolicitud("Dins", kApp, kFecha, {}, {}, Carpeta("Propia") + "/Dins.kst");
  CrearCarpeta(Carpeta("Propia") + "/Dins");
  const auto antes = Foto(programa.path());
  const TResultadoOperacion r = ImportarSolicitud(Kst("Propia"), "Propia");
  EXPECT_TRUE(r.Rechazada());
  EXPECT_EQ(r.mensaje, U("No es pot importar el fitxer \"%1\" sobre ell mateix: l'origen i el destí "
                         "són el mateix fitxer o la mateixa carpeta.")
                           .arg(QDir::toNativeSeparators(Kst("Propia"))));
  // From inside a work folder onto the application that holds it.
  EXPECT_TRUE(ImportarSolicitud(Carpeta("Propia") + "/Dins.kst", "Propia").Rechazada());
  EXPECT_EQ(Foto(programa.path()), antes);
}

// ---------------------------------------------------------------------------------------
// Export

TEST_F(Operaciones, ExportCopiesFileAndFolderAndAsksBeforeReplacingAFolder) {
  CrearSolicitud("Exp");
  CrearCarpeta(Carpeta("Exp"));
  QTemporaryDir d;
  const QString f = d.path() + "/Exp.KST", c = d.path() + "/Exp";
  QStringList preguntas;
  // Answers No and records each folder it is asked about, so the list shows both whether the
  // question was put and for which folder.
  auto no = [&](const QString& carpeta) {
    preguntas << carpeta;
    return false;
  };
  ASSERT_TRUE(ComprobarDestinoExportacion(f, c).Hecha());
  ASSERT_TRUE(ExportarSolicitud("Exp", f, c, no).Hecha());
  EXPECT_TRUE(preguntas.isEmpty());
  EXPECT_EQ(ReadFile(f), ReadFile(Kst("Exp")));
  EXPECT_EQ(ReadFile(c + "/sub/annex.txt"), "adjunt-sub");

  // The folder there: No keeps it, Yes replaces it whole.
  WriteFile(c + "/extra", "e");
  // Answering No does not cancel the export: the outcome is still done, and only the existing
  // folder is left alone.
  ASSERT_TRUE(ExportarSolicitud("Exp", f, c, no).Hecha());
  EXPECT_EQ(preguntas, QStringList{c});
  EXPECT_TRUE(QFileInfo::exists(c + "/extra"));
  ASSERT_TRUE(ExportarSolicitud("Exp", f, c, [](const QString&) { return true; }).Hecha());
  EXPECT_FALSE(QFileInfo::exists(c + "/extra"));
  EXPECT_EQ(ReadFile(c + "/memoria.pdf"), "adjunt");

  // No work folder: nothing asked.
  CrearSolicitud("Sola");
  // Cleared because the earlier question is still recorded. The folder c still exists here, so the
  // absence of a question is due to "Sola" having no work folder.
  preguntas.clear();
  ASSERT_TRUE(ExportarSolicitud("Sola", d.path() + "/Sola.KST", c, no).Hecha());
  EXPECT_TRUE(preguntas.isEmpty());

  // The file gone: failed with the export's message, nothing written.
  QFile::remove(Kst("Exp"));
  // A new empty folder, so that anything written by the failed export would show. The work folder
  // of "Exp" still exists and must not be exported without its file.
  QTemporaryDir otro;
  EsperarFallo(ExportarSolicitud("Exp", otro.path() + "/Exp.KST", otro.path() + "/Exp", no),
               U("Ha ocorregut un error exportant els documents."));
  EXPECT_TRUE(QDir(otro.path()).isEmpty());
}

TEST_F(Operaciones, ExportIntoTheApplicationsFolderIsRefused) {
  CrearSolicitud("Exp");
  CrearCarpeta(Carpeta("Exp"));
  const auto antes = Foto(programa.path());
  const QString mensaje = U("No es pot exportar a la carpeta de les sol·licituds del programa ni a "
                            "una carpeta que la contingui.");
  // The applications folder itself, a work folder and a folder inside one. The export is given a
  // callback that answers Yes, so the refusal does not depend on the user's answer.
  for (const QString& r : {Apps(), Carpeta("Exp") + "/", Carpeta("Exp") + "/sub/"}) {
    EsperarRechazo(ComprobarDestinoExportacion(r + "Exp.KST", r + "Exp"), mensaje);
    EsperarRechazo(ExportarSolicitud("Exp", r + "Exp.KST", r + "Exp", [](const QString&) { return true; }),
                   mensaje);
  }
  // A folder that holds the applications folder.
  EsperarRechazo(ComprobarDestinoExportacion(programa.path() + U("/Sol·licituds.KST"),
                                             programa.path() + U("/Sol·licituds")),
                 mensaje);
  EXPECT_EQ(Foto(programa.path()), antes);
}

// ---------------------------------------------------------------------------------------
// Links and special files in the applications folder

// An application file is a regular file directly in the applications folder. Whatever
// else stands at "Evil.kst" (a link to an application outside, a dangling link, a FIFO,
// a folder) is never listed, and every operation refuses it with a message without
// reading or writing through it.
TEST_F(Operaciones, ALinkOrSpecialFileInTheApplicationsFolderIsRefusedByEveryOperation) {
  struct Caso {
    const char* nombre;
    // Returns void because the ASSERT macros need it. A failed ASSERT inside leaves only this
    // function, and the test carries on with the case.
    std::function<void(const QString& fuera)> poner;  // makes Evil.kst
    const char* motivo;
  };
  // The reason describes the entry itself, not what it leads to: a link to a FIFO is reported as a
  // link. For the dangling link, a save that followed it would create "nou.kst" outside, which is
  // checked at the end.
  const Caso casos[] = {
      {"link to an application outside",
       [](const QString& f) { ASSERT_TRUE(QFile::link(f + "/fora.kst", Kst("Evil"))); }, "és un enllaç"},
      {"dangling link",
       [](const QString& f) { ASSERT_TRUE(QFile::link(f + "/nou.kst", Kst("Evil"))); }, "és un enllaç"},
      {"FIFO",
       [](const QString&) { ASSERT_EQ(::mkfifo(QFile::encodeName(Kst("Evil")).constData(), 0644), 0); },
       "és un fitxer especial"},
      {"link to a FIFO outside",
       [](const QString& f) { ASSERT_TRUE(QFile::link(f + "/tub", Kst("Evil"))); }, "és un enllaç"},
      {"folder", [](const QString&) { ASSERT_TRUE(QDir().mkdir(Kst("Evil"))); }, "és una carpeta"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A program folder for each case, inside the lifetime of the fixture's own, because every case
    // has to create "Evil.kst" where nothing stands yet.
    ProgramFolder pf;
    QTemporaryDir fuera, usuario;
    CrearSolicitud("fora", kApp, kFecha, {}, {}, fuera.path() + "/fora.kst");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fuera.path() + "/tub").constData(), 0644), 0);
    CrearSolicitud("Bona");
    c.poner(fuera.path());
    // A real work folder beside the odd entry, so that a refused rename or delete can also be seen
    // to leave the folder in place.
    CrearCarpeta(Carpeta("Evil"));
    CrearSolicitud("imp", kApp, kFecha, {}, {}, usuario.path() + "/Evil.kst");
    // Both snapshots come after all the set-up. One comparison after the last operation then
    // covers them all, as none may change anything.
    const auto foraAbans = Foto(fuera.path());
    const auto appsAbans = Foto(Apps());
    const QString motivo = MotivoFicheroSolicitudNoNormal("Evil");
    EXPECT_TRUE(motivo.contains(U(c.motivo))) << motivo.toStdString();
    EXPECT_TRUE(motivo.contains("Evil"));

    QStringList lista;
    // "Bona" shows that the search does work; the entry "Evil.kst" matches the pattern by name and
    // is still left out.
    BuscarFicheros(Apps(), "*.kst", false, lista);
    EXPECT_EQ(lista, QStringList{Kst("Bona")});
    EXPECT_THROW(LeerFicheroSolicitud("Evil"), ErrorSolicitud);  // open (never blocks)
    try {
      // Reaching the next line means that the save went through. The exception must carry the same
      // text that the other operations give as their message.
      EscribirFicheroSolicitud(NuevoDocumentoSolicitud(), "Evil");  // save
      ADD_FAILURE() << "saved";
    } catch (const ErrorSolicitud& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), motivo);
    }
    EsperarRechazo(ComprobarRenombrable("Evil"), motivo);
    EsperarRechazo(RenombrarSolicitud("Evil", "Nou"), motivo);
    EsperarRechazo(DuplicarSolicitud("Evil"), motivo);
    EsperarRechazo(ImportarSolicitud(usuario.path() + "/Evil.kst", "Evil"), motivo);  // "Yes"
    EsperarRechazo(ExportarSolicitud("Evil", usuario.path() + "/Exp.kst", usuario.path() + "/Exp",
                                     [](const QString&) { return true; }),
                   motivo);
    EsperarRechazo(EliminarSolicitud("Evil"), motivo);

    EXPECT_EQ(Foto(fuera.path()), foraAbans);
    EXPECT_FALSE(ExisteEntrada(fuera.path() + "/nou.kst"));
    EXPECT_EQ(Foto(Apps()), appsAbans);
    EXPECT_FALSE(ExisteEntrada(usuario.path() + "/Exp.kst"));
  }
}

// The work folder imported with a file is the folder named exactly as the file's base
// name beside it; ".kst" and "..kst" would name the file's own folder or its parent, and
// a link is never copied.
TEST_F(Operaciones, ImportBringsOnlyARealFolderNamedAsTheFile) {
  struct Caso {
    const char* fichero;
    const char* carpeta;  // made beside the file; nullptr: none
    bool enlace;          // the folder is a link to one outside
    bool copiada;
  };
  const Caso casos[] = {
      {"Real.kst", "Real", false, true},
      {".kst", nullptr, false, false},
      {"..kst", nullptr, false, false},
      {"Enllac.kst", "Enllac", true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.fichero);
    ProgramFolder pf;
    QTemporaryDir arrel, fuera;
    // The file sits in a folder of the user's with other things in it and beside it.
    const QString usuario = arrel.path() + "/usuari";
    QDir().mkpath(usuario);
    // Bait: this file and the one in the parent folder would turn up in the new work folder if a
    // name made only of dots were taken as a folder to copy.
    WriteFile(usuario + "/privat.txt", "privat");
    WriteFile(arrel.path() + "/germa.txt", "germa");
    CrearSolicitud("x", kApp, kFecha, {}, {}, usuario + "/" + c.fichero);
    CrearCarpeta(fuera.path() + "/d", "extern");
    if (c.carpeta && c.enlace)
      ASSERT_TRUE(QFile::link(fuera.path() + "/d", usuario + "/" + c.carpeta));
    else if (c.carpeta)
      CrearCarpeta(usuario + "/" + c.carpeta, "seu");
    // The import succeeds in all four cases; having no folder fit to copy is not an error.
    ASSERT_TRUE(ImportarSolicitud(usuario + "/" + c.fichero, "Nou").Hecha());
    EXPECT_EQ(ReadFile(Kst("Nou")), ReadFile(usuario + "/" + c.fichero));
    if (c.copiada) {
      EXPECT_TRUE(EsCarpetaReal(Carpeta("Nou")));
      EXPECT_EQ(ReadFile(Carpeta("Nou") + "/memoria.pdf"), "seu");
      // Exactly the three entries made by CrearCarpeta, so nothing else from the user's folder
      // came along.
      EXPECT_EQ(Foto(Carpeta("Nou")).size(), 3u);
    } else {
      EXPECT_FALSE(ExisteEntrada(Carpeta("Nou")));
    }
  }
}
