/*
 * Checks what ImportValidator makes of a draft: its problems, whether a plan results, the preview
 * and the commit intents, and how ImportSummaryComposer joins a task's text with its imported
 * details. Small builders assemble drafts by hand, so no CSV parsing is involved. Problems already
 * in the draft join those the validator finds, and one blocking problem is enough to withhold the
 * plan. Limits are tested at the last accepted value and just past it, and cancellation is tried
 * at every poll.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/importing/plan/ImportCommitIntentV1Json.hpp"
#include "core/importing/plan/ImportDigest.hpp"
#include "core/importing/plan/ImportSummaryComposer.hpp"
#include "core/importing/plan/ImportValidator.hpp"
#include "IntentReadBack.hpp"

namespace dovede {
namespace import_validator_tests {

using Code = ImportProblem::Code;
using D = ImportTaskDisposition;
// Has 64 characters, the length of a SHA-256 digest in hex. It must stay above source, which
// copies it, because objects at namespace scope are initialised in the order they are defined.
const std::string fingerprint(64, 'a');
const ImportSource source{ImportSourceKind::todoistCSV, ImportAdapterVersion::todoistV1, fingerprint};

// The row key comes from the shared fingerprint and the record number, not from the title. Two
// tasks with the same record therefore share a key, and a task meant for another source needs its
// key computed again.
ImportTaskDraft task(std::int64_t record, std::string title = "Task", D disposition = D::backlog()) {
    return ImportTaskDraft{ImportDigest::sourceRowKey(fingerprint, record), record, std::move(title), "", {},
                           std::nullopt, disposition};
}

// Leaves the destination's own source empty, in which case its intent carries the source of the
// draft.
ImportDestinationDraft destination(std::string name, std::vector<ImportTaskDraft> tasks,
                                   ImportDestinationAuthority authority = ImportDestinationAuthority::personal()) {
    return ImportDestinationDraft{std::move(name), authority, std::move(tasks), std::nullopt};
}

// The problems passed here play the part of those an adapter found before validation.
ImportDraft draft(std::vector<ImportDestinationDraft> destinations, std::vector<ImportProblem> problems = {}) {
    return ImportDraft{source, std::move(destinations), std::move(problems)};
}

ImportProblem problem(Code code, std::optional<std::int64_t> record = {}, std::optional<std::int64_t> limit = {},
                      ImportProblemSeverity severity = ImportProblemSeverity::blocking) {
    return ImportProblem{code, severity, record, std::nullopt, limit};
}

std::vector<ImportProblem> problemsOf(const ImportDraft& input) { return ImportValidator::validate(input).problems; }

using testing::expectIntentsReadBack;

TEST(ImportValidator, ProblemsOfDestinationsAndTasks) {
    const std::string name255(255, 'n');
    // The last character takes two bytes, so a limit counted in bytes would wrongly refuse this
    // title.
    std::string title1000(999, 't');
    title1000 += "\xC3\xA9";  // 1,000 scalars, 1,001 bytes
    struct Case {
        const char* label;
        ImportDraft input;
        std::vector<ImportProblem> expected;
    };
    const ImportDestinationAuthority collectiveWithoutTeam{ProjectBoardMode::collective, std::nullopt};
    // Problems from the adapter come before the validator's own. Many cases add a second, good
    // task, because without any importable task noImportableTasks would be reported too, as it is
    // for records 3, 5 and 7. Names are compared after trimming but with case kept: the three
    // spellings of P give a single warning, and p is a different project. A skipped task still
    // needs a title.
    const Case cases[] = {
        {"clean", draft({destination("P", {task(2)})}), {}},
        {"no destinations", draft({}, {problem(Code::orphanNote, 3, {}, ImportProblemSeverity::warning)}),
         {problem(Code::orphanNote, 3, {}, ImportProblemSeverity::warning), problem(Code::noImportableTasks)}},
        {"names differing by spaces: one warning",
         draft({destination("P", {task(2)}), destination(" P ", {task(3)}), destination("P", {task(4)}),
                destination("p", {task(5)})}),
         {problem(Code::duplicateProjectName, {}, {}, ImportProblemSeverity::warning)}},
        {"blank names are no duplicates",
         draft({destination(" ", {task(2)}), destination("", {task(3)})}),
         {problem(Code::blankProjectName), problem(Code::blankProjectName)}},
        {"name of 255 scalars", draft({destination(name255, {task(2)})}), {}},
        {"name of 256 scalars", draft({destination(name255 + "n", {task(2)})}), {problem(Code::projectNameTooLong, {}, 255)}},
        {"collective without a team", draft({destination("P", {task(2)}, collectiveWithoutTeam)}),
         {problem(Code::invalidDestinationAuthority)}},
        {"title of 1,000 scalars", draft({destination("P", {task(2, title1000)})}), {}},
        {"title of 1,001 scalars", draft({destination("P", {task(2, title1000 + "t"), task(3)})}),
         {problem(Code::titleTooLong, 2, 1000)}},
        {"title of spaces", draft({destination("P", {task(2, " \t "), task(3)})}), {problem(Code::blankTaskTitle, 2)}},
        {"skipped task with a blank title", draft({destination("P", {task(2, "", D::skip()), task(3)})}),
         {problem(Code::blankTaskTitle, 2)}},
        {"waiting is not importable", draft({destination("P", {task(4, "T", D::active(WorkStatus::waiting)), task(2)})}),
         {problem(Code::unmappedStatus, 4)}},
        {"problems in record order", draft({destination("P", {task(7, ""), task(3, ""), task(5, "")})}),
         {problem(Code::blankTaskTitle, 3), problem(Code::blankTaskTitle, 5), problem(Code::blankTaskTitle, 7),
          problem(Code::noImportableTasks)}},
        {"only a skipped task", draft({destination("P", {task(2, "T", D::skip())})}), {problem(Code::noImportableTasks)}},
        {"a blocking problem of the adapter", draft({destination("P", {task(2)})}, {problem(Code::blankSectionTitle, 9)}),
         {problem(Code::blankSectionTitle, 9)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ImportAnalysis analysis = ImportValidator::validate(c.input);
        EXPECT_EQ(analysis.problems, c.expected);
        // Warnings alone leave the plan valid, so validity is derived from the severity of the
        // expected problems and not from their number.
        const bool blocked = std::ranges::any_of(c.expected, &ImportProblem::isBlocking);
        EXPECT_EQ(analysis.validation.isValid(), !blocked);
        expectIntentsReadBack(analysis);
    }
}

TEST(ImportValidator, DestinationAndTaskCountsAreInclusive) {
    std::vector<ImportDestinationDraft> destinations;
    for (int i = 0; i < 25; ++i) destinations.push_back(destination("P" + std::to_string(i), {task(2)}));
    // A destination with nothing but skipped tasks does not count towards the limit of 25, so
    // these 26 destinations still pass.
    destinations.push_back(destination("Skipped", {task(2, "T", D::skip())}));
    EXPECT_TRUE(ImportValidator::validate(draft(destinations)).validation.isValid());
    // Now 26 destinations have a task to import, one more than allowed.
    destinations.push_back(destination("P25", {task(2)}));
    EXPECT_EQ(problemsOf(draft(destinations)).front(), problem(Code::tooManyDestinationProjects, {}, 25));

    std::vector<ImportTaskDraft> tasks;
    // Records 2 to 2,001 make exactly 2,000 tasks. They start at 2 because record 1 would be the
    // header.
    for (int record = 2; record < 2 + 2'000; ++record) tasks.push_back(task(record));
    EXPECT_TRUE(ImportValidator::validate(draft({destination("P", tasks)})).validation.isValid());
    // Task 2,001, with a record number none of the others uses, so the count is the one thing
    // wrong with the draft.
    tasks.push_back(task(5'000));
    const ImportAnalysis over = ImportValidator::validate(draft({destination("P", tasks)}));
    EXPECT_EQ(over.problems, (std::vector<ImportProblem>{problem(Code::tooManyTasks, {}, 2000)}));
    EXPECT_FALSE(over.validation.isValid());
    // The preview still counts everything when the plan is refused; it is not cut off at the
    // limit.
    EXPECT_EQ(over.preview.activeTaskCount, 2'001);
    EXPECT_EQ(over.preview.projectCount, 1);
}

TEST(ImportValidator, IntentsPreviewAndSample) {
    const ImportDestinationAuthority team{ProjectBoardMode::collective, *UUID::parse("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee")};
    auto batchSource = source;
    batchSource.sourceFingerprint = std::string(64, 'b');
    // Records are deliberately out of order and one task is skipped. The intent must list 3, 5 and
    // 7, with the name and titles trimmed and the accent composed.
    auto own = destination(" Cafe\xCC\x81 ", {task(7, " Seven\n"), task(3, "Three", D::inMotion()), task(5, "Five"),
                                              task(4, "Skip", D::skip())},
                           team);
    std::vector<ImportTaskDraft> many;
    // Records 2 to 29, which is 28 tasks: enough to push the preview past its sample size.
    for (int record = 2; record < 30; ++record) many.push_back(task(record));
    auto batch = destination("Second", many);
    // The builder derived these keys from the shared fingerprint. They are computed again so that
    // they belong to batchSource, which becomes this destination's source below.
    for (auto& t : batch.tasks) t.sourceRowKey = ImportDigest::sourceRowKey(batchSource.sourceFingerprint, t.logicalRecord);
    batch.source = batchSource;
    // Third has just a skipped task, so it yields no intent and is left out of the project count,
    // yet its task is still counted as skipped.
    const ImportDraft input = draft({own, batch, destination("Third", {task(2, "Only", D::skip())})},
                                    {problem(Code::orphanNote, 9, {}, ImportProblemSeverity::warning)});
    const ImportAnalysis analysis = ImportValidator::validate(input);
    ASSERT_TRUE(analysis.validation.isValid());
    const ValidatedImportPlan& plan = *analysis.validation.value();
    // A valid plan can carry no blocking problem, so its warnings are the complete problem list.
    EXPECT_EQ(plan.warnings, analysis.problems);
    const auto intents = plan.intents();
    ASSERT_EQ(intents.size(), 2u);
    const ImportCommitIntentV1& first = intents.first;
    EXPECT_EQ(first.contractVersion, "dovede.workspace-import-intent.v1");
    EXPECT_EQ(first.source, source);
    EXPECT_EQ(first.destination.projectName, "Caf\xC3\xA9");
    EXPECT_EQ(first.destination.ownerTeamID, team.ownerTeamID);
    EXPECT_EQ(first.destination.boardMode, ProjectBoardMode::collective);
    ASSERT_EQ(first.tasks.size(), 3u);
    EXPECT_EQ(first.tasks[0], (ImportCommitTaskV1{task(3).sourceRowKey, "Three", "", ImportInitialStatus::inMotion}));
    EXPECT_EQ(first.tasks[2].title, "Seven");
    // The destination's own source takes precedence over the draft's.
    EXPECT_EQ(intents.rest[0].source, batchSource);
    EXPECT_EQ(plan.destinations.first.skippedTaskCount, 1);

    EXPECT_EQ(analysis.preview.projectCount, 2);
    EXPECT_EQ(analysis.preview.activeTaskCount, 3 + 28);
    // One skipped task from the first destination and one from Third, although Third is not part
    // of the plan.
    EXPECT_EQ(analysis.preview.skippedTaskCount, 2);
    EXPECT_EQ(analysis.preview.warningCount, 1);
    // Of the 31 active tasks the sample keeps the first 20, in plan order: three from the first
    // destination and then the second's, so index 3 is the first task of the second intent.
    ASSERT_EQ(analysis.preview.sampleTasks.size(), 20u);
    EXPECT_EQ(analysis.preview.sampleTasks[0].title, "Three");
    EXPECT_EQ(analysis.preview.sampleTasks[3], intents.rest[0].tasks[0]);
    expectIntentsReadBack(analysis);

    // Equal records keep their draft order (and the intent then refuses them on reading).
    const ImportAnalysis equal = ImportValidator::validate(draft({destination("P", {task(3, "B"), task(3, "A")})}));
    EXPECT_EQ(equal.validation.value()->destinations.first.intent.tasks[0].title, "B");
}

TEST(ImportValidator, CancellingAtAnyPollGivesNoAnalysis) {
    // Unsorted records, two destinations and a skipped task take the run through sorting and
    // through both kinds of destination.
    const ImportDraft input = draft({destination("P", {task(3), task(2)}), destination("Q", {task(2, "T", D::skip())})});
    int total = 0;
    // Counts the polls of a complete run without ever cancelling it.
    ASSERT_TRUE(ImportValidator::validate(input, [&] { return ++total < 0; }));
    for (int at = 1; at <= total; ++at) {
        int calls = 0;
        // Cancels at one chosen poll per run. Whatever stage that poll belongs to, the result must
        // be the error and not a partial analysis.
        auto outcome = ImportValidator::validate(input, [&] { return ++calls == at; });
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error(), CSVParseFailure::cancelled());
    }
}

TEST(ImportSummaryComposer, NativeSummaryThenTheDetailBlock) {
    // Labels has a blank value, so its line must disappear, while the other details keep their
    // order and have their values trimmed.
    const std::vector<ImportedDetail> details{{"Priority", " 1 "}, {"Labels", " \t "}, {"Due", "Friday"}};
    EXPECT_EQ(ImportSummaryComposer::compose("  Native text \n", details, source),
              "Native text\n\nImported details \xE2\x80\x94 Todoist\nPriority: 1\nDue: Friday");
    // The heading follows the adapter version and not the source kind: this source is genericCSV
    // but is titled Jira. With no native text there is no empty line in front of the block.
    EXPECT_EQ(ImportSummaryComposer::compose("", details,
                                             ImportSource{ImportSourceKind::genericCSV, ImportAdapterVersion::jiraV1, ""}),
              "Imported details \xE2\x80\x94 Jira\nPriority: 1\nDue: Friday");
    // When every detail is blank the heading is dropped as well.
    EXPECT_EQ(ImportSummaryComposer::compose(" x ", {{"Labels", " "}}, source), "x");
    EXPECT_EQ(ImportSummaryComposer::compose(" ", {}, source), "");
    EXPECT_EQ(ImportSummaryComposer::compose("", {{"Extra", "v"}},
                                             ImportSource{ImportSourceKind::genericCSV, ImportAdapterVersion::customV1, ""}),
              "Imported details \xE2\x80\x94 CSV\nExtra: v");
}

TEST(ImportValidator, SummaryLimitIsInclusive) {
    auto atLimit = task(2);
    atLimit.nativeSummary = std::string(65'536, 's');
    EXPECT_TRUE(ImportValidator::validate(draft({destination("P", {atLimit})})).validation.isValid());
    auto over = task(2);
    // The native text alone is 36 characters below the limit. The blank line, the heading and the
    // 106 characters of the Note line take the composed summary past 65,536, which shows that the
    // limit applies after composing.
    over.nativeSummary = std::string(65'500, 's');
    over.importedDetails = {{"Note", std::string(100, 'n')}};
    EXPECT_EQ(problemsOf(draft({destination("P", {over, task(3)})})),
              (std::vector<ImportProblem>{problem(Code::summaryTooLarge, 2, 65'536)}));
}

}  // namespace import_validator_tests
}  // namespace dovede
