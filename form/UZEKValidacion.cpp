// Whole-form validation of the application.
#include "form/UZEKValidacion.h"

namespace vorda {}  // namespace vorda
