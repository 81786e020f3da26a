// The print documents of the application form.
#include "form/UZEKImpresos.h"

namespace vorda {}  // namespace vorda
