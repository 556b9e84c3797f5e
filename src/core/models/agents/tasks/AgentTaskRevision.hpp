#pragma once

#include <optional>
#include <string>

#include "core/models/agents/AgentTaskStatusWord.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// An agent task as the workspace server holds it now: the revision an operation must name,
// the task's status word and the attempt that is running, if any.
struct AgentTaskRevision {
    std::string revision;
    // None when the server sent no status or a word outside the vocabulary.
    std::optional<AgentTaskStatusWord> status;
    std::optional<std::string> runningAttemptID;

    friend bool operator==(const AgentTaskRevision&, const AgentTaskRevision&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(revision, status, runningAttemptID).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentTaskRevision);
