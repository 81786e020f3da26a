/*
 * Creates, loads and saves converter messages, turning every exception or missing value into an
 * empty result or false. Loading and saving mirror each other: a file must be read with the same
 * cifrado and relleno values it was written with, and relleno has no effect without cifrado.
 */
#include "exchange/print/UUtilXMLComApp.h"

#include "foundation/UFicheros.h"
#include "foundation/UTCrypto.h"

namespace vorda::comapp {

namespace {
const QByteArray kDeclaracion = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
}

std::optional<TXMLComAppType> CrearComApp() {
  try {
    xml::DocumentoXML doc = xml::ParsearXML(kDeclaracion + "\r\n<comApp>\r\n</comApp>\r\n");
    if (!doc) return std::nullopt;
    return GetcomApp(doc);
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<TXMLComAppType> CargarComApp(const QString& ruta, bool cifrado, bool relleno) {
  try {
    QByteArray bytes = LeerArchivoEntero(ruta);
    if (cifrado) {
      const TCrypto cripto;
      if (relleno) {
        // The padded variant reports failure through an empty optional, so it is tested before the
        // bytes are replaced.
        std::optional<QByteArray> plano = cripto.DesencriptarStreamRelleno(bytes);
        if (!plano) return std::nullopt;
        bytes = std::move(*plano);
      } else {
        bytes = cripto.DesencriptarStream(bytes);
      }
    }
    xml::DocumentoXML doc = xml::ParsearXML(bytes);
    if (!doc) return std::nullopt;
    return GetcomApp(doc);
  } catch (...) {
    return std::nullopt;
  }
}

bool GuardarComApp(const TXMLComAppType& raiz, const QString& ruta, bool cifrado, bool relleno) {
  try {
    if (raiz.isNull()) return false;
    // The text has to be encoded as UTF-8 because the declaration in front of it says so.
    QByteArray bytes = kDeclaracion + "\r\n" + raiz.Xml().toUtf8() + "\r\n";
    if (cifrado) {
      const TCrypto cripto;
      if (relleno) {
        std::optional<QByteArray> c = cripto.EncriptarStreamRelleno(bytes);
        if (!c) return false;
        bytes = std::move(*c);
      } else {
        bytes = cripto.EncriptarStream(bytes);
      }
    }
    // Writing comes last, so a null root or a failed encryption leaves an existing file untouched.
    EscribirArchivoAtomico(ruta, bytes);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace vorda::comapp
