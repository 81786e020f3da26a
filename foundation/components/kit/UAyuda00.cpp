/*
 * Finds a help text in the program's help folder and shows it in a small fixed-size dialog.
 * RutaAyuda turns the requested name into an existing file path, or an empty one, and CargarAyuda
 * reads that file, decodes it and hands it to the text view. The constructor builds the view and
 * the button bar once; CargarAyuda then sizes, fills and centres the window, and can be called
 * again to show another text.
 */
#include "foundation/components/kit/UAyuda00.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/UCodepage.h"
#include "foundation/UProgramFolder.h"

namespace vorda {

namespace {

// The text styles the help texts were written with, for the HTML that replaces them.
const char* const kEstilos =
    "body { font-family: Tahoma; }"
    "h1 { font-family: Tahoma; font-size: 12pt; font-weight: bold; color: black; }"
    "h2 { font-family: Arial; font-weight: bold; color: navy; }"
    ".keywords { font-family: Arial; font-style: italic; color: maroon; }"
    "a { font-family: Arial; text-decoration: underline; color: green; }"
    "p { text-align: justify; }"
    ".tabnumerico { text-align: justify; text-indent: -18px; margin-left: 17px; }"
    ".tabrayita { text-indent: -10px; margin-left: 17px; }";

// The name of the HTML file a help name stands for.
QString NombreHtml(const QString& nombre) {
  // The last dot decides: "Ajuda42.rvf" becomes "Ajuda42.html" and "ajuda" becomes "ajuda.html",
  // but an unknown extension is kept as part of the name, so "ajuda.v2" becomes "ajuda.v2.html".
  const int punto = nombre.lastIndexOf(u'.');
  const QString ext = punto < 0 ? QString() : nombre.mid(punto + 1).toLower();
  if (ext == u"html" || ext == u"htm") return nombre;
  const QString base = punto < 0 ? nombre : nombre.left(punto);
  if (ext.isEmpty() || ext == u"rvf") return base + QStringLiteral(".html");
  return nombre + QStringLiteral(".html");
}

// One invalid UTF-8 sequence sends the whole text to the second decoder; the two are never mixed
// within a file. Plain ASCII passes the first test.
QString Decodificar(const QByteArray& datos) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString texto = utf8(datos);
  if (!utf8.hasError()) return texto;
  return win1252::decode(datos);  // a text saved in the old code page
}

}  // namespace

QString CarpetaAyuda() { return CarpetaPrograma() + QStringLiteral("Ajuda/"); }

QString RutaAyuda(const QString& nombre) {
  // Only a bare file name goes on to the search; both kinds of slash are refused on every
  // platform. The empty result is what ExisteAyuda reports as false.
  if (nombre.isEmpty() || nombre.contains(u'/') || nombre.contains(u'\\') || nombre == u"." ||
      nombre == u".." || nombre.contains(QChar(0)))
    return {};
  const QString buscado = NombreHtml(nombre);
  const QDir dir(CarpetaAyuda());
  QString otraCaja;
  for (const QString& f : dir.entryList(QDir::Files)) {
    if (f == buscado) return dir.filePath(f);
    // An exact match returns at once, so a name differing only in case is just remembered, the
    // first one listed, until the whole folder has been seen.
    if (otraCaja.isEmpty() && f.compare(buscado, Qt::CaseInsensitive) == 0) otraCaja = dir.filePath(f);
  }
  if (!otraCaja.isEmpty()) return otraCaja;
  return {};
}

TFAyuda00::TFAyuda00(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowContextHelpButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("TFAyuda00"));
  setWindowTitle(QStringLiteral("Ajuda"));
  auto* caja = new QVBoxLayout(this);
  caja->setContentsMargins(0, 0, 0, 0);
  caja->setSpacing(0);

  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* cajaTexto = new QVBoxLayout(Panel2);
  cajaTexto->setContentsMargins(0, 0, 0, 0);
  Memo = new QTextBrowser(Panel2);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  Memo->setOpenLinks(false);
  Memo->setOpenExternalLinks(false);
  // The style sheet affects only HTML loaded afterwards, so it has to be set before CargarAyuda
  // calls setHtml.
  Memo->document()->setDefaultStyleSheet(QString::fromLatin1(kEstilos));
  Memo->installEventFilter(this);
  // Links inside a help text only move within it; nothing is opened outside.
  connect(Memo, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (url.hasFragment() && url.path().isEmpty()) Memo->scrollToAnchor(url.fragment());
  });
  cajaTexto->addWidget(Memo);
  caja->addWidget(Panel2, 1);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(45);
  // Panel1 has no layout, so the tool bar stays wherever CentrarBotonera moves it.
  ActionToolBar1 = new QToolBar(Panel1);
  ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
  ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Action1 = new QAction(QStringLiteral("Accepta"), this);
  Action1->setObjectName(QStringLiteral("Action1"));
  ActionToolBar1->addAction(Action1);
  connect(Action1, &QAction::triggered, this, &QDialog::accept);
  caja->addWidget(Panel1);

  resize(320, 181);
  CentrarBotonera();
}

void TFAyuda00::CargarAyuda(int alto, int ancho, const QString& fichero) {
  // Height comes first in the parameters but width first in the call: CargarAyuda(250, 300, ...)
  // gives a window 300 wide and 250 high.
  setFixedSize(ancho, alto);
  // Emptied before the file is looked up, so a failed load doesn't leave the previous help text on
  // view.
  Memo->clear();
  const QString ruta = RutaAyuda(fichero);
  QFile f(ruta);
  if (!ruta.isEmpty() && f.open(QIODevice::ReadOnly)) {
    Memo->document()->setBaseUrl(QUrl::fromLocalFile(CarpetaAyuda()));
    Memo->setSearchPaths({CarpetaAyuda()});
    Memo->setHtml(Decodificar(f.readAll()));
  }
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  // CentrarBotonera reads Panel2's width, so the pending layout must be applied first. With a
  // width of 300 the bar goes to x = 150 - 34 = 116.
  layout()->activate();
  CentrarBotonera();
}

void TFAyuda00::CentrarBotonera() {
  ActionToolBar1->adjustSize();
  ActionToolBar1->move(Panel2->width() / 2 - 34, (Panel1->height() - ActionToolBar1->height()) / 2);
}

void TFAyuda00::resizeEvent(QResizeEvent* ev) {
  QDialog::resizeEvent(ev);
  CentrarBotonera();
}

bool TFAyuda00::eventFilter(QObject* obj, QEvent* ev) {
  if (obj == Memo && ev->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(ev)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_Space) {
      accept();
      // The key is consumed here, so the text view doesn't also act on it after the dialog has
      // been accepted.
      return true;
    }
  }
  return QDialog::eventFilter(obj, ev);
}

}  // namespace vorda
