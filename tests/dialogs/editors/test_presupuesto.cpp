// The budget and list editors: what each writes into which column (key column included),
// their required-field order, keys and pick buttons, add and edit mode.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <functional>

#include "FormularioPrueba.h"
#include "dialogs/UFGridAltres.h"
#include "dialogs/UFGridColaboracion.h"
#include "dialogs/UFGridDifAud.h"
#include "dialogs/UFGridEntidad.h"
#include "dialogs/UFGridLliurables.h"
#include "dialogs/UFGridMembres.h"
#include "dialogs/UFGridPlantes.h"
#include "dialogs/UFGridmaterial.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/UDialogos.h"

using namespace vorda;
using namespace vorda::test;

namespace {

// Drives eight row editors from one table of cases. A case says how to create its editor, which
// grid it writes to, what goes into its fields and which row must come out. The fixture opens the
// editor on that grid, Poner fills fields by name, and the tests compare the grid cells and the
// messages recorded by the dialog script. The later tests leave the table and look at particular
// editors: key columns, keyboard, the activity picker and a number that is refused. The recorded
// messages pile up within a test, so a loop over the cases has to clear them before the next one.
struct Caso {
  const char* nombre;
  std::function<TFEditorFila*()> crear;
  const char* rejilla;
  // Decides how Rejilla finds the grid: true looks it up with form.M, false with form.G.
  bool marco;
  // Field name and value, in the order the required messages come; picks are set directly.
  QList<QPair<QString, QString>> campos;
  QStringList requeridos;  // names quoted by the required-field messages, in order
  QStringList fila;        // the row written, key column included
};

// Builds a factory, so that the table can be copied without creating a dialog. The editor has no
// parent, and Abrir takes ownership of it.
template <class T>
std::function<TFEditorFila*()> Crear() {
  return [] { return new T(nullptr); };
}

// The leading entries of campos must pair one to one with requeridos, because the first test fills
// field i after message i. Fields without a message go last, as universitat does. The row follows
// the grid's columns instead: in Plantes previsio is typed before costtotal, yet its 10,00 lands
// in column 3 and the 20,00 of costtotal in column 2. Values are typed raw and expected formatted,
// so 1234,5 comes back as 1.234,50 and 1-2-2020 as 01/02/2020.
QList<Caso> Casos() {
  return {
      {"Entidad", Crear<TFGridEntidad>(), "aep", false,
       {{"Persona", "acme"}, {"localitat", "Reus"}, {"dadesempresa", "Gran empresa"}, {"universitat", "UPC"}},
       {"Nom", "Localitat", "Tipus entitat"},
       {"ACME", "Reus", "Gran empresa", "UPC", "1"}},
      {"Colaboracion", Crear<TFGridColaboracion>(), "dcd3", true,
       {{"Actividad", "Assaig"}, {"Horas", "10"}, {"Importe", "1234,5"}, {"recerca", "R"}, {"nactivitat", "2"}},
       {"Descripció de la despesa", "Hores dedicades", "Import", "Recerca o desenv.", "Activitat"},
       {"", "Assaig", "R", "2", "10,00", "1.234,50", ""}},
      {"material", Crear<TFGridmaterial>(), "dmi", false,
       {{"despesa", "Torn"}, {"quantia", "2"}, {"import", "900"}, {"recerca", "D"}, {"nactivitat", "1"}},
       {"Descripció de la despesa", "Quantía", "Import", "Recerca o desenv.", "Activitat"},
       {"Torn", "", "D", "1", "2,00", "900,00", ""}},
      {"Altres", Crear<TFGridAltres>(), "dad2", true,
       {{"Descripcio", "Viatge"}, {"recerca", "R"}, {"nactivitat", "1"}, {"Importe", "50"}},
       {"Descripció de la despesa", "Recerca o desenv.", "Activitat", "Import"},
       {"Viatge", "R", "1", "50,00", ""}},
      {"Plantes", Crear<TFGridPlantes>(), "ppp", false,
       {{"Descripcio", "Pilot"}, {"previsio", "10"}, {"fecha", "1-2-2020"}, {"costtotal", "20"}},
       {"Descripció de la despesa", "Import", "Data prevista comercialització", "Import"},
       {"Pilot", "01/02/2020", "20,00", "10,00", ""}},
      {"Lliurables", Crear<TFGridLliurables>(), "lliu", false,
       {{"nomlliu", "Informe"}, {"fechaf", "01/03/2019"}},
       {"Descripció de la despesa", "Data prevista comercialització"},
       {"Informe", "01/03/2019", ""}},
      {"Membres", Crear<TFGridMembres>(), "maa", false,
       {{"nom", "Soci"}, {"provincia", "Occitania"}},
       {"Nom empresa/entitat", "Regió o país"},
       {"Soci", "Occitania", "", ""}},
      {"DifAud", Crear<TFGridDifAud>(), "ddv", true,
       {{"Descripcio", "Fira"}, {"Importe", "300"}},
       {"Descripció de la despesa", "Import"},
       {"Fira", "0", "300,00", ""}},
  };
}

class EditorPresupuesto : public PruebaEditores {
 protected:
  // Mode 0 adds a row and mode 1 edits the grid's current row, so an edit needs setRow before this
  // call. The caller owns the editor, which is destroyed at the end of its loop pass.
  std::unique_ptr<TFEditorFila> Abrir(const Caso& c, int modo) {
    std::unique_ptr<TFEditorFila> ed(c.crear());
    ed->formulario = &form;
    AbrirEditor(*ed, Rejilla(c), modo);
    return ed;
  }
  TStringAlignGrid* Rejilla(const Caso& c) const {
    return c.marco ? form.M(QString::fromUtf8(c.rejilla)) : form.G(QString::fromUtf8(c.rejilla));
  }
};

// A disabled field cannot be typed into, so its text is set directly. The ASSERT needs a function
// returning void and leaves only this helper; the calling test runs on with the failure recorded.
void Poner(TFEditorFila& ed, const QString& campo, const QString& valor) {
  TPBEditEx* e = ed.Edit(campo);
  ASSERT_NE(e, nullptr) << campo.toStdString();
  if (e->isEnabled()) Escribir(e, valor);
  else e->setText(valor);  // a pick: what its button would bring
}

TEST_F(EditorPresupuesto, RequiredFieldsInOrderThenTheRowInItsColumns) {
  for (const Caso& c : Casos()) {
    SCOPED_TRACE(c.nombre);
    // Without this, Textos() would still hold the messages of the previous case and the comparison
    // with esperados would fail.
    guion.LimpiarRegistro();
    auto ed = Abrir(c, 0);
    EXPECT_EQ(ed->Aceptar->text(), QStringLiteral("Afegir"));
    QStringList esperados;
    int i = 0;
    for (const QString& r : c.requeridos) {
      esperados << QStringLiteral("El camp \"") + r + QStringLiteral("\" no pot estar buit.");
      // With the first i fields filled, accepting must stop at field i. DifAud is refused twice,
      // first for Descripcio and then for Importe.
      ed->AceptarExecute();
      // Fill the field reported, which is the next one of the list.
      const auto& [campo, valor] = c.campos.at(i++);
      TPBEditEx* e = ed->Edit(campo);
      // A pick sends the focus to its button.
      QWidget* foco = e->CompoFoco() ? static_cast<QWidget*>(e->CompoFoco()) : e;
      EXPECT_TRUE(foco->hasFocus()) << campo.toStdString();
      Poner(*ed, campo, valor);
    }
    // Fills what no message asked for. In Entidad i is 3 here, so only universitat is left.
    for (; i < c.campos.size(); ++i) Poner(*ed, c.campos.at(i).first, c.campos.at(i).second);
    ed->AceptarExecute();
    // Comparing the whole list also proves that the accept which succeeded added no message.
    EXPECT_EQ(Textos(), esperados);
    TStringAlignGrid* g = Rejilla(c);
    EXPECT_EQ(Fila(g, 1, int(c.fila.size())), c.fila);
    EXPECT_TRUE(ed->isVisible());
    // Emptied for the next row; the next accept appends row 2.
    for (const auto& [campo, valor] : c.campos) EXPECT_TRUE(ed->Edit(campo)->text().isEmpty()) << campo.toStdString();
    for (const auto& [campo, valor] : c.campos) Poner(*ed, campo, valor);
    ed->AceptarExecute();
    // The header and two data rows.
    EXPECT_EQ(g->RowCount(), 3);
  }
}

TEST_F(EditorPresupuesto, EditOverwritesOnlyItsRowAndCloses) {
  for (const Caso& c : Casos()) {
    SCOPED_TRACE(c.nombre);
    TStringAlignGrid* g = Rejilla(c);
    const int n = int(c.fila.size());
    QStringList viejo;
    for (int k = 0; k < n; ++k) viejo << QStringLiteral("V%1").arg(k);
    QStringList conClave = viejo;
    while (conClave.size() <= g->ColCount()) conClave << QString();
    // The key goes one past the last counted column, after padding until that index exists. With
    // ColCount 4 and five values nothing is padded and V4 becomes 77.
    conClave[g->ColCount()] = QStringLiteral("77");
    // Three equal rows: the edit goes to the third, so a write to row 1 or 2 alone would make
    // those two differ.
    Rellenar(g, {conClave, conClave, conClave});
    g->setRow(3);
    auto ed = Abrir(c, 1);
    const auto& [campo, valor] = c.campos.at(0);
    // compare returns 0 on equality, so Colaboracion reads column 1, where its Actividad is kept;
    // the first field of the other editors is in column 0.
    EXPECT_EQ(ed->Edit(campo)->text(), viejo.at(0 == QString::fromUtf8(c.nombre).compare(u"Colaboracion") ? 1 : 0));
    ed->AceptarExecute();
    EXPECT_FALSE(ed->isVisible());
    EXPECT_EQ(Fila(g, 2, n), Fila(g, 1, n));
    EXPECT_EQ(g->RowCount(), 4);
  }
}

TEST_F(EditorPresupuesto, KeyColumnPerEditor) {
  // Entities get the next key over the numeric ones; an edit keeps it.
  TStringAlignGrid* aep = form.G(QStringLiteral("aep"));
  // The highest numeric key is 4, so the next is 5; the x is passed over.
  Rellenar(aep, {{"A", "a", "t", "", "1"}, {"B", "b", "t", "", "4"}, {"C", "c", "t", "", "x"}});
  TFGridEntidad ent;
  ent.AsignarGrid(aep);
  EXPECT_EQ(ent.SiguienteNumero(), QStringLiteral("5"));
  aep->setRow(2);
  ent.AsignarModo(1);
  Mostrar(&ent);
  ent.AceptarExecute();
  EXPECT_EQ(aep->Cells(4, 2), QStringLiteral("4"));
  TFGridEntidad buit;
  buit.AsignarGrid(form.G(QStringLiteral("ddg")));
  EXPECT_EQ(buit.SiguienteNumero(), QStringLiteral("1"));

  // Other expenses write their key column empty; investments leave it alone.
  TStringAlignGrid* dad = form.G(QStringLiteral("dad"));
  Rellenar(dad, {{"x", "R", "1", "5,00", "k9"}});
  dad->setRow(1);
  TFGridAltres alt;
  AbrirEditor(alt, dad, 1);
  alt.AceptarExecute();
  EXPECT_EQ(dad->Cells(4, 1), QString());
  TStringAlignGrid* dmi = form.G(QStringLiteral("dmi"));
  // The supplier in column 1 and the key in column 6 must both survive the edit.
  Rellenar(dmi, {{"x", "p", "R", "1", "1,00", "5,00", "k9"}});
  dmi->setRow(1);
  TFGridmaterial mat;
  AbrirEditor(mat, dmi, 1);
  EXPECT_EQ(mat.proveidor->text(), QStringLiteral("p"));
  mat.AceptarExecute();
  EXPECT_EQ(dmi->Cells(6, 1), QStringLiteral("k9"));
  EXPECT_EQ(dmi->Cells(1, 1), QStringLiteral("p"));
}

TEST_F(EditorPresupuesto, EnterAndEscapeFollowEachFieldsBehaviour) {
  TFGridEntidad ed;
  AbrirEditor(ed, form.G(QStringLiteral("aep")), 0);
  ed.Persona->setFocus();
  // Persona is empty and required, but Enter only moves on: the required check belongs to
  // accepting.
  QTest::keyClick(ed.Persona, Qt::Key_Return);
  EXPECT_TRUE(ed.localitat->hasFocus());
  EXPECT_TRUE(Textos().isEmpty());
  ed.universitat->setFocus();
  QTest::keyClick(ed.universitat, Qt::Key_Return);  // accepts: the first required field is empty
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("El camp \"Nom\" no pot estar buit.")});
  EXPECT_TRUE(ed.isVisible());
  // For a pick the focus sits on its button, so Escape has to work from there as well.
  QTest::keyClick(ed.dadesempresa->CompoFoco(), Qt::Key_Escape);
  EXPECT_FALSE(ed.isVisible());
}

TEST_F(EditorPresupuesto, OnlyOneMessageForSeveralEmptyFields) {
  TFGridAltres ed;
  AbrirEditor(ed, form.G(QStringLiteral("dad")), 0);
  // Four fields are empty, yet accepting stops at the first and puts the focus there.
  ed.AceptarExecute();
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("El camp \"Descripció de la despesa\" no pot estar buit.")});
  EXPECT_TRUE(ed.Descripcio->hasFocus());
}

TEST_F(EditorPresupuesto, ActivityPickerOffersTheFormsActivities) {
  // The picker takes its rows from this grid of the form, which the editor reaches through
  // formulario.
  Rellenar(form.G(QStringLiteral("act")), {{"1", "Disseny"}, {"2", "Proves"}});
  TFGridAltres ed;
  ed.formulario = &form;
  AbrirEditor(ed, form.G(QStringLiteral("dad")), 0);
  QString ofrecido;
  // Has to be registered before the click, since the click opens the dialog that this handler
  // answers.
  guion.AlDialogo([&](QDialog& d) {
    auto* g = d.findChild<TStringAlignGrid*>(QStringLiteral("StringGrid1"));
    ofrecido = g->Cells(0, 2) + u'|' + g->Cells(1, 2);
    g->setRow(2);
    // Called by name because the handler sees a plain QDialog, which has no such member.
    QMetaObject::invokeMethod(&d, "aceptarExecute");
  });
  ed.nactivitat->CompoFoco()->click();
  EXPECT_EQ(ofrecido, QStringLiteral("2|Proves"));
  EXPECT_EQ(ed.nactivitat->text(), QStringLiteral("2"));
}

TEST_F(EditorPresupuesto, AcceptStopsAtARefusedNumber) {
  TStringAlignGrid* dad = form.G(QStringLiteral("dad"));
  TFGridAltres ed;
  AbrirEditor(ed, dad, 0);
  Escribir(ed.Descripcio, QStringLiteral("x"));
  ed.recerca->setText(QStringLiteral("R"));
  ed.nactivitat->setText(QStringLiteral("1"));
  Teclear(ed.Importe, QStringLiteral("9999999999999"));
  ed.AceptarExecute();
  // Exactly one message: had accepting gone on after the refusal, the emptied Importe would have
  // been reported as missing too.
  ASSERT_EQ(Textos().size(), 1);
  EXPECT_TRUE(Textos().at(0).startsWith(QStringLiteral("El valor introduït ha de ser menor o igual que ")));
  EXPECT_TRUE(ed.Importe->text().isEmpty());
  EXPECT_TRUE(ed.Importe->hasFocus());
  EXPECT_TRUE(dad->Cells(0, 1).isEmpty());
}

}  // namespace
