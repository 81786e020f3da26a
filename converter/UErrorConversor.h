// The converter's failures: what() is the Catalan message (UTF-8) that the run reports.
#pragma once

#include <QString>
#include <stdexcept>

namespace vorda::conversor {

class ErrorConversor : public std::runtime_error {
 public:
  explicit ErrorConversor(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
  QString mensaje() const { return QString::fromUtf8(what()); }
};

}  // namespace vorda::conversor
