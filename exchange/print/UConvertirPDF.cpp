/*
 * Turns the documents of a print into one PDF by running an external converter three times in a
 * row: one PDF per page document, then a merge of those pages, then headers and footers written to
 * the final output. PDF attachments are appended afterwards in this process. Each step reads files
 * left by the step before, so the order is fixed; NombresConversion gives the steps the same file
 * names inside a private folder. A step's result is checked before the next one starts, and a
 * failure reaches the caller as ErrorConversion with a text for the user.
 */
#include "exchange/print/UConvertirPDF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "exchange/print/UUtilXMLComApp.h"
#include "foundation/UCadenas.h"
#include "foundation/UFicheros.h"
#include "foundation/UProgramFolder.h"
#include "foundation/UUtilShell.h"
#include "foundation/components/UDialogos.h"
#include "pdf/ULibPDFQt.h"

namespace vorda {

namespace {

[[noreturn]] void fallar(const QString& mensaje) { throw ErrorConversion(mensaje.toStdString()); }

// Paths here are built by plain concatenation, so a folder must end in exactly the slash this adds
// when it is missing.
QString conBarra(QString carpeta) {
  if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
  return carpeta;
}

// Removes all trailing slashes but keeps a lone "/": "/tmp/x//" gives "/tmp/x", and the root stays
// the root.
QString sinBarra(QString carpeta) {
  while (carpeta.size() > 1 && carpeta.endsWith(QLatin1Char('/'))) carpeta.chop(1);
  return carpeta;
}

// The message the user sees when the output is held by another program.
QString enUso(const QString& salida) {
  return QStringLiteral("Comprovi que l'arxiu\r'") + salida + QStringLiteral("'\rno estiga sent utilitzat.");
}

// What a run left on its standard error, as a reason, or the given text.
QString motivo(const ResultadoEjecucion& r, const QString& defecto) {
  const QString t = QString::fromUtf8(r.errores).trimmed();
  return t.isEmpty() ? defecto : t;
}

// Runs one converter step and waits for it. Cancellation, time-out and an abnormal end throw here,
// with the step name (the first argument) in the last two messages. A non-zero exit code does not
// throw: the caller checks it, because each step has its own error text and may have a better
// reason to show.
ResultadoEjecucion correr(const QString& conversor, const QStringList& argumentos, const QString& carpeta,
                          const OpcionesConversion& o) {
  OpcionesEspera espera;
  // The limit applies to each run on its own, so a whole conversion may take up to three times as
  // long.
  espera.limiteMs = o.limiteMs;
  espera.cancelar = o.cancelar;
  ResultadoEjecucion r = EjecutarYEsperar(conversor, argumentos, carpeta, ModoVentana::Oculta, espera);
  if (r.fin == FinEjecucion::Cancelado) fallar(QStringLiteral("S'ha cancel·lat la generació del PDF."));
  if (r.fin == FinEjecucion::Agotado)
    fallar(QStringLiteral("El convertidor no ha acabat a temps (%1) i s'ha aturat.").arg(argumentos.value(0)));
  if (r.interrumpido)
    fallar(QStringLiteral("El convertidor s'ha aturat de manera inesperada (%1).").arg(argumentos.value(0)));
  return r;
}

}  // namespace

// Nothing is inserted between the two parts, so CarpetaPrograma must return a path ending in a
// slash.
QString RutaConversor() { return CarpetaPrograma() + QStringLiteral("java/conversor"); }
QString CarpetaJava() { return CarpetaPrograma() + QStringLiteral("java/"); }

bool ConversorDisponible() {
  const QFileInfo fi(RutaConversor());
  return fi.isFile() && fi.isExecutable();
}

// Cuts at the first dot after the last separator, not at the last dot: "/out/Plano.v2.pdf" gives
// "Plano". With no separator lastIndexOf returns -1, so mid(0) takes the whole text. Backslash and
// colon also count as separators, which covers Windows paths.
QString NombreBaseConversion(const QString& salida) {
  static const QRegularExpression separador(QStringLiteral("[/\\\\:]"));
  QString nombre = salida.mid(salida.lastIndexOf(separador) + 1);
  const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
  return punto < 0 ? nombre : nombre.left(punto);
}

// Pads to two digits only below 10: 3 gives "03", 12 gives "12", 100 gives "100".
QString NumeroDocumentoConversion(int indice) {
  return indice < 10 ? QStringLiteral("0") + QString::number(indice) : QString::number(indice);
}

NombresConversion::NombresConversion(QString c, const QString& salida)
    : carpeta(conBarra(std::move(c))), base(NombreBaseConversion(salida)) {}

// The document and its page differ only in extension. For the output "Plano.pdf" and index 3 they
// are "Planotemp03.xml" and "Planotemp03.pdf"; convertirPDF looks for the converter's result under
// the second name, so both must change together.
QString NombresConversion::documento(int i) const {
  return carpeta + base + QStringLiteral("temp") + NumeroDocumentoConversion(i) + QStringLiteral(".xml");
}
QString NombresConversion::pagina(int i) const {
  return carpeta + base + QStringLiteral("temp") + NumeroDocumentoConversion(i) + QStringLiteral(".pdf");
}
QString NombresConversion::mensaje() const { return carpeta + base + QStringLiteral("comunicacion.xml"); }
QString NombresConversion::unido() const { return carpeta + base + QStringLiteral("tempTotal.pdf"); }

// Copies a text file with the marker replaced and every line ended in CR LF. An empty marker
// replaces nothing and only the line ends are rewritten. The origin is left untouched, so a
// template can be used again.
void ReemplazarEnFichero(const QString& origen, const QString& destino, const QString& marcador,
                         const QString& valor) {
  const QByteArray original = LeerFichero(origen);
  QByteArray texto = original;
  texto.replace("\r\n", "\n").replace('\r', '\n');
  // One final line end is dropped because the loop below adds one to each piece. Without this,
  // "a\n" would split into "a" and an empty piece and gain a blank line.
  if (texto.endsWith('\n')) texto.chop(1);
  if (!marcador.isEmpty()) texto.replace(marcador.toUtf8(), valor.toUtf8());
  QByteArray salida;
  if (!original.isEmpty())
    for (const QByteArray& linea : texto.split('\n')) salida += linea + "\r\n";
  EscribirArchivoAtomico(destino, salida);
}

// The work folder must already hold the three header and footer templates; the subfolder for
// temporary files and the output folder are created when missing. An empty code makes a draft.
void TXMLGELTOS::convertirPDF(const QString& conversor, const QString& carpetaTrabajo, const QString& salida,
                              bool adjuntarAnexos, const QString& codigo, const OpcionesConversion& opciones) const {
  try {
    const QString W = conBarra(carpetaTrabajo);
    const QString temporales = W + QStringLiteral("temporals/");
    if (!QDir().mkpath(temporales)) fallar(QStringLiteral("No s'ha pogut crear la carpeta de treball '%1'.").arg(temporales));
    const QFileInfo fiSalida(salida);
    if (!QDir().mkpath(fiSalida.absolutePath()))
      fallar(QStringLiteral("No s'ha pogut crear la carpeta '%1'.").arg(fiSalida.absolutePath()));
    // An old print of the same name never passes for this one.
    if ((fiSalida.exists() || fiSalida.isSymLink()) && !QFile::remove(salida)) fallar(enUso(salida));
    // Step 3 takes the mere presence of this report as a failure, so one left by an earlier run
    // would make a good print fail.
    QFile::remove(salida + QStringLiteral(".txt"));

    // The random suffix keeps simultaneous prints of the same name apart. The folder and its
    // intermediate files are deleted when this object goes out of scope, also when a step throws.
    QTemporaryDir privada(temporales + NombreBaseConversion(salida) + QStringLiteral("-XXXXXX"));
    if (!privada.isValid())
      fallar(QStringLiteral("No s'ha pogut crear la carpeta de treball a '%1': %2").arg(temporales, privada.errorString()));
    // Marked in use: the list's clean-up removes only the work folders of killed prints.
    const TMarcaEnUso marca(privada.path());
    const NombresConversion n(privada.path(), salida);

    // 1. The page documents and the message that lists them.
    auto mensaje = comapp::CrearComApp();
    if (!mensaje) fallar(QStringLiteral("No s'ha pogut crear el missatge del convertidor."));
    auto lista = mensaje->Get_workPaths().Get_inFiles();
    for (int i = 0; i < numDocumentos(); ++i) {
      EscribirArchivoAtomico(n.documento(i), QByteArray(kDeclaracionGeltos) + "\r\n" + xmlDocumento(i));
      lista.Add(n.documento(i));
    }
    if (!comapp::GuardarComApp(*mensaje, n.mensaje(), false, false))
      fallar(QStringLiteral("No s'ha pogut escriure el missatge del convertidor '%1'.").arg(n.mensaje()));

    const QString fuentes = DirectorioFuentes();
    ResultadoEjecucion r = correr(conversor, {QStringLiteral("pdfConv"), n.mensaje(), fuentes}, W, opciones);
    // The reply is read from the same path as the request. It is examined before the exit code so
    // that the converter's own description is preferred to its standard error.
    auto respuesta = comapp::CargarComApp(n.mensaje(), false, false);
    if (!respuesta) fallar(motivo(r, QStringLiteral("El convertidor no ha deixat cap resposta llegible.")));
    const auto resp = respuesta->Get_response();
    const QString estado = resp.Get_state();
    const QString codError = resp.Get_error().Get_code();
    const QString descripcion = resp.Get_error().Get_description();
    // State "1" with error code "0" is a notice: the text is shown and the conversion goes on.
    // State "0" continues silently. Any other combination, such as "1" with another error code,
    // ends the conversion.
    if (estado == QLatin1String("1") && codError == QLatin1String("0")) {
      if (opciones.aviso) opciones.aviso(descripcion);
      else MensajeInformacion(nullptr, QString(), descripcion);
    } else if (estado != QLatin1String("0")) {
      fallar(descripcion.isEmpty() ? motivo(r, QStringLiteral("El convertidor no ha pogut generar les pàgines del PDF."))
                                   : descripcion);
    }
    if (r.codigoSalida != 0) fallar(motivo(r, QStringLiteral("El convertidor no ha pogut generar les pàgines del PDF.")));
    // Collected in index order, which is the order in which the pages are handed to the merge.
    QStringList paginas;
    for (int i = 0; i < numDocumentos(); ++i) {
      if (!QFileInfo(n.pagina(i)).isFile())
        fallar(QStringLiteral("El convertidor no ha generat la pàgina %1 del PDF.").arg(i + 1));
      paginas << n.pagina(i);
    }

    // 2. One document of all pages.
    r = correr(conversor, QStringList{QStringLiteral("PdfMerge"), sinBarra(n.carpeta), n.unido()} + paginas, W, opciones);
    if (r.codigoSalida != 0 || !QFileInfo(n.unido()).isFile())
      fallar(motivo(r, QStringLiteral("No s'han pogut unir les pàgines del PDF.")));

    // 3. Headers and footers, with the code (none for a draft).
    const QString valor = EscaparXML(codigo);
    const char* const kPlantillas[][2] = {{"xml_p_ini_codigo.xtf", "ini_t.xtf"},
                                          {"xml_p_par_codigo.xtf", "par_t.xtf"},
                                          {"xml_p_imp_codigo.xtf", "imp_t.xtf"}};
    QStringList hechas;
    // The filled copies go to the private folder, leaving the shared templates intact for other
    // prints. Their order here is the order in which they are passed below.
    for (const auto& p : kPlantillas) {
      hechas << n.carpeta + QString::fromLatin1(p[1]);
      ReemplazarEnFichero(W + QString::fromLatin1(p[0]), hechas.last(), QStringLiteral("#codigoKESTA#"), valor);
    }
    // The draft template is named only when there is no code. Otherwise an empty argument takes
    // its place, so that the positions of the following arguments do not move.
    const QString borrador = codigo.isEmpty() ? QStringLiteral("xml_borrador.xtf") : QString();
    r = correr(conversor,
               {QStringLiteral("PostProcesoCabsPies"), borrador, QString(), QString(), QString(), hechas[0], hechas[1],
                hechas[2], QStringLiteral("2.5"), QStringLiteral("1"), QStringLiteral("0"), n.unido(), salida, fuentes},
               W, opciones);
    const QString informe = salida + QStringLiteral(".txt");
    if (QFileInfo::exists(informe)) {
      // The report is read and then deleted before throwing, so it does not stay beside the
      // output. Its Spanish text about denied access is the sign that another program holds the
      // output, and gets the message that tells the user so.
      const QString texto = QString::fromUtf8(LeerFichero(informe));
      QFile::remove(informe);
      if (texto.contains(QLatin1String("El proceso no tiene acceso"))) fallar(enUso(salida));
      fallar(texto.trimmed().isEmpty() ? QStringLiteral("No s'han pogut afegir les capçaleres al PDF.") : texto.trimmed());
    }
    if (r.codigoSalida != 0) fallar(motivo(r, QStringLiteral("No s'han pogut afegir les capçaleres al PDF.")));
    if (!QFileInfo(salida).isFile()) fallar(QStringLiteral("El convertidor no ha generat el fitxer '%1'.").arg(salida));

    // 4. The PDF attachments, each in its own pass, after the pages.
    if (adjuntarAnexos) {
      for (int i = 0; i < numAnexos(); ++i) {
        // Attachments are picked by name, with the extension in all lower or all upper case;
        // others, and those without data, are skipped.
        const QString& nombre = anexo(i)->nombre();
        if (!nombre.contains(QLatin1String(".pdf")) && !nombre.contains(QLatin1String(".PDF"))) continue;
        const std::optional<QByteArray> datos = streamAnexo(i);
        if (!datos) continue;
        auto adjunto = pdf::abrirPDF(*datos);
        // The output is opened again on each pass, so every attachment is added to what the
        // previous pass saved.
        auto documento = pdf::abrirPDF(salida);
        documento->adjuntarPDF(*adjunto, 1, false);
        pdf::guardarPDF(*documento, salida);
      }
    }
  } catch (const ErrorConversion&) {
    // Caught first so that it passes unchanged; the handler below converts other standard
    // exceptions, such as those from file or PDF calls, keeping their text.
    throw;
  } catch (const std::exception& e) {
    throw ErrorConversion(e.what());
  }
}

}  // namespace vorda
