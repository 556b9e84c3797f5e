#pragma once

#include <cstdint>
#include <filesystem>

namespace dovede {

// A request body sent from a file in pieces as the transfer goes, so that a large upload
// never lies in memory. Exactly `byteCount` bytes are sent: a file of another size when
// the transfer starts, or one that ends early while it runs, fails the transfer.
struct HTTPFileBody {
    std::filesystem::path path;
    std::int64_t byteCount = 0;

    friend bool operator==(const HTTPFileBody&, const HTTPFileBody&) = default;
};

}  // namespace dovede
