// Company-data document (root "empreses"): the registered data of one company as the
// agency's service returns it. Read-only in the program; every value is a text and is
// interpreted by the form. Reaching an absent child creates it empty in memory, so every
// accessor answers (an absent text reads empty, an absent distribcap counts 0 items).
//
// The exchange document "dades" has classes of the same names with other elements; they
// live in vorda::dades.
#pragma once

#include "exchange/xml/UXMLNodo.h"

namespace vorda::empreses {

using xml::DocumentoXML;

class TXMLAccionistaType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLAccionistaType)
  VORDA_XML_HOJA(anom)
  VORDA_XML_HOJA(aplant)
  VORDA_XML_HOJA(afact)
  VORDA_XML_HOJA(apercent)
};

class TXMLDistribcapType : public xml::TXMLNodeCollection {
 public:
  VORDA_XML_COLECCION(TXMLDistribcapType, TXMLAccionistaType, accionista)
};

class TXMLExerciciType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLExerciciType)
  VORDA_XML_HOJA(any)
  VORDA_XML_HOJA(plantilla)
  VORDA_XML_HOJA(facturacio)
  VORDA_XML_HOJA(export)
  VORDA_XML_HOJA(actiu)
  VORDA_XML_HOJA(pressupost)
  VORDA_XML_HIJO(TXMLDistribcapType, distribcap)
};

class TXMLDadesecoType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLDadesecoType)
  VORDA_XML_HIJO(TXMLExerciciType, exercici)
};

class TXMLEmpresaType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLEmpresaType)
  VORDA_XML_HOJA(nif)
  VORDA_XML_HOJA(nom)
  VORDA_XML_HOJA(sigla)
  VORDA_XML_HOJA(formjurid)
  VORDA_XML_HOJA(adreca)
  VORDA_XML_HOJA(cp)
  VORDA_XML_HOJA(municipi)
  VORDA_XML_HOJA(comarca)
  VORDA_XML_HOJA(web)
  VORDA_XML_HOJA(telefon)
  VORDA_XML_HOJA(fax)
  VORDA_XML_HOJA(anyfund)
  VORDA_XML_HOJA(activitat)
  VORDA_XML_HOJA(ccae)
  VORDA_XML_HOJA(iae)
  VORDA_XML_HOJA(animlucre)
  VORDA_XML_HIJO(TXMLDadesecoType, dadeseco)
};

class TXMLEmpresesType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLEmpresesType)
  // The first "empresa"; a second one is never reached.
  VORDA_XML_HIJO(TXMLEmpresaType, empresa)
};

// Binds the document element (creating "empreses" when the document has none). A root of
// another name throws xml::ErrorXML.
TXMLEmpresesType Getempreses(const DocumentoXML& documento);

}  // namespace vorda::empreses
