// The converter message "comApp": the program writes the list of input files into it, the
// converter writes its response into the same file. Children are found by name (their
// order in a file is free) and created, empty, when first reached, so reading
// response/state of a message without a response gives the empty text.
#pragma once

#include "exchange/xml/UXMLNodo.h"

namespace vorda::comapp {

using xml::DocumentoXML;

// Leaf names are the child names used in the message, so renaming one changes the format, while
// reordering them here does not.
class TXMLConfType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLConfType)
  VORDA_XML_HOJA(lang)
  VORDA_XML_HOJA(theme)
  VORDA_XML_HOJA(responseType)
};

class TXMLParamsType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLParamsType)
  VORDA_XML_HOJA(type)
  VORDA_XML_HOJA(action)
};

// One input file path per item.
class TXMLInFilesType : public xml::TXMLNodeCollection {
 public:
  // Bound to no element yet; a list that can be filled comes from the constructor below.
  TXMLInFilesType() = default;
  // The name given to the base is that of each item, so the collection works on inFile elements. A
  // QDomElement is a handle to a shared node, so moving it in copies no XML.
  TXMLInFilesType(DocumentoXML doc, QDomElement elemento)
      : xml::TXMLNodeCollection(std::move(doc), std::move(elemento), QStringLiteral("inFile")) {}
  // Written by hand because an item is plain text without a binding class of its own, unlike the
  // inContent items.
  QString Get_inFile(int indice) const { return xml::TextoDe(ItemElement(indice)); }
  xml::TXMLNode Add(const QString& inFile);
  // Puts the new path at position indice of the list, where Add creates its item without one.
  xml::TXMLNode Insert(int indice, const QString& inFile);
};

// An inline input: its own text and the attribute "format".
class TXMLInContentType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLInContentType)
  QString Get_format() const { return elemento_.attribute(QStringLiteral("format")); }
  // The local QDomElement shares its node with elemento_, so the attribute lands in the document
  // and not in a detached copy.
  void Set_format(const QString& valor) {
    QDomElement e = elemento_;
    e.setAttribute(QStringLiteral("format"), valor);
  }
  // Sets the text of this element through the same kind of shared handle; format is stored apart
  // as an attribute.
  void SetText(const QString& valor) {
    QDomElement e = elemento_;
    xml::EstablecerValor(e, valor);
  }
};

// Items here have their own class, since each carries an attribute besides its text.
class TXMLInContentsType : public xml::TXMLNodeCollection {
 public:
  VORDA_XML_COLECCION(TXMLInContentsType, TXMLInContentType, inContent)
};

// Inputs can be given in two ways: inFiles lists paths, inContents holds the data inline.
class TXMLWorkPathsType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLWorkPathsType)
  VORDA_XML_HOJA(inDir)
  VORDA_XML_HOJA(instancesDir)
  VORDA_XML_HOJA(outFile)
  VORDA_XML_HOJA(outDir)
  VORDA_XML_HIJO(TXMLInFilesType, inFiles)
  VORDA_XML_HIJO(TXMLInContentsType, inContents)
};

class TXMLAppPathsType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLAppPathsType)
  VORDA_XML_HOJA(jre)
  VORDA_XML_HOJA(gent)
  VORDA_XML_HOJA(controlPanel)
  VORDA_XML_HOJA(signInterface)
  VORDA_XML_HOJA(saveInterface)
  VORDA_XML_HOJA(signDOC)
  VORDA_XML_HOJA(signDOCjar)
  VORDA_XML_HOJA(savePDFjar)
};

class TXMLPdfType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLPdfType)
  VORDA_XML_HOJA(pages)
  VORDA_XML_HOJA(pagewidth)
  VORDA_XML_HOJA(pageheight)
};

class TXMLDataType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLDataType)
  VORDA_XML_HOJA(date)
  VORDA_XML_HOJA(nif)
  VORDA_XML_HOJA(charge)
  VORDA_XML_HOJA(organization)
  VORDA_XML_HOJA(reason)
};

class TXMLAspectType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLAspectType)
  VORDA_XML_HOJA(units)
  VORDA_XML_HOJA(width)
  VORDA_XML_HOJA(height)
  VORDA_XML_HOJA(posX)
  VORDA_XML_HOJA(posY)
  VORDA_XML_HOJA(rotation)
  VORDA_XML_HOJA(image)
};

// Two levels below the root: a position is reached as signaturePDF, signature, aspect, posX.
class TXMLSignatureType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLSignatureType)
  VORDA_XML_HOJA(visible)
  VORDA_XML_HOJA(page)
  VORDA_XML_HIJO(TXMLDataType, data)
  VORDA_XML_HIJO(TXMLAspectType, aspect)
};

class TXMLSignaturePDFType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLSignaturePDFType)
  VORDA_XML_HIJO(TXMLPdfType, pdf)
  VORDA_XML_HIJO(TXMLSignatureType, signature)
};

// Size and position are direct leaves here, not grouped in an aspect child as they are for the
// signature.
class TXMLSavePDFType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLSavePDFType)
  VORDA_XML_HOJA(position)
  VORDA_XML_HOJA(width)
  VORDA_XML_HOJA(height)
  VORDA_XML_HOJA(posX)
  VORDA_XML_HOJA(posY)
  VORDA_XML_HOJA(color)
  VORDA_XML_HOJA(image)
  VORDA_XML_HOJA(text)
};

// Reaching this node creates it when it is missing, so after a read its presence does not show
// that an error was reported; look at the texts instead.
class TXMLErrorType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLErrorType)
  VORDA_XML_HOJA(code)
  VORDA_XML_HOJA(description)
  VORDA_XML_HOJA(detail)
};

class TXMLResultType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLResultType)
  VORDA_XML_HOJA(type)
  VORDA_XML_HOJA(ext)
  VORDA_XML_HOJA(content)
};

// The part the converter fills in. The message has to be parsed again after the converter has
// written the file, because a document already in memory does not follow the file.
class TXMLResponseType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLResponseType)
  VORDA_XML_HOJA(state)
  VORDA_XML_HIJO(TXMLErrorType, error)
  VORDA_XML_HIJO(TXMLResultType, result)
};

// The root binding, obtained from GetcomApp. Everything but response is input for the converter,
// and each child getter goes one level down in the same document.
class TXMLComAppType : public xml::TXMLNode {
 public:
  VORDA_XML_REGISTRO(TXMLComAppType)
  VORDA_XML_HOJA(signatureXMLZIP)
  VORDA_XML_HIJO(TXMLConfType, conf)
  VORDA_XML_HIJO(TXMLParamsType, params)
  VORDA_XML_HIJO(TXMLWorkPathsType, workPaths)
  VORDA_XML_HIJO(TXMLAppPathsType, appPaths)
  VORDA_XML_HIJO(TXMLSignaturePDFType, signaturePDF)
  VORDA_XML_HIJO(TXMLSavePDFType, savePDF)
  VORDA_XML_HIJO(TXMLResponseType, response)
};

// Binds the document element; a root other than "comApp" throws xml::ErrorXML.
TXMLComAppType GetcomApp(const DocumentoXML& documento);

}  // namespace vorda::comapp
