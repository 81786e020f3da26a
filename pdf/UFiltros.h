// Decoding of the streams the reader itself must look into (cross-reference streams and
// object streams): FlateDecode with the PNG and TIFF predictors.
#pragma once

#include <string>
#include <string_view>

namespace vorda::pdf {

class TFlujo;

// Largest decoded size accepted, so that a small hostile stream cannot exhaust memory.
constexpr size_t kMaximoDecodificado = size_t(256) << 20;

std::string inflar(std::string_view datos, size_t maximo = kMaximoDecodificado);
std::string quitarPredictor(std::string datos, int predictor, int colores, int bits, int columnas);
// The data of the stream with its filters undone.
std::string decodificarFlujo(const TFlujo& flujo, size_t maximo = kMaximoDecodificado);

}  // namespace vorda::pdf
