#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/agents/AgentCardDisplay.hpp"
#include "core/models/agents/AgentBoardDisplay.hpp"
#include "core/models/agents/AgentOwnerState.hpp"
#include "core/models/agents/AgentOwnerTone.hpp"
#include "core/models/agents/AgentTaskDetailDisplay.hpp"
#include "core/models/agents/reports/AgentCheckpointStatus.hpp"
#include "core/models/agents/tasks/AgentProvider.hpp"
#include "core/models/shell/ThemeColor.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/time/ZonedCalendar.hpp"

// How the agents board draws its values: the symbol of each owner state, provider and plan
// phase, the colour token of each tone and outcome, and the few short texts the board's
// controls compose from display values (the eyebrow's spoken label, the filter's labels,
// a blockage's caption line). The words themselves come from the display models.
namespace dovede::AgentBoardLook {

// The system symbol of an owner state, whatever the state's payload.
std::string_view symbolName(const AgentOwnerState& state);
ThemeColor color(AgentOwnerTone tone);
std::string_view providerSymbol(AgentProvider provider);

struct CheckpointLook {
    std::string_view symbol;
    ThemeColor color;
};
CheckpointLook checkpoint(AgentCheckpointStatus status);

// A stop's or reopen's sentence: soft for outcomes that are news, critical for problems.
ThemeColor outcomeColor(bool isProblem);

// "+3" for further items a line does not name; empty for none.
std::string moreCount(std::int64_t more);

// The detail's eyebrow read aloud: "Agent task", with ", " and the state's heading when it
// has one.
std::string eyebrowSpoken(const std::optional<AgentStateDisplay>& state);

// A blockage's caption, followed by " · since " and how long ago it began when known.
std::string blockedCaptionLine(const AgentBlockedSectionDisplay& blocked, Instant asOf, const ZonedCalendar& calendar);

// The provider filter's words: the selected option's title (none for all agents or a
// selection no option names), the compact menu's face, and a choice's accessible name.
inline constexpr std::string_view filterAllTitle = "All";
inline constexpr std::string_view filterAllAgentsTitle = "All agents";
inline constexpr std::string_view filterAccessibleName = "Filter agent tasks";
inline constexpr std::string_view filterMenuTitle = "Agent";
std::optional<std::string> filterSelectedTitle(const AgentProviderFilterDisplay& filter);
std::string filterMenuFace(const AgentProviderFilterDisplay& filter);
std::string filterChoiceAccessibleName(const std::optional<AgentProviderFilterDisplay::Option>& option);

// The Done lane's window chip.
inline constexpr std::string_view doneChipAccessibleName = "Done shows";
inline constexpr std::string_view doneChipTooltip = "How far back Done shows";
std::string doneChipTitle(const AgentDoneLaneDisplay::WindowChoice& choice);

inline constexpr std::string_view cardHint = "Select to read progress, assumptions and outputs";
inline constexpr std::string_view expandDetailsTitle = "Expand details";
inline constexpr std::string_view closeDetailsTitle = "Close details";
inline constexpr std::string_view eyebrowTitle = "Agent task";
inline constexpr std::string_view waitingOnCaption = "Waiting on";
inline constexpr std::string_view respondTitle = "Respond in Varid Ez";
inline constexpr std::string_view openLinkedTaskTitle = "Open linked task";
inline constexpr std::string_view externalOutputTooltip = "Open external output";
inline constexpr std::string_view taskGoneSentence = "This task is no longer available.";
inline constexpr std::string_view stoppingLabel = "Stopping";
inline constexpr std::string_view reopeningLabel = "Reopening";
// "Open " and the title the row shows.
std::string openAccessibleName(std::string_view title);

}  // namespace dovede::AgentBoardLook
