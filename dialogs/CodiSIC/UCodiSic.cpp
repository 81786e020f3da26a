/*
 * Fills a three-column grid whose third column, of width zero, holds "1" for a code that can be
 * chosen and "0" for a section row. RellenarFila writes that flag through Visible; TomarFila and
 * DibujarCelda read it back, so selection and drawing agree. Loading shows rows parsed from the
 * list text, while registros holds the start-up list that the inherited filter searches, so the
 * first filter replaces the file's rows with entries from registros.
 */
#include "dialogs/CodiSIC/UCodiSic.h"

#include <QPainter>
#include <QRegularExpression>

#include "dialogs/UListas.h"
#include "dialogs/URejillaListas.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"

namespace vorda {

TFCodiSic::TFCodiSic(QWidget* owner) : TFCnae(owner) {
  setObjectName(QStringLiteral("FCodiSic"));
  setWindowTitle(QStringLiteral("CCAE"));
  StringGrid1->setColCount(3);
  StringGrid1->setColWidths(0, 70);
  StringGrid1->setColWidths(1, 630);
  StringGrid1->setColWidths(2, 0);
  StringGrid1->setCells(0, 0, QStringLiteral("Codi"));
  StringGrid1->setCells(1, 0, QStringLiteral("Descripció"));
  StringGrid1->setCells(2, 0, QStringLiteral("Visible"));
  Panel4->show();
  connect(abuscar, &TPBEdit::alCambiar, this, [this] { abuscarChange(); });
}

// Empty parts are skipped, so a trailing blank does not count: "1.2.3 " gives three parts and "1",
// "1.2" gives two and "0".
QString TFCodiSic::Visible(const QString& codigo) {
  static const QRegularExpression separador(QStringLiteral("[. ]"));
  const QStringList partes = codigo.split(separador, Qt::SkipEmptyParts);
  return partes.size() == 3 ? QStringLiteral("1") : QStringLiteral("0");
}

void TFCodiSic::cargarDatosSIC() { cargarDatosSIC(LeerListadoCifrado(QStringLiteral("CodisSIC.bd"))); }

void TFCodiSic::cargarDatosSIC(const QByteArray& plano) {
  registros = ListadoCodisSIC;
  setWindowTitle(QStringLiteral("Codis SIC"));
  modoIAE = false;
  const QStringList lineas = LineasListado(plano);
  StringGrid1->setCells(0, 0, QStringLiteral("Codi"));
  StringGrid1->setCells(1, 0, QStringLiteral("Descripció"));
  StringGrid1->setCells(2, 0, QStringLiteral("Visible"));
  StringGrid1->setColWidths(0, 70);
  StringGrid1->setColWidths(1, 630);
  StringGrid1->setColWidths(2, 0);
  L_registros filas;
  // Index 0 and the last line are left out: five lines give the rows of indexes 1, 2 and 3, and
  // two lines or fewer give none.
  for (qsizetype i = 1; i + 1 < lineas.size(); ++i) {
    // No blanks are appended here: these rows come from the file itself.
    registro r;
    PartirEnTab(lineas.at(i), r.codigo, r.descripcion);
    filas.append(r);
  }
  Rellenar(filas);
  AjustarFilas();
  StringGrid1->viewport()->update();
}

void TFCodiSic::RellenarFila(int f, const registro& r) {
  StringGrid1->setCells(0, f, r.codigo);
  StringGrid1->setCells(1, f, r.descripcion);
  StringGrid1->setCells(2, f, Visible(r.codigo));
}

int TFCodiSic::FilasSinFiltro() const {
  // As many rows as entries: the start-up list's closing line stays out, so the rows are
  // those of the load.
  return qMax(0, int(registros.size()) - 1);
}

void TFCodiSic::MostrarNota(const QString& nota) {
  Panel4->setFixedHeight(59);
  TFCnae::MostrarNota(nota);
}

// Returning false makes the inherited aceptarExecute leave the dialog open. The code is trimmed
// because a filtered row comes from registros and may carry a closing blank.
bool TFCodiSic::TomarFila(int f) {
  if (StringGrid1->Cells(2, f) != QLatin1String("1")) return false;  // a section row: stay open
  codigo = StringGrid1->Cells(0, f).trimmed();
  descripcion = StringGrid1->Cells(1, f);
  aceptado = true;
  fila = f;
  return true;
}

bool TFCodiSic::DibujarCelda(QPainter& p, int col, int f, const QRect& r, const EstadoCelda& e) {
  const QString texto = StringGrid1->Cells(col, f);
  if (f == 0 || e.fija) {
    DibujarCabeceraLista(p, r, col, texto, 10);
  } else if (StringGrid1->Cells(2, f) == QLatin1String("0")) {
    // A section row, current or not.
    RellenarCelda(p, r, col, kColorFilaSeccion);
    EscribirCelda(p, r, texto, FuenteDatos(true), 2, 2, true);
  } else {
    DibujarFilaLista(p, r, col, f, texto, e.seleccionada, 2);
  }
  return true;
}

}  // namespace vorda
