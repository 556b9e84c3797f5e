#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/importing/plan/ImportDraft.hpp"
#include "core/importing/plan/ImportProblem.hpp"
#include "core/importing/presentation/ImportDispositionChoice.hpp"
#include "core/importing/presentation/ImportLabelLook.hpp"
#include "core/importing/settings/TodoistSectionMappingRow.hpp"
#include "core/models/teams/CreateProjectOwnerOption.hpp"

// The mapping screen: one card per destination (name, owner, task setup, Todoist sections)
// and the issues card. Every edit returns the whole edited draft, which the session
// analyses again; an index outside the draft returns it unchanged.
namespace dovede::ImportMappingPresentation {

inline constexpr std::size_t shownProblemCount = 20;
inline constexpr std::string_view checkingLine = "Checking the updated mapping\u2026";
inline constexpr std::string_view sectionsHelp =
    "Choose where Todoist's unchecked cards go. Done defaults to Skip because Dovede does not create completion "
    "history; change it if that section still contains work.";
inline constexpr std::string_view unmatchedResumeFailure = "The rebuilt import does not match the pending request.";

std::string cardHeading(std::size_t index, std::size_t destinationCount);
// "12 tasks ready to import · 3 skipped · 1 row to fix": the tasks the import will create,
// those it leaves out by their status, and the rows it cannot take as they stand (a blank
// or too long title, a too large summary), which the issues card names by row. Such a
// row counts only as one to fix, whatever its status, so the first number is what will
// really be created. The later parts only when some are. `source` is the draft's, unless
// the destination came from a file of its own.
std::string taskCountSummary(const ImportDestinationDraft& destination, const ImportSource& source);
// The count line: a check mark while no row needs fixing, a warning while one does.
ImportLabelLook taskCountLook(const ImportDestinationDraft& destination, const ImportSource& source);

// The option shown as the owner: the one of the destination's team, else the first.
std::size_t selectedOwnerIndex(const std::vector<CreateProjectOwnerOption>& options,
                               const ImportDestinationAuthority& authority);
std::string ownerHelp(bool teamOwned, std::size_t optionCount);
std::string boardModeTitle(ProjectBoardMode mode);
std::string dispositionTitle(ImportDispositionChoice choice);
// The section row's menu face: its shared choice, or "Mixed" when its tasks differ.
std::string sectionMenuTitle(const TodoistSectionMappingRow& row);
std::string taskCountLine(std::int64_t taskCount);

// "And N more issues." past the shown problems.
std::optional<std::string> moreProblemsLine(std::size_t problemCount);
ImportLabelLook problemLook(const ImportProblem& problem);
// The hint over the footer while Continue is disabled.
std::optional<std::string> footerHint(bool canContinue, bool isAnalysing);
std::string continueTitle(bool resumesPendingImport);

// The edits. A team keeps the board mode; "Just me" also returns to personal boards.
ImportDraft renamed(ImportDraft draft, std::size_t index, std::string name);
ImportDraft withOwner(ImportDraft draft, std::size_t index, const CreateProjectOwnerOption& owner);
ImportDraft withBoardMode(ImportDraft draft, std::size_t index, ProjectBoardMode mode);
ImportDraft withSectionChoice(ImportDraft draft, std::size_t index, const TodoistSectionMappingRow& row,
                              ImportDispositionChoice choice);

}  // namespace dovede::ImportMappingPresentation
