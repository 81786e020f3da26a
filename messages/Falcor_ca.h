// The Catalan validation messages by number, as Windows-1252 bytes.
#pragma once

#include <cstdint>

#if defined(FALCOR_CA_BUILDING)
#define FALCOR_CA_EXPORT __attribute__((visibility("default")))
#else
#define FALCOR_CA_EXPORT
#endif

extern "C" {

// The text of message `numero`, NUL-terminated, in Windows-1252; an empty text (never a
// null pointer) for a number the table does not hold. The text belongs to the library,
// stays valid while it is loaded and must not be freed; callers copy it.
FALCOR_CA_EXPORT const char* devuelvevalor_cat(int32_t numero);

}
