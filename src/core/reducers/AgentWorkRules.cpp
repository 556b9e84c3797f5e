/*
 * Checks single reported values against length, count and presence limits, returning at the first
 * limit broken, so the order of the tests decides which label the caller gets. The string limits
 * go through text; the composite checks hand its failure on unchanged and add their own tests for
 * list sizes, unique ids and fields that depend on each other. No state is kept between calls.
 */
#include "core/reducers/AgentWorkRules.hpp"

#include <algorithm>
#include <vector>

#include "core/models/agents/reports/AgentTextMeasure.hpp"
#include "core/models/agents/tasks/AgentWorkState.hpp"

namespace dovede::agentWorkRules {

AgentTaskValidation text(std::string_view value, const char* name, std::size_t limit, bool allowEmpty) {
    const bool passes = allowEmpty ? agentTextMeasure::fits(value, limit) : agentTextMeasure::fitsNonBlank(value, limit);
    if (!passes) return fail(name);
    return {};
}

AgentTaskValidation executor(const AgentExecutor& value) {
    if (auto r = text(value.id, "executorID", 255); !r) return r;
    if (auto r = text(value.label, "executorLabel", 255); !r) return r;
    if (value.provider) return text(*value.provider, "executorProvider", 64);
    return {};
}

AgentTaskValidation plan(const AgentPlan& value) {
    if (auto r = text(value.summary, "plan", 2000, true); !r) return r;
    if (value.checkpoints.size() > 50) return fail("checkpoints");
    // Runs after the size test, so at most 50 ids are compared; 17 or more take the sorting path.
    // The lambda must take its item by reference, because the view it returns points into that
    // item.
    if (!agentWorkRules::uniqueIDs(value.checkpoints, [](const AgentCheckpoint& item) -> std::string_view { return item.id; })) {
        return fail("checkpoints");
    }
    for (const auto& item : value.checkpoints) {
        if (auto r = checkpoint(item); !r) return r;
    }
    return {};
}

AgentTaskValidation checkpoint(const AgentCheckpoint& value) {
    if (auto r = text(value.id, "checkpointID", 255); !r) return r;
    return text(value.title, "checkpointTitle", 255);
}

AgentTaskValidation output(const AgentOutput& value) {
    if (auto r = text(value.id, "outputID", 255); !r) return r;
    if (auto r = text(value.title, "outputTitle", 255); !r) return r;
    if (auto r = text(value.kind, "outputKind", 100); !r) return r;
    if (const auto* attachment = std::get_if<AgentOutputLocator::Attachment>(&value.locator.value)) {
        return text(attachment->id, "attachmentID", 255);
    }
    // std::get throws if the locator holds something else, so a further kind of locator needs its
    // own branch before this line.
    const auto& web = std::get<AgentOutputLocator::Web>(value.locator.value);
    if (auto r = text(web.url, "outputURL", 4096); !r) return r;
    if (!value.hasExternalURL()) return fail("outputURL");
    return {};
}

AgentTaskValidation handoffReport(const AgentHandoffReport& value) {
    // An absent field is skipped and a present but blank one passes, since each call allows empty
    // text. Whether the report as a whole says anything is left to the caller.
    if (value.branch) {
        if (auto r = text(*value.branch, "handoffBranch", 255, true); !r) return r;
    }
    if (value.headSHA) {
        if (auto r = text(*value.headSHA, "handoffHeadSHA", 64, true); !r) return r;
    }
    if (value.worktree) {
        if (auto r = text(*value.worktree, "handoffWorktree", 1024, true); !r) return r;
    }
    if (value.prURL) {
        if (auto r = text(*value.prURL, "handoffPRURL", 2000, true); !r) return r;
    }
    if (value.notes) {
        if (auto r = text(*value.notes, "handoffNotes", 2000, true); !r) return r;
    }
    if (value.nextSteps) {
        if (value.nextSteps->size() > 10) return fail("handoffNextSteps");
        for (const auto& step : *value.nextSteps) {
            if (auto r = text(step, "handoffNextStep", 300, true); !r) return r;
        }
    }
    return {};
}

AgentTaskValidation waitingOn(const AgentWaitingOn& value, const std::optional<std::string>& activity) {
    // An absent activity compares unequal too, so it fails here.
    if (activity != AgentWorkState::waitingActivity) return fail("waitingOnActivity");
    if (value.taskID) {
        // Both fields given, or neither, answer "waitingOn"; only then is the text of the single
        // one measured.
        if (value.note) return fail("waitingOn");
        return text(*value.taskID, "waitingOnTaskID", 255);
    }
    if (!value.note) return fail("waitingOn");
    return text(*value.note, "waitingOnNote", 200);
}

}  // namespace dovede::agentWorkRules
