/*
 * Searches the registry for a PDF viewer and warns the user when none is found or when its version
 * begins with 6. ComprobarAcrobat prepares the dialog, lets BuscarAcrobat fill in path and
 * version, and chooses the text from those two values; an empty path means no viewer. The reads go
 * through a TLectorRegistro, so a table can stand in for the system registry. The dialog's
 * paragraphs must be added through AgregarParrafo, whose counter decides when a new text block is
 * needed.
 */
#include "shell/UAcrobat.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

#include "foundation/UUtilidades.h"
#include "foundation/UutilsRegistre.h"
#include "foundation/components/UDialogos.h"
#include "shell/UFPrincipal.h"

namespace vorda {

namespace {
const QString kAppPaths =
    QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe");
const QString kReader = QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat Reader");
const QString kAcrobat = QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat");
const QString kAdobeAcrobat = QStringLiteral("\\SOFTWARE\\Adobe\\Adobe Acrobat");

// A reader without a leer function, a missing key and a missing value all end as an empty string,
// so callers need only test isEmpty().
QString Texto(const TLectorRegistro& r, const QString& clave, const QString& nombre) {
  const QVariant v = r.leer ? r.leer(clave, nombre) : QVariant();
  return v.isValid() ? v.toString() : QString();
}

// Only ever raises version: the caller's value is the starting point and stays when no subkey
// compares greater. Starting at "0.0" with subkeys "5.0" and "7.0", it ends at "7.0".
void VersionMayor(const TLectorRegistro& r, const QString& clave, QString& version) {
  const std::optional<QStringList> subclaves = r.subclaves ? r.subclaves(clave) : std::nullopt;
  if (!subclaves) return;
  for (const QString& s : *subclaves)
    if (CompararVersiones(s, version) > 0) version = s;
}
}  // namespace

// Binds the three reads to the local-machine root, which is why the key constants above begin
// below that root.
TLectorRegistro TLectorRegistro::DelSistema() {
  TLectorRegistro r;
  r.existe = [](const QString& clave) {
    return ExisteClaveRegistro(RaizRegistro::LocalMachine, clave);
  };
  r.leer = [](const QString& clave, const QString& nombre) {
    return LeerValorRegistro(RaizRegistro::LocalMachine, clave, nombre);
  };
  r.subclaves = [](const QString& clave) {
    return ListarSubclaves(RaizRegistro::LocalMachine, clave);
  };
  return r;
}

TFAcrobat::TFAcrobat(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FAcrobat"));
  setWindowTitle(QStringLiteral("Avís: Acrobat "));
  // CustomizeWindowHint with just the title hint leaves the close button and system menu off the
  // title bar.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  ayuda = new QTextBrowser(this);
  ayuda->setObjectName(QStringLiteral("ayuda"));
  ayuda->setReadOnly(true);
  QPalette p = ayuda->palette();
  p.setColor(QPalette::Base, palette().color(QPalette::Light));
  ayuda->setPalette(p);
  BitBtn1 = new QPushButton(QStringLiteral("&Seguir"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("&Actualitzar Acrobat"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(kSeguir); });
  connect(BitBtn2, &QPushButton::clicked, this, &TFAcrobat::BitBtn2Click);
  auto* botons = new QHBoxLayout;
  botons->addStretch();
  botons->addWidget(BitBtn1);
  botons->addWidget(BitBtn2);
  botons->addStretch();
  auto* l = new QVBoxLayout(this);
  l->addWidget(ayuda, 1);
  l->addLayout(botons);
  resize(621, 282);
}

// Uses the live main window's action when there is one, otherwise opens the print settings
// directly with this notice as parent. done() comes last so the notice is still open while that
// call runs.
void TFAcrobat::BitBtn2Click() {
  // The print settings window, with the download page of a viewer.
  if (TFPrincipal* p = TFPrincipal::Actual())
    p->Action3->trigger();
  else
    TFPrincipal::MostrarConfiguracionImpresion(this);
  done(kActualizar);
}

void TFAcrobat::Limpiar() {
  ayuda->clear();
  parrafos_ = 0;
}

// Appends at the end of the document. A QTextDocument holds one block even when empty, so the
// first paragraph fills that block and only later ones insert another: three calls give three
// blocks, not four.
void TFAcrobat::AgregarParrafo(const QString& texto, int estilo) {
  QTextCursor c(ayuda->document());
  c.movePosition(QTextCursor::End);
  if (parrafos_ > 0) c.insertBlock();
  ++parrafos_;
  QTextCharFormat f;
  if (estilo == 1) {
    QFont arial(QStringLiteral("Arial"), 9);
    arial.setBold(true);
    f.setFont(arial);
  } else {
    f.setFont(QFont(QStringLiteral("Tahoma"), 9));
  }
  // The block's own character format matters for empty paragraphs: with no text to carry the font,
  // it sets the height of the blank line.
  c.setBlockCharFormat(f);
  c.insertText(texto, f);
}

QStringList TFAcrobat::Parrafos() const {
  QStringList r;
  // Without this test an empty view would return one empty string, from the block the document
  // keeps after clear().
  if (parrafos_ == 0) return r;
  for (QTextBlock b = ayuda->document()->begin(); b.isValid(); b = b.next()) r << b.text();
  return r;
}

// The first branch whose keys exist decides alone; if it yields no path, the later ones are not
// tried. version is both input and output: a non-empty value from the caller is kept as the lower
// bound, while ruta is always reset.
void TFAcrobat::BuscarAcrobat(QString& version, QString& ruta, const TLectorRegistro& r) {
  if (version.isEmpty()) version = QStringLiteral("0.0");
  ruta.clear();
  try {
    auto existe = [&r](const QString& clave) { return r.existe && r.existe(clave); };
    if (existe(kAppPaths)) {
      // Our registry layer gives the viewer's executable as the default value; a table
      // with the folder only gives the folder + the reader's name.
      const QString exe = Texto(r, kAppPaths, QString());
      // The file name is joined without a separator, so the folder must end in a backslash:
      // "C:\Reader\" becomes "C:\Reader\AcroRd32.exe". In this branch version is not touched.
      const QString carpeta = Texto(r, kAppPaths, QStringLiteral("Path"));
      if (!exe.isEmpty())
        ruta = exe;
      else if (!carpeta.isEmpty())
        ruta = carpeta + QStringLiteral("AcroRd32.exe");
    } else if (existe(kReader)) {
      // The version must be settled first because it is part of the next key: with "7.0" the path
      // is read under "Acrobat Reader\7.0\Installer\".
      VersionMayor(r, kReader, version);
      const QString p = Texto(r, kReader + QLatin1Char('\\') + version + QStringLiteral("\\Installer\\"),
                              QStringLiteral("Path"));
      if (!p.isEmpty()) ruta = p + QStringLiteral("Reader\\AcroRd32.exe");
    } else if (existe(kAcrobat) && existe(kAdobeAcrobat)) {
      // The version comes from the subkeys of one key and the install path from the other, so both
      // have to exist.
      VersionMayor(r, kAcrobat, version);
      const QString p = Texto(
          r, kAdobeAcrobat + QLatin1Char('\\') + version + QStringLiteral("\\InstallPath\\"), QString());
      // A marker, not a path: the installed folder is only tested for presence, and
      // ComprobarAcrobat compares against this word to name the full product.
      if (!p.isEmpty()) ruta = QStringLiteral("acrobat");
    }
  } catch (...) {
    // A failed read counts as no viewer. version may already have been raised and keeps that
    // value.
    ruta.clear();
  }
}

int TFAcrobat::ComprobarAcrobat(QString& ruta, QString& version, const TLectorRegistro& r) {
  TFAcrobat d;
  d.Limpiar();
  BuscarAcrobat(version, ruta, r);
  // A missing viewer is tested before the version, so this notice wins even when version holds a
  // 6.
  if (ruta.isEmpty()) {
    d.AgregarParrafo(QString());
    d.AgregarParrafo(QStringLiteral(
        "Vostè no disposa de l'Adobe Acrobat Reader ©, que és necessari per poder visualitzar "
        "aquests formularis;sense aquest producte l'aplicació no pot generar els formularis. "
        "Cal prémer el botó \"Actualitzar Acrobat\" que trobaran a l'aplicació"));
    d.AgregarParrafo(QString());
    d.AgregarParrafo(QStringLiteral("Premi \"Seguir\" per a tornar al formulari."), 1);
    d.AgregarParrafo(
        QStringLiteral("Premi \"Actualitzar Acrobat\", per actualitzar-se a l'última versió."), 1);
    d.AgregarParrafo(QString());
    return EjecutarModal(d);
  }
  // Only the first character counts: "6.0" brings the notice, while "7.0" and the default "0.0" do
  // not.
  if (version.startsWith(QLatin1Char('6'))) {
    d.AgregarParrafo(QString());
    d.AgregarParrafo(
        QStringLiteral("Vostè disposa de la versió ") + version +
        (ruta == QLatin1String("acrobat") ? QStringLiteral(" de l'Adobe Acrobat ©, ")
                                          : QStringLiteral(" de l'Adobe Acrobat Reader ©, ")) +
        QStringLiteral("Seria recomanable que l'actualitzés a l'última versió de l'Adobe "
                       "Acrobat Reader ©, ") +
        QStringLiteral("doncs pot ser que apareguin camps en blanc en el PDF. Cal prémer el "
                       "botó \"Actualitzar Acrobat\" ") +
        QStringLiteral("que trobaran a l'aplicació"));
    d.AgregarParrafo(QString());
    d.AgregarParrafo(QStringLiteral("Premi \"Seguir\" per a imprimir el formulari."), 1);
    d.AgregarParrafo(
        QStringLiteral("Premi \"Actualitzar Acrobat\", per a instal·lar-se l'última versió."), 1);
    d.AgregarParrafo(QString());
    return EjecutarModal(d);
  }
  // A viewer was found and needs no warning; the dialog built above is discarded without being
  // shown.
  return kSinDialogo;
}

}  // namespace vorda
