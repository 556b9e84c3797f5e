#pragma once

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

    std::filesystem::path url;

    // A missing file is the default state; a damaged one is the default state (export off)
    // with the reason as its error. Never fails.
    WorldModelExportState load() const;
    // Pretty-printed with sorted keys; the failure's sentence when it could not be written.
    std::expected<void, std::string> save(const WorldModelExportState& state) const;
};

}  // namespace dovede
