// The exchange document through the form: the same full application as the exchange
// tests' fixture, put into a loaded form, must give the same golden document.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "exchange/xml/FixturaEnvio.h"
#include "form/UZEKEnvio.h"
#include "foundation/UTCrypto.h"
#include "foundation/components/StringAlignGrid.h"
#include "Formulario.h"

namespace vorda::test {
namespace {

// Fills a loaded form from the exchange tests' fixture and compares the document built from it
// with the golden one. Texts, grids, check boxes and the memo go in through the widgets, while the
// annexes are written straight into the form's document. TFuenteDatosZEK then reads both sides for
// the generator, so everything has to be in place before it is called. A second test builds the
// document from an untouched form to fix its default values.
void PonerTexto(TFZEK& v, const QString& nombre, const QString& texto) {
  QObject* c = v.Componente(nombre);
  if (auto* e = qobject_cast<QLineEdit*>(c)) {
    e->setText(texto);
  } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
    const int i = cb->findText(texto);
    // An unknown text gives -1, and setting that index would silently clear the combo, so it is
    // stopped here with the names.
    ASSERT_GE(i, 0) << nombre.toStdString() << " has no item " << texto.toStdString();
    cb->setCurrentIndex(i);
  } else {
    FAIL() << "no edit or combo box named " << nombre.toStdString();
  }
}

void PonerRejilla(TFZEK& v, const QString& nombre, const QVector<QStringList>& filas) {
  TStringAlignGrid* g = v.Rejilla(nombre);
  ASSERT_TRUE(g) << "no grid " << nombre.toStdString();
  // Row 0 is left alone for the headings: two data rows need a row count of 3, and filas[0] lands
  // in grid row 1.
  g->setRowCount(int(filas.size()) + 1);
  for (int r = 0; r < filas.size(); ++r) {
    // A row wider than the grid fails here, so that no value of the fixture can be lost unnoticed.
    ASSERT_LE(filas[r].size(), g->ColCount()) << nombre.toStdString();
    for (int c = 0; c < filas[r].size(); ++c) g->setCells(c, r + 1, filas[r][c]);
  }
}

void GuardarAnexos(TFZEK& v, const QVector<AnexoEnvio>& anexos) {
  TXMLAnexosType destino = v.Raiz().Datos().Anexos();
  // Clearing first leaves the fixture's annexes as the sole ones. The objects taken from the
  // document are handles on it: changes made through destino, x or campos reach the form's own
  // tree without being assigned back.
  destino.Clear();
  for (const AnexoEnvio& a : anexos) {
    TXMLAnexoType x = destino.Add();
    x.SetId(a.id);
    TXMLCamposType campos = x.Datos_anexo().Campos();
    for (const auto& [n, val] : a.campos) {
      TXMLCampoType c = campos.Add();
      c.SetNombre(n);
      c.SetValor(val);
    }
    TXMLTablasType tablas = x.Datos_anexo().Tablas();
    for (const TablaAnexoEnvio& t : a.tablas) {
      TXMLTablaType tt = tablas.Add();
      tt.SetId(t.id);
      TXMLFilasType filas = tt.Filas();
      for (const QStringList& f : t.filas) {
        TXMLFilaType ff = filas.Add();
        for (const QString& col : f) ff.Add(col);
      }
    }
  }
}

// Adds nothing to Formulario; it gives these tests a suite name of their own.
class FormularioEnvio : public Formulario {};

TEST_F(FormularioEnvio, LoadedFormGivesTheGoldenDocument) {
  auto v = Abrir();
  FixturaEnvio f = FixturaCompleta();
  // Names the participant frame has no field for, or that are not edit, combo or check
  // box fields of it, are not read from the annex: these would change the document.
  f.anexos[0].campos.prepend({"fsol9", "S"});
  // Put ahead of the fixture's own fields, so a reader that took names without checking for a
  // matching field in the frame would meet these first.
  f.anexos[0].campos.prepend({"fitxempsoltip_no", "2"});
  f.anexos[2].campos.prepend({"GridCapital_par", "Grup fals"});
  for (auto it = f.rejillas.cbegin(); it != f.rejillas.cend(); ++it)
    PonerRejilla(*v, it.key(), it.value());
  for (auto it = f.textos.cbegin(); it != f.textos.cend(); ++it) PonerTexto(*v, it.key(), it.value());
  for (const QString& n : f.marcados) {
    auto* c = qobject_cast<QCheckBox*>(v->Componente(n));
    ASSERT_TRUE(c) << "no check box " << n.toStdString();
    c->setChecked(true);
  }
  auto* memo = qobject_cast<QPlainTextEdit*>(v->Componente("dadgmem"));
  ASSERT_TRUE(memo);
  // The text ends in a line break: the lines "a" and "b" go in as "a\nb\n".
  memo->setPlainText(f.memos["dadgmem"].join('\n') + '\n');
  GuardarAnexos(*v, f.anexos);

  QString error;
  const QByteArray xml = dades::GenerarXMLEnvio(zek::TFuenteDatosZEK(*v), &error);
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  CompararConGolden(xml);
  // Generating also writes the document to the program folder in encrypted form; decrypted, it
  // must give the same bytes that were returned.
  EXPECT_EQ(LeerArchivoCifrado(programa_.file("xml_envio.xml")), xml);
}

TEST_F(FormularioEnvio, FreshFormGivesADocumentWithoutEmptyElements) {
  auto v = Abrir();
  const QByteArray xml = dades::ConstruirXMLEnvio(zek::TFuenteDatosZEK(*v));
  // An element without content would be written in the short form ending in "/>", so its absence
  // shows that unfilled fields are left out or get a default such as 0 or "-".
  EXPECT_FALSE(xml.contains("/>"));
  EXPECT_TRUE(xml.contains("<nemp>0</nemp>"));
  EXPECT_TRUE(xml.contains("<breudesc>-</breudesc>"));
  EXPECT_EQ(xml.count("<tipusparticip>"), 1);
}

}  // namespace
}  // namespace vorda::test
