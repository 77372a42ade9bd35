#include "model/large_pages.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace quillmoor {

void AdviseHugePages(void* begin, size_t bytes)
{
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_HUGEPAGE)
    // Advice only: a kernel without transparent huge pages, or set against them, refuses
    // it and the pages are ordinary ones.
    (void)::madvise(begin, bytes, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

}  // namespace quillmoor
