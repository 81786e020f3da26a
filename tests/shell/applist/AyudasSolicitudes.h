// Application files and work folders for the tests of the list and its operations.
#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <map>
#include <ostream>

#include "shell/document/FicheroDatos.h"
#include "shell/document/UConstantes.h"
#include "support/TestSupport.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vorda::test::solicitudes {

inline const QString kFecha = QStringLiteral("15/05/2018");
inline const QString kApp = QStringLiteral("QMX18");

inline QString U(const char* s) { return QString::fromUtf8(s); }

inline QString Apps() { return ObtenerRutaSolicitudes(); }
inline QString Kst(const QString& n) { return Apps() + n + QStringLiteral(".kst"); }
inline QString Carpeta(const QString& n) { return Apps() + n; }

// Writes an application file with that header; a null text leaves its element out.
inline void CrearSolicitud(const QString& nombre, const QString& vf = kApp, const QString& vp = kFecha,
                    const QString& estado = {}, const QString& codigo = {},
                    const QString& ruta = {}) {
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  TXMLCabeceraType c = doc.Solicitud().Cabecera();
  c.SetEstado(estado);
  c.SetCodigoKESTA(codigo);
  auto poner = [&](const char* etiqueta, const QString& valor) {
    QDomElement e = c.Elemento().firstChildElement(QString::fromLatin1(etiqueta));
    if (valor.isNull())
      c.Elemento().removeChild(e);
    else
      e.firstChild().isNull() ? (void)e.appendChild(doc.Documento().createTextNode(valor))
                              : e.firstChild().setNodeValue(valor);
  };
  poner("versionform", vf);
  poner("versionproy", vp);
  TXMLCampoType campo = AgregarCampo(doc.Solicitud().Datos().Campos(), "solnif", "B12345678");
  (void)campo;
  CalcularHashSolicitud(doc.Solicitud());
  EscribirFicheroSolicitudRuta(doc, ruta.isEmpty() ? Kst(nombre) : ruta);
}

inline void CrearCarpeta(const QString& carpeta, const QByteArray& contenido = "adjunt") {
  QDir().mkpath(carpeta + "/sub");
  vorda::test::WriteFile(carpeta + "/memoria.pdf", contenido);
  vorda::test::WriteFile(carpeta + "/sub/annex.txt", contenido + "-sub");
}

// Every entry below the folder with the digest of each file, links as their targets
// (never followed), special files only named.
inline std::map<QString, QString> Foto(const QString& raiz) {
  std::map<QString, QString> out;
  QDirIterator it(raiz, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo fi = it.fileInfo();
    const QString rel = QDir(raiz).relativeFilePath(fi.absoluteFilePath());
    if (fi.isSymLink())
      out[rel] = "->" + fi.symLinkTarget();
    else if (fi.isDir())
      out[rel] = "dir";
    else if (!fi.isFile())
      out[rel] = "special";  // a FIFO is never read: that would block
    else
      out[rel] = QCryptographicHash::hash(vorda::test::ReadFile(fi.absoluteFilePath()), QCryptographicHash::Sha1).toHex();
  }
  return out;
}

}  // namespace vorda::test::solicitudes
