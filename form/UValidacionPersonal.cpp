/*
 * Collects the gaps in the staff data as a list of errors, empty when nothing is missing. Both
 * checks go through their rows in order and carry on after an error, so one call reports every gap
 * it finds. They share no state and only read their tables, matching persons and activities by
 * exact text.
 */
#include "form/UValidacionPersonal.h"

namespace vorda::zek {

namespace {
// A row shorter than expected reads as having empty cells, so a missing column is reported like a
// blank one.
QString Celda(const QStringList& f, int c) { return c < f.size() ? f[c] : QString(); }
bool PrimeraVacia(const FilasTabla& t) { return t.isEmpty() || Celda(t.first(), 0).isEmpty(); }
}  // namespace

QList<ErrorRejilla> ComprobarDatosPersonal(const FilasTabla& personal, const QString& rejillaPersonal,
                                           const QList<const FilasTabla*>& desgloses,
                                           const QString& rejillaDesglose) {
  QList<ErrorRejilla> r;
  if (PrimeraVacia(personal)) return r;
  struct Columna {
    int indice;
    const char* nombre;
  };
  // The names are UTF-8 bytes, hence the fromUtf8 below.
  static constexpr Columna kColumnas[] = {
      {2, "nova contractació"}, {3, "total d'hores anuals"}, {4, "breu curriculum vitae"}};
  for (int i = 0; i < personal.size(); ++i) {
    const QString nombre = Celda(personal[i], 0);
    // A row "Anna", "", "", "1200", "" gives two errors, for columns 2 and 4.
    for (const Columna& c : kColumnas)
      if (Celda(personal[i], c.indice).isEmpty())
        r << ErrorRejilla{QStringLiteral("El camp \"") + QString::fromUtf8(c.nombre) +
                              QStringLiteral("\" de les dades addicionals de la persona \"") + nombre +
                              QStringLiteral("\" no pot estar buit."),
                          rejillaPersonal, i + 1};
    bool desglosada = false;
    // The pointers in `desgloses` must not be null; one match in either table is enough.
    for (const FilasTabla* d : desgloses)
      for (const QStringList& f : *d)
        if (Celda(f, 0) == nombre) desglosada = true;
    if (!desglosada)
      r << ErrorRejilla{QStringLiteral("Ha d'introduir almenys un desglossament per al personal intern ") + nombre + u'.',
                        rejillaDesglose, -1};
  }
  return r;
}

QList<ErrorRejilla> ComprobarRoles(const FilasTabla& desglose, const FilasTabla& roles,
                                   const FilasTabla& personal, const QString& rejillaPersonal,
                                   const QString& tipo) {
  QList<ErrorRejilla> r;
  if (PrimeraVacia(desglose)) return r;
  for (const QStringList& f : desglose) {
    const QString persona = Celda(f, 0), actividad = Celda(f, 3);
    bool tiene = false;
    // Person, activity and a filled role must meet in the same row.
    for (const QStringList& rol : roles)
      if (Celda(rol, 1) == persona && Celda(rol, 0) == actividad && !Celda(rol, 2).isEmpty()) tiene = true;
    if (tiene) continue;
    // With 3 staff rows, an unknown person gets row 4.
    int fila = int(personal.size()) + 1;
    for (int i = 0; i < personal.size(); ++i)
      if (Celda(personal[i], 0) == persona) {
        fila = i + 1;
        break;
      }
    r << ErrorRejilla{QStringLiteral("Ha d'introduir el rol en l'activitat ") + actividad +
                          QStringLiteral(" de les despesses de ") + tipo +
                          QStringLiteral(" per a les dades addicionals de la persona ") + persona + u'.',
                      rejillaPersonal, fila};
  }
  return r;
}

}  // namespace vorda::zek
