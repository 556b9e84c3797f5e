/*
 * Resolves mentions into the tasks and agents they point at. The list form passes each mention
 * through target(), then drops the source, its agent and repeats.
 */
#include "core/models/agents/reports/AgentMention.hpp"

#include <algorithm>

#include "core/support/text/Text.hpp"

namespace dovede {

std::optional<AgentMention::Target> AgentMention::target() const {
    // Presence is tested before blankness, so a mention with a blank taskID and a good agentID has
    // both fields and points at nothing.
    if (taskID && !agentID) {
        if (text::isBlank(*taskID)) return std::nullopt;
        return Target{TaskTarget{WorkItemID(*taskID)}};
    }
    if (agentID && !taskID) {
        if (text::isBlank(*agentID)) return std::nullopt;
        return Target{AgentTarget{*agentID}};
    }
    return std::nullopt;
}

std::vector<AgentMention::Target> AgentMention::targets(const std::optional<std::vector<AgentMention>>& mentions,
                                                        const WorkItemID& from,
                                                        const std::optional<std::string>& by) {
    std::vector<Target> result;
    if (!mentions) return result;
    result.reserve(mentions->size());
    // The source and its agent are compared in place rather than copied into the list
    // of targets already met.
    const auto isSource = [&](const Target& target) {
        // A task target is compared only with `from`. Without `by`, no agent counts as the source.
        if (const auto* task = std::get_if<TaskTarget>(&target)) return task->id == from;
        return by && std::get<AgentTarget>(target).id == *by;
    };
    for (const auto& mention : *mentions) {
        auto target = mention.target();
        if (!target || isSource(*target)) continue;
        // The search runs over the results so far, which keeps first appearance order without a
        // second container. From task T1 by agent A, the mentions T2, T1, A, T2, B give T2, B.
        if (std::find(result.begin(), result.end(), *target) != result.end()) continue;
        result.push_back(std::move(*target));
    }
    return result;
}

}  // namespace dovede
