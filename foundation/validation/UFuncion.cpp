#include "foundation/validation/UFuncion.h"

#include "foundation/UCadenas.h"
#include "foundation/UUtilidades.h"

namespace vorda {

QString FormatearImporte(double valor) { return ImporteATexto(valor); }
QString EliminarPuntos(const QString& texto) { return QuitarPuntos(texto); }
QString EliminarDecimalesCero(const QString& texto) { return QuitarDecimalesCero(texto); }
QString LimpiarCifra(const QString& texto) { return LimpiarImporte(texto); }
double CifraAReal(const QString& texto) { return TextoAReal(texto); }

QString TCamposItem::DisplayName() const {
  return Campo.isEmpty() ? QStringLiteral("TCamposItem") : Campo;
}

TCamposItem& TFuncion::AgregarCampo(const QString& campo, bool resultado, TSigno signo) {
  TCamposItem item;
  item.Campo = campo;
  item.CampoResultado = resultado;
  item.Signo = signo;
  campos_.append(item);
  return campos_.last();
}

void TFuncion::Calcular() {
  double total = 0;
  if (formActua_) {
    for (const TCamposItem& item : std::as_const(campos_)) {
      if (item.CampoResultado) continue;
      QString texto;
      if (!formActua_->LeerCampo(item.Campo, texto) || texto.isEmpty()) continue;
      // Read as it stands: stripping the points first would make "12.5" read as 125
      // here while every other field refuses it.
      const double valor = CifraAReal(texto);
      total = item.Signo == TSigno::sgNegativo ? total - valor : total + valor;
    }
  }
  // Every contribution has been read: only now are result fields written.
  const QString resultado = FormatearImporte(total);
  if (!formActua_) return;
  for (const TCamposItem& item : std::as_const(campos_))
    if (item.CampoResultado) formActua_->EscribirCampo(item.Campo, resultado);
}

}  // namespace vorda
