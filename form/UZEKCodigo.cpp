// Registration code and the lock of a presented application.
#include "form/UZEKCodigo.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QToolBar>

#include <exception>

#include "form/UCatalogoZEK.h"
#include "form/UZEK.h"
#include "form/UZEKReglas.h"
#include "foundation/components/CheckBoxEx.h"
#include "foundation/components/ComboBoxEx.h"
#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/kit/UCodbarras.h"
#include "shell/UAccionesPendientes.h"
#include "shell/document/FicheroDatos.h"
#include "shell/document/UConstantes.h"
#include "shell/document/UFSolicitud.h"

namespace vorda {

namespace {

// Code edits are numbered from 1 to this count after the prefix below, codKESTA_S_1 to
// codKESTA_S_21. The prefix also serves to leave these edits out of the unlock and to find their
// stored values when the code is removed.
constexpr int kEtiquetasCodigo = 21;
const QString kPrefijoCodigo = QStringLiteral("codKESTA_S_");

// Null when PrepararCodigoRegistro found no codKESTA_S_1 and so created no picture; the callers
// test for it.
QLabel* Imagen(TFZEK& f) { return qobject_cast<QLabel*>(f.Componente(QStringLiteral("IcodKESTA_S_1"))); }

// The hook may be unset, and then nothing happens.
void HabilitarEditar(bool v) {
  if (EntornoSolicitudes().habilitarEditar) EntornoSolicitudes().habilitarEditar(v);
}

// Each number is looked up in the form first and in the participant frame only when the form lacks
// it; a number found in neither is skipped. An empty text clears the labels.
void PonerEtiquetas(TFZEK& f, const QString& texto) {
  for (int i = 1; i <= kEtiquetasCodigo; ++i) {
    const QString n = kPrefijoCodigo + QString::number(i);
    if (auto* e = f.Edit(n)) e->setText(texto);
    else if (auto* e2 = f.Frame()->Edit(n)) e2->setText(texto);
  }
  // The generic window's code label: what the main window looks at ("Editar", printing).
  if (f.EtiquetaCodigo()) f.EtiquetaCodigo()->setText(texto);
  // "Editar" follows the text: a shown code enables it, a cleared one disables it, so showing and
  // hiding the code need no call of their own for it.
  HabilitarEditar(!texto.isEmpty());
}

bool Nombre(const QObject* o, std::initializer_list<const char*> nombres) {
  for (const char* n : nombres)
    if (o->objectName() == QLatin1String(n)) return true;
  return false;
}

bool EmpiezaPor(const QString& n, std::initializer_list<const char*> prefijos) {
  for (const char* p : prefijos)
    if (n.startsWith(QLatin1String(p))) return true;
  return false;
}

// A data field of the catalogue kinds (edits, memos, check boxes, combo boxes).
TCampo* Campo(QObject* o) {
  if (auto* e = qobject_cast<TPBEditEx*>(o)) return e;
  if (auto* m = qobject_cast<TMemoEx*>(o)) return m;
  if (auto* k = qobject_cast<TCheckBoxEx*>(o)) return k;
  if (auto* c = qobject_cast<TComboBoxExt*>(o)) return c;
  // Null tells both walks that the component is not a data field, and they go on to test for
  // buttons, grids and tool bars.
  return nullptr;
}

// Fields get the colour along with the state; for another kind of widget the colour is ignored.
void Poner(QWidget* w, bool habilitado, const QColor& color) {
  w->setEnabled(habilitado);
  if (TCampo* c = Campo(w)) c->setColor(color);
}

bool TieneTexto(QWidget* w) {
  if (TCampo* c = Campo(w)) return !c->Vacio();
  return false;
}

// Lock of one owner's components (the form or the frame).
void Bloquear(TComponentes& comp, bool esMarco) {
  // Goes through the registered components one by one instead of disabling the window, because in
  // Qt a disabled parent disables its children too, and the buttons exempted below must stay
  // usable.
  for (QObject* o : comp.Lista()) {
    if (auto* a = qobject_cast<QAction*>(o)) {
      a->setEnabled(false);  // grid actions: their tool bars and buttons go with them
      continue;
    }
    auto* w = qobject_cast<QWidget*>(o);
    // The participant frame is itself a component of the form. It is passed over here, and its
    // contents are locked by a second call with esMarco true.
    if (!w || qobject_cast<TFrame_base*>(w)) continue;
    if (Campo(w)) {
      Poner(w, false, kColorSoloLectura);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      const QString n = b->objectName();
      // Bteditar is the way out of the lock, so it keeps its state in both owners; bt_visor does
      // so only in the form.
      if (n == QLatin1String("Bteditar") || (!esMarco && n == QLatin1String("bt_visor"))) continue;
      // The capital grid's buttons are the speed buttons that disappear.
      if (n.startsWith(QLatin1String("btnCapital"))) b->setVisible(false);
      b->setEnabled(false);
    } else if (qobject_cast<TStringAlignGrid*>(w) || qobject_cast<QToolBar*>(w)) {
      w->setEnabled(false);
    }
  }
}

bool SoloLecturaDeDiseno(const zek::Catalogo& cat, const QString& n) {
  const zek::Elemento* e = cat.Buscar(n);
  return e && e->soloLectura;
}

// Both ends count and the whole name is compared: with "mem2_5_11_", 6 and 9, the name mem2_5_11_7
// matches, while mem2_5_11_5 and mem2_5_11_10 do not.
bool EnRango(const QString& n, const char* prefijo, int desde, int hasta) {
  for (int i = desde; i <= hasta; ++i)
    if (n == QLatin1String(prefijo) + QString::number(i)) return true;
  return false;
}

// Asked only for edits, after the cases that depend on other fields. The catalogue's own mark
// comes first, then the families of names by prefix, then exact names: a1 is listed, but a name
// such as a10 would not match it.
bool SoloLecturaFormulario(const QString& n) {
  if (SoloLecturaDeDiseno(zek::CatalogoFormulario(), n)) return true;
  if (EmpiezaPor(n, {"col", "inv", "pren", "prea"})) return true;
  static const char* const kNombres[] = {"dadesdni", "dadesnom",   "dadescnae",   "dadesiae",
                                         "dadestipus", "solinvpre", "solmesf",    "totcostsub",
                                         "a1",       "a2",         "ruta",        "projdurada",
                                         "Imp2",     "Imp3",       "Imp4",        "Imp6",
                                         "mem2_5_11_4"};
  for (const char* k : kNombres)
    if (n == QLatin1String(k)) return true;
  return EnRango(n, "mem2_5_11_", 6, 9) || EnRango(n, "mem2_6_11_", 2, 5) ||
         EnRango(n, "mem2_7_11_", 2, 5);
}

// The frame's counterpart. The grids' total fields have other numbers here: mem2_7_11_6 to 9
// belong to the frame's list, mem2_7_11_2 to 5 to the form's.
bool SoloLecturaMarco(const QString& n) {
  if (SoloLecturaDeDiseno(zek::CatalogoMarco(), n)) return true;
  if (EmpiezaPor(n, {"col", "inv", "pren", "prea"})) return true;
  static const char* const kNombres[] = {"Imp5",         "Imp6",           "ea1",        "ea2",
                                         "ea5",          "fmesf",          "fitxempnum", "fitxempcnae",
                                         "fitxempiae",   "fitxempempresa", "fitxempproj",
                                         "fitxempinvpre", "mem2_7_11_4"};
  for (const char* k : kNombres)
    if (n == QLatin1String(k)) return true;
  return EnRango(n, "mem2_7_11_", 6, 9) || EnRango(n, "mem2_8_11_", 2, 5) ||
         EnRango(n, "mem2_9_11_", 2, 5);
}

// A field required by another edit is usable while that edit holds text.
bool PorMaestro(TCampo* c) {
  // False means that no edit governs the field and its state is still to be decided. True means
  // that the state is already set and the caller must stop, or its later rules would overwrite it.
  auto* maestro = qobject_cast<TPBEditEx*>(c->ObligadoSi());
  if (!maestro) return false;
  const bool activo = !maestro->text().isEmpty();
  Poner(c->Widget(), activo, activo ? kColorCampo : kColorNoDisponible);
  return true;
}

void DesbloquearCampoFormulario(TFZEK& f, QWidget* w) {
  const QString n = w->objectName();
  TCampo* c = Campo(w);
  if (qobject_cast<TPBEditEx*>(w)) {
    if (n.startsWith(kPrefijoCodigo)) return;
    // Comes before the read-only test, so a field with a master follows the master's text even if
    // its name is on the read-only list.
    if (PorMaestro(c)) return;
    // Not typed into even when unlocked: its text decides only the colour and whether its pick
    // button works. The walk leaves that button alone, since enabling it there could undo this
    // choice, depending on the order of the components.
    if (n == QLatin1String("projsubsector")) {
      const bool texto = TieneTexto(w);
      Poner(w, false, texto ? kColorCampo : kColorNoDisponible);
      if (auto* b = qobject_cast<QWidget*>(f.Componente(QStringLiteral("BitBtnprojsubsector"))))
        b->setEnabled(texto);
      return;
    }
    if (SoloLecturaFormulario(n)) return Poner(w, false, kColorSoloLectura);
    // Without text it stays unavailable; with text it falls through to the ordinary editable
    // state.
    if (n == QLatin1String("dadgnemp") && !TieneTexto(w)) return Poner(w, false, kColorNoDisponible);
    return Poner(w, true, kColorCampo);
  }
  if (qobject_cast<TMemoEx*>(w)) {
    // By its master's text, like the edits (a memo whose master is filled stays usable).
    if (PorMaestro(c)) return;
    return Poner(w, true, kColorCampo);
  }
  if (qobject_cast<TCheckBoxEx*>(w)) return Poner(w, true, kColorSoloLectura);
  Poner(w, true, kColorCampo);  // combo boxes
}

void DesbloquearCampoMarco(QWidget* w) {
  const QString n = w->objectName();
  TCampo* c = Campo(w);
  if (qobject_cast<TPBEditEx*>(w)) {
    if (n.startsWith(kPrefijoCodigo)) return;
    if (PorMaestro(c)) return;
    // Tested before the read-only names, so that when empty it gets the colour of an unavailable
    // field.
    if (n == QLatin1String("fitxempporccapital") && !TieneTexto(w))
      return Poner(w, false, kColorNoDisponible);
    if (SoloLecturaMarco(n)) return Poner(w, false, kColorSoloLectura);
    return Poner(w, true, kColorCampo);
  }
  if (qobject_cast<TMemoEx*>(w)) return Poner(w, true, kColorSoloLectura);
  if (qobject_cast<TCheckBoxEx*>(w)) {
    // These two boxes stay disabled after the unlock, unlike the frame's other check boxes.
    if (Nombre(w, {"fitxempanim1", "fitxempanim2"})) return Poner(w, false, kColorNoDisponible);
    return Poner(w, true, kColorSoloLectura);
  }
  Poner(w, true, kColorCampo);
}

// Unlock of one owner's components; one control that fails never stops the walk.
template <class F>
void Desbloquear(TComponentes& comp, bool esMarco, F campo) {
  for (QObject* o : comp.Lista()) {
    // The try sits inside the loop, so an exception costs one component its new state and not all
    // those after it.
    try {
      if (auto* a = qobject_cast<QAction*>(o)) {
        a->setEnabled(true);
        continue;
      }
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || qobject_cast<TFrame_base*>(w)) continue;
      if (Campo(w)) {
        campo(w);
      } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const QString n = b->objectName();
        if (n == QLatin1String("Bteditar")) continue;
        if (!esMarco && n == QLatin1String("BitBtnprojsubsector")) continue;
        // Undoes the hiding done by the lock; enabling alone would leave the capital buttons
        // invisible.
        if (n.startsWith(QLatin1String("btnCapital"))) b->setVisible(true);
        b->setEnabled(true);
      } else if (qobject_cast<TStringAlignGrid*>(w) || qobject_cast<QToolBar*>(w)) {
        w->setEnabled(true);
      }
    } catch (const std::exception&) {
      // Carry on with the next control.
    }
  }
}

}  // namespace

// For the code 123 the label reads "VORDA 123", and the bars encode the application's identifier,
// a hyphen and 123.
TCodigoRegistro CodigoRegistro(const QString& codigo, const QSize& tamano) {
  TCodigoRegistro c;
  c.etiqueta = QStringLiteral("VORDA ") + codigo;
  c.textoBarras = ObtenerAplicacion() + u'-' + codigo;
  c.barras = ImagenCodigoBarras(tamano, c.textoBarras);
  return c;
}

void MostrarCodigoRegistro(TFZEK& f, const QString& codigo) {
  const TCodigoRegistro c = CodigoRegistro(codigo);
  if (QLabel* img = Imagen(f)) {
    img->setPixmap(QPixmap::fromImage(c.barras));
    img->setVisible(true);
  }
  PonerEtiquetas(f, c.etiqueta);
}

void MostrarCodigoRegistroSinBarras(TFZEK& f, const QString& codigo) {
  // Only the label is used here, so the barcode is asked for at one pixel by one and dropped.
  PonerEtiquetas(f, CodigoRegistro(codigo, QSize(1, 1)).etiqueta);
}

void OcultarCodigoRegistro(TFZEK& f) {
  if (QLabel* img = Imagen(f)) img->setVisible(false);
  PonerEtiquetas(f, QString());
}

void BloquearFormulario(TFZEK& f) { f.AplicarSoloLectura(true); }

// The flag goes up before the walks. CargarSolicitud reads it later to know that an application
// that is not presented needs unlocking first.
void TFZEK::AplicarSoloLectura(bool soloLectura) {
  if (!soloLectura) return DesbloquearFormulario();
  soloLectura_ = true;
  Bloquear(Componentes(), false);
  Bloquear(frame_->Componentes(), true);
}

void TFZEK::DesbloquearFormulario() {
  soloLectura_ = false;
  Desbloquear(Componentes(), false, [this](QWidget* w) { DesbloquearCampoFormulario(*this, w); });
  Desbloquear(frame_->Componentes(), true, [](QWidget* w) { DesbloquearCampoMarco(w); });
  // After the walk, whatever stopped it: the fields that follow other fields.
  AplicarReglasDependientes(*this);
  if (auto* e = Edit(QStringLiteral("dadesnatu"))) {
    const bool texto = !e->text().isEmpty();
    Poner(e, texto, texto ? kColorCampo : kColorNoDisponible);
  }
  // Never editable by hand; its text decides the colour and whether its pick button is enabled.
  if (auto* e = Edit(QStringLiteral("dadesempresa"))) {
    const bool texto = !e->text().isEmpty();
    Poner(e, false, texto ? kColorSoloLectura : kColorNoDisponible);
    if (auto* b = qobject_cast<QWidget*>(Componente(QStringLiteral("BitBtndadesempresa"))))
      b->setEnabled(texto);
  }
}

// Works on a fresh read of the file and not on the controls, so what the window holds is not
// written and the load below replaces it.
void TFZEK::BteditarClick() {
  const QString nombre = NombreDocumento();
  TDocumentoSolicitud doc = LeerFicheroSolicitud(nombre);
  TXMLSolicitudType sol = doc.Solicitud();
  sol.Cabecera().SetCodigoKESTA(QString());
  sol.Cabecera().SetEstado(QString());
  for (TXMLCampoType c : sol.Datos().Campos().Items())
    if (c.Nombre().contains(kPrefijoCodigo)) c.SetValor(QString());
  // Taken after the code, state and labels are cleared, so that it matches the content about to be
  // written. An empty digest does not stop the reopening; it only leads to the warning at the end.
  const QString hash = CalcularHashSolicitud(sol);
  setHashGuardado(hash);
  EscribirFicheroSolicitud(doc, nombre);
  // The state is now empty, so the load itself hides the code and, if the form was locked, unlocks
  // it.
  CargarSolicitud(nombre);
  DesbloquearFormulario();
  if (hash.isEmpty())
    MensajeAviso(this, QString(),
                 QStringLiteral("No s'ha pogut calcular la signatura de la sol·licitud; "
                                "la sol·licitud s'ha obert per editar-la igualment."));
}

namespace zek {

void PrepararCodigoRegistro(TFZEK& f) {
  // The barcode picture above the first page's code label.
  if (auto* primera = f.Edit(QStringLiteral("codKESTA_S_1"))) {
    auto* imagen = f.Componentes().Agregar(new QLabel(primera->parentWidget()),
                                           QStringLiteral("IcodKESTA_S_1"));
    imagen->setFixedSize(TamanoCodigoBarras());
    imagen->setVisible(false);
    if (QWidget* padre = primera->parentWidget()) {
      // Finds the box layout that holds the label directly; indexOf gives -1 for the others. The
      // new column goes in at the label's index, which pushes the label one place on, and then the
      // label moves into the column under the picture. The rest of the row keeps its order.
      for (QBoxLayout* l : padre->findChildren<QBoxLayout*>()) {
        const int i = l->indexOf(primera);
        if (i < 0) continue;
        auto* caja = new QVBoxLayout;
        caja->setSpacing(2);
        l->insertLayout(i, caja);
        l->removeWidget(primera);
        caja->addWidget(imagen);
        caja->addWidget(primera);
        break;
      }
    }
  }
  // The window's code label is not shown: the 21 page labels are.
  auto* etiqueta = new QLabel(&f);
  etiqueta->setObjectName(QStringLiteral("etiquetaCodigo"));
  etiqueta->setVisible(false);
  f.setEtiquetaCodigo(etiqueta);
  if (auto* b = qobject_cast<QAbstractButton*>(f.Componente(QStringLiteral("Bteditar")))) {
    // Exceptions are caught here because they must not travel through Qt's signal delivery. With
    // the form as context, the connection ends when the form is destroyed.
    QObject::connect(b, &QAbstractButton::clicked, &f, [&f] {
      try {
        f.BteditarClick();
      } catch (const std::exception& e) {
        // The file could not be read or written: the form stays as it was, locked.
        MensajeError(&f, QString(), QString::fromUtf8(e.what()));
      }
    });
  }
}

void InstalarAccionesCodigo() {
  // An application form clears everything through OcultarCodigoRegistro, which also disables
  // "Editar". Another window has just its code label cleared, and a null window is accepted: then
  // only "Editar" is disabled.
  AccionesPendientes().ocultarCodigoRegistro = [](TFSolicitud* v) {
    if (auto* f = qobject_cast<TFZEK*>(v)) return OcultarCodigoRegistro(*f);
    if (v && v->EtiquetaCodigo()) v->EtiquetaCodigo()->clear();
    HabilitarEditar(false);
  };
}

}  // namespace zek

}  // namespace vorda
