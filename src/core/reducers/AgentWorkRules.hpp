#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/agents/reports/AgentCheckpoint.hpp"
#include "core/models/agents/reports/AgentExecutor.hpp"
#include "core/models/agents/reports/AgentHandoffReport.hpp"
#include "core/models/agents/reports/AgentOutput.hpp"
#include "core/models/agents/reports/AgentPlan.hpp"
#include "core/models/agents/reports/AgentTaskValidationError.hpp"
#include "core/models/agents/reports/AgentWaitingOn.hpp"

// The per-value rules shared by the agent work fold and the work-state validation. Each
// answers nothing when the value passes, or `invalidValue` with the label of its first
// broken limit.
namespace dovede::agentWorkRules {

using agentTaskValidation::fail;

// Whether no two values share the identifier `key` gives. Short lists, nearly all of
// them, are compared pair by pair without a buffer; longer ones sorted.
template <typename T, typename Key>
bool uniqueIDs(const std::vector<T>& values, Key key) {
    constexpr std::size_t comparedUpTo = 16;
    if (values.size() <= comparedUpTo) {
        for (std::size_t later = 1; later < values.size(); ++later) {
            const std::string_view id = key(values[later]);
            for (std::size_t earlier = 0; earlier < later; ++earlier) {
                if (key(values[earlier]) == id) return false;
            }
        }
        return true;
    }
    std::vector<std::string_view> ids;
    ids.reserve(values.size());
    for (const auto& value : values) ids.push_back(key(value));
    if (!std::is_sorted(ids.begin(), ids.end())) std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// At most `limit` characters and, unless `allowEmpty`, not blank; else `name`.
AgentTaskValidation text(std::string_view value, const char* name, std::size_t limit, bool allowEmpty = false);

// "executorID", "executorLabel", then a present provider "executorProvider".
AgentTaskValidation executor(const AgentExecutor& value);

// Summary at most 2000 (blank allowed) "plan"; at most 50 checkpoints with unique ids
// "checkpoints"; then each checkpoint.
AgentTaskValidation plan(const AgentPlan& value);

// "checkpointID", then "checkpointTitle".
AgentTaskValidation checkpoint(const AgentCheckpoint& value);

// "outputID", "outputTitle", "outputKind", then the locator: "attachmentID", or
// "outputURL" for a web address that is too long, blank or not a safe external address.
AgentTaskValidation output(const AgentOutput& value);

// Lengths only, in field order; then at most 10 next steps of at most 300 each.
AgentTaskValidation handoffReport(const AgentHandoffReport& value);

// The activity must be exactly "waiting"; exactly one of task id and note; the task id at
// most 255 and non-blank, the note at most 200 and non-blank.
AgentTaskValidation waitingOn(const AgentWaitingOn& value, const std::optional<std::string>& activity);

}  // namespace dovede::agentWorkRules
