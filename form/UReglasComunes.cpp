/*
 * Holds field rules that work on whatever controls the caller passes, keeping no state of their
 * own between calls. The exit checks share one path: an empty field is accepted, a validator
 * judges a copy of the text, and the result either lets the user leave or carries a message that
 * TextoCodigo made from the validator's code. Other functions switch or empty the fields that hang
 * on a master, and two of them, ComponerNombre and LimitarLineas, are called once at set-up and
 * work from then on through signals.
 */
#include "form/UReglasComunes.h"

#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <exception>

#include "dialogs/UCnae.h"
#include "dialogs/UMeses.h"
#include "dialogs/Upobl.h"
#include "foundation/UUtilidades.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/GrupoEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/UDialogos.h"
#include "foundation/validation/UFuncion.h"
#include "foundation/validation/UMensajes.h"
#include "foundation/validation/UValidaciones.h"

namespace vorda::zek {

QString TextoCodigo(const QString& codigo) {
  // The lookup may throw; the code itself is then returned, so a refusal still has something to
  // show.
  try {
    const QString t = ObtenerMensajeError(codigo, QStringLiteral("cat"));
    return t.isEmpty() ? codigo : t;
  } catch (const std::exception&) {
    return codigo;
  }
}

ResultadoSalida ComprobarImporte(QWidget* w) {
  // The cast is unchecked: the widget must really be a TPBEditEx. The same holds for the other
  // exit checks that take a QWidget and cast it this way.
  auto* e = static_cast<TPBEditEx*>(w);
  QString t = e->text(), m;
  if (t.isEmpty()) return ResultadoSalida::Aceptar();
  // The validator works on the copy t, so a refused amount stays in the field as the user typed
  // it; only an accepted one is written back.
  if (!vImporte(t, m)) return ResultadoSalida::Rechazar(TextoCodigo(m));
  e->setText(t);
  return ResultadoSalida::Aceptar();
}

ResultadoSalida ComprobarCorreo(const QString& texto) {
  QString m;
  if (texto.isEmpty() || vEmail(texto, m)) return ResultadoSalida::Aceptar();
  // m may come back as the ready text kMensajeVariosMail instead of a code; that one is shown as
  // it is, without a lookup.
  return ResultadoSalida::Rechazar(m == QString::fromUtf8(kMensajeVariosMail) ? m : TextoCodigo(m));
}

ResultadoSalida ComprobarCodigoPostalCompleto(QWidget* duenyo, const QString& codigo, QWidget* municipio,
                                              QWidget* comarca) {
  QString m;
  if (codigo.isEmpty()) return ResultadoSalida::Aceptar();
  if (!vCodigoPostal(codigo, m)) return ResultadoSalida::Rechazar(TextoCodigo(m));
  // A valid code of another length is accepted here without completing anything; the lookup below
  // is for five characters only.
  if (codigo.size() != 5) return ResultadoSalida::Aceptar();
  auto* muni = qobject_cast<TPBEditEx*>(municipio);
  auto* comar = qobject_cast<TPBEditEx*>(comarca);
  // The lookup works on copies, written back only after it succeeds, so a failure leaves both
  // edits untouched. A failure is shown but still accepted, which lets the user leave the field.
  QString vm = muni ? muni->text() : QString(), vc = comar ? comar->text() : QString();
  try {
    ComprobarCodigoPostal(duenyo, codigo, vm, vc);
  } catch (const std::exception& e) {
    MensajeInformacion(duenyo, QString(), QString::fromUtf8(e.what()));
    return ResultadoSalida::Aceptar();
  }
  if (muni) muni->setText(vm);
  if (comar) comar->setText(vc);
  return ResultadoSalida::Aceptar();
}

ResultadoSalida ComprobarPlantilla(QWidget* w) {
  auto* e = static_cast<TPBEditEx*>(w);
  QString t = e->text(), m;
  if (t.isEmpty()) return ResultadoSalida::Aceptar();
  if (!vImporteDecimales(t, m)) return ResultadoSalida::Rechazar(TextoCodigo(m));
  // Starts at zero so that a text whose conversion throws is refused below with the same message
  // as a zero.
  double v = 0;
  try {
    v = CifraAReal(EliminarPuntos(t));
  } catch (const std::exception&) {
  }
  if (v <= 0) return ResultadoSalida::Rechazar(QStringLiteral("El camp plantilla ha de ser més gran que zero."));
  e->setText(t);
  return ResultadoSalida::Aceptar();
}

ResultadoSalida ComprobarNif(QWidget* w, bool cif) {
  auto* e = static_cast<TPBEditEx*>(w);
  if (e->text().isEmpty()) return ResultadoSalida::Aceptar();
  QString m;
  // Padding comes before the check, so a shorter number is judged at nine characters; the padded
  // text reaches the field only if it passes.
  QString t = RellenarCeros(e->text(), 9);
  if (!(cif ? vNIFCIF(t, m) : vNIF(t, m))) return ResultadoSalida::Rechazar(TextoCodigo(m));
  e->setText(t);
  return ResultadoSalida::Aceptar();
}

ResultadoSalida ComprobarTelefono(QWidget* w) {
  const QString t = static_cast<TPBEditEx*>(w)->text();
  QString m;
  if (t.isEmpty() || vTelefono(t, m)) return ResultadoSalida::Aceptar();
  return ResultadoSalida::Rechazar(TextoCodigo(m));
}

ResultadoSalida ComprobarAnio(QWidget* w, int maximo) {
  const QString t = static_cast<TPBEditEx*>(w)->text();
  QString m;
  if (t.isEmpty() || vAnio(t, maximo, m)) return ResultadoSalida::Aceptar();
  QString texto = TextoCodigo(m);
  texto.replace(QStringLiteral("#año"), QString::number(maximo) + u'.', Qt::CaseInsensitive);
  return ResultadoSalida::Rechazar(texto);
}

ResultadoSalida ComprobarDia(QWidget* w, const TPBEditEx* mes) {
  const QString dia = static_cast<TPBEditEx*>(w)->text();
  QString m;
  if (dia.isEmpty()) return ResultadoSalida::Aceptar();
  if (!vDia(dia, m)) return ResultadoSalida::Rechazar(TextoCodigo(m));
  // With no month yet only the day itself is checked; ComprobarMesFirma covers the case where the
  // month changes later. 2018 is not a leap year, so February counts 28 days.
  if (mes && !mes->text().isEmpty() &&
      !vFechaMes(dia, mes->text(), QStringLiteral("2018"), QStringLiteral("cat"), m))
    return ResultadoSalida::Rechazar(TextoCodigo(m));
  return ResultadoSalida::Aceptar();
}

// The counterpart of ComprobarDia, run from the month's side. Nothing happens while either field
// is empty, and a check that throws leaves the day as it is.
void ComprobarMesFirma(QWidget* duenyo, TPBEditEx* dia, const TPBEditEx* mes,
                       const std::function<void(QWidget*)>& irA) {
  if (!dia || !mes || mes->text().isEmpty() || dia->text().isEmpty()) return;
  QString m;
  try {
    if (vFechaMes(dia->text(), mes->text(), QStringLiteral("2018"), QStringLiteral("cat"), m)) return;
  } catch (const std::exception&) {
    return;
  }
  // The focus moves before the message is shown, and the day is emptied last, so it can still be
  // seen while the user reads why.
  irA(dia);
  MensajeInformacion(duenyo, QString(), TextoCodigo(m));
  dia->clear();
}

void SoloDigitos(QChar& c) {
  // A refused key is handed back as the null QChar.
  if (!c.isDigit() && c != u'\b') c = QChar();
}

void SoloImporte(const TPBEditEx* e, QChar& c) {
  if (c == u'\b' || c.isDigit()) return;
  // The first comma passes and a second does not: with "12,5" in the field another "," is refused.
  if (c == u',' && !e->text().contains(u',')) return;
  c = QChar();
}

void AplicarGrupo(TCheckBoxEx* k) {
  // A box being unticked ends here, so if the setChecked(false) below leads back to this function
  // it does not go round the group again.
  if (!k || !k->isChecked() || !k->Grupo()) return;
  for (TCheckBoxEx* otra : k->Grupo()->Miembros())
    if (otra != k && otra->objectName() != k->objectName() && otra->isChecked()) otra->setChecked(false);
}

void ActivarDependiente(QWidget* w, bool on, const QColor& apagado) {
  // A widget that is not a TCampo is left alone, not even disabled.
  auto* c = dynamic_cast<TCampo*>(w);
  if (!c) return;
  w->setEnabled(on);
  c->setColor(on ? kColorCampo : apagado);
  c->setObligado(on);
  if (on) return;
  // Only edits and memos are emptied; another kind of field keeps its value while it is off.
  if (auto* e = qobject_cast<TPBEditEx*>(w)) e->clear();
  if (auto* m = qobject_cast<TMemoEx*>(w)) m->clear();
}

Dependientes BuscarDependientes(const QList<QObject*>& componentes, const TPBEditEx* maestro) {
  Dependientes r;
  for (QObject* o : componentes) {
    auto* e = qobject_cast<TPBEditEx*>(o);
    if (e && e->ObligadoSi() == maestro) r << e;
  }
  return r;
}

void AjustarDependientes(const Dependientes& dependientes, const TPBEditEx* maestro) {
  const bool on = !maestro->text().isEmpty();
  for (TPBEditEx* e : dependientes) {
    // The list holds QPointers, so an edit destroyed since BuscarDependientes ran reads as null
    // and is skipped.
    if (!e) continue;
    e->setEnabled(on);
    e->setColor(on ? kColorCampo : kColorNoDisponible);
    if (!on) e->clear();
  }
}

// Connects only when all three parts exist. The names are composed at the next change, not now.
// The slot keeps plain pointers to the parts and targets, so they must live as long as the
// connection, which ends with the sending part or with contexto.
void ComponerNombre(QObject* contexto, const std::array<TPBEditEx*, 3>& partes, const QList<TPBEditEx*>& destinos) {
  for (TPBEditEx* p : partes)
    if (!p) return;
  for (TPBEditEx* p : partes)
    QObject::connect(p, &TPBEdit::alCambiar, contexto, [partes, destinos] {
      const QString n = ComponerNombreCompleto(partes[0]->text(), partes[1]->text(), partes[2]->text());
      for (TPBEditEx* d : destinos)
        if (d) d->setText(n);
    });
}

namespace {

// Enter adds no line past the memo's limit.
class FiltroLineas : public QObject {
 public:
  FiltroLineas(QObject* padre, int maximo) : QObject(padre), maximo_(maximo) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(e)->key();
      auto* m = qobject_cast<TMemoEx*>(o);
      // Returning true swallows the key: in a memo limited to 3 lines that already has 3, Enter
      // does nothing.
      if (m && (k == Qt::Key_Return || k == Qt::Key_Enter) && m->document()->blockCount() >= maximo_) return true;
    }
    return false;
  }

 private:
  int maximo_;
};

}  // namespace

void LimitarLineas(TMemoEx* m, int maximo) {
  if (!m) return;
  // The memo is the filter's parent and frees it.
  m->installEventFilter(new FiltroLineas(m, maximo));
  // Catches what the key filter cannot, such as pasted text: with a limit of 3, pasting 5 lines
  // keeps the first 3.
  QObject::connect(m, &TMemoEx::alCambiar, m, [m, maximo] {
    const QStringList l = m->toPlainText().split(u'\n');
    if (l.size() <= maximo) return;
    // This may signal a change again; the second pass finds the text within the limit and returns.
    // The cursor is then moved to the end because setPlainText puts it at the start.
    m->setPlainText(l.mid(0, maximo).join(u'\n'));
    m->moveCursor(QTextCursor::End);
  });
}

void ElegirMes(QWidget* duenyo, TPBEditEx* campo) {
  if (!campo) return;
  try {
    TFMeses d;
    d.cargarDatosMeses();
    // The field changes only when the dialog is accepted; cancelling keeps the month it had.
    if (EjecutarModal(d) == QDialog::Accepted) campo->setText(d.mes);
  } catch (const std::exception& ex) {
    MensajeInformacion(duenyo, QString(), QString::fromUtf8(ex.what()));
  }
}

void ElegirCodigoActividad(QWidget* duenyo, TPBEditEx* campo, bool iae) {
  if (!campo) return;
  try {
    TFCnae d;
    if (iae)
      d.cargarDatosIAE();
    else
      d.cargarDatosCNAE();
    // The list must be loaded before the search for the current code, so this follows the
    // cargarDatos calls. With an empty field the dialog opens unpositioned.
    if (!campo->text().isEmpty()) {
      d.a1->setChecked(true);
      d.abuscar->setText(campo->text());
      d.abuscarChange();
    }
    d.MostrarNota(iae ? QStringLiteral("A l'hora de cercar el seu epígraf cal tenir en compte que el llistat es "
                                       "divideix en tres classificacions segons es tracti d'activitats "
                                       "empresarials, professionals o artístiques. Cal que afegeixin al seu "
                                       "epígraf com a primer dígit el 1, 2 o 3 en funció de la classificació si "
                                       "no s'ha considerat abans.")
                      : QStringLiteral("A l'hora de cercar el seu epígraf cal tenir en compte que el llistat és el "
                                       "del CCAE 2009."));
    EjecutarModal(d);
    // The choice is read from the dialog's own aceptado flag, not from the result of
    // EjecutarModal.
    if (d.aceptado) campo->setText(d.codigo);
  } catch (const std::exception& ex) {
    MensajeInformacion(duenyo, QString(), QString::fromUtf8(ex.what()));
  }
}

}  // namespace vorda::zek
