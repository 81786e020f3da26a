// TFGridDetallPersonal: the additional data of a person of `per` or `perp` (new hire,
// annual hours, a short CV) and, per activity, the hours the budget gives the person, the
// share of the person's time they are and the person's role. Always opened in edit mode.
#pragma once

#include "dialogs/UEditorFila.h"
#include "foundation/components/StringAlignGrid.h"

class QLabel;

namespace vorda {

class TCheckBoxEx;
class TGrupoEx;

class TFGridDetallPersonal : public TFEditorFila {
  Q_OBJECT
 public:
  explicit TFGridDetallPersonal(QWidget* owner = nullptr);

  void AsignarModo(int modo) override;
  void CargarFila() override;
  void RecogerFila() override;

  void CargarDesglosePersonal();
  void CargarDesglosePersonalGestion();
  void CalcularDedicacion();
  void CalcularDedicacionGestion();
  // hours / (project years x annual hours) x 100, two decimals; empty when it has no value.
  static QString Dedicacion(double horas, const QString& horasAnuales, const QString& duracion);

  TPBEditEx* Persona = nullptr;
  TPBEditEx* carrec = nullptr;
  TMemoEx* curriculum = nullptr;
  TGrupoEx* contracta = nullptr;
  TCheckBoxEx* nova_cont_s = nullptr;
  TCheckBoxEx* nova_cont_n = nullptr;
  TPBEditEx* Horas = nullptr;
  TStringAlignGrid* gridResDesPer = nullptr;
  TPBEditEx* tot1 = nullptr;
  TStringAlignGrid* gridResDesPerGes = nullptr;
  TPBEditEx* tot3 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 public slots:
  void AceptarExecute() override;
  void nova_cont_sClick(TCheckBoxEx* caja);
  void gridResDesPerDblClick(TStringAlignGrid* sub);
  void BitBtn2Click();

 public:
  // How the breakdown sub-grids draw a cell (header grey and bold; the role column in the
  // field colour; the current row bold on lilac).
  static bool gridResDesPerDrawCell(TStringAlignGrid* g, QPainter& p, int col, int fila, const QRect& r,
                                    const EstadoCelda& e);

 private:
  void CargarDesglose(TStringAlignGrid* sub, TStringAlignGrid* horas, TStringAlignGrid* roles, TPBEditEx* total);
  void Dedicar(TStringAlignGrid* sub);
  TStringAlignGrid* NuevaSubrejilla(const QString& nombre, const QString& etiqueta);
  QList<QWidget*> gestion_;
};

}  // namespace vorda
