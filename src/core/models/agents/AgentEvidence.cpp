/*
 * Collects the distinct kinds among a task's outputs and words them for the card and for reading
 * aloud.
 */
#include "core/models/agents/AgentEvidence.hpp"

#include <algorithm>

namespace dovede {

namespace {
constexpr const char* noOutputs = "No outputs reported";
}

AgentEvidence AgentEvidence::of(const std::vector<AgentOutput>& outputs) {
    AgentEvidence evidence;
    for (const auto& output : outputs) {
        std::string kind = output.kindTitle();
        if (kind.empty()) continue;
        // Titles are compared, not raw kinds, so outputs that read alike count once. Titles
        // "Commit", "Commit", "Report", "Log" leave three kinds: `shown` names Commit and Report,
        // and `more` is 1.
        if (std::find(evidence.kinds.begin(), evidence.kinds.end(), kind) != evidence.kinds.end()) continue;
        evidence.kinds.push_back(std::move(kind));
    }
    return evidence;
}

std::string AgentEvidence::shown() const {
    if (kinds.empty()) return noOutputs;
    if (kinds.size() == 1) return kinds[0];
    return kinds[0] + " \u00b7 " + kinds[1];
}

std::string AgentEvidence::spoken() const {
    if (kinds.empty()) return noOutputs;
    std::string text;
    for (const auto& kind : kinds) {
        if (!text.empty()) text += ", ";
        text += kind;
    }
    return text;
}

}  // namespace dovede
