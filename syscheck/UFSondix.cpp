/*
 * Runs the system check inside a window and writes each finding as a paragraph of a rich-text
 * report. Cargar has to supply the request first; the first showing then starts Timer2, which
 * leads to ComprobarSistema and its Acrobat, Java and internet tests. The tests run on the
 * window's own thread and events are handled in between, so the buttons can act in the middle of a
 * run. That is why cancelado_ is looked at again after each address and why a start asked for
 * during a run is kept in pendiente_. The caption of BAceptar is part of the state too, as it
 * decides whether a click cancels or closes.
 */
#include "syscheck/UFSondix.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/UProgramFolder.h"
#include "foundation/UUtilidades.h"

namespace vorda {

namespace {

// Paragraph styles of the report.
QTextBlockFormat ParrafoNormal() { return QTextBlockFormat(); }

// The blue band behind a heading; the white text of TextoSubtitulo relies on it to be legible.
QTextBlockFormat ParrafoFondo() {  // "Pfondo"
  QTextBlockFormat f;
  f.setTopMargin(2);
  f.setBottomMargin(10);
  f.setLeftMargin(2);
  f.setRightMargin(2);
  f.setBackground(QColor(136, 174, 228));
  return f;
}

QTextBlockFormat ParrafoIzq20() {  // "Pizq20"
  QTextBlockFormat f;
  f.setLeftMargin(15);
  f.setAlignment(Qt::AlignJustify);
  return f;
}

// Text styles.
QTextCharFormat TextoNormal() {
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  return f;
}

QTextCharFormat TextoSubtitulo() {  // "Subheading": bold, white
  QTextCharFormat f = TextoNormal();
  f.setFontWeight(QFont::Bold);
  f.setForeground(Qt::white);
  return f;
}

QTextCharFormat TextoSubOk() {  // "SubOk": Tahoma 8
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Tahoma")});
  f.setFontPointSize(8);
  f.setForeground(Qt::black);
  return f;
}

QTextCharFormat TextoSubOkLinea() {  // "SubOklinea": underlined
  QTextCharFormat f = TextoSubOk();
  f.setFontUnderline(true);
  return f;
}

// The name links three places: LimpiarInforme registers the image under it, LineaResultado inserts
// it by it, and TextoInforme reads the number back from the part after the colon.
QString NombreIcono(int n) { return QStringLiteral("icono:%1").arg(n); }

// 0 is success and 4 a warning; any other number gives the failure icon. A style without such an
// icon yields a null pixmap, and a plain coloured square then takes its place.
QPixmap Icono(int n) {
  QStyle* s = QApplication::style();
  const QStyle::StandardPixmap sp = n == 0   ? QStyle::SP_DialogApplyButton
                                    : n == 4 ? QStyle::SP_MessageBoxWarning
                                             : QStyle::SP_MessageBoxCritical;
  QPixmap p = s->standardIcon(sp).pixmap(16, 16);
  if (p.isNull()) {
    p = QPixmap(16, 16);
    p.fill(n == 0 ? Qt::darkGreen : n == 4 ? QColor(230, 170, 0) : Qt::red);
  }
  return p;
}

}  // namespace

TIndicadorActividad::TIndicadorActividad(QWidget* parent) : QWidget(parent), reloj_(new QTimer(this)) {
  setFixedSize(24, 24);
  reloj_->setInterval(80);
  connect(reloj_, &QTimer::timeout, this, [this] {
    // Twelve steps of 80 ms make one turn in 960 ms.
    paso_ = (paso_ + 1) % 12;
    update();
  });
}

void TIndicadorActividad::Animar(bool si) {
  if (si)
    reloj_->start();
  else
    reloj_->stop();
}

bool TIndicadorActividad::Animando() const { return reloj_->isActive(); }

void TIndicadorActividad::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(width() / 2.0, height() / 2.0);
  for (int i = 0; i < 12; ++i) {
    QColor c(58, 110, 165);
    // The opacity falls from spoke to spoke behind the brightest one. At paso_ 0 spoke 11 is
    // opaque and spoke 0 has 1/12; at paso_ 1 spoke 0 is opaque, so the mark turns clockwise.
    // Adding 12 keeps the remainder from going negative.
    c.setAlphaF(((i + 12 - paso_) % 12 + 1) / 12.0);
    p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, -5), QPointF(0, -10));
    // Twelve turns of 30 degrees fill the circle, so the same short line can be drawn each time.
    p.rotate(30);
  }
}

TFConfig::TFConfig(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FConfig"));
  setWindowTitle(QStringLiteral("Chequeo del sistema"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(592, 358);

  auto* exterior = new QVBoxLayout(this);
  exterior->setContentsMargins(0, 0, 0, 0);
  AdvPanel1 = new QWidget(this);
  AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
  AdvPanel1->setAutoFillBackground(true);
  exterior->addWidget(AdvPanel1);

  auto* capa = new QVBoxLayout(AdvPanel1);
  capa->setContentsMargins(8, 8, 8, 8);
  rv1 = new QTextBrowser(AdvPanel1);
  rv1->setObjectName(QStringLiteral("rv1"));
  rv1->setReadOnly(true);
  // A click on a link must not replace the report with another page.
  rv1->setOpenLinks(false);
  capa->addWidget(rv1, 1);

  auto* progreso = new QHBoxLayout;
  LComprobar = new QLabel(QStringLiteral("Progreso de la comprobación: "), AdvPanel1);
  LComprobar->setObjectName(QStringLiteral("LComprobar"));
  AdvProgressBar1 = new QProgressBar(AdvPanel1);
  AdvProgressBar1->setObjectName(QStringLiteral("AdvProgressBar1"));
  // A range of 0 to 0 makes the bar show a busy state until ComprobarSistema sets the real number
  // of steps.
  AdvProgressBar1->setRange(0, 0);
  AdvProgressBar1->setValue(0);
  AdvProgressBar1->setTextVisible(false);
  gif = new TIndicadorActividad(AdvPanel1);
  gif->setObjectName(QStringLiteral("gif"));
  gif->hide();
  progreso->addWidget(LComprobar);
  progreso->addWidget(AdvProgressBar1, 1);
  progreso->addWidget(gif);
  capa->addLayout(progreso);

  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  Biniciar = new QPushButton(QStringLiteral("Iniciar"), AdvPanel1);
  Biniciar->setObjectName(QStringLiteral("Biniciar"));
  // Both buttons wait for a run: ComprobarSistema enables BAceptar, and Biniciar becomes available
  // only through Cancelar.
  Biniciar->setEnabled(false);
  BAceptar = new QPushButton(QStringLiteral("Cancelar"), AdvPanel1);
  BAceptar->setObjectName(QStringLiteral("BAceptar"));
  BAceptar->setEnabled(false);
  botones->addWidget(Biniciar);
  botones->addWidget(BAceptar);
  capa->addLayout(botones);

  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setSingleShot(true);
  Timer2->setInterval(2000);
  connect(Timer2, &QTimer::timeout, this, &TFConfig::Timer2Timer);
  Timer1 = new QTimer(this);  // never switched on
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(2000);
  connect(Timer1, &QTimer::timeout, this, [this] {
    Timer1->stop();
    close();
  });

  connect(BAceptar, &QPushButton::clicked, this, &TFConfig::BAceptarClick);
  connect(Biniciar, &QPushButton::clicked, this, &TFConfig::BiniciarClick);

  // Puts the middle of the window on the middle of the free screen area: with 1920 by 1040 free,
  // (959, 519) less (295, 178) places the corner at (664, 341).
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

TFConfig::~TFConfig() {
  cancelado_ = true;
  if (comprobador_) comprobador_->Cancelar();
}

// Any language other than "es" gets the Catalan text. The literals are read as UTF-8.
QString TFConfig::T(const char* catalan, const char* castellano) const {
  return QString::fromUtf8(Espanol() ? castellano : catalan);
}

void TFConfig::Cargar(const QString& nombre) {
  fichero = nombre.isEmpty() ? CarpetaPrograma() + QStringLiteral("check.xml") : QFileInfo(nombre).absoluteFilePath();
  // If loading throws, fichero already holds the new name, but the document, configuration and
  // language stay as they were.
  documento_ = checkxml::DocumentoSondix::Cargar(fichero);
  configuracion_ = documento_->GetSondix();
  // Has to be set before the captions below, because T chooses by it.
  idioma = configuracion_.Get_idioma();
  setWindowTitle(T("Revisió del sistema 1.1", "Revisión del sistema 1.1"));
  LComprobar->setText(T("Progrés de la comprovació:", "Progreso de la comprobación:"));
  BAceptar->setText(T("Cancel·la", "Cancelar"));
  Biniciar->setText(T("Inicia", "Iniciar"));
}

void TFConfig::EstablecerEsperas(int inicialMs, int pausaMs) {
  // Negative waits become 0. The first wait is read when Arrancar starts the timer, so a change
  // made after that does not serve the same purpose.
  Timer2->setInterval(qMax(0, inicialMs));
  pausaMs_ = qMax(0, pausaMs);
}

void TFConfig::showEvent(QShowEvent* ev) {
  QWidget::showEvent(ev);
  Arrancar();
}

void TFConfig::changeEvent(QEvent* ev) {
  QWidget::changeEvent(ev);
  if (ev->type() == QEvent::ActivationChange && isActiveWindow()) Arrancar();
}

// Only the first showing starts the check: a message box of the check itself brings the
// window back to the front, which must not start it again.
void TFConfig::Arrancar() {
  // Without a request nothing is marked as started, so a window shown before Cargar can still
  // start at a later activation.
  if (arrancado_ || !documento_) return;
  arrancado_ = true;
  Timer2->start();
}

void TFConfig::Timer2Timer() {
  Timer2->stop();
  ComprobarSistema();
}

int TFConfig::CalcularMaximo() const {
  if (!documento_) return 0;
  const int urls = configuracion_.Get_urls().Count();
  // The extra step is the connection test that hilo1Work places before the addresses. Three
  // addresses, both program checks and two certificates give 4 + 1 + 1 + 2 = 8.
  int m = urls > 0 ? urls + 1 : 0;
  if (configuracion_.Get_Acrobat().Get_check() == QLatin1String("S")) ++m;
  if (configuracion_.Get_Java().Get_check() == QLatin1String("S")) ++m;
  return m + configuracion_.Get_Certificados().Count();
}

// Capped at the maximum, since the number of enviarDatos calls need not match the steps counted in
// advance.
void TFConfig::Avanzar(int n) { AdvProgressBar1->setValue(qMin(AdvProgressBar1->maximum(), AdvProgressBar1->value() + n)); }

void TFConfig::ComprobarSistema() {
  if (!documento_) return;
  // Reached when a start is asked for from an event handled inside a run. Only the wish is noted;
  // the end of that run acts on it.
  if (comprobando_) {
    pendiente_ = true;
    return;
  }
  comprobando_ = true;
  ++ejecuciones_;
  BAceptar->setEnabled(true);
  gif->show();
  gif->Animar(true);
  const int maximo = CalcularMaximo();
  // At least 1, because a maximum of 0 would bring back the busy state.
  AdvProgressBar1->setRange(0, qMax(1, maximo));
  AdvProgressBar1->setValue(0);
  LimpiarInforme();
  Formatear();
  // Lets the cleared report and the spinning mark be drawn before the first test holds the thread.
  QCoreApplication::processEvents();

  // One source serves both detections of the run, and the shared pointer keeps it alive even if
  // another is set meanwhile.
  const std::shared_ptr<FuenteRegistro> fuente = fuente_ ? fuente_ : std::make_shared<RegistroSistema>();

  const checkxml::TXMLAcrobatType acrobat = configuracion_.Get_Acrobat();
  if (acrobat.Get_check() == QLatin1String("S")) {
    Encabezado(T("Aplicacions", "Aplicaciones"));
    const QString minimo = acrobat.Get_version();
    const QString texto =
        T("Test de configuració d'Acrobat. És necessari tenir instal·lat el visor acrobat per a poder visualizar el PDF resultant. Versió ",
          "Test de configuración de Acrobat. Es necesario tener instalado el visor acrobat para poder visualizar el PDF resultante. Versión ") +
        minimo + QStringLiteral(" o superior");
    // version goes in as the minimum and comes back as the version found, so minimo is kept apart
    // for the comparison.
    QString version = minimo, ruta;
    ObtenerRutaAcrobat(version, ruta, *fuente);
    // The path tells whether anything was found. For a registered viewer the version comes back
    // unchanged, so there the path alone decides.
    const bool ok = !ruta.isEmpty() && CompararVersiones(version, minimo) >= 0;
    LineaResultado(ok ? 0 : 1, QStringLiteral(" ") + texto);
    ParrafoVacio();
    Formatear();
    Avanzar();
    // The pause holds the window's thread, so clicks made during it are handled only when events
    // are next processed.
    QThread::msleep(pausaMs_);
  }

  const checkxml::TXMLJavaType java = configuracion_.Get_Java();
  if (java.Get_check() == QLatin1String("S")) {
    const QString minimo = java.Get_version();
    const QString texto =
        T("Test de configuració de Java. És necessari tenir instal·lat el runtime de Java per al correcte funcionament de l'aplicació. Versió ",
          "Test de configuración de Java. Es necesario tener instalado el runtime de Java para el correcto funcionamiento de la aplicación. Versión ") +
        minimo + QStringLiteral(" o superior.");
    QString version = minimo, ruta;
    ObtenerRutaJava(version, ruta, *fuente);
    // The path is tested first: without the runtime's key the version comes back empty and the
    // comparison is not reached.
    const bool ok = !ruta.isEmpty() && CompararVersionesJava(version, minimo) >= 0;
    LineaResultado(ok ? 0 : 1, QStringLiteral(" ") + texto);
    ParrafoVacio();
    Formatear();
    Avanzar();
    QThread::msleep(pausaMs_);
  }

  if (configuracion_.Get_urls().Count() > 0) {
    Encabezado(T("Connexió a internet", "Conexión a internet"));
    Formatear();
    const checkxml::TXMLConf_internetType internet = configuracion_.Get_conf_internet();
    // The proxy members are written only when the request asks for a proxy, and the user and
    // password only when a user is named; otherwise they keep the values they had.
    if (internet.Get_proxy() == QLatin1String("S")) {
      proxyServidor = internet.Get_servidor();
      proxyPuerto = internet.Get_port();
      if (!internet.Get_usuario().isEmpty()) {
        proxyUsuario = internet.Get_usuario();
        proxyPassword = internet.Get_password();
      }
    }
    hilo1Work();
    QThread::msleep(pausaMs_);
  }

  if (const int certificados = configuracion_.Get_Certificados().Count(); certificados > 0) Avanzar(certificados);

  gif->Animar(false);
  gif->hide();
  // From here on a click on this button closes the window instead of cancelling.
  BAceptar->setText(T("Tancar", "Cerrar"));
  BAceptar->setEnabled(true);
  // Cleared before the signal, so a slot connected to it can already start another run.
  comprobando_ = false;
  emit comprobacionTerminada();
  if (pendiente_) {
    pendiente_ = false;
    // The new run starts from the event loop, after this call has returned, so runs do not nest.
    // The caption is set again there because the ending run has just changed it to the closing
    // one.
    QTimer::singleShot(0, this, [this] {
      BAceptar->setText(T("Cancel·la", "Cancelar"));
      ComprobarSistema();
    });
  }
}

// Works on the caller's thread. Entry 0 of the list is the connection test and the entries after
// it are the requested addresses, in the order of the request.
void TFConfig::hilo1Work() {
  cancelado_ = false;
  listaURL_.clear();
  // Each entry gets a connection object of its own, all with the same proxy data.
  const auto nuevaConexion = [this] {
    auto c = std::make_shared<tfConexion>();
    c->proxy = tfProxy{proxyServidor, proxyPuerto, proxyUsuario, proxyPassword};
    return c;
  };

  TURLObj prueba;
  prueba.conexion = nuevaConexion();
  ServidorPrueba(prueba.conexion->servidor, prueba.conexion->puerto);
  prueba.conexion->ssl = false;
  prueba.conexion->metodo = QStringLiteral("GET");
  listaURL_ << prueba;

  const checkxml::TXMLUrlsType urls = configuracion_.Get_urls();
  for (int i = 0; i < urls.Count(); ++i) {
    const checkxml::TXMLUrlType url = urls.Get_url(i);
    TURLObj e;
    e.conexion = nuevaConexion();
    tfConexion& c = *e.conexion;
    c.servidor = url.Get_servidor();
    // Upper or lower case is accepted here, whereas the check flags of Acrobat and Java must be
    // exactly "S".
    c.ssl = url.Get_ssl().toUpper() == QLatin1String("S");
    // Without a port a secure address is asked on 443, as the program's own client does.
    c.puerto = !url.Get_port().isEmpty() ? url.Get_port() : c.ssl ? QStringLiteral("443") : QStringLiteral("80");
    c.ruta = url.Get_ruta();
    c.metodo = url.Get_metodo().isEmpty() ? QStringLiteral("GET") : url.Get_metodo().toUpper();
    const checkxml::TXMLParametrosType parametros = url.Get_parametros();
    for (int k = 0; k < parametros.Count(); ++k) {
      const checkxml::TXMLParametroType p = parametros.Get_parametro(k);
      // Name and value are joined as they stand, for example "id" and "5" to "id=5"; nothing is
      // escaped at this point.
      c.parametros << p.Get_nombre() + QLatin1Char('=') + p.Get_valor();
    }
    e.descripcion = url.Get_descripcion();
    listaURL_ << e;
  }

  // Kept in a member so that Cancelar can reach the engine while a test is waiting. The window
  // passes itself to the tests to receive the progress calls.
  comprobador_ = std::make_unique<TSondix>();
  comprobador_->idioma = Espanol() ? QStringLiteral("es") : QStringLiteral("cat");
  if (lectorProxy_) comprobador_->EstablecerLectorProxy(lectorProxy_);
  const bool ok = comprobador_->ComprobarInternet(proxyServidor, proxyPuerto, proxyUsuario, proxyPassword, listaURL_, this);

  const QString etiquetaConfiguracion = T("Configuració:", "Configuración:");
  const QString etiquetaInternet = T("Accés a internet:", "Acceso a internet:");
  if (ok) {
    if (!cancelado_) {
      // The connection works but the proxy settings deserve a remark, so a warning line goes
      // before the success line.
      if (!comprobador_->avisoProxy().isEmpty()) {
        LineaResultado(4, QStringLiteral(" "), etiquetaConfiguracion, QStringLiteral(" ") + comprobador_->avisoProxy());
        ParrafoVacio();
        Formatear();
      }
      LineaResultado(0, T(" Accés a internet", " Acceso a internet"));
      ParrafoVacio();
      Formatear();
      // Starts at 1 because entry 0 was the connection test.
      for (int i = 1; i < listaURL_.size() && !cancelado_; ++i) {
        comprobador_->ComprobarURL(listaURL_[i], this);
        // A cancel can arrive while the address is being tested; its result is then left out of
        // the report.
        if (cancelado_) break;
        const TURLObj& e = listaURL_[i];
        const tfConexion& c = *e.conexion;
        QString direccion = (c.ssl ? QStringLiteral("https://") : QStringLiteral("http://")) + c.servidor +
                            QLatin1Char(':') + c.puerto + c.ruta;
        // A description from the request replaces the whole address in the line.
        if (!e.descripcion.isEmpty()) direccion = e.descripcion;
        const QString prefijo = T(" Accés a URL ", " Acceso a URL ");
        // An empty code means the address answered; otherwise the line carries the message with
        // the code in brackets.
        if (e.codigo.isEmpty())
          LineaResultado(0, prefijo + direccion);
        else
          LineaResultado(1, prefijo + direccion + QStringLiteral(": ") + e.mensaje + QStringLiteral(" (") + e.codigo +
                                QLatin1Char(')'));
        ParrafoVacio();
        Formatear();
      }
    }
  } else if (!cancelado_) {
    const TURLObj& prueba0 = listaURL_[0];
    // With this code entry 0 holds the remark on the proxy, so the failure itself is taken from
    // the engine and the report gets two lines, a warning and an error.
    if (prueba0.codigo == QLatin1String("PROXY")) {
      LineaResultado(4, QStringLiteral(" "), etiquetaConfiguracion, QStringLiteral(" ") + prueba0.mensaje);
      ParrafoVacio();
      Formatear();
      LineaResultado(1, QStringLiteral(" "), etiquetaInternet,
                     QStringLiteral(" ") + comprobador_->mensajePrueba() + QLatin1Char('(') +
                         comprobador_->codigoPrueba() + QLatin1Char(')'));
    } else {
      LineaResultado(1, QStringLiteral(" "), etiquetaInternet,
                     QStringLiteral(" ") + prueba0.mensaje + QLatin1Char('(') + prueba0.codigo + QLatin1Char(')'));
    }
    Formatear();
  }
  Formatear();
  // Sets the final position whatever number of steps was counted on the way.
  AdvProgressBar1->setValue(cancelado_ ? 0 : AdvProgressBar1->maximum());
  gif->Animar(false);
  // Emptying the pointer tells Cancelar that there is no test left to stop.
  comprobador_.reset();
  listaURL_.clear();
}

void TFConfig::BiniciarClick() {
  Biniciar->setEnabled(false);
  BAceptar->setEnabled(true);
  BAceptar->setText(T("Cancel·la", "Cancelar"));
  // If the cancelled run has not ended yet, this call only leaves a pending start.
  ComprobarSistema();
}

void TFConfig::BAceptarClick() {
  const QString t = BAceptar->text();
  // The caption holds the state, so a changed wording in T has to be changed here as well. The
  // first click during a run cancels it and the next one closes the window.
  if (t == QLatin1String("Cerrar") || t == QLatin1String("Tancar")) {
    close();
    return;
  }
  Cancelar();
  BAceptar->setText(T("Tancar", "Cerrar"));
  repaint();
}

void TFConfig::Cancelar() {
  // The flag ends the loop over the addresses and the engine call ends the test in progress; with
  // no run under way only the controls are reset.
  cancelado_ = true;
  if (comprobador_) comprobador_->Cancelar();
  gif->Animar(false);
  gif->hide();
  Biniciar->setEnabled(true);
  AdvProgressBar1->setValue(0);
}

void TFConfig::closeEvent(QCloseEvent* ev) {
  // Closing in the middle of a run has to stop it, since the run is still on the call stack.
  Cancelar();
  ev->accept();
}

void TFConfig::recibirDatos(qint64, qint64, bool) {
  // The client's wait already keeps the window's events flowing.
}

void TFConfig::enviarDatos(qint64) {
  // After a cancel the bar stays at 0, even if a request still reports data sent.
  if (!cancelado_) Avanzar();
  BAceptar->setEnabled(true);
}

// --- report ---

void TFConfig::LimpiarInforme() {
  QTextDocument* doc = rv1->document();
  doc->clear();
  // The images are registered again each time because clearing the document also drops its
  // resources.
  for (int n : {0, 1, 4}) doc->addResource(QTextDocument::ImageResource, QUrl(NombreIcono(n)), Icono(n));
  primerParrafo_ = true;
}

void TFConfig::NuevoParrafo() {
  QTextCursor c(rv1->document());
  c.movePosition(QTextCursor::End);
  // An empty document already has one block. The first paragraph uses it; inserting another would
  // open the report with a blank line.
  if (primerParrafo_) {
    primerParrafo_ = false;
    return;
  }
  c.insertBlock();
}

void TFConfig::Encabezado(const QString& texto) {
  NuevoParrafo();
  QTextCursor c(rv1->document());
  c.movePosition(QTextCursor::End);
  // A new block takes over the format of the one before it, so each kind of paragraph sets its
  // own.
  c.setBlockFormat(ParrafoFondo());
  c.insertText(texto, TextoSubtitulo());
}

void TFConfig::LineaResultado(int icono, const QString& texto) {
  NuevoParrafo();
  QTextCursor c(rv1->document());
  c.movePosition(QTextCursor::End);
  c.setBlockFormat(ParrafoIzq20());
  QTextImageFormat imagen;
  imagen.setName(NombreIcono(icono));
  imagen.setVerticalAlignment(QTextCharFormat::AlignMiddle);
  c.insertImage(imagen);
  c.insertText(texto, TextoSubOk());
}

void TFConfig::LineaResultado(int icono, const QString& texto, const QString& etiqueta, const QString& resto) {
  // The shorter form opens the paragraph; the underlined label and the rest are then added to that
  // same paragraph.
  LineaResultado(icono, texto);
  QTextCursor c(rv1->document());
  c.movePosition(QTextCursor::End);
  c.insertText(etiqueta, TextoSubOkLinea());
  c.insertText(resto, TextoSubOk());
}

void TFConfig::ParrafoVacio() {
  NuevoParrafo();
  QTextCursor c(rv1->document());
  c.movePosition(QTextCursor::End);
  // Plain formats keep the margins of the line above out of the gap.
  c.setBlockFormat(ParrafoNormal());
  c.setCharFormat(TextoNormal());
}

void TFConfig::Formatear() {
  // Keeps the newest line in view as the report grows.
  rv1->verticalScrollBar()->setValue(rv1->verticalScrollBar()->maximum());
  rv1->viewport()->update();
}

QString TFConfig::TextoInforme() const {
  QStringList lineas;
  for (QTextBlock b = rv1->document()->begin(); b.isValid(); b = b.next()) {
    QString linea;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.isValid()) continue;
      if (f.charFormat().isImageFormat()) {
        const QString nombre = f.charFormat().toImageFormat().name();
        // For "icono:4" the colon is at 5, so the text from 6 on gives "[4]". A name without a
        // colon would be used whole, as indexOf gives -1.
        const QString marca = QLatin1Char('[') + nombre.mid(nombre.indexOf(QLatin1Char(':')) + 1) + QLatin1Char(']');
        // One fragment may hold several images in a row; each is one object character.
        for (int k = 0; k < f.length(); ++k) linea += marca;
      } else {
        linea += f.text();
      }
    }
    // Empty paragraphs count too, so the gaps of the report come out as empty lines.
    lineas << linea;
  }
  return lineas.join(QLatin1Char('\n'));
}

}  // namespace vorda
