// Fills an application form with data in every field and grid, and its participant
// frame for a company; reads every bound control back. Shared by the tests, the page
// pictures and the benchmark.
#pragma once

#include <QFile>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include "form/UCatalogoZEK.h"
#include "form/UResumenes.h"
#include "form/UZEK.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "shell/document/UFControles.h"

namespace vorda::test {

using Instantanea = QMap<QString, QString>;

inline QString TextoDe(const QString& nombre, int semilla, int maximo) {
  QString t = QStringLiteral("%1 %2").arg(nombre).arg(semilla);
  if (maximo > 0 && t.size() > maximo) t = t.right(maximo);
  return t;
}

// The budget fields: the grid totals the summaries read and every field they write
// (form and frame) hold amounts, as in the program.
inline const QSet<QString>& CamposImporte() {
  static const QSet<QString> campos = [] {
    QSet<QString> r;
    const resumenes::Entrada vacia;
    auto anyadir = [&](const resumenes::Salida& s) {
      for (const auto& c : s.campos) r.insert(c.first);
    };
    anyadir(resumenes::CalcularResumenSolicitante(vacia));
    anyadir(resumenes::CalcularResumenParticipante(vacia, nullptr));
    anyadir(resumenes::CalcularFinanciacionParticipantes(vacia, TXMLAnexosType()));
    const resumenes::ResumenActividades a = resumenes::CalcularResumenActividades(vacia, nullptr, TXMLAnexosType());
    anyadir(a.formulario);
    anyadir(a.marco);
    for (const char* n : {"Imp2", "Imp3", "Imp4", "Imp5", "Imp6", "Imp7", "Imp8", "Imp_gesper", "solinvpre"})
      r.insert(QString::fromLatin1(n));
    return r;
  }();
  return campos;
}

inline void RellenarCampos(const zek::Catalogo& cat, TPropietarioComponentes& duenyo, int semilla,
                           const QStringList& excepto = {}) {
  int i = 0;
  for (const zek::Elemento& e : cat.Campos()) {
    ++i;
    if (excepto.contains(e.nombre)) continue;
    // The code labels show the registration code of a presented file only.
    if (e.nombre.startsWith(QLatin1String("codKESTA_S_"))) continue;
    QObject* o = duenyo.Componentes().Buscar(e.nombre);
    // The grid totals are zero, as the grids hold no typed breakdown rows.
    if (auto* ed = qobject_cast<TPBEditEx*>(o); ed && e.nombre.startsWith(QLatin1String("Imp")) &&
                                                 CamposImporte().contains(e.nombre))
      ed->setText(QStringLiteral("0,00"));
    else if (ed && CamposImporte().contains(e.nombre))
      ed->setText(QStringLiteral("%1,%2").arg(i).arg(semilla % 100, 2, 10, QChar(u'0')));
    else if (ed)
      ed->setText(TextoDe(e.nombre, semilla, e.maximo));
    else if (auto* m = qobject_cast<TMemoEx*>(o))
      m->setPlainText(QStringLiteral("Primera línia de %1 (%2)\nSegona línia").arg(e.nombre).arg(semilla));
    else if (auto* k = qobject_cast<TComboBoxExt*>(o))
      k->setCurrentIndex((semilla + i) % k->count());
    else if (auto* c = qobject_cast<TCheckBoxEx*>(o)) {
      // One box of a group ticked, as its rules keep it.
      const auto miembros = c->Grupo() ? c->Grupo()->Miembros() : QList<TCheckBoxEx*>{c};
      const int n = int(miembros.size());
      c->setChecked(n <= 1 ? (semilla + i) % 2 == 0 : miembros.indexOf(c) == (semilla + n) % n);
    }
  }
}

inline void RellenarRejillas(TPropietarioComponentes& duenyo, int semilla, int filas) {
  for (QObject* o : duenyo.Componentes().Lista()) {
    auto* g = qobject_cast<TStringAlignGrid*>(o);
    if (!g || g->objectName() == QLatin1String("empresaspp")) continue;
    TDatosRejilla* d = g->Datos();
    d->setRowCount(filas + 1);
    for (int r = 1; r <= filas; ++r) {
      QStringList celdas;
      for (int c = 0; c < d->ColCount(); ++c)
        celdas << (c == 0 ? QStringLiteral("%1 fila %2 (%3)").arg(g->objectName()).arg(r).arg(semilla)
                          : QStringLiteral("%1,%2").arg(r * 10 + c).arg(semilla % 100, 2, 10, QChar(u'0')));
      celdas << QStringLiteral("K%1").arg(r);
      d->setFila(r, celdas);
    }
  }
}

// Every bound control and grid of the owner, by name (grids as their rows joined).
inline Instantanea Leer(TPropietarioComponentes& duenyo, const QStringList& excepto = {}) {
  Instantanea r;
  for (QObject* o : duenyo.Componentes().Lista()) {
    if (excepto.contains(o->objectName())) continue;
    QString v;
    if (ValorDeControl(o, &v)) {
      r.insert(o->objectName(), v);
    } else if (auto* g = qobject_cast<TStringAlignGrid*>(o)) {
      if (g->objectName() == QLatin1String("empresaspp")) continue;
      QStringList filas;
      for (const QStringList& f : FilasDeRejilla(g)) filas << f.join(u'|');
      r.insert(QStringLiteral("#") + g->objectName(), filas.join(u'\n'));
    }
  }
  return r;
}

// The form with everything filled and the frame made to follow the form's project.
inline void RellenarFormulario(TFZEK& f, int filas) {
  // The date of signature is set below: its month checks the day.
  RellenarCampos(zek::CatalogoFormulario(), f, 1, {QStringLiteral("soldiaf"), QStringLiteral("solmesf")});
  // The declaration pages shown, and the dates the frame copies.
  for (const char* n : {"sol2", "sol4", "sol4_2"}) f.Casilla(QString::fromLatin1(n))->setChecked(true);
  for (const char* n : {"sol1", "sol3", "sol3_2"}) f.Casilla(QString::fromLatin1(n))->setChecked(false);
  f.Edit(QStringLiteral("dginiral"))->setText(QStringLiteral("01/02/2019"));
  f.Edit(QStringLiteral("dgfinral"))->setText(QStringLiteral("31/12/2020"));
  // A real date of signature, and the boxes the memos depend on ticked before them.
  f.Edit(QStringLiteral("solmesf"))->setText(QStringLiteral("Gener "));
  f.Edit(QStringLiteral("soldiaf"))->setText(QStringLiteral("15"));
  for (const char* n : {"sol41", "mesura10"}) f.Casilla(QString::fromLatin1(n))->setChecked(true);
  for (const char* n : {"observacions1", "altres_mesures"})
    qobject_cast<TMemoEx*>(f.Componente(QString::fromLatin1(n)))
        ->setPlainText(QStringLiteral("Primera línia de %1\nSegona línia").arg(QString::fromLatin1(n)));
  RellenarRejillas(f, 1, filas);
  // The summaries follow the grids, as every grid action makes them.
  f.CalcularResumenSolicitante();
  f.CalcularFinanciacionParticipantes();
  f.CalcularResumenActividades();
}

inline void RellenarEmpresa(TFZEK& f, int semilla, int filas) {
  TFrame_empresas* m = f.Frame();
  RellenarCampos(zek::CatalogoMarco(), *m, semilla,
                 {QStringLiteral("fitxempnum"), QStringLiteral("validada"), QStringLiteral("validat"),
                  QStringLiteral("fmesf")});
  // A real date of signature: the month's rule checks the day against it.
  m->Edit(QStringLiteral("fdiaf"))->setText(QString::number(1 + semilla % 28));
  m->Edit(QStringLiteral("fmesf"))->setText(QStringLiteral("Gener "));
  m->Edit(QStringLiteral("fitxempproj"))->setText(f.Edit(QStringLiteral("solproject"))->text());
  m->Edit(QStringLiteral("fitxempdginiral"))->setText(f.Edit(QStringLiteral("dginiral"))->text());
  m->Edit(QStringLiteral("fitxempdgfinral"))->setText(f.Edit(QStringLiteral("dgfinral"))->text());
  m->Casilla(QStringLiteral("fsol2"))->setChecked(true);
  m->Casilla(QStringLiteral("fsol1"))->setChecked(false);
  RellenarRejillas(*m, semilla, filas);
  // As after every change of a breakdown grid of the frame.
  f.CalcularResumenParticipante();
  f.CalcularResumenActividades();
}

// Selects a row of the companies list as a click would.
inline void SeleccionarEmpresa(TFZEK& f, int fila) {
  TStringAlignGrid* l = f.Rejilla(QStringLiteral("empresaspp"));
  if (l->Row() == fila)
    f.empresasppClick();
  else
    l->setRow(fila);  // the list's selection runs the click
}

// Adds a company through the "<nova empresa>" row and "Desa empresa".
inline void AgregarEmpresa(TFZEK& f, int semilla, int filas) {
  TStringAlignGrid* l = f.Rejilla(QStringLiteral("empresaspp"));
  SeleccionarEmpresa(f, l->RowCount() - 1);
  RellenarEmpresa(f, semilla, filas);
  f.GuardarExecute(true);
}

// An application that validates without a row: every field and grid filled, the
// amounts, dates, boxes, staff and activity rows agreeing, the memory file in `carpeta`.
// The budget figures of such an application, typed over what the summaries reckon from
// the filler's grids (a print recomputes them).
inline void ImportesValidos(TFZEK& f) {
  auto poner = [&](const char* n, const char* v) { f.Edit(QString::fromLatin1(n))->setText(QString::fromUtf8(v)); };
  poner("solinvpre", "200.000,00");
  poner("solimport", "100.000,00");
  poner("totcostsub", "200.000,00");
  poner("a1", "150.000,00");
  poner("a2", "0,00");
  for (const char* n : {"total_dv", "total_da", "total_ind"}) poner(n, "0,00");
}

inline void RellenarValida(TFZEK& f, const QString& carpeta) {
  RellenarFormulario(f, 1);
  ImportesValidos(f);
  auto poner = [&](const char* n, const char* v) { f.Edit(QString::fromLatin1(n))->setText(QString::fromUtf8(v)); };
  poner("dadgnemp", "0");
  poner("ruta", "memoria.pdf");
  QFile memoria(carpeta + QStringLiteral("/memoria.pdf"));
  if (memoria.open(QIODevice::WriteOnly)) memoria.write("x");
  for (const char* n : {"prop1", "sol4", "sol4_2"}) f.Casilla(QString::fromLatin1(n))->setChecked(false);
  for (const char* n : {"prop2", "sol3", "sol3_2", "sol9", "lopd", "tresofertes_si"})
    f.Casilla(QString::fromLatin1(n))->setChecked(true);
  auto grid = [&](const char* n) { return f.Rejilla(QString::fromLatin1(n)); };
  grid("GridCapital")->setCells(3, 1, QStringLiteral("100,00"));
  // Dates of the activities inside the project; the staff's breakdowns and roles agree.
  grid("act")->setCells(2, 1, QStringLiteral("01/02/2019"));
  grid("act")->setCells(3, 1, QStringLiteral("31/12/2020"));
  const QString persona = grid("per")->Cells(0, 1);
  const QString actividad = grid("act")->Cells(0, 1);
  for (const char* g : {"dpc", "dpcp"}) {
    grid(g)->setCells(0, 1, persona);
    grid(g)->setCells(3, 1, actividad);
  }
  for (const char* g : {"rolActivitat", "rolActivitatGes"}) {
    grid(g)->setCells(0, 1, actividad);
    grid(g)->setCells(1, 1, persona);
  }
  // Numbers where the print reckons the staff's dedication.
  grid("per")->setCells(3, 1, QStringLiteral("1000"));
  for (const char* g : {"dpc", "dpcp"}) grid(g)->setCells(4, 1, QStringLiteral("100"));
  poner("projdurada", "2");
  // Each activity has its expense (what the activity summary finds).
  f.ActividadesConGasto = QList<bool>(qMax(1, grid("act")->RowCount() - 1), true);
}

}  // namespace vorda::test
