/*
 * Words the preview from a validated plan and its projected counts, and decides whether Import may
 * be pressed. The chips and quota line work from numbers handed in, while the reminder, the
 * confirmation title and the skipped-content check walk the plan's destinations. canImport
 * combines the two confirmations, asking for the second only when the plan calls for it. Nothing
 * here changes the plan or keeps state between calls.
 */
#include "core/importing/presentation/ImportPreviewPresentation.hpp"

#include "core/models/shell/DovedeColor.hpp"

namespace dovede::ImportPreviewPresentation {

namespace {

std::string number(std::int64_t n) { return std::to_string(n); }
std::string plural(std::int64_t n) { return n == 1 ? "" : "s"; }

// Adds up the tasks in the commit intents, the figure the confirmation title promises to create.
std::int64_t taskTotal(const ValidatedImportPlan& plan) {
    std::int64_t total = 0;
    for (const auto& destination : plan.destinations.elements()) total += static_cast<std::int64_t>(destination.intent.tasks.size());
    return total;
}

}  // namespace

std::vector<ImportLabelLook> countChips(const ImportSettingsStateProjection& p) {
    // These three chips appear even at zero, unlike the warnings chip added below.
    std::vector<ImportLabelLook> chips{
        {number(p.projectCount) + " project" + plural(p.projectCount), "square.stack", DovedeColor::inkSoft},
        {number(p.activeTaskCount) + " active", "checklist", DovedeColor::inkSoft},
        {number(p.skippedTaskCount) + " skipped", "forward", DovedeColor::inkSoft},
    };
    if (p.warningCount >= 1) chips.push_back({number(p.warningCount) + " warnings", "exclamationmark.triangle", DovedeColor::inkSoft});
    return chips;
}

ImportLabelLook quotaLine(std::int64_t requested, std::int64_t remaining, std::int64_t maximumOwned) {
    // Just enough slots still pass: requesting 3 with 3 remaining gives the check mark, while 3
    // with 2 remaining gives the warning.
    if (remaining < requested) {
        return {"Quota preview: this requests " + number(requested) + " project" + plural(requested) + ", but only " +
                    number(remaining) + " owner slots remained at the last refresh.",
                "exclamationmark.triangle", DovedeColor::warning};
    }
    return {"Quota preview: " + number(requested) + " new project" + plural(requested) + "; " + number(remaining) + " of " +
                number(maximumOwned) + " owner slots remained at the last refresh.",
            "checkmark.circle", DovedeColor::inkSoft};
}

std::string advisoryLine(bool single) {
    return single ? "This is advisory. The server rechecks quota and Team authority before the project is created."
                  : "This is advisory. The server rechecks quota and Team authority before every project is created.";
}

bool showsTodoistReminder(const ValidatedImportPlan& plan) {
    for (const auto& destination : plan.destinations.elements()) {
        if (destination.intent.source.kind == ImportSourceKind::todoistCSV) return true;
    }
    return false;
}

std::string destinationCounts(std::int64_t active, std::int64_t skipped) {
    return number(active) + " active \u00B7 " + number(skipped) + " skipped";
}

std::string boardLine(ProjectBoardMode mode) {
    return mode == ProjectBoardMode::collective ? "Collective board" : "Personal boards";
}

std::string taskSymbol(ImportInitialStatus status) {
    // Any status other than in motion gets the tray.
    return status == ImportInitialStatus::inMotion ? "arrow.right.circle" : "tray";
}

std::optional<std::string> moreTasksLine(std::size_t taskCount) {
    // Returning here also keeps the unsigned subtraction from wrapping. With a sample of 8, 8
    // tasks give no line and 11 give "And 3 more…".
    if (taskCount <= sampleTaskCount) return std::nullopt;
    return "And " + number(static_cast<std::int64_t>(taskCount - sampleTaskCount)) + " more\u2026";
}

std::string confirmationTitle(const ValidatedImportPlan& plan) {
    const auto destinations = static_cast<std::int64_t>(plan.destinations.size());
    const auto tasks = taskTotal(plan);
    // The plan holds at least one destination, so no wording for zero projects is needed. The task
    // count can still be 0 or 1, which plural() handles: "one new Dovede project with 1 task".
    if (destinations == 1) {
        return "I understand this will create one new Dovede project with " + number(tasks) + " task" + plural(tasks) +
               ", and the import cannot be undone in one action.";
    }
    return "I understand this will create " + number(destinations) + " new Dovede projects with " + number(tasks) +
           " tasks, and the import cannot be undone in one action.";
}

std::string retentionLine(bool single) {
    return single ? "The selected CSV file is not retained."
                  : "Each project is committed separately, so completed projects remain if a later one stops. The "
                    "selected CSV files are not retained.";
}

bool requiresSkippedContentConfirmation(const ValidatedImportPlan& plan) {
    for (const auto& destination : plan.destinations.elements()) {
        // One skipped row in one destination settles the answer, and the warnings are then not
        // looked at.
        if (destination.skippedTaskCount > 0) return true;
    }
    using C = ImportProblem::Code;
    // Only these three codes in the plan's own list ask for the second confirmation; a plan whose
    // warnings are all of other kinds does not.
    for (const auto& warning : plan.warnings) {
        if (warning.code == C::orphanNote || warning.code == C::unknownTodoistRecordType ||
            warning.code == C::unsupportedTodoistMetadata)
            return true;
    }
    return false;
}

bool canImport(const ValidatedImportPlan& plan, bool confirmedNewProjects, bool confirmedSkippedContent) {
    // The first confirmation is needed for every plan. With it given and the second not, a plan
    // without skipped content can be imported, but one with 2 skipped rows has to wait for the
    // second.
    if (!confirmedNewProjects) return false;
    return !requiresSkippedContentConfirmation(plan) || confirmedSkippedContent;
}

std::string importButtonTitle(std::size_t destinationCount) {
    // The count appears only when it is not one: 3 destinations read "Import 3 projects".
    return destinationCount == 1 ? "Import project" : "Import " + number(static_cast<std::int64_t>(destinationCount)) + " projects";
}

}  // namespace dovede::ImportPreviewPresentation
