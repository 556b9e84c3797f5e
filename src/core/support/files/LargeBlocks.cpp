/*
 * Fixes glibc's mmap threshold once per process; setting it at all stops its rising.
 */
#include "core/support/files/LargeBlocks.hpp"

#include <malloc.h>

#include <mutex>

namespace dovede::LargeBlocks {

void keepMapped() {
    static std::once_flag once;
    std::call_once(once, [] { ::mallopt(M_MMAP_THRESHOLD, 128 * 1024); });
}

}  // namespace dovede::LargeBlocks
