// The application form: catalogue built into the window, a full application saved and
// reopened, the change test, pages shown by rule, read-only presented applications and
// the pruning of the work folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "form/UCarpetaTrabajo.h"
#include "form/UCatalogoZEK.h"
#include "form/UZEK.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/Uoperaciones_grids.h"
#include "shell/document/FicheroDatos.h"
#include "shell/document/UConstantes.h"
#include "support/TestSupport.h"
#include "tests/form/Relleno.h"

using namespace vorda;
using vorda::test::Instantanea;

namespace {

class Formulario : public ::testing::Test {
 protected:
  void SetUp() override { CrearFicheroSolicitud(QStringLiteral("Prova")); }

  std::unique_ptr<TFZEK> Abrir(const QString& nombre = QStringLiteral("Prova")) {
    std::unique_ptr<TFZEK> f(CrearFZEK());
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->CargarSolicitud(nombre);
    return f;
  }
  QString Carpeta(const QString& nombre = QStringLiteral("Prova")) {
    return RutaCarpetaSolicitud(nombre);
  }
  void Escribir(const QString& ruta, const QByteArray& b = "x") { test::WriteFile(ruta, b); }

  test::ProgramFolder programa_;
  GuionDialogos guion_;
};

void FijarEstado(const QString& nombre, const QString& estado) {
  TDocumentoSolicitud d = LeerFicheroSolicitud(nombre);
  d.Solicitud().Cabecera().SetEstado(estado);
  d.Solicitud().Cabecera().SetCodigoKESTA(QStringLiteral("QMX18-000123"));
  EscribirFicheroSolicitud(d, nombre);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Catalogue and window

TEST_F(Formulario, EveryCatalogueFieldExistsWithItsAttributesAndALabel) {
  auto f = Abrir();
  for (const auto* cat : {&zek::CatalogoFormulario(), &zek::CatalogoMarco()}) {
    TPropietarioComponentes* duenyo = cat == &zek::CatalogoFormulario()
                                          ? static_cast<TPropietarioComponentes*>(f.get())
                                          : f->Frame();
    for (const zek::Elemento& e : cat->Campos()) {
      SCOPED_TRACE(e.nombre.toStdString());
      auto* w = qobject_cast<QWidget*>(duenyo->Componentes().Buscar(e.nombre));
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->isHidden(), e.oculto);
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
      if (e.clase == zek::Clase::Casilla) {
        EXPECT_FALSE(qobject_cast<QCheckBox*>(w)->text().isEmpty());
      } else if (!e.oculto) {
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
  EXPECT_FALSE(mesures->Obligado());
}

TEST_F(Formulario, FormAndFrameKeepTheirOwnControlsOfOneName) {
  auto f = Abrir();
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
  f->MostrarPagina(QStringLiteral("AdvTabSheet16"), true);
  f->MostrarPagina(QStringLiteral("pagina6c"), true);
  EXPECT_FALSE(f->PaginaVisible(QStringLiteral("AdvTabSheet16")));
  EXPECT_FALSE(f->PaginaVisible(QStringLiteral("pagina6c")));
  // Saved and reopened, the pages follow the boxes; the company's pages follow its own.
  f->Casilla(QStringLiteral("sol4_2"))->setChecked(true);
  test::AgregarEmpresa(*f, 3, 1);  // ticks fsol2
  f->Frame()->Casilla(QStringLiteral("fsol4"))->setChecked(true);
  f->GuardarExecute(true);
  f->GuardarSolicitud();
  auto g = Abrir();
  EXPECT_TRUE(g->PaginaVisible(QStringLiteral("pagina6")));
  EXPECT_TRUE(g->PaginaVisible(QStringLiteral("AdvTabSheet6")));
  EXPECT_EQ(g->PaginaVisible(QStringLiteral("pagina7_minimis")), g->Casilla(QStringLiteral("sol4"))->isChecked());
  EXPECT_TRUE(g->Frame()->PaginaVisible(QStringLiteral("AdvTabSheet3")));
  EXPECT_TRUE(g->Frame()->PaginaVisible(QStringLiteral("AdvTabSheet5")));
  EXPECT_EQ(g->Frame()->PaginaVisible(QStringLiteral("AdvTabSheet11")),
            g->Frame()->Casilla(QStringLiteral("fsol4_1"))->isChecked());
  // A new company starts with its declaration pages hidden.
  test::SeleccionarEmpresa(*g, 2);
  EXPECT_FALSE(g->Frame()->PaginaVisible(QStringLiteral("AdvTabSheet3")));
}

TEST_F(Formulario, GridLayoutsAfterLoad) {
  auto f = Abrir();
  TStringAlignGrid* per = f->Rejilla(QStringLiteral("per"));
  EXPECT_EQ(per->Cells(0, 0), QStringLiteral("Nom"));
  EXPECT_EQ(per->Cells(5, 0), QStringLiteral("ID"));
  EXPECT_EQ(per->ColWidths(2), 0);
  EXPECT_TRUE(per->isColumnHidden(2));
  TStringAlignGrid* dmi2 = f->Frame()->Rejilla(QStringLiteral("dmi2"));
  EXPECT_EQ(dmi2->Cells(5, 0), QStringLiteral("Import(€)"));
  EXPECT_EQ(dmi2->Cells(6, 0), QStringLiteral("ID"));
  EXPECT_EQ(f->Rejilla(QStringLiteral("GridCapital"))->Cells(3, 0), QStringLiteral("% Participació"));
  EXPECT_EQ(f->Frame()->Rejilla(QStringLiteral("GridCapital_par"))->ColWidths(0), 349);
  EXPECT_EQ(f->Rejilla(QStringLiteral("mem2_6"))->ColWidths(2), 0);
  EXPECT_EQ(f->Rejilla(QStringLiteral("gridResActSol"))->Cells(6, 0),
            QStringLiteral("Despeses de gestió personal(€)"));
  TStringAlignGrid* l = f->Rejilla(QStringLiteral("empresaspp"));
  EXPECT_EQ(l->RowCount(), 2);
  EXPECT_EQ(l->Cells(0, 0), QStringLiteral("NIF"));
  EXPECT_EQ(l->Cells(0, 1), QStringLiteral("<nova empresa>"));
}

TEST_F(Formulario, LinesOfARow) {
  auto f = Abrir();
  TStringAlignGrid* m = f->Rejilla(QStringLiteral("mem2_5"));
  // 95 pixels: 13 characters a line (wrapped at 14).
  QString llarg;
  while (llarg.size() < 300) llarg += QStringLiteral("paraula ");
  m->setCells(1, 1, llarg);
  const int n = f->LineasFila(1, m);
  EXPECT_EQ(n, LineasTexto(llarg, CaracteresPorLinea(95) + 1));
  EXPECT_GE(n, 300 / 14);
  f->AjustarFilasMem2_5();
  EXPECT_EQ(m->RowHeights(1), n * 18);
  // `act` counts only its first two columns; `aep` only its first.
  TStringAlignGrid* act = f->Rejilla(QStringLiteral("act"));
  act->setColWidths(5, 72);
  act->setCells(5, 1, llarg);
  act->setCells(1, 1, QStringLiteral("curt"));
  EXPECT_EQ(f->LineasFila(1, act), 1);
  TStringAlignGrid* aep = f->Rejilla(QStringLiteral("aep"));
  aep->setColWidths(1, 72);
  aep->setCells(1, 1, llarg);
  EXPECT_EQ(f->LineasFila(1, aep), 1);
  // Three lines make a 54-pixel row.
  TStringAlignGrid* lliu = f->Rejilla(QStringLiteral("lliu"));
  lliu->setColWidths(0, 72);
  lliu->setCells(0, 1, QStringLiteral("aaaa bbbb cccc dddd eeee ffff"));
  f->AjustarFilasColumna2(lliu);
  EXPECT_EQ(lliu->RowHeights(1), 54);
}

// ---------------------------------------------------------------------------------------
// Load and save

TEST_F(Formulario, EveryFieldGridAndTwoCompaniesSurviveSaveAndReopen) {
  Instantanea formulario, empresa1, empresa2;
  const QStringList sinNumero{QStringLiteral("fitxempnum")};
  {
    auto f = Abrir();
    test::RellenarFormulario(*f, 3);
    test::AgregarEmpresa(*f, 11, 2);
    empresa1 = test::Leer(*f->Frame(), sinNumero);
    test::AgregarEmpresa(*f, 22, 3);
    empresa2 = test::Leer(*f->Frame(), sinNumero);
    f->GuardarSolicitud();
    formulario = test::Leer(*f);
    EXPECT_TRUE(f->SinCambios());
  }
  // The fixture really fills everything.
  for (const zek::Elemento& e : zek::CatalogoFormulario().Campos())
    if (e.clase != zek::Clase::Casilla)
      EXPECT_FALSE(formulario.value(e.nombre).isEmpty()) << e.nombre.toStdString();
  EXPECT_TRUE(formulario.value(QStringLiteral("#mem2_5")).contains(QStringLiteral("mem2_5 fila 3")));
  EXPECT_EQ(empresa1.value(QStringLiteral("validada")), QStringLiteral("NO"));
  EXPECT_NE(empresa1, empresa2);

  auto g = Abrir();
  EXPECT_TRUE(g->SinCambios());
  const Instantanea leido = test::Leer(*g);
  for (auto it = formulario.cbegin(); it != formulario.cend(); ++it)
    EXPECT_EQ(leido.value(it.key()), it.value()) << it.key().toStdString();
  EXPECT_EQ(leido.size(), formulario.size());
  // The list shows both companies; the first one is in the frame.
  TStringAlignGrid* l = g->Rejilla(QStringLiteral("empresaspp"));
  ASSERT_EQ(l->RowCount(), 4);
  EXPECT_EQ(l->Cells(2, 1), QStringLiteral("No validada"));
  EXPECT_EQ(l->Cells(0, 3), QStringLiteral("<nova empresa>"));
  EXPECT_EQ(test::Leer(*g->Frame(), sinNumero), empresa1);
  EXPECT_EQ(g->Frame()->Edit(QStringLiteral("fitxempnum"))->text(), QStringLiteral("1"));
  test::SeleccionarEmpresa(*g, 2);
  EXPECT_TRUE(guion_.Mensajes().isEmpty());  // nothing changed: nothing asked
  const Instantanea e2 = test::Leer(*g->Frame(), sinNumero);
  for (auto it = empresa2.cbegin(); it != empresa2.cend(); ++it)
    EXPECT_EQ(e2.value(it.key()), it.value()) << it.key().toStdString();
  EXPECT_EQ(g->Frame()->Edit(QStringLiteral("fitxempnum"))->text(), QStringLiteral("2"));
  // The frame's fields never land in the form's `campos`.
  TXMLCamposType campos = g->Raiz().Datos().Campos();
  for (int i = 0; i < campos.Count(); ++i) {
    const QString n = campos.Campo(i).Nombre();
    if (zek::CatalogoMarco().Buscar(n)) EXPECT_TRUE(zek::CatalogoFormulario().Buscar(n) ||
                                                    g->Componente(n)) << n.toStdString();
  }
  EXPECT_EQ(campos.Count(), zek::CatalogoFormulario().Campos().size());
  EXPECT_TRUE(BuscarTabla(g->Raiz().Datos().Tablas(), QStringLiteral("empresaspp")).EsNulo());
}

TEST_F(Formulario, ChangeTestSeesEveryKindOfEdit) {
  {
    auto f = Abrir();
    test::RellenarFormulario(*f, 2);
    test::AgregarEmpresa(*f, 5, 2);
    f->GuardarSolicitud();
    EXPECT_TRUE(f->SinCambios());
    // Saving twice without changes gives the same digest.
    const QString h = f->HashGuardado();
    f->GuardarSolicitud();
    EXPECT_EQ(f->HashGuardado(), h);
  }
  struct Caso {
    const char* nombre;
    std::function<void(TFZEK&)> editar;
  };
  const Caso casos[] = {
      {"form edit", [](TFZEK& f) { f.Edit(QStringLiteral("solproject"))->setText(QStringLiteral("Un altre")); }},
      {"hidden edit", [](TFZEK& f) { f.Edit(QStringLiteral("C_153"))->setText(QStringLiteral("z")); }},
      {"check box", [](TFZEK& f) { f.Casilla(QStringLiteral("lopd"))->toggle(); }},
      {"combo", [](TFZEK& f) {
         auto* k = qobject_cast<TComboBoxExt*>(f.Componente(QStringLiteral("dadesmida")));
         k->setCurrentIndex((k->currentIndex() + 1) % 4);
       }},
      {"memo", [](TFZEK& f) { qobject_cast<TMemoEx*>(f.Componente(QStringLiteral("dadgmem")))->setPlainText("x"); }},
      {"grid cell", [](TFZEK& f) { f.Rejilla(QStringLiteral("dpc"))->setCells(6, 1, QStringLiteral("9,99")); }},
      {"grid key", [](TFZEK& f) { f.Rejilla(QStringLiteral("act"))->Datos()->setClave(1, QStringLiteral("K9")); }},
      {"company field", [](TFZEK& f) { f.Frame()->Edit(QStringLiteral("fitxempweb"))->setText("www.x.cat"); }},
      {"company grid", [](TFZEK& f) {
         f.Frame()->Rejilla(QStringLiteral("dpc2"))->setCells(0, 1, QStringLiteral("Altra persona"));
         f.EmpresaModificada = true;  // as the frame's grid actions mark it
       }},
      {"new company typed", [](TFZEK& f) {
         test::SeleccionarEmpresa(f, 2);
         f.Frame()->Edit(QStringLiteral("fitxempnom"))->setText(QStringLiteral("NOVA"));
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto f = Abrir();
    ASSERT_TRUE(f->SinCambios());
    c.editar(*f);
    EXPECT_FALSE(f->SinCambios());
    f->GuardarSolicitud();
    EXPECT_TRUE(f->SinCambios());
    // The file holds the change: the next window is unchanged too, and the digest moved.
    auto g = Abrir();
    EXPECT_TRUE(g->SinCambios());
  }
  // The new company typed above was added by the save.
  auto g = Abrir();
  EXPECT_EQ(g->Rejilla(QStringLiteral("empresaspp"))->RowCount(), 4);
}

TEST_F(Formulario, CompanyEditMarksItAndTheQuestionRestoresOnNo) {
  {
    auto f = Abrir();
    test::AgregarEmpresa(*f, 1, 1);
    test::AgregarEmpresa(*f, 2, 1);
  }
  auto f = Abrir();
  TStringAlignGrid* l = f->Rejilla(QStringLiteral("empresaspp"));
  l->setCells(2, 1, QStringLiteral("validada"));
  f->Frame()->Edit(QStringLiteral("fitxempweb"))->setText(QStringLiteral("canviat"));
  EXPECT_TRUE(f->EmpresaModificada);
  EXPECT_EQ(l->Cells(2, 1), QStringLiteral("No validada"));
  EXPECT_EQ(f->Frame()->Edit(QStringLiteral("validada"))->text(), QStringLiteral("NO"));
  guion_.Responder(QMessageBox::No);
  test::SeleccionarEmpresa(*f, 2);
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_EQ(guion_.Mensajes()[0].texto,
            QStringLiteral("Les dades de l'empresa 1 han canviat. ¿Desitja guardar els canvis?"));
  test::SeleccionarEmpresa(*f, 1);
  EXPECT_EQ(f->Frame()->Edit(QStringLiteral("fitxempweb"))->text(),
            test::TextoDe(QStringLiteral("fitxempweb"), 1, 50));
}

TEST_F(Formulario, SavingWithPendingCompanyEditsStoresThem) {
  {
    auto f = Abrir();
    test::AgregarEmpresa(*f, 1, 1);
    f->Frame()->Edit(QStringLiteral("fitxempweb"))->setText(QStringLiteral("www.desat.cat"));
    f->GuardarSolicitud();
    EXPECT_FALSE(f->EmpresaModificada);
  }
  auto g = Abrir();
  EXPECT_EQ(g->Frame()->Edit(QStringLiteral("fitxempweb"))->text(), QStringLiteral("www.desat.cat"));
}

TEST_F(Formulario, StateIsWrittenAndPresentedApplicationsOpenReadOnly) {
  for (const char* estado : {"Presentada", "PresentadaM"}) {
    SCOPED_TRACE(estado);
    {
      auto f = Abrir();
      test::AgregarEmpresa(*f, 1, 1);
    }
    FijarEstado(QStringLiteral("Prova"), QString::fromLatin1(estado));
    auto f = Abrir();
    EXPECT_EQ(f->Estado(), QString::fromLatin1(estado));
    EXPECT_TRUE(f->SoloLectura());
    EXPECT_FALSE(f->Edit(QStringLiteral("solproject"))->isEnabled());
    EXPECT_FALSE(f->Casilla(QStringLiteral("lopd"))->isEnabled());
    EXPECT_FALSE(f->Frame()->Edit(QStringLiteral("fitxempnom"))->isEnabled());
    EXPECT_FALSE(f->Accion(QStringLiteral("act_nuevo"))->isEnabled());
    EXPECT_FALSE(qobject_cast<QWidget*>(f->Componente(QStringLiteral("ActionToolBar1")))->isEnabled());
    EXPECT_TRUE(qobject_cast<QWidget*>(f->Componente(QStringLiteral("bt_visor")))->isEnabled());
    EXPECT_EQ(f->Edit(QStringLiteral("projsubsector"))->property("tag").toInt(), 5);
    f->GuardarSolicitud();
    EXPECT_EQ(LeerFicheroSolicitud(QStringLiteral("Prova")).Solicitud().Cabecera().Estado(),
              QString::fromLatin1(estado));
    // Reopened editable, the lock goes and designed read-only fields stay so.
    f->AplicarSoloLectura(false);
    EXPECT_TRUE(f->Edit(QStringLiteral("solproject"))->isEnabled());
    EXPECT_FALSE(f->Edit(QStringLiteral("solnombre"))->isEnabled());
    FijarEstado(QStringLiteral("Prova"), QString());
  }
  auto f = Abrir();
  EXPECT_FALSE(f->SoloLectura());
  EXPECT_TRUE(f->Edit(QStringLiteral("solproject"))->isEnabled());
}

TEST_F(Formulario, ABadFileRaisesOutOfTheLoad) {
  test::WriteFile(RutaFicheroSolicitud(QStringLiteral("Dolenta")), "no és un fitxer");
  std::unique_ptr<TFZEK> f(CrearFZEK());
  EXPECT_THROW(f->CargarSolicitud(QStringLiteral("Dolenta")), ErrorSolicitud);
  EXPECT_FALSE(f->Cargando);
}

// ---------------------------------------------------------------------------------------
// Work folder

TEST_F(Formulario, SaveKeepsOnlyTheMemoryFile) {
  const QString c = Carpeta();
  Escribir(c + "memoria.pdf");
  Escribir(c + "vell.pdf");
  Escribir(c + ".amagat");
  QDir(c).mkdir(QStringLiteral("subcarpeta"));
  Escribir(c + "subcarpeta/dins.txt");
  // A link to a file outside: the link is not a regular file and its target is never touched.
  const QString fora = programa_.file(QStringLiteral("fora.txt"));
  Escribir(fora);
  ASSERT_TRUE(QFile::link(fora, c + "enllac.txt"));
  auto f = Abrir();
  f->Edit(QStringLiteral("ruta"))->setText(QStringLiteral("memoria.pdf"));
  f->GuardarSolicitud();
  EXPECT_TRUE(QFile::exists(c + "memoria.pdf"));
  EXPECT_FALSE(QFile::exists(c + "vell.pdf"));
  EXPECT_FALSE(QFile::exists(c + ".amagat"));
  EXPECT_TRUE(QFile::exists(c + "subcarpeta/dins.txt"));
  EXPECT_TRUE(QFileInfo(c + "enllac.txt").isSymLink());
  EXPECT_TRUE(QFile::exists(fora));
  // With no memory named, the folder is emptied of files.
  f->Edit(QStringLiteral("ruta"))->clear();
  f->GuardarSolicitud();
  EXPECT_FALSE(QFile::exists(c + "memoria.pdf"));
}

TEST_F(Formulario, HostileNamesTouchNothing) {
  const QString c = Carpeta();
  Escribir(c + "a.txt");
  Escribir(programa_.file(QStringLiteral("Sol·licituds/x.txt")));
  for (const char* conservar : {"../x.txt", "sub/a.txt", "..", "a\\b"}) {
    EXPECT_TRUE(zek::ArchivosSobrantes(QStringLiteral("Prova"), QString::fromLatin1(conservar)).isEmpty());
    EXPECT_EQ(zek::PodarCarpetaTrabajo(QStringLiteral("Prova"), QString::fromLatin1(conservar)), 0);
  }
  for (const char* nombre : {"..", ".", "../Sol·licituds", "", "a/b"})
    EXPECT_EQ(zek::PodarCarpetaTrabajo(QString::fromUtf8(nombre), QString()), 0) << nombre;
  EXPECT_TRUE(QFile::exists(c + "a.txt"));
  EXPECT_TRUE(QFile::exists(programa_.file(QStringLiteral("Sol·licituds/x.txt"))));
  // A work folder that is a link to a folder elsewhere is not a child of the folder.
  const QString otra = programa_.file(QStringLiteral("altra"));
  QDir().mkpath(otra);
  Escribir(otra + "/b.txt");
  ASSERT_TRUE(QFile::link(otra, ObtenerRutaSolicitudes() + "Enllacada"));
  EXPECT_EQ(zek::PodarCarpetaTrabajo(QStringLiteral("Enllacada"), QString()), 0);
  EXPECT_TRUE(QFile::exists(otra + "/b.txt"));
  // The form's own pruning with a hostile `ruta`.
  auto f = Abrir();
  f->Edit(QStringLiteral("ruta"))->setText(QStringLiteral("../x.txt"));
  f->GuardarSolicitud();
  EXPECT_TRUE(QFile::exists(c + "a.txt"));
}

TEST_F(Formulario, CloseprunesOnlyWhenTheWindowReallyCloses) {
  const QString c = Carpeta();
  {
    auto f = Abrir();
    f->Edit(QStringLiteral("ruta"))->setText(QStringLiteral("memoria.pdf"));
    f->GuardarSolicitud();
  }
  Escribir(c + "memoria.pdf");
  Escribir(c + "nova.pdf");  // attached, never saved
  // The save of the close fails (the file's place is taken by a folder): the window stays
  // and nothing is removed.
  {
    auto f = Abrir();
    f->Edit(QStringLiteral("solproject"))->setText(QStringLiteral("canvi"));
    const QString kst = RutaFicheroSolicitud(QStringLiteral("Prova"));
    const QByteArray copia = test::ReadFile(kst);
    QFile::remove(kst);
    QDir().mkdir(kst);
    guion_.Responder(QMessageBox::Yes);  // "Desitja guardar ...?"
    guion_.Responder(QMessageBox::Ok);   // the failure
    EXPECT_FALSE(f->FormClose());
    EXPECT_TRUE(QFile::exists(c + "nova.pdf"));
    QDir().rmdir(kst);
    test::WriteFile(kst, copia);
    // Closed for real (No: nothing saved), the unsaved attachment goes.
    guion_.Responder(QMessageBox::No);
    EXPECT_TRUE(f->FormClose());
  }
  EXPECT_TRUE(QFile::exists(c + "memoria.pdf"));
  EXPECT_FALSE(QFile::exists(c + "nova.pdf"));
}

// A save that cannot write the file keeps the window changed, whichever action saved:
// closing afterwards still asks.
TEST_F(Formulario, AFailedSaveLeavesTheWindowChanged) {
  struct Caso {
    const char* nombre;
    std::function<void(TFZEK&)> guardar;
  };
  const Caso casos[] = {
      {"Desa", [](TFZEK& f) { f.GuardarSolicitud(); }},
      {"Desa empresa", [](TFZEK& f) { test::AgregarEmpresa(f, 7, 1); }},
  };
  const QString kst = RutaFicheroSolicitud(QStringLiteral("Prova"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto f = Abrir();
    f->Edit(QStringLiteral("solproject"))->setText(QStringLiteral("canvi"));
    const QByteArray copia = test::ReadFile(kst);
    QFile::remove(kst);
    QDir().mkdir(kst);  // the file's place is taken: the write fails
    EXPECT_ANY_THROW(c.guardar(*f));
    EXPECT_FALSE(f->SinCambios());
    QDir().rmdir(kst);
    test::WriteFile(kst, copia);
    const qsizetype antes = guion_.Mensajes().size();
    guion_.Responder(QMessageBox::No);
    EXPECT_TRUE(f->FormClose());
    ASSERT_EQ(guion_.Mensajes().size(), antes + 1);
    EXPECT_EQ(guion_.Mensajes().last().texto, QStringLiteral("Desitja guardar les dades de Prova?"));
  }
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
  QTest::qWait(10);
  QScrollBar* bar = sc2->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 2 * f->height());  // a page taller than twice the window
  const QPoint p(sc2->viewport()->width() - 5, 5);
  for (int i = 0; i < 400 && bar->value() < bar->maximum(); ++i) {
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
  QApplication::setActiveWindow(f.get());
  auto* e = f->Edit(QStringLiteral("soldni"));
  e->setComprobacionSalida([](QWidget*) { return ResultadoSalida::Rechazar(QStringLiteral("DNI incorrecte")); });
  e->setFocus();
  QTest::keyClicks(e, QStringLiteral("123"));
  guion_.Responder(QMessageBox::Ok);
  EXPECT_EQ(f->ValidarCampoActivo(), 0);
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_EQ(guion_.Mensajes()[0].texto, QStringLiteral("DNI incorrecte"));
  e->setComprobacionSalida({});
  e->setText(QStringLiteral("12345678Z"));
  EXPECT_EQ(f->ValidarCampoActivo(), 1);
  EXPECT_NE(QApplication::focusWidget(), e);
  f->hide();
}

TEST_F(Formulario, TwoOpenApplicationsKeepTheirOwnState) {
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
  a->Frame()->Edit(QStringLiteral("fitxempweb"))->setText(QStringLiteral("canvi"));
  EXPECT_TRUE(a->EmpresaModificada);
  EXPECT_FALSE(b->EmpresaModificada);
  EXPECT_FALSE(a->SinCambios());
  b.reset();
  EXPECT_EQ(FormularioActual(), nullptr);
}

TEST_F(Formulario, OpeningHookCreatesTheForm) {
  InstalarFormularioSolicitud();
  TFSolicitud* v = AbrirSolicitud(QStringLiteral("Prova"));
  ASSERT_NE(qobject_cast<TFZEK*>(v), nullptr);
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Sol·licitud: Prova"));
  EXPECT_EQ(AbrirSolicitud(QStringLiteral("Prova")), v);
  EntornoSolicitudes().crear = nullptr;
  guion_.Responder(QMessageBox::No);
  v->setAttribute(Qt::WA_DeleteOnClose, false);
  v->close();
  delete v;
}
