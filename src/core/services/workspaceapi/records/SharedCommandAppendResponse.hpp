#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"

namespace dovede {

// The reply of an append: the envelopes it produced and the project's latest sequence.
// Compared, not hashed: envelopes carry whole events.
struct SharedCommandAppendResponse {
    std::vector<SharedWorkspaceEventEnvelope> events;
    std::int64_t latestSequence = 0;

    static constexpr auto members = std::tuple{
        &SharedCommandAppendResponse::events, &SharedCommandAppendResponse::latestSequence
    };

    friend bool operator==(const SharedCommandAppendResponse&, const SharedCommandAppendResponse&) = default;
};

}  // namespace dovede

