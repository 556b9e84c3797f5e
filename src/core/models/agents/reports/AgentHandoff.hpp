#pragma once

#include <cstdint>
#include <tuple>

#include "core/models/agents/reports/AgentHandoffReport.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The hand-off a task holds: the reported fields (an empty list of next steps held as
// absent), stamped with the time of the report and the number of the attempt it
// belongs to (0 before the first attempt).
struct AgentHandoff : AgentHandoffReport {
    Instant reportedAt;
    std::int64_t attemptNumber = 0;
    static constexpr auto members = std::tuple_cat(
        AgentHandoffReport::members, std::tuple{&AgentHandoff::reportedAt, &AgentHandoff::attemptNumber});

    // The six reported fields, unchanged.
    const AgentHandoffReport& report() const { return *this; }

    friend bool operator==(const AgentHandoff&, const AgentHandoff&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentHandoff);
