#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/agents/AgentMentionTarget.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// The blocker of an agent task as the board shows it.
struct AgentBlockerProjection {
    BlockerKind kind = BlockerKind::dependency;
    // Whom the blocker waits on, as a name.
    std::optional<std::string> waitingOn;
    // Never the empty string. Shared with the blocker, never copied whole.
    std::optional<SharedText> reason;
    std::optional<Instant> since;
    std::vector<AgentMentionTarget> mentions;

    // An empty reason is kept as none; `waitingOn` is kept as given.
    static AgentBlockerProjection make(BlockerKind kind, std::optional<std::string> waitingOn,
                                       std::optional<SharedText> reason, std::optional<Instant> since,
                                       std::vector<AgentMentionTarget> mentions) {
        if (reason && reason->empty()) reason.reset();
        return AgentBlockerProjection{kind, std::move(waitingOn), std::move(reason), since, std::move(mentions)};
    }

    std::string kindTitle() const {
        switch (kind) {
            case BlockerKind::dependency: return "Dependency";
            case BlockerKind::decision: return "Decision needed";
            case BlockerKind::meeting: return "Meeting required";
            case BlockerKind::review: return "Review";
        }
        return "Dependency";
    }

    // The first mention's referent, with " +N" for N further mentions; without mentions
    // the reason. Whom it waits on never enters it.
    std::optional<SharedText> referent() const {
        if (mentions.empty()) return reason;
        std::string text = mentions.front().referent();
        if (mentions.size() > 1) text += " +" + std::to_string(mentions.size() - 1);
        return SharedText(std::string_view(text));
    }

    friend bool operator==(const AgentBlockerProjection&, const AgentBlockerProjection&) = default;
};

}  // namespace dovede
