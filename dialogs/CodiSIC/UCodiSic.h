// TFCodiSic: the modal lookup of the technological-area codes ("Codis SIC"). Codes have
// parts separated by "."; only three-part codes can be chosen, the coarser ones are
// section rows. The grid is read from Llistats/CodisSIC.bd on every load (without the
// file's last line), the filter runs over the start-up list ListadoCodisSIC, and typing in
// the search edit jumps to the first code that starts with the text.
//
//   vorda::TFCodiSic d;
//   d.cargarDatosSIC();                       // throws ErrorListado when the list is unreadable
//   if (!campo->text().isEmpty()) { d.a1->setChecked(true); d.abuscar->setText(campo->text()); d.abuscarChange(); }
//   d.MostrarNota("En aquest camp ha de triar l'àmbit tecnològic més rellevant del projecte.");
//   vorda::EjecutarModal(d);
//   if (d.aceptado) campo->setText(d.codigo + " - " + d.descripcion);
#pragma once

#include "dialogs/UCnae.h"

namespace vorda {

class TFCodiSic : public TFCnae {
  Q_OBJECT
 public:
  explicit TFCodiSic(QWidget* owner = nullptr);

  void cargarDatosSIC();
  // The same from a plain list text (the lines from the second to the one before the last).
  void cargarDatosSIC(const QByteArray& plano);

  // "1" when the code has exactly three parts ("." or a blank ends a part), else "0".
  static QString Visible(const QString& codigo);

  // The note panel's text, as the callers set it (height 59).
  void MostrarNota(const QString& nota);

 protected:
  bool TomarFila(int fila) override;
  bool DibujarCelda(QPainter& p, int col, int fila, const QRect& r, const EstadoCelda& e) override;
  int FilasSinFiltro() const override;
  void RellenarFila(int fila, const registro& r) override;
};

}  // namespace vorda
