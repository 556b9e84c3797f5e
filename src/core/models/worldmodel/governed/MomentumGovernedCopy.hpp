/*
 * Holds the wording of the governed momentum screen as compile-time views over string literals,
 * plus four functions for texts that vary with a band, a day count or a task count. Many constants
 * belong together as a line and its detail, or as governed and factual versions of the same line,
 * so a change to one usually means reading its partner as well.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/models/momentum/MomentumImpactBand.hpp"

// Every text of the governed momentum screen. The missing, stale and suppressed lines are
// the privacy-reason labels of "world_model_tenant_missing", "pending_privacy_invalidation"
// and "cohort_below_k"; the label table and these constants are kept equal by a test.
namespace dovede::MomentumGovernedCopy {

inline constexpr std::string_view readyText = "Workspace momentum signals loaded";
// Repeats the sentence of readyText in full before adding the withheld one, so a change of wording
// there has to be made here too.
inline constexpr std::string_view partialText =
    "Workspace momentum signals loaded. Some are withheld by privacy settings.";
inline constexpr std::string_view loadingText = "Loading workspace momentum signals";
inline constexpr std::string_view requiresSharedProjectText = "Workspace momentum signals require a shared project.";
inline constexpr std::string_view requiresSignedInSessionText =
    "Workspace momentum signals require a signed-in online session.";
// Matches what a factual row holds: MomentumFactualTaskRow has a waiting-since time but no score
// or rank.
inline constexpr std::string_view factualOnlyDetail =
    "Showing blocked tasks by when the wait began. No scores or rankings.";
inline constexpr std::string_view missingText = "Workspace momentum signals not available";
inline constexpr std::string_view staleText = "Privacy refresh pending";
// Depends on staleText for its meaning, because "it" is the privacy refresh named there; shown
// alone, the sentence has no subject to point to.
inline constexpr std::string_view staleDetail = "Workspace momentum signals return when it finishes.";
inline constexpr std::string_view deniedText = "Workspace momentum signals are not shared with you for this project.";
inline constexpr std::string_view suppressedText = "Suppressed by privacy minimum";
inline constexpr std::string_view suppressedDetail = "Too few people contribute for signals to be shown.";
inline constexpr std::string_view privacyLimitedText = "Workspace momentum signals are limited by privacy settings.";
inline constexpr std::string_view errorText = "Zaved Urezu momentum could not be loaded.";

inline constexpr std::string_view tasksBlockingYouTitle = "Tasks blocking you";
inline constexpr std::string_view tasksYoureBlockingTitle = "Tasks you're blocking";
inline constexpr std::string_view teamPressureTitle = "Team pressure";
// The governed details promise the order of the signals and the factual ones promise oldest wait
// first. Each is true only of a list sorted that way, so the text must be chosen together with the
// ordering.
inline constexpr std::string_view tasksBlockingYouGovernedDetail = "In the order workspace signals rank them.";
inline constexpr std::string_view tasksBlockingYouFactualDetail = "Blocked tasks, oldest wait first.";
inline constexpr std::string_view tasksYoureBlockingGovernedDetail =
    "Tasks waiting on you, in the order workspace signals rank them.";
inline constexpr std::string_view tasksYoureBlockingFactualDetail = "Blockers assigned to you, oldest wait first.";
inline constexpr std::string_view teamPressureDetail =
    "Privacy-safe pressure readings for the project. Exact private tasks stay hidden.";

// The empty texts speak of what is "visible", which leaves room for tasks the viewer may not see
// and avoids claiming that nothing exists.
inline constexpr std::string_view tasksBlockingYouEmptyText = "Nothing visible is blocking you right now.";
inline constexpr std::string_view tasksYoureBlockingEmptyText = "No visible blockers need your action";
inline constexpr std::string_view tasksYoureBlockingEmptyDetail =
    "When a blocker is assigned to you and affects someone else, it appears here without blame language.";
// Differs from the plain empty texts by saying that tasks are withheld, so an empty list is not
// taken as proof that there is nothing to do.
inline constexpr std::string_view incompleteEmptyText = "Nothing to show. Some tasks are withheld by privacy settings.";
inline constexpr std::string_view incompleteFootnote =
    "Some tasks are withheld by privacy settings, so this list may be incomplete.";
inline constexpr std::string_view teamEmptyTitle = "No visible team pressure signals yet";
inline constexpr std::string_view teamEmptyDetail =
    "When Zaved Urezu exposes enough aggregate data, pressure readings and reason categories appear here.";
// The same words stand in MomentumGovernedRowPresentation::placeholderTitle as a separate
// constant, so change both together or a private task will be titled in two ways.
inline constexpr std::string_view placeholderTitle = "Private linked task";
inline constexpr std::string_view placeholderDetail = "Details are private to its owner.";
// Stands in for a person's name, as MomentumGovernedPersonPresentation notes for its name field.
inline constexpr std::string_view unnamedTeamMember = "Team member";
// With its leading blank: it is appended to a badge's sentence.
inline constexpr std::string_view incompleteBadgeSuffix = " Some are withheld by privacy settings.";
inline constexpr std::string_view momentumHeaderDescription =
    "Blocked work, waiting, and team pressure from governed signals.";
inline constexpr std::string_view meetingsHeaderDescription = "Your meetings, as recorded.";

// "Low impact", "Medium impact", "High impact".
std::string impactBandLabel(MomentumImpactBand band);
// "Waiting since today" below one day, "Waiting 1 day", else "Waiting N days".
std::string waitingLabel(std::int64_t days);
// "N tasks blocking you — workspace signals.", with the withheld sentence when incomplete.
std::string governedTasksBlockingYouBadge(std::int64_t count, bool complete);
// "N tasks waiting on you — workspace signals.", likewise.
std::string governedTasksYoureBlockingBadge(std::int64_t count, bool complete);

}  // namespace dovede::MomentumGovernedCopy
