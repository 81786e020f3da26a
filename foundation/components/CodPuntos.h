// A named code collection kept with a form: its members are the fields and groups that
// named it, in that order. Stored with the form; no operation reads it.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace vorda {

class TCodPuntos : public QObject {
  Q_OBJECT
 public:
  explicit TCodPuntos(QObject* padre = nullptr) : QObject(padre) {}

  QString Nombre() const { return nombre_; }
  void setNombre(const QString& v) { nombre_ = v; }
  QString ImagenPDF() const { return imagenPDF_; }
  void setImagenPDF(const QString& v) { imagenPDF_ = v; }

  // The members, not owned; gone members are dropped.
  QList<QObject*> Miembros() const {
    QList<QObject*> r;
    for (const auto& m : miembros_)
      if (m) r << m.data();
    return r;
  }
  void AgregarMiembro(QObject* m) {
    if (m) miembros_ << QPointer<QObject>(m);
  }

 private:
  QString nombre_;
  QString imagenPDF_;
  QList<QPointer<QObject>> miembros_;
};

}  // namespace vorda
