// The field components under a real X server: the key texts X11 sends.
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "support/X11.h"

using namespace vorda;
using namespace vorda::test;

namespace {

// Tab leaves a memo as it leaves every other field; it never types a tab character.
TEST(CamposX11, TabLeavesAMemo) {
  VORDA_REQUIERE_X11();
  QWidget ventana;
  auto* l = new QVBoxLayout(&ventana);
  auto* antes = new TPBEditEx(&ventana);
  auto* memo = new TMemoEx(&ventana);
  auto* despues = new TPBEditEx(&ventana);
  l->addWidget(antes);
  l->addWidget(memo);
  l->addWidget(despues);
  ASSERT_TRUE(x11::Activar(&ventana));
  memo->setFocus(Qt::TabFocusReason);
  x11::Escribir(QStringLiteral("ab"));
  x11::Teclas({QStringLiteral("Tab")});
  EXPECT_TRUE(despues->hasFocus());
  x11::Teclas({QStringLiteral("shift+Tab")});
  EXPECT_TRUE(memo->hasFocus());
  x11::Teclas({QStringLiteral("shift+Tab")});
  EXPECT_TRUE(antes->hasFocus());
  EXPECT_EQ(memo->text(), QStringLiteral("ab"));
}

// The key-press hook sees typed characters only: Delete (U+007F under X11), Backspace and
// the cursor keys reach the edit whatever the hook does with characters.
TEST(CamposX11, KeyHookFiltersCharactersNotEditingKeys) {
  VORDA_REQUIERE_X11();
  TPBEditEx e;
  QStringList vistos;
  e.setAlPulsarTecla([&](QChar& c) {
    vistos << QString::number(c.unicode(), 16);
    if (!c.isDigit()) c = QChar();
  });
  ASSERT_TRUE(x11::Activar(&e));
  e.setText(QStringLiteral("12345"));
  e.setCursorPosition(1);
  x11::Teclas({QStringLiteral("Delete"), QStringLiteral("Left"), QStringLiteral("Delete")});
  EXPECT_EQ(e.text(), QStringLiteral("345"));
  x11::Teclas({QStringLiteral("End"), QStringLiteral("BackSpace"), QStringLiteral("q"), QStringLiteral("8")});
  EXPECT_EQ(e.text(), QStringLiteral("348"));
  EXPECT_EQ(vistos, (QStringList{QStringLiteral("71"), QStringLiteral("38")}));
}

}  // namespace
