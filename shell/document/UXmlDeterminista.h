// Our own XML reading and writing for the documents the system stores.
//
// Writing is deterministic, so that the same tree always gives the same text and hence the
// same digest: elements and text only (no attributes, comments or processing instructions);
// an element without element children is a leaf, written "<x/>" when its text is empty and
// with its text kept exactly otherwise (" " stays " "); in an element with element children,
// whitespace-only text is dropped. CR is written as a character reference so that it
// survives the end-of-line normalisation of any reader; characters XML 1.0 cannot carry
// become the code page's substitute.
//
// Reading builds a QDomDocument from QXmlStreamReader tokens, keeping whitespace-only leaf
// text (QDomDocument's own parser drops it). A document type declaration is refused, so no
// entity of any kind is ever expanded or loaded. Text as this writer produces it (in UTF-8,
// with or without our declaration) is read by a direct reader that gives the same tree in a
// fraction of the time; anything else goes to the general reader.
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <stdexcept>
#include <vector>

namespace vorda {

class ErrorXml : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The element with all its descendants, without any declaration.
QString SerializarElemento(const QDomElement& elemento);

// Elements serialised as if deep copies of them had been appended, in order, to the
// children of `destino`: what a copy would give, without making one.
struct ElementosAnadidos {
  QDomElement destino;
  QList<QDomElement> elementos;
};

// The same serialisation handed to `receptor` in pieces of some thousands of characters, so
// that a large document is encoded or digested without a text of its whole size. A piece
// ends after a tag, never between the two halves of a surrogate pair, so encoding the pieces
// one by one gives the bytes of the whole.
void SerializarElemento(const QDomElement& elemento,
                        const std::function<void(QStringView)>& receptor,
                        const ElementosAnadidos& anadidos = {});

// The same serialisation encoded by `codificar` piece by piece and joined: the elements
// of the `divisibles` names below `elemento` are serialised and encoded side by side on threads
// (`codificar` must then be safe to call from several at once). A piece ends after a tag,
// so the result is the encoding of the whole text.
QByteArray SerializarCodificado(const QDomElement& elemento, QByteArray (*codificar)(QStringView),
                                const ElementosAnadidos& anadidos = {},
                                const QStringList& divisibles = {});

// The same serialisation as pieces of text in order, each ending after a tag, the elements
// of the `divisibles` names serialised side by side. When `marca` is written outside them,
// *pieza and *posicion say where its start tag begins (else both are -1).
std::vector<QString> SerializarEnPiezas(const QDomElement& elemento, const ElementosAnadidos& anadidos,
                                        const QStringList& divisibles, const QDomElement& marca = {},
                                        qsizetype* pieza = nullptr, qsizetype* posicion = nullptr);
// The pieces encoded side by side and joined.
QByteArray CodificarPiezas(const std::vector<QString>& piezas, QByteArray (*codificar)(QStringView));

// The text of a leaf: its text and CDATA children joined.
QString TextoElemento(const QDomElement& elemento);
// Replaces every child by one text node (none when the text is empty).
void FijarTextoElemento(QDomElement& elemento, const QString& texto);

// Deepest nesting accepted on reading.
inline constexpr int kProfundidadMaximaXml = 256;

// Parses a whole XML text. Throws ErrorXml with a Catalan message when it is not well
// formed, has no root element, holds a DOCTYPE or nests too deep. The large elements
// of the `divisibles` names (each not nested in one of its name) are read side by side;
// the tree is the same either way.
QDomDocument AnalizarXml(const QByteArray& texto, const QStringList& divisibles = {});

}  // namespace vorda
