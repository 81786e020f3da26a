// What the save helper writes and the kill test checks: two versions of an application,
// saved in turn, each told apart by its fields and a large filler that a cut write would break.
#pragma once

#include <QString>
#include <QStringList>

#include "shell/document/FicheroDatos.h"

namespace vorda::test::killsave {

inline const QStringList kNombres = {QStringLiteral("alfa"), QStringLiteral("beta"),
                                     QStringLiteral("gamma")};

inline const QString kNif[2] = {QStringLiteral("A1111111A"), QStringLiteral("B2222222B")};

inline QString Relleno(int version) {
  return QString(300000, QChar(version == 0 ? u'a' : u'b'));
}

inline TDocumentoSolicitud Version(int version) {
  TDocumentoSolicitud doc = NuevoDocumentoSolicitud();
  AgregarCampo(doc.Solicitud().Datos().Campos(), "solnif", kNif[version]);
  AgregarCampo(doc.Solicitud().Datos().Campos(), "relleno", Relleno(version));
  CalcularHashSolicitud(doc.Solicitud());
  return doc;
}

// The version the document holds whole, or -1.
inline int VersionDe(const TDocumentoSolicitud& doc) {
  const TXMLCamposType c = doc.Solicitud().Datos().Campos();
  if (c.Count() != 2 || c.Campo(0).Nombre() != "solnif" || c.Campo(1).Nombre() != "relleno") return -1;
  for (int v : {0, 1})
    if (c.Campo(0).Valor() == kNif[v] && c.Campo(1).Valor() == Relleno(v))
      return v;
  return -1;
}

}  // namespace vorda::test::killsave
