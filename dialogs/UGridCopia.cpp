/*
 * Shows either a copy of another grid or the research types of a list file, and keeps the chosen
 * row's first two cells and its number. CopiarGrid and CargarTipoRecerca fill the same
 * StringGrid1, and the second may follow the first, so it resets columns, widths and rows itself.
 * TomarFila stores the chosen row in the public fields, which a caller reads after acceptance.
 */
#include "dialogs/UGridCopia.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/UListas.h"
#include "dialogs/URejillaListas.h"
#include "foundation/components/StringAlignGrid.h"

namespace vorda {

TFGridCopia::TFGridCopia(QWidget* owner)
    : TDialogoBusqueda(owner, QStringLiteral("FGridCopia"),
                       QStringLiteral("Dades del personal intern que participen al projecte")) {
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  PonerMargenSuperior(8);
  PonerRejilla(1, 2);
  StringGrid1->setColWidths(0, 717);
  StringGrid1->setRowHeights(0, 18);
  StringGrid1->setRowHeights(1, 18);

  PanelBotonesLista botones =
      CrearPanelBotones(this, QStringLiteral("&Accepta"), QStringLiteral("&Cancel·la"), false);
  bttAceptF2 = botones.bttAceptF2;
  bttSalirF2 = botones.bttSalirF2;
  FijarAcciones(botones.aceptar, botones.cancelar);
  Columna()->addWidget(botones.panel);

  connect(bttAceptF2, &QPushButton::clicked, this, &TFGridCopia::aceptarExecute);
  StringGrid1->setDibujoCelda(DibujoLista(StringGrid1, false));
  resize(717 + 30, 420);
  CentrarEnPropietario(owner);
}

void TFGridCopia::CopiarGrid(const TStringAlignGrid* origen, int n) {
  StringGrid1->setColWidths(0, 620);
  StringGrid1->setRowCount(origen->RowCount());
  for (int f = 0; f < origen->RowCount(); ++f)
    for (int c = 0; c < n; ++c) StringGrid1->setCells(c, f, origen->Cells(c, f));
}

void TFGridCopia::CargarTipoRecerca() {
  // The file is deciphered before the other overload touches the grid, so a list that cannot be
  // read leaves title and rows as they were.
  CargarTipoRecerca(LeerListadoCifrado(QStringLiteral("Tiporecerca.bd")));
}

void TFGridCopia::CargarTipoRecerca(const QByteArray& plano) {
  setWindowTitle(QStringLiteral("Recerca o Desenvolupament"));
  const QStringList lineas = LineasListado(plano);
  StringGrid1->setColCount(2);
  StringGrid1->setColWidths(0, 50);
  StringGrid1->setColWidths(1, 390);
  StringGrid1->setCells(0, 0, QStringLiteral("Codi"));
  StringGrid1->setCells(1, 0, QStringLiteral("Recerca o Desenvolupament"));
  // Only the list's own rows: whatever a copied grid left behind goes.
  VaciarRejillaLista(StringGrid1);
  StringGrid1->setRowCount(qMax(2, int(lineas.size())));
  const QFontMetrics fm(font());
  for (qsizetype i = 1; i < lineas.size(); ++i) {
    QString c, t;
    PartirEnTab(lineas.at(i), c, t);
    const int f = int(i);
    StringGrid1->Datos()->VaciarFila(f);
    StringGrid1->setCells(0, f, c);
    StringGrid1->setCells(1, f, t);
    const int h0 = fm.boundingRect(QRect(0, 0, 50, 100000), Qt::TextWordWrap, c).height();
    // Heights are measured with word wrap at 50 and 370 pixels, the latter 20 less than the
    // column. The taller text decides: 16 and 32 give a row of 34.
    const int h1 = fm.boundingRect(QRect(0, 0, 370, 100000), Qt::TextWordWrap, t).height();
    StringGrid1->setRowHeights(f, qMax(h0, h1) + 2);
  }
}

int TFGridCopia::UltimaFila() const { return StringGrid1->RowCount() - 1; }

bool TFGridCopia::TomarFila(int f) {
  codigo = StringGrid1->Cells(0, f);
  descripcion = StringGrid1->Cells(1, f);
  fila = f;
  return true;
}

}  // namespace vorda
