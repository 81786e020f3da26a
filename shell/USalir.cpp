/*
 * Provides the personal data notice as a fixed-size text box, with its wording in Texto() and a
 * function that shows it modally. That function prefers the shared box FSalir when there is one.
 */
#include "shell/USalir.h"

#include "foundation/components/UDialogos.h"

namespace vorda {

TFSalir* FSalir = nullptr;

QString TFSalir::Texto() {
  return QStringLiteral(
      "D'acord amb la normativa vigent de protecció de dades de caràcter personal, el "
      "sol·licitant accepta que les seves dades personals, i les que aporti més endavant, "
      "siguin recollides i tractades en un fitxer del qual és responsable MIRVA, amb domicili "
      "a la seva seu, amb la finalitat de tramitar aquesta sol·licitud i d'informar-lo dels "
      "serveis que li puguin interessar. El sol·licitant pot exercir els drets d'accés, "
      "rectificació, cancel·lació i oposició adreçant un escrit a l'adreça electrònica de "
      "protecció de dades de MIRVA amb la referència “protecció de dades”. Així mateix, "
      "autoritza la cessió de les seves dades a altres organismes per a finalitats "
      "directament relacionades amb aquelles per a les quals han estat sol·licitades.");
}

TFSalir::TFSalir(QWidget* owner) : TAvisoTexto(owner) {
  setObjectName(QStringLiteral("FSalir"));
  setWindowTitle(QStringLiteral("Sobre la privacitat de les seves dades"));
  setFixedSize(400, 264);
}

void MostrarAvisoPrivacidad(QWidget* padre) {
  // A box found in FSalir is shown and left alive for its owner. With a null pointer, a local one
  // is built on the given parent and destroyed on return, and FSalir stays null.
  if (FSalir) {
    EjecutarModal(FSalir);
    return;
  }
  TFSalir aviso(padre);
  EjecutarModal(aviso);
}

}  // namespace vorda
