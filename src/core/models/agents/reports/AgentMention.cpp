#include "core/models/agents/reports/AgentMention.hpp"

#include <algorithm>

#include "core/support/text/Text.hpp"

namespace dovede {

std::optional<AgentMention::Target> AgentMention::target() const {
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
    std::vector<Target> seen{Target{TaskTarget{from}}};
    if (by) seen.push_back(Target{AgentTarget{*by}});
    std::vector<Target> result;
    if (!mentions) return result;
    for (const auto& mention : *mentions) {
        auto target = mention.target();
        if (!target) continue;
        if (std::find(seen.begin(), seen.end(), *target) != seen.end()) continue;
        seen.push_back(*target);
        result.push_back(*target);
    }
    return result;
}

}  // namespace dovede
