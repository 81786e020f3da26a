// The participant companies: plain bookkeeping over the annexes (UZEKEmpresas.h), then
// the form's side — the list grid, frame ↔ annex, the questions before data are lost,
// "Desa empresa" and the marking of changed companies.
#include "form/UZEKEmpresas.h"

#include <QScopedValueRollback>

#include "form/UZEK.h"
#include "form/UZEKDeclaraciones.h"
#include "foundation/UCodepage.h"
#include "foundation/UTCrypto.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "shell/document/UFControles.h"

namespace vorda {

namespace zek {

bool EsAnexoEmpresa(const TXMLAnexoType& a) { return !a.Id().contains(QLatin1String("pag")); }

QVector<FilaEmpresa> FilasListaEmpresas(const TXMLAnexosType& anexos) {
  QVector<FilaEmpresa> filas;
  for (const TXMLAnexoType& a : anexos.Items()) {
    if (!EsAnexoEmpresa(a)) continue;
    QString nif, nom, val;
    int hallados = 0;
    for (const TXMLCampoType& c : a.Datos_anexo().Campos().Items()) {
      if (hallados == 3) break;
      const QString n = c.Nombre();
      if (n == QLatin1String("fitxemnif")) {
        nif = c.Valor();
        ++hallados;
      } else if (n == QLatin1String("fitxempnom")) {
        nom = c.Valor();
        ++hallados;
      } else if (n == QLatin1String("validada")) {
        val = c.Valor();
        ++hallados;
      }
    }
    filas.append({nif, nom,
                  val == QLatin1String("NO") ? QStringLiteral("No validada") : QStringLiteral("validada")});
  }
  return filas;
}

TXMLAnexoType AnexoEmpresa(const TXMLAnexosType& anexos, int fila) {
  return BuscarAnexo(anexos, QString::number(fila));
}

TXMLAnexoType DestinoEmpresa(TXMLAnexosType anexos, const TXMLAnexoType& actual, int filaNueva, bool* nueva) {
  TXMLAnexoType destino;
  if (!actual.EsNulo()) destino = BuscarAnexo(anexos, actual.Id());
  const bool agregada = destino.EsNulo();
  if (agregada) {
    destino = anexos.Add();
    destino.SetId(QString::number(filaNueva));
  }
  destino.Datos_anexo().Campos().Clear();
  destino.Datos_anexo().Tablas().Clear();
  if (nueva) *nueva = agregada;
  return destino;
}

bool EliminarAnexoEmpresa(TXMLAnexosType anexos, int fila) {
  const TXMLAnexoType borrada = AnexoEmpresa(anexos, fila);
  if (borrada.EsNulo()) return false;
  bool despues = false;
  for (TXMLAnexoType a : anexos.Items()) {
    if (a == borrada) {
      despues = true;
      continue;
    }
    if (!despues || !EsAnexoEmpresa(a)) continue;
    bool ok = false;
    const int id = a.Id().toInt(&ok);
    if (ok) a.SetId(QString::number(id - 1));
  }
  anexos.Remove(borrada);
  return true;
}

QString DigestoAnexo(const TXMLAnexoType& a) {
  const TXMLDatos_anexoType d = a.Datos_anexo();
  const QString texto = d.Campos().XML() + d.Tablas().XML();
  return TCrypto::HashSHA256(win1252::encode(texto));
}

}  // namespace zek

using zek::Declaracion;
using zek::kDeclaracionesMarco;
using zek::kNovaEmpresa;

// ---------------------------------------------------------------------------------------
// The form's side

void TFZEK::CargarListaEmpresas() {
  TStringAlignGrid* g = Rejilla(QStringLiteral("empresaspp"));
  const auto rellenando = GuardaRellenando();
  TDatosRejilla* d = g->Datos();
  for (int r = 1; r < d->RowCount(); ++r) d->VaciarFila(r);
  const QVector<zek::FilaEmpresa> filas = zek::FilasListaEmpresas(AnexosEmpresas);
  d->setRowCount(int(filas.size()) + 2);
  int fila = 1;
  for (const zek::FilaEmpresa& e : filas) {
    d->setCells(0, fila, e.nif);
    d->setCells(1, fila, e.nombre);
    d->setCells(2, fila, e.estado);
    ++fila;
  }
  d->setCells(0, fila, kNovaEmpresa);
  d->setCells(1, fila, kNovaEmpresa);
  d->setCells(2, fila, QString());
  g->setRow(FilaEmpresaActual > 0 && FilaEmpresaActual < d->RowCount() ? FilaEmpresaActual : 1);
}

void TFZEK::CargarEmpresaDeAnexo(TXMLAnexoType anexo) {
  {
    const auto rellenando = GuardaRellenando();
    const QScopedValueRollback<bool> cargando(Cargando, true);
    frame_->CargarCampos(anexo.Datos_anexo().Campos());
    frame_->CargarTablas(anexo.Datos_anexo().Tablas());
    AplicarPaginasDeclaracionesEmpresa();
    TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
    if (auto* e = frame_->Edit(QStringLiteral("fitxempnum"))) e->setText(QString::number(lista->Row()));
    frame_->AplicarTipoSolicitante();
    frame_->AplicarTipoEmpresa();
    CalcularResumenParticipante();
    CalcularResumenActividades();
  }
  EmpresaModificada = false;
}

void TFZEK::GuardarEmpresaEnAnexo(TXMLAnexoType anexo) {
  if (auto* v = frame_->Edit(QStringLiteral("validada")))
    if (v->text().isEmpty()) {
      const auto rellenando = GuardaRellenando();
      v->setText(QStringLiteral("NO"));
    }
  TXMLDatos_anexoType d = anexo.Datos_anexo();
  d.Tablas().Clear();
  frame_->GuardarCampos(d.Campos(), true);
  frame_->GuardarTablas(d.Tablas());
  EmpresaModificada = false;
}

void TFZEK::LimpiarFichaEmpresa() {
  const auto rellenando = GuardaRellenando();
  frame_->Limpiando = true;
  frame_->LimpiarControles();
  frame_->Limpiando = false;
  for (const Declaracion& d : kDeclaracionesMarco)
    frame_->MostrarPagina(QString::fromLatin1(d.pagina), false);
  QStringList ceros;
  for (const char* raiz : {"pers", "col", "adq", "alt", "ges", "ind", "viat", "aud"})
    for (const char* fin : {"recerca", "desen", "gen", "total"})
      ceros << QString::fromLatin1(raiz) + QString::fromLatin1(fin);
  for (const char* n : {"ea1", "ea2", "ea3", "ea5", "Imp2", "Imp3", "Imp4", "Imp5", "Imp6", "Imp7", "Imp8",
                        "total_ppcp", "total_cep", "total_aep", "total_adp", "total_dgp", "total_indp",
                        "total_dvp", "total_aud", "total_resActPar", "mem2_7_11_4", "mem2_7_11_6",
                        "mem2_7_11_7", "mem2_7_11_8", "mem2_7_11_9", "mem2_8_11_2", "mem2_8_11_3",
                        "mem2_8_11_4", "mem2_8_11_5", "mem2_9_11_2", "mem2_9_11_3", "mem2_9_11_4",
                        "mem2_9_11_5"})
    ceros << QString::fromLatin1(n);
  for (const QString& n : ceros)
    if (auto* e = frame_->Edit(n)) e->setText(QStringLiteral("0,00"));
  if (auto* v = frame_->Edit(QStringLiteral("validada"))) v->setText(QStringLiteral("NO"));
  if (auto* p = frame_->Edit(QStringLiteral("fitxempproj")))
    if (auto* s = Edit(QStringLiteral("solproject"))) p->setText(s->text());
}

void TFZEK::PreguntarGuardarEmpresa() {
  if (!AnexoActual.EsNulo()) {
    QDomElement elemento = AnexosEmpresas.Elemento();
    const QDomNode copia = elemento.cloneNode(true);
    const QString a = zek::DigestoAnexo(AnexoActual);
    TXMLDatos_anexoType d = AnexoActual.Datos_anexo();
    d.Tablas().Clear();
    frame_->GuardarCampos(d.Campos(), true);
    frame_->GuardarTablas(d.Tablas());
    const QString b = zek::DigestoAnexo(AnexoActual);
    if (a != b && PreguntarCambiosEmpresa) {
      const auto r = MensajeInformacion(this, QString(),
                                        QStringLiteral("Les dades de l'empresa ") + AnexoActual.Id() +
                                            QStringLiteral(" han canviat. ¿Desitja guardar els canvis?"),
                                        QMessageBox::Yes | QMessageBox::No);
      if (r == QMessageBox::Yes) {
        GuardarExecute(true);
      } else {
        // Every annex back as it was.
        const QString id = AnexoActual.Id();
        QDomNode padre = elemento.parentNode();
        padre.replaceChild(copia, elemento);
        AnexosEmpresas = Raiz().Datos().Anexos();
        AnexoActual = BuscarAnexo(AnexosEmpresas, id);
        EmpresaModificada = false;
      }
    }
    return;
  }
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  if (lista->RowCount() > 2 && NuevaEmpresaEnCurso && EmpresaModificada) {
    const auto r = MensajeInformacion(
        this, QString(), QStringLiteral("Ha emplenat dades d'una nova empresa. Desitja guardar els canvis?"),
        QMessageBox::Yes | QMessageBox::No);
    if (r == QMessageBox::Yes)
      GuardarExecute(true);
    else
      EmpresaModificada = false;
  }
}

void TFZEK::empresasppClick() {
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  const int fila = lista->Row();
  if (fila < 1) return;
  if (lista->Cells(0, fila) == kNovaEmpresa) {
    PreguntarGuardarEmpresa();
    FilaEmpresaActual = lista->Row();
    AnexoActual = TXMLAnexoType();
    {
      const auto rellenando = GuardaRellenando();
      LimpiarFichaEmpresa();
      if (lista->RowCount() > 2) NuevaEmpresaEnCurso = true;
      if (auto* e = frame_->Edit(QStringLiteral("fitxempnum"))) e->setText(QString::number(FilaEmpresaActual));
    }
    EmpresaModificada = false;
    return;
  }
  PreguntarGuardarEmpresa();
  lista->setRow(fila);
  FilaEmpresaActual = fila;
  TXMLAnexoType a = zek::AnexoEmpresa(AnexosEmpresas, fila);
  if (a.EsNulo()) {
    LimpiarFichaEmpresa();
    return;
  }
  if (a.Datos_anexo().Campos().Count() == 0) {
    LimpiarFichaEmpresa();
  } else {
    NuevaEmpresaEnCurso = false;
    {
      const auto rellenando = GuardaRellenando();
      LimpiarGrid(frame_->Rejilla(QStringLiteral("GridCapital_par")));
    }
    CargarEmpresaDeAnexo(a);
    const struct {
      const char* marco;
      const char* form;
    } copias[] = {{"fitxempproj", "solproject"}, {"fitxempdginiral", "dginiral"}, {"fitxempdgfinral", "dgfinral"}};
    for (const auto& c : copias) {
      auto* m = frame_->Edit(QString::fromLatin1(c.marco));
      auto* f = Edit(QString::fromLatin1(c.form));
      if (m && f && m->text() != f->text()) m->setText(f->text());
    }
  }
  AnexoActual = a;
}

void TFZEK::GuardarExecute(bool conEmisor) {
  vorda::ValidarCampoActivo(this, principal_);
  const int filaNueva = Rejilla(QStringLiteral("empresaspp"))->RowCount() - 1;
  bool nueva = false;
  TXMLAnexoType destino = zek::DestinoEmpresa(AnexosEmpresas, AnexoActual, filaNueva, &nueva);
  if (nueva) FilaEmpresaActual = filaNueva;
  if (conEmisor) {
    if (auto* v = frame_->Edit(QStringLiteral("validada"))) {
      const auto rellenando = GuardaRellenando();
      if (v->text() != QStringLiteral("SÍ")) v->setText(QStringLiteral("NO"));
    }
  }
  NuevaEmpresaEnCurso = false;
  GuardarEmpresaEnAnexo(destino);
  AnexoActual = destino;
  CargarListaEmpresas();
  CalcularFinanciacionParticipantes();
  if (!ComprobandoCambios()) GuardarSolicitud();
  CalcularResumenActividades();
}

void TFZEK::MarcarEmpresaNoValidada() {
  if (RellenandoEmpresa || Cargando) return;
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  if (lista->RowCount() < 2) return;
  EmpresaModificada = true;
  const int fila = lista->Row();
  if (lista->Cells(0, fila) != kNovaEmpresa) {
    const auto rellenando = GuardaRellenando();
    if (auto* v = frame_->Edit(QStringLiteral("validada"))) v->setText(QStringLiteral("NO"));
    lista->setCells(2, fila, QStringLiteral("No validada"));
  }
}

// Not built yet: the company actions do nothing.
void TFZEK::NovaExecute() {}
void TFZEK::ValidarExecute(bool) {}
void TFZEK::EliminarExecute() {}

}  // namespace vorda
