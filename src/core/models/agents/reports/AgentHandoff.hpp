#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/agents/reports/AgentHandoffReport.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The hand-off a task holds: the reported fields (an empty list of next steps held as
// absent), stamped with the time of the report and the number of the attempt it
// belongs to (0 before the first attempt).
struct AgentHandoff {
    std::optional<std::string> branch;
    std::optional<std::string> headSHA;
    std::optional<std::string> worktree;
    std::optional<std::string> prURL;
    std::optional<std::vector<std::string>> nextSteps;
    std::optional<std::string> notes;
    Instant reportedAt;
    std::int64_t attemptNumber = 0;
    static constexpr auto members = std::tuple{
        &AgentHandoff::branch, &AgentHandoff::headSHA, &AgentHandoff::worktree, &AgentHandoff::prURL,
        &AgentHandoff::nextSteps, &AgentHandoff::notes, &AgentHandoff::reportedAt, &AgentHandoff::attemptNumber};

    // The six reported fields, unchanged.
    AgentHandoffReport report() const { return AgentHandoffReport{branch, headSHA, worktree, prURL, nextSteps, notes}; }

    friend bool operator==(const AgentHandoff&, const AgentHandoff&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentHandoff);
