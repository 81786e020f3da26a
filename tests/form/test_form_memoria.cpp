// The project memory attachment: its checks as plain logic, then the page's buttons and
// the check on opening through the form.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "form/UZEK.h"
#include "form/UZEKMemoria.h"
#include "foundation/components/PBEditEx.h"
#include "shell/UFErrores.h"
#include "shell/UFJava.h"
#include "shell/USelectorFicheros.h"
#include "tests/form/Formulario.h"

using namespace vorda;
using namespace vorda::zek::memoria;
using vorda::test::Formulario;

namespace {

// A one-page PDF of exactly `tamano` bytes: the filler is the data of an unused stream,
// left as a hole, so a file of 15 MB costs no disk.
void EscribirPDF(const QString& ruta, qint64 tamano = 2000) {
  QByteArray cabeza = "%PDF-1.4\n";
  QList<qint64> offsets;
  // The offset is taken before the object's bytes are appended, so it is the file position of the
  // object's first byte, as the xref table needs it. The first object lies at byte 9, right after
  // the nine bytes of the header line.
  auto obj = [&](const QByteArray& s) {
    offsets << cabeza.size();
    cabeza += s;
  };
  obj("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  obj("2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n");
  obj("3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>\nendobj\n");
  // Object 4 is not added through `obj`, so its offset is recorded by hand here, while the head
  // still ends where that object begins.
  offsets << cabeza.size();
  // The ten zeros hold the place of the stream's length. The real value is written later in the
  // same ten digits, so the sizes worked out from this text stay true.
  const QByteArray inicio4 = "4 0 obj\n<< /Length 0000000000 >>\nstream\n";
  // `base` is the file position where the tail starts. The xref table follows the 18 bytes that
  // close the stream, so startxref gets base + 18.
  auto cola = [&](qint64 base) {
    QByteArray c = "\nendstream\nendobj\n";
    const qint64 xref = base + c.size();
    c += "xref\n0 5\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes: ten digits of offset and ten more characters, the space
    // before the line end included. The entries follow object order, after the free entry 0.
    for (qint64 o : offsets) c += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    c += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return c;
  };
  // The tail's length does not depend on where it starts beyond the xref digits: solve.
  qint64 n = 0;
  // The tail prints the xref position in decimal, so its length depends on n and n on its length.
  // For 2000 bytes the passes give 1593 (a position of three digits), then 1592 (four digits),
  // then 1592 again: the value has settled.
  for (int i = 0; i < 3; ++i)
    n = tamano - cabeza.size() - inicio4.size() - cola(cabeza.size() + inicio4.size() + n).size();
  // A `tamano` too small for the fixed parts gives a negative n. The assertion leaves this
  // function before any file is written, but the calling test goes on.
  ASSERT_GE(n, 0);
  QByteArray i4 = inicio4;
  i4.replace("0000000000", QByteArray::number(n).rightJustified(10, '0'));
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(cabeza + i4);
  // The n filler bytes are skipped, not written, and read back as zeros. Writing the tail beyond
  // them gives the file its full length.
  ASSERT_TRUE(f.seek(cabeza.size() + i4.size() + n));
  f.write(cola(cabeza.size() + i4.size() + n));
  f.close();
  ASSERT_EQ(QFileInfo(ruta).size(), tamano);
}

// Accented vowels keep their base letter, while ç, â, ñ, the middle dot, spaces, underscores and
// brackets are dropped. The extension keeps its case, and of a path just the last part counts. A
// name with nothing left, such as "ç.pdf", becomes ".pdf".
TEST(Memoria, NamesFoldToPlainLetters) {
  const struct {
    const char* nombre;
    const char* plano;
  } casos[] = {
      {"Memòria projecte.pdf", "Memoriaprojecte.pdf"},
      {"Pla_2018 (v2).PDF", "Pla2018v2.PDF"},
      {"ç.pdf", ".pdf"},
      {"ÀÉÍÓÚàéíóúÄËÏÖÜäëïöü âñ·.Pdf", "AEIOUaeiouAEIOUaeiou.Pdf"},
      {"/tmp/carpeta.pdf/doc.pdf", "doc.pdf"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(NombrePlano(QString::fromUtf8(c.nombre)), QString::fromUtf8(c.plano)) << c.nombre;
}

TEST(Memoria, TypeIsTheExtensionInAnyCase) {
  EXPECT_TRUE(ExtensionPDF("/a/b.pdf"));
  EXPECT_TRUE(ExtensionPDF("/a/b.PDF"));
  EXPECT_TRUE(ExtensionPDF("/a/b.Pdf"));
  EXPECT_FALSE(ExtensionPDF("/a/x.pdf/notes.txt"));  // a folder named .pdf is no PDF
  EXPECT_FALSE(ExtensionPDF("/a/b.pdf.exe"));
}

// A name with either kind of slash, a leading dot or nothing in it is refused. RutaAdjunto then
// gives an empty path rather than a joined one, and ErrorAlAbrir gives a message.
TEST(Memoria, HostileRutaIsNeverAPath) {
  for (const char* r : {"", ".", "..", "../x.pdf", "a/b.pdf", "a\\b.pdf", "..pdf", "/etc/passwd"})
    EXPECT_FALSE(NombreSeguro(QString::fromLatin1(r))) << r;
  // The null character is joined in as a QChar because a C string in the list above would end at
  // it.
  EXPECT_FALSE(NombreSeguro(QStringLiteral("a") + QChar(0) + QStringLiteral(".pdf")));
  EXPECT_TRUE(NombreSeguro(QStringLiteral("Memoria.pdf")));
  EXPECT_TRUE(RutaAdjunto("/w", "../x.pdf").isEmpty());
  EXPECT_FALSE(ErrorAlAbrir("/w", "../x.pdf").isEmpty());
}

TEST(Memoria, AttachChecksTypeSizeAndContentAndCopiesUnderThePlainName) {
  QTemporaryDir tmp;
  // `w` is not created here, nor is its parent `Sol`: the first attachment has to make both
  // levels.
  const QString origen = tmp.filePath("elegits"), w = tmp.filePath("Sol/Prova");
  QDir().mkpath(origen);
  auto en = [&](const char* n) { return origen + u'/' + QString::fromUtf8(n); };

  EscribirPDF(en("Memòria projecte.pdf"));
  EscribirPDF(en("limit.pdf"), kTamanoMaximo);
  EscribirPDF(en("gran.pdf"), kTamanoMaximo + 1);
  // This text begins like a PDF, so its refusal can come from the extension alone.
  test::WriteFile(en("notes.txt"), "%PDF-1.4 but a text");
  // The copy's result is not checked here; if it failed, the count of seven files in the source
  // folder below would show it.
  QFile::copy("/bin/true", en("programa.pdf"));
  test::WriteFile(en("fals.pdf"), "%PDF-1.4\nnothing else\n");
  test::WriteFile(en("buit.pdf"), "");

  // Good: copied (the work folder made on the way), byte for byte, nothing left beside it.
  TResultadoAdjunto r = Adjuntar(en("Memòria projecte.pdf"), w);
  EXPECT_EQ(r.mensaje, QString());
  EXPECT_EQ(r.nombre, QStringLiteral("Memoriaprojecte.pdf"));
  EXPECT_EQ(test::ReadFile(w + "/Memoriaprojecte.pdf"), test::ReadFile(en("Memòria projecte.pdf")));
  // Hidden files are counted too, so a temporary file left under a dotted name would also be
  // noticed.
  EXPECT_EQ(QDir(w).entryList(QDir::Files | QDir::Hidden).size(), 1);
  EXPECT_EQ(QDir(origen).entryList(QDir::Files | QDir::Hidden).size(), 7);
  // Once there, the same name is refused and the file left alone.
  EXPECT_EQ(Adjuntar(en("Memòria projecte.pdf"), w).mensaje, kJaExisteix);

  const struct {
    const char* fichero;
    QString mensaje;
  } casos[] = {
      {"limit.pdf", QString()},     // 15728640 bytes
      {"gran.pdf", kMassaGran},     // one byte more
      {"notes.txt", kNoPDF},
      {"programa.pdf", kNoValid},   // an executable renamed
      {"fals.pdf", kNoValid},       // the header alone
      {"buit.pdf", kNoValid},
      {"no-hi-es.pdf", kIlegible},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fichero);
    EXPECT_EQ(Adjuntar(en(c.fichero), w).mensaje, c.mensaje);
  }
  // Of the seven cases just limit.pdf was accepted, so a refused file must leave no partial copy.
  // After sorting, the capital M comes before the small l.
  QStringList dins = QDir(w).entryList(QDir::Files | QDir::Hidden);
  dins.sort();
  EXPECT_EQ(dins, (QStringList{"Memoriaprojecte.pdf", "limit.pdf"}));
  EXPECT_EQ(TamanoFichero(en("gran.pdf")), kTamanoMaximo + 1);
  EXPECT_EQ(TamanoFichero(en("no-hi-es.pdf")), -1);
  EXPECT_EQ(TamanoFichero(origen), -1);  // a folder is no file
}

// `w` is a link to the folder `altre`. The attachment must fail and the target stay empty, so
// nothing is written through the link.
TEST(Memoria, AWorkFolderThatIsALinkIsRefused) {
  QTemporaryDir tmp;
  EscribirPDF(tmp.filePath("m.pdf"));
  QDir().mkdir(tmp.filePath("altre"));
  QFile::link(tmp.filePath("altre"), tmp.filePath("w"));
  EXPECT_EQ(Adjuntar(tmp.filePath("m.pdf"), tmp.filePath("w")).mensaje, kNoAfegit);
  EXPECT_TRUE(QDir(tmp.filePath("altre")).isEmpty());
}

// ----- Through the form

class MemoriaFormulario : public Formulario {
 protected:
  // The selector and the opener are set outside any form, and the lambdas given to them hold
  // references to a test's local variables. Empty functions replace them so that no later test
  // calls into variables that are gone.
  void TearDown() override {
    EstablecerSelectorFicheros({});
    EstablecerAbridorDirecciones({});
  }
  // The name must be that of a button on the form, since the result of the cast is used directly.
  // A click runs the whole action, dialogs included, before it returns.
  void Pulsar(TFZEK& f, const char* boton) {
    qobject_cast<QAbstractButton*>(f.Componente(QString::fromLatin1(boton)))->click();
  }
  // Messages accumulate over the test, so after a click that shows nothing this still returns the
  // one before.
  QString UltimoMensaje() { return guion_.Mensajes().isEmpty() ? QString() : guion_.Mensajes().last().texto; }
};

TEST_F(MemoriaFormulario, AttachOpenAndRemove) {
  QTemporaryDir tmp;
  const QString elegido = tmp.filePath("Memòria projecte.pdf");
  EscribirPDF(elegido);
  // A stray file is there from the start so that the pruning after an attachment can be seen.
  Escribir(Carpeta() + "sobra.txt");
  // The selector reads this variable by reference at each click, so the test changes the choice
  // between clicks; empty stands for Cancel.
  QString triat = elegido;
  EstablecerSelectorFicheros([&](QWidget*, const TPeticionFicheros&) {
    return triat.isEmpty() ? QStringList() : QStringList{triat};
  });
  QList<QUrl> obertes;
  EstablecerAbridorDirecciones([&](const QUrl& u) {
    obertes << u;
    return true;
  });
  auto f = Abrir();
  auto* ruta = f->Edit(QStringLiteral("ruta"));

  // Nothing attached yet.
  Pulsar(*f, "bt_visor");
  EXPECT_EQ(UltimoMensaje(), kNoExisteixVisor);
  Pulsar(*f, "BitBtn3");
  EXPECT_EQ(UltimoMensaje(), kNoEsTroba);

  // Cancel changes nothing; a choice is attached, saved, and the folder pruned.
  triat.clear();
  Pulsar(*f, "bt_ruta");
  EXPECT_TRUE(ruta->text().isEmpty());
  triat = elegido;
  Pulsar(*f, "bt_ruta");
  EXPECT_EQ(UltimoMensaje(), kAdjuntat);
  EXPECT_EQ(ruta->text(), QStringLiteral("Memoriaprojecte.pdf"));
  EXPECT_EQ(QDir(Carpeta()).entryList(QDir::Files), QStringList{"Memoriaprojecte.pdf"});
  // The test never saves by itself here: the name is in the saved file because attaching stored
  // it.
  EXPECT_EQ(f->CampoGuardado(QStringLiteral("ruta")), QStringLiteral("Memoriaprojecte.pdf"));

  Pulsar(*f, "bt_visor");
  ASSERT_EQ(obertes.size(), 1);
  EXPECT_EQ(obertes[0], QUrl::fromLocalFile(Carpeta() + "Memoriaprojecte.pdf"));

  // A refused file leaves the attachment as it was.
  triat = tmp.filePath("programa.pdf");
  QFile::copy("/bin/true", triat);
  Pulsar(*f, "bt_ruta");
  EXPECT_EQ(UltimoMensaje(), kNoValid);
  EXPECT_EQ(ruta->text(), QStringLiteral("Memoriaprojecte.pdf"));

  // Remove: No keeps it, Yes removes it from the field, the file and the folder.
  guion_.Responder(QMessageBox::No);
  // The answer is queued before the click because the question is asked, and must be answered,
  // while click() is still running.
  Pulsar(*f, "BitBtn3");
  EXPECT_TRUE(QFile::exists(Carpeta() + "Memoriaprojecte.pdf"));
  guion_.Responder(QMessageBox::Yes);
  Pulsar(*f, "BitBtn3");
  EXPECT_EQ(UltimoMensaje(), kEsborrat);
  EXPECT_TRUE(ruta->text().isEmpty());
  EXPECT_FALSE(QFile::exists(Carpeta() + "Memoriaprojecte.pdf"));
  EXPECT_TRUE(f->CampoGuardado(QStringLiteral("ruta")).isEmpty());
}

TEST_F(MemoriaFormulario, AHostileRutaFromTheFileIsNeverOpenedNorRemoved) {
  const QString fuera = programa_.file("Sol·licituds/Prova.kst");
  {
    // The name is typed straight into the field, past the checks of attaching, and saved. The
    // block ends the first form before the next one reads the file.
    auto f = Abrir();
    f->Edit(QStringLiteral("ruta"))->setText(QStringLiteral("../Prova.kst"));
    f->GuardarSolicitud();
  }
  // The file must exist at this point, otherwise the last check would say nothing about whether
  // the button removed it.
  ASSERT_TRUE(QFile::exists(fuera));
  int obertes = 0;
  EstablecerAbridorDirecciones([&](const QUrl&) { return ++obertes, true; });
  auto f = Abrir();
  Pulsar(*f, "bt_visor");
  EXPECT_EQ(UltimoMensaje(), kNoExisteixVisor);
  Pulsar(*f, "BitBtn3");
  EXPECT_EQ(UltimoMensaje(), kNoEsTroba);
  EXPECT_EQ(obertes, 0);
  EXPECT_TRUE(QFile::exists(fuera));
}

TEST_F(MemoriaFormulario, OpeningShowsAMissingMemoryAsAnErrorRow) {
  // The error window is made before the form and never handed to it, yet opening the form fills
  // its rows.
  TFErrores errores(nullptr);
  {
    auto f = Abrir();
    f->Edit(QStringLiteral("ruta"))->setText(QStringLiteral("Memoria.pdf"));
    f->GuardarSolicitud();
  }
  {
    auto f = Abrir();  // the file is gone: one row, the application opens all the same
    ASSERT_TRUE(errores.TieneErrores());
    EXPECT_EQ(errores.Celda(0, TFErrores::kColTexto).contains(
                  QStringLiteral("El arxiu Memoria.pdf no es troba al directori de treball.")),
              true)
        << errores.Celda(0, 0).toStdString();
    EXPECT_EQ(f->NombreDocumento(), QStringLiteral("Prova"));
  }
  // `errores` is still the same window, so with the file in place the row of the earlier opening
  // must be gone as well.
  Escribir(Carpeta() + "Memoria.pdf");
  auto f = Abrir();
  EXPECT_FALSE(errores.TieneErrores());
}

// Closing with "Yes" saves first: the memory named by the `ruta` just saved stays.
TEST_F(MemoriaFormulario, CloseWithYesKeepsTheMemoryJustSaved) {
  {
    auto f = Abrir();
    f->Edit(QStringLiteral("ruta"))->setText(QStringLiteral("A.pdf"));
    f->GuardarSolicitud();
  }
  // Both files exist: A.pdf is the saved name and B.pdf will be the one in the field, not yet
  // saved. Pruning by the old name would delete B.pdf, so closing has to save before it prunes.
  Escribir(Carpeta() + "A.pdf");
  Escribir(Carpeta() + "B.pdf");
  auto f = Abrir();
  f->Edit(QStringLiteral("ruta"))->setText(QStringLiteral("B.pdf"));
  guion_.Responder(QMessageBox::Yes);
  EXPECT_TRUE(f->FormClose());
  EXPECT_EQ(QDir(Carpeta()).entryList(QDir::Files), QStringList{"B.pdf"});
}

}  // namespace
