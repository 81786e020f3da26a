// The conversion failure of the fixed notation: its what() is the number of the
// validation message ("1001" not a number, "1002" not a date), which the message lookup
// turns into the Catalan text.
#pragma once

#include <stdexcept>

namespace vorda {

class EConversion : public std::runtime_error {
 public:
  explicit EConversion(const char* numero) : std::runtime_error(numero) {}
};

inline constexpr const char kErrorNumero[] = "1001";
inline constexpr const char kErrorFecha[] = "1002";

}  // namespace vorda
