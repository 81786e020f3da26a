// What the print and submission helper changes and the kill test checks: two versions of
// the application, saved in turn, told apart by the project's title and a large memo that
// a cut write would break.
#pragma once

#include <QString>

#include "foundation/components/MemoEx.h"
#include "foundation/components/PBEditEx.h"
#include "form/UZEK.h"
#include "shell/document/FicheroDatos.h"

namespace vorda::test::killenvio {

inline const QString kNombre = QStringLiteral("Prova");

inline QString Titulo(int version) { return version == 0 ? QStringLiteral("Projecte A") : QStringLiteral("Projecte B"); }
inline QString Relleno(int version) { return QString(100000, QChar(version == 0 ? u'a' : u'b')); }

inline void Aplicar(TFZEK& f, int version) {
  f.Edit(QStringLiteral("solproject"))->setText(Titulo(version));
  qobject_cast<TMemoEx*>(f.Componente(QStringLiteral("observacions1")))->setPlainText(Relleno(version));
}

// The version the stored document holds whole, or -1.
inline int VersionDe(const TDocumentoSolicitud& doc) {
  const TXMLCamposType c = doc.Solicitud().Datos().Campos();
  QString titulo, memo;
  int vistos = 0;
  for (int i = 0; i < c.Count(); ++i) {
    if (c.Campo(i).Nombre() == QLatin1String("solproject")) titulo = c.Campo(i).Valor(), ++vistos;
    if (c.Campo(i).Nombre() == QLatin1String("observacions1")) memo = c.Campo(i).Valor(), ++vistos;
  }
  if (vistos != 2) return -1;
  for (int v : {0, 1})
    if (titulo == Titulo(v) && memo == Relleno(v)) return v;
  return -1;
}

}  // namespace vorda::test::killenvio
