/*
 * Runs one HTTP request while a small dialog shows its progress, and writes the outcome into the
 * caller's tfConexion. Preparar stores the connection, Ejecutar drives a ThttpRTC, Evaluar
 * translates the client's final state, and Timer2_ closes the window a moment later. The client
 * waits in a nested event loop, so timers, clicks and close events arrive in the middle of
 * Ejecutar. A non-null cliente_ therefore marks a request in progress, ejecutado_ keeps the window
 * from starting another, and exito_ decides the dialog result.
 */
#include "exchange/net/UFSocket.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "foundation/components/UDialogos.h"

namespace vorda {

namespace {

// Exact and case-sensitive: any other value, even "ES" or an empty one, means Catalan.
bool EsCastellano(const QString& idioma) { return idioma == QLatin1String("es"); }

struct FilaResultado {
  const char* clave;
  const char* catalan;
  const char* castellano;
};

// Tried in order; every row but the first matches when the code contains its key.
constexpr FilaResultado kResultados[] = {
    {"403", "No es pot accedir al servidor, comprove que el seu usuari i contrasenya del Proxy son correctes.",
     "No se puede acceder al servidor, compruebe que su usuario y contraseña del Proxy son correctos."},
    {"407", "No es pot accedir al servidor, comprove que el seu usuari i contrasenya del Proxy son correctes.",
     "No se puede acceder al servidor, compruebe que su usuario y contraseña del Proxy son correctos."},
    {"504", "El servidor remot no pot ser trobat a causa de la configuració del Proxy.",
     "El servidor remoto no pudo ser encontrado debido a la configuración del Proxy."},
    {"200", "Correcte: HTTP 1.1 200 OK", "Correcto: HTTP 1.1 200 OK"},
    {"404", "No s'ha tobat la direcció indicada", "No se ha encontrado la dirección indicada"},
    {"500", "Error intern al servidor", "Error interno en el servidor"},
    {"502", "No s'ha trobat la direcció indicada (gateway o proxy)",
     "No se ha encontrado la dirección indicada (gateway o proxy)"},
    {"503", "Servici no disponible", "Servicio no disponible"},
};

}  // namespace

TFSocket::TFSocket(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FSocket"));
  setWindowTitle(QString::fromUtf8("Conexión"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(321, 206);
  setModal(true);

  Panelcentral_ = new QFrame(this);
  Panelcentral_->setObjectName(QStringLiteral("Panelcentral"));
  Panelcentral_->setFrameShape(QFrame::StyledPanel);
  auto* fondo = new QVBoxLayout(this);
  fondo->setContentsMargins(0, 0, 0, 0);
  fondo->addWidget(Panelcentral_);

  Cabecera_ = new QGroupBox(QString::fromUtf8(" Datos de la conexión "), Panelcentral_);
  Cabecera_->setObjectName(QStringLiteral("Cabecera"));
  auto* cifras = new QGridLayout(Cabecera_);
  auto etiqueta = [this](const char* nombre, const QString& texto) {
    auto* l = new QLabel(texto, Cabecera_);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
  };
  Label1_ = etiqueta("Label1", QStringLiteral("Tiempo transcurrido (m:ss):"));
  Ltiempo_ = etiqueta("Ltiempo", QStringLiteral("0"));
  Label2_ = etiqueta("Label2", QStringLiteral("Bytes enviados:"));
  Lenviados_ = etiqueta("Lenviados", QStringLiteral("0"));
  Label3_ = etiqueta("Label3", QStringLiteral("Bytes recibidos:"));
  Lrecibidos_ = etiqueta("Lrecibidos", QStringLiteral("0"));
  cifras->addWidget(Label1_, 0, 0);
  cifras->addWidget(Ltiempo_, 0, 1, Qt::AlignRight);
  cifras->addWidget(Label2_, 1, 0);
  cifras->addWidget(Lenviados_, 1, 1, Qt::AlignRight);
  cifras->addWidget(Label3_, 2, 0);
  cifras->addWidget(Lrecibidos_, 2, 1, Qt::AlignRight);

  Lmensaje_ = new QLabel(Panelcentral_);
  Lmensaje_->setObjectName(QStringLiteral("Lmensaje"));
  Lmensaje_->setWordWrap(true);
  gif_ = new QProgressBar(Panelcentral_);
  gif_->setObjectName(QStringLiteral("gif"));
  gif_->setTextVisible(false);
  gif_->setMaximumHeight(10);
  // A range of 0 to 1 is a bar at rest; Ejecutar sets 0 to 0, which Qt shows as a busy indicator.
  gif_->setRange(0, 1);

  BAceptar_ = new QPushButton(QStringLiteral("Conectar"), Panelcentral_);
  BAceptar_->setObjectName(QStringLiteral("BAceptar"));
  BAceptar_->setAutoDefault(false);
  BCancelar_ = new QPushButton(QStringLiteral("Cancelar"), Panelcentral_);
  BCancelar_->setObjectName(QStringLiteral("BCancelar"));
  BCancelar_->setAutoDefault(false);
  connect(BAceptar_, &QPushButton::clicked, this, &TFSocket::BAceptarClick);
  connect(BCancelar_, &QPushButton::clicked, this, &TFSocket::BCancelarClick);

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BAceptar_);
  botones->addWidget(BCancelar_);
  botones->addStretch();
  auto* columna = new QVBoxLayout(Panelcentral_);
  columna->addWidget(Cabecera_);
  columna->addWidget(Lmensaje_);
  columna->addWidget(gif_);
  columna->addLayout(botones);

  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  Timer1_->setInterval(1000);
  Timer1_->setTimerType(Qt::PreciseTimer);  // a coarse tick may come early and show 0:00
  connect(Timer1_, &QTimer::timeout, this, &TFSocket::Timer1Timer);
  Timer2_ = new QTimer(this);
  Timer2_->setObjectName(QStringLiteral("Timer2"));
  Timer2_->setInterval(kCierre);
  connect(Timer2_, &QTimer::timeout, this, &TFSocket::Timer2Timer);
}

// As a child object the client would otherwise be destroyed by the QObject base, when the observer
// part of this window is already gone. A request still running is ended here, while the window is
// whole.
TFSocket::~TFSocket() {
  if (cliente_) cliente_->Desconectar();
}

// The number returned is the dialog's and does not reflect a request that ran hidden; the outcome
// is in conexion.
int TFSocket::EjecutarModal(tfConexion& conexion, int estilo, const QString& idioma) {
  TFSocket ventana;
  ventana.Preparar(&conexion, estilo, idioma);
  const int resultado = vorda::EjecutarModal(ventana);
  // Where nothing showed the window (a run without a screen), the request still runs.
  if (!ventana.ejecutado_) ventana.Ejecutar();
  return resultado;
}

// Ejecutar returns only when the request is over, so the window can be destroyed at once, its
// closing timer with it.
void TFSocket::EjecutarSinMostrar(tfConexion& conexion, int estilo, const QString& idioma) {
  TFSocket ventana;
  ventana.Preparar(&conexion, estilo, idioma);
  ventana.Ejecutar();
}

// Keeps the pointer, not a copy: conexion must outlive the run, which reads and writes it.
// Ejecutar does nothing until this has been called.
void TFSocket::Preparar(tfConexion* conexion, int estilo, const QString& idioma) {
  conexion_ = conexion;
  estilo_ = estilo;
  idioma_ = idioma;
  if (!EsCastellano(idioma)) {
    setWindowTitle(QString::fromUtf8("Connexió"));
    Cabecera_->setTitle(QString::fromUtf8("Dades de la connexió:"));
    Label1_->setText(QStringLiteral("Temps transcorregut (m:ss):"));
    Label2_->setText(QStringLiteral("Bytes enviats:"));
    Label3_->setText(QStringLiteral("Bytes rebuts:"));
    BAceptar_->setText(QStringLiteral("Connectar"));
    BCancelar_->setText(QStringLiteral("Sortir"));
  }
}

void TFSocket::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The run starts once, when the window first shows; showing it again never resends.
  if (!iniciado_) {
    iniciado_ = true;
    // Queued for the event loop, because Ejecutar blocks and would hold up showEvent. The flag is
    // tested again on arrival, as the run may have been started another way by then.
    QTimer::singleShot(0, this, [this] {
      if (!ejecutado_) Ejecutar();
    });
  }
}

void TFSocket::Ejecutar() {
  if (!conexion_ || cliente_) return;
  // Set before events are first processed: cliente_ does not exist yet at that point, and the call
  // queued by showEvent could otherwise begin a second run.
  ejecutado_ = true;
  exito_ = false;
  Timer1_->start();
  BAceptar_->setEnabled(false);
  Lmensaje_->setText(EsCastellano(idioma_) ? QStringLiteral("Intentando conectar, espere...")
                                           : QStringLiteral("Intentant conectar, espere..."));
  Ltiempo_->setText(QStringLiteral("0"));
  Lenviados_->setText(QStringLiteral("0"));
  Lrecibidos_->setText(QStringLiteral("0"));
  gif_->setRange(0, 0);
  inicio_.start();
  ProcesarMensajes();

  PrepararConexion();
  // With another method nothing is sent and the connection's result fields stay as the caller gave
  // them.
  if (conexion_->metodo == QLatin1String("POST") || conexion_->metodo == QLatin1String("GET")) {
    cliente_->Enviar(*conexion_);
    Evaluar();
  }

  // Needed after failures, where recibirDatos may never have been called to stop the clock and the
  // bar.
  PararAnimacion();
  // Comes after Evaluar, which reads the client's results. Once cliente_ is null the window can be
  // closed again.
  delete cliente_;
  cliente_ = nullptr;
  Timer2_->start();
  // BAceptar stays disabled: a submission must never go out twice from one window.
}

void TFSocket::PrepararConexion() {
  if (!cliente_) cliente_ = new ThttpRTC(this);
  cliente_->AsignarGrafico(this);
  cliente_->Preparar(*conexion_);
  ProcesarMensajes();
}

void TFSocket::Evaluar() {
  // Both tests are needed: a 404 page brings a body and an error, and must end as a failure with
  // code "404" and respuesta untouched.
  if (!cliente_->Error() && cliente_->Respuesta()) {
    conexion_->respuesta = *cliente_->Respuesta();
    conexion_->codigoResultado.clear();
    exito_ = true;
    return;
  }
  conexion_->codigoResultado = cliente_->CodigoResultado();
  // A failed run that had a 200 status was cut while its body came (a time-out, a
  // dropped connection): a transfer error, never the words of success.
  if (conexion_->codigoResultado == QLatin1String("200")) conexion_->codigoResultado = QStringLiteral("0");
  // A cancel leaves the code empty, so mensajeResultado is not written and the label keeps its
  // cancelling text.
  if (!conexion_->codigoResultado.isEmpty()) {
    conexion_->mensajeResultado = TextoResultado(conexion_->codigoResultado);
    if (!conexion_->mensajeResultado.isEmpty()) Lmensaje_->setText(conexion_->mensajeResultado);
  }
}

void TFSocket::recibirDatos(qint64 recibidos, qint64, bool) {
  Lrecibidos_->setText(QString::number(recibidos));
  Timer1_->stop();
  gif_->setRange(0, 1);
  Lmensaje_->setText(QString::fromUtf8("Conexión finalizada."));
}

void TFSocket::enviarDatos(qint64 enviados) {
  Lenviados_->setText(QString::number(enviados));
  Lmensaje_->setText(QStringLiteral("Conectado con el servido."));
}

// Seconds are cut, not rounded: 125900 ms gives 125 s and "2:05". Minutes run on past 59, so an
// hour reads "60:00".
QString TFSocket::FormatoTiempo(qint64 ms) {
  const qint64 s = ms / 1000;
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void TFSocket::Timer1Timer() { Ltiempo_->setText(FormatoTiempo(inicio_.elapsed())); }

void TFSocket::Timer2Timer() {
  // The interval tells a cancelled run from a finished one. If the client is already gone,
  // BCancelarClick closes the window itself, and the Cerrar below finds it hidden and only sets
  // the same result again.
  if (Timer2_->interval() == kCierreCancelado) BCancelarClick();
  Cerrar();
}

void TFSocket::BAceptarClick() {
  if (!ejecutado_) Ejecutar();
}

void TFSocket::BCancelarClick() {
  Lmensaje_->setText(QStringLiteral("Cancelando ... "));
  PararAnimacion();
  if (!cliente_) {
    Cerrar();
    return;
  }
  // Changed before the request is cut, so that the start at the end of Ejecutar, which resumes
  // after this slot, also waits 750 ms instead of 250.
  Timer2_->setInterval(kCierreCancelado);
  Timer2_->start();
  cliente_->Desconectar();
}

void TFSocket::PararAnimacion() {
  Timer1_->stop();
  gif_->setRange(0, 1);
}

// Timer2_ is not single-shot and would fire again unless stopped. A window that was never shown
// has no modal loop to end, so it just records the result.
void TFSocket::Cerrar() {
  Timer2_->stop();
  if (isVisible())
    done(exito_ ? QDialog::Accepted : QDialog::Rejected);
  else
    setResult(exito_ ? QDialog::Accepted : QDialog::Rejected);
}

void TFSocket::ProcesarMensajes() {
  // User input is held back, so a click on cancel cannot arrive while the run is still being set
  // up.
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFSocket::closeEvent(QCloseEvent* event) {
  // Closing during a run does not stop it; the window closes when the run is over.
  if (cliente_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Escape arrives here without a close event, so it needs its own guard. Cerrar goes through done
// and is not held up by it.
void TFSocket::reject() {
  if (cliente_) return;
  QDialog::reject();
}

// The code "0" has no row in the table and is answered first. A code that contains none of the
// keys, such as "401", gives an empty text, and Evaluar then leaves the label alone.
QString TFSocket::TextoResultado(const QString& codigo, const QString& idioma) {
  const bool es = EsCastellano(idioma);
  if (codigo == QLatin1String("0"))
    return es ? QString()
              : QString::fromUtf8("Error transferint dades amb el servidor. Comprove que la seva connexió a "
                                  "internet està habilitada. ");
  for (const FilaResultado& f : kResultados)
    if (codigo.contains(QLatin1String(f.clave), Qt::CaseInsensitive))
      return QString::fromUtf8(es ? f.castellano : f.catalan);
  return QString();
}

}  // namespace vorda
