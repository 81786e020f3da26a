// Exchange document "dades": the machine-readable copy of one application that goes with
// every submission and every final print. Written only; never read back by the program.
//
// Write binding: a child reached by name is created at the end of its parent when missing,
// so the written order is the order of first touch; writing the empty text leaves one empty
// text node, which RellenarVacios turns into "-". Elements never touched are absent.
//
// The company-data reply has classes of the same names with other elements; they live in
// vorda::empreses.
#pragma once

#include <QByteArray>
#include <QString>

#include "exchange/xml/UXMLNodo.h"

namespace vorda::dades {

using xml::DocumentoXML;

class TXMLDetallcostType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLDetallcostType)
  VORDA_XML_HOJA(detallnom)
  VORDA_XML_HOJA(descdetall)
  VORDA_XML_HOJA(detallimport)
  VORDA_XML_HOJA(carrec)
  VORDA_XML_HOJA(costhora)
  VORDA_XML_HOJA(hores)
  VORDA_XML_HOJA(detallact)
};

class TXMLDetallscostosType : public xml::TXMLNodeCollection {
 public:
  VORDA_XML_COLECCION(TXMLDetallscostosType, TXMLDetallcostType, detallcost)
};

class TXMLCatconType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLCatconType)
  VORDA_XML_HOJA(categoria)
  VORDA_XML_HOJA(concepte)
  VORDA_XML_HOJA(pais)
  VORDA_XML_HOJA(unitats)
  VORDA_XML_HOJA(costsubvenprevist)
  VORDA_XML_HIJO(TXMLDetallscostosType, detallscostos)
};

class TXMLPressupostType : public xml::TXMLNodeCollection {
 public:
  VORDA_XML_COLECCION(TXMLPressupostType, TXMLCatconType, catcon)
};

class TXMLFaseType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLFaseType)
  VORDA_XML_HOJA(nomfase)
  VORDA_XML_HOJA(numfase)
  VORDA_XML_HOJA(anyfase)
  VORDA_XML_HOJA(incocupacio)
  VORDA_XML_HIJO(TXMLPressupostType, pressupost)
};

class TXMLFasesType : public xml::TXMLNodeCollection {
 public:
  VORDA_XML_COLECCION(TXMLFasesType, TXMLFaseType, fase)
};

class TXMLAltreajutType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLAltreajutType)
  VORDA_XML_HOJA(mateixprojaj)
  VORDA_XML_HOJA(tipusregimaj)
  VORDA_XML_HOJA(codiexpaj)
  VORDA_XML_HOJA(titolprojaj)
  VORDA_XML_HOJA(costprevistaj)
  VORDA_XML_HOJA(costsubvenaj)
  VORDA_XML_HOJA(importajutaj)
  VORDA_XML_HOJA(costcreditaj)
  VORDA_XML_HOJA(importcreditaj)
  VORDA_XML_HOJA(ajutequiv)
  VORDA_XML_HOJA(datasolaj)
  VORDA_XML_HOJA(dataconcessioaj)
  VORDA_XML_HOJA(orgatorgantaj)
  VORDA_XML_HOJA(observacionsaj)
};

class TXMLAltresajutsType : public xml::TXMLNodeCollection {
 public:
  VORDA_XML_COLECCION(TXMLAltresajutsType, TXMLAltreajutType, altreajut)
};

class TXMLContacteType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLContacteType)
  VORDA_XML_HOJA(contnomcomplet)
  VORDA_XML_HOJA(contnom)
  VORDA_XML_HOJA(contcognom1)
  VORDA_XML_HOJA(contcognom2)
  VORDA_XML_HOJA(contnif)
  VORDA_XML_HOJA(contemail)
  VORDA_XML_HOJA(tipuscont)
  VORDA_XML_HOJA(representant)
  VORDA_XML_HOJA(carrec)
};

class TXMLContactesType : public xml::TXMLNodeCollection {
 public:
  VORDA_XML_COLECCION(TXMLContactesType, TXMLContacteType, contacte)
};

class TXMLAccionistaType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLAccionistaType)
  VORDA_XML_HOJA(dcnom)
  VORDA_XML_HOJA(dcplantilla)
  VORDA_XML_HOJA(dcfacturacio)
  VORDA_XML_HOJA(dcpercent)
};

class TXMLDistribcapitalType : public xml::TXMLNodeCollection {
 public:
  VORDA_XML_COLECCION(TXMLDistribcapitalType, TXMLAccionistaType, accionista)
};

class TXMLEmpresaType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLEmpresaType)
  VORDA_XML_HOJA(tipusparticip)
  VORDA_XML_HOJA(subtippart)
  VORDA_XML_HOJA(nom)
  VORDA_XML_HOJA(nif)
  VORDA_XML_HOJA(adreca)
  VORDA_XML_HOJA(cp)
  VORDA_XML_HOJA(municipi)
  VORDA_XML_HOJA(comarca)
  VORDA_XML_HOJA(adrecaproj)
  VORDA_XML_HOJA(cpproj)
  VORDA_XML_HOJA(municipiproj)
  VORDA_XML_HOJA(comarcaproj)
  VORDA_XML_HOJA(sigla)
  VORDA_XML_HOJA(tipusempresa)
  VORDA_XML_HOJA(midaempresa)
  VORDA_XML_HOJA(email)
  VORDA_XML_HOJA(telfmobil)
  VORDA_XML_HOJA(web)
  VORDA_XML_HOJA(telefon)
  VORDA_XML_HOJA(fax)
  VORDA_XML_HOJA(anyfund)
  VORDA_XML_HOJA(cnae)
  VORDA_XML_HOJA(activitat)
  VORDA_XML_HOJA(iae)
  VORDA_XML_HOJA(altresajutssol)
  VORDA_XML_HOJA(ajutsminimis)
  VORDA_XML_HOJA(autoritzacio)
  VORDA_XML_HOJA(lopd)
  VORDA_XML_HOJA(notificacions)
  VORDA_XML_HOJA(darrerextancat)
  VORDA_XML_HOJA(facturacio)
  VORDA_XML_HOJA(pressupost)
  VORDA_XML_HOJA(exportacio)
  VORDA_XML_HOJA(plantilla)
  VORDA_XML_HOJA(valoractiu)
  VORDA_XML_HOJA(despesard)
  VORDA_XML_HOJA(facturaciointernacional)
  VORDA_XML_HOJA(departamentinnovacio)
  VORDA_XML_HOJA(animlucre)
  VORDA_XML_HOJA(dimensioter)
  VORDA_XML_HOJA(contractpub)
  VORDA_XML_HOJA(normambient)
  VORDA_XML_HOJA(datanormamb)
  VORDA_XML_HIJO(TXMLDistribcapitalType, distribcapital)
  VORDA_XML_HIJO(TXMLContactesType, contactes)
  VORDA_XML_HIJO(TXMLAltresajutsType, altresajuts)
  VORDA_XML_HIJO(TXMLFasesType, fases)
};

class TXMLEmpresesType : public xml::TXMLNodeCollection {
 public:
  VORDA_XML_COLECCION(TXMLEmpresesType, TXMLEmpresaType, empresa)
};

class TXMLPaisType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLPaisType)
  VORDA_XML_HOJA(nompais)
  VORDA_XML_HOJA(ordre)
};

class TXMLPaisosType : public xml::TXMLNodeCollection {
 public:
  VORDA_XML_COLECCION(TXMLPaisosType, TXMLPaisType, pais)
};

class TXMLActivitatType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLActivitatType)
  VORDA_XML_HOJA(numact)
  VORDA_XML_HOJA(nomact)
  VORDA_XML_HOJA(datainiact)
  VORDA_XML_HOJA(datafiact)
  VORDA_XML_HOJA(descact)
  VORDA_XML_HOJA(resultact)
};

class TXMLActivitatsType : public xml::TXMLNodeCollection {
 public:
  VORDA_XML_COLECCION(TXMLActivitatsType, TXMLActivitatType, activitat)
};

class TXMLDocType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLDocType)
  VORDA_XML_HOJA(tipdoc)
  VORDA_XML_HOJA(refdoc)
};

class TXMLDocsType : public xml::TXMLNodeCollection {
 public:
  VORDA_XML_COLECCION(TXMLDocsType, TXMLDocType, doc)
};

class TXMLProjecteType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLProjecteType)
  VORDA_XML_HOJA(codiproj)
  VORDA_XML_HOJA(codipls)
  VORDA_XML_HOJA(titolproj)
  VORDA_XML_HOJA(datasol)
  VORDA_XML_HOJA(nemp)
  VORDA_XML_HOJA(iniciproj)
  VORDA_XML_HOJA(fiproj)
  VORDA_XML_HOJA(tipusproj)
  VORDA_XML_HOJA(tipussol)
  VORDA_XML_HOJA(modalitat)
  VORDA_XML_HOJA(codisic)
  VORDA_XML_HOJA(ambitestrat)
  VORDA_XML_HOJA(tecnologia)
  VORDA_XML_HOJA(importsol)
  VORDA_XML_HOJA(costprevist)
  VORDA_XML_HOJA(sap)
  VORDA_XML_HOJA(cdti)
  VORDA_XML_HOJA(inicontract)
  VORDA_XML_HOJA(entcol)
  VORDA_XML_HOJA(comunitat)
  VORDA_XML_HOJA(titolprojcast)
  VORDA_XML_HOJA(breudesc)
  VORDA_XML_HIJO(TXMLDocsType, docs)
  VORDA_XML_HIJO(TXMLActivitatsType, activitats)
  VORDA_XML_HIJO(TXMLPaisosType, paisos)
  VORDA_XML_HIJO(TXMLEmpresesType, empreses)
};

class TXMLDadesType : public xml::TXMLNodeCollection {
 public:
  VORDA_XML_COLECCION(TXMLDadesType, TXMLProjecteType, projecte)
};

// Binds the document element, creating "dades" when the document has none. A root of
// another name throws xml::ErrorXML.
TXMLDadesType Getdades(const DocumentoXML& documento);

// A new document holding an empty "dades" root, bound.
TXMLDadesType NuevoDocumentoDades();

// The fill rule, applied once to the root after building: every element holding exactly
// one text node whose text is empty gets "-". Blanks are not empty; elements holding
// elements, and elements without any child, are left as they are.
void RellenarVacios(const QDomNode& nodo);
void RellenarNodoVacio(const QDomNode& nodo);

// The document as sent: the UTF-8 declaration, CR LF, the whole root element on one line,
// CR LF; UTF-8 bytes.
QByteArray TextoDades(const TXMLDadesType& raiz);

// Writes TextoDades to the file (temporary file and rename). Throws ErrorFichero.
void GuardarDades(const TXMLDadesType& raiz, const QString& ruta);

}  // namespace vorda::dades
