/*
 * Builds the identifier and sentence of one tag, and a caption for a list of them. The first two
 * branch on the kind the tag holds. The caption keeps one tag per agent, sorts those by label, and
 * names up to two agents before falling back to a count.
 */
#include "core/models/agents/AgentTagProjection.hpp"

#include <algorithm>

#include "core/models/workspace/IdentifierTextOrder.hpp"
#include "core/support/text/ShownText.hpp"

namespace dovede {

std::string AgentTagProjection::id() const {
    if (const auto* assumption = std::get_if<Assumption>(&kind)) {
        return sourceTaskID.rawValue + "/assumption/" + assumption->id.rawValue;
    }
    // Carries no part of its own, so two blocker tags from one source share an identifier.
    return sourceTaskID.rawValue + "/blocker";
}

std::string AgentTagProjection::sentence() const {
    if (const auto* assumption = std::get_if<Assumption>(&kind)) {
        return agentLabel + " is assuming: " + ShownText::elided(assumption->title.view());
    }
    const auto& blocker = std::get<Blocker>(kind);
    if (blocker.reason) return agentLabel + " is blocked on this: " + ShownText::elided(blocker.reason->view());
    return agentLabel + " is blocked on this.";
}

std::optional<std::string> AgentTagProjection::caption(const std::vector<AgentTagProjection>& tags) {
    if (tags.empty()) return std::nullopt;
    // The first tag of each agent. A task carries few tags, so the kept ones are searched.
    std::vector<const AgentTagProjection*> kept;
    kept.reserve(tags.size());
    for (const auto& tag : tags) {
        const auto sameAgent = [&](const AgentTagProjection* other) { return other->agentID == tag.agentID; };
        // Compares IDs, not labels, so two agents with the same label both count.
        if (std::none_of(kept.begin(), kept.end(), sameAgent)) kept.push_back(&tag);
    }
    // Kept IDs are distinct, so the ID settles equal labels.
    std::sort(kept.begin(), kept.end(), [](const AgentTagProjection* lhs, const AgentTagProjection* rhs) {
        const int byLabel = identifier_text_order::compare(lhs->agentLabel, rhs->agentLabel);
        if (byLabel != 0) return byLabel < 0;
        return lhs->agentID < rhs->agentID;
    });
    // Tags from agents A, B and A leave two entries and name both; a third agent gives "Tagged by
    // 3 agents".
    switch (kept.size()) {
        case 0: return std::nullopt;
        case 1: return "Tagged by " + kept[0]->agentLabel;
        case 2: return "Tagged by " + kept[0]->agentLabel + " and " + kept[1]->agentLabel;
        default: return "Tagged by " + std::to_string(kept.size()) + " agents";
    }
}

}  // namespace dovede
