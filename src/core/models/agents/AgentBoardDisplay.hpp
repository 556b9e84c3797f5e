#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/models/agents/tasks/AgentDoneWindow.hpp"
#include "core/models/agents/tasks/AgentProvider.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/agents/AgentBoardAvailability.hpp"
#include "core/models/agents/AgentCardDisplay.hpp"
#include "core/models/agents/AgentTaskDetailDisplay.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/time/TimeZone.hpp"
#include "core/support/types/SharedValue.hpp"

// The agents board as handed to its screen: the state shown instead of the board, or
// the ready board with its banner, filter, lanes and selected task.
namespace dovede {

struct AgentProviderFilterDisplay {
    struct Option {
        AgentProvider provider = AgentProvider::unknown;
        std::string title;
        friend bool operator==(const Option&, const Option&) = default;
    };
    // Absent: all agents.
    std::optional<AgentProvider> selected;
    std::vector<Option> options;
    friend bool operator==(const AgentProviderFilterDisplay&, const AgentProviderFilterDisplay&) = default;
};

template <typename Card>
struct AgentLaneContent {
    struct Cards {
        // Shared with the board kept for the next make, which makes again only the cards
        // whose tasks changed: a board made again hands on the others without copying them.
        std::vector<SharedValue<Card>> cards;
        friend bool operator==(const Cards&, const Cards&) = default;
    };
    struct Empty {
        std::string note;
        friend bool operator==(const Empty&, const Empty&) = default;
    };
    std::variant<Cards, Empty> value;

    // The cards; none for an empty lane.
    std::vector<Card> cards() const {
        std::vector<Card> copies;
        if (const auto* cards = std::get_if<Cards>(&value)) {
            copies.reserve(cards->cards.size());
            for (const auto& card : cards->cards) copies.push_back(*card);
        }
        return copies;
    }
    std::int64_t count() const {
        const auto* cards = std::get_if<Cards>(&value);
        return cards ? static_cast<std::int64_t>(cards->cards.size()) : 0;
    }
    friend bool operator==(const AgentLaneContent&, const AgentLaneContent&) = default;
};

struct AgentLaneDisplay {
    std::string title;
    AgentLaneContent<AgentCardDisplay> content;
    std::int64_t count() const { return content.count(); }
    friend bool operator==(const AgentLaneDisplay&, const AgentLaneDisplay&) = default;
};

struct AgentDoneLaneDisplay {
    struct WindowChoice {
        struct Option {
            AgentDoneWindow value = AgentDoneWindow::day;
            std::string title;
            friend bool operator==(const Option&, const Option&) = default;
        };
        AgentDoneWindow selected = AgentDoneWindow::day;
        std::vector<Option> options;
        friend bool operator==(const WindowChoice&, const WindowChoice&) = default;
    };

    std::string title;
    WindowChoice doneWindow;
    AgentLaneContent<AgentDoneCardDisplay> content;

    // Absent when the lane shows no card.
    std::optional<std::int64_t> count() const {
        const std::int64_t n = content.count();
        return n == 0 ? std::nullopt : std::optional(n);
    }
    friend bool operator==(const AgentDoneLaneDisplay&, const AgentDoneLaneDisplay&) = default;
};

struct AgentLanesDisplay {
    static constexpr std::string_view emptyLaneNote = "No tasks";

    AgentLaneDisplay backlog;
    AgentLaneDisplay inProgress;
    AgentDoneLaneDisplay done;
    friend bool operator==(const AgentLanesDisplay&, const AgentLanesDisplay&) = default;
};

struct AgentSelectionDisplay {
    WorkItemID taskID;
    AgentTaskDetailDisplay detail;
    friend bool operator==(const AgentSelectionDisplay&, const AgentSelectionDisplay&) = default;
};

struct AgentReadyBoardDisplay {
    static constexpr std::string_view staleBannerText = "Showing saved reports. Waiting for a project update.";

    std::optional<Instant> reportsSyncedAt;
    std::optional<std::string> staleBanner;
    std::optional<AgentProviderFilterDisplay> filter;
    AgentLanesDisplay lanes;
    std::optional<AgentSelectionDisplay> selected;

    // The card of the task anywhere on the board: Backlog, then In Progress, then Done.
    std::optional<AgentCardDisplay> card(const WorkItemID& id) const;

    friend bool operator==(const AgentReadyBoardDisplay&, const AgentReadyBoardDisplay&) = default;
};

struct AgentBoardAvailabilityDisplay {
    struct Loading {
        std::string spoken;
        friend bool operator==(const Loading&, const Loading&) = default;
    };
    struct Unavailable {
        std::string title;
        std::string detail;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    struct UpdateRequired {
        std::string title;
        std::string detail;
        friend bool operator==(const UpdateRequired&, const UpdateRequired&) = default;
    };
    struct NoAccess {
        std::string title;
        std::string detail;
        friend bool operator==(const NoAccess&, const NoAccess&) = default;
    };
    using Ready = AgentReadyBoardDisplay;

    std::variant<Loading, Unavailable, UpdateRequired, NoAccess, Ready> value;

    // The display of a board that is not ready; nothing for a ready one.
    static std::optional<AgentBoardAvailabilityDisplay> notReady(const AgentBoardAvailability& availability);

    friend bool operator==(const AgentBoardAvailabilityDisplay&, const AgentBoardAvailabilityDisplay&) = default;
};

struct AgentBoardDisplay {
    Instant asOf;
    TimeZone timeZone;
    // When the board must next be rebuilt; only a ready board has one.
    std::optional<Instant> refreshAfter;
    AgentBoardAvailabilityDisplay availability;

    const AgentReadyBoardDisplay* ready() const { return std::get_if<AgentReadyBoardDisplay>(&availability.value); }

    friend bool operator==(const AgentBoardDisplay&, const AgentBoardDisplay&) = default;
};

// One task opened on its own: its card with its detail.
struct AgentTaskExpansionDisplay {
    AgentCardDisplay card;
    AgentTaskDetailDisplay detail;
    friend bool operator==(const AgentTaskExpansionDisplay&, const AgentTaskExpansionDisplay&) = default;
};

}  // namespace dovede
