// The add-or-edit protocol of the capital and declaration dialogs: the caller sets `grid`
// and calls NuevaFila (adds rows into the grid's current row and the rows after it until
// cancelled; returns false) or EditarFila (the current row; true when accepted).
//
//   vorda::TFCapital d(form);
//   d.grid = GridCapital;          // current row: the row to fill or edit
//   if (!d.NuevaFila() && GridCapital->RowCount() > 2) ...remove the trailing empty row
#pragma once

#include "dialogs/UEditorFila.h"

namespace vorda {

class TFDialogoFilaGrid : public TFEditorFila {
  Q_OBJECT
 public:
  TFDialogoFilaGrid(QWidget* owner, const QString& nombreVentana, const QString& titulo,
                    const QString& tituloGrupo, int columnas);

  // Caption of the accept action in add mode ("Afegir" or "&Afegir").
  virtual bool NuevaFila();
  virtual bool EditarFila();

  bool aceptado = false;

 public slots:
  void CancelarExecute() override;
  // Closing the window is cancelling too.
  void reject() override;

 protected:
  // "El camp \"<nombre>\" no pot estar buit" (without a full stop in these dialogs).
  void AvisoVacio(const QString& nombre);
  // The first required field left empty, reported and focused: false.
  bool Requeridos(const QList<QPair<TPBEditEx*, QString>>& campos);
  // Writes the fields into columns 0 .. n-1 of the current row; false (reported) on failure.
  bool EscribirActual();
  // Appends an empty row when the test column of row 1 holds text, and makes the last row current.
  void NuevaFilaVacia(int columnaPrueba);
  void VaciarCampos();
  // Row heights of the grid through its owner.
  void AjustarFilas();
  virtual void TrasCancelar() { AjustarFilas(); }

  QString captionAgregar_ = QStringLiteral("Afegir");
  int columnas_;
};

}  // namespace vorda
