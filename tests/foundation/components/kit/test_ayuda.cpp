/*
 * Checks the help window and the lookup behind it, against real files in a temporary program
 * folder. A help name is first mapped to an HTML file in the Ajuda folder whatever its letter
 * case; CargarAyuda then sizes the window and shows that file's text. The remaining tests cover a
 * missing file and the ways to close the window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include "foundation/UCodepage.h"
#include "foundation/components/kit/UAyuda00.h"
#include "support/TestSupport.h"

using namespace vorda;

namespace {

// Writes the files anew for each test. Ajuda7.html and ajuda7.html differ only in case, so the
// fixture needs a file system that tells them apart. ajuda11.html is stored in Windows-1252, the
// others as UTF-8 or plain ASCII.
class Ayuda : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(carpeta.file("Ajuda/ajuda42.html"),
                    QStringLiteral("<h1>Personal propi</h1><p>Indiqui les hores de la "
                                   "sol·licitud.</p>")
                        .toUtf8());
    test::WriteFile(carpeta.file("Ajuda/AJUDA_SENSECODI.HTML"), "<p>Sense codi</p>");
    test::WriteFile(carpeta.file("Ajuda/Ayuda.htm"), "<p>Web</p>");
    test::WriteFile(carpeta.file("Ajuda/Ajuda7.html"), "<p>Set gran</p>");
    test::WriteFile(carpeta.file("Ajuda/ajuda7.html"), "<p>set petit</p>");
    test::WriteFile(carpeta.file("Ajuda/ajuda11.html"),
                    win1252::encode(QStringLiteral("<p>Raó social de l'empresa</p>")));
    test::WriteFile(carpeta.file("secret.html"), "<p>fora</p>");
  }
  test::ProgramFolder carpeta;
};

TEST_F(Ayuda, NamesMapToTheHtmlFileWhateverTheirCase) {
  const QString a = carpeta.path() + "Ajuda/";
  EXPECT_EQ(CarpetaAyuda(), a);
  // An empty ruta means that no help exists. secret.html really is there, one level above Ajuda,
  // so the empty result for its names shows that names with a path are refused, not just not
  // found.
  struct Caso {
    const char* nombre;
    QString ruta;
  } casos[] = {
      {"Ajuda42.rvf", a + "ajuda42.html"},
      {"AJUDA42.RVF", a + "ajuda42.html"},
      {"ajuda42", a + "ajuda42.html"},
      {"ajuda42.html", a + "ajuda42.html"},
      {"ajuda_sensecodi.rvf", a + "AJUDA_SENSECODI.HTML"},
      {"Ayuda.htm", a + "Ayuda.htm"},
      {"ajuda7.rvf", a + "ajuda7.html"},  // the exact spelling first
      {"Ajuda7.rvf", a + "Ajuda7.html"},
      {"ajuda99.rvf", ""},
      {"", ""},
      {"../secret.rvf", ""},
      {"..", ""},
      {"Ajuda/ajuda42.rvf", ""},
      {"..\\secret.rvf", ""},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(RutaAyuda(c.nombre), c.ruta) << c.nombre;
    EXPECT_EQ(ExisteAyuda(c.nombre), !c.ruta.isEmpty()) << c.nombre;
  }
}

TEST_F(Ayuda, LoadsTheTextAtTheSizeAskedAndCentresTheButtons) {
  TFAyuda00 w;
  EXPECT_EQ(w.windowTitle(), "Ajuda");
  EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.Memo->isReadOnly());
  // Height comes before width here, the reverse of QSize: 250, 300 gives a window 300 wide and 250
  // high.
  w.CargarAyuda(250, 300, "Ajuda42.rvf");
  EXPECT_EQ(w.size(), QSize(300, 250));
  EXPECT_TRUE(w.Memo->toPlainText().contains(QStringLiteral("Indiqui les hores de la sol·licitud.")));
  EXPECT_TRUE(w.Memo->toPlainText().contains("Personal propi"));
  EXPECT_EQ(w.Panel1->height(), 45);
  // The toolbar starts 34 pixels left of the middle: in a Panel2 300 wide, at 150 - 34 = 116.
  EXPECT_EQ(w.ActionToolBar1->x(), w.Panel2->width() / 2 - 34);

  // A text in the old code page reads too.
  w.CargarAyuda(205, 328, "ajuda11.rvf");
  EXPECT_TRUE(w.Memo->toPlainText().contains(QStringLiteral("Raó social de l'empresa")));
  EXPECT_EQ(w.ActionToolBar1->x(), w.Panel2->width() / 2 - 34);
}

TEST_F(Ayuda, MissingFileLeavesTheViewEmpty) {
  TFAyuda00 w;
  // Loads a real text first, so that an empty view afterwards proves the old text was cleared. The
  // new size applies even though the file is missing.
  w.CargarAyuda(250, 300, "Ajuda42.rvf");
  w.CargarAyuda(200, 350, "ajuda90.rvf");
  EXPECT_TRUE(w.Memo->toPlainText().isEmpty());
  EXPECT_EQ(w.size(), QSize(350, 200));
}

TEST_F(Ayuda, EnterEscapeOrSpaceInTheTextCloseOtherKeysDoNot) {
  // Each key gets its own window, since the previous one is closed by then. A letter and an arrow
  // go first and must leave it open.
  for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
    TFAyuda00 w;
    w.CargarAyuda(250, 300, "ajuda42.rvf");
    w.show();
    QTest::keyClick(w.Memo, Qt::Key_A);
    QTest::keyClick(w.Memo, Qt::Key_Down);
    ASSERT_TRUE(w.isVisible());
    QTest::keyClick(w.Memo, tecla);
    EXPECT_FALSE(w.isVisible()) << tecla;
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  TFAyuda00 w;
  w.show();
  w.Action1->setText("&Accepta");
  w.Action1->trigger();
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
