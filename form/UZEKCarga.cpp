// Loading and saving the application form: the load in its fixed order, the save with
// the pruning of the work folder, the close, and the change test.
#include "form/UZEK.h"

#include "form/UCarpetaTrabajo.h"
#include "form/UZEKCodigo.h"
#include "form/UZEKMemoria.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"

namespace vorda {

namespace {
bool gComprobandoCambios = false;

struct ComprobandoGuard {
  ComprobandoGuard() { gComprobandoCambios = true; }
  ~ComprobandoGuard() { gComprobandoCambios = false; }
};
}  // namespace

bool ComprobandoCambios() { return gComprobandoCambios; }

QString TFZEK::CampoGuardado(const QString& nombre) {
  QString v;
  for (const TXMLCampoType& c : Raiz().Datos().Campos().Items())
    if (c.Nombre() == nombre) v = c.Valor();
  return v;
}

int TFZEK::CargarSolicitud(const QString& nombre) {
  struct Fin {
    TFZEK* f;
    ~Fin() {
      f->Cargando = false;
      f->CargandoSolicitud = false;
      f->RellenandoEmpresa = false;
    }
  } fin{this};
  // 1.
  Cargando = true;
  CargandoSolicitud = true;
  PreguntarCambiosEmpresa = true;
  // 2. Generic load; the frame starts empty.
  frame_->Limpiando = true;
  frame_->LimpiarControles();
  frame_->Limpiando = false;
  TFSolicitud::CargarSolicitud(nombre);
  // 3, 4. Declaration and capital grids: their layouts, then their rows fitted.
  for (const char* n : {"mem2_5", "mem2_6", "mem2_7"}) {
    const QString g = QString::fromLatin1(n);
    if (const zek::Elemento* e = zek::CatalogoFormulario().Buscar(g))
      zek::AplicarCabeceras(Rejilla(g), e->cabeceras, e->anchos);
    AjustarFilasGrid(Rejilla(g));
  }
  for (const char* n : {"mem2_7", "mem2_8", "mem2_9"}) {
    const QString g = QString::fromLatin1(n);
    if (const zek::Elemento* e = zek::CatalogoMarco().Buscar(g))
      zek::AplicarCabeceras(frame_->Rejilla(g), e->cabeceras, e->anchos);
  }
  frame_->AjustarFilasMem2_7();
  frame_->AjustarFilasGrid(frame_->Rejilla(QStringLiteral("mem2_8")));
  frame_->AjustarFilasGrid(frame_->Rejilla(QStringLiteral("mem2_9")));
  const QStringList capital{QStringLiteral("Nom de l'accionista"), QStringLiteral("Plantilla"),
                            QStringLiteral("Facturació (€)"), QStringLiteral("% Participació")};
  zek::AplicarCabeceras(Rejilla(QStringLiteral("GridCapital")), capital, {349, 100, 175, 100});
  zek::AplicarCabeceras(frame_->Rejilla(QStringLiteral("GridCapital_par")), capital, {349, 100, 175, 100});
  AjustarFilasCapital();
  // 5. (Kept enabled; the lock below disables everything of a presented application.)
  // 6.
  CalcularResumenSolicitante();
  // 7. Annexes of pages of the form (none of them is a company).
  TXMLAnexosType anexos = Raiz().Datos().Anexos();
  for (const TXMLAnexoType& a : anexos.Items()) {
    if (!a.Id().contains(QLatin1String("pag"))) continue;
    if (auto* f = qobject_cast<TFrame_base*>(BuscarComponente(a.Id())))
      f->CargarCampos(a.Datos_anexo().Campos());
  }
  // 8.
  FilaEmpresaActual = 0;
  AnexoActual = TXMLAnexoType();
  NuevaEmpresaEnCurso = false;
  AnexosEmpresas = anexos;
  EmpresaModificada = false;
  // 9.
  RellenandoEmpresa = true;
  CargarListaEmpresas();
  TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
  if (lista->RowCount() > 2) {
    empresasppClick();
  } else {
    LimpiarFichaEmpresa();
  }
  ConfigurarGrids();
  RellenandoEmpresa = false;
  AplicarPaginasDeclaraciones();
  // 10.
  ComprobarMemoriaAdjunta(*this);
  // 11. State, code and lock.
  const TXMLCabeceraType cab = Raiz().Cabecera();
  setEstado(cab.Estado());
  const bool presentada =
      Estado() == QLatin1String("Presentada") || Estado() == QLatin1String("PresentadaM");
  if (Estado() == QLatin1String("Presentada"))
    MostrarCodigoRegistro(*this, cab.CodigoKESTA());
  else if (Estado() == QLatin1String("PresentadaM"))
    MostrarCodigoRegistroSinBarras(*this, cab.CodigoKESTA());
  else
    OcultarCodigoRegistro(*this);
  if (presentada)
    BloquearFormulario(*this);
  else if (SoloLectura())
    DesbloquearFormulario();
  // 12.
  CalcularFinanciacionParticipantes();
  CalcularResumenActividades();
  // 13.
  if (auto* e = Edit(QStringLiteral("projsubsector")))
    e->setProperty("tag", presentada && e->text().isEmpty() ? 5 : 0);
  // 14. (Fin)
  EmpresaModificada = false;
  return 1;
}

// ---------------------------------------------------------------------------------------
// Save

QStringList TFZEK::ComprobarIntegridadDirectorio() {
  return zek::ArchivosSobrantes(NombreDocumento(), CampoGuardado(QStringLiteral("ruta")));
}

QStringList TFZEK::ComprobarIntegridadDirectorioGuardar() {
  auto* r = Edit(QStringLiteral("ruta"));
  return zek::ArchivosSobrantes(NombreDocumento(), r ? r->text() : QString());
}

void TFZEK::GuardarSolicitud() {
  // 1, 2.
  Raiz().Cabecera().SetEstado(Estado());
  QByteArray texto;
  const QString h = VolcarControles(&texto);
  // 3. Throws, leaving the work folder alone and the window changed, when the file
  // cannot be written.
  if (texto.isEmpty())
    EscribirFicheroSolicitud(Documento(), NombreDocumento());
  else
    EscribirTextoFicheroSolicitud(texto, NombreDocumento());
  ConfirmarGuardado(h);
  // 4.
  auto* r = Edit(QStringLiteral("ruta"));
  zek::PodarCarpetaTrabajo(NombreDocumento(), r ? r->text() : QString());
  // 5, 6.
  if (EmpresaModificada) GuardarExecute(true);
  EmpresaModificada = false;
}

bool TFZEK::FormClose() {
  const QString nombre = NombreDocumento();
  if (!TFSolicitud::FormClose()) return false;
  // Only once the window really goes: a cancelled close keeps everything. Read after
  // the close, which may have just saved a new `ruta`.
  zek::PodarCarpetaTrabajo(nombre, CampoGuardado(QStringLiteral("ruta")));
  return true;
}

// ---------------------------------------------------------------------------------------
// Change test

bool TFZEK::SinCambios() {
  try {
    TDocumentoSolicitud fresca = DocumentoComparacion(Raiz().Cabecera());
    TXMLDatosType datos = fresca.Solicitud().Datos();
    GuardarCampos(datos.Campos());
    GuardarTablas(datos.Tablas());
    TXMLAnexosType anexosFrescos = datos.Anexos();
    anexosFrescos.Clear();
    {
      ComprobandoGuard g;
      TStringAlignGrid* lista = Rejilla(QStringLiteral("empresaspp"));
      if (lista->RowCount() >= 2) {
        const int fila = FilaEmpresaActual > 0 ? FilaEmpresaActual : 1;
        if (lista->Cells(2, fila) == QLatin1String("validada"))
          GuardarExecute(false);
        else if (EmpresaModificada)
          GuardarExecute(true);
      }
    }
    // The loaded annexes, in order, digested where their copies would go.
    const QString h = CalcularHashSolicitud(fresca.Solicitud(), Raiz().Datos().Anexos());
    return !h.isEmpty() && h == HashGuardado();
  } catch (...) {
    gComprobandoCambios = false;
    return false;
  }
}

}  // namespace vorda
