// The field rules of the application form, driven offscreen: what leaving a field does
// with what was typed, the keys each field takes, copies and composed names, the
// dependent fields, the declaration pages with their questions and the prototypes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QWheelEvent>
#include <array>
#include <functional>

#include "Formulario.h"
#include "form/UZEKReglas.h"
#include "dialogs/UDialogoBusqueda.h"
#include "dialogs/UListadosInicio.h"
#include "form/UFrame_empresas.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/kit/UAyuda00.h"
#include "foundation/validation/UMensajes.h"

namespace vorda::test {
namespace {

// Expected texts are read from the library by code instead of being copied here, so rewording the
// library does not break the tables. It is called from test bodies, after SetUp has put the
// library in place.
QString Libreria(const char* codigo) { return ObtenerMensajeError(QString::fromLatin1(codigo), QStringLiteral("cat")); }

// Each test gets a freshly opened, shown and active form. Fields are reached by name through it,
// and dialogs are answered by `guion_`, whose answers have to be queued before the action that
// asks.
class Reglas : public Formulario {
 protected:
  void SetUp() override {
    // The base goes first because the copy below writes into `programa_`. The library is copied
    // before the form opens, so its texts are there from the start.
    Formulario::SetUp();
    // The message library beside the program, for the texts of the validators' codes.
    ASSERT_TRUE(QFile::copy(BuiltProgramFolder() + QLatin1String(kBibliotecaMensajesCat),
                            programa_.file(QLatin1String(kBibliotecaMensajesCat))));
    f_ = Abrir();
    f_->show();
    // Focus and key handling depend on an active window, and offscreen no user activates it.
    QApplication::setActiveWindow(f_.get());
  }
  void TearDown() override { f_->hide(); }

  // Types the text into the field and leaves it; returns the messages shown.
  QStringList Teclear(const QString& campo, const QString& texto) {
    // An unknown name is reported without stopping the test, since a function that returns a value
    // cannot use ASSERT; the empty list then avoids using the null pointer.
    TPBEditEx* e = f_->Edit(campo);
    EXPECT_NE(e, nullptr) << campo.toStdString();
    if (!e) return {};
    f_->IrAControl(e);
    e->setFocus();
    // The whole text is selected so that what is typed replaces the result of an earlier case.
    // Real key presses are sent, so the field's key filter acts before the validation does.
    e->selectAll();
    QTest::keyClicks(e, texto);
    const qsizetype antes = guion_.Mensajes().size();
    // One Ok is queued in case the value is refused with a message. `antes` marks where the log
    // stood, so the messages of earlier calls are not returned again.
    guion_.Responder(QMessageBox::Ok);
    // Leaving the field is made explicit: the rules run on the field that has the focus, without
    // moving to another control.
    f_->ValidarCampoActivo();
    QStringList r;
    for (qsizetype i = antes; i < guion_.Mensajes().size(); ++i) r << guion_.Mensajes()[i].texto;
    return r;
  }
  // The field must exist: its pointer is used without a check.
  QString Texto(const char* n) { return f_->Edit(QString::fromLatin1(n))->text(); }

  std::unique_ptr<TFZEK> f_;
};

TEST_F(Reglas, AlSalirDeUnCampoSeValidaSeNormalizaOSeVacia) {
  // The soldni rows follow the control letter of a DNI, the number modulo 23: 1234567 leaves 19,
  // letter L, so it is accepted and filled to eight digits; 12345678 leaves 14, letter Z, so A is
  // refused. Amounts gain the thousands dot and two decimals on leaving, as 1234,5 becomes
  // 1.234,50.
  struct Caso {
    const char* campo;
    const char* tecleado;
    const char* queda;     // the field's text afterwards
    QString mensaje;       // empty: accepted without a message
  } casos[] = {
      {"soldni", "1234567L", "01234567L", {}},
      {"soldni", "12345678A", "", Libreria("1003")},
      {"solnif", "B1234567X", "", {}},  // the message is the library's for the code
      {"importremuneracio", "1234,5", "1.234,50", {}},
      {"dadescorreo", "a@b@c.cat", "", QStringLiteral("No pot haver més d'un mail al camp mail")},
      {"anyf", "2030", "", {}},
      {"dadesexertanc", "2017", "2017", {}},
      {"dadgnemp", "1234", "1.234", {}},
      {"indicador7", "12,5", "12,50", {}},
      {"indicador7", "101", "", {}},
      {"dginiral", "31/12/2017", "", QStringLiteral("La data d'inici ha de ser dins de l'any 2018 o 2019.")},
      {"dginiral", "01/01/2020", "", QStringLiteral("La data d'inici ha de ser dins de l'any 2018 o 2019.")},
      {"dgfinral", "31/12/2017", "", QStringLiteral("La data d'acabament no pot ser anterior a aquest any 2018.")},
      {"dgfinral", "31/12/2025", "31/12/2025", {}},
      {"dadesplantilla", "0", "", QStringLiteral("El camp plantilla ha de ser més gran que zero.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.campo) + " " + c.tecleado);
    const QStringList m = Teclear(QString::fromLatin1(c.campo), QString::fromLatin1(c.tecleado));
    EXPECT_EQ(Texto(c.campo), QString::fromLatin1(c.queda));
    // An empty `queda` means the value was refused, and a refusal must show exactly one message;
    // an accepted value shows none. The text of the message is compared just for the rows that
    // give one.
    if (QString::fromLatin1(c.queda).isEmpty())
      EXPECT_EQ(m.size(), 1) << m.join(u'|').toStdString();
    else
      EXPECT_TRUE(m.isEmpty()) << m.join(u'|').toStdString();
    if (!c.mensaje.isEmpty() && !m.isEmpty()) EXPECT_EQ(m.first(), c.mensaje);
  }
  // The year's message names the year.
  const QStringList m = Teclear(QStringLiteral("anyf"), QStringLiteral("2030"));
  // Without this stop, m.first() below would be called on an empty list.
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m.first().contains(QStringLiteral("2018."))) << m.first().toStdString();
  EXPECT_FALSE(m.first().contains(QStringLiteral("#año"), Qt::CaseInsensitive));
}

TEST_F(Reglas, LasTeclasQueTomaCadaCampo) {
  // In "12a,5,3x" the letters and the second comma are dropped as they are typed, which leaves
  // 12,53. In "1.2" the dot is dropped, which leaves 12.
  struct Caso {
    const char* campo;
    const char* tecleado;
    const char* queda;
  } casos[] = {
      {"importremuneracio", "12a,5,3x", "12,53"},
      {"soldiaf", "4x5", "45"},
      {"dadescp", "08a001", "08001"},
      {"dadgnemp", "1.2", "12"},
  };
  for (const Caso& c : casos) {
    // The field is not validated here, so the text compared is the work of the key filter alone,
    // before any formatting.
    TPBEditEx* e = f_->Edit(QString::fromLatin1(c.campo));
    e->setFocus();
    QTest::keyClicks(e, QString::fromLatin1(c.tecleado));
    EXPECT_EQ(e->text(), QString::fromLatin1(c.queda)) << c.campo;
    // The field is emptied so that no half-typed value stays in it when the focus passes to the
    // next case.
    e->clear();
  }
}

// The copies follow each change of text at once: the test sets the text and never leaves the
// field.
TEST_F(Reglas, CopiasYNombresCompuestos) {
  f_->Edit(QStringLiteral("solemp"))->setText(QStringLiteral("EMPRESA SL"));
  EXPECT_EQ(Texto("dadesnom"), QStringLiteral("EMPRESA SL"));
  f_->Edit(QStringLiteral("solnif"))->setText(QStringLiteral("B12345674"));
  EXPECT_EQ(Texto("dadesdni"), QStringLiteral("B12345674"));
  // The parts of the name are trimmed and joined with one space, so " Anna " and "Puig" give "Anna
  // Puig" in both composed fields. A single part, as with "Joan" below, gets no space added.
  f_->Edit(QStringLiteral("dadesreplegalnom"))->setText(QStringLiteral(" Anna "));
  f_->Edit(QStringLiteral("dadesreplegalcognom2"))->setText(QStringLiteral("Puig"));
  EXPECT_EQ(Texto("solnombre"), QStringLiteral("Anna Puig"));
  EXPECT_EQ(Texto("dadesreplegal"), QStringLiteral("Anna Puig"));
  f_->Edit(QStringLiteral("dadesConTecnicnom"))->setText(QStringLiteral("Joan"));
  EXPECT_EQ(Texto("dadesConTecnic"), QStringLiteral("Joan"));
  f_->Edit(QStringLiteral("dginiral"))->setText(QStringLiteral("01/02/2018"));
  EXPECT_EQ(Texto("dginiral2"), QStringLiteral("01/02/2018"));
}

TEST_F(Reglas, LaFormaJuridicaDecideLosCamposQueDependenDeElla) {
  auto* tipo = f_->Edit(QStringLiteral("dadestipus"));
  auto* natu = f_->Edit(QStringLiteral("dadesnatu"));
  auto* emp = f_->Edit(QStringLiteral("dadesempresa"));
  auto* fac = f_->Edit(QStringLiteral("dadesfac"));
  // The spaces around the text are deliberate: the legal form must be recognised in spite of them.
  tipo->setText(QStringLiteral("  Agrupació amb personalitat jurídica pròpia (Constituïda) "));
  EXPECT_TRUE(natu->isEnabled());
  EXPECT_TRUE(natu->Obligado());
  EXPECT_FALSE(natu->isHidden());
  EXPECT_FALSE(fac->Obligado());
  // The field is given a value so that its emptying under the next legal form can be seen.
  natu->setText(QStringLiteral("x"));
  tipo->setText(QStringLiteral("Acord contractual sense personalitat jurídica pròpia (Formalitzat)"));
  EXPECT_TRUE(natu->text().isEmpty());
  EXPECT_FALSE(natu->isEnabled());
  EXPECT_FALSE(emp->isEnabled());
  EXPECT_TRUE(emp->Obligado());
  // The company field is required yet disabled, with the read-only colour, while its button stays
  // enabled: its value is meant to come from the list and not from typing.
  EXPECT_EQ(emp->Color(), kColorSoloLectura);
  EXPECT_TRUE(qobject_cast<QWidget*>(f_->Componente(QStringLiteral("BitBtndadesempresa")))->isEnabled());
  EXPECT_TRUE(fac->Obligado());
  // Any other legal form: both dependent fields emptied and off, the design's flags back.
  tipo->setText(QStringLiteral("Agrupació amb personalitat jurídica pròpia (Constituïda)"));
  // The line before went back to the grouping, which makes `natu` shown and required and `fac`
  // optional. The unlisted form therefore has to undo each of those states, not merely find them
  // unset.
  tipo->setText(QStringLiteral("Societat limitada"));
  EXPECT_FALSE(natu->Obligado());
  EXPECT_FALSE(emp->Obligado());
  EXPECT_TRUE(natu->isHidden());
  EXPECT_TRUE(fac->Obligado());
}

TEST_F(Reglas, UnaDeclaracionConSuPaginaPreguntaAntesDeQuitarla) {
  auto* no = f_->Casilla(QStringLiteral("sol3"));
  auto* si = f_->Casilla(QStringLiteral("sol4"));
  TStringAlignGrid* g = f_->Rejilla(QStringLiteral("mem2_6"));
  si->setChecked(true);
  EXPECT_TRUE(f_->PaginaVisible(QStringLiteral("pagina7_minimis")));
  // Cells are addressed by column and then row, so this is the first row under the header. It
  // gives the page data that a wrong removal would lose.
  g->setCells(1, 1, QStringLiteral("EXP-1"));
  // No: the page and the aid stay.
  guion_.Responder(QMessageBox::No);
  // The question is asked inside setChecked, so the answer had to be queued first. On No the rule
  // puts the pair of boxes back: `si` is checked again and `no` is not, although the code asked
  // for the opposite.
  no->setChecked(true);
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_TRUE(guion_.Mensajes()[0].texto.startsWith(QStringLiteral("Ha modificat la declaració de les ajudes")));
  EXPECT_TRUE(si->isChecked());
  EXPECT_FALSE(no->isChecked());
  EXPECT_TRUE(f_->PaginaVisible(QStringLiteral("pagina7_minimis")));
  EXPECT_EQ(g->Cells(1, 1), QStringLiteral("EXP-1"));
  // Yes: the page goes and the grid keeps its header and one blank row.
  guion_.Responder(QMessageBox::Yes);
  no->setChecked(true);
  EXPECT_EQ(guion_.Mensajes().size(), 2);
  EXPECT_FALSE(si->isChecked());
  EXPECT_FALSE(f_->PaginaVisible(QStringLiteral("pagina7_minimis")));
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_TRUE(g->Cells(1, 1).isEmpty());
  // With the page hidden nothing is asked.
  no->setChecked(false);
  // The page is already hidden, so choosing "no" again has nothing to remove. The count of
  // messages stays at 2, which shows that no question was asked.
  no->setChecked(true);
  EXPECT_EQ(guion_.Mensajes().size(), 2);
  // The fishing page drives its hidden control.
  f_->Casilla(QStringLiteral("sol4_1"))->setChecked(true);
  // The hidden control holds "1" while the fishing page is chosen and is emptied when the page
  // goes, so the two must change together.
  EXPECT_EQ(Texto("C_153"), QStringLiteral("1"));
  guion_.Responder(QMessageBox::Yes);
  f_->Casilla(QStringLiteral("sol3_1"))->setChecked(true);
  EXPECT_TRUE(Texto("C_153").isEmpty());
}

TEST_F(Reglas, GruposComoBotonesDeRadioYMemosDependientes) {
  auto* a = f_->Casilla(QStringLiteral("sol7"));
  auto* b = f_->Casilla(QStringLiteral("sol8"));
  a->setChecked(true);
  b->setChecked(true);
  // Checking one box of the group unchecks the other, but unchecking does not bring the other
  // back, which is where the group differs from real radio buttons.
  EXPECT_FALSE(a->isChecked());
  b->setChecked(false);
  EXPECT_FALSE(a->isChecked());  // all may be off
  auto* memo = qobject_cast<TMemoEx*>(f_->Componente(QStringLiteral("observacions1")));
  EXPECT_FALSE(memo->isEnabled());
  f_->Casilla(QStringLiteral("sol41"))->setChecked(true);
  EXPECT_TRUE(memo->isEnabled());
  EXPECT_TRUE(memo->Obligado());
  memo->setPlainText(QStringLiteral("u\ndos\ntres\nquatre\ncinc"));
  // The memo keeps the first two of the five lines and drops the rest, even when the text is set
  // by code. The larger memo below keeps 15 of 20 in the same way.
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("u\ndos"));
  // Choosing the other box of the pair turns the memo off and also empties it, so no text stays
  // behind in a disabled field.
  f_->Casilla(QStringLiteral("sol42"))->setChecked(true);
  EXPECT_FALSE(memo->isEnabled());
  EXPECT_TRUE(memo->toPlainText().isEmpty());
  auto* dadgmem = qobject_cast<TMemoEx*>(f_->Componente(QStringLiteral("dadgmem")));
  QStringList veinte;
  for (int i = 1; i <= 20; ++i) veinte << QString::number(i);
  dadgmem->setPlainText(veinte.join(u'\n'));
  EXPECT_EQ(dadgmem->toPlainText().split(u'\n').size(), 15);
  // A shareholder's figures follow the shareholder.
  auto* plan = f_->Edit(QStringLiteral("fitxempacplan1"));
  f_->Edit(QStringLiteral("fitxempac1"))->setText(QStringLiteral("Soci"));
  EXPECT_TRUE(plan->isEnabled());
  plan->setText(QStringLiteral("3"));
  f_->Edit(QStringLiteral("fitxempac1"))->clear();
  EXPECT_FALSE(plan->isEnabled());
  EXPECT_TRUE(plan->text().isEmpty());
}

// A keystroke in each shareholder field of the applicant page and of the frame turns its
// own figures on, and deleting its text turns them off and empties them; the other
// shareholders' figures stay as they were.
TEST_F(Reglas, CadaAccionistaGobiernaSusCifrasAlTeclear) {
  TFrame_empresas* marco = f_->Frame();
  // The same check runs on two sets of fields that differ in where they live and how they are
  // named. `edit` looks the field up on the right side, and a name is its prefix plus the number:
  // fitxempacplan and 1 give fitxempacplan1.
  const struct {
    const char* lado;
    std::function<TPBEditEx*(const QString&)> edit;
    const char* accionista;
    std::array<const char*, 3> cifras;
  } lados[] = {{"sol·licitant", [&](const QString& n) { return f_->Edit(n); }, "fitxempac",
                {"fitxempacplan", "fitxempacfact", "fitxempacpar"}},
               {"marc", [&](const QString& n) { return marco->Edit(n); }, "accionista",
                {"plantilla", "facturacion", "participacion"}}};
  for (const auto& l : lados) {
    auto cifras = [&](int i) {
      QList<TPBEditEx*> r;
      for (const char* c : l.cifras) r << l.edit(QString::fromLatin1(c) + QString::number(i));
      return r;
    };
    for (int i = 1; i <= 4; ++i) {
      SCOPED_TRACE(std::string(l.lado) + " " + std::to_string(i));
      TPBEditEx* a = l.edit(QString::fromLatin1(l.accionista) + QString::number(i));
      ASSERT_TRUE(a);
      // The three pointers are checked before any is used, because a misspelt name would otherwise
      // end the whole program instead of failing the test.
      for (TPBEditEx* c : cifras(i)) ASSERT_TRUE(c);
      QTest::keyClick(a, Qt::Key_S);
      for (TPBEditEx* c : cifras(i)) {
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_EQ(c->Color(), kColorCampo) << c->objectName().toStdString();
        // Each figure gets a value so that the emptying after the text is deleted can be seen.
        c->setText(QStringLiteral("3"));
      }
      // Just the shareholders after `i` are compared, since the earlier ones were deliberately
      // left on by their own turn of the loop.
      for (int j = i + 1; j <= 4; ++j)
        for (TPBEditEx* c : cifras(j)) EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
      // One letter was typed, so a single Backspace leaves the field empty.
      QTest::keyClick(a, Qt::Key_Backspace);
      for (TPBEditEx* c : cifras(i)) {
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_EQ(c->Color(), kColorNoDisponible) << c->objectName().toStdString();
        EXPECT_TRUE(c->text().isEmpty()) << c->objectName().toStdString();
      }
      QTest::keyClick(a, Qt::Key_S);  // left on for the next shareholder's check
      for (TPBEditEx* c : cifras(i)) EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    }
  }
}

TEST_F(Reglas, PrototiposSinDatosNoPreguntan) {
  auto* p1 = f_->Casilla(QStringLiteral("prop1"));
  TStringAlignGrid* ppp = f_->Rejilla(QStringLiteral("ppp"));
  p1->setChecked(true);
  EXPECT_TRUE(ppp->isEnabled());
  EXPECT_TRUE(guion_.Mensajes().isEmpty());
  // Running the dependent rules again on the whole form must not change the result: the grid of a
  // checked prototype stays enabled.
  AplicarReglasDependientes(*f_);
  EXPECT_TRUE(ppp->isEnabled());
}

// The scroll box a control lies in.
QString CajaDe(const QWidget* w) {
  // The search starts at the parent and climbs to the nearest scroll area. Several steps may be
  // needed, since the contents of a scroll area lie inside its viewport. A control outside any box
  // gives an empty name.
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<const QScrollArea*>(p)) return p->objectName();
  return {};
}

TEST_F(Reglas, CadaBotonDeAyudaAbreSuTextoEnSuPaginaYSinFicheroNoAbreNada) {
  // Some files serve two buttons, such as Ajuda57 and Ajuda64, so the box and the size are checked
  // per button and not per file.
  const struct Caso {
    const char* boton;
    const char* caja;
    const char* fichero;  // Ajuda/<fichero>.html
    int ancho, alto;
  } casos[] = {
      {"BG1", "sc1", "Ajuda_titol", 500, 300},          {"BitBtn_1_sol", "sc1", "Ajuda66", 450, 350},
      {"BitBtn2", "sc2", "Ajuda55", 600, 350},          {"BitBtn6", "sc2", "Ajuda58", 350, 300},
      {"BitBtn7", "sc2", "Ajuda38", 600, 350},          {"BitBtn18", "sc2", "Ajuda78", 300, 350},
      {"BitBtn16", "ScrollBox8", "Ajuda71", 850, 800},  {"BitBtn5", "ScrollBox8", "Ajuda27", 600, 350},
      {"BitBtn8", "ScrollBox3", "Ajuda28", 600, 350},   {"BitBtn14", "sc3", "Ajuda68", 400, 400},
      {"BitBtn1", "ScrollBox4", "Ajuda43", 500, 250},   {"BitBtn9", "ScrollBox5", "Ajuda57", 800, 775},
      {"BitBtn4", "ScrollBox2", "Ajuda57", 800, 775},   {"BitBtn11", "ScrollBox2", "Ajuda60", 500, 300},
      {"BitBtn15", "ScrollBox2", "Ajuda70", 500, 300},  {"BitBtn10", "sc9", "Ajuda48", 500, 300},
      {"BitBtn12", "ScrollBox9", "Ajuda64", 350, 200},  {"BitBtn17", "ScrollBox9", "Ajuda73", 350, 200},
      {"BitBtn13", "ScrollBox7", "Ajuda64", 350, 200},  {"BtnMateixes", "sc7", "Ajuda31", 450, 410},
      {"BtnMinimis", "sc6", "Ajuda92", 350, 250},       {"btnMinimsPesca", "sc6b", "Ajuda93", 350, 250},
  };
  auto ruta = [this](const char* fichero) { return programa_.file(QStringLiteral("Ajuda/") + fichero + ".html"); };
  // Each file carries its own name as text, so what the window shows tells which file was opened.
  for (const Caso& c : casos) WriteFile(ruta(c.fichero), QByteArray("<p>Text ") + c.fichero + "</p>");
  struct Vista {
    QString titulo, accion, texto;
    QSize tamano;
  };
  // The form is first taken to the button, so that the mouse click reaches it on its own page.
  auto pulsar = [this](QAbstractButton* b) {
    f_->IrAControl(b);
    QTest::mouseClick(b, Qt::LeftButton);
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.boton);
    auto* b = qobject_cast<QAbstractButton*>(f_->Componente(QString::fromLatin1(c.boton)));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(CajaDe(b), QLatin1String(c.caja));
    Vista v;
    // The handler is registered before the click because the window is open, and can be read, just
    // while the click is being handled. A failed assertion in it leaves `v` empty, so the
    // comparisons below fail as well.
    guion_.AlDialogo([&v](QDialog& d) {
      auto* a = qobject_cast<TFAyuda00*>(&d);
      ASSERT_NE(a, nullptr);
      v = {a->windowTitle(), a->Action1->text(), a->Memo->toPlainText(), a->size()};
    });
    pulsar(b);
    // Zero pending means that the click really opened a window and used up the handler; without
    // this, a button that did nothing would leave the handler for the next one.
    EXPECT_EQ(guion_.DialogosPendientes(), 0);
    // The log is emptied for each button so that the last checks, which expect no dialog at all,
    // look at the second round alone.
    guion_.LimpiarRegistro();
    EXPECT_EQ(v.titulo, QStringLiteral("Ajuda"));
    EXPECT_EQ(v.accion, QStringLiteral("&Accepta"));
    EXPECT_EQ(v.texto, QStringLiteral("Text ") + c.fichero);
    EXPECT_EQ(v.tamano, QSize(c.ancho, c.alto));
  }
  EXPECT_EQ(qobject_cast<QWidget*>(f_->Componente(QStringLiteral("BG1")))->toolTip(), QStringLiteral("Detalles"));
  // Without its file a button opens nothing (and the memory page's BitBtn3 is no help).
  for (const Caso& c : casos) QFile::remove(ruta(c.fichero));
  // With the files removed, each button is pressed again with no handler waiting: neither a window
  // nor an error may come out.
  for (const Caso& c : casos) pulsar(qobject_cast<QAbstractButton*>(f_->Componente(QString::fromLatin1(c.boton))));
  WriteFile(ruta("Ajuda55"), "<p>x</p>");
  guion_.Responder(QMessageBox::Ok);
  pulsar(qobject_cast<QAbstractButton*>(f_->Componente(QStringLiteral("BitBtn3"))));
  EXPECT_EQ(guion_.Dialogos(), QStringList{});
  EXPECT_EQ(guion_.Errores(), QStringList{});
  // The queued Ok was used, so BitBtn3 did show its own message, although no help window was
  // opened.
  EXPECT_EQ(guion_.RespuestasPendientes(), 0);
}

TEST_F(Reglas, CadaBotonVTriaDeSuLlistaIElCampMostraElValorSencer) {
  // The order of the rows matters: the first picks a contractual agreement as the legal form, and
  // under that form the company button of the second row is enabled.
  const struct Caso {
    const char* boton;
    const char* campo;
    const char* fila;  // the row whose first column is this; null: the first row the list accepts
    const char* valor; // what the field then shows; null: any text
    bool marco = false;  // a button of the participant frame
  } casos[] = {
      {"BitBtnTipus", "dadestipus", "Acord contractual sense personalitat jurídica pròpia (en fase formalització)",
       "Acord contractual sense personalitat jurídica pròpia (en fase formalització)"},
      {"BitBtndadesempresa", "dadesempresa", "Societat limitada (S.L.)", nullptr},
      {"BitBtncnae", "dadescnae", nullptr, nullptr},
      {"BitBtniae", "dadesiae", nullptr, nullptr},
      {"BitBtnMes", "solmesf", "Febrer", nullptr},
      {"Btipus_projecte", "tipus_projecte", "Unilateral", "Unilateral"},
      {"Bcodi_sic", "codi_sic", "1.1.4", "1.1.4 - Ciberseguretat"},
      {"Bambit_sec", "ambit_sec", nullptr, nullptr},
      {"Btecnologies", "tecnologia", nullptr, nullptr},
      {"BitBtn_entjur", "fitxemptipus", "Acord contractual sense personalitat jurídica pròpia (Formalitzat)",
       "Acord contractual sense personalitat jurídica pròpia (Formalitzat)", true},
      {"BitBtnfitxempcnae", "fitxempcnae", nullptr, nullptr, true},
      {"BitBtnfitxempiae", "fitxempiae", nullptr, nullptr, true},
      {"BitBtnMes2", "fmesf", "Març", nullptr, true},
  };
  // The lists must be in the program folder and loaded before the first button is pressed.
  CopyFolder(BuiltProgramFolder() + QStringLiteral("Llistats"), programa_.file(QStringLiteral("Llistats")));
  CargarListadosInicio();  // the code lists the program loads at start
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.boton);
    // Components of the participant frame are looked up in the frame itself, those of the other
    // pages in the form.
    auto* b = qobject_cast<QAbstractButton*>(c.marco ? f_->Frame()->BuscarComponente(QString::fromLatin1(c.boton))
                                                     : f_->Componente(QString::fromLatin1(c.boton)));
    ASSERT_NE(b, nullptr);
    bool elegida = false;
    // The handler plays the user: it selects a row and accepts it. A row that the list does not
    // accept leaves the dialog's result unchanged, so the next row is tried.
    guion_.AlDialogo([&](QDialog& d) {
      auto* lista = qobject_cast<TDialogoBusqueda*>(&d);
      ASSERT_NE(lista, nullptr);
      TStringAlignGrid* g = lista->StringGrid1;
      // Row 0 is the header, so the search starts at 1. It ends at the first accepted row; if none
      // is accepted, `elegida` stays false and the test reports it.
      for (int r = 1; r < g->RowCount() && d.result() != QDialog::Accepted; ++r) {
        if (c.fila && g->Cells(0, r).trimmed() != QString::fromUtf8(c.fila)) continue;
        // The row is selected before accepting because aceptarExecute takes no argument and works
        // on the current row.
        g->setRow(r);
        lista->aceptarExecute();
      }
      elegida = d.result() == QDialog::Accepted;
    });
    f_->IrAControl(b);
    ASSERT_TRUE(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(guion_.DialogosPendientes(), 0);
    EXPECT_TRUE(elegida);
    TPBEditEx* e = c.marco ? f_->Frame()->Edit(QString::fromLatin1(c.campo)) : f_->Edit(QString::fromLatin1(c.campo));
    EXPECT_FALSE(e->text().isEmpty());
    if (c.valor) EXPECT_EQ(e->text(), QString::fromUtf8(c.valor));
    // What was picked can be read: the text fits in the field.
    EXPECT_LT(e->fontMetrics().horizontalAdvance(e->text()), e->width() - 8) << e->text().toStdString();
  }
  // The visible field shows the code with its description, "1.1.4 - Ciberseguretat", while this
  // companion field holds the bare code 1.1.4.
  EXPECT_EQ(Texto("codi_sic_xml"), QStringLiteral("1.1.4"));
  EXPECT_EQ(guion_.Errores(), QStringList{});
}

TEST_F(Reglas, LaAyudaDeUnCampoVacioTieneElTamanoDeSuNumero) {
  WriteFile(programa_.file(QStringLiteral("Ajuda/ajuda11.html")), "<p>Empresa</p>");
  QList<QSize> vistas;
  // The handler records the size of the window when it opens; the list therefore also counts the
  // windows.
  guion_.AlDialogo([&vistas](QDialog& d) { vistas << d.size(); });
  TPBEditEx* solemp = f_->Edit(QStringLiteral("solemp"));
  f_->IrAControl(solemp);
  // The signal is emitted directly, so the test does not depend on the focus really moving. The
  // field is still empty here, which is the condition for the help to open.
  emit solemp->entrado();
  solemp->setText(QStringLiteral("ACME"));
  emit solemp->entrado();  // filled: nothing
  EXPECT_EQ(vistas, QList<QSize>{QSize(328, 205)});  // 205 high, 328 wide
}

TEST_F(Reglas, LaRuedaSobreElDesplegableConElFocoNoLoCambiaNiMueveLaPagina) {
  // A low window makes the page taller than its box, so there is something to scroll.
  f_->resize(900, 400);
  auto* combo = qobject_cast<TComboBoxExt*>(f_->Componente(QStringLiteral("dadesmida")));
  auto* sc1 = qobject_cast<QScrollArea*>(f_->Componente(QStringLiteral("sc1")));
  ASSERT_TRUE(combo && sc1);
  // The layout has to be settled before the scroll bar's range is read; the assertion that follows
  // makes sure the range is not zero.
  QApplication::processEvents();
  ASSERT_GT(sc1->verticalScrollBar()->maximum(), 0);
  // This builds one wheel notch downwards (an angle of -120) at the centre of the widget and sends
  // it straight there, without waiting for the event loop.
  auto rueda = [](QWidget* w) {
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent ev(p, w->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
    QApplication::sendEvent(w, &ev);
  };
  f_->IrAControl(combo);
  combo->setFocus();
  combo->setCurrentIndex(1);
  sc1->verticalScrollBar()->setValue(0);
  // The rule under test depends on the combo having the focus, so the test stops here if it does
  // not.
  ASSERT_EQ(QApplication::focusWidget(), combo);
  rueda(combo);
  EXPECT_EQ(combo->currentIndex(), 1);
  // The wheel now lands on the page and not on the combo, yet the page must stay still as long as
  // the combo has the focus.
  rueda(sc1->viewport());
  EXPECT_EQ(sc1->verticalScrollBar()->value(), 0);
  // With the focus in an edit the wheel scrolls the page as before.
  f_->Edit(QStringLiteral("solmunif"))->setFocus();
  rueda(sc1->viewport());
  // The page does move now, which proves that the stillness above came from the focus and not from
  // a box unable to scroll.
  EXPECT_GT(sc1->verticalScrollBar()->value(), 0);
  EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(Reglas, AlMostrarseCadaCajaVuelveArribaYCadaControlDePaginasASuPrimeraPaginaTambienEnElMarco) {
  f_->resize(900, 400);
  // findChildren searches all levels, so the page controls and boxes inside the participant frame
  // are included.
  QList<QTabWidget*> controles = f_->findChildren<QTabWidget*>();
  QList<QScrollArea*> cajas = f_->findChildren<QScrollArea*>();
  // Every page visited once, so that each box has its size; each control left on its last page.
  for (QTabWidget* t : controles)
    for (int i = 0; i < t->count(); ++i)
      if (t->isTabVisible(i)) {
        // A page gets its layout once it is shown and the events are processed; before that a
        // scroll bar's maximum may still be 0. Hidden pages are skipped.
        t->setCurrentIndex(i);
        QApplication::processEvents();
        for (QScrollArea* s : cajas) s->verticalScrollBar()->setValue(s->verticalScrollBar()->maximum());
      }
  auto movida = [](QScrollArea* s) { return s && s->verticalScrollBar()->value() > 0; };
  // These checks make sure that something was moved in the form and in the frame. Without them the
  // comparisons with 0 at the end could pass without any reset.
  ASSERT_TRUE(movida(qobject_cast<QScrollArea*>(f_->Componente(QStringLiteral("sc1")))));
  ASSERT_TRUE(movida(f_->Frame()->findChild<QScrollArea*>(QStringLiteral("sc4"))));
  auto* marcoPaginas = f_->Frame()->findChild<QTabWidget*>(QStringLiteral("AdvPageControl2"));
  ASSERT_NE(marcoPaginas, nullptr);
  ASSERT_GT(marcoPaginas->currentIndex(), 0);
  // Hiding and showing the same form again is what sets off the reset; no page or scroll bar is
  // touched by the test in between.
  f_->hide();
  f_->show();
  for (QScrollArea* s : cajas) EXPECT_EQ(s->verticalScrollBar()->value(), 0) << s->objectName().toStdString();
  for (QTabWidget* t : controles) EXPECT_EQ(t->currentIndex(), 0) << t->objectName().toStdString();
}

// These functions need no form, so the test does without the fixture. Sizes are width by height:
// number 11 gives 328 by 205, the size seen in the test of the empty field.
TEST(ReglasPlanas, TamanosDeAyudaYLineas) {
  EXPECT_EQ(zek::TamanoAyudaCampo(11), QSize(328, 205));
  EXPECT_EQ(zek::TamanoAyudaCampo(82), QSize(328, 260));
  EXPECT_EQ(zek::TamanoAyudaCampo(20), QSize(450, 250));
  EXPECT_EQ(zek::TamanoAyudaCampo(26), QSize(450, 300));
  EXPECT_EQ(zek::TamanoAyudaCampo(22), QSize(500, 300));
  EXPECT_EQ(zek::TamanoAyudaCampo(43), QSize(800, 700));
  EXPECT_EQ(zek::PrimerasLineas("a\nb\nc", 2), "a\nb");
  // Surrounding spaces are ignored, and an agreement still being formalised counts as an
  // agreement.
  EXPECT_EQ(zek::ClasificarTipoEntidad(" Acord contractual sense personalitat jurídica pròpia (en fase formalització) "),
            zek::TipoEntidad::Acuerdo);
  // An accepted date comes back with day and month in two digits, so 1/2/2019 becomes 01/02/2019.
  EXPECT_EQ(zek::ComprobarFechaProyecto("1/2/2019", true).texto, "01/02/2019");
}

}  // namespace
}  // namespace vorda::test
