#include "platform/heap_reuse.h"

#include <climits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool KeepFreedHeapForReuse(std::size_t KeptBytes, std::size_t MappedFromBytes) {
#if defined(__GLIBC__)
  if (KeptBytes > std::size_t(INT_MAX) || MappedFromBytes > std::size_t(INT_MAX)) return false;
  // Setting the trim threshold also stops the library from moving both limits on its own.
  return mallopt(M_TRIM_THRESHOLD, static_cast<int>(KeptBytes)) == 1 &&
         mallopt(M_MMAP_THRESHOLD, static_cast<int>(MappedFromBytes)) == 1;
#else
  (void)KeptBytes;
  (void)MappedFromBytes;
  return false;
#endif
}
