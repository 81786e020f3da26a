// A group of check boxes that the required-field rules treat as one field. Its first
// member represents it: the rules evaluate it there and reports point at it.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "foundation/components/CodPuntos.h"

namespace vorda {

class TCheckBoxEx;
class TCodPuntos;

class TGrupoEx : public QObject {
  Q_OBJECT
 public:
  explicit TGrupoEx(QObject* padre = nullptr) : QObject(padre) {}

  QString Nombre() const { return nombre_; }
  void setNombre(const QString& v) { nombre_ = v; }
  QString Apartado() const { return apartado_; }
  void setApartado(const QString& v) { apartado_ = v; }
  bool Obligado() const { return obligado_; }
  void setObligado(bool v) { obligado_ = v; }
  TCodPuntos* CodPuntos() const { return codPuntos_; }
  void setCodPuntos(TCodPuntos* v);
  int CodOrden() const { return codOrden_; }
  void setCodOrden(int v) { codOrden_ = v; }

  // Members in the order in which the boxes named the group (not owned).
  QList<TCheckBoxEx*> Miembros() const;
  TCheckBoxEx* PrimerMiembro() const;
  void AgregarMiembro(TCheckBoxEx* caja);
  bool AlgunoMarcado() const;
  // Required and none of its members ticked (a group without members never is).
  bool FaltaMarcar() const;

 private:
  QString nombre_;
  QString apartado_;
  bool obligado_ = false;
  QPointer<TCodPuntos> codPuntos_;
  int codOrden_ = 0;
  QList<QPointer<TCheckBoxEx>> miembros_;
};

}  // namespace vorda
