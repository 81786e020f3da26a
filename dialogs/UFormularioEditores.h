// What the row editors of the grids need of the application window whose grid they edit.
//
// The application form implements this interface; an editor finds it through the grid it
// was given (FormularioDeRejilla walks up the grid's parents), so it only ever touches
// the window that holds its grid, however many applications are open.
//
//   class TFZEK : public TFSolicitud, public vorda::IFormularioEditores { ... };
//
//   auto* ed = new vorda::TFGridActivitats(nullptr);
//   ed->AsignarGrid(act);          // the form is found from `act`
//   ed->AsignarModo(0);
//   vorda::EjecutarModal(ed);
#pragma once

#include <QString>

class QWidget;

namespace vorda {

class TStringAlignGrid;

class IFormularioEditores {
 public:
  virtual ~IFormularioEditores() = default;

  // A grid of the form itself by component name ("act", "per", "dpc", "dpcp",
  // "rolActivitat", "rolActivitatGes", "mem2_5", "mem2_6", "mem2_7", ...); null if none.
  virtual TStringAlignGrid* RejillaFormulario(const QString& nombre) const = 0;
  // A grid of the participant frame ("perp", "dpc2", "rolActivitatp", "mem2_7", "mem2_8",
  // "mem2_9", "GridCapital_par", ...); null if none.
  virtual TStringAlignGrid* RejillaMarco(const QString& nombre) const = 0;

  // The texts of the project's start and end date fields (`dginiral`, `dgfinral`) and
  // of its duration in years (`projdurada`).
  virtual QString FechaInicioProyecto() const = 0;
  virtual QString FechaFinProyecto() const = 0;
  virtual QString DuracionProyecto() const = 0;

  // True while the form fills its controls from a file (its `Cargando`).
  virtual bool CargandoFormulario() const = 0;

  // The window over which the editors are centred and their messages shown.
  virtual QWidget* VentanaFormulario() = 0;

  // The declaration grids' owner operations. Row heights of a declaration grid of the
  // form or of the frame (AjustarFilasMem2_5 / AjustarFilasGrid and the frame's twins).
  virtual void AjustarFilasDeclaracion(TStringAlignGrid* grid) = 0;
  // Writes a total field of the form (enMarco false) or of the frame; false if none.
  virtual bool EscribirCampoTotal(bool enMarco, const QString& nombre, const QString& texto) = 0;
  // Sum of the amounts of a grid column, header excluded (SumarColumna). The default
  // adds the data cells read as amounts, skipping empty ones and cells that are no number.
  virtual double SumarColumna(TStringAlignGrid* grid, int columna);
};

// The form that holds the widget (the widget itself or one of its parents), or null.
IFormularioEditores* FormularioDeRejilla(const QWidget* widget);
// The grid's component name: its data's Nombre(), else the widget's object name.
QString NombreRejilla(const TStringAlignGrid* grid);
// True when the grid is one of the form's participant frame (RejillaMarco of its name).
bool EsRejillaDelMarco(IFormularioEditores* formulario, const TStringAlignGrid* grid);

}  // namespace vorda
