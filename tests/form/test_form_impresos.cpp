// The printed application end to end: a full application printed as a draft and as a
// final print through the real templates and converter, checked with qpdf, pdftotext,
// pdfimages and an independent barcode reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include "exchange/print/UTXMLGELTOS.h"
#include "form/UZEK.h"
#include "form/UZEKImpresos.h"
#include "foundation/UErrores.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "shell/UFJava.h"
#include "tests/form/Formulario.h"
#include "tests/form/Relleno.h"

using namespace vorda;

namespace {

struct Salida {
  int codigo = -1;
  QString texto;
};

Salida Ejecutar(const QString& programa, const QStringList& args) {
  QProcess p;
  p.start(programa, args);
  Salida s;
  if (!p.waitForFinished(60000)) return s;
  s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  s.texto = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
  return s;
}

QStringList Paginas(const QString& pdf) {
  // Reading order, blanks and line breaks as one blank: cells wrap their text.
  QStringList p = Ejecutar("pdftotext", {pdf, "-"}).texto.split(u'\f');
  if (!p.isEmpty() && p.last().trimmed().isEmpty()) p.removeLast();
  for (QString& t : p) t = t.simplified();
  return p;
}

// Each text appears after the one before it.
void EnOrden(const QString& texto, const QStringList& claves) {
  qsizetype pos = 0;
  for (const QString& c : claves) {
    const qsizetype p = texto.indexOf(c, pos);
    EXPECT_GE(p, 0) << "missing or out of order: " << c.toStdString();
    if (p >= 0) pos = p + c.size();
  }
}

class Impresos : public test::Formulario {
 protected:
  void SetUp() override {
    Formulario::SetUp();
    for (const char* d : {"java", "Plantillas"})
      test::CopyFolder(test::BuiltProgramFolder() + QString::fromLatin1(d), programa_.file(QString::fromLatin1(d)));
    QDir().mkpath(programa_.file("PDF"));
    EstablecerComprobadorVisorPDF([](QString& ruta) {
      ruta = QStringLiteral("acrobat");
      return 0;
    });
    EstablecerAbridorDirecciones([this](const QUrl& u) {
      abiertos_ << u.toLocalFile();
      return true;
    });
  }
  void TearDown() override {
    EstablecerComprobadorVisorPDF({});
    EstablecerAbridorDirecciones({});
    InstalarGeneradorXMLEnvio({});
  }

  // A full application (every field and grid, one company with staff) with a code.
  std::unique_ptr<TFZEK> AbrirLlena() {
    {
      auto f = Abrir();
      test::RellenarFormulario(*f, 2);
      f->Rejilla("per")->Datos()->setCells(0, 1, QStringLiteral("Anna Puig"));
      f->Rejilla("per")->Datos()->setCells(3, 1, QStringLiteral("1000"));
      f->Edit("solnif")->setText(QStringLiteral("#solproject#"));
      test::AgregarEmpresa(*f, 3, 2);
      f->GuardarSolicitud();
    }
    TDocumentoSolicitud d = LeerFicheroSolicitud(QStringLiteral("Prova"));
    d.Solicitud().Cabecera().SetCodigoKESTA(QStringLiteral("4815162342"));
    EscribirFicheroSolicitud(d, QStringLiteral("Prova"));
    return Abrir();
  }

  QStringList abiertos_;
};

}  // namespace

TEST_F(Impresos, DraftAndFinalPrintOfAFullApplication) {
  auto f = AbrirLlena();
  const QString solemp = f->Edit("solemp")->text();
  const QString projecte = f->Edit("solproject")->text();
  const QString empresa = f->Frame()->Edit("fitxempnom")->text();
  ASSERT_FALSE(solemp.isEmpty());

  // ----- Draft
  f->GenerarPDF(true, nullptr);
  ASSERT_TRUE(guion_.Mensajes().isEmpty()) << guion_.Mensajes().first().texto.toStdString();
  const QString esborrany = programa_.file("PDF/Esborrany_Prova.pdf");
  ASSERT_EQ(abiertos_, QStringList{esborrany});
  EXPECT_EQ(Ejecutar("qpdf", {"--check", esborrany}).codigo, 0);
  if (qEnvironmentVariableIsSet("VORDA_GUARDAR_PDF")) QFile::copy(esborrany, qEnvironmentVariable("VORDA_GUARDAR_PDF"));
  QStringList pags = Paginas(esborrany);
  ASSERT_GE(pags.size(), 9);
  const QString todo = pags.join(u'\f');
  for (const QString& p : pags) {
    EXPECT_TRUE(p.contains("ESBORRANY - Document sense validesa")) << p.left(200).toStdString();
    EXPECT_FALSE(p.contains("VORDA 4815162342"));
  }
  EnOrden(todo, {"Sol·licitud d'ajut", solemp, "#solproject#", projecte, "Empresa sol·licitant i projecte",
                 "act fila 1 (1)", "act fila 2 (1)", "Pressupost subvencionable del projecte",
                 "Finançament dels participants", "Pressupost del sol·licitant", "Desglossaments del pressupost",
                 "dpc fila 1 (1)", "Personal intern", "Anna Puig", "Declaració d'ajuts per a les mateixes despeses",
                 "mem2_5 fila 1 (1)", "Declaració d'ajuts de minimis", "Declaració sobre l'assetjament sexual",
                 "Empresa participant núm. 1", empresa});
  // No placeholder is left, the draft shows no code and hides the print note.
  EXPECT_FALSE(todo.contains("codKESTA_S_1"));
  EXPECT_FALSE(todo.contains("Document per imprimir"));
  QString sinTecleado = todo;
  sinTecleado.remove("#solproject#");  // typed by the user, printed as typed
  const auto resto = QRegularExpression("#[A-Za-z][A-Za-z0-9_]*#").match(sinTecleado);
  EXPECT_FALSE(resto.hasMatch()) << resto.captured().toStdString();

  // ----- Final print, with the exchange document of the form on its first page.
  // The project memory the final print carries.
  test::WriteFile(Carpeta() + "/" + f->Edit("ruta")->text(), "%PDF-memòria");
  // The fixture's typed totals are no amounts for the exchange document: a stand-in here.
  InstalarGeneradorXMLEnvio([](TFZEK&, const QString& codi) {
    return QStringLiteral("<dades><codi>%1</codi><nom>Què</nom></dades>").arg(codi).toUtf8();
  });
  f->GenerarPDF(false, nullptr);
  ASSERT_TRUE(guion_.Mensajes().isEmpty()) << guion_.Mensajes().first().texto.toStdString();
  const QString final = programa_.file("PDF/Prova.pdf");
  EXPECT_EQ(Ejecutar("qpdf", {"--check", final}).codigo, 0);
  pags = Paginas(final);
  ASSERT_GE(pags.size(), 9);
  for (const QString& p : pags) {
    EXPECT_TRUE(p.contains("VORDA 4815162342")) << p.left(200).toStdString();
    EXPECT_FALSE(p.contains("ESBORRANY"));
  }
  EnOrden(pags.join(u'\f'), {"VORDA 4815162342", solemp, "Document per imprimir", "<dades",
                             "Empresa participant núm. 1", empresa});

  // The barcode on page 1 reads "QMX18-" + the code.
  if (QStandardPaths::findExecutable("ZXingReader").isEmpty()) GTEST_SKIP() << "ZXingReader missing";
  const QString img = programa_.file("img");
  ASSERT_EQ(Ejecutar("pdfimages", {"-f", "1", "-l", "1", "-png", final, img}).codigo, 0);
  const QStringList pngs = QDir(programa_.path()).entryList({"img*.png"});
  ASSERT_FALSE(pngs.isEmpty());
  const Salida z = Ejecutar(QStandardPaths::findExecutable("ZXingReader"),
                            {"-format", "Code128", programa_.file(pngs.first())});
  EXPECT_TRUE(z.texto.contains("QMX18-4815162342")) << z.texto.toStdString();
}

TEST_F(Impresos, MissingTemplateIsNamedAndNothingIsBuilt) {
  auto f = Abrir();
  QFile::remove(programa_.file("Plantillas/VORDA18_formulari_pag1.bd"));
  QFile::remove(programa_.file("Plantillas/VORDA18_personal.bd"));
  f->GenerarPDF(true, nullptr);
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_EQ(guion_.Mensajes().first().texto,
            "Formulari No Generat\nS'ha produït el següent error: la plantilla 'VORDA18_formulari_pag1.bd' no existeix.");
  EXPECT_TRUE(abiertos_.isEmpty());
  EXPECT_TRUE(f->isEnabled());
}

// Every template the print checks is the one it reads: each made unreadable in turn stops
// the print with its own name.
TEST_F(Impresos, EachCheckedTemplateIsReadByThePrint) {
  auto f = Abrir();
  ASSERT_EQ(PlantillasImpreso().size(), 13);
  const int paginas = std::unique_ptr<TXMLGELTOS>(f->GenerarImpreso(true, QString()))->numDocumentos();
  for (const QString& n : PlantillasImpreso()) {
    SCOPED_TRACE(n.toStdString());
    const QString ruta = RutaPlantillaImpreso(n);
    QFile original(ruta);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    test::WriteFile(ruta, "no és una plantilla");
    try {
      std::unique_ptr<TXMLGELTOS> d(f->GenerarImpreso(true, QString()));
      ADD_FAILURE() << "printed without the template";
    } catch (const ErrorImpreso& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("la plantilla 'VORDA18_" + n + ".bd' no es pot llegir"))
          << e.what();
    }
    test::WriteFile(ruta, bytes);
  }
  EXPECT_EQ(std::unique_ptr<TXMLGELTOS>(f->GenerarImpreso(true, QString()))->numDocumentos(), paginas);
}

TEST_F(Impresos, ScratchDataStaysOutAndADraftEmptiesTheCodeOnEveryPage) {
  auto f = AbrirLlena();
  f->Edit("codKESTA_S_1")->setText("CODI-VELL");
  const QString tot1 = f->Edit("tot1")->text();
  std::unique_ptr<TXMLGELTOS> d(f->GenerarImpreso(true, QString()));
  ASSERT_GE(d->numDocumentos(), 9);
  EXPECT_EQ(d->numAnexos(), 0);
  for (int i = 0; i < d->numDocumentos(); ++i)
    EXPECT_FALSE(d->xmlDocumento(i).contains("CODI-VELL")) << i;
  EXPECT_TRUE(d->xmlDocumento(0).contains(".buttonimprimir{display:none;"));
  // The staff print controls are not written by the print.
  EXPECT_EQ(f->Edit("tot1")->text(), tot1);
  // The final document: the code label from the header's code, one source with the barcode.
  InstalarGeneradorXMLEnvio([](TFZEK&, const QString&) { return QByteArray("<dades/>"); });
  test::WriteFile(Carpeta() + "/" + f->Edit("ruta")->text(), "memòria");
  d.reset(f->GenerarImpreso(false, QString()));
  EXPECT_TRUE(d->xmlDocumento(0).contains("VORDA 4815162342"));
  ASSERT_EQ(d->numAnexos(), 1);
  EXPECT_EQ(d->anexo(0)->nombre(), f->Edit("ruta")->text());
  EXPECT_EQ(d->anexo(0)->formato(), 3);
  // A code given wins for the label.
  d.reset(f->GenerarImpreso(false, QStringLiteral("999")));
  EXPECT_TRUE(d->xmlDocumento(0).contains("VORDA 999"));
  // An exchange XML that is not UTF-8 fails the print.
  InstalarGeneradorXMLEnvio([](TFZEK&, const QString&) { return QByteArray("<dades>\xff\xfe</dades>"); });
  EXPECT_THROW(d.reset(f->GenerarImpreso(false, QString())), ErrorImpreso);
}

TEST_F(Impresos, ANumberThatIsNoneIsReportedInWords) {
  auto f = Abrir();
  InstalarGeneradorXMLEnvio([](TFZEK&, const QString&) -> QByteArray { throw EConversion("1001"); });
  f->GenerarPDF(false, nullptr);
  ASSERT_EQ(guion_.Mensajes().size(), 1);
  EXPECT_TRUE(guion_.Mensajes().first().texto.contains("no és un número vàlid (1001)"));
  EXPECT_FALSE(QFile::exists(programa_.file("PDF/Prova.pdf")));
  EXPECT_TRUE(f->isEnabled());
  EXPECT_EQ(f->VentanaEspera(), nullptr);
}
