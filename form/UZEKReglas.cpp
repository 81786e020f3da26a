// Field rules and handlers of the application form.
#include "form/UZEKReglas.h"

namespace vorda {}  // namespace vorda
