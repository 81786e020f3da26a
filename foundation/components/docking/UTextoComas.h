// Comma texts of name=value pairs, the form every docking layout and state is written in:
// items separated by commas, an item with a blank, a control character, a comma or a
// double quote enclosed in double quotes (inner quotes doubled); when read, an unquoted
// item also ends at a blank. A value may itself be a comma text.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace vorda::dock {

QStringList LeerTextoComas(const QString& texto);
QString EscribirTextoComas(const QStringList& items);

class TextoComas {
 public:
  static TextoComas Leer(const QString& texto);

  void Agregar(const QString& nombre, const QString& valor);
  void Agregar(const QString& nombre, int valor) { Agregar(nombre, QString::number(valor)); }
  void Agregar(const QString& nombre, bool valor) {
    Agregar(nombre, valor ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  }
  void Agregar(const QString& nombre, const char* valor) { Agregar(nombre, QString::fromUtf8(valor)); }

  // The value of the first item of that name (names compare without letter case).
  QString Valor(const QString& nombre) const;
  bool Tiene(const QString& nombre) const;
  // A missing or unreadable number gives the default.
  int Entero(const QString& nombre, int defecto) const;
  // Every value other than exactly "FALSE" is true.
  bool Logico(const QString& nombre) const { return Valor(nombre) != QStringLiteral("FALSE"); }

  // name, value of every item in order (an item without '=' has an empty value).
  QList<QPair<QString, QString>> Entradas() const;
  int Cuenta() const { return int(items_.size()); }
  QString Texto() const { return EscribirTextoComas(items_); }

 private:
  QStringList items_;
};

}  // namespace vorda::dock
