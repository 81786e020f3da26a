// The print documents of the application form and their PDFs.
#include "form/UZEKImpresos.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStringDecoder>
#include <QUrl>
#include <memory>

#include "exchange/print/UConvertirPDF.h"
#include "exchange/print/UTXMLGELTOS.h"
#include "form/UPlantillasImpreso.h"
#include "form/UZEK.h"
#include "form/UZEKCodigo.h"
#include "form/UZEKEnvio.h"
#include "foundation/UCodepage.h"
#include "foundation/UErrores.h"
#include "foundation/UProgramFolder.h"
#include "foundation/UTCrypto.h"
#include "foundation/UUtilB64.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/kit/UBarraEspera.h"
#include "foundation/components/kit/UCodbarras.h"
#include "shell/UAcrobat.h"
#include "shell/UFJava.h"
#include "shell/UFPrincipal.h"
#include "shell/document/UConstantes.h"
#include "shell/document/UFControles.h"

namespace vorda {

using zek::FilasImpreso;
using zek::ValoresImpreso;

namespace {

// The exchange document of the window (exchange/xml), unless a test put its own.
QByteArray XMLEnvioDelFormulario(TFZEK& f, const QString&) {
  // The code passed by ConstruirImpreso is not used by this default generator; the parameter
  // serves replacements set through InstalarGeneradorXMLEnvio.
  QString error;  // a side copy that could not be written does not stop the print
  return dades::GenerarXMLEnvio(zek::TFuenteDatosZEK(f), &error);
}

GeneradorXMLEnvio& Generador() {
  static GeneradorXMLEnvio g = XMLEnvioDelFormulario;
  return g;
}

// Empty until EstablecerComprobadorVisorPDF sets it; GenerarPDFDe then asks TFAcrobat instead.
ComprobadorVisorPDF& Comprobador() {
  static ComprobadorVisorPDF c;
  return c;
}

QString U(const char* s) { return QString::fromUtf8(s); }

// The templates of one print, as read (the participants take fresh copies of three).
struct Plantillas {
  // ConstruirImpreso keeps two sets: one that it fills for the applicant, and one left as read,
  // from which staff and company pages are copied.
  QString pag1, pag24, pag6, pag61, pag7, pag8, personal, empresa, empresa2, superior10, superior15,
      mateixes, minimis;
};

// The page templates of a print by short name, in the order they are checked and read.
struct PlantillaImpreso {
  const char* nombre;
  // The pointer to member lets one table drive both the reading and the check that the files
  // exist. A new template needs a field above and a row in kPlantillas.
  QString Plantillas::*texto;
};
constexpr PlantillaImpreso kPlantillas[] = {
    {"formulari_pag1", &Plantillas::pag1},
    {"formulari_pag2-4", &Plantillas::pag24},
    {"formulari_pag6", &Plantillas::pag6},
    {"formulari_pag61", &Plantillas::pag61},
    {"formulari_pag7", &Plantillas::pag7},
    {"formulari_pag8", &Plantillas::pag8},
    {"personal", &Plantillas::personal},
    {"formulariempresa_pag11-13", &Plantillas::empresa},
    {"formulariempresa_pag11-13-2", &Plantillas::empresa2},
    {"formulariplantillasuperior_pag10", &Plantillas::superior10},
    {"formulariplantillasuperior_pag15", &Plantillas::superior15},
    {"formularimateixes_pag9-15", &Plantillas::mateixes},
    {"formulariminimis_pag3", &Plantillas::minimis}};

// The first template that cannot be read throws ErrorImpreso, so no print is built from an
// incomplete set.
Plantillas LeerPlantillas() {
  Plantillas p;
  for (const PlantillaImpreso& k : kPlantillas) p.*k.texto = LeerPlantillaImpreso(U(k.nombre));
  return p;
}

// A page as the container takes it: Windows-1252 bytes without the XML declaration (the
// pipeline writes its own).
QByteArray BytesPagina(const QString& pagina) {
  // A page starting `<?xml version="1.0"?>` followed by a line break and `<html>` is passed on
  // from `<html>`; a page without a declaration is encoded untouched.
  QString t = pagina;
  if (t.startsWith(QLatin1String("<?xml"))) {
    const qsizetype e = t.indexOf(QLatin1String("?>"));
    if (e > 0) t = t.mid(e + 2).trimmed();
  }
  return win1252::encode(t);
}

// The grid's rows without their key.
FilasImpreso FilasRejilla(const TStringAlignGrid* g) {
  // The key is the last cell of each row, so a row must not be empty when it gets here.
  FilasImpreso r = FilasDeRejilla(g);
  for (QStringList& f : r) f.removeLast();
  return r;
}

// A stored table as printed: its spare last row and its last column (the key) left out.
FilasImpreso FilasTabla(const TXMLTablaType& t) {
  FilasImpreso r;
  if (t.EsNulo()) return r;
  const TXMLFilasType filas = t.Filas();
  // Stopping one short drops the spare row: three stored rows print two, and a table with one row
  // or none prints nothing.
  for (int i = 0; i + 1 < filas.Count(); ++i) {
    QStringList c = filas.Fila(i).Columnas();
    if (!c.isEmpty()) c.removeLast();
    r << c;
  }
  return r;
}

// Exact match on the id; the first one wins. The null table returned otherwise is accepted by
// FilasTabla, which gives no rows for it.
TXMLTablaType BuscarTabla(const TXMLDatos_anexoType& datos, const QString& id) {
  for (const TXMLTablaType& t : datos.Tablas().Items())
    if (t.Id() == id) return t;
  return TXMLTablaType();
}

QStringList Columna(const FilasImpreso& filas, int c) {
  QStringList r;
  for (const QStringList& f : filas) r << (c < f.size() ? f[c] : QString());
  return r;
}

// Rows (activity, person, value) out of a grid's columns.
FilasImpreso Terna(const FilasImpreso& filas, int actividad, int persona, int valor) {
  // Brings grids with different layouts to the order CalcularDedicacion is given. With columns 3,
  // 0, 4 the row (p, x, y, a, h) becomes (a, p, h); a cell beyond the end of a short row is empty.
  FilasImpreso r;
  for (const QStringList& f : filas) {
    auto c = [&](int i) { return i < f.size() ? f[i] : QString(); };
    r.append({c(actividad), c(persona), c(valor)});
  }
  return r;
}

// What the form's controls print, by kind.
struct ValoresFormulario {
  // Both spellings are kept because the pages differ: some are filled by exact name and others
  // through the lower-cased map.
  ValoresImpreso edits;     // exact names
  ValoresImpreso editsMin;  // lower-cased names
  ValoresImpreso casillas, combos;
  QList<QPair<QString, QStringList>> memos;        // name, lines
  QList<QPair<QString, FilasImpreso>> rejillas;    // name, rows (component order)
};

// A later map overrides an earlier one when both hold the same name.
ValoresImpreso Unir(std::initializer_list<const ValoresImpreso*> partes) {
  ValoresImpreso r;
  for (const ValoresImpreso* p : partes)
    for (auto it = p->cbegin(); it != p->cend(); ++it) r.insert(it.key(), it.value());
  return r;
}

void Memos(const ValoresFormulario& v, QString& texto) {
  for (const auto& [n, lineas] : v.memos) zek::RellenarParrafosLineas(lineas, n, texto);
}

// Grids whose rows go to `pag8`. A grid in neither this set nor the next goes to `pag24`, so a new
// grid meant for another page must be listed in one of them.
const QSet<QString> kRejillasPag8 = {U("dpc"), U("dcd2"), U("dad"), U("ddg"), U("dmi"), U("ddv1"), U("daud"),
                                     U("dpcp")};
// Grids kept out of `pag24`; the separate tests in ConstruirImpreso place them on their own pages.
const QSet<QString> kRejillasAparte = {U("mem2_6"), U("dsp"), U("mem2_8"), U("mem2_5"), U("mem2_7")};

// Compared with the whole trimmed text of "dadestipus", so these must stay identical to the
// entries the form offers.
const QString kAgrupacion1 = U("Agrupació amb personalitat jurídica pròpia (Constituïda)");
const QString kAgrupacion2 = U("Agrupació amb personalitat jurídica pròpia (en fase constitució)");

// The style is taken out once, passed along for each marker, and put back after the last one. A
// template without a style is left as it is.
void Grisear(QString& plantilla, const QStringList& marcadores) {
  QString estilo = zek::ObtenerEstilo(plantilla);
  if (estilo.isEmpty()) return;
  for (const QString& m : marcadores) zek::ColorearCeldasVacias(estilo, plantilla, m);
  zek::ReemplazarEstilo(plantilla, estilo, plantilla);
}

// One person's staff block: the block of the `personal` template filled.
struct Persona {
  // A row of the staff grid without its key; BloquePersona reads a missing cell as empty.
  QStringList celdas;  // name, post, new hire, annual hours, CV
  // `propio` fills gridImp2 with tot1 and tot2, `gestion` fills gridImp3 with tot3 and tot4.
  zek::DedicacionPersona propio, gestion;
};

QString BloquePersona(const QString& bloque, const Persona& p, const ValoresFormulario& v) {
  QString b = bloque;
  auto celda = [&](int i) { return i < p.celdas.size() ? p.celdas[i] : QString(); };
  // The person's own CV goes in first, and the loop below skips the memo of the same name;
  // otherwise the form's current CV text could land in the block.
  zek::RellenarParrafosLineas(zek::LineasDeTexto(celda(4)), U("curriculum"), b);
  for (const auto& [n, filas] : v.memos)
    if (n != QLatin1String("curriculum")) zek::RellenarParrafosLineas(filas, n, b);
  const FilasImpreso persona = {{celda(0), celda(1), celda(2), celda(3)}};
  // The person's first four cells are printed as a grid of a single row.
  zek::RellenarFilasTabla(U("gridImp"), persona, U("#gridImp_1#"), b);
  zek::RellenarFilasTabla(U("gridImp2"), p.propio.filas, U("#gridImp2_1#"), b);
  zek::RellenarFilasTabla(U("gridImp3"), p.gestion.filas, U("#gridImp3_1#"), b);
  // Grids of the form named gridImp… are passed over, since those places belong to the person
  // being printed.
  for (const auto& [n, filas] : v.rejillas)
    if (!n.startsWith(QLatin1String("gridImp"))) zek::RellenarFilasTabla(n, filas, u'#' + n + U("_1#"), b);
  ValoresImpreso tot = {{U("tot1"), zek::ValorImpreso(p.propio.horas)},
                        {U("tot2"), zek::ValorImpreso(p.propio.dedicacion)},
                        {U("tot3"), zek::ValorImpreso(p.gestion.horas)},
                        {U("tot4"), zek::ValorImpreso(p.gestion.dedicacion)}};
  return zek::SustituirMarcadores(b, tot, v.editsMin);
}

QString PaginaPersonal(const QString& plantilla, const QList<Persona>& personas, const ValoresFormulario& v) {
  // The block is cut out once and each person starts from that clean copy; the filled copies,
  // joined in order, then replace it. With no persons the block simply disappears.
  const QString bloque = zek::ObtenerBloque(U("personal"), plantilla);
  QString j;
  for (const Persona& p : personas) j += BloquePersona(bloque, p, v);
  QString pagina = plantilla;
  zek::ReemplazarBloque(j, U("personal"), pagina);
  return pagina;
}

}  // namespace

const QStringList& PlantillasImpreso() {
  static const QStringList l = [] {
    QStringList r;
    for (const PlantillaImpreso& k : kPlantillas) r << U(k.nombre);
    return r;
  }();
  return l;
}

QString RutaPlantillaImpreso(const QString& nombre) {
  // "personal" gives Plantillas/VORDA18_personal.bd under the program folder.
  return CarpetaPrograma() + U("Plantillas/VORDA18_") + nombre + U(".bd");
}

QString LeerPlantillaImpreso(const QString& nombre) {
  try {
    // Templates are stored enciphered in Windows-1252, the same encoding BytesPagina writes the
    // finished pages in.
    return win1252::decode(LeerArchivoCifrado(RutaPlantillaImpreso(nombre)));
  } catch (const std::exception& e) {
    // Whatever the cause, the error leaves as ErrorImpreso naming the template, so the message
    // tells which file to look at.
    throw ErrorImpreso((U("la plantilla 'VORDA18_") + nombre + U(".bd' no es pot llegir: ") +
                        QString::fromUtf8(e.what()))
                           .toStdString());
  }
}

void InstalarGeneradorXMLEnvio(GeneradorXMLEnvio generador) {
  // An empty function puts the default generator back rather than leaving the slot empty.
  Generador() = generador ? std::move(generador) : GeneradorXMLEnvio(XMLEnvioDelFormulario);
}

QString MensajeSinGeneradorXML() {
  return U("no es pot generar el fitxer XML d'intercanvi de la sol·licitud (la generació del "
           "fitxer d'intercanvi encara no està disponible en aquesta versió); la sol·licitud "
           "definitiva no es pot imprimir.");
}

// GenerarPDFDe builds with an empty code, so its prints take the header's; ProcesarSolicitud
// passes the one read from the stored file.
QString CodigoRegistroParaImpreso(TFZEK& f, const QString& codigo) {
  // The registration-code module of the form will keep the code the window shows; until
  // then the header's code is the one source (the code given wins, as for the label).
  return codigo.isEmpty() ? f.Raiz().Cabecera().CodigoKESTA() : codigo;
}

void EstablecerComprobadorVisorPDF(ComprobadorVisorPDF comprobador) { Comprobador() = std::move(comprobador); }

QString SalidaImpreso(const QString& nombre, bool borrador) {
  // For an application "abc" the draft is PDF/Esborrany_abc.pdf and the final print PDF/abc.pdf,
  // so neither overwrites the other.
  return CarpetaPrograma() + U("PDF/") + (borrador ? U("Esborrany_") : QString()) + nombre + U(".pdf");
}

namespace {

// The whole build; `barras` draws the barcode of a final print.
std::unique_ptr<TXMLGELTOS> ConstruirImpreso(TFZEK& f, bool borrador, const QString& codigoArg, bool barras) {
  // Summaries first, so their grids and totals print what the data say now.
  f.CalcularResumenSolicitante();
  f.CalcularResumenActividades();
  f.CalcularFinanciacionParticipantes();

  Plantillas t = LeerPlantillas();
  // Kept unfilled for the staff pages and the companies. Taken from `t` after filling, they would
  // already carry the applicant's values in place of the markers.
  const Plantillas originales = t;
  // A check box the form lacks counts as unchecked, and an edit it lacks as empty text.
  auto marcada = [&](const char* n) {
    const TCheckBoxEx* c = f.Casilla(QString::fromLatin1(n));
    return c && c->isChecked();
  };
  auto texto = [&](const char* n) {
    const TPBEditEx* e = f.Edit(QString::fromLatin1(n));
    return e ? e->text() : QString();
  };
  // These three boxes decide the applicant's optional pages: `sol2` brings `mateixes`, `sol4`
  // brings `minimis` and `sol4_2` brings `superior10`. Each page is filled and added under the
  // same condition.
  const bool sol2 = marcada("sol2"), sol4 = marcada("sol4"), sol4_2 = marcada("sol4_2");
  const QString codigo = CodigoRegistroParaImpreso(f, codigoArg);

  // Page 1: the fixed-width style; the print button hidden on a draft.
  t.pag1.replace(U(".texto0{white-space:pre;}"),
                 U(".texto0{white-space:pre;}\r\n.textomio1{white-space:pre;font-family:Courier New;font-size:10pt;}"));
  if (borrador) t.pag1.replace(U(".buttonimprimir{"), U(".buttonimprimir{display:none;"));

  // Grey cells of the pages 2-4.
  {
    QStringList grises;
    // "dadestipus" may be a combo box or an edit; any other kind, or none, counts as empty text
    // and so falls on the #dadesnatu# side below.
    const QString tipo = f.Componente(U("dadestipus")) ? [&] {
      if (auto* c = qobject_cast<QComboBox*>(f.Componente(U("dadestipus")))) return c->currentText();
      if (auto* e = qobject_cast<TPBEditEx*>(f.Componente(U("dadestipus")))) return e->text();
      return QString();
    }() : QString();
    grises << ((tipo.trimmed() == kAgrupacion1 || tipo.trimmed() == kAgrupacion2) ? U("#dadesempresa#")
                                                                                  : U("#dadesnatu#"));
    if (QObject* s = f.Componente(U("projsubsector")); s && s->property("tag").toInt() == 5)
      grises << U("#projsubsector#");
    // The prototype cells stay as they are when `prop1` is checked and `prop2` is not. Otherwise
    // all 20 markers are greyed, from #nomproto1# to #previproto5#.
    if (!(marcada("prop1") && !marcada("prop2")))
      for (int i = 1; i <= 5; ++i)
        for (const char* m : {"nomproto", "dataproto", "costproto", "previproto"})
          grises << u'#' + QString::fromLatin1(m) + QString::number(i) + u'#';
    Grisear(t.pag24, grises);
  }

  // The exchange XML of a final print.
  QString xml;
  // On a draft `xml` stays empty, and the marker "xmlexp" is filled with nothing.
  if (!borrador) {
    if (!Generador()) throw ErrorImpreso(MensajeSinGeneradorXML().toStdString());
    const QByteArray utf8 = Generador()(f, codigo);
    // Stateless decoding also reports a sequence cut off at the end as an error, so truncated
    // UTF-8 is refused as well.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decodificado = dec(utf8);
    // The page is written in Windows-1252, so a character outside it could not travel in the XML
    // unchanged; the print stops instead.
    if (dec.hasError() || !win1252::representable(decodificado))
      throw ErrorImpreso(U("el fitxer XML d'intercanvi de la sol·licitud no és text vàlid.").toStdString());
    xml = zek::ValorImpreso(decodificado);
  }

  // What every control prints, in component order.
  ValoresFormulario v;
  for (QObject* o : f.Componentes().Lista()) {
    const QString n = o->objectName();
    if (n.isEmpty()) continue;
    if (auto* e = qobject_cast<TPBEditEx*>(o)) {
      v.edits.insert(n, zek::ValorImpreso(e->text()));
    } else if (auto* c = qobject_cast<TCheckBoxEx*>(o)) {
      v.casillas.insert(n, c->isChecked() ? U("S") : U("N"));
    } else if (auto* k = qobject_cast<TComboBoxExt*>(o)) {
      v.combos.insert(n, zek::ValorImpreso(k->currentText()));
    } else if (auto* m = qobject_cast<TMemoEx*>(o)) {
      v.memos.append({n, zek::LineasDeTexto(m->toPlainText())});
    } else if (auto* g = qobject_cast<TStringAlignGrid*>(o)) {
      // The companies list is not printed as a grid; the companies come from the annexes further
      // down.
      if (n != QLatin1String("empresaspp")) v.rejillas.append({n, FilasRejilla(g)});
    }
  }
  // Treated like one more edit, so the value pass puts the XML wherever a page has its marker.
  v.edits.insert(U("xmlexp"), xml);
  // Page 1 gets its own copy because the code's label is added to that one alone; the other pages
  // keep the plain edits.
  ValoresImpreso edits1 = v.edits;
  if (borrador) {
    v.edits.insert(U("codKESTA_S_1"), QString());
    edits1.insert(U("codKESTA_S_1"), QString());
  } else {
    edits1.insert(U("codKESTA_S_1"), zek::ValorImpreso(CodigoRegistro(codigo).etiqueta));
  }
  // Made after the last insertions, or the lower-cased maps would lack the XML and the code.
  v.editsMin = zek::EnMinusculas(v.edits);
  const ValoresImpreso edits1Min = zek::EnMinusculas(edits1);

  // Memos and grids (their values protected, so the value pass below cannot take them).
  Memos(v, t.pag1);
  Memos(v, t.pag24);
  if (sol4_2) Memos(v, t.superior10);
  // The first chain picks a single destination per grid; the tests after it add further ones.
  // "gridResumActivitats", for example, falls through to `pag24` and is filled again on `pag6`.
  for (const auto& [n, filas] : v.rejillas) {
    if (n == QLatin1String("act"))
      zek::RellenarBloqueGrid(n, filas, t.pag24, {6, 7});
    else if (n == QLatin1String("aep"))
      zek::RellenarBloqueGrid(n, filas, t.pag24);
    else if (kRejillasPag8.contains(n))
      zek::RellenarFilasTabla(n, filas, u'#' + n + U("_1#"), t.pag8);
    else if (!kRejillasAparte.contains(n))
      zek::RellenarFilasTabla(n, filas, u'#' + n + U("_1#"), t.pag24);
    if (n == QLatin1String("dsp")) zek::RellenarFilasTabla(n, filas, U("#dsp_1#"), t.pag61);
    if (n == QLatin1String("gridResumActivitats"))
      zek::RellenarFilasTabla(n, filas, U("#gridResumActivitats_1#"), t.pag6);
    if (n == QLatin1String("gridResActSol")) zek::RellenarFilasTabla(n, filas, U("#gridResActSol_1#"), t.pag7);
    if (n == QLatin1String("mem2_5") && sol2) zek::RellenarFilasTabla(n, filas, U("#mem2_5_1#"), t.mateixes);
    if (n == QLatin1String("mem2_6") && sol4) zek::RellenarFilasTabla(n, filas, U("#mem2_6_1#"), t.minimis);
    // The measures against harassment print on the declaration page they belong to.
    if (sol4_2) zek::RellenarFilasTabla(n, filas, u'#' + n + U("_1#"), t.superior10);
  }

  // The value pass, one per page.
  const ValoresImpreso todos = Unir({&v.edits, &v.casillas, &v.combos});
  // Leaves the edits out because pages 1 and 2-4 get them through the lower-cased map instead.
  const ValoresImpreso casillasCombos = Unir({&v.casillas, &v.combos});
  t.pag1 = zek::SustituirMarcadores(t.pag1, casillasCombos, edits1Min);
  t.pag24 = zek::SustituirMarcadores(t.pag24, casillasCombos, v.editsMin);
  t.pag6 = zek::SustituirMarcadores(t.pag6, todos);
  t.pag61 = zek::SustituirMarcadores(t.pag61, v.edits);
  t.pag7 = zek::SustituirMarcadores(t.pag7, todos);
  t.pag8 = zek::SustituirMarcadores(t.pag8, v.casillas, v.editsMin);
  if (sol2) t.mateixes = zek::SustituirMarcadores(t.mateixes, todos);
  if (sol4) t.minimis = zek::SustituirMarcadores(t.minimis, todos);
  if (sol4_2) t.superior10 = zek::SustituirMarcadores(t.superior10, todos);

  auto doc = std::make_unique<TXMLGELTOS>();
  // `barras` is false for the provisional print, which shows its code as text without the picture.
  if (barras && !borrador) {
    QImage img = CodigoRegistro(codigo).barras;  // the picture the form shows
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "JPG")) throw ErrorImpreso(U("no s'ha pogut dibuixar el codi de barres.").toStdString());
    // The JPEG goes into the page itself in place of the reference to "codigobarras.jpg", so no
    // separate image file has to accompany the print.
    zek::IncrustarImagen(t.pag1, U("codigobarras.jpg"), jpeg, t.pag1);
  }
  for (const QString* p : {&t.pag1, &t.pag24, &t.pag6, &t.pag61, &t.pag7, &t.pag8})
    doc->agregarDocumento(BytesPagina(*p));

  // The applicant's staff.
  const FilasImpreso act = v.rejillas.isEmpty() ? FilasImpreso() : [&] {
    for (const auto& [n, filas] : v.rejillas)
      if (n == QLatin1String("act")) return filas;
    return FilasImpreso();
  }();
  auto rejilla = [&](const QString& nombre) {
    for (const auto& [n, filas] : v.rejillas)
      if (n == nombre) return filas;
    return FilasImpreso();
  };
  // Activities with a blank name are dropped here, once, for the applicant's staff and the
  // companies' staff alike; the names kept are not trimmed.
  QStringList actividades;
  for (const QStringList& a : act)
    if (!a.value(0).trimmed().isEmpty()) actividades << a.value(0);
  const QString durada = texto("projdurada");
  {
    const FilasImpreso per = rejilla(U("per"));
    // The first cell of the first row decides whether there is a staff page at all; blank rows
    // further down are skipped one by one.
    if (!per.isEmpty() && !per.first().value(0).isEmpty()) {
      const FilasImpreso horas = Terna(rejilla(U("dpc")), 3, 0, 4);
      const FilasImpreso roles = Terna(rejilla(U("rolActivitat")), 0, 1, 2);
      const FilasImpreso horasG = Terna(rejilla(U("dpcp")), 3, 0, 4);
      const FilasImpreso rolesG = Terna(rejilla(U("rolActivitatGes")), 0, 1, 2);
      QList<Persona> personas;
      for (const QStringList& r : per) {
        if (r.join(QString()).trimmed().isEmpty()) continue;
        Persona p;
        p.celdas = r;
        // Cells 0 and 3 are the person's name and annual hours. The same activities and duration
        // serve both calls; what differs is the pair of grids, "dpc" with "rolActivitat" here and
        // "dpcp" with "rolActivitatGes" for `gestion`.
        p.propio = zek::CalcularDedicacion(r.value(0), r.value(3), actividades, horas, roles, durada);
        p.gestion = zek::CalcularDedicacion(r.value(0), r.value(3), actividades, horasG, rolesG, durada);
        personas << p;
      }
      doc->agregarDocumento(BytesPagina(PaginaPersonal(originales.personal, personas, v)));
    }
  }
  if (sol2) doc->agregarDocumento(BytesPagina(t.mateixes));
  if (sol4) doc->agregarDocumento(BytesPagina(t.minimis));
  if (sol4_2) doc->agregarDocumento(BytesPagina(t.superior10));

  // The participant companies.
  const TXMLAnexosType anexos = f.Raiz().Datos().Anexos();
  // May be null if the frame has no such combo box; a company with a stored type then stops the
  // print with an error, while an empty type still prints.
  auto* tipos = qobject_cast<QComboBox*>(f.Frame()->Componentes().Buscar(U("fitxempsoltip")));
  for (int k = 0; k < anexos.Count(); ++k) {
    const TXMLAnexoType anexo = anexos.Anexo(k);
    if (anexo.Id().contains(QLatin1String("pag"))) continue;
    const TXMLDatos_anexoType datos = anexo.Datos_anexo();
    const TXMLTablaType capital = BuscarTabla(datos, U("GridCapital_par"));
    // Counts the stored rows with the spare last one, so the larger template starts at 11 stored
    // rows, which are 10 printed ones.
    const int n = capital.EsNulo() ? 0 : capital.Filas().Count();
    QString pv = n > 10 ? originales.empresa2 : originales.empresa;
    Grisear(pv, {U("#fitxempporccapital#")});
    // Fresh copies for each company; reusing the previous ones would print its data again.
    QString sup15 = originales.superior15, mat = originales.mateixes, mini = originales.minimis;
    bool fsol2 = false, fsol4 = false, fsol4_2 = false;
    ValoresImpreso campos, camposMat, camposMini;
    campos.insert(U("fitxempnum"), QString::number(k + 1));
    for (const TXMLCampoType& c : datos.Campos().Items()) {
      const QString id = c.Nombre(), valor = c.Valor();
      if (id == QLatin1String("fitxempsoltip")) {
        QString item;
        if (!valor.isEmpty()) {
          bool ok = false;
          // The annex stores the position in the combo box, not its text: "2" prints the third
          // entry. An empty value prints empty; one that is not a number or is out of range stops
          // the print.
          const int i = valor.toInt(&ok);
          if (!ok || !tipos || i < 0 || i >= tipos->count())
            throw ErrorImpreso((U("el tipus desat de l'empresa participant ") + QString::number(k + 1) +
                                U(" no és vàlid (") + valor + U(")."))
                                   .toStdString());
          item = tipos->itemText(i);
        }
        campos.insert(id, zek::ValorImpreso(item));
        continue;
      }
      campos.insert(id, zek::ValorImpreso(valor));
      if (valor == QLatin1String("S")) {
        if (id == QLatin1String("fsol2")) fsol2 = true;
        if (id == QLatin1String("fsol4")) fsol4 = true;
        if (id == QLatin1String("fsol4_2")) fsol4_2 = true;
      }
      // The `mateixes` template is shared with the applicant and knows the mem2_5 names, so the
      // company's fields are renamed: "mem2_7_1" becomes "mem2_5_1". The mem2_8 fields become
      // mem2_6 for `minimis` in the same way.
      if (id.startsWith(QLatin1String("mem2_7"), Qt::CaseInsensitive))
        camposMat.insert(U("mem2_5") + id.mid(6), zek::ValorImpreso(valor));
      if (id.startsWith(QLatin1String("mem2_8"), Qt::CaseInsensitive))
        camposMini.insert(U("mem2_6") + id.mid(6), zek::ValorImpreso(valor));
    }
    for (const TXMLTablaType& tabla : datos.Tablas().Items()) {
      const QString id = tabla.Id();
      // The rows of mem2_7 and mem2_8 are placed on the company's own optional pages below, under
      // the names those templates use.
      if (id == QLatin1String("mem2_9") || id == QLatin1String("mem2_8") || id == QLatin1String("mem2_7")) continue;
      zek::RellenarFilasTabla(id, FilasTabla(tabla), u'#' + id + U("_1#"), pv);
      zek::RellenarFilasTabla(id, FilasTabla(tabla), u'#' + id + U("_1#"), sup15);
    }
    doc->agregarDocumento(BytesPagina(zek::SustituirMarcadores(pv, campos)));

    // A company without a "perp" table gets no staff page; one whose table has no printable rows
    // gets the page without any person.
    if (const TXMLTablaType perp = BuscarTabla(datos, U("perp")); !perp.EsNulo()) {
      const FilasImpreso horas = Terna(FilasTabla(BuscarTabla(datos, U("dpc2"))), 3, 0, 4);
      const FilasImpreso roles = Terna(FilasTabla(BuscarTabla(datos, U("rolActivitatp"))), 0, 1, 2);
      QList<Persona> personas;
      for (const QStringList& r : FilasTabla(perp)) {
        if (r.join(QString()).trimmed().isEmpty()) continue;
        Persona p;
        p.celdas = r;
        p.propio = zek::CalcularDedicacion(r.value(0), r.value(3), actividades, horas, roles, durada);
        // Companies have no management hours here: the totals print "0" and gridImp3 receives no
        // rows.
        p.gestion.horas = p.gestion.dedicacion = U("0");
        personas << p;
      }
      // Two passes: the person blocks are filled first, then the company's own `campos` take the
      // markers still left on the page.
      doc->agregarDocumento(BytesPagina(zek::SustituirMarcadores(PaginaPersonal(originales.personal, personas, v), campos)));
    }
    if (fsol2) {
      // The company's table is printed through the applicant's markers, as its fields were renamed
      // above.
      zek::RellenarFilasTabla(U("mem2_5"), FilasTabla(BuscarTabla(datos, U("mem2_7"))), U("#mem2_5_1#"), mat);
      doc->agregarDocumento(BytesPagina(zek::SustituirMarcadores(mat, camposMat)));
    }
    if (fsol4) {
      zek::RellenarFilasTabla(U("mem2_6"), FilasTabla(BuscarTabla(datos, U("mem2_8"))), U("#mem2_6_1#"), mini);
      doc->agregarDocumento(BytesPagina(zek::SustituirMarcadores(mini, camposMini)));
    }
    if (fsol4_2) doc->agregarDocumento(BytesPagina(zek::SustituirMarcadores(sup15, campos)));
  }

  // The project memory travels with a final print.
  const QString ruta = texto("ruta").trimmed();
  // The test looks at the code passed in, not at the header's, so a draft asked for with an
  // explicit code carries the memory too.
  if ((!borrador || !codigoArg.isEmpty()) && !ruta.isEmpty()) {
    const QString nombre = QFileInfo(ruta).fileName();
    // Just the file name of "ruta" counts; the file is read from the application's own folder, not
    // from the path shown in the field.
    const QString fichero = ObtenerRutaSolicitudes() + f.NombreDocumento() + u'/' + nombre;
    try {
      doc->agregarAnexo(nombre, ComprimirFicheroB64(fichero), 3);
    } catch (const std::exception& e) {
      // A memory that cannot be read stops the whole print, so none goes out silently without it.
      throw ErrorImpreso((U("no es pot llegir la memòria del projecte '") + nombre + U("': ") +
                          QString::fromUtf8(e.what()))
                             .toStdString());
    }
  }
  return doc;
}

}  // namespace

TXMLGELTOS* TFZEK::GenerarImpreso(bool borrador, const QString& codigo) {
  // The caller becomes the owner of the print; ErrorImpreso passes through when it cannot be
  // built.
  return ConstruirImpreso(*this, borrador, codigo, true).release();
}

TXMLGELTOS* TFZEK::GenerarImpresoProvisional(bool borrador, const QString& codigo) {
  return ConstruirImpreso(*this, borrador, codigo, false).release();
}

void TFZEK::MostrarEspera(const QString& texto) {
  // Ends a wait already showing, which enables the window and returns the focus first. Otherwise
  // the focus remembered below could be lost and the earlier wait window leaked.
  OcultarEspera();
  // Must be read before the window is disabled, since Qt takes the focus away from a disabled
  // widget.
  focoAntesDeEspera_ = QApplication::focusWidget();
  ventanaDeshabilitada_ = window();
  if (ventanaDeshabilitada_) ventanaDeshabilitada_->setEnabled(false);
  ventanaEspera_ = new TFBarraEspera(this);
  ventanaEspera_->Mostrar(texto);
}

// Can be called when nothing is showing: both pointers are tested and cleared, so a repeated call
// does nothing.
void TFZEK::OcultarEspera() {
  if (ventanaEspera_) {
    ventanaEspera_->Ocultar();
    delete ventanaEspera_;
    ventanaEspera_ = nullptr;
  }
  if (ventanaDeshabilitada_) {
    // Enabled before the focus is given back, because a disabled widget cannot take it.
    ventanaDeshabilitada_->setEnabled(true);
    // The field the user was in gets the keys again, not nothing.
    DevolverTeclado(ventanaDeshabilitada_, focoAntesDeEspera_);
  }
  ventanaDeshabilitada_ = nullptr;
  focoAntesDeEspera_ = nullptr;
}

namespace {

// Takes the print by value, so it is freed on the early returns too. With none given, it is built
// here once the checks have passed.
void GenerarPDFDe(TFZEK& f, bool borrador, std::unique_ptr<TXMLGELTOS> impreso, bool provisional) {
  QString visor, version;
  const int r = Comprobador() ? Comprobador()(visor) : TFAcrobat::ComprobarAcrobat(visor, version);
  // The viewer check has ended the road, either for an update or with no viewer chosen; no message
  // is added here.
  if (r == TFAcrobat::kActualizar || (r == TFAcrobat::kSeguir && visor.isEmpty())) return;
  if (!ConversorDisponible()) {
    MensajeInformacion(&f, QString(), MensajeSinJava());
    return;
  }
  // Looks for the template files before the wait window goes up, so a missing one is reported at
  // once and by name.
  for (const QString& n : PlantillasImpreso()) {
    if (!QFileInfo::exists(RutaPlantillaImpreso(n))) {
      MensajeError(&f, QString(),
                   U("Formulari No Generat\nS'ha produït el següent error: la plantilla 'VORDA18_") + n +
                       U(".bd' no existeix."));
      return;
    }
  }
  const QString salida = SalidaImpreso(f.NombreDocumento(), borrador);
  f.MostrarEspera(U("Generant PDF"));
  try {
    // Built inside the try block and behind the wait window, so a failure is caught below, where
    // the wait is taken down first.
    if (!impreso)
      impreso.reset(provisional ? f.GenerarImpresoProvisional(false, QString()) : f.GenerarImpreso(borrador, QString()));
    const QString codigo = borrador ? QString() : U("VORDA ") + f.Raiz().Cabecera().CodigoKESTA();
    impreso->convertirPDF(RutaConversor(), CarpetaJava(), salida, borrador, codigo);
    impreso.reset();
    // The form is disabled until this call, so it comes before the viewer is opened or a message
    // is shown.
    f.OcultarEspera();
    QApplication::beep();
    bool abierto = false;
    // With no viewer named, or "acrobat", the system opens the file; any other value is run as a
    // program with the PDF's path as its argument.
    if (visor.isEmpty() || visor == QLatin1String("acrobat"))
      abierto = AbrirDireccion(QUrl::fromLocalFile(salida));
    else
      abierto = QProcess::startDetached(visor, {salida});
    // By now the PDF exists, so a viewer that does not start is reported as information with the
    // path, not as a failed print.
    if (!abierto)
      MensajeInformacion(&f, QString(),
                         U("El PDF s'ha generat a '") + salida + U("', però no s'ha pogut obrir amb el visor."));
  } catch (const EConversion& e) {
    // The number errors carry only their message number.
    f.OcultarEspera();
    MensajeError(&f, QString(),
                 U("Formulari No Generat\nS'ha produït el següent error: un import, unes hores o una durada de "
                   "la sol·licitud no és un número vàlid (") +
                     QString::fromUtf8(e.what()) + u')');
  } catch (const std::exception& e) {
    f.OcultarEspera();
    MensajeError(&f, QString(), U("Formulari No Generat\nS'ha produït el següent error: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace

// Takes ownership of `impreso`, which the caller must not use or delete afterwards; null asks for
// the print to be built.
void TFZEK::GenerarPDF(bool borrador, TXMLGELTOS* impreso) {
  GenerarPDFDe(*this, borrador, std::unique_ptr<TXMLGELTOS>(impreso), false);
}

// Runs as a final print, not a draft, so the header's code is shown and the XML is included, but
// the barcode is left out.
void TFZEK::GenerarPDFProvisional() { GenerarPDFDe(*this, false, nullptr, true); }

}  // namespace vorda
