#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/importing/plan/ImportInitialStatus.hpp"
#include "core/importing/plan/ValidatedImportPlan.hpp"
#include "core/importing/presentation/ImportLabelLook.hpp"
#include "core/importing/settings/ImportSettingsStateProjection.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"


// The preview before anything is created: the count chips, the quota and advisory lines,
// each destination's sample, and the confirmations that alone enable Import. Numbers are
// plain decimals.
namespace dovede::ImportPreviewPresentation {

// The tasks listed per destination before the "And N more…" line.
inline constexpr std::size_t sampleTaskCount = 8;
inline constexpr std::string_view todoistReminder =
    "Todoist reminder: project exports omit completed tasks and recurring-task start dates. Relative dates are "
    "retained as source text, not reinterpreted.";
inline constexpr std::string_view skippedContentConfirmation =
    "I understand the rows shown as skipped in the mapping will not become Dovede tasks.";
inline constexpr std::string_view requestLimitsFailure = "This import could not be prepared within the request limits.";

// Projects, active, skipped, then warnings when there are any (always the plural word).
std::vector<ImportLabelLook> countChips(const ImportSettingsStateProjection& projection);
// The owner-slot estimate of the last refresh; a shortfall only changes this line.
ImportLabelLook quotaLine(std::int64_t requestedProjects, std::int64_t lastKnownRemaining, std::int64_t maximumOwned);
std::string advisoryLine(bool singleDestination);
// Shown once when any destination comes from a Todoist export.
bool showsTodoistReminder(const ValidatedImportPlan& plan);

// "N active · S skipped" of one destination's header.
std::string destinationCounts(std::int64_t activeTasks, std::int64_t skippedTasks);
std::string boardLine(ProjectBoardMode mode);
std::string taskSymbol(ImportInitialStatus status);
// "And N more…" when a destination holds more tasks than its sample.
std::optional<std::string> moreTasksLine(std::size_t taskCount);

std::string confirmationTitle(const ValidatedImportPlan& plan);
std::string retentionLine(bool singleDestination);
// A skipped row anywhere, or a warning that drops a Todoist row, asks for the second box.
bool requiresSkippedContentConfirmation(const ValidatedImportPlan& plan);
// Only the confirmations decide; the quota estimate never disables Import.
bool canImport(const ValidatedImportPlan& plan, bool confirmedNewProjects, bool confirmedSkippedContent);
std::string importButtonTitle(std::size_t destinationCount);

}  // namespace dovede::ImportPreviewPresentation
