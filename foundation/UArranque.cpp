#include "foundation/UArranque.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vorda {

void PrepararProceso() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
#endif
}

void DevolverMemoriaLibre() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace vorda
