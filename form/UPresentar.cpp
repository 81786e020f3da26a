/*
 * Runs the window that tells the user no code could be obtained and lets them go back, print
 * without one, or open the help. The reason travels through a text shared by the whole file:
 * MostrarErrorCodigoVentana stores it first, then builds the window, and each showing turns it
 * into HTML. The dialog result carries the choice: it is accepted only once the print without code
 * has gone through, and rejected when the user goes back, declines the warning or the print is not
 * available.
 */
#include "form/UPresentar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <exception>

#include "exchange/net/UEnvioDatos.h"
#include "foundation/components/UDialogos.h"
#include "foundation/components/kit/UAyuda00.h"
#include "form/UZEKEnvio.h"
#include "shell/UAccionesPendientes.h"
#include "shell/UFsensecodi.h"
#include "shell/document/UFSolicitud.h"

namespace vorda {

namespace {
// Outlives each window, so a showing with no new AsignarMensaje before it repeats the last reason.
QString gMensaje;
}

void TFPresentar::AsignarMensaje(const QString& texto) { gMensaje = texto; }
QString TFPresentar::Mensaje() { return gMensaje; }

// Only the third entry depends on the message; an empty one becomes the connection error text. The
// empty strings are kept as entries because FormShow prints them as blank lines.
QStringList TFPresentar::Parrafos(const QString& mensaje) {
  return {QStringLiteral("Ha ocorregut el següent error a l'hora d'obtenir el codi:"),
          QString(),
          mensaje.isEmpty() ? QStringLiteral("Error de connexió") : mensaje,
          QString(),
          QStringLiteral("És recomanable que solucioni l'error i torni a intentar més tard obtenir el codi MIRVA; "
                         "ja que d'aquesta manera la seva sol·licitud serà tramitada de forma més ràpida."),
          QString(),
          QStringLiteral("Si vostè surt a internet mitjançant un servidor Proxy cal que torni al formulari, marqui "
                         "la casella \"Conf.internet\" i indiqui els valors de connexió."),
          QString(),
          QStringLiteral("Si vostè decideix intentar-ho més tard, cal que premi el botó \"Tornar al formulari\"."),
          QString(),
          QStringLiteral("Si de totes maneres vostè desitja imprimir la sol·licitud, premi \"Imprimir sol·licitud "
                         "sense codi\".")};
}

TFPresentar::TFPresentar(TFSolicitud* ventana, QWidget* owner, std::function<long double()> reloj)
    : QDialog(owner), ventana_(ventana), reloj_(std::move(reloj)) {
  setObjectName(QStringLiteral("FPresentar"));
  setWindowTitle(QStringLiteral("Avís: Error a l'obtenir el codi "));
  resize(621, 478);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(400);
  auto* c1 = new QVBoxLayout(Panel1);
  ayuda = new QTextBrowser(Panel1);
  ayuda->setObjectName(QStringLiteral("ayuda"));
  ayuda->setReadOnly(true);
  c1->addWidget(ayuda);
  capa->addWidget(Panel1);
  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  // Places a button at a fixed spot of Panel2, which must already exist. With autoDefault off,
  // Enter does not press a button merely because it has the focus.
  auto boton = [this](const char* nombre, const QString& texto, int x, int ancho) {
    auto* b = new QPushButton(texto, Panel2);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setGeometry(x, 20, ancho, 30);
    b->setAutoDefault(false);
    return b;
  };
  // Tab order as the buttons are made.
  BitBtn1 = boton("BitBtn1", QStringLiteral("&Imprimir sol·licitud sense codi"), 241, 177);
  // Made second, so it follows BitBtn1 in the tab order although it stands to its left (x 90
  // against 241).
  BitBtn2 = boton("BitBtn2", QStringLiteral("&Torna al formulari"), 90, 129);
  BitBtn3 = boton("BitBtn3", QStringLiteral("&Ajuda"), 441, 75);
  capa->addWidget(Panel2, 1);
  connect(BitBtn1, &QPushButton::clicked, this, &TFPresentar::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn3, &QPushButton::clicked, this, &TFPresentar::BitBtn3Click);
}

// The text is rebuilt before the base class handles the event, so the message stored last is the
// one seen.
void TFPresentar::showEvent(QShowEvent* e) {
  FormShow();
  QDialog::showEvent(e);
}

void TFPresentar::FormShow() {
  QString html;
  // The message may hold characters such as "<" or "&", so each paragraph is escaped before it
  // joins the HTML. An empty one becomes a non-breaking space, since an empty paragraph would lose
  // its height.
  for (const QString& p : Parrafos(gMensaje))
    html += QStringLiteral("<p style=\"margin:0; font-family:Arial; font-weight:bold; color:black\">") +
            (p.isEmpty() ? QStringLiteral("&nbsp;") : p.toHtmlEscaped()) + QStringLiteral("</p>");
  ayuda->setHtml(html);
}

// The warning comes first, then the check that printing is possible, then the print itself.
// Refusing the warning closes this window too.
void TFPresentar::BitBtn1Click() {
  TFsensecodi aviso;
  if (EjecutarModal(aviso) != QDialog::Accepted) {
    reject();
    return;
  }
  const QString pendiente = zek::MotivoSinCodigoNoDisponible();
  // ventana_ is a QPointer, so it is null when the application window was never given or has been
  // destroyed; a general text then stands in for the missing reason.
  if (!pendiente.isEmpty() || !ventana_) {
    AvisarNoDisponible(this, pendiente.isEmpty() ? QStringLiteral("La impressió sense codi") : pendiente);
    reject();
    return;
  }
  // A failure to store the code keeps this window open with the reason; nothing is locked.
  try {
    // Must come before accept(): an exception leaves by the catch with the window still open, and
    // the user can try again or go back.
    zek::ImprimirSinCodigo(*ventana_, reloj_ ? reloj_ : zek::AhoraNumero);
  } catch (const std::exception& ex) {
    MensajeError(this, QString(), QString::fromUtf8(ex.what()));
    return;
  }
  accept();
}

void TFPresentar::BitBtn3Click() {
  const QString fichero = QStringLiteral("ajuda_sensecodi.rvf");
  // Without the help file nothing opens, and this window stays as it was.
  if (!ExisteAyuda(fichero)) return;
  TFAyuda00 f(this);
  f.setWindowTitle(QStringLiteral("Ajuda"));
  if (f.Action1) f.Action1->setText(QStringLiteral("&Accepta"));
  f.CargarAyuda(450, 450, fichero);
  EjecutarModal(f);
}

void MostrarErrorCodigoVentana(TFSolicitud* ventana) {
  // Stored before the window is shown, because FormShow reads it at that moment.
  TFPresentar::AsignarMensaje(envio::ObtenerErrorEnvio());
  TFPresentar f(ventana, QApplication::activeWindow());
  EjecutarModal(f);
}

}  // namespace vorda
