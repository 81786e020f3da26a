/*
 * Finds the text of a message number in a given language. ObtenerMensajeError checks the language
 * and that its library file exists, then hands over to ObtenerMensajeDLL, which converts the code
 * to a number and fetches the Catalan text. Spanish passes the same file check but ends in "No
 * Definido".
 */
#include "foundation/validation/UMensajes.h"

#include <QFileInfo>
#include <QLatin1StringView>
#include <cstdint>

#include "foundation/UCodepage.h"
#include "foundation/UErrores.h"
#include "foundation/UProgramFolder.h"
#include "messages/Falcor_ca.h"

namespace vorda {
namespace {

bool BibliotecaJuntoAlPrograma(const char* nombre) {
  return QFileInfo(CarpetaPrograma() + QLatin1StringView(nombre)).isFile();
}

int32_t NumeroMensaje(const QString& codigo) {
  bool ok = false;
  const int numero = codigo.toInt(&ok, 10);
  if (!ok) throw EConversion(kErrorNumero);
  return numero;
}

}  // namespace

QString ObtenerMensajeError(const QString& codigo, const QString& idioma) {
  if (idioma == u"es") {
    if (!BibliotecaJuntoAlPrograma(kBibliotecaMensajesEs))
      return QStringLiteral("No se encuentra la libreria Falcor_sp.dll");
  } else if (idioma == u"cat") {
    if (!BibliotecaJuntoAlPrograma(kBibliotecaMensajesCat))
      return QStringLiteral("No es troba la llibrería Falcor_ca.dll");
  } else {
    return QStringLiteral("Idioma no definido.");
  }
  return ObtenerMensajeDLL(codigo, idioma);
}

QString ObtenerMensajeDLL(const QString& codigo, const QString& idioma) {
  QString resultado = QStringLiteral("No Definido");
  // The code is parsed in this branch alone, so a malformed one raises EConversion for "cat" and
  // goes unnoticed for other languages.
  if (idioma == u"cat") {
    const char* texto = devuelvevalor_cat(NumeroMensaje(codigo));
    // Copied at once: the library's text is never kept.
    const QByteArray copia(texto ? texto : "");
    resultado = win1252::decode(copia);
  }
  return resultado;
}

}  // namespace vorda
