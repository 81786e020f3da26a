/*
 * Builds the window the row editors work against and drives those editors with real key events.
 * The window keeps two sets of named grids, its own and those of an inner frame, and the editors
 * look them up by name through the interface. Totals written by an editor land in hash tables that
 * the tests read back. The typing helpers depend on the dialog being shown and active, since they
 * move the focus first. The environment variable naming the program folder is replaced while a
 * fixture lives and put back afterwards.
 */
#include "FormularioPrueba.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "dialogs/UEditorFila.h"
#include "support/TestSupport.h"

namespace vorda::test {

TFormularioPrueba::TFormularioPrueba() {
  auto* lay = new QVBoxLayout(this);
  dginiral = new QLineEdit(this);
  dginiral->setObjectName(QStringLiteral("dginiral"));
  dgfinral = new QLineEdit(this);
  dgfinral->setObjectName(QStringLiteral("dgfinral"));
  projdurada = new QLineEdit(this);
  projdurada->setObjectName(QStringLiteral("projdurada"));
  lay->addWidget(dginiral);
  lay->addWidget(dgfinral);
  lay->addWidget(projdurada);
  // Each pair is a grid name and its column count. A name such as mem2_7 occurs in the frame's
  // list as well, which is why the two sets live in separate tables.
  const QList<QPair<QString, int>> propias = {
      {"act", 7},     {"per", 5},      {"dpc", 7},     {"dpcp", 7},    {"rolActivitat", 3},
      {"rolActivitatGes", 3}, {"mem2_5", 11}, {"mem2_6", 11}, {"mem2_7", 11}, {"GridCapital", 4},
      {"aep", 4},     {"dcd2", 6},     {"dmi", 6},     {"dad", 4},     {"ddg", 4},
      {"ppp", 4},     {"lliu", 2},     {"maa", 3},     {"daud", 3},    {"mem2_5_1", 2}};
  for (const auto& [n, c] : propias) propias_.insert(n, Nueva(this, n, c));
  marco = new QWidget(this);
  marco->setObjectName(QStringLiteral("Frame_empresas1"));
  lay->addWidget(marco);
  const QList<QPair<QString, int>> delMarco = {
      {"perp", 5},   {"dpc2", 7},   {"rolActivitatp", 3}, {"mem2_7", 11}, {"mem2_8", 11},
      {"mem2_9", 11}, {"GridCapital_par", 4}, {"dcd3", 6}, {"dmi2", 6}, {"dad2", 4}, {"dad3", 4},
      {"ddv", 3},    {"daud2", 3}};
  for (const auto& [n, c] : delMarco) delMarco_.insert(n, Nueva(marco, n, c));
}

// The grid starts with two rows, the heading and one blank data row. The parent widget owns it.
TStringAlignGrid* TFormularioPrueba::Nueva(QWidget* padre, const QString& nombre, int columnas) {
  auto* g = new TStringAlignGrid(padre, columnas, 2);
  g->setObjectName(nombre);
  g->Datos()->setNombre(nombre);
  return g;
}

// An unknown name gives a null pointer, so a misspelt one fails at first use.
TStringAlignGrid* TFormularioPrueba::RejillaFormulario(const QString& nombre) const {
  return propias_.value(nombre);
}
TStringAlignGrid* TFormularioPrueba::RejillaMarco(const QString& nombre) const { return delMarco_.value(nombre); }

// Accepts every name and reports success; a second write to the same name replaces the first.
bool TFormularioPrueba::EscribirCampoTotal(bool enMarco, const QString& nombre, const QString& texto) {
  (enMarco ? totalesMarco : totales).insert(nombre, texto);
  return true;
}

void Rellenar(TStringAlignGrid* g, const QList<QStringList>& filas) {
  // Three rows of data make four grid rows. An empty list still leaves the heading and one data
  // row, whose old cells are not cleared.
  g->setRowCount(qMax(2, int(filas.size()) + 1));
  for (int f = 0; f < filas.size(); ++f)
    for (int c = 0; c < filas[f].size(); ++c) g->setCells(c, f + 1, filas[f][c]);
}

QStringList Fila(TStringAlignGrid* g, int fila, int n) {
  QStringList r;
  for (int c = 0; c < n; ++c) r << g->Cells(c, fila);
  return r;
}

// Waits up to a second for activation and ignores a timeout, so a slow window system does not fail
// the test here.
void Activar(QDialog& d) {
  QApplication::setActiveWindow(&d);
  d.activateWindow();
  (void)QTest::qWaitForWindowActive(&d, 1000);
}

void Mostrar(QDialog* d) {
  d->show();
  Activar(*d);
}

void AbrirEditor(TFEditorFila& ed, TStringAlignGrid* g, int modo) {
  ed.AsignarGrid(g);
  ed.AsignarModo(modo);
  Mostrar(&ed);
}

// Stays in the field, so checks made on leaving it do not run, unlike with the replacing helper
// below.
void Teclear(QWidget* campo, const QString& texto) {
  campo->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(campo, texto);
}

void Escribir(QWidget* campo, const QString& texto) {
  campo->setFocus(Qt::TabFocusReason);
  // A memo gets its text in one go, so its key handling is not exercised; a line edit is emptied
  // and typed key by key.
  if (auto* m = qobject_cast<QPlainTextEdit*>(campo)) {
    m->setPlainText(texto);
  } else {
    if (auto* e = qobject_cast<QLineEdit*>(campo)) e->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    QTest::keyClicks(campo, texto);
  }
  // Leaving with Tab is what sets off the checks a field makes when it loses the focus.
  QTest::keyClick(campo, Qt::Key_Tab);
}

CarpetaConstruida::CarpetaConstruida() : anterior(qgetenv("VORDA_HOME")) {
  qputenv("VORDA_HOME", QFile::encodeName(vorda::test::BuiltProgramFolder()));
}
CarpetaConstruida::~CarpetaConstruida() {
  // An empty earlier value is taken as not set, so the variable is removed instead of being left
  // empty.
  if (anterior.isEmpty()) qunsetenv("VORDA_HOME");
  else qputenv("VORDA_HOME", anterior);
}

QStringList PruebaEditores::Textos() const {
  QStringList r;
  for (const auto& m : guion.Mensajes()) r << m.texto;
  return r;
}

}  // namespace vorda::test
