/*
 * Looks up a postal code in the list and, when several municipalities share it, lets the user pick
 * one. ComprobarCodigoPostal calls BuscarCodigoPostal, which leaves the number of matches in
 * NumCoincidencias and, from two matches on, runs the program's single TFpobl. The choice comes
 * back through that dialog's municipio, comarca and cancelado, not through the output parameters,
 * so the count must be read first to know where the result is. The picker's cp must be set before
 * CargarMunicipios, which filters by it.
 */
#include "dialogs/Upobl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/UListas.h"
#include "dialogs/URejillaListas.h"
#include "foundation/UCadenas.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/PBEdit.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"

namespace vorda {

int NumCoincidencias = 0;

namespace {
// Turns null by itself when the dialog is destroyed, so Instancia never returns a deleted one.
QPointer<TFpobl> gInstancia;
}

QString CodigoPostalRelleno(const QString& codigo) { return RellenarCeros(codigo, 5); }

QList<LineaCodigoPostal> LeerCodigosPostales(const QByteArray& plano) {
  const QStringList lineas = LineasListado(plano);
  QList<LineaCodigoPostal> r;
  // Skips the header and the last line: of four lines, those at 1 and 2 are read. Two lines or
  // fewer give an empty list.
  for (qsizetype i = 1; i + 1 < lineas.size(); ++i) {
    LineaCodigoPostal l;
    SepararEnTres(lineas.at(i), l.codigo, l.municipio, l.comarca);
    r.append(l);
  }
  return r;
}

TFpobl::TFpobl(QWidget* owner)
    : TDialogoBusqueda(owner, QStringLiteral("Fpobl"), QStringLiteral("Municipis")) {
  // The first dialog built becomes the program's instance, even when it was not created through
  // Instancia; later ones leave it in place.
  if (!gInstancia) gInstancia = this;
  enfocarRejilla_ = false;
  QWidget* arriba = PonerMargenSuperior(37);
  auto* al = new QHBoxLayout(arriba);
  Label1 = new QLabel(QStringLiteral("Municipi:"), arriba);
  Label1->setObjectName(QStringLiteral("Label1"));
  Edit1 = new TPBEdit(arriba);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setFixedWidth(250);
  al->addWidget(Label1);
  al->addWidget(Edit1);
  al->addStretch(1);

  PonerRejilla(3, 2);
  StringGrid1->setColWidths(0, 88);
  StringGrid1->setColWidths(1, 197);
  StringGrid1->setColWidths(2, 117);
  StringGrid1->setRowHeights(0, 20);
  StringGrid1->setRowHeights(1, 20);
  StringGrid1->setCells(0, 0, QStringLiteral("CP"));
  StringGrid1->setCells(1, 0, QStringLiteral("Municipis"));
  StringGrid1->setCells(2, 0, QStringLiteral("Comarca"));

  PanelBotonesLista botones =
      CrearPanelBotones(this, QStringLiteral("&Accepta"), QStringLiteral("&Cancel·la"), false);
  bttAceptF2 = botones.bttAceptF2;
  bttSalirF2 = botones.bttSalirF2;
  FijarAcciones(botones.aceptar, botones.cancelar);
  Columna()->addWidget(botones.panel);

  // CrearPanelBotones leaves the accept button unconnected, so it is done here. The cancel button
  // is already connected to QDialog::reject, which is virtual and therefore runs the override that
  // sets cancelado.
  connect(bttAceptF2, &QPushButton::clicked, this, &TFpobl::aceptarExecute);
  connect(Edit1, &TPBEdit::alCambiar, this, &TFpobl::Edit1Change);
  Edit1->installEventFilter(this);

  // Unlike DibujoLista, this draws no black lines or stripes, and puts a blank before each text as
  // a left margin. That blank is not stored in the cells, so searches and results do not see it.
  StringGrid1->setDibujoCelda([this](QPainter& p, int col, int f, const QRect& r, const EstadoCelda& e) {
    const QString texto = u' ' + StringGrid1->Cells(col, f);
    if (f == 0 || e.fija) {
      p.fillRect(r, ColorCaraBoton());
      EscribirCelda(p, r, texto, FuenteCabecera(), 0, 2, false);
      return true;
    }
    p.fillRect(r, e.seleccionada ? kColorFilaActual : QColor(Qt::white));
    QFont f2 = StringGrid1->font();
    f2.setBold(e.seleccionada);
    EscribirCelda(p, r, texto, f2, 0, 2, false);
    return true;
  });
  resize(88 + 197 + 117 + 24, 300);
  CentrarEnPropietario(owner);
}

TFpobl::~TFpobl() {
  if (gInstancia == this) gInstancia = nullptr;
}

TFpobl* TFpobl::Instancia() {
  if (!gInstancia) {
    auto* d = new TFpobl(nullptr);
    // Lives until the program ends, as the one the program start creates.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, d, &QObject::deleteLater);
    gInstancia = d;
  }
  return gInstancia;
}

void TFpobl::CargarMunicipios() {
  CargarMunicipios(LeerCodigosPostales(LeerListadoCifrado(QStringLiteral("cp.bd"))));
}

// Takes the entries already read, so that a lookup does not read the file twice. With no match the
// grid keeps one blank row and filasDatos_ is 0.
void TFpobl::CargarMunicipios(const QList<LineaCodigoPostal>& lineas) {
  cancelado = false;
  StringGrid1->setCells(0, 0, QStringLiteral("CP"));
  StringGrid1->setCells(1, 0, QStringLiteral("Municipis"));
  StringGrid1->setCells(2, 0, QStringLiteral("Comarca"));
  VaciarRejillaLista(StringGrid1);
  filasDatos_ = 0;
  for (const LineaCodigoPostal& l : lineas) {
    // Both sides must have five characters: an entry written "8001" is found with cp "08001", not
    // with "8001".
    if (CodigoPostalRelleno(l.codigo) != cp) continue;
    ++filasDatos_;
    // One row more than the data, for the header: the first match needs 2 rows, the second 3. The
    // row must exist before its cells are filled.
    StringGrid1->setRowCount(qMax(2, filasDatos_ + 1));
    StringGrid1->setCells(0, filasDatos_, l.codigo);
    StringGrid1->setCells(1, filasDatos_, l.municipio);
    StringGrid1->setCells(2, filasDatos_, l.comarca);
    StringGrid1->setRowHeights(filasDatos_, 20);
  }
  IrAFila(StringGrid1, 1);
}

// Works as a prefix test in both directions: "gir" equals "Girona", and an empty text equals
// anything. Accented letters are not folded, so "à" and "À" differ.
bool TFpobl::comparar(const QString& a, const QString& b) {
  const qsizetype n = qMin(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    QChar x = a.at(i), y = b.at(i);
    // Upper-case letters lie 32 below the lower-case ones: "a" is 97 and "A" is 65.
    if (x >= u'a' && x <= u'z') x = QChar(x.unicode() - 32);
    if (y >= u'a' && y <= u'z') y = QChar(y.unicode() - 32);
    if (x != y) return false;
  }
  return true;
}

void TFpobl::Edit1Change() {
  const QString t = Edit1->text();
  // An empty text would match the first row, so the current row is left alone.
  if (t.isEmpty()) return;
  for (int f = 1; f <= filasDatos_; ++f)
    if (comparar(StringGrid1->Cells(1, f), t)) {
      // Scrolls just as far as needed to show the row, so the list does not jump at each letter
      // typed.
      IrAFila(StringGrid1, f, false);
      return;
    }
}

bool TFpobl::TomarFila(int f) {
  municipio = StringGrid1->Cells(1, f);
  comarca = StringGrid1->Cells(2, f);
  cancelado = false;
  // Leaves the search box empty for the next lookup, since the same dialog is used again. The row
  // does not move, because Edit1Change ignores an empty text.
  Edit1->clear();
  return true;
}

void TFpobl::cancelarExecute() { reject(); }

// The cancel button, the Escape key and cancelarExecute all end here, so the mark is set whichever
// way the user cancels.
void TFpobl::reject() {
  cancelado = true;
  QDialog::reject();
}

void TFpobl::closeEvent(QCloseEvent* e) {
  cancelado = true;
  QDialog::closeEvent(e);
}

bool TFpobl::eventFilter(QObject* o, QEvent* e) {
  // The edit accepts like the grid.
  if (o == Edit1 && (EsIntro(e) || e->type() == QEvent::MouseButtonDblClick)) {
    aceptarExecute();
    // Consumes the event, so that the edit and the dialog do not handle the same key or double
    // click again.
    return true;
  }
  return TDialogoBusqueda::eventFilter(o, e);
}

// The code must come padded to five characters, because it is compared with the padded form of
// each entry.
void BuscarCodigoPostal(const QString& codigo, QString& municipio, QString& comarca) {
  const QList<LineaCodigoPostal> lineas = LeerCodigosPostales(LeerListadoCifrado(QStringLiteral("cp.bd")));
  NumCoincidencias = 0;
  const LineaCodigoPostal* primera = nullptr;
  for (const LineaCodigoPostal& l : lineas)
    if (CodigoPostalRelleno(l.codigo) == codigo) {
      ++NumCoincidencias;
      // Points into the local list, which is not changed afterwards, so the pointer stays valid
      // until the function returns.
      if (!primera) primera = &l;
    }
  if (!primera) return;
  if (NumCoincidencias < 2) {
    municipio = primera->municipio;
    comarca = primera->comarca;
    return;
  }
  TFpobl* picker = TFpobl::Instancia();
  picker->cp = codigo;
  picker->CargarMunicipios(lineas);
  // The instance is reused, so a cancel from an earlier lookup must not carry over to this one.
  picker->cancelado = false;
  if (EjecutarModal(picker) != QDialog::Accepted) picker->cancelado = true;
}

ResultadoCodigoPostal ComprobarCodigoPostal(QWidget* padre, const QString& codigo,
                                            QString& municipio, QString& comarca) {
  // Returns before any lookup, so NumCoincidencias still holds the count of the previous one.
  if (codigo.size() != 5) return ResultadoCodigoPostal::NoBuscado;
  // The lookup writes to local texts, so the caller's values survive a cancelled picker.
  QString m, c;
  BuscarCodigoPostal(codigo, m, c);
  // With several matches m and c are still empty, so this case must be handled before the test for
  // no match.
  if (NumCoincidencias >= 2) {
    TFpobl* picker = TFpobl::Instancia();
    if (picker->cancelado) return ResultadoCodigoPostal::Cancelado;
    municipio = picker->municipio;
    comarca = picker->comarca;
    return ResultadoCodigoPostal::Elegido;
  }
  if (m.isEmpty() && c.isEmpty()) {
    MensajeInformacion(padre, QString(), QStringLiteral("No s'ha trobat cap codi amb aquesta numeració"));
    municipio.clear();
    comarca.clear();
    return ResultadoCodigoPostal::NoHallado;
  }
  municipio = m;
  comarca = c;
  return ResultadoCodigoPostal::Hallado;
}

}  // namespace vorda
