#pragma once

#include <cstddef>

// Asks the system to back a large block that is about to be filled in order with large
// pages, where it can: a history of many events is written once, front to back, and at
// the ordinary page size each of its pages costs one fault on first touch. Only what is
// touched is ever backed, so room reserved and never used still costs no memory. A mere
// wish: without support for it nothing happens.
namespace dovede::LargePages {

void prefer(const void* begin, std::size_t bytes);

}  // namespace dovede::LargePages
