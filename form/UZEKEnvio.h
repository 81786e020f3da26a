// The steps of the form in the registration code request and the submission.
// Nothing is built here yet.
#pragma once

#include <QString>

namespace vorda {

class TFZEK;

}  // namespace vorda
