// Loading and saving the form: a full application saved and reopened, the change test,
// a bad file, and the pruning of the work folder on save and close.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "form/UCarpetaTrabajo.h"
#include "form/UCatalogoZEK.h"
#include "form/UZEK.h"
#include "foundation/UTCrypto.h"
#include "shell/document/UConstantes.h"
#include "tests/form/Formulario.h"
#include "tests/form/Relleno.h"

using namespace vorda;
using vorda::test::FijarEstado;
using vorda::test::Formulario;
using vorda::test::Instantanea;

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
    if (e.clase != zek::Clase::Casilla && !e.nombre.startsWith(QLatin1String("codKESTA_S_")))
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

TEST_F(Formulario, ALargeApplicationReopensAndSavesAgainByteForByte) {
  // Grids and companies large enough to be read and written on several threads.
  constexpr int kFilas = 400;
  const QStringList sinNumero{QStringLiteral("fitxempnum")};
  Instantanea formulario;
  QList<Instantanea> empresas;
  {
    auto f = Abrir();
    test::RellenarFormulario(*f, kFilas);
    for (int e = 1; e <= 3; ++e) {
      test::AgregarEmpresa(*f, e, kFilas);
      empresas << test::Leer(*f->Frame(), sinNumero);
    }
    f->GuardarSolicitud();
    formulario = test::Leer(*f);
  }
  const QByteArray guardado = LeerArchivoCifrado(RutaFicheroSolicitud(QStringLiteral("Prova")));
  ASSERT_GT(guardado.size(), 2000000);
  ASSERT_TRUE(guardado.contains("<columna>dpc2 fila 400 (3)</columna>"));

  auto g = Abrir();
  EXPECT_TRUE(g->SinCambios());
  // (Large values: compared whole, a failure's diff would take ages.)
  const Instantanea leido = test::Leer(*g);
  for (auto it = formulario.cbegin(); it != formulario.cend(); ++it)
    EXPECT_TRUE(leido.value(it.key()) == it.value()) << it.key().toStdString();
  EXPECT_EQ(leido.size(), formulario.size());
  for (int e = 1; e <= 3; ++e) {
    test::SeleccionarEmpresa(*g, e);
    EXPECT_TRUE(test::Leer(*g->Frame(), sinNumero) == empresas[e - 1]) << e;
  }
  EXPECT_TRUE(guion_.Mensajes().isEmpty());
  EXPECT_TRUE(g->SinCambios());
  g->GuardarSolicitud();
  EXPECT_TRUE(LeerArchivoCifrado(RutaFicheroSolicitud(QStringLiteral("Prova"))) == guardado);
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
      // (C_153 follows the fishing minimis box: not this one.)
      {"hidden edit", [](TFZEK& f) { f.Edit(QStringLiteral("C_700"))->setText(QStringLiteral("z")); }},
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
