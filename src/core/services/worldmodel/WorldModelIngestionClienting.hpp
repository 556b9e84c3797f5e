#pragma once

#include <expected>
#include <span>
#include <string>

#include "core/models/worldmodel/WorldModelEnvelope.hpp"
#include "core/models/worldmodel/WorldModelExportError.hpp"
#include "core/models/worldmodel/WorldModelIngestionResponse.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

// Posts one batch of envelopes to the world-model ingest and answers its per-event
// verdicts. Main thread only; the envelopes are read before the first suspension.
class WorldModelIngestionClienting {
public:
    using PushResult = Task<std::expected<WorldModelIngestionResponse, WorldModelExportError>>;

    virtual ~WorldModelIngestionClienting() = default;

    virtual PushResult push(std::span<const WorldModelEnvelope> envelopes, std::string accessToken) = 0;
};

}  // namespace dovede
