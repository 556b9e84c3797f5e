#include "core/support/files/LargePages.hpp"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace dovede::LargePages {

void prefer(const void* begin, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    // Only the whole large pages inside the block: the advice applies to whole mappings'
    // pages, and the ends may share pages with other allocations.
    constexpr std::uintptr_t largePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + largePage - 1) & ~(largePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(largePage - 1);
    if (bytes == 0 || end <= first) return;
    // Refused advice (no support, an older system) leaves the block as it was.
    (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

}  // namespace dovede::LargePages
