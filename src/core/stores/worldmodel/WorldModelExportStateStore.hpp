#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/models/worldmodel/WorldModelExportState.hpp"

namespace dovede {

// The account's export state in "world-model-export-state.json", written whole through an
// auxiliary file renamed into place, so a crash leaves the old state or the new one.
struct WorldModelExportStateStore {
    static constexpr std::string_view fileName = "world-model-export-state.json";
    // The largest state read and the longest retry list kept. A state past either is not
    // one this application wrote in any usable shape, and reading it whole would only cost
    // memory: it is treated as damaged. Each retried id is a UUID, so the list's bound is
    // about 5 MB of file, within the file's bound.
    static constexpr std::uint64_t maximumFileBytes = 8 * 1024 * 1024;
    static constexpr std::size_t maximumPendingRetries = 100'000;
    // The most JSON elements read: the retry list's and the handful of other fields'. A
    // state with more cannot be one with a usable retry list, and is refused before it is
    // parsed, so the parse never builds more than that list and those fields take.
    static constexpr std::size_t maximumElements = maximumPendingRetries + 64;

    std::filesystem::path url;

    // A missing file is the default state; a damaged one, or one past either bound, is the
    // default state (export off) with the reason as its error. Never fails.
    WorldModelExportState load() const;
    // Pretty-printed with sorted keys; the failure's sentence when it could not be written.
    std::expected<void, std::string> save(const WorldModelExportState& state) const;
};

}  // namespace dovede
