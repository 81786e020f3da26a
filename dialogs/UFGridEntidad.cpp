/*
 * Builds the editor for one partner entity, with name, town, type and university in columns 0 to 3
 * and the key in column 4. The name and the town are typed, while the entity type is picked from a
 * list opened by its button.
 */
#include "dialogs/UFGridEntidad.h"

#include <QPushButton>

#include "dialogs/UFseleccion.h"
#include "foundation/components/PBEditEx.h"

namespace vorda {

TFGridEntidad::TFGridEntidad(QWidget* owner)
    : TFEditorFila(owner, QStringLiteral("FGridEntidad"), QStringLiteral("Entitats"),
                   QStringLiteral(" Dades de l'entitat "), 5) {
  Persona = NuevoTexto(QStringLiteral("Persona"), QStringLiteral("Nom de l'entitat:"), 80, QStringLiteral("Nom"), 0,
                       TTeclasCampo::Siguiente);
  Persona->setCaracteres(tcMayusculas);
  localitat = NuevoTexto(QStringLiteral("localitat"), QStringLiteral("Localitat:"), 43, QStringLiteral("Localitat"), 1,
                         TTeclasCampo::Siguiente);
  dadesempresa = NuevaEleccion(QStringLiteral("dadesempresa"), QStringLiteral("Tipus entitat:"),
                               QStringLiteral("BitBtndadesempresa"), QStringLiteral("Tipus entitat"), 2);
  universitat = NuevoTexto(QStringLiteral("universitat"), QStringLiteral("Universitat a la que pertany (si s'escau):"),
                           80, QString(), 3, TTeclasCampo::Aceptar);
  NuevaClave(4);
  connect(dadesempresa->CompoFoco(), &QAbstractButton::clicked, this, &TFGridEntidad::BitBtndadesempresaClick);
  setCampoFoco(Persona);
}

void TFGridEntidad::BitBtndadesempresaClick() {
  // The list is deciphered in memory; a list that cannot be read shows nothing.
  QString valor = dadesempresa->text();
  // The current text goes in as the starting value and the choice comes back in the same variable.
  // The field is written only when the selection reports success, so otherwise the earlier type
  // stays.
  if (TFseleccion::Seleccionar(this, QStringLiteral("TipoEmpresa"), valor)) dadesempresa->setText(valor);
}

}  // namespace vorda
