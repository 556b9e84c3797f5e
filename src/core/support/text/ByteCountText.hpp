#pragma once

#include <cstdint>
#include <string>

// File sizes as the user reads them in sentences and rows.
namespace dovede::ByteCountText {

// A size in the file style: decimal units (1 KB = 1,000 bytes); "Zero KB", "1 byte",
// "N bytes" below one kilobyte, whole kilobytes, megabytes with one fraction digit and
// larger units with two, trailing zeros dropped ("1 MB", "52.4 MB", "1.25 GB").
std::string fileStyle(std::int64_t byteCount);

}  // namespace dovede::ByteCountText
