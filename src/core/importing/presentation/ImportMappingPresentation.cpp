#include "core/importing/presentation/ImportMappingPresentation.hpp"

#include "core/importing/plan/ImportValidator.hpp"
#include "core/importing/settings/ImportSettingsProjection.hpp"
#include "core/importing/settings/TodoistSectionMappingProjection.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede::ImportMappingPresentation {

namespace {

std::string number(std::int64_t n) { return std::to_string(n); }
std::string plural(std::int64_t n) { return n == 1 ? "" : "s"; }

}  // namespace

std::string cardHeading(std::size_t index, std::size_t destinationCount) {
    // The index counts from zero: with two destinations, index 0 reads "New project 1". A lone
    // destination gets no number.
    return destinationCount == 1 ? "New project" : "New project " + number(static_cast<std::int64_t>(index + 1));
}

namespace {

// Each task lands in exactly one of these groups, so the three add up to the destination's task
// count.
struct TaskCounts {
    std::int64_t ready = 0;
    std::int64_t skipped = 0;
    std::int64_t toFix = 0;
};

TaskCounts taskCounts(const ImportDestinationDraft& destination, const ImportSource& draftSource) {
    // A destination with its own source is checked against that one, and the draft's source serves
    // only as the fallback.
    const ImportSource& source = destination.source ? *destination.source : draftSource;
    TaskCounts counts;
    for (const auto& task : destination.tasks) {
        // The problem test has to come before the disposition. Of five tasks, one faulty and set
        // to skip, one sound and set to skip and three sound and active, the tally is 3 ready, 1
        // skipped, 1 to fix.
        if (ImportValidator::taskProblem(task, source)) {
            ++counts.toFix;
        } else {
            ++(task.disposition.isSkip() ? counts.skipped : counts.ready);
        }
    }
    return counts;
}

std::string countText(const TaskCounts& counts) {
    // The ready part is written even at zero, as "0 tasks ready to import"; one task reads "1 task
    // ready to import".
    std::string text = number(counts.ready) + " task" + plural(counts.ready) + " ready to import";
    if (counts.skipped > 0) text += " \u00B7 " + number(counts.skipped) + " skipped";
    if (counts.toFix > 0) text += " \u00B7 " + number(counts.toFix) + " row" + plural(counts.toFix) + " to fix";
    return text;
}

}  // namespace

std::string taskCountSummary(const ImportDestinationDraft& destination, const ImportSource& source) {
    return countText(taskCounts(destination, source));
}

ImportLabelLook taskCountLook(const ImportDestinationDraft& destination, const ImportSource& source) {
    const TaskCounts counts = taskCounts(destination, source);
    // A single row to fix is enough for the warning, however many tasks are ready.
    if (counts.toFix > 0) return {countText(counts), "exclamationmark.triangle", DovedeColor::warning};
    return {countText(counts), "checkmark.circle", DovedeColor::inkSoft};
}

std::size_t selectedOwnerIndex(const std::vector<CreateProjectOwnerOption>& options,
                               const ImportDestinationAuthority& authority) {
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].teamID == authority.ownerTeamID) return i;
    }
    // Zero is also the answer for an empty list, so check that there are options before using it
    // as an index.
    return 0;
}

std::string ownerHelp(bool teamOwned, std::size_t optionCount) {
    // Team ownership is tested first, so the number of options matters only for a project without
    // a team.
    if (teamOwned) return "Choose separate personal boards or one team board.";
    if (optionCount > 1) return "Choose a team owner to use one collective board.";
    return "Projects owned by you use personal boards.";
}

std::string boardModeTitle(ProjectBoardMode mode) {
    return mode == ProjectBoardMode::collective ? "Collective board" : "Personal boards";
}

std::string dispositionTitle(ImportDispositionChoice choice) {
    switch (choice) {
        case ImportDispositionChoice::backlog: return "Backlog";
        case ImportDispositionChoice::inProgress: return "In Progress";
        case ImportDispositionChoice::skip: return "Skip (already done)";
    }
    return {};
}

std::string sectionMenuTitle(const TodoistSectionMappingRow& row) {
    return row.disposition ? dispositionTitle(importDispositionChoice(*row.disposition)) : std::string("Mixed");
}

std::string taskCountLine(std::int64_t taskCount) { return number(taskCount) + " task" + plural(taskCount); }

std::optional<std::string> moreProblemsLine(std::size_t problemCount) {
    // The guard also keeps the unsigned subtraction below from wrapping. With a limit of 20, 20
    // problems give no line and 23 give "And 3 more issues."
    if (problemCount <= shownProblemCount) return std::nullopt;
    return "And " + number(static_cast<std::int64_t>(problemCount - shownProblemCount)) + " more issues.";
}

ImportLabelLook problemLook(const ImportProblem& problem) {
    const auto text = ImportSettingsProjection::problemMessage(problem);
    if (problem.isBlocking()) return {text, "xmark.octagon", DovedeColor::critical};
    return {text, "exclamationmark.triangle", DovedeColor::warning};
}

std::optional<std::string> footerHint(bool canContinue, bool isAnalysing) {
    // Being able to continue wins over a running analysis, so no hint shows then.
    if (canContinue) return std::nullopt;
    return isAnalysing ? "Checking your changes\u2026" : "Resolve the issue above to continue.";
}

std::string continueTitle(bool resumesPendingImport) {
    return resumesPendingImport ? "Resume pending import" : "Continue to preview";
}

ImportDraft renamed(ImportDraft draft, std::size_t index, std::string name) {
    if (index < draft.destinations.size()) draft.destinations[index].projectName = std::move(name);
    return draft;
}

ImportDraft withOwner(ImportDraft draft, std::size_t index, const CreateProjectOwnerOption& owner) {
    // Leaving early keeps the reference below from being taken to a destination that does not
    // exist.
    if (index >= draft.destinations.size()) return draft;
    auto& authority = draft.destinations[index].authority;
    authority.ownerTeamID = owner.teamID;
    // Only a team's project may have one collective board.
    if (!owner.teamID) authority.boardMode = ProjectBoardMode::personal;
    return draft;
}

ImportDraft withBoardMode(ImportDraft draft, std::size_t index, ProjectBoardMode mode) {
    // The mode is stored without looking at the owner; withOwner is the edit here that ties the
    // two together.
    if (index < draft.destinations.size()) draft.destinations[index].authority.boardMode = mode;
    return draft;
}

ImportDraft withSectionChoice(ImportDraft draft, std::size_t index, const TodoistSectionMappingRow& row,
                              ImportDispositionChoice choice) {
    // Only the row's section title is used, to say which tasks the choice applies to; its current
    // disposition plays no part. The index is passed on without a range check here.
    return TodoistSectionMappingProjection::applying(importDisposition(choice), row.sectionTitle,
                                                     static_cast<std::int64_t>(index), std::move(draft));
}

}  // namespace dovede::ImportMappingPresentation
