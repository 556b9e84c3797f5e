#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/models/agents/tasks/AgentProvider.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/agents/AgentOwnerState.hpp"
#include "core/models/agents/AgentOwnerTone.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/support/time/Instant.hpp"

// A task's card on the agents board, as the screen shows it and reads it aloud. Every
// text is ready to show; texts that agents reported are carried as plain data.
namespace dovede {

// The owner state as a card shows it.
struct AgentStateDisplay {
    AgentOwnerState state;
    std::string word;
    // Absent for done and queued: the card then shows no state line.
    std::optional<std::string> heading;
    std::optional<std::string> referent;
    AgentOwnerTone tone = AgentOwnerTone::neutral;

    static AgentStateDisplay of(const AgentOwnerState& state) {
        return AgentStateDisplay{state, state.word(), state.headingWord(), state.referent(), state.tone()};
    }

    friend bool operator==(const AgentStateDisplay&, const AgentStateDisplay&) = default;
};

// The line naming the agent that holds the task: short on the card, full in the detail.
struct AgentChatLineDisplay {
    struct Reported {
        std::string text;
        friend bool operator==(const Reported&, const Reported&) = default;
    };
    struct Unreported {
        std::string detailText;
        friend bool operator==(const Unreported&, const Unreported&) = default;
    };
    using Name = std::variant<Reported, Unreported>;

    struct DetailOnly {
        std::string text;
        friend bool operator==(const DetailOnly&, const DetailOnly&) = default;
    };
    struct Both {
        std::string text;
        friend bool operator==(const Both&, const Both&) = default;
    };
    struct NoApp {
        friend bool operator==(const NoApp&, const NoApp&) = default;
    };
    using App = std::variant<DetailOnly, Both, NoApp>;

    static constexpr std::string_view unreportedName = "This chat hasn\u2019t reported a name";
    static constexpr std::string_view unknownProviderTooltip = "Provider not specified in this report";
    static constexpr std::string_view reportedTooltip = "Reported agent provider and chat";

    AgentProvider provider = AgentProvider::unknown;
    std::string providerTitle;
    Name name;
    App app;
    std::string spoken;
    std::string tooltip;

    friend bool operator==(const AgentChatLineDisplay&, const AgentChatLineDisplay&) = default;
};

struct AgentAfterLineDisplay {
    // "After: " and the first open task this one comes after.
    std::string title;
    // Further such tasks the line does not name.
    std::int64_t more = 0;
    friend bool operator==(const AgentAfterLineDisplay&, const AgentAfterLineDisplay&) = default;
};

struct AgentCardDisplay {
    WorkItemID id;
    // Shared with the task: the card shows its start, the detail the whole when asked.
    SharedText title;
    Instant lastReportAt;
    std::string lastReportText;
    AgentChatLineDisplay chatLine;
    AgentStateDisplay state;
    std::optional<std::string> taggedCaption;
    std::optional<AgentAfterLineDisplay> after;
    std::optional<std::string> phaseCount;
    std::string spoken;

    friend bool operator==(const AgentCardDisplay&, const AgentCardDisplay&) = default;
};

// The kinds of output a done task reported.
struct AgentEvidenceDisplay {
    struct Reported {
        std::string shown;
        std::int64_t more = 0;
        std::string spoken;
        friend bool operator==(const Reported&, const Reported&) = default;
    };
    struct None {
        std::string text;
        friend bool operator==(const None&, const None&) = default;
    };
    std::variant<Reported, None> value;
    friend bool operator==(const AgentEvidenceDisplay&, const AgentEvidenceDisplay&) = default;
};

struct AgentDoneCardDisplay {
    AgentCardDisplay card;
    AgentEvidenceDisplay evidence;

    const WorkItemID& id() const { return card.id; }

    friend bool operator==(const AgentDoneCardDisplay&, const AgentDoneCardDisplay&) = default;
};

}  // namespace dovede
