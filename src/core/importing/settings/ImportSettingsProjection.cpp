/*
 * Maps one session state to display text, counts, flags and rows. project dispatches on the
 * state's alternative: short stages go through simple, mapping, preview and finished have builders
 * of their own, and a running import adds one progressRow per destination. Failures are nested
 * variants, unwrapped layer by layer until a sentence is found. problemMessage is a second entry
 * point, for a single problem. Nothing is kept between calls, so they need no order.
 */
#include "core/importing/settings/ImportSettingsProjection.hpp"

#include <cstdint>
#include <numeric>

#include "core/support/types/Overloaded.hpp"

namespace dovede::ImportSettingsProjection {

namespace {

using State = ImportSessionState;
using Dest = ImportDestinationState;

std::string number(std::int64_t n) { return std::to_string(n); }
// Only 1 is singular, so zero takes the plural: counted(0, "task") gives "0 tasks" and counted(1,
// "task") gives "1 task". The suffix suits nouns that form their plural with a plain s.
std::string plural(std::int64_t n) { return n == 1 ? "" : "s"; }
// Integer division drops the remainder: 10,485,760 bytes prints as 10, 1,572,864 as 1, and
// anything from 0 to 1,048,575 as 0.
std::string mebibytes(std::int64_t bytes) { return number(bytes / 1'048'576); }
std::string counted(std::int64_t n, const std::string& noun) { return number(n) + " " + noun + plural(n); }

// Shared by three failure kinds and the fallback of failureMessage, so a change of wording reaches
// all four.
constexpr const char* uncertain = "The result is uncertain; Dovede must check before retrying.";

// The value holds either a RateLimited record, which carries its own wait, or a plain Kind. The
// record has to be tried first, since std::get<K> throws std::bad_variant_access when the variant
// holds something else. A wait of 1 gives "Try again after 1 second."
std::string failureMessage(const ImportFailure& failure) {
    using K = ImportFailure::Kind;
    if (const auto* limited = std::get_if<ImportFailure::RateLimited>(&failure.value))
        return "Try again after " + counted(limited->retryAfterSeconds, "second") + ".";
    switch (std::get<K>(failure.value)) {
        case K::definitelyNotSent: return "The request was not sent. You can safely retry.";
        // Unlike in the case above, the server may already have acted on the request, so the
        // sentence asks for a check first: a blind retry could create the project twice.
        case K::unknownAfterSend: return uncertain;
        case K::serverFailure: return uncertain;
        case K::unauthenticated: return "Sign in to continue checking this import.";
        case K::reconciliationUnauthenticated: return "Sign in to continue checking this import.";
        case K::importsDisabled: return "Imports are temporarily disabled.";
        case K::authorityChanged: return "Project ownership or Team policy changed.";
        case K::quotaExceeded: return "The workspace quota was reached.";
        case K::payloadTooLarge: return "This destination is too large; correct or split it.";
        case K::validationRejected: return "The server rejected this destination; review its mapping.";
        case K::digestMismatch: return "The import contract did not match. Stop and update Dovede.";
        case K::digestConflict: return "This import ID already belongs to another result.";
        case K::destinationRejected: return "This destination could not be created.";
        case K::recoveryPersistenceUnavailable: return "Dovede could not save the duplicate-safe recovery receipt.";
        case K::unexpectedServer: return uncertain;
        case K::receiptMissingWithinGrace: return "The result is not visible yet; Dovede will check again.";
        case K::receiptMissingAfterGrace: return "Select the original source file again to continue safely.";
    }
    // Reached only for a value outside the listed enumerators; it takes the cautious wording
    // rather than inviting a retry.
    return uncertain;
}

// std::visit needs one return type from all its lambdas. Those that concatenate already yield
// std::string; those that return a bare literal have to state it, or they would yield const char*
// and the call would not compile. No lambda is generic, so a new alternative fails to compile
// until it gets a sentence.
std::string fileReadMessage(const ImportFileReadFailure& failure) {
    using F = ImportFileReadFailure;
    return std::visit(
        Overloaded{
            [](const F::TooManyFiles& f) {
                return "Choose no more than " + number(f.limit) + " Todoist project exports in one import.";
            },
            [](const F::FileTooLarge& f) { return "The selected CSV exceeds the " + mebibytes(f.limit) + " MiB file limit."; },
            [](const F::BatchTooLarge& f) {
                return "The selected Todoist files exceed " + mebibytes(f.limit) +
                       " MiB together. Split them into separate imports.";
            },
            [](const F::AccessDenied&) -> std::string { return "Dovede could not access the selected file. Choose it again."; },
            [](const F::Unavailable&) -> std::string { return "File access is unavailable. Choose the CSV again."; },
            [](const F::Cancelled&) -> std::string { return "Reading the selected file was cancelled."; },
        },
        failure.value);
}

// Limits come in two units: those for file and header size are bytes and go through mebibytes, so
// 5,242,880 prints as 5 MiB, while those for rows and columns are counts and print as they are.
std::string csvMessage(const CSVParseFailure& failure) {
    using F = CSVParseFailure;
    return std::visit(
        Overloaded{
            [](const F::FileTooLarge& f) { return "The CSV exceeds the " + mebibytes(f.limit) + " MiB file limit."; },
            [](const F::MalformedQuoting& f) {
                return "CSV quoting is malformed near row " + number(f.logicalRecord) + ".";
            },
            [](const F::TooManyRows& f) { return "The CSV exceeds the " + number(f.limit) + "-row limit."; },
            [](const F::RowHasTooManyColumns& f) {
                return "Row " + number(f.logicalRecord) + " has more cells than the header.";
            },
            [](const F::HeaderHasTooManyColumns& f) {
                return "The CSV's header row exceeds the " + number(f.limit) + "-column limit.";
            },
            [](const F::HeaderTooLong& f) {
                return "The CSV's header row exceeds the " + mebibytes(f.limitBytes) + " MiB header limit.";
            },
            [](const F::InvalidUTF8&) -> std::string { return "Export the CSV as UTF-8 and try again."; },
            [](const F::ContainsNUL&) -> std::string { return "The file contains unsupported binary data."; },
            [](const F::EmptyFile&) -> std::string { return "The selected CSV is empty."; },
            [](const F::Cancelled&) -> std::string { return "CSV analysis was cancelled."; },
        },
        failure.value);
}

// Unwraps one layer: the outer variant tells whether reading or parsing failed, and the helper
// called then visits the inner one.
std::string preparationMessage(const ImportPreparationFailure& failure) {
    return std::visit(Overloaded{[](const ImportFileReadFailure& f) { return fileReadMessage(f); },
                                 [](const CSVParseFailure& f) { return csvMessage(f); }},
                      failure.value);
}

// The generic lambda takes the alternatives without a lambda of their own, such as CorruptReceipt;
// an exact non-template match wins over it. A new alternative thus gets this general title
// silently, while recoveryMessage stops compiling until it has a sentence for it.
std::string recoveryTitle(const ImportRecoveryRequirement& requirement) {
    using R = ImportRecoveryRequirement;
    return std::visit(Overloaded{
                          [](const R::SignIn&) -> std::string { return "Sign in to check the import"; },
                          [](const R::ReselectSource&) -> std::string { return "Select the original CSV"; },
                          [](const R::ExistingImport&) -> std::string { return "An existing import was found"; },
                          [](const auto&) -> std::string { return "Import recovery needs attention"; },
                      },
                      requirement.value);
}

std::string recoveryMessage(const ImportRecoveryRequirement& requirement) {
    using R = ImportRecoveryRequirement;
    return std::visit(
        Overloaded{
            [](const R::SignIn& r) {
                return "Sign in, then check whether " + r.receipt.destinationName + " was created.";
            },
            [](const R::ReselectSource& r) {
                return "Choose the original file for " + r.receipt.destinationName +
                       ". Dovede will verify its fingerprint and plan digest before retrying.";
            },
            [](const R::ExistingImport& r) {
                return "The existing import created " + counted(r.result.importedTaskCount, "task") + ".";
            },
            [](const R::UnsupportedReceiptVersion&) -> std::string {
                return "Update Dovede before changing or discarding this pending import.";
            },
            [](const R::CorruptReceipt&) -> std::string {
                return "The local recovery receipt cannot be read. No source task content was stored in it.";
            },
        },
        requirement.value);
}

// The row starts as pending with no detail and no actions, and the visitor overwrites what its
// state needs, so only NeedsUserAction offers buttons. Authenticating, Persisting and Submitting
// all read as importing, so moving between them does not change the row.
ImportProgressRow progressRow(const ImportDestinationRun& destination) {
    ImportProgressRow row{destination.index, destination.destinationName, ImportProgressStatus::pending, {}, {}};
    std::visit(Overloaded{
                   [&](const Dest::Pending&) { row.status = ImportProgressStatus::pending; },
                   [&](const Dest::Authenticating&) { row.status = ImportProgressStatus::importing; },
                   [&](const Dest::Persisting&) { row.status = ImportProgressStatus::importing; },
                   [&](const Dest::Submitting&) { row.status = ImportProgressStatus::importing; },
                   [&](const Dest::Reconciling&) {
                       row.status = ImportProgressStatus::checkingResult;
                       row.detail = "The request may have completed; Dovede is checking safely.";
                   },
                   [&](const Dest::Imported& s) {
                       row.status = ImportProgressStatus::imported;
                       row.detail = counted(s.result.importedTaskCount, "task");
                   },
                   [&](const Dest::NeedsUserAction& s) {
                       row.status = ImportProgressStatus::needsAttention;
                       row.detail = failureMessage(s.failure);
                       row.actions = s.actions.elements();
                   },
                   [&](const Dest::Cancelled&) { row.status = ImportProgressStatus::cancelled; },
               },
               destination.state.value);
    return row;
}

// A held recovery receipt outranks the number of destinations in the title, and a running analysis
// outranks both in the detail. With a receipt, one destination and isAnalysing set, the title is
// "Rebuild the pending import" while the detail speaks of checking the updated mapping. Without a
// receipt, any number of destinations but one takes the plural wording.
ImportSettingsStateProjection mappingStage(const ImportMappingState& mapping) {
    const bool hasReceipt = mapping.recoveryReceipt.has_value();
    const bool single = mapping.draft.destinations.size() == 1;
    ImportSettingsStateProjection out;
    out.stage = ImportSettingsStage::mapping;
    out.title = hasReceipt ? "Rebuild the pending import"
                           : (single ? "Set up your new project" : "Set up your new projects");
    if (mapping.isAnalysing) {
        out.detail = "Checking the updated mapping\u2026";
    } else if (hasReceipt) {
        out.detail = "Recreate the original mapping exactly. Dovede will compare the source fingerprint and "
                     "normalized plan digest before retrying.";
    } else if (single) {
        out.detail = "Dovede will create this as a new project \u2014 you don't need to create one first. Check its "
                     "name, owner, and task setup before previewing the tasks.";
    } else {
        out.detail = "Dovede will create a new project for each selected CSV \u2014 you don't need to create them "
                     "first. Check each destination before previewing the tasks.";
    }
    // The counts are read whatever isAnalysing says, so an analysis has to be present on every
    // call, including one made while a new check is running.
    const auto& preview = mapping.analysis->preview;
    out.projectCount = preview.projectCount;
    out.activeTaskCount = preview.activeTaskCount;
    out.skippedTaskCount = preview.skippedTaskCount;
    out.warningCount = preview.warningCount;
    // While a check runs, the held validation may not cover the updated mapping, so a valid result
    // alone does not open the preview.
    out.canContinueToPreview = !mapping.isAnalysing && mapping.analysis->validation.isValid();
    return out;
}

// Counts are worked out from the plan itself, not read from a prepared preview as in mappingStage.
// Two destinations with 3 and 4 tasks and skipped counts of 2 and 0 give projectCount 2,
// activeTaskCount 7 and skippedTaskCount 2.
ImportSettingsStateProjection previewStage(const ValidatedImportPlan& plan) {
    ImportSettingsStateProjection out;
    out.stage = ImportSettingsStage::preview;
    out.title = "Preview the import";
    const auto destinations = plan.destinations.elements();
    out.projectCount = static_cast<std::int64_t>(destinations.size());
    for (const auto& destination : destinations) {
        out.activeTaskCount += static_cast<std::int64_t>(destination.intent.tasks.size());
        out.skippedTaskCount += destination.skippedTaskCount;
    }
    out.warningCount = static_cast<std::int64_t>(plan.warnings.size());
    out.detail = out.projectCount == 1
                     ? "Dovede will create one new project. The import cannot be undone in one action."
                     : "Dovede will create " + number(out.projectCount) +
                           " new projects. The import cannot be undone in one action.";
    // A validated plan is the sole ground for committing: no other stage built here sets
    // canCommit.
    out.canCommit = true;
    return out;
}

// The totals come from the summary's own counters and not from adding up the rows, so whoever
// builds the summary has to keep both in step. With 1 project and 12 tasks the detail reads
// "Imported 1 project and 12 tasks."
ImportSettingsStateProjection finishedStage(const ImportRunSummary& summary) {
    ImportSettingsStateProjection out;
    out.stage = ImportSettingsStage::finished;
    out.title = "Import complete";
    out.detail = "Imported " + counted(summary.importedProjects, "project") + " and " +
                 counted(summary.importedTasks, "task") + ".";
    out.projectCount = summary.importedProjects;
    out.activeTaskCount = summary.importedTasks;
    out.skippedTaskCount = summary.cancelledProjects;
    for (const auto& entry : summary.destinations) {
        // A row counts as cancelled until its outcome yields a task count, so the finished list
        // knows just two statuses.
        ImportProgressRow row{entry.index, entry.destinationName, ImportProgressStatus::cancelled, {}, {}};
        // The test is for the presence of a count, not its size: an import of zero tasks still
        // shows as imported, with the detail "0 tasks".
        if (const auto count = entry.outcome.importedTaskCount()) {
            row.status = ImportProgressStatus::imported;
            row.detail = counted(*count, "task");
        }
        out.progressRows.push_back(std::move(row));
    }
    return out;
}

// For stages that are mostly text: counts stay 0, the flags false and the rows empty unless the
// caller fills them in on the returned value, as project does for Committing and Recovering.
ImportSettingsStateProjection simple(ImportSettingsStage stage, std::string title, std::string detail) {
    ImportSettingsStateProjection out;
    out.stage = stage;
    out.title = std::move(title);
    out.detail = std::move(detail);
    return out;
}

std::string problemSentence(ImportProblem::Code code) {
    using C = ImportProblem::Code;
    switch (code) {
        case C::missingRequiredColumn: return "Choose the required source column.";
        case C::duplicateSemanticColumn: return "More than one column matches this field; the first is selected.";
        case C::rowHasTooManyColumns: return "This row contains more cells than the header.";
        case C::blankTaskTitle: return "A task title is blank.";
        case C::invalidTodoistIndent: return "Todoist indentation is invalid.";
        case C::invalidParentContext: return "A nested Todoist task has no valid parent.";
        case C::orphanNote: return "A Todoist note has no preceding task and will be skipped.";
        case C::unknownTodoistRecordType: return "An unsupported Todoist row will be skipped.";
        case C::unsupportedTodoistMetadata: return "Unsupported Todoist layout metadata will be skipped.";
        case C::blankSectionTitle: return "A Todoist section title is blank.";
        case C::blankProjectName: return "Enter a project name.";
        case C::projectNameTooLong: return "The project name is too long.";
        case C::noImportableTasks: return "No active tasks remain to import.";
        case C::tooManyDestinationProjects: return "This file creates too many projects.";
        case C::tooManyTasks: return "A destination contains too many tasks.";
        case C::titleTooLong: return "A task title is too long.";
        case C::summaryTooLarge: return "A composed task summary is too large.";
        case C::invalidDestinationAuthority: return "Choose an allowed owner and task setup.";
        case C::requestTooLarge: return "The encoded import is too large; split the source file.";
        case C::unmappedStatus: return "Choose how this source status should import.";
        case C::invalidJiraBaseURL:
            return "Jira base URL must be an HTTPS origin without credentials, a path, query, or fragment.";
        case C::duplicateProjectName:
            return "Two destinations have the same project name. They will still be created separately.";
        case C::duplicateSourceFile:
            return "The same source file was selected more than once; later copies were removed.";
    }
    // With no default label above, a compiler that warns about unhandled enumerators can point out
    // a missing code. For a value outside the enum the sentence is empty, and problemMessage then
    // prints just the row and limit it has.
    return "";
}

}  // namespace

ImportSettingsStateProjection project(const ImportSessionState& state) {
    using Stage = ImportSettingsStage;
    // Each alternative has its own lambda and none is generic, so a state added to the session
    // stops compiling here until it is given a stage.
    return std::visit(
        Overloaded{
            [](const State::Selecting&) {
                return simple(Stage::sourceSelection, "Import tasks",
                              "Create new Dovede projects from Todoist or another CSV file. This is a one-time "
                              "import, not a sync.");
            },
            [](const State::Analysing&) {
                return simple(Stage::analysing, "Reading CSV",
                              "The file stays on this device while Dovede prepares a preview.");
            },
            [](const State::PreparationFailed& s) {
                return simple(Stage::preparationFailed, "Dovede couldn't read this CSV", preparationMessage(s.failure));
            },
            [](const State::Mapping& s) { return mappingStage(s.mapping); },
            [](const State::Preview& s) { return previewStage(s.plan); },
            [](const State::Committing& s) {
                auto out = simple(Stage::progress, "Import progress",
                                  "Projects are created one at a time. Completed projects remain if a later one "
                                  "needs attention.");
                // Counts each destination of the run whatever its state, so this is the total and
                // not the number already created.
                out.projectCount = static_cast<std::int64_t>(s.run.destinations.size());
                for (const auto& destination : s.run.destinations) out.progressRows.push_back(progressRow(destination));
                return out;
            },
            [](const State::Recovering& s) {
                auto out = simple(Stage::recovery, "Checking import status",
                                  "Dovede is checking whether " + s.pending.receipt.destinationName +
                                      " was created. Starting again could make a duplicate, so this check uses the "
                                      "original import ID.");
                out.projectCount = 1;
                return out;
            },
            [](const State::RecoveryRequired& s) {
                return simple(Stage::recovery, recoveryTitle(s.requirement), recoveryMessage(s.requirement));
            },
            [](const State::Finished& s) { return finishedStage(s.summary); },
        },
        state.value);
}

// The row and the limit are added independently and in this order. A titleTooLong problem at row 7
// with a limit of 200 gives "A task title is too long. (row 7) Limit: 200."
std::string problemMessage(const ImportProblem& problem) {
    auto out = problemSentence(problem.code);
    if (problem.logicalRecord) out += " (row " + number(*problem.logicalRecord) + ")";
    if (problem.limit) out += " Limit: " + number(*problem.limit) + ".";
    return out;
}

}  // namespace dovede::ImportSettingsProjection
