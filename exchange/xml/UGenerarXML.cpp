/*
 * Builds the exchange XML of one application and stores an enciphered copy in the program folder.
 * ConstruirXMLEnvio writes the project data, documents and activities, then the applicant as one
 * company and the stored annexes as further ones. Both company writers fill the same elements
 * through shared helpers for capital, contacts, aids and budget; they differ in whether values
 * come from the form or from an annex. The audit activity number is settled before the companies,
 * because their budget details refer to it. Columns are addressed by fixed index, so a new column
 * order in a grid must be matched here.
 */
#include "exchange/xml/UGenerarXML.h"

#include <QDir>
#include <stdexcept>

#include "exchange/xml/UXML2012.h"
#include "foundation/UFicheros.h"
#include "foundation/UProgramFolder.h"
#include "foundation/UTCrypto.h"
#include "foundation/UUtilidades.h"

namespace vorda::dades {

namespace {

using Fila = QStringList;

// A column outside the row, -1 included, gives the empty text, so callers need not check short
// rows. In a row of 3 cells, column 2 is the last one and column 3 reads as empty.
QString Celda(const Fila& fila, int col) { return col >= 0 && col < fila.size() ? fila[col] : QString(); }
// Participants store their check boxes as text, which EscribirParticipante compares with this same
// "S".
QString SN(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }
// The mark written where a field has no value to give for that kind of company, contact or row.
const QString kGuion = QStringLiteral("-");

// ----- Values of one company: the applicant reads the form, a participant its annex.
class Valores {
 public:
  virtual ~Valores() = default;
  virtual QString V(const QString& nombre) const = 0;
};

// Reads one stored annex. Field names match without regard to case and the first match wins; table
// ids must match exactly and the last match wins. It keeps a reference, so the annex must outlive
// it.
class ValoresAnexo : public Valores {
 public:
  explicit ValoresAnexo(const AnexoEnvio& a) : a_(a) {}
  QString V(const QString& nombre) const override {
    for (const auto& [n, v] : a_.campos)
      if (n.compare(nombre, Qt::CaseInsensitive) == 0) return v;
    return {};
  }
  // The last table of that id; none has no rows.
  QVector<Fila> Tabla(const QString& id) const {
    for (auto it = a_.tablas.crbegin(); it != a_.tablas.crend(); ++it)
      if (it->id == id) return it->filas;
    return {};
  }

 private:
  const AnexoEnvio& a_;
};

// Keeps the cells and drops the hidden key, which gives grids the same shape as stored tables, so
// the writers below serve both.
QVector<Fila> Filas(const IFuenteDatosEnvio& f, const QString& rejilla) {
  QVector<Fila> out;
  for (const FilaRejillaEnvio& r : f.FilasRejilla(rejilla)) out.append(r.celdas);
  return out;
}

// Drops the row past the end that stored tables carry. Not for form grids, whose rows come without
// it: there it would lose real data. An empty table stays empty.
QVector<Fila> SinUltima(QVector<Fila> filas) {
  if (!filas.isEmpty()) filas.removeLast();
  return filas;
}

// Matches the lower-case texts exactly; a text that is not in the list goes out unchanged.
QString MidaSolicitante(const QString& t) {
  if (t.isEmpty()) return kGuion;
  if (t == u"petita") return QStringLiteral("PE");
  if (t == u"mitjana") return QStringLiteral("ME");
  if (t == u"micro") return QStringLiteral("MI");
  if (t == u"gran") return QStringLiteral("GR");
  return t;
}

// The stored value is the position in kCodigos: "0" gives MI, "2" gives ME and "4" gives OI.
// Anything else, such as "5", is returned as it is.
QString MidaParticipante(const QString& t) {
  static const char* const kCodigos[] = {"MI", "PE", "ME", "GR", "OI"};
  if (t.isEmpty()) return kGuion;
  for (int i = 0; i < 5; ++i)
    if (t == QString::number(i)) return QString::fromLatin1(kCodigos[i]);
  return t;
}

// The territorial dimension: empty gives "-", the three texts their code; any other text
// leaves the element out.
void EscribirDimension(TXMLEmpresaType& e, const QString& t) {
  if (t.isEmpty()) {
    e.Set_dimensioter(kGuion);
  } else if (t == u"Grans zones urbanes (densament poblades > 50.000)") {
    e.Set_dimensioter(QStringLiteral("01"));
  } else if (t == u"Petites zones urbanes (mitjanament poblades > 5.000)") {
    e.Set_dimensioter(QStringLiteral("02"));
  } else if (t == u"Zones rurals (poc poblades)") {
    e.Set_dimensioter(QStringLiteral("03"));
  }
}

// ----- Contacts
struct FuentesContactos {
  // These three only decide which roles fall to the same person; the names written come from the
  // fields below.
  QString R, A, T;                       // signer, administrative, technical
  QString repNom, repNomPila, repCog1, repCog2, repNif, repEmail, repCarrec;
  QString tecNom, tecNomPila, tecCog1, tecCog2, tecEmail;
  QString admNom, admNomPila, admCog1, admCog2;
};

// Writes one contact per different person, the representative always first. With R "X", A "x" and
// T "Y", the representative is also the administrative contact and a technical contact for Y
// follows: two entries. With three different names there are three entries: representative,
// administrative, technical.
void EscribirContactos(TXMLEmpresaType& e, const FuentesContactos& s) {
  const QString R = s.R.toUpper(), A = s.A.toUpper(), T = s.T.toUpper();
  // Upper-casing makes the comparison ignore case, but spaces still count. Two empty names are
  // equal, so they are taken as one person.
  const bool ra = R == A, rt = R == T, at = A == T;
  TXMLContactesType cs = e.Get_contactes();
  TXMLContacteType rep = cs.Add();
  rep.Set_contnomcomplet(s.repNom);
  rep.Set_contnom(s.repNomPila);
  rep.Set_contcognom1(s.repCog1);
  rep.Set_contcognom2(s.repCog2);
  rep.Set_contnif(s.repNif);
  if (ra && rt) {
    rep.Set_contemail(s.repEmail);
    rep.Set_tipuscont(QStringLiteral("Contacte tècnic i administratiu"));
  } else if (ra) {
    // Someone who is only the administrative contact gets "-" as e-mail, here and in
    // administrativo below, even when repEmail is filled.
    rep.Set_contemail(kGuion);
    rep.Set_tipuscont(QStringLiteral("Contacte administratiu"));
  } else if (rt) {
    rep.Set_contemail(s.repEmail);
    rep.Set_tipuscont(QStringLiteral("Contacte tècnic"));
  } else {
    rep.Set_contemail(s.repEmail);
    rep.Set_tipuscont(kGuion);
  }
  rep.Set_representant(QStringLiteral("S"));
  rep.Set_carrec(s.repCarrec);

  // Adds a contact to the same list from the technical fields; the role text varies because this
  // person may also be the administrative contact.
  auto tecnico = [&](const QString& tipo) {
    TXMLContacteType c = cs.Add();
    c.Set_contnomcomplet(s.tecNom);
    c.Set_contnom(s.tecNomPila);
    c.Set_contcognom1(s.tecCog1);
    c.Set_contcognom2(s.tecCog2);
    c.Set_contnif(kGuion);
    c.Set_contemail(s.tecEmail);
    c.Set_tipuscont(tipo);
    c.Set_representant(QStringLiteral("N"));
  };
  auto administrativo = [&] {
    TXMLContacteType c = cs.Add();
    c.Set_contnomcomplet(s.admNom);
    c.Set_contnom(s.admNomPila);
    c.Set_contcognom1(s.admCog1);
    c.Set_contcognom2(s.admCog2);
    c.Set_contnif(kGuion);
    c.Set_contemail(kGuion);
    c.Set_tipuscont(QStringLiteral("Contacte administratiu"));
    c.Set_representant(QStringLiteral("N"));
  };
  // The representative already covers the roles matched above, so only the remaining ones are
  // added from here on. When all three match nothing is left to add.
  if (ra && rt) return;
  if (ra) {
    tecnico(QStringLiteral("Contacte tècnic"));
  } else if (rt) {
    administrativo();
  } else if (at) {
    // Administrative and technical contact are one person other than the representative: a single
    // entry, filled from the technical fields, which include an e-mail.
    tecnico(QStringLiteral("Contacte tècnic i administratiu"));
  } else {
    administrativo();
    tecnico(QStringLiteral("Contacte tècnic"));
  }
}

// ----- Other aids
void AyudaMismosCostes(TXMLAltresajutsType ajuts, const Fila& c) {
  // Column order differs from AyudaMinimis: here cell 0 is the granting body and cell 1 the file
  // code, while there the code is in cell 0 and the body in cell 9.
  TXMLAltreajutType a = ajuts.Add();
  a.Set_mateixprojaj(QStringLiteral("S"));
  a.Set_tipusregimaj(kGuion);
  a.Set_codiexpaj(Celda(c, 1));
  a.Set_titolprojaj(Celda(c, 2));
  a.Set_costprevistaj(Celda(c, 4));
  a.Set_costsubvenaj(Celda(c, 6));
  a.Set_importajutaj(Celda(c, 7));
  a.Set_costcreditaj(Celda(c, 8));
  a.Set_importcreditaj(Celda(c, 9));
  a.Set_ajutequiv(kGuion);
  a.Set_datasolaj(Celda(c, 3));
  a.Set_dataconcessioaj(Celda(c, 5));
  a.Set_orgatorgantaj(Celda(c, 0));
  a.Set_observacionsaj(Celda(c, 10));
}

void AyudaMinimis(TXMLAltresajutsType ajuts, const Fila& c) {
  // A filled concession date decides where the single cost in cell 3 goes. With cell 3 "1000,00"
  // and cell 8 empty, costprevistaj gets "1000,00" and costsubvenaj "-"; once cell 8 has a date
  // the two are swapped.
  const bool conc = !Celda(c, 8).isEmpty();
  TXMLAltreajutType a = ajuts.Add();
  a.Set_mateixprojaj(QStringLiteral("N"));
  a.Set_tipusregimaj(QStringLiteral("Minimis"));
  a.Set_codiexpaj(Celda(c, 0));
  a.Set_titolprojaj(Celda(c, 1));
  a.Set_costprevistaj(conc ? kGuion : Celda(c, 3));
  a.Set_costsubvenaj(conc ? Celda(c, 3) : kGuion);
  a.Set_importajutaj(Celda(c, 4));
  a.Set_costcreditaj(kGuion);
  a.Set_importcreditaj(Celda(c, 5));
  a.Set_ajutequiv(Celda(c, 6));
  a.Set_datasolaj(Celda(c, 7));
  a.Set_dataconcessioaj(Celda(c, 8));
  a.Set_orgatorgantaj(Celda(c, 9));
  a.Set_observacionsaj(Celda(c, 10));
}

// The capital rows; none leaves `distribcapital` out.
void EscribirCapital(TXMLEmpresaType& e, const QVector<Fila>& filas) {
  // Must return before Get_distribcapital, since reaching that child is what puts it in the
  // document. EscribirAyudas checks first for the same reason.
  if (filas.isEmpty()) return;
  TXMLDistribcapitalType dc = e.Get_distribcapital();
  for (const Fila& c : filas) {
    TXMLAccionistaType a = dc.Add();
    a.Set_dcnom(Celda(c, 0));
    a.Set_dcplantilla(Celda(c, 1));
    a.Set_dcfacturacio(Celda(c, 2));
    a.Set_dcpercent(Celda(c, 3));
  }
}

// Aids for the same costs, then de minimis aids; none leaves `altresajuts` out.
void EscribirAyudas(TXMLEmpresaType& e, const QVector<Fila>& mismos, const QVector<Fila>& minimis) {
  if (mismos.isEmpty() && minimis.isEmpty()) return;
  TXMLAltresajutsType aj = e.Get_altresajuts();
  for (const Fila& c : mismos) AyudaMismosCostes(aj, c);
  for (const Fila& c : minimis) AyudaMinimis(aj, c);
}

// ----- Budget
enum class Detalle { Personal, Colaboracion, ColaboracionSinNombre, Equipo, Otros, Auditoria };

// One budget line: its two labels, the field with its amount, and how to pick and read its detail
// rows. Recerca and Desenvolupament lines share a grid and are told apart by the cell at colTipo,
// so "dpc" rows with "R" in cell 2 go to the first line and those with "D" to the second.
struct Categoria {
  const char* categoria;
  const char* concepte;
  const char* importe;   // the field holding the amount
  const char* rejilla;   // the detail grid or stored table
  int colTipo;           // -1: every row
  const char* tipo;
  Detalle detalle;
  int colVacia;          // participants: a row with this cell empty is left out
};

// The order here is the order of the lines in the document. No row is dropped for an empty cell,
// as colVacia is -1 throughout.
constexpr Categoria kCategoriasSolicitante[] = {
    {"Recerca", "Despeses de personal", "persrecercasol", "dpc", 2, "R", Detalle::Personal, -1},
    {"Desenvolupament", "Despeses de personal", "persdesensol", "dpc", 2, "D", Detalle::Personal, -1},
    {"Recerca", "Col·laboracions externes", "colrecercasol", "dcd2", 2, "R", Detalle::Colaboracion, -1},
    {"Desenvolupament", "Col·laboracions externes", "coldesensol", "dcd2", 2, "D", Detalle::Colaboracion, -1},
    {"Recerca", "Adquisició d'equipaments", "adqrecercasol", "dmi", 2, "R", Detalle::Equipo, -1},
    {"Desenvolupament", "Adquisició d'equipaments", "adqdesensol", "dmi", 2, "D", Detalle::Equipo, -1},
    {"Recerca", "Altres despeses", "altrecercasol", "dad", 1, "R", Detalle::Otros, -1},
    {"Desenvolupament", "Altres despeses", "altdesensol", "dad", 1, "D", Detalle::Otros, -1},
    {"Recerca", "Despeses de gestió", "desrecercasol", "ddg", 1, "R", Detalle::Otros, -1},
    {"Desenvolupament", "Despeses de gestió", "desdesensol", "ddg", 1, "D", Detalle::Otros, -1},
    {"Recerca", "Despeses de personal gestió", "desperrecercasol", "dpcp", 2, "R", Detalle::Personal, -1},
    {"Desenvolupament", "Despeses de personal gestió", "desperdesensol", "dpcp", 2, "D", Detalle::Personal, -1},
    {"Genèric", "Despeses d'auditoria", "audgensol", "daud", -1, "", Detalle::Auditoria, -1},
};

// Same scheme over the annex fields and tables, without the two management groups. Collaborations
// test cell 3 for emptiness, the others cell 0.
constexpr Categoria kCategoriasParticipante[] = {
    {"Recerca", "Despeses de personal", "persrecerca", "dpc2", 2, "R", Detalle::Personal, 0},
    {"Desenvolupament", "Despeses de personal", "persdesen", "dpc2", 2, "D", Detalle::Personal, 0},
    {"Recerca", "Col·laboracions externes", "colrecerca", "dcd3", 2, "R", Detalle::ColaboracionSinNombre, 3},
    {"Desenvolupament", "Col·laboracions externes", "coldesen", "dcd3", 2, "D", Detalle::ColaboracionSinNombre, 3},
    {"Recerca", "Adquisició d'equipaments", "adqrecerca", "dmi2", 2, "R", Detalle::Equipo, 0},
    {"Desenvolupament", "Adquisició d'equipaments", "adqdesen", "dmi2", 2, "D", Detalle::Equipo, 0},
    {"Recerca", "Altres despeses", "altrecerca", "dad2", 1, "R", Detalle::Otros, 0},
    {"Desenvolupament", "Altres despeses", "altdesen", "dad2", 1, "D", Detalle::Otros, 0},
    {"Genèric", "Despeses d'auditoria", "audgen", "daud2", -1, "", Detalle::Auditoria, 0},
};

// Maps one row to a cost detail according to the layout of its grid. Every case sets the same
// seven fields, with "-" where the grid has no such column. Cell 2, or cell 1 for Otros, is not
// written because it holds the type that EscribirFase has already matched.
void EscribirDetalle(TXMLDetallscostosType ds, Detalle d, const Fila& c, const QString& actAuditoria) {
  TXMLDetallcostType x = ds.Add();
  switch (d) {
    case Detalle::Personal:
      x.Set_detallnom(Celda(c, 0));
      x.Set_descdetall(kGuion);
      x.Set_detallimport(Celda(c, 6));
      x.Set_carrec(Celda(c, 1));
      x.Set_costhora(Celda(c, 5));
      x.Set_hores(Celda(c, 4));
      x.Set_detallact(Celda(c, 3));
      break;
    case Detalle::Colaboracion:
    case Detalle::ColaboracionSinNombre:
      // Both collaboration layouts agree except for the name, which participants do not give.
      x.Set_detallnom(d == Detalle::Colaboracion ? Celda(c, 0) : kGuion);
      x.Set_descdetall(Celda(c, 1));
      x.Set_detallimport(Celda(c, 5));
      x.Set_carrec(kGuion);
      x.Set_costhora(kGuion);
      x.Set_hores(Celda(c, 4));
      x.Set_detallact(Celda(c, 3));
      break;
    case Detalle::Equipo:
      x.Set_detallnom(kGuion);
      x.Set_descdetall(Celda(c, 0));
      x.Set_detallimport(Celda(c, 5));
      x.Set_carrec(Celda(c, 1));
      x.Set_costhora(kGuion);
      x.Set_hores(Celda(c, 4));
      x.Set_detallact(Celda(c, 3));
      break;
    case Detalle::Otros:
    case Detalle::Auditoria:
      x.Set_detallnom(kGuion);
      x.Set_descdetall(Celda(c, 0));
      // Audit rows have no type column, so their amount sits one cell earlier, and their activity
      // is the audit number passed in instead of a cell.
      x.Set_detallimport(Celda(c, d == Detalle::Otros ? 3 : 2));
      x.Set_carrec(kGuion);
      x.Set_costhora(kGuion);
      x.Set_hores(kGuion);
      x.Set_detallact(d == Detalle::Otros ? Celda(c, 2) : actAuditoria);
      break;
  }
}

// Writes the single phase of a company with one line per category, whatever the amounts. The two
// callables hide the source: importe returns the text of an amount field and tabla the rows of a
// grid or stored table.
template <class Importe, class Tabla, std::size_t N>
void EscribirFase(TXMLEmpresaType& e, const Categoria (&cats)[N], Importe importe, Tabla tabla,
                  const QString& actAuditoria) {
  TXMLFaseType fase = e.Get_fases().Add();
  fase.Set_nomfase(QStringLiteral("2018"));
  fase.Set_numfase(QStringLiteral("1"));
  fase.Set_anyfase(QStringLiteral("2018"));
  fase.Set_incocupacio(kGuion);
  TXMLPressupostType pres = fase.Get_pressupost();
  for (const Categoria& k : cats) {
    TXMLCatconType cc = pres.Add();
    cc.Set_categoria(QString::fromUtf8(k.categoria));
    cc.Set_concepte(QString::fromUtf8(k.concepte));
    const QString s = importe(QString::fromLatin1(k.importe));
    // Only an empty text or exactly "0,00" counts as no amount. The line is then written as "0,00"
    // and its grid is not read, so rows left in it do not go out.
    if (s.isEmpty() || s == u"0,00") {
      cc.Set_costsubvenprevist(QStringLiteral("0,00"));
      continue;
    }
    cc.Set_costsubvenprevist(s);
    const QString tipo = QString::fromLatin1(k.tipo);
    for (const Fila& f : tabla(QString::fromLatin1(k.rejilla))) {
      // Order matters little between these two tests, but both must pass: with colVacia 0 and
      // colTipo 2, a row reading "", "", "R" is dropped by the first, and one with "D" in cell 2
      // is dropped from an "R" line by the second.
      if (k.colVacia >= 0 && Celda(f, k.colVacia).isEmpty()) continue;
      if (k.colTipo >= 0 && Celda(f, k.colTipo) != tipo) continue;
      // Detallscostos is reached only for a row that passed, so a line without matching rows gets
      // no detail list.
      EscribirDetalle(cc.Get_detallscostos(), k.detalle, f, actAuditoria);
    }
  }
}

// ----- The applicant
void EscribirSolicitante(TXMLProjecteType& p, const IFuenteDatosEnvio& f, const QString& actAud) {
  // Short readers over the form: t gives a control's text as shown, m turns a check box into "S"
  // or "N". A missing control reads as empty or "N".
  auto t = [&](const char* n) { return f.Texto(QString::fromLatin1(n)); };
  auto m = [&](const char* n) { return SN(f.Marcado(QString::fromLatin1(n))); };
  TXMLEmpresaType e = p.Get_empreses().Add();
  e.Set_tipusparticip(QStringLiteral("Sol·licitant"));
  e.Set_nom(t("solemp"));
  e.Set_nif(t("solnif"));
  e.Set_adreca(t("dadesdirecc"));
  e.Set_cp(t("dadescp"));
  e.Set_municipi(t("dadesmunici"));
  e.Set_comarca(t("dadescomarca"));
  e.Set_adrecaproj(t("dadgdirecc"));
  e.Set_cpproj(t("dadgcp"));
  e.Set_municipiproj(t("dadgmunici"));
  e.Set_comarcaproj(t("dadgcomarca"));
  e.Set_sigla(t("dadessigla"));
  e.Set_tipusempresa(t("dadestipus"));
  // The form gives a word here where annexes store an index, hence the separate conversions.
  e.Set_midaempresa(MidaSolicitante(t("dadesmida")));
  e.Set_email(t("dadescorreo"));
  e.Set_telfmobil(t("dadestelfmobil"));
  e.Set_web(t("dadesweb"));
  e.Set_telefon(t("dadestel1"));
  e.Set_fax(t("dadesfax"));
  e.Set_anyfund(t("anyf"));
  e.Set_cnae(t("dadescnae"));
  e.Set_activitat(t("dadesact1"));
  e.Set_iae(t("dadesiae"));
  e.Set_altresajutssol(m("sol2"));
  e.Set_ajutsminimis(m("sol4"));
  e.Set_autoritzacio(m("sol7"));
  e.Set_lopd(m("lopd"));
  e.Set_notificacions(m("sol43"));
  e.Set_darrerextancat(t("dadesexertanc"));
  e.Set_facturacio(t("dadesfac"));
  // An applicant has no budget figure of its own; its assets go to valoractiu below. Participants
  // choose between the two by size.
  e.Set_pressupost(kGuion);
  e.Set_plantilla(t("dadesplantilla"));
  e.Set_valoractiu(t("dadesact"));
  e.Set_despesard(t("dadesdespesard"));
  e.Set_facturaciointernacional(t("dadesfactinter"));
  e.Set_departamentinnovacio(m("innovacio_si"));
  EscribirDimension(e, t("dadesgdimensio"));
  e.Set_contractpub(kGuion);
  e.Set_normambient(kGuion);
  e.Set_datanormamb(kGuion);

  EscribirCapital(e, Filas(f, QStringLiteral("GridCapital")));

  FuentesContactos s;
  // The signer decides the matching of roles, while the name written for the representative comes
  // from dadesreplegal.
  s.R = t("solnombre");
  s.A = t("dadespersocont");
  s.T = t("dadesConTecnic");
  s.repNom = t("dadesreplegal");
  s.repNomPila = t("dadesreplegalnom");
  s.repCog1 = t("dadesreplegalcognom1");
  s.repCog2 = t("dadesreplegalcognom2");
  s.repNif = t("soldni");
  s.repEmail = t("dadescorreoreplegal");
  s.repCarrec = t("dadescarrec");
  s.tecNom = t("dadesConTecnic").trimmed();
  s.tecNomPila = t("dadesConTecnicnom").trimmed();
  s.tecCog1 = t("dadesConTecniccognom1").trimmed();
  s.tecCog2 = t("dadesConTecniccognom2").trimmed();
  s.tecEmail = t("dadesEmailTecnic");
  s.admNom = t("dadespersocont");
  s.admNomPila = t("dadespersocontnom");
  s.admCog1 = t("dadespersocontcognom1");
  s.admCog2 = t("dadespersocontcognom2");
  EscribirContactos(e, s);

  QVector<Fila> mismos, minimis;
  // The grids count only while their box is ticked; rows left behind after unticking are ignored.
  if (f.Marcado(QStringLiteral("sol2"))) mismos = Filas(f, QStringLiteral("mem2_5"));
  if (f.Marcado(QStringLiteral("sol4"))) minimis = Filas(f, QStringLiteral("mem2_6"));
  EscribirAyudas(e, mismos, minimis);

  // Passes form readers for both callables; grid rows are used whole, since they carry no extra
  // last row.
  EscribirFase(
      e, kCategoriasSolicitante, [&](const QString& n) { return f.Texto(n); },
      [&](const QString& n) { return Filas(f, n); }, actAud);
}

// ----- The participants, as stored in their annexes
void EscribirParticipante(TXMLProjecteType& p, const IFuenteDatosEnvio& f, const AnexoEnvio& anexo,
                          const QString& actAud) {
  // Two sources are used from here on: v reads the annex, t the form.
  const ValoresAnexo va(anexo);
  auto v = [&](const char* n) { return va.V(QString::fromLatin1(n)); };
  auto t = [&](const char* n) { return f.Texto(QString::fromLatin1(n)); };
  TXMLEmpresaType e = p.Get_empreses().Add();
  e.Set_tipusparticip(QStringLiteral("Participant"));
  e.Set_nom(v("fitxempnom"));
  e.Set_nif(v("fitxemnif"));
  e.Set_adreca(v("fitxempdirecc"));
  e.Set_cp(v("fitxempcp"));
  e.Set_municipi(v("fitxempmuni"));
  e.Set_comarca(v("fitxempcomar"));
  // The project address is taken from the form, so each participant repeats the one written for
  // the applicant.
  e.Set_adrecaproj(t("dadgdirecc"));
  e.Set_cpproj(t("dadgcp"));
  e.Set_municipiproj(t("dadgmunici"));
  e.Set_comarcaproj(t("dadgcomarca"));
  e.Set_sigla(v("fitxempsigla"));
  e.Set_tipusempresa(v("fitxemptipus"));
  const QString mida = MidaParticipante(v("fitxempsoltip"));
  // For size OI the figure in fitxempact goes out as pressupost and valoractiu gets "-"; for other
  // sizes it is the reverse. The test uses the converted code, so a stored "4" counts as OI.
  const bool oi = mida == u"OI";
  e.Set_midaempresa(mida);
  e.Set_email(v("fitxempcorreo"));
  e.Set_telfmobil(v("fitxempdadestelfmobil"));
  e.Set_web(v("fitxempweb"));
  e.Set_telefon(v("fitxemptel"));
  e.Set_fax(v("fitxempfax"));
  e.Set_anyfund(v("fitxempanyf"));
  e.Set_cnae(v("fitxempcnae"));
  e.Set_activitat(v("fitxempact1"));
  e.Set_iae(v("fitxempiae"));
  // The stored texts are written as they are, and also decide below whether the aid tables are
  // used.
  const QString otras = v("fsol2"), minimis = v("fsol4");
  e.Set_altresajutssol(otras);
  e.Set_ajutsminimis(minimis);
  e.Set_autoritzacio(v("fsol7"));
  e.Set_lopd(v("flopd"));
  e.Set_notificacions(v("fsol5"));
  e.Set_darrerextancat(v("fitxemptanc"));
  e.Set_facturacio(v("fitxempfac"));
  e.Set_pressupost(oi ? v("fitxempact") : kGuion);
  e.Set_plantilla(v("fitxemplantilla"));
  e.Set_valoractiu(oi ? kGuion : v("fitxempact"));
  e.Set_despesard(v("fitxempdadesdespesard"));
  e.Set_facturaciointernacional(v("fitxempdadesfactinter"));
  e.Set_departamentinnovacio(v("fitxempinnovacio_si"));
  EscribirDimension(e, v("dimensio_par"));
  // The participant frame has none of these three fields: they read "-".
  e.Set_contractpub(v("fsol9"));
  e.Set_normambient(v("fsol11"));
  const QString dataImp = v("fsoldataimp");
  e.Set_datanormamb(dataImp.isEmpty() ? kGuion : dataImp);

  // The extra last row has to go first, or it would be written as one more shareholder.
  EscribirCapital(e, SinUltima(va.Tabla(QStringLiteral("GridCapital_par"))));

  FuentesContactos s;
  s.R = v("fitxempsenyor");
  s.A = v("fitxemppersocon");
  s.T = v("fitxempConTecnic");
  s.repNom = v("fitxemprepresentant");
  s.repNomPila = v("fitxemprepresentantnom");
  s.repCog1 = v("fitxemprepresentantcognom1");
  s.repCog2 = v("fitxemprepresentantcognom2");
  s.repNif = v("fitxempdni");
  s.repEmail = v("fitxempemailrepresentant");
  s.repCarrec = v("fitxempcarrec");
  s.tecNom = v("fitxempConTecnic");
  s.tecNomPila = v("fitxempConTecnicnom");
  s.tecCog1 = v("fitxempConTecniccognom1");
  s.tecCog2 = v("fitxempConTecniccognom2");
  s.tecEmail = v("fitxempEmailTecnic");
  s.admNom = v("fitxemppersocon");
  s.admNomPila = v("fitxemppersoconnom");
  s.admCog1 = v("fitxemppersoconcognom1");
  s.admCog2 = v("fitxemppersoconcognom2");
  EscribirContactos(e, s);

  // Keeps rows by content, not by position: one with cell 1 empty is dropped wherever it stands,
  // which also covers a blank last row. That is why SinUltima is not applied to these two tables.
  auto conDatos = [](const QVector<Fila>& filas) {
    QVector<Fila> out;
    for (const Fila& c : filas)
      if (!Celda(c, 1).isEmpty()) out.append(c);
    return out;
  };
  QVector<Fila> mismos, deMinimis;
  // Exactly "S" is required; an empty or absent field leaves the table out.
  if (otras == u"S") mismos = conDatos(va.Tabla(QStringLiteral("mem2_7")));
  if (minimis == u"S") deMinimis = conDatos(va.Tabla(QStringLiteral("mem2_8")));
  EscribirAyudas(e, mismos, deMinimis);

  // Amounts and rows come from the annex, each table without its extra last row; colVacia then
  // removes blank rows further up.
  EscribirFase(
      e, kCategoriasParticipante, [&](const QString& n) { return va.V(n); },
      [&](const QString& n) { return SinUltima(va.Tabla(n)); }, actAud);
}

}  // namespace

// Fills the document from top to bottom. Nothing is written to disk, and an exception leaves the
// caller without any text.
QByteArray ConstruirXMLEnvio(const IFuenteDatosEnvio& f) {
  auto t = [&](const char* n) { return f.Texto(QString::fromLatin1(n)); };
  TXMLDadesType raiz = NuevoDocumentoDades();
  TXMLProjecteType p = raiz.Add();

  // Kept as shown because it is used twice: empty is written as "0" here and skips the
  // participants further down.
  const QString nemp = t("dadgnemp");
  p.Set_codipls(QStringLiteral("VORDA"));
  p.Set_titolproj(t("solproject"));
  p.Set_datasol(kGuion);
  p.Set_nemp(nemp.isEmpty() ? QStringLiteral("0") : nemp);
  p.Set_iniciproj(t("dginiral"));
  p.Set_fiproj(t("dgfinral"));
  // Any text without "unilateral", in whatever case, counts as bilateral, an empty one included.
  p.Set_tipusproj(t("tipus_projecte").contains(u"Unilateral", Qt::CaseInsensitive)
                      ? QStringLiteral("Unilateral")
                      : QStringLiteral("Bilateral Alemanya"));
  p.Set_tipussol(kGuion);
  p.Set_modalitat(QStringLiteral("S"));
  p.Set_codisic(t("codi_sic_xml"));
  p.Set_ambitestrat(t("ambit_sec"));
  p.Set_tecnologia(t("tecnologia"));
  p.Set_importsol(t("solimport"));
  p.Set_costprevist(t("solinvpre"));
  p.Set_sap(SN(f.Marcado(QStringLiteral("anim1"))));
  p.Set_cdti(kGuion);
  p.Set_inicontract(kGuion);
  p.Set_entcol(kGuion);
  p.Set_comunitat(kGuion);
  p.Set_titolprojcast(kGuion);
  QString breu;
  // Each line gets its own CR LF, the last one too; an empty memo gives an empty description.
  for (const QString& l : f.LineasMemo(QStringLiteral("dadgmem"))) breu += l + QStringLiteral("\r\n");
  p.Set_breudesc(breu);

  TXMLDocsType docs = p.Get_docs();
  TXMLDocType d = docs.Add();
  d.Set_tipdoc(QStringLiteral("Imprès Sol·licitud"));
  d.Set_refdoc(QString());
  // The second document entry appears only when the form has a path; the path itself is not
  // written, refdoc stays empty.
  if (!t("ruta").isEmpty()) {
    TXMLDocType d2 = docs.Add();
    d2.Set_tipdoc(QStringLiteral("Annex sol·licitud"));
    d2.Set_refdoc(QString());
  }

  // Activities; the audit activity comes after them, numbered by the grid's row count.
  const QVector<Fila> act = Filas(f, QStringLiteral("act"));
  // Stays 1 when no activities are written, so the audit activity is then the first.
  int numAuditoria = 1;
  // Only the first row is tested: when its number is empty the whole grid is taken as blank.
  // Otherwise every row goes out, including any later one without a number.
  if (!act.isEmpty() && !Celda(act[0], 0).isEmpty()) {
    TXMLActivitatsType as = p.Get_activitats();
    for (const Fila& c : act) {
      TXMLActivitatType a = as.Add();
      a.Set_numact(Celda(c, 0));
      a.Set_nomact(Celda(c, 1));
      a.Set_datainiact(Celda(c, 2));
      a.Set_datafiact(Celda(c, 3));
      a.Set_descact(Celda(c, 5));
      a.Set_resultact(Celda(c, 6));
    }
    // With 3 rows the audit activity gets number 4. The count is of rows, not of the numbers typed
    // in cell 0.
    numAuditoria = int(act.size()) + 1;
  }
  // One positive total is enough, and evaluation stops there, so later totals are not converted at
  // all.
  const bool hayAuditoria = TextoAReal(t("total_dv")) > 0 || TextoAReal(t("total_da")) > 0 ||
                            TextoAReal(t("total_ind")) > 0;
  // Passed to every company even when no audit activity is added, as audit cost rows need a number
  // in any case.
  const QString actAud = QString::number(numAuditoria);
  if (hayAuditoria) {
    // Reaches the same list used above, or creates it when the grid gave no activities.
    TXMLActivitatType a = p.Get_activitats().Add();
    a.Set_numact(actAud);
    a.Set_nomact(QStringLiteral("Tasques d'auditoria"));
    a.Set_datainiact(QString());
    a.Set_datafiact(QString());
    a.Set_descact(QString());
    a.Set_resultact(QString());
  }

  EscribirSolicitante(p, f, actAud);

  if (!nemp.isEmpty()) {
    bool ok = false;
    // Spaces around the number are accepted: " 2 " gives 2, while "2,5" stops the whole generation
    // with an exception.
    const int n = nemp.trimmed().toInt(&ok);
    if (!ok)
      throw std::invalid_argument(
          QStringLiteral("'%1' no és un valor enter vàlid").arg(nemp).toStdString());
    // The number only opens or closes this step and does not limit it: with "1" and three company
    // annexes, all three are written.
    if (n > 0) {
      for (const AnexoEnvio& a : f.Anexos())
        if (!a.id.contains(u"pag")) EscribirParticipante(p, f, a, actAud);
    }
  }

  // Runs after the last setter, so it is handed the finished tree, with the elements that were set
  // to empty text above.
  RellenarVacios(raiz.DOMElement());
  return TextoDades(raiz);
}

QString RutaXMLEnvio() { return QDir(CarpetaPrograma()).filePath(QStringLiteral("xml_envio.xml")); }

// The text is built outside the try block, so bad form data still reaches the caller as an
// exception; only a failure of the copy is turned into a message.
QByteArray GenerarXMLEnvio(const IFuenteDatosEnvio& fuente, QString* errorCopia) {
  QByteArray texto = ConstruirXMLEnvio(fuente);
  // Cleared before the attempt, so a reason left from an earlier call cannot be taken for a new
  // one.
  if (errorCopia) errorCopia->clear();
  try {
    // The copy holds the whole application: enciphered like the application file itself.
    EscribirArchivoCifrado(RutaXMLEnvio(), texto);
  } catch (const std::exception& e) {
    if (errorCopia)
      *errorCopia = QStringLiteral("No s'ha pogut desar la còpia %1: %2")
                        .arg(RutaXMLEnvio(), QString::fromLocal8Bit(e.what()));
  }
  return texto;
}

}  // namespace vorda::dades
