// Budget summaries and totals (plain logic).
#include "form/UResumenes.h"

namespace vorda {}  // namespace vorda
