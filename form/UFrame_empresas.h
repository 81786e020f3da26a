// The participant frame: the data of one participating company, embedded in the
// application form as Frame_empresas1. Built from its catalogue (UCatalogoZEK.h); the
// form moves one company at a time between the frame and its annex.
//
// The frame's operations (row fitting, column sums, grid clearing with totals, the
// participant check, the company-data load) are here; its field rules (exit checks, key
// filters, help, dependent fields, declaration pages, pickers) in
// UFrame_empresasReglas.cpp. What it needs of the form comes in through Enlaces.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "dialogs/UFormularioEditores.h"
#include "exchange/xml/UXMLDadesEmpreses.h"
#include "form/UConstructorPaginas.h"
#include "foundation/components/UCampo.h"
#include "shell/document/UFrame_base.h"

namespace vorda {

namespace zek {
// Lines a grid row needs: over its first `columnas` columns (all when negative), each
// cell wrapped at (width / 7.2) + 1 characters; columns of width 0 are not counted.
// 0 when no column counts.
int LineasFilaColumnas(const TStringAlignGrid* grid, int fila, int columnas = -1);
// Every row as high as its lines (LineasFilaColumnas over `columnas`), word wrap on for
// the row and for its cell in `columnaWrap`, the text black. The form's grids and the
// frame's alike.
void AjustarFilas(TStringAlignGrid* grid, int columnaWrap, int columnas = -1);

// The company lookup of a tax number with the program's settings and identity (silent:
// nothing when the service gave no company data; envio::ObtenerErrorEnvio says why).
std::optional<empreses::TXMLEmpresesType> ConsultarEmpresa(const QString& nif);

// The texts of one grid column, header first.
QStringList TextosColumna(const TStringAlignGrid* grid, int columna);
}  // namespace zek

class TPBEditEx;
class TCheckBoxEx;
class TStringAlignGrid;

// The frame is the row editors' IFormularioEditores for its own grids: its grids and
// totals are its own; the form's grids, the project dates and the window are those of
// the form that embeds it (none when the frame stands alone).
class TFrame_empresas : public TFrame_base, public IFormularioEditores {
  Q_OBJECT
 public:
  explicit TFrame_empresas(QWidget* padre = nullptr);

  // ----- What the row editors need (IFormularioEditores)
  TStringAlignGrid* RejillaFormulario(const QString& nombre) const override;
  TStringAlignGrid* RejillaMarco(const QString& nombre) const override { return Rejilla(nombre); }
  QString FechaInicioProyecto() const override;
  QString FechaFinProyecto() const override;
  QString DuracionProyecto() const override;
  bool CargandoFormulario() const override { return FormularioCargando(); }
  QWidget* VentanaFormulario() override;
  void AjustarFilasDeclaracion(TStringAlignGrid* grid) override;
  bool EscribirCampoTotal(bool enMarco, const QString& nombre, const QString& texto) override;
  // The form around the frame, or null.
  IFormularioEditores* FormularioExterior() const;

  // What the frame uses of the form that embeds it; each may stay unset.
  struct Enlaces {
    std::function<bool()> cargando;               // unset: TFZEK.Cargando of the form around
    std::function<void()> recalcularResumenes;    // participant and activity summaries
    // The lookup; unset: zek::ConsultarEmpresa.
    std::function<std::optional<empreses::TXMLEmpresesType>(const QString&)> consultarEmpresa;
  };
  void setEnlaces(Enlaces e) { enlaces_ = std::move(e); }
  // The loading flag of the form: the link's, else that of the form the frame lies in.
  bool FormularioCargando() const;

  // True while the form empties the frame to show another company.
  bool Limpiando = false;
  QString NifAnterior;

  void LimpiarControles() override;

  TPBEditEx* Edit(const QString& nombre) const;
  TCheckBoxEx* Casilla(const QString& nombre) const;
  TStringAlignGrid* Rejilla(const QString& nombre) const;

  // Lines the row needs at its columns' widths (columns of width 0 are not counted).
  int LineasFila(TStringAlignGrid* grid, int fila) const;
  // Row heights by word wrap: mem2_7 with column 2 wrapped; any grid with column 1.
  void AjustarFilasMem2_7();
  void AjustarFilasGrid(TStringAlignGrid* grid);

  // Sum of a column's texts after the header (empty ones skipped). Throws EConversion
  // "1001" for a text that is not an amount.
  static double SumarColumna(const QStringList& textos);
  // Empties the grid to its header and one blank row; the declaration grids' totals
  // (mem2_7, mem2_8, mem2_9) are written again.
  void LimpiarGrid(TStringAlignGrid* grid);
  // Sum of the "% Participació" column of GridCapital_par, cleaned of addition noise.
  double SumarParticipacionCapital() const;
  // The participant check (not the generic required-field check, which the form runs
  // over the frame's scroll boxes): capital distribution and contribution. True when it
  // added no row.
  bool ComprobarObligatorios(IListaErrores* errores, const QString& documento) override;
  // The company data of the lookup into the frame, with the messages of the load.
  void CargarDatosEmpresa(const std::optional<empreses::TXMLEmpresesType>& datos);
  // Tells the form a control other than an edit changed (toggles the hidden "validat").
  void MarcarCambio();
  void AplicarTipoEmpresa();
  void AplicarTipoSolicitante();

  const zek::Paginas& Paginas() const { return paginas_; }
  void MostrarPagina(const QString& pagina, bool visible) { zek::MostrarTab(paginas_, pagina, visible); }
  bool PaginaVisible(const QString& pagina) const { return zek::TabVisible(paginas_, pagina); }

  // ----- Field rules (UFrame_empresasReglas.cpp)
  // Leaving the tax number: padded, checked, looked up when it changed.
  void fitxemnifExit();
  // Help on entering a field with a help number and no text (ajuda<n>.rvf).
  void MostrarAyudaCampo(QWidget* campo);
  // The "AJUDA" buttons.
  void BotonAyuda(const QString& boton);
  // The pick buttons: legal form, CCAE, IAE, month.
  void BitBtn_entjurClick();
  void BitBtnfitxempcnaeClick();
  void BitBtnfitxempiaeClick();
  void BitBtnMes2Click();
  // Runs a field's exit rule as leaving it would (message, emptied, focus back on a
  // refusal): false when refused. True for a field without one.
  bool EjecutarComprobacion(const QString& campo);

 private:
  void InstalarReglas();
  void ReglaDeclaracion(int indice, TCheckBoxEx* pulsada);
  void AplicarGrupo(TCheckBoxEx* casilla);

  zek::Paginas paginas_;
  Enlaces enlaces_;
  QHash<QString, ComprobacionSalida> comprobaciones_;
};

}  // namespace vorda
