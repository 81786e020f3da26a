/*
 * Builds the notice shown before printing and runs it modally. The constructor only sets the look;
 * the paragraphs come from Textos(), which the class's Parrafos() override passes through
 * ConParrafosVacios. MostrarAvisoImprimir picks the window to run.
 */
#include "shell/Uimprimir.h"

#include "foundation/components/UDialogos.h"

namespace vorda {

TFimprimir* Fimprimir = nullptr;

QStringList TFimprimir::Textos() {
  return {
      QStringLiteral("L'obtenció del codi MIRVA no implica la presentació de la sol·licitud. "
                     "Cal imprimir, signar i presentar la sol·licitud per registre a MIRVA dins "
                     "dels terminis establerts."),
      QStringLiteral("Els codis de barres que s'imprimiran a continuació no han de ser ocultats "
                     "ni ratllats doncs són l'instrument de lectura de l'imprès per a l'MIRVA."),
      QStringLiteral("És important no barrejar fulls de diverses impressions ja que generarien "
                     "errors en la seva lectura. A més, s'ha de tenir present que per una "
                     "correcta impressió dels codis cal usar paper A4 i una impressora amb un "
                     "mínim de 600 ppp de resolució."),
      QStringLiteral("El programa està preparat per imprimir el nombre de còpies que es "
                     "necessiten; cal presentar a MIRVA els exemplars impresos, juntament amb la "
                     "documentació addicional que es demana a les bases de la convocatòria."),
      QStringLiteral("Al moment d'imprimir la sol·licitud és necessari que tinguin instal·lat el "
                     "programa Acrobat i Java. En cas de no disposar o que la versió que tenen "
                     "instal·lada li doni errors (com per exemple que l'imprès en versió pdf "
                     "surti en blanc) cal que premin el botó \"Configuració impressió\" que "
                     "trobaran a l'aplicació per tal de descarregar-se els esmentats programes."),
  };
}

TFimprimir::TFimprimir(QWidget* owner) : TAvisoTexto(owner) {
  setObjectName(QStringLiteral("Fimprimir"));
  setWindowTitle(QStringLiteral("Informació Important"));
  // Fields inherited from TAvisoTexto, set here before the window is shown.
  color_ = Qt::red;
  margen_ = 5;
  // The size is fixed, so longer paragraphs in Textos() do not enlarge the window.
  setFixedSize(492, 366);
}

void MostrarAvisoImprimir(QWidget* padre) {
  // The shared instance keeps the owner it was made with; padre matters only for the window built
  // below.
  if (Fimprimir) {
    EjecutarModal(Fimprimir);
    return;
  }
  // Lives on the stack, so it is destroyed on return, before padre could delete it as its child.
  TFimprimir aviso(padre);
  EjecutarModal(aviso);
}

}  // namespace vorda
