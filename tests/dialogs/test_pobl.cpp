// The postal-code lookup with 0, 1 and several matches, and its municipality picker.
#include <gtest/gtest.h>

#include <QTest>

#include "Fixtures.h"
#include "dialogs/UListas.h"
#include "dialogs/Upobl.h"
#include "foundation/components/PBEdit.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "support/TestSupport.h"

using namespace vorda;
using vorda::test::Lista;

namespace {

class CodigoPostal : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EscribirLista(pf.path(), "cp.bd",
                        Lista({"CP\tMunicipi\tComarca", "8001\tBarcelona\tBarcelonès",
                               "17469\tAlbons\tBaix Empordà", "17469\tBellcaire d'Empordà\tBaix Empordà",
                               "17469\tl'Escala\tAlt Empordà", "25001\tLleida\tSegrià",
                               "43999\tÚltima\tEnlloc"},
                              false));
    TFpobl* p = TFpobl::Instancia();
    p->municipio.clear();
    p->comarca.clear();
  }
  test::ProgramFolder pf;
};

}  // namespace

TEST(CodigosPostales, LinesBetweenHeaderAndLastAndPadding) {
  const auto l = LeerCodigosPostales(Lista({"CP\tM\tC", "8001\tBarcelona\tBarcelonès", "x\ty\tz\tw", "sense", "00000\tfi\tfi"}));
  ASSERT_EQ(l.size(), 3);
  EXPECT_EQ(l[0].codigo, "8001");
  EXPECT_EQ(l[1].comarca, "z\tw");  // all after the second TAB
  EXPECT_EQ(l[2].comarca, "sense");
  EXPECT_EQ(CodigoPostalRelleno("8001"), "08001");
  EXPECT_EQ(CodigoPostalRelleno("08001"), "08001");
}

TEST_F(CodigoPostal, NoMatchLeavesTheOutputsAndTheCallerSaysSo) {
  GuionDialogos guion;
  QString m = "vell", c = "vella";
  BuscarCodigoPostal("08999", m, c);
  EXPECT_EQ(NumCoincidencias, 0);
  EXPECT_EQ(m, "vell");
  EXPECT_EQ(c, "vella");
  // Only on the last line of the file: not an entry.
  BuscarCodigoPostal("43999", m, c);
  EXPECT_EQ(NumCoincidencias, 0);
  EXPECT_EQ(m, "vell");

  EXPECT_EQ(ComprobarCodigoPostal(nullptr, "08999", m, c), ResultadoCodigoPostal::NoHallado);
  EXPECT_TRUE(m.isEmpty());
  EXPECT_TRUE(c.isEmpty());
  ASSERT_EQ(guion.Mensajes().size(), 1);
  EXPECT_EQ(guion.Mensajes()[0].texto, QString::fromUtf8("No s'ha trobat cap codi amb aquesta numeració"));
  EXPECT_TRUE(guion.Dialogos().isEmpty());
  m = "x";
  EXPECT_EQ(ComprobarCodigoPostal(nullptr, "0800", m, c), ResultadoCodigoPostal::NoBuscado);
  EXPECT_EQ(m, "x");
  EXPECT_EQ(test::Ficheros(pf.file("Llistats")), QStringList({"cp.bd"}));
}

TEST_F(CodigoPostal, OneMatchFillsBothWithoutThePicker) {
  GuionDialogos guion;
  QString m, c;
  BuscarCodigoPostal("08001", m, c);  // written without its leading zero in the file
  EXPECT_EQ(NumCoincidencias, 1);
  EXPECT_EQ(m, "Barcelona");
  EXPECT_EQ(c, QString::fromUtf8("Barcelonès"));
  EXPECT_EQ(ComprobarCodigoPostal(nullptr, "25001", m, c), ResultadoCodigoPostal::Hallado);
  EXPECT_EQ(m, "Lleida");
  EXPECT_TRUE(guion.Dialogos().isEmpty());
  EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST_F(CodigoPostal, SeveralMatchesOpenThePickerAndCancelChangesNothing) {
  GuionDialogos guion;
  int filas = 0;
  QString cp0;
  guion.AlDialogo([&](QDialog& dlg) {
    auto& p = static_cast<TFpobl&>(dlg);
    filas = p.StringGrid1->RowCount() - 1;
    cp0 = p.StringGrid1->Cells(0, 1);
    test::PulsarAccion(p.cancelar);
  });
  QString m = "Girona", c = "Gironès";
  EXPECT_EQ(ComprobarCodigoPostal(nullptr, "17469", m, c), ResultadoCodigoPostal::Cancelado);
  EXPECT_EQ(NumCoincidencias, 3);
  EXPECT_EQ(filas, 3);
  EXPECT_EQ(cp0, "17469");
  EXPECT_EQ(m, "Girona");  // the caller's fields stay as they were
  EXPECT_EQ(c, QString::fromUtf8("Gironès"));
  EXPECT_TRUE(TFpobl::Instancia()->cancelado);
  EXPECT_TRUE(TFpobl::Instancia()->municipio.isEmpty());  // nothing accepted yet

  // Typing a text longer than a name but starting with it selects that row; Enter accepts.
  guion.AlDialogo([&](QDialog& dlg) {
    auto& p = static_cast<TFpobl&>(dlg);
    QTest::keyClicks(p.Edit1, "bellcaire d'emporda i mes");
    EXPECT_EQ(p.StringGrid1->Row(), 2);
    QTest::keyClick(p.Edit1, Qt::Key_Return);
  });
  EXPECT_EQ(ComprobarCodigoPostal(nullptr, "17469", m, c), ResultadoCodigoPostal::Elegido);
  EXPECT_EQ(m, QString::fromUtf8("Bellcaire d'Empordà"));
  EXPECT_EQ(c, QString::fromUtf8("Baix Empordà"));
  EXPECT_TRUE(TFpobl::Instancia()->Edit1->text().isEmpty());

  // A double click on a row accepts it; the picker keeps its results afterwards.
  guion.AlDialogo([&](QDialog& dlg) {
    auto& p = static_cast<TFpobl&>(dlg);
    test::ClicFila(p.StringGrid1, 3, true);
  });
  QString m2, c2;
  BuscarCodigoPostal("17469", m2, c2);
  EXPECT_TRUE(m2.isEmpty());  // the lookup itself sets nothing with several matches
  EXPECT_EQ(TFpobl::Instancia()->municipio, "l'Escala");
  guion.AlDialogo(QDialog::Rejected);
  BuscarCodigoPostal("17469", m2, c2);
  EXPECT_EQ(TFpobl::Instancia()->municipio, "l'Escala");
  EXPECT_TRUE(guion.Errores().isEmpty());
}

TEST_F(CodigoPostal, MissingListIsAnError) {
  QFile::remove(pf.file("Llistats/cp.bd"));
  // A plain copy left behind by another program is never taken instead.
  test::WriteFile(pf.file("Llistats/cp.~bd"), Lista({"CP\tM\tC", "08001\tVell\tVell", ""}));
  QString m = "a", c = "b";
  EXPECT_THROW(BuscarCodigoPostal("08001", m, c), ErrorListado);
  EXPECT_EQ(m, "a");
}

TEST(Fpobl, ComparesOverTheShorterText) {
  EXPECT_TRUE(TFpobl::comparar("Reus", "reus i més"));
  EXPECT_TRUE(TFpobl::comparar("Reus", "RE"));
  EXPECT_FALSE(TFpobl::comparar("Reus", "Rius"));
  EXPECT_FALSE(TFpobl::comparar(QString::fromUtf8("Àger"), QString::fromUtf8("àger")));  // a to z only
}
