/*
 * Checks the program's small dialogs and the search for a PDF viewer. The notices are shown
 * directly or run through GuionDialogos, whose queued handlers act on a modal dialog while it is
 * open, so they have to be queued before the call that opens it. The viewer search reads its keys
 * through TLectorRegistro, which Registro fills from a map in memory, so the cases do not depend
 * on the machine. The results compared are the path, the version, the dialog's texts and the
 * outcome returned.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>

#include "Ayudas.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/UDialogos.h"
#include "shell/UAcrobat.h"
#include "shell/UFJava.h"
#include "shell/UFsensecodi.h"
#include "shell/UQuant.h"
#include "shell/USalir.h"
#include "shell/Uimprimir.h"

using namespace vorda;
using namespace vorda::test;

namespace {

// A registry of keys and values for the viewer search.
struct Registro {
  QMap<QString, QMap<QString, QString>> claves;  // key -> value name -> data
  // The three functions keep a pointer to this Registro, which must outlive the reader. A
  // temporary passed as Registro{}.Lector() lasts until the end of the full call, which is enough
  // here.
  TLectorRegistro Lector() const {
    TLectorRegistro r;
    // A key exists also as the parent of another.
    r.existe = [this](const QString& c) {
      // The added backslash makes the match stop at a whole key name: "...\Adobe\Acrobat" is the
      // parent of "...\Adobe\Acrobat\7.0" but not of "...\Adobe\Acrobat Reader".
      for (const QString& k : claves.keys())
        if (k == c || k.startsWith(c + "\\")) return true;
      return false;
    };
    r.leer = [this](const QString& c, const QString& n) -> QVariant {
      // A missing key or value gives an invalid QVariant, distinct from a value that exists and
      // holds an empty string. Indexing adds no entries, as the map is const here.
      if (!claves.contains(c) || !claves[c].contains(n)) return {};
      return claves[c][n];
    };
    r.subclaves = [this](const QString& c) -> std::optional<QStringList> {
      QStringList s;
      // Direct children only: under the reader key, "\10.0" yields "10.0", while
      // "\10.0\Installer\" leaves "10.0\Installer\", which still holds a backslash and is skipped.
      // A version is therefore listed only if it has an entry of its own.
      for (const QString& k : claves.keys())
        if (k.startsWith(c + "\\") && !k.mid(c.size() + 1).contains('\\')) s << k.mid(c.size() + 1);
      // Having no children is reported as no list at all, not as an empty one.
      if (s.isEmpty()) return std::nullopt;
      return s;
    };
    return r;
  }
};

const QString kAppPaths = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe";
const QString kReader = "\\SOFTWARE\\Adobe\\Acrobat Reader";

}  // namespace

TEST(Avisos, NoticesLayOutTheirParagraphsEachTimeTheyShowAndCloseOnEnter) {
  struct Caso {
    std::function<TAvisoTexto*()> crear;
    QString titulo;
    QStringList parrafos;
    QSize tamano;
  };
  QStringList imprimir;
  // An empty paragraph goes before each text, so the 10 entries checked at the end of the test
  // mean five texts.
  for (const QString& p : TFimprimir::Textos()) imprimir << QString() << p;
  const QList<Caso> casos = {
      {[] { return new TFimprimir; }, "Informació Important", imprimir, {492, 366}},
      {[] { return new TFSalir; }, "Sobre la privacitat de les seves dades", {QString(), TFSalir::Texto()}, {400, 264}},
      {[] { return new TFQuant; }, "Quant a l'aplicació...", {TFQuant::Texto()}, {389, 340}},
  };
  for (const Caso& c : casos) {
    std::unique_ptr<TAvisoTexto> d(c.crear());
    EXPECT_EQ(d->windowTitle(), c.titulo);
    EXPECT_EQ(d->size(), c.tamano);
    EXPECT_EQ(d->Action1->text(), "&Accepta");
    for (int vez = 0; vez < 2; ++vez) {  // shown twice: laid out afresh, not appended
      d->show();
      EXPECT_EQ(d->ParrafosMostrados(), c.parrafos) << c.titulo.toStdString();
      // The key goes to the text area, which holds the notice, so Enter must close the dialog from
      // there too.
      QTest::keyClick(d->Memo, Qt::Key_Return);
      EXPECT_FALSE(d->isVisible());
      EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    d->show();
    // The third showing is closed by the action, the other way out.
    d->Action1->trigger();
    EXPECT_FALSE(d->isVisible());
  }
  EXPECT_EQ(imprimir.size(), 10);
  EXPECT_TRUE(TFSalir::Texto().contains("“protecció de dades”"));
}

TEST(Avisos, ThePrintingNoticeIsRedJustifiedWithMargins) {
  TFimprimir d;
  d.show();
  // The first block is the empty spacing paragraph; the first text is in the block after it.
  const QTextBlock b = d.Memo->document()->begin().next();
  EXPECT_EQ(b.text(), TFimprimir::Textos().at(0));
  EXPECT_EQ(b.blockFormat().alignment(), Qt::AlignJustify);
  EXPECT_EQ(b.blockFormat().leftMargin(), 5);
  EXPECT_EQ(b.blockFormat().rightMargin(), 5);
  EXPECT_EQ(b.begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
  d.hide();
}

TEST(Avisos, TheProgramsOwnInstancesAreShownWhenTheyExist) {
  GuionDialogos guion;
  TFSalir salir;
  TFimprimir imprimir;
  QList<QDialog*> vistos;
  // One handler for each of the two notices below, used in the order they open.
  guion.AlDialogo([&](QDialog& d) { vistos << &d; d.accept(); });
  guion.AlDialogo([&](QDialog& d) { vistos << &d; d.accept(); });
  FSalir = &salir;
  Fimprimir = &imprimir;
  MostrarAvisoPrivacidad(nullptr);
  MostrarAvisoImprimir(nullptr);
  // Cleared while both dialogs still exist, so the globals do not outlive them and the next call
  // has to make its own window.
  FSalir = nullptr;
  Fimprimir = nullptr;
  // Compares addresses, not titles: the registered objects themselves were shown, in the order of
  // the calls.
  EXPECT_EQ(vistos, QList<QDialog*>({&salir, &imprimir}));
  // Without them, a window of the moment.
  guion.AlDialogo(QDialog::Accepted);
  MostrarAvisoImprimir(nullptr);
  EXPECT_EQ(guion.Dialogos().last(), "Informació Important");
}

TEST(Avisos, TheNoCodeNoticeGoesOnOnlyOnAccept) {
  GuionDialogos guion;
  for (const auto& [boton, esperado] :
       QList<QPair<QString, int>>{{"Btaceptar", QDialog::Accepted}, {"BtCancelar", QDialog::Rejected}}) {
    TFsensecodi d;
    QString texto;
    // b is an init-capture, because C++17 lambdas cannot capture a structured binding directly.
    guion.AlDialogo([&, b = boton](QDialog& x) {
      auto& s = dynamic_cast<TFsensecodi&>(x);
      texto = s.mensaje->toPlainText();
      EXPECT_TRUE(s.mensaje->isReadOnly());
      // The buttons are found by object name, so the names in the list above must match those set
      // in the dialog.
      QTest::mouseClick(s.findChild<QPushButton*>(b), Qt::LeftButton);
    });
    EXPECT_EQ(EjecutarModal(d), esperado);
    EXPECT_EQ(d.windowTitle(), "Informació");
    EXPECT_EQ(d.Btaceptar->text(), "Acceptar");
    EXPECT_EQ(d.BtCancelar->text(), "Cancel·lar");
    // Joined without a separator because the pieces carry their own spaces, as the first one does
    // with its trailing "d'aquesta ".
    EXPECT_EQ(texto, TFsensecodi::Lineas().join(""));
  }
  EXPECT_TRUE(TFsensecodi::Lineas().at(0).endsWith("d'aquesta "));
  EXPECT_TRUE(guion.Errores().isEmpty());
}

TEST(Acrobat, SearchByTheRegistryKeys) {
  struct Caso {
    const char* nombre;
    Registro registro;
    QString ruta;
    QString version;
  };
  const QString instalador = "\\Installer\\";
  QList<Caso> casos;
  {
    Registro r;
    r.claves[kAppPaths]["Path"] = "C:\\Reader\\";
    // With a folder alone, the executable's name is added to it; "0.0" is the version when the
    // keys give none.
    casos.append({"App Paths with a folder only", r, "C:\\Reader\\AcroRd32.exe", "0.0"});
  }
  {
    Registro r;
    // The empty name is the key's default value. It holds a full path and wins over the folder in
    // "Path".
    r.claves[kAppPaths][""] = "/usr/bin/evince";
    r.claves[kAppPaths]["Path"] = "/usr/bin/";
    casos.append({"the desktop's viewer", r, "/usr/bin/evince", "0.0"});
  }
  {
    Registro r;
    // Indexing alone creates the key with no values. The versions must be compared as numbers,
    // since as text "10.0" sorts before "5.0" and "6.0".
    for (const char* v : {"5.0", "6.0", "10.0"}) r.claves[kReader + "\\" + v];
    // The key name ends in a backslash, and the lookup matches it exactly. The path found is this
    // folder followed by "Reader\AcroRd32.exe".
    r.claves[kReader + "\\10.0" + instalador]["Path"] = "C:\\AR10\\";
    casos.append({"greatest reader version", r, "C:\\AR10\\Reader\\AcroRd32.exe", "10.0"});
  }
  {
    Registro r;
    r.claves["\\SOFTWARE\\Adobe\\Acrobat"];
    r.claves["\\SOFTWARE\\Adobe\\Acrobat\\7.0"];
    r.claves["\\SOFTWARE\\Adobe\\Adobe Acrobat"];
    r.claves["\\SOFTWARE\\Adobe\\Adobe Acrobat\\7.0\\InstallPath\\"][""] = "C:\\Acrobat7";
    // For the full product the expected path is the bare word "acrobat", not the folder stored
    // under InstallPath.
    casos.append({"full product", r, "acrobat", "7.0"});
  }
  casos.append({"nothing", Registro{}, "", "0.0"});
  for (const Caso& c : casos) {
    // ruta starts with a leftover value so that the "nothing" case shows the search empties it.
    QString version, ruta = "anterior";
    TFAcrobat::BuscarAcrobat(version, ruta, c.registro.Lector());
    EXPECT_EQ(ruta, c.ruta) << c.nombre;
    EXPECT_EQ(version, c.version) << c.nombre;
  }
}

TEST(Acrobat, NoticeOnlyWhenMissingOrOld) {
  GuionDialogos guion;
  {
    Registro r;
    for (const char* v : {"5.0", "6.0", "10.0"}) r.claves[kReader + "\\" + v];
    r.claves[kReader + "\\10.0\\Installer\\"]["Path"] = "C:\\AR10\\";
    QString ruta, version;
    EXPECT_EQ(TFAcrobat::ComprobarAcrobat(ruta, version, r.Lector()), TFAcrobat::kSinDialogo);
    // Version 10.0 is recent enough: the call returns at once and no dialog is recorded.
    EXPECT_TRUE(guion.Dialogos().isEmpty());
  }
  {
    Registro r;
    r.claves[kReader + "\\6.0"];
    r.claves[kReader + "\\6.0\\Installer\\"]["Path"] = "C:\\AR6\\";
    QStringList parrafos;
    guion.AlDialogo([&](QDialog& d) {
      auto& a = dynamic_cast<TFAcrobat&>(d);
      // Copied out while the dialog is open, since it belongs to the call and is not available to
      // the checks afterwards.
      parrafos = a.Parrafos();
      QTest::mouseClick(a.BitBtn1, Qt::LeftButton);
    });
    QString ruta, version;
    EXPECT_EQ(TFAcrobat::ComprobarAcrobat(ruta, version, r.Lector()), TFAcrobat::kSeguir);
    EXPECT_EQ(version, "6.0");
    // Stops the test here if the count differs, because the next checks index into the list.
    ASSERT_EQ(parrafos.size(), 6);
    EXPECT_EQ(parrafos[1],
              "Vostè disposa de la versió 6.0 de l'Adobe Acrobat Reader ©, Seria recomanable que "
              "l'actualitzés a l'última versió de l'Adobe Acrobat Reader ©, doncs pot ser que "
              "apareguin camps en blanc en el PDF. Cal prémer el botó \"Actualitzar Acrobat\" que "
              "trobaran a l'aplicació");
    EXPECT_EQ(parrafos[3], "Premi \"Seguir\" per a imprimir el formulari.");
  }
  {
    // Nothing: the "no disposa" notice; Seguir gives 1 with an empty path.
    QStringList parrafos;
    QString titulo;
    guion.AlDialogo([&](QDialog& d) {
      auto& a = dynamic_cast<TFAcrobat&>(d);
      parrafos = a.Parrafos();
      titulo = a.windowTitle();
      QTest::mouseClick(a.BitBtn1, Qt::LeftButton);
    });
    QString ruta = "x", version;
    EXPECT_EQ(TFAcrobat::ComprobarAcrobat(ruta, version, Registro{}.Lector()), TFAcrobat::kSeguir);
    EXPECT_EQ(ruta, "");
    EXPECT_EQ(titulo, "Avís: Acrobat ");
    EXPECT_EQ(parrafos,
              QStringList({"",
                           "Vostè no disposa de l'Adobe Acrobat Reader ©, que és necessari per poder "
                           "visualitzar aquests formularis;sense aquest producte l'aplicació no pot "
                           "generar els formularis. Cal prémer el botó \"Actualitzar Acrobat\" que "
                           "trobaran a l'aplicació",
                           "", "Premi \"Seguir\" per a tornar al formulari.",
                           "Premi \"Actualitzar Acrobat\", per actualitzar-se a l'última versió.", ""}));
  }
  EXPECT_TRUE(guion.Errores().isEmpty()) << guion.Errores().join('|').toStdString();
}

TEST(Acrobat, UpdateOpensThePrintSettingsAndAborts) {
  Programa programa(false, true);
  GuionDialogos guion;
  QString segundo;
  // Pressing the update button leads to a second dialog, the settings window, so two handlers are
  // queued in that order.
  guion.AlDialogo([&](QDialog& d) { QTest::mouseClick(dynamic_cast<TFAcrobat&>(d).BitBtn2, Qt::LeftButton); });
  guion.AlDialogo([&](QDialog& d) {
    segundo = d.windowTitle();
    EXPECT_TRUE(dynamic_cast<TFJava*>(&d) != nullptr);
  });
  QString ruta, version;
  EXPECT_EQ(TFAcrobat::ComprobarAcrobat(ruta, version, Registro{}.Lector()), TFAcrobat::kActualizar);
  EXPECT_EQ(segundo, "Configuració");
  // With no handler left over, both dialogs did open.
  EXPECT_EQ(guion.DialogosPendientes(), 0);
}
