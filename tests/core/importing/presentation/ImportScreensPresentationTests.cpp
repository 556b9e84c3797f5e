/*
 * Checks the wording, symbols, colours and enabling rules of the import screens, from choosing
 * files through preview, progress and recovery to mapping sections and columns. The tests call the
 * presentation functions on hand-built values and compare the results, so a changed word or colour
 * fails here. Two parts go through more of the import code: a count line is compared with what
 * ImportValidator really puts into a plan, and ImportPlanBuilder parses sample CSV text into the
 * configurations. Edits to a draft or configuration come back as a new value, so a test must
 * assign each result before its next step reads it.
 */
#include <gtest/gtest.h>

#include "core/importing/plan/ImportPlanBuilder.hpp"
#include "core/importing/presentation/GenericColumnMappingPresentation.hpp"
#include "core/importing/plan/ImportValidator.hpp"
#include "core/importing/presentation/ImportMappingPresentation.hpp"
#include "core/importing/presentation/ImportPreviewPresentation.hpp"
#include "core/importing/presentation/ImportProgressPresentation.hpp"
#include "core/importing/presentation/ImportSourcePresentation.hpp"
#include "core/importing/settings/TodoistSectionMappingProjection.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede {
namespace import_screens_presentation_tests {

using Source = ImportFileSelection::Source;
using Code = ImportProblem::Code;

// ---- Source selection

TEST(ImportSourcePresentation, FileNamesBecomeProjectNames) {
    struct Case {
        const char* file;
        const char* project;
    };
    // The name loses its folders, its last extension and the spaces and tabs around it: "  Launch
    // plan \t.txt" becomes "Launch plan", and "archive.tar.csv" loses just ".csv". When nothing is
    // left, as with " .csv", the fallback "Imported tasks" is used, so that input does not give a
    // blank project name.
    const Case cases[]{
        {"Alpha.csv", "Alpha"},
        {"/home/ann/exports/Beta.csv", "Beta"},
        {" .csv", "Imported tasks"},
        {"  Launch plan \t.txt", "Launch plan"},
        {"Export 2024.csv", "Export 2024"},
        {"archive.tar.csv", "archive.tar"},
        {"README", "README"},
    };
    // The file is streamed into the message because the assertion itself prints the two project
    // names and not the input that led to them.
    for (const auto& c : cases) EXPECT_EQ(ImportSourcePresentation::projectName(c.file), c.project) << c.file;
}

TEST(ImportSourcePresentation, AChoiceOfFilesBecomesTheSelectionOfItsCard) {
    const auto personal = ImportDestinationAuthority::personal();
    EXPECT_EQ(ImportSourcePresentation::selection("t", ImportSourceChoice::todoist, GenericCSVImportPreset::jira,
                                                  {"Alpha.csv", "Beta.csv", " .csv"}),
              (ImportFileSelection{"t", Source{Source::TodoistBatch{
                                            *NonEmptyArray<std::string>::fromList({"Alpha", "Beta", "Imported tasks"}),
                                            personal}}}));
    EXPECT_EQ(ImportSourcePresentation::selection("t", ImportSourceChoice::todoist, GenericCSVImportPreset::jira,
                                                  {"Alpha.csv"}),
              (ImportFileSelection{"t", Source{Source::Todoist{"Alpha", personal}}}));
    // For the generic choice the preset does count: it travels in the source next to the project
    // name taken from the file.
    EXPECT_EQ(ImportSourcePresentation::selection("t", ImportSourceChoice::generic, GenericCSVImportPreset::custom,
                                                  {"Export 2024.csv"}),
              (ImportFileSelection{"t", Source{Source::GenericPreset{GenericCSVImportPreset::custom, "Export 2024", personal}}}));
}

TEST(ImportSourcePresentation, SeveralFilesAreTakenOnlyForTodoistOutsideARecovery) {
    struct Case {
        ImportSourceChoice choice;
        std::size_t files;
        bool reselecting;
        bool allowsSeveral;
        std::optional<std::string> refusal;
    };
    const Case cases[]{
        {ImportSourceChoice::todoist, 3, false, true, std::nullopt},
        {ImportSourceChoice::todoist, 1, true, false, std::nullopt},
        {ImportSourceChoice::todoist, 2, true, false, "Choose the one CSV used for the pending project."},
        {ImportSourceChoice::generic, 2, false, false, "Choose one generic CSV file."},
        {ImportSourceChoice::generic, 2, true, false, "Choose the one CSV used for the pending project."},
        {ImportSourceChoice::generic, 1, false, false, std::nullopt},
    };
    // The two functions have to agree. Where allowsSeveralFiles is false, two files must be
    // refused with a text, and nullopt from refusal means that the choice may go on.
    for (const auto& c : cases) {
        EXPECT_EQ(ImportSourcePresentation::allowsSeveralFiles(c.choice, c.reselecting), c.allowsSeveral);
        EXPECT_EQ(ImportSourcePresentation::refusal(c.choice, c.files, c.reselecting), c.refusal);
    }
}

TEST(ImportSourcePresentation, TheCSVCardsNotesFollowThePreset) {
    EXPECT_TRUE(ImportSourcePresentation::genericDetailsHaveHelpLink(GenericCSVImportPreset::jira));
    EXPECT_FALSE(ImportSourcePresentation::genericDetailsHaveHelpLink(GenericCSVImportPreset::custom));
    // The search looks at the first note and for a fragment of it, so the place of this note
    // matters here while the rest of its wording is free to change.
    EXPECT_NE(ImportSourcePresentation::genericDetails(GenericCSVImportPreset::jira).front().find("Attachment links"),
              std::string::npos);
    EXPECT_NE(ImportSourcePresentation::genericDetails(GenericCSVImportPreset::custom).front().find("Dovede suggests"),
              std::string::npos);
    EXPECT_EQ(ImportSourcePresentation::presetHint(GenericCSVImportPreset::custom), "Starts from common CSV column names");
}

// ---- Preview

ImportCommitTaskV1 task(std::string title, ImportInitialStatus status = ImportInitialStatus::backlog) {
    // Members in a braced list are initialised from left to right, so the row id is built from
    // title before title is moved away. In an ordinary function call that order would not be
    // guaranteed.
    return ImportCommitTaskV1{"row:" + title, std::move(title), "", status};
}

ValidatedImportDestination destination(std::string name, std::size_t tasks, std::int64_t skipped = 0,
                                       ImportSourceKind kind = ImportSourceKind::todoistCSV) {
    ImportCommitIntentV1 intent;
    intent.source.kind = kind;
    intent.destination.projectName = std::move(name);
    // The index makes the titles differ, and with them the row ids, which run "row:Task 0",
    // "row:Task 1" and so on.
    for (std::size_t i = 0; i < tasks; ++i) intent.tasks.push_back(task("Task " + std::to_string(i)));
    return ValidatedImportDestination{std::move(intent), skipped, {}};
}

// Needs at least one destination: the result of fromList is dereferenced without a check, and an
// empty list cannot become a NonEmptyArray.
ValidatedImportPlan plan(std::vector<ValidatedImportDestination> destinations, std::vector<ImportProblem> warnings = {}) {
    return ValidatedImportPlan{*NonEmptyArray<ValidatedImportDestination>::fromList(std::move(destinations)),
                               std::move(warnings)};
}

// The severity is set explicitly here. A problem built from its code alone, as in the issues card
// test, takes the default severity and is shown as blocking.
ImportProblem warning(Code code) { return ImportProblem{code, ImportProblemSeverity::warning, 3, std::nullopt, std::nullopt}; }

TEST(ImportPreviewPresentation, OneDestinationOfOneTaskSpeaksInTheSingular) {
    const auto single = plan({destination("Launch", 1)});
    ImportSettingsStateProjection counts;
    counts.projectCount = 1;
    counts.activeTaskCount = 1;
    const auto chips = ImportPreviewPresentation::countChips(counts);
    // The skipped chip appears even at zero, while the warning count, left at its default here,
    // adds no chip. The exact size is asserted first because the lines below read the chips by
    // index.
    ASSERT_EQ(chips.size(), 3u);
    EXPECT_EQ(chips[0].text, "1 project");
    EXPECT_EQ(chips[1].text, "1 active");
    EXPECT_EQ(chips[2].text, "0 skipped");
    // The arguments are the projects requested, the slots remaining and the total, here 1, 25 and
    // 25.
    EXPECT_EQ(ImportPreviewPresentation::quotaLine(1, 25, 25).text,
              "Quota preview: 1 new project; 25 of 25 owner slots remained at the last refresh.");
    EXPECT_EQ(ImportPreviewPresentation::confirmationTitle(single),
              "I understand this will create one new Dovede project with 1 task, and the import cannot be undone in "
              "one action.");
    EXPECT_EQ(ImportPreviewPresentation::importButtonTitle(1), "Import project");
    EXPECT_EQ(ImportPreviewPresentation::retentionLine(true), "The selected CSV file is not retained.");
}

TEST(ImportPreviewPresentation, SeveralDestinationsCountTheirTasksTogether) {
    const auto three = plan({destination("A", 40), destination("B", 50), destination("C", 30)});
    // The task count is the sum over the destinations, 40 + 50 + 30 = 120, and not the size of the
    // first one.
    EXPECT_EQ(ImportPreviewPresentation::confirmationTitle(three),
              "I understand this will create 3 new Dovede projects with 120 tasks, and the import cannot be undone in "
              "one action.");
    EXPECT_EQ(ImportPreviewPresentation::importButtonTitle(3), "Import 3 projects");
    ImportSettingsStateProjection counts;
    counts.projectCount = 3;
    counts.warningCount = 1;
    // A warning count above zero adds its chip after the projects, active and skipped chips, so
    // back() reaches it.
    EXPECT_EQ(ImportPreviewPresentation::countChips(counts).back().text, "1 warnings");
}

TEST(ImportPreviewPresentation, TheQuotaLineWarnsOnlyBelowTheRequest) {
    struct Case {
        std::int64_t requested, remaining;
        ThemeColor color;
        std::string symbol;
    };
    // The edge lies at equality: asking for 2 with 2 remaining is still fine, and asking for 2
    // with 1 remaining turns the line into a warning. The total stays at 25 in both rows, so the
    // change comes from the remaining slots alone.
    const Case cases[]{{2, 2, DovedeColor::inkSoft, "checkmark.circle"}, {2, 1, DovedeColor::warning, "exclamationmark.triangle"}};
    for (const auto& c : cases) {
        const auto line = ImportPreviewPresentation::quotaLine(c.requested, c.remaining, 25);
        EXPECT_EQ(line.color, c.color);
        EXPECT_EQ(line.symbol, c.symbol);
    }
    EXPECT_EQ(ImportPreviewPresentation::quotaLine(2, 1, 25).text,
              "Quota preview: this requests 2 projects, but only 1 owner slots remained at the last refresh.");
}

TEST(ImportPreviewPresentation, OnlyTheConfirmationsEnableImport) {
    struct Case {
        const char* name;
        ValidatedImportPlan plan;
        bool asksSkipped;
    };
    // A second confirmation is asked for when content will be left out: a skip count in any
    // destination, or a warning about an orphan note, an unknown row type or layout metadata. The
    // duplicate column warning in the first row shows that a warning as such is not enough. The
    // last row puts its 3 skipped rows in the second destination, so a check of the first one
    // alone would fail.
    const std::vector<Case> cases{
        {"nothing skipped", plan({destination("A", 2)}, {warning(Code::duplicateSemanticColumn)}), false},
        {"a skipped row", plan({destination("A", 2, 1)}), true},
        {"an orphan note", plan({destination("A", 2)}, {warning(Code::orphanNote)}), true},
        {"an unknown Todoist row", plan({destination("A", 2)}, {warning(Code::unknownTodoistRecordType)}), true},
        {"layout metadata", plan({destination("A", 2)}, {warning(Code::unsupportedTodoistMetadata)}), true},
        {"a later destination's skipped row", plan({destination("A", 2), destination("B", 2, 3)}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImportPreviewPresentation::requiresSkippedContentConfirmation(c.plan), c.asksSkipped);
        // The flags are the general confirmation and then the one for skipped content. The second
        // cannot stand in for the first, even in a plan that asks for both.
        EXPECT_FALSE(ImportPreviewPresentation::canImport(c.plan, false, true));
        // With the general confirmation alone, import is enabled exactly when the plan does not
        // ask about skipped content, hence the negated expectation.
        EXPECT_EQ(ImportPreviewPresentation::canImport(c.plan, true, false), !c.asksSkipped);
        EXPECT_TRUE(ImportPreviewPresentation::canImport(c.plan, true, true));
    }
}

TEST(ImportPreviewPresentation, ADestinationsSampleStopsAtEightTasks) {
    // The sample holds eight tasks, so 8 leaves nothing to announce and 9 leaves 9 - 8 = 1.
    EXPECT_EQ(ImportPreviewPresentation::moreTasksLine(8), std::nullopt);
    EXPECT_EQ(ImportPreviewPresentation::moreTasksLine(9), "And 1 more\u2026");
    EXPECT_EQ(ImportPreviewPresentation::destinationCounts(12, 3), "12 active \u00B7 3 skipped");
    EXPECT_FALSE(ImportPreviewPresentation::showsTodoistReminder(plan({destination("A", 1, 0, ImportSourceKind::genericCSV)})));
    EXPECT_TRUE(ImportPreviewPresentation::showsTodoistReminder(
        plan({destination("A", 1, 0, ImportSourceKind::genericCSV), destination("B", 1)})));
}

// ---- Progress, recovery and result

TEST(ImportProgressPresentation, EveryStatusAndActionHasItsWordsAndColour) {
    using S = ImportProgressStatus;
    // The empty symbol is expected: a status is told apart by its words and colour alone. The
    // table is written by hand, so a new status is not checked until it gets a row here.
    const std::pair<S, ImportLabelLook> statuses[]{
        {S::pending, {"Pending", "", DovedeColor::inkMeta}},
        {S::importing, {"Importing", "", DovedeColor::inkMeta}},
        {S::checkingResult, {"Checking result", "", DovedeColor::warning}},
        {S::imported, {"Imported", "", DovedeColor::positive}},
        {S::needsAttention, {"Needs attention", "", DovedeColor::critical}},
        {S::cancelled, {"Cancelled", "", DovedeColor::inkMeta}},
    };
    for (const auto& [status, look] : statuses) EXPECT_EQ(ImportProgressPresentation::statusLook(status), look);

    ImportProgressRow row;
    row.actions = {ImportUserAction::retry, ImportUserAction::stop};
    // The looks keep the order of the row's actions, which is why they can be compared by index
    // once the size is known.
    const auto looks = ImportProgressPresentation::actionLooks(row);
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0], (ImportActionLook{ImportUserAction::retry, "retry", "Retry", DovedeColor::accent}));
    EXPECT_EQ(looks[1], (ImportActionLook{ImportUserAction::stop, "stop", "Stop", DovedeColor::critical}));
    // The display id is a string of its own, with a hyphen, and is not the enumerator's name. In
    // the same way updateMapping is shown to the user as "Start over".
    EXPECT_EQ(ImportProgressPresentation::actionLook(ImportUserAction::signIn).displayID, "sign-in");
    EXPECT_EQ(ImportProgressPresentation::actionLook(ImportUserAction::updateMapping).label, "Start over");
    EXPECT_EQ(ImportProgressPresentation::cancelTitle(1), "Cancel import");
    EXPECT_EQ(ImportProgressPresentation::cancelTitle(2), "Cancel remaining projects");
}

TEST(ImportProgressPresentation, EachRecoveryCaseOffersItsControls) {
    using C = ImportProgressPresentation::RecoveryControl;
    using R = ImportRecoveryRequirement;
    struct Case {
        const char* name;
        R requirement;
        std::vector<C> controls;
        bool notice;
    };
    // The payloads are left at their defaults, so each row tests the kind of requirement. A
    // receipt of a newer version shows a notice and offers no control at all, while a corrupt one
    // can be discarded. Reselecting the source offers each way to choose the file as well as
    // another check.
    const std::vector<Case> cases{
        {"sign in", R::signIn({}), {C::checkStatus}, false},
        {"re-select", R::reselectSource({}), {C::chooseTodoist, C::chooseJira, C::chooseCustom, C::checkAgain}, false},
        {"existing import", R::existingImport({}), {C::done}, false},
        {"newer version", R::unsupportedReceiptVersion(), {}, true},
        {"corrupt receipt", R::corruptReceipt(), {C::discard}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImportProgressPresentation::recoveryControls(c.requirement), c.controls);
        EXPECT_EQ(ImportProgressPresentation::showsRecoveryNotice(c.requirement), c.notice);
    }
}

TEST(ImportProgressPresentation, AResultRowIsMarkedByItsOutcome) {
    // This row carries the detail "1 task", yet the expected text below is just "Launch": the
    // result look is built from the name and the status.
    ImportProgressRow imported{0, "Launch", ImportProgressStatus::imported, "1 task", {}};
    ImportProgressRow cancelled{1, "Hiring", ImportProgressStatus::cancelled, std::nullopt, {}};
    EXPECT_EQ(ImportProgressPresentation::resultLook(imported),
              (ImportLabelLook{"Launch", "checkmark.circle.fill", DovedeColor::positive}));
    EXPECT_EQ(ImportProgressPresentation::resultLook(cancelled), (ImportLabelLook{"Hiring", "minus.circle", DovedeColor::inkMeta}));
}

// ---- Mapping

ImportTaskDraft draftTask(std::optional<std::string> section, ImportTaskDisposition disposition) {
    // The fixed title keeps the draft acceptable to the validator, so that a test which cares
    // about sections or dispositions gets no blank-title problem. Tests about titles overwrite it.
    ImportTaskDraft t;
    t.title = "T";
    t.sourceSection = std::move(section);
    t.disposition = disposition;
    return t;
}

TEST(ImportMappingPresentation, TheCountLineAndHeadings) {
    // The index counts from zero and the heading from one, so index 1 of 3 reads "New project 2".
    // A lone destination gets no number.
    EXPECT_EQ(ImportMappingPresentation::cardHeading(0, 1), "New project");
    EXPECT_EQ(ImportMappingPresentation::cardHeading(1, 3), "New project 2");
}

// The count line counts what the import will really create: a row the analysis refuses
// (blank or too long title, too large summary), skipped or not, is a row to fix and no
// task ready; the line then turns to a warning.
TEST(ImportMappingPresentation, TheCountLineCountsOnlyWhatWillBeImported) {
    const ImportSource source{ImportSourceKind::genericCSV, ImportAdapterVersion::customV1, ""};
    const auto titled = [](std::string title, ImportTaskDisposition disposition) {
        ImportTaskDraft t = draftTask(std::nullopt, disposition);
        t.title = std::move(title);
        return t;
    };
    const auto backlog = ImportTaskDisposition::backlog();
    const auto skip = ImportTaskDisposition::skip();
    // One character over the limit: the table below accepts a title of 1000 characters and counts
    // this one as a row to fix.
    const std::string longTitle(1001, 'x');
    ImportTaskDraft hugeSummary = titled("Huge", backlog);
    hugeSummary.nativeSummary = std::string(65537, 's');
    // The generic CSV source used here does not accept this active status, so the task counts
    // among the rows to fix although its title is fine.
    ImportTaskDraft waiting = titled("Waiting", ImportTaskDisposition::active(WorkStatus::waiting));
    struct Case {
        std::vector<ImportTaskDraft> tasks;
        std::string text;
        bool warns;
    };
    // A row with a problem is counted as one to fix even when it is set to skip, and it is then
    // left out of the skipped number. In the last case the blank title, the long title, the huge
    // summary and the waiting task make 4 rows to fix, and the remaining skipped "T" makes the 1
    // skipped. Skipping everything gives 0 ready but no warning.
    const std::vector<Case> cases{
        {{titled("T", backlog)}, "1 task ready to import", false},
        {{titled("T", skip), titled("U", skip)}, "0 tasks ready to import \u00B7 2 skipped", false},
        {{titled(std::string(1000, 'x'), backlog), titled("  ", backlog), titled("T", ImportTaskDisposition::inMotion())},
         "2 tasks ready to import \u00B7 1 row to fix", true},
        {{titled("", skip), titled(longTitle, backlog), hugeSummary, waiting, titled("T", skip)},
         "0 tasks ready to import \u00B7 1 skipped \u00B7 4 rows to fix", true},
    };
    for (const auto& c : cases) {
        ImportDestinationDraft destination;
        destination.tasks = c.tasks;
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ImportMappingPresentation::taskCountSummary(destination, source), c.text);
        const ImportLabelLook look = ImportMappingPresentation::taskCountLook(destination, source);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.symbol, c.warns ? "exclamationmark.triangle" : "checkmark.circle");
        EXPECT_EQ(look.color, c.warns ? DovedeColor::warning : DovedeColor::inkSoft);
        // What is ready is what the analysis puts into the intent.
        ImportDraft draft{source, {destination}, {}};
        // A blank project name is a problem of its own. Without a name here the validator would
        // refuse every draft, and the comparison would say nothing about the tasks.
        draft.destinations[0].projectName = "P";
        const ImportAnalysis analysis = ImportValidator::validate(draft);
        // The line starts with its number and stoll stops at the first character that is not a
        // digit, so "2 tasks ready to import" gives 2.
        const std::int64_t ready = std::stoll(c.text);
        const auto* plan = analysis.validation.value();
        // A draft with a row to fix yields no tasks to import, so 0 is expected even where the
        // text says that 2 are ready. A null plan counts as 0 as well. For the clean drafts the
        // two numbers must be equal.
        EXPECT_EQ(plan ? static_cast<std::int64_t>(plan->destinations.first.intent.tasks.size()) : 0,
                  c.warns ? 0 : ready);
    }
}

TEST(ImportMappingPresentation, OwnersAndTaskSetups) {
    const auto team = UUID::random();
    const std::vector<CreateProjectOwnerOption> options{{std::nullopt, "Just me"}, {team, "Design"}};
    // The option is found by its team id. The "Just me" option has no team and sits at index 0,
    // which is also where an unknown team ends up.
    EXPECT_EQ(ImportMappingPresentation::selectedOwnerIndex(options, {ProjectBoardMode::collective, team}), 1u);
    // A team no longer offered shows the first option.
    EXPECT_EQ(ImportMappingPresentation::selectedOwnerIndex(options, {ProjectBoardMode::personal, UUID::random()}), 0u);
    // With the flag off, the text depends on the number of owner options: one option explains
    // personal boards, two point to choosing a team.
    EXPECT_EQ(ImportMappingPresentation::ownerHelp(false, 1), "Projects owned by you use personal boards.");
    EXPECT_EQ(ImportMappingPresentation::ownerHelp(false, 2), "Choose a team owner to use one collective board.");
    EXPECT_EQ(ImportMappingPresentation::ownerHelp(true, 2), "Choose separate personal boards or one team board.");

    ImportDraft draft;
    // The edit functions address a destination by index and leave the draft alone when the index
    // does not exist, so one must be present before they can have an effect.
    draft.destinations.resize(1);
    draft = ImportMappingPresentation::withOwner(draft, 0, options[1]);
    draft = ImportMappingPresentation::withBoardMode(draft, 0, ProjectBoardMode::collective);
    // Choosing the owner sets the team and choosing the mode sets how its boards are used. The
    // expected authority holds both, so the second edit must not drop the team.
    EXPECT_EQ(draft.destinations[0].authority, (ImportDestinationAuthority{ProjectBoardMode::collective, team}));
    // Back to "Just me": personal boards in the same edit.
    draft = ImportMappingPresentation::withOwner(draft, 0, options[0]);
    EXPECT_EQ(draft.destinations[0].authority, ImportDestinationAuthority::personal());
    // Out of range: unchanged.
    EXPECT_EQ(ImportMappingPresentation::renamed(draft, 4, "X"), draft);
}

TEST(ImportMappingPresentation, AMixedSectionTakesOneChoiceForAllItsTasks) {
    ImportDraft draft;
    draft.destinations.resize(1);
    // Two tasks share a section but differ in disposition, and the third has no section. This
    // gives two rows: "Doing", which cannot show a single choice, and one for the task without a
    // section.
    draft.destinations[0].tasks = {draftTask("Doing", ImportTaskDisposition::inMotion()),
                                   draftTask("Doing", ImportTaskDisposition::skip()),
                                   draftTask(std::nullopt, ImportTaskDisposition::skip())};
    auto rows = TodoistSectionMappingProjection::rows(draft.destinations[0]);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(ImportMappingPresentation::sectionMenuTitle(rows[0]), "Mixed");
    EXPECT_EQ(ImportMappingPresentation::sectionMenuTitle(rows[1]), "Skip (already done)");
    draft = ImportMappingPresentation::withSectionChoice(draft, 0, rows[0], ImportDispositionChoice::backlog);
    // The rows are computed from the draft and do not follow later edits, so they have to be
    // projected again before the new title can be read.
    rows = TodoistSectionMappingProjection::rows(draft.destinations[0]);
    EXPECT_EQ(ImportMappingPresentation::sectionMenuTitle(rows[0]), "Backlog");
    // The choice reaches the tasks of its own section and no others: the task without a section
    // keeps its earlier skip.
    EXPECT_EQ(draft.destinations[0].tasks[2].disposition, ImportTaskDisposition::skip());
}

TEST(ImportMappingPresentation, TheIssuesCardAndTheFooter) {
    // The card lists up to 20 issues, so 20 needs no extra line and 23 leaves 23 - 20 = 3.
    EXPECT_EQ(ImportMappingPresentation::moreProblemsLine(20), std::nullopt);
    EXPECT_EQ(ImportMappingPresentation::moreProblemsLine(23), "And 3 more issues.");
    // No severity is given, and the default one is shown as blocking, with the octagon and the
    // critical colour.
    const auto blocking = ImportMappingPresentation::problemLook(ImportProblem{Code::blankProjectName});
    EXPECT_EQ(blocking, (ImportLabelLook{"Enter a project name.", "xmark.octagon", DovedeColor::critical}));
    EXPECT_EQ(ImportMappingPresentation::problemLook(warning(Code::orphanNote)).symbol, "exclamationmark.triangle");
    EXPECT_EQ(ImportMappingPresentation::footerHint(true, false), std::nullopt);
    // The flags say whether the user can continue and whether a check is running. A running check
    // wins over the text about an issue, since its outcome is not known yet.
    EXPECT_EQ(ImportMappingPresentation::footerHint(false, true), "Checking your changes\u2026");
    EXPECT_EQ(ImportMappingPresentation::footerHint(false, false), "Resolve the issue above to continue.");
    EXPECT_EQ(ImportMappingPresentation::continueTitle(true), "Resume pending import");
}

// ---- Generic column mapping

GenericCSVConfiguration configured(std::string_view csv, GenericCSVImportPreset preset) {
    auto made = ImportPlanBuilder::genericConfiguration(csv, preset, "Fallback", ImportDestinationAuthority::personal(),
                                                        importNeverCancels);
    // Throwing ends the calling test with this message, so that a mistake in a sample does not go
    // on to read a configuration that was never made.
    if (!made) throw std::runtime_error("the sample CSV did not parse");
    return made->configuration;
}

TEST(GenericColumnMappingPresentation, ColumnsAreNamedAsAPersonReadsThem) {
    // The header covers the naming rules in one line. The empty third name becomes "Unnamed
    // column". The fourth, " status ", is trimmed and matches "Status" regardless of case, so it
    // is the second of that name and gets "(2)", and the last one gets "(3)". Each label keeps its
    // own spelling.
    const auto configuration =
        configured("Summary,Status,, status ,Status\nA,Open,x,y,z\n", GenericCSVImportPreset::custom);
    std::vector<std::string> labels;
    for (const auto& column : configuration.columns()) labels.push_back(GenericColumnMappingPresentation::columnLabel(column));
    EXPECT_EQ(labels, (std::vector<std::string>{"Summary", "Status", "Unnamed column", "status (2)", "Status (3)"}));
    EXPECT_EQ(GenericColumnMappingPresentation::columnCountLine(configuration), "5 columns");
    // An id that belongs to no column of this file gives no title, which lets a caller fall back
    // to a placeholder.
    EXPECT_EQ(GenericColumnMappingPresentation::columnTitle(configuration, CSVColumnID{"nowhere", 0, 9}), std::nullopt);
}

TEST(GenericColumnMappingPresentation, UnmappedFieldsShowTheirPlaceholders) {
    auto configuration = configured("Summary,Notes\nA,B\n", GenericCSVImportPreset::custom);
    // Passing nullopt removes the column from the field. The title is cleared explicitly so that
    // the check does not depend on what the preset suggested for "Summary".
    configuration = GenericColumnMappingPresentation::withColumn(configuration, GenericColumnField::title, std::nullopt);
    // The title field asks for a choice, while the URL and description fields merely report that
    // nothing is mapped.
    EXPECT_EQ(GenericColumnMappingPresentation::shownTitle(configuration, GenericColumnField::title), "Choose a column");
    EXPECT_EQ(GenericColumnMappingPresentation::shownTitle(configuration, GenericColumnField::sourceURL), "Not mapped");
    // A choice that matches no column keeps its value but shows the placeholder.
    configuration.mapping.description = CSVColumnID{"gone", 0, 7};
    EXPECT_EQ(GenericColumnMappingPresentation::shownTitle(configuration, GenericColumnField::description), "Not mapped");
}

TEST(GenericColumnMappingPresentation, ChoosingAStatusColumnResetsTheStatusRows) {
    auto configuration = configured("Summary,Status,State\nA,Done,x\nB,,y\nC,Open,z\n", GenericCSVImportPreset::custom);
    const auto status = configuration.columns()[1].id;
    configuration = GenericColumnMappingPresentation::withColumn(configuration, GenericColumnField::status, status);
    configuration = GenericColumnMappingPresentation::withStatusChoice(configuration, 1, ImportDispositionChoice::skip);
    // The column holds "Done", a blank and "Open", three different values, and each gets its own
    // row. The assertion also guards the reads by index below.
    ASSERT_EQ(configuration.mapping.statuses.size(), 3u);
    EXPECT_EQ(configuration.mapping.statuses[1].disposition, ImportTaskDisposition::skip());
    // The blank status comes first in the list although it stands in the second row of the file,
    // so the index of a status row does not follow the order of the CSV rows.
    EXPECT_EQ(GenericColumnMappingPresentation::statusRowLabel(configuration.mapping.statuses[0]), "Blank status");

    // The same column again: every row back at Backlog.
    configuration = GenericColumnMappingPresentation::withColumn(configuration, GenericColumnField::status, status);
    // The skip set above is gone, because choosing a column builds the status rows anew even when
    // the column has not changed. A caller that wants to keep the choices must not send the same
    // column again.
    for (const auto& row : configuration.mapping.statuses) EXPECT_EQ(row.disposition, ImportTaskDisposition::backlog());
    configuration = GenericColumnMappingPresentation::withColumn(configuration, GenericColumnField::status, std::nullopt);
    // Without a status column there are no values to map, so no rows may stay behind from the
    // earlier choice.
    EXPECT_TRUE(configuration.mapping.statuses.empty());
}

TEST(GenericColumnMappingPresentation, AStatusStoredAsAnotherActiveStatusReadsAsBacklog) {
    // Turning a disposition into a choice loses detail: an active task that is waiting reads the
    // same as one in the backlog, so the choice alone does not tell what is stored.
    EXPECT_EQ(importDispositionChoice(ImportTaskDisposition::active(WorkStatus::waiting)), ImportDispositionChoice::backlog);
    EXPECT_EQ(importDispositionChoice(ImportTaskDisposition::inMotion()), ImportDispositionChoice::inProgress);
    // The title is shorter than the one in the section menu, where the same choice reads "Skip
    // (already done)".
    EXPECT_EQ(GenericColumnMappingPresentation::statusChoiceTitle(ImportDispositionChoice::skip), "Skip");
}

TEST(GenericColumnMappingPresentation, TheRetainToggleFollowsTheMappedColumns) {
    auto configuration = configured("Summary,Notes,Extra\nA,B,C\n", GenericCSVImportPreset::custom);
    configuration = GenericColumnMappingPresentation::withRetain(configuration, true);
    ASSERT_TRUE(GenericColumnMappingPresentation::retains(configuration));
    const auto extra = configuration.columns()[2].id;
    // This is a reference to the member and not a copy. Once configuration is assigned again it
    // shows the new list, so the check that the column was kept has to come before the next edit.
    const auto& kept = configuration.mapping.retainedColumns;
    ASSERT_NE(std::find(kept.begin(), kept.end(), extra), kept.end());
    // A column just mapped to a field drops out of the kept list.
    configuration = GenericColumnMappingPresentation::withColumn(configuration, GenericColumnField::sourceID, extra);
    const auto& after = configuration.mapping.retainedColumns;
    EXPECT_EQ(std::find(after.begin(), after.end(), extra), after.end());
    configuration = GenericColumnMappingPresentation::withRetain(configuration, false);
    EXPECT_FALSE(GenericColumnMappingPresentation::retains(configuration));
    // Off stays off through later choices.
    configuration = GenericColumnMappingPresentation::withColumn(configuration, GenericColumnField::sourceID, std::nullopt);
    EXPECT_FALSE(GenericColumnMappingPresentation::retains(configuration));
}

TEST(GenericColumnMappingPresentation, ThePresetsTexts) {
    const auto jira = GenericColumnMappingPresentation::presetTexts(GenericCSVImportPreset::jira);
    const auto custom = GenericColumnMappingPresentation::presetTexts(GenericCSVImportPreset::custom);
    EXPECT_EQ(jira.cardTitle, "Jira preset");
    // The base URL is asked for with the Jira preset alone, and the custom preset below must leave
    // it out.
    EXPECT_TRUE(jira.showsJiraBaseURL);
    EXPECT_EQ(custom.cardTitle, "Custom CSV mapping");
    EXPECT_EQ(custom.statusHeading, "CSV status");
    EXPECT_FALSE(custom.showsJiraBaseURL);
    // Typed text is kept exactly, spaces and path included.
    auto configuration = configured("Summary\nA\n", GenericCSVImportPreset::jira);
    configuration = GenericColumnMappingPresentation::withJiraBaseURL(configuration, " https://x.atlassian.net/path");
    EXPECT_EQ(configuration.jiraBaseURL, " https://x.atlassian.net/path");
}

}  // namespace import_screens_presentation_tests
}  // namespace dovede
