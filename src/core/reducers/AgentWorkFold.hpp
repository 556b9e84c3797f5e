#pragma once

#include <optional>
#include <string_view>

#include "core/models/agents/tasks/AgentTaskChange.hpp"
#include "core/models/agents/reports/AgentTaskValidationError.hpp"
#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/support/time/Instant.hpp"

// The agent work fold applied where the record lies, for callers that keep a task's record
// and fold its changes one after another (replay, the reducer).
namespace dovede::agentWorkFold {

// Applies `change`, reported at `at`, to `record` (none before enrolment) and stamps it
// with `revision`; or answers the first rule the change breaks and leaves `record` as it
// was. Gives exactly the record and the refusal `AgentWorkState::applying` gives, but
// checks only what the change brings and touches, never the rest of the record: `record`
// must be none, or satisfy `validated()` (every record this fold or `applying` made does,
// unless a reopen note without meaningful text came in, which is caught as `applying`
// catches it). A record read from elsewhere is checked once with `validated()` first.
AgentTaskValidation apply(const AgentTaskChange& change, std::optional<AgentWorkState>& record, Instant at,
                          std::string_view revision);

}  // namespace dovede::agentWorkFold
