#pragma once

namespace dovede {

// The fixed timing of shared sync, in seconds: the delta poll, the tick, and the shared
// edit window.
struct SyncCadenceProjection {
    double deltaPollIntervalSeconds = 90;
    double tickIntervalSeconds = 30;
    double sharedEditCommitSeconds = 5;

    friend bool operator==(const SyncCadenceProjection&, const SyncCadenceProjection&) = default;
};

}  // namespace dovede
