// The print documents of the application form (draft, final and provisional-code prints)
// and their PDFs. Nothing is built here yet: no print is offered until it is.
#pragma once

#include <QString>

namespace vorda {

class TFZEK;

}  // namespace vorda
