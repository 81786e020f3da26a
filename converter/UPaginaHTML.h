// One page document of the print container, as the converter reads it, and its rendering
// into a PDF file.
//
// A page document is one "gelto" element (the file may begin with an XML declaration,
// Windows-1252 unless it names UTF-8):
//
//   <gelto>
//     <name>formulari_pag1</name>            the page's name (messages name it)
//     <label>Sol·licitud</label>             the PDF title; optional
//     <page size="A4" orientation="portrait" margins="20 18 20 18"/>   optional: A4 or A3,
//                                            portrait or landscape, margins in mm as
//                                            "all", "vertical horizontal" or
//                                            "top right bottom left"; default A4 portrait, 20 18
//     <html>                                 the page: XHTML markup (or one CDATA section)
//       <head><style> .c1{background-color:#FFFFFF;} ...</style></head>
//       <body> ... <img src="codigobarras.jpg" width="300" height="37"/> ... </body>
//     </html>
//     <resources>                            embedded files, found by name
//       <resource><name>codigobarras.jpg</name>
//       <content>Base64 of the JPEG</content></resource>
//     </resources>
//   </gelto>
//
// Any element below gelto (outside html) with a "name" and a "content" child is a
// resource, so the name/content pairs may sit in other wrappers too. An image names its
// resource in src; nothing else is loaded (no files, no network). A missing or undecodable
// image is an error, not an empty box.
//
// The HTML is the subset Qt's rich text understands: p, span, div, br, b, i, u, h1-h6,
// table/tr/td/th (border, cellpadding, cellspacing, width, colspan, rowspan), img, the
// style block with class, element and id rules (font-family, font-size, font-weight,
// font-style, color, background-color, text-align, vertical-align, width, margins,
// padding, border, white-space, page-break-before/after). A class rule holding
// "display:none" hides every element of that class.
// Windows font names fall back to the Liberation fonts (metric twins), then DejaVu.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>

namespace vorda::conversor {

struct PaginaHTML {
  QString nombre;
  QString etiqueta;
  QString html;
  QHash<QString, QByteArray> recursos;  // decoded bytes by name
  QPageSize tamano = QPageSize(QPageSize::A4);
  QPageLayout::Orientation orientacion = QPageLayout::Portrait;
  QMarginsF margenes{18, 20, 18, 20};  // left, top, right, bottom, in mm
};

// Parses a page document. Throws ErrorConversor (Catalan) for text that is not a
// well-formed page document.
PaginaHTML LeerPaginaHTML(const QByteArray& bytes);

// Renders the page (one or more PDF pages) into the file, written whole or not at all.
// Returns the number of pages. Throws ErrorConversor.
int RenderizarPDF(const PaginaHTML& pagina, const QString& salida);

// Makes the fonts of the folder known to the renderer (font files in it and below), and
// maps the Windows font names the templates use onto the fonts present.
void PrepararFuentes(const QString& carpeta);

}  // namespace vorda::conversor
