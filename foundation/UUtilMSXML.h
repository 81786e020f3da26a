// Two helpers over DOM nodes.
#pragma once

#include <QDomNode>
#include <QString>

namespace vorda {

// The text of the node's first child when that child is a text (or CDATA) node; empty
// for no node, a node without children, or a first child that is an element (even when
// text follows it).
QString TextoNodo(const QDomNode& nodo);

// The node's markup, start and end tags included, on one line without indentation;
// empty for no node.
QString XMLNodo(const QDomNode& nodo);

}  // namespace vorda
