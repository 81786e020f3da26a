// Header and footer templates (".xtf") and how they are stamped onto the pages of a PDF.
//
// A template is a small UTF-8 XML document of our own:
//
//   <xtf>
//     <text place="header" align="right" size="9" bold="yes">#codigoKESTA#</text>
//     <text place="footer" align="center" size="8">Pàgina #pagina# de #paginas#</text>
//     <text place="background" size="72" angle="45" gray="0.85" bold="yes">ESBORRANY</text>
//   </xtf>
//
// place: header (top of the page), footer (bottom) or background (the middle of the page,
// drawn under the page's own content); align: left, center or right (header and footer);
// size in points; bold yes/no; gray from 0 (black) to 1 (white); angle in degrees
// (background); line: 0, 1, ... stacks several texts of one place (away from the edge).
// "#pagina#" and "#paginas#" become the page's number and the page count. A text that is
// empty once its placeholders are replaced draws nothing, so a code template whose code
// is empty (a draft) leaves the header bare.
#pragma once

#include <QList>
#include <QString>

namespace vorda::pdf {
class TLibPDF;
}

namespace vorda::conversor {

struct TextoXTF {
  enum class Lugar { Cabecera, Pie, Fondo };
  Lugar lugar = Lugar::Cabecera;
  Qt::AlignmentFlag alineacion = Qt::AlignLeft;
  double tamano = 9;
  bool negreta = false;
  double gris = 0;
  double angulo = 0;
  int linea = 0;
  QString texto;
};

struct PlantillaXTF {
  QString ruta;
  QList<TextoXTF> textos;
};

// Reads a template. Throws ErrorConversor (Catalan) for a missing or malformed file.
PlantillaXTF LeerPlantillaXTF(const QString& ruta);

struct DisposicionCabsPies {
  double margenLateralCm = 2.5;  // header and footer texts keep this far from the sides
  double distanciaCm = 1;        // and this far from the top and bottom edges
  int paginasSinMarcar = 0;      // leading pages left as they are
};

// Stamps the templates onto every page: `siempre` on each one, then `primera` on the first
// stamped page, `pares` on the even and `impares` on the odd pages after it (any may be
// null). Text is drawn with the standard Helvetica fonts.
void EstamparCabsPies(pdf::TLibPDF& pdf, const QList<const PlantillaXTF*>& siempre, const PlantillaXTF* primera,
                      const PlantillaXTF* pares, const PlantillaXTF* impares, const DisposicionCabsPies& disposicion);

}  // namespace vorda::conversor
