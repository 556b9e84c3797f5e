#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// What the export remembers for one account, in "world-model-export-state.json".
struct WorldModelExportState {
    bool isEnabled = false;
    // The cursor after the last run in which every sent envelope was delivered.
    std::optional<std::string> lastSuccessfullyExportedSourceEventID;
    // The cursor after the last answered push. It never passes an id waiting for a retry.
    std::optional<std::string> lastAttemptedSourceEventID;
    // Events to send again, in history order.
    std::vector<std::string> pendingRetrySourceEventIDs;
    std::optional<Instant> lastAttemptedAt;
    std::optional<Instant> lastSucceededAt;
    // The last failure shown to the user; absent after a clean run.
    std::optional<std::string> lastError;
    static constexpr auto members =
        std::tuple{&WorldModelExportState::isEnabled, &WorldModelExportState::lastSuccessfullyExportedSourceEventID,
                   &WorldModelExportState::lastAttemptedSourceEventID, &WorldModelExportState::pendingRetrySourceEventIDs,
                   &WorldModelExportState::lastAttemptedAt, &WorldModelExportState::lastSucceededAt,
                   &WorldModelExportState::lastError};

    friend bool operator==(const WorldModelExportState&, const WorldModelExportState&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorldModelExportState);
