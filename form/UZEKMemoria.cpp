// The project memory attachment.
#include "form/UZEKMemoria.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <exception>

#include "form/UZEK.h"
#include "foundation/components/PBEditEx.h"
#include "foundation/components/UDialogos.h"
#include "pdf/ULibPDFQt.h"
#include "shell/UFErrores.h"
#include "shell/UFJava.h"
#include "shell/UFPrincipal.h"
#include "shell/USelectorFicheros.h"
#include "shell/document/FicheroDatos.h"
#include "shell/document/UFControles.h"

namespace vorda {

namespace zek::memoria {

namespace {

// Letters and digits pass, the listed accented vowels lose their accent but keep their case, and
// any other character gives a null QChar, which NombrePlano drops. So é becomes e, while ç, ñ,
// spaces and hyphens vanish.
QChar Plegado(QChar c) {
  const ushort u = c.unicode();
  if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return c;
  struct Regla {
    const char16_t* desde;
    char a;
  };
  static const Regla kReglas[] = {
      {u"àáä", 'a'}, {u"èéë", 'e'}, {u"ìíï", 'i'}, {u"òóö", 'o'}, {u"ùúü", 'u'},
      {u"ÀÁÄ", 'A'}, {u"ÈÉË", 'E'}, {u"ÌÍÏ", 'I'}, {u"ÒÓÖ", 'O'}, {u"ÙÚÜ", 'U'},
  };
  for (const Regla& r : kReglas)
    for (const char16_t* p = r.desde; *p; ++p)
      if (*p == u) return QChar::fromLatin1(r.a);
  return QChar();
}

// The whole file, or nothing when it cannot be read or is over the limit.
bool Leer(const QString& ruta, QByteArray* datos) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return false;
  if (f.size() > kTamanoMaximo) return false;
  *datos = f.read(kTamanoMaximo + 1);
  // The read asks for one byte more than the limit, so a file that grew after the size test is
  // still caught here. The buffer may be filled even when the result is false.
  return datos->size() <= kTamanoMaximo && f.error() == QFileDevice::NoError;
}

// The header must sit at byte zero; after that the PDF library has to open the data, and whatever
// it throws counts as not valid.
bool PDFValido(const QByteArray& datos) {
  if (!datos.startsWith("%PDF-")) return false;
  try {
    pdf::abrirPDF(datos);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool ExtensionPDF(const QString& ruta) {
  return QFileInfo(ruta).fileName().endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

// -1 means not a regular file or not readable, which keeps it apart from an empty file, whose size
// is 0.
qint64 TamanoFichero(const QString& ruta) {
  QFile f(ruta);
  if (!QFileInfo(ruta).isFile() || !f.open(QIODevice::ReadOnly)) return -1;
  return f.size();
}

bool EsPDFValido(const QString& ruta) {
  QByteArray datos;
  return Leer(ruta, &datos) && PDFValido(datos);
}

// Folds all but the last four characters, then puts back the extension from the last dot with its
// case. "Memòria v1.2.PDF" becomes "Memoriav12.PDF". It relies on a four-character extension,
// which Adjuntar checks first.
QString NombrePlano(const QString& nombre) {
  const QString n = QFileInfo(nombre).fileName();
  const int punto = int(n.lastIndexOf(u'.'));
  const QString extension = punto >= 0 ? n.mid(punto) : QString();
  QString plano;
  for (int i = 0; i < int(n.size()) - 4; ++i) {
    const QChar c = Plegado(n.at(i));
    if (!c.isNull()) plano += c;
  }
  return plano + extension;
}

// Accepts a bare file name only, so that joining it to the folder cannot lead elsewhere. Two dots
// in a row are refused anywhere, even in "a..b.pdf".
bool NombreSeguro(const QString& ruta) {
  return !ruta.isEmpty() && !ruta.contains(u'/') && !ruta.contains(u'\\') &&
         !ruta.contains(QLatin1String("..")) && !ruta.contains(QChar(0)) && ruta != QLatin1String(".");
}

QString RutaAdjunto(const QString& carpeta, const QString& ruta) {
  if (!NombreSeguro(ruta)) return {};
  return QDir(carpeta).filePath(ruta);
}

// On failure the result carries a message and no name; on success it carries the plain name stored
// in the folder. The form is left untouched: the caller updates the field.
TResultadoAdjunto Adjuntar(const QString& origen, const QString& carpeta) {
  TResultadoAdjunto r;
  if (!ExtensionPDF(origen)) return {kNoPDF, {}};
  const qint64 tamano = TamanoFichero(origen);
  if (tamano < 0) return {kIlegible, {}};
  if (tamano > kTamanoMaximo) return {kMassaGran, {}};
  r.nombre = NombrePlano(origen);
  const QString destino = RutaAdjunto(carpeta, r.nombre);
  const QFileInfo d(destino);
  // Different originals can fold to the same plain name, and the second is refused here. exists()
  // follows links, so a dangling one needs its own test.
  if (d.exists() || d.isSymLink()) return {kJaExisteix, {}};
  // What is checked is what is copied: the file is read once.
  QByteArray datos;
  if (!Leer(origen, &datos)) return {kIlegible, {}};
  if (!PDFValido(datos)) return {kNoValid, {}};
  const QFileInfo c(carpeta);
  if (c.isSymLink() || (c.exists() && !c.isDir())) return {kNoAfegit, {}};
  if (!c.exists() && !QDir().mkpath(carpeta)) return {kNoAfegit, {}};
  // The temporary file is made in the destination folder so that the rename stays on one file
  // system and a half-written copy never bears the final name. Early returns let its destructor
  // remove it.
  QTemporaryFile tmp(QDir(carpeta).filePath(QStringLiteral(".adjunt-XXXXXX")));
  if (!tmp.open() || tmp.write(datos) != datos.size() || !tmp.flush()) return {kNoAfegit, {}};
  // rename never replaces an existing file.
  if (!tmp.rename(destino)) return {kNoAfegit, {}};
  // After the rename the object follows the new name, so without this its destructor would delete
  // the attachment.
  tmp.setAutoRemove(false);
  return r;
}

// Empty means no problem: either nothing is attached or the file is there. A name that RutaAdjunto
// refuses is reported like a missing file.
QString ErrorAlAbrir(const QString& carpeta, const QString& ruta) {
  if (ruta.isEmpty()) return {};
  const QString f = RutaAdjunto(carpeta, ruta);
  if (!f.isEmpty() && QFileInfo(f).isFile()) return {};
  return QStringLiteral("El arxiu ") + ruta + QStringLiteral(" no es troba al directori de treball.");
}

}  // namespace zek::memoria

namespace {

using namespace zek::memoria;

QString Carpeta(TFZEK& f) { return RutaCarpetaSolicitud(f.NombreDocumento()); }
TPBEditEx* Ruta(TFZEK& f) { return f.Edit(QStringLiteral("ruta")); }

void Guardar(TFZEK& f, const QString& exito) {
  try {
    f.GuardarSolicitud();
  } catch (const std::exception& e) {
    MensajeError(&f, QString(), QString::fromUtf8(e.what()));
    return;
  }
  MensajeInformacion(&f, QString(), exito);
}

void AdjuntarClick(TFZEK& f) {
  TPBEditEx* ruta = Ruta(f);
  if (!ruta) return;
  TPeticionFicheros p;
  p.modo = TPeticionFicheros::AbrirUno;
  p.filtro = kFiltro;
  p.nombre = ruta->text();
  const QStringList triats = ElegirFicheros(&f, p);
  if (triats.isEmpty()) return;
  TResultadoAdjunto r;
  f.MostrarEspera(QStringLiteral("Adjuntant memoria..."));
  try {
    r = Adjuntar(triats.first(), Carpeta(f));
  } catch (...) {
    // An exception becomes an ordinary failure message, so the wait notice below is still taken
    // down.
    r.mensaje = kNoAfegit;
  }
  // Down before any message, whatever the outcome.
  f.OcultarEspera();
  if (!r.mensaje.isEmpty()) {
    MensajeInformacion(&f, QString(), r.mensaje);
    return;
  }
  // The field must name the new file before saving, because the save prunes unreferenced files.
  // Cancelling or failing earlier keeps the previous reference.
  ruta->setText(r.nombre);
  Guardar(f, kAdjuntat);
}

void VisorClick(TFZEK& f) {
  const QString ruta = Ruta(f) ? Ruta(f)->text() : QString();
  const QString fichero = RutaAdjunto(Carpeta(f), ruta);
  if (fichero.isEmpty() || !QFileInfo(fichero).isFile()) {
    MensajeAviso(&f, QString(), kNoExisteixVisor);
    return;
  }
  AbrirDireccion(QUrl::fromLocalFile(fichero));
}

// Nothing is deleted directly: the fields are cleared and the save does the rest. A non-empty path
// also proves that the edit exists, so it is used below without another test.
void SuprimirClick(TFZEK& f) {
  TPBEditEx* ruta = Ruta(f);
  const QString fichero = ruta ? RutaAdjunto(Carpeta(f), ruta->text()) : QString();
  if (fichero.isEmpty() || !QFileInfo(fichero).isFile()) {
    MensajeInformacion(&f, QString(), kNoEsTroba);
    return;
  }
  if (MensajeInformacion(&f, QString(), kEsborrar, QMessageBox::Yes | QMessageBox::No) !=
      QMessageBox::Yes)
    return;
  ruta->setText(QString());
  if (auto* c = f.Edit(QStringLiteral("rutacodificada"))) c->setText(QString());
  Guardar(f, kEsborrat);  // the save prunes the file, now unreferenced
}

}  // namespace

// Rebuilds the error list from scratch, dropping earlier entries, and hides it when the attachment
// is in order. The edit is passed along with the error.
void ComprobarMemoriaAdjunta(TFZEK& f) {
  auto* errores = dynamic_cast<TFErrores*>(ListaErrores());
  if (!errores) return;
  errores->FijarIdioma(QStringLiteral("cat"));
  errores->Limpiar();
  auto* ruta = Ruta(f);
  const QString error = ruta ? ErrorAlAbrir(Carpeta(f), ruta->text()) : QString();
  if (!error.isEmpty()) errores->AgregarError(f.NombreDocumento(), error, ruta);
  if (errores->TieneErrores()) {
    if (TFPrincipal* p = TFPrincipal::Actual())
      p->MostrarErroresAcoplados();
    else
      errores->MakeVisible(true);
  } else {
    errores->MakeVisible(false);
  }
}

namespace zek {

void PrepararMemoria(TFZEK& f) {
  auto boton = [&f](const char* nombre, void (*accion)(TFZEK&)) {
    // A missing component or one that is not a button is skipped. The form is the connection's
    // context, so the captured reference is not used after it is destroyed. Calling this twice on
    // one form would run each action twice per click.
    if (auto* b = qobject_cast<QAbstractButton*>(f.Componente(QString::fromLatin1(nombre))))
      QObject::connect(b, &QAbstractButton::clicked, &f, [&f, accion] { accion(f); });
  };
  boton("bt_ruta", AdjuntarClick);
  boton("bt_visor", VisorClick);
  boton("BitBtn3", SuprimirClick);
}

}  // namespace zek

}  // namespace vorda
