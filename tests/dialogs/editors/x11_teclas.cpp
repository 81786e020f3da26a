// The row editors, capital and declaration dialogs under a real X server: the keys X11
// sends (Delete comes with the text U+007F) and Enter on a focused button.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "FormularioPrueba.h"
#include "dialogs/UFCapital.h"
#include "dialogs/UFGridAltres.h"
#include "dialogs/UFGridDetallPersonal.h"
#include "dialogs/UFGridPersonalPropi.h"
#include "dialogs/UFGridPlantes.h"
#include "dialogs/UFmem2_5.h"
#include "dialogs/UFmem2_6.h"
#include "foundation/components/PBEditEx.h"
#include "support/X11.h"

using namespace vorda;
using namespace vorda::test;

namespace {

struct CampoFiltrado {
  const char* editor;
  std::function<TFEditorFila*(QWidget*)> crear;
  const char* campo;
  QString texto;  // what the field holds before the keys
};

template <class T>
std::function<TFEditorFila*(QWidget*)> Crear() {
  return [](QWidget* f) { return new T(f); };
}

QList<CampoFiltrado> CamposFiltrados() {
  return {
      {"Altres (number)", Crear<TFGridAltres>(), "Importe", QStringLiteral("1234,5")},
      {"Plantes (date)", Crear<TFGridPlantes>(), "fecha", QStringLiteral("01/02/2020")},
      {"Capital (number)", Crear<TFCapital>(), "facturacio", QStringLiteral("1234,5")},
      {"mem2_5 (date)", Crear<TFmem2_5>(), "datasol", QStringLiteral("01/02/2020")},
      {"mem2_6 (number)", Crear<TFmem2_6>(), "import", QStringLiteral("1234,5")},
  };
}

class TeclasX11 : public PruebaEditores {};

// Editing keys keep their meaning in the filtered fields; only typed characters are
// filtered (a letter and the clipboard shortcut still do nothing).
TEST_F(TeclasX11, EditingKeysWorkInNumberAndDateFields) {
  VORDA_REQUIERE_X11();
  for (const CampoFiltrado& c : CamposFiltrados()) {
    SCOPED_TRACE(c.editor);
    std::unique_ptr<TFEditorFila> ed(c.crear(&form));
    ed->formulario = &form;
    ASSERT_TRUE(x11::Activar(ed.get()));
    TPBEditEx* e = ed->Edit(QString::fromUtf8(c.campo));
    ASSERT_NE(e, nullptr);
    e->setFocus(Qt::TabFocusReason);
    e->setText(c.texto);
    e->setCursorPosition(0);

    x11::Teclas({QStringLiteral("Delete")});
    EXPECT_EQ(e->text(), c.texto.mid(1)) << "Delete at the start";
    x11::Teclas({QStringLiteral("End"), QStringLiteral("BackSpace")});
    EXPECT_EQ(e->text(), c.texto.mid(1).chopped(1)) << "End, Backspace";
    x11::Teclas({QStringLiteral("Home"), QStringLiteral("Right"), QStringLiteral("shift+End")});
    EXPECT_EQ(e->selectedText(), c.texto.mid(2).chopped(1)) << "Home, Right, Shift+End";
    x11::Teclas({QStringLiteral("KP_Delete")});
    EXPECT_EQ(e->text(), c.texto.mid(1, 1)) << "Delete of the selection";

    x11::Teclas({QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("7")});
    EXPECT_EQ(e->text(), c.texto.mid(1, 1) + u'7') << "letters are not typed, a digit is";
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    x11::Teclas({QStringLiteral("ctrl+v")});
    EXPECT_EQ(e->text(), c.texto.mid(1, 1) + u'7') << "the clipboard shortcut does nothing";
    e->clear();  // nothing to check on leaving
  }
}

// Enter on a focused "V" button or "AJUDA" button presses it; Enter in a field does not.
TEST_F(TeclasX11, EnterPressesTheFocusedButton) {
  VORDA_REQUIERE_X11();
  struct Boton {
    const char* nombre;
    std::function<TFEditorFila*(QWidget*)> crear;
    const char* boton;
    QString dialogo;  // caption of the dialog the button opens
  };
  const QList<Boton> botones = {
      {"V of Altres", Crear<TFGridAltres>(), "BitBtnrecerca", QString()},
      {"V of PersonalPropi", Crear<TFGridPersonalPropi>(), "Btipo", QString()},
      {"AJUDA of PersonalPropi", Crear<TFGridPersonalPropi>(), "BitBtn2", QStringLiteral("Ajuda")},
  };
  for (const QString& tecla : {QStringLiteral("Return"), QStringLiteral("KP_Enter")}) {
    for (const Boton& b : botones) {
      SCOPED_TRACE(std::string(b.nombre) + " with " + tecla.toStdString());
      guion.LimpiarRegistro();
      std::unique_ptr<TFEditorFila> ed(b.crear(&form));
      ed->formulario = &form;
      ed->AsignarGrid(form.G(QStringLiteral("dpc")));
      ed->AsignarModo(0);
      ASSERT_TRUE(x11::Activar(ed.get()));
      auto* boton = ed->findChild<QPushButton*>(QString::fromUtf8(b.boton));
      ASSERT_NE(boton, nullptr);
      int pulsado = 0;
      QObject::connect(boton, &QPushButton::clicked, ed.get(), [&] { ++pulsado; });
      boton->setFocus(Qt::TabFocusReason);
      x11::Teclas({tecla});
      EXPECT_EQ(pulsado, 1);
      ASSERT_EQ(guion.Dialogos().size(), 1);
      if (!b.dialogo.isEmpty()) EXPECT_EQ(guion.Dialogos().at(0), b.dialogo);
      EXPECT_TRUE(ed->isVisible()) << "Enter on a button neither accepts nor cancels";
    }
  }
}

}  // namespace
