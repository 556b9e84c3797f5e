/*
 * Holds the ingest's answer to a batch as plain data. The counts and the verdicts are stored side
 * by side, and nothing here checks that they agree.
 */
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "core/models/worldmodel/WorldModelIngestionResult.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The ingest's answer to one batch: its counts and one verdict per envelope.
struct WorldModelIngestionResponse {
    std::int64_t accepted = 0;
    std::int64_t duplicates = 0;
    std::int64_t rejected = 0;
    std::vector<WorldModelIngestionResult> results;
    // `hashValue` works from this list, and the JSON names in `responseFields` follow its order,
    // so a new field belongs in both.
    static constexpr auto members =
        std::tuple{&WorldModelIngestionResponse::accepted, &WorldModelIngestionResponse::duplicates,
                   &WorldModelIngestionResponse::rejected, &WorldModelIngestionResponse::results};

    friend bool operator==(const WorldModelIngestionResponse&, const WorldModelIngestionResponse&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorldModelIngestionResponse);
