/*
 * Turns a draft into an analysis in two passes over its destinations. The first counts what
 * concerns the whole draft; the second checks each destination and its tasks and builds an intent
 * from those that pass. Problems gather in one list instead of stopping the work, so the user sees
 * them together. The list is then split by severity: any blocking problem makes the outcome
 * invalid, while the preview is filled in either way. Cancellation is polled throughout and
 * discards everything gathered.
 */
#include "core/importing/plan/ImportValidator.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/importing/ImportLimits.hpp"
#include "core/importing/ImportNormalization.hpp"
#include "core/importing/plan/ImportSummaryComposer.hpp"

namespace dovede::ImportValidator {
namespace {

constexpr std::size_t sampleSize = 20;

ImportProblem problem(ImportProblem::Code code, ImportProblemSeverity severity = ImportProblemSeverity::blocking,
                      std::optional<std::int64_t> record = std::nullopt,
                      std::optional<std::int64_t> limit = std::nullopt) {
    // The column stays empty, since these checks concern tasks and destinations, not columns.
    return ImportProblem{code, severity, record, std::nullopt, limit};
}

std::optional<ImportInitialStatus> initialStatus(WorkStatus status) {
    switch (status) {
        case WorkStatus::backlog: return ImportInitialStatus::backlog;
        case WorkStatus::inMotion: return ImportInitialStatus::inMotion;
        // Every other status gives nothing, which checked turns into unmappedStatus.
        default: return std::nullopt;
    }
}

// One task as it would be sent, or the problem that keeps it out. A skipped task passes
// with no status.
struct CheckedTask {
    std::optional<ImportProblem> problem;
    // A view of the draft's title, so the draft must outlive it; validate copies it only for a
    // task it keeps.
    std::string_view title;
    std::string summary;
    std::optional<ImportInitialStatus> status;
};

// The first failing check wins, so a task yields at most one problem: one with a blank title and
// an oversized summary reports only the title.
CheckedTask checked(const ImportTaskDraft& task, const ImportSource& source) {
    using Code = ImportProblem::Code;
    CheckedTask out;
    out.title = ImportNormalization::trimmedView(task.title);
    if (out.title.empty()) {
        out.problem = problem(Code::blankTaskTitle, ImportProblemSeverity::blocking, task.logicalRecord);
        return out;
    }
    if (!WorkItemTextLimits::titleFits(out.title)) {
        out.problem = problem(Code::titleTooLong, ImportProblemSeverity::blocking, task.logicalRecord,
                              ImportLimits::maximumTitleScalars);
        return out;
    }
    // The limit applies to the composed text, so kept details can push a short native summary over
    // it.
    out.summary = ImportSummaryComposer::compose(task.nativeSummary, task.importedDetails, source);
    if (!WorkItemTextLimits::summaryFits(out.summary)) {
        out.problem = problem(Code::summaryTooLarge, ImportProblemSeverity::blocking, task.logicalRecord,
                              ImportLimits::maximumSummaryBytes);
        return out;
    }
    // This must follow the text checks: moved higher, it would let a skipped task with a blank
    // title pass.
    if (task.disposition.isSkip()) return out;
    // The dereference holds because a skipped task has already returned.
    out.status = initialStatus(*task.disposition.activeStatus());
    if (!out.status) out.problem = problem(Code::unmappedStatus, ImportProblemSeverity::blocking, task.logicalRecord);
    return out;
}

}  // namespace

std::optional<ImportProblem> taskProblem(const ImportTaskDraft& task, const ImportSource& source) {
    return checked(task, source).problem;
}

std::expected<ImportAnalysis, CSVParseFailure> validate(const ImportDraft& draft, const ImportCancelTest& shouldCancel) {
    using Code = ImportProblem::Code;
    const auto cancelled = [] { return std::unexpected(CSVParseFailure::cancelled()); };
    if (shouldCancel()) return cancelled();
    // Problems already in the draft go first, ahead of those found here.
    std::vector<ImportProblem> problems = draft.problems;

    // First pass: active destinations, repeated names, every skipped row.
    std::int64_t activeDestinations = 0;
    // Counts every skipped row of the draft, even one whose text fails a check or whose
    // destination yields no intent. The per-destination count below leaves out rows with a
    // problem.
    std::int64_t skippedTotal = 0;
    bool repeatedName = false;
    std::unordered_set<std::string> names;
    for (const auto& destination : draft.destinations) {
        if (shouldCancel()) return cancelled();
        std::string name = ImportNormalization::genericIdentity(destination.projectName);
        // Blank names are not compared with each other; they get blankProjectName later. Three
        // destinations with one name still give a single warning.
        if (!name.empty() && !names.insert(std::move(name)).second) repeatedName = true;
        bool active = false;
        for (const auto& task : destination.tasks) {
            if (shouldCancel()) return cancelled();
            if (task.disposition.isSkip()) {
                ++skippedTotal;
            } else {
                active = true;
            }
        }
        if (active) ++activeDestinations;
    }
    // Exactly the maximum passes. A destination counts once it has a task that is not skipped,
    // even if that task later fails its checks.
    if (activeDestinations > ImportLimits::maximumDestinationProjects) {
        problems.push_back(problem(Code::tooManyDestinationProjects, ImportProblemSeverity::blocking, std::nullopt,
                                   ImportLimits::maximumDestinationProjects));
    }
    if (repeatedName) problems.push_back(problem(Code::duplicateProjectName, ImportProblemSeverity::warning));

    // Second pass: each destination's checks and intent.
    std::vector<ValidatedImportDestination> validated;
    for (const auto& destination : draft.destinations) {
        if (shouldCancel()) return cancelled();
        // In a batch each file may have its own source; otherwise the draft's applies.
        const ImportSource& source = destination.source ? *destination.source : draft.source;
        std::string name = ImportNormalization::genericIdentity(destination.projectName);
        if (name.empty()) {
            // A bad name does not end the destination's checks, so its task problems are reported
            // too. Its intent may still be built, but the blocking problem keeps it out of the
            // outcome.
            problems.push_back(problem(Code::blankProjectName));
        } else if (static_cast<std::int64_t>(ImportNormalization::scalarCount(name)) >
                   ImportLimits::maximumProjectNameScalars) {
            problems.push_back(problem(Code::projectNameTooLong, ImportProblemSeverity::blocking, std::nullopt,
                                       ImportLimits::maximumProjectNameScalars));
        }
        if (!destination.authority.isValid()) problems.push_back(problem(Code::invalidDestinationAuthority));

        if (shouldCancel()) return cancelled();
        std::vector<const ImportTaskDraft*> ordered;
        ordered.reserve(destination.tasks.size());
        for (const auto& task : destination.tasks) ordered.push_back(&task);
        // Sorts pointers, leaving the draft untouched. Being stable, it keeps draft order for
        // equal records: 3a, 1, 3b becomes 1, 3a, 3b.
        std::ranges::stable_sort(ordered, {}, &ImportTaskDraft::logicalRecord);
        if (shouldCancel()) return cancelled();

        std::vector<ImportCommitTaskV1> kept;
        std::int64_t skipped = 0;
        for (const ImportTaskDraft* task : ordered) {
            if (shouldCancel()) return cancelled();
            CheckedTask check = checked(*task, source);
            if (shouldCancel()) return cancelled();
            if (check.problem) {
                problems.push_back(std::move(*check.problem));
                continue;
            }
            // No problem and no status together mean a skipped task.
            if (!check.status) {
                ++skipped;
                continue;
            }
            kept.push_back(ImportCommitTaskV1{task->sourceRowKey, std::string(check.title), std::move(check.summary),
                                              *check.status});
        }
        if (static_cast<std::int64_t>(kept.size()) > ImportLimits::maximumTasksPerProject) {
            problems.push_back(problem(Code::tooManyTasks, ImportProblemSeverity::blocking, std::nullopt,
                                       ImportLimits::maximumTasksPerProject));
        }
        // A destination with nothing to send gets no intent; its skipped rows still show in the
        // preview through skippedTotal.
        if (kept.empty()) continue;
        ImportCommitIntentV1 intent;
        intent.source = source;
        intent.destination = ImportCommitDestinationV1{std::move(name), destination.authority.ownerTeamID,
                                                       destination.authority.boardMode};
        intent.tasks = std::move(kept);
        validated.push_back(ValidatedImportDestination{std::move(intent), skipped, {}});
    }
    // Covers a draft without destinations as well as one whose tasks were all skipped or refused.
    if (validated.empty()) problems.push_back(problem(Code::noImportableTasks));

    std::vector<ImportProblem> blocking;
    std::vector<ImportProblem> warnings;
    // Copies rather than moves, because the full list, in its original order, is returned in the
    // analysis.
    for (const auto& found : problems) (found.isBlocking() ? blocking : warnings).push_back(found);

    ImportPreview preview;
    preview.sampleTasks.reserve(sampleSize);
    for (const auto& destination : validated) {
        if (shouldCancel()) return cancelled();
        preview.activeTaskCount += static_cast<std::int64_t>(destination.intent.tasks.size());
        for (const auto& task : destination.intent.tasks) {
            // Ends only this destination's loop, so later ones still add to the count. With 12 and
            // 15 tasks the count is 27 and the sample takes 12, then 8.
            if (preview.sampleTasks.size() == sampleSize) break;
            if (shouldCancel()) return cancelled();
            preview.sampleTasks.push_back(task);
        }
    }
    preview.projectCount = static_cast<std::int64_t>(validated.size());
    preview.skippedTaskCount = skippedTotal;
    // Must be read before the warnings are moved into the plan below.
    preview.warningCount = static_cast<std::int64_t>(warnings.size());

    using Outcome = Validation<NonEmptyArray<ImportProblem>, ValidatedImportPlan>;
    auto outcome = [&] {
        if (auto failure = NonEmptyArray<ImportProblem>::fromList(std::move(blocking))) {
            return Outcome::invalid(std::move(*failure));
        }
        // Without a blocking problem there is a validated destination: an empty plan raises
        // noImportableTasks.
        auto destinations = NonEmptyArray<ValidatedImportDestination>::fromList(std::move(validated));
        return Outcome::valid(ValidatedImportPlan{std::move(*destinations), std::move(warnings)});
    }();
    return ImportAnalysis{std::move(preview), std::move(problems), std::move(outcome)};
}

// Cancellation is the only failure of the other overload, so the dereference relies on
// importNeverCancels never reporting true.
ImportAnalysis validate(const ImportDraft& draft) { return *validate(draft, importNeverCancels); }

}  // namespace dovede::ImportValidator
