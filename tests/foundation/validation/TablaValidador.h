// A table of texts run through one validator: the result, the message and the text the
// validator leaves behind, for validators that rewrite their text or only read it.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <initializer_list>

#include "PrintQt.h"

namespace vorda::prueba {

struct Caso {
  const char* texto;
  bool valido;
  const char* mensaje;              // expected message ("" when valid)
  const char* reescrito = nullptr;  // expected text afterwards (nullptr: unchanged)
};

inline QString U(const char* s) { return QString::fromUtf8(s); }

// v(texto, mensaje) -> bool; the message starts as rubbish so that clearing it shows.
template <typename V>
void Tabla(const char* nombre, V v, std::initializer_list<Caso> casos) {
  for (const Caso& c : casos) {
    QString texto = U(c.texto);
    QString mensaje = QStringLiteral("basura");
    const bool r = v(texto, mensaje);
    EXPECT_EQ(r, c.valido) << nombre << " '" << c.texto << "'";
    EXPECT_EQ(mensaje, U(c.mensaje)) << nombre << " '" << c.texto << "'";
    EXPECT_EQ(texto, U(c.reescrito ? c.reescrito : c.texto)) << nombre << " '" << c.texto << "'";
  }
}

}  // namespace vorda::prueba
