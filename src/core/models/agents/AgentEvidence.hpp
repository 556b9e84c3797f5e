#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/models/agents/reports/AgentOutput.hpp"

namespace dovede {

// The distinct kinds of output a done task reported, each as a capitalised phrase.
struct AgentEvidence {
    std::vector<std::string> kinds;

    // Kinds read as titles ("pull_request" reads "Pull request"); blank ones dropped,
    // repeats kept once at their first place.
    static AgentEvidence of(const std::vector<AgentOutput>& outputs);

    bool isReported() const { return !kinds.empty(); }
    // The first two kinds joined with " · ", or "No outputs reported".
    std::string shown() const;
    // How many kinds `shown` leaves out.
    std::int64_t more() const { return kinds.size() > 2 ? static_cast<std::int64_t>(kinds.size()) - 2 : 0; }
    // Every kind joined with ", ", or "No outputs reported".
    std::string spoken() const;

    friend bool operator==(const AgentEvidence&, const AgentEvidence&) = default;
};

}  // namespace dovede
