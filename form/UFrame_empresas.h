// The participant frame: the data of one participating company, embedded in the
// application form as Frame_empresas1. Built from its catalogue (UCatalogoZEK.h); the
// form moves one company at a time between the frame and its annex.
#pragma once

#include <QString>

#include "form/UConstructorPaginas.h"
#include "shell/document/UFrame_base.h"

namespace vorda {

namespace zek {
// Lines a grid row needs: over its first `columnas` columns (all when negative), each
// cell wrapped at (width / 7.2) + 1 characters; columns of width 0 are not counted.
// 0 when no column counts.
int LineasFilaColumnas(const TStringAlignGrid* grid, int fila, int columnas = -1);
}  // namespace zek

class TPBEditEx;
class TCheckBoxEx;
class TStringAlignGrid;

class TFrame_empresas : public TFrame_base {
  Q_OBJECT
 public:
  explicit TFrame_empresas(QWidget* padre = nullptr);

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

  const zek::Paginas& Paginas() const { return paginas_; }
  void MostrarPagina(const QString& pagina, bool visible) { zek::MostrarTab(paginas_, pagina, visible); }
  bool PaginaVisible(const QString& pagina) const { return zek::TabVisible(paginas_, pagina); }

 private:
  zek::Paginas paginas_;
};

}  // namespace vorda
