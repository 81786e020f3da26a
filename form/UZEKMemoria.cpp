// The project memory attachment.
#include "form/UZEKMemoria.h"

namespace vorda {}  // namespace vorda
