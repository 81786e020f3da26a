// The form's steps of the code request and the submission.
#include "form/UZEKEnvio.h"

namespace vorda {}  // namespace vorda
