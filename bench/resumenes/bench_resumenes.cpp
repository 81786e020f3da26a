// Every budget summary of an application with 500 rows in each grid (activities, the
// applicant's breakdowns, the frame's) and 20 companies, each with a few hundred stored
// fields and N rows in each of its breakdown tables. Prints the best of the runs in ms:
//   bench_resumenes [runs] [rows of each company table, 500 by default]  ->  "logic <ms>"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "form/UResumenes.h"
#include "shell/document/FicheroDatos.h"

using namespace vorda;
using namespace vorda::resumenes;

namespace {
// Also the number of activities, so each activity number made by Filas has its row in the act
// grid.
constexpr int kFilas = 500;
constexpr int kEmpresas = 20;

// Rows of a breakdown grid: type R/D/other, activity 1..kFilas, an amount with cents.
QVector<QStringList> Filas(int columnas, int tipo, int actividad, int importe, int semilla, int n = kFilas) {
  // A row has columnas cells plus one at the end for its own row number; cells not set below stay
  // empty.
  QVector<QStringList> r;
  for (int f = 1; f <= n; ++f) {
    QStringList c(columnas + 1);
    c[0] = QStringLiteral("Concepte %1").arg(f);
    // The type cycles with the row: 1 is D, 2 is X, 3 is R, 4 is D again.
    c[tipo] = f % 3 == 0 ? QStringLiteral("R") : f % 3 == 1 ? QStringLiteral("D") : QStringLiteral("X");
    // 7 and 500 share no factor, so 500 consecutive rows touch each activity once. Row 1 with seed
    // 1 gets activity 9 and, in the next line, the amount 14,01.
    c[actividad] = QString::number((f * 7 + semilla) % kFilas + 1);
    c[importe] = QStringLiteral("%1,%2").arg(f * 13 + semilla).arg(f % 100, 2, 10, QChar(u'0'));
    c[columnas] = QString::number(f);
    r << c;
  }
  return r;
}

// Shape of one grid. tipo, actividad and importe are zero-based cell positions that Filas writes
// to; they must stay below columnas, whose own index is taken by the row number.
struct Rejilla {
  const char* nombre;
  int columnas, tipo, actividad, importe;
};
constexpr Rejilla kSolicitante[] = {{"dpc", 7, 2, 3, 6}, {"dcd2", 6, 2, 3, 5}, {"dmi", 6, 2, 3, 5},
                                    {"dad", 4, 1, 2, 3}, {"ddg", 4, 1, 2, 3},  {"dpcp", 7, 2, 3, 6}};
constexpr Rejilla kEmpresa[] = {{"dpc2", 7, 2, 3, 6}, {"dcd3", 6, 2, 3, 5}, {"dmi2", 6, 2, 3, 5},
                                {"dad2", 4, 1, 2, 3}, {"dad3", 4, 1, 2, 3}};
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int veces = argc > 1 ? atoi(argv[1]) : 5;
  const int filasEmpresa = argc > 2 ? atoi(argv[2]) : 500;
  // form holds the applicant's data and marco the frame's; the companies' data go into the
  // document and are read through anexos.
  Entrada form, marco;
  QVector<QStringList> act;
  // Eight cells for seven columns, as in the other grids; only the number and the name are filled.
  for (int a = 1; a <= kFilas; ++a)
    act << QStringList{QString::number(a), QStringLiteral("Activitat %1").arg(a), {}, {}, {}, {}, {}, {}};
  form.rejillas.insert(QStringLiteral("act"), Tabla{7, act});
  for (const Rejilla& g : kSolicitante)
    form.rejillas.insert(QString::fromLatin1(g.nombre), Tabla{g.columnas, Filas(g.columnas, g.tipo, g.actividad, g.importe, 1)});
  for (const Rejilla& g : kEmpresa)
    marco.rejillas.insert(QString::fromLatin1(g.nombre), Tabla{g.columnas, Filas(g.columnas, g.tipo, g.actividad, g.importe, 2)});
  form.campos.insert(QStringLiteral("Imp8"), QStringLiteral("1.500,00"));
  form.campos.insert(QStringLiteral("solemp"), QStringLiteral("EMPRESA SOL·LICITANT"));
  marco.campos.insert(QStringLiteral("Imp8"), QStringLiteral("700,00"));
  TDocumentoSolicitud doc;
  TXMLAnexosType anexos = doc.Solicitud().Datos().Anexos();
  for (int e = 1; e <= kEmpresas; ++e) {
    TXMLAnexoType a = anexos.Add();
    a.SetId(QString::number(e));
    TXMLCamposType campos = a.Datos_anexo().Campos();
    // A company stores every control of the frame: a few hundred campos.
    for (int k = 0; k < 300; ++k) AgregarCampo(campos, QStringLiteral("camp%1").arg(k), QStringLiteral("valor"));
    // Added after the filler fields. Only the first name starts with f and gets a text; the others
    // get an amount, 1.234,05 for company 5.
    for (const char* n : {"fitxempnom", "perstotal", "coltotal", "adqtotal", "alttotal", "gestotal",
                          "indtotal", "audtotal", "ea5", "Imp7", "Imp8"})
      AgregarCampo(campos, QString::fromLatin1(n), n[0] == 'f' ? QStringLiteral("EMPRESA %1").arg(e)
                                                               : QStringLiteral("1.234,%1").arg(e, 2, 10, QChar(u'0')));
    // The company number is the seed, so amounts and activities differ from one company to the
    // next. The activity stays within 1 to 500 however many rows are asked for.
    for (const Rejilla& g : kEmpresa)
      GuardarRejilla(a.Datos_anexo().Tablas(), QString::fromLatin1(g.nombre),
                     Filas(g.columnas, g.tipo, g.actividad, g.importe, e, filasEmpresa), g.columnas);
  }

  double mejor = 1e18;
  QString control;
  for (int i = 0; i < veces; ++i) {
    QElapsedTimer t;
    t.start();
    // The order matters: the applicant's totals feed f2, which the three later calculations read,
    // and the participant's grid feeds the last one.
    const Salida sol = CalcularResumenSolicitante(form);
    // A copy, so that each run starts from the same form; its cost is part of the time measured.
    Entrada f2 = form;
    for (const auto& c : sol.campos) f2.campos.insert(c.first, c.second);
    const Salida par = CalcularResumenParticipante(marco, f2.Rejilla(QStringLiteral("act")));
    const Salida fin = CalcularFinanciacionParticipantes(f2, anexos);
    const Tabla gridPar{8, *par.Rejilla(QStringLiteral("gridResActPar"))};
    const ResumenActividades r = CalcularResumenActividades(f2, &gridPar, anexos);
    mejor = qMin(mejor, t.nsecsElapsed() / 1e6);
    // Read after the clock. It goes to stderr, which leaves the timing alone on stdout and lets
    // two runs be compared for equal totals.
    control = r.formulario.Campo(QStringLiteral("totaltot")) + QLatin1Char(' ') + fin.Campo(QStringLiteral("fintotal"));
  }
  std::printf("logic %.2f\n", mejor);
  std::fprintf(stderr, "totaltot fintotal: %s\n", qPrintable(control));
  return 0;
}
