#include "core/models/agents/AgentTagProjection.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/models/workspace/IdentifierTextOrder.hpp"

namespace dovede {

std::string AgentTagProjection::id() const {
    if (const auto* assumption = std::get_if<Assumption>(&kind)) {
        return sourceTaskID.rawValue + "/assumption/" + assumption->id.rawValue;
    }
    return sourceTaskID.rawValue + "/blocker";
}

std::string AgentTagProjection::sentence() const {
    if (const auto* assumption = std::get_if<Assumption>(&kind)) return agentLabel + " is assuming: " + assumption->title;
    const auto& blocker = std::get<Blocker>(kind);
    if (blocker.reason) return agentLabel + " is blocked on this: " + *blocker.reason;
    return agentLabel + " is blocked on this.";
}

std::optional<std::string> AgentTagProjection::caption(const std::vector<AgentTagProjection>& tags) {
    std::vector<const AgentTagProjection*> kept;
    std::unordered_set<std::string> agents;
    for (const auto& tag : tags) {
        if (agents.insert(tag.agentID).second) kept.push_back(&tag);
    }
    std::sort(kept.begin(), kept.end(), [](const AgentTagProjection* lhs, const AgentTagProjection* rhs) {
        const int byLabel = identifier_text_order::compare(lhs->agentLabel, rhs->agentLabel);
        if (byLabel != 0) return byLabel < 0;
        return lhs->agentID < rhs->agentID;
    });
    switch (kept.size()) {
        case 0: return std::nullopt;
        case 1: return "Tagged by " + kept[0]->agentLabel;
        case 2: return "Tagged by " + kept[0]->agentLabel + " and " + kept[1]->agentLabel;
        default: return "Tagged by " + std::to_string(kept.size()) + " agents";
    }
}

}  // namespace dovede
