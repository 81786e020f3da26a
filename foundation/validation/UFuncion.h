// TFuncion keeps a sum of amount fields up to date: it adds (or subtracts) the numbers in
// named fields of its form and writes the total, in amount notation, into the result
// fields. The logic knows the form only through ICamposFormulario, which the form binds
// to its own fields. Also the number helpers the sums and the budget rules use.
#pragma once

#include <QList>
#include <QString>

namespace vorda {

// The number helpers, each with exactly the rules of its counterpart of UCadenas and
// UUtilidades (they call it).
QString FormatearImporte(double valor);             // ImporteATexto: 1.234,50
QString EliminarPuntos(const QString& texto);       // QuitarPuntos
QString EliminarDecimalesCero(const QString& texto);// QuitarDecimalesCero
QString LimpiarCifra(const QString& texto);         // LimpiarImporte: 1.234,00 -> 1234
// TextoAReal: '.' only between groups of three digits; throws EConversion "1001";
// an empty text gives 0.
double CifraAReal(const QString& texto);

// What a sum needs of its form: the fields the form owns directly, found by name
// compared without regard to case. A name that is not such a field (a dotted
// "Frame_empresas1.ea1" names a field of a frame, not of the form) is not found.
class ICamposFormulario {
 public:
  virtual ~ICamposFormulario() = default;
  // True when the form has the field; its text is then put into `texto`.
  virtual bool LeerCampo(const QString& nombre, QString& texto) const = 0;
  // Sets the field's text; false when the form has no such field.
  virtual bool EscribirCampo(const QString& nombre, const QString& texto) = 0;
};

enum class TSigno { sgPositivo, sgNegativo };

struct TCamposItem {
  QString Campo;                  // name of a field of the form
  bool CampoResultado = false;    // receives the total instead of contributing to it
  bool CampoEncontrado = false;   // kept with the item; the sum does not use it
  TSigno Signo = TSigno::sgPositivo;

  // Campo, or the default name while it is empty.
  QString DisplayName() const;
};

// The items, in the order of the form description.
using TCamposCollection = QList<TCamposItem>;

class TFuncion {
 public:
  explicit TFuncion(ICamposFormulario* formActua = nullptr) : formActua_(formActua) {}

  const TCamposCollection& Campos() const { return campos_; }
  TCamposCollection& Campos() { return campos_; }
  void setCampos(const TCamposCollection& campos) { campos_ = campos; }
  // Appends an item and gives it back.
  TCamposItem& AgregarCampo(const QString& campo, bool resultado = false,
                            TSigno signo = TSigno::sgPositivo);

  ICamposFormulario* FormActua() const { return formActua_; }
  void setFormActua(ICamposFormulario* form) { formActua_ = form; }

  // Adds the contributing fields that exist and are not empty (each read with
  // CifraAReal, so '.' only groups thousands) and writes FormatearImporte of the total
  // into every result field that exists ("0,00" when none contributes). A contributing text that is
  // not a number throws EConversion "1001" before any result field is changed.
  void Calcular();

 private:
  TCamposCollection campos_;
  ICamposFormulario* formActua_ = nullptr;
};

}  // namespace vorda
