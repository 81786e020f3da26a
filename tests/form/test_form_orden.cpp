// The form order of each page: the order of the fields in `campos`, the tab order and
// the order of the required-field reports; files written in another order still load.
#include <gtest/gtest.h>

#include "Formulario.h"
#include "form/UCatalogoZEK.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/UCampo.h"
#include "shell/document/UFControles.h"

namespace vorda::test {
namespace {

using OrdenFormulario = Formulario;

TEST_F(OrdenFormulario, CampoTabuladoresYObligatoriosSiguenElOrdenDeCadaPagina) {
  auto f = Abrir();
  f->GuardarSolicitud();
  TDocumentoSolicitud d = LeerFicheroSolicitud(QStringLiteral("Prova"));
  QStringList guardados;
  for (const TXMLCampoType& c : d.Solicitud().Datos().Campos().Items()) guardados << c.Nombre();
  const auto& orden = zek::CatalogoFormulario().orden;
  ASSERT_FALSE(orden.isEmpty());
  for (const auto& [caja, nombres] : orden) {
    // `campos`: the page's fields in the form order.
    QStringList enFichero;
    for (const QString& n : guardados)
      if (nombres.contains(n)) enFichero << n;
    EXPECT_TRUE(enFichero == nombres) << caja.toStdString() << ": " << enFichero.join(u',').toStdString();
    // The tab order of the page (the focus chain of the window).
    QStringList tab;
    QWidget* w = f.get();
    do {
      if (nombres.contains(w->objectName()) && f->Componente(w->objectName()) == w && !tab.contains(w->objectName()))
        tab << w->objectName();
      w = w->nextInFocusChain();
    } while (w && w != f.get());
    EXPECT_TRUE(tab == nombres) << caja.toStdString() << ": " << tab.join(u',').toStdString();
    // The required fields are reported in that order.
    QStringList requeridos, esperados;
    for (QWidget* c : f->ObtenerControlesContenedores({caja}))
      if (auto* k = dynamic_cast<TCampo*>(c); k && k->Obligado() && nombres.contains(c->objectName()))
        requeridos << c->objectName();
    for (const QString& n : nombres)
      if (requeridos.contains(n)) esperados << n;
    EXPECT_TRUE(requeridos == esperados) << caja.toStdString() << ": " << requeridos.join(u',').toStdString();
  }
  const QStringList sc1 = orden.first().second;
  EXPECT_EQ(sc1.mid(0, 4), (QStringList{"solnombre", "soldni", "solnif", "solimport"}));
}

TEST_F(OrdenFormulario, UnFicheroEnElOrdenAntiguoCargaCadaCampoPorSuNombre) {
  TDocumentoSolicitud d = LeerFicheroSolicitud(QStringLiteral("Prova"));
  TXMLCamposType campos = d.Solicitud().Datos().Campos();
  // The order the form used to write: the applicant's company before its tax number.
  AgregarCampo(campos, QStringLiteral("codKESTA_S_1"), QString());
  AgregarCampo(campos, QStringLiteral("solemp"), QStringLiteral("EMPRESA SL"));
  AgregarCampo(campos, QStringLiteral("soldni"), QStringLiteral("01234567L"));
  AgregarCampo(campos, QStringLiteral("solnif"), QStringLiteral("B12345674"));
  AgregarCampo(campos, QStringLiteral("solnombre"), QStringLiteral("Anna Puig"));
  EscribirFicheroSolicitud(d, QStringLiteral("Prova"));
  auto f = Abrir();
  EXPECT_EQ(f->Edit(QStringLiteral("solemp"))->text(), QStringLiteral("EMPRESA SL"));
  EXPECT_EQ(f->Edit(QStringLiteral("soldni"))->text(), QStringLiteral("01234567L"));
  EXPECT_EQ(f->Edit(QStringLiteral("solnif"))->text(), QStringLiteral("B12345674"));
  EXPECT_EQ(f->Edit(QStringLiteral("solnombre"))->text(), QStringLiteral("Anna Puig"));
}

TEST_F(OrdenFormulario, NaturalesaYTipusDEntitatDependenDeLEntitatJuridica) {
  auto f = Abrir();
  for (const char* n : {"dadesnatu", "dadesempresa"}) {
    auto* c = dynamic_cast<TCampo*>(f->Edit(QString::fromLatin1(n)));
    ASSERT_TRUE(c) << n;
    EXPECT_EQ(c->ObligadoSi(), f->Edit(QStringLiteral("dadestipus"))) << n;
  }
}

}  // namespace
}  // namespace vorda::test
