// mklists <kind> [--sentinel] <source> <destination>
//
// Writes the plain text of one code list: Windows-1252, every line ended by CR LF, a
// header line first. With --sentinel one empty line closes the list (the readers that
// stop before the last line need it).
//
//   cnae   cnae2009.tsv (code, title, level, parent, title_es) -> code TAB Catalan title
//   iae    iae.tsv (section, code, title, level) -> the three section rows, each followed
//          by its headings, every code prefixed with its section digit
//   cp     postal_codes_catalonia.tsv (postal_code, municipality, comarca)
//          -> code TAB municipality TAB comarca
//   text   a UTF-8 list source, line by line
//   xml    a UTF-8 selection-list document, its declaration rewritten to windows-1252
//
// A character outside the code page, a short line or an unexpected header stops the tool
// with a message naming the line, so a broken data set never becomes a shipped list.
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <stdexcept>

#include "foundation/UCodepage.h"
#include "foundation/UFicheros.h"

namespace {

struct Fallo : std::runtime_error {
  using std::runtime_error::runtime_error;
};

QStringList LeerLineasUtf8(const QString& ruta) {
  QByteArray bytes = vorda::LeerArchivoEntero(ruta);
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QString texto = QString::fromUtf8(bytes);
  texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QStringList lineas = texto.split(u'\n');
  if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
  return lineas;
}

class Salida {
 public:
  explicit Salida(QString nombre) : nombre_(std::move(nombre)) {}
  void Linea(const QString& l) {
    ++n_;
    if (!win1252::representable(l))
      throw Fallo(QStringLiteral("%1: línia %2 de la sortida amb caràcters fora de "
                                 "Windows-1252: %3")
                      .arg(nombre_)
                      .arg(n_)
                      .arg(l)
                      .toStdString());
    bytes_ += win1252::encode(l);
    bytes_ += "\r\n";
  }
  void Escribir(const QString& ruta) { vorda::EscribirArchivoAtomico(ruta, bytes_); }

 private:
  QString nombre_;
  QByteArray bytes_;
  int n_ = 0;
};

QStringList Campos(const QString& linea, int minimo, const QString& origen, int n) {
  const QStringList c = linea.split(u'\t');
  if (c.size() < minimo)
    throw Fallo(QStringLiteral("%1: la línia %2 té %3 camps (se n'esperaven %4)")
                    .arg(origen)
                    .arg(n)
                    .arg(c.size())
                    .arg(minimo)
                    .toStdString());
  return c;
}

void ComprobarCabecera(const QStringList& lineas, const QString& esperada, const QString& origen) {
  if (lineas.isEmpty() || !lineas.first().startsWith(esperada))
    throw Fallo(QStringLiteral("%1: la capçalera no és \"%2...\"").arg(origen, esperada).toStdString());
}

void Cnae(const QString& origen, Salida& s) {
  const QStringList l = LeerLineasUtf8(origen);
  ComprobarCabecera(l, QStringLiteral("code\ttitle\tlevel"), origen);
  s.Linea(QStringLiteral("Codi\tActivitat"));
  for (int i = 1; i < l.size(); ++i) {
    const QStringList c = Campos(l[i], 2, origen, i + 1);
    s.Linea(c[0].trimmed() + u'\t' + c[1].trimmed());
  }
}

void Iae(const QString& origen, Salida& s) {
  const QStringList l = LeerLineasUtf8(origen);
  ComprobarCabecera(l, QStringLiteral("section\tcode\ttitle"), origen);
  static const char* const kSecciones[] = {
      "SECCIÓN PRIMERA: ACTIVIDADES EMPRESARIALES",
      "SECCIÓN SEGUNDA: ACTIVIDADES PROFESIONALES",
      "SECCIÓN TERCERA: ACTIVIDADES ARTÍSTICAS",
  };
  s.Linea(QStringLiteral("Codi\tEpígraf"));
  for (int sec = 1; sec <= 3; ++sec) {
    s.Linea(QString::number(sec) + u'\t' + QString::fromUtf8(kSecciones[sec - 1]));
    for (int i = 1; i < l.size(); ++i) {
      const QStringList c = Campos(l[i], 3, origen, i + 1);
      bool ok = false;
      const int x = c[0].trimmed().toInt(&ok);
      if (!ok || x < 1 || x > 3)
        throw Fallo(QStringLiteral("%1: secció \"%2\" a la línia %3").arg(origen, c[0]).arg(i + 1).toStdString());
      if (x != sec) continue;
      s.Linea(QString::number(sec) + c[1].trimmed() + u'\t' + c[2].trimmed());
    }
  }
}

void Cp(const QString& origen, Salida& s) {
  const QStringList l = LeerLineasUtf8(origen);
  ComprobarCabecera(l, QStringLiteral("postal_code\tmunicipality\tcomarca"), origen);
  s.Linea(QStringLiteral("CP\tMunicipi\tComarca"));
  for (int i = 1; i < l.size(); ++i) {
    const QStringList c = Campos(l[i], 3, origen, i + 1);
    s.Linea(c[0].trimmed() + u'\t' + c[1].trimmed() + u'\t' + c[2].trimmed());
  }
}

void Texto(const QString& origen, Salida& s) {
  for (const QString& linea : LeerLineasUtf8(origen)) s.Linea(linea);
}

void Xml(const QString& origen, Salida& s) {
  QStringList l = LeerLineasUtf8(origen);
  if (l.isEmpty() || !l.first().startsWith(QLatin1String("<?xml")))
    throw Fallo(QStringLiteral("%1: falta la declaració XML").arg(origen).toStdString());
  l.first() = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>");
  for (const QString& linea : l) s.Linea(linea);
}

}  // namespace

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const bool centinela = args.removeAll(QStringLiteral("--sentinel")) > 0;
  if (args.size() != 3) {
    std::fprintf(stderr, "us: mklists cnae|iae|cp|text|xml [--sentinel] <origen> <destinació>\n");
    return 2;
  }
  const QString& tipo = args[0];
  try {
    Salida s(args[2]);
    if (tipo == QLatin1String("cnae"))
      Cnae(args[1], s);
    else if (tipo == QLatin1String("iae"))
      Iae(args[1], s);
    else if (tipo == QLatin1String("cp"))
      Cp(args[1], s);
    else if (tipo == QLatin1String("text"))
      Texto(args[1], s);
    else if (tipo == QLatin1String("xml"))
      Xml(args[1], s);
    else {
      std::fprintf(stderr, "mklists: tipus desconegut: %s\n", qPrintable(tipo));
      return 2;
    }
    if (centinela) s.Linea(QString());
    s.Escribir(args[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mklists: %s\n", e.what());
    return 1;
  }
  return 0;
}
