#include <gtest/gtest.h>

#include "../session/ImportSessionFixtures.hpp"
#include "core/importing/settings/ImportSettingsProjection.hpp"
#include "core/importing/settings/TodoistSectionMappingProjection.hpp"

namespace dovede {
namespace import_settings_projection_tests {

using namespace import_session_fixtures;
using State = ImportSessionState;
using Dest = ImportDestinationState;
using Stage = ImportSettingsStage;
using Status = ImportProgressStatus;
using K = ImportFailure::Kind;
using ImportSettingsProjection::problemMessage;
using ImportSettingsProjection::project;

// Builds an expected projection with just the three text-related fields set. The others keep their
// defaults, so comparing a whole projection with this result also proves that counts, flags and
// rows were left untouched. A test that expects more sets those fields on the returned value.
ImportSettingsStateProjection projected(Stage stage, std::string title, std::string detail) {
    ImportSettingsStateProjection out;
    out.stage = stage;
    out.title = std::move(title);
    out.detail = std::move(detail);
    return out;
}

TEST(ImportSettingsProjection, SimpleStagesHaveTheirTitlesAndDetails) {
    EXPECT_EQ(project(State{State::Selecting{}}),
              projected(Stage::sourceSelection, "Import tasks",
                        "Create new Dovede projects from Todoist or another CSV file. This is a one-time import, not a sync."));
    EXPECT_EQ(project(State{State::Analysing{analysisRequest(1)}}),
              projected(Stage::analysing, "Reading CSV", "The file stays on this device while Dovede prepares a preview."));

    // The pending import below is made with std::nullopt in place of its request, so the name
    // Roadmap in the sentence has to come from the receipt.
    const auto p = receipt(0, attempt(0), request("Roadmap", 0));
    auto recovering = projected(Stage::recovery, "Checking import status",
                                "Dovede is checking whether Roadmap was created. Starting again could make a duplicate, "
                                "so this check uses the original import ID.");
    // Recovering reports one project, unlike the RecoveryRequired cases further down, which expect
    // the default count.
    recovering.projectCount = 1;
    EXPECT_EQ(project(State{State::Recovering{PendingWorkspaceImport(p, std::nullopt, 0)}}), recovering);

    struct Case {
        ImportRecoveryRequirement requirement;
        const char* title;
        const char* detail;
    };
    // The two existingImport rows differ in task count alone and pin the plural: 1 gives "1 task",
    // 0 gives "0 tasks". The last two requirements are created without a receipt, so their
    // sentences can't name a project, and they share one title.
    const Case recoveries[] = {
        {ImportRecoveryRequirement::signIn(p), "Sign in to check the import",
         "Sign in, then check whether Roadmap was created."},
        {ImportRecoveryRequirement::reselectSource(p), "Select the original CSV",
         "Choose the original file for Roadmap. Dovede will verify its fingerprint and plan digest before retrying."},
        {ImportRecoveryRequirement::existingImport(result(request("Roadmap", 0), 1)), "An existing import was found",
         "The existing import created 1 task."},
        {ImportRecoveryRequirement::existingImport(result(request("Roadmap", 0), 0)), "An existing import was found",
         "The existing import created 0 tasks."},
        {ImportRecoveryRequirement::unsupportedReceiptVersion(), "Import recovery needs attention",
         "Update Dovede before changing or discarding this pending import."},
        {ImportRecoveryRequirement::corruptReceipt(), "Import recovery needs attention",
         "The local recovery receipt cannot be read. No source task content was stored in it."},
    };
    // Comparing the whole projection means a requirement must not set a count, flag or row beside
    // its title and detail.
    for (const auto& c : recoveries)
        EXPECT_EQ(project(State{State::RecoveryRequired{c.requirement}}), projected(Stage::recovery, c.title, c.detail));
}

TEST(ImportSettingsProjection, PreparationFailuresAreWorded) {
    using F = ImportFileReadFailure;
    // Byte limits are shown in whole MiB, rounded down. 26'214'400 / 1'048'576 is exactly 25, and
    // 27'262'975 is one byte short of 26 MiB, so it also reads 25. In the same way 1'572'864
    // bytes, or 1.5 MiB, reads 1 MiB. Row and column limits are printed as plain digits without
    // grouping, as in 10000. For rowHasTooManyColumns(4, 5, 3) the sentence mentions just the row,
    // 4.
    const std::pair<ImportPreparationFailure, const char*> cases[] = {
        {ImportPreparationFailure::fileRead(F::tooManyFiles(25)), "Choose no more than 25 Todoist project exports in one import."},
        {ImportPreparationFailure::fileRead(F::fileTooLarge(26'214'400)), "The selected CSV exceeds the 25 MiB file limit."},
        {ImportPreparationFailure::fileRead(F::fileTooLarge(27'262'975)), "The selected CSV exceeds the 25 MiB file limit."},
        {ImportPreparationFailure::fileRead(F::batchTooLarge(1'572'864)),
         "The selected Todoist files exceed 1 MiB together. Split them into separate imports."},
        {ImportPreparationFailure::fileRead(F::accessDenied()), "Dovede could not access the selected file. Choose it again."},
        {ImportPreparationFailure::fileRead(F::unavailable()), "File access is unavailable. Choose the CSV again."},
        {ImportPreparationFailure::fileRead(F::cancelled()), "Reading the selected file was cancelled."},
        {ImportPreparationFailure::csv(CSVParseFailure::fileTooLarge(1, 1'000'000)), "The CSV exceeds the 0 MiB file limit."},
        {ImportPreparationFailure::csv(CSVParseFailure::malformedQuoting(12)), "CSV quoting is malformed near row 12."},
        {ImportPreparationFailure::csv(CSVParseFailure::tooManyRows(10001, 10000)), "The CSV exceeds the 10000-row limit."},
        {ImportPreparationFailure::csv(CSVParseFailure::rowHasTooManyColumns(4, 5, 3)), "Row 4 has more cells than the header."},
        {ImportPreparationFailure::csv(CSVParseFailure::headerHasTooManyColumns(10000)),
         "The CSV's header row exceeds the 10000-column limit."},
        {ImportPreparationFailure::csv(CSVParseFailure::headerTooLong(1048576)),
         "The CSV's header row exceeds the 1 MiB header limit."},
        {ImportPreparationFailure::csv(CSVParseFailure::invalidUTF8()), "Export the CSV as UTF-8 and try again."},
        {ImportPreparationFailure::csv(CSVParseFailure::containsNUL()), "The file contains unsupported binary data."},
        {ImportPreparationFailure::csv(CSVParseFailure::emptyFile()), "The selected CSV is empty."},
        {ImportPreparationFailure::csv(CSVParseFailure::cancelled()), "CSV analysis was cancelled."},
    };
    // The failure affects the detail sentence alone; stage and title are the same for the whole
    // table.
    for (const auto& [failure, sentence] : cases)
        EXPECT_EQ(project(State{State::PreparationFailed{analysisRequest(1), failure}}),
                  projected(Stage::preparationFailed, "Dovede couldn't read this CSV", sentence));
}

TEST(ImportSettingsProjection, MappingStageFollowsReceiptDestinationsAndAnalysis) {
    // A mapping that carries this receipt is a rebuild of an earlier import, which replaces the
    // usual setup title and text.
    const auto p = receipt(0, attempt(0), request("Roadmap", 0));
    const std::string one = "Dovede will create this as a new project \u2014 you don't need to create one first. Check its "
                            "name, owner, and task setup before previewing the tasks.";
    const std::string many = "Dovede will create a new project for each selected CSV \u2014 you don't need to create them "
                             "first. Check each destination before previewing the tasks.";
    const std::string rebuild = "Recreate the original mapping exactly. Dovede will compare the source fingerprint and "
                                "normalized plan digest before retrying.";
    auto single = mapping(1);
    // Just the draft is edited here and for the empty case; the analysis that came with mapping(1)
    // stays as it was. That separates what is read from the draft from what is not.
    auto two = mapping(1);
    two.draft.destinations.push_back(two.draft.destinations[0]);
    auto empty = mapping(1);
    empty.draft.destinations.clear();
    auto busy = mapping(1, true, p);
    struct Case {
        ImportMappingState mapping;
        const char* title;
        std::string detail;
        bool canContinue;
    };
    // Title and detail depend first on the receipt, then on the number of draft destinations.
    // Exactly one gives the singular wording, while two and zero both give the plural. The busy
    // case keeps the rebuild title but swaps the detail for the checking message and blocks
    // continuing until the check is over.
    const Case cases[] = {
        {single, "Set up your new project", one, true},
        {two, "Set up your new projects", many, true},
        {empty, "Set up your new projects", many, true},
        {mapping(1, false, p), "Rebuild the pending import", rebuild, true},
        {busy, "Rebuild the pending import", "Checking the updated mapping\u2026", false},
    };
    for (const auto& c : cases) {
        const auto out = project(State{State::Mapping{c.mapping}});
        EXPECT_EQ(out.stage, Stage::mapping);
        EXPECT_EQ(out.title, c.title);
        EXPECT_EQ(out.detail, c.detail);
        EXPECT_EQ(out.canContinueToPreview, c.canContinue);
        EXPECT_FALSE(out.canCommit);
        // The count stays 1 even for the drafts with two or no destinations, so it isn't taken
        // from the draft's destination list.
        EXPECT_EQ(out.projectCount, 1);
    }
    // An invalid analysis must block the preview even though no check is running and the draft
    // itself is unchanged.
    auto invalid = mapping(1);
    invalid.analysis = invalidAnalysis();
    EXPECT_FALSE(project(State{State::Mapping{invalid}}).canContinueToPreview);
}

TEST(ImportSettingsProjection, PreviewCountsThePlan) {
    // Each number is given a different source: three tasks in the intent, one skipped task and two
    // blank warnings. The skipped task is reported beside the active ones and not subtracted from
    // them, so the expected counts are 3 and 1. Setting canCommit is part of the expectation,
    // whereas the mapping stage must leave it false.
    auto single = plan({"Roadmap"});
    single.destinations.first.intent = intent("Roadmap", 3);
    single.destinations.first.skippedTaskCount = 1;
    single.warnings = {ImportProblem{}, ImportProblem{}};
    auto out = project(State{State::Preview{single}});
    auto expected = projected(Stage::preview, "Preview the import",
                              "Dovede will create one new project. The import cannot be undone in one action.");
    expected.projectCount = 1;
    expected.activeTaskCount = 3;
    expected.skippedTaskCount = 1;
    expected.warningCount = 2;
    expected.canCommit = true;
    EXPECT_EQ(out, expected);
    // A single project is spelled out as "one new project", but several are written with a digit,
    // so both forms are pinned.
    EXPECT_EQ(project(State{State::Preview{plan({"A", "B", "C"})}}).detail,
              "Dovede will create 3 new projects. The import cannot be undone in one action.");
}

TEST(ImportSettingsProjection, ProgressRowsFollowEachDestination) {
    const auto r = request("A", 0);
    const auto pending = PendingWorkspaceImport(receipt(0, attempt(0), r), r, 0);
    ImportRun run2;
    // The position is the list's size before the append, so the first call gets 0 and the eighth
    // gets 7. Those indexes have to match the expected rows, which means the order of the calls
    // below matters.
    const auto add = [&](Dest state, std::string name) {
        run2.destinations.push_back(ImportDestinationRun::make(static_cast<std::int64_t>(run2.destinations.size()),
                                                               std::move(name), std::move(state)));
    };
    add(Dest{Dest::Pending{r, attempt(0)}}, "P");
    add(Dest{Dest::Authenticating{r, attempt(0)}}, "Au");
    add(Dest{Dest::Persisting{WorkspaceImportSubmission{0, attempt(0), r}}}, "Pe");
    add(Dest{Dest::Submitting{pending}}, "S");
    // While a result is being reconciled, the row shows a fixed reassurance and not the wording of
    // the serverFailure stored with it.
    add(Dest{Dest::Reconciling{pending, ImportFailure::of(K::serverFailure)}}, "R");
    add(Dest{Dest::Imported{result(r, 1)}}, "I");
    // Here the failure's own sentence becomes the detail. The actions are stored as a first
    // element plus a rest, and the row must list them flattened in that order: retry, skip, stop.
    add(Dest{Dest::NeedsUserAction{r, attempt(0), std::nullopt, ImportFailure::of(K::destinationRejected),
                                   NonEmptyArray<ImportUserAction>{ImportUserAction::retry,
                                                                   {ImportUserAction::skip, ImportUserAction::stop}}}},
        "N");
    add(Dest{Dest::Cancelled{}}, "C");
    const auto out = project(State{State::Committing{run2}});
    EXPECT_EQ(out.stage, Stage::progress);
    EXPECT_EQ(out.title, "Import progress");
    EXPECT_EQ(out.detail,
              "Projects are created one at a time. Completed projects remain if a later one needs attention.");
    EXPECT_EQ(out.projectCount, 8);
    using A = ImportUserAction;
    // Authenticating, persisting and submitting are separate steps in the session but appear as
    // the same importing status. The last field is empty except for the destination that waits for
    // the user.
    const std::vector<ImportProgressRow> rows = {
        {0, "P", Status::pending, std::nullopt, {}},
        {1, "Au", Status::importing, std::nullopt, {}},
        {2, "Pe", Status::importing, std::nullopt, {}},
        {3, "S", Status::importing, std::nullopt, {}},
        {4, "R", Status::checkingResult, "The request may have completed; Dovede is checking safely.", {}},
        {5, "I", Status::imported, "1 task", {}},
        {6, "N", Status::needsAttention, "This destination could not be created.", {A::retry, A::skip, A::stop}},
        {7, "C", Status::cancelled, std::nullopt, {}},
    };
    EXPECT_EQ(out.progressRows, rows);
}

TEST(ImportSettingsProjection, EveryFailureIsWorded) {
    // Rate limiting is listed apart from the plain kinds because its sentence contains the delay:
    // 1 gives "1 second", 0 gives "0 seconds". Several kinds share a sentence on purpose of the
    // expected text, such as the three uncertain results and the two sign-in failures.
    const std::pair<ImportFailure, const char*> cases[] = {
        {ImportFailure::rateLimited(1), "Try again after 1 second."},
        {ImportFailure::rateLimited(0), "Try again after 0 seconds."},
        {ImportFailure::of(K::definitelyNotSent), "The request was not sent. You can safely retry."},
        {ImportFailure::of(K::unknownAfterSend), "The result is uncertain; Dovede must check before retrying."},
        {ImportFailure::of(K::serverFailure), "The result is uncertain; Dovede must check before retrying."},
        {ImportFailure::of(K::unauthenticated), "Sign in to continue checking this import."},
        {ImportFailure::of(K::reconciliationUnauthenticated), "Sign in to continue checking this import."},
        {ImportFailure::of(K::importsDisabled), "Imports are temporarily disabled."},
        {ImportFailure::of(K::authorityChanged), "Project ownership or Team policy changed."},
        {ImportFailure::of(K::quotaExceeded), "The workspace quota was reached."},
        {ImportFailure::of(K::payloadTooLarge), "This destination is too large; correct or split it."},
        {ImportFailure::of(K::validationRejected), "The server rejected this destination; review its mapping."},
        {ImportFailure::of(K::digestMismatch), "The import contract did not match. Stop and update Dovede."},
        {ImportFailure::of(K::digestConflict), "This import ID already belongs to another result."},
        {ImportFailure::of(K::destinationRejected), "This destination could not be created."},
        {ImportFailure::of(K::recoveryPersistenceUnavailable), "Dovede could not save the duplicate-safe recovery receipt."},
        {ImportFailure::of(K::unexpectedServer), "The result is uncertain; Dovede must check before retrying."},
        {ImportFailure::of(K::receiptMissingWithinGrace), "The result is not visible yet; Dovede will check again."},
        {ImportFailure::of(K::receiptMissingAfterGrace), "Select the original source file again to continue safely."},
    };
    const auto r = request("A", 0);
    // A failure's sentence is reached through a row, so each one is put into a run whose single
    // destination needs user action. If no row came back, at(0) would throw and fail the test
    // instead of reading past the end.
    for (const auto& [failure, sentence] : cases) {
        ImportRun one;
        one.destinations.push_back(ImportDestinationRun::make(
            0, std::nullopt,
            Dest{Dest::NeedsUserAction{r, attempt(0), std::nullopt, failure, NonEmptyArray<ImportUserAction>{ImportUserAction::stop, {}}}}));
        EXPECT_EQ(project(State{State::Committing{one}}).progressRows.at(0).detail, sentence);
    }
}

TEST(ImportSettingsProjection, FinishedStageSummarisesTheRun) {
    // One destination was imported and one cancelled. The headline and projectCount cover just the
    // imported one, while both still get a row.
    const ImportRunSummary summary{1, 1, 1,
                                   {ImportDestinationSummary{0, "A", ImportDestinationSummaryOutcome::imported(1)},
                                    ImportDestinationSummary{1, "B", ImportDestinationSummaryOutcome::cancelled()}}};
    auto expected = projected(Stage::finished, "Import complete", "Imported 1 project and 1 task.");
    expected.projectCount = 1;
    expected.activeTaskCount = 1;
    expected.skippedTaskCount = 1;
    expected.progressRows = {{0, "A", Status::imported, "1 task", {}}, {1, "B", Status::cancelled, std::nullopt, {}}};
    EXPECT_EQ(project(State{State::Finished{summary}}), expected);
    // An empty summary is still a finished import: the sentence uses the plural for zero, and the
    // counts and rows stay at their defaults.
    EXPECT_EQ(project(State{State::Finished{ImportRunSummary{}}}),
              projected(Stage::finished, "Import complete", "Imported 0 projects and 0 tasks."));
    // An imported destination without tasks keeps a detail of "0 tasks", unlike a cancelled one,
    // which has no detail at all.
    EXPECT_EQ(project(State{State::Finished{ImportRunSummary{
                          1, 0, 0, {ImportDestinationSummary{0, "A", ImportDestinationSummaryOutcome::imported(0)}}}}})
                  .progressRows.at(0)
                  .detail,
              "0 tasks");
}

TEST(ImportSettingsProjection, ProblemMessagesAddTheRowThenTheLimit) {
    // One problem is changed step by step so that each optional part is seen alone and combined.
    // The base sentence keeps its full stop, the row follows in parentheses, and the limit comes
    // last. Resetting the row must leave no gap or empty parentheses before the limit.
    ImportProblem problem;
    problem.code = ImportProblem::Code::titleTooLong;
    EXPECT_EQ(problemMessage(problem), "A task title is too long.");
    problem.logicalRecord = 12;
    EXPECT_EQ(problemMessage(problem), "A task title is too long. (row 12)");
    problem.limit = 1000;
    EXPECT_EQ(problemMessage(problem), "A task title is too long. (row 12) Limit: 1000.");
    problem.logicalRecord.reset();
    EXPECT_EQ(problemMessage(problem), "A task title is too long. Limit: 1000.");
    // Starting from a fresh problem drops the limit of 1000, which would otherwise be appended to
    // the Jira sentence.
    problem = ImportProblem{};
    problem.code = ImportProblem::Code::invalidJiraBaseURL;
    EXPECT_EQ(problemMessage(problem),
              "Jira base URL must be an HTTPS origin without credentials, a path, query, or fragment.");
    // Walking the enum's listed cases means a newly listed code is checked without editing this
    // test. The name streamed at the end shows which code lacks a sentence.
    for (const auto& [code, text] : EnumTraits<ImportProblem::Code>::cases) {
        ImportProblem each;
        each.code = code;
        EXPECT_FALSE(problemMessage(each).empty()) << text;
    }
}

// Sets the two fields that the section projection tests depend on and leaves the rest at their
// defaults. A missing section and an empty section name are different inputs, so the parameter is
// optional.
ImportTaskDraft task(std::optional<std::string> section, ImportTaskDisposition disposition) {
    ImportTaskDraft out;
    out.sourceSection = std::move(section);
    out.disposition = disposition;
    return out;
}

TEST(TodoistSectionMappingProjection, GroupsTasksBySectionInOrderOfAppearance) {
    ImportDestinationDraft destination;
    // The seven tasks are arranged to separate the grouping rules. The second A comes after a task
    // without a section, so grouping must not depend on neighbours: A still gets one row with
    // count 2, placed first. The Mixed tasks disagree on disposition, so their row has none. The
    // last task has an empty section name, which must not merge with the missing section.
    destination.tasks = {task("A", ImportTaskDisposition::skip()), task(std::nullopt, ImportTaskDisposition::backlog()),
                         task("A", ImportTaskDisposition::skip()), task("B", ImportTaskDisposition::backlog()),
                         task("Mixed", ImportTaskDisposition::backlog()), task("Mixed", ImportTaskDisposition::inMotion()),
                         task("", ImportTaskDisposition::backlog())};
    const auto rows = TodoistSectionMappingProjection::rows(destination);
    const std::vector<TodoistSectionMappingRow> expected = {
        {"A", 2, ImportTaskDisposition::skip()},
        {std::nullopt, 1, ImportTaskDisposition::backlog()},
        {"B", 1, ImportTaskDisposition::backlog()},
        {"Mixed", 2, std::nullopt},
        {"", 1, ImportTaskDisposition::backlog()},
    };
    EXPECT_EQ(rows, expected);
    // The two easily confused rows need distinct ids. A missing section gets the fixed id and a
    // readable title, while an empty name gives the bare "section:" prefix and an empty title.
    EXPECT_EQ(rows[1].id(), "no-section");
    EXPECT_EQ(rows[1].displayTitle(), "No section");
    EXPECT_EQ(rows[4].id(), "section:");
    EXPECT_EQ(rows[4].displayTitle(), "");
    EXPECT_TRUE(TodoistSectionMappingProjection::rows(ImportDestinationDraft{}).empty());
}

TEST(TodoistSectionMappingProjection, AppliesADispositionToOneSectionOfOneDestination) {
    ImportDraft draft;
    ImportDestinationDraft destination;
    destination.tasks = {task("A", ImportTaskDisposition::backlog()), task(std::nullopt, ImportTaskDisposition::backlog())};
    // Both destinations start out identical, so a change applied to the wrong one, or to both,
    // shows up.
    draft.destinations = {destination, destination};
    // Valid indexes are 0 and 1 here. Both -1 and 2 fall outside and must return the draft
    // unchanged.
    EXPECT_EQ(TodoistSectionMappingProjection::applying(ImportTaskDisposition::skip(), std::nullopt, -1, draft), draft);
    EXPECT_EQ(TodoistSectionMappingProjection::applying(ImportTaskDisposition::skip(), std::nullopt, 2, draft), draft);
    const auto applied = TodoistSectionMappingProjection::applying(ImportTaskDisposition::skip(), std::nullopt, 1, draft);
    // At index 1, std::nullopt selects tasks without a section and does not act as a wildcard. The
    // task in A keeps backlog, the one without a section becomes skip, and destination 0 is
    // untouched.
    EXPECT_EQ(applied.destinations[0], draft.destinations[0]);
    EXPECT_EQ(applied.destinations[1].tasks[0].disposition, ImportTaskDisposition::backlog());
    EXPECT_EQ(applied.destinations[1].tasks[1].disposition, ImportTaskDisposition::skip());
}

}  // namespace import_settings_projection_tests
}  // namespace dovede
