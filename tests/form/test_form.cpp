// The application form's window: catalogue built into the window, pages shown by rule,
// the field being edited, two open applications and the opening hook.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "form/UCatalogoZEK.h"
#include "form/UZEK.h"
#include "tests/form/Formulario.h"
#include "tests/form/Relleno.h"

using namespace vorda;
using vorda::test::Formulario;

// ---------------------------------------------------------------------------------------
// Catalogue and window

TEST_F(Formulario, EveryCatalogueFieldExistsWithItsAttributesAndALabel) {
  auto f = Abrir();
  for (const auto* cat : {&zek::CatalogoFormulario(), &zek::CatalogoMarco()}) {
    // The address test picks the owner that goes with the catalogue, so it counts on each
    // catalogue function returning the same object at every call. The form's names are looked up
    // in the form's components and the frame's in the frame's, because some names exist in both.
    TPropietarioComponentes* duenyo = cat == &zek::CatalogoFormulario()
                                          ? static_cast<TPropietarioComponentes*>(f.get())
                                          : f->Frame();
    for (const zek::Elemento& e : cat->Campos()) {
      SCOPED_TRACE(e.nombre.toStdString());
      auto* w = qobject_cast<QWidget*>(duenyo->Componentes().Buscar(e.nombre));
      // Fatal, since the checks below use the pointer. The trace set above names the catalogue
      // entry that has no widget.
      ASSERT_NE(w, nullptr);
      // The legal form's own fields stay hidden until it asks for them.
      const bool porRegla = e.nombre == QLatin1String("dadesnatu") || e.nombre == QLatin1String("dadesempresa");
      // The window is never shown in this test, so isVisible would be false for every field;
      // isHidden gives the widget's own state instead.
      EXPECT_EQ(w->isHidden(), e.oculto || porRegla);
      // A field disabled by design; the lock of a presented application is not on here.
      if (e.soloLectura) EXPECT_FALSE(w->isEnabled());
      if (auto* c = dynamic_cast<TCampo*>(w)) {
        EXPECT_EQ(c->Obligado(), e.obligado);
        EXPECT_EQ(c->NombreCampo(), e.nombreCampo);
        EXPECT_EQ(c->HelpContext(), e.ayuda);
      }
      if (auto* ed = qobject_cast<TPBEditEx*>(w)) {
        EXPECT_EQ(ed->MaxLength(), e.maximo);
        EXPECT_EQ(int(ed->Caracteres()), e.caso);
      }
      // A check box carries its caption itself, so it needs no buddy label.
      if (e.clase == zek::Clase::Casilla) {
        EXPECT_FALSE(qobject_cast<QCheckBox*>(w)->text().isEmpty());
      } else if (!e.oculto && !porRegla) {
        // A visible label tells what the field holds: a buddy label, or the row of an
        // amount table (its accessible name).
        auto* l = w->parentWidget()->findChild<QLabel*>(QStringLiteral("lbl_") + e.nombre);
        if (l) {
          EXPECT_EQ(l->buddy(), w);
          EXPECT_FALSE(l->text().trimmed().isEmpty());
          EXPECT_FALSE(l->isHidden());
        } else {
          EXPECT_FALSE(w->accessibleName().isEmpty());
        }
      }
    }
  }
  // Where the catalogue gives a name in messages, the label is that name.
  auto* l = f->findChild<QLabel*>(QStringLiteral("lbl_dadescorreo"));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->text(), QStringLiteral("Email habilitat per rebre notificacions de mancances i resolució"));
}

TEST_F(Formulario, RequiredWhenFilledAndPickButtons) {
  auto f = Abrir();
  auto* plan = f->Edit(QStringLiteral("fitxempacplan1"));
  EXPECT_EQ(plan->ObligadoSi(), f->Edit(QStringLiteral("fitxempac1")));
  // The dependency is worked out when asked: with fitxempac1 empty the field is optional, and once
  // that edit holds text the same call answers true.
  EXPECT_FALSE(plan->Requerido());
  f->Edit(QStringLiteral("fitxempac1"))->setText(QStringLiteral("Accionista"));
  EXPECT_TRUE(plan->Requerido());
  EXPECT_EQ(f->Edit(QStringLiteral("solmesf"))->CompoFoco(), f->Componente(QStringLiteral("BitBtnMes")));
  EXPECT_EQ(f->Frame()->Edit(QStringLiteral("fmesf"))->CompoFoco(),
            f->Frame()->BuscarComponente(QStringLiteral("BitBtnMes2")));
  // Groups with their names and members.
  auto* g = qobject_cast<TGrupoEx*>(f->Componente(QStringLiteral("Manifesta")));
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->Obligado());
  EXPECT_EQ(g->Nombre(), QStringLiteral("ha rebut altres ajuts"));
  ASSERT_EQ(g->Miembros().size(), 2);
  EXPECT_EQ(g->Miembros()[1]->objectName(), QStringLiteral("sol2"));
  auto* mesures = qobject_cast<TGrupoEx*>(f->Componente(QStringLiteral("mesures")));
  EXPECT_EQ(mesures->Miembros().size(), 10);
  // Optional on a new application; ticking sol4_2 is what makes this group required.
  EXPECT_FALSE(mesures->Obligado());
}

TEST_F(Formulario, FormAndFrameKeepTheirOwnControlsOfOneName) {
  auto f = Abrir();
  // Each of these names stands for one control in the form and a different one in the frame. If
  // both lookups led to the same object, a company's value would end up in the applicant's field.
  for (const char* n : {"Imp2", "mem2_7", "mem2_7_11_4", "AdvPageControl2", "codKESTA_S_5", "PBEditEx1"}) {
    QObject* a = f->Componente(QString::fromLatin1(n));
    QObject* b = f->Frame()->BuscarComponente(QString::fromLatin1(n));
    ASSERT_NE(a, nullptr) << n;
    ASSERT_NE(b, nullptr) << n;
    EXPECT_NE(a, b) << n;
  }
  // A scroll box inside a nested page control is found; a name found nowhere adds nothing.
  const VectorControles v = f->ObtenerControlesContenedores(
      {QStringLiteral("ScrollBox8"), QStringLiteral("noexisteix")});
  // dginiral sits in ScrollBox8, while fitxempnom belongs to the frame and must stay out of the
  // result. The unknown name in the same request must not spoil the part that was found.
  EXPECT_TRUE(v.contains(f->Edit(QStringLiteral("dginiral"))));
  EXPECT_FALSE(v.contains(f->Frame()->Edit(QStringLiteral("fitxempnom"))));
  EXPECT_EQ(FormularioActual(), f.get());
}

TEST_F(Formulario, TabsShownHiddenAndShownByTheirDeclarations) {
  auto f = Abrir();
  for (const zek::Pagina& p : zek::CatalogoFormulario().paginas)
    EXPECT_EQ(f->PaginaVisible(p.nombre), p.visibilidad == zek::Visibilidad::Visible) << p.nombre.toStdString();
  for (const zek::Pagina& p : zek::CatalogoMarco().paginas)
    EXPECT_EQ(f->Frame()->PaginaVisible(p.nombre), p.visibilidad == zek::Visibilidad::Visible)
        << p.nombre.toStdString();
  // Ticking a declaration shows its page; pages never shown stay hidden.
  f->Casilla(QStringLiteral("sol2"))->setChecked(true);
  EXPECT_TRUE(f->PaginaVisible(QStringLiteral("pagina6")));
  // MostrarPagina is asked outright to show these two pages and still has to refuse.
  f->MostrarPagina(QStringLiteral("AdvTabSheet16"), true);
  f->MostrarPagina(QStringLiteral("pagina6c"), true);
  EXPECT_FALSE(f->PaginaVisible(QStringLiteral("AdvTabSheet16")));
  EXPECT_FALSE(f->PaginaVisible(QStringLiteral("pagina6c")));
  // Saved and reopened, the pages follow the boxes; the company's pages follow its own.
  f->Casilla(QStringLiteral("sol4_2"))->setChecked(true);
  test::AgregarEmpresa(*f, 3, 1);  // ticks fsol2
  f->Frame()->Casilla(QStringLiteral("fsol4"))->setChecked(true);
  // The frame's company is stored first and the application file written after it, so the form
  // opened next reads both from the file.
  f->GuardarExecute(true);
  f->GuardarSolicitud();
  auto g = Abrir();
  EXPECT_TRUE(g->PaginaVisible(QStringLiteral("pagina6")));
  EXPECT_TRUE(g->PaginaVisible(QStringLiteral("AdvTabSheet6")));
  // sol4 was not touched above, so the page is compared with its box and not with a fixed value.
  EXPECT_EQ(g->PaginaVisible(QStringLiteral("pagina7_minimis")), g->Casilla(QStringLiteral("sol4"))->isChecked());
  EXPECT_TRUE(g->Frame()->PaginaVisible(QStringLiteral("AdvTabSheet3")));
  EXPECT_TRUE(g->Frame()->PaginaVisible(QStringLiteral("AdvTabSheet5")));
  EXPECT_EQ(g->Frame()->PaginaVisible(QStringLiteral("AdvTabSheet11")),
            g->Frame()->Casilla(QStringLiteral("fsol4_1"))->isChecked());
  // A new company starts with its declaration pages hidden.
  test::SeleccionarEmpresa(*g, 2);
  // The same tab was visible for the company before, so this shows that changing company sets the
  // frame's tabs again.
  EXPECT_FALSE(g->Frame()->PaginaVisible(QStringLiteral("AdvTabSheet3")));
}

// ---------------------------------------------------------------------------------------
// Window

TEST_F(Formulario, WheelScrollsAPageToItsEnd) {
  auto f = Abrir();
  test::RellenarFormulario(*f, 2);
  f->resize(900, 400);
  f->show();
  QTabWidget* t = f->PaginasPrincipales();
  t->setCurrentWidget(qobject_cast<QWidget*>(f->Componente(QStringLiteral("pagina2"))));
  auto* sc2 = qobject_cast<QScrollArea*>(f->Componente(QStringLiteral("sc2")));
  // Lets the event loop lay out the page, as the scroll bar's range is not final before that.
  QTest::qWait(10);
  QScrollBar* bar = sc2->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 2 * f->height());  // a page taller than twice the window
  const QPoint p(sc2->viewport()->width() - 5, 5);
  // The limit of 400 turns a wheel that gets stuck into a failed check below and not an endless
  // loop.
  for (int i = 0; i < 400 && bar->value() < bar->maximum(); ++i) {
    // An angle delta of 120 is one wheel notch and a negative one scrolls down. The event goes to
    // the viewport at a fixed point near its right edge, so whatever the page has there as it
    // moves must let the wheel through.
    QWheelEvent e(p, sc2->viewport()->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(sc2->viewport(), &e);
  }
  EXPECT_EQ(bar->value(), bar->maximum());
  for (int i = 0; i < 400 && bar->value() > 0; ++i) {
    QWheelEvent e(p, sc2->viewport()->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(sc2->viewport(), &e);
  }
  EXPECT_EQ(bar->value(), 0);
  f->hide();
}

TEST_F(Formulario, ARefusedFieldStopsTheMainWindowsAction) {
  auto f = Abrir();
  f->show();
  // Keyboard focus needs an active window; without this the edit could not become the active field
  // that is validated below.
  QApplication::setActiveWindow(f.get());
  auto* e = f->Edit(QStringLiteral("soldni"));
  e->setComprobacionSalida([](QWidget*) { return ResultadoSalida::Rechazar(QStringLiteral("DNI incorrecte")); });
  e->setFocus();
  QTest::keyClicks(e, QStringLiteral("123"));
  // The reply is queued before the call because the message box is modal: ValidarCampoActivo does
  // not return until it has been answered.
  guion_.Responder(QMessageBox::Ok);
  EXPECT_EQ(f->ValidarCampoActivo(), 0);
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_EQ(guion_.Mensajes()[0].texto, QStringLiteral("DNI incorrecte"));
  // An empty function removes the check, so the next call returns 1 for accepted where the refusal
  // gave 0. The focus must also have left the field by then.
  e->setComprobacionSalida({});
  e->setText(QStringLiteral("12345678Z"));
  EXPECT_EQ(f->ValidarCampoActivo(), 1);
  EXPECT_NE(QApplication::focusWidget(), e);
  f->hide();
}

TEST_F(Formulario, TwoOpenApplicationsKeepTheirOwnState) {
  // Both applications need their own file. The company is added to the default one alone, which is
  // why its list has three rows below and the other's two.
  CrearFicheroSolicitud(QStringLiteral("Segona"));
  {
    auto f = Abrir();
    test::AgregarEmpresa(*f, 1, 1);
  }
  auto a = Abrir();
  auto b = Abrir(QStringLiteral("Segona"));
  EXPECT_EQ(FormularioActual(), b.get());
  EXPECT_EQ(a->Rejilla(QStringLiteral("empresaspp"))->RowCount(), 3);
  EXPECT_EQ(b->Rejilla(QStringLiteral("empresaspp"))->RowCount(), 2);
  // Typing in one form's frame must mark that form alone; a flag shared between windows would show
  // up on b.
  a->Frame()->Edit(QStringLiteral("fitxempweb"))->setText(QStringLiteral("canvi"));
  EXPECT_TRUE(a->EmpresaModificada);
  EXPECT_FALSE(b->EmpresaModificada);
  EXPECT_FALSE(a->SinCambios());
  b.reset();
  // Closing the current form leaves no current form at all, although a is still open.
  EXPECT_EQ(FormularioActual(), nullptr);
}

TEST_F(Formulario, OpeningHookCreatesTheForm) {
  InstalarFormularioSolicitud();
  TFSolicitud* v = AbrirSolicitud(QStringLiteral("Prova"));
  ASSERT_NE(qobject_cast<TFZEK*>(v), nullptr);
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Sol·licitud: Prova"));
  // Opening a name that is already open gives back the same window and creates no second one.
  EXPECT_EQ(AbrirSolicitud(QStringLiteral("Prova")), v);
  // The hook lives in shared state, so it is taken out again before the test ends.
  EntornoSolicitudes().crear = nullptr;
  guion_.Responder(QMessageBox::No);
  // With delete on close left on, close would also schedule the window's destruction and the
  // explicit delete below would clash with it. The "No" is queued beforehand in case closing asks
  // to save.
  v->setAttribute(Qt::WA_DeleteOnClose, false);
  v->close();
  delete v;
}
