#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// Another agent task (the source) whose blocker or open assumption names this task.
struct AgentTagProjection {
    struct Blocker {
        // The source's blocker reason, as written, shared with the blocker.
        std::optional<SharedText> reason;
        friend bool operator==(const Blocker&, const Blocker&) = default;
    };
    struct Assumption {
        AssumptionID id;
        SharedText title;
        friend bool operator==(const Assumption&, const Assumption&) = default;
    };
    using Kind = std::variant<Blocker, Assumption>;

    WorkItemID sourceTaskID;
    SharedText sourceTitle;
    std::string agentID;
    std::string agentLabel;
    Kind kind;

    // The source's identifier and "/blocker", or "/assumption/" and the assumption's.
    std::string id() const;
    // "<label> is assuming: <title>", "<label> is blocked on this: <reason>" or
    // "<label> is blocked on this.", read in a row: a long title or reason by its start
    // (`ShownText::elided`).
    std::string sentence() const;
    // The one line that sums up a task's tags: its distinct agents, by label.
    static std::optional<std::string> caption(const std::vector<AgentTagProjection>& tags);

    friend bool operator==(const AgentTagProjection&, const AgentTagProjection&) = default;
};

}  // namespace dovede
