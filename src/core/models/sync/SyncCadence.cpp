#include "core/models/sync/SyncCadence.hpp"

namespace dovede::SyncCadence {

bool shouldDeltaPoll(bool isForegroundActive, bool hasActiveSharedProject, const std::optional<Instant>& lastDeltaPollAt,
                     Instant now) {
    if (!isForegroundActive || !hasActiveSharedProject) return false;
    if (!lastDeltaPollAt) return true;
    return now.secondsSince(*lastDeltaPollAt) >= foregroundDeltaPollInterval;
}

}  // namespace dovede::SyncCadence
