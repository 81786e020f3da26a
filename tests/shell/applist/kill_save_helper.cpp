// Saves the applications of VORDA_HOME over and over, the two versions in turn, through the
// program's own save, until it is killed.
#include <QCoreApplication>

#include "KillSave.h"

using namespace vorda;
using namespace vorda::test::killsave;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const TDocumentoSolicitud versiones[] = {Version(0), Version(1)};
  for (int i = 0;; ++i)
    for (const QString& n : kNombres) EscribirFicheroSolicitud(versiones[i % 2], n);
}
