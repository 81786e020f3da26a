/*
 * Runs one of three conversions chosen by the first argument: page files to PDFs, several PDFs to
 * one, or headers and footers stamped on a joined PDF. EjecutarConversor strips the name and
 * passes the rest on; the conversions hand their results to one another as files, so the caller
 * must run them in that order. Inside, problems travel as exceptions, and each conversion turns
 * them into an exit code and a line on stderr. pdfConv also answers in the message file it was
 * given, and PostProcesoCabsPies leaves a text report beside its output.
 */
#include "converter/UConversor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <optional>
#include <vector>

#include "converter/UErrorConversor.h"
#include "converter/UPaginaHTML.h"
#include "converter/UPlantillaXTF.h"
#include "exchange/print/UUtilXMLComApp.h"
#include "foundation/UFicheros.h"
#include "foundation/UParalelo.h"
#include "pdf/ULibPDFQt.h"

namespace vorda::conversor {

namespace {

void informar(const QString& texto) {
  QTextStream e(stderr);
  e << texto << Qt::endl;
}

// Returns the exit code for bad arguments, so a caller can print the usage and leave in one
// statement.
int uso(const QString& texto) {
  informar(QStringLiteral("Ús: ") + texto);
  return kArgumentos;
}

QString absoluta(const QString& ruta) { return QFileInfo(ruta).absoluteFilePath(); }

// The page file of an input: its ".xml" ending becomes ".pdf".
QString rutaPDF(const QString& entrada) {
  // The ending is matched in any case: P1.XML gives P1.pdf, while p1.htm gives p1.htm.pdf.
  if (entrada.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) return entrada.chopped(4) + QStringLiteral(".pdf");
  return entrada + QStringLiteral(".pdf");
}

// Throws with a text fit for the user when the path is missing, is a folder or cannot be opened.
// An empty file is no error here and gives an empty array.
QByteArray leerEntrada(const QString& ruta) {
  const QFileInfo fi(ruta);
  if (!fi.exists()) throw ErrorConversor(QStringLiteral("No es troba el fitxer d'entrada '%1'.").arg(ruta));
  QFile f(ruta);
  if (fi.isDir() || !f.open(QIODevice::ReadOnly))
    throw ErrorConversor(QStringLiteral("No es pot llegir el fitxer d'entrada '%1': %2")
                             .arg(ruta, fi.isDir() ? QStringLiteral("és una carpeta") : f.errorString()));
  return f.readAll();
}

// Fills the response inside the message and saves it over ruta. Success also writes the error
// block, with code 0 and empty texts. The result is false when the file could not be saved.
bool responder(comapp::TXMLComAppType& m, const QString& ruta, const QString& estado, const QString& codigo,
               const QString& descripcion, const QString& detalle) {
  auto r = m.Get_response();
  r.Set_state(estado);
  auto e = r.Get_error();
  e.Set_code(codigo);
  e.Set_description(descripcion);
  e.Set_detail(detalle);
  return comapp::GuardarComApp(m, ruta, false, false);
}

}  // namespace

// Takes the message path and an optional font folder. kFallo means the reason can be read in the
// message file; kSinInforme means no response could be written there.
int pdfConv(const QStringList& a) {
  if (a.size() < 1 || a.size() > 2 || a[0].isEmpty()) return uso(QStringLiteral("conversor pdfConv <missatge> [<carpeta de fonts>]"));
  const QString ruta = absoluta(a[0]);
  PrepararFuentes(a.size() > 1 ? a[1] : QString());

  auto mensaje = comapp::CargarComApp(ruta, false, false);
  if (!mensaje) {
    // The caller reads the response from this file: a new message carries it.
    const QString motivo = QStringLiteral("El missatge del convertidor '%1' no es pot llegir o no és un missatge comApp vàlid.").arg(ruta);
    informar(motivo);
    auto nuevo = comapp::CrearComApp();
    // Only an existing file is overwritten: a wrong path must not create a message, and then the
    // result is kSinInforme.
    if (QFileInfo(ruta).isFile() && nuevo && responder(*nuevo, ruta, QStringLiteral("1"), QStringLiteral("1"), motivo, {}))
      return kFallo;
    return kSinInforme;
  }

  QString fallo, detalle;
  try {
    auto lista = mensaje->Get_workPaths().Get_inFiles();
    const int n = lista.Count();
    if (n == 0) throw ErrorConversor(QStringLiteral("El missatge del convertidor no indica cap fitxer d'entrada."));
    QStringList entradas;
    // Blank names are kept, so that positions still match the message and the error can give the
    // page number.
    for (int i = 0; i < n; ++i) entradas << lista.Get_inFile(i).trimmed();
    // The pages are laid out and drawn side by side (each its own document, writer and
    // painter); the failure reported is that of the first page in order that failed.
    std::vector<std::optional<QString>> fallos(static_cast<size_t>(n));
    EnParalelo(n, [&](int i) {
      // Each task writes only its own slot of a vector sized beforehand, so no lock is needed. Its
      // exceptions are caught here and kept as text, instead of leaving the parallel loop.
      std::optional<QString>& f = fallos[size_t(i)];
      try {
        if (entradas[i].isEmpty()) throw ErrorConversor(QStringLiteral("El fitxer d'entrada %1 del missatge és buit.").arg(i + 1));
        const QString e = absoluta(entradas[i]);
        RenderizarPDF(LeerPaginaHTML(leerEntrada(e)), rutaPDF(e));
      } catch (const ErrorConversor& e) {
        f = e.mensaje();
      } catch (const std::exception& e) {
        f = QString::fromUtf8(e.what());
      }
      // An exception without text must not pass for success: further down, an empty text means
      // that all went well.
      if (f && f->isEmpty()) f = QStringLiteral("No s'ha pogut generar la pàgina %1 del PDF.").arg(i + 1);
    });
    // If pages 2 and 5 fail, the text and path of page 2 are reported, whichever finished first.
    // PDFs already written for other pages are not removed.
    for (int i = 0; i < n; ++i) {
      if (!fallos[size_t(i)]) continue;
      fallo = *fallos[size_t(i)];
      detalle = entradas[i];
      break;
    }
  } catch (const ErrorConversor& e) {
    fallo = e.mensaje();
  } catch (const std::exception& e) {
    fallo = QString::fromUtf8(e.what());
  }
  const bool ok = fallo.isEmpty();
  if (!ok) informar(fallo);
  // Even a good conversion ends in kSinInforme if its response cannot be saved, since the caller
  // would find no answer in the message.
  if (!responder(*mensaje, ruta, ok ? QStringLiteral("0") : QStringLiteral("1"), ok ? QStringLiteral("0") : QStringLiteral("1"),
                 fallo, detalle)) {
    informar(QStringLiteral("No es pot escriure la resposta al missatge '%1'.").arg(ruta));
    return kSinInforme;
  }
  return ok ? kHecho : kFallo;
}

// Joins the named pages in the order given or, with no names, the PDFs of the folder. Nothing is
// saved until every page has been joined, so a missing or broken page leaves an earlier joined
// file as it was.
int PdfMerge(const QStringList& a) {
  if (a.size() < 2 || a[0].isEmpty() || a[1].isEmpty())
    return uso(QStringLiteral("conversor PdfMerge <carpeta> <fitxer unit> [<fitxer de pàgina> ...]"));
  const QDir carpeta(absoluta(a[0]));
  const QString unido = absoluta(a[1]);
  QStringList paginas;
  if (a.size() > 2) {
    // Relative names are taken from the folder, not from the current directory; absolute ones stay
    // as they are.
    for (int i = 2; i < a.size(); ++i) paginas << carpeta.absoluteFilePath(a[i]);
  } else {
    // Sorted as text, so p10.pdf comes before p2.pdf. The joined file is skipped, as one left in
    // the same folder by an earlier run would become a page of the new one.
    for (const QFileInfo& fi : carpeta.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
      if (fi.absoluteFilePath() != unido) paginas << fi.absoluteFilePath();
  }
  try {
    // Tested before the page list, because a missing folder also lists no pages and would get the
    // less exact message.
    if (!carpeta.exists()) throw ErrorConversor(QStringLiteral("No es troba la carpeta '%1'.").arg(carpeta.path()));
    if (paginas.isEmpty()) throw ErrorConversor(QStringLiteral("No hi ha cap pàgina per unir a '%1'.").arg(carpeta.path()));
    std::unique_ptr<pdf::TLibPDF> total;
    for (const QString& p : paginas) {
      if (!QFileInfo(p).isFile()) throw ErrorConversor(QStringLiteral("No es troba la pàgina '%1'.").arg(p));
      std::unique_ptr<pdf::TLibPDF> una;
      try {
        una = pdf::abrirPDF(p);
      } catch (const std::exception& e) {
        throw ErrorConversor(QStringLiteral("La pàgina '%1' no és un PDF vàlid: %2").arg(p, pdf::mensaje(e)));
      }
      // The first page's document becomes the base that the others are appended to.
      if (!total) total = std::move(una);
      else total->adjuntarPDF(*una, 1, false);
    }
    pdf::guardarPDF(*total, unido);
  } catch (const ErrorConversor& e) {
    informar(e.mensaje());
    return kFallo;
  } catch (const std::exception& e) {
    informar(QString::fromUtf8(e.what()));
    return kFallo;
  }
  return kHecho;
}

// Arguments 0 to 6 are templates, 7 to 9 numbers, 10 the joined PDF, 11 the output and 12 the
// optional font folder.
int PostProcesoCabsPies(const QStringList& a) {
  if (a.size() < 12 || a.size() > 13)
    return uso(QStringLiteral("conversor PostProcesoCabsPies <esborrany> <p2> <p3> <p4> <primera> <parells> <senars> "
                              "<marge lateral cm> <distància cm> <pàgines sense marca> <fitxer unit> <sortida> [<carpeta de fonts>]"));
  const QString salida = a[11].isEmpty() ? QString() : absoluta(a[11]);
  if (salida.isEmpty()) return uso(QStringLiteral("falta el fitxer de sortida"));
  const QString informe = salida + QStringLiteral(".txt");
  // A report from an earlier run would otherwise be taken for the result of this one. For out.pdf
  // the report is out.pdf.txt.
  QFile::remove(informe);
  try {
    PrepararFuentes(a.size() > 12 ? a[12] : QString());
    // A blank name means that this template is not used; a name that is given must be readable.
    auto plantilla = [](const QString& r) -> std::optional<PlantillaXTF> {
      if (r.trimmed().isEmpty()) return std::nullopt;
      return LeerPlantillaXTF(absoluta(r));
    };
    std::optional<PlantillaXTF> t[7];
    for (int i = 0; i < 7; ++i) t[i] = plantilla(a[i]);
    // Accepts a decimal comma or point, so 1,5 and 1.5 are equal; both limits are included. The
    // error quotes the argument as it was typed.
    auto numero = [&](int i, double minimo, double maximo) {
      bool ok = false;
      const double v = QString(a[i]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
      if (!ok || v < minimo || v > maximo) throw ErrorConversor(QStringLiteral("Argument no vàlid: \"%1\".").arg(a[i]));
      return v;
    };
    DisposicionCabsPies d;
    d.margenLateralCm = numero(7, 0, 20);
    d.distanciaCm = numero(8, 0, 20);
    // Decimals are cut off, so 2,9 gives 2; the upper limit keeps the value within an int.
    d.paginasSinMarcar = static_cast<int>(numero(9, 0, 100000));
    const QString unido = absoluta(a[10]);
    if (!QFileInfo(unido).isFile()) throw ErrorConversor(QStringLiteral("No es troba el fitxer '%1'.").arg(unido));
    std::unique_ptr<pdf::TLibPDF> doc;
    try {
      doc = pdf::abrirPDF(unido);
    } catch (const std::exception& e) {
      throw ErrorConversor(QStringLiteral("El fitxer '%1' no és un PDF vàlid: %2").arg(unido, pdf::mensaje(e)));
    }
    // Holds pointers into t, which must stay alive and unchanged until the stamping is done. The
    // first four templates go in this list; those for the first, even and odd pages are passed
    // apart, null when not given.
    QList<const PlantillaXTF*> siempre;
    for (int i = 0; i < 4; ++i)
      if (t[i]) siempre << &*t[i];
    EstamparCabsPies(*doc, siempre, t[4] ? &*t[4] : nullptr, t[5] ? &*t[5] : nullptr, t[6] ? &*t[6] : nullptr, d);
    try {
      pdf::guardarPDF(*doc, salida);
    } catch (const std::exception&) {
      // The wording the print pipeline knows: the output is held by another program.
      throw ErrorConversor(QStringLiteral("El proceso no tiene acceso al archivo '%1'.").arg(salida));
    }
  } catch (const std::exception& e) {
    const QString motivo = QString::fromUtf8(e.what());
    informar(motivo);
    // If the report cannot be written either, the exit code tells the caller not to look for one.
    try {
      EscribirArchivoAtomico(informe, motivo.toUtf8());
    } catch (const std::exception&) {
      return kSinInforme;
    }
    return kFallo;
  }
  return kHecho;
}

// Names are matched exactly, including case. The conversions get the list without the name, so
// their argument indexes start at 0.
int EjecutarConversor(const QStringList& argumentos) {
  if (argumentos.isEmpty())
    return uso(QStringLiteral("conversor pdfConv|PdfMerge|PostProcesoCabsPies <arguments>"));
  const QString run = argumentos.first();
  const QStringList resto = argumentos.mid(1);
  if (run == QLatin1String("pdfConv")) return pdfConv(resto);
  if (run == QLatin1String("PdfMerge")) return PdfMerge(resto);
  if (run == QLatin1String("PostProcesoCabsPies")) return PostProcesoCabsPies(resto);
  return uso(QStringLiteral("conversor pdfConv|PdfMerge|PostProcesoCabsPies <arguments> (\"%1\" no és cap conversió)").arg(run));
}

}  // namespace vorda::conversor
