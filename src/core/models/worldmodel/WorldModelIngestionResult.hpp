#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The ingest's verdict on one envelope. "accepted" and "duplicate" count as delivered.
struct WorldModelIngestionResult {
    std::optional<std::string> sourceEventID;
    std::string status;
    // The server's own id for the event, and its reason; read, not used.
    std::optional<std::string> eventID;
    std::optional<std::string> reason;
    static constexpr auto members = std::tuple{&WorldModelIngestionResult::sourceEventID,
                                               &WorldModelIngestionResult::status, &WorldModelIngestionResult::eventID,
                                               &WorldModelIngestionResult::reason};

    bool isDelivered() const { return status == "accepted" || status == "duplicate"; }

    friend bool operator==(const WorldModelIngestionResult&, const WorldModelIngestionResult&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorldModelIngestionResult);
