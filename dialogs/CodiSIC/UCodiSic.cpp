#include "dialogs/CodiSIC/UCodiSic.h"

#include <QPainter>
#include <QRegularExpression>

#include "dialogs/URejillaListas.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"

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
  for (qsizetype i = 1; i + 1 < lineas.size(); ++i) {
    const QString& l = lineas.at(i);
    const qsizetype tab = l.indexOf(u'\t');
    // No blanks are appended here: these rows come from the file itself.
    filas.append(tab < 0 ? registro{QString(), l} : registro{l.left(tab), l.mid(tab + 1)});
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

void TFCodiSic::abuscarChange() {
  const QString t = abuscar->text();
  if (t.isEmpty()) return;
  for (int f = 1; f <= filasDatos_; ++f)
    if (comparar(StringGrid1->Cells(0, f), t)) {
      IrAFila(StringGrid1, f);
      return;
    }
}

void TFCodiSic::buscaExecute() {
  const QString t = abuscar->text();
  const QString tm = MayusculasListado(t);
  L_registros halladas;
  if (!t.isEmpty())
    for (const registro& r : registros)
      if (MayusculasListado(r.codigo).contains(tm) || MayusculasListado(r.descripcion).contains(tm))
        halladas.append(r);
  if (!halladas.isEmpty()) {
    StringGrid1->hide();
    Rellenar(halladas);
    StringGrid1->show();
  } else {
    // As many rows as entries: the start-up list's closing line stays out, so the
    // rows are those of the load.
    Rellenar(registros, qMax(0, int(registros.size()) - 1));
  }
  AjustarFilas();
  IrAFila(StringGrid1, 1);
  StringGrid1->viewport()->update();
  if (!t.isEmpty() && halladas.isEmpty())
    MensajeInformacion(this, QString(), QStringLiteral("No s'ha trobat cap codi amb aquesta numeració."));
}

void TFCodiSic::MostrarNota(const QString& nota) {
  Panel4->setFixedHeight(59);
  TFCnae::MostrarNota(nota);
}

void TFCodiSic::aceptarExecute() {
  const int f = StringGrid1->Row();
  if (f < 1 || f > filasDatos_) return;
  if (StringGrid1->Cells(2, f) != QLatin1String("1")) return;  // a section row: stay open
  codigo = StringGrid1->Cells(0, f).trimmed();
  descripcion = StringGrid1->Cells(1, f);
  aceptado = true;
  fila = f;
  accept();
}

bool TFCodiSic::DibujarCelda(QPainter& p, int col, int f, const QRect& r, const EstadoCelda& e) {
  const QString texto = StringGrid1->Cells(col, f);
  if (f == 0 || e.fija) {
    RellenarCelda(p, r, col, ColorCaraBoton());
    EscribirCelda(p, r, u' ' + texto, FuenteCabecera(), 10, 2, false);
    return true;
  }
  const bool seccion = StringGrid1->Cells(2, f) == QLatin1String("0");
  QColor fondo;
  if (seccion)
    fondo = kColorFilaSeccion;
  else if (e.seleccionada)
    fondo = kColorFilaActual;
  else
    fondo = f % 2 == 0 ? kColorFilaPalida : QColor(Qt::white);
  RellenarCelda(p, r, col, fondo);
  EscribirCelda(p, r, texto, FuenteDatos(seccion || e.seleccionada), 2, 2, true);
  return true;
}

}  // namespace vorda
