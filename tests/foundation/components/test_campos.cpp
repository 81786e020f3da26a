#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "foundation/components/AceptStatusBar.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/CodPuntos.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/GrupoEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEdit.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/PestanasDosLineas.h"
#include "foundation/components/UDialogos.h"

using namespace vorda;

namespace {

// Types the text into the widget as key presses, one character at a time.
void Teclear(QWidget* w, const QString& texto) {
  for (QChar c : texto) {
    Qt::Key k = Qt::Key_unknown;
    if (c.unicode() < 128 && c.isLetterOrNumber()) k = Qt::Key(c.toUpper().unicode());
    if (c == QChar(u' ')) k = Qt::Key_Space;
    if (c.unicode() == 0x20AC) k = Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

// A shown, active dialog with two fields, a memo and a button.
class Ventana : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg = std::make_unique<QDialog>();
    auto* l = new QVBoxLayout(dlg.get());
    a = new TPBEditEx(dlg.get());
    b = new TPBEditEx(dlg.get());
    memo = new TMemoEx(dlg.get());
    boton = new QPushButton("Accepta", dlg.get());
    boton->setAutoDefault(false);
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(memo),
                       static_cast<QWidget*>(boton)})
      l->addWidget(w);
    QObject::connect(boton, &QPushButton::clicked, [this] { ++pulsado; });
    QObject::connect(a, &TPBEditEx::entrado, [this] { ++entradasA; });
    QObject::connect(b, &TPBEditEx::entrado, [this] { ++entradasB; });
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    a->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(a->hasFocus());
  }

  // A check refusing "x" (and counting its runs).
  void RechazarX() {
    a->setComprobacionSalida([this](QWidget* w) {
      ++comprobaciones;
      auto* e = static_cast<TPBEditEx*>(w);
      if (e->text() == "X" || e->text() == "x") return ResultadoSalida::Rechazar("Valor incorrecte");
      return ResultadoSalida::Aceptar();
    });
  }

  std::unique_ptr<QDialog> dlg;
  TPBEditEx* a = nullptr;
  TPBEditEx* b = nullptr;
  TMemoEx* memo = nullptr;
  QPushButton* boton = nullptr;
  int pulsado = 0, entradasA = 0, entradasB = 0, comprobaciones = 0;
};

}  // namespace

TEST(Campos, CreationDefaultsAndColours) {
  TPBEdit p;
  EXPECT_EQ(p.width(), 100);
  EXPECT_TRUE(p.AutoSelect());
  p.setVersion("1.0");
  EXPECT_EQ(p.Version(), "6.00.00.00");
  EXPECT_TRUE(p.alignment() & Qt::AlignLeft);

  TPBEditEx e;
  EXPECT_EQ(e.Color(), QColor("#FEF4CD"));
  EXPECT_EQ(e.ColorEdit(), QColor("#D8D5F9"));
  EXPECT_TRUE(e.ColorActivo());
  EXPECT_EQ(e.Caracteres(), tcNormal);
  EXPECT_EQ(e.TextDisabled(), QColor(Qt::black));
  EXPECT_EQ(e.font().family(), "Courier New");
  EXPECT_EQ(e.font().pointSize(), 8);
  EXPECT_FALSE(e.Obligado());
  EXPECT_EQ(TMemoEx().Color(), kColorCampo);
  EXPECT_EQ(TComboBoxExt().Color(), kColorCampo);
  EXPECT_EQ(TCheckBoxEx().Color(), kColorCampo);
  EXPECT_EQ(ColorDesdeBgr(0x00CDF4FE), kColorCampo);
  EXPECT_EQ(ColorABgr(kColorEdicion), 16373208u);
  EXPECT_EQ(ColorDesdeBgr(15724527), kColorNoDisponible);
}

// Fields made one after another under different palettes and coloured differently: each
// gets its own parent's palette with its own field colour, and the height its font asks.
TEST(Campos, EachFieldTakesItsParentsPaletteWithItsOwnColourAndItsFontsHeight) {
  QWidget normal, rojo, grande;
  QPalette p = rojo.palette();
  p.setColor(QPalette::Window, Qt::red);
  p.setColor(QPalette::Text, Qt::blue);
  rojo.setPalette(p);
  QFont f = grande.font();
  f.setPointSize(f.pointSize() * 3);
  grande.setFont(f);
  struct Caso {
    QWidget* padre;
    QColor color;  // invalid: the field's own colour is left
  };
  const Caso casos[] = {{&normal, {}},          {&rojo, {}},           {&rojo, kColorEdicion},
                        {&normal, kColorEdicion}, {&grande, {}},         {&normal, kColorNoDisponible},
                        {&rojo, kColorNoDisponible}, {&normal, {}},      {&grande, kColorEdicion}};
  for (const Caso& c : casos) {
    auto* e = new TPBEditEx(c.padre);
    if (c.color.isValid()) e->setColor(c.color);
    const QColor esperado = c.color.isValid() ? c.color : kColorCampo;
    EXPECT_EQ(e->Color(), esperado);
    EXPECT_EQ(e->palette().color(QPalette::Window), c.padre->palette().color(QPalette::Window));
    EXPECT_EQ(e->palette().color(QPalette::Text), c.padre->palette().color(QPalette::Text));
    EXPECT_EQ(e->height(), qMax(14, e->sizeHint().height()));
    auto* llano = new TPBEdit(c.padre);
    EXPECT_EQ(llano->height(), llano->sizeHint().height());
  }
  // A field with a palette of its own keeps it under a new colour.
  auto* propio = new TPBEditEx(&normal);
  QPalette q = propio->palette();
  q.setColor(QPalette::Text, Qt::darkGreen);
  propio->setPalette(q);
  (new TPBEditEx(&normal))->setColor(kColorEdicion);
  propio->setColor(kColorEdicion);
  EXPECT_EQ(propio->palette().color(QPalette::Text), QColor(Qt::darkGreen));
  EXPECT_EQ(propio->Color(), kColorEdicion);
}

TEST_F(Ventana, TypedTextFollowsTheCaseRuleWithTheCaretInPlace) {
  a->setCaracteres(tcMayusculas);
  QStringList vistos;
  QObject::connect(a, &TPBEdit::alCambiar, [&] { vistos << a->text(); });
  Teclear(a, QString::fromUtf8("àbç ß"));
  EXPECT_EQ(a->text(), QString::fromUtf8("ÀBÇ ß"));
  for (const QString& v : vistos) EXPECT_EQ(v, v.toUpper().replace(QString::fromUtf8("SS"), QString::fromUtf8("ß")));
  a->setCursorPosition(1);
  Teclear(a, "x");
  EXPECT_EQ(a->text(), QString::fromUtf8("ÀXBÇ ß"));
  EXPECT_EQ(a->cursorPosition(), 2);
  a->setText("hola");  // set by code: the rule applies too
  EXPECT_EQ(a->text(), "HOLA");
  b->setCaracteres(tcMinusculas);
  b->setText(QString::fromUtf8("ÉS AIXÍ"));
  EXPECT_EQ(b->text(), QString::fromUtf8("és així"));
  EXPECT_EQ(AplicarCaracteres(QString::fromUtf8("µß"), tcMayusculas), QString::fromUtf8("µß"));
}

TEST_F(Ventana, FilteredKeysEuroEnterAndKeyPressHook) {
  Teclear(a, QString::fromUtf8("1€2"));
  EXPECT_EQ(a->text(), "12");
  // The hook sees every other character and may change or drop it.
  QString vistos;
  a->setAlPulsarTecla([&](QChar& c) {
    vistos += c;
    if (c == u'.') c = u',';
    else if (!c.isDigit() && c != u',') c = QChar();
  });
  Teclear(a, QString::fromUtf8("3.a€5"));
  EXPECT_EQ(a->text(), "123,5");
  EXPECT_EQ(vistos, "3.a5");  // the euro sign never reaches it
  // Enter inserts nothing; with a default button it presses it.
  QTest::keyClick(a, Qt::Key_Return);
  EXPECT_EQ(a->text(), "123,5");
  EXPECT_EQ(pulsado, 0);
  boton->setDefault(true);
  QTest::keyClick(a, Qt::Key_Return);
  EXPECT_EQ(pulsado, 1);
  EXPECT_EQ(a->text(), "123,5");
}

TEST_F(Ventana, MaxLengthLimitsTypingAndPastingOnly) {
  a->setMaxLength(5);
  Teclear(a, "abcdefg");
  EXPECT_EQ(a->text(), "abcde");
  a->setText("1234567890");  // by code: never cut
  EXPECT_EQ(a->text(), "1234567890");
  a->setCursorPosition(10);
  Teclear(a, "x");
  EXPECT_EQ(a->text(), "1234567890");
  QTest::keyClick(a, Qt::Key_Backspace);
  EXPECT_EQ(a->text(), "123456789");
  a->clear();
  QApplication::clipboard()->setText("ABCDEFGH");
  a->paste();  // a paste made by code is not typing
  EXPECT_EQ(a->text(), "ABCDEFGH");
  a->clear();
  QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(a->text(), "ABCDE");

  memo->setMaxLength(4);
  memo->setFocus();
  Teclear(memo, "ab");
  QTest::keyClick(memo, Qt::Key_Return);  // a line break counts two
  Teclear(memo, "cd");
  EXPECT_EQ(memo->text(), "ab\n");
  memo->setText("long text set by code");
  EXPECT_EQ(memo->text(), "long text set by code");
}

// What is stored is Windows-1252 and the change test digests it so: a field takes in
// only what that code page holds, typed, pasted or composed (the rest is dropped).
TEST_F(Ventana, TypingAndPastingKeepOnlyWindows1252Characters) {
  const QString escrito = QString::fromUtf8("Ψmega àç·ŒŽ ™ 😀 Ā!");
  const QString queda = QString::fromUtf8("mega àç·ŒŽ ™  !");
  struct Caso {
    const char* nombre;
    std::function<void(QWidget*)> entrar;
  };
  const Caso casos[] = {
      {"typed", [&](QWidget* w) { Teclear(w, escrito); }},
      {"pasted", [&](QWidget* w) {
         QApplication::clipboard()->setText(escrito);
         QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
       }},
      {"composed", [&](QWidget* w) {
         QInputMethodEvent e;
         e.setCommitString(escrito);
         QApplication::sendEvent(w, &e);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(memo)}) {
      a->clear();
      memo->clear();
      w->setFocus();
      c.entrar(w);
      EXPECT_EQ(w == a ? a->text() : memo->text(), queda);
    }
  }
  // The caret stays after what was entered.
  a->setText("ab");
  a->setCursorPosition(1);
  QApplication::clipboard()->setText(QString::fromUtf8("ΩxΨ"));
  QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(a->text(), "axb");
  EXPECT_EQ(a->cursorPosition(), 2);
  // A text set by the program (a loaded file) is left as it is.
  a->setText(QString::fromUtf8("Ωmega"));
  EXPECT_EQ(a->text(), QString::fromUtf8("Ωmega"));
}

TEST_F(Ventana, RefusedValueIsReportedEmptiedAndRefocusedOnce) {
  RechazarX();
  int modificados = 0;
  QObject::connect(a, &TPBEditEx::modificado, [&] { ++modificados; });
  GuionDialogos guion;
  guion.Responder(QMessageBox::Ok);
  Teclear(a, "x");
  EXPECT_EQ(modificados, 1);
  QTest::keyClick(a, Qt::Key_Tab);
  EXPECT_EQ(comprobaciones, 1);
  EXPECT_TRUE(a->hasFocus());
  EXPECT_EQ(a->text(), "");
  EXPECT_EQ(modificados, 1);  // emptied by the exit step
  EXPECT_EQ(entradasB, 0);    // b never saw the focus
  EXPECT_EQ(a->Color(), kColorEdicion);
  ASSERT_EQ(guion.Mensajes().size(), 1);
  EXPECT_EQ(guion.Mensajes()[0].texto, "Valor incorrecte");
  EXPECT_EQ(guion.Mensajes()[0].icono, QMessageBox::Information);
  EXPECT_EQ(guion.Mensajes()[0].botones, QMessageBox::Ok);
  // Empty now: accepted, the focus goes on.
  QTest::keyClick(a, Qt::Key_Tab);
  EXPECT_EQ(comprobaciones, 2);
  EXPECT_TRUE(b->hasFocus());
  EXPECT_EQ(entradasB, 1);
  EXPECT_EQ(a->Color(), kColorCampo);
  EXPECT_TRUE(guion.Errores().isEmpty());
}

TEST_F(Ventana, ClickPastARefusedValueDoesNotPressTheButton) {
  RechazarX();
  GuionDialogos guion;
  guion.Responder(QMessageBox::Ok);
  Teclear(a, "x");
  boton->setFocusPolicy(Qt::StrongFocus);
  QTest::mouseClick(boton, Qt::LeftButton);
  EXPECT_EQ(comprobaciones, 1);
  EXPECT_TRUE(a->hasFocus());
  EXPECT_EQ(pulsado, 0);
  QTest::mouseClick(boton, Qt::LeftButton);  // accepted now (empty)
  EXPECT_EQ(pulsado, 1);
  EXPECT_TRUE(boton->hasFocus());
}

TEST_F(Ventana, AnotherWindowTakingActivationIsNotALeave) {
  RechazarX();
  Teclear(a, "x");
  QWidget altra;
  altra.show();
  QApplication::setActiveWindow(&altra);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
  EXPECT_EQ(comprobaciones, 0);
  QApplication::setActiveWindow(dlg.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  EXPECT_TRUE(a->hasFocus());
  EXPECT_EQ(entradasA, 1);  // no second enter either
  EXPECT_EQ(a->text(), "x");
}

TEST_F(Ventana, ValidarCampoActivoRunsThePendingCheck) {
  RechazarX();
  GuionDialogos guion;
  guion.Responder(QMessageBox::Ok);
  Teclear(a, "x");
  EXPECT_FALSE(ValidarCampoActivo(dlg.get()));
  EXPECT_EQ(comprobaciones, 1);
  EXPECT_TRUE(a->hasFocus());
  EXPECT_EQ(a->text(), "");
  EXPECT_EQ(guion.Mensajes().size(), 1);

  Teclear(a, "ok");
  EXPECT_TRUE(ValidarCampoActivo(dlg.get()));
  EXPECT_EQ(comprobaciones, 2);
  EXPECT_TRUE(ValidarCampoActivo(dlg.get()));  // nothing changed since: not run again
  EXPECT_EQ(comprobaciones, 2);
  EXPECT_TRUE(ValidarCampoActivo(dlg.get(), boton));
  EXPECT_TRUE(boton->hasFocus());
  EXPECT_EQ(comprobaciones, 2);
  // No field focused: nothing to check.
  EXPECT_TRUE(ValidarCampoActivo(dlg.get()));
}

TEST_F(Ventana, ExitCheckCanSendTheFocusElsewhereAndKeepTheValue) {
  a->setComprobacionSalida([this](QWidget*) {
    ++comprobaciones;
    return ResultadoSalida::Rechazar(QString(), false, memo);
  });
  Teclear(a, "keep");
  QTest::keyClick(a, Qt::Key_Tab);
  EXPECT_TRUE(memo->hasFocus());
  EXPECT_EQ(a->text(), "keep");
  EXPECT_EQ(entradasB, 0);
  EXPECT_EQ(comprobaciones, 1);
  EXPECT_EQ(a->Color(), kColorCampo);
}

TEST_F(Ventana, FocusColoursAndModificado) {
  b->setColorActivo(false);
  EXPECT_EQ(a->Color(), kColorEdicion);
  a->setColor(Qt::red);  // set while focused: lost on leaving
  QTest::keyClick(a, Qt::Key_Tab);
  EXPECT_EQ(a->Color(), kColorCampo);
  EXPECT_TRUE(b->hasFocus());
  EXPECT_EQ(b->Color(), kColorCampo);

  // A rewrite made by the exit check reaches alCambiar but not modificado.
  int cambios = 0, modificados = 0;
  QObject::connect(b, &TPBEdit::alCambiar, [&] { ++cambios; });
  QObject::connect(b, &TPBEditEx::modificado, [&] { ++modificados; });
  b->setComprobacionSalida([](QWidget* w) {
    static_cast<TPBEditEx*>(w)->setText("01/02/2018");
    return ResultadoSalida::Aceptar();
  });
  Teclear(b, "1");
  EXPECT_EQ(cambios, 1);
  EXPECT_EQ(modificados, 1);
  QTest::keyClick(b, Qt::Key_Tab);
  EXPECT_EQ(b->text(), "01/02/2018");
  EXPECT_EQ(cambios, 2);
  EXPECT_EQ(modificados, 1);
  b->setText("other");  // by code, outside enter/exit
  EXPECT_EQ(modificados, 2);
}

TEST_F(Ventana, EnteringSelectsAndClickSelectsInPlainEdit) {
  b->setText("hola");
  QTest::keyClick(a, Qt::Key_Tab);
  EXPECT_EQ(b->selectedText(), "hola");

  auto* cerca = new TPBEdit(dlg.get());
  dlg->layout()->addWidget(cerca);
  cerca->show();
  cerca->setText("cerca");
  QTest::mouseClick(cerca, Qt::LeftButton, {}, QPoint(5, cerca->height() / 2));
  EXPECT_TRUE(cerca->hasFocus());
  EXPECT_EQ(cerca->selectedText(), "cerca");
  QTest::mouseClick(cerca, Qt::LeftButton, {}, QPoint(5, cerca->height() / 2));
  EXPECT_EQ(cerca->selectedText(), "");  // a second click places the caret
}

TEST(Campos, CheckBoxClickRuleGroupAndRequiredRules) {
  TGrupoEx grupo;
  TCodPuntos cod;
  grupo.setObligado(true);
  EXPECT_FALSE(grupo.FaltaMarcar());  // no members: never reported
  TCheckBoxEx c1("u"), c2("dos");
  int clics = 0;
  QObject::connect(&c1, &TCheckBoxEx::alPulsar, [&] { ++clics; });
  c1.setGrupo(&grupo);
  c2.setGrupo(&grupo);
  grupo.setCodPuntos(&cod);
  EXPECT_EQ(grupo.PrimerMiembro(), &c1);
  EXPECT_TRUE(grupo.FaltaMarcar());
  c1.setChecked(true);  // by code: the click rule runs
  EXPECT_EQ(clics, 1);
  c1.setChecked(true);
  EXPECT_EQ(clics, 1);
  EXPECT_FALSE(grupo.FaltaMarcar());
  EXPECT_FALSE(c2.isChecked());  // the group does not untick the others

  TPBEditEx maestro, depen;
  TMemoEx memo;
  TComboBoxExt combo;
  depen.setObligado(true);
  depen.setObligadoSi(&maestro);
  depen.setCodPuntos(&cod);
  EXPECT_FALSE(depen.Requerido());
  maestro.setText("A");
  EXPECT_TRUE(depen.Requerido());
  EXPECT_TRUE(depen.Vacio());
  combo.addItems({"", "Sí", "No"});
  EXPECT_TRUE(combo.Vacio());
  combo.setCurrentIndex(1);
  EXPECT_FALSE(combo.Vacio());
  memo.setText("x");
  EXPECT_EQ(TextoDeControl(&memo), "x");
  EXPECT_EQ(TextoDeControl(&c2), "dos");
  EXPECT_EQ(cod.Miembros(), (QList<QObject*>{&grupo, &depen}));

  TAceptStatusBar barra;
  auto* etiqueta = new QLabel("Versió: 1.0");
  barra.addWidget(etiqueta);
  EXPECT_EQ(etiqueta->parentWidget(), &barra);
}

TEST(Campos, DisabledFieldPaintsItsTextInTextDisabled) {
  // Rightmost column of a dark pixel inside the border.
  auto derecha = [](TPBEditEx& e) {
    const QImage im = e.grab().toImage();
    int x = -1;
    for (int i = 1; i < im.width() - 1; ++i)
      for (int j = 1; j < im.height() - 1; ++j)
        if (qGray(im.pixel(i, j)) < 100) x = i;
    return x;
  };
  TPBEditEx con, sin;
  for (TPBEditEx* e : {&con, &sin}) {
    e->resize(120, 20);
    e->setAlignment(Qt::AlignRight);
    e->setText("12,50");
    e->setEnabled(false);
  }
  sin.setFrame(false);
  const QImage im = con.grab().toImage();
  EXPECT_EQ(QColor(im.pixel(0, 5)), QColor(Qt::black));        // the single border
  EXPECT_EQ(QColor(im.pixel(3, 5)), kColorCampo);               // the background kept
  EXPECT_EQ(derecha(sin) - derecha(con), 4);                     // 5 px from the edge, not 1
  con.setTextDisabled(Qt::white);
  EXPECT_LT(derecha(con), 0);  // no dark text left
}

TEST(Campos, DisabledFieldDrawsItsTextOnTheSameLineAsAnEnabledOne) {
  // Top and bottom rows holding dark text pixels.
  auto filas = [](TPBEditEx& e) {
    const QImage im = e.grab().toImage();
    int arriba = -1, abajo = -1;
    for (int j = 2; j < im.height() - 2; ++j)
      for (int i = 4; i < im.width() - 6; ++i)
        if (qGray(im.pixel(i, j)) < 100) {
          if (arriba < 0) arriba = j;
          abajo = j;
        }
    return std::pair(arriba, abajo);
  };
  for (int alto : {16, 20, 26}) {
    TPBEditEx activo, inactivo;
    for (TPBEditEx* e : {&activo, &inactivo}) {
      e->resize(120, alto);
      e->setColor(Qt::white);
      e->setText("Agj 12,50");
    }
    inactivo.setEnabled(false);
    const auto a = filas(activo), b = filas(inactivo);
    ASSERT_GE(a.first, 0) << alto;
    EXPECT_EQ(b, a) << alto;
  }
}

// A check that opens a real modal window before refusing (as a box shown without the
// scripted place would): the activation it takes is not a leave, so the check is not
// entered again and the field ends with the focus.
TEST_F(Ventana, RealModalWindowInsideTheCheckDoesNotReenterIt) {
  a->setComprobacionSalida([this](QWidget*) {
    ++comprobaciones;
    QDialog caixa(dlg.get());
    QTimer::singleShot(50, &caixa, &QDialog::accept);
    caixa.exec();
    return ResultadoSalida::Rechazar();
  });
  Teclear(a, "x");
  QTest::keyClick(a, Qt::Key_Tab);
  QApplication::setActiveWindow(dlg.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  EXPECT_EQ(comprobaciones, 1);
  EXPECT_TRUE(a->hasFocus());
  EXPECT_EQ(a->text(), "");
  EXPECT_EQ(entradasB, 0);
}

TEST_F(Ventana, MemoAndComboFollowTheSameProtocol) {
  auto* combo = new TComboBoxExt(dlg.get());
  dlg->layout()->addWidget(combo);
  combo->addItems({"", "Sí", "No"});
  combo->show();
  int comprobacionesCombo = 0;
  combo->setComprobacionSalida([&](QWidget* w) {
    ++comprobacionesCombo;
    return static_cast<TComboBoxExt*>(w)->currentText() == "No" ? ResultadoSalida::Rechazar("No, no")
                                                                : ResultadoSalida::Aceptar();
  });
  memo->setComprobacionSalida([](QWidget* w) {
    return static_cast<TMemoEx*>(w)->text().size() > 3 ? ResultadoSalida::Rechazar("Massa llarg")
                                                       : ResultadoSalida::Aceptar();
  });
  GuionDialogos guion;
  guion.Responder(QMessageBox::Ok);
  guion.Responder(QMessageBox::Ok);
  memo->setFocus();
  EXPECT_EQ(memo->Color(), kColorEdicion);
  Teclear(memo, "abcd");
  combo->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(memo->hasFocus());
  EXPECT_EQ(memo->text(), "");

  combo->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(combo->hasFocus());
  combo->setCurrentIndex(2);
  a->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(comprobacionesCombo, 1);
  EXPECT_TRUE(combo->hasFocus());
  EXPECT_TRUE(combo->Vacio());
  ASSERT_EQ(guion.Mensajes().size(), 2);
  EXPECT_EQ(guion.Mensajes()[0].texto, "Massa llarg");
  EXPECT_EQ(guion.Mensajes()[1].texto, "No, no");
}

TEST_F(Ventana, FocusMovedWhileInactiveLeavesTheFieldLookingLeft) {
  RechazarX();
  Teclear(a, "x");
  QWidget altra;
  altra.show();
  QApplication::setActiveWindow(&altra);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
  b->setFocus();  // by code, while the dialog is inactive
  QApplication::setActiveWindow(dlg.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  EXPECT_TRUE(b->hasFocus());
  EXPECT_FALSE(a->Dentro());
  EXPECT_EQ(a->Color(), kColorCampo);
  EXPECT_EQ(b->Color(), kColorEdicion);
  EXPECT_EQ(entradasB, 1);
  EXPECT_EQ(comprobaciones, 0);
  EXPECT_TRUE(ValidarCampoActivo(dlg.get()));  // b has no check pending
}

// Long tab captions break where their two lines are the most even, after a '/' when one
// is about as good; short ones and ones without a break stay as they are.
TEST(PestanasDosLineas, BreakPoints) {
  const struct {
    const char* texto;
    const char* dibujado;
  } casos[] = {
      {"Personal intern", "Personal intern"},
      {"Pressupost/Desglos. Personal", "Pressupost/\nDesglos. Personal"},
      {"Desglos. col·laboracions/equipaments", "Desglos. col·laboracions/\nequipaments"},
      {"Desglos. altres /despeses gestió", "Desglos. altres /\ndespeses gestió"},
      {"Desglos. despeses gestió (personal)/Despeses auditoria ", "Desglos. despeses gestió\n(personal)/Despeses auditoria"},
      {"Abcdefghijklmnopqrstuvwxyz0123456789", "Abcdefghijklmnopqrstuvwxyz0123456789"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(vorda::TextoEnDosLineas(QString::fromUtf8(c.texto)), QString::fromUtf8(c.dibujado)) << c.texto;
}
