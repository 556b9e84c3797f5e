#pragma once

#include <string>
#include <vector>

#include "core/models/connections/AgentConnectionClientKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The user's answer to a consent request, sent whole as the decision's body. A decline
// carries only "decision": the kind, permissions and name are the approval's.
struct AgentConsentDecision {
    // "approve" or "deny".
    std::string decision = "deny";
    AgentConnectionClientKind clientKind = AgentConnectionClientKind::other;
    // The permissions left on; the review sends them sorted.
    std::vector<std::string> scopes;
    std::string newAgentLabel;

    static AgentConsentDecision make(bool approve, AgentConnectionClientKind clientKind,
                                     std::vector<std::string> scopes, std::string newAgentLabel) {
        return {approve ? "approve" : "deny", clientKind, std::move(scopes), std::move(newAgentLabel)};
    }

    bool approves() const { return decision == "approve"; }

    friend bool operator==(const AgentConsentDecision&, const AgentConsentDecision&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(decision, clientKind, scopes, newAgentLabel).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentConsentDecision);
