// The field rules of the participant frame: exit checks, key filters, help on entering,
// copied and composed names, dependent fields, the declaration pages and their
// questions, the measures memo, the month and code pickers and the help buttons.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <exception>
#include <iterator>
#include <utility>

#include "dialogs/UCnae.h"
#include "dialogs/UFseleccion.h"
#include "dialogs/UMeses.h"
#include "dialogs/Upobl.h"
#include "exchange/net/UEnvioDatos.h"
#include "form/UAyudaFormulario.h"
#include "form/UDatosEmpresa.h"
#include "form/UFrame_empresas.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/GrupoEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/validation/UFuncion.h"
#include "foundation/validation/UMensajes.h"
#include "foundation/validation/UValidaciones.h"

namespace vorda {

namespace {

// "#año" in any case replaced by the year and a full stop.
QString ConAnio(QString texto, int anio) {
  texto.replace(QStringLiteral("#año"), QString::number(anio) + u'.', Qt::CaseInsensitive);
  return texto;
}

// The help sizes of the fields, by help number (height, width).
QSize TamanoAyudaCampo(int n) {
  if (n == 15) return {350, 200};
  if (n == 16) return {750, 600};
  static const QList<int> pequenos{11, 12, 13, 14, 18, 19, 32, 33, 51, 52, 53, 54, 56, 61, 65};
  static const QList<int> medianos{20, 21, 22, 34, 55, 62, 63, 64, 66};
  if (pequenos.contains(n)) return {350, 220};
  if (medianos.contains(n)) return {350, 300};
  return {450, 300};
}

// The "AJUDA" buttons with a file of their own; the others open "Ajuda" + their number.
constexpr zek::AyudaFija kAyudasFijas[] = {{"BitBtn3", "Ajuda55.rvf", 410, 450},
                                           {"BitBtn8", "Ajuda69.rvf", 450, 500},
                                           {"BtnMateixes2", "Ajuda31.rvf", 410, 450},
                                           {"BtnMinimis", "Ajuda92.rvf", 250, 350},
                                           {"BitBtn10", "Ajuda93.rvf", 250, 350}};

// The window of a numbered "AJUDA" button.
QSize TamanoAyudaBoton(int n) {
  if (n == 57 || n == 89) return {800, 775};
  if (n == 60 || n == 70) return {400, 300};
  if (n == 62) return {400, 250};
  if (n == 64) return {350, 200};
  return {500, 300};  // 48
}

struct Declaracion {
  const char* no;
  const char* si;
  const char* pagina;
  const char* rejilla;  // null: the measures
  const char* pregunta;
  bool ayudaConFoco;    // help only when the yes box has the focus
  bool ayudaSinCarga;   // help only while the form is not loading
};
constexpr Declaracion kDeclaraciones[] = {
    {"fsol1", "fsol2", "AdvTabSheet3", "mem2_7",
     "Ha modificat la declaració d'ajudes rebudes i/o sol·licitades pel mateix projecte, això pot afectar a les "
     "dades descrites al full adjunt, desitja continuar?",
     false, true},
    {"fsol3", "fsol4", "AdvTabSheet5", "mem2_8",
     "Ha modificat la declaració de les ajudes rebudes/sol·licitades en concepte de minimis, això pot afectar a "
     "les dades descrites al full adjunt, desitja continuar?",
     true, true},
    {"fsol3_1", "fsol4_1", "AdvTabSheet11", "mem2_9",
     "Ha modificat la declaració de les ajudes rebudes/sol·licitades en concepte de minimis en el sector pesquer, "
     "això pot afectar a les dades descrites al full adjunt, desitja continuar?",
     true, true},
    {"fsol3_2", "fsol4_2", "AdvTabSheet8", nullptr,
     "Ha modificat la declaració dels mitjans adoptats per prevenir i detectar casos d'assetjament sexual i "
     "d'assetjament per raó de sexe, això pot afectar a les dades descrites al full adjunt, desitja continuar?",
     true, false},
};

// Keys of the number fields.
void SoloDigitos(QChar& c) {
  if (!c.isDigit() && c != u'\b') c = QChar();
}
void SoloImporte(const TPBEditEx* e, QChar& c) {
  if (c == u'\b' || c.isDigit()) return;
  if (c == u',' && !e->text().contains(u',')) return;
  c = QChar();
}

// Enter adds no third line to the measures memo.
class FiltroDosLineas : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(e)->key();
      auto* m = qobject_cast<TMemoEx*>(o);
      if (m && (k == Qt::Key_Return || k == Qt::Key_Enter) && m->document()->blockCount() >= 2) return true;
    }
    return false;
  }
};

// The wheel never changes the company type.
class FiltroRueda : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Wheel; }
};

}  // namespace

bool TFrame_empresas::EjecutarComprobacion(const QString& campo) {
  const ComprobacionSalida c = comprobaciones_.value(campo);
  auto* w = qobject_cast<QWidget*>(BuscarComponente(campo));
  if (!c || !w) return true;
  const ResultadoSalida r = c(w);
  if (r.aceptado) return true;
  IrAControl(r.foco ? r.foco : w);
  if (!r.mensaje.isEmpty()) MensajeInformacion(this, QString(), r.mensaje);
  if (r.vaciar)
    if (auto* e = qobject_cast<TPBEditEx*>(w)) e->clear();
  return false;
}

void TFrame_empresas::MostrarAyudaCampo(QWidget* campo) { zek::AyudaCampo(campo, &TamanoAyudaCampo); }

void TFrame_empresas::BotonAyuda(const QString& boton) {
  zek::AbrirAyudaBoton(BuscarComponente(boton), kAyudasFijas, &TamanoAyudaBoton);
}

void TFrame_empresas::fitxemnifExit() {
  auto* e = Edit(QStringLiteral("fitxemnif"));
  if (!e || e->text().isEmpty()) return;
  const QString valor = e->text();
  if (valor == NifAnterior) return;
  // Leaving again without a change makes no new lookup.
  NifAnterior = valor;
  std::optional<empreses::TXMLEmpresesType> datos =
      enlaces_.consultarEmpresa ? enlaces_.consultarEmpresa(valor) : zek::ConsultarEmpresa(valor);
  if (!datos) return;
  if (MensajePregunta(this, QString(), QStringLiteral("Vol carregar les dades de l'empresa amb NIF ") + valor +
                                           u'?') == QMessageBox::Yes)
    CargarDatosEmpresa(datos);
}

void TFrame_empresas::BitBtn_entjurClick() {
  auto* e = Edit(QStringLiteral("fitxemptipus"));
  if (!e) return;
  // The list is read in memory; no plain copy of it is ever written.
  QString valor = e->text();
  if (TFseleccion::Seleccionar(this, QStringLiteral("TipoEmpresa"), valor)) e->setText(valor);
}

namespace {
void ElegirCodigo(TFrame_empresas& f, const char* campo, bool iae, const char* nota) {
  auto* e = f.Edit(QString::fromLatin1(campo));
  if (!e) return;
  try {
    TFCnae d;
    if (iae)
      d.cargarDatosIAE();
    else
      d.cargarDatosCNAE();
    if (!e->text().isEmpty()) {
      d.a1->setChecked(true);
      d.abuscar->setText(e->text());
      d.abuscarChange();
    }
    d.MostrarNota(QString::fromUtf8(nota));
    EjecutarModal(d);
    if (d.aceptado) e->setText(d.codigo);
  } catch (const std::exception& ex) {
    MensajeInformacion(&f, QString(), QString::fromUtf8(ex.what()));
  }
}
}  // namespace

void TFrame_empresas::BitBtnfitxempcnaeClick() {
  ElegirCodigo(*this, "fitxempcnae", false,
               "A l'hora de cercar el seu epígraf cal tenir en compte que el llistat és el del CCAE 2009.");
}

void TFrame_empresas::BitBtnfitxempiaeClick() {
  ElegirCodigo(*this, "fitxempiae", true,
               "A l'hora de cercar el seu epígraf cal tenir en compte que el llistat es divideix en tres "
               "classificacions segons es tracti d'activitats empresarials, professionals o artístiques. Cal que "
               "afegeixin al seu epígraf com a primer dígit el 1, 2 o 3 en funció de la classificació si no s'ha "
               "considerat abans.");
}

void TFrame_empresas::BitBtnMes2Click() {
  auto* e = Edit(QStringLiteral("fmesf"));
  if (!e) return;
  try {
    TFMeses d;
    d.cargarDatosMeses();
    if (EjecutarModal(d) == QDialog::Accepted) e->setText(d.mes);
  } catch (const std::exception& ex) {
    MensajeInformacion(this, QString(), QString::fromUtf8(ex.what()));
  }
}

void TFrame_empresas::AplicarGrupo(TCheckBoxEx* k) {
  if (!k || !k->isChecked() || !k->Grupo()) return;
  for (TCheckBoxEx* otra : k->Grupo()->Miembros())
    if (otra != k && otra->isChecked()) otra->setChecked(false);
}

void TFrame_empresas::DependientesAccionista(TPBEditEx* accionista) {
  for (QObject* o : Componentes().Lista()) {
    auto* e = qobject_cast<TPBEditEx*>(o);
    if (!e || e->ObligadoSi() != accionista) continue;
    if (!accionista->text().isEmpty()) {
      e->setEnabled(true);
      e->setColor(kColorCampo);
    } else {
      e->setEnabled(false);
      e->setColor(kColorNoDisponible);
      e->clear();
    }
  }
}

void TFrame_empresas::ReglaDeclaracion(int i, TCheckBoxEx* pulsada) {
  const Declaracion& d = kDeclaraciones[i];
  auto* si = Casilla(QString::fromLatin1(d.si));
  if (!si) return;
  const QString pagina = QString::fromLatin1(d.pagina);
  const bool marcado = si->isChecked();
  AplicarGrupo(pulsada);
  if (!marcado && !FormularioCargando()) {
    if (!PaginaVisible(pagina)) {
      MarcarCambio();
      return;
    }
    bool dejar = Limpiando;
    if (!dejar)
      dejar = MensajeInformacion(this, QString(), QString::fromUtf8(d.pregunta), QMessageBox::Yes | QMessageBox::No) ==
              QMessageBox::Yes;
    if (dejar) {
      MostrarPagina(pagina, false);
      if (d.rejilla) {
        TStringAlignGrid* g = Rejilla(QString::fromLatin1(d.rejilla));
        LimpiarGrid(g);
        if (i == 0)
          AjustarFilasMem2_7();
        else
          AjustarFilasGrid(g);
        if (g) g->viewport()->update();
      } else {
        if (auto* grupo = qobject_cast<TGrupoEx*>(BuscarComponente(QStringLiteral("fmesures")))) grupo->setObligado(false);
        for (int m = 1; m <= 10; ++m)
          if (auto* k = Casilla(QStringLiteral("fmesura") + QString::number(m))) k->setChecked(false);
      }
    } else {
      si->setChecked(true);
    }
  }
  if (si->isChecked()) {
    const bool condicion = !PaginaVisible(pagina) && si->HelpContext() != 0 && (!d.ayudaConFoco || si->hasFocus()) &&
                           (!d.ayudaSinCarga || !FormularioCargando());
    if (condicion)
      zek::AbrirAyuda(QStringLiteral("ajuda") + QString::number(si->HelpContext()) + QStringLiteral(".rvf"), 200, 350);
    MostrarPagina(pagina, true);
  }
  MarcarCambio();
}

void TFrame_empresas::InstalarReglas() {
  auto edit = [this](const char* n) { return Edit(QString::fromLatin1(n)); };
  auto comprobar = [this](const char* n, ComprobacionSalida c) {
    if (auto* e = Edit(QString::fromLatin1(n))) {
      comprobaciones_.insert(e->objectName(), c);
      e->setComprobacionSalida(c);
    }
  };
  auto texto = [](QWidget* w) { return static_cast<TPBEditEx*>(w)->text(); };
  auto poner = [](QWidget* w, const QString& t) { static_cast<TPBEditEx*>(w)->setText(t); };

  // 1. Exit checks.
  for (const char* n : {"fitxemptel", "fitxempdadestelfmobil"})
    comprobar(n, [texto](QWidget* w) {
      QString m;
      if (texto(w).isEmpty() || vTelefono(texto(w), m)) return ResultadoSalida::Aceptar();
      return ResultadoSalida::Rechazar(zek::TextoCodigo(m));
    });
  comprobar("fitxempcp", [this, texto](QWidget* w) {
    return zek::ComprobarCodigoPostalCompleto(this, texto(w), Edit(QStringLiteral("fitxempmuni")),
                                              Edit(QStringLiteral("fitxempcomar")));
  });
  for (const char* n : {"fitxempcorreo", "fitxempEmailTecnic", "fitxempemailrepresentant"})
    comprobar(n, [texto](QWidget* w) { return zek::ComprobarCorreo(texto(w)); });
  for (const auto& [n, anio] : {std::pair{"fitxemptanc", 2017}, std::pair{"fitxempanyf", 2018}})
    comprobar(n, [texto, anio = anio](QWidget* w) {
      QString m;
      if (texto(w).isEmpty() || vAnio(texto(w), anio, m)) return ResultadoSalida::Aceptar();
      return ResultadoSalida::Rechazar(ConAnio(zek::TextoCodigo(m), anio));
    });
  comprobar("fitxempdni", [texto, poner](QWidget* w) {
    QString t = texto(w), m;
    if (t.isEmpty()) return ResultadoSalida::Aceptar();
    t = RellenarCeros(t, 9);
    if (!vNIF(t, m)) return ResultadoSalida::Rechazar(zek::TextoCodigo(m));
    poner(w, t);
    return ResultadoSalida::Aceptar();
  });
  comprobar("fitxemnif", [texto, poner](QWidget* w) {
    QString t = texto(w), m;
    if (t.isEmpty()) return ResultadoSalida::Aceptar();
    t = RellenarCeros(t, 9);
    if (!vNIFCIF(t, m)) return ResultadoSalida::Rechazar(zek::TextoCodigo(m));
    poner(w, t);
    return ResultadoSalida::Aceptar();
  });
  for (const char* n : {"fitxempfac", "fitxempact", "fitxempdadesdespesard", "fitxempdadesfactinter"})
    comprobar(n, &zek::ComprobarImporte);
  comprobar("fitxemplantilla", &zek::ComprobarPlantilla);
  comprobar("fimportremuneracio", [texto, poner](QWidget* w) {
    QString t = texto(w), m;
    if (t.isEmpty()) return ResultadoSalida::Aceptar();
    if (!vImporte(t, m)) return ResultadoSalida::Rechazar(zek::TextoCodigo(m));
    poner(w, t);
    const int n = static_cast<TPBEditEx*>(w)->MaxLength();
    QString copia = t;
    if (!vLongitudMaxima(copia, n, m)) {
      const double maximo = CifraAReal(QString(qMax(0, n - 3), u'9') + QStringLiteral(",99"));
      return ResultadoSalida::Rechazar(
          QStringLiteral("El valor introduït ha de ser menor o igual que ") + FormatearImporte(maximo) + u'.', false);
    }
    return ResultadoSalida::Aceptar();
  });
  comprobar("fdiaf", [this, texto](QWidget* w) {
    QString m;
    const QString dia = texto(w);
    if (dia.isEmpty()) return ResultadoSalida::Aceptar();
    if (!vDia(dia, m)) return ResultadoSalida::Rechazar(zek::TextoCodigo(m));
    auto* mes = Edit(QStringLiteral("fmesf"));
    if (mes && !mes->text().isEmpty() && !vFechaMes(dia, mes->text(), QStringLiteral("2018"), QStringLiteral("cat"), m))
      return ResultadoSalida::Rechazar(zek::TextoCodigo(m));
    return ResultadoSalida::Aceptar();
  });
  if (auto* mes = edit("fmesf"))
    connect(mes, &TPBEdit::alCambiar, this, [this, mes] {
      auto* dia = Edit(QStringLiteral("fdiaf"));
      // A stored date is shown as it is.
      if (!dia || mes->text().isEmpty() || dia->text().isEmpty() || FormularioCargando()) return;
      QString m;
      try {
        if (vFechaMes(dia->text(), mes->text(), QStringLiteral("2018"), QStringLiteral("cat"), m)) return;
        IrAControl(dia);
        MensajeInformacion(this, QString(), zek::TextoCodigo(m));
        dia->clear();
      } catch (...) {
      }
    });

  // 7 (tax number). The value on entering; the lookup once the check accepted a change.
  if (auto* nif = edit("fitxemnif")) {
    connect(nif, &TPBEditEx::entrado, this, [this, nif] { NifAnterior = nif->text(); });
    connect(nif, &TPBEditEx::salido, this, &TFrame_empresas::fitxemnifExit);
  }

  // 2. Key filters.
  for (const char* n : {"fitxempcp", "fitxemptel", "fdiaf", "fitxempanyf", "fitxemptanc", "fitxempdadestelfmobil"})
    if (auto* e = edit(n)) e->setAlPulsarTecla(&SoloDigitos);
  QStringList importes{QStringLiteral("fitxemplantilla"), QStringLiteral("fitxempfac"), QStringLiteral("fitxempact"),
                       QStringLiteral("fimportremuneracio"), QStringLiteral("fitxempdadesdespesard"),
                       QStringLiteral("fitxempdadesfactinter")};
  for (const zek::Elemento* e : zek::CatalogoMarco().DeClase(zek::Clase::FilaMatriz)) importes << e->campos;
  for (const QString& n : importes)
    if (auto* e = Edit(n)) e->setAlPulsarTecla([e](QChar& c) { SoloImporte(e, c); });

  // 3. Help on entering an empty field; the amounts are edited as plain numbers.
  for (const char* n : {"fitxempsigla", "fitxemppersocon", "fitxemptanc", "fitxempConTecnic", "fitxempdginiral",
                        "fitxempdgfinral", "fitxemprepresentant", "fitxempcarrec", "fitxemprepresentantnom",
                        "fitxemprepresentantcognom1", "fitxemprepresentantcognom2", "fitxemppersoconnom",
                        "fitxemppersoconcognom1", "fitxemppersoconcognom2", "fitxempConTecnicnom",
                        "fitxempConTecniccognom1", "fitxempConTecniccognom2", "dadgdirecc_par", "fitxempnom",
                        "fitxempcorreo", "fitxempEmailTecnic", "fitxempemailrepresentant", "fitxempsenyor",
                        "fobservacions", "fitxempact1"})
    if (auto* e = edit(n)) connect(e, &TPBEditEx::entrado, this, [this, e] { MostrarAyudaCampo(e); });
  if (auto* m = qobject_cast<TMemoEx*>(BuscarComponente(QStringLiteral("fobservacions1"))))
    connect(m, &TMemoEx::entrado, this, [this, m] { MostrarAyudaCampo(m); });
  for (const char* n : {"fitxemplantilla", "fitxempfac", "fitxempact", "fimportremuneracio", "fitxempdadesdespesard",
                        "fitxempdadesfactinter"})
    if (auto* e = edit(n))
      connect(e, &TPBEditEx::entrado, this, [this, e] {
        MostrarAyudaCampo(e);
        e->setText(LimpiarCifra(e->text()));
      });

  // 4. Copies and composed names.
  auto copiar = [this, edit](const char* de, const char* a) {
    auto* o = edit(de);
    auto* d = edit(a);
    if (o && d) connect(o, &TPBEdit::alCambiar, this, [o, d] { d->setText(o->text()); });
  };
  copiar("fitxempnom", "fitxempempresa");
  copiar("fitxempsenyor", "fitxemprepresentant");
  copiar("ea5", "fitxempinvpre");
  auto componer = [this, edit](const char* base, QList<const char*> destinos) {
    const QString b = QString::fromLatin1(base);
    TPBEditEx* partes[3] = {Edit(b + QStringLiteral("nom")), Edit(b + QStringLiteral("cognom1")),
                            Edit(b + QStringLiteral("cognom2"))};
    for (TPBEditEx* p : partes) {
      if (!p) return;
      connect(p, &TPBEdit::alCambiar, this, [partes, destinos, edit] {
        const QString n = ComponerNombreCompleto(partes[0]->text(), partes[1]->text(), partes[2]->text());
        for (const char* d : destinos)
          if (auto* e = edit(d)) e->setText(n);
      });
    }
  };
  componer("fitxemprepresentant", {"fitxempsenyor", "fitxemprepresentant"});
  componer("fitxemppersocon", {"fitxemppersocon"});
  componer("fitxempConTecnic", {"fitxempConTecnic"});

  // 5. Dependent fields.
  for (int i = 1; i <= 4; ++i)
    if (auto* a = Edit(QStringLiteral("accionista") + QString::number(i)))
      connect(a, &TPBEdit::alCambiar, this, [this, a] { DependientesAccionista(a); });
  if (auto* k = Casilla(QStringLiteral("fmesura10")))
    connect(k, &TCheckBoxEx::alPulsar, this, [this, k] {
      auto* m = qobject_cast<TMemoEx*>(BuscarComponente(QStringLiteral("faltres_mesures")));
      if (!m) return;
      m->setEnabled(k->isChecked());
      m->setObligado(k->isChecked());
      m->setColor(k->isChecked() ? kColorCampo : kColorNoDisponible);
      if (!k->isChecked()) m->clear();
    });
  for (const char* n : {"fsol39", "fsol40"})
    if (auto* k = Casilla(QString::fromLatin1(n)))
      connect(k, &TCheckBoxEx::alPulsar, this, [this, k] {
        AplicarGrupo(k);
        auto* m = qobject_cast<TMemoEx*>(BuscarComponente(QStringLiteral("fobservacions1")));
        auto* si = Casilla(QStringLiteral("fsol39"));
        if (!m || !si) return;
        const bool on = si->isChecked();
        m->setEnabled(on);
        m->setObligado(on);
        m->setColor(on ? kColorCampo : kColorSoloLectura);
        if (!on) m->clear();
      });

  // 6. Group rule with the change mark.
  for (const char* n : {"fsol5", "fsol6", "fsol7", "fsol8", "fsol43", "fitxempinnovacio_si", "fitxempinnovacio_no",
                        "flopd", "fajutaddi_no", "fajutaddi_si"})
    if (auto* k = Casilla(QString::fromLatin1(n)))
      connect(k, &TCheckBoxEx::alPulsar, this, [this, k] {
        AplicarGrupo(k);
        MarcarCambio();
      });

  // 7. Declarations with their pages.
  for (int i = 0; i < int(std::size(kDeclaraciones)); ++i)
    for (const char* n : {kDeclaraciones[i].no, kDeclaraciones[i].si})
      if (auto* k = Casilla(QString::fromLatin1(n)))
        connect(k, &TCheckBoxEx::alPulsar, this, [this, i, k] { ReglaDeclaracion(i, k); });

  // 8. At most two lines of other measures.
  if (auto* m = qobject_cast<TMemoEx*>(BuscarComponente(QStringLiteral("faltres_mesures")))) {
    m->installEventFilter(new FiltroDosLineas(m));
    connect(m, &TMemoEx::alCambiar, this, [m] {
      QStringList lineas = m->toPlainText().split(u'\n');
      if (lineas.size() <= 2) return;
      m->setPlainText(lineas.mid(0, 2).join(u'\n'));
      m->moveCursor(QTextCursor::End);
    });
  }

  // 10, 9. Pickers.
  auto boton = [this](const char* n, void (TFrame_empresas::*f)()) {
    if (auto* b = qobject_cast<QAbstractButton*>(BuscarComponente(QString::fromLatin1(n))))
      connect(b, &QAbstractButton::clicked, this, f);
  };
  boton("BitBtn_entjur", &TFrame_empresas::BitBtn_entjurClick);
  boton("BitBtnfitxempcnae", &TFrame_empresas::BitBtnfitxempcnaeClick);
  boton("BitBtnfitxempiae", &TFrame_empresas::BitBtnfitxempiaeClick);
  boton("BitBtnMes2", &TFrame_empresas::BitBtnMes2Click);

  // 11. The wheel over the company type.
  if (auto* k = qobject_cast<QComboBox*>(BuscarComponente(QStringLiteral("fitxempsoltip"))))
    k->installEventFilter(new FiltroRueda(k));

  // 12. Help buttons.
  zek::ConectarBotonesAyuda(
      this, zek::CatalogoMarco(), [this](const QString& n) { return BuscarComponente(n); }, kAyudasFijas,
      &TamanoAyudaBoton);

  // 13. Other changes.
  if (auto* k = qobject_cast<QComboBox*>(BuscarComponente(QStringLiteral("fitxempsoltip"))))
    connect(k, &QComboBox::currentIndexChanged, this, [this] { MarcarCambio(); });
  if (auto* e = edit("indrecerca"))
    connect(e, &TPBEdit::alCambiar, this, [this] {
      if (enlaces_.recalcularResumenes) enlaces_.recalcularResumenes();
    });
}

}  // namespace vorda
