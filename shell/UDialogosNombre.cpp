/*
 * Asks for the name of an application in three dialogs that share one filtered edit and one
 * validity check. In each, a text change enables or disables the accept action, and Enter and the
 * action lead to the same slot, which validates before closing. They differ in what acceptance
 * does: TNsolicitud writes the new file and creates its folder, TFRenombre only refuses a name
 * already in use, and TForm4 checks nothing beyond validity. The last two leave acting on the name
 * to their caller.
 */
#include "shell/UDialogosNombre.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/components/UDialogos.h"
#include "shell/UOperacionesSolicitud.h"
#include "shell/document/FicheroDatos.h"
#include "shell/document/UConstantes.h"

namespace vorda {

namespace {

QFont FuenteNombre() {
  QFont f(QStringLiteral("Courier New"));
  // If Courier New is not installed, the hint steers Qt towards another fixed-width font.
  f.setStyleHint(QFont::TypeWriter);
  f.setBold(true);
  return f;
}

QToolBar* BarraAcciones(QWidget* padre, std::initializer_list<QAction*> acciones) {
  auto* barra = new QToolBar(padre);
  barra->setObjectName(QStringLiteral("Barra"));
  barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
  barra->setMovable(false);
  for (QAction* a : acciones) barra->addAction(a);
  return barra;
}

QAction* Accion(QObject* padre, const char* nombre, const QString& texto,
                const QString& pista = QString()) {
  auto* a = new QAction(texto, padre);
  a->setObjectName(QString::fromLatin1(nombre));
  // Without a hint the action keeps Qt's default tooltip, which is derived from its text.
  if (!pista.isEmpty()) a->setToolTip(pista);
  return a;
}

// A name the dialog is about to accept; shows why it is refused and gives the edit the
// focus back.
bool NombreAceptable(QWidget* dialogo, QLineEdit* edit) {
  // An empty reason means the name is valid; otherwise the reason itself is the message shown.
  const QString motivo = MotivoNombreNoValido(edit->text());
  if (motivo.isEmpty()) return true;
  MensajeInformacion(dialogo, QString(), motivo);
  edit->setFocus();
  return false;
}

// Title bar only, without a close button or system menu.
constexpr Qt::WindowFlags kSinBotones =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace

// ---------------------------------------------------------------------------------------

TEditNombre::TEditNombre(QWidget* padre, int longitudMaxima) : QLineEdit(padre) {
  // The limit also holds for pasted text and for setText(), not just for typing.
  setMaxLength(longitudMaxima);
}

// Enter is consumed here so that it does not go on to the dialog's default-button handling. Intro
// is emitted only for a non-empty text, matching the accept action, which is disabled while the
// edit is empty.
void TEditNombre::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    if (!text().isEmpty()) emit Intro();
    return;
  }
  const QString t = e->text();
  // One refused character drops the whole key event. Keys without text, such as the arrows, skip
  // the loop and reach QLineEdit. Text pasted from the context menu does not pass through here, so
  // the accept slots still need NombreAceptable.
  for (QChar c : t)
    if (CaracterRechazadoNombre(c)) {
      e->accept();
      return;
    }
  QLineEdit::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------
// TNsolicitud

TNsolicitud::TNsolicitud(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("Nsolicitud"));
  setWindowTitle(QStringLiteral(u"Nova sol·licitud"));
  resize(469, 141);

  Label1 = new QLabel(QStringLiteral("Nom:"), this);
  Edit1 = new TEditNombre(this, 50);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setFont(FuenteNombre());
  Edit1->setFrame(false);
  Label1->setBuddy(Edit1);

  auto* grupo = new QGroupBox(QStringLiteral("Ajuda"), this);
  Ayuda = new QTextBrowser(grupo);
  Ayuda->setObjectName(QStringLiteral("Ajuda"));
  // Keeps the help text out of the Tab order and stops a click on it from taking the focus from
  // the name.
  Ayuda->setFocusPolicy(Qt::NoFocus);
  (new QVBoxLayout(grupo))->addWidget(Ayuda);

  Aceptar2 = Accion(this, "Aceptar2", QStringLiteral("Accepta"));
  cancelar2 = Accion(this, "cancelar2", QStringLiteral(u"Cancel·la"), QStringLiteral(u"Cancel·la"));
  Barra = BarraAcciones(this, {Aceptar2, cancelar2});

  auto* fila = new QHBoxLayout;
  fila->addWidget(Label1);
  fila->addWidget(Edit1, 1);
  auto* l = new QVBoxLayout(this);
  l->addLayout(fila);
  l->addWidget(grupo, 1);
  l->addWidget(Barra, 0, Qt::AlignRight);

  // Connected before the accept action is first disabled; from then on, every change of the edit,
  // typed or set by code, updates the action.
  connect(Edit1, &QLineEdit::textChanged, this, &TNsolicitud::Edit1Change);
  connect(Edit1, &TEditNombre::Intro, this, &TNsolicitud::Aceptar2Execute);
  connect(Aceptar2, &QAction::triggered, this, &TNsolicitud::Aceptar2Execute);
  connect(cancelar2, &QAction::triggered, this, &TNsolicitud::cancelar2Execute);

  // FormCreate
  Aceptar2->setEnabled(false);
  Ayuda->setHtml(QStringLiteral(
      u"<p>Si han sol·licitat ajudes a MIRVA amb anterioritat, un cop que hagin creat la "
      u"sol·licitud, els recomanem introduir primer el camp NIF per poder recuperar "
      u"automàticament les dades que disposem.</p>"));
}

void TNsolicitud::Edit1Change() { Aceptar2->setEnabled(!Edit1->text().isEmpty()); }

// Checks the name, then writes the file, then creates the folder. Every failure returns without
// done(), so the dialog stays open with the typed name.
void TNsolicitud::Aceptar2Execute() {
  const QString n = RecortarNombre(Edit1->text());
  // The trimmed name must be in the edit before the next check, because NombreAceptable reads the
  // edit and not n.
  if (n != Edit1->text()) Edit1->setText(n);
  if (!NombreAceptable(this, Edit1)) return;

  const QString fichero = RutaFicheroSolicitud(n);
  // Looks only for the file. A folder left with the same name is caught further down, when mkdir
  // fails.
  if (ExisteEntrada(fichero)) {
    MensajeInformacion(this, QString(), QStringLiteral(u"Existeix una sol·licitud amb aquest nom."));
    Edit1->setFocus();
    return;
  }
  try {
    // The folder of all applications has to exist before the file is written into it; mkpath also
    // succeeds when it is already there.
    QDir().mkpath(ObtenerRutaSolicitudes());
    EscribirFicheroSolicitud(NuevoDocumentoSolicitud(), n);
  } catch (const std::exception& e) {
    // creado_ has not been set yet, so a failed write leaves it as it was.
    MensajeError(this, QString(), QString::fromUtf8(e.what()));
    return;
  }
  // Records that the file was written, not that the dialog was accepted: it is already set if
  // creating the folder fails. Accepting the same name again then stops at the existing-file check
  // above.
  creado_ = n;
  // An existing folder is not taken over silently: the file stays written and the
  // user is told, as the folder could not be made.
  if (!QDir(ObtenerRutaSolicitudes()).mkdir(n)) {
    MensajeError(this, QString(),
                 QStringLiteral(u"No s'ha pogut crear la carpeta \"%1\".")
                     .arg(QDir::toNativeSeparators(SinBarraFinal(RutaCarpetaSolicitud(n)))));
    return;
  }
  done(QDialog::Accepted);
}

void TNsolicitud::cancelar2Execute() { done(QDialog::Rejected); }

// ---------------------------------------------------------------------------------------
// TFRenombre

TFRenombre::TFRenombre(QWidget* padre) : QDialog(padre, kSinBotones) {
  setObjectName(QStringLiteral("FRenombre"));
  resize(435, 60);

  Label1 = new QLabel(QStringLiteral("Nom:"), this);
  nombre = new TEditNombre(this, 50);
  nombre->setObjectName(QStringLiteral("nombre"));
  nombre->setFont(FuenteNombre());
  nombre->setFrame(false);
  Label1->setBuddy(nombre);

  Accepta = Accion(this, "Accepta", QStringLiteral("Acceptar"));
  cancelar2 = Accion(this, "cancelar2", QStringLiteral("Cancel.lar"));
  Barra = BarraAcciones(this, {Accepta, cancelar2});

  auto* l = new QHBoxLayout(this);
  l->addWidget(Label1);
  l->addWidget(nombre, 1);
  l->addWidget(Barra);

  connect(nombre, &QLineEdit::textChanged, this, &TFRenombre::nombreChange);
  connect(nombre, &TEditNombre::Intro, this, &TFRenombre::AcceptaExecute);
  connect(Accepta, &QAction::triggered, this, &TFRenombre::AcceptaExecute);
  connect(cancelar2, &QAction::triggered, this, &TFRenombre::cancelar2Execute);
  Accepta->setEnabled(false);
}

void TFRenombre::showEvent(QShowEvent* e) {
  // The title is composed at show time, so it carries the value anterior_ has then, not the one it
  // had at construction.
  setWindowTitle(QStringLiteral("Renombrar - ") + anterior_);
  // Clears the answer of an earlier showing. It also covers Escape, which closes the dialog
  // through reject() without passing cancelar2Execute.
  aceptado_ = false;
  QDialog::showEvent(e);
}

void TFRenombre::nombreChange() { Accepta->setEnabled(!nombre->text().isEmpty()); }

// The text is checked exactly as typed; unlike TNsolicitud, no trimming is done here.
void TFRenombre::AcceptaExecute() {
  if (!NombreAceptable(this, nombre)) return;
  // The application's present name is refused too as long as its file exists, so accepting it
  // unchanged does not close the dialog.
  if (ExisteEntrada(RutaFicheroSolicitud(nombre->text()))) {
    MensajeInformacion(this, QString(), QStringLiteral(u"Ja existeix una sol·licitud amb aquest nom."));
    nombre->setFocus();
    return;
  }
  // Set before done(), which emits the finished signals, so a connected handler already sees the
  // final answer.
  aceptado_ = true;
  done(QDialog::Accepted);
}

void TFRenombre::cancelar2Execute() {
  aceptado_ = false;
  done(QDialog::Rejected);
}

// ---------------------------------------------------------------------------------------
// TForm4

TForm4::TForm4(QWidget* padre) : QDialog(padre, kSinBotones) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(QStringLiteral(u"Introduïsca un nom"));
  resize(426, 74);

  Label1 = new QLabel(QStringLiteral(u"Introduïsca un nou nom per a la sol·licitud:"), this);
  // Shorter than in the other two dialogs, which allow 50 characters.
  Edit1 = new TEditNombre(this, 40);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setFrame(false);
  Label1->setBuddy(Edit1);

  Accepta = Accion(this, "Accepta", QStringLiteral("Accepta"));
  cancelar2 = Accion(this, "cancelar2", QStringLiteral(u"Cancel·la"), QStringLiteral(u"Cancel·la"));
  Barra = BarraAcciones(this, {Accepta, cancelar2});

  auto* l = new QVBoxLayout(this);
  l->addWidget(Label1);
  auto* fila = new QHBoxLayout;
  fila->addWidget(Edit1, 1);
  fila->addWidget(Barra);
  l->addLayout(fila);

  connect(Edit1, &QLineEdit::textChanged, this, &TForm4::Edit1Change);
  connect(Edit1, &TEditNombre::Intro, this, &TForm4::AcceptaExecute);
  connect(Accepta, &QAction::triggered, this, &TForm4::AcceptaExecute);
  connect(cancelar2, &QAction::triggered, this, &TForm4::cancelar2Execute);
  Accepta->setEnabled(false);
}

void TForm4::showEvent(QShowEvent* e) {
  // Each showing starts with an empty edit. If there was text, clear() emits textChanged and
  // Edit1Change disables the accept action; if not, the action was already disabled.
  Edit1->clear();
  // Cancelled is the starting assumption, and only AcceptaExecute withdraws it, so Escape counts
  // as cancelling too.
  cancelado_ = true;
  QDialog::showEvent(e);
}

void TForm4::Edit1Change() { Accepta->setEnabled(!Edit1->text().isEmpty()); }

// Does not test whether an application with this name exists; a caller that needs a free name has
// to check for itself.
void TForm4::AcceptaExecute() {
  if (!NombreAceptable(this, Edit1)) return;
  cancelado_ = false;
  done(QDialog::Accepted);
}

void TForm4::cancelar2Execute() {
  cancelado_ = true;
  done(QDialog::Rejected);
}

}  // namespace vorda
