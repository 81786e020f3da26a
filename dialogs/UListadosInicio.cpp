/*
 * Fills three global code lists, each deciphered by LeerListadoCifrado and cut into entries by
 * LeerRegistros, with failures passed up to CargarListadosInicioAvisando, which turns them into a
 * message box.
 */
#include "dialogs/UListadosInicio.h"

#include "foundation/components/UDialogos.h"

namespace vorda {

L_registros ListadoIAE98;
L_registros ListadoCnae;
L_registros ListadoCodisSIC;

L_registros LeerRegistros(const QByteArray& plano) {
  const QStringList lineas = LineasListado(plano);
  L_registros lista;
  lista.reserve(lineas.size());
  // Starting at 1 skips the header line; a text with no lines or only a header gives an empty
  // list.
  for (qsizetype i = 1; i < lineas.size(); ++i) {
    registro r;
    PartirEnTab(lineas.at(i), r.codigo, r.descripcion);
    r.codigo += u' ';
    r.descripcion += u' ';
    lista.append(std::move(r));
  }
  return lista;
}

void CargarListado(L_registros& lista, const QString& nombre) {
  lista.clear();
  lista = LeerRegistros(LeerListadoCifrado(nombre + QStringLiteral(".bd")));
}

void CargarListadosInicio() {
  CargarListado(ListadoIAE98, QStringLiteral("IAE98"));
  CargarListado(ListadoCnae, QStringLiteral("cnae"));
  CargarListado(ListadoCodisSIC, QStringLiteral("CodisSIC"));
}

bool CargarListadosInicioAvisando(QWidget* padre) {
  try {
    CargarListadosInicio();
    // Catches any standard exception, not just ErrorListado.
    return true;
  } catch (const std::exception& e) {
    MensajeError(padre, QStringLiteral("VORDA 2018"),
                 QStringLiteral("No s'han pogut carregar les llistes de codis.\n%1")
                     .arg(QString::fromUtf8(e.what())));
    return false;
  }
}

}  // namespace vorda
