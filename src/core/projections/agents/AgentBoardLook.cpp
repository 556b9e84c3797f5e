/*
 * Turns values of the agents board into what its controls draw: a symbol name, a colour token or a
 * short composed text. The functions hold no state and depend only on their arguments, so they can
 * be called in any order. The lookups answer with fixed names and theme tokens, while the text
 * builders join words taken from the display models with the constants in the header. The provider
 * filter's menu face is built on the lookup of the selected option's title and falls back to the
 * all-agents wording when that finds nothing.
 */
#include "core/projections/agents/AgentBoardLook.hpp"

#include <variant>

#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/agents/AgentRelativeTime.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::AgentBoardLook {

std::string_view symbolName(const AgentOwnerState& state) {
    using S = AgentOwnerState;
    // One handler per alternative and no catch-all, so a state added to the variant does not
    // compile until it is given a symbol here. The views point at string literals and stay valid
    // after the call.
    return std::visit(
        Overloaded{
            [](const S::NeedsYou&) { return std::string_view("person.crop.circle.badge.exclamationmark"); },
            [](const S::Blocked&) { return std::string_view("pause.circle"); },
            [](const S::Stale&) { return std::string_view("clock.badge.exclamationmark"); },
            [](const S::Failed&) { return std::string_view("exclamationmark.triangle"); },
            [](const S::Cancelled&) { return std::string_view("xmark.circle"); },
            [](const S::Waiting&) { return std::string_view("hourglass"); },
            [](const S::OtherActivity&) { return std::string_view("circle.dashed"); },
            [](const S::Available&) { return std::string_view("circle.dashed"); },
            [](const S::Done&) { return std::string_view("checkmark.circle"); },
            [](const S::Working&) { return std::string_view("hammer"); },
            [](const S::Testing&) { return std::string_view("testtube.2"); },
            [](const S::Deploying&) { return std::string_view("shippingbox"); },
            [](const S::Planning&) { return std::string_view("list.bullet.clipboard"); },
            [](const S::Started&) { return std::string_view("play.circle"); },
            [](const S::Reopened&) { return std::string_view("arrow.uturn.backward.circle"); },
            [](const S::Queued&) { return std::string_view("tray"); },
            [](const S::Idle&) { return std::string_view("moon.zzz"); },
        },
        state.value);
}

ThemeColor color(AgentOwnerTone tone) {
    switch (tone) {
        case AgentOwnerTone::attention: return DovedeColor::warning;
        case AgentOwnerTone::critical: return DovedeColor::critical;
        case AgentOwnerTone::waiting: return DovedeColor::info;
        case AgentOwnerTone::active: return DovedeColor::accent;
        case AgentOwnerTone::neutral: return DovedeColor::ink;
        case AgentOwnerTone::quiet: return DovedeColor::inkSoft;
        case AgentOwnerTone::positive: return DovedeColor::positive;
    }
    // The switch has no default, which lets the compiler warn about an unhandled tone; a value
    // outside the enumerators lands here and is drawn as neutral is.
    return DovedeColor::ink;
}

std::string_view providerSymbol(AgentProvider provider) {
    switch (provider) {
        case AgentProvider::codex: return "terminal";
        case AgentProvider::claude: return "sparkle";
        // Both cases share the generic symbol, so only the provider's title tells them apart.
        case AgentProvider::other:
        case AgentProvider::unknown: return "cpu";
    }
    return "cpu";
}

// Pending and skipped have the same soft colour and differ by symbol alone, so a caller has to
// draw both parts of the look.
CheckpointLook checkpoint(AgentCheckpointStatus status) {
    switch (status) {
        case AgentCheckpointStatus::pending: return {"circle", DovedeColor::inkSoft};
        case AgentCheckpointStatus::working: return {"circle.lefthalf.filled", DovedeColor::accent};
        case AgentCheckpointStatus::completed: return {"checkmark.circle.fill", DovedeColor::positive};
        case AgentCheckpointStatus::skipped: return {"minus.circle", DovedeColor::inkSoft};
    }
    return {"circle", DovedeColor::inkSoft};
}

ThemeColor outcomeColor(bool isProblem) { return isProblem ? DovedeColor::critical : DovedeColor::inkSoft; }

// A negative count is treated as zero and gives the empty text, so no "+0" or "+-1" can appear.
std::string moreCount(std::int64_t more) { return more >= 1 ? "+" + std::to_string(more) : std::string(); }

std::string eyebrowSpoken(const std::optional<AgentStateDisplay>& state) {
    std::string spoken(eyebrowTitle);
    // A missing state, a missing heading and an empty heading all leave the bare label, so it
    // never ends in a dangling comma.
    if (state && state->heading && !state->heading->empty()) spoken += ", " + *state->heading;
    return spoken;
}

std::string blockedCaptionLine(const AgentBlockedSectionDisplay& blocked, Instant asOf, const ZonedCalendar& calendar) {
    // Without a start the caption stands alone, and neither `asOf` nor the calendar is read.
    if (!blocked.sinceAt) return blocked.caption;
    return blocked.caption + " \u00B7 since " + AgentRelativeTime::since(*blocked.sinceAt, asOf, calendar);
}

std::optional<std::string> filterSelectedTitle(const AgentProviderFilterDisplay& filter) {
    if (!filter.selected) return std::nullopt;
    // The first option with the selected provider gives the title. A selection that no option
    // carries falls through to none, which the menu face then shows as all agents.
    for (const auto& option : filter.options) {
        if (option.provider == *filter.selected) return option.title;
    }
    return std::nullopt;
}

std::string filterMenuFace(const AgentProviderFilterDisplay& filter) {
    return filterSelectedTitle(filter).value_or(std::string(filterAllAgentsTitle));
}

std::string filterChoiceAccessibleName(const std::optional<AgentProviderFilterDisplay::Option>& option) {
    // An absent option stands for the choice that clears the filter and is named "Filter: All
    // agents".
    return "Filter: " + (option ? option->title : std::string(filterAllAgentsTitle));
}

std::string doneChipTitle(const AgentDoneLaneDisplay::WindowChoice& choice) {
    return std::string(agent_done_window::title(choice.selected));
}

std::string openAccessibleName(std::string_view title) { return "Open " + std::string(title); }

}  // namespace dovede::AgentBoardLook
