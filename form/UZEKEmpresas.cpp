// The participant companies: plain bookkeeping over the annexes (UZEKEmpresas.h), then
// the form's side — the list grid, frame ↔ annex, the questions before data are lost,
// "Desa empresa" and the marking of changed companies.
#include "form/UZEKEmpresas.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollArea>

#include "form/UZEK.h"
#include "dialogs/URejillaListas.h"
#include "form/UDatosEmpresa.h"
#include "form/UReglasComunes.h"
#include "form/UValidacionPersonal.h"
#include "form/UZEKDeclaraciones.h"
#include "foundation/UCodepage.h"
#include "foundation/UTCrypto.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/UUtilidades.h"
#include "foundation/validation/UValidaciones.h"
#include "shell/UFErrores.h"
#include "shell/UFPrincipal.h"
#include "shell/document/UFControles.h"

namespace vorda {

namespace zek {

// The same collection also holds annexes whose Id contains "pag"; those are not companies, and
// both the list and the renumbering after a removal skip them.
bool EsAnexoEmpresa(const TXMLAnexoType& a) { return !a.Id().contains(QLatin1String("pag")); }

// One row per company annex, in document order. A field that is not found leaves its column empty.
// Whatever differs from "NO" reads as validated, which is why GuardarEmpresaEnAnexo turns an empty
// validada into "NO" before writing it.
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

// The list row is the annex's Id: row 1 is annex "1". This holds only while the Ids run 1, 2, 3…
// in document order, which DestinoEmpresa and EliminarAnexoEmpresa keep up.
TXMLAnexoType AnexoEmpresa(const TXMLAnexosType& anexos, int fila) {
  return BuscarAnexo(anexos, QString::number(fila));
}

// Finds the annex to write to and empties it. The current annex is looked up again by its Id; when
// there is none, or it is no longer among the annexes, a new one is added with filaNueva as its
// Id. The old fields and tables are gone on return, so the caller must write the frame into it at
// once.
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

// An empty key never matches. That also covers rows too short for the column, whose value() is an
// empty string.
bool AnexoTieneClave(const TXMLAnexoType& anexo, const QString& tabla, int columna, const QString& clave) {
  if (anexo.EsNulo() || clave.isEmpty()) return false;
  const TXMLTablaType t = BuscarTabla(anexo.Datos_anexo().Tablas(), tabla);
  if (t.EsNulo()) return false;
  for (const QStringList& fila : LeerFilas(t))
    if (fila.value(columna) == clave) return true;
  return false;
}

// Closes the gap in the Ids so that they match the list rows again: removing 2 of 1, 2, 3 turns 3
// into 2. The annex is removed after the loop because its position tells which companies come
// later. Ids that are not numbers stay as they are.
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

// Covers the fields and tables but not the Id, so renumbering alone does not count as a change to
// the company.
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
  // Two rows more than companies: the header and the closing kNovaEmpresa row. Three companies
  // give five rows, with the new-company row at 4.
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
  for (int r = 0; r < d->RowCount(); ++r) d->setRowHeights(r, 20);
  // FilaEmpresaActual may be unset or past the end after a reload; row 1 then is the first
  // company, or the new-company row when there are none.
  g->setRow(FilaEmpresaActual > 0 && FilaEmpresaActual < d->RowCount() ? FilaEmpresaActual : 1);
}

void TFZEK::empresasppDrawCell(TStringAlignGrid* lista) {
  lista->setDibujoCelda([lista](QPainter& p, int col, int fila, const QRect& r, const EstadoCelda& e) {
    if (fila == 0 || e.fija)
      DibujarCabeceraLista(p, r, col, lista->Cells(col, fila), 10);
    else {
      // One line per cell: the state column is narrower than "No validada" in some fonts.
      RellenarCelda(p, r, col, ColorFilaLista(fila, e.seleccionada));
      EscribirCelda(p, r, u' ' + lista->Cells(col, fila), FuenteDatos(e.seleccionada), 2, 2, false);
    }
    return true;
  });
}

// Fills the frame from an annex. Fields and tables go in first, because the declaration pages, the
// applicant and company types and the totals are then worked out from what the frame holds. The
// list must already stand on the company's row.
void TFZEK::CargarEmpresaDeAnexo(TXMLAnexoType anexo) {
  {
    const auto rellenando = GuardaRellenando();
    const QScopedValueRollback<bool> cargando(Cargando, true);
    frame_->CargarCampos(anexo.Datos_anexo().Campos());
    frame_->CargarTablas(anexo.Datos_anexo().Tablas());
    AplicarPaginasDeclaracionesEmpresa();
    TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
    // The number comes from the list row and not from the annex: after a removal the Ids move
    // down, but the stored field does not. A company saved as 3 that is now in row 2 shows 2.
    if (auto* e = frame_->Edit(QStringLiteral("fitxempnum"))) e->setText(QString::number(lista->Row()));
    frame_->AplicarTipoSolicitante();
    frame_->AplicarTipoEmpresa();
    CalcularResumenParticipante();
    // Opening the file runs it itself once everything is in place.
    if (!CargandoSolicitud) CalcularResumenActividades();
  }
  // Reset last, so that nothing set during the load leaves the company marked as changed.
  EmpresaModificada = false;
}

// Writes the frame into the annex, tables replaced as a whole. It empties no fields itself;
// GuardarExecute passes an annex that DestinoEmpresa has already emptied.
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

// Brings the frame to the state of a new company: controls cleared, declaration pages hidden,
// totals at "0,00", not validated, and the project title taken from the form. The zeros and the
// "NO" must follow LimpiarControles, which would otherwise run over them. It leaves AnexoActual
// alone, so callers decide which company is current.
void TFZEK::LimpiarFichaEmpresa() {
  const auto rellenando = GuardaRellenando();
  frame_->Limpiando = true;
  frame_->LimpiarControles();
  frame_->Limpiando = false;
  for (const Declaracion& d : kDeclaracionesMarco)
    frame_->MostrarPagina(QString::fromLatin1(d.pagina), false);
  // The two loops build 8 × 4 = 32 names, from "persrecerca" to "audtotal"; a name without an edit
  // in the frame is skipped below.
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

// Runs before the frame is given to another company. With a current annex, the frame is written
// into it and the digests before and after are compared, so only a real difference in the stored
// data raises the question. Without one there is nothing to compare, and the flags
// NuevaEmpresaEnCurso and EmpresaModificada decide.
void TFZEK::PreguntarGuardarEmpresa() {
  if (!AnexoActual.EsNulo()) {
    // The copy has to be taken before the frame is written into the annex below, as it is the only
    // way back if the user answers No. It is a deep copy of all the annexes, not just the current
    // one.
    QDomElement elemento = AnexosEmpresas.Elemento();
    const QDomNode copia = elemento.cloneNode(true);
    const QString a = zek::DigestoAnexo(AnexoActual);
    TXMLDatos_anexoType d = AnexoActual.Datos_anexo();
    // From here the annex in the document holds the frame's values. When the digests are equal or
    // PreguntarCambiosEmpresa is off, they simply stay there.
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
        // After the swap the old handles point into an element that is no longer part of the
        // document, and writing through them would be lost. Both are fetched again, the company by
        // the Id read before the swap.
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
  // More than two rows means that at least one company is already listed besides the header and
  // the new-company row; empresasppClick sets NuevaEmpresaEnCurso under the same condition.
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

// Shows the company of the selected row, or an empty frame for the new-company row. The order
// matters: the question about the old company comes first, while the frame and AnexoActual still
// belong to it; only then is the frame refilled and the current annex changed.
void TFZEK::empresasppClick() {
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  const int fila = lista->Row();
  if (fila < 1) return;
  if (lista->Cells(0, fila) == kNovaEmpresa) {
    PreguntarGuardarEmpresa();
    FilaEmpresaActual = lista->Row();
    // No current annex: the next save makes DestinoEmpresa add one instead of overwriting the
    // company shown before.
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
  // Answering Yes saves and reloads the list, which selects the saved company's row. The clicked
  // row is put back, since CargarEmpresaDeAnexo takes the company number from it.
  lista->setRow(fila);
  FilaEmpresaActual = fila;
  // Looked up after the question: a No puts back a copy of every annex.
  TXMLAnexoType a = zek::AnexoEmpresa(AnexosEmpresas, fila);
  if (a.EsNulo()) {
    // No company there: none is current, so "Desa empresa" adds one instead of writing
    // the empty frame over the company shown before.
    LimpiarFichaEmpresa();
    AnexoActual = TXMLAnexoType();
    return;
  }
  // An annex without fields has nothing to load, so the frame is cleared; it still becomes the
  // current one below, and the next save fills it.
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
    // These three fields follow the form: its present values replace the ones stored with the
    // company, for instance when the project title changed after the company was saved.
    for (const auto& c : copias) {
      auto* m = frame_->Edit(QString::fromLatin1(c.marco));
      auto* f = Edit(QString::fromLatin1(c.form));
      if (m && f && m->text() != f->text()) m->setText(f->text());
    }
  }
  // Set only once the frame has been filled, so that later saves and comparisons write the frame
  // into the company it shows.
  AnexoActual = a;
}

// Stores the frame in the current annex, or in a new one, then refreshes the list and the totals.
// ValidarExecute passes conEmisor false after a successful check, which leaves validada as just
// set; with true, anything but "SÍ" becomes "NO".
void TFZEK::GuardarExecute(bool conEmisor) {
  vorda::ValidarCampoActivo(this, principal_);
  // The index of the last row, where the new company will appear. With two companies the list has
  // four rows, so the new one gets row and Id 3 and the new-company row moves to 4.
  const int filaNueva = Rejilla(QStringLiteral("empresaspp"))->RowCount() - 1;
  bool nueva = false;
  TXMLAnexoType destino = zek::DestinoEmpresa(AnexosEmpresas, AnexoActual, filaNueva, &nueva);
  // Must precede CargarListaEmpresas, which selects the row held in FilaEmpresaActual.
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
  // During a check for changes the annexes and totals are still brought up to date, but the
  // application itself is not saved.
  if (!ComprobandoCambios()) GuardarSolicitud();
  CalcularResumenActividades();
}

// Called on an edit in the frame: a changed company loses its validated state until it is checked
// again. Values set by the program while filling or loading are not edits and return at once.
void TFZEK::MarcarEmpresaNoValidada() {
  if (RellenandoEmpresa || Cargando) return;
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  if (lista->RowCount() < 2) return;
  EmpresaModificada = true;
  const int fila = lista->Row();
  // The new-company row has no state to show, so there only EmpresaModificada is set;
  // PreguntarGuardarEmpresa reads it later.
  if (lista->Cells(0, fila) != kNovaEmpresa) {
    const auto rellenando = GuardaRellenando();
    if (auto* v = frame_->Edit(QStringLiteral("validada"))) v->setText(QStringLiteral("NO"));
    lista->setCells(2, fila, QStringLiteral("No validada"));
  }
}

// ---------------------------------------------------------------------------------------
// The company actions

namespace {
const QString kMensajeMesuras = QString::fromUtf8(
    "Ha d'introduir almenys un mitjà adoptat dins del \"Full adjunt de la declaració dels mitjans adoptats  per "
    "prevenir i detectar casos d'assetjament sexual i d'assetjament per raó de sexe en el cas de disposar d'una "
    "plantilla igual o superior a 25 treballadors\"");

// Counts the rows a check adds while passing them on to the panel.
class ListaContada : public IListaErrores {
 public:
  explicit ListaContada(IListaErrores* destino) : destino_(destino) {}
  // Counts even without a panel behind it, so the result of the validation does not depend on one
  // being present.
  void AgregarError(const QString& documento, const QString& mensaje, QWidget* control, int fila) override {
    ++filas;
    if (destino_) destino_->AgregarError(documento, mensaje, control, fila);
  }
  QString Idioma() const override { return destino_ ? destino_->Idioma() : QStringLiteral("cat"); }
  bool Visible() const override { return destino_ && destino_->Visible(); }
  void Ocultar() override {
    if (destino_) destino_->Ocultar();
  }
  int filas = 0;

 private:
  IListaErrores* destino_;
};

// Leaves out the header, rows out of range and the new-company row, which have no annex behind
// them.
bool FilaDeEmpresa(const TStringAlignGrid* lista, int fila) {
  return fila >= 1 && fila < lista->RowCount() && lista->Cells(0, fila) != kNovaEmpresa;
}
}  // namespace

bool TFZEK::AccionesEmpresaDisponibles() const { return PaginaVisible(QStringLiteral("pagina5")); }

void TFZEK::NovaExecute() {
  if (!AccionesEmpresaDisponibles()) return;
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  const int ultima = lista->RowCount() - 1;
  // Selecting the row that is already selected would not run the click, so in that case it is
  // called directly.
  if (lista->Row() == ultima)
    empresasppClick();
  else
    lista->setRow(ultima);  // the selection runs the click
}

// Checks the frame and records the result. Each check reports through the same counter, and a
// single error is enough for "NO". With conEmisor, errors open the panel and nothing is saved;
// without it, the company is saved as not validated and the panel is not opened. A company without
// errors is saved in both cases, with the success message only for conEmisor.
void TFZEK::ValidarExecute(bool conEmisor) {
  if (!AccionesEmpresaDisponibles()) return;
  vorda::ValidarCampoActivo(this, principal_);
  auto* panel = dynamic_cast<TFErrores*>(ListaErrores());
  if (panel) {
    panel->FijarIdioma(QStringLiteral("cat"));
    panel->Limpiar();
  }
  ListaContada errores(ListaErrores());
  const QString documento = NombreDocumento();
  // Required fields of every scroll box of the frame, in tab order.
  for (const zek::Pagina& p : zek::CatalogoMarco().paginas)
    if (QScrollArea* caja = frame_->Paginas().cajas.value(p.contenedor))
      ComprobarCamposObligatorios(ObtenerControlesOrdenados(caja), &errores, documento, false, false);
  // The tax number of another validated company.
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  const QString nif = frame_->Edit(QStringLiteral("fitxemnif"))->text();
  // The company's own row is skipped and only rows marked "validada" count, so a NIF shared with a
  // company not yet validated is no error. One match is enough, hence the break.
  for (int r = 1; r < lista->RowCount(); ++r)
    if (r != lista->Row() && lista->Cells(0, r) == nif && lista->Cells(2, r) == QLatin1String("validada")) {
      errores.AgregarError(documento, QStringLiteral("El camp \"NIF\" està repetit en la taula d'empreses."),
                           frame_->Edit(QStringLiteral("fitxemnif")), -1);
      break;
    }
  // The declaration grids of the ticked declarations.
  const struct {
    const char* casilla;
    const char* rejilla;
    const char* mensaje;
  } declaraciones[] = {
      {"fsol2", "mem2_7",
       "Error: Ha d'introduir almenys un ajut rebut/sol·licitat dins del quadre \"Full adjunt de la declaració de les "
       "ajudes rebudes/sol·licitades per a les mateixes despeses\""},
      {"fsol4", "mem2_8",
       "Ha d'introduir almenys un ajut rebut/sol·licitat dins del quadre \"Full adjunt de la declaració de les ajudes "
       "rebudes/sol·licitades en concepte de minimis\""},
      {"fsol4_1", "mem2_9",
       "Ha d'introduir almenys un ajut rebut/sol·licitat dins del quadre \"Full adjunt de la declaració de les ajudes "
       "rebudes/sol·licitades en concepte de minimis en el sector pesquer\""},
  };
  // An empty column 1 in the first data row means that nothing was entered. The grid is looked at
  // only when its declaration is ticked.
  for (const auto& d : declaraciones) {
    TStringAlignGrid* g = frame_->Rejilla(QString::fromLatin1(d.rejilla));
    if (frame_->Casilla(QString::fromLatin1(d.casilla))->isChecked() && g && g->RowCount() >= 2 &&
        g->Cells(1, 1).isEmpty())
      errores.AgregarError(documento, QString::fromUtf8(d.mensaje), g, -1);
  }
  if (frame_->Casilla(QStringLiteral("fsol4_2"))->isChecked()) {
    bool alguna = false;
    // Any of the ten boxes fmesura1 to fmesura10 satisfies the declaration; the error is attached
    // to the first.
    for (int m = 1; m <= 10; ++m)
      if (frame_->Casilla(QStringLiteral("fmesura") + QString::number(m))->isChecked()) alguna = true;
    if (!alguna)
      errores.AgregarError(documento, kMensajeMesuras, frame_->Casilla(QStringLiteral("fmesura1")), -1);
  }
  // Capital distribution and contribution.
  frame_->ComprobarObligatorios(&errores, documento);
  // The staff's additional data: a breakdown in dpc2 and a role per activity.
  const zek::FilasTabla perp = FilasDeRejilla(frame_->Rejilla(QStringLiteral("perp")));
  const zek::FilasTabla dpc2 = FilasDeRejilla(frame_->Rejilla(QStringLiteral("dpc2")));
  QList<zek::ErrorRejilla> personal =
      zek::ComprobarDatosPersonal(perp, QStringLiteral("perp"), {&dpc2}, QStringLiteral("dpc2"));
  personal << zek::ComprobarRoles(dpc2, FilasDeRejilla(frame_->Rejilla(QStringLiteral("rolActivitatp"))), perp,
                                  QStringLiteral("perp"), QStringLiteral("personal propi"));
  for (const zek::ErrorRejilla& e : personal)
    errores.AgregarError(documento, e.mensaje, frame_->Rejilla(e.rejilla), e.fila);

  TPBEditEx* validada = frame_->Edit(QStringLiteral("validada"));
  const int fila = lista->Row();
  {
    const auto rellenando = GuardaRellenando();
    if (errores.filas > 0) {
      validada->setText(QStringLiteral("NO"));
      // Only a listed company has a state cell to update. A new one gets its state when
      // GuardarExecute rebuilds the list.
      if (FilaDeEmpresa(lista, fila)) lista->setCells(2, fila, QStringLiteral("No validada"));
    } else {
      validada->setText(QStringLiteral("SÍ"));
      if (FilaDeEmpresa(lista, fila)) lista->setCells(2, fila, QStringLiteral("validada"));
    }
  }
  if (errores.filas > 0) {
    if (conEmisor) {
      if (TFPrincipal* p = TFPrincipal::Actual()) p->MostrarErroresAcoplados();
    } else {
      GuardarExecute(true);
    }
  } else {
    if (ListaErrores()) ListaErrores()->Ocultar();
    GuardarExecute(false);
    if (conEmisor) MensajeInformacion(this, QString(), QStringLiteral("Les dades han estat validades amb éxit."));
  }
  // Needed for the case that only opens the panel; where the company was saved, GuardarExecute has
  // already run both.
  CalcularFinanciacionParticipantes();
  CalcularResumenActividades();
}

// Removes the company of the selected row after a confirmation. The row number serves as the annex
// Id, so the list must match the annexes at this point.
void TFZEK::EliminarExecute() {
  if (!AccionesEmpresaDisponibles()) return;
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  const int fila = lista->Row();
  if (!FilaDeEmpresa(lista, fila)) {
    CalcularResumenActividades();
    return;
  }
  if (MensajeInformacion(this, QString(), QStringLiteral("Està segur que desitja eliminar la fitxa d'empresa seleccionada?"),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  zek::EliminarAnexoEmpresa(AnexosEmpresas, fila);
  // The shown company is gone: nothing of the frame is written anywhere.
  AnexoActual = TXMLAnexoType();
  EmpresaModificada = false;
  NuevaEmpresaEnCurso = false;
  // The same row now holds the next company, or the new-company row if the last one was removed:
  // of three, removing 2 shows the former 3, and removing 3 leads to an empty frame.
  FilaEmpresaActual = fila;
  {
    const auto rellenando = GuardaRellenando();
    CargarListaEmpresas();
  }
  // With no current annex and both flags down, the click asks nothing and only fills the frame for
  // the row that took the place of the removed one.
  empresasppClick();
  CalcularFinanciacionParticipantes();
  CalcularResumenActividades();
}

// ---------------------------------------------------------------------------------------
// The applicant's company data

void TFZEK::CargarDatosEmpresa(const std::optional<empreses::TXMLEmpresesType>& datos) {
  // Hands the shared loader the form's means of finding controls, checking values and adjusting
  // grids, together with the applicant's target names. The functions capture the form itself, so
  // they must not outlive it.
  zek::LadoDatosEmpresa lado;
  lado.padre = this;
  lado.buscar = [this](const QString& n) { return Componente(n); };
  // A rejected value does not stay: the field gets the focus, the reason is shown and the field is
  // emptied. dadesplantilla has its own check and the other fields are checked as amounts. Names
  // without an edit are ignored.
  lado.comprobar = [this](const QString& n) {
    auto* e = Edit(n);
    if (!e) return;
    const ResultadoSalida r = n == QLatin1String("dadesplantilla") ? zek::ComprobarPlantilla(e) : zek::ComprobarImporte(e);
    if (r.aceptado) return;
    IrAControl(e);
    MensajeInformacion(this, QString(), r.mensaje);
    e->clear();
  };
  lado.limpiarRejilla = [this](TStringAlignGrid* g) { LimpiarGrid(g); };
  lado.ajustarRejilla = [this](TStringAlignGrid*) { AjustarFilasCapital(); };
  zek::CargarDatosEmpresa(lado, zek::kDestinoSolicitante, datos);
}

// On leaving the NIF field, offers to fill in the company's data. An empty, invalid or unchanged
// NIF ends here without a lookup, and the form changes only if data were found and the user
// answers Yes.
void TFZEK::solnifExit() {
  auto* e = Edit(QStringLiteral("solnif"));
  if (!e || e->text().isEmpty()) return;
  // The value prepared here serves the comparison and the lookup; it is not written back to the
  // field.
  QString nif = RellenarCeros(e->text(), 9), m;
  if (!vNIFCIF(nif, m) || nif == NIFAlEntrar) return;
  // Leaving it again unchanged makes no new lookup.
  NIFAlEntrar = nif;
  const std::optional<empreses::TXMLEmpresesType> datos = zek::ConsultarEmpresa(nif);
  if (!datos) return;
  if (MensajePregunta(this, QString(), QStringLiteral("Vol carregar les dades de l'empresa amb NIF ") + nif + u'?') ==
      QMessageBox::Yes)
    CargarDatosEmpresa(datos);
}

}  // namespace vorda
